// The bill-wise outstanding reports: the pending bills of one account (with
// interest, or as a letter), the adjusted bills of one account, and the
// pending bills of an account group. Each collects its rows from the open
// items and adjustments of the year database; the window writes them into
// the work table under its run (BillWiseRun).
#pragma once

#include "accounts/BillWiseRun.h"
#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace BillWiseReports {

// The open company, year and location whose items are read.
struct Books {
    int newId = 0;
    int oldId = 0;
    int locId = 1;
};

// Rows of one report and how many items (or item-adjustment pairs) the
// query found; found is 0 when the report has nothing to say.
struct Collected {
    int found = 0;
    QList<BillWiseRun::Row> rows;
};

// Reports the progress: done of total items.
using Progress = std::function<void(int done, int total)>;

// --- one account

struct AccountQuery {
    Books books;
    long long actId = 0;
    QDate asOn;  // items dated after it are left out
    BillWiseRun::Kinds kinds = BillWiseRun::Kinds::All;
    double rate = 0;  // yearly interest in percent
    QDate today;      // DocDateA of the pending rows
};

// Interest on a balance from the due date to the as-on date (negative days
// when due later), kept for sales kinds, negated for purchase kinds, 0 for
// every other kind.
double Interest(int docId, const QDate& dueDate, const QDate& asOn, double balance, double rate);

// Pending bills: every item of the account (both sides) dated up to the
// as-on date whose balance is not 0. DocAmt is the larger of the item's
// amount and the whole amount of its document for this account; amounts of
// credit items are negated. Throws DbError.
Collected PendingBills(Connection& yr, Connection& datSet, const AccountQuery& q, const Progress& progress = {});
// Adjusted bills: one row per adjustment of every item of the account dated
// up to the as-on date, with the item's balance unsigned. Throws DbError.
Collected AdjustedBills(Connection& yr, Connection& datSet, const AccountQuery& q, const Progress& progress = {});

// The account's address lines for the letter ("" for what is missing).
struct Address {
    QString add1, add2, add3, city, phone;
};
Address AccountAddress(Connection& mst, long long actId);

// The rate check of the interest box: an empty text when the report may run,
// else the message.
QString CheckIntRate(bool interestTicked, const QString& rateText);

// --- one account group

enum class Side { Receivable, Payable, Both };

struct GroupQuery {
    Books books;
    long long grpId = 0;
    QDate asOn;
    Side side = Side::Both;
    bool salesPurchase = false;  // "Sales / Purchase bills", else all documents
};

// Brings the group ids stored in the items and adjustments up to date from
// the accounts of the company (only accounts whose rows differ are
// rewritten). One transaction on yr. Throws DbError.
void UpdateItemGroups(Connection& mst, Connection& yr, int newId, const Progress& progress = {});
// Pending items of the group's accounts, by due date, with the account's
// name; credit items negated. Throws DbError.
Collected GroupPendingBills(Connection& mst, Connection& yr, Connection& datSet, const GroupQuery& q,
                            const Progress& progress = {});

// Group types the group list offers.
struct Group {
    long long grpId = 0;
    QString name;
};
QList<Group> ListedGroups(Connection& mst, int newId);
// The company's group whose code or name (trimmed, any case) is the text, of
// any type; 0 when none.
long long FindGroupByCode(Connection& mst, int newId, const QString& code);
long long FindGroupByName(Connection& mst, int newId, const QString& name);
QString GroupCode(Connection& mst, long long grpId);
QString GroupName(Connection& mst, long long grpId);

}  // namespace BillWiseReports
