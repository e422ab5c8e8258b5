#include "core/ComputerSettings.h"

#include <QSysInfo>

namespace ComputerSettings {

QString ComputerName() { return QSysInfo::machineHostName(); }

Defaults Read(AppState& st, const QString& computer)
{
    Defaults d;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("SELECT GdnId, CostId FROM LclCostSet "
                                                 "WHERE upper(trim(CompName)) = ? AND NewId = ? ORDER BY LclCostSetId"),
                                  {computer.trimmed().toUpper(), st.gintNewId}, QStringLiteral("Computer settings"));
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
    if (n == 0) {
        const long long id = cn.value(QStringLiteral("SELECT max(LclCostSetId) FROM LclCostSet")).toLongLong() + 1;
        cn.exec(QStringLiteral("INSERT INTO LclCostSet (LclCostSetId, NewId, CompName, GdnId, CostId) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, st.gintNewId, computer.trimmed(), gdnId, costId}, QStringLiteral("Computer settings"));
    }
    tr.commit();
}

}  // namespace ComputerSettings
