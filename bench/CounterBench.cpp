// The counter in the company year (see YearData.h): storing one slip line
// as the cursor leaves it, and finalising a day of 300 customers' slips of
// three batch lines each into cash bills, one after another; on the embedded
// back end (argument 0) and on the PostgreSQL server of KV_TEST_PGHOST
// (argument 1). The slips are made outside the timing.
#include "YearData.h"
#include "core/Msg.h"
#include "counter/CounterBill.h"
#include "counter/CounterSlips.h"

#include <benchmark/benchmark.h>

namespace CounterBench {

constexpr int kSlips = 300;
constexpr int kLinesPerSlip = 3;
const QDate kDay(2027, 3, 31);

CounterSlips::Line lineOf(const SyntheticData::BillLine& b, long long salCntId)
{
    CounterSlips::Line l;
    l.salCntId = salCntId;
    l.prdId = b.prdId;
    l.prdEntId = b.prdEntId;
    l.batchNo = b.batchNo;
    l.expDate = b.expiry;
    l.unitId = b.unitId;
    l.qty = 1;
    l.rate = b.mrp > 0 ? b.mrp : 10;
    l.mrpRate = l.rate;
    l.basMrp = l.rate;
    l.noCtrl = QStringLiteral("1");
    return l;
}

// A failing step would say so in a box; here it stops the run.
struct StopOnBox {
    explicit StopOnBox(benchmark::State& state)
        : previous(Msg::setHandler([&state](const Msg::Box& b) {
              state.SkipWithError(qPrintable(b.text));
              return b.defaultButton;
          }))
    {
    }
    ~StopOnBox() { Msg::setHandler(previous); }
    Msg::Handler previous;
};

void BM_CounterSlipLine(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        StopOnBox stop(state);
        const SyntheticData::Bill sample = YearData::SampleBill(y, 1, kDay);
        const CounterSlips::MadeSlip slip = CounterSlips::MakeSlip(
            y.st, kDay, {QStringLiteral("BENCH"), QStringLiteral("DR BENCH"), {}, {}, {}, {}}, 0);
        CounterSlips::Line l = lineOf(sample.lines.first(), slip.salCntId);
        for (auto _ : state) {
            l.salCntDetId = 0;  // each time a new line
            CounterSlips::SaveLine(y.st, l);
            benchmark::DoNotOptimize(l.salCntDetId);
        }
    });
}

void BM_FinaliseCounterDay(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        StopOnBox stop(state);
        const SyntheticData::Bill sample = YearData::SampleBill(y, kSlips * kLinesPerSlip, kDay);
        if (sample.lines.size() < kSlips * kLinesPerSlip) {
            state.SkipWithError("not enough batches");
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            QList<CounterBill::Input> day;
            for (int s = 0; s < kSlips; ++s) {
                const CounterSlips::MadeSlip slip = CounterSlips::MakeSlip(
                    y.st, kDay, {QStringLiteral("BENCH"), QStringLiteral("DR BENCH"), {}, {}, {}, {}}, 0);
                CounterBill::Input in;
                in.date = kDay;
                in.salCntId = slip.salCntId;
                in.custNo = slip.custNo;
                for (int i = 0; i < kLinesPerSlip; ++i) {
                    CounterSlips::Line l = lineOf(sample.lines[s * kLinesPerSlip + i], slip.salCntId);
                    CounterSlips::SaveLine(y.st, l);
                    l.srNo = i + 1;
                    in.lines << l;
                }
                day << in;
            }
            state.ResumeTiming();
            for (const CounterBill::Input& in : day) {
                CounterBill::Checked checked;
                if (CounterBill::Validate(y.st, in, &checked) || !CounterBill::Finalise(y.st, in, &checked).saved()) {
                    state.SkipWithError("a slip was not billed");
                    break;
                }
            }
        }
    });
}

}  // namespace CounterBench

BENCHMARK(CounterBench::BM_CounterSlipLine)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(CounterBench::BM_FinaliseCounterDay)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
