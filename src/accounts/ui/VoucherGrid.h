// The line grid of the receipt, payment, journal, debit note and credit
// note windows: the grid Fg is never typed into; a key on a cell opens the
// column's editor over it (txtGrid, the account lists cmbAct and
// cmbUnderAct, the receipt's drawn-bank list cmbDrwnBank, the cheque-date
// picker dtpChkDate), Enter commits the value through the column's check
// and moves on, leaving the editor any other way drops it. A line left
// unfinished keeps the cursor. The lines live in VoucherLines.
#pragma once

#include "accounts/VoucherAccounts.h"
#include "accounts/VoucherLines.h"
#include "core/AppState.h"
#include "core/Msg.h"
#include "core/ui/EntryGridModel.h"
#include "core/ui/GridEditor.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>

class DateField;
class QFocusEvent;
class QKeyEvent;

class VoucherGrid : public QWidget {
    Q_OBJECT
public:
    VoucherGrid(AppState& st, int docId, QWidget* parent = nullptr);

    // One empty entry line with serial "1"; the editors hidden, the
    // restricted edit and the header account cleared (the journal's side
    // back to "Credit").
    void reset();
    // The lines of a saved voucher (the journal takes its side from it).
    void showLines(const Voucher::Record& rec);
    // The lines for the save, without the empty entry line.
    QList<VoucherSave::Line> lines() const;
    // The sums of the credit-side and debit-side amounts (the entry line
    // excluded); total() is the sum of column 4.
    double creditTotal() const;
    double debitTotal() const;
    double total() const;
    // A voucher made from another document is edited: only the amount
    // column takes keys.
    void setSourceEdit(bool onlyAmount);
    // Off: a shown voucher, the grid scrolls and ignores typing.
    void setEditable(bool on);
    // The focus into the grid, on the code column.
    void enterGrid();
    // The header account, which no line may take.
    void setHeaderAccount(long long actId);
    QTableView* view() const;

    // The journal's header side ("2" credit, "1" debit): the lines take the
    // other side and column 4 is headed accordingly.
    void setHeaderSide(const QString& side);
    // Where the balances shown after a choice come from: the voucher date
    // and the cost centre selected in the window (default today and 1).
    void setBalanceSource(std::function<QDate()> date, std::function<long long()> costId);
    // Controls that the focus may go to from an unfinished line without the
    // row check (the window's Cancel and Close).
    void setFreeExits(const QList<QWidget*>& controls);
    // The row check of the line under the cursor, as leaving the grid runs
    // it: false (with its box shown) keeps the line.
    bool checkCurrentLine();
    const QList<VoucherLines::Line>& gridLines() const { return m_lines; }
    const VoucherLines::Layout& layout() const { return m_layout; }

Q_SIGNALS:
    void totalsChanged();
    // Tab from the grid (its line accepted): the window goes on to the next field.
    void leaveForward();
    // The text of each box the grid showed.
    void message(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Line = VoucherLines::Line;
    using Role = VoucherLines::Role;
    using Field = VoucherAccounts::Field;
    using By = VoucherAccounts::By;

    // Keys as the grid's rules compare them.
    static constexpr int kNoKey = GridEditor::kNoKey;
    static constexpr int kBackspace = GridEditor::kBackspaceKey;
    static constexpr int kEnter = GridEditor::kEnterKey;
    static constexpr int kSpace = 32;
    static constexpr int kApostrophe = 39;
    // The point, the slash and the digits: what an amount takes.
    static bool amountChar(int key) { return key >= 46 && key <= 57; }

    void build();
    void fillLists();
    void refresh(int row = -1);
    void totalsMoved();
    int gridRow() const;
    int gridCol() const;
    void setCell(int row, int col);
    void moveRight();
    void moveHome(bool down);
    bool isLastShownCol(int col) const;
    int roleCol(Role r) const { return m_layout.col(r); }
    void box(const QString& text, const QString& title, Msg::Icon icon);
    void hideEditors(QWidget* except = nullptr);
    void hideEditor(QWidget* editor);

    // keys on the grid
    bool gridKey(QKeyEvent* ke);
    void Fg_KeyPress(int key);
    void Fg_KeyDown();
    void Fg_Enter();
    void Fg_EnterCell(const QModelIndex& current, const QModelIndex& previous);
    void Fg_Validate(QFocusEvent* fe);

    // editors
    void ShowGridText(int key, bool amount);
    void ShowAccountCombo(QComboBox* combo, int key);
    void FGSDate(int key);
    void txtGrid_Enter();
    bool ValidateCell(int col, const QString& text);
    bool GridAccountByCode(const QString& text);
    bool GridUnderAccountByCode(const QString& text);
    void cmbAct_Enter();
    void cmbUnderAct_Enter();
    void cmbDrwnBank_Enter();
    void dtpChkDate_Enter();
    void clearLine(int row);
    void appendIfLast(int row);
    // The account of the text in the field's groups; 0, with its box, when none.
    long long findOrSay(Field field, By by, const QString& text);
    // The line's account, or the account under it, found by its code or name
    // and written into the row; false when none was found or it was refused
    // (said).
    bool takeLineAccount(int row, By by, const QString& text);
    bool takeUnderAccount(int row, By by, const QString& text);
    // The account into a line's fields of that field: the name (taken by
    // code) or the code (taken by name), and its balance.
    VoucherAccounts::Account showAccount(long long actId, Field field, By by, const QString& text, QString& code,
                                         QString& name, QString& balance);

    AppState& m_st;
    int m_docId;
    VoucherLines::Layout m_layout;
    QList<Line> m_lines;
    EntryGridModel<Line>* m_model = nullptr;

    QTableView* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* cmbAct = nullptr;
    QComboBox* cmbUnderAct = nullptr;
    QComboBox* cmbDrwnBank = nullptr;
    DateField* dtpChkDate = nullptr;
    QList<QComboBox*> m_lists;
    QList<QWidget*> m_freeExits;

    std::function<QDate()> m_date;
    std::function<long long()> m_costId;
    bool m_editable = false;
    bool m_sourceEdit = false;
    bool m_committed = false;  // Enter committed the open editor
    bool m_moving = false;     // the grid moves its own cursor
    bool m_navigated = false;  // the dropped list was moved in with the arrows
    int m_prevRow = 0;
    long long m_headerActId = 0;
    QString m_headerSide;
};
