// The register windows over the small year: what each hands its report file
// (selection, formulas, report file), the files they write, their checks and
// messages, and the runs they delete when they close.
#include "accounts/RegisterYear.h"
#include "accounts/ReportFiles.h"
#include "accounts/ui/CashRegisterWindow.h"
#include "accounts/ui/SummaryRegisterWindow.h"
#include "accounts/ui/VoucherRegisterWindow.h"
#include "accounts/ui/rptDayBook.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ReportOutput.h"
#include "printing/ui/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The tests build a register window on the stack, set its dates, press OK and read back three
// things: the request the window filled in its member Cr, the file it wrote, and the message boxes
// in rec. The helpers here cover what they share, among them the row counts that show whether a
// run was left in the work table.
class RegisterWindowsTest : public RegisterYearTest {
protected:
    void SetUp() override
    {
        RegisterYearTest::SetUp();
        // A skip in the base SetUp does not stop this one, so it has to leave by itself before it
        // touches the company's data.
        if (IsSkipped())
            return;
        setCompanyHeading();
    }

    // A template, because the windows are of different classes and need only have the two members
    // used here.
    template <class W>
    void toFile(W& w, const QString& name)
    {
        // The option is clicked before the name is set, in the order a user would follow: choosing
        // the file is what enables the name box.
        w.optFile->click();
        w.txtFileName->setText(name);
    }
    QString written(const QString& name) const { return writtenReport(env->st, name); }
    bool server() const { return GetParam() == BackEnd::Server; }
    // The report file as the window names it: the server back end runs the "SQL" twin.
    QString rpt(const char* base) const
    {
        // For RptJVReg this gives \RptJVRegSQL.rpt on the server back end and \RptJVReg.rpt on the
        // other.
        return QStringLiteral("\\") + QLatin1String(base) +
               (server() ? QStringLiteral("SQL.rpt") : QStringLiteral(".rpt"));
    }
    // 120 payments over four days of June: several pages of the day book.
    void junePayments()
    {
        // Whole-number division spreads the payments thirty to a day: i = 0 falls on 1 June, i =
        // 119 gives 119 / 30 = 3 and so 4 June. The amounts run from 10 to 129.
        for (int i = 0; i < 120; ++i) {
            header(100 + i, 68, QStringLiteral("P"), 100 + i, QDate(2026, 6, 1 + i / 30), 1, kRent, "1", 10 + i,
                   QStringLiteral("Rent part ") + QString::number(i));
            // The cash side of the same payment. With the header that makes two rows a voucher, so
            // 240 rows in all, the number the day book tests measure against.
            line(100 + i, 100 + i, kCash, "2", 10 + i);
        }
    }
    // Counts the whole table and not one run, so a row left behind by any earlier run shows up as
    // well. The table name goes into the statement as it stands.
    int runRows(const QString& table) { return datWk().value(QStringLiteral("Select count(*) from ") + table).toInt(); }
};

TEST_P(RegisterWindowsTest, JournalRegisterToAFile)
{
    frmJVRegRpt w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("J V  Register "));
    w.dtpfrom->setDate(yearStart());
    w.dtpto->setDate(yearEnd());
    toFile(w, QStringLiteral("jv.txt"));
    // The period is the full year, so the register reaches the voucher without lines and the
    // message below is expected.
    w.cmdOk_Click();
    // J6 has no lines: the register stops there and still reports.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Missing records in File2")});
    // The report is limited to the rows of this window's run by the number the window keeps.
    EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{JVTempReg.TempId} = ") + QString::number(w.lngTempId));
    EXPECT_EQ(w.Cr.formulas().value(5), QStringLiteral("RptTitle= 'J  V  Register  From  01/04/2026 to 31/03/2027'"));
    EXPECT_EQ(w.Cr.reportFileName(), rpt("RptJVReg"));
    // The file-based back end has to point the report at the work database, where the run is; the
    // server back end names no data file.
    EXPECT_EQ(w.Cr.dataFiles().value(0), server() ? QString() : st().gstrDatWkDb);
    EXPECT_EQ(written(QStringLiteral("jv.txt")), golden(QStringLiteral("accounts/RptJVReg.txt")));
    // Counted before the close, so that the zero after it shows that the close deleted the rows.
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 4);
    w.close();
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 0);
}

TEST_P(RegisterWindowsTest, ACompanyNameWithQuotesReachesTheReportWhole)
{
    // Both kinds of quote are tried. The company's details are changed before the window is built,
    // so it cannot have read the old ones.
    st().gstrCompName = QStringLiteral("D'Souza \"Medicals\"");
    st().gstrCompCity = QStringLiteral("Ma'pusa");
    frmJVRegRpt w(st());
    w.dtpfrom->setDate(yearStart());
    w.dtpto->setDate(yearEnd());
    toFile(w, QStringLiteral("jvq.txt"));
    w.cmdOk_Click();
    // A formula's text stands between single quotes, so an apostrophe inside it is doubled:
    // D'Souza becomes D''Souza. The double quotes need no change.
    EXPECT_EQ(w.Cr.formulas().value(1), QStringLiteral("CompName= 'D''Souza \"Medicals\"'"));
    EXPECT_EQ(w.Cr.formulas().value(3), QStringLiteral("CompCity= 'Ma''pusa'"));
}

TEST_P(RegisterWindowsTest, APreviewLineOpensItsVoucher)
{
    std::shared_ptr<const ReportDocument> shown;
    ReportWindowOptions options;
    // Catches the finished report and its window options, so the test can build the preview itself
    // and click on it.
    const ReportRequest::Presenter old =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
            shown = std::move(doc);
            options = r.windowOptions();
        });
    frmJVRegRpt w(st());
    w.dtpfrom->setDate(yearStart());
    w.dtpto->setDate(QDate(2026, 4, 30));
    w.cmdOk_Click();
    // Put back before the first ASSERT, as the lambda refers to local variables that are gone when
    // the test returns.
    ReportRequest::setPresenter(old);
    ASSERT_TRUE(shown);

    WindowRegistry::clear();
    // Minus one means that nothing was opened; no voucher number here is negative.
    long long opened = -1;
    WindowRegistry::add(QStringLiteral("frmJVWP"), [&opened](AppState& /*a*/, const OpenRequest& req) -> QWidget* {
        opened = req.openId;
        return new QWidget;
    });
    ReportPreview preview(shown, options);
    preview.show();
    // At this zoom a point on the page maps to the screen by the resolution alone, which the scale
    // below relies on.
    preview.setZoom(1.0);
    const QList<ReportLine>& lines = shown->pages.at(0).lines;
    const double s = preview.picPage->logicalDpiX() / 72.0;
    // Gives a spot in the middle of the first line of that kind on page one, with the page margin
    // added, as line positions are counted from inside it. If there is no such line it returns a
    // null point, which QTest takes as the middle of the widget.
    auto pointOf = [&](ReportLine::Kind kind) {
        for (const ReportLine& l : lines)
            if (l.kind == kind)
                return QPoint(20, int((shown->margin + l.y + l.height / 2) * s));
        return QPoint();
    };
    // The heading opens nothing; a line of J2 opens the journal J2.
    QTest::mouseDClick(preview.picPage, Qt::LeftButton, {}, pointOf(ReportLine::Kind::ColumnHeader));
    // Checked before the second click, while the number can still show that the heading opened
    // nothing.
    EXPECT_EQ(opened, -1);
    QTest::mouseDClick(preview.picPage, Qt::LeftButton, {}, pointOf(ReportLine::Kind::Detail));
    EXPECT_EQ(opened, 2);
    WindowRegistry::clear();
}

// The day book on the screen shows its first page while the rest is read,
// without the work table; that page, and the whole report once read, are
// those of the run written whole for a file.
TEST_P(RegisterWindowsTest, DayBookShownWhileReadIsTheWholeRunsReport)
{
    // The small year alone would be too short: the report has to run over several pages for a
    // first page to be shown while others are still to come.
    junePayments();
    std::shared_ptr<const ReportDocument> shown;
    int presented = 0;
    const ReportRequest::Presenter old =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) {
            shown = std::move(doc);
            ++presented;
        });
    frmDayBookRpt day(st());
    // The smallest first batch, so that the report is presented early and the rest is left to the
    // event loop.
    day.firstRows = 1;
    // The added payments end on 4 June, so this period is empty. The window must say so and
    // present nothing.
    day.dtpfrom->setDate(QDate(2026, 6, 20));
    day.dtpto->setDate(QDate(2026, 6, 30));
    day.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No record found")});
    EXPECT_EQ(presented, 0);

    // Clears the message of the empty period, so the counts below belong to the real run.
    rec.boxes.clear();
    day.dtpfrom->setDate(yearStart());
    day.dtpto->setDate(yearEnd());
    ASSERT_TRUE(day.optScreen->isChecked());
    day.cmdOk_Click();
    ReportRequest::setPresenter(old);
    ASSERT_TRUE(shown);
    // One presentation for the whole reading: pages read later join the document already shown and
    // do not open another.
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Missing records in File2 of 6")});
    // On the screen the rows come straight from the vouchers, so the work table stays empty.
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 0);
    EXPECT_FALSE(shown->pages.isWhole());
    const int early = shown->pageCount();
    ASSERT_GE(early, 1);
    // Kept as text now, because the document goes on growing and its first page will later carry
    // another page count.
    QString firstEarly = shown->pageText(0);

    // The rest comes from the event loop.
    for (int i = 0; i < 10000 && !shown->pages.isWhole(); ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(shown->pages.isWhole());
    // Still the one message from the start: reading the rest must not tell of the voucher without
    // lines again.
    EXPECT_EQ(rec.texts().size(), 1);

    // The same window and period now go to a file, to be compared with both the screen's report
    // and a run through the work table.
    toFile(day, QStringLiteral("whole.txt"));
    day.cmdOk_Click();
    EXPECT_EQ(rec.texts().size(), 2);  // the voucher without lines, told again
    // The file is read straight from the vouchers too: no work table.
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 0);
    // The run written whole to the work table and its report, as the file was made before.
    VoucherRegisters::Ask ask;
    // The same question the window asked, put directly to the code that fills the work table.
    ask.kind = VoucherRegisters::Kind::DayBook;
    ask.from = yearStart();
    ask.to = yearEnd();
    const VoucherRegisters::Run run = VoucherRegisters::Fill(st(), ask, 0);
    // The window's own request is used again with a new selection. Its report file and formulas
    // stay those of the file just written, so a difference can come only from where the rows were
    // read.
    day.Cr.setSelectionFormula(QStringLiteral("{JVTempReg.TempId} = ") + QString::number(run.runId));
    const std::shared_ptr<const ReportDocument> whole = day.Cr.build();
    ASSERT_GT(whole->pageCount(), early);
    // The payments alone make 240 rows, two for each of 120 vouchers. More than that means the
    // small year's own vouchers are in the report too.
    EXPECT_GT(whole->rowCount, 240);
    // The table was empty before the fill, so its count is that of this run and must match the
    // report's.
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), whole->rowCount);
    ReportOutput::writeFile(*whole, QDir(st().dataFolder).filePath(QStringLiteral("run.txt")), 0);
    EXPECT_EQ(written(QStringLiteral("whole.txt")), written(QStringLiteral("run.txt")));
    EXPECT_EQ(shown->rowCount, whole->rowCount);
    // The report read in steps is held against the one built whole, text and row count alike.
    EXPECT_EQ(shown->text(), whole->text());
    // The early first page lacked only the page count.
    firstEarly.replace(QStringLiteral("Page 1 of %1").arg(early),
                       QStringLiteral("Page 1 of %1").arg(whole->pageCount()));
    EXPECT_EQ(firstEarly, whole->pageText(0));
}

// A read failing after the first page is shown says so once in the step's
// box; the preview ends with the rows read before it.
TEST_P(RegisterWindowsTest, DayBookReadFailingAfterItsFirstPageSaysSoOnceAndEnds)
{
    junePayments();
    std::shared_ptr<const ReportDocument> shown;
    const ReportRequest::Presenter old = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    frmDayBookRpt day(st());
    // A small first batch leaves rows unread after the first page, which the failure below needs.
    day.firstRows = 1;
    // The period starts in June, so the voucher without lines, which lies in May, adds no message
    // of its own.
    day.dtpfrom->setDate(QDate(2026, 6, 1));
    day.dtpto->setDate(QDate(2026, 6, 30));
    day.cmdOk_Click();
    // The presenter has done its work once the first page is handed over; later pages reach the
    // document already held.
    ReportRequest::setPresenter(old);
    ASSERT_TRUE(shown);
    ASSERT_FALSE(shown->pages.isWhole());
    // The count is copied because the document's own can still grow. It must be under 240, or
    // nothing would be left to fail.
    const int read = shown->rowCount;
    ASSERT_LT(read, 240);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();

    // Taking the lines table away between two steps makes the next read fail in the middle of the
    // report.
    yr().execRaw(QStringLiteral("ALTER TABLE File2 RENAME TO File2Kept"));
    for (int i = 0; i < 10000 && !shown->pages.isWhole(); ++i)
        QCoreApplication::processEvents();
    // A failed reading must also end: the document counts as whole, so that nobody waits for pages
    // that will not come.
    EXPECT_TRUE(shown->pages.isWhole());
    // Some further turns of the event loop, to give a second message the chance to appear if the
    // reading were tried again.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The table gets its name back before the checks, since a failing ASSERT would leave the test
    // with the table still missing.
    yr().execRaw(QStringLiteral("ALTER TABLE File2Kept RENAME TO File2"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The server's words quote the statement around the missing table.
    const QString& box = rec.boxes[0].text;
    // On the server the start and the end of the message are compared, because the statement
    // quoted between them is not the subject here. The other back end has a short message that is
    // compared whole.
    if (server()) {
        EXPECT_TRUE(box.startsWith(QStringLiteral("(Into Temp) 0 ERROR:  relation \"file2\" does not exist\n")))
            << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("\n(42P01) QPSQL: Unable to prepare statement"))) << box.toStdString();
    } else {
        EXPECT_EQ(box, QStringLiteral("(Into Temp) 1 no such table: File2"));
    }
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    // The rows shown before the failure stay, and none are added by the failed step.
    EXPECT_EQ(shown->rowCount, read);
}

TEST_P(RegisterWindowsTest, RegisterChecksAndMessages)
{
    // The dates are left as the window opens with them, and no debit note falls in them. The
    // report file name stays empty, which shows that the run stopped before the request was
    // filled.
    frmDebitNoteRegRpt notes(st());
    notes.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No record found")});
    EXPECT_TRUE(notes.Cr.reportFileName().isEmpty());

    rec.boxes.clear();
    frmDayBookRpt day(st());
    // The day book opens on a single day, the same date in both boxes.
    EXPECT_EQ(day.dtpfrom->date(), day.dtpto->date());
    day.dtpfrom->setDate(busyDay());
    day.dtpto->setDate(busyDay());
    // The file is chosen but its name is left blank, to reach the check that follows the reading.
    day.optFile->click();
    EXPECT_TRUE(day.txtFileName->isEnabled());
    day.cmdOk_Click();
    // The run is read, then the empty file name stops the report; no work table is written.
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Missing records in File2 of 6"),
                                        QStringLiteral("Please enter correct file name.")}));
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 0);
    // A name that leads out of the data folder is refused too.
    rec.boxes.clear();
    day.txtFileName->setText(QStringLiteral("../out.txt"));
    day.cmdOk_Click();
    // The last message is the one that counts, as the voucher without lines is told first on this
    // run too.
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Please enter correct file name."));

    // The prefix narrows the day to some of its vouchers. The one without lines is no longer among
    // them, which is why this run must give no message at all.
    day.ChkPref->setChecked(true);
    EXPECT_TRUE(day.TxtPref->isEnabled());
    day.TxtPref->setText(QStringLiteral("s"));
    day.txtFileName->setText(QStringLiteral("day.txt"));
    rec.boxes.clear();
    day.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The accepted run fills the request: report file, title with both dates, and the file itself.
    // The work table stays empty here as well.
    EXPECT_EQ(day.Cr.reportFileName(), rpt("RptDayBook"));
    EXPECT_EQ(day.Cr.formulas().value(5), QStringLiteral("RptTitle= 'Day Book  From  10/05/2026 to 10/05/2026'"));
    EXPECT_EQ(written(QStringLiteral("day.txt")), golden(QStringLiteral("accounts/RptDayBook.txt")));
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 0);
    // Taking the tick away clears the prefix, so an old one cannot go on narrowing the next run
    // unseen.
    day.ChkPref->setChecked(false);
    EXPECT_TRUE(day.TxtPref->text().isEmpty());
}

TEST_P(RegisterWindowsTest, ReceiptRegisterSelectionAndFile)
{
    frmRcptRegRpt w(st());
    // This window opens from the year's first day for all accounts, and the code box stays closed
    // until one account is chosen.
    EXPECT_EQ(w.dtpfrom->date(), st().gdtFrDate);
    EXPECT_EQ(w.cboAccount->currentText(), QStringLiteral("All"));
    EXPECT_FALSE(w.txtaccount->isEnabled());
    w.dtpfrom->setDate(yearStart());
    w.dtpto->setDate(yearEnd());
    toFile(w, QStringLiteral("rcpt.txt"));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // Without a chosen account the selection has the period, the two kinds of document, the
    // company and year numbers and the status, and no condition on an account. The comparison is
    // letter by letter, spaces included.
    EXPECT_EQ(w.Cr.selectionFormula(),
              QStringLiteral("{File1.DocDate} >= date(2026,04,01) and {File1.DocDate} <= date(2027,03,31) and "
                             "({File1.DocId}='15' OR {File1.DocId}='67') and {File1.NewId}=%1 and {File1.OldId}=%2 "
                             "and {File1.SttsId}='1'")
                  .arg(st().gintNewId)
                  .arg(st().gintOldId));
    EXPECT_EQ(w.Cr.formulas().value(5),
              QStringLiteral("RptTitle= 'Receipt Register for  All  From  01/04/2026 to 31/03/2027'"));
    EXPECT_EQ(w.Cr.reportFileName(), rpt("RptRcptReg"));
    EXPECT_EQ(written(QStringLiteral("rcpt.txt")), golden(QStringLiteral("accounts/RptRcptReg.txt")));

    // The bank alone, the commission lines alone, and the second deposit list.
    w.optselected->click();
    EXPECT_EQ(w.cboAccount->count(), 2);  // Cash Account, STATE BANK
    w.txtaccount->setText(QStringLiteral("50"));
    // The code and the name box follow each other: a valid code of 50 brings up the bank's name.
    EXPECT_TRUE(w.txtaccount_Validate());
    EXPECT_EQ(w.cboAccount->currentText(), QStringLiteral("STATE BANK"));
    w.optlineselected->click();
    // The other way round, from name to code. The name is typed in small letters with spaces
    // around it and must still be found.
    w.cbolineaccount->setEditText(QStringLiteral(" commission "));
    EXPECT_TRUE(w.cbolineaccount_Validate());
    EXPECT_EQ(w.txtlineaccount->text(), QStringLiteral("56"));
    // The second entry of the list box; in the selection it shows as the first character of
    // File1Ext being 2.
    w.cmbList->setCurrentIndex(1);
    w.txtFileName->setText(QStringLiteral("list2.txt"));
    if (server()) {
        // The server back end has no deposit lists: the register of the bank's commission lines.
        w.cmdOk_Click();
        // Choosing the second list changes nothing here: the selection ends with the line account,
        // and the ordinary register is the report file.
        EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral("{File2.ActId}=56")));
        EXPECT_EQ(w.Cr.reportFileName(), rpt("RptRcptReg"));
        return;
    }
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // Each choice adds its own condition: account 50 for the bank, 56 for the commission lines,
    // and the list's number at the end.
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(
        QStringLiteral("date(2027,03,31)and {File1.ActId} = 50 and ({File1.DocId}='15' OR {File1.DocId}='67') and "
                       "{File1.NewId}=%1 and {File1.OldId}=%2 and {File1.SttsId}='1' and {File2.ActId}=56 and "
                       "Left( Trim({File1.File1Ext}),1 ) = '2'")
            .arg(st().gintNewId)
            .arg(st().gintOldId)))
        << w.Cr.selectionFormula().toStdString();
    // Written out in full without the helper, as the server back end has already left the test
    // above.
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptChqDep1.rpt"));
    // The deposit list's title names the list, the bank and the months in letters, unlike the
    // register's title with its slashes.
    EXPECT_EQ(w.Cr.formulas().value(5),
              QStringLiteral("RptTitle= 'Cheque deposit list - 2  STATE BANK  From  01-Apr-2026 to 31-Mar-2027'"));
    EXPECT_EQ(written(QStringLiteral("list2.txt")), golden(QStringLiteral("accounts/RptChqDep1.txt")));
}

TEST_P(RegisterWindowsTest, AccountBoxChecks)
{
    frmCshDepRegRpt w(st());
    EXPECT_EQ(w.cboAccount->count(), 1);  // STATE BANK, the only bank
    // With no account settled yet, the run is refused before the dates or the file are looked at.
    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Invalid selection")});
    // One try of the code box: the text typed, whether it is accepted, and the message expected,
    // empty for none.
    struct Case {
        QString code;
        bool passes;
        QString message;
    };
    // The first code is a number that this window's list does not have, the second is not a
    // number, the third is the bank. The order matters: the last try leaves the bank chosen, and
    // the runs below need it.
    for (const Case& c : {Case{QStringLiteral("1"), false, QStringLiteral("Could not find name corresponding to 1")},
                          Case{QStringLiteral("5x"), false, QStringLiteral("Please enter the numeric code.")},
                          Case{QStringLiteral("50"), true, QString()}}) {
        rec.boxes.clear();
        w.txtaccount->setText(c.code);
        EXPECT_EQ(w.txtaccount_Validate(), c.passes) << c.code.toStdString();
        // Joining all messages into one text also proves that an accepted code raises no box.
        EXPECT_EQ(rec.texts().join(QString()), c.message);
    }
    // The bank is settled now, so the run gets as far as the dates and is refused because the
    // first lies a day after the last.
    w.dtpfrom->setDate(QDate(2026, 5, 13));
    w.dtpto->setDate(QDate(2026, 5, 12));
    rec.boxes.clear();
    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("ToDate Should be Greater than From Date")});
    // Moving the start back to 10 May is enough, as the end stays at 12 May.
    w.dtpfrom->setDate(busyDay());
    toFile(w, QStringLiteral("dep.txt"));
    rec.boxes.clear();
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // Account 50 and document kind 62 are both in the selection; the text is matched exactly as
    // the window joins it.
    EXPECT_TRUE(w.Cr.selectionFormula().contains(QStringLiteral(")and {File1.ActId} = 50and {File1.DocId}='62' and")));
    EXPECT_EQ(w.Cr.reportFileName(), rpt("RptCshDepReg"));
    EXPECT_EQ(written(QStringLiteral("dep.txt")), golden(QStringLiteral("accounts/RptCshDepReg.txt")));

    rec.boxes.clear();
    w.cboAccount->setEditText(QStringLiteral("NO SUCH BANK"));
    // A name that is not in the list fails the check, and the message repeats the name as typed.
    EXPECT_FALSE(w.cboAccount_Validate());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Could not find name NO SUCH BANK")});
}

TEST_P(RegisterWindowsTest, IncomeRegisterTakesTheIncomeLinesOnce)
{
    frmIncoRpt w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Income Report"));
    w.dtpfrom->setDate(yearStart());
    w.dtpto->setDate(yearEnd());
    toFile(w, QStringLiteral("inco.txt"));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The income lines are picked by the type of their account group, which is added at the end of
    // the usual selection.
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral(" and {ActGrpMst.ActGrpType}='INCO'")));
    EXPECT_EQ(w.Cr.formulas().value(5),
              QStringLiteral("RptTitle= 'Income Report for  All  From  01/04/2026 to 31/03/2027'"));
    EXPECT_EQ(written(QStringLiteral("inco.txt")), golden(QStringLiteral("accounts/RptInco.txt")));
    // After a run that went through, OK is closed, so this window reports once.
    EXPECT_FALSE(w.cmdOk->isEnabled());
}

TEST_P(RegisterWindowsTest, ExpenseSummaryOnceAndItsRunGoesOnClose)
{
    // No income falls in the dates this window opens with. A run that finds nothing leaves OK
    // open, so other dates can be tried.
    frmIncoSummRpt income(st());
    income.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No records found")});
    EXPECT_TRUE(income.cmdOk->isEnabled());

    rec.boxes.clear();
    frmExpeSummRpt w(st());
    w.dtpfrom->setDate(yearStart());
    w.dtpto->setDate(yearEnd());
    toFile(w, QStringLiteral("expe.txt"));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // Closed after the successful run, in contrast to the empty one above.
    EXPECT_FALSE(w.cmdOk->isEnabled());
    EXPECT_EQ(w.Cr.formulas().value(5), QStringLiteral("RptTitle= 'Expences Summary  From  01/04/2026 to 31/03/2027'"));
    EXPECT_EQ(written(QStringLiteral("expe.txt")), golden(QStringLiteral("accounts/RptExpeSumm.txt")));
    // This summary does write to the work table, a single row for the small year, and that row
    // belongs to the window until it closes.
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 1);
    w.close();
    EXPECT_EQ(runRows(QStringLiteral("JVTempReg")), 0);
}

TEST_P(RegisterWindowsTest, TraditionalDayBookToAFile)
{
    rptDayBook w(st());
    // This day book has one date box and not a period, which its date formula shows as a single
    // day.
    w.dtpDate->setDate(busyDay());
    toFile(w, QStringLiteral("trad.txt"));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The run lies in a table of its own, DayBook, and is picked out by the number the window
    // keeps.
    EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{DayBook.DBId} = ") + QString::number(w.lngDBId));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("DateRange = '10-05-2026'"));
    EXPECT_EQ(w.Cr.reportFileName(), rpt("RptDayBook2"));
    EXPECT_EQ(written(QStringLiteral("trad.txt")), golden(QStringLiteral("accounts/RptDayBook2.txt")));
    // Twelve rows for the busy day, counted before the close so that the zero after it means they
    // were deleted.
    EXPECT_EQ(runRows(QStringLiteral("DayBook")), 12);
    w.close();
    EXPECT_EQ(runRows(QStringLiteral("DayBook")), 0);
}

}  // namespace

// Gives each test above its back end as the parameter, which server() and rpt() read to choose the
// expected names and messages.
INSTANTIATE_BOTH_BACKENDS(RegisterWindowsTest);
