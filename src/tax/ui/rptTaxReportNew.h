// "Tax Report": the tax register's selection of period, party, kind and
// form. Ok opens a new bill-wise register window each time; the line-wise
// and custom registers are opened through steps set at start.
#pragma once

#include "printing/ui/ReportWindow.h"
#include "tax/TaxSummaryPrint.h"
#include "core/ui/WidgetsFwd.h"

#include <QDate>

#include <functional>

class DateField;
class RptLvTax;
class rptTaxReportNew;

// What Ok hands to a register window.
struct TaxReportRequest {
    QDate FrDate, ToDate;
    int intOptType = 0;
    long long lngPartyId = 0;
    QString strPartyName;
    // The custom register's tax type ("All Tax", "1" VAT ... "Excise"), its
    // column set (0 excise, 1 tax) and rate (-1: any rate).
    QString strTaxType;
    int intDecideCol = 1;
    double dblTaxPer = -1;
    rptTaxReportNew* ParantForm = nullptr;
};

class rptTaxReportNew : public ReportWindow {
    Q_OBJECT
public:
    using RegisterStep = std::function<void(AppState&, const TaxReportRequest&)>;
    // Draws the tax summary print in window mode; the program's draws on the
    // system printer, tests install their own.
    using DrawnPrint = std::function<void(AppState&, const TaxSummaryPrint::Params&, const TaxDetails::Row&,
                                          const std::vector<TaxSummaryPrint::Bill>&)>;
    static DrawnPrint setDrawnPrint(DrawnPrint print);
    // The line-wise ("Detail") and custom registers, installed once at start.
    static void setRegisterSteps(RegisterStep detail, RegisterStep custom);

    explicit rptTaxReportNew(AppState& st, QWidget* parent = nullptr);

    long lngRg1Rpt = 0;

    void cmdOk_Click();
    void cmdColOpt_Click();
    // The tax summary print of the choice, in the mode of "Print Mode".
    void cmdPrint_Click();
    // The register window the last Ok opened (null when none).
    RptLvTax* lastRegister() const { return m_lastRegister; }

    RegisterStep DetailRegister;
    RegisterStep CustomRegister;

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QComboBox* cmbParty = nullptr;
    QGroupBox* frameDestination = nullptr;
    QRadioButton *otpSales = nullptr, *optPurchase = nullptr, *optSalesR = nullptr, *optPurchaseR = nullptr,
                 *optCashMemo = nullptr, *optPurMnuf = nullptr, *optSalMnuf = nullptr;
    QGroupBox* frTaxOpt = nullptr;
    QRadioButton *optStd = nullptr, *optCustom = nullptr, *optSummary = nullptr, *optDetail = nullptr;
    QLabel* lblTaxType = nullptr;
    QComboBox* cmbTaxType = nullptr;
    QLabel* lblTaxPer = nullptr;
    QLineEdit* txtTaxPer = nullptr;
    QGroupBox* frmAB = nullptr;
    QRadioButton *optA = nullptr, *optB = nullptr, *optAB = nullptr;
    QPushButton* cmdColOpt = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton *optText = nullptr, *optWinMode = nullptr;
    QPushButton* cmdPrint = nullptr;
    QProgressBar* Pg = nullptr;

private:
    // The steps set at start, which each new window takes.
    static inline RegisterStep installedDetail;
    static inline RegisterStep installedCustom;
    void build();
    void load();
    void PopCombo();
    void setStandard(bool standard);
    int chosenKind() const;
    bool periodIsValid();
    QString taxTypeCode() const;

    int intTrnType = 0;
    RptLvTax* m_lastRegister = nullptr;
};
