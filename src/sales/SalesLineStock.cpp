#include "sales/SalesLineStock.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

namespace SalesLineStock {

namespace {

const QString kStep = QStringLiteral("Batch of the line");

// BasRate of an inward movement of the batch up to the date; the first one
// written is as good as any.
double batchPurRate(AppState& st, long long prdEntId, const QDate& date)
{
    SqlText::Where w;
    w.add(QStringLiteral("PrdEntId = ?"), prdEntId);
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    w.addIn(QStringLiteral("DocId"), mdlPhrmTmp::kBatchInRateKinds);
    w.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    return LibFun01::Val(st.gcnYear->value(QStringLiteral("SELECT BasRate FROM PrdEntDet") + w.sql() +
                                               QStringLiteral(" ORDER BY PrdEntDetId LIMIT 1"),
                                           w.params, kStep));
}

}  // namespace

Facts Of(AppState& st, long long prdId, bool batchCtrl, const QString& batchNo, const QString& expiry, int unitId,
         const QDate& billDate, int gdnId)
{
    Facts f;
    if (!batchCtrl) {
        f.purRate = mdlRptFun::PrdCurRateNo(st, *st.gcnYear, st.gintNewId, st.gintOldId, billDate, prdId, kPurKinds,
                                            QStringLiteral("Tns"), QStringLiteral("Pur"), gdnId, st.gintLocId, unitId);
        return f;
    }
    f.prdEntId = LibPrdEnt::GetPrdEntId(prdId, st.gintNewId, batchNo, expiry, *st.gcnYear);
    f.stock = mdlPhrmTmp::BalanceOfBatch(*st.gcnYear, st.gintNewId, st.gintOldId, f.prdEntId, st.gdtToDate, gdnId,
                                         st.gintLocId, QStringLiteral("CL"))
                  .balance();
    f.purRate = batchPurRate(st, f.prdEntId, billDate);
    return f;
}

double MrpPerBase(AppState& st, long long prdId, int unitId, double mrp, int decRate)
{
    return LibFun01::RoundAmount(LibStk01::ConvertRate(st, st.gintNewId, prdId, unitId, 0, 1, mrp, 0), decRate);
}

double LineProfit(AppState& st, long long prdId, int unitId, double rate, double purRate, double qty, int decRate)
{
    const double pur = LibStk01::ConvertRate(st, st.gintNewId, prdId, 0, unitId, 1, purRate, decRate);
    return LibFun01::RoundAmount((rate - pur) * qty, 0);
}

}  // namespace SalesLineStock
