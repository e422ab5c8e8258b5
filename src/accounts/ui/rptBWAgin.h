// Bill-wise ageing analysis ("Bill Wise Aging Analysis"): one account's open
// bills as on a date, receivable or payable, copied into a run of TmpBW
// and spread by the report over four ageing columns whose day limits the
// user types.
#pragma once

#include "accounts/ui/BillWiseAccountWindow.h"

class rptBWAgin : public BillWiseAccountWindow {
    Q_OBJECT
public:
    explicit rptBWAgin(AppState& st, QWidget* parent = nullptr);

    bool FormValid();
    bool ProsRpt();
    void cmdOk_Click() override;

    QRadioButton* optRec = nullptr;
    QRadioButton* optPay = nullptr;
    QLineEdit* txtAge1 = nullptr;
    QLineEdit* txtAge2 = nullptr;
    QLineEdit* txtAge3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
