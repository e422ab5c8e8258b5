// Generating the next year with every carry (account balances, product stock
// by godown, open bill-wise items) over the company year of bills, and the
// balance carry over the 300,000-voucher year. Each run generates the year
// once and then removes it, so the next repetition starts from the same
// company.
#include "VoucherData.h"
#include "YearData.h"
#include "admin/YearEnd.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

YearEnd::Generated generateNext(AppState& st, const YearEnd::Carry& carry)
{
    YearEnd::Generation g;
    g.period = YearEnd::NextPeriod(st);
    g.carry = carry;
    return YearEnd::Generate(st, g);
}

// Leaves the company as it was before the run.
void removeYear(AppState& st, const YearEnd::Generated& g)
{
    st.gcnSys->exec(QStringLiteral("DELETE FROM OldMst WHERE OldId = ?"), {g.oldId});
    YearEnd::DropYearDb(st, g.dbName);
}

void measure(benchmark::State& state, AppState& st, const YearEnd::Carry& carry)
{
    YearEnd::Counts n;
    for (auto _ : state) {
        const YearEnd::Generated g = generateNext(st, carry);
        n = g.counts;
        state.PauseTiming();
        removeYear(st, g);
        state.ResumeTiming();
    }
    state.counters["balances"] = n.balanceRows;
    state.counters["stock"] = n.stockRows;
    state.counters["items"] = n.items;
}

}  // namespace

// The company year: 5,000 products in three batches, 2,000 parties, the
// year's bills with their vouchers and open items.
static void BM_GenerateNextYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        measure(state, y.st, {true, true, true, YearEnd::RateBy::LastPurchase});
    });
}
BENCHMARK(BM_GenerateNextYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The voucher year (KV_BENCH_VOUCHERS, default 300,000): the balance carry of
// 2,000 parties over three cost centres.
static void BM_GenerateNextYearVouchers(benchmark::State& state)
{
    QTemporaryDir dir;
    AppState st;
    SyntheticData::MakeCompany(st, dir.path());
    VoucherData::Recipe recipe;
    if (const int vouchers = qEnvironmentVariableIntValue("KV_BENCH_VOUCHERS"); vouchers > 0)
        recipe.vouchers = vouchers;
    VoucherData::Generate(st, recipe);
    try {
        measure(state, st, {true, false, true, YearEnd::RateBy::LastPurchase});
    } catch (const DbError& e) {
        state.SkipWithError(e.description().toStdString().c_str());
    }
}
BENCHMARK(BM_GenerateNextYearVouchers)->Unit(benchmark::kMillisecond)->Iterations(1);

// The batch-wise stock transfer ("Transfer Stock to Next Year") of the
// company year into its generated next year: every batch of the 5,000
// products by godown, with its opening movement and batch row. Each
// repetition generates the next year without stock first, untimed.
static void BM_BatchStockNextYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        int rows = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const YearEnd::Generated g = generateNext(y.st, {true, false, false, YearEnd::RateBy::LastPurchase});
            YearEnd::NextYear ny;
            const bool found = YearEnd::FindNextYear(y.st, ny) == YearEnd::Found::Ok;
            state.ResumeTiming();
            if (found)
                rows = YearEnd::UpdateBatchStock(y.st, ny, YearEnd::RateBy::LastPurchase);
            state.PauseTiming();
            removeYear(y.st, g);
            if (!found) {
                state.SkipWithError("the next year was not found");
                break;
            }
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
    });
}
BENCHMARK(BM_BatchStockNextYear)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
