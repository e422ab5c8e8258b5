// The multiple ledger over the hand-worked year of LedgerYear.h: the checks,
// one text print per account sent to the port in name order, the graphics
// print of a run as one job whose sheets break only near the foot (used
// accounts only), and the report file per account.
#include "accounts/LedgerYear.h"
#include "accounts/MultiLedger.h"
#include "accounts/ui/RptLedgerMulti.h"
#include "accounts/ui/TwipsSheetPrint.h"
#include "core/ui/DateField.h"
#include "printing/ReportRequest.h"
#include "printing/TextPrintFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Drives the multi ledger window against the year that LedgerYear.h stores, and checks its
// messages, text prints, graphics jobs and report files. The tests build the window over the whole
// year, choose accounts and a mode, and press OK as a user would. Output is caught by swapping a
// process-wide hook (device map, printer or presenter) for a lambda that records into locals of
// the test. The previous hook goes back before the recorded output is compared. Messages to the
// user collect in rec, so an empty list there means the run raised no complaint.
class MultiLedgerTest : public LedgerYearTest {
protected:
    void SetUp() override
    {
        LedgerYearTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be tested
        // again here before the company's state is touched.
        if (IsSkipped())
            return;
        setCompanyHeading();
    }

    std::unique_ptr<RptLedgerMulti> window()
    {
        auto w = std::make_unique<RptLedgerMulti>(st());
        w->DTPFrDt->setDate(yearStart());
        w->DTPToDt->setDate(yearEnd());
        return w;
    }

    static QStringList texts(const TwipsSheet::Sheet& sheet)
    {
        // Gives one string per printed line, its pieces joined with a bar; a line without text
        // becomes an empty string, which the check of the later sheets relies on.
        QStringList out;
        for (const TwipsSheet::Line& l : sheet) {
            QStringList pieces;
            for (const TwipsSheet::Piece& p : l.pieces)
                pieces << p.text;
            out << pieces.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(MultiLedgerTest, ChecksAndTheGroupPicker)
{
    std::unique_ptr<RptLedgerMulti> w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Print Multi Ledger"));
    EXPECT_TRUE(w->optWinMode->isChecked());
    EXPECT_EQ(w->optWinMode->text(), QStringLiteral("&Graphics Mode Printer"));
    EXPECT_TRUE(w->optPrinter->isChecked());
    EXPECT_TRUE(w->optScreen->isHidden());
    EXPECT_TRUE(w->optFile->isHidden());
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Please select account."});

    // Part of the name in lower case is enough: validation resolves "pers" to the personal group.
    w->cmbActName->setEditText(QStringLiteral("pers"));
    EXPECT_TRUE(w->cmbActName_Validate());
    EXPECT_EQ(w->chosenId(), VoucherTestAccounts::kPersonalGroup);
    // All accounts is expressed as group 0, the same value the text mode test hands to
    // MultiLedger::Accounts.
    w->chkAll->setChecked(true);
    EXPECT_EQ(w->chosenId(), 0);
    EXPECT_FALSE(w->cmbActName->isEnabled());
    w->DTPFrDt->setDate(QDate(2026, 5, 2));
    w->DTPToDt->setDate(QDate(2026, 5, 1));
    // The recorder accumulates, so the earlier message must go before the whole list is compared
    // again.
    rec.clear();
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"ToDate Should be Greater than From Date"});
    EXPECT_EQ(w->lngActLedgId, 0);
}

TEST_P(MultiLedgerTest, TextModeSendsOneLedgerPerAccountInNameOrder)
{
    QTemporaryDir devices;
    QStringList sent;
    // The map is asked for a device once per print, while Ledger.txt still holds that account's
    // text; reading it later would find just the last one. If the file can't be opened the bare
    // port is recorded, and the check for "LPT1|" fails.
    const TextPrintFile::DeviceMap previous = TextPrintFile::setDeviceMap([&](const QString& port) {
        QFile f(QDir(st().dataFolder).filePath(QStringLiteral("Ledger.txt")));
        sent << (f.open(QIODevice::ReadOnly) ? port + QLatin1Char('|') + QString::fromLatin1(f.readAll()) : port);
        return QDir(devices.path()).filePath(port);
    });
    std::unique_ptr<RptLedgerMulti> w = window();
    w->chkAll->setChecked(true);
    w->optTextMode->click();
    w->cmdOk_Click();
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and the
    // map would keep references to dead locals.
    TextPrintFile::setDeviceMap(previous);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();

    const QList<QPair<long long, QString>> accounts = MultiLedger::Accounts(mst(), st().gintNewId, 0);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(sent.size(), accounts.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(sent[i].startsWith(QStringLiteral("LPT1|")));
        EXPECT_TRUE(sent[i].contains(QStringLiteral("  Ledger of ") + accounts[i].second + QStringLiteral("\r\n")))
            << accounts[i].second.toStdString();
    }
    // RAMA's copy is the ledger window's print of RAMA.
    const qsizetype rama =
        std::find_if(accounts.begin(), accounts.end(), [](const auto& a) { return a.first == kRama; }) -
        accounts.begin();
    // Skips the five characters of "LPT1|". If RAMA were not in the list the index would equal the
    // list's size, and value() would give an empty string instead of reading past the end.
    EXPECT_EQ(sent.value(rama).mid(5), golden(QStringLiteral("accounts/Ledger.txt")));
}

// The prints read no run, so none is written for them: the graphics print
// of every account, then a group's text print.
TEST_P(MultiLedgerTest, ThePrintsWriteNoRun)
{
    int jobs = 0;
    const TwipsSheetPrint::Printer previous =
        TwipsSheetPrint::setPrinter([&](const QList<TwipsSheet::Sheet>&) { ++jobs; });
    std::unique_ptr<RptLedgerMulti> w = window();
    w->chkAll->setChecked(true);
    w->cmdOk_Click();
    TwipsSheetPrint::setPrinter(previous);
    EXPECT_EQ(jobs, 1);
    // ActLedg holds the rows of a ledger run, so a count of 0 shows the print worked without
    // storing one.
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 0);

    QTemporaryDir devices;
    const TextPrintFile::DeviceMap before =
        TextPrintFile::setDeviceMap([&](const QString& port) { return QDir(devices.path()).filePath(port); });
    w->optTextMode->click();
    w->cmdOk_Click();
    TextPrintFile::setDeviceMap(before);
    // Shows that the text print really went out; without this, the zero count below would also
    // pass if nothing had been printed.
    EXPECT_TRUE(QFile::exists(QDir(devices.path()).filePath(QStringLiteral("LPT1"))));
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 0);
    EXPECT_EQ(w->lngActLedgId, 0);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(MultiLedgerTest, GraphicsPrintIsOneJobOfTheUsedAccounts)
{
    QList<QList<TwipsSheet::Sheet>> jobs;
    const TwipsSheetPrint::Printer previous =
        TwipsSheetPrint::setPrinter([&](const QList<TwipsSheet::Sheet>& sheets) { jobs.append(sheets); });
    std::unique_ptr<RptLedgerMulti> w = window();
    w->chkAll->setChecked(true);
    // The first height leaves room for all ledgers on one sheet; the second forces breaks. Both
    // jobs come from the same window, so they differ in sheet height alone.
    w->sheetHeight = 100000;
    w->cmdOk_Click();
    w->sheetHeight = 6000;
    w->cmdOk_Click();
    TwipsSheetPrint::setPrinter(previous);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(jobs.size(), 2);

    // One tall sheet: every used account (those with an opening or a
    // posting) with the full heading, one below the other.
    ASSERT_EQ(jobs[0].size(), 1);
    const QStringList one = texts(jobs[0][0]);
    // Cash has no opening but does have postings, so it counts as used. MR GUPTA, whom the group
    // test below finds, has neither and is left out.
    EXPECT_EQ(one.filter(QStringLiteral("Ledger of ")),
              (QStringList{"       Ledger of Cash Account", "       Ledger of RAMA MEDICALS", "       Ledger of RENT",
                           "       Ledger of SITA STORES"}));
    EXPECT_EQ(one.filter(QStringLiteral("Test Pharma")).size(), 4);
    const qsizetype rama = one.indexOf(QStringLiteral("       Ledger of RAMA MEDICALS"));
    // Takes the first grand total after RAMA's title, since every ledger on the sheet has its own;
    // the bound keeps a missing total from running off the list.
    qsizetype grand = rama;
    while (grand < one.size() && !one[grand].contains(QStringLiteral("Grand Total :")))
        ++grand;
    ASSERT_LT(grand, one.size());
    // Debit is 700 opening + 300 payment + 50 from the journal without lines = 1050; credit is 600
    // + 100 + 150 = 850. The difference is the 200 Dr closing. The deleted voucher's 9999 is in
    // neither sum.
    EXPECT_EQ(one[grand], QStringLiteral("                           Grand Total :|        1050.00|         850.00"));
    // RAMA's ledger fits on one sheet here, so the page total with the opening equals the grand
    // total.
    EXPECT_EQ(one[grand - 2], QStringLiteral("Page total with opening balanc|        1050.00|         850.00"));

    // Short sheets: later sheets open with two empty lines and carry no
    // company heading; the ledgers go on across them.
    ASSERT_GT(jobs[1].size(), 2);
    // Starts at 1 because the first sheet does carry the company heading.
    for (qsizetype s = 1; s < jobs[1].size(); ++s) {
        const QStringList t = texts(jobs[1][s]);
        EXPECT_EQ(t.mid(0, 2), (QStringList{QString(), QString()}));
        EXPECT_TRUE(t.filter(QStringLiteral("Test Pharma")).isEmpty());
    }
    QStringList all;
    for (const TwipsSheet::Sheet& s : jobs[1])
        all += texts(s).filter(QStringLiteral("Ledger of "));
    // The same titles in the same order as on the tall sheet: a break neither loses a ledger nor
    // prints its title twice.
    EXPECT_EQ(all, one.filter(QStringLiteral("Ledger of ")));
}

TEST_P(MultiLedgerTest, GraphicsFileRunsTheLedgerReportPerAccountOfTheGroup)
{
    QStringList presented;
    const ReportRequest::Presenter previous =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument>, const ReportRequest& r) {
            // Keeps the report's file name and the formula at index 6, which carries the title;
            // the document itself is not looked at.
            presented << r.reportFileName() + QLatin1Char('|') + r.formulas().value(6);
        });
    std::unique_ptr<RptLedgerMulti> w = window();
    w->cmbActName->setEditText(QStringLiteral("PERS"));
    ASSERT_TRUE(w->cmbActName_Validate());
    w->optWinModeFile->click();
    w->cmdOk_Click();
    ReportRequest::setPresenter(previous);
    // Unlike the graphics print, the report file is made for an account without opening or
    // postings.
    EXPECT_EQ(presented,
              QStringList{"\\rptLedger.rpt|RptTitle = 'Ledger of MR GUPTA from 01-Apr-2026 to 31-Mar-2027'"});
    // The last account's rows stay until the window closes.
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 1);
    w->close();
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg")).toLongLong(), 0);
}

INSTANTIATE_BOTH_BACKENDS(MultiLedgerTest);

}  // namespace
