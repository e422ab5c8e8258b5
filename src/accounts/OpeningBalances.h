// Opening balances of the accounts of the open company and year, one cost
// centre at a time (OpBal), with the two system accounts: 13 takes up the
// difference between credits and debits plus stock, 14 carries the opening
// stock value. Party-like accounts also get opening bill-wise items, through
// a step the caller supplies (the bill-wise dialog).
#pragma once

#include "accounts/BillWise.h"
#include "core/AppState.h"
#include "core/Msg.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

namespace OpeningBalances {

inline constexpr long long kDifferenceAccount = 13;
inline constexpr long long kStockAccount = 14;

struct Account {
    long long actId = 0;
    QString name;
    QString code;
};

// One opening-balance line: the amount without sign and its side.
struct Row {
    long long actId = 0;
    QString code;
    QString name;
    double amount = 0;
    bool credit = false;
    QString remark;
    bool hasAmount = false;  // an entry row shows no amount until one is entered
    bool hasSide = false;    // nor a side until one is chosen
};

struct Totals {
    double dr = 0;
    double cr = 0;
    double difference = 0;  // credits less debits and stock, rounded to paise
};

// --- masters (gcnMst); reads throw DbError

// Account 13 in the form the window's load gives it, when the company lacks it.
void EnsureDifferenceAccount(AppState& st);
// Accounts 14 and 13 in the form Show gives them, when missing.
void EnsureSystemAccounts(AppState& st);
// Cost-centre names of the company at this location, by name.
QStringList CostNames(AppState& st);
// Id of the cost centre of that name (trimmed, any case); 0 when none.
long long FindCostId(AppState& st, const QString& name);
// Every account of the company, by name.
QList<Account> Accounts(AppState& st);
// The company's account whose code or name (trimmed, any case) is the text; 0
// when none.
long long FindAccountByCode(AppState& st, const QString& code);
long long FindAccountByName(AppState& st, const QString& name);
QString AccountCode(AppState& st, long long actId);
QString AccountName(AppState& st, long long actId);
// True for an account whose group is none of cash, bank, income, expense,
// sales and purchase: its opening amount becomes a bill-wise item.
bool IsPartyLike(AppState& st, long long actId);

// --- year (gcnYear)

// The cost centre's rows other than those of accounts 13 and 14, in stored
// order.
QList<Row> StoredRows(AppState& st, long long costId);
// Stored value of account 14 in the cost centre as text; "" when it has none.
QString StoredStockValue(AppState& st, long long costId);
// Value of the opening stock of the company and year (all godowns and cost
// centres) as text; "" when there is none.
QString OpeningStockValue(AppState& st);

// Dr total (rows not marked credit), Cr total, and the difference
// Cr - (Dr + stock) with the stock read from its text.
Totals CalcTotals(const QList<Row>& rows, const QString& stockText);

// One opening bill-wise item of the save: status "3" removes the party's
// opening items, "1" makes a new one (settled through the bill-wise dialog).
struct BillWiseStep {
    long long actId = 0;
    QString svActEff;  // "1" debit balance, "2" credit
    QString actEff;    // the other side
    long long file1Id = 0;
    double amount = 0;  // without sign
    QString stts;
    QDate docDate;
    QDate dueDate;
};
// The opening item of a step as the bill-wise dialog is given it.
BillWise::BillDoc OpeningItem(AppState& st, const BillWiseStep& b);

// The bill-wise steps a save of these rows makes, in order: the old rows'
// parties lose their opening items, each new party row gets one, and parties
// whose items were removed get those of their rows in other cost centres
// back. Reads only.
QList<BillWiseStep> BillWiseSteps(AppState& st, long long costId, const QList<Row>& rows);

// Asks how a new opening item is settled: given what the dialog would load,
// leaves the user's settlement in it. False when the dialog was closed
// without saving: that item is then not written.
using Settle = std::function<bool(const BillWiseStep&, BillWise::Loaded&)>;

// Rewrites the cost centre's opening balances. The settlements of the new
// opening items are asked first, each on what the books would hold by then
// (worked out in a transaction that is rolled back, so nothing stays locked
// while the user decides); then the old rows and items go and the rows, the
// items, and the rows of accounts 13 (difference, when not 0) and 14 (stock,
// when above 0) are written in one transaction. Rows without an account are
// skipped. Throws DbError after rolling back: the old balances stay whole.
void Save(AppState& st, long long costId, const QList<Row>& rows, double difference, const QString& stockText,
          const Settle& settle);

// The box a failed save shows.
Msg::Box SaveErrorBox(const DbError& e);

// The year database's report copies of the account groups and accounts,
// refreshed from the masters so the opening-balance reports name every account.
void CopyAccountsToYear(AppState& st);

}  // namespace OpeningBalances

// A row's account is chosen as one value.
Q_DECLARE_METATYPE(OpeningBalances::Account)
