// Text bill print of the 100-line bill saved in the company year (see
// YearData.h) in the standard pharmacy layout, on both back ends (argument 0
// embedded, 1 the PostgreSQL server of KV_TEST_PGHOST): read the document,
// write the print file with its page breaks and send it to the printer port
// (here the null device).
#include "YearData.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

static void BM_TextBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        AppState& st = y.st;
        const PrintRequest bill{93, YearData::SavedBill(y), {}};
        st.gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1 WHERE DocId = 93"));
        st.gcnFrmt->execute(
            QStringLiteral("INSERT INTO Frmt1 (FrmtId, DocId, TopMargin, BotMargin) VALUES (93, 93, 1, 1)"));
        const auto previous = TextPrintFile::setDeviceMap([](const QString&) { return QStringLiteral("/dev/null"); });
        TextLayouts::RegisterAll();
        for (auto _ : state)
            TextLayouts::Run(st, bill, QStringLiteral("mdlBill8X6"));
        state.SetLabel(QStringLiteral("%1 bytes")
                           .arg(QFileInfo(QDir(st.dataFolder).filePath(QStringLiteral("Bill8X6.txt"))).size())
                           .toStdString());
        TextPrintFile::setDeviceMap(previous);
    });
}
BENCHMARK(BM_TextBill100Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
