// The Tally export of the company year (see YearData.h): every master (the
// account groups and ledgers, the GST set, units, stock groups and items)
// and a month's retail and wholesale sales, purchases, receipts and
// payments, written into one file.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST. The label
// is the file's SHA-1, to show a change writes the same bytes.
#include "YearData.h"

#include "exchange/TallyExport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

void BM_TallyExportMonth(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        TallyExport::Choice c{.masters = true,
                              .retailSales = true,
                              .wholesaleSales = true,
                              .purchases = true,
                              .receipts = true,
                              .payments = true};
        c.from = y.st.gdtFrDate.addMonths(6);
        c.to = c.from.addMonths(1).addDays(-1);
        for (auto _ : state)
            TallyExport::Run(y.st, c, y.dir.path());
        const QString file = y.dir.filePath(TallyExport::FileName);
        state.counters["bytes"] = double(QFileInfo(file).size());
        QFile f(file);
        QCryptographicHash sha(QCryptographicHash::Sha1);
        if (f.open(QIODevice::ReadOnly) && sha.addData(&f))
            state.SetLabel(sha.result().toHex().toStdString());
    });
}
BENCHMARK(BM_TallyExportMonth)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
