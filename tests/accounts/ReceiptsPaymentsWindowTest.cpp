// The receipts and payments window and its four-column screen over the hand
// year: the list, the drill-down over all cost centres, the text prints and
// the report file, each dated by the end of the period.
#include "accounts/FinalAccountsFixture.h"
#include "accounts/ReportFiles.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "accounts/ui/frmActTally.h"
#include "accounts/ui/frmTotBal_Ph.h"
#include "accounts/ui/rptTotBal_Ph.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ReportRequest.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace ReceiptsPaymentsWindowTests {

// Each test starts with a window w over the hand year, opened in the receipts and payments mode
// and set to July to December 2026. The tests press its OK button and read back the list, the
// files, the printer calls or the message boxes. The figures expected below all hang on this
// period, so a change of its dates changes most of them.
class ReceiptsPaymentsWindowTest : public FinalAccountsFixture {
protected:
    void SetUp() override
    {
        FinalAccountsFixture::SetUp();
        // A skip raised in the base SetUp returns from the base alone. Without this check the code
        // below would go on to fill a year that was never set up, and w would be built over it.
        if (IsSkipped())
            return;
        handYear();
        OpenRequest req;
        // The argument picks the mode when the window is built: 1 gives the receipts and payments
        // account, and the last test shows 0 giving the plain trial balance.
        req.args.insert(QStringLiteral("intDecide"), 1);
        w = std::make_unique<rptTotBal_Ph>(st(), req);
        w->DTPFrDt->setDate(QDate(2026, 7, 1));
        w->DTPToDt->setDate(QDate(2026, 12, 31));
    }
    void TearDown() override
    {
        // A skipped test has no window, and a test that never showed the list has no screen, so
        // both are checked. The screen is closed first, while the window that opened it still
        // exists.
        if (w && w->screen)
            w->screen->close();
        // The window goes before the base tears down, because its destruction still deletes its
        // run from the work database.
        w.reset();
        FinalAccountsFixture::TearDown();
    }
    // Turns the list into one string per row, the cells joined by bars, so that a whole screen can
    // be compared in one go. A blank row of six columns comes out as five bars. Rows nested under
    // another would not be seen, as top-level items alone are read.
    static QStringList listed(const QTreeWidget* list, int columns)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << list->topLevelItem(i)->text(c).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The figures of the text print's line that holds the caption.
    static QList<double> figuresOf(const QString& text, const QString& caption)
    {
        // The print's lines end in carriage return and line feed; splitting on the pair leaves no
        // stray return at the end of a line.
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (!line.contains(caption))
                continue;
            QList<double> out;
            static const QRegularExpression number(QStringLiteral(R"((\d+\.\d\d))"));
            // The search starts at the caption, so figures printed left of it are not taken. A
            // figure counts with exactly two decimals after its point, and a sign or a Dr or Cr
            // beside it is dropped.
            auto it = number.globalMatch(line.mid(line.indexOf(caption)));
            while (it.hasNext())
                out << it.next().captured(1).toDouble();
            // The first line holding the caption decides, even when it has no figures. An empty
            // list therefore means either no such line or a line without figures.
            return out;
        }
        return {};
    }

    // Null until SetUp has passed its skip check, and again after a test resets it, which TearDown
    // allows for.
    std::unique_ptr<rptTotBal_Ph> w;
};

TEST_P(ReceiptsPaymentsWindowTest, ScreenListsTheFourFiguresByGroup)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Receipt and Payment account"));
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    EXPECT_EQ(w->screen->windowTitle(), QStringLiteral("Receipt and Payment account"));
    // The columns are caption, opening balance, debits of the period, credits of the period,
    // closing balance and a key, which is G with the group's number or A with the account's. Cash
    // shows the sum: 20000 Dr + 25000 - 8200 = 36800 Dr. An account without movement leaves its
    // cell blank, while a group's total writes 0.00. The grand total adds the group totals: debits
    // 25000 + 20000 + 700 + 1500 + 12800 + 6000 = 66000, credits 8200 + 25000 + 20000 + 12000 +
    // 800 = 66000.
    EXPECT_EQ(listed(w->screen->lvwTotBal, 6), (QStringList{"Capital Account|||||G1",
                                                            "Anil Capital|60000.00 Cr|||60000.00 Cr|A40",
                                                            "Bina Capital|40000.00 Cr|||40000.00 Cr|A41",
                                                            "Total(Capital Account)||0.00|0.00||G1",
                                                            "|||||",
                                                            "Cash-in-Hand|||||G2",
                                                            "Cash Account|20000.00 Dr|25000.00|8200.00|36800.00 Dr|A1",
                                                            "Total(Cash-in-Hand)||25000.00|8200.00||G2",
                                                            "|||||",
                                                            "Sundry Debtors|||||G4",
                                                            "Chemist Stores|55500.00 Dr||25000.00|30500.00 Dr|A42",
                                                            "Total(Sundry Debtors)||0.00|25000.00||G4",
                                                            "|||||",
                                                            "Sundry Creditors|||||G5",
                                                            "Pharma Distributors|40000.00 Cr|20000.00||20000.00 Cr|A43",
                                                            "Total(Sundry Creditors)||20000.00|0.00||G5",
                                                            "|||||",
                                                            "Sales Accounts|||||G6",
                                                            "Counter Sales||700.00||700.00 Dr|A49",
                                                            "Sales Account|40000.00 Cr|||40000.00 Cr|A2",
                                                            "Total(Sales Accounts)||700.00|0.00||G6",
                                                            "|||||",
                                                            "Purchase Accounts|||||G7",
                                                            "Purchase Account|30000.00 Dr|||30000.00 Dr|A3",
                                                            "Total(Purchase Accounts)||0.00|0.00||G7",
                                                            "|||||",
                                                            "Direct Expenses|||||G8",
                                                            "Freight Inward||1500.00||1500.00 Dr|A48",
                                                            "Total(Direct Expenses)||1500.00|0.00||G8",
                                                            "|||||",
                                                            "Current Assets|||||G19",
                                                            "Closing Stock Value|25000.00 Dr|||25000.00 Dr|A14",
                                                            "Opening Balance Difference|500.00 Cr|||500.00 Cr|A13",
                                                            "Total(Current Assets)||0.00|0.00||G19",
                                                            "|||||",
                                                            "Bank Accounts|||||G31",
                                                            "State Bank|50000.00 Dr|12800.00|20000.00|42800.00 Dr|A47",
                                                            "Total(Bank Accounts)||12800.00|20000.00||G31",
                                                            "|||||",
                                                            "Export Sales|||||G32",
                                                            "Export Sales Account|||12000.00|12000.00 Cr|A44",
                                                            "Total(Export Sales)||0.00|12000.00||G32",
                                                            "|||||",
                                                            "Indirect Expenses|||||G33",
                                                            "Rent||6000.00||6000.00 Dr|A45",
                                                            "Total(Indirect Expenses)||6000.00|0.00||G33",
                                                            "|||||",
                                                            "Other Income|||||G34",
                                                            "Interest Received|||800.00|800.00 Cr|A46",
                                                            "Total(Other Income)||0.00|800.00||G34",
                                                            "|||||",
                                                            "Total Amount :||66000.00Dr|66000.00Cr||"}))
        << listed(w->screen->lvwTotBal, 6).join(QLatin1Char('\n')).toStdString();
    // Row 6, because the capital group takes rows 0 to 4 with its heading, two accounts, total and
    // blank row, and the heading of Cash-in-Hand is row 5.
    const QTreeWidgetItem* cash = w->screen->lvwTotBal->topLevelItem(6);
    EXPECT_EQ(cash->text(1), QStringLiteral("20000.00 Dr"));
    // The indent of ten spaces is checked here on the raw text, since the comparison above trims
    // it away.
    EXPECT_EQ(cash->text(0), QString(10, QLatin1Char(' ')) + QStringLiteral("Cash Account"));
    // Row 3 is the total of the capital group.
    EXPECT_TRUE(w->screen->lvwTotBal->topLevelItem(3)->font(2).bold());

    // Closing the window takes its run away.
    const long long run = w->lngTBWrkId;
    // The run must be there before the close, or its absence afterwards would prove nothing.
    EXPECT_TRUE(datWk().exists(QStringLiteral("SELECT 1 FROM TBStd WHERE TBStdId = ?"), {run}));
    w->close();
    EXPECT_FALSE(datWk().exists(QStringLiteral("SELECT 1 FROM TBStd WHERE TBStdId = ?"), {run}));
}

// A window gone without its close event (the program ending) takes its run
// away all the same.
TEST_P(ReceiptsPaymentsWindowTest, AWindowGoneWithoutItsCloseTakesItsRunAway)
{
    // The run is written by the OK button, so the window has to show its list once before there is
    // anything to take away.
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    const long long run = w->lngTBWrkId;
    ASSERT_TRUE(datWk().exists(QStringLiteral("SELECT 1 FROM TBStd WHERE TBStdId = ?"), {run}));
    // The screen is closed by hand, since TearDown finds w empty after the reset below and can no
    // longer do it.
    w->screen->close();
    // Destroys the window without a call to its close, so the deletion has to come from the
    // destruction itself.
    w.reset();
    EXPECT_FALSE(datWk().exists(QStringLiteral("SELECT 1 FROM TBStd WHERE TBStdId = ?"), {run}));
}

TEST_P(ReceiptsPaymentsWindowTest, AnEmptyPeriodShowsZeroTotals)
{
    // Both tables must be emptied: vouchers alone would leave the opening balances, and with them
    // rows in the list. With neither, no group is listed, and what remains is a blank row and a
    // grand total that writes 0.00 rather than blanks.
    yr().execute(QStringLiteral("DELETE FROM File1"));
    yr().execute(QStringLiteral("DELETE FROM OpBal"));
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    EXPECT_EQ(listed(w->screen->lvwTotBal, 6), (QStringList{"|||||", "Total Amount :||0.00Dr|0.00Cr||"}));
}

// The run covers every cost centre, and so does the drill-down it opens,
// whatever cost centre an earlier opener left in it.
TEST_P(ReceiptsPaymentsWindowTest, DrillDownCoversEveryCostCentre)
{
    // A second cost centre with a single voucher of its own. The amount of 999 turns up nowhere
    // else in the list, so it tells whether the branch was counted.
    OpBalTestData::addCost(st(), 2, QStringLiteral("Branch"));
    voucher(30, QDate(2026, 11, 20), kCash, "1", 999, kRent, 2);
    // Leaves the shared drill-down set to cost centre 1 and to another account. If the list's own
    // call did not reset the cost centre, the branch's 999 would be missing below.
    frmActTally::OpenAccount(st(), 1, kDebtor);
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    QTreeWidget* list = w->screen->lvwTotBal;
    // Return acts on the current row, so the row is chosen before the key is sent. The extra
    // voucher moves no row above it: cash is still row 6.
    list->setCurrentItem(list->topLevelItem(6));  // the cash account
    QTest::keyClick(list, Qt::Key_Return);
    frmActTally* d = frmActTally::instance(st());
    // Zero stands for all cost centres, as the label checked next confirms.
    EXPECT_EQ(d->intCostIdACT, 0);
    EXPECT_EQ(d->lblCostName->text(), QStringLiteral("All cost centres"));
    EXPECT_EQ(d->lblAct->text(), QStringLiteral("Cash Account"));
    // One row for each month of a year that starts in April, so index 7 is November: April is 0,
    // and seven months on is November.
    ASSERT_EQ(d->lwYear->topLevelItemCount(), 12);
    EXPECT_EQ(d->lwYear->topLevelItem(7)->text(1), QStringLiteral("999.00"));  // November, of the branch

    // A group row opens the group's accounts; the grand total nothing.
    list->setCurrentItem(list->topLevelItem(5));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(d->lwAct->isHidden());
    EXPECT_EQ(d->lblGrp->text(), QStringLiteral("Cash-in-Hand"));
    // The last row is the grand total, which names no group or account. Return on it must leave
    // the drill-down as the group row left it, with the account list still in view.
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(d->lwAct->isHidden());
    // The drill-down is a shared instance that w does not own, so TearDown would not close it.
    d->close();
}

// The text print carries the closing balances, headed by the end of the
// period they stand at; the printer gets it through the company's port.
TEST_P(ReceiptsPaymentsWindowTest, TextPrintIsDatedByTheEndOfThePeriod)
{
    // Stands in for the printer command, so that a print is recorded as a call and nothing reaches
    // a real queue.
    TextPrinterCapture printer;
    printer.install(st());
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("rp.txt"));
    w->cmdOk_Click();
    const QString text = writtenReport(st(), QStringLiteral("rp.txt"));
    // The text is held whole against the stored print; the checks after it name the points that
    // matter most, the date and the totals.
    EXPECT_EQ(text, golden(QStringLiteral("accounts/RcptPay.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Trial Balance As on Date :31/12/2026")));
    // The first day of the period must not appear anywhere, as the figures printed are balances at
    // its last day.
    EXPECT_FALSE(text.contains(QStringLiteral("01/07/2026")));
    // Read back: the closing balances' totals.
    EXPECT_EQ(figuresOf(text, QStringLiteral("Total : ")), (QList<double>{173300, 173300}));
    // Printing to a file must leave the printer alone; this also gives the second half an empty
    // list of calls to start from.
    EXPECT_TRUE(printer.calls.isEmpty());

    w->optPrinter->setChecked(true);
    w->cmdOk_Click();
    const QString path = QDir(st().dataFolder).filePath(QStringLiteral("TotBal.txt"));
    // The printer run goes through a file in the data folder. It has to hold the same text as the
    // named file, and the one call recorded hands that file's path to the queue as raw data.
    EXPECT_EQ(writtenReport(st(), QStringLiteral("TotBal.txt")), text);
    EXPECT_EQ(printer.calls, QStringList{QStringLiteral("lp -d|Counter Epson|-o|raw|") + path});
}

TEST_P(ReceiptsPaymentsWindowTest, ReportFileGetsTheRunAndTheEndDate)
{
    std::shared_ptr<const ReportDocument> shown;
    QStringList handed;
    // Setting a presenter returns the one before it, kept here to be put back. The lambda takes
    // the place of the preview and keeps what the window hands over.
    ReportRequest::Presenter previous =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
            shown = std::move(doc);
            // Copied as plain strings while the request is at hand, so they can be compared in one
            // list after the run.
            handed = QStringList{r.reportFileName(), r.selectionFormula(), r.formulas().value(3),
                                 QString::number(static_cast<int>(r.destination()))};
        });
    w->optPrinter->setChecked(true);
    // This option takes the run to the report file instead of the text print; the destination
    // compared below is the window, although the printer option is set.
    w->optWinMode->setChecked(true);
    w->cmdOk_Click();
    // Put back before any ASSERT can leave the test, since the lambda holds references to this
    // test's local variables.
    ReportRequest::setPresenter(std::move(previous));
    // If nothing was shown, the message boxes recorded on the way are printed as the likely
    // reason.
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The selection must name this window's own run, as the work table can hold others. Its number
    // is known once OK has been pressed, so the expected text is built here.
    EXPECT_EQ(handed,
              (QStringList{QStringLiteral("\\RptTotBal.rpt"), QStringLiteral("{TBStd.TBStdId} = %1").arg(w->lngTBWrkId),
                           QStringLiteral("OnDate = '31/12/2026'"),
                           QString::number(static_cast<int>(ReportRequest::Destination::Window))}));
    // The report is built from the run's rows, so the cash account and its closing 36800.00 prove
    // that the selection found them.
    const QString doc = shown->text();
    EXPECT_TRUE(doc.contains(QStringLiteral("Cash Account"))) << doc.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("36800.00")));
}

// The screen's print: the list with its heading line, to the company's
// text printer.
TEST_P(ReceiptsPaymentsWindowTest, ScreenPrintsItsList)
{
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    TextPrinterCapture printer;
    printer.install(st());
    // Text is the choice the screen opens with, so the print below goes to the text printer
    // without a further click.
    EXPECT_TRUE(w->screen->optText->isChecked());
    w->screen->cmdPrint->click();
    const QString printed = printer.printed(QStringLiteral("LvwPrint.txt"));
    // The expected text is passed through Latin-1 and back, so that it is compared in the form
    // that character set leaves it.
    EXPECT_EQ(printed, QString::fromLatin1(golden(QStringLiteral("accounts/RcptPayList.txt")).toLatin1()));
    EXPECT_TRUE(printed.contains(QStringLiteral("Receipt and Payment account from 01-07-2026 to 31-12-2026")));
    // Read back: every account row's figures as the list shows them.
    EXPECT_TRUE(printed.contains(QStringLiteral("36800.00 Dr")));
    // The grand total's caption lies beyond its column; its figures print.
    const QRegularExpressionMatch grand =
        QRegularExpression(QStringLiteral(R"((\d+\.\d\d)Dr +(\d+\.\d\d)Cr)")).match(printed);
    // The account rows put a space before Dr and Cr, as in 36800.00 Dr, while the grand total does
    // not. The pattern asks for the letters straight after the figure and so passes over the
    // account rows.
    ASSERT_TRUE(grand.hasMatch());
    EXPECT_DOUBLE_EQ(grand.captured(1).toDouble(), 66000);
    EXPECT_DOUBLE_EQ(grand.captured(2).toDouble(), 66000);
}

// The load: the period from the year's first day, no cost centre; the
// plain trial balance mode for any other value.
TEST_P(ReceiptsPaymentsWindowTest, LoadAndThePlainTrialBalanceMode)
{
    // This test builds its own windows to see the dates as the load leaves them, since SetUp has
    // already changed those of w.
    OpenRequest req;
    req.args.insert(QStringLiteral("intDecide"), 1);
    rptTotBal_Ph rp(st(), req);
    EXPECT_EQ(rp.DTPFrDt->date(), st().gdtFrDate);
    // The end date is held to the bounds of the year and not to one day.
    EXPECT_TRUE(rp.DTPToDt->date() >= st().gdtFrDate && rp.DTPToDt->date() <= st().gdtToDate);
    EXPECT_TRUE(rp.chkDet->isHidden());
    // No cost centre box exists at all in this window; it is looked up by name because there is no
    // member to ask.
    EXPECT_EQ(rp.findChild<QWidget*>(QStringLiteral("cboCost")), nullptr);

    // Inserting under the same key replaces the 1. A new window is needed, as the mode is passed
    // in when the window is built.
    req.args.insert(QStringLiteral("intDecide"), 0);
    rptTotBal_Ph tb(st(), req);
    EXPECT_EQ(tb.windowTitle(), QStringLiteral("Trial Balance"));
    // A trial balance stands at one date, so the end date is hidden and the first date box gives
    // the day.
    EXPECT_TRUE(tb.DTPToDt->isHidden());
    tb.DTPFrDt->setDate(yearEnd);
    tb.cmdOk_Click();
    ASSERT_TRUE(tb.screen);
    EXPECT_EQ(tb.screen->windowTitle(), QStringLiteral("Trial Balance"));
    // This mode lists four columns: caption, debit balance, credit balance and key. A group's
    // total here adds balances, 60000 + 40000 = 100000 Cr, and not movements.
    const QStringList rows = listed(tb.screen->lvwTotBal, 4);
    EXPECT_EQ(rows.mid(0, 4), (QStringList{"Capital Account|||G1", "Anil Capital||60000.00Cr|A40",
                                           "Bina Capital||40000.00Cr|A41", "Total(Capital Account)||100000.00Cr|G1"}));
    // The balances agree on both sides. Debits: 36800 + 30500 + 700 + 30000 + 1500 + 25000 + 42800
    // + 6000 = 173300. Credits: 60000 + 40000 + 20000 + 40000 + 500 + 12000 + 800 = 173300.
    EXPECT_EQ(rows.last(), QStringLiteral("Total Amount :|173300.00Dr|173300.00Cr|"));
    EXPECT_EQ(tb.screen->report().tag, QStringLiteral("Trial balance as on 31-03-2027~"));
    // TearDown closes the screen of w alone, so the one opened here is closed before tb goes out
    // of scope.
    tb.screen->close();
}

// The tests take the back end as their parameter and do not run without this line.
INSTANTIATE_BOTH_BACKENDS(ReceiptsPaymentsWindowTest);

}  // namespace ReceiptsPaymentsWindowTests
