// Opening a company's year that an older program left behind, as the company
// list does: the year lacks one index of today's structure (the batch
// movements' by document), as a year made by the program before does, or a
// column as well (the bill's posted mark), as an older year does; the
// structure update brings it up to date on the opening.
// Arguments: the back end (0 embedded, 1 server); what the year lacks (0 an
// index, 1 a column too). One opening a process: the first update of the
// copy is the one an older year gets (a second finds the Nulls it filled),
// so repeat the process, not the benchmark.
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
            if (state.range(1) == 1)
                st.gcnYear->execRaw(QStringLiteral("ALTER TABLE SP DROP COLUMN Posted"));
            st.closeCompany();
            state.ResumeTiming();
            if (!AppStart::OpenCompanyYear(st, newId, oldId))
                state.SkipWithError("not opened");
        }
        if (!st.gcnYear->indexExists(QStringLiteral("PrdEntDet"), QStringLiteral("SPKind")) ||
            !st.gcnYear->columnExists(QStringLiteral("SP"), QStringLiteral("Posted")))
            state.SkipWithError("the year was not brought up to date");
    });
}
BENCHMARK(BM_OpenOlderYear)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
