// The preview window over a large report: the first page within a second,
// paging by keys, zoom, saving as PDF.
#include "core/FileStatement.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ReportBuilder.h"
#include "printing/ui/ReportPreview.h"
#include "support/SmallBatches.h"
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
#include <optional>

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

    // GdnMst made a view of the godowns whose row 5000 the database cannot
    // make: the server divides by zero, the file overflows a whole number.
    // The server counts the rows it has made (made()), long ones, more than
    // the connection holds on their way.
    void godownsFailingAt5000()
    {
        Connection& cn = *st().gcnMst;
        const bool server = GetParam() == BackEnd::Server;
        cn.execRaw(QStringLiteral("ALTER TABLE GdnMst RENAME TO GdnAll"));
        if (server) {
            cn.execRaw(QStringLiteral("CREATE SEQUENCE GdnMade"));
            // Said to be stable, so that the view stays its table read by its key.
            cn.execRaw(QStringLiteral("CREATE FUNCTION GdnCount() RETURNS bigint LANGUAGE plpgsql STABLE AS "
                                      "$$ BEGIN RETURN nextval('GdnMade'); END $$"));
        }
        cn.execRaw(QStringLiteral("CREATE VIEW GdnMst AS SELECT GdnId, NewId, LocId, GdnCode, ") +
                   (server ? QStringLiteral("rpad(GdnName, 400) || left(CAST(GdnCount() + 1 / (GdnId - 5000) "
                                            "AS text), 0)")
                           : QStringLiteral("GdnName || substr(abs(CASE WHEN GdnId = 5000 THEN "
                                            "-9223372036854775807 - 1 ELSE 0 END), 1, 0)")) +
                   QStringLiteral(" AS GdnName FROM GdnAll"));
    }
    // The server's settings a read may change for itself are back as they were.
    void expectSettingsAsBefore()
    {
        if (GetParam() == BackEnd::Server)
            EXPECT_EQ(st().gcnMst
                          ->value(QStringLiteral("SELECT string_agg(name || ' ' || setting, ', ') FROM pg_settings "
                                                 "WHERE name IN ('enable_sort', 'jit') AND setting <> reset_val"))
                          .toString()
                          .toStdString(),
                      "");
    }
    // The rows the server has made since the last call, seen from a
    // connection of its own.
    long long made()
    {
        const ConnectionPtr beside = Connection::openPostgres(st().server, st().gcnMst->name(), false);
        const long long n = beside->value(QStringLiteral("SELECT last_value FROM GdnMade")).toLongLong();
        beside->execRaw(QStringLiteral("SELECT setval('GdnMade', 1, false)"));
        beside->close();
        return n;
    }

    // The godowns with their location's account, looked up on the rows' own
    // connection; `more` adds a column.
    static ReportDefinition godownsAndTheirAccount(const QString& more)
    {
        return ReportDefinition::parse(QStringLiteral("Accounts"), QStringLiteral(R"(
title "Godowns and an account"
data masters
from GdnMst
lookup masters ActMst on ActMst.ActId = GdnMst.LocId
order GdnMst.GdnId
column GdnMst.GdnCode "Code" width 8
%1
column ActMst.ActName "Account" width 14
)")
                                                                       .arg(more));
    }
    // A thousand rows read in slices each name the first account, and on the
    // server the run has made only some of its rows.
    void expectAThousandRowsNamingTheFirstAccount(const ReportDefinition& def, ReportBuilder::Reading::Taken taken,
                                                  int slice)
    {
        const QString account =
            mst().value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"), {1}).toString();
        ASSERT_FALSE(account.isEmpty());
        if (GetParam() == BackEnd::Server)
            made();
        {
            ReportBuilder::Reading reading(st(), def, {}, taken);
            for (int read = 0; read < 1000; read += slice)
                ASSERT_TRUE(reading.read(slice));
            const int name = int(reading.fields().indexOf(QStringLiteral("ActMst.ActName")));
            ASSERT_GE(name, 0);
            const auto rows = reading.rows();
            ASSERT_EQ(rows->size(), 1000);
            for (qsizetype r = 0; r < rows->size(); ++r)
                ASSERT_EQ(rows->value(r, name).toString(), account) << "row " << r;
        }
        if (GetParam() == BackEnd::Server)
            EXPECT_LT(made(), 4000);
    }

    // The footer's page count, right-aligned, is what the early pages lack.
    static QString uncounted(QString page)
    {
        static const QRegularExpression count(QStringLiteral(" *(Page [0-9]+) of [0-9]+"));
        return page.replace(count, QStringLiteral("\\1"));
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
// run made before the change does.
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

// The godowns with a computed value and no look-up on the rows' own
// connection: on the server nothing but the test's own steps runs on it
// between the slices.
ReportDefinition godownsWithHalves()
{
    return ReportDefinition::parse(QStringLiteral("Halves"), QStringLiteral(R"(
title "Godowns and halves"
data masters
from GdnMst
order GdnMst.GdnId
footer right "Page {Page} of {Pages}"
compute Half = GdnMst.GdnId / 2
column GdnMst.GdnCode "Code" width 8
column GdnMst.GdnName "Name" width 14
column GdnMst.GdnId "Id" width 8 right int sum
column Calc.Half "Half" width 12 amount sum
totals "Grand Total"
)"));
}

// A run read on a slice at a time gives first the whole run's first rows,
// then, whatever ran on its connection between two slices (a read, a long
// read, a save), the whole run's rows as they were when it was asked for.
TEST_P(ReportPreviewTest, ARunReadAsItsPagesNeedIsTheWholeRunWhateverRunsBetweenItsSlices)
{
    const ReportDefinition def = godownsWithHalves();
    Connection& cn = *st().gcnMst;
    const ReportDocument whole = ReportBuilder::build(st(), def, {}, {});
    ASSERT_EQ(whole.rowCount, 10000);
    QList<QVariantList> wholeRows;
    {
        ReportBuilder::Reading all(st(), def, {});
        while (all.read(100000)) {
        }
        wholeRows = all.rows()->lists();
    }
    ASSERT_EQ(wholeRows.size(), 10000);
    const struct Case {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        // The save last: the others leave the rows as they are.
        {"nothing", [] {}},
        {"a read", [&] { EXPECT_EQ(cn.value(QStringLiteral("SELECT count(*) FROM GdnMst")).toInt(), 10000); }},
        {"a long read",
         [&] {
             long long sum = 0;
             FileStatement::eachRow(cn, QStringLiteral("SELECT GdnId FROM GdnMst WHERE GdnId > ?"), {9000},
                                    QStringLiteral("Sum"), [&](const auto& r) { sum += r.whole(0); });
             EXPECT_EQ(sum, 9500500);
         }},
        {"a save",
         [&] {
             WriteTransaction tr(cn);
             cn.execute(QStringLiteral("DELETE FROM GdnMst WHERE GdnId > ?"), {5000});
             tr.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportBuilder::Reading reading(st(), def, {}, ReportBuilder::Reading::Taken::AsShown);
        ReportBuilder::Growing growing(def, reading.fields(), reading.types(), {}, reading.rows());
        const std::shared_ptr<ReportDocument> doc = growing.document();
        ASSERT_TRUE(reading.read(700));
        growing.grown();
        ASSERT_EQ(reading.rows()->size(), 700);
        EXPECT_EQ(reading.rows()->lists(), wholeRows.mid(0, 700));
        ASSERT_GE(doc->pageCount(), 1);
        EXPECT_EQ(uncounted(doc->pageText(0)), uncounted(whole.pageText(0)));
        c.between();
        // A statement beside it meets the connection's settings as they were.
        expectSettingsAsBefore();
        while (reading.read(1500))
            growing.grown();
        growing.grown();
        growing.finish();
        EXPECT_EQ(reading.rows()->lists(), wholeRows);
        EXPECT_EQ(doc->text(), whole.text());
    }
}

// A failure of the database after the first rows (a value of row 5000 it
// cannot make) fails the run with the database's words: the print's whole
// build fails, and a run read a slice at a time gives its first slices, then
// the failure, its failed slice kept out of its rows.
TEST_P(ReportPreviewTest, AFailureAfterTheFirstRowsFailsTheRunWithTheDatabasesWords)
{
    Connection& cn = *st().gcnMst;
    const bool server = GetParam() == BackEnd::Server;
    godownsFailingAt5000();
    const QString words = server ? QStringLiteral("division by zero") : QStringLiteral("integer overflow");
    const ReportDefinition def = godownsWithHalves();
    try {
        ReportBuilder::build(st(), def, {}, {});
        ADD_FAILURE() << "built whole";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.printingText().contains(words)) << e.printingText().toStdString();
        EXPECT_TRUE(e.printingText().contains(QStringLiteral("Report Halves"))) << e.printingText().toStdString();
    }
    if (server)
        made();  // the build's
    ReportBuilder::Reading reading(st(), def, {}, ReportBuilder::Reading::Taken::AsShown);
    ASSERT_TRUE(reading.read(500));
    ASSERT_EQ(reading.rows()->size(), 500);
    EXPECT_EQ(reading.rows()->value(499, 0), QVariant(QStringLiteral("G500")));
    if (server) {
        // The rest waits to be asked for: the server made only the first rows.
        const long long n = made();
        EXPECT_GE(n, 500);
        EXPECT_LT(n, 3000);
    }
    try {
        while (reading.read(1000)) {
        }
        ADD_FAILURE() << "read to the end: " << reading.rows()->size() << " rows";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.printingText().contains(words)) << e.printingText().toStdString();
    }
    EXPECT_LT(reading.rows()->size(), 5000);
    EXPECT_EQ(reading.rows()->size() % 1000, 500) << "only whole slices";
    EXPECT_FALSE(reading.read(1000));
    expectSettingsAsBefore();
    // The connection serves the next statement.
    EXPECT_EQ(cn.value(QStringLiteral("SELECT count(*) FROM GdnAll")).toInt(), 10000);
}

// A run left after its first slice (the preview closed) lets the server
// stop making the rest; inside a save's transaction the rest is read off to
// its end instead (a stop would fail the save). Either way the connection
// serves the next statement.
TEST_P(ReportPreviewTest, ARunLeftEarlyLetsTheServerStopMakingTheRest)
{
    godownsFailingAt5000();
    const bool server = GetParam() == BackEnd::Server;
    Connection& cn = *st().gcnMst;
    for (const bool inSave : {false, true}) {
        SCOPED_TRACE(inSave ? "inside a save" : "alone");
        std::optional<WriteTransaction> tr;
        if (inSave)
            tr.emplace(cn);
        {
            ReportBuilder::Reading reading(st(), godownsWithHalves(), QStringLiteral("{GdnMst.GdnId} < 4000"),
                                           ReportBuilder::Reading::Taken::AsShown);
            ASSERT_TRUE(reading.read(500));
        }
        if (server) {
            const long long n = made();
            if (inSave)
                EXPECT_EQ(n, 3999);
            else
                EXPECT_LT(n, 3000);
        }
        expectSettingsAsBefore();
        EXPECT_EQ(cn.value(QStringLiteral("SELECT count(*) FROM GdnAll")).toInt(), 10000);
        if (tr) {
            cn.execute(QStringLiteral("DELETE FROM GdnAll WHERE GdnId > ?"), {9000});
            tr->commit();
            EXPECT_EQ(cn.value(QStringLiteral("SELECT count(*) FROM GdnAll")).toInt(), 9000);
        }
    }
}

// On the server a run shown as it is read, which the server would sort
// whole before its first row, is planned for its first rows: left after
// its first slice, the server has made only some of its rows. The same run
// taken whole (a print) keeps the sorted plan, every row made before the
// first. Either way the settings end with the read.
TEST_P(ReportPreviewTest, ARunShownAsItIsReadIsPlannedForItsFirstRows)
{
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "the server's plans";
    godownsFailingAt5000();
    using Taken = ReportBuilder::Reading::Taken;
    for (const Taken taken : {Taken::Whole, Taken::AsShown}) {
        SCOPED_TRACE(taken == Taken::Whole ? "whole" : "shown");
        made();
        {
            ReportBuilder::Reading reading(st(), godownsWithHalves(), QStringLiteral("{GdnMst.GdnId} < 4000"), taken);
            ASSERT_TRUE(reading.read(500));
            EXPECT_EQ(reading.rows()->value(499, 0), QVariant(QStringLiteral("G500")));
        }
        const long long n = made();
        if (taken == Taken::Whole)
            EXPECT_EQ(n, 3999);
        else
            EXPECT_LT(n, 3000);
        expectSettingsAsBefore();
    }
}

// A looked-up table on the connection the rows come over: its values join
// the rows, and the first slice does not take the rest of the run in (the
// server has made only some of its rows, and none that fails).
TEST_P(ReportPreviewTest, ALookUpOnTheRowsOwnConnectionLeavesTheRestOfTheRunToBeRead)
{
    godownsFailingAt5000();
    expectAThousandRowsNamingTheFirstAccount(
        godownsAndTheirAccount(QStringLiteral("column GdnMst.GdnName \"Name\" width 14")),
        ReportBuilder::Reading::Taken::AsShown, 500);
}

// A short run, shown or taken whole, looks up only the keys its rows meet:
// it does not read the look-up's table whole (its row 5000 cannot be made).
// A long run taken whole on the server leaves the rest of its rows to be
// read as its look-up is read.
TEST_P(ReportPreviewTest, AShortRunLooksUpOnlyTheKeysItMeets)
{
    godownsFailingAt5000();
    const ReportDefinition accounts = ReportDefinition::parse(QStringLiteral("Accounts"), QStringLiteral(R"(
title "Accounts and a godown"
data masters
from ActMst
lookup masters GdnMst on GdnMst.GdnId = ActMst.ActId
order ActMst.ActId
column ActMst.ActName "Account" width 14
column GdnMst.GdnName "Godown" width 14
)"));
    const long long count = mst().value(QStringLiteral("SELECT count(*) FROM ActMst")).toLongLong();
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 256);
    ASSERT_LT(mst().value(QStringLiteral("SELECT max(ActId) FROM ActMst")).toLongLong(), 5000);
    for (const auto taken : {ReportBuilder::Reading::Taken::Whole, ReportBuilder::Reading::Taken::AsShown}) {
        SCOPED_TRACE(taken == ReportBuilder::Reading::Taken::Whole ? "whole" : "shown");
        ReportBuilder::Reading reading(st(), accounts, {}, taken);
        EXPECT_FALSE(reading.read(500));
        EXPECT_TRUE(reading.isWhole());
        const int id = int(reading.fields().indexOf(QStringLiteral("ActMst.ActId")));
        const int name = int(reading.fields().indexOf(QStringLiteral("GdnMst.GdnName")));
        ASSERT_GE(id, 0);
        ASSERT_GE(name, 0);
        const auto rows = reading.rows();
        ASSERT_EQ(rows->size(), count);
        for (qsizetype r = 0; r < rows->size(); ++r) {
            const long long key = rows->value(r, id).toLongLong();
            const QString godown = rows->value(r, name).toString().trimmed();
            EXPECT_EQ(godown, key <= 10000 && key > 0 ? QStringLiteral("Godown %1").arg(key, 5, 10, QLatin1Char('0'))
                                                      : QString())
                << "row " << r;
        }
    }
    // Printed, without the godowns' names that the whole run's plan would
    // make for every godown.
    expectAThousandRowsNamingTheFirstAccount(godownsAndTheirAccount({}), ReportBuilder::Reading::Taken::Whole, 250);
}

// A slice whose rows meet many keys of a look-up (a year's products, one
// query a slice on the server) gives each row its own key's values.
TEST_P(ReportPreviewTest, ASliceMeetingManyKeysOfALookUpGivesEachRowItsOwn)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Twins"), QStringLiteral(R"(
title "Godowns and their twins"
data masters
from GdnMst
lookup masters GdnMst as Twin on Twin.GdnId = GdnMst.GdnId
order GdnMst.GdnId
column GdnMst.GdnCode "Code" width 8
column Twin.GdnCode "Twin" width 8
)"));
    // The run's rows in one batch: its keys are looked up, its look-up's table is not read whole.
    const SmallBatches batches(2000);
    ReportBuilder::Reading reading(st(), def, QStringLiteral("{GdnMst.GdnId} <= 1000"));
    EXPECT_FALSE(reading.read(5000));
    const int code = int(reading.fields().indexOf(QStringLiteral("GdnMst.GdnCode")));
    const int twin = int(reading.fields().indexOf(QStringLiteral("Twin.GdnCode")));
    ASSERT_GE(code, 0);
    ASSERT_GE(twin, 0);
    const auto rows = reading.rows();
    ASSERT_EQ(rows->size(), 1000);
    for (qsizetype r = 0; r < rows->size(); ++r) {
        EXPECT_EQ(rows->value(r, code).toString(), QStringLiteral("G%1").arg(r + 1)) << "row " << r;
        EXPECT_EQ(rows->value(r, twin).toString(), rows->value(r, code).toString()) << "row " << r;
    }
}

// Godowns ordered by location, then by id, on a location index: the
// server's index gives the locations in order and the godowns of a location
// as they lie in the table (the odd ones moved to its end by an update, one
// location null), yet the rows come by location and id however the run is
// read in slices: each slice ends with a location whole.
TEST_P(ReportPreviewTest, RowsEqualOnTheIndexedOrderComeInTheRestOfTheOrder)
{
    Connection& cn = *st().gcnMst;
    cn.execRaw(QStringLiteral("UPDATE GdnMst SET LocId = CASE WHEN GdnId / 100 = 7 THEN NULL ELSE GdnId / 100 END"));
    cn.execRaw(QStringLiteral("UPDATE GdnMst SET GdnName = GdnName WHERE GdnId % 2 = 1"));
    if (GetParam() == BackEnd::Server)
        cn.execRaw(QStringLiteral("ANALYZE GdnMst"));
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("ByLocation"), QStringLiteral(R"(
title "Godowns by location"
data masters
from GdnMst
order GdnMst.LocId GdnMst.GdnId
column GdnMst.GdnCode "Code" width 8
column GdnMst.LocId "Location" width 8
)"));
    const bool server = GetParam() == BackEnd::Server;
    QList<int> expected, none;
    for (int id = 700; id < 800; ++id)
        none << id;
    if (!server)
        expected << none;  // a null first on the file, last on the server
    for (int loc = 0; loc <= 100; ++loc)
        if (loc != 7)
            for (int id = qMax(1, loc * 100); id < qMin(10001, loc * 100 + 100); ++id)
                expected << id;
    if (server)
        expected << none;
    for (const int slice : {7, 100, 20000}) {
        const SmallBatches batches(64);
        ReportBuilder::Reading reading(st(), def, {}, ReportBuilder::Reading::Taken::AsShown);
        const int code = int(reading.fields().indexOf(QStringLiteral("GdnMst.GdnCode")));
        const int loc = int(reading.fields().indexOf(QStringLiteral("GdnMst.LocId")));
        ASSERT_GE(code, 0);
        ASSERT_GE(loc, 0);
        qsizetype before = 0;
        for (bool more = true; more;) {
            more = reading.read(slice);
            const auto rows = reading.rows();
            ASSERT_GE(rows->size() - before, more ? slice : 0) << "slice " << slice;
            if (server && before > 0 && rows->size() > before)
                ASSERT_NE(rows->value(before, loc), rows->value(before - 1, loc))
                    << "slice " << slice << " ended inside a location";
            before = rows->size();
        }
        const auto rows = reading.rows();
        ASSERT_EQ(rows->size(), expected.size()) << "slice " << slice;
        for (qsizetype r = 0; r < rows->size(); ++r)
            ASSERT_EQ(rows->value(r, code).toString(), QStringLiteral("G%1").arg(expected.at(r)))
                << "slice " << slice << " row " << r;
    }
}

// A company closed under a run still read ends the reading where it is,
// with the rows read so far.
TEST_P(ReportPreviewTest, ACompanyClosedUnderARunEndsItsReading)
{
    const ReportDefinition def = godownsWithHalves();
    ReportBuilder::Reading reading(st(), def, {});
    ASSERT_TRUE(reading.read(300));
    const QList<QVariantList> first = reading.rows()->lists();
    st().closeCompany();
    EXPECT_FALSE(reading.read(300));
    EXPECT_TRUE(reading.isWhole());
    EXPECT_EQ(reading.rows()->lists(), first);
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(ReportPreviewTest);
