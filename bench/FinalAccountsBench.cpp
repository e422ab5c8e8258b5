// The final accounts over the synthetic year of 300,000 vouchers (2,000
// parties; KV_BENCH_VOUCHERS sets the number, KV_BENCH_PG_VOUCHERS the
// server's) on the embedded back end (argument 0) or the PostgreSQL server of
// KV_TEST_PGHOST (1): the trial balance built into its work table, the profit
// and loss account and the balance sheet, each with its run written.
#include "SyntheticData.h"
#include "VoucherData.h"
#include "accounts/ActTally.h"
#include "accounts/FinalAccounts.h"
#include "accounts/Schedule.h"

#include <benchmark/benchmark.h>

// The trial balance of all cost centres at the year's end, into TBStd.
static void BM_TrialBalanceRun(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    long long run = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<FinalAccounts::TBRow> tb = FinalAccounts::TrialBalanceRows(st, st.gdtToDate, 0);
        run = FinalAccounts::WriteTrialBalanceRun(*st.gcnDatWk, run, tb);
        rows = tb.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_TrialBalanceRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Its two halves: the rows (accounts and the engine's balances), and the
// run written to the work database (one durable commit).
static void BM_TrialBalanceRows(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    for (auto _ : state)
        benchmark::DoNotOptimize(FinalAccounts::TrialBalanceRows(st, st.gdtToDate, 0));
}
BENCHMARK(BM_TrialBalanceRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_TrialBalanceWrite(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const QList<FinalAccounts::TBRow> tb = FinalAccounts::TrialBalanceRows(st, st.gdtToDate, 0);
    long long run = 0;
    for (auto _ : state)
        run = FinalAccounts::WriteTrialBalanceRun(*st.gcnDatWk, run, tb);
}
BENCHMARK(BM_TrialBalanceWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The receipts and payments account of the whole year, from the engine's
// one query of the four figures, into TBStd.
static void BM_ReceiptsPaymentsRun(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    long long run = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<FinalAccounts::TBRow> rp = FinalAccounts::ReceiptsPaymentsRows(st, st.gdtFrDate, st.gdtToDate);
        run = FinalAccounts::WriteTrialBalanceRun(*st.gcnDatWk, run, rp);
        rows = rp.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReceiptsPaymentsRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same for the second half of the year, whose vouchers outside the
// period are many.
static void BM_ReceiptsPaymentsHalfYear(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const QDate from = st.gdtFrDate.addMonths(6);
    for (auto _ : state)
        benchmark::DoNotOptimize(FinalAccounts::ReceiptsPaymentsRows(st, from, st.gdtToDate));
}
BENCHMARK(BM_ReceiptsPaymentsHalfYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The profit and loss account of the whole year with detail, into PLStd.
static void BM_ProfitLossRun(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    long long run = 0;
    for (auto _ : state) {
        const QList<FinalAccounts::PLRow> rows =
            FinalAccounts::ProfitLossRows(st, {st.gdtFrDate, st.gdtToDate, 0, true, {1000, 2000}, {}});
        run = FinalAccounts::WriteStatementRun(*st.gcnDatWk, run, rows);
    }
}
BENCHMARK(BM_ProfitLossRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The balance sheet at the year's end with detail, into PLStd.
static void BM_BalanceSheetRun(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    long long run = 0;
    for (auto _ : state) {
        const FinalAccounts::BalanceSheet bs =
            FinalAccounts::BalanceSheetRows(st, {st.gdtToDate, 0, true, {1000, 2000}, {}});
        run = FinalAccounts::WriteStatementRun(*st.gcnDatWk, run, bs.rows);
    }
}
BENCHMARK(BM_BalanceSheetRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The drill-down of the bank account (the busiest) by month: twelve months
// with their month-end balances.
static void BM_DrillDownMonths(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    for (auto _ : state)
        benchmark::DoNotOptimize(ActTally::Months(st, VoucherData::kBank, 0));
}
BENCHMARK(BM_DrillDownMonths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The days of one month of the bank account and the voucher lines of a day.
static void BM_DrillDownDayAndVouchers(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    const QDate day = st.gdtFrDate.addDays(200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ActTally::Days(st, VoucherData::kBank, day.month(), day.year(), 0));
        benchmark::DoNotOptimize(ActTally::Vouchers(st, VoucherData::kBank, day, 0));
    }
}
BENCHMARK(BM_DrillDownDayAndVouchers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The accounts of the sundry debtors (1,000 parties) over the year.
static void BM_DrillDownAccountsOfAGroup(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    qsizetype rows = 0;
    for (auto _ : state)
        rows = ActTally::Accounts(st, 4, 0).rows.size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_DrillDownAccountsOfAGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The outstanding list of sundry debtors at the year's end, into TBStd.
static void BM_ScheduleOfDebtorsRun(benchmark::State& state)
{
    AppState* on = VoucherData::YearOf(state);
    if (!on)
        return;
    AppState& st = *on;
    long long run = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<FinalAccounts::TBRow> list = Schedule::ScheduleRows(st, 4, st.gdtToDate);
        run = FinalAccounts::WriteTrialBalanceRun(*st.gcnDatWk, run, list);
        rows = list.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ScheduleOfDebtorsRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
