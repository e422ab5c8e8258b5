/*
 * Works out the multiplier between two units of one product from its stored conversion rows. load
 * fills one graph and loadAll one per product, both in UnitCnvId order, and that order decides
 * which row or chain wins when several would do. factor searches the rows afresh at each call and
 * keeps nothing, so rows may be added between calls.
 */
#include "stock/UnitGraph.h"

#include "core/KeptRead.h"

#include <QSqlQuery>
#include <deque>
#include <unordered_set>

UnitGraph::UnitGraph(std::vector<UnitCnvRow> rows) : m_rows(std::move(rows)) {}

void UnitGraph::add(int frUnitId, int toUnitId, double factor) { m_rows.push_back({frUnitId, toUnitId, factor}); }

std::optional<double> UnitGraph::factor(int from, int to) const
{
    if (from == to)
        return 1.0;
    for (const UnitCnvRow& r : m_rows)
        if (r.factor != 0 && r.frUnitId == from && r.toUnitId == to)
            return r.factor;
    // Reached only when no usable direct row exists, wherever the rows stand. A row from 1 to 2
    // with factor 12 answers 2 to 1 with 1/12.
    for (const UnitCnvRow& r : m_rows)
        if (r.factor != 0 && r.frUnitId == to && r.toUnitId == from)
            return 1.0 / r.factor;

    // Breadth first with a visited set: the shortest chain, and a cycle among
    // the rows can never keep the walk going.
    struct Step {
        int unit;
        double factor;
    };
    std::deque<Step> queue{{from, 1.0}};
    std::unordered_set<int> seen{from};
    while (!queue.empty()) {
        const Step s = queue.front();
        queue.pop_front();
        // Rows are walked both ways: with 1 to 2 at 10 and 3 to 2 at 5, going from 1 to 3 gives 1
        // x 10 / 5 = 2.
        for (const UnitCnvRow& r : m_rows) {
            if (r.factor == 0)
                continue;
            int next;
            double f;
            if (r.frUnitId == s.unit) {
                next = r.toUnitId;
                f = s.factor * r.factor;
            } else if (r.toUnitId == s.unit) {
                next = r.frUnitId;
                f = s.factor / r.factor;
            } else {
                continue;
            }
            if (next == to)
                return f;
            // A unit is marked when queued, so the first chain to reach it fixes its factor.
            if (seen.insert(next).second)
                queue.push_back({next, f});
        }
    }
    return std::nullopt;
}

double UnitGraph::storedFactor(int from, int to) const
{
    // Unlike in factor, a zero row counts here: a direct row holding 0 hides a usable reverse one.
    for (const UnitCnvRow& r : m_rows)
        if (r.frUnitId == from && r.toUnitId == to)
            return r.factor;
    for (const UnitCnvRow& r : m_rows)
        if (r.frUnitId == to && r.toUnitId == from)
            return r.factor;
    return 0;
}

namespace UnitGraphs {

UnitGraph load(Connection& cnMst, int newId, long long prdId)
{
    UnitGraph g;
    KeptRead::EachRow(cnMst,
                      QStringLiteral("SELECT FrUnitId, ToUnitId, Factor FROM UnitCnv WHERE NewId = ? AND "
                                     "PrdId = ? ORDER BY UnitCnvId"),
                      {newId, prdId}, QStringLiteral("Unit conversions"), [&](const QSqlQuery& q) {
                          g.add(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble());
                      });
    return g;
}

std::unordered_map<long long, UnitGraph> loadAll(Connection& cnMst, int newId)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT PrdId, FrUnitId, ToUnitId, Factor FROM UnitCnv WHERE NewId = ? "
                                            "ORDER BY UnitCnvId"),
                             {newId}, QStringLiteral("Unit conversions"));
    // A product without rows gets no entry.
    std::unordered_map<long long, UnitGraph> out;
    while (q.next())
        out[q.value(0).toLongLong()].add(q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble());
    return out;
}

}  // namespace UnitGraphs
