// Stock look-ups over a synthetic year of 1,000,000 journal lines and 10,000
// products on the embedded back end: one product's position at a date (in
// base units and converted), every product's position at a date, a
// product's batch balances and its master rate.
#include "SyntheticData.h"

#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Company {
    QTemporaryDir tmp;
    QString folder;
    AppState st;
    SyntheticData::Counts counts;
    SyntheticData::Recipe recipe;
};

Company& company()
{
    static Company* c = [] {
        auto* c = new Company;
        // KV_BENCH_DATA keeps the data folder, so that later runs skip making it.
        c->folder = qEnvironmentVariable("KV_BENCH_DATA", c->tmp.path());
        QElapsedTimer t;
        t.start();
        SyntheticData::MakeCompany(c->st, c->folder);
        if (c->st.gcnYear->exists(QStringLiteral("SELECT 1 FROM SF2"))) {
            std::fprintf(stderr, "synthetic year: reusing %s\n", qPrintable(c->folder));
            return c;
        }
        c->counts = SyntheticData::Generate(c->st, c->recipe);
        std::fprintf(stderr, "synthetic year: %lld products, %lld journal lines, %lld batch movements in %.1f s\n",
                     c->counts.products, c->counts.journalLines, c->counts.batchMovements, t.elapsed() / 1000.0);
        return c;
    }();
    return *c;
}

// Products visited in a scattered order, so that no look-up finds the pages
// of the one before.
long long nextProduct(long long& state, int products)
{
    state = (state * 7919 + 104729) % products;
    return state + 1;
}

const QDate kAt(2026, 9, 30);

void BM_GetPosOneProduct(benchmark::State& state)
{
    Company& c = company();
    long long p = 0;
    for (auto _ : state) {
        const long long prd = nextProduct(p, c.recipe.products);
        benchmark::DoNotOptimize(LibStk01::GetPos(c.st, *c.st.gcnYear, LibStk01::Position::of(c.st, prd, kAt)));
    }
}
BENCHMARK(BM_GetPosOneProduct)->Unit(benchmark::kMicrosecond);

void BM_GetPosOneProductBilledInBoxesInGodown(benchmark::State& state)
{
    Company& c = company();
    long long p = 0;
    for (auto _ : state) {
        const long long prd = nextProduct(p, c.recipe.products);
        LibStk01::Position pos = LibStk01::Position::of(c.st, prd, kAt);
        pos.gdnId = 2;
        pos.locId = 1;
        pos.unitId = SyntheticData::kBox;
        pos.mode = 1;
        benchmark::DoNotOptimize(LibStk01::GetPos(c.st, *c.st.gcnYear, pos));
    }
}
BENCHMARK(BM_GetPosOneProductBilledInBoxesInGodown)->Unit(benchmark::kMicrosecond);

void BM_StockPositionsOfAllProducts(benchmark::State& state)
{
    Company& c = company();
    const int unitKind = int(state.range(0));
    size_t count = 0;
    for (auto _ : state) {
        const QHash<long long, double> all =
            LibStk01::StockPositions(c.st, c.st.gdtFrDate, kAt, *c.st.gcnYear, QStringLiteral("CL"), c.st.gintNewId,
                                     c.st.gintOldId, 0, 0, unitKind, 0);
        count = size_t(all.size());
        benchmark::DoNotOptimize(count);
    }
    state.counters["products"] = double(count);
}
BENCHMARK(BM_StockPositionsOfAllProducts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BatchBalancesOfOneProduct(benchmark::State& state)
{
    Company& c = company();
    long long p = 0;
    for (auto _ : state) {
        const long long prd = nextProduct(p, c.recipe.products);
        benchmark::DoNotOptimize(mdlPhrmTmp::BatchBalances(*c.st.gcnYear, c.st.gintNewId, c.st.gintOldId, prd, kAt, 0,
                                                           0, QStringLiteral("CL")));
    }
}
BENCHMARK(BM_BatchBalancesOfOneProduct)->Unit(benchmark::kMicrosecond);

void BM_MasterRateOfOneProduct(benchmark::State& state)
{
    Company& c = company();
    long long p = 0;
    for (auto _ : state) {
        const long long prd = nextProduct(p, c.recipe.products);
        benchmark::DoNotOptimize(mdlRptFun::GetPrdRate(*c.st.gcnMst, kAt, prd, SyntheticData::kBox, 0, 0,
                                                       mdlRptFun::SalesRate, c.st.gintNewId));
    }
}
BENCHMARK(BM_MasterRateOfOneProduct)->Unit(benchmark::kMicrosecond);

}  // namespace
