// The detail and summary registers, one window and a row of its kind table
// each: the hand-over from the register selection, the run while the window
// opens (driving the selection's progress bar), a note of what could not be
// grouped as asked, and the print settings. "Report Details" has one row per
// document line, "Report Summary" one per document, each with a total row
// after each group and a grand total, made anew by every Ok of the selection.
#pragma once

#include "tax/DetailSummaryRegister.h"
#include "tax/ui/TaxListWindow.h"

class GroupRegisterWindow : public TaxListWindow {
    Q_OBJECT
public:
    enum class Kind { Detail, Summary };
    GroupRegisterWindow(AppState& st, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    DetailSummaryRegister::Params params;

    // Runs the register into the list, then writes the heading.
    void Load();
    void PopLv();

    QLabel* lblNote = nullptr;

private:
    Kind m_kind;
};
