#include "accounts/ReminderLetters.h"

#include "core/LibActBal02.h"
#include "core/LibFun01.h"
#include "core/ReportRun.h"

#include <QSqlQuery>

namespace ReminderLetters {

namespace {
const QString kStep = QStringLiteral("PopListView");

// A new run takes the highest remaining id plus one.
const ReportRun::Table& table()
{
    static const ReportRun::Table t{.name = QStringLiteral("RemLet"),
                                    .runColumn = QStringLiteral("RemLetId"),
                                    .columns = ReportRun::Names({"ActId", "DrBal"}),
                                    .idAfterDelete = true};
    return t;
}
}  // namespace

QList<Debtor> Debtors(AppState& st, const QDate& date)
{
    QList<Debtor> accounts;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select ActId, ActName from ActMst where ActGrpId = ? order by ActId"),
                                  {kDebtorsGroup}, kStep);
    while (q.next())
        accounts.append({q.value(0).toLongLong(), q.value(1).toString(), 0});
    QList<Debtor> out;
    for (Debtor d : accounts) {
        const double bal = LibActBal02::LXActBal(d.actId, date, QStringLiteral("Cl"), *st.gcnYear, *st.gcnMst,
                                                 st.gintNewId, st.gintOldId, st.gstrSttsId, 0);
        d.balance = LibFun01::RoundAmount(bal);
        if (d.balance > 0)
            out << d;
    }
    return out;
}

long long WriteRun(Connection& datWk, long long lastRunId, const QList<Debtor>& debtors)
{
    return ReportRun::Replace(datWk, table(), lastRunId, debtors.size(), [&](qsizetype i, QVariantList& params) {
        params << debtors.at(i).actId << debtors.at(i).balance;
    });
}

void DeleteRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, table(), runId); }

const QList<Paper>& Papers()
{
    static const QList<Paper> papers{{1, QStringLiteral("On Letter Head (A4)"), QStringLiteral("\\RptRemLet.Rpt"),
                                      QStringLiteral("\\RptRemLetSQL.rpt")},
                                     {2, QStringLiteral("On Plain Paper (A4)"), QStringLiteral("\\RptRemLetPlain.Rpt"),
                                      QStringLiteral("\\RptRemLetPlainSQL.rpt")},
                                     {3, QStringLiteral("On 5 X 6 Size Paper"), QStringLiteral("\\RptRemLet5X6.Rpt"),
                                      QStringLiteral("\\RptRemLet5X6SQL.rpt")}};
    return papers;
}

}  // namespace ReminderLetters
