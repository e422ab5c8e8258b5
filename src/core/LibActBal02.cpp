#include "core/LibActBal02.h"

namespace LibActBal02 {

double LXActBal(long long actId, const QDate& date, const QString& mode, Connection& year, Connection& /*mst*/,
                int newId, int oldId, const QString& sttsId, long long costId)
{
    const QString dateTest = mode.trimmed().compare(QLatin1String("OP"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral(" AND h.DocDate < ?")
                                 : QStringLiteral(" AND h.DocDate <= ?");
    const QString costTest = costId != 0 ? QStringLiteral(" AND h.CostId = ?") : QString();
    const QString opCostTest = costId != 0 ? QStringLiteral(" AND CostId = ?") : QString();
    const QString signedAmt = QStringLiteral("CASE WHEN %1.ActEffect = '1' THEN %2 WHEN %1.ActEffect = '2' THEN -%2 "
                                             "ELSE 0 END");
    const QString sql =
        QStringLiteral("SELECT (SELECT COALESCE(SUM(OpAmt), 0) FROM OpBal WHERE ActId = ? AND NewId = ? AND "
                       "OldId = ? AND SttsId = ?") +
        opCostTest + QStringLiteral(") + (SELECT COALESCE(SUM(") +
        signedAmt.arg(QStringLiteral("h"), QStringLiteral("h.DocAmt")) +
        QStringLiteral("), 0) FROM File1 h WHERE h.ActId = ? AND h.NewId = ? AND h.OldId = ? AND h.SttsId = ?") +
        dateTest + costTest + QStringLiteral(") + (SELECT COALESCE(SUM(") +
        signedAmt.arg(QStringLiteral("l"), QStringLiteral("l.Amt")) +
        QStringLiteral("), 0) FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId = ? AND "
                       "h.NewId = ? AND h.OldId = ? AND h.SttsId = ?") +
        dateTest + costTest + QStringLiteral(")");
    QVariantList params{actId, newId, oldId, sttsId};
    if (costId != 0)
        params << costId;
    for (int part = 0; part < 2; ++part) {
        params << actId << newId << oldId << sttsId << date;
        if (costId != 0)
            params << costId;
    }
    return year.value(sql, params, QStringLiteral("Account balance")).toDouble();
}

}  // namespace LibActBal02
