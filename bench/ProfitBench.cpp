// Product-wise profit of every product (the 50 sub groups of the year, see
// YearData.h) over the whole year, as the list window makes it: its first
// page and the whole list; and the report's preview and file over the rows
// as made (nothing is written to the work table). Second
// argument: 0 "All Transactions", 1 "Profit as per Sales" at the revised
// purchase rate.
// First argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "DayBookShown.h"
#include "YearData.h"

#include "reports/ProductProfit.h"

#include <QFileInfo>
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

// The report of the whole list as the window sends it: written to its file,
// or (third argument 1) shown in the preview up to its first page, over the
// rows made a few products at a time and laid out without a run.
void BM_ProductProfitReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const ProductProfit::Choice c = yearChoice(y, int(state.range(1)));
        const bool shown = state.range(2) == 1;
        ReportRequest r(y.st);
        r.setReportFileName(c.mode == ProductProfit::Mode::AllTransactions ? QStringLiteral("\\RptPrdPrftAll.rpt")
                                                                           : QStringLiteral("\\RptPrdPrftSale.rpt"));
        const QString file = QDir(y.st.dataFolder).filePath(QStringLiteral("PrdWsePrft.doc"));
        const auto send = [&] {
            auto rows = std::make_shared<ProductProfit::RunRows>(y.st, c);
            r.runFed(ProductProfit::RunRows::Fields(), rows, [rows](qsizetype n) { return rows->more(n); });
        };
        TimeReportSent(state, r, file, shown, send);
    });
}
BENCHMARK(BM_ProductProfitReport)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
