#include "accounts/ProfitShare.h"

#include "core/LibFun01.h"

#include <QSqlQuery>

namespace ProfitShare {
namespace {

const QString kStep = QStringLiteral("Profit share");

double round2(double v) { return LibFun01::RoundAmount(v, 2); }

}  // namespace

QList<Partner> Partners(AppState& st)
{
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT a.ActName, a.ActId, (SELECT SUM(e.CapShare) FROM ActExt e WHERE e.ActId = a.ActId) "
                       "FROM ActMst a WHERE a.ActGrpId = 1 AND a.NewId = ? ORDER BY a.ActId"),
        {st.gintNewId}, kStep);
    QList<Partner> out;
    while (q.next())
        out.append({q.value(1).toLongLong(), q.value(0).toString(), round2(q.value(2).toDouble())});
    return out;
}

QList<CostCentre> CostCentres(AppState& st)
{
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT CostName, CostId FROM CostMst WHERE NewId = ? ORDER BY CostId"), {st.gintNewId}, kStep);
    QList<CostCentre> out;
    while (q.next())
        out.append({q.value(1).toLongLong(), q.value(0).toString()});
    return out;
}

QHash<long long, double> CostShares(AppState& st, long long actId)
{
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("SELECT CostId, CapShare FROM ActExt WHERE ActId = ?"), {actId}, kStep);
    QHash<long long, double> out;
    while (q.next())
        out[q.value(0).toLongLong()] += q.value(1).toDouble();
    return out;
}

void SaveCostShares(AppState& st, long long actId, const QList<QPair<long long, double>>& shares)
{
    Connection& mst = *st.gcnMst;
    Transaction t(mst);
    mst.lockForWrite(kStep);
    mst.execute(QStringLiteral("DELETE FROM ActExt WHERE ActId = ?"), {actId}, kStep);
    long long id = mst.nextKey(QStringLiteral("ActExt"), QStringLiteral("ActExtId"), kStep);
    for (const auto& [costId, share] : shares)
        mst.execute(QStringLiteral("INSERT INTO ActExt (ActExtId, ActId, CostId, CapShare, Message, ActExtExt1, "
                                   "ActExtExt2, ActExtExt3, ActExtExt4) VALUES (?, ?, ?, ?, '', 0, 0, '', '')"),
                    {id++, actId, costId, share}, kStep);
    t.commit();
}

QString TotalCheck(double total)
{
    if (round2(total) == 100)
        return {};
    return QStringLiteral("Total Share Should be equal to 100\rThis Given Share Value is '") +
           QString::number(round2(total), 'g', 15) + QStringLiteral("\r") +
           (total > 100 ? QStringLiteral("Which is More then 100") : QStringLiteral("Which is Less then 100"));
}

QString CostTotalCheck(double costTotal, double partnerShare)
{
    if (round2(costTotal) == round2(partnerShare))
        return {};
    return QStringLiteral("Total Cost Center Share Should be equal to ' ") + QString::number(partnerShare, 'g', 15) +
           QStringLiteral(" '");
}

}  // namespace ProfitShare
