/*
 * Answers whether some year database of the company passes a test. Any tries the open year, then
 * the other years OldMst lists, and stops at the first hit; UsedInYears gives it the same table
 * scan that UsedInMasters runs on one connection.
 */
#include "masters/CompanyYears.h"

#include "core/Databases.h"

#include <QSqlQuery>

namespace CompanyYears {

bool Any(AppState& st, const std::function<bool(Connection&)>& fn)
{
    if (st.gcnYear && st.gcnYear->isOpen() && fn(*st.gcnYear))
        return true;
    // Without the system database the other years cannot be listed, so the open year alone
    // decides.
    if (!st.gcnSys || !st.gcnSys->isOpen())
        return false;
    QStringList files;
    QSqlQuery q = st.gcnSys->exec(QStringLiteral("SELECT DbName, OldId FROM OldMst WHERE NewId = ? ORDER BY OldId"),
                                  {st.gintNewId}, QStringLiteral("Company years"));
    while (q.next()) {
        // The open year had its turn above, on the connection already held.
        if (q.value(1).toInt() == st.gintOldId)
            continue;
        QString file = q.value(0).toString().trimmed();
        if (file.isEmpty())
            file = Databases::yearDb(st.gintNewId, q.value(1).toInt());
        files << file;
    }
    for (const QString& file : files) {
        if (!Databases::exists(st, file))
            continue;
        ConnectionPtr cn = Databases::open(st, file, false);
        // The result is kept so that the connection is closed before returning.
        const bool hit = fn(*cn);
        cn->close();
        if (hit)
            return true;
    }
    return false;
}

static bool usedIn(Connection& cn, const QStringList& tables, const QString& column, const QVariant& value)
{
    for (const QString& t : tables) {
        if (cn.tableExists(t) && cn.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(t, column), {value},
                                           QStringLiteral("Check use")))
            return true;
    }
    return false;
}

bool UsedInYears(AppState& st, const QStringList& tables, const QString& column, const QVariant& value)
{
    return Any(st, [&](Connection& cn) { return usedIn(cn, tables, column, value); });
}

bool UsedInMasters(Connection& cnMst, const QStringList& tables, const QString& column, const QVariant& value)
{
    return usedIn(cnMst, tables, column, value);
}

}  // namespace CompanyYears
