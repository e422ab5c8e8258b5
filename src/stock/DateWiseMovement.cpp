#include "stock/DateWiseMovement.h"

#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/RunRows.h"
#include "stock/StockMath.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/UnitGraph.h"

#include <QSqlQuery>
#include <map>

using SqlText::Where;

namespace DateWiseMovement {

namespace {

const QString kStep = QStringLiteral("InsertStockRecord");

// Above this many products the day query reads every product and the
// products are picked here, so the statement stays under every back end's
// limit of bound values.
constexpr qsizetype kMaxBoundProducts = 500;

struct Day {
    std::vector<StockQuery::UnitSums> in;
    std::vector<StockQuery::UnitSums> out;
};

}  // namespace

QList<Product> Products(const AppState& st)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdId, PrdCode, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName, PrdId"),
        {st.gintNewId}, QStringLiteral("PopListView"));
    QList<Product> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2))});
    return out;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    if (c.products.isEmpty())
        return {};
    const int newId = st.gintNewId;
    Connection& year = StockSql::year(st);
    const QHash<long long, double> opening =
        LibStk01::StockPositions(st, c.frDate, c.toDate, year, QStringLiteral("OP"), newId, st.gintOldId, c.gdnId,
                                 st.gintLocId, c.unitChoice, 0);

    // The dated kinds the position counts; kind 147 is in every opening already.
    QList<int> in = StockSql::parseIds(st.gstrStkInDocIds);
    QList<int> out = StockSql::parseIds(st.gstrStkOutDocIds);
    in.removeAll(StockMath::kAlwaysInwardDocId);
    out.removeAll(StockMath::kAlwaysInwardDocId);
    QList<int> kinds = in;
    for (int k : out)
        if (!kinds.contains(k))
            kinds << k;

    QSet<long long> chosen;
    QList<long long> ids;
    for (const Product& p : c.products) {
        chosen.insert(p.prdId);
        ids << p.prdId;
    }
    Where w;
    w.add(QStringLiteral("SF1.NewId = ?"), newId);
    w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
    w.addIfPositive(QStringLiteral("SF1.LocId"), st.gintLocId);
    w.addIfPositive(QStringLiteral("SF2.PGdnId"), c.gdnId);
    w.add(QStringLiteral("SF1.DocDate >= ?"), c.frDate);
    w.add(QStringLiteral("SF1.DocDate < ?"), StockSql::dayAfter(c.toDate));
    w.addIn(QStringLiteral("SF1.DocId"), kinds);
    if (ids.size() <= kMaxBoundProducts)
        w.addIn(QStringLiteral("SF2.PrdId"), ids);
    QSqlQuery q =
        year.exec(QStringLiteral("SELECT SF2.PrdId, SF2.UnitId, SF1.DocDate, SF1.DocId, sum(coalesce(SF2.BasQty, 0)), "
                                 "sum(coalesce(SF2.Qty, 0)) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id") +
                      w.sql() + QStringLiteral(" GROUP BY SF2.PrdId, SF2.UnitId, SF1.DocDate, SF1.DocId"),
                  w.params, kStep);
    QHash<long long, std::map<QDate, Day>> days;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        if (!chosen.contains(prdId))
            continue;
        const int docId = q.value(3).toInt();
        Day& day = days[prdId][toDate(q.value(2))];
        const StockQuery::UnitSums s{prdId, q.value(1).toInt(), StockSql::num(q.value(4)), StockSql::num(q.value(5)),
                                     0};
        if (in.contains(docId))
            day.in.push_back(s);
        if (out.contains(docId))
            day.out.push_back(s);
    }

    // Units and conversions are read once, and only for a unit other than the base.
    QHash<long long, StockQuery::ProductUnits> units;
    std::unordered_map<long long, UnitGraph> graphs;
    if (c.unitChoice == 1 || c.unitChoice == 2) {
        units = StockQuery::productUnits(StockSql::masters(st), newId);
        if (!days.isEmpty())
            graphs = UnitGraphs::loadAll(StockSql::masters(st), newId);
    }

    QList<Row> rows;
    for (const Product& p : c.products) {
        const StockQuery::ProductUnits pu = units.value(p.prdId);
        const int unitId = std::max(0, c.unitChoice == 1 ? pu.second : c.unitChoice == 2 ? pu.third : 0);
        StockQuery::Converter conv(nullptr, newId, p.prdId);
        conv.setBaseUnit(pu.base);
        const auto g = graphs.find(p.prdId);
        conv.setGraph(g == graphs.end() ? UnitGraph() : g->second);

        double op = opening.value(p.prdId);
        const size_t before = size_t(rows.size());
        for (const auto& [date, day] : days.value(p.prdId)) {
            const double rct = StockQuery::inUnit(day.in, unitId, conv, false).total;
            const double isu = StockQuery::inUnit(day.out, unitId, conv, false).total;
            if (rct == 0 && isu == 0)
                continue;
            rows.append({p.prdId, p.name, date, op, rct, isu, op + rct - isu});
            op += rct - isu;
        }
        if (size_t(rows.size()) == before && op != 0)
            rows.append({p.prdId, p.name, c.frDate, op, 0, 0, op});
    }
    return rows;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{
        QStringLiteral("StkMntDtPrd"), QStringLiteral("STDID"), QString(),
        ReportRun::Names({"PrdId", "PrdName", "DocDate", "OpQty", "RctQty", "IsuQty", "ClStk"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList({r.prdId, r.prdName, r.docDate, r.opQty, r.rctQty, r.isuQty, r.clStk});
    });
}

}  // namespace DateWiseMovement
