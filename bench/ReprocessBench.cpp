// The reprocess of entries over the company year of bills: the stock journal
// of every kind the reprocess window offers, deleted and written again in
// one transaction. An untouched year comes back with the same rows, so the
// other benchmarks that share the year see it as it was.
#include "YearData.h"
#include "admin/Reprocess.h"

#include <benchmark/benchmark.h>

static void BM_ReprocessStockJournal(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const Reprocess::Range r{{93, 210, 96, 95, 92, 97}, y.st.gdtFrDate, y.st.gdtToDate};
        int docs = 0;
        for (auto _ : state)
            docs = Reprocess::ReprocessDocuments(y.st, r);
        state.counters["documents"] = docs;
    });
}
BENCHMARK(BM_ReprocessStockJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
