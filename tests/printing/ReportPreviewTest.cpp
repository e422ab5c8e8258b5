// The preview window over a large report: the first page within a second,
// paging by keys, zoom, saving as PDF.
#include "core/FileStatement.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ReportBuilder.h"
#include "printing/ui/ReportPreview.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <ctime>
#include <functional>

namespace {

class ReportPreviewTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        ReportPreview::install();
        fillGodowns();
    }

    // Godowns 1 to 10000 in place of the seeded one.
    void fillGodowns()
    {
        Transaction tr(*st().gcnMst);
        st().gcnMst->exec(QStringLiteral("DELETE FROM GdnMst"));
        TestGodown(st()).id(1).locId(1).code(QStringLiteral("G1")).name(QStringLiteral("Godown 00001")).insert();
        // The others in one statement, as the first: a row a statement made
        // the server's run take seconds.
        st().gcnMst->execute(
            QStringLiteral("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnCode, GdnName) "
                           "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                           "SELECT n.i, g.NewId, g.LocId, 'G' || CAST(n.i AS TEXT), "
                           "'Godown ' || substr(CAST(100000 + n.i AS TEXT), 2) FROM n, GdnMst g WHERE g.GdnId = 1"));
        tr.commit();
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyTest::TearDown();
    }

    static ReportPreview* preview()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
                return p;
        return nullptr;
    }
};

TEST_P(ReportPreviewTest, TenThousandRowsShowTheirFirstPageWithinASecond)
{
    ReportRequest r(st());
    r.reset();
    r.SetReportWindow();
    r.setReportFileName(QStringLiteral("\\RptGdnMst.rpt"));
    r.setFormula(1, QStringLiteral("CompName= 'Test Pharma'"));
    // Processor time, not the clock: other tests running beside this one
    // on a small machine must not make it fail.
    const std::clock_t start = std::clock();
    r.run();
    ReportPreview* p = preview();
    ASSERT_NE(p, nullptr) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const QPixmap firstPage = p->picPage->grab();
    const qint64 ms = qint64(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    RecordProperty("first_page_ms", int(ms));
    EXPECT_LT(ms, 1000) << "first page after " << ms << " ms";
    EXPECT_GT(firstPage.width(), 400) << "the page fills the window's width";
    // The first page shows before the rest is read; the rest comes from the event loop.
    EXPECT_FALSE(p->document().pages.isWhole());
    EXPECT_LT(p->document().rowCount, 10000);
    for (int i = 0; i < 10000 && !p->document().pages.isWhole(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(p->document().pages.isWhole());
    p->picPage->grab();
    EXPECT_EQ(p->document().rowCount, 10000);
    EXPECT_EQ(p->lblPageCount->text(), QStringLiteral("of %1").arg(p->document().pageCount()));
    EXPECT_GT(p->document().pageCount(), 200);
    // Only the page shown is laid out; the last one follows when asked for.
    EXPECT_EQ(p->document().pages.laidOutCount(), 1);
    p->showPage(p->document().pageCount() - 1);
    EXPECT_EQ(p->document().pages.laidOutCount(), 1) << "laid out when painted";
    p->picPage->grab();
    EXPECT_TRUE(p->document().pages.isLaidOut(p->document().pageCount() - 1));
    EXPECT_EQ(p->document().pages.laidOutCount(), 2);
    EXPECT_TRUE(p->document().pageText(p->document().pageCount() - 1).contains(QStringLiteral("Godown 10000")));
}

TEST_P(ReportPreviewTest, PagingZoomAndPdf)
{
    ReportRequest r(st());
    r.reset();
    r.SetReportWindow();
    r.setReportFileName(QStringLiteral("\\RptGdnMst.rpt"));
    r.setSelectionFormula(QStringLiteral("{GdnMst.GdnId} <= 120"));
    r.run();
    ReportPreview* p = preview();
    ASSERT_NE(p, nullptr);
    QApplication::setActiveWindow(p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    const int pages = p->document().pageCount();
    ASSERT_EQ(pages, 3);
    EXPECT_EQ(p->currentPage(), 0);
    EXPECT_FALSE(p->cmdPrevious->isEnabled());

    QTest::keyClick(p, Qt::Key_PageDown);
    EXPECT_EQ(p->currentPage(), 1);
    EXPECT_EQ(p->txtPage->text(), QStringLiteral("2"));
    QTest::keyClick(p, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(p->currentPage(), 2);
    EXPECT_FALSE(p->cmdNext->isEnabled());
    QTest::keyClick(p, Qt::Key_PageDown);
    EXPECT_EQ(p->currentPage(), 2) << "no page after the last";
    QTest::keyClick(p, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(p->currentPage(), 0);
    p->txtPage->setFocus();
    p->txtPage->selectAll();
    QTest::keyClicks(p->txtPage, QStringLiteral("3"));
    QTest::keyClick(p->txtPage, Qt::Key_Return);
    EXPECT_EQ(p->currentPage(), 2);

    p->setZoom(1.0);
    const int at100 = p->picPage->width();
    p->cboZoom->setCurrentIndex(p->cboZoom->findText(QStringLiteral("200%")));
    Q_EMIT p->cboZoom->activated(p->cboZoom->currentIndex());
    EXPECT_NEAR(p->zoom(), 2.0, 1e-9);
    EXPECT_NEAR(p->picPage->width(), 2 * at100, 2);

    const QString pdf = QDir(st().dataFolder).filePath(QStringLiteral("preview.pdf"));
    ASSERT_TRUE(p->savePdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF-"));
}

// A grouped report with a look-up and a computed column, read a slice at a
// time: every page complete before the run is whole (the first of them
// above all) is that page of the whole run laid out at once, but for the
// page count; the whole report is the same, with its group and grand totals.
TEST_P(ReportPreviewTest, EarlyPagesOfAGrowingGroupedRunAreThoseOfTheWholeRun)
{
    st().gcnMst->exec(QStringLiteral("UPDATE GdnMst SET LocId = 1 + GdnId / 700"));
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Grouped"), QStringLiteral(R"(
title "Godowns by place"
data masters
from GdnMst
lookup masters GdnMst as Twin on Twin.GdnId = GdnMst.GdnId
order GdnMst.GdnId
group GdnMst.LocId header "Place {GdnMst.LocId}" footer "Place Total"
footer right "Page {Page} of {Pages}"
compute Half = GdnMst.GdnId / 2
column serial "Sr" width 6
column GdnMst.GdnCode "Code" width 8
column Twin.GdnName "Name" width 14
column GdnMst.GdnId "Id" width 8 right int sum
column Calc.Half "Half" width 12 amount sum
totals "Grand Total"
)"));
    // The look-up's condition sorts rows out after the look-up, slice by slice.
    const QString selection = QStringLiteral("{Twin.GdnCode} <> 'G4321'");
    ReportBuilder::Reading reading(st(), def, selection);
    ReportBuilder::Growing growing(def, reading.fields(), reading.types(), {}, reading.rows());
    const std::shared_ptr<ReportDocument> doc = growing.document();
    QList<QStringList> early;  // each slice's complete pages
    while (reading.read(777)) {
        growing.grown();
        QStringList pages;
        for (int p = 0; p < doc->pageCount(); ++p)
            pages << doc->pageText(p);
        early << pages;
    }
    growing.grown();
    ASSERT_GT(early.size(), 5);
    ASSERT_GE(early.first().size(), 1);

    const ReportDocument whole =
        ReportBuilder::layout(def, reading.fields(), reading.rows()->rows, {}, reading.types());
    EXPECT_EQ(whole.rowCount, 9999);
    EXPECT_GT(whole.pageCount(), 150);
    // The footer's page count, right-aligned, is what the early pages lack.
    const auto uncounted = [](QString page) {
        static const QRegularExpression count(QStringLiteral(" *(Page [0-9]+) of [0-9]+"));
        return page.replace(count, QStringLiteral("\\1"));
    };
    for (const QStringList& pages : std::as_const(early))
        for (int p = 0; p < pages.size(); ++p)
            ASSERT_EQ(uncounted(pages[p]), uncounted(whole.pageText(p))) << "page " << p + 1 << " of " << pages.size();

    growing.finish();
    EXPECT_EQ(doc->rowCount, 9999);
    EXPECT_EQ(doc->text(), whole.text());
    const QString last = whole.pageText(whole.pageCount() - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("Place Total"))) << last.toStdString();
    // 1 + ... + 10000 without 4321, and half of it.
    EXPECT_TRUE(last.contains(QStringLiteral("50000679"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("25000339.50"))) << last.toStdString();
    // The engine's whole run gives the same report.
    EXPECT_EQ(ReportBuilder::build(st(), def, selection, {}).text(), whole.text());
}

// A report still read on from the event loop while its own connection
// changes, drops and makes again the table it reads: no error, and the
// preview holds the rows as they were when it was asked for, as the whole
// run made before the change does. (The server reads them all at once.)
TEST_P(ReportPreviewTest, WritesOnTheConnectionOfAReportStillReadLeaveItsRowsAsAsked)
{
    const QString deleteHalf = QStringLiteral("DELETE FROM GdnMst WHERE GdnId > ?");
    const QString insertOne =
        QStringLiteral("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnCode, GdnName) VALUES (20001, 1, 1, 'N', 'New')");
    const struct Case {
        const char* name;
        std::function<void(Connection&)> change;
        int rowsNow;
    } cases[] = {
        {"a save deletes and inserts",
         [&](Connection& cn) {
             WriteTransaction tr(cn);
             cn.execute(deleteHalf, {5000});
             cn.execute(insertOne);
             tr.commit();
         },
         5001},
        {"the file's own statement deletes",
         [&](Connection& cn) {
             if (sqlite3* db = FileStatement::handle(cn)) {
                 FileStatement s(db, cn, deleteHalf, QStringLiteral("Delete"));
                 s.bind({2500});
                 s.run();
             } else
                 cn.execute(deleteHalf, {2500});
         },
         2500},
        {"the table is dropped and made again",
         [](Connection& cn) {
             cn.execRaw(QStringLiteral("CREATE TABLE GdnKeep AS SELECT * FROM GdnMst WHERE GdnId <= 100"));
             cn.execRaw(QStringLiteral("DROP TABLE GdnMst"));
             cn.execRaw(QStringLiteral("ALTER TABLE GdnKeep RENAME TO GdnMst"));
         },
         100},
    };
    ReportRequest r(st());
    r.reset();
    r.SetReportWindow();
    r.setReportFileName(QStringLiteral("\\RptGdnMst.rpt"));
    r.setFormula(1, QStringLiteral("CompName= 'Test Pharma'"));
    // In the order of the key the file's statement walks, so rows changed ahead of it would show.
    r.setSortField(0, QStringLiteral("+{GdnMst.GdnId}"));
    const QString whole = r.build()->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillGodowns();
        rec.clear();
        r.run();
        ReportPreview* p = preview();
        ASSERT_NE(p, nullptr) << rec.texts().join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(p->document().pages.isWhole());
        // A read beside it leaves it reading on.
        EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM GdnMst")).toInt(), 10000);
        c.change(*st().gcnMst);
        for (int i = 0; i < 10000 && !p->document().pages.isWhole(); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(p->document().pages.isWhole());
        EXPECT_EQ(rec.texts(), QStringList{});
        EXPECT_EQ(p->document().rowCount, 10000);
        EXPECT_EQ(p->document().text(), whole);
        // A report asked for now reads the rows as they are.
        EXPECT_EQ(r.build()->rowCount, c.rowsNow);
        p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(ReportPreviewTest);
