// One keystroke on a 200-line purchase: the quantity of a line committed
// (the line worked out again) and the footer recomputed over every line, with
// the tax in the lines and with the tax in the footer (where the footer works
// each line out again). Each should take a few milliseconds at most.
#include "core/LibFun01.h"
#include "purchase/PurFooter.h"
#include "purchase/PurLineValidators.h"

#include <benchmark/benchmark.h>

namespace purchase_lines_bench {

using namespace PurchaseDoc;

QList<PurLine> purchaseLines(int n)
{
    QList<PurLine> lines;
    for (int i = 0; i < n; ++i) {
        PurLine l;
        l.sr = i + 1;
        l.productId = 1 + i;
        l.qty = 1.0 + i % 7;
        l.freeQty = double(i % 3 == 0);
        l.rate = 10.5 + i % 13;
        l.actualRate = 10.5 + i % 13;
        l.mrp = 15.0 + i % 13;
        l.discRate = double(i % 5);
        l.disc2Rate = double(i % 2);
        l.taxRate = 6.0;
        l.sgstRate = 6.0;
        l.taxCode = i % 4 == 0 ? 6 : 4;
        lines << l;
    }
    PurLine entry;
    entry.sr = n + 1;
    lines << entry;
    return lines;
}

void keystroke(benchmark::State& state, int taxPos)
{
    AppState st;
    PurLineContext::Context c(st);
    c.settings.taxPos = taxPos;
    c.settings.taxOnWhat = 2;
    c.footer = {4, 12, 0};
    QList<PurLine> lines = purchaseLines(200);
    const PurFooter::Fields boxes{2, 0, 12, 0, 1, 0, 0.5, 0, 5, 0};
    const PurFooter::RoundNet round = [](double a) { return LibFun01::RoundAmount(a, 0); };
    int i = 0;
    for (auto _ : state) {
        const PurLineContext::Result r =
            PurLineValidators::Validate(c, lines, i % 200, ColQty, QString::number(2 + i % 5));
        const PurFooter::Totals t = PurFooter::Compute(lines, boxes, PurFooter::None, c.settings, 4, round);
        benchmark::DoNotOptimize(r.recompute);
        benchmark::DoNotOptimize(t.roundedNet);
        ++i;
    }
}

void BM_PurchaseKeystroke200LinesTaxInLines(benchmark::State& state) { keystroke(state, 2); }
BENCHMARK(BM_PurchaseKeystroke200LinesTaxInLines)->Unit(benchmark::kMillisecond);

void BM_PurchaseKeystroke200LinesTaxInFooter(benchmark::State& state) { keystroke(state, 1); }
BENCHMARK(BM_PurchaseKeystroke200LinesTaxInFooter)->Unit(benchmark::kMillisecond);

}  // namespace purchase_lines_bench
