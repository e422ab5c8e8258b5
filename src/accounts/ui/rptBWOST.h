// "Bill Wise Outstanding": the bill-wise items of one account as on a date,
// as pending bills (with interest at a rate), the same as a letter, or the
// adjusted bills with every adjustment made against them.
#pragma once

#include "accounts/BillWiseReports.h"
#include "accounts/ui/BillWiseReportWindow.h"

class rptBWOST : public BillWiseReportWindow {
    Q_OBJECT
public:
    explicit rptBWOST(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    bool CheckIntRate();
    bool FillPendingBills();
    bool ProsRptAd();

    QGroupBox* frmRpt = nullptr;
    QRadioButton* optPend = nullptr;
    QRadioButton* optPendLet = nullptr;
    QRadioButton* optAdj = nullptr;
    QGroupBox* frBills = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optSal = nullptr;
    QRadioButton* optPur = nullptr;
    QCheckBox* chkInt = nullptr;
    QLineEdit* txtIntRate = nullptr;

private:
    BillWiseReports::AccountQuery query() const;
    void setFormulas();
};
