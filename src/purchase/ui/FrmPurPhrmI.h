// The inward document window: purchases, goods received notes, sales returns
// and purchase orders in one design, the kind fixed when the window opens.
// It numbers, finds, shows, edits, cancels and deletes documents; the header
// checks the party, godown, cost centre and dates.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "printing/BillPrint.h"
#include "purchase/BatchDetail.h"
#include "purchase/GrnCopy.h"
#include "purchase/PurchaseAfterSave.h"
#include "purchase/PurchaseDelete.h"
#include "purchase/PurFooter.h"
#include "purchase/PurLineContext.h"
#include "purchase/PurchaseDoc.h"
#include "purchase/PurchasePrint.h"
#include "purchase/PurchaseSave.h"
#include "sales/ProductChoice.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/DispatchBoxes.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <QColor>
#include <QWidget>
#include <functional>

struct OpenRequest;
class QCheckBox;
class QComboBox;
class DateField;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class FrmBatchdetal;

class FrmPurPhrmI : public TradeDocWindow, public TradeFooterBoxes, public OrderBoxes {
    Q_OBJECT
public:
    FrmPurPhrmI(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    FrmPurPhrmI(AppState& st, const OpenRequest& req, PurchaseDoc::Variant v, QWidget* parent = nullptr);
    ~FrmPurPhrmI() override;

    // One godown for the document, or a godown on each line.
    const PurchaseDoc::Variant variant = PurchaseDoc::Variant::OneGodown;
    bool lineGodown() const { return PurchaseDoc::KindOf(variant).lineGodown; }

    // --- public members
    int LocalDocId = PurchaseDoc::KindPurchase;
    long long lngSelPrdId = 0;
    QString strselPrdName;
    long long lngSelUnitId = 0;
    QString strSelPrdCode;
    PurchaseDoc::Settings settings;
    PurchaseDoc::State state;

    // The goods-received-note layout; nothing for the other kinds.
    void FormDef();

    // --- procedures
    void GetSetting();
    void SetProp();
    void PopCombo();
    void SetMaxLen();
    void SetFormDefault();
    void SetCostGdn();
    void ApplyTaxCaptions();
    void DispHeader(const PurchaseDoc::LoadedDoc& d);
    void DispBody(const PurchaseDoc::LoadedDoc& d);
    void PrdSetColor(int row, long long prdId);
    void RefreshBalStk();
    // The footer's figures; the footer's own arithmetic is hooked here.
    std::function<void()> CalFooter;

    // Commands.
    void CmdEdit_Click();
    void CmdCancel_Click();
    void CmdDelete_Click();
    bool ChkDelStock();

    QColor cellColour(int row, int col) const;
    int lineCount() const { return int(state.lines.size()); }

    // --- controls (the number bar and the command bar are the frame's)
    QRadioButton* optCash = nullptr;
    QRadioButton* optCredit = nullptr;
    QLabel* LblGrnNo = nullptr;
    QLineEdit* txtGRNNo = nullptr;
    QPushButton* CmdGRN = nullptr;
    QLabel* LblGrnDt = nullptr;
    DateField* DTPGRNDate = nullptr;
    QLabel* LblParty = nullptr;
    QLabel* LblOrdNo = nullptr;
    QLabel* LblOrdDt = nullptr;
    QLabel* LblGdn = nullptr;
    QLabel* LblBillNo = nullptr;
    QLineEdit* TxtBillNo = nullptr;
    QLabel* LblBillDt = nullptr;
    DateField* DTPBillDate = nullptr;
    QLabel* LblCost = nullptr;
    QFrame* Frame1 = nullptr;
    QRadioButton* optStkRate = nullptr;
    QRadioButton* optRetRate = nullptr;
    QCheckBox* chkTax = nullptr;
    QLineEdit* txtCalRate = nullptr;
    QPushButton* cmdCalculate = nullptr;

    QComboBox* cmbPrd = nullptr;
    // The godown list laid over a line's godown cell (a godown on each line).
    QComboBox* cboGdnLine = nullptr;

    QLabel* lblTotVal = nullptr;
    QLabel* LblFGT = nullptr;
    QLabel* lblUnitconv = nullptr;
    QPushButton* cmdChange = nullptr;
    // The footer's boxes and figures are TradeFooterBoxes'.
    QLabel* LblDisc = nullptr;
    QLabel* LblAO = nullptr;
    QLabel* LblLO = nullptr;
    QLabel* LblRmk = nullptr;
    QPlainTextEdit* txtRmk = nullptr;
    QCheckBox* ChkUpStk = nullptr;
    QLabel* lblMsg = nullptr;

    QPushButton* CmdPrintLbl = nullptr;
    QPushButton* CmdImport = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setTabs();
    int firstFreeLine() const override;
    void Form_Load();
    void SetKindFields();
    void showDoc(const PurchaseDoc::LoadedDoc& d);
    void setNewState();
    void clearWindow();
    void setLines(QList<PurchaseDoc::PurLine> lines);
    void selectById(QComboBox* cbo, long long id);
    // The header fields' checks run when the focus leaves them.
    void setLeaveChecks();
    // The frame's hooks.
    int docKind() const override { return LocalDocId; }
    void clearDoc() override { clearWindow(); }
    void setDefaults() override { SetFormDefault(); }
    void showBrowsed(long long id, const QString& label) override;
    bool showFound(long long id) override;
    bool showSearched(long long id) override;
    void enterNew() override { setNewState(); }
    void beforeSearch() override;
    int partyAddKind() const override { return 5; }
    bool godownTaken(long long id) override;
    PurchaseDelete::Doc deleteDoc() const;
    // Whether the document shown may be edited or deleted: its links, then
    // the password.
    bool mayChange(bool edit);
    // A document saved over several godowns is neither edited nor deleted
    // ("Editing", "Deleting").
    bool oneGodown(const QString& doing);
    // The first cost centre and godown of the lists.
    void firstCostGdn();
    // Whether the line's batch stays above 0 without this document in the
    // godown (the test shows its own box when not).
    bool batchKept(const PurchaseDoc::PurLine& l, const QDate& date, long long gdnId, const QString& label);
    // The godown a line's stock is in: its own where each line names one.
    long long lineGdn(const PurchaseDoc::PurLine& l) const
    {
        return lineGodown() ? l.gdnId.value_or(0) : state.ids.gdnId;
    }

    EntryGridModel<PurchaseDoc::PurLine>* m_grid = nullptr;
    // The batch details' work rows of the document being entered here.
    const int m_batchDocKey = BatchDetail::NextDocKey();
    QList<PurchaseDoc::GridColumn> m_columns;
    QGridLayout* m_head = nullptr;
    int m_charWidth = 8;

    // --- saving, printing, goods received notes and import (FrmPurPhrmICommands.cpp)
public:
    bool blnSaved = false;  // the last save committed
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void SavePurDoc();
    void cmdPrint_Click();
    void CmdPrintLbl_Click();
    void cmdImport_Click();
    // The copy by number when the box is left; false keeps the focus there.
    bool txtGRNNo_Validate();
    void CmdGRN_Click();
    // The document on screen as the save takes it.
    PurchaseSave::Input saveInput() const;
    // What the line logic reads of the window besides the grid.
    PurLineContext::Context lineContext() const;
    // The dialogs: the party's bill-wise adjustment, the print and label
    // dialogs, the list of open notes and the exchange file's choice; tests
    // replace them.
    PurchaseAfterSave::BillWiseDialog showBillWise;
    PurchasePrint::Dialogs printDialogs;
    GrnCopy::PickNotes pickNotes;
    std::function<QString()> chooseImportFile;

private:
    void wireCommands();
    void showGrnCopy(const GrnCopy::Result& r);
    void showCheckFailure(const PurchaseSave::CheckResult& c);
    BillPrint::Inputs printInputs() const;
    RetailCodes::Widths m_codeWidths;  // kept from one save to the next
    BillPrint::Inputs m_printInputs;   // what the print dialog is handed
    PrintRequest m_saved;              // the print of the document the last save committed

    // --- the line grid and the footer (FrmPurPhrmIGrid.cpp, FrmPurPhrmIFooter.cpp)
public:
    // The grid's keys and editors.
    void Fg_KeyPress(int key) override;
    void Fg_KeyDown() override;
    void FGPrdCode(int key, int kind);
    void FGPrdName(int key);
    void FGSDate(int key);
    // Runs the column's check on the text editor's text; false keeps the
    // editor open.
    bool ValidCol(int col, const QString& text);
    bool CheckLine(int row);
    void PopUnit(long long prdId);
    // Every godown with the product's closing stock in it, and a blank last item.
    void FillGodownList(long long prdId);
    // The line's product picked by name, the picker starting from the seed.
    void SelectPrd(const QString& seed);
    void cmdChange_Click();
    void cmdCalRate_Click();
    // The batch details of the current line (Ctrl+B in the grid): its terms
    // kept in this window's work rows and handed back to the line.
    void OpenBatchDetails();
    // Takes the batch terms into the line.
    void TakeBatchTerms(int row, const BatchDetail::Terms& t);
    // Shows the batch details window, set up; tests replace it.
    std::function<void(FrmBatchdetal&)> showBatchDetails;
    // The product picker and quick add; tests script them.
    ProductChoice::Dialogs productDialogs;
    // The unit conversion dialog (FrmUnitCnv) of a product; tests replace it.
    std::function<void(long long prdId)> unitConversion;
    // The footer's typed box and last known numbers, and its last figures.
    PurFooter::Edit footerEdit;
    PurFooter::Totals footerTotals;

private:
    void buildGrid();
    void buildFooter();
    bool checkGridRow(int row) override { return CheckLine(row); }
    bool numberColumn(int col) const override { return state.ColumnKind[col] == PurchaseDoc::EntryNumber; }
    bool editorKeyed() const override { return state.blnEnterKey; }
    void gridFocusIn() override;
    void gridRowEntered(int row) override { state.lngCurRow = row; }
    void gridCellEntered() override { showUnitConversion(gridRow()); }
    bool listEditorEvent(QObject* watched, QEvent* event) override;
    bool footerEvent(QObject* watched, QEvent* event);
    void txtGrid_Enter() override;
    void DTPFgDate_Enter() override;
    void listEditor_Enter(QComboBox* list) override;
    void applyResult(const PurLineContext::Result& r, int row);
    void refreshGrid();
    void showUnitConversion(int row);
    void moveRight();
    bool keyGate();
    void runFooter();
    // The totals of a saved document shown: its boxes and round-off as saved.
    void showSavedFooter(double roundOff);
    void footerRun(int code, const double* roundOff);
    void footerChanged(QLineEdit* box);
    void footerLeft(QLineEdit* box);
    QList<QLineEdit*> m_footerBoxes;  // footerBoxes()
    bool m_footerBusy = false;        // the footer writes its own boxes
};

// The purchase with a godown on each line: the purchase window with the
// godown column, its header godown the first line's.
class FrmPurPhrmDG : public FrmPurPhrmI {
    Q_OBJECT
public:
    FrmPurPhrmDG(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};
