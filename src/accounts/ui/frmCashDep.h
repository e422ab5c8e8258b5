// "Cash Deposit": cash paid into a bank, on the voucher frame, with the
// notes counted in. The frame knows nothing of the notes, so the window
// follows the frame's state: the note grid is refilled when the window is
// idle, shows a voucher's stored notes when one is shown, takes all notes
// and counts while a voucher is entered or edited, and goes into the save.
#pragma once

#include "accounts/ui/VoucherWindow.h"

class DenominationGrid;

class frmCashDep : public VoucherWindow {
    Q_OBJECT
public:
    explicit frmCashDep(AppState& st, QWidget* parent = nullptr);

    DenominationGrid* notes = nullptr;

    // The note grid after the frame's state (idle, shown, entering).
    void SyncNotes();
    void FillNotes();
    void CalTotal();
    // Save (and Save and Print): the frame's save with the notes.
    bool Saving();

private:
    AppState& m_st;
    long long m_notesOf = 0;  // the voucher whose notes the grid shows, 0 none
    bool m_entering = false;  // the grid takes counts
};
