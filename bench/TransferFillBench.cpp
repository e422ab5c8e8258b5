// A godown transfer's line filled with the year's busiest product (the most
// lines): its master row, unit, tax from the product's last lines and sales
// rate; embedded back end (argument 0) and server (argument 1).
#include "YearData.h"
#include "inventory/TransferDoc.h"

#include <benchmark/benchmark.h>

namespace TransferFillBench {

void BM_TransferLineFill(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const long long prdId = YearData::BusiestProduct(y);
        TransferDoc::Fill f;
        f.docDate = QDate(2026, 9, 30);
        for (auto _ : state) {
            TransferDoc::Line l;
            TransferDoc::FillProduct(y.st, l, prdId, f);
            benchmark::DoNotOptimize(l.taxRate);
        }
    });
}

}  // namespace TransferFillBench

BENCHMARK(TransferFillBench::BM_TransferLineFill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
