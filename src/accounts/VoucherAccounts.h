// The accounts of the voucher windows: which accounts each account field
// (header, line, under account, bank) of each voucher kind may take, the
// look-up of a typed code or name, the lists the fields offer, and the
// balance shown beside a chosen account.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace VoucherAccounts {

// The account fields of the voucher windows.
enum class Field {
    Header,      // the header account (receipt, journal, notes)
    HeaderBank,  // the receipt's drawn-on bank; the bank of a deposit or withdrawal
    Line,        // a grid line's account (the payment's first line is its header)
    LineBank,    // the drawn-on bank of a receipt line
    Under,       // the account a personal line stands under
};
// How the field is reached: a typed code, a typed name, or its list.
enum class By { Code, Name, List };

// A condition on the account's group type: in the types, or not in them.
struct GroupFilter {
    QStringList types;
    bool exclude = false;
    bool operator==(const GroupFilter&) const = default;
};

// The filter of a field of a voucher kind (62, 63, 67 to 71). A field the
// kind does not have gets an exclude-nothing filter.
GroupFilter FilterOf(int docId, Field field, By by);

// The cost centre of the balance a choice shows: the selected one, except
// the credit note's header and its choices by name, and the deposit's and
// withdrawal's bank, which show cost centre 1.
long long BalanceCostId(int docId, Field field, By by, long long selectedCostId);

// The company's account whose code (ActUsrCode1) or name is the text, both
// sides trimmed and in capitals, within the filter; 0 when none or when the
// text is empty. Several matches: the lowest id. Throws DbError.
long long Find(Connection& mst, int newId, const GroupFilter& filter, By by, const QString& text);

struct Account {
    long long actId = 0;
    QString code;
    QString name;
    long long grpId = 0;
    QString grpType;  // trimmed, in capitals; "" when the group is missing
};
// The account of the id with its group's type; an empty account (id 0)
// when there is none. Throws DbError.
Account Read(Connection& mst, long long actId);

// The company's accounts of the filter by name, for a field's list.
// Throws DbError.
QList<Account> List(Connection& mst, int newId, const GroupFilter& filter);

// The balance as a choice shows it: the account's closing balance of the
// day in the cost centre, "#########0.00" with " Dr" or " Cr". Throws DbError.
QString BalanceText(AppState& st, long long actId, const QDate& date, long long costId);

// Messages of the look-ups.
inline const QString MsgNoCode = QStringLiteral("There is no Account with this code!");
inline const QString MsgNoName = QStringLiteral("There is no Account with this name!");
inline const QString TitleNotFound = QStringLiteral("Validation message");
inline const QString MsgHeaderTaken = QStringLiteral("Account Name already selected.");
inline const QString TitleHeaderTaken = QStringLiteral("Validation Message");
inline const QString MsgLineTaken = QStringLiteral("This account is already selected.");
inline const QString TitleLineTaken = QStringLiteral("validation Message");

}  // namespace VoucherAccounts
