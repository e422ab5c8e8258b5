// "Cash Deposit": cash paid into a bank, on the voucher frame, with the
// notes counted in. The note grid lists the note master when the window is
// idle, a voucher's stored notes when one is shown, takes all notes and
// counts while a voucher is entered or edited, and goes into the save.
#pragma once

#include "accounts/ui/VoucherWindow.h"

class DenominationGrid;

class frmCashDep : public VoucherWindow {
    Q_OBJECT
public:
    explicit frmCashDep(AppState& st, QWidget* parent = nullptr);

    DenominationGrid* notes = nullptr;

    void FillNotes();
    void CalTotal();

protected:
    void afterReset() override;
    void afterShowing(const Voucher::Record& rec) override;
    void afterEntering(bool newVoucher) override;
    void addToSave(VoucherSave::Input& in) override;

private:
    // The grid takes counts (entering) or only shows them (a voucher shown).
    void setNotesMode(bool entering, bool shown);

    AppState& m_st;
    bool m_counting = false;  // the total follows the grid
};
