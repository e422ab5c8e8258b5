// A saved quotation printed through its print dialog: on the printer in the
// standard text layout and in the retail 8x6 and 6x6 layouts; a layout the
// program does not have is named when chosen.
#include "QuotationFixture.h"
#include "printing/PrintRequest.h"

#include "core/MdlMisc.h"
#include "printing/PrintFormatSettings.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRequest.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "printing/ui/StdBillPrint.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace QuotationDoc;

// Each test saves one quotation, prints it through RptQuotBill and checks the bytes written and
// the boxes recorded in rec. SetUp sends both outputs of a text print to temporary folders: the
// print file to the folder in the printer's row, the port to a plain file through a device map.
// printWith fills the request, picks a mode and clicks OK; printed reads the file back. The device
// map, the layouts and the presenter are shared beyond one test, so whatever a test swaps has to
// be put back.
class QuotationPrintTest : public QuotationFixture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        QuotationFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the databases.
        if (IsSkipped())
            return;
        ASSERT_TRUE(printFolder.isValid());
        ASSERT_TRUE(devices.isValid());
        AppState& s = st();
        // Fixed company details keep the printout the same on each run, as the comparison with a
        // golden file needs.
        s.gstrCompName = QStringLiteral("Sai Medical Agencies");
        s.gstrCompAdd1 = QStringLiteral("14 Station Road");
        s.gstrCompAdd2 = QStringLiteral("Near Bus Stand");
        s.gstrCompCity = QStringLiteral("Nashik");
        s.gstrCompPin = QStringLiteral("422001");
        s.gstrCompPhone = QStringLiteral("0253-2575757");
        s.gstrCompExtra2 = QString();
        s.gstrSSTNo = QStringLiteral("27150000123V");
        s.gstrCSTNo = QStringLiteral("27150000123C");
        set().execute(QStringLiteral("DELETE FROM PrintSet WHERE NewId = ?"), {s.gintNewId});
        TestPrinter(s).name(QStringLiteral("LPT1")).folder(printFolder.path()).insert();
        // A port name becomes a path, so LPT1 is the file LPT1 in the devices folder. The lambda
        // holds this, so it must not stay installed after the fixture is gone; the map it replaces
        // is kept for TearDown.
        previousMap =
            TextPrintFile::setDeviceMap([this](const QString& port) { return QDir(devices.path()).filePath(port); });
        TextLayouts::RegisterAll();
        Quotation q = quotation();
        const Result r = Save(st(), q);
        ASSERT_TRUE(r.saved());
        spId = r.spId;
        // Boxes recorded while setting up are dropped, so that the tests count only those of the
        // print.
        rec.clear();
    }
    void TearDown() override
    {
        TextPrintFile::setDeviceMap(previousMap);
        QuotationFixture::TearDown();
    }

    // The dialog as the window opens it, on the printer in the mode given.
    void printWith(const char* mode)
    {
        printReq.docId = 77;
        printReq.spId = spId;
        RptQuotBill dlg(st(), printReq);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quotation Report"));
        dlg.optPrinter->setChecked(true);
        // The mode is the object name of a radio button. If there is none, the ASSERT leaves only
        // this helper and the calling test goes on, though it is marked as failed.
        auto* option = dlg.findChild<QRadioButton*>(QString::fromLatin1(mode));
        ASSERT_NE(option, nullptr);
        option->setChecked(true);
        dlg.cmdOk_Click();
    }

    QByteArray printed(const QString& file = QStringLiteral("pur.txt")) const
    {
        // A file that cannot be opened reads as "no file", which sets it apart from one that was
        // written empty.
        QFile f(QDir(printFolder.path()).filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    }

    long long spId = 0;
    QTemporaryDir printFolder;
    QTemporaryDir devices;
    TextPrintFile::DeviceMap previousMap;
};

TEST_P(QuotationPrintTest, TheStandardTextLayoutWritesItsFileAndSendsItToThePrinter)
{
    // The standard layout prints the quotation as a bill under its own title.
    printWith("optTextMode");
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    const QByteArray text = printed();
    EXPECT_EQ(text.toStdString(), golden(QStringLiteral("sales/QuotationStandardText.txt")).toStdString());
    // A second reader: every line ends in CR LF, the title, the lines' sum and the net.
    const QList<QByteArray> lines = text.split('\n');
    // Guards the loop below, which would pass without checking anything on an empty print.
    ASSERT_GT(lines.size(), 30);
    // Splitting at LF leaves the CR at the end of each piece. The last piece is what follows the
    // final LF, so it is left out: "a\r\nb\r\n" gives "a\r", "b\r" and an empty piece.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i + 1;
    EXPECT_TRUE(text.contains("QUOTATION"));
    EXPECT_TRUE(text.contains("PARACETAMOL 500"));
    EXPECT_FALSE(text.contains("Once sold will not be taken back"));
    QFile port(QDir(devices.path()).filePath(QStringLiteral("LPT1")));
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    EXPECT_EQ(port.readAll(), text);
}

TEST_P(QuotationPrintTest, WithFactorySettingsTheQuotationPrintsToItsFileAndToTheScreen)
{
    set().execute(QStringLiteral("DELETE FROM PrintSet WHERE NewId = ?"), {st().gintNewId});
    // With the PrintSet rows gone and the default printer emptied, the text has only its file to
    // go to, now in the data folder, and one box must say where it is.
    MdlMisc::SetDefaultPrinter({});
    printWith("optTextMode");
    const QString file = QDir(st().dataFolder).filePath(QStringLiteral("pur.txt"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("No printer is set up: the print is in the file ") +
                                     QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()) +
                                     QStringLiteral("\n\nA text printer is chosen in Utilities > Company Preferences "
                                                    "> Text printer."));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), golden(QStringLiteral("sales/QuotationStandardText.txt")).toStdString());

    // The screen: the factory report of the quotation, with its lines and terms.
    std::vector<QString> pages;
    // The presenter keeps the text of the report in pages instead of showing it. The old one goes
    // back before the assertions, because a failing ASSERT returns at once and would leave a
    // lambda that refers to dead locals.
    auto previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { pages.push_back(doc->text()); });
    rec.clear();
    printReq.docId = 77;
    printReq.spId = spId;
    RptQuotBill dlg(st(), printReq);
    dlg.optScreen->setChecked(true);
    dlg.cmdOk_Click();
    ReportRequest::setPresenter(std::move(previous));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PARACETAMOL 500"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Within 3 days"))) << pages[0].toStdString();
}

TEST_P(QuotationPrintTest, ALayoutNotInTheProgramIsNamed)
{
    // The entry is taken out for one print and put back before the first assertion, so later tests
    // find the layout even when this one fails.
    const TextLayouts::Entry kept = TextLayouts::Remove(QStringLiteral("MdlPrint6X6"));
    printWith("OptText66");
    if (kept)
        TextLayouts::Add(QStringLiteral("MdlPrint6X6"), kept);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The layout \"Text Mode (6 X 6)\" is not available in this program "
                                                "yet. Choose another print mode."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(printed(), QByteArray("no file"));
}

TEST_P(QuotationPrintTest, TheRetailTextModesPrintTheQuotationOnWholePages)
{
    PrintFormatSettings::SaveMargins(*st().gcnFrmt, 77, QStringLiteral("Text"), 1, 1);
    // The number is expected as prefix and number joined without a gap: Q and 1 print as Q1.
    const QString number = yr().value(QStringLiteral("Select DocPref from SP where SPId = ?"), {spId}).toString() +
                           yr().value(QStringLiteral("Select DocNo from SP where SPId = ?"), {spId}).toString();
    // The first element spells out std::pair, from which the second takes its type.
    for (const auto& [mode, file] : {std::pair{"OptText86", "Bill8X6.txt"}, {"OptText66", "Bill6X6.txt"}}) {
        SCOPED_TRACE(mode);
        rec.clear();
        printWith(mode);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        const QByteArray text = printed(QString::fromLatin1(file));
        EXPECT_TRUE(text.contains("QUOTATION"));
        EXPECT_TRUE(text.contains(number.toLatin1())) << number.toStdString();
        // Both modes must give 36 line ends for this quotation; a page cut short at its last line
        // would give fewer.
        EXPECT_EQ(text.count("\r\n"), 36);
        QFile port(QDir(devices.path()).filePath(QStringLiteral("LPT1")));
        ASSERT_TRUE(port.open(QIODevice::ReadOnly));
        // Both passes print to the same port file, so the second has to replace what the first one
        // left there, not add to it.
        EXPECT_EQ(port.readAll(), text);
    }
}

INSTANTIATE_BOTH_BACKENDS(QuotationPrintTest);
