// "Select From": the choices of the detail and summary registers (period,
// destination, bill series, grouping with one member or all, salesman kind,
// cash or credit, paid or unpaid, detail or summary). Each Ok makes a new
// register window; the selection stays open.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>

class DateField;
class GroupRegisterWindow;

class FrmReport1 : public ToolWindow {
    Q_OBJECT
public:
    explicit FrmReport1(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();
    void cmdColOpt_Click();
    // The register the last Ok made (null when none, or closed).
    GroupRegisterWindow* lastRegister() const { return m_last; }

    int intOptType = 0;
    int intopt = 0;
    int intGrpType = 0;
    long long lngGrpId = 0;

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QGroupBox* frmDest = nullptr;
    QRadioButton *optSR = nullptr, *optSW = nullptr, *optSRR = nullptr, *optSRW = nullptr, *optSComm = nullptr,
                 *optP = nullptr, *optPR = nullptr, *OptDC = nullptr, *OptGRN = nullptr, *OptMRJW = nullptr;
    QGroupBox* frmGrp = nullptr;
    QRadioButton *OptGrpPrd = nullptr, *OptGrpParty = nullptr, *OptGrpCust = nullptr, *OptGrpSalM = nullptr,
                 *optSec = nullptr;
    QComboBox *cmbPrd = nullptr, *CmbParty = nullptr, *cmbCust = nullptr, *cmbSalM = nullptr, *cmbSec = nullptr;
    QGroupBox* frmSalM = nullptr;
    QRadioButton *optSalPrd = nullptr, *optHSal = nullptr, *optBoth = nullptr;
    QGroupBox* frameANB = nullptr;
    QRadioButton *OptA = nullptr, *OptB = nullptr, *OptAB = nullptr;
    QGroupBox* frmPay = nullptr;
    QRadioButton *optCash = nullptr, *optCredit = nullptr, *OptAll = nullptr;
    QGroupBox* frmPaid = nullptr;
    QRadioButton *optPaid = nullptr, *optUnpaid = nullptr, *optPayAll = nullptr;
    QGroupBox* frmTax = nullptr;
    QRadioButton *optStd = nullptr, *optDetail = nullptr, *optSummary = nullptr;
    QComboBox* cmbTax = nullptr;
    QLineEdit* txtRate = nullptr;
    QProgressBar* Pg = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdColOpt = nullptr;

private:
    void build();
    void load();
    void PopCombo();
    // A destination chosen: which of "Customer" and "Party" can be chosen,
    // and whether the series and the paid choice show.
    void destination(QRadioButton* option);
    // A group chosen: its list opens, the other lists close.
    void group(QRadioButton* option);

    QPointer<GroupRegisterWindow> m_last;
};
