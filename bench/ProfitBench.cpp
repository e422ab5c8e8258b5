// Product-wise profit of every product (the 50 sub groups of the year, see
// YearData.h) over the whole year: the run computed and written, and the
// ledger list the list window shows read back. Second argument: 0 "All
// Transactions", 1 "Profit as per Sales" at the revised purchase rate.
// First argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "reports/ProductProfit.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProductProfitYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        ProductProfit::Choice c{.frDate = y.st.gdtFrDate,
                                .toDate = y.st.gdtToDate,
                                .mode = state.range(1) == 0 ? ProductProfit::Mode::AllTransactions
                                                            : ProductProfit::Mode::AsPerSales};
        for (long long g = 1; g <= 50; ++g)
            c.subGroupIds << g;
        long long run = 0;
        qsizetype listed = 0;
        for (auto _ : state) {
            run = ProductProfit::Fill(y.st, *y.st.gcnDatWk, c, run);
            listed = ProductProfit::ListRows(*y.st.gcnDatWk, run, c.mode).size();
        }
        state.counters["listed"] = double(listed);
    });
}
BENCHMARK(BM_ProductProfitYear)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
