// Saving a new 50-line wholesale bill with batches, stock journal, voucher
// with a discount line and both links, in the company year (see YearData.h);
// on the embedded back end (argument 0) and on the PostgreSQL server of
// KV_TEST_PGHOST (argument 1). Each iteration is one save: the number, the
// transaction and its rows.
#include "YearData.h"
#include "core/Msg.h"
#include "sales/SalesSave.h"

#include <benchmark/benchmark.h>

namespace SalesSaveBench {

constexpr int kLines = 50;

void BM_SaveSalesBill(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        SalesSave::Input in = SyntheticData::BillInput(YearData::SampleBill(y, kLines, QDate(2026, 9, 30)));
        if (in.lines.size() < kLines) {
            state.SkipWithError("not enough batches");
            return;
        }
        // A failing save would say so in a box; here it stops the run.
        const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& b) {
            state.SkipWithError(qPrintable(b.text));
            return b.defaultButton;
        });
        // Numbers above the year's and those of other runs of this process.
        static long long docNo = 800000;
        // The first save of a connection prepares its statements; a shop's day is past that.
        in.header.docNo = QString::number(++docNo);
        if (!SalesSave::SaveSalesDoc(y.st, in).saved()) {
            state.SkipWithError("the bill was not saved");
            Msg::setHandler(previous);
            return;
        }
        for (auto _ : state) {
            in.header.addMode = true;
            in.header.docNo = QString::number(++docNo);
            const SalesSave::Result r = SalesSave::SaveSalesDoc(y.st, in);
            if (!r.saved()) {
                state.SkipWithError("the bill was not saved");
                break;
            }
            benchmark::DoNotOptimize(r.spId);
        }
        Msg::setHandler(previous);
    });
}
}  // namespace SalesSaveBench

BENCHMARK(SalesSaveBench::BM_SaveSalesBill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
