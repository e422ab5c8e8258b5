// The request as the report windows make it: report file names, formulas,
// destinations (preview, printer, PDF, text and document files) and the
// messages of a run that fails.
#include "printing/PrintingTestSupport.h"
#include "printing/ReportOutput.h"
#include "printing/ReportRequest.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Runs report requests against a seeded company database with a recording callback in place of the
// real presenter. SetUp installs the callback, prepare() sets a request up, and run() or
// runAndReport() then leaves the document, destination and window options of a screen or printer
// run in the three shown fields. Runs to a file are checked through read() and the message
// recorder instead. TearDown puts back the presenter that was there before.
class ReportRequestTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The return of a skipped base SetUp leaves just that function, so the skip has to be
        // tested here before anything else is set up.
        if (IsSkipped())
            return;
        // setPresenter hands back the presenter it replaces, which is kept for TearDown. The
        // callback captures this fixture's address, so it must not stay installed once the fixture
        // is gone.
        m_previous =
            ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
                shown = doc;
                shownTo = r.destination();
                shownOptions = r.windowOptions();
            });
    }
    void TearDown() override
    {
        ReportRequest::setPresenter(std::move(m_previous));
        CompanyTest::TearDown();
    }

    void addGodowns(int n)
    {
        // The delete and the inserts share one transaction. With the seeded row gone the table
        // holds exactly the ids 1 to n, which the tests rely on when they expect a row count of 3
        // after addGodowns(3).
        Transaction tr(*st().gcnMst);
        st().gcnMst->exec(QStringLiteral("DELETE FROM GdnMst"));  // the seeded godown
        // The number in the name is padded to three digits, 2 giving "Godown 002" and 100 giving
        // "Godown 100", so sorting by name and by number agree up to 999. The code is not padded:
        // G1, G100.
        for (int i = 1; i <= n; ++i)
            TestGodown(st())
                .id(i)
                .locId(1)
                .code(QStringLiteral("G%1").arg(i))
                .name(QStringLiteral("Godown %1").arg(i, 3, 10, QLatin1Char('0')))
                .insert();
        tr.commit();
    }

    // As the master-list dialogs set it.
    void prepare(ReportRequest& r, const QString& file)
    {
        // The reset comes first because a request may be prepared again after a run; settings made
        // before it would be lost.
        r.reset();
        r.SetReportWindow();
        r.setWindowState(ReportRequest::Maximised);
        r.setReportFileName(file);
        r.setPassword(QStringLiteral("\nsecret"));
        // A formula is passed as one string, the name, an equals sign and a quoted text, under a
        // numbered slot. The texts of slots 1 and 2 are looked for on the printed page later.
        r.setFormula(1, QStringLiteral("CompName= 'Test Pharma'"));
        r.setFormula(2, QStringLiteral("CompAdd1= 'Station Road'"));
        r.setDataFile(0, st().gstrMstDb);
    }

    static QByteArray read(const QString& path)
    {
        // A file that cannot be opened reads as empty, so a check on its first bytes fails instead
        // of crashing.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::shared_ptr<const ReportDocument> shown;
    // Starts as File, a value the presenter test never expects, so a callback that did not run
    // cannot pass for a screen or printer run.
    ReportRequest::Destination shownTo = ReportRequest::Destination::File;
    ReportWindowOptions shownOptions;

private:
    ReportRequest::Presenter m_previous;
};

// Tests that touch no database run once.
using ReportRequestOnceTest = ReportRequestTest;

TEST_P(ReportRequestOnceTest, AnUnknownReportFileNameGivesAClearMessage)
{
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptNoSuch.rpt"));
    // The expected path lies in the install folder, without the leading backslash of the name that
    // was set, and with the platform's separators.
    const QString path = QDir::toNativeSeparators(QDir(st().installFolder).filePath(QStringLiteral("RptNoSuch.rpt")));
    // run() throws the error to its caller; FAIL() is reached when nothing is thrown. The same
    // request then goes through runAndReport(), which returns false and shows the error's text in
    // one box.
    try {
        r.run();
        FAIL() << "ran an unknown report";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), ReportError::FileMissing);
        EXPECT_EQ(e.printingText(), QStringLiteral("Following file is missing.\n\n") + path);
    }
    EXPECT_FALSE(r.runAndReport());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Following file is missing.\n\n") + path);
    EXPECT_EQ(shown, nullptr);
}

TEST_P(ReportRequestOnceTest, NoReportFileAtAll)
{
    ReportRequest r(st());
    prepare(r, QString());
    EXPECT_FALSE(r.runAndReport());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Printing) No report file was given. 20504 Report engine")});
}

TEST_P(ReportRequestTest, AFormulaWeCannotReadIsShownNotAnEmptyReport)
{
    addGodowns(3);
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    r.setDestination(ReportRequest::Destination::File);
    r.setPrintFileName(QStringLiteral("bad.txt"));
    r.setSelectionFormula(QStringLiteral("{GdnMst.GdnId} = = 1"));
    EXPECT_FALSE(r.runAndReport());
    // The position counts from one: the field with its braces fills characters 1 to 14, the first
    // '=' is character 16 and the second, where a value should stand, is 18.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                               "(Printing) Error in selection formula \"{GdnMst.GdnId} = = 1\": expected a field "
                               "or a value but found '=' at character 18. 20515 Report engine")});
    // The formula error must come before any output, so not even an empty file may be left in the
    // data folder.
    EXPECT_FALSE(QFile::exists(QDir(st().dataFolder).filePath(QStringLiteral("bad.txt"))));
}

TEST_P(ReportRequestTest, ScreenAndPrinterGoToThePresenterWithTheWindowSettings)
{
    addGodowns(2);
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    // The destination is given as a number here, 0 for the window and 1 for the printer, unlike
    // the enum used for files.
    r.setDestination(0);
    r.run();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Window);
    EXPECT_TRUE(shownOptions.maximised);
    EXPECT_TRUE(shownOptions.showPrint && shownOptions.showExport && shownOptions.showZoom &&
                shownOptions.showNavigation);
    EXPECT_EQ(shown->title, QStringLiteral("Godown Master"));
    const QString page = shown->pageText(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Test Pharma")));
    EXPECT_TRUE(page.contains(QStringLiteral("Station Road")));
    EXPECT_TRUE(page.contains(QStringLiteral("Godown 002")));

    // Cleared so that the next check proves the second run reached the presenter, rather than
    // finding the first run's document. The other settings stay, as the request is not reset.
    shown.reset();
    r.setDestination(1);
    r.run();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Printer);
}

TEST_P(ReportRequestTest, ResetDropsThePreviousRun)
{
    addGodowns(3);
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    r.setSelectionFormula(QStringLiteral("{GdnMst.GdnId} = 2"));
    // This title formula replaces the report's own "Godown Master", and the selection leaves one
    // of three rows. The second prepare() sets neither, so both values must fall back: 3 rows and
    // the report's own title.
    r.setFormula(7, QStringLiteral("RptTitle= 'Only one'"));
    r.run();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_EQ(shown->title, QStringLiteral("Only one"));
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    r.run();
    EXPECT_EQ(shown->rowCount, 3);
    EXPECT_EQ(shown->title, QStringLiteral("Godown Master"));
}

TEST_P(ReportRequestTest, PdfFileIsAValidPdfWithOnePageForEveryLaidOutPage)
{
    addGodowns(100);
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    r.setDestination(ReportRequest::Destination::File);
    r.setPrintFileName(QStringLiteral("godowns.pdf"));
    ASSERT_TRUE(r.runAndReport()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The print file name had no folder, so the file is looked for in the data folder.
    const QByteArray pdf = read(QDir(st().dataFolder).filePath(QStringLiteral("godowns.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // Counts the page objects in the raw bytes. The lookahead leaves out "/Pages", the node that
    // groups them, which would otherwise add to the count. Latin-1 turns each byte into one
    // character, so binary parts do no harm.
    const int pages = int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(r.build()->pageCount(), 3);
}

TEST_P(ReportRequestTest, PagesRepeatTheirHeadersAndCountThemselves)
{
    addGodowns(100);
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    const auto doc = r.build();
    ASSERT_EQ(doc->pageCount(), 3);
    // Counts detail lines over all pages, so a row lost or printed twice at a page break shows up
    // as a total other than 100.
    int rows = 0;
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = doc->pageText(p).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QStringLiteral("Sr. No. Code                 Godown Name"))) << "page " << p + 1;
        EXPECT_TRUE(doc->pageText(p).contains(QStringLiteral("Page %1 of 3").arg(p + 1))) << "page " << p + 1;
        for (const ReportLine& l : doc->pages[p].lines)
            if (l.kind == ReportLine::Kind::Detail) {
                ++rows;
                // A detail line must end at least 34 units above the bottom of the body, the room
                // the footer needs.
                EXPECT_LE(l.y + l.height, doc->bodySize().height() - 34) << "a line runs into the footer";
            }
    }
    EXPECT_EQ(rows, 100);
    EXPECT_TRUE(doc->pageText(2).contains(QStringLiteral("    100 G100                 Godown 100")));
}

TEST_P(ReportRequestTest, TextAndDocumentFiles)
{
    addGodowns(100);
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    r.setDestination(ReportRequest::Destination::File);
    r.setPrintFileName(QStringLiteral("godowns.txt"));
    r.run();
    const QString text = QString::fromUtf8(read(QDir(st().dataFolder).filePath(QStringLiteral("godowns.txt"))));
    // Form feeds stand between pages and not after the last one: the 3 pages of 100 godowns give
    // 2. The page commands of the document file below follow the same count.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("      1 G1                   Godown 001\r\n")));

    // Print-file type 17, as the stock ledgers ask: a document with page breaks.
    r.setPrintFileType(17);
    // The request is reused without a reset, so report, formulas and file destination carry over.
    // The leading backslash does not become part of the file's path in the data folder.
    r.setPrintFileName(QStringLiteral("\\StkLdgr.doc"));
    r.run();
    const QByteArray doc = read(QDir(st().dataFolder).filePath(QStringLiteral("StkLdgr.doc")));
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_EQ(doc.count("\\page\r\n"), 2);
    EXPECT_TRUE(doc.contains("Godown 100"));
}

TEST_P(ReportRequestOnceTest, AFolderThatDoesNotExistIsAnOutputError)
{
    ReportRequest r(st());
    prepare(r, QStringLiteral("\\RptGdnMst.rpt"));
    r.setDestination(ReportRequest::Destination::File);
    // The name carries its own full path here, and the folders in it are not created for the run:
    // the output fails with one message.
    r.setPrintFileName(QDir(st().dataFolder).filePath(QStringLiteral("no/such/folder/x.pdf")));
    EXPECT_FALSE(r.runAndReport());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Printing) The folder of")))
        << rec.boxes[0].text.toStdString();
}

// A .pdf name wins in either letter case, even with type 2. After that type 17 makes a document of
// any name tried here and type 2 makes "a.doc" a text file. Type 0 leaves the choice to the name,
// and a name without an extension becomes text.
TEST(ReportOutputKind, ChosenByTypeThenName)
{
    using ReportOutput::FileKind;
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("a.pdf"), 0), FileKind::Pdf);
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("a.PDF"), 2), FileKind::Pdf);
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("a.doc"), 17), FileKind::Document);
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("a.txt"), 17), FileKind::Document);
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("a.doc"), 0), FileKind::Document);
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("a.doc"), 2), FileKind::Text);
    EXPECT_EQ(ReportOutput::fileKind(QStringLiteral("list"), 0), FileKind::Text);
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(ReportRequestTest);
// GoogleTest names a suite by the word written in TEST_P, so the alias forms a suite of its own
// and can be instantiated apart from the database tests.
INSTANTIATE_ONCE(ReportRequestOnceTest);
