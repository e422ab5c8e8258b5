// The pharmacy counter: the day's customer slips side by side in one grid,
// each line stored in the shared work database as the cursor leaves it; F3
// starts a customer; a customer's slip is finalised into a cash bill and
// printed; batches near expiry scroll along the bottom. It stands on the
// document frame: the grid, its editors and keys, the line check on leaving,
// the date and the close question are the frame's; the counter adds its
// columns, the slips list, the footer and the bill's input.
#pragma once

#include "core/RowsModel.h"
#include "counter/CounterBill.h"
#include "counter/CounterSlips.h"
#include "sales/SalesTicker.h"
#include "trade/ui/TradeDocWindow.h"
#include "core/ui/WidgetsFwd.h"

class QTimer;

class FrmSalCounter : public TradeDocWindow {
    Q_OBJECT
public:
    explicit FrmSalCounter(AppState& st, QWidget* parent = nullptr);
    ~FrmSalCounter() override;

    // Grid columns, numbered as the counter's grid numbers them.
    enum Col {
        ColSr = 0,
        ColCustNo,
        ColCode,
        ColName,
        ColBatch,
        ColExpiry,
        ColUnit,
        ColQty,
        ColFree,
        ColRate,
        ColAmount,
        ColDiscRate,
        ColDiscVal,
        ColTaxType,
        ColTaxRate,
        ColTaxVal,
        ColTotal,
        ColPrdId,
        ColAvail,
        ColUnitId,
        ColNoCtrl,
        ColBatchRate,
        ColPrdEntId,
        ColMrp,
        ColTaxCode,
        ColBasMrp,
        ColSalCntId,
        ColSalCntDetId,
        ColCount
    };
    using GridLine = CounterSlips::GridLine;

    QPushButton* CmdStart = nullptr;
    QLineEdit* TxtCustNo = nullptr;
    QPushButton* CmdFinBil = nullptr;
    QLabel* LblPatName = nullptr;
    QLabel* LblDrName = nullptr;
    QTreeWidget* LVWCust = nullptr;
    QComboBox* cmbPrd = nullptr;
    QLabel* LblGross = nullptr;
    QLabel* LblNet = nullptr;
    QLabel* LblToDayAmt = nullptr;
    QLineEdit *TxtDiscRate = nullptr, *TxtDiscVal = nullptr, *TxtSTaxRate = nullptr, *TxtSTaxVal = nullptr;
    QLineEdit *TxtAORate = nullptr, *TxtAOVal = nullptr, *TxtLORate = nullptr, *TxtLOVal = nullptr;
    QLineEdit* txtRmk = nullptr;
    QComboBox* CboTax = nullptr;  // the footer's tax type
    QLabel* lblExpiring = nullptr;
    QLabel* picExpiring = nullptr;
    QTimer* Timer1 = nullptr;

    int iSpeed = 125;
    int iExpMnth = 3;

    CounterSlips::State state;
    CounterBill::Result m_saved;  // the bill last finalised, for its print
    const QList<GridLine>& lines() const { return state.lines; }
    bool started() const { return state.started; }
    bool billing() const { return state.billing; }
    bool finalised() const { return state.finalised; }

    // The window's operations.
    bool FindCustomerSlip();
    bool SaveCounterSlip(int row);
    void DeleteSlipLine(int row);
    void ListOpenSlips();
    void RecalcSlipAmounts();
    void CalcBillTotals();
    void ResetBill();
    bool CheckLineBeforeSave(int row);
    void BuildExpiryTicker();
    void FinaliseCounterBill();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The frame's hooks. The counter keeps no document series: it shows no
    // stored bill, and a bill is numbered when its slip is finalised.
    int docKind() const override;
    int partyAddKind() const override { return 0; }
    void clearDoc() override {}
    void setDefaults() override {}
    void showBrowsed(long long /*id*/, const QString& /*label*/) override {}
    bool showFound(long long /*id*/) override { return false; }
    bool showSearched(long long /*id*/) override { return false; }
    void enterNew() override {}

    void Fg_KeyPress(int key) override;
    void Fg_KeyDown() override;
    void txtGrid_Enter() override;
    void DTPFgDate_Enter() override;
    bool checkGridRow(int row) override { return CheckLineBeforeSave(row); }
    bool numberColumn(int col) const override;
    bool editorKeyed() const override { return m_handled; }
    bool listEditorEvent(QObject* watched, QEvent* event) override { return listEditorKeys(watched, event); }
    void listEditor_Enter(QComboBox* list) override;

private:
    void build();
    void CmdStart_Click();
    void CmdFinBil_Click();
    void CmdSave_Click(bool print);
    void CmdCancel_Click();
    void backToDay();
    void closeBilledSlips();
    bool storeGridWork();
    void newCustomer();
    void loadDay();
    void LoadSlipLines(const QList<CounterSlips::Line>& stored);
    void refreshGrid();
    void gridKey(int key);
    void openEditor(int col, int key);
    void confirmText();
    void confirmList(QComboBox* list);
    bool productListEvent(QObject* watched, QEvent* event);
    bool productLeft();
    void confirmDate();
    bool ValidateGridCell(int col, const QString& text);
    void placeProduct(long long prdId, bool byCode);
    void chooseBatch();
    void takeGst(CounterSlips::Line& l);
    void recompute(GridLine& g);
    void moveTo(int row, int col);
    void footerChanged(int field);
    CounterSlips::Footer footer() const;
    void showFooter(const CounterSlips::Footer& f);
    QDate counterDate() const;

    RowsModel<GridLine>* m_model = nullptr;
    SalesTicker::Strip m_strip;
    bool m_handled = false;  // Enter confirmed the open editor
};
