// The GST reports window: the period, the report and its grouping, the
// party, product, salesman, sales-account and section choices; Ok prints a
// GST register through its report file or runs the GSTR-3B summary, and the
// export button writes the GSTR-1 worksheet.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "tax/GstRegister.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class DateField;

// What the GSTR-3B summary and the GSTR-1 export take from the window.
struct GstReturnChoice {
    QDate from, to;
    QString modelCode;    // "AMBER" ...
    QString salesDocIds;  // "93,210" ...
    GstRegister::Group group = GstRegister::Group::None;
    int intTaxPos = 0;
    int intTaxSystem1 = 0;
    int intTaxSystem2 = 0;
    GstRegister::Parties parties = GstRegister::Parties::Both;
    long long sectionId = 0;  // 0: all sections
    QString sectionName;
    // Shows what the export is doing in the window's caption label.
    std::function<void(const QString&)> caption;
};

class RptGST : public ReportWindow {
    Q_OBJECT
public:
    using ReturnStep = std::function<void(AppState&, const GstReturnChoice&)>;
    // The GSTR-3B summary and the GSTR-1 export, installed once at start;
    // each new window takes them as its own steps.
    static void setReturnSteps(ReturnStep gstr3B, ReturnStep exportSheet);

    explicit RptGST(AppState& st, QWidget* parent = nullptr);
    ~RptGST() override;

    void cmdOk_Click();
    void cmdExportSheet_Click();
    // The choices of the frames and lists as a register run takes them.
    GstRegister::Choice registerChoice() const;
    GstReturnChoice returnChoice() const;
    GstRegister::Report chosenReport() const;
    GstRegister::Grouping chosenGrouping() const;

    // The steps the Ok button ("1. GST R-3 B") and the export button run.
    ReturnStep ShowGSTR3B;
    ReturnStep ExportSheet;

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton *opt3B = nullptr, *optSaleR = nullptr, *optSaleWS = nullptr, *optSRR = nullptr, *optSRWS = nullptr,
                 *optPurR = nullptr, *optPurWS = nullptr, *optPRR = nullptr, *optPRWS = nullptr;
    QGroupBox* Frame6 = nullptr;
    QRadioButton *optGroup1 = nullptr, *optGroup2 = nullptr, *optHSNSum = nullptr, *optGroup3 = nullptr,
                 *optGroup4 = nullptr, *optIGST = nullptr, *optBillSumm = nullptr;
    QGroupBox* FrameB2B = nullptr;
    QRadioButton *optB2B = nullptr, *optB2C = nullptr, *optBoth = nullptr;
    QGroupBox* Frame4 = nullptr;
    QComboBox* cmbRptType = nullptr;
    QCheckBox* chkProduct = nullptr;
    QComboBox* cmbProduct = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton *OptAll = nullptr, *OptSelected = nullptr;
    QComboBox* CmbSelected = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbSalesman = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbSalAct = nullptr;
    QLabel* lblSec = nullptr;
    QComboBox* cmbSec = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton *cmdOk = nullptr, *cmdClose = nullptr, *cmdExportSheet = nullptr;
    QProgressBar* pg = nullptr;
    QLabel* lblRptFile = nullptr;

    QString strModelCode;
    QString strSalesDocIds;
    int intTaxPos = 0;
    int intTaxSystem1 = 0;
    int intTaxSystem2 = 0;
    int intDocId = 0;
    GstRegister::Group group() const { return m_group; }
    // The ids the look-ups found for the typed names (0: none, or empty box).
    long long partyTag() const { return m_partyId; }
    long long productTag() const { return m_productId; }

    void SetDocIdByOption();
    void GetSettings();
    // The look-ups of the typed names; false after their box (the focus stays).
    bool cmbProduct_Validate();
    bool CmbSelected_Validate();
    // A date outside the open year moves to its first or last day, with a message.
    void checkYearDate(DateField* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps set at start, which each new window takes.
    static inline ReturnStep installedGstr3B;
    static inline ReturnStep installedExport;
    void build();
    void load();
    void PopulatingProducts();
    void PopulatingSalesman();
    bool nameLookUp(QComboBox* box, long long* id, const std::function<long long(const QString&)>& find,
                    const QString& notFound);
    static long long chosenData(const QComboBox* box);

    GstRegister::Group m_group = GstRegister::Group::None;
    long long m_partyId = 0;
    long long m_productId = 0;
    bool m_checking = false;
};
