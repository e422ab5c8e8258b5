// Product-wise profit of every product (the 50 sub groups of the year, see
// YearData.h) over the whole year, as the list window makes it: its first
// page and the whole list; the work table's run; and the report's preview
// and file, from that run or from the rows as made. Second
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

// The run written to the work table: every row made and written, as the
// report window and the file had it before they read it back
// (BM_ProductProfitReport lays them out without it).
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

// The report of the whole list as the window sends it: written to its file,
// or (fourth argument 1) shown in the preview up to its first page. Third
// argument: the run written, then read back by the report (0, as the window
// did), or the rows made a few products at a time and laid out without a run
// (1, as it does now).
void BM_ProductProfitReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const ProductProfit::Choice c = yearChoice(y, int(state.range(1)));
        const bool fromRun = state.range(2) == 0;
        const bool shown = state.range(3) == 1;
        ReportRequest r(y.st);
        r.setReportFileName(c.mode == ProductProfit::Mode::AllTransactions ? QStringLiteral("\\RptPrdPrftAll.rpt")
                                                                           : QStringLiteral("\\RptPrdPrftSale.rpt"));
        const QString file = QDir(y.st.dataFolder).filePath(QStringLiteral("PrdWsePrft.doc"));
        long long run = 0;
        const auto send = [&] {
            if (fromRun) {
                run = ProductProfit::Fill(y.st, *y.st.gcnDatWk, c, run);
                r.setSelectionFormula(QStringLiteral("{PrdPrft.PrdPrftId} = ") + QString::number(run));
                r.run();
                return;
            }
            auto rows = std::make_shared<ProductProfit::RunRows>(y.st, c);
            r.runFed(ProductProfit::RunRows::Fields(), rows, [rows](qsizetype n) { return rows->more(n); });
        };
        TimeReportSent(state, r, file, shown, send);
        if (run > 0)
            ProductProfit::DeleteRun(*y.st.gcnDatWk, run);
    });
}
BENCHMARK(BM_ProductProfitReport)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
