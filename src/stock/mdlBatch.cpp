/*
 * Lists the batches whose closing stock is negative. The balances of all batches come from one
 * query and the batch details from another, and the two are matched in memory by PrdEntId.
 */
#include "stock/mdlBatch.h"

#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>
#include <algorithm>

namespace mdlBatch {

std::vector<NegativeBatch> ChkBatchStk(const AppState& st, const std::function<void(int, int)>& progress)
{
    Connection& cn = StockSql::year(st);
    // The zeros leave product, godown and location open, and CL counts the last day's own
    // movements too.
    const QHash<long long, StockMath::BatchBalance> balances =
        mdlPhrmTmp::BatchBalances(cn, st.gintNewId, st.gintOldId, 0, st.gdtToDate, 0, 0, QStringLiteral("CL"));
    QSqlQuery q = cn.exec(QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE NewId = ? ORDER "
                                         "BY PrdId, PrdEntId"),
                          {st.gintNewId}, QStringLiteral("ChkBatchStk"));
    struct Batch {
        long long id, prdId;
        QString no, expiry;
    };
    std::vector<Batch> batches;
    while (q.next())
        batches.push_back(
            {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString()});
    std::vector<NegativeBatch> out;
    const int total = int(batches.size());
    if (progress)
        progress(0, total);
    int done = 0;
    for (const Batch& b : batches) {
        // A batch without movements is absent from the hash and reads as 0, so it is not listed.
        const double bal = balances.value(b.id).balance();
        // The margin passes over rounding residue of summed doubles: -1e-12 is ignored, -0.001 is
        // listed.
        if (bal < -1e-9)
            out.push_back({b.id, b.prdId, b.no, b.expiry, bal});
        if (progress)
            progress(++done, total);
    }
    return out;
}

}  // namespace mdlBatch
