// The product import of a product-list workbook of 20,000 products into an
// empty company on the embedded back end: the workbook written once with the
// program's own workbook writer (an .xlsx from the daily stock sheet's
// template; the reader tells the kind by content), then each run read and
// imported into a fresh company (name parts, groups, units, products and
// their rates of the day, one transaction).
#include "SyntheticData.h"
#include "exchange/ProductImport.h"

#include "core/Workbook.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace ImportBench {

constexpr int kProducts = 20000;
constexpr int kFirstRow = 11;  // the template's own rows stay above

// Columns A to S of row i: 200 sub groups under 20 main groups, four units,
// a second name part on every other product.
QStringList productRow(int i)
{
    const QString n = QString::number(i);
    return {QStringLiteral("C") + n,
            QStringLiteral("PRODUCT ") + n,
            i % 2 == 0 ? QStringLiteral("%1MG").arg(50 * (1 + i % 10)) : QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("details of ") + n,
            QStringLiteral("SUB GROUP %1").arg(i % 200),
            QStringLiteral("MAIN GROUP %1").arg(i % 20),
            QStringList{"Nos", "Strip", "Box", "Bottle"}.at(i % 4),
            QStringLiteral("89%1").arg(i, 8, 10, QLatin1Char('0')),
            QString::number(10 + i % 90),
            QString::number(9 + i % 90),
            QString::number(8 + i % 90),
            QString::number(7 + i % 90),
            QStringLiteral("12"),
            QStringLiteral("6"),
            QStringLiteral("12"),
            QStringLiteral("M")};
}

// The workbook, written once for the program's run; empty on failure.
const QString& workbook(std::string& error)
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    Workbook::Template t;
    if (!t.open(QStringLiteral(":/templates/DSR.XLSX")) || !t.selectSheet(1)) {
        error = t.error().toStdString();
        return path;
    }
    for (int i = 0; i < kProducts; ++i) {
        const QStringList r = productRow(i + 1);
        for (int c = 0; c < r.size(); ++c)
            t.setText(Workbook::ColumnName(c) + QString::number(kFirstRow + i), r.at(c));
    }
    const QString file = dir.filePath(QStringLiteral("Product List.xlsx"));
    if (!t.saveAs(file)) {
        error = t.error().toStdString();
        return path;
    }
    path = file;
    return path;
}

void BM_ImportProducts20000(benchmark::State& state)
{
    std::string error;
    const QString path = workbook(error);
    if (path.isEmpty()) {
        state.SkipWithError(("workbook not written: " + error).c_str());
        return;
    }
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<SyntheticData::FreshCompany>();
        state.ResumeTiming();
        ProductImport::ProductParams p;
        p.path = path;
        p.firstRow = kFirstRow;
        p.lastRow = kFirstRow + kProducts - 1;
        p.rateDate = QDate(2026, 4, 1);
        const ProductImport::Result r = ProductImport::ImportProductsWithGroups(fresh->st, p);
        if (!r.ok) {
            state.SkipWithError(r.box.text.toStdString().c_str());
            break;
        }
        added = r.added;
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["products"] = added;
}
BENCHMARK(BM_ImportProducts20000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace ImportBench
