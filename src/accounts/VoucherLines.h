// The line grid of the receipt, payment, journal, debit note and credit
// note: the columns of each kind under their fixed numbers, the lines as
// the grid holds them (the last one always the empty entry line), the row
// check, the accounts a line may not take twice, the routing of a key typed
// on a cell, the removal of a line, the totals, and the lines handed to the
// save or taken from a saved voucher.
#pragma once

#include "accounts/VoucherRecords.h"
#include "accounts/VoucherSave.h"
#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace VoucherLines {

// What a column holds.
enum class Role {
    Serial,
    Code,
    Name,
    Balance,
    Amount,  // column 4: the line amount (the payment's debit)
    Credit,  // the payment's credit amount
    ChqNo,
    ChqDate,
    DrawnBank,
    Remark,
    UnderCode,
    UnderName,
    UnderBalance,
    ActId,
    UnderActId,
    GrpType,
    DrawnBankId,
    Plain,  // the amount as a plain number
    Spare,
};

// How a column is edited.
enum Kind { KindText = 0, KindAmount = 1, KindList = 2, KindReadOnly = 3, KindDate = 4 };

struct Column {
    QString caption;
    Role role;
    Kind kind;
    bool shown;
    bool right;  // right-aligned
};

struct Layout {
    int docId = 0;
    QList<Column> columns;
    // The column of the role; -1 when the kind has none.
    int col(Role role) const;
    bool hasUnder() const { return col(Role::UnderName) >= 0; }
};
// The columns of a grid kind (67 to 71).
Layout LayoutOf(int docId);

// The caption of the journal's amount column for the header side.
QString JournalAmountCaption(const QString& headerSide);

struct Line {
    QString code;
    QString name;
    QString balance;
    std::optional<double> amount;  // empty cell when unset
    std::optional<double> credit;  // payment
    QString chqNo;
    QDate chqDate;
    QString drawnBank;
    long long drawnBankId = 0;
    QString remark;
    QString underCode;
    QString underName;
    QString underBalance;
    long long actId = 0;
    long long underActId = 0;
    QString grpType;

    bool personal() const;
    bool hasAccount() const { return actId > 0; }
    // The account and what came with it are dropped (the line stays).
    void clearAccount();
    void clearUnder();
};

// The text a cell shows.
QString CellText(const Layout& layout, const Line& line, int row, int col);
inline const QString kDateFormat = QStringLiteral("dd/MMM/yyyy");

// A refusal with its box (text and title).
using Refusal = VoucherSave::Refusal;

inline const QString MsgSelectAccount = QStringLiteral("Please select the Account first.");
inline const QString TitleSelectAccount = QStringLiteral("Validation message");
inline const QString MsgNotPersonal = QStringLiteral("Selected account is not Personal account.");
inline const QString TitleNotPersonal = QStringLiteral("Validation Message");
inline const QString MsgDebitAndCredit =
    QStringLiteral("Debit Amount and Credit Amount can't be enter for one Account.");
inline const QString TitleDebitAndCredit = QStringLiteral("Validation Message");
inline const QString MsgUnderAccount = QStringLiteral("Enter Under Account name.");
inline const QString TitleUnderAccount = QStringLiteral("Validation Message");
inline const QString MsgDeleteLine = QStringLiteral("Are you sure to delete the account entry?");

// The row check of a line that is left: a line without account passes.
Refusal CheckLine(int docId, const Line& line, const QString& headerSide);

// Whether the account may go on the line at `row`: not the header account
// (receipt, journal, notes), not an account of another line (receipt and
// payment; the entry line at the end is not another line).
Refusal AccountTaken(int docId, const QList<Line>& lines, int row, long long actId, long long headerActId);

// What a key typed on a cell does.
enum class Action { Ignore, Refuse, Text, Amount, AccountList, UnderList, Date, DrawnBankList };
struct Route {
    Action action = Action::Ignore;
    Refusal refusal;
    bool zeroAmounts = false;  // payment: the line's debit and credit become 0.00
};
// The key is a printable character, Backspace or Space (Enter is the grid's
// own movement). sourceEdit: a voucher made from another document is edited.
Route RouteKey(const Layout& layout, const Line& line, int col, bool sourceEdit);

// The value an amount editor commits: false when the kind refuses it (0 in
// the receipt, journal and notes).
bool AmountAccepted(int docId, double value);

// Removes the line unless it is the entry line at the end.
bool RemoveLine(QList<Line>& lines, int row);

// The sum of the role's column over the lines (the entry line excluded).
double Total(const QList<Line>& lines, Role role);

// The lines for the save: every line but the entry line at the end.
QList<VoucherSave::Line> ToSave(int docId, const QList<Line>& lines);

// The lines of a saved voucher, with the entry line at the end: names,
// codes and balances (closing balance of the voucher's day in the cost
// centre; the credit note's personal lines in cost centre 1). The payment's
// first line is its header account. Throws DbError.
QList<Line> FromRecord(AppState& st, int docId, const Voucher::Record& rec, long long costId);

}  // namespace VoucherLines
