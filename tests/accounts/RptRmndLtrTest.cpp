// The reminder-letter window: the debtors it lists by their closing balance,
// Show and the print buttons, the run of RemLet each print writes and the
// letters of the three papers.
#include "accounts/BillWiseReportFixture.h"
#include "accounts/OpBalTestData.h"
#include "accounts/ui/RptRmndLtr.h"
#include "core/ui/DateField.h"
#include "support/TestRows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTreeWidget>

using OpBalTestData::addOpBal;

// Lists debtors by their balance on a date and prints reminder letters for the ticked ones. SetUp
// gives each account one reason to be listed or left out. Show fills the list, tick() chooses
// names, and a print button writes the choice to RemLet as a run and hands the report to the
// fixture, which keeps it in shown, shownTo and runs. The window owns one run at a time: the next
// print replaces it and closing deletes it. Show has to come before a print, since the print
// buttons start disabled.
class RptRmndLtrTest : public BillWiseReportFixture {
protected:
    void SetUp() override
    {
        BillWiseReportFixture::SetUp();
        if (IsSkipped())
            return;
        const QDate paid(2026, 6, 10);
        addParty(31, QStringLiteral("ASHA MEDICALS"), QStringLiteral("D1"));
        // Balance on onDate: 1000 - 400 = 600, so this account is listed.
        addOpBal(st(), 1, 1, 31, 1000);
        addVoucher(1, 31, "2", 400, paid);
        addParty(32, QStringLiteral("BALAJI STORES"), QStringLiteral("D2"));  // paid in full
        // 1000 - 1000 = 0, and a zero balance is not listed.
        addOpBal(st(), 2, 1, 32, 1000);
        addVoucher(2, 32, "2", 1000, paid);
        addParty(33, QStringLiteral("CITY CHEMISTS"), QStringLiteral("D3"));  // paid after the date
        addOpBal(st(), 3, 1, 33, 500);
        // Dated 01-10-2026, one day after onDate: the balance is 500 on 30-09 and 500 - 200 = 300
        // a day later.
        addVoucher(3, 33, "2", 200, onDate.addDays(1));
        addParty(34, QStringLiteral("DEEP PHARMA"), QStringLiteral("D4"));  // in credit
        addOpBal(st(), 4, 1, 34, -300);
        // It owes 800, more than some listed accounts, so only its kind of account keeps it out.
        addParty(35, QStringLiteral("EAST TRADERS"), QStringLiteral("C1"), 5);  // a creditor
        addOpBal(st(), 5, 1, 35, 800);
        addParty(36, QStringLiteral("FORT MEDICALS"), QStringLiteral("D6"));
        // The half checks that decimals survive: 250.50 in the list, 250.5 in the run.
        addOpBal(st(), 6, 1, 36, 250.5);
        TestAccountDetail(st())
            .actId(31)
            .add1(QStringLiteral("4, Market Yard"))
            .add2(QStringLiteral("Near Bus Stand"))
            .city(QStringLiteral("Satara"))
            .insert();
    }
    // Joins name, balance and account id. The id sits in column 2, which is hidden from the user
    // but still readable through the item.
    QStringList listed(const RptRmndLtr& w) const
    {
        QStringList out;
        for (int i = 0; i < w.LVWAct->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w.LVWAct->topLevelItem(i);
            out << it->text(0) + QLatin1Char('|') + it->text(1) + QLatin1Char('|') + it->text(2);
        }
        return out;
    }
    // Sets the state of every row, so names left out are unticked and an empty list clears all
    // ticks. A name that is not in the list is passed over without a failure.
    void tick(RptRmndLtr& w, const QStringList& names)
    {
        for (int i = 0; i < w.LVWAct->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = w.LVWAct->topLevelItem(i);
            it->setCheckState(0, names.contains(it->text(0)) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Gives one "account:balance" text per row, such as "36:250.5". Ordering by account makes the
    // result independent of the order in which rows were written.
    QStringList runRows(long long runId)
    {
        QStringList out;
        QSqlQuery q =
            datWk().exec(QStringLiteral("SELECT ActId, DrBal FROM RemLet WHERE RemLetId = ? ORDER BY ActId"), {runId});
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + QString::number(q.value(1).toDouble());
        return out;
    }
    // Initialised with the fixture object, so SetUp can already date a payment relative to it.
    const QDate onDate{2026, 9, 30};
};

TEST_P(RptRmndLtrTest, OpensWithItsDefaults)
{
    RptRmndLtr w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reminder Letters for Payment"));
    EXPECT_EQ(w.LblDate->text(), QStringLiteral("Sundry Debitors As On Date"));
    EXPECT_EQ(w.DTPDate->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(w.DTPDate->date(), QDate::currentDate());
    EXPECT_TRUE(w.CmdShow->isEnabled());
    EXPECT_FALSE(w.CmdPreVw->isEnabled());
    EXPECT_FALSE(w.CmdPrint->isEnabled());
    EXPECT_FALSE(w.FrPpr->isEnabled());
    EXPECT_TRUE(w.OptLtrHead1->isChecked());
    ASSERT_EQ(w.CboPpr->count(), 3);
    EXPECT_EQ(w.CboPpr->currentText(), QStringLiteral("On Letter Head (A4)"));
    EXPECT_EQ(w.CboPpr->itemText(1), QStringLiteral("On Plain Paper (A4)"));
    EXPECT_EQ(w.CboPpr->itemText(2), QStringLiteral("On 5 X 6 Size Paper"));
    EXPECT_EQ(w.CboPpr->itemData(2).toInt(), 3);
    EXPECT_EQ(w.LVWAct->headerItem()->text(0), QStringLiteral("Account Name"));
    EXPECT_EQ(w.LVWAct->headerItem()->text(1), QStringLiteral("Dr Bal"));
    EXPECT_TRUE(w.LVWAct->isColumnHidden(2));
    EXPECT_EQ(w.LVWAct->topLevelItemCount(), 0);
    // isHidden() tells that the bar itself was hidden; isVisible() would be false for any child
    // here, because the window is never shown.
    EXPECT_TRUE(w.PrgBar->isHidden());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RptRmndLtrTest, AYearWithoutTodayStartsOnItsLastDay)
{
    // The year has to be set before the window is built. It ended in the past, so today lies
    // outside it and the date falls back to 31-03-2021 without a message.
    st().gdtFrDate = QDate(2020, 4, 1);
    st().gdtToDate = QDate(2021, 3, 31);
    RptRmndLtr w(st());
    EXPECT_EQ(w.DTPDate->date(), QDate(2021, 3, 31));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RptRmndLtrTest, ShowListsTheDebtorsWithADebitBalance)
{
    RptRmndLtr w(st());
    w.DTPDate->setDate(onDate);
    w.CmdShow->click();
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("ASHA MEDICALS|600.00|31"), QStringLiteral("CITY CHEMISTS|500.00|33"),
                           QStringLiteral("FORT MEDICALS|250.50|36")}));
    // Show turns itself off once the list matches the date, and the print buttons come on.
    EXPECT_FALSE(w.CmdShow->isEnabled());
    EXPECT_TRUE(w.CmdPreVw->isEnabled());
    EXPECT_TRUE(w.CmdPrint->isEnabled());
    EXPECT_TRUE(w.PrgBar->isHidden());

    // A new date enables Show; the list stays until it is pressed.
    w.DTPDate->setDate(onDate.addDays(1));
    EXPECT_TRUE(w.CmdShow->isEnabled());
    EXPECT_EQ(w.LVWAct->topLevelItemCount(), 3);
    w.CmdShow->click();
    // Only CITY CHEMISTS changes, from 500 to 300, as its payment now falls within the date.
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("ASHA MEDICALS|600.00|31"), QStringLiteral("CITY CHEMISTS|300.00|33"),
                           QStringLiteral("FORT MEDICALS|250.50|36")}));
}

TEST_P(RptRmndLtrTest, EachPrintReplacesTheRunOfTheTickedDebtors)
{
    // A run that is not this window's. It makes the next number 2 + 1 = 3, and it must survive
    // every delete below.
    TestReminder(st()).runId(2).actId(99).balance(1).insert();
    RptRmndLtr w(st());
    w.DTPDate->setDate(onDate);
    w.CmdShow->click();
    tick(w, {QStringLiteral("ASHA MEDICALS"), QStringLiteral("FORT MEDICALS")});
    w.CmdPrint->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.runId(), 3);
    EXPECT_EQ(runRows(3), (QStringList{QStringLiteral("31:600"), QStringLiteral("36:250.5")}));
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Printer);
    // Two ticked debtors give two pages, one letter each.
    EXPECT_EQ(shown->pageCount(), 2);
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptRemLet.Rpt"));
    EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{RemLet.RemLetId} = 3"));
    EXPECT_EQ(w.Cr.dataFiles().value(0), st().gstrDatWkDb);
    EXPECT_EQ(w.Cr.dataFiles().value(1), st().gstrMstDb);
    EXPECT_EQ(w.Cr.formulas().value(6), QStringLiteral("CompState= 'Maharashtra'"));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("CompPhone=' / '"));
    EXPECT_EQ(w.Cr.formulas().value(8), QStringLiteral("OnDate = '30-09-2026'"));

    w.CmdPreVw->click();
    // The window's old run 3 goes first, which leaves 2 as the highest, so the number 3 is used
    // again.
    EXPECT_EQ(w.runId(), 3);  // the highest left plus one
    EXPECT_EQ(runRows(3), (QStringList{QStringLiteral("31:600"), QStringLiteral("36:250.5")}));
    // Two rows of the window's run and the one foreign row; had the first print's rows stayed
    // there would be five.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM RemLet")).toInt(), 3);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Window);

    // Nothing ticked: an empty run, no letter, no message.
    tick(w, {});
    w.CmdPreVw->click();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(runRows(w.runId()).isEmpty());
    EXPECT_EQ(shown->rowCount, 0);

    w.CmdClose->click();
    // Closing deletes the window's own run and leaves the foreign row of run 2.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM RemLet")).toInt(), 1);
}

// The window's run goes when it closes, or when it goes without its close; a
// delete refused says so in the step's box, and the run stays for the next try.
TEST_P(RptRmndLtrTest, TheRunGoesWithTheWindowAndARefusedDeleteIsSaid)
{
    struct Case {
        const char* name;
        bool refused;
        bool closed;  // closed, or gone without its close
    };
    const Case cases[] = {{"closed", false, true},
                          {"gone without its close", false, false},
                          {"closed, delete refused", true, true},
                          {"gone, delete refused", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        long long run = 0;
        {
            // The inner block ends the window's life, so the cases that never press Close still
            // reach its destructor.
            RptRmndLtr w(st());
            w.DTPDate->setDate(onDate);
            w.CmdShow->click();
            tick(w, {QStringLiteral("ASHA MEDICALS")});
            w.CmdPrint->click();
            run = w.runId();
            ASSERT_GT(run, 0);
            ASSERT_EQ(runRows(run), QStringList{QStringLiteral("31:600")});
            // Blocked only after the print, so that the run exists and its delete is what fails.
            if (c.refused)
                refuseDeletes(datWk(), QStringLiteral("RemLet"), QStringLiteral("KeepRemLet"),
                              QStringLiteral("letters kept"));
            if (c.closed) {
                w.CmdClose->click();
                // A deleted run resets the number to 0; a refused one keeps it, so that the window
                // can try again.
                EXPECT_EQ(w.runId(), c.refused ? run : 0);
                // Lifted while the window still exists: its destructor then deletes the run, and
                // no second box is added to the one expected below.
                if (c.refused)
                    allowDeletes(datWk(), QStringLiteral("RemLet"), QStringLiteral("KeepRemLet"));
            }
        }
        if (c.refused) {
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text,
                      QStringLiteral("(Form Unload) ") +
                          refusedDeleteText(datWk(), QStringLiteral("KeepRemLet"), QStringLiteral("letters kept")));
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
            // With the window gone nothing is left to try again, so the test checks that the rows
            // stayed, lifts the block and removes them for itself.
            if (!c.closed) {
                EXPECT_EQ(runRows(run), QStringList{QStringLiteral("31:600")});
                allowDeletes(datWk(), QStringLiteral("RemLet"), QStringLiteral("KeepRemLet"));
                datWk().execute(QStringLiteral("DELETE FROM RemLet WHERE RemLetId = ?"), {run});
            }
        } else {
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        }
        // Holds for all four cases, whether Close, the destructor or the test deleted the rows.
        EXPECT_TRUE(runRows(run).isEmpty());
    }
}

TEST_P(RptRmndLtrTest, TheLettersOfEachPaper)
{
    struct Case {
        int paper;
        const char* file;
        const char* golden;
    };
    // The first number is the row in the paper box, not the item data, which is 3 for row 2.
    const Case cases[] = {{0, "\\RptRemLet.Rpt", "accounts/RptRemLet.txt"},
                          {1, "\\RptRemLetPlain.Rpt", "accounts/RptRemLetPlain.txt"},
                          {2, "\\RptRemLet5X6.Rpt", "accounts/RptRemLet5X6.txt"}};
    // One window, one list and one set of ticks serve all three papers, so the letters differ only
    // by the report file chosen.
    RptRmndLtr w(st());
    w.DTPDate->setDate(onDate);
    w.CmdShow->click();
    tick(w, {QStringLiteral("ASHA MEDICALS"), QStringLiteral("FORT MEDICALS")});
    for (const Case& c : cases) {
        w.CboPpr->setCurrentIndex(c.paper);
        w.CmdPreVw->click();
        EXPECT_EQ(w.Cr.reportFileName().toStdString(), c.file);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text(), golden(QString::fromUtf8(c.golden))) << c.golden;
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

// TEST_P bodies run only through an instantiation, here once for each back end.
INSTANTIATE_BOTH_BACKENDS(RptRmndLtrTest);
