// The main sales window: wholesale and retail bills, delivery challans and
// purchase returns in one design, the kind fixed when the window opens. It
// holds the header, the line grid and the footer of one document and moves
// between an empty view, a shown document, a new one and an edit.
#pragma once

#include "core/AppState.h"
#include "core/RowsModel.h"
#include "sales/SalesDelete.h"
#include "sales/LineUnits.h"
#include "sales/SalesDoc.h"
#include "sales/SalesPrint.h"
#include "sales/SalesEWayBill.h"
#include "sales/SalesTicker.h"

#include <QWidget>
#include <array>
#include <functional>

struct OpenRequest;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

// The grid's model: the window's lines under headers that the window and
// the company's customisation may change.
class SalesGridModel : public RowsModel<SalesDoc::SalesLine> {
public:
    explicit SalesGridModel(const QList<SalesDoc::GridColumn>& columns, QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override;

private:
    QStringList m_headers;
};

class FrmSalesPhrmI : public QWidget {
    Q_OBJECT
public:
    FrmSalesPhrmI(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    ~FrmSalesPhrmI() override;

    // --- public members
    int intLocalDocId = SalesDoc::KindWholesale;
    int pubSalCash = 0;
    SalesDoc::Settings settings;
    SalesDoc::State state;

    // --- procedures
    void ReadFormSettings();
    void SetGridLayout();
    void FillLists();
    void SetFieldLengths();
    void SetVisibleFields();
    void InitPatientFields();
    void SetDocDefaults();
    void SetCostGdn();
    void ApplyTaxCaptions();
    void DisplaySalesDoc(const SalesDoc::LoadedDoc& doc);
    void DisplaySalesLines(const SalesDoc::LoadedDoc& doc);
    void CalNet();
    // Shows the figures the last recomputation left in state.totals.
    void showTotals();

    // The grid's unit and tax-type lists: the unit list holds the units of
    // the product; Enter in a list on the line at row takes its text into
    // the line and recomputes the bill. False: the list stays open.
    void FillUnitList(long long prdId);
    bool CboUnit1_Enter(int row);
    bool cboTaxType_Enter(int row);
    double CalLineProfit(long long prdId, double purRate, double rate, double qty, int unitId);
    LineUnits::Options lineUnitOptions() const;
    void RefillParties(bool cash);

    // Footer: the code of the field the user is changing (0 to 9, -1 the tax
    // type; kNoFooterEdit after loading or clearing: nothing to derive).
    static constexpr int kNoFooterEdit = -2;
    int intFtrEdit = kNoFooterEdit;
    void CboTax_LostFocus();

    // Patient and doctor of a retail bill.
    long long lngSalPatId = 0;
    void PopCombo();
    void DispPathLastInfo();
    void ShowPatInfo();
    void ShowPatLabels();
    // Run by the save after its commit in the retail window, with PatSPId
    // set to the saved bill.
    void SavePatInfo();
    void lblDoctor_Click();

    // Expiring-stock ticker.
    void MakeExpStock();
    void DisplayExpiredStock();
    void lblExpiring_Click();

    // Grid checks.
    bool CheckBatchStock();
    void PopBalQty();
    void ResetRetailFields(int row);

    // Commands of a shown document.
    void CmdDelete_Click();
    void cmdExport_Click();
    void cmdPrint_Click();
    // The print dialog by the company's print mode for the kind.
    void PrintByMode(const SalesPrint::HandOff& h);
    void cmdJSON_Click();
    void cmdImport_Click();

    // Field checks run when the field is left; false keeps the focus there.
    bool ValidatePrefix();
    bool ValidateDocNo();
    bool ValidatePartyCode();
    bool ValidatePartyName();
    bool ValidateGodown();
    bool ValidateCost();
    bool ValidateArea();
    bool ValidateSalesmanName();
    bool ValidateSalesmanCode();
    void ValidateDate();

    // Commands.
    void CmdNew_Click();
    void CmdEdit_Click();
    void CmdCancel_Click();
    void CmdSearch_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdClose_Click();

    // Grid text of a cell (row from 0, the first data row).
    QString cellText(int row, int col) const;
    int columnWidth(int col) const;
    QString columnHeader(int col) const;

    // Hand-overs to neighbouring windows; tests replace them.
    // The in-bill sales return of a loaded bill copied into the temporary
    // tables: gives the temporary SPId and the return's total.
    struct ReturnCopy {
        long long spIdTemp = 0;
        double total = 0;
    };
    std::function<ReturnCopy(long long linkId, long long spIdTemp)> copyReturn;
    // Whether no invoice was made from the challan on screen (Edit of a
    // challan); false refuses the edit.
    std::function<bool(long long spId)> challanFree;
    // The document search: the SPId picked, 0 when cancelled.
    std::function<long long()> searchDoc;
    // The save-file dialog of the export: the chosen name, "" when cancelled.
    std::function<QString()> chooseExportFile;
    // The patient dialog of the bill (lblDoctor).
    std::function<void()> showPatInfoDialog;
    // The Excel import of bill lines.
    std::function<void()> ImportExcelList;
    // Writes the e-way bill file; the program's writer by default.
    SalesEWayBill::Writer eWayBillWriter;

    // --- controls
    QLineEdit* TxtDocPrefix = nullptr;
    QLineEdit* TxtDocNo = nullptr;
    QDateEdit* DTPDate = nullptr;
    QRadioButton* optCash = nullptr;
    QRadioButton* optCredit = nullptr;
    QLabel* LblPrty = nullptr;
    QLineEdit* TxtParty = nullptr;
    QComboBox* CmbParty = nullptr;
    QLabel* LblGdn = nullptr;
    QComboBox* CboGdn = nullptr;
    QLabel* lblCost = nullptr;
    QComboBox* cboCost = nullptr;
    QLabel* lblArea = nullptr;
    QComboBox* CboArea = nullptr;
    QLabel* LblSalMan = nullptr;
    QLineEdit* TxtSalCode = nullptr;
    QComboBox* CboSalName = nullptr;
    QLabel* LblDueDay = nullptr;
    QLineEdit* TxtDueDays = nullptr;
    QLabel* LblDueDt = nullptr;
    QDateEdit* DTPDueDate = nullptr;
    QLabel* LblOrdNo = nullptr;
    QLineEdit* txtOrderNo = nullptr;
    QLabel* LblOrdDt = nullptr;
    QDateEdit* DTPOrderDate = nullptr;
    QLabel* LblDispNo = nullptr;
    QLineEdit* txtDispDocNo = nullptr;
    QLabel* LblDispDt = nullptr;
    QDateEdit* DTPDispDocDate = nullptr;
    QLabel* LblDispThru = nullptr;
    QLineEdit* TxtDispTrue = nullptr;
    QLabel* LblDest = nullptr;
    QLineEdit* txtDestination = nullptr;
    QLabel* LblTerm = nullptr;
    QLineEdit* TxtTermDelevary = nullptr;
    QLabel* LblDcNo = nullptr;
    QLineEdit* TxtDcNo = nullptr;
    QLabel* LblDCDt = nullptr;
    QDateEdit* DTPDCDate = nullptr;
    QPushButton* CmdDC = nullptr;
    QComboBox* cmbTrptMode = nullptr;
    QLineEdit* TextVehNO = nullptr;
    QLineEdit* txtKM = nullptr;
    QLabel* LblFrType = nullptr;
    QComboBox* CmbFrieghtType = nullptr;
    QLabel* LblFrVal = nullptr;
    QLineEdit* TxtFrieghtValue = nullptr;
    QCheckBox* ChkUpStk = nullptr;
    QLineEdit* txtRmk = nullptr;
    QLabel* lblRateSys = nullptr;
    QLabel* LblCardHolder = nullptr;
    QLabel* lblMsg = nullptr;

    QFrame* fremDoctor = nullptr;
    QComboBox* CboPatName = nullptr;
    QComboBox* CboDrName = nullptr;
    QComboBox* cmbAdd1 = nullptr;
    QComboBox* cmbCity = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblPatient = nullptr;
    QLabel* LblDrName = nullptr;
    QLabel* LblPatName = nullptr;

    QTableView* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* CboUnit1 = nullptr;
    QDateEdit* DTPFgDate = nullptr;
    QComboBox* cboTaxType = nullptr;

    QLineEdit* txtDiscRate = nullptr;
    QLineEdit* TxtDiscVal = nullptr;
    QComboBox* CboTax = nullptr;
    QLineEdit* TxtSTaxRate = nullptr;
    QLineEdit* TxtSTaxVal = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtFGRate = nullptr;
    QLineEdit* TxtFGVal = nullptr;
    QLineEdit* TxtAORate = nullptr;
    QLineEdit* TxtAOVal = nullptr;
    QLineEdit* TxtLORate = nullptr;
    QLineEdit* TxtLOVal = nullptr;
    QLabel* LblGross = nullptr;
    QLabel* LblNet = nullptr;
    QLabel* LblFGT = nullptr;
    QLabel* LblTotFG = nullptr;
    QLabel* LblTotMRP = nullptr;
    QLabel* LblRound = nullptr;
    QLabel* LblRndNet = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblNetPrft = nullptr;
    QLabel* lblQty = nullptr;
    QLabel* lblFreeQty = nullptr;
    QLabel* lblDisc1 = nullptr;
    QLabel* lblDisc2 = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* lblAdd = nullptr;
    QLabel* lblSalRtrn = nullptr;
    QLabel* lblDispTotMRP = nullptr;
    QLabel* LblCustSaving = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* lblExpiring = nullptr;
    QFrame* picExpiring = nullptr;

    QPushButton* CmdNew = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdsavePrint = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* CmdSearch = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdJSON = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdSalRtrn = nullptr;
    QPushButton* cmdImport = nullptr;
    QLabel* picExpiringText = nullptr;  // what the strip shows
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void Form_Load();
    void Form_Activate();
    void showDoc(long long spId, int kindFilter);
    void enableDocCommands();
    void setNewState();
    void lockRetailBill(bool fromNumber);
    void browse(bool up);
    void setLines(QList<SalesDoc::SalesLine> lines);
    void selectById(QComboBox* cbo, long long id);
    void setTag(QWidget* w, const QString& tag);
    QString tag(const QWidget* w) const;
    void keepFocus(QWidget* w);
    void dueDateFromDays();
    void dueDaysFromDate();
    void buildFooter();
    bool footerKey(QLineEdit* field, QKeyEvent* ke);
    void footerChange(QLineEdit* field);
    void footerValidate(QLineEdit* field);
    int footerCode(const QLineEdit* field) const;
    void syncFooterLast();
    int footerTaxType() const;
    SalesDelete::Doc deleteDoc() const;

    AppState& m_st;
    SalesGridModel* m_grid = nullptr;
    QList<SalesDoc::GridColumn> m_columns;
    int m_charWidth = 8;
    bool m_busy = false;  // a check or a command is moving the focus itself
    bool m_closing = false;
    QString m_lookedNo;                  // the number last looked up
    QList<QLineEdit*> m_footer;          // the ten rate and value fields by code
    std::array<double, 10> m_lastFtr{};  // their values as last taken in
    bool m_inCalNet = false;
    SalesTicker::Strip m_strip;
    struct LastPatient {
        QString patName, city, drName, add1;
    } m_lastPat;
};
