// The merge of the company year's masters (5,000 products with their rates,
// 2,000 parties, groups and units) into a fresh empty company on the
// embedded back end: the source read from the year on either back end. And
// the copy of the balance benchmarks' voucher year (KV_BENCH_VOUCHERS,
// default 300,000) into a fresh company holding the source's masters.
#include "SyntheticData.h"
#include "VoucherData.h"
#include "YearData.h"
#include "exchange/CompanyMerge.h"
#include "exchange/MergeRun.h"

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

// The seven voucher families as the run copies them (the year's receipts,
// payments and journals), then the year's bills' entries (its sales and
// purchase kinds) through the same copier, so that every voucher of the year
// is copied: 'families' counts the first, 'vouchers' all.
void BM_MergeVouchers(benchmark::State& state)
{
    try {
        VoucherData::Year& y = VoucherData::KeptYear();
        const CompanyMerge::Place place{BackEnd::Files, {}, y.dir.path()};
        const CompanyMerge::Source src = CompanyMerge::open(place, y.st.gintNewId, y.st.gintOldId);
        QList<CompanyMerge::DocFamily> families = {
            {"Cash Deposit", "", {62}, ""},        {"Cash Withdrawal", "", {63}, ""},
            {"Receipt Voucher", "", {15, 67}, ""}, {"Payment Voucher", "", {16, 68}, ""},
            {"Journal Voucher", "", {64, 69}, ""}, {"Debit Note", "", {65, 70}, ""},
            {"Credit Note", "", {66, 71}, ""},     {"Bills", "", {93, 97}, ""}};
        long long copied = 0, inFamilies = 0;
        for (auto _ : state) {
            state.PauseTiming();
            auto fresh = std::make_unique<SyntheticData::FreshCompany>();
            CompanyMerge::copyMasters(fresh->st, src, CompanyMerge::Kind::Merge);
            const CompanyMerge::Progress none;
            {
                const LargePageCache pages(*fresh->st.gcnYear, 512);  // as the whole run holds it
                CompanyMerge::Run r(fresh->st, src, CompanyMerge::Kind::Merge, none);
                r.srcYear = y.st.gcnYear;
                state.ResumeTiming();
                copied = 0;
                for (const CompanyMerge::DocFamily& f : families) {
                    if (f.title == QLatin1String("Bills"))
                        inFamilies = copied;
                    copied += f.docIds.first() == 62 || f.docIds.first() == 63 ? CompanyMerge::copyCashNotes(r, f)
                                                                               : CompanyMerge::copyVouchers(r, f);
                }
            }
            state.PauseTiming();
            state.counters["items"] = fresh->st.gcnYear->value("SELECT count(*) FROM AgA1").toDouble();
            fresh.reset();
            state.ResumeTiming();
        }
        state.counters["families"] = double(inFamilies);
        state.counters["vouchers"] = double(copied);
    } catch (const DbError& e) {
        state.SkipWithError(e.description().toStdString().c_str());
    }
}
BENCHMARK(BM_MergeVouchers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace MergeBench
