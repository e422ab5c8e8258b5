// "Account Opening Balance": the opening balances of the company's accounts
// in one cost centre at a time, the opening stock value (account 14) and the
// difference that account 13 takes up. Party-like accounts get their opening
// amounts as bill-wise items through the bill-wise dialog. It stands on the
// document frame for its grid and the text editor over it; the account and
// Dr/Cr lists are its own editors over the cells.
#pragma once

#include "accounts/OpenBalState.h"
#include "accounts/OpeningBalances.h"
#include "core/AppState.h"
#include "core/RowsModel.h"
#include "core/ui/SeriesFreeWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class FrmBilAdjDoc;

class FrmOpenBal : public SeriesFreeWindow {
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
    long long shownCostId() const { return state.costId; }
    // The difference of the totals last worked out (debit above 0).
    double difference() const { return state.difference; }
    bool isChanged() const { return state.changed; }

    // How a new opening item's dialog and the report dialog are shown
    // (modally); tests replace them.
    std::function<void(FrmBilAdjDoc&)> showBillWise;
    std::function<void(QDialog&)> showReport;

    QComboBox* cboCost = nullptr;
    QPushButton* cmdShow = nullptr;
    QComboBox* cmbAct = nullptr;
    QComboBox* cmbDrCr = nullptr;
    QLineEdit* txtOpStkVal = nullptr;
    QPushButton* cmdGetStkVal = nullptr;
    QLabel* lblDrTotal = nullptr;
    QLabel* lblCrTotal = nullptr;
    QLabel* lblOpDiff = nullptr;
    QProgressBar* pg = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

    // The frame's grid hooks.
    void Fg_KeyPress(int key) override;
    void txtGrid_Enter() override { commitText(); }
    bool numberColumn(int col) const override { return col == ColAmount; }

private:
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
    long long actIdOf(int row) const;
    void openEditorAt(QWidget* editor, int row, int col, Qt::FocusReason reason);
    bool settleItem(const OpeningBalances::BillWiseStep& b, BillWise::Loaded& l);
    void updateButtons();
    void syncActList();
    void takeActListChoice();

    OpenBalState state;
    RowsModel<OpeningBalances::Row>* m_grid = nullptr;  // the entry rows; the grid shows one more, empty
    bool m_actNavigated = false;                        // the account list's choice was moved with the keys
    int m_editRow = -1;
    int m_editCol = -1;
};
