// "Opening Stock": the stock of the open company in one godown and cost
// centre at the start of the year, batch by batch, typed on a grid or read
// from a workbook, shown again page by page and saved in one go. The server
// back end shows the same window without the free quantity and GST columns.
// It stands on the document frame for its grid, editors and keys; it keeps
// no series of its own.
#pragma once

#include "core/AppState.h"
#include "core/RowsModel.h"
#include "core/ui/SeriesFreeWindow.h"
#include "inventory/OpStkState.h"
#include "masters/ui/LookupParents.h"
#include "sales/ProductChoice.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class FrmOpStkPhrm : public SeriesFreeWindow, public PrdSelParent {
    Q_OBJECT
public:
    explicit FrmOpStkPhrm(AppState& st, QWidget* parent = nullptr);

    // Lines of the grid, without the entry line.
    QList<OpStkLines::Line> lines() const { return state.lines.mid(0, state.lines.size() - 1); }
    bool blnShown() const { return state.shown; }
    bool blnViewOnly() const { return state.viewOnly; }
    bool serverForm() const { return m_server; }

    void CmdShow_Click();
    void CmdEdit_Click();
    void CmdCancel_Click();
    bool SaveOpeningStock();
    void cmdExcel_Click();
    void cmdCheckNDel_Click();
    void CmdPrint_Click();
    void PopulateFlex();
    void CmdSearch_Click();
    void TotalQty();
    void TotalAmount();
    // The search box's product, found when the box is left; false (and said
    // so) when its name is no product's.
    bool ValidateSrchPrd();
    long long searchProductId() const { return state.srchPrdId; }

    // Opens the product picker over the current line, its search text
    // starting from the seed (tests replace it).
    std::function<void(FrmOpStkPhrm&, const QString& seed)> pickProduct;
    // The quick product add for a name the picker did not find (tests replace it).
    std::function<ProductChoice::Chosen(const QStringList& parts, const QString& name)> addProduct;

    QComboBox* cboCost = nullptr;
    QComboBox* CboGdn = nullptr;
    QComboBox* cmbMnGrp = nullptr;
    QComboBox* cmbSubGrp = nullptr;
    QComboBox* CboSrchPrd = nullptr;
    QPushButton* CmdShow = nullptr;
    QLineEdit* TxtFrom = nullptr;
    QLineEdit* TxtTo = nullptr;
    QPushButton* cmdExcel = nullptr;
    QCheckBox* chkUpRate = nullptr;
    QCheckBox* chkUpTax = nullptr;
    QLabel* lblTot = nullptr;
    QLabel* lblTotQty = nullptr;
    QLabel* LblTotAmt = nullptr;
    QProgressBar* PrgBar1 = nullptr;
    QPushButton* cmdCheckNDel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

    // The frame's hooks: the grid's keys and editors.
    int docKind() const override { return 99; }
    void Fg_KeyPress(int key) override;
    void Fg_KeyDown() override;
    void txtGrid_Enter() override { commitText(); }
    void DTPFgDate_Enter() override { commitDate(); }
    bool numberColumn(int col) const override;
    bool listEditorEvent(QObject* watched, QEvent* event) override { return listEditorKeys(watched, event); }
    void listEditor_Enter(QComboBox* list) override;

private:
    void PopulateCombos();
    void PopulateSubGroups(long long mainGroupId);
    void ResetOpStkWindow();
    bool FindProductRow(long long prdId, int first, int last);
    bool acceptBox(QComboBox* box, bool godown);
    // The id taken for the godown or the cost centre list.
    long long boxId(const QComboBox* box) const;
    long long& idOf(const QComboBox* box);
    void refresh();
    void moveNext();
    void openEditor(int key);
    void dropList(QComboBox* list);
    bool commitText();
    bool commitUnit();
    bool commitTaxType();
    void commitDate();
    void closeEditors();
    // After an editor wrote its cell: the grid and the totals again, the cursor on.
    void cellWritten(QWidget* editor, bool moveOn);
    void deleteLine(int row);
    void SelectPrdFromList(const QString& seed);
    bool ValidPrdCode(const QString& text);
    // Whether a stored line's batch may take the quantity (0: removed) without going negative.
    bool allowChange(const OpStkLines::Line& l, long long unitId, double qty);
    bool readOnly() const { return state.shown && state.viewOnly; }
    int curRow() const;
    int curCol() const;
    OpStkLines::Line* current();
    void ensureEntryLine();
    // Product lists of the search box: the full list, or the one that
    // follows typed text; each remembers where its next ten names start
    // (-1: none left).
    enum SrchMode { SrchFull = 0, SrchFiltered = 1 };
    bool srchKey(QKeyEvent* ke);
    void srchRebuild(const QString& text, int caret);
    void srchMore();
    void advanceProgress(int rows);

    OpStkState state;
    bool m_server = false;
    RowsModel<OpStkLines::Line>* m_grid = nullptr;
    int m_editRow = -1;
    int m_editCol = -1;
    SrchMode m_srchMode = SrchFull;
    int m_srchPos[2] = {-1, -1};
};
