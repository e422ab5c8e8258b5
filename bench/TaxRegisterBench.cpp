// The bill-wise tax register of the whole benchmark year's sales, every
// amount column shown, on the embedded back end (argument 0) and on the
// PostgreSQL server of KV_TEST_PGHOST (argument 1): the one query over the
// lines, the walk and the party look-ups, as Ok of the tax report does, and
// the cells of the first page the window shows.
#include "YearData.h"
#include "tax/TaxDetails.h"
#include "tax/TaxRegister.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_TaxRegisterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        TaxDetails::Row choice;
        choice.exists = true;
        for (const QString& c : TaxDetails::MarkColumns())
            choice.set(c, 1);
        const double rates[] = {5, 12, 18, 28};
        for (int i = 0; i < 4; ++i) {
            choice.tax[i] = rates[i];
            choice.taxSet[i] = true;
        }
        TaxRegister::Params p;
        p.FrDate = y.st.gdtFrDate;
        p.ToDate = y.st.gdtToDate;
        p.intOptType = 1;
        long long bills = 0;
        for (auto _ : state) {
            const TaxRegister::Result r = TaxRegister::Run(y.st, p, choice, [](long long, long long) {});
            // The cells of the first page, the rows the window shows at once.
            for (qsizetype i = 0; i < std::min<qsizetype>(r.rows.size(), 500); ++i)
                benchmark::DoNotOptimize(r.rows.at(i));
            bills = r.bills;
            benchmark::DoNotOptimize(r.totals);
        }
        state.counters["bills"] = double(bills);
    });
}

}  // namespace

BENCHMARK(BM_TaxRegisterYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
