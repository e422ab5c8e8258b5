// The stock reports over the company year (see YearData.h), to the first
// page: the stock ledger of one product (its lines read, the run written and
// the report laid out) and the valuation of every product on the default
// basis and on the sales basis, whose rates come from every sales line.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "printing/ReportRequest.h"
#include "stock/MovingItems.h"
#include "stock/StockLedger.h"
#include "stock/StockReportRun.h"
#include "stock/StockValuation.h"

#include <benchmark/benchmark.h>

namespace {

const QDate kValuedOn(2026, 9, 30);

std::shared_ptr<const ReportDocument> firstPage(AppState& st, const QString& file, const QString& selection,
                                                const QString& sortField = QString())
{
    ReportRequest r(st);
    r.setReportFileName(file);
    r.setSelectionFormula(selection);
    if (!sortField.isEmpty())
        r.setSortField(0, sortField);
    return r.build();
}

void BM_StockLedgerReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long run = 0;
        long long prd = 0;
        size_t lines = 0;
        for (auto _ : state) {
            prd = prd % y.recipe.products + 1;
            const StockLedger::Ledger led =
                StockLedger::Build(y.st, {.prdId = prd, .frDate = y.st.gdtFrDate, .toDate = y.st.gdtToDate});
            run = StockReportRun::Replace(*y.st.gcnDatWk, StockLedger::Table(), run, StockLedger::Rows(led));
            auto doc = firstPage(y.st, QStringLiteral("\\RptStkLdgr.rpt"),
                                 StockReportRun::Selection(StockLedger::Table(), run));
            lines = size_t(led.lines.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["lines"] = double(lines);
    });
}
BENCHMARK(BM_StockLedgerReport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Second argument: the basis (0 last purchase rate, 1 last sales rate).
void BM_StockValuationReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const auto basis = StockValuation::Basis(state.range(1));
        long long run = 0;
        size_t rows = 0;
        for (auto _ : state) {
            const QList<StockValuation::Row> val = StockValuation::Build(y.st, {.date = kValuedOn, .basis = basis});
            run = StockReportRun::Replace(*y.st.gcnDatWk, StockValuation::Table(), run, StockValuation::Rows(val));
            auto doc = firstPage(y.st, QStringLiteral("\\RptStkVal.rpt"),
                                 StockReportRun::Selection(StockValuation::Table(), run));
            rows = size_t(val.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["products"] = double(rows);
    });
}
BENCHMARK(BM_StockValuationReport)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The fast-moving items of the whole year on the default basis: moved
// quantities, closing stock and rates of every product, ranked.
void BM_FastMovingItemsReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long run = 0;
        size_t rows = 0;
        const MovingItems::Choice c{.kind = MovingItems::Kind::Fast, .frDate = y.st.gdtFrDate, .toDate = kValuedOn};
        for (auto _ : state) {
            const QList<MovingItems::Row> items = MovingItems::Build(y.st, c);
            run = StockReportRun::Replace(*y.st.gcnDatWk, StockValuation::Table(), run, StockValuation::Rows(items));
            auto doc =
                firstPage(y.st, QStringLiteral("\\RptStkVal.rpt"),
                          StockReportRun::Selection(StockValuation::Table(), run), MovingItems::SortField(c.kind));
            rows = size_t(items.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["products"] = double(rows);
    });
}
BENCHMARK(BM_FastMovingItemsReport)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
