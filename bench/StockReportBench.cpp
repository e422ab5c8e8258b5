// The stock reports over the company year (see YearData.h), to the first
// page: the stock ledger of one product (its lines read, the run written and
// the report laid out), the valuation of every product on the default
// basis and on the sales basis, whose rates come from every sales line, and
// the stock movement of every product.
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "DayBookShown.h"
#include "YearData.h"

#include "printing/ReportBuilder.h"
#include "printing/ReportRequest.h"
#include "stock/MovingItems.h"
#include "stock/StockLedger.h"
#include "stock/StockMovement.h"
#include "stock/StockLedgerTree.h"
#include "core/ReportRun.h"
#include "stock/StockSql.h"
#include "stock/StockValuation.h"
#include "stock/mdlRptFun.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

const QDate kValuedOn(2026, 9, 30);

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
            run = StockSql::replaceRun(*y.st.gcnDatWk, StockLedger::Table(), run, StockLedger::Rows(led));
            auto doc = YearData::FirstPage(y.st, QStringLiteral("\\RptStkLdgr.rpt"),
                                           ReportRun::Selection(StockLedger::Table(), run));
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

// The stock ledger of every product (the 50 sub groups of the year) over the
// whole year, as the ledger list window makes it: every list row made from
// the journal a piece of products at a time in the order shown (the list
// writes no run).
void BM_StockLedgerTreeReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        QList<long long> groups;
        for (long long g = 1; g <= 50; ++g)
            groups << g;
        qsizetype listed = 0;
        for (auto _ : state) {
            StockLedgerTree::ListPages pages(y.st, {.frDate = y.st.gdtFrDate, .toDate = y.st.gdtToDate}, groups,
                                             y.st.gcnDatWk->isServer());
            // A slice at a time, let go once shown, as the window takes them.
            listed = 0;
            for (bool remain = true; remain;) {
                QList<StockLedgerTree::ListRow> rows;
                remain = pages.more(2000, rows);
                listed += rows.size();
            }
        }
        state.counters["listed"] = double(listed);
    });
}
BENCHMARK(BM_StockLedgerTreeReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same ledgers' report as the window sends it: written to its file, or
// (second argument 1) shown in the preview up to its first page, over the
// rows made a few products at a time and laid out without a run.
void BM_StockLedgerTreeFile(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        QList<long long> groups;
        for (long long g = 1; g <= 50; ++g)
            groups << g;
        const StockLedger::Choice c{.frDate = y.st.gdtFrDate, .toDate = y.st.gdtToDate};
        const bool shown = state.range(1) == 1;
        const bool server = y.st.gcnDatWk->isServer();
        ReportRequest r(y.st);
        r.setReportFileName(QStringLiteral("\\RptStkLdgrTree.rpt"));
        r.setFormula(0, QStringLiteral("DateValues = 'From date : 01/04/2026    To Date : 31/03/2027'"));
        const QString file = QDir(y.st.dataFolder).filePath(QStringLiteral("StkLdgr.doc"));
        const auto send = [&] {
            auto rows = std::make_shared<StockLedgerTree::RunRows>(y.st, c, groups, server);
            r.runFed(StockLedgerTree::RunRows::Fields(),
                     std::make_shared<ReportBuilder::RowsOf<StockLedgerTree::RunRows>>(rows),
                     [rows](qsizetype n) { return rows->more(n); });
        };
        TimeReportSent(state, r, file, shown, send);
    });
}
BENCHMARK(BM_StockLedgerTreeFile)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);

// The same ledger's first page of 500 list rows, what the window shows before
// it makes the rest from the event loop.
void BM_StockLedgerTreeFirstPage(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        QList<long long> groups;
        for (long long g = 1; g <= 50; ++g)
            groups << g;
        qsizetype listed = 0;
        for (auto _ : state) {
            StockLedgerTree::ListPages pages(y.st, {.frDate = y.st.gdtFrDate, .toDate = y.st.gdtToDate}, groups,
                                             y.st.gcnDatWk->isServer());
            QList<StockLedgerTree::ListRow> rows;
            pages.more(500, rows);
            listed = rows.size();
        }
        state.counters["listed"] = double(listed);
    });
}
BENCHMARK(BM_StockLedgerTreeFirstPage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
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
            run = StockSql::replaceRun(*y.st.gcnDatWk, StockValuation::Table(), run, StockValuation::Rows(val));
            auto doc = YearData::FirstPage(y.st, QStringLiteral("\\RptStkVal.rpt"),
                                           ReportRun::Selection(StockValuation::Table(), run));
            rows = size_t(val.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["products"] = double(rows);
    });
}
BENCHMARK(BM_StockValuationReport)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The closing stock of the final accounts at the year's end: every product
// with stock valued at its last purchase rate, as the profit and loss
// account and the balance sheet take it.
void BM_FinalAccountsClosingStock(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        double value = 0;
        for (auto _ : state)
            value = mdlRptFun::GetStkVal(y.st, *y.st.gcnMst, *y.st.gcnYear, y.st.gdtToDate, 1, 0, 0, 1, 0, 0,
                                         QStringLiteral("CL"));
        state.counters["value"] = value;
    });
}
BENCHMARK(BM_FinalAccountsClosingStock)
    ->Arg(0)
    ->Arg(1)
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
            run = StockSql::replaceRun(*y.st.gcnDatWk, StockValuation::Table(), run, StockValuation::Rows(items));
            auto doc =
                YearData::FirstPage(y.st, QStringLiteral("\\RptStkVal.rpt"),
                                    ReportRun::Selection(StockValuation::Table(), run), MovingItems::SortField(c.kind));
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

// Every product of the 50 sub groups over the year; second argument 0 the
// quantities alone, 1 with the last purchase rate and the sales. Its first
// page waits for the whole run: the report and the list read the run back by
// main group, sub group and name, and which products it holds is known only
// once every product's closing stock and movement are. Those come for all
// products at once (over the whole year from the kept positions, else from
// one pass over the year's journal), so a first page's products would cost
// the same; and the report's definition totals each main and sub group,
// which the report engine's fed rows do not take.
void BM_StockMovementReport(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        StockMovement::Choice c;
        c.frDate = y.st.gdtFrDate;
        c.toDate = y.st.gdtToDate;
        for (long long g = 1; g <= 50; ++g)
            c.subGroups << g;
        c.withRate = state.range(1) == 1;
        c.salesQty = c.withRate;
        const QString file = c.withRate ? QStringLiteral("\\RptStkMntSalQty.rpt") : QStringLiteral("\\rptStkMnt.rpt");
        long long run = 0;
        size_t rows = 0;
        for (auto _ : state) {
            const QList<StockMovement::Row> mv = StockMovement::Build(y.st, c);
            run = StockSql::replaceRun(*y.st.gcnDatWk, StockMovement::Table(), run, StockMovement::Rows(mv));
            auto doc = YearData::FirstPage(y.st, file, ReportRun::Selection(StockMovement::Table(), run));
            rows = size_t(mv.size());
            benchmark::DoNotOptimize(doc);
        }
        state.counters["products"] = double(rows);
    });
}
BENCHMARK(BM_StockMovementReport)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The batch-wise stock summary of a run of a few batches and of many (its
// batches looked up in the year the rows come from): printed whole, and
// its first slice read as the preview shows it. Arguments: back end, batches.
long long PharmaStockRun(YearData::Year& y, long long batches)
{
    const long long run = batches;  // its rows' keys clear of every other run's
    Transaction tr(*y.st.gcnYear);
    y.st.gcnYear->execute(QStringLiteral("DELETE FROM TempTbl WHERE RunId = ?"), {run});
    y.st.gcnYear->execute(
        QStringLiteral("INSERT INTO TempTbl (TempId, PrdEntId, Opening, Received, Issued, BalQty, RunId, PrdId) "
                       "SELECT PrdEntId + ?, PrdEntId, 1, 2, 1, 2, ?, PrdId FROM PrdEnt WHERE PrdEntId <= ?"),
        {run * 100000, run, batches});
    tr.commit();
    return run;
}

void BM_PharmaStockPrint(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const long long run = PharmaStockRun(y, state.range(1));
        const QString selection = QStringLiteral("{TempTbl.RunId} = %1").arg(run);
        qsizetype pages = 0;
        for (auto _ : state) {
            ReportRequest r(y.st);
            r.setReportFileName(QStringLiteral("\\RptPhrmStk.rpt"));
            r.setSelectionFormula(selection);
            const std::shared_ptr<const ReportDocument> doc = r.build();
            pages = doc->pages.size();
        }
        state.counters["pages"] = double(pages);
    });
}
BENCHMARK(BM_PharmaStockPrint)
    ->ArgsProduct({{0, 1}, {20, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PharmaStockFirstSlice(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const long long run = PharmaStockRun(y, state.range(1));
        const QString selection = QStringLiteral("{TempTbl.RunId} = %1").arg(run);
        const std::optional<ReportDefinition> def = ReportDefinition::find(QStringLiteral("\\RptPhrmStk.rpt"));
        for (auto _ : state) {
            ReportBuilder::Reading reading(y.st, *def, selection, ReportBuilder::Reading::Taken::AsShown);
            reading.read(200);
            benchmark::DoNotOptimize(reading.rows()->size());
        }
    });
}
BENCHMARK(BM_PharmaStockFirstSlice)
    ->ArgsProduct({{0, 1}, {20, 5000}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
