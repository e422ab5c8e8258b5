// The bill-wise tax register of the whole benchmark year's sales, every
// amount column shown, on the embedded back end (argument 0) and on the
// PostgreSQL server of KV_TEST_PGHOST (argument 1): the one query over the
// lines, the walk and the party look-ups, as Ok of the tax report does, and
// the cells of the first page the window shows; BM_TaxRegisterFirstPage what
// the window reads before it shows that page.
#include "YearData.h"
#include "tax/TaxDetails.h"
#include "tax/TaxRegister.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

TaxDetails::Row everyColumn()
{
    TaxDetails::Row choice;
    choice.exists = true;
    for (const QString& c : TaxDetails::MarkColumns())
        choice.set(c, 1);
    const double rates[] = {5, 12, 18, 28};
    for (int i = 0; i < 4; ++i) {
        choice.tax[i] = rates[i];
        choice.taxSet[i] = true;
    }
    return choice;
}

TaxRegister::Params salesOfTheYear(YearData::Year& y)
{
    TaxRegister::Params p;
    p.FrDate = y.st.gdtFrDate;
    p.ToDate = y.st.gdtToDate;
    p.intOptType = 1;
    return p;
}

// KV_BENCH_TAXREG_KEEP names a file to keep the last run's rows and totals
// in (a row a line, its cells between tabs), to compare builds byte for byte.
void keepRows(const TaxRegister::Result& r)
{
    QFile f;
    if (!YearData::openKeep(f, "KV_BENCH_TAXREG_KEEP"))
        return;
    f.write((r.headingRow.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    for (const QStringList& row : r.rows)
        f.write((row.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    f.write((r.totals.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
}

void BM_TaxRegisterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const TaxDetails::Row choice = everyColumn();
        const TaxRegister::Params p = salesOfTheYear(y);
        long long bills = 0;
        TaxRegister::Result last;
        for (auto _ : state) {
            TaxRegister::Result r = TaxRegister::Run(y.st, p, choice, [](long long, long long) {});
            // The cells of the first page, the rows the window shows at once.
            for (qsizetype i = 0; i < std::min<qsizetype>(r.rows.size(), 500); ++i)
                benchmark::DoNotOptimize(r.rows.at(i));
            bills = r.bills;
            benchmark::DoNotOptimize(r.totals);
            last = std::move(r);
        }
        state.counters["bills"] = double(bills);
        keepRows(last);
    });
}

}  // namespace

BENCHMARK(BM_TaxRegisterYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace {

// What the window reads before its first page: the first 500 bills and their
// cells; the rest of the year is read after it shows.
void BM_TaxRegisterFirstPage(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const TaxDetails::Row choice = everyColumn();
        const TaxRegister::Params p = salesOfTheYear(y);
        qsizetype rows = 0;
        for (auto _ : state) {
            TaxRegister::Walk w(y.st, p, choice, [](long long, long long) {});
            w.first(500);
            const TaxRegister::Result& r = w.result();
            for (qsizetype i = 0; i < r.rows.size(); ++i)
                benchmark::DoNotOptimize(r.rows.at(i));
            rows = r.rows.size();
        }
        state.counters["rows"] = double(rows);
    });
}

}  // namespace

BENCHMARK(BM_TaxRegisterFirstPage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
