// The multiple ledger of every account of the company over the company year
// (see YearData.h): every account's ledger of the whole year written as a run
// of ActLedg with its rows in hand, one account at a time (second argument 0:
// its opening, postings and names read and its run written and read back per
// account, as the window did) or all at once (1: one grouped opening query,
// one read of all the postings, the runs written together).
// First argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "accounts/LedgerBook.h"
#include "accounts/MultiLedger.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MultipleLedgerYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const bool atOnce = state.range(1) == 1;
        Connection& datWk = *y.st.gcnDatWk;
        long long run = 0;
        qsizetype rows = 0, accounts = 0;
        for (auto _ : state) {
            QList<long long> ids;
            for (const auto& a : MultiLedger::Accounts(*y.st.gcnMst, y.st.gintNewId, 0))
                ids << a.first;
            const LedgerBook::Ask ask{0, y.st.gdtFrDate, y.st.gdtToDate, 0};
            rows = 0;
            if (atOnce) {
                const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(y.st, ids, ask);
                const QList<long long> runs = LedgerBook::WriteRuns(datWk, run, ledgers);
                for (const QList<LedgerBook::Row>& l : ledgers)
                    rows += l.size();
                if (runs.size() > 1)
                    LedgerBook::DeleteRuns(datWk, runs.constFirst(), runs.at(runs.size() - 2));
                run = runs.isEmpty() ? 0 : runs.constLast();
            } else {
                for (long long id : ids) {
                    LedgerBook::Ask one = ask;
                    one.actId = id;
                    run = LedgerBook::ProsLedg(y.st, one, run);
                    rows += LedgerBook::ReadRun(datWk, run).size();
                }
            }
            accounts = ids.size();
            benchmark::DoNotOptimize(rows);
        }
        state.counters["accounts"] = double(accounts);
        state.counters["rows"] = double(rows);
        LedgerBook::DeleteRun(datWk, run);
    });
}
BENCHMARK(BM_MultipleLedgerYear)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
