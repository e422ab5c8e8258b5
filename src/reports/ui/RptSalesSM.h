// "Sales Man Wise Report": eleven reports on the sales bills of a period,
// for all salesmen or one, a sales account, an account group, an area, bills
// picked by hand and four dispatch filters.
#pragma once

#include "masters/ui/LookupParents.h"
#include "reports/MisRegisters.h"
#include "reports/ui/RegisterWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>

class RptSalesSM : public RegisterWindow, public SrchBillParent {
    Q_OBJECT
public:
    explicit RptSalesSM(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    void cmdSrchBill_Click();
    // The window's choices as the run takes them.
    MisRegisters::SalesmanChoice choice() const;
    QDate SrchFrDate() const override;
    QDate SrchToDate() const override;

    int intDecide = 0;
    int intLnTypeId = 0;

    // The report options in the order of the frame.
    QRadioButton *optSMPrd = nullptr, *optColList = nullptr, *optSum = nullptr, *optGrSum = nullptr,
                 *optPrtyTot = nullptr, *optPrdCustSum = nullptr, *optPrdGrpSum = nullptr, *optDet = nullptr,
                 *otpPrdGrpWise = nullptr, *otpPrdGrpWiseDet = nullptr, *optPrdGrpDetCom = nullptr;
    QPushButton* cmdSrchBill = nullptr;
    QRadioButton *optCasshM = nullptr, *optSI = nullptr, *optBoth = nullptr;
    QLabel* lblActName = nullptr;
    QComboBox* cmbActName = nullptr;
    QLabel* lblActGrp = nullptr;
    QComboBox* cmbActGrp = nullptr;
    QComboBox* cmbArea = nullptr;
    QCheckBox* chkFilter = nullptr;
    QCheckBox *chkDestination = nullptr, *chkOrderNo = nullptr, *chkDispThrough = nullptr, *chkDispDocNo = nullptr;
    QLineEdit *txtDestination = nullptr, *txtOrderNo = nullptr, *txtDispThrough = nullptr, *txtDispDocNo = nullptr;
    QLabel* lblInfo = nullptr;

    // The kind of an opener bringing the window forward fills the lists again.
    void takeRequest(const OpenRequest& req) override;

protected:
    void takeArg(const QByteArray& name, const QVariant& value) override;

private:
    QList<QRadioButton*> reportOptions() const;
    QList<QPair<QCheckBox*, QLineEdit*>> filters() const;
    void fillLists();
    void showGroupChoice();
};
