// Insert speed through the connection type on the embedded back end.
#include "core/Connection.h"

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
