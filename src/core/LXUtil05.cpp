/*
 * Refreshes the year database's copies of master tables. CopyMstToYr decides whether a copy is
 * due, by the PrdUpd flag or by missing year rows, and hands ActMst and PrdMst to CopyTables. That
 * function replaces each table in turn through copyTable and commits once at the end, so readers
 * of the year see both tables renewed or neither.
 */
#include "core/LXUtil05.h"

#include "core/BulkInsert.h"
#include "core/LibFun01.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace LXUtil05 {

namespace {

// Names are matched without case. Spelling and order are those of the from side, and copyTable
// uses this one list for both select and insert, which keeps values and columns aligned.
QStringList sharedColumns(Connection& from, Connection& to, const QString& table)
{
    QStringList target;
    for (const QString& c : to.columnNames(table))
        target << c.toLower();
    QStringList out;
    for (const QString& c : from.columnNames(table))
        if (target.contains(c.toLower()))
            out << c;
    return out;
}

// The delete has no company filter while the select has one, so afterwards the year's table holds
// just the rows of newId.
int copyTable(Connection& mst, Connection& year, const QString& table, int newId, const QString& step)
{
    const QStringList cols = sharedColumns(mst, year, table);
    year.execute(QStringLiteral("Delete from %1").arg(table), {}, step);
    QSqlQuery q = mst.exec(
        QStringLiteral("Select %1 from %2 where NewId = ?").arg(cols.join(QStringLiteral(", ")), table), {newId}, step);
    // Held in memory because InsertValues is told the number of rows in advance and fetches them
    // by index.
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList values;
        values.reserve(cols.size());
        for (int i = 0; i < cols.size(); ++i)
            values << q.value(i);
        rows << values;
    }
    // Thousands of products: many rows to a statement, not one round trip each.
    BulkInsert::InsertValues(
        year, table, cols, rows.size(), [&](qsizetype i, QVariantList& params) { params << rows.at(i); }, step);
    return int(rows.size());
}

// A year made after the last copy holds none of the company's masters.
bool yearCopyMissing(Connection& mst, Connection& year, int newId)
{
    const auto any = [newId](Connection& cn, const char* table) {
        return cn.exists(QStringLiteral("Select 1 from %1 where NewId = ?").arg(QLatin1String(table)), {newId},
                         QStringLiteral("Copy masters"));
    };
    // The year must lack the company's rows in both tables while the masters have some in at least
    // one. A company with no masters at all therefore does not start a copy on every call.
    return !any(year, "ActMst") && !any(year, "PrdMst") && (any(mst, "ActMst") || any(mst, "PrdMst"));
}

}  // namespace

// Both connections must be set. afterTable runs inside the transaction, before the commit, so its
// counts are progress and not yet a lasting result.
void CopyTables(const AppState& st, const QStringList& tables, const QString& step,
                const std::function<void(int copied)>& afterTable)
{
    Connection& mst = *st.gcnMst;
    Connection& year = *st.gcnYear;
    Transaction t(year);
    // Two workstations copying at once take turns, not each other's keys.
    year.lockForWrite(step);
    for (const QString& table : tables) {
        const int copied = copyTable(mst, year, table, st.gintNewId, step);
        if (afterTable)
            afterTable(copied);
    }
    t.commit();
}

bool CopyMstToYr(const AppState& st, const Progress& progress)
{
    if (!st.gcnMst || !st.gcnYear)
        return false;
    Connection& mst = *st.gcnMst;
    Connection& year = *st.gcnYear;
    try {
        const QVariant flag =
            mst.value(QStringLiteral("Select PrdUpd1 from PrdUpd"), {}, QStringLiteral("Copy masters"));
        // Val reads a null or absent flag as 0, and then the year's rows alone decide. True is
        // also the answer when nothing had to be copied.
        if (LibFun01::Val(flag) == 0 && !yearCopyMissing(mst, year, st.gintNewId))
            return true;
        const int total =
            mst.value(QStringLiteral("Select count(*) from ActMst where NewId = ?"), {st.gintNewId}).toInt() +
            mst.value(QStringLiteral("Select count(*) from PrdMst where NewId = ?"), {st.gintNewId}).toInt();
        int done = 0;
        CopyTables(st, {QStringLiteral("ActMst"), QStringLiteral("PrdMst")}, QStringLiteral("Copy masters"),
                   [&](int copied) {
                       done += copied;
                       if (progress)
                           progress(done, total);
                   });
        // Comes after the commit in CopyTables. If this update fails, the flag stays set and the
        // next call merely repeats the copy.
        mst.execute(QStringLiteral("Update PrdUpd set PrdUpd1 = 0"), {}, QStringLiteral("Copy masters"));
        return true;
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, year.name());
        return false;
    }
}

}  // namespace LXUtil05
