// Stock look-ups in the company year (see YearData.h: 5,000 products, their
// batches and the stock journal of 100,000 bills) on both back ends
// (argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST): one
// product's position at a date (in base units and converted), every
// product's position at a date, a product's batch balances and its master
// rate.
#include "YearData.h"

#include "challan/ChallanDoc.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <benchmark/benchmark.h>

namespace {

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
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long p = 0;
        for (auto _ : state) {
            const long long prd = nextProduct(p, y.recipe.products);
            benchmark::DoNotOptimize(LibStk01::GetPos(y.st, *y.st.gcnYear, LibStk01::Position::of(y.st, prd, kAt)));
        }
    });
}
BENCHMARK(BM_GetPosOneProduct)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same to the year's end, as the batch pop-up asks it and a bill of the
// day's last date does: no line of the year lies after it, so the embedded
// back end reads the product's kept positions, however many lines it has.
void BM_GetPosOneProductToTheYearsEnd(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long p = 0;
        for (auto _ : state) {
            const long long prd = nextProduct(p, y.recipe.products);
            benchmark::DoNotOptimize(
                LibStk01::GetPos(y.st, *y.st.gcnYear, LibStk01::Position::of(y.st, prd, y.st.gdtToDate)));
        }
    });
}
BENCHMARK(BM_GetPosOneProductToTheYearsEnd)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GetPosOneProductBilledInBoxesInGodown(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long p = 0;
        for (auto _ : state) {
            const long long prd = nextProduct(p, y.recipe.products);
            LibStk01::Position pos = LibStk01::Position::of(y.st, prd, kAt);
            pos.gdnId = 1;
            pos.locId = 1;
            pos.unitId = SyntheticData::kBox;
            pos.mode = 1;
            benchmark::DoNotOptimize(LibStk01::GetPos(y.st, *y.st.gcnYear, pos));
        }
    });
}
BENCHMARK(BM_GetPosOneProductBilledInBoxesInGodown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Second argument: the unit kind the positions are given in.
void BM_StockPositionsOfAllProducts(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const int unitKind = int(state.range(1));
        size_t count = 0;
        for (auto _ : state) {
            const QHash<long long, double> all =
                LibStk01::StockPositions(y.st, y.st.gdtFrDate, kAt, *y.st.gcnYear, QStringLiteral("CL"), y.st.gintNewId,
                                         y.st.gintOldId, 0, 0, unitKind, 0);
            count = size_t(all.size());
            benchmark::DoNotOptimize(count);
        }
        state.counters["products"] = double(count);
    });
}
BENCHMARK(BM_StockPositionsOfAllProducts)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_BatchBalancesOfOneProduct(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long p = 0;
        for (auto _ : state) {
            const long long prd = nextProduct(p, y.recipe.products);
            benchmark::DoNotOptimize(mdlPhrmTmp::BatchBalances(*y.st.gcnYear, y.st.gintNewId, y.st.gintOldId, prd, kAt,
                                                               0, 0, QStringLiteral("CL")));
        }
    });
}
BENCHMARK(BM_BatchBalancesOfOneProduct)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A challan line's godown list for a batch product: each godown of the
// location with what the product's batches hold there at the year's end.
void BM_ChallanLineGodowns(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long p = 0;
        qsizetype godowns = 0;
        for (auto _ : state) {
            TradeLine l;
            l.productId = nextProduct(p, y.recipe.products);
            l.batchControl = true;
            const QList<ChallanDoc::GodownBalance> list = ChallanDoc::LineGodowns(y.st, l, kAt);
            godowns = list.size();
            benchmark::DoNotOptimize(list);
        }
        state.counters["godowns"] = double(godowns);
        if (godowns == 0)
            state.SkipWithError("no godown listed");
    });
}
BENCHMARK(BM_ChallanLineGodowns)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same from the kept sums, as a save's check, a bill's load and the
// batch pop-up read them, at a date inside the year and at its end.
void BM_KeptBatchBalancesOfOneProduct(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const QDate at = state.range(1) == 0 ? kAt : y.st.gdtToDate;
        long long p = 0;
        for (auto _ : state) {
            const long long prd = nextProduct(p, y.recipe.products);
            benchmark::DoNotOptimize(mdlPhrmTmp::BatchBalances(*y.st.gcnYear, y.st.gintNewId, y.st.gintOldId, prd, at,
                                                               0, 0, QStringLiteral("CL"), mdlPhrmTmp::Read::Kept));
        }
    });
}
BENCHMARK(BM_KeptBatchBalancesOfOneProduct)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MasterRateOfOneProduct(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long p = 0;
        for (auto _ : state) {
            const long long prd = nextProduct(p, y.recipe.products);
            benchmark::DoNotOptimize(mdlRptFun::GetPrdRate(*y.st.gcnMst, kAt, prd, SyntheticData::kBox, 0, 0,
                                                           mdlRptFun::SalesRate, y.st.gintNewId));
        }
    });
}
BENCHMARK(BM_MasterRateOfOneProduct)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
