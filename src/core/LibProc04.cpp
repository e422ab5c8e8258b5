/*
 * Reads the cost centres into a list ordered by CostId; an empty table gives an empty list, not an
 * error.
 */
#include "core/LibProc04.h"

#include <QSqlQuery>

namespace LibProc04 {

QList<CostCentre> CostCentres(Connection& cnMst)
{
    QList<CostCentre> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("Select CostId, CostName from CostMst order by CostId"), {},
                             QStringLiteral("Cost centres"));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

}  // namespace LibProc04
