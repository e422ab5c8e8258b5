// The multiple ledger of every account of the company over the company year
// (see YearData.h) with its rows in hand, one account at a time (second
// argument 0: its opening, postings and names read and its run written and
// read back per account, as the window once did) or all at once as the
// window printed them (1: one grouped opening query, one read of all the
// postings, each account's rows made in turn, the last account's run
// written), or as it prints them now (2: the same, no run written).
// First argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "accounts/LedgerBook.h"
#include "accounts/MultiLedger.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MultipleLedgerYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const bool atOnce = state.range(1) >= 1;
        const bool written = state.range(1) == 1;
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
                LedgerBook::LedgerSet ledgers(y.st, ids, ask);
                QList<LedgerBook::Row> ledger;
                for (qsizetype i = 0; i < ledgers.size(); ++i) {
                    ledgers.rows(i, ledger);
                    rows += ledger.size();
                    if (written && i == ledgers.size() - 1)
                        run = LedgerBook::WriteRun(datWk, run, ledger);
                }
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
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
