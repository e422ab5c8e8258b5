// The date-wise wholesale register of the whole company year (see
// YearData.h) laid out by the report engine: the year's wholesale lines
// with their bills, parties and products, grouped by day with totals.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "DayBookShown.h"
#include "YearData.h"

#include "printing/ReportOutput.h"
#include "reports/SalesRegisters.h"

#include <benchmark/benchmark.h>

namespace {

void FillDateWise(ReportRequest& r, AppState& st)
{
    RegisterReport::Fill(
        r, st, SalesRegisters::DateWise(st, SalesRegisters::DateWiseVariant::Register, 93, st.gdtFrDate, st.gdtToDate));
}

// The whole build, as the printer and the file take it: their first page
// waits for the last row, as its footer gives the page count.
// KV_BENCH_DATEWISE_KEEP names a text file to write the last build to, to
// compare builds byte for byte.
void BM_DateWiseRegisterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        ReportRequest r(y.st);
        FillDateWise(r, y.st);
        int rows = 0, pages = 0;
        const QString keep = qEnvironmentVariable("KV_BENCH_DATEWISE_KEEP");
        std::shared_ptr<const ReportDocument> last;
        for (auto _ : state) {
            const std::shared_ptr<const ReportDocument> doc = r.build();
            rows = doc->rowCount;
            pages = doc->pageCount();
            if (!keep.isEmpty())
                last = doc;
        }
        state.counters["rows"] = rows;
        state.counters["pages"] = pages;
        if (last)
            ReportOutput::writeText(*last, keep);
    });
}
BENCHMARK(BM_DateWiseRegisterYear)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same register sent to the screen as its window sends it: to its first
// page (second argument 0), or read on from there to the whole year (1).
void BM_DateWiseRegisterShown(benchmark::State& state)
{
    const bool whole = state.range(1) != 0;
    YearData::OnYear(state, [&](YearData::Year& y) {
        ReportRequest r(y.st);
        FillDateWise(r, y.st);
        TimeShownReport(state, whole, [&] { r.run(); });
    });
}
BENCHMARK(BM_DateWiseRegisterShown)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
