// The main sales window: wholesale and retail bills, delivery challans and
// purchase returns in one design, the kind fixed when the window opens. It
// holds the header, the line grid and the footer of one document and moves
// between an empty view, a shown document, a new one and an edit.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "core/Workbook.h"
#include "sales/BillLineImport.h"
#include "sales/LineFill.h"
#include "sales/SalesDelete.h"
#include "sales/SalesAfterSave.h"
#include "sales/LineUnits.h"
#include "sales/ProductChoice.h"
#include "sales/SalesDoc.h"
#include "sales/ui/AreaSalesman.h"
#include "sales/SalesPrint.h"
#include "sales/SalesEWayBill.h"
#include "sales/SalesTicker.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/DispatchBoxes.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

struct OpenRequest;
struct ReturnCall;
namespace SalesSave {
struct Input;
struct Result;
}  // namespace SalesSave
namespace PatientInfo {
struct Details;
}
class QCheckBox;
class QComboBox;
class DateField;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

class FrmSalesPhrmI : public TradeDocWindow, public TradeFooterBoxes, public DispatchBoxes {
    Q_OBJECT
public:
    FrmSalesPhrmI(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    ~FrmSalesPhrmI() override;

    // --- public members
    int intLocalDocId = SalesDoc::KindWholesale;
    int pubSalCash = 0;
    SalesDoc::Settings settings;
    SalesDoc::State state;
    AreaSalesman areaSalesman;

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
    // The doctor and patient saved with the bill spId (false: none, or a
    // failed read under the label).
    bool readPatient(long long spId, const QString& label, PatientInfo::Details& d);
    // The doctor's and patient's names the bill is saved with, shown in
    // LblDrName and LblPatName.
    void setDoctorPatient(const QString& doctor, const QString& patient);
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
    void cmdSalRtrn_Click();
    void cmdSalesRtnRpt_Click();
    void wireReturn();
    void ImportExcelList();
    // A cell of the sheet being imported, by its A1-style address.
    QString ReadExcelCell(const QString& address);

    // Field checks run when the field is left; false keeps the focus there.
    bool ValidateArea();
    bool ValidateSalesmanName();
    bool ValidateSalesmanCode();

    // Saving: the checks, the save and its two buttons. The buttons are
    // connected, and given their captions, by wireSaveCommands (harmless
    // when run again).
    bool blnSaved = false;
    bool ValidateSalesDoc();
    void SaveSalesDoc();
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void wireSaveCommands();
    // What follows the commit of a save: the follow-ups of the saved bill,
    // ending with the window cleared for the next one. False when one of
    // them failed: the window then holds the saved bill, open for editing.
    bool SaveFollowUps(const SalesSave::Input& saved, const SalesSave::Result& result);
    // The committed bill shown again and open for editing, so that the next
    // Save rewrites it instead of adding it a second time.
    void keepSavedBill(const SalesSave::Input& saved, const SalesSave::Result& result);

    // Commands.
    void CmdEdit_Click();
    // Edit mode for the document shown, once the checks have let it.
    using DocWindow::openForEdit;
    void openForEdit();
    void CmdCancel_Click();

    // --- the line grid (rows from 0, the first line; the last row is the
    // entry row)
    bool blnEditorKeyed = false;
    // Every edited cell comes here: the column's check, then its value is
    // stored and the bill recomputed. False refuses the text.
    bool CommitCell(int row, int col, const QString& text);
    bool ValidateGridRow(int row);
    void DeleteGridRow(int row);
    bool IsLastCol(int col) const;
    void PrdSetColor(int row, long long prdId);
    // The product typed by code; the line filled from a product.
    bool ValidProductCode(int row, const QString& text);
    void SelectProduct(int row, long long prdId);
    void ShowProduct(int row, int key);
    // What the line fill reads of the window and calls back in it.
    LineFill::Context fillContext();
    LineFill::Hooks fillHooks();
    // The product picker, the quick add and the last-sale note of the name
    // cell; tests may replace them.
    ProductChoice::Dialogs productDialogs;
    // Editors laid over the current cell for a key (character code; 8
    // Backspace, 32 Space).
    void FGPrdCode(int key, int kind);
    void FGPrdName(int key);
    void FGSDate(int key);
    // Editor kind of a column (a column without one counts as text).
    int editorKind(int col) const;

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
    // The save-file dialog of the export: the chosen name, "" when cancelled.
    std::function<QString()> chooseExportFile;
    // The open dialog of the bill-line import: the chosen file, "" when
    // cancelled.
    std::function<QString()> chooseImportFile;
    // Writes the e-way bill file; the program's writer by default.
    SalesEWayBill::Writer eWayBillWriter;

    // Keeps the loaded bill's net (state.dblLoadedNet) once its lines are
    // shown and the bill is recomputed.
    void KeepLoadedNet();

    // Read D.C.: the party's challans chosen in the search dialog replace the
    // lines. wireChallans connects the button (once).
    void wireChallans();
    void CmdDC_Click();
    // A typed challan number: its challan's SPId is kept as the document's link.
    void ValidateDcNo();
    // The challan search: the SPIds ticked, empty when none; the search
    // dialog by default.
    std::function<QList<long long>(long long partyId, const QDate& billDate)> chooseChallans;

    // After the save's commit: settlement, patient, return, SMS, then an
    // empty window for the next bill.
    // The committed bill as the window shows it; the save gives what only it
    // knows.
    SalesAfterSave::Saved SavedBill(long long spId, long long file1Id, bool newDoc, long long partyActId,
                                    long long loadedPartyId) const;
    // False when a step failed ("Saving " box): the bill stays saved and the
    // window keeps it.
    bool AfterCommit(const SalesAfterSave::Saved& saved);
    QString strLastCity;
    // Replaced by tests: the bill-wise dialog shown modally for the document.
    SalesAfterSave::BillWiseDialog showBillWise;

    // --- controls (the number bar and the command bar are the frame's)
    QPushButton*& cmdPrint = CmdPrint;
    QPushButton*& cmdClose = CmdClose;
    QRadioButton* optCash = nullptr;
    QRadioButton* optCredit = nullptr;
    QLabel* LblPrty = nullptr;
    QLabel* LblGdn = nullptr;
    QLabel* lblCost = nullptr;
    QComboBox*& cboCost = CboCost;
    QLabel* lblArea = nullptr;
    QComboBox* CboArea = nullptr;
    QLabel* LblSalMan = nullptr;
    QLineEdit* TxtSalCode = nullptr;
    QComboBox* CboSalName = nullptr;
    QLabel* LblOrdNo = nullptr;
    QLabel* LblOrdDt = nullptr;
    QLabel* LblDispNo = nullptr;
    QLabel* LblDispDt = nullptr;
    QLabel* LblDispThru = nullptr;
    QLabel* LblDest = nullptr;
    QLabel* LblTerm = nullptr;
    QLabel* LblDcNo = nullptr;
    QLineEdit* TxtDcNo = nullptr;
    // Patient and doctor boxes kept beside the lists, never shown.
    QLineEdit* TxtPatName = nullptr;
    QLineEdit* TxtDrName = nullptr;
    QLabel* LblDCDt = nullptr;
    DateField* DTPDCDate = nullptr;
    QPushButton* CmdDC = nullptr;
    QComboBox* cmbTrptMode = nullptr;
    QLineEdit* TextVehNO = nullptr;
    QLineEdit* txtKM = nullptr;
    QLabel* LblFrType = nullptr;
    QLabel* LblFrVal = nullptr;
    QCheckBox* ChkUpStk = nullptr;
    QLineEdit* txtRmk = nullptr;
    QLabel* lblRateSys = nullptr;
    QLabel* LblCardHolder = nullptr;
    QLabel* lblMsg = nullptr;
    QLabel* picMsg = nullptr;  // the last-sale note of a product chosen by name

    QFrame* fremDoctor = nullptr;
    QComboBox* CboPatName = nullptr;
    QComboBox* CboDrName = nullptr;
    QComboBox* cmbAdd1 = nullptr;
    QComboBox* cmbCity = nullptr;
    QLabel* lblPatCaption = nullptr;
    QLabel* lblDrCaption = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblDoctor = nullptr;
    QLabel* lblPatient = nullptr;
    QLabel* LblDrName = nullptr;
    QLabel* LblPatName = nullptr;

    // The footer's boxes and figures are TradeFooterBoxes'.
    QLabel* LblFGT = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LblNetPrft = nullptr;
    QLabel* lblSalRtrn = nullptr;
    QLabel* lblDispTotMRP = nullptr;
    QLabel* LblCustSaving = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* lblExpiring = nullptr;
    QFrame* picExpiring = nullptr;

    QPushButton* cmdJSON = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdSalRtrn = nullptr;
    QPushButton* cmdSalesRtnRpt = nullptr;  // prints the year's in-bill returns
    QPushButton* cmdImport = nullptr;
    QLabel* picExpiringText = nullptr;  // what the strip shows
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void frameStateChanged(Qt::WindowStates before, Qt::WindowStates now);

private:
    void build();
    void Form_Load();
    void Form_Activate();
    int firstFreeLine() const override;
    void showDoc(long long spId, int kindFilter);
    void enableDocCommands();
    void setNewState();
    void lockRetailBill(bool fromNumber);
    void setLines(QList<SalesDoc::SalesLine> lines);
    void selectById(QComboBox* cbo, long long id);
    // The ids of the cost centre and godown lists as they stand.
    void takeCostGdn();
    // The in-bill return's total taken in and shown.
    void setReturnAmt(double amount);
    // The header fields' checks run when the focus leaves them.
    void setLeaveChecks();
    // The frame's hooks.
    int docKind() const override { return intLocalDocId; }
    void clearDoc() override;
    void setDefaults() override { SetDocDefaults(); }
    void showBrowsed(long long id, const QString& label) override;
    bool showFound(long long id) override;
    bool showSearched(long long id) override;
    void numberLookup() override;
    bool confirmNew() override;
    void enterNew() override { setNewState(); }
    void newClicked() override;
    void beforeSearch() override;
    bool cashParties() const override;
    int partyAddKind() const override { return 4; }
    void partyTaken(const SalesDoc::Party& p, bool byName) override;
    void partyNameChecked() override;
    void afterSearch() override;
    bool godownTaken(long long id) override;
    void dateChecked(const QDate& d) override { state.dtDocDate = d; }
    void buildFooter();
    bool footerKey(QLineEdit* field, QKeyEvent* ke);
    void footerChange(QLineEdit* field);
    void footerValidate(QLineEdit* field);
    void syncFooterLast();
    SalesDelete::Doc deleteDoc() const;
    void Fg_KeyPress(int key) override;
    void Fg_KeyDown() override;
    void txtGrid_Enter() override;
    void DTPFgDate_Enter() override;
    bool checkGridRow(int row) override { return ValidateGridRow(row); }
    bool numberColumn(int col) const override { return editorKind(col) == SalesDoc::KindNumber; }
    bool editorKeyed() const override { return blnEditorKeyed; }
    void gridFocusIn() override;
    bool gridCellSkipped(const QModelIndex& current, const QModelIndex& previous) override;
    bool listEditorEvent(QObject* watched, QEvent* event) override;
    void listEditor_Enter(QComboBox* editor) override;
    void refuseKey();
    void moveRight();
    void moveDownHome();
    int firstShownCol() const;
    void refreshGrid();
    bool commitQty(int row, bool freeQty, double v);
    void storeCell(int row, int col, const QString& text);
    bool typable() const;
    void challanMessage(const QString& dcNo);
    SalesSave::Input saveInput() const;
    SalesPrint::Bill m_savedBill;  // what Save & Print hands the print dialog

    EntryGridModel<SalesDoc::SalesLine>* m_grid = nullptr;
    QList<SalesDoc::GridColumn> m_columns;
    int m_charWidth = 8;
    QList<QLineEdit*> m_footer;          // footerBoxes()
    std::array<double, 10> m_lastFtr{};  // their values as last taken in
    bool m_inCalNet = false;
    ReturnCall returnCall();
    LineFill::Memory m_fillMemory;
    SalesTicker::Strip m_strip;
    Workbook::Sheet m_importSheet;
    BillLineImport::Working m_importTax;
    struct LastPatient {
        QString patName, city, drName, add1;
    } m_lastPat;
};
