/*
 * Finds and stores one settings row per computer and company, and lists the choices for it. The
 * lists come from the masters connection passed in, while the row goes through the settings
 * connection in AppState, for the company open there. Reading and saving match the computer's name
 * alike, so a saved row is found again.
 */
#include "core/ComputerSettings.h"

#include <QSysInfo>
#include <QSqlQuery>

namespace ComputerSettings {

namespace {
QList<Choice> choices(Connection& cn, const QString& table, const QString& idCol, const QString& nameCol, int newId)
{
    QList<Choice> out;
    // Without this check the SELECT would throw on a missing table.
    if (!cn.tableExists(table))
        return out;
    // Table and column names cannot be bound as values, so they go into the text.
    QSqlQuery q = cn.exec(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE NewId = ? ORDER BY %2").arg(idCol, nameCol, table), {newId});
    while (q.next())
        out << Choice{q.value(0).toInt(), q.value(1).toString()};
    return out;
}
}  // namespace

QList<Choice> Godowns(Connection& cnMst, int newId)
{
    return choices(cnMst, QStringLiteral("GdnMst"), QStringLiteral("GdnId"), QStringLiteral("GdnName"), newId);
}

QList<Choice> CostCentres(Connection& cnMst, int newId)
{
    return choices(cnMst, QStringLiteral("CostMst"), QStringLiteral("CostId"), QStringLiteral("CostName"), newId);
}

QString ComputerName() { return QSysInfo::machineHostName(); }

Defaults Read(AppState& st, const QString& computer)
{
    Defaults d;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("SELECT GdnId, CostId FROM LclCostSet "
                                                 "WHERE upper(trim(CompName)) = ? AND NewId = ? ORDER BY LclCostSetId"),
                                  {computer.trimmed().toUpper(), st.gintNewId}, QStringLiteral("Computer settings"));
    // If several rows match, the one with the lowest LclCostSetId counts.
    if (q.next()) {
        d.found = true;
        d.gdnId = q.value(0).toInt();
        d.costId = q.value(1).toInt();
    }
    return d;
}

void Save(AppState& st, int gdnId, int costId, const QString& computer)
{
    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    const int n =
        cn.execute(QStringLiteral("UPDATE LclCostSet SET GdnId = ?, CostId = ? "
                                  "WHERE upper(trim(CompName)) = ? AND NewId = ?"),
                   {gdnId, costId, computer.trimmed().toUpper(), st.gintNewId}, QStringLiteral("Computer settings"));
    // The count is of rows matched, so saving unchanged values adds no second row.
    if (n == 0) {
        // On an empty table max is null, which reads as 0 and gives id 1.
        const long long id = cn.value(QStringLiteral("SELECT max(LclCostSetId) FROM LclCostSet")).toLongLong() + 1;
        cn.exec(QStringLiteral("INSERT INTO LclCostSet (LclCostSetId, NewId, CompName, GdnId, CostId) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, st.gintNewId, computer.trimmed(), gdnId, costId}, QStringLiteral("Computer settings"));
    }
    // A throw before this point makes the destructor of tr roll back.
    tr.commit();
}

}  // namespace ComputerSettings
