#include "core/LXUtil05.h"

#include "core/LibFun01.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace LXUtil05 {

namespace {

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

int copyTable(Connection& mst, Connection& year, const QString& table, int newId)
{
    const QStringList cols = sharedColumns(mst, year, table);
    const QString list = cols.join(QStringLiteral(", "));
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("Insert into %1 (%2) values (%3)").arg(table, list, marks.join(QStringLiteral(", ")));
    year.execute(QStringLiteral("Delete from %1").arg(table), {}, QStringLiteral("Copy masters"));
    QSqlQuery q = mst.exec(QStringLiteral("Select %1 from %2 where NewId = ?").arg(list, table), {newId},
                           QStringLiteral("Copy masters"));
    int n = 0;
    while (q.next()) {
        QVariantList values;
        for (int i = 0; i < cols.size(); ++i)
            values << q.value(i);
        year.execute(insert, values, QStringLiteral("Copy masters"));
        ++n;
    }
    return n;
}

}  // namespace

bool CopyMstToYr(AppState& st, const Progress& progress)
{
    if (!st.gcnMst || !st.gcnYear)
        return false;
    Connection& mst = *st.gcnMst;
    Connection& year = *st.gcnYear;
    try {
        const QVariant flag =
            mst.value(QStringLiteral("Select PrdUpd1 from PrdUpd"), {}, QStringLiteral("Copy masters"));
        if (LibFun01::Val(flag) == 0)
            return true;
        const int total =
            mst.value(QStringLiteral("Select count(*) from ActMst where NewId = ?"), {st.gintNewId}).toInt() +
            mst.value(QStringLiteral("Select count(*) from PrdMst where NewId = ?"), {st.gintNewId}).toInt();
        Transaction t(year);
        int done = copyTable(mst, year, QStringLiteral("ActMst"), st.gintNewId);
        if (progress)
            progress(done, total);
        done += copyTable(mst, year, QStringLiteral("PrdMst"), st.gintNewId);
        if (progress)
            progress(done, total);
        t.commit();
        mst.execute(QStringLiteral("Update PrdUpd set PrdUpd1 = 0"), {}, QStringLiteral("Copy masters"));
        return true;
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, year.name());
        return false;
    }
}

}  // namespace LXUtil05
