/*
 * Builds a stock ledger batch by batch: an opening row, then the movements in date order with a
 * running balance. Build takes the matching batches from BatchStockSummary, their opening balances
 * from mdlPhrmTmp and the movements from one query, groups the movements by batch id and walks the
 * batches in their listed order. Openings and movements have to count the same rows, or the
 * running balance would not continue from the opening. Table and Rows describe the result for the
 * report run and share one column order.
 */
#include "stock/BatchStockLedger.h"

#include "core/FurModTemp.h"
#include "core/SqlText.h"
#include "stock/BatchStockSummary.h"
#include "stock/RunRows.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"

#include <QSet>
#include <QSqlQuery>
#include <cmath>

using SqlText::Where;

namespace BatchStockLedger {

namespace {

const QString kStep = QStringLiteral("Populating");
// The longest list of batch ids put into a query. Above it the queries are widened and the surplus
// batches are dropped in code.
constexpr qsizetype kIdList = 500;

struct Movement {
    long long prdEntId;
    long long partyId;
    QString docNo;
    QDate date;
    int docId;
    long long gdnId;
    double basQty;
};

}  // namespace

QList<Row> Build(const AppState& st, const Choice& c)
{
    Connection& yr = StockSql::year(st);
    const QList<BatchStockSummary::Batch> batches = BatchStockSummary::Batches(st, c.prdId, c.batchNo, c.expiry);
    if (batches.isEmpty())
        return {};
    QList<long long> ids;
    for (const BatchStockSummary::Batch& b : batches)
        ids << b.id;
    // Used to test each movement read, since the query is not limited to these ids when there are
    // more than 500.
    const QSet<long long> chosen(ids.begin(), ids.end());

    // Up to 500 batches are asked for by id, more than that by product. Balances of batches
    // outside the choice do no harm, as they are looked up by batch id below.
    const QHash<long long, StockMath::BatchBalance> openings =
        ids.size() <= kIdList ? mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, ids, c.frDate, 0,
                                                          st.gintLocId, QStringLiteral("OP"))
                              : mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, c.prdId, c.frDate, 0,
                                                          st.gintLocId, QStringLiteral("OP"));

    // The combined list selects the movements; the inward list alone later decides the sign.
    QList<int> kinds = mdlPhrmTmp::kBatchInward;
    kinds << mdlPhrmTmp::kBatchOutward;
    Where w;
    if (ids.size() <= kIdList)
        w.addIn(QStringLiteral("PrdEntDet.PrdEntId"), ids);
    w.add(QStringLiteral("PrdEntDet.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("PrdEntDet.OldId = ?"), st.gintOldId);
    // The same location as the opening, so the running balance adds up.
    w.addIfPositive(QStringLiteral("PrdEntDet.LocId"), st.gintLocId);
    // Counted as the batch balances count them: a document's rows when it
    // moves stock, a stock adjustment's (no document row) always.
    SqlText::Where journalOnly;
    journalOnly.addIn(QStringLiteral("PrdEntDet.DocId"), mdlPhrmTmp::kBatchJournalOnly);
    w.add(QStringLiteral("(SP.UpStk = ? OR (SP.SPId IS NULL AND ") + journalOnly.conditions() + QStringLiteral("))"),
          QStringLiteral("1"));
    // Parameters are bound by position. These belong to the placeholders inside the bracket just
    // added, so they must follow the "1" and come before the next condition's values.
    w.params += journalOnly.params;
    w.addIn(QStringLiteral("PrdEntDet.DocId"), kinds);
    w.add(QStringLiteral("PrdEntDet.DocDate >= ?"), c.frDate);
    // The upper limit is the day after, exclusive, so a to date of 31 March takes in that whole
    // day even if a time is stored with it.
    w.add(QStringLiteral("PrdEntDet.DocDate < ?"), StockSql::dayAfter(c.toDate));
    // The order matters: rows are appended as they are read, and the running balance needs them by
    // date, with PrdEntDetId deciding within a day. The left join keeps journal rows that have no
    // document.
    QSqlQuery q = yr.exec(
        QStringLiteral("SELECT PrdEntDet.PrdEntId, SP.Act1Id, PrdEntDet.DocPref, PrdEntDet.DocNo, PrdEntDet.DocDate, "
                       "PrdEntDet.DocId, PrdEntDet.GdnId, PrdEntDet.BasQty FROM PrdEntDet LEFT JOIN SP ON SP.SPId = "
                       "PrdEntDet.SPId") +
            w.sql() + QStringLiteral(" ORDER BY PrdEntDet.PrdEntId, PrdEntDet.DocDate, PrdEntDet.PrdEntDetId"),
        w.params, kStep);
    QHash<long long, QList<Movement>> moves;
    QSet<long long> parties;
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        if (!chosen.contains(id))
            continue;
        // The shown number is prefix plus number, so "A" and "12" give "A12". A row without a
        // document has a null party, which reads as 0.
        const Movement m{id,
                         q.value(1).toLongLong(),
                         SqlText::text(q.value(2)) + SqlText::text(q.value(3)),
                         toDate(q.value(4)),
                         q.value(5).toInt(),
                         q.value(6).toLongLong(),
                         StockSql::num(q.value(7))};
        // Transfers (191, 192) are described by their godown, so no party name is fetched for
        // them. The set asks for each party once.
        if (m.docId != 191 && m.docId != 192 && m.partyId > 0)
            parties.insert(m.partyId);
        moves[id].append(m);
    }

    Connection& mst = StockSql::masters(st);
    QHash<long long, QString> godowns;
    QSqlQuery g = mst.exec(QStringLiteral("SELECT GdnId, GdnName FROM GdnMst"), {}, kStep);
    while (g.next())
        godowns.insert(g.value(0).toLongLong(), SqlText::text(g.value(1)));
    const QHash<long long, QString> names = StockSql::partyNames(st, parties);

    QList<Row> rows;
    for (const BatchStockSummary::Batch& b : batches) {
        const double opening = openings.value(b.id).balance();
        const QList<Movement> mine = moves.value(b.id);
        // A batch whose movements cancel out is still kept, because it has movements to show.
        if (!c.zeroStock && opening == 0 && mine.isEmpty())
            continue;
        // The opening row has kind 99 and no received or issued quantity; its balance is where the
        // running balance starts.
        rows.append(
            {b.id, st.gdtFrDate, 99, QString(), QStringLiteral("OPST"), QStringLiteral("Opening Stock"), 0, opening});
        double bal = opening;
        for (const Movement& m : mine) {
            // The stored sign is ignored and the document kind decides: 8 and -8 on an outward
            // kind both count as -8. From an opening of 10, a receipt of 5 and an issue of 8 show
            // balances of 15 and 7.
            const double qty = std::abs(m.basQty);
            const double reIs = mdlPhrmTmp::kBatchInward.contains(m.docId) ? qty : -qty;
            bal += reIs;
            // Transfers name the godown, stock adjustments (100, 101) get a fixed text, and other
            // kinds show the party, which is empty when no name was found.
            const QString particular = m.docId == 191   ? QStringLiteral("Transfer out ") + godowns.value(m.gdnId)
                                       : m.docId == 192 ? QStringLiteral("Transfer in ") + godowns.value(m.gdnId)
                                       : m.docId == 100 ? QStringLiteral("Shortage of Stock")
                                       : m.docId == 101 ? QStringLiteral("Excess Of Stock")
                                                        : names.value(m.partyId);
            rows.append({b.id, m.date, m.docId, m.docNo, FurModTemp::GetDocType(m.docId), particular, reIs, bal});
        }
    }
    return rows;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{
        QStringLiteral("TempTblLedg"), QStringLiteral("RunId"), QStringLiteral("TempLedgId"),
        ReportRun::Names({"PrdEntId", "DocDate", "DocId", "DocNo", "DocType", "Particular", "ReIs", "BalQty"}), true};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        // Long texts are cut to 50, 10 and 255 characters before they go to the work table. The
        // opening row's number is a null string, so it passes through notNull.
        return QVariantList({r.prdEntId, r.docDate, r.docId, SqlText::notNull(r.docNo.left(50)), r.docType.left(10),
                             SqlText::notNull(r.particular.left(255)), r.reIs, r.balQty});
    });
}

}  // namespace BatchStockLedger
