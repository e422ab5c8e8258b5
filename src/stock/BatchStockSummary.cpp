/*
 * Sums up each batch's opening, receipts, issues and balance for a period, together with its
 * rates, tax and stock value. Batches selects the batches by product, number and expiry, and the
 * batch ledger uses the same selection. Build gets the period as the difference of two cumulative
 * balances, converts it to the chosen unit, and adds what batchRates and productTaxes collected by
 * batch and by product. Heading, Table and Rows prepare the result for the report; Rows must keep
 * to Table's column order.
 */
#include "stock/BatchStockSummary.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/RunRows.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/UnitGraph.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>

using SqlText::Where;

namespace BatchStockSummary {

namespace {

const QString kStep = QStringLiteral("Processing");

// pur is shown as entered, while purBase is used only for the stock value.
struct Rates {
    double pur = 0, mrp = 0, sal = 0;
    double purBase = 0;  // the purchase's rate per base unit
};

// Per batch the rate entered on its latest purchase (92) and latest sale
// (93, 210) up to the date, as entered, whether or not it moved stock.
QHash<long long, Rates> batchRates(Connection& yr, const AppState& st, const QDate& date)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    w.addIn(QStringLiteral("DocId"), QList<int>{92, 93, 210});
    // Exclusive limit on the following day, so lines of the date itself count whatever time they
    // carry.
    w.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    // Rows come oldest first within a batch and each one overwrites the last, so the latest
    // remains: purchases at 10 and then 12 leave pur at 12. Changing the order would change the
    // rates.
    QSqlQuery q = yr.exec(QStringLiteral("SELECT PrdEntId, DocId, PrdRate, MRPRate, BasRate FROM PrdEntDet") + w.sql() +
                              QStringLiteral(" ORDER BY PrdEntId, DocDate, PrdEntDetId"),
                          w.params, kStep);
    QHash<long long, Rates> out;
    while (q.next()) {
        // The first row of a batch creates an entry of zeros, so a batch that was only sold keeps
        // a purchase rate of 0.
        Rates& r = out[q.value(0).toLongLong()];
        if (q.value(1).toInt() == 92) {
            r.pur = StockSql::num(q.value(2));
            r.mrp = StockSql::num(q.value(3));
            r.purBase = StockSql::num(q.value(4));
        } else {
            // Both sale kinds write the same field, so the later of the two wins.
            r.sal = StockSql::num(q.value(2));
        }
    }
    return out;
}

struct Tax {
    double type = 0;
    double rate = 0;
};

// Per product the tax of its latest purchase line (92) of the year, and of
// its first opening-stock row where that is 0 or less.
QHash<long long, Tax> productTaxes(Connection& yr, const AppState& st)
{
    QHash<long long, Tax> out;
    // row_number ranks the purchase lines within each product, latest document date first, then
    // highest SPId and SrNo. Keeping Nth = 1 leaves one line per product.
    QSqlQuery q = yr.exec(
        QStringLiteral("SELECT PrdId, PrdExt5, ExRate FROM (SELECT SPDet.PrdId, SPDet.PrdExt5, SPDet.ExRate, "
                       "row_number() OVER (PARTITION BY SPDet.PrdId ORDER BY SP.DocDate DESC, SP.SPId DESC, "
                       "SPDet.SrNo DESC) AS Nth FROM SP INNER JOIN SPDet ON SP.SPId = SPDet.SPId WHERE SP.NewId = ? "
                       "AND SP.OldId = ? AND SP.DocId = 92) Lines WHERE Nth = 1"),
        {st.gintNewId, st.gintOldId}, kStep);
    // Only the first character of PrdExt5 is read as the tax type, so "12" would give 1.
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   {LibFun01::Val(SqlText::text(q.value(1)).left(1)), StockSql::num(q.value(2))});
    QSqlQuery o = yr.exec(QStringLiteral("SELECT PrdId, TaxType, TaxRate FROM OpStk WHERE NewId = ? AND OldId = ? AND "
                                         "DocId = 99 ORDER BY PrdId, OpStkId"),
                          {st.gintNewId, st.gintOldId}, kStep);
    QSet<long long> seen;
    while (o.next()) {
        const long long prdId = o.value(0).toLongLong();
        // Only the first opening row of a product is looked at, even when its own values are 0.
        if (seen.contains(prdId))
            continue;
        seen.insert(prdId);
        // A product without a purchase gets a new entry of zeros here and takes both values from
        // the opening stock. Type and rate are filled separately: a purchase with type 1 and rate
        // 0 keeps the type and takes only the opening rate.
        Tax& t = out[prdId];
        if (t.type <= 0)
            t.type = StockSql::num(o.value(1));
        if (t.rate <= 0)
            t.rate = StockSql::num(o.value(2));
    }
    return out;
}

}  // namespace

// The order by product and then batch id carries over to the rows of both reports built on it.
QList<Batch> Batches(const AppState& st, long long prdId, const QString& batchNo, const QDate& expiry)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    // A product id of 0 adds no condition, which selects every product.
    w.addIfPositive(QStringLiteral("PrdId"), prdId);
    // Case and outer spaces are ignored on both sides, so " ab12" finds "AB12".
    if (!batchNo.trimmed().isEmpty())
        w.add(QStringLiteral("upper(trim(RgEntNo)) = ?"), batchNo.trimmed().toUpper());
    QSqlQuery b = StockSql::year(st).exec(QStringLiteral("SELECT PrdEntId, PrdId, RgPgNo FROM PrdEnt") + w.sql() +
                                              QStringLiteral(" ORDER BY PrdId, PrdEntId"),
                                          w.params, kStep);
    QList<Batch> batches;
    while (b.next()) {
        // The expiry is stored as text in RgPgNo and has to go through ExpiryDate before it can be
        // compared, so it is tested here and not in the query. It counts only together with a
        // batch number.
        if (expiry.isValid() && !batchNo.trimmed().isEmpty() &&
            LibPrdEnt::ExpiryDate(SqlText::text(b.value(2))) != expiry)
            continue;
        batches.append({b.value(0).toLongLong(), b.value(1).toLongLong()});
    }
    return batches;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    Connection& yr = StockSql::year(st);
    const QList<Batch> batches = Batches(st, c.prdId, c.batchNo, c.expiry);
    if (batches.isEmpty())
        return {};

    // Before the from date and up to the as-on date; the difference is the period.
    const auto before =
        mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, c.prdId, c.frDate, c.gdnId, 0, QStringLiteral("OP"));
    const auto upTo = mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, c.prdId, c.asOnDate, c.gdnId, 0,
                                                QStringLiteral("CL"));
    const QHash<long long, Rates> rates = batchRates(yr, st, c.asOnDate);
    const QHash<long long, Tax> taxes = productTaxes(yr, st);

    // Both stay empty when the base unit is chosen. The lookups below then give defaults and
    // nothing is converted.
    QHash<long long, StockQuery::ProductUnits> units;
    std::unordered_map<long long, UnitGraph> graphs;
    if (c.unitChoice == 1 || c.unitChoice == 2) {
        units = StockQuery::productUnits(StockSql::masters(st), st.gintNewId);
        graphs = UnitGraphs::loadAll(StockSql::masters(st), st.gintNewId);
    }

    QList<Row> rows;
    for (const Batch& bt : batches) {
        const StockMath::BatchBalance pre = before.value(bt.id);
        const StockMath::BatchBalance all = upTo.value(bt.id);
        // Nothing moves before the year's first day but the opening rows.
        double opening = c.frDate == st.gdtFrDate ? pre.opening : pre.balance();
        // Both balances are cumulative. With inward 40 before and 60 up to the end, 20 was
        // received; with outward 25 and 30, 5 was issued. An opening of 15 then leads to a balance
        // of 30.
        double received = all.inward - pre.inward;
        double issued = all.outward - pre.outward;
        // Kept in base units before any conversion, because the value multiplies it by a rate per
        // base unit: 12 units at 2.5 are worth 30 whichever unit is shown.
        const double baseBalance = opening + received - issued;
        const StockQuery::ProductUnits pu = units.value(bt.prdId);
        // A product that has no second or third unit gives 0 here and stays in its base unit.
        const int unit = c.unitChoice == 1 ? pu.second : c.unitChoice == 2 ? pu.third : 0;
        if (unit > 0) {
            // The converter takes its graph from the map loaded once for all products; a product
            // missing there gets an empty graph.
            StockQuery::Converter conv(nullptr, st.gintNewId, bt.prdId);
            auto g = graphs.find(bt.prdId);
            conv.setGraph(g == graphs.end() ? UnitGraph() : g->second);
            conv.setBaseUnit(pu.base);
            opening = conv.convert(pu.base, unit, opening);
            received = conv.convert(pu.base, unit, received);
            issued = conv.convert(pu.base, unit, issued);
        }
        // Added up again after the conversion, so the balance agrees with the three figures
        // printed beside it.
        const double balance = opening + received - issued;
        // Only the closing balance counts here: a batch that received 5 and issued 5 from an
        // opening of 0 is left out unless zeroStock is set.
        if (!c.zeroStock && balance == 0)
            continue;
        const Rates r = rates.value(bt.id);
        const Tax t = taxes.value(bt.prdId);
        // Valued per base unit: the purchase's own rate is in the unit it was entered in.
        rows.append({bt.id, bt.prdId, opening, received, issued, balance, r.pur, r.sal, r.mrp, QString::number(t.type),
                     t.rate, LibFun01::RoundAmount(baseBalance * r.purBase, 2)});
    }
    return rows;
}

QString Heading(const Choice& c, const QString& unitText)
{
    const QString dates = QStringLiteral(" From ") + c.frDate.toString(QStringLiteral("dd-MMM-yyyy")) +
                          QStringLiteral(" to ") + c.asOnDate.toString(QStringLiteral("dd-MMM-yyyy")) +
                          QStringLiteral(" for ") + unitText;
    // Rows uses the same test on gdnId, so the heading and the GdnName column agree.
    return c.gdnId > 0 ? QStringLiteral("Batch Number Wise Stock Summary of Godown ") + c.gdnName + dates
                       : QStringLiteral("Batch Number Wise Stock Summary of All Godowns") + dates;
}

const ReportRun::Table& Table()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const ReportRun::Table t{
        QStringLiteral("TempTbl"), QStringLiteral("RunId"), QStringLiteral("TempId"),
        ReportRun::Names({"PrdEntId", "PrdId", "Opening", "Received", "Issued", "BalQty", "GdnName", "PurRate",
                          "SalRate", "MRPRate", "TaxType", "TaxRate", "StkVal"}),
        true};
    return t;
}

QList<QVariantList> Rows(const Choice& c, const QList<Row>& rows)
{
    // One name serves the whole run, since the figures are not split by godown.
    const QString gdn = c.gdnId > 0 ? c.gdnName : QStringLiteral("All Godowns");
    return RunRows::Of(rows, [&](const Row& r) {
        return QVariantList({r.prdEntId, r.prdId, r.opening, r.received, r.issued, r.balance, gdn.left(50), r.purRate,
                             r.salRate, r.mrpRate, r.taxType.left(10), r.taxRate, r.value});
    });
}

}  // namespace BatchStockSummary
