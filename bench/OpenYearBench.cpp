// Opening a company's year that an older program left behind: the year lacks
// one index of today's structure (the batch movements' by document), as a
// year made by the program before it does, and the structure update brings
// it up to date on the opening.
// Argument: the back end (0 embedded, 1 server). One opening a process: the
// first update of the copy is the one an older year gets (a second finds the
// Nulls it filled), so repeat the process, not the benchmark.
#include "YearData.h"

#include "core/AppStart.h"

#include <benchmark/benchmark.h>

static void BM_OpenOlderYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        AppState& st = y.st;
        const int newId = st.gintNewId;
        const int oldId = st.gintOldId;
        for (auto _ : state) {
            state.PauseTiming();
            st.gcnYear->execRaw(QStringLiteral("DROP INDEX PrdEntDet_SPKind"));
            st.closeCompany();
            state.ResumeTiming();
            if (!AppStart::OpenCompanyYear(st, newId, oldId))
                state.SkipWithError("not opened");
        }
        if (!st.gcnYear->indexExists(QStringLiteral("PrdEntDet"), QStringLiteral("SPKind")))
            state.SkipWithError("the index was not made");
    });
}
BENCHMARK(BM_OpenOlderYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
