#include "accounts/TraditionalDayBook.h"

#include "core/FurModTemp.h"
#include "core/LibActBal02.h"
#include "core/ReportRun.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace TraditionalDayBook {

namespace {

const QString kStep = QStringLiteral("Day Book");
constexpr long long kCashAccount = 1;

const ReportRun::Table& runTable()
{
    static const ReportRun::Table table{
        QStringLiteral("DayBook"), QStringLiteral("DBId"), QStringLiteral("RowNo"),
        ReportRun::Names({"ActId", "DocNo", "DocType", "DbtAmt", "CdtAmt", "OpBal", "ClBal"})};
    return table;
}

}  // namespace

QList<Row> Rows(AppState& st, const QDate& date, const Progress& progress)
{
    const double opening = LibActBal02::LXActBal(kCashAccount, date, QStringLiteral("OP"), *st.gcnYear, *st.gcnMst,
                                                 st.gintNewId, st.gintOldId, st.gstrSttsId, 0);
    const double closing = LibActBal02::LXActBal(kCashAccount, date, QStringLiteral("CL"), *st.gcnYear, *st.gcnMst,
                                                 st.gintNewId, st.gintOldId, st.gstrSttsId, 0);

    // Stage 1: the sales and purchase accounts, in account order, as totals.
    QList<long long> totalled;
    QSqlQuery qa = st.gcnMst->exec(QStringLiteral("Select ActMst.ActId from ActMst, ActGrpMst where ActMst.ActGrpId = "
                                                  "ActGrpMst.ActGrpId and ActGrpMst.ActGrpType in ('SALE', 'PURC') "
                                                  "and ActMst.NewId = ? order by ActMst.ActId"),
                                   {st.gintNewId}, kStep);
    while (qa.next())
        totalled.append(qa.value(0).toLongLong());
    const QSet<long long> isTotalled(totalled.begin(), totalled.end());
    QHash<long long, QPair<double, double>> totals;

    Connection& yr = *st.gcnYear;
    const QVariantList params{st.gintNewId, st.gintOldId, st.gstrSttsId, yr.bindable(date)};
    const QString where =
        QStringLiteral(" where File1.NewId = ? and File1.OldId = ? and File1.SttsId = ? and File1.DocDate = ?");
    struct Posting {
        long long actId;
        QString effect;
        double amt;
        QString docNo;
        QString docType;
    };
    auto read = [&](const QString& sql) {
        QList<Posting> out;
        QSqlQuery q = yr.exec(sql, params, kStep);
        while (q.next())
            out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toDouble(),
                        q.value(3).toString() + QLatin1Char(' ') + QString::number(q.value(4).toLongLong()),
                        FurModTemp::DocTypeCode(q.value(5).toInt())});
        return out;
    };
    const QList<Posting> headers = read(
        QStringLiteral("Select File1.ActId, File1.ActEffect, File1.DocAmt, File1.DocPref, File1.DocNo, File1.DocId "
                       "from File1") +
        where + QStringLiteral(" order by File1.DocPref, File1.DocNo, File1.File1Id"));
    const QList<Posting> lines =
        read(QStringLiteral("Select File2.ActId, File2.ActEffect, File2.Amt, File1.DocPref, File1.DocNo, File1.DocId "
                            "from File2 join File1 on File2.File1Id = File1.File1Id") +
             where + QStringLiteral(" order by File1.DocPref, File1.DocNo, File1.File1Id, File2.File2Id"));

    QList<Row> stage2, stage3;
    auto take = [&](const QList<Posting>& postings, QList<Row>& rows, int stage) {
        int done = 0;
        for (const Posting& p : postings) {
            const bool debit = p.effect == QLatin1String("1");
            if (isTotalled.contains(p.actId)) {
                // Sums take the effects "1" and "2" only.
                if (debit)
                    totals[p.actId].first += p.amt;
                else if (p.effect == QLatin1String("2"))
                    totals[p.actId].second += p.amt;
            } else {
                rows.append({p.actId, p.docNo, p.docType, debit ? p.amt : 0, debit ? 0 : p.amt, opening, closing});
            }
            if (progress)
                progress(stage, ++done, int(postings.size()));
        }
    };
    take(headers, stage2, 2);
    take(lines, stage3, 3);

    QList<Row> rows;
    int done = 0;
    for (long long actId : totalled) {
        const auto [dr, cr] = totals.value(actId);
        if (dr > 0 || cr > 0)
            rows.append({actId, QString(), QString(), dr, cr, opening, closing});
        if (progress)
            progress(1, ++done, int(totalled.size()));
    }
    rows += stage2;
    rows += stage3;
    return rows;
}

long long Fill(AppState& st, const QDate& date, long long lastRunId, const Progress& progress)
{
    const QList<Row> rows = Rows(st, date, progress);
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const Row& r : rows)
        values.append({r.ActId, r.DocNo.left(50), r.DocType.left(10), r.DbtAmt, r.CdtAmt, r.OpBal, r.ClBal});
    return ReportRun::Replace(*st.gcnDatWk, runTable(), lastRunId, values);
}

void DeleteRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, runTable(), runId); }

QList<Row> ReadRun(Connection& datWk, long long runId)
{
    QSqlQuery q = datWk.exec(QStringLiteral("Select ActId, DocNo, DocType, DbtAmt, CdtAmt, OpBal, ClBal from DayBook "
                                            "where DBId = ? order by RowNo"),
                             {runId}, kStep);
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                     q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble()});
    return rows;
}

}  // namespace TraditionalDayBook
