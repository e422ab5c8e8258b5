// The merge of the company year's masters (5,000 products with their rates,
// 2,000 parties, groups and units) into a fresh empty company on the
// embedded back end: the source read from the year on either back end.
#include "YearData.h"
#include "exchange/CompanyMerge.h"

#include <QTemporaryDir>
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

}  // namespace MergeBench
