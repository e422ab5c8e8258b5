// Product-wise profit of every product (the 50 sub groups of the year, see
// YearData.h) over the whole year, as the list window makes it: its first
// page and the whole list; and the run the report and the file read. Second
// argument: 0 "All Transactions", 1 "Profit as per Sales" at the revised
// purchase rate.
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

// The whole list as the list window makes it: every list row made a piece of
// products at a time in the order shown (the list writes no run).
void BM_ProductProfitYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const ProductProfit::Choice c = yearChoice(y, int(state.range(1)));
        qsizetype listed = 0;
        for (auto _ : state) {
            ProductProfit::ListPages pages(y.st, c);
            // A slice at a time, let go once shown, as the window takes them.
            listed = 0;
            for (bool remain = true; remain;) {
                QList<ProductProfit::ListRow> rows;
                remain = pages.more(2000, rows);
                listed += rows.size();
            }
        }
        state.counters["listed"] = double(listed);
    });
}
BENCHMARK(BM_ProductProfitYear)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The run as the report window and the file read it: every row made and
// written to the work table.
void BM_ProductProfitRun(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const ProductProfit::Choice c = yearChoice(y, int(state.range(1)));
        long long run = 0;
        for (auto _ : state)
            run = ProductProfit::Fill(y.st, *y.st.gcnDatWk, c, run);
        state.counters["rows"] =
            double(y.st.gcnDatWk->value(QStringLiteral("SELECT count(*) FROM PrdPrft WHERE PrdPrftId = ?"), {run})
                       .toLongLong());
    });
}
BENCHMARK(BM_ProductProfitRun)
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
