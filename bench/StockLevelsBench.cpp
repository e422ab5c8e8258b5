// Stock position against levels, godown-wise stock and the party-wise stock
// ledger over the benchmark year: each build, the run written to its work
// table and the first page of its report.
#include "YearData.h"

#include "printing/ReportRequest.h"
#include "stock/GodownStock.h"
#include "stock/PartyLedger.h"
#include "stock/StockPosition.h"
#include "core/ReportRun.h"
#include "stock/StockSql.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

const QDate kOn(2026, 9, 30);

void BM_StockPositionReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        // Every sub group of the products (the year's products name groups
        // the group master does not list).
        QList<long long> groups;
        QSqlQuery g = y.st.gcnMst->exec(QStringLiteral("SELECT DISTINCT PrdGrpId FROM PrdMst"));
        while (g.next())
            groups << g.value(0).toLongLong();
        long long run = 0;
        size_t rows = 0;
        for (auto _ : state) {
            const QList<StockPosition::Row> pos = StockPosition::Build(y.st, {.date = kOn, .subGroups = groups});
            run = StockSql::replaceRun(*y.st.gcnDatWk, StockPosition::Table(), run, StockPosition::Rows(pos));
            auto doc = YearData::FirstPage(y.st, QStringLiteral("\\RptStkPos.rpt"),
                                           ReportRun::Selection(StockPosition::Table(), run));
            rows = size_t(pos.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["products"] = double(rows);
    });
}
BENCHMARK(BM_StockPositionReport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GodownStockReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long run = 0;
        size_t rows = 0;
        for (auto _ : state) {
            const QList<GodownStock::Row> gdn =
                GodownStock::Build(y.st, {.frDate = y.st.gdtFrDate, .toDate = kOn, .byGodown = true});
            run = StockSql::replaceRun(*y.st.gcnDatWk, GodownStock::Table(), run, GodownStock::Rows(gdn));
            auto doc = YearData::FirstPage(y.st, QStringLiteral("\\RptGdnPrdStk.rpt"),
                                           ReportRun::Selection(GodownStock::Table(), run));
            rows = size_t(gdn.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["rows"] = double(rows);
    });
}
BENCHMARK(BM_GodownStockReport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The party with the most documents of the year as made (every 200th bill,
// 4,000 lines), with every product of them. Not the party with the most
// documents when it runs: the saves of other benchmarks in the same process
// add their bills to the next parties (tens of thousands of lines after the
// sales and busy-batches saves), so the ledger measured would depend on what
// ran before it.
void BM_PartyLedgerReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const long long party = SyntheticData::kFirstParty;
        long long run = 0;
        size_t rows = 0;
        for (auto _ : state) {
            const QList<QVariantList> led = PartyLedger::Rows(PartyLedger::Build(
                y.st, {.partyId = party, .partyName = {}, .frDate = y.st.gdtFrDate, .toDate = y.st.gdtToDate}));
            run = StockSql::replaceRun(*y.st.gcnDatWk, StockLedger::Table(), run, led);
            auto doc = YearData::FirstPage(y.st, QStringLiteral("\\RptStkLdgrPrty.rpt"),
                                           ReportRun::Selection(StockLedger::Table(), run));
            rows = size_t(led.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["lines"] = double(rows);
    });
}
BENCHMARK(BM_PartyLedgerReport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
