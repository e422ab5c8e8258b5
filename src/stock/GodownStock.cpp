#include "stock/GodownStock.h"

#include "core/FileStatement.h"
#include "core/SqlText.h"
#include "stock/RunRows.h"
#include "stock/StockLedger.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

using SqlText::Where;

namespace GodownStock {

namespace {
const QString kStep = QStringLiteral("Populating ");

// The sums of one product in one godown: the closing position, and the
// inward and outward lines of the range, each by unit.
struct Sums {
    std::vector<StockQuery::UnitSums> closing;
    std::vector<StockQuery::UnitSums> received;
    std::vector<StockQuery::UnitSums> issued;
};

using SumsOf = std::map<std::pair<long long, int>, Sums>;

// The journal up to the last day from its lines: the receipts and issues
// of the range, and every movement into the closing position.
void fromLines(const AppState& st, const Choice& c, const StockLedger::Directions& dir, Connection& yr, SumsOf& sums)
{
    Where w;
    w.conds << QStringLiteral("SF2.SF1Id = SF1.SF1Id");
    w.add(QStringLiteral("SF1.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
    w.addIfPositive(QStringLiteral("SF2.PGdnId"), c.gdnId);
    w.addIfPositive(QStringLiteral("SF1.LocId"), st.gintLocId);
    w.add(QStringLiteral("(SF1.DocDate < ? OR SF1.DocId = ?)"), StockSql::dayAfter(c.toDate));
    w.params << StockMath::kAlwaysInwardDocId;
    // The headers first, each one's lines by their index: a pass over
    // the lines in product order reads each line's row apart, three
    // times as long over a year.
    QVariantList params{c.frDate};
    params << w.params;
    const QString keys = QStringLiteral(
        "SELECT SF2.PrdId, SF2.PGdnId, SF2.UnitId, SF1.DocId, CASE WHEN SF1.DocDate >= ? THEN 1 ELSE 0 END AS "
        "InRange, ");
    const auto take = [&](long long prdId, int gdnId, int unitId, int docId, bool inRange, double bas, double qty) {
        Sums& s = sums[{prdId, gdnId}];
        if (docId == StockMath::kAlwaysInwardDocId || dir.inward.contains(docId)) {
            StockQuery::addTo(s.closing, prdId, unitId, bas, qty);
            if (inRange && dir.inward.contains(docId))
                StockQuery::addTo(s.received, prdId, unitId, bas, qty);
        } else if (dir.outward.contains(docId)) {
            StockQuery::addTo(s.closing, prdId, unitId, -bas, -qty);
            if (inRange)
                StockQuery::addTo(s.issued, prdId, unitId, bas, qty);
        }
    };
    if (yr.isServer()) {
        QSqlQuery q =
            yr.exec(keys +
                        QStringLiteral("sum(coalesce(SF2.BasQty, 0)), sum(coalesce(SF2.Qty, 0)) FROM SF1 "
                                       "CROSS JOIN SF2") +
                        w.sql() + QStringLiteral(" GROUP BY SF2.PrdId, SF2.PGdnId, SF2.UnitId, SF1.DocId, InRange"),
                    params, kStep);
        while (q.next())
            take(q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                 q.value(4).toInt() == 1, StockSql::num(q.value(5)), StockSql::num(q.value(6)));
    } else {
        // The file would sort the year's lines for the grouping: they are
        // summed here as they come, each group in the order the file's
        // grouping adds them, then taken in its order. Each value is read
        // bare, Null as 0: a Null id adds only to the product, godown,
        // unit or kind 0 it is taken as.
        using Key = std::array<long long, 5>;
        struct KeyHash {
            size_t operator()(const Key& k) const
            {
                size_t h = 0;
                for (long long v : k)
                    h = h * 1000003u ^ std::hash<long long>()(v);
                return h;
            }
        };
        std::unordered_map<Key, std::pair<double, double>, KeyHash> groups;
        FileStatement::eachRow(
            yr,
            keys + QStringLiteral("coalesce(SF2.BasQty, 0), coalesce(SF2.Qty, 0) FROM SF1 CROSS JOIN SF2") + w.sql(),
            params, kStep, [&](const auto& q) {
                auto& g = groups[{q.whole(0), q.whole(1), q.whole(2), q.whole(3), q.whole(4)}];
                g.first += q.real(5);
                g.second += q.real(6);
            });
        std::vector<std::pair<Key, std::pair<double, double>>> sorted(groups.begin(), groups.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [k, sum] : sorted)
            take(k[0], int(k[1]), int(k[2]), int(k[3]), k[4] == 1, sum.first, sum.second);
    }
}

// The same sums from the positions kept by month and by day, when those are
// well under a row a line: the cost follows the months and days shown, not
// the lines. The journals read them as the lines are read above: a kind
// named both ways inward, the always-inward kind inward whatever its date
// and, when inward, a receipt from the first day whatever the last.
bool fromKeptRows(const AppState& st, const Choice& c, const StockLedger::Directions& dir, Connection& yr, SumsOf& sums)
{
    QList<int> in, out;
    for (int id : dir.inward)
        if (id != StockMath::kAlwaysInwardDocId)
            in << id;
    for (int id : dir.outward)
        if (id != StockMath::kAlwaysInwardDocId && !dir.inward.contains(id))
            out << id;
    std::sort(in.begin(), in.end());
    std::sort(out.begin(), out.end());
    const QDate before = StockSql::dayAfter(c.toDate);
    const auto journal = [&](const QList<int>& inward, const QList<int>& outward, bool always, const QDate& from,
                             const QDate& until) {
        return StockQuery::Journal{.newId = st.gintNewId,
                                   .oldId = st.gintOldId,
                                   .gdnId = c.gdnId,
                                   .locId = st.gintLocId,
                                   .inward = inward,
                                   .outward = outward,
                                   .withAlwaysInward = always,
                                   .from = from,
                                   .before = until,
                                   .free = false};
    };
    QList<StockQuery::Journal> js{journal(in, out, true, {}, before), journal(in, {}, false, c.frDate, before),
                                  journal(out, {}, false, c.frDate, before)};
    std::vector<std::vector<StockQuery::UnitSums> Sums::*> into{&Sums::closing, &Sums::received, &Sums::issued};
    if (dir.inward.contains(StockMath::kAlwaysInwardDocId)) {
        js << journal({StockMath::kAlwaysInwardDocId}, {}, false, c.frDate, {});
        into.push_back(&Sums::received);
    }
    const auto kept = StockQuery::keptSumsByGodown(yr, js);
    if (!kept)
        return false;
    for (size_t k = 0; k < into.size(); ++k)
        for (const StockQuery::UnitSums& u : (*kept)[k])
            StockQuery::addTo(sums[{u.prdId, u.gdnId}].*into[k], u.prdId, u.unitId, u.bas, u.qty);
    return true;
}

}  // namespace

QList<Row> Build(const AppState& st, const Choice& c, bool keptRows)
{
    QList<Row> rows;
    Connection& mst = StockSql::masters(st);
    Where pw;
    pw.add(QStringLiteral("NewId = ?"), st.gintNewId);
    pw.addIfPositive(QStringLiteral("PrdGrpId"), c.prdGrpId);
    QSqlQuery p = mst.exec(QStringLiteral("SELECT PrdId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst") + pw.sql() +
                               QStringLiteral(" ORDER BY PrdName, PrdId"),
                           pw.params, kStep);
    struct Product {
        long long prdId;
        int base;
        int unitId;
    };
    QList<Product> products;
    while (p.next())
        products.append({p.value(0).toLongLong(), p.value(1).toInt(),
                         StockLedger::ReportUnit(c.unitChoice, p.value(2).toInt(), p.value(3).toInt())});
    if (products.isEmpty())
        return rows;

    // Every godown of the company, whatever its location.
    Where gw;
    gw.add(QStringLiteral("NewId = ?"), st.gintNewId);
    gw.addIfPositive(QStringLiteral("GdnId"), c.gdnId);
    QSqlQuery g =
        mst.exec(QStringLiteral("SELECT GdnId FROM GdnMst") + gw.sql() + QStringLiteral(" ORDER BY GdnName, GdnId"),
                 gw.params, kStep);
    QList<int> godowns;
    while (g.next())
        godowns.append(g.value(0).toInt());
    if (godowns.isEmpty())
        return rows;

    SumsOf sums;
    Connection& yr = StockSql::year(st);
    {
        Where w;
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
        w.add(QStringLiteral("OldId = ?"), st.gintOldId);
        w.addIfPositive(QStringLiteral("GdnId"), c.gdnId);
        w.addIfPositive(QStringLiteral("LocId"), st.gintLocId);
        QSqlQuery q = yr.exec(QStringLiteral("SELECT PrdId, GdnId, UnitId, sum(coalesce(BasQty, 0)), "
                                             "sum(coalesce(Qty, 0)) FROM OpStk") +
                                  w.sql() + QStringLiteral(" GROUP BY PrdId, GdnId, UnitId"),
                              w.params, kStep);
        while (q.next()) {
            const long long prdId = q.value(0).toLongLong();
            StockQuery::addTo(sums[{prdId, q.value(1).toInt()}].closing, prdId, q.value(2).toInt(),
                              StockSql::num(q.value(3)), StockSql::num(q.value(4)));
        }
    }
    const StockLedger::Directions dir = StockLedger::Directions::of(st);
    if (!keptRows || !fromKeptRows(st, c, dir, yr, sums))
        fromLines(st, c, dir, yr, sums);

    StockValuation::Choice vc{
        .date = c.toDate, .prdGrpId = c.prdGrpId, .gdnId = c.gdnId, .unitChoice = c.unitChoice, .basis = c.basis};
    const QHash<long long, double> rates = StockValuation::Rates(st, vc);
    StockQuery::Conversions conversions(mst, st.gintNewId);
    rows.reserve(products.size() * godowns.size());
    QHash<long long, StockQuery::Converter> converters;
    auto row = [&](const Product& prd, int gdnId) {
        Row r{prd.prdId, gdnId};
        r.rate = rates.value(prd.prdId);
        auto it = sums.find({prd.prdId, gdnId});
        if (it != sums.end()) {
            auto conv = converters.find(prd.prdId);
            if (conv == converters.end())
                conv = converters.insert(prd.prdId, conversions.converter(prd.prdId, prd.base));
            r.clStk = StockQuery::inUnit(it->second.closing, prd.unitId, *conv, false).total;
            r.rctQty = StockQuery::inUnit(it->second.received, prd.unitId, *conv, false).total;
            r.isuQty = StockQuery::inUnit(it->second.issued, prd.unitId, *conv, false).total;
            r.opQty = r.clStk - r.rctQty + r.isuQty;
        }
        rows.append(r);
    };
    if (c.byGodown) {
        for (int gdnId : std::as_const(godowns))
            for (const Product& prd : std::as_const(products))
                row(prd, gdnId);
    } else {
        for (const Product& prd : std::as_const(products))
            for (int gdnId : std::as_const(godowns))
                row(prd, gdnId);
    }
    return rows;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{QStringLiteral("StkMntGdn"), QStringLiteral("StkGdnId"), QStringLiteral("SrNo"),
                                    ReportRun::Names({"GdnId", "PrdId", "OpQty", "RctQty", "IsuQty", "ClStk", "Rate"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList({r.gdnId, r.prdId, r.opQty, r.rctQty, r.isuQty, r.clStk, r.rate});
    });
}

}  // namespace GodownStock
