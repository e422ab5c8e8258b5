/*
 * Works out a stock statement for the products of the chosen sub groups and turns it into rows for
 * a report run. Build reads the product ids in name order, gets closing stock, receipts and issues
 * from LibStk01::Figures, fetches rates if they are wanted, and joins it all by product id. Table
 * names the target columns and Rows delivers the values in the same order, so the two must change
 * together.
 */
#include "stock/BankStockStatement.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/RunRows.h"
#include "stock/StockMovement.h"
#include "stock/StockSql.h"

#include <QSqlQuery>

namespace BankStockStatement {

QList<Row> Build(const AppState& st, const Choice& c)
{
    QList<Row> out;
    if (c.subGroups.isEmpty())
        return out;
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.addIn(QStringLiteral("PrdGrpId"), c.subGroups);
    QSqlQuery q = StockSql::masters(st).exec(QStringLiteral("SELECT PrdId FROM PrdMst") + w.sql() +
                                                 QStringLiteral(" ORDER BY PrdName, PrdId"),
                                             w.params, QStringLiteral("BuildStatement"));
    QList<long long> products;
    while (q.next())
        products << q.value(0).toLongLong();
    if (products.isEmpty())
        return out;

    // The closing stock, receipts and issues from one pass over the journal.
    LibStk01::Figures figures(st, StockSql::year(st), c.frDate, c.toDate, st.gintNewId, st.gintOldId, st.gintLocId,
                              c.unitChoice, 0);
    // Each request returns the index under which answer gives its figures back. All three are
    // placed before the first answer is read.
    const int closingAt = figures.position(QStringLiteral("CL"), c.gdnId);
    const int recAt = figures.movements(StockSql::parseIds(st.gstrStkInDocIds), c.gdnId);
    const int issAt = figures.movements(StockSql::parseIds(st.gstrStkOutDocIds), c.gdnId);
    const QHash<long long, double> closing = figures.answer(closingAt);
    const QHash<long long, double> rec = figures.answer(recAt);
    const QHash<long long, double> iss = figures.answer(issAt);
    QHash<long long, double> rates;
    if (c.withRate)
        rates = StockValuation::Rates(
            st, {.date = c.toDate, .gdnId = c.gdnId, .unitChoice = c.unitChoice, .basis = c.basis, .lineOf147 = false});

    for (long long prdId : std::as_const(products)) {
        const double cl = closing.value(prdId);
        // Stock below zero counts as zero here: a closing stock of -3 passes Zero and is dropped
        // by NonZero. A product missing from the figures reads as 0.
        if ((c.stock == StockFilter::Zero && cl > 0) || (c.stock == StockFilter::NonZero && cl <= 0))
            continue;
        const double r = rec.value(prdId);
        const double i = iss.value(prdId);
        double rate = rates.value(prdId);
        // A rate of 50 with 10 percent becomes 55. Without withRate the hash is empty and the rate
        // stays 0.
        if (c.percent != 0)
            rate += rate * c.percent / 100;
        // Closing 30 with receipts 50 and issues 40 gives an opening of 30 - 50 + 40 = 20.
        out.append({prdId, cl - r + i, r, i, cl, rate});
    }
    return out;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{
        QStringLiteral("StkMnt"), QStringLiteral("StkId"), QString(),
        ReportRun::Names({"PrdId", "OpQty", "RctQty", "IsuQty", "ClStk", "Rate", "StkVal"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    // StkVal has no field in Row; it is worked out here from closing stock and rate and rounded to
    // 2 decimals.
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList({r.prdId, r.opQty, r.rctQty, r.isuQty, r.clStk, r.rate,
                             LibFun01::RoundAmount(StockMovement::Value(r.clStk, r.rate), 2)});
    });
}

}  // namespace BankStockStatement
