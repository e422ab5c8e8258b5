// Text print of report lists: the layout against golden files, pitch and
// field widths from the column widths, headings from the tag, page breaks,
// and the hand-over of the file to a port or a printer queue.
#include "core/MdlMisc.h"
#include "printing/PrintingTestSupport.h"
#include "printing/TextPrintFile.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks the text form of a report list line by line, then what happens to the resulting file.
// TextReport turns columns, rows and tag into lines that start with a pitch code and end with CR
// LF, and adds a head and a foot to each page of the given length. Printing writes that same text
// to the print file and, depending on its last two arguments, hands it to the printer named in
// PrintSet. The output tests compare the file with TextReport, so a layout change shows up in the
// layout tests first.
const QString N(QChar(18));
// Switches to condensed pitch, used when a line is too wide for 80 normal characters; code 18
// above switches back.
const QString C(QChar(15));
const QString W(QChar(14));

// Covers awkward rows on purpose: bold group rows, "N/A" in a numeric column, a last row with
// fewer sub-items than columns, and a name of 22 characters in a column of 2880 / 144 = 20.
LvwReport salesList()
{
    LvwReport lv;
    lv.tag = QStringLiteral("Sales Report Detail~From 01-04-2026 to 30-04-2026~");
    lv.columns = {{QStringLiteral("Product"), 2880, 0},
                  {QStringLiteral("Qty"), 1440, 1},
                  {QStringLiteral("Pack"), 1152, 2},
                  {QStringLiteral("Amount"), 1440, 1}};
    lv.items = {{QStringLiteral("Tablets"), {QStringLiteral(" "), QString(), QString()}, true},
                {QStringLiteral("Crocin 500"), {QStringLiteral("12"), QStringLiteral("10s"), QStringLiteral("150.5")}},
                {QStringLiteral("Dolo 650"), {QStringLiteral("3"), QStringLiteral("15s"), QStringLiteral("N/A")}},
                {QStringLiteral("Syrups"), {QString(), QString(), QStringLiteral("42")}, true},
                {QStringLiteral("Benadryl 100 ml bottle"), {QStringLiteral("1.5")}}};
    return lv;
}

QStringList linesOf(const QString& text)
{
    // Splitting text that ends with CR LF leaves one empty string at the end. It is checked and
    // removed, so indexes and counts below refer to real lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "the text ends with CR LF";
    return lines;
}

TEST(ListPrintText, SmallListOverTwoPagesMatchesGolden)
{
    AppState st;
    setPrintHeadCompany(st);
    EXPECT_EQ(mdlKVWLvwPrnt::TextReport(st, salesList(), 17), golden(QStringLiteral("printing/LvwPrint.txt")));
}

TEST(ListPrintText, WideListPrintsCondensedMatchesGolden)
{
    AppState st;
    setPrintHeadCompany(st);
    LvwReport lv = salesList();
    lv.tag = QStringLiteral("Stock Ledger~");
    // The widths now come to 56 + 10 + 8 + 10 = 84 characters, past the 80 that fit in normal
    // pitch.
    lv.columns[0].width = 8000;
    lv.items.resize(3);
    EXPECT_EQ(mdlKVWLvwPrnt::TextReport(st, lv, 30), golden(QStringLiteral("printing/LvwPrintCondensed.txt")));
}

TEST(ListPrintText, PitchFollowsTheRoundedColumnTotal)
{
    struct Case {
        QList<double> widths;
        QString pitch;
    };
    // Each width is taken to characters (1/144 inch) and the running total
    // rounded after every column, halves to even.
    const QList<Case> cases = {{{11520}, N},      {{11664}, C},      {{5760, 5760}, N},
                               {{5832, 5832}, N}, {{5904, 5760}, C}, {{72, 72, 72, 11520}, N},
                               {{216, 11448}, C}};
    // Two columns of 5832 are 40.5 characters each: 40.5 rounds to 40, then 80.5 to 80, so they
    // stay in normal pitch although the plain sum is 81. With 216 and 11448 the total goes from
    // 1.5 to 2, then from 81.5 to 82, and is condensed.
    for (const Case& c : cases) {
        AppState st;
        LvwReport lv;
        for (double w : c.widths)
            lv.columns.append({QStringLiteral("H"), w, 0});
        const QStringList lines = linesOf(mdlKVWLvwPrnt::TextReport(st, lv, 66));
        ASSERT_GE(lines.size(), 10);
        EXPECT_TRUE(lines.at(8).startsWith(c.pitch)) << c.widths.size() << " columns, first " << c.widths.first();
        // The rule under the headings keeps normal pitch and 80 dashes even when the heading line
        // is condensed.
        EXPECT_EQ(lines.at(9), N + QString(80, QLatin1Char('-')));
    }
}

TEST(ListPrintText, NarrowColumnsKeepTheirSeparatingBlank)
{
    struct Case {
        double width;
        QString heading;
    };
    // The expected text fits width / 144 less one for the blank, rounded with halves to even. 216
    // gives 0.5, so no letter; 217 gives just over 0.5, so one; 360 gives 1.5, so two.
    const QList<Case> cases = {{0, QStringLiteral(" ")},     {216, QStringLiteral(" ")},
                               {217, QStringLiteral("Q ")},  {359, QStringLiteral("Q ")},
                               {360, QStringLiteral("Qt ")}, {1440, QStringLiteral("Qty       ")}};
    for (const Case& c : cases) {
        AppState st;
        LvwReport lv;
        lv.columns = {{QStringLiteral("Qty"), c.width, 0}};
        lv.items = {{QStringLiteral("abc"), {}}};
        const QStringList lines = linesOf(mdlKVWLvwPrnt::TextReport(st, lv, 66));
        EXPECT_EQ(lines.at(8), N + c.heading) << c.width;
    }
}

TEST(ListPrintText, TagHeadingsOf80OrMoreCharactersPrintCondensed)
{
    AppState st;
    LvwReport lv;
    lv.columns = {{QStringLiteral("A"), 1440, 0}};
    const QString h79(79, QLatin1Char('x'));
    const QString h80(80, QLatin1Char('y'));
    lv.tag = h79 + QStringLiteral("~") + h80 + QStringLiteral("~left over");
    const QStringList lines = linesOf(mdlKVWLvwPrnt::TextReport(st, lv, 66));
    // A heading in normal pitch is padded to 80 characters, so 79 characters get one blank.
    EXPECT_EQ(lines.at(6), N + h79 + QStringLiteral(" "));
    // A condensed heading is padded to 130: 80 characters and 50 blanks.
    EXPECT_EQ(lines.at(7), C + h80 + QString(50, QLatin1Char(' ')));
    // The text after the last "~" is not printed.
    EXPECT_EQ(lines.at(8), N + QString(65, QLatin1Char(' ')) + QStringLiteral("Page No - 1"));
}

TEST(ListPrintText, EmptyTagGivesATenLineHeadCountedAsEleven)
{
    AppState st;
    LvwReport lv;
    lv.columns = {{QStringLiteral("A"), 1440, 0}};
    for (int i = 1; i <= 4; ++i)
        lv.items.append({QStringLiteral("row %1").arg(i), {}});
    // Page of 16 lines: the counter starts at 11, so the third row ends the page.
    const QStringList lines = linesOf(mdlKVWLvwPrnt::TextReport(st, lv, 16));
    EXPECT_EQ(lines.at(6), N + QString(65, QLatin1Char(' ')) + QStringLiteral("Page No - 1"));
    EXPECT_EQ(lines.at(8), N + QStringLiteral("A         "));
    EXPECT_EQ(lines.at(10), N + QStringLiteral("row 1     "));
    EXPECT_EQ(lines.at(12), N + QStringLiteral("row 3     "));
    EXPECT_EQ(lines.at(13), N + QString(80, QLatin1Char('-')));
    EXPECT_EQ(lines.at(14), QString());
    // Page one takes 14 lines, namely 10 of head, 3 rows and the rule, so everything on page two
    // is 14 lines further down: 6 becomes 20 and 10 becomes 24.
    EXPECT_EQ(lines.at(20), N + QString(65, QLatin1Char(' ')) + QStringLiteral("Page No - 2"));
    EXPECT_EQ(lines.at(24), N + QStringLiteral("row 4     "));
    EXPECT_EQ(lines.at(25), N + QString(80, QLatin1Char('-')));
    // Counter 13 after the closing foot: blank lines until it passes 16.
    EXPECT_EQ(lines.mid(26), QStringList(4, QString()));
}

TEST(ListPrintText, LastRowBreakingThePageStillGetsAHeadBeforeTheClosingFoot)
{
    AppState st;
    LvwReport lv;
    lv.columns = {{QStringLiteral("A"), 1440, 0}};
    for (int i = 1; i <= 3; ++i)
        lv.items.append({QStringLiteral("row %1").arg(i), {}});
    const QStringList lines = linesOf(mdlKVWLvwPrnt::TextReport(st, lv, 16));
    EXPECT_EQ(lines.at(20), N + QString(65, QLatin1Char(' ')) + QStringLiteral("Page No - 2"));
    // This rule closes the head of page two and the next one is the closing foot, with no row
    // between them.
    EXPECT_EQ(lines.at(23), N + QString(80, QLatin1Char('-')));
    EXPECT_EQ(lines.at(24), N + QString(80, QLatin1Char('-')));
}

class ListPrintOutput : public TextPrinterTest<> {
protected:
    void SetUp() override
    {
        TextPrinterTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested here
        // before the state is used.
        if (IsSkipped())
            return;
        setPrintHeadCompany(st());
    }
};

TEST_P(ListPrintOutput, TextModeWritesThePrintFileAndQueuesItRaw)
{
    mdlKVWLvwPrnt::Printing(st(), salesList(), 0, 0);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const QString file = QDir(printFolder.path()).filePath(QStringLiteral("LvwPrint.txt"));
    // The raw option makes the queue pass the pitch codes through unchanged. The printer name
    // contains a blank and must remain one argument.
    EXPECT_EQ(calls, QStringList{QStringLiteral("lp -d|Counter Epson|-o|raw|") + file});
    EXPECT_EQ(printed(), mdlKVWLvwPrnt::TextReport(st(), salesList()));
}

TEST_P(ListPrintOutput, ARefusedQueueSaysThePrinterIsNotReadyAndKeepsTheFile)
{
    // Makes the recorded print command report failure.
    exitCode = 1;
    mdlKVWLvwPrnt::Printing(st(), salesList(), 0, 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please check your default printer is ready."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(printed(), mdlKVWLvwPrnt::TextReport(st(), salesList()));
}

TEST_P(ListPrintOutput, APortGetsTheFileCopiedToItsDevice)
{
    set().execute(QStringLiteral("UPDATE PrintSet SET PrintName = ? WHERE NewId = ?"),
                  {QStringLiteral("lpt2"), st().gintNewId});
    QTemporaryDir devices;
    const QString device = QDir(devices.path()).filePath(QStringLiteral("lp1"));
    // The map receives the port name as stored, here in lower case, and points it at a plain file
    // in a temporary folder.
    TextPrintFile::setDeviceMap(
        [&](const QString& port) { return port == QStringLiteral("lpt2") ? device : QString(); });
    mdlKVWLvwPrnt::Printing(st(), salesList(), 0, 0);
    EXPECT_TRUE(calls.isEmpty());
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), printed());
}

TEST_P(ListPrintOutput, AMissingDeviceSaysThePrinterIsNotReady)
{
    set().execute(QStringLiteral("UPDATE PrintSet SET PrintName = ? WHERE NewId = ?"),
                  {QStringLiteral("LPT1"), st().gintNewId});
    // The folders in this path do not exist, so the device cannot be opened for writing.
    TextPrintFile::setDeviceMap(
        [&](const QString&) { return QDir(printFolder.path()).filePath(QStringLiteral("no/such/device")); });
    mdlKVWLvwPrnt::Printing(st(), salesList(), 0, 0);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please check your default printer is ready.")});
    EXPECT_EQ(printed(), mdlKVWLvwPrnt::TextReport(st(), salesList()));
}

TEST_P(ListPrintOutput, APrinterPortWithoutItsDeviceIsNotReportedAsPrinted)
{
    set().execute(QStringLiteral("UPDATE PrintSet SET PrintName = ? WHERE NewId = ?"),
                  {QStringLiteral("LPT9"), st().gintNewId});
    // Ports count from 1 and these devices from 0, so the test expects LPT9 at lp8.
    const QString device = QStringLiteral("/dev/lp8");
    if (QFile::exists(device))
        GTEST_SKIP() << "this machine has a printer at " << device.toStdString();
    mdlKVWLvwPrnt::Printing(st(), salesList(), 0, 0);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please check your default printer is ready.")});
    // Copying to a missing device must not create an ordinary file in its place, which would look
    // like a successful print.
    EXPECT_FALSE(QFile::exists(device));
    QFile::remove(device);
}

TEST_P(ListPrintOutput, NoCopyOrAnotherModeSendsNothing)
{
    // A last argument of 1 still writes the print file but sends it nowhere.
    mdlKVWLvwPrnt::Printing(st(), salesList(), 0, 1);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(printed(), mdlKVWLvwPrnt::TextReport(st(), salesList()));
    // Removed so that "no file" below proves that mode 2 wrote nothing, rather than finding the
    // file of the first call.
    QFile::remove(QDir(printFolder.path()).filePath(QStringLiteral("LvwPrint.txt")));
    mdlKVWLvwPrnt::Printing(st(), salesList(), 2, 0);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(printed(), QStringLiteral("no file"));
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(ListPrintOutput);

}  // namespace
