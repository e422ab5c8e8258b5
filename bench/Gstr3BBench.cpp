// The GSTR-3B summary of one month of the company year (see YearData.h): the
// sums of purchases, retail and wholesale bills by kind and rate, the run
// written to the work table, read back and removed. The year's lines are
// given central, state and integrated tax rates first.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "tax/Gstr3B.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Gstr3BMonth(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        Connection& yr = *y.st.gcnYear;
        yr.execute(
            QStringLiteral("UPDATE SPDet SET ExRate = CASE WHEN SPDetId % 7 = 0 THEN 0 ELSE (SPDetId % 4) * 3 END, "
                           "SGSTRate = CASE WHEN SPDetId % 7 = 0 THEN 0 ELSE (SPDetId % 4) * 3 END, "
                           "IGSTRate = CASE WHEN SPDetId % 7 = 0 THEN 12 ELSE 0 END, CESSRate = 0, "
                           "ExPUnit = Qty * Rate * ((SPDetId % 4) * 3) / 100, "
                           "SGSTVal = Qty * Rate * ((SPDetId % 4) * 3) / 100, "
                           "IGSTVal = CASE WHEN SPDetId % 7 = 0 THEN Qty * Rate * 0.12 ELSE 0 END"));
        Gstr3B::Params p;
        p.from = y.st.gdtFrDate.addMonths(6);
        p.to = p.from.addMonths(1).addDays(-1);
        qsizetype rows = 0;
        for (auto _ : state) {
            const long long run = Gstr3B::WriteRun(*y.st.gcnDatWk, Gstr3B::Compute(y.st, p));
            rows = Gstr3B::ReadRun(*y.st.gcnDatWk, run).rows.size();
            Gstr3B::DeleteRun(*y.st.gcnDatWk, run);
        }
        state.counters["rows"] = double(rows);
    });
}
BENCHMARK(BM_Gstr3BMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
