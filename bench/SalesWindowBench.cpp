// The sales window's reads in the company year (see YearData.h; 100,000
// bills): what its opening reads (settings, lists, the default prefix and
// the next number) and a saved 100-line bill found by its number and read
// back with its links and lines, each within 200 ms (a mean above that is
// labelled); and the recomputation of a 200-line bill after an edit
// (target: well under 20 ms).
#include "YearData.h"
#include "core/ComputerSettings.h"
#include "core/Connection.h"
#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "sales/SalesDoc.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr double kLimitMs = 200;

// Runs one timed step per iteration; labels a mean above the limit.
template <typename Step>
void timed(benchmark::State& state, Step&& step)
{
    qint64 totalNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step();
        totalNs += t.nsecsElapsed();
    }
    if (state.iterations() > 0 && double(totalNs) / 1e6 / double(state.iterations()) > kLimitMs)
        state.SetLabel("over 200 ms");
}

void BM_SalesWindowOpenReads(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        AppState& st = y.st;
        timed(state, [&] {
            const SalesDoc::Settings s = SalesDoc::ReadFormSettings(st, 93);
            const QList<SalesDoc::Item> parties = SalesDoc::Parties(st, true);
            benchmark::DoNotOptimize(SalesDoc::CashAccountId(parties));
            benchmark::DoNotOptimize(SalesDoc::Godowns(st).size() + SalesDoc::CostCentres(st).size() +
                                     SalesDoc::Areas(st).size() + SalesDoc::Salesmen(st).size() +
                                     SalesDoc::Parties(st, false).size());
            benchmark::DoNotOptimize(SalesDoc::ComputerCostGdn(st, ComputerSettings::ComputerName()).found);
            const QString prefix = SalesDoc::DefaultPrefix(st, 93);
            benchmark::DoNotOptimize(SalesDoc::NextDocNo(st, 93, prefix));
            benchmark::DoNotOptimize(s.iTaxPos);
        });
    });
}
BENCHMARK(BM_SalesWindowOpenReads)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SalesLoadBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        AppState& st = y.st;
        YearData::SavedBill(y);
        timed(state, [&] {
            const long long spId = SalesDoc::FindDoc(st, 93, SyntheticData::kBillPrefix.toLower(), YearData::kBillNo);
            const SalesDoc::LoadedDoc d = SalesDoc::LoadDoc(st, spId, 93, true);
            if (d.lines.size() != YearData::kBillLines)
                state.SkipWithError("the bill was not read back");
            benchmark::DoNotOptimize(d.links.file1Id);
        });
    });
}
BENCHMARK(BM_SalesLoadBill100Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A bill of 200 mixed lines (tax in the lines on the rate, GST split, some
// free goods and discounts), recomputed from a footer discount rate.
void BM_SalesRecompute200Lines(benchmark::State& state)
{
    using namespace SalesDoc;
    QList<SalesLine> lines;
    for (int i = 0; i < 200; ++i) {
        SalesLine l = EmptyLine(i + 1);
        l.productId = 1 + i;
        l.qty = 1.0 + i % 7;
        l.freeQty = double(i % 3 == 0);
        l.rate = 10.5 + i % 13;
        l.actualRate = 10.5 + i % 13;
        l.mrp = 15.0 + i % 13;
        l.discRate = double(i % 5);
        l.taxRate = 6.0;
        l.sgstRate = 6.0;
        l.taxCode = 4;
        l.profit = 1.25;
        lines << l;
    }
    lines << EmptyLine(201);
    BillTotals::Options o;
    o.taxPos = 2;
    o.taxOnWhat = 2;
    o.docKind = KindRetail;
    const SalesFooter::Fields footer{2, 0, 0, 0, 1, 0, 0.5, 0, 0, 0};
    const BillTotals::RoundNet round = [](double a) { return LibFun01::RoundAmount(a, 0); };
    for (auto _ : state) {
        const SalesFooter::Totals t = BillTotals::Compute(lines, footer, SalesFooter::DiscRate, o, 0, round);
        benchmark::DoNotOptimize(t.roundedNet);
    }
}
BENCHMARK(BM_SalesRecompute200Lines)->Unit(benchmark::kMillisecond);

}  // namespace
