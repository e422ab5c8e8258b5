/*
 * Works out stock and purchase rate for bill lines in bulk. OfLines first turns number and expiry
 * into batch ids through findBatches, then reads balances and rates for the distinct ids, and last
 * hands each line its own figures; Of takes the same path with a single line. The order is fixed,
 * since both reads are keyed by the ids findBatches wrote. The two functions at the end convert
 * rates between units for the MRP and profit columns.
 */
#include "sales/SalesLineStock.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QHash>
#include <QSqlQuery>

namespace SalesLineStock {

namespace {

const QString kStep = QStringLiteral("Batch of the line");

// PrdEntId of each batch line by number and expiry, from one read of the
// products' batches (found as GetPrdEntId finds them).
void findBatches(AppState& st, const QList<Line>& lines, QList<Facts>& out)
{
    // A product is listed once however many lines carry it: three batch lines of product 7 put a
    // single 7 in the list.
    QVariantList prdIds;
    for (const Line& l : lines)
        if (l.batchCtrl && !prdIds.contains(l.prdId))
            prdIds << l.prdId;
    const LibPrdEnt::Batches batches(*st.gcnYear, st.gintNewId, prdIds, kStep);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].batchCtrl)
            out[i].prdEntId = batches.find(lines[i].prdId, lines[i].batchNo, lines[i].expiry);
}

// BasRate of an inward movement of each batch up to the date; the first one
// written is as good as any.
QHash<long long, double> batchPurRates(AppState& st, const QList<long long>& prdEntIds, const QDate& date)
{
    // The strict bound on the following day keeps movements of the bill date itself in, whether or
    // not DocDate carries a time of day.
    SqlText::Where rest;
    rest.add(QStringLiteral("NewId = ?"), st.gintNewId);
    rest.add(QStringLiteral("OldId = ?"), st.gintOldId);
    rest.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    return mdlPhrmTmp::FirstMoveBasRates(*st.gcnYear, prdEntIds, mdlPhrmTmp::kBatchInRateKinds, rest, kStep);
}

}  // namespace

Facts Of(AppState& st, long long prdId, bool batchCtrl, const QString& batchNo, const QString& expiry, int unitId,
         const QDate& billDate, int gdnId)
{
    // One line in gives one entry out, so first() has an element to return.
    return OfLines(st, {{prdId, batchCtrl, batchNo, expiry, unitId}}, billDate, gdnId).first();
}

QList<Facts> OfLines(AppState& st, const QList<Line>& lines, const QDate& billDate, int gdnId)
{
    QList<Facts> out(lines.size());
    findBatches(st, lines, out);
    QList<long long> prdEntIds;
    // Two lines on the same batch ask for it once, and each then gets the batch's whole balance,
    // not a share of it.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].batchCtrl && !prdEntIds.contains(out[i].prdEntId))
            prdEntIds << out[i].prdEntId;
    QHash<long long, StockMath::BatchBalance> balances;
    QHash<long long, double> rates;
    if (!prdEntIds.isEmpty()) {
        balances = mdlPhrmTmp::BatchBalances(*st.gcnYear, st.gintNewId, st.gintOldId, prdEntIds, st.gdtToDate, gdnId,
                                             st.gintLocId, QStringLiteral("CL"), mdlPhrmTmp::Read::Kept);
        rates = batchPurRates(st, prdEntIds, billDate);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        Facts& f = out[i];
        if (l.batchCtrl) {
            // A batch with no inward movement up to the bill date is missing from the rates, and
            // QHash::value then gives 0.
            f.stock = balances.value(f.prdEntId).balance();
            f.purRate = rates.value(f.prdEntId);
        } else {
            // This call is made for each line without batch control; the stock of such a line
            // keeps its initial 0.
            f.purRate =
                mdlRptFun::PrdCurRateNo(st, *st.gcnYear, st.gintNewId, st.gintOldId, billDate, l.prdId, kPurKinds,
                                        QStringLiteral("Tns"), QStringLiteral("Pur"), gdnId, st.gintLocId, l.unitId);
        }
    }
    return out;
}

// Unit 0 stands for the base unit: the MRP goes from the line's unit to the base here, while
// LineProfit converts the other way.
double MrpPerBase(AppState& st, long long prdId, int unitId, double mrp, int decRate)
{
    return LibFun01::RoundAmount(LibStk01::ConvertRate(st, st.gintNewId, prdId, unitId, 0, 1, mrp, 0), decRate);
}

// The purchase rate is brought to the line's unit before the subtraction, so both rates and the
// quantity must refer to that unit. A rate of 12 against a converted 10 for quantity 5 gives 10;
// selling below the purchase rate gives a negative profit.
double LineProfit(AppState& st, long long prdId, int unitId, double rate, double purRate, double qty, int decRate)
{
    const double pur = LibStk01::ConvertRate(st, st.gintNewId, prdId, 0, unitId, 1, purRate, decRate);
    return LibFun01::RoundAmount((rate - pur) * qty, 0);
}

}  // namespace SalesLineStock
