// The date-wise wholesale register of the whole company year (see
// YearData.h) laid out by the report engine: the year's wholesale lines
// with their bills, parties and products, grouped by day with totals.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "reports/SalesRegisters.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DateWiseRegisterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        ReportRequest r(y.st);
        RegisterReport::Fill(r, y.st,
                             SalesRegisters::DateWise(y.st, SalesRegisters::DateWiseVariant::Register, 93,
                                                      y.st.gdtFrDate, y.st.gdtToDate));
        int rows = 0, pages = 0;
        for (auto _ : state) {
            const std::shared_ptr<const ReportDocument> doc = r.build();
            rows = doc->rowCount;
            pages = doc->pageCount();
        }
        state.counters["rows"] = rows;
        state.counters["pages"] = pages;
    });
}
BENCHMARK(BM_DateWiseRegisterYear)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
