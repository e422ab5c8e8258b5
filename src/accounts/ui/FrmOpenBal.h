// "Account Opening Balance": the opening balances of the company's accounts
// in one cost centre at a time, the opening stock value (account 14) and the
// difference that account 13 takes up. Party-like accounts get their opening
// amounts as bill-wise items through the bill-wise dialog.
#pragma once

#include "accounts/OpeningBalances.h"
#include "core/AppState.h"
#include "core/RowsModel.h"

#include <QWidget>
#include <functional>

class FrmBilAdjDoc;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

class FrmOpenBal : public QWidget {
    Q_OBJECT
public:
    explicit FrmOpenBal(AppState& st, QWidget* parent = nullptr);

    enum Col { ColSr = 0, ColCode, ColName, ColAmount, ColDrCr, ColRemark, ColActId, ColCount };

    void FillLists();
    void cmdShow_Click();
    void ShowBalances();
    void CalcTotals();
    void cmdGetStkVal_Click();
    // False when nothing was saved (no cost centre shown, or a failure).
    bool CmdSave_Click();
    void ResetWindow();
    void cmdPrint_Click();

    // The entry rows of the grid as they stand.
    const QList<OpeningBalances::Row>& EntryRows() const { return m_grid->rows(); }
    // Cost centre of the last Show; 0 when none.
    long long shownCostId() const { return m_costId; }
    // The difference of the totals last worked out (debit above 0).
    double difference() const { return m_difference; }
    bool isChanged() const { return m_changed; }

    // How a new opening item's dialog and the report dialog are shown
    // (modally); tests replace them.
    std::function<void(FrmBilAdjDoc&)> showBillWise;
    std::function<void(QDialog&)> showReport;

    QComboBox* cboCost = nullptr;
    QPushButton* cmdShow = nullptr;
    QTableView* Fg = nullptr;  // shows m_grid
    QLineEdit* txtGrid = nullptr;
    QComboBox* cmbAct = nullptr;
    QComboBox* cmbDrCr = nullptr;
    QLineEdit* txtOpStkVal = nullptr;
    QPushButton* cmdGetStkVal = nullptr;
    QLabel* lblDrTotal = nullptr;
    QLabel* lblCrTotal = nullptr;
    QLabel* lblOpDiff = nullptr;
    QProgressBar* pg = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool gridKey(QKeyEvent* ke);
    void gridEnter();
    void openText(int row, int col, const QString& start, bool selectAll);
    void openAct(int row, const QString& start);
    void openDrCr(int row);
    void hideEditors();
    bool commitText();
    // fromEnter: Enter in the list; otherwise the list is being left.
    bool commitAct(bool fromEnter);
    void commitDrCr();
    void FindAccountByCode(int row, const QString& code, bool* found);
    void setAccount(int row, long long actId, const QString& code, const QString& name);
    void removeRow(int row);
    void moveTo(int row, int col);
    int currentRow() const;
    int currentColumn() const;
    // Writes an edited value into the row through the grid's model.
    bool edit(int row, int col, const QVariant& value);
    // What a cell shows; the entry row shows only its number.
    QString cellText(int row, int col) const;
    long long actIdOf(int row) const;
    void placeEditor(QWidget* editor, int row, int col, Qt::FocusReason reason);
    bool settleItem(const OpeningBalances::BillWiseStep& b, BillWise::Loaded& l);
    void updateButtons();
    void syncActList();
    void takeActListChoice();

    AppState& m_st;
    RowsModel<OpeningBalances::Row>* m_grid = nullptr;  // the entry rows; the grid shows one more, empty
    long long m_costId = 0;                             // cost centre of the last Show
    double m_difference = 0;                            // the totals' difference, as shown
    int m_costIndex = -1;                               // its entry in the list
    QString m_costName;
    QString m_stockText;          // the opening stock value as typed or fetched
    bool m_actNavigated = false;  // the account list's choice was moved with the keys
    bool m_changed = false;
    bool m_busy = false;  // an editor is being closed or a message is up
    int m_editRow = -1;
    int m_editCol = -1;
};
