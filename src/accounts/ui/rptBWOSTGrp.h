// "Bill Wise Outstanding Group": the pending bill-wise items of every account
// of one account group as on a date, receivable, payable or both. Each run
// first brings the group ids stored in the items up to date.
#pragma once

#include "accounts/BillWiseReports.h"
#include "accounts/ui/BillWiseReportWindow.h"

class rptBWOSTGrp : public BillWiseReportWindow {
    Q_OBJECT
public:
    explicit rptBWOSTGrp(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    void UpdateItemGroups();
    bool ProsRpt();

    DateField* DTPFrDt = nullptr;
    QGroupBox* frSide = nullptr;
    QRadioButton* optRec = nullptr;
    QRadioButton* optPay = nullptr;
    QRadioButton* OptRecPay = nullptr;
    QGroupBox* frDocs = nullptr;
    QRadioButton* optSalPur = nullptr;
    QRadioButton* optAll = nullptr;

protected:
    long long findByCode(const QString& code) override;
    long long findByName(const QString& name) override;
    QString codeOf(long long id) override;
    QString nameOf(long long id) override;
};
