// The merge of the company year's masters (5,000 products with their rates,
// 2,000 parties, groups and units) into a fresh empty company on the
// embedded back end: the source read from the year on either back end.
#include "YearData.h"
#include "exchange/CompanyMerge.h"

#include <QTemporaryDir>
#include <memory>
#include <benchmark/benchmark.h>

namespace MergeBench {

void BM_MergeMasters(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const CompanyMerge::Place place{y.st.backEnd(), y.st.server, y.st.dataFolder};
        const CompanyMerge::Source src = CompanyMerge::open(place, y.st.gintNewId, y.st.gintOldId);
        QStringList lines;
        for (auto _ : state) {
            state.PauseTiming();
            auto fresh = std::make_unique<SyntheticData::FreshCompany>();
            state.ResumeTiming();
            lines = CompanyMerge::copyMasters(fresh->st, src, CompanyMerge::Kind::Merge);
            state.PauseTiming();
            fresh.reset();
            state.ResumeTiming();
        }
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("Accounts Merged : ")) ||
                l.startsWith(QStringLiteral("Products Merged : ")))
                state.counters[l.section(QLatin1Char(' '), 0, 0).toStdString()] =
                    l.section(QLatin1Char(' '), -1).toDouble();
    });
}
BENCHMARK(BM_MergeMasters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The year's bills (sales with their lines, stock, batches, vouchers and open
// items) merged with the masters into a fresh empty company, as one run.
void BM_MergeBills(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const CompanyMerge::Place place{y.st.backEnd(), y.st.server, y.st.dataFolder};
        const CompanyMerge::Source src = CompanyMerge::open(place, y.st.gintNewId, y.st.gintOldId);
        CompanyMerge::Choice choice;
        choice.masters = true;
        for (int i = 0; i < CompanyMerge::FamilyCount; ++i)
            choice.families << (i >= 2 && i <= 5);  // sales, purchases and their returns
        QStringList lines;
        for (auto _ : state) {
            state.PauseTiming();
            auto fresh = std::make_unique<SyntheticData::FreshCompany>();
            state.ResumeTiming();
            lines = CompanyMerge::copyRun(fresh->st, src, CompanyMerge::Kind::Merge, choice);
            state.PauseTiming();
            fresh.reset();
            state.ResumeTiming();
        }
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("Sales Invoice Merged : ")))
                state.counters["Bills"] = l.section(QLatin1Char(' '), -1).toDouble();
    });
}
BENCHMARK(BM_MergeBills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace MergeBench
