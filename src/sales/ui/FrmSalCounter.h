// The pharmacy counter: the day's customer slips side by side in one grid,
// each line stored in the shared work database as the cursor leaves it; F3
// starts a customer; a customer's slip is finalised into a cash bill and
// printed; batches near expiry scroll along the bottom.
#pragma once

#include "core/AppState.h"
#include "core/RowsModel.h"
#include "sales/CounterSlips.h"
#include "sales/SalesTicker.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QTreeWidget;
class DateField;

class FrmSalCounter : public QWidget {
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
    // A grid row: the stored line and what is shown beside it.
    struct GridLine {
        CounterSlips::Line line;
        QString code, name, unitName;
        double avail = 0;      // column 18
        double batchRate = 0;  // column 21
        bool empty() const { return line.prdId <= 0; }
    };

    DateField* DTPDate = nullptr;
    QPushButton* CmdStart = nullptr;
    QLineEdit* TxtCustNo = nullptr;
    QPushButton* CmdFinBil = nullptr;
    QLabel* LblPatName = nullptr;
    QLabel* LblDrName = nullptr;
    QTreeWidget* LVWCust = nullptr;
    QTableView* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* cmbPrd = nullptr;
    QComboBox* CboUnit1 = nullptr;
    QComboBox* cboTaxType = nullptr;
    DateField* DTPFgDate = nullptr;
    QLabel* LblGross = nullptr;
    QLabel* LblNet = nullptr;
    QLabel* LblToDayAmt = nullptr;
    QLineEdit *TxtDiscRate = nullptr, *TxtDiscVal = nullptr, *TxtSTaxRate = nullptr, *TxtSTaxVal = nullptr;
    QLineEdit *TxtAORate = nullptr, *TxtAOVal = nullptr, *TxtLORate = nullptr, *TxtLOVal = nullptr;
    QLineEdit* txtRmk = nullptr;
    QComboBox* CboTax = nullptr;
    QPushButton *CmdSave = nullptr, *CmdPrint = nullptr, *CmdCancel = nullptr, *CmdClose = nullptr;
    QLabel* lblExpiring = nullptr;
    QLabel* picExpiring = nullptr;
    QTimer* Timer1 = nullptr;

    int iSpeed = 125;
    int iExpMnth = 3;

    const QList<GridLine>& lines() const { return m_lines; }
    bool started() const { return m_started; }
    bool billing() const { return m_billing; }
    bool finalised() const { return m_finalised; }

    // The window's operations.
    bool FindCustomerSlip();
    bool SaveCounterSlip(int row);
    void DeleteSlipLine(int row);
    void ListOpenSlips();
    void RecalcSlipAmounts();
    void CalcBillTotals();
    void ResetBill();
    bool CheckLineBeforeSave(int row);
    bool inGrid(const QWidget* w) const;  // the grid or one of its cell editors
    void BuildExpiryTicker();
    void FinaliseCounterBill();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void CmdStart_Click();
    void CmdFinBil_Click();
    void CmdSave_Click(bool print);
    void CmdCancel_Click();
    void CmdClose_Click();
    void newCustomer();
    void loadDay();
    void LoadSlipLines(const QList<CounterSlips::Line>& stored);
    void refreshGrid();
    void gridKey(int key);
    void openEditor(int col, int key);
    void confirmText();
    void confirmList(QComboBox* list);
    bool productLeft();
    void confirmDate();
    bool ValidateGridCell(int col, const QString& text);
    void placeProduct(long long prdId, bool byCode);
    void chooseBatch();
    void recompute(GridLine& g);
    void moveTo(int row, int col);
    void footerChanged(int field);
    CounterSlips::Footer footer() const;
    void showFooter(const CounterSlips::Footer& f);
    QDate counterDate() const;
    int row() const;
    int col() const;

    AppState& m_st;
    QList<GridLine> m_lines;  // the last is always the empty entry row
    RowsModel<GridLine>* m_model = nullptr;
    SalesTicker::Strip m_strip;
    bool m_started = false;
    bool m_billing = false;
    bool m_closing = false;  // asked already
    bool m_finalised = false;
    bool m_moving = false;
    bool m_taxOnRate = false;
    int m_changed = -1;
    double m_gross = 0;  // the slips' gross as last computed
    int m_leftRow = 0;
    bool m_leavingGrid = false;
    bool m_handled = false;  // Enter confirmed the open editor
    long long m_slipId = 0;
    long long m_drActId = 0;
};
