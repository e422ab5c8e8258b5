// The two VAT-era tax registers' windows ("Report View Sale Detail"): by
// sales or purchase account, tax type and rate (RptTaxAmber), and by cost
// centre (RptTaxRegNew). The opener sets gintTaxRegKind first.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "tax/VatTaxRegister.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class DateField;

// The dates, the output choice and Ok / Close both windows share.
class TaxRegisterWindow : public ReportWindow {
    Q_OBJECT
public:
    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QLabel* lblFilename = nullptr;  // over the file box, txtFileName (named "TxtFilename")
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    TaxRegisterWindow(AppState& st, QWidget* parent);
    // Lays out the window's own controls above the dates' row.
    void build(QWidget* selections);
    // The checks of Ok before the report: dates in order, a file name; the
    // destination set. False ends the run.
    bool prepare();
    void finish();

    QGroupBox* frOPut = nullptr;
    QString m_printFile;
};

class RptTaxAmber : public TaxRegisterWindow {
    Q_OBJECT
public:
    explicit RptTaxAmber(AppState& st, QWidget* parent = nullptr);

    void SalOrPur(int Indicator, int ShowOrHid);
    void cmdOk_Click();
    VatTaxRegister::Choice choice() const;

    // The reverse calculation's question; tests answer it.
    std::function<bool(int products)> confirmReverse;

    QComboBox* CmbActSal = nullptr;
    QComboBox* CmbActPur = nullptr;
    QComboBox* CboTax = nullptr;
    QLineEdit* txtTax = nullptr;
    QRadioButton* optSal = nullptr;
    QRadioButton* optSalNCM = nullptr;
    QRadioButton* optCashMem = nullptr;
    QRadioButton* optSalRet = nullptr;
    QRadioButton* optPrd = nullptr;
    QRadioButton* optNoPrd = nullptr;
    QRadioButton* OptShort = nullptr;
    QRadioButton* OptDetail = nullptr;
    QCheckBox* chkRev = nullptr;
    QLabel* lblRpt = nullptr;
    long long lngActId = 0;
    QString strActName;
    int intSalPur = 0;

private:
    void lookUpAccount(QComboBox* list);
    QGroupBox* m_productFrame = nullptr;
};

class RptTaxRegNew : public TaxRegisterWindow {
    Q_OBJECT
public:
    explicit RptTaxRegNew(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();

    QComboBox* CmbCostCnt = nullptr;
    long long lngCostId = 0;
};
