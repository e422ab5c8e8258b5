// A busy shop's fast movers (YearData::BusyBills) in the year; the 100-line
// bill, whose first ten
// lines are in those products' first batches, is loaded, and a new 100-line
// bill of the same batches saved. Neither should cost more than on the year
// without them.
#include "YearData.h"
#include "sales/SalesDoc.h"
#include "stock/mdlPhrmTmp.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BusyBatchesLoadBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        YearData::BusyBills(y);
        YearData::SavedBill(y);
        for (auto _ : state) {
            const long long spId = SalesDoc::FindDoc(y.st, 93, SyntheticData::kBillPrefix.toLower(), YearData::kBillNo);
            const SalesDoc::LoadedDoc d = SalesDoc::LoadDoc(y.st, spId, 93, true);
            if (d.lines.size() != YearData::kBillLines)
                state.SkipWithError("the bill was not read back");
            benchmark::DoNotOptimize(d.links.file1Id);
        }
    });
}
BENCHMARK(BM_BusyBatchesLoadBill100Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BusyBatchesSaveBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        YearData::BusyBills(y);
        SyntheticData::Bill b = YearData::SampleBill(y, YearData::kBillLines, QDate(2026, 9, 30));
        static long long docNo = 850000;
        for (auto _ : state) {
            b.docNo = QString::number(++docNo);
            benchmark::DoNotOptimize(SyntheticData::SaveBill(y.st, b));
        }
    });
}
BENCHMARK(BM_BusyBatchesSaveBill100Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The rates the 100-line save reads for its batches: /0/0 one query a
// line as the save read them before, /0/1 the one query it reads now.
void BM_BusyBatchesRatesOfBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        YearData::BusyBills(y);
        const SyntheticData::Bill b = YearData::SampleBill(y, YearData::kBillLines, QDate(2026, 9, 30));
        QList<mdlPhrmTmp::BatchUnit> lines;
        for (const SyntheticData::BillLine& l : b.lines)
            lines << mdlPhrmTmp::BatchUnit{l.prdEntId, l.unitId};
        const AppState& st = y.st;
        for (auto _ : state) {
            double sum = 0;
            if (state.range(1) == 0) {
                for (const mdlPhrmTmp::BatchUnit& l : lines)
                    sum += mdlPhrmTmp::ReadBatchRates(st, *st.gcnYear, st.gintNewId, st.gintOldId, l.first, b.date,
                                                      l.second, 1, st.gintLocId, {3, 4})
                               .value(0);
            } else {
                const auto rates = mdlPhrmTmp::ReadBatchRatesOf(st, *st.gcnYear, st.gintNewId, st.gintOldId, b.date, 1,
                                                                st.gintLocId, {3, 4}, lines);
                for (const mdlPhrmTmp::BatchUnit& l : lines)
                    sum += rates.value(l).value(0);
            }
            benchmark::DoNotOptimize(sum);
        }
    });
}
BENCHMARK(BM_BusyBatchesRatesOfBill100Lines)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
