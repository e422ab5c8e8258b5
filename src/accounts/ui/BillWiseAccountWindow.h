// A bill-wise report window of one account (the ageing analysis, the
// outstanding detail): the shared frame with its picker over the company's
// accounts (with partiesOnly, its parties), and the label lblRpt that shows
// the report file after a run.
#pragma once

#include "accounts/ui/BillWiseReportWindow.h"

class BillWiseAccountWindow : public BillWiseReportWindow {
    Q_OBJECT
public:
    // Fills the name list; a failed read shows "(Populating) ".
    void Populating();

    QLabel* lblRpt = nullptr;

protected:
    BillWiseAccountWindow(AppState& st, QWidget* parent, const QString& name, const QString& title, bool partiesOnly);

    // Formula 7, the account's name as the list shows it.
    void setAccountName();
    // Runs the report the request names and shows its file in lblRpt.
    void runShown();
};
