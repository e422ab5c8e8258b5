// Product-wise profit of every product (the 50 sub groups of the year, see
// YearData.h) over the whole year, as the list window makes it: its first
// page, and the whole list with the run written. Second argument: 0 "All
// Transactions", 1 "Profit as per Sales" at the revised purchase rate.
// First argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "reports/ProductProfit.h"

#include <benchmark/benchmark.h>

namespace {

ProductProfit::Choice yearChoice(const YearData::Year& y, int mode)
{
    ProductProfit::Choice c{.frDate = y.st.gdtFrDate,
                            .toDate = y.st.gdtToDate,
                            .mode = mode == 0 ? ProductProfit::Mode::AllTransactions : ProductProfit::Mode::AsPerSales};
    for (long long g = 1; g <= 50; ++g)
        c.subGroupIds << g;
    return c;
}

// The whole run as the list window makes it: every list row made a piece of
// products at a time in the order shown, then the run written.
void BM_ProductProfitYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const ProductProfit::Choice c = yearChoice(y, int(state.range(1)));
        long long run = 0;
        qsizetype listed = 0;
        for (auto _ : state) {
            ProductProfit::ListPages pages(y.st, c);
            QList<ProductProfit::ListRow> rows;
            while (pages.more(2000, rows)) {
            }
            run = ProductProfit::WriteRun(*y.st.gcnDatWk, c.mode, run, pages.rows());
            listed = rows.size();
        }
        state.counters["listed"] = double(listed);
    });
}
BENCHMARK(BM_ProductProfitYear)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The first page of 500 list rows, what the window shows before it makes the
// rest from the event loop.
void BM_ProductProfitFirstPage(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const ProductProfit::Choice c = yearChoice(y, int(state.range(1)));
        qsizetype listed = 0;
        for (auto _ : state) {
            ProductProfit::ListPages pages(y.st, c);
            QList<ProductProfit::ListRow> rows;
            pages.more(500, rows);
            listed = rows.size();
        }
        state.counters["listed"] = double(listed);
    });
}
BENCHMARK(BM_ProductProfitFirstPage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
