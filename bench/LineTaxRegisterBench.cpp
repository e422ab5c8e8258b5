// The line-wise tax register of the company year (see YearData.h): every
// sales line of the year with the columns of the default column options and
// the catalogue's line columns, the bill values on each bill's first line and
// the totals row, as the register window computes them.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "tax/LineTaxRegister.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LineTaxRegisterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        Connection& yr = *y.st.gcnYear;
        yr.execute(QStringLiteral("UPDATE TaxDetails SET Qty = 1, FreeQty = 1, Unit = 1, Rate = 1, Disc1Val = 1, "
                                  "PrdCode = 1, PrdName = 1, TaxType = 1, TaxPer = 1, TaxVal = 1, FTaxType = 1, "
                                  "FTaxVal = 1"));
        LineTaxRegister::Params p;
        p.FrDate = y.st.gdtFrDate;
        p.ToDate = y.st.gdtToDate;
        p.intOptType = 1;
        int lines = 0;
        for (auto _ : state) {
            const LineTaxRegister::Result r = LineTaxRegister::Run(y.st, p);
            lines = r.lines;
            benchmark::DoNotOptimize(r.rows.size());
        }
        state.counters["lines"] = double(lines);
    });
}
BENCHMARK(BM_LineTaxRegisterYear)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
