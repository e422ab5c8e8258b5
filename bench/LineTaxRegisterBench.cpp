// The line-wise tax register of the company year (see YearData.h): every
// sales line of the year with the columns of the default column options and
// the catalogue's line columns, the bill values on each bill's first line and
// the totals row, as the register window computes them.
// BM_LineTaxRegisterFirstPage opens the register's window on the year and
// stops once its first page shows (the rest would follow from the event loop).
// Argument 0 embedded, 1 the PostgreSQL server of KV_TEST_PGHOST.
#include "YearData.h"

#include "tax/LineTaxRegister.h"
#include "tax/ui/RptLvTaxDetail.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// The year's sales with the twelve line columns on.
LineTaxRegister::Params yearOfLines(YearData::Year& y)
{
    y.st.gcnYear->execute(
        QStringLiteral("UPDATE TaxDetails SET Qty = 1, FreeQty = 1, Unit = 1, Rate = 1, Disc1Val = 1, PrdCode = 1, "
                       "PrdName = 1, TaxType = 1, TaxPer = 1, TaxVal = 1, FTaxType = 1, FTaxVal = 1"));
    LineTaxRegister::Params p;
    p.FrDate = y.st.gdtFrDate;
    p.ToDate = y.st.gdtToDate;
    p.intOptType = 1;
    return p;
}

// KV_BENCH_LINETAX_KEEP names a file to keep the last run's rows in (the
// hidden text, the cells, the bold columns, a line a row), to compare
// builds byte for byte.
void keepRows(const LineTaxRegister::Result& r)
{
    QFile f;
    if (!YearData::openKeep(f, "KV_BENCH_LINETAX_KEEP"))
        return;
    for (qsizetype i = 0; i < r.rows.size(); ++i) {
        const LineTaxRegister::Row row = r.rows.at(i);
        QStringList bold;
        for (const int c : row.boldColumns)
            bold << QString::number(c);
        f.write((row.text + QLatin1Char('\t') + row.cells.join(QLatin1Char('\t')) + QLatin1Char('\t') +
                 bold.join(QLatin1Char(',')) + (row.bold ? QStringLiteral("\tB\n") : QStringLiteral("\n")))
                    .toUtf8());
    }
}

void BM_LineTaxRegisterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const LineTaxRegister::Params p = yearOfLines(y);
        LineTaxRegister::Result last;
        for (auto _ : state) {
            LineTaxRegister::Result r = LineTaxRegister::Run(y.st, p);
            benchmark::DoNotOptimize(r.rows.size());
            last = std::move(r);
        }
        state.counters["lines"] = double(last.lines);
        keepRows(last);
    });
}
BENCHMARK(BM_LineTaxRegisterYear)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_LineTaxRegisterFirstPage(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const LineTaxRegister::Params p = yearOfLines(y);
        int shown = 0;
        for (auto _ : state) {
            QPointer<RptLvTaxDetail> w = RptLvTaxDetail::Show(y.st, p);
            shown = w->lvwsales->topLevelItemCount();
            w->close();
            // The window goes with the rest of its run, unread.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.counters["rows"] = double(shown);
    });
}
BENCHMARK(BM_LineTaxRegisterFirstPage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
