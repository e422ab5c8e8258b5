/*
 * Turns rows of ActGrpDisc into definitions and back; a definition has no record of its own and
 * exists as the rows sharing a group and a day. Definitions folds rows into list entries, GroupOf
 * finds the group from an entry's id, and Lines loads the rows of that group and day. Loaded lines
 * carry their row ids, by which Save tells updates from inserts. Save stamps NewId on the rows,
 * but reading and deleting go by group and day alone.
 */
#include "trade/GroupRates.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/StockSql.h"

#include <QSqlQuery>

namespace GroupRates {

namespace {

const QString kStep = QStringLiteral("Account group definition");

// Expects the id in the first selected column and the name in the second; the list keeps the order
// the statement sorts by.
QList<Named> named(Connection& cn, const QString& sql, const QVariantList& params)
{
    QList<Named> out;
    QSqlQuery q = cn.exec(sql, params, kStep);
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

// The rows of one day, whatever time a stored date carries.
QString dayCondition() { return QStringLiteral("AGDDate >= ? AND AGDDate < ?"); }

}  // namespace

// Ids are not list positions: 5 is not used, so 6 sits at index 4. The list is built on the first
// call and shared by later ones.
const QList<Named>& TaxTypes()
{
    static const QList<Named> types{{1, QStringLiteral("VATE")},
                                    {2, QStringLiteral("CST")},
                                    {3, QStringLiteral("LST")},
                                    {4, QStringLiteral("RST")},
                                    {6, QStringLiteral("VATI")}};
    return types;
}

QString TaxTypeName(int code)
{
    for (const Named& t : TaxTypes())
        if (t.id == code)
            return t.name;
    return {};
}

QList<Named> AccountGroups(Connection& mst, int newId)
{
    return named(mst, QStringLiteral("SELECT ActGrpId, ActGrpName FROM ActGrpMst WHERE NewId = ? ORDER BY ActGrpName"),
                 {newId});
}

QList<Named> Products(Connection& mst, int newId)
{
    return named(mst, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName"), {newId});
}

QList<Definition> Definitions(Connection& mst)
{
    QList<Definition> out;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT d.AGDId, d.ActGrpId, d.AGDDate, g.ActGrpName FROM ActGrpDisc d "
                                          "LEFT JOIN ActGrpMst g ON g.ActGrpId = d.ActGrpId "
                                          "ORDER BY d.ActGrpId, d.AGDDate, d.AGDId"),
                           {}, kStep);
    while (q.next()) {
        const long long grp = q.value(1).toLongLong();
        const QDate date = toDate(q.value(2));
        // Folding relies on the query's sort by group and date, which puts the rows of a
        // definition next to each other. Rows 5, 6 and 7 of one group and day give a single entry
        // with id 5, the first in sort order.
        if (!out.isEmpty() && out.last().actGrpId == grp && out.last().date == date)
            continue;
        out.append({q.value(0).toLongLong(), grp, SqlText::text(q.value(3)), date});
    }
    return out;
}

// The id names one row, so the result can be 0 after that row was removed although other rows of
// its definition remain.
long long GroupOf(Connection& mst, long long agdId)
{
    return mst.value(QStringLiteral("SELECT ActGrpId FROM ActGrpDisc WHERE AGDId = ?"), {agdId}, kStep).toLongLong();
}

QList<Line> Lines(Connection& mst, long long actGrpId, const QDate& date)
{
    QList<Line> out;
    // The leading "d." qualifies just the first AGDDate of dayCondition; the second stands bare
    // and relies on PrdMst having no column of that name. The LEFT JOIN keeps a row whose product
    // is not in the master, without code or name.
    QSqlQuery q =
        mst.exec(QStringLiteral("SELECT d.PrdId, p.PrdCode, p.PrdName, d.PurRate, d.DiscRate1, d.DiscRate2, d.MRPRate, "
                                "d.StkRate, d.RetailRate, d.TaxType, d.TaxRate, d.AGDId FROM ActGrpDisc d "
                                "LEFT JOIN PrdMst p ON p.PrdId = d.PrdId WHERE d.ActGrpId = ? AND d.") +
                     dayCondition() + QStringLiteral(" ORDER BY d.AGDId"),
                 {actGrpId, date, StockSql::dayAfter(date)}, kStep);
    while (q.next()) {
        Line l;
        l.prdId = q.value(0).toLongLong();
        l.prdCode = SqlText::text(q.value(1));
        l.prdName = SqlText::text(q.value(2));
        l.purRate = StockSql::num(q.value(3));
        l.disc1 = StockSql::num(q.value(4));
        l.disc2 = StockSql::num(q.value(5));
        l.mrp = StockSql::num(q.value(6));
        l.stkRate = StockSql::num(q.value(7));
        l.retailRate = StockSql::num(q.value(8));
        l.taxType = int(StockSql::num(q.value(9)));
        l.taxRate = StockSql::num(q.value(10));
        l.agdId = q.value(11).toLongLong();
        out.append(l);
    }
    return out;
}

long long ProductByCode(Connection& mst, int newId, const QString& code)
{
    return mst
        .value(QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdCode)) = ? ORDER BY PrdId"),
               {newId, code.trimmed().toUpper()}, kStep)
        .toLongLong();
}

long long ProductByName(Connection& mst, int newId, const QString& name)
{
    return mst
        .value(QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdName)) = ? ORDER BY PrdId"),
               {newId, name.trimmed().toUpper()}, kStep)
        .toLongLong();
}

QString ProductCode(Connection& mst, long long prdId)
{
    return SqlText::text(mst.value(QStringLiteral("SELECT PrdCode FROM PrdMst WHERE PrdId = ?"), {prdId}, kStep));
}

QString ProductName(Connection& mst, long long prdId)
{
    return SqlText::text(mst.value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), {prdId}, kStep));
}

// Rows without a product are passed over, so blank rows are not duplicates of each other. An
// exceptRow of -1 checks the whole list.
int DuplicateRow(const QList<Line>& lines, long long prdId, int exceptRow)
{
    for (int i = 0; i < lines.size(); ++i)
        if (i != exceptRow && lines[i].prdId > 0 && lines[i].prdId == prdId)
            return i;
    return -1;
}

void Save(Connection& mst, int newId, long long actGrpId, const QDate& date, QList<Line>& lines,
          const QList<long long>& removedIds)
{
    static const QStringList columns{
        QStringLiteral("NewId"),   QStringLiteral("AGDDate"),   QStringLiteral("ActGrpId"),
        QStringLiteral("PrdId"),   QStringLiteral("DiscRate1"), QStringLiteral("DiscRate2"),
        QStringLiteral("MRPRate"), QStringLiteral("StkRate"),   QStringLiteral("RetailRate"),
        QStringLiteral("TaxType"), QStringLiteral("TaxRate"),   QStringLiteral("PurRate")};
    // Works on a copy so that an exception before the commit leaves the caller's lines as they
    // were, without ids of rows that were not kept.
    QList<Line> saved = lines;
    Transaction t(mst);
    for (Line& l : saved) {
        // Has to follow the order of columns, since values are matched to them by position.
        QVariantList values{newId, date,      actGrpId,     l.prdId,   l.disc1,   l.disc2,
                            l.mrp, l.stkRate, l.retailRate, l.taxType, l.taxRate, l.purRate};
        if (l.agdId <= 0) {
            l.agdId = mst.nextKey(QStringLiteral("ActGrpDisc"), QStringLiteral("AGDId"), kStep);
            mst.execute(SqlText::insert(QStringLiteral("ActGrpDisc"), QStringList{QStringLiteral("AGDId")} + columns),
                        QVariantList{l.agdId} + values, kStep);
        } else {
            // values was filled before this rounding, so slot 10, TaxRate, is replaced too;
            // otherwise the unrounded rate would be written while the caller got the rounded one
            // back.
            l.taxRate = LibFun01::RoundAmount(l.taxRate, 2);
            values[10] = l.taxRate;
            mst.execute(SqlText::update(QStringLiteral("ActGrpDisc"), columns, QStringLiteral("AGDId")),
                        values << l.agdId, kStep);
        }
    }
    // A row removed before it was stored has no id above 0, so there is nothing to delete for it.
    for (long long id : removedIds)
        if (id > 0)
            mst.execute(QStringLiteral("DELETE FROM ActGrpDisc WHERE AGDId = ?"), {id}, kStep);
    t.commit();
    lines = saved;
}

void Delete(Connection& mst, long long actGrpId, const QDate& date)
{
    Transaction t(mst);
    mst.execute(QStringLiteral("DELETE FROM ActGrpDisc WHERE ActGrpId = ? AND ") + dayCondition(),
                {actGrpId, date, StockSql::dayAfter(date)}, kStep);
    t.commit();
}

}  // namespace GroupRates
