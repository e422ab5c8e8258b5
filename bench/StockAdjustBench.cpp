// Saving a new 100-line stock adjustment with batches in the company year
// (see YearData.h): a shortage (kind 100: each product's and each batch's
// stock read in one query apiece) and an excess (kind 101), each line's
// batch found by its number and expiry; on the embedded back end (first
// argument 0) and on the PostgreSQL server of KV_TEST_PGHOST (1). Each
// iteration is one save with its checks: the number, the transaction and
// its rows. The bigger years sell the sample batches below their openings,
// and each shortage takes a strip more from each: the lines' batches are
// given stock first (YearData::GiveStock), or the save finds too few strips.
#include "YearData.h"
#include "core/Msg.h"
#include "inventory/StockAdjust.h"

#include <benchmark/benchmark.h>

namespace StockAdjustBench {

constexpr int kLines = 100;

void BM_SaveStockAdjust(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const StockAdjust::Kind* k = StockAdjust::KindOf(int(state.range(1)));
        const SyntheticData::Bill sample = YearData::SampleBill(y, kLines, QDate(2026, 9, 30));
        if (!k || sample.lines.size() < kLines) {
            state.SkipWithError("not enough batches");
            return;
        }
        QList<long long> batches;
        for (const SyntheticData::BillLine& b : sample.lines)
            batches << b.prdEntId;
        YearData::GiveStock(y, batches);
        StockAdjust::Input in;
        in.kind = k;
        in.header.docPref = QStringLiteral("BM");
        in.header.docDate = sample.date;
        in.header.gdnId = 1;
        in.header.costId = 1;
        for (const SyntheticData::BillLine& b : sample.lines) {
            TradeLine l;
            l.sr = int(in.lines.size()) + 1;
            l.productId = b.prdId;
            l.unitId = b.unitId;
            l.qty = 1.0;
            l.rate = b.rate;
            l.batch = b.batchNo;
            l.expiry = b.expiry;
            in.lines << l;
        }
        // A refused or failed save would say so in a box; here it stops the run.
        const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& b) {
            state.SkipWithError(qPrintable(b.text));
            return b.defaultButton;
        });
        // Numbers above those of other runs of this process.
        static long long docNo = 0;
        const auto save = [&] {
            in.header.newDoc = true;
            in.header.docNo = QString::number(++docNo);
            return StockAdjust::Save(y.st, in).saved();
        };
        // The first save of a connection prepares its statements.
        if (!save()) {
            state.SkipWithError("the adjustment was not saved");
            Msg::setHandler(previous);
            return;
        }
        for (auto _ : state) {
            if (!save()) {
                state.SkipWithError("the adjustment was not saved");
                break;
            }
        }
        Msg::setHandler(previous);
    });
}

}  // namespace StockAdjustBench

BENCHMARK(StockAdjustBench::BM_SaveStockAdjust)
    ->Args({0, StockAdjust::ShortBatch})
    ->Args({0, StockAdjust::ExcsBatch})
    ->Args({1, StockAdjust::ShortBatch})
    ->Args({1, StockAdjust::ExcsBatch})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
