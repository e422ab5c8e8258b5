// The day book of the company year (see YearData.h) on the screen as its
// window shows it, on the embedded back end (first argument 0) or the
// PostgreSQL server of KV_TEST_PGHOST (1): to its first page (second
// argument 0), or to the whole report read on from there (1).
#include "DayBookShown.h"
#include "YearData.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DayBookYearShown(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) { ShowDayBookOfTheYear(state, y.st, state.range(1) == 1); });
}
BENCHMARK(BM_DayBookYearShown)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The same day book written to a text file by its window.
void BM_DayBookYearToFile(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) { WriteDayBookOfTheYear(state, y.st); });
}
BENCHMARK(BM_DayBookYearToFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
