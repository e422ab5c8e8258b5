// Emptying chosen kinds of data of the open company and year: accounts,
// products, transactions, the opening stock, the rates of a date, or the cash
// transactions of chosen kinds. Each run is all or nothing: a failing
// statement rolls back every database it wrote.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace DeleteData {

enum class Option { ActTrn, PrdTrn, Trn, CashTrn, TrnNoOp, OpStk, PrdRate };

// Master tables emptied by the accounts and the products options (ids 1 to
// 30 of accounts and groups are reserved and stay), and the year tables of
// all transactions and of the transactions other than the opening figures.
const QStringList& AccountTables();
const QStringList& ProductTables();
const QStringList& TransactionTables();
const QStringList& TransactionTablesNoOpening();

struct CashKinds {
    bool sale = false, salRet = false, purchase = false, purRet = false, dc = false, grn = false, rec = false,
         pay = false;
    bool any() const { return sale || salRet || purchase || purRet || dc || grn || rec || pay; }
};

struct Request {
    Option option = Option::ActTrn;
    CashKinds kinds;  // the cash option
    QDate rateDate;   // the rates option
};

// Asks whether a voucher made from a bill or a commission entry goes too: true deletes it.
using Ask = std::function<bool(const QString& text)>;
// Tells why a document stays.
using Refuse = std::function<void(const Msg::Box& box)>;

// Runs the request; throws DbError (nothing changed) when a statement fails.
// The label of the failing step is the one the window shows.
void Run(AppState& st, const Request& r, const Ask& ask, const Refuse& refuse);

inline const QString MsgDone = QStringLiteral("Deleted sucessfully complete data.");
QString RateMessage(const QDate& date);  // "Deleted Product rate for the date 05-Jan-2025"

}  // namespace DeleteData
