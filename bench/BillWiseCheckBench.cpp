// The bill-wise check of "Update Database" over the company year of bills:
// 2,000 parties with an open item for every bill. The year is untouched, so
// the check reads every step and writes nothing; each repetition sees the
// same rows.
#include "YearData.h"
#include "admin/LXUtil04.h"

#include <benchmark/benchmark.h>

static void BM_CheckBillWiseAdjustment(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        for (auto _ : state)
            LXUtil04::CheckBillWiseAdjustment(y.st);
        state.counters["items"] = double(y.st.gcnYear->value(QStringLiteral("SELECT count(*) FROM AgA1")).toLongLong());
    });
}
BENCHMARK(BM_CheckBillWiseAdjustment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
