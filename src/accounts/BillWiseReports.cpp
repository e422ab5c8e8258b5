/*
 * Collects the rows of the outstanding reports from the items in AgA1 and their adjustments in
 * AgA2, and looks up the groups and addresses that go with them. PendingBills and
 * GroupPendingBills open their SQL with the same columns, so collectPending can read those by
 * position, drop settled items and leave the rest of the row to a lambda. AdjustedBills runs its
 * own join and keeps settled items. GroupPendingBills selects by the group id stored in the items,
 * so UpdateItemGroups has to run before it when accounts have moved to another group.
 */
#include "accounts/BillWiseReports.h"

#include "core/LibFun01.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace BillWiseReports {

namespace {
const QString kStep = QStringLiteral("BillWiseReports");

QString text(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Balances are sums of amounts kept to paise: a settled item may leave a
// binary remainder far below a paisa, and it is still settled.
bool settled(double balance) { return std::fabs(balance) < 0.005; }

// Side "2" turns the amount negative, and any other text leaves it as it is. Trimming lets a
// padded "2 " count too: 250 becomes -250.
QVariant sign(double amount, const QString& actEffect)
{
    return actEffect.trimmed() == QLatin1String("2") ? -amount : amount;
}

void report(const Progress& progress, int done, int total)
{
    // Calling an empty std::function would throw, so a report without a progress callback passes
    // through here unharmed.
    if (progress)
        progress(done, total);
}

// The common conditions of an item query on AgA1 a.
QString itemConditions(const Books& b, const QDate& asOn, Connection& yr, QVariantList& params)
{
    // Values are bound by position: these four must follow the order of the question marks below,
    // and whatever the caller bound before must stand earlier in the SQL as well.
    params << b.newId << b.oldId << b.locId << yr.bindable(asOn);
    return QStringLiteral(" and a.NewId = ? and a.OldId = ? and a.LocId = ? and a.DocDate <= ?");
}

// The columns of a pending item that open both item queries.
const QString kItemColumns =
    QStringLiteral("Select a.DocId, a.DocPref, a.DocNo, a.DocDate, a.DueDate, a.DocAmt, a.ActEffect, "
                   "(Select Sum(b.AdjAmt) from AgA2 b where b.AgA1Id = a.AgA1Id)");

// A pending item as those columns give it.
struct PendingItem {
    int docId = 0;
    double amt = 0;
    double balance = 0;  // amt less every adjustment of the item
    // ActEffect as text, from which sign() chooses plus or minus.
    QString side;
    BillWiseRun::Row row;  // the item's document, its due date and the as-on date
};

// Reads positions 0 to 7 of kItemColumns; a column added there shifts these numbers and the 8 that
// both callers use for their own extra column. Amounts stay unsigned here, and the callers apply
// the side.
PendingItem pendingItem(const QSqlQuery& r, const QHash<int, QString>& types, const QDate& asOn)
{
    PendingItem i;
    i.docId = r.value(0).toInt();
    i.amt = r.value(5).toDouble();
    // The sum is NULL for an item without adjustments and reads as 0, leaving the full amount. An
    // item of 1000 with adjustments of 300 and 200 leaves 500.
    i.balance = i.amt - r.value(7).toDouble();
    i.side = text(r.value(6));
    i.row.DocPref = text(r.value(1));
    i.row.DocNo = r.value(2);
    i.row.DocDate = toDate(r.value(3));
    i.row.DocType = types.value(i.docId);
    i.row.DueDate = toDate(r.value(4));
    i.row.CurDate = asOn;
    i.row.Ext = QString();
    return i;
}

// Runs an item query and hands every item with a balance to finish, which
// completes its row; found counts every item read.
Collected collectPending(Connection& yr, const QString& sql, const QVariantList& params,
                         const QHash<int, QString>& types, const QDate& asOn, const Progress& progress,
                         const std::function<void(const QSqlQuery&, PendingItem&)>& finish)
{
    Collected out;
    QSqlQuery r = yr.exec(sql, params, kStep);
    while (r.next()) {
        ++out.found;
        // The total is passed as 0 because the number of items is not known while the query is
        // being read.
        report(progress, out.found, 0);
        PendingItem i = pendingItem(r, types, asOn);
        // The item is already counted, so found can be above 0 while rows stays empty: there were
        // items, but all are settled.
        if (settled(i.balance))
            continue;
        // Must come before the append, which stores a copy of the row.
        finish(r, i);
        out.rows.append(i.row);
    }
    return out;
}

// The column name is put into the SQL text itself, so it must be a fixed name from the code; the
// searched value is bound. Should several groups match, the order puts the lowest id first.
long long findGroup(Connection& mst, int newId, const QString& column, const QString& value)
{
    const QVariant v = mst.value(
        QStringLiteral("Select ActGrpId from ActGrpMst where NewId = ? And upper(trim(%1)) = ? order by ActGrpId")
            .arg(column),
        {newId, value.trimmed().toUpper()}, kStep);
    return qRound64(LibFun01::Val(v));
}
}  // namespace

// Simple interest on a 365-day year: 36500 at 10 percent earns 10 a day, so 300 after 30 days.
// PendingBills passes a signed balance, so a purchase on the credit side comes in as -36500, works
// out at -300 and is negated to 300.
double Interest(int docId, const QDate& dueDate, const QDate& asOn, double balance, double rate)
{
    if (!BillWiseRun::IsSalesKind(docId) && !BillWiseRun::IsPurchaseKind(docId))
        return 0;
    // A missing due date or as-on date counts as 0 days and so gives no interest.
    const double days = dueDate.isValid() && asOn.isValid() ? double(dueDate.daysTo(asOn)) : 0;
    const double interest = days * (balance * rate / 100 / 365);
    return BillWiseRun::IsPurchaseKind(docId) ? -interest : interest;
}

Collected PendingBills(Connection& yr, Connection& datSet, const AccountQuery& q, const Progress& progress)
{
    const QHash<int, QString> types = BillWiseRun::DocTypes(datSet);
    // The account comes first because its question mark is the first in the SQL; the sub-selects
    // before it bind nothing.
    QVariantList params{q.actId};
    QString sql =
        kItemColumns +
        QStringLiteral(", "
                       // The whole amount of the document where it settled older items of
                       // this account: its first adjustment row.
                       "(Select c.DocAmt from AgA2 c where c.AgA2Id = (Select min(m.AgA2Id) from AgA2 m where "
                       "m.DocId = a.DocId and m.DocPref = a.DocPref and m.DocNo = a.DocNo and m.ActId = a.ActId "
                       "and m.NewId = a.NewId and m.OldId = a.OldId)) "
                       "from AgA1 a where a.ActId = ?");
    sql += itemConditions(q.books, q.asOn, yr, params);
    sql += BillWiseRun::KindCondition(q.kinds, QStringLiteral("a.DocId"), params);
    sql += QStringLiteral(" order by a.AgA1Id");

    // Capturing q by reference is enough, since collectPending calls the lambda before it returns
    // and does not keep it.
    return collectPending(yr, sql, params, types, q.asOn, progress, [&q](const QSqlQuery& r, PendingItem& i) {
        BillWiseRun::Row& row = i.row;
        // When a document of 1000 used 600 to settle older items, its own item may hold 400; the
        // row then shows 1000. Without such adjustment rows the sub-select is NULL, reads as 0,
        // and the item's amount wins. The balance remains that of the item.
        row.DocAmt = sign(std::max(r.value(8).toDouble(), i.amt), i.side);
        row.BalAmt = sign(i.balance, i.side);
        // Needs BalAmt and its sign from the line above.
        row.Interest = Interest(i.docId, row.DueDate.toDate(), q.asOn, row.BalAmt.toDouble(), q.rate);
        // A pending row has no adjustment to show, so these columns get neutral values.
        row.Account = QString();
        row.DocPrefA = QString();
        row.DocNoA = 0;
        row.DocDateA = q.today;
        row.DocTypeA = QString();
        row.AdjAmt = 0;
    });
}

// The join gives a row per adjustment: an item with three adjustments appears three times, one
// with none not at all. The as-on date limits the items but not their adjustments, and the kinds
// and the rate of the query play no part.
Collected AdjustedBills(Connection& yr, Connection& datSet, const AccountQuery& q, const Progress& progress)
{
    const QHash<int, QString> types = BillWiseRun::DocTypes(datSet);
    QVariantList params{q.actId};
    QString sql = QStringLiteral("Select a.AgA1Id, a.DocId, a.DocPref, a.DocNo, a.DocDate, a.DueDate, a.DocAmt, "
                                 "(Select Sum(s.AdjAmt) from AgA2 s where s.AgA1Id = a.AgA1Id), "
                                 "b.DocPref, b.DocNo, b.DocDate, b.DocId, b.AdjAmt "
                                 "from AgA1 a join AgA2 b on a.AgA1Id = b.AgA1Id where a.ActId = ?");
    sql += itemConditions(q.books, q.asOn, yr, params);
    // Keeps the rows of one item together, with its adjustments in the order of their ids.
    sql += QStringLiteral(" order by a.AgA1Id, b.AgA2Id");

    Collected out;
    QSqlQuery r = yr.exec(sql, params, kStep);
    while (r.next()) {
        ++out.found;
        report(progress, out.found, 0);
        BillWiseRun::Row row;
        // The id of the item, equal on all its rows, by which they can be grouped.
        row.AgId = r.value(0);
        row.DocPref = text(r.value(2));
        row.DocNo = r.value(3);
        row.DocDate = toDate(r.value(4));
        row.DocType = types.value(r.value(1).toInt());
        row.DueDate = toDate(r.value(5));
        row.DocAmt = r.value(6).toDouble();
        // Deducts all adjustments of the item, not just this row's: 1000 with adjustments of 300
        // and 200 shows 500 on both rows. Adding up this column would count the balance twice.
        row.BalAmt = r.value(6).toDouble() - r.value(7).toDouble();
        row.DocPrefA = text(r.value(8));
        row.DocNoA = r.value(9);
        row.DocDateA = toDate(r.value(10));
        row.DocTypeA = types.value(r.value(11).toInt());
        row.AdjAmt = r.value(12).toDouble();
        row.Ext = QString();
        out.rows.append(row);
    }
    return out;
}

Address AccountAddress(Connection& mst, long long actId)
{
    Address a;
    QSqlQuery r = mst.exec(QStringLiteral("Select MAdd1, MAdd2, MAdd3, MCity, MPhoneO from ActDet where ActId = ?"),
                           {actId}, kStep);
    // An account without a row in ActDet keeps the empty default texts.
    if (r.next()) {
        a.add1 = text(r.value(0));
        a.add2 = text(r.value(1));
        a.add3 = text(r.value(2));
        a.city = text(r.value(3));
        a.phone = text(r.value(4));
    }
    return a;
}

QString CheckIntRate(bool interestTicked, const QString& rateText)
{
    // The rate matters only when interest is asked for; then 0 is refused as well as a negative
    // rate.
    if (interestTicked && LibFun01::Val(rateText) <= 0)
        return QStringLiteral("You have asked to calculate interest but you have not given rate interest.");
    return QString();
}

// Works in two passes: it first compares the stored groups with the accounts of the company and
// notes those that differ, then rewrites these accounts in both tables. When nothing differs, no
// update is run.
void UpdateItemGroups(Connection& mst, Connection& yr, int newId, const Progress& progress)
{
    QHash<long long, long long> groups;
    QSqlQuery a = mst.exec(QStringLiteral("Select ActId, ActGrpId from ActMst where NewId = ?"), {newId}, kStep);
    while (a.next())
        groups.insert(a.value(0).toLongLong(), a.value(1).toLongLong());

    // Only accounts with a stored group other than their own are rewritten.
    QSet<long long> stale;
    for (const QString& table : {QStringLiteral("AgA1"), QStringLiteral("AgA2")}) {
        // An account stored under two different groups comes back twice; the set keeps it once,
        // also when both tables report it.
        QSqlQuery s = yr.exec(QStringLiteral("Select distinct ActId, GrpId from %1").arg(table), {}, kStep);
        while (s.next()) {
            const long long actId = s.value(0).toLongLong();
            const auto it = groups.constFind(actId);
            // Accounts missing from the company's list are left alone. NULL is tested separately
            // because it would read as 0 and could pass for a real group id of 0.
            if (it != groups.constEnd() && (s.value(1).isNull() || s.value(1).toLongLong() != it.value()))
                stale.insert(actId);
        }
    }
    // Opened after the comparison, so it spans just the updates; if one of them throws, the commit
    // below is not reached.
    Transaction t(yr);
    int done = 0;
    for (long long actId : stale) {
        const long long grpId = groups.value(actId);
        // Both tables are updated even if just one differed, so they end up with the same group
        // for the account.
        yr.execute(QStringLiteral("Update AgA1 set GrpId = ? where ActId = ?"), {grpId, actId}, kStep);
        yr.execute(QStringLiteral("Update AgA2 set GrpId = ? where ActId = ?"), {grpId, actId}, kStep);
        // Counts accounts, not the rows rewritten.
        report(progress, ++done, int(stale.size()));
    }
    t.commit();
}

Collected GroupPendingBills(Connection& mst, Connection& yr, Connection& datSet, const GroupQuery& q,
                            const Progress& progress)
{
    const QHash<int, QString> types = BillWiseRun::DocTypes(datSet);
    // Names of the group's accounts, loaded in one query so that the item loop seldom needs a
    // lookup of its own.
    QHash<long long, QString> names;
    {
        QSqlQuery n =
            mst.exec(QStringLiteral("Select ActId, ActName from ActMst where ActGrpId = ?"), {q.grpId}, kStep);
        while (n.next())
            names.insert(n.value(0).toLongLong(), text(n.value(1)));
    }

    QVariantList params{q.grpId};
    QString sql = kItemColumns + QStringLiteral(", a.ActId from AgA1 a where a.GrpId = ?");
    sql += itemConditions(q.books, q.asOn, yr, params);
    // The side is written into the SQL as a literal, which leaves the order of the bound values
    // untouched. Side::Both adds no condition.
    if (q.side == Side::Receivable)
        sql += QStringLiteral(" and a.ActEffect = '1'");
    else if (q.side == Side::Payable)
        sql += QStringLiteral(" and a.ActEffect = '2'");
    if (q.salesPurchase)
        sql += BillWiseRun::KindCondition(q.side == Side::Payable ? BillWiseRun::Kinds::Purchase
                                                                  : BillWiseRun::Kinds::Sales,
                                          QStringLiteral("a.DocId"), params);
    // Items due on the same day follow in the order of their ids.
    sql += QStringLiteral(" order by a.DueDate, a.AgA1Id");

    return collectPending(yr, sql, params, types, q.asOn, progress, [&](const QSqlQuery& r, PendingItem& i) {
        const long long actId = r.value(8).toLongLong();
        // An item can carry this group while its account now belongs to another. Its name is then
        // missing from the map, is fetched singly, and is stored so that the account's next item
        // finds it.
        auto name = names.constFind(actId);
        if (name == names.constEnd())
            name = names.insert(actId, BillWiseRun::AccountName(mst, actId));
        // The item's own amount, unlike in PendingBills, which may show the larger document
        // amount.
        i.row.DocAmt = sign(i.amt, i.side);
        i.row.BalAmt = sign(i.balance, i.side);
        i.row.Account = name.value();
    });
}

// Offers four group types, while the searches by code and name below do not look at the type, so a
// group they find need not be in this list.
QList<Group> ListedGroups(Connection& mst, int newId)
{
    QList<Group> list;
    QSqlQuery r = mst.exec(QStringLiteral("Select ActGrpId, ActGrpName from ActGrpMst where NewId = ? And "
                                          "ActGrpType in ('ASST', 'LIAB', 'EMPY', 'PERS') order by ActGrpName"),
                           {newId}, kStep);
    while (r.next())
        list.append({r.value(0).toLongLong(), text(r.value(1))});
    return list;
}

long long FindGroupByCode(Connection& mst, int newId, const QString& code)
{
    return findGroup(mst, newId, QStringLiteral("ActGrpCode"), code);
}

long long FindGroupByName(Connection& mst, int newId, const QString& name)
{
    return findGroup(mst, newId, QStringLiteral("ActGrpName"), name);
}

QString GroupCode(Connection& mst, long long grpId)
{
    // text() turns an invalid or NULL value into an empty code. The id alone selects the group,
    // with no check of the company.
    return text(mst.value(QStringLiteral("Select ActGrpCode from ActGrpMst where ActGrpId = ?"), {grpId}, kStep));
}

QString GroupName(Connection& mst, long long grpId)
{
    return text(mst.value(QStringLiteral("Select ActGrpName from ActGrpMst where ActGrpId = ?"), {grpId}, kStep));
}

}  // namespace BillWiseReports
