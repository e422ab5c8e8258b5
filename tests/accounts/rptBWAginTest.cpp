// The ageing analysis window: its defaults, the limit checks, the account
// boxes, the run of TmpBW it hands to the report and the report itself with
// each balance in the column of its age.
#include "accounts/BillWiseReportFixture.h"
#include "accounts/ui/rptBWAgin.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/DateField.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Each test opens the window on the fixture's state, sets its widgets or sends keys, clicks OK,
// and then compares the message boxes collected in rec, the report captured in runs, shown and
// shownTo, and the rows left in TmpBW. SetUp adds two parties, 31 with code P1 and 32 with code
// P2, so that one party's bills can be told from the other's. Bills are dated by counting back
// from a fixed as-on date, which keeps their ages the same on whatever day the tests run. An
// account has to be chosen, by code or by name, before OK finds any bill.
class rptBWAginTest : public BillWiseReportFixture {
protected:
    void SetUp() override
    {
        BillWiseReportFixture::SetUp();
        // A skip inside the base SetUp leaves only that function, so it has to be asked for again
        // here. Without the return the parties would be added to a fixture that was not set up.
        if (IsSkipped())
            return;
        KeyFilter::install();
        addParty(31, QStringLiteral("RAMA MEDICALS"), QStringLiteral("P1"));
        addParty(32, QStringLiteral("ZEN PHARMA"), QStringLiteral("P2"), 5);
    }
    const QDate asOn{2026, 9, 30};
};

TEST_P(rptBWAginTest, OpensWithItsDefaults)
{
    rptBWAgin w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bill Wise Aging Analysis"));
    EXPECT_EQ(w.txtAge1->text(), QStringLiteral("30"));
    EXPECT_EQ(w.txtAge2->text(), QStringLiteral("60"));
    EXPECT_EQ(w.txtAge3->text(), QStringLiteral("90"));
    EXPECT_TRUE(w.optRec->isChecked());
    EXPECT_EQ(w.optPay->text(), QStringLiteral("P&ayable"));
    EXPECT_TRUE(w.optScreen->isChecked());
    EXPECT_TRUE(w.optTextMode->isChecked());
    EXPECT_FALSE(w.frPrMode->isEnabled());
    EXPECT_FALSE(w.txtFileName->isEnabled());
    EXPECT_FALSE(w.txtPgNo->isEnabled());
    EXPECT_EQ(w.lblRpt->text(), QStringLiteral("Label5"));
    EXPECT_EQ(w.DTPToDt->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    // Today's date pulled into the open year: a day before gdtFrDate gives the first day, one
    // after gdtToDate the last. The test therefore holds on any date.
    EXPECT_EQ(w.DTPToDt->date(), qBound(st().gdtFrDate, QDate::currentDate(), st().gdtToDate));
    // Every account whose group exists (account 25 has none).
    EXPECT_EQ(w.cmbActName->count(),
              mst()
                  .value(QStringLiteral("SELECT count(*) FROM ActMst a JOIN ActGrpMst g ON g.ActGrpId = a.ActGrpId "
                                        "WHERE a.NewId = ?"),
                         {st().gintNewId})
                  .toInt());
    // The list is filled but no account is chosen. NoAccountSaysSoAndShowsAnEmptyReport clicks OK
    // from this state.
    EXPECT_EQ(w.cmbActName->currentText(), QString());
    // The print mode follows the printer, the file name the file.
    w.optPrinter->setChecked(true);
    EXPECT_TRUE(w.frPrMode->isEnabled());
    EXPECT_FALSE(w.txtFileName->isEnabled());
    w.optFile->setChecked(true);
    EXPECT_FALSE(w.frPrMode->isEnabled());
    EXPECT_TRUE(w.txtFileName->isEnabled());
    // The printer is chosen again before the page box is tried, and the page number must then
    // follow chSelPg both ways.
    w.optPrinter->setChecked(true);
    w.chSelPg->setChecked(true);
    EXPECT_TRUE(w.txtPgNo->isEnabled());
    w.chSelPg->setChecked(false);
    EXPECT_FALSE(w.txtPgNo->isEnabled());
    w.optScreen->setChecked(true);
    EXPECT_FALSE(w.frPrMode->isEnabled());
    EXPECT_FALSE(w.txtFileName->isEnabled());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(rptBWAginTest, LimitChecksStopTheRun)
{
    struct Case {
        const char *a1, *a2, *a3;
        const char* text;
        const char* title;
        Msg::Icon icon;
    };
    // Equal limits stand for the order checks, since 30 and 30 fail "more than" but would pass
    // "not less than". In the last row -60 is negative and also below the first limit of 30; the
    // expected text shows that the sign is checked before the order.
    const Case cases[] = {
        {"30", "30", "90", "Second ageing days sould be more than first.", "Validation message",
         Msg::Icon::Information},
        {"30", "60", "60", "Third ageing days sould be more than second.", "Validation message",
         Msg::Icon::Information},
        {"", "", "", "Please enter the ageing days.", "Validation message", Msg::Icon::Information},
        {"30", "-60", "90", "Ageing days should not be less than zero", "", Msg::Icon::None},
    };
    // One window serves all the cases, so a refused run must also leave it ready for the next
    // click.
    rptBWAgin w(st());
    for (const Case& c : cases) {
        rec.clear();
        // setText sends no key events. That is how -60 gets into a box which drops a typed minus
        // sign.
        w.txtAge1->setText(QString::fromUtf8(c.a1));
        w.txtAge2->setText(QString::fromUtf8(c.a2));
        w.txtAge3->setText(QString::fromUtf8(c.a3));
        w.cmdOk->click();
        // The size is asserted, not just expected, because the lines below read boxes[0].
        ASSERT_EQ(rec.boxes.size(), 1u) << c.text;
        EXPECT_EQ(rec.boxes[0].text.toStdString(), c.text);
        EXPECT_EQ(rec.boxes[0].title.toStdString(), c.title);
        EXPECT_EQ(rec.boxes[0].icon, c.icon) << c.text;
        // A refusal comes before a run number is taken and before the report is called, so both
        // stay at zero.
        EXPECT_EQ(w.runId(), 0);
        EXPECT_EQ(runs, 0);
    }
}

TEST_P(rptBWAginTest, LimitBoxesTakeOnlyDigitsPointAndSlash)
{
    rptBWAgin w(st());
    // The window has to be shown first, or its box could not take the focus for the typed keys.
    show(w);
    w.txtAge1->setFocus();
    w.txtAge1->clear();
    // Of the eight keys the letters a and x, the minus sign and the apostrophe are dropped; 3, the
    // point, 5 and the slash stay in the order typed.
    QTest::keyClicks(w.txtAge1, QStringLiteral("a-3.5/x'"));
    EXPECT_EQ(w.txtAge1->text(), QStringLiteral("3.5/"));
}

TEST_P(rptBWAginTest, BalancesByAgeToAFile)
{
    // Ages in days at the as-on date, each bill a different amount.
    const int ages[] = {0, 30, 31, 60, 61, 90, 91, 200};
    // The amounts run from 100 to 800 in the order of the ages, so an amount in the report tells
    // which bill it is: 200 is 30 days old, 300 is 31 and 800 is 200. The ages lie on both sides
    // of each limit, where a comparison off by one day would move a bill to the next column.
    double amt = 100;
    for (int age : ages) {
        addItem(31, QStringLiteral("1"), amt, asOn.addDays(-age));
        amt += 100;
    }
    addAdj(2, 50, asOn.addDays(5));                                  // settled in part, after the as-on date
    addAdj(addItem(31, QStringLiteral("1"), 900, asOn), 900, asOn);  // settled in full
    addItem(31, QStringLiteral("2"), 999, asOn);                     // payable
    addItem(32, QStringLiteral("1"), 999, asOn);                     // another account

    rptBWAgin w(st());
    show(w);
    // The code is typed in lower case with blanks around it and must still find P1.
    typeCode(w, QStringLiteral(" p1 "));
    EXPECT_EQ(w.cmbActName->currentText(), QStringLiteral("RAMA MEDICALS"));
    w.DTPToDt->setDate(asOn);
    w.optFile->click();
    w.txtFileName->setText(QStringLiteral("age.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The whole text is compared with the stored one, and this is where the column of each bill is
    // checked.
    EXPECT_EQ(written(QStringLiteral("age.txt")), golden(QStringLiteral("accounts/rptBillWisAge.txt")));
    // One row for each of the eight ages. The bill settled in part keeps its row, while the
    // settled 900, the payable 999 and the other party's 999 add none.
    EXPECT_EQ(rowsOfRun(QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"), w.runId()), 8);

    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWisAge.rpt"));
    // The report is tied to this run's number, because TmpBW can hold the rows of other windows
    // too.
    EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{TmpBW.TmpBWId} = %1").arg(w.runId()));
    EXPECT_EQ(w.Cr.dataFiles().value(0), st().gstrDatWkDb);
    // The formulas are looked up by index, and value() gives an empty string for an index that is
    // not set, so a formula left out fails its comparison.
    const QMap<int, QString> f = w.Cr.formulas();
    EXPECT_EQ(f.value(1), QStringLiteral("CompName= 'Test Pharma'"));
    EXPECT_EQ(f.value(6), QStringLiteral("CompPhone=' / '"));
    EXPECT_EQ(f.value(7), QStringLiteral("AccountName='RAMA MEDICALS'"));
    EXPECT_EQ(f.value(8), QStringLiteral("OnDate='30-Sep-2026'"));
    // The limits are passed with a blank before the number, unlike the column titles below, which
    // have none.
    EXPECT_EQ(f.value(9), QStringLiteral("Days1=' 30'"));
    EXPECT_EQ(f.value(11), QStringLiteral("Days3=' 90'"));
    EXPECT_FALSE(f.contains(12));
    EXPECT_EQ(f.value(13), QStringLiteral("txtAmt1='below 30'"));
    EXPECT_EQ(f.value(14), QStringLiteral("txtAmt2='30 to 60'"));
    EXPECT_EQ(f.value(15), QStringLiteral("txtAmt3='60 to 90'"));
    EXPECT_EQ(f.value(16), QStringLiteral("txtAmt4='above 90'"));
    EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("rptBillWisAge.rpt"))) << w.lblRpt->text().toStdString();
}

TEST_P(rptBWAginTest, PayableToThePrinterOnTheServerTwin)
{
    // Type 2 selects the other form of the report: its name ends in SQL and it gets no data file,
    // where the file test above expects the work database as its first one.
    st().gintSqlType = 2;
    // Both bills have the same party and date and differ in side and amount, so a wrong side would
    // show as 700 or as a second row.
    addItem(31, QStringLiteral("2"), 300, asOn.addDays(-45));
    addItem(31, QStringLiteral("1"), 700, asOn.addDays(-45));
    rptBWAgin w(st());
    show(w);
    typeCode(w, QStringLiteral("P1"));
    w.DTPToDt->setDate(asOn);
    w.optPay->click();
    // Clicking one radio button must release the other, or the run could not tell which side is
    // wanted.
    EXPECT_FALSE(w.optRec->isChecked());
    w.optPrinter->click();
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Printer);
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_TRUE(shown->text().contains(QStringLiteral("300.00"))) << shown->text().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWisAgeSQL.rpt"));
    EXPECT_TRUE(w.Cr.dataFiles().isEmpty());
}

TEST_P(rptBWAginTest, NoAccountSaysSoAndShowsAnEmptyReport)
{
    // The party has an open bill, so the empty result below comes from the missing account and not
    // from missing data.
    addItem(31, QStringLiteral("1"), 300, asOn);
    rptBWAgin w(st());
    w.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no any document pending."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    // The message does not end the run: the report is still shown, with no rows.
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Window);
    EXPECT_EQ(shown->rowCount, 0);
}

TEST_P(rptBWAginTest, OnlyTheLastRunStaysAndClosingDeletesIt)
{
    addItem(31, QStringLiteral("1"), 300, asOn);
    // This row makes 4 the highest run number in TmpBW, so the window's first run gets 5.
    TestAgeingRow(st()).runId(4).no(1).insert();  // another window's run
    rptBWAgin w(st());
    show(w);
    typeCode(w, QStringLiteral("P1"));
    w.cmdOk->click();
    const long long first = w.runId();
    EXPECT_EQ(first, 5);
    w.cmdOk->click();
    const long long second = w.runId();
    // The window's own rows go before the next number is worked out. Had run 5 still been there,
    // this run would have become 6.
    EXPECT_EQ(second, 5);  // the highest left plus one
    EXPECT_EQ(rowsOfRun(QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"), second), 1);
    // Two rows are the other window's run 4 and the one bill of this run.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW")).toInt(), 2);
    w.cmdClose->click();
    // Closing removes this window's run and leaves run 4, which belongs to another window.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW")).toInt(), 1);
}

TEST_P(rptBWAginTest, TheAccountBoxesFindByCodeAndByName)
{
    rptBWAgin w(st());
    show(w);
    typeCode(w, QStringLiteral("NOPE"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Account with this code!"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtActCode);
    // The selection is waited for with the event loop running, as it may be made after the key
    // event has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.txtActCode->selectedText() == QStringLiteral("NOPE"); }));

    rec.clear();
    w.txtActCode->clear();
    w.cmbActName->setFocus();
    // Lower case and a trailing blank must still match ZEN PHARMA. The lookup runs when Tab leaves
    // the box, and it fills in the code as well.
    w.cmbActName->setEditText(QStringLiteral("zen pharma "));
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.txtActCode->text(), QStringLiteral("P2"));
    EXPECT_EQ(w.chosenId(), 32);

    // Clearing only the code keeps the account; clearing the name drops it.
    w.txtActCode->setFocus();
    w.txtActCode->clear();
    QTest::keyClick(w.txtActCode, Qt::Key_Tab);
    EXPECT_EQ(w.chosenId(), 32);
    w.cmbActName->setFocus();
    w.cmbActName->setEditText(QString());
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    EXPECT_EQ(w.chosenId(), 0);
    EXPECT_EQ(w.txtActCode->text(), QString());

    w.cmbActName->setFocus();
    w.cmbActName->setEditText(QStringLiteral("NOBODY"));
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    // rec was last cleared before the search for ZEN PHARMA, so a single box also proves that
    // emptying the code and the name raised no message.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Account with this name!"));
    // An editable combo box may hand its focus to its line edit, so either widget counts.
    EXPECT_TRUE(QApplication::focusWidget() == w.cmbActName || QApplication::focusWidget() == w.cmbActName->lineEdit());

    // The apostrophe is no key in either box.
    w.txtActCode->setFocus();
    // The code was emptied together with the name above, so the keys go into an empty box and P,
    // apostrophe, 1 gives P1.
    QTest::keyClicks(w.txtActCode, QStringLiteral("P'1"));
    EXPECT_EQ(w.txtActCode->text(), QStringLiteral("P1"));
}

// The TEST_P bodies run for the parameters given here; without this line none of them would run.
INSTANTIATE_BOTH_BACKENDS(rptBWAginTest);
