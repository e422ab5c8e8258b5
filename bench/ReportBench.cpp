// Report engine over 10,000 rows: read, lay out and paint the first page, as
// the preview does before it shows anything.
#include "core/Schema.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportOutput.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_ReportFirstPage(benchmark::State& state)
{
    QTemporaryDir dir;
    AppState st;
    st.gintNewId = 1;
    st.gcnMst = Connection::openSqlite(dir.filePath(QStringLiteral("M1.sdb")));
    Schema::Context ctx;
    ctx.newId = 1;
    Schema::update(*st.gcnMst, Schema::definition(QStringLiteral("masters")), ctx);
    const int rows = static_cast<int>(state.range(0));
    {
        Transaction tr(*st.gcnMst);
        st.gcnMst->exec(QStringLiteral("DELETE FROM GdnMst"));  // the seeded godown
        for (int i = 1; i <= rows; ++i)
            st.gcnMst->exec(
                QStringLiteral("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnCode, GdnName) VALUES (?, 1, 1, ?, ?)"),
                {i, QStringLiteral("G%1").arg(i), QStringLiteral("Godown %1").arg(i, 6, 10, QLatin1Char('0'))});
        tr.commit();
    }
    const auto def = ReportDefinition::find(QStringLiteral("\\RptGdnMst.rpt"));
    const ReportBuilder::Formulas formulas{{QStringLiteral("compname"), QStringLiteral("Test Pharma")}};
    // Text needs fonts, and fonts a GUI application; without one only the
    // reading and layout are timed.
    const bool paint = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (!paint)
        state.SetLabel("layout only (no QGuiApplication)");
    QImage page(QSize(1240, 1754), QImage::Format_RGB32);
    for (auto _ : state) {
        const ReportDocument doc = ReportBuilder::build(st, *def, {}, formulas);
        if (paint) {
            page.fill(Qt::white);
            QPainter p(&page);
            p.scale(1240 / doc.pageSize.width(), 1240 / doc.pageSize.width());
            p.translate(doc.margin, doc.margin);
            ReportOutput::paintPage(p, doc, 0);
        }
        benchmark::DoNotOptimize(doc.pages.size());
    }
    st.closeAll();
}
BENCHMARK(BM_ReportFirstPage)->Arg(10000)->Unit(benchmark::kMillisecond);
