// The sales window's batch pop-up in the company year (see YearData.h) on
// both back ends (argument 0 embedded, 1 the PostgreSQL server of
// KV_TEST_PGHOST): for a product of the year (three batches and the bills
// that sold from them), and for one given 500 batches besides: everything
// the list shows (balances, the document's own issues, the latest inward
// movement and its rates, the landing rates, the ledger stock). The list
// must be ready within 100 ms (the run fails above that on average) and
// reports the slowest fill it saw, which the shared machine's load can
// stretch.
#include "YearData.h"
#include "core/Connection.h"
#include "trade/BatchPopup.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int kBatches = 500;

struct Popup {
    long long prdId = 0;
    long long billId = 0;
};

// The product with 500 batches (the year's last) and the bill being edited,
// added to each copy of the year once.
Popup manyBatches(YearData::Year& y)
{
    static std::map<int, Popup> made;
    if (auto it = made.find(y.serial); it != made.end())
        return it->second;
    Popup pp;
    pp.prdId = y.recipe.products;
    QElapsedTimer t;
    t.start();
    Connection& yr = *y.st.gcnYear;
    const int newId = y.st.gintNewId, oldId = y.st.gintOldId;
    // Each batch: bought on a purchase line (the landing rate reads it),
    // partly sold on a bill, and the bill being edited takes from every
    // tenth batch.
    Transaction tr(yr);
    long long spId = yr.nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
    long long detId = yr.nextKey(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
    long long entId = yr.nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
    long long moveId = yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
    const long long purchase = spId++;
    const long long sale = spId++;
    pp.billId = spId++;
    for (auto [id, kind] : {std::pair{purchase, 92}, {sale, 93}, {pp.billId, 93}})
        yr.execute(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, SttsId, LocId, GdnId, DocId, DocPref, "
                                  "DocNo, DocDate, UpStk) VALUES (?, ?, ?, '1', 1, 1, ?, 'BP', ?, ?, '1')"),
                   {id, newId, oldId, kind, id, QDate(2026, 5, 1)});
    auto movement = [&](long long ent, long long doc, long long det, int kind, const QDate& date, double qty) {
        yr.execute(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, "
                                  "SPDetId, DocId, DocDate, PrdQty, PrdRate, UnitId, BasQty, BasRate, Qty1, Rate1, "
                                  "Rate2, MRPRate) VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?, 50, ?, ?, 5, 1, 60, "
                                  "70, 100)"),
                   {moveId++, ent, newId, oldId, doc, det, kind, date, qty, SyntheticData::kBox, qty * 10});
    };
    for (int i = 0; i < kBatches; ++i, ++entId, ++detId) {
        yr.execute(QStringLiteral("INSERT INTO PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, BestBfr) "
                                  "VALUES (?, ?, ?, ?, ?, 0)"),
                   {entId, newId, pp.prdId, QStringLiteral("BP%1").arg(i),
                    QDate(2027, 1, 1).addDays(i).toString(QStringLiteral("dd/MMM/yyyy"))});
        yr.execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val, "
                                  "Disc3Val, ExPUnit) VALUES (?, ?, ?, ?, 10, ?, 50, 5, 0, 1)"),
                   {detId, purchase, i + 1, pp.prdId, SyntheticData::kBox});
        movement(entId, purchase, detId, 92, QDate(2026, 5, 1).addDays(i % 100), 10);
        movement(entId, sale, 0, 93, QDate(2026, 8, 1).addDays(i % 100), 3);
        if (i % 10 == 0)
            movement(entId, pp.billId, 0, 93, QDate(2026, 9, 1), 2);
    }
    tr.commit();
    std::fprintf(stderr, "batch pop-up: %d batches of product %lld added in %.1f s\n", kBatches, pp.prdId,
                 t.elapsed() / 1000.0);
    made.emplace(y.serial, pp);
    return pp;
}

BatchPopup::Params popupParams(const YearData::Year& y, const Popup& pp)
{
    BatchPopup::Params p;
    p.prdId = pp.prdId;
    p.date = y.st.gdtToDate;
    p.spId = pp.billId;
    p.newId = y.st.gintNewId;
    p.oldId = y.st.gintOldId;
    p.gdnId = 1;
    p.locId = 1;
    p.docKind = 93;
    p.docDate = QDate(2026, 9, 30);
    p.decRate = 2;
    return p;
}

// Fills the list each iteration; fails the run when the mean exceeds 100 ms
// or the list misses batches.
void fill(benchmark::State& state, YearData::Year& y, const Popup& pp, int atLeast)
{
    const BatchPopup::Params p = popupParams(y, pp);
    qint64 slowestNs = 0, totalNs = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const BatchPopup::Data d = BatchPopup::Load(y.st, p);
        const qint64 ns = t.nsecsElapsed();
        slowestNs = std::max(slowestNs, ns);
        totalNs += ns;
        listed = d.rows.size();
        benchmark::DoNotOptimize(d.totalAvailable);
    }
    state.counters["batches"] = double(listed);
    state.counters["slowest_ms"] = double(slowestNs) / 1e6;
    const double meanMs = state.iterations() ? double(totalNs) / 1e6 / double(state.iterations()) : 0;
    if (listed < atLeast)
        state.SkipWithError("the list does not hold every batch");
    else if (meanMs > 100)
        state.SkipWithError("the list took longer than 100 ms to fill");
}

// A product of the year (its batches sold from all year), for a new bill.
void BM_BatchPopupYearProduct(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        // The list leaves out batches with nothing left, as the bigger
        // years' batches are (they sell more than their openings held).
        const long long prdId = y.recipe.products / 2;
        QList<long long> batches;
        QSqlQuery q = y.st.gcnYear->exec(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ?"), {prdId});
        while (q.next())
            batches << q.value(0).toLongLong();
        q.finish();
        YearData::GiveStock(y, batches);
        fill(state, y, {prdId, 0}, y.recipe.batchesPerProduct);
    });
}
BENCHMARK(BM_BatchPopupYearProduct)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BatchPopupFill500Batches(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) { fill(state, y, manyBatches(y), kBatches); });
}
BENCHMARK(BM_BatchPopupFill500Batches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
