// Insert speed through the connection type on the embedded back end; a long
// read on the server left after its first page.
#include "YearData.h"

#include "core/Connection.h"
#include "core/ServerStatement.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_InsertsInOneTransaction(benchmark::State& state)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("bench.sdb")));
    cn->execRaw(QStringLiteral("CREATE TABLE SF2 (SF2Id INTEGER PRIMARY KEY, PrdId INTEGER, Qty REAL, "
                               "UnitId INTEGER, BasQty REAL, PGdnId INTEGER, RgEntNo TEXT)"));
    const int rows = static_cast<int>(state.range(0));
    long long nextId = 1;
    for (auto _ : state) {
        Transaction tr(*cn);
        for (int i = 0; i < rows; ++i, ++nextId)
            cn->execute(QStringLiteral("INSERT INTO SF2 (SF2Id, PrdId, Qty, UnitId, BasQty, PGdnId, RgEntNo) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {nextId, i % 5000, 1.5 * i, 1, 1.5 * i, 1, QStringLiteral("B%1").arg(i % 97)});
        tr.commit();
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertsInOneTransaction)->Arg(10000)->Unit(benchmark::kMillisecond);

// A long read in batches on the server (the year's journal lines) left after
// its first 1,000 rows, as a preview closed on its first page leaves it, then
// the next statement.
// Argument: the back end (the server only).
static void BM_LongReadLeftEarly(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        Connection& cn = *y.st.gcnYear;
        for (auto _ : state) {
            {
                ServerStatement s(cn, QStringLiteral("SELECT * FROM SF2 WHERE SF2Id > ? ORDER BY SF2Id"), {0},
                                  QStringLiteral("Bench"), ServerStatement::Sent::Prepared,
                                  ServerStatement::Fetch::InBatches);
                for (int i = 0; i < 1000 && s.next(); ++i)
                    benchmark::DoNotOptimize(s.integer(0));
            }
            benchmark::DoNotOptimize(cn.value(QStringLiteral("SELECT 1")).toInt());
        }
    });
}
BENCHMARK(BM_LongReadLeftEarly)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
