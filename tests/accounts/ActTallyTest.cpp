// The account drill-down over the hand year: the accounts of a group, the
// twelve months of an account, the days of a month and the voucher lines of
// a day, with and without a cost centre; and the window's levels, keys and
// openers (the trial balance screen and the statement screens).
#include "accounts/ActTally.h"
#include "accounts/FinalAccountsFixture.h"
#include "accounts/ui/FrmPNL.h"
#include "accounts/ui/RptPNL.h"
#include "accounts/ui/frmActTally.h"
#include "accounts/ui/frmTotBal.h"
#include "accounts/ui/rptTotBal.h"
#include "core/ActBal.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace ActTallyTests {

class ActTallyTest : public FinalAccountsFixture {
protected:
    static constexpr long long kBranch = 2, kZero = 50, kEmptyGrp = 35;

    void SetUp() override
    {
        FinalAccountsFixture::SetUp();
        if (IsSkipped())
            return;
        handYear();
        OpBalTestData::addCost(st(), kBranch, QStringLiteral("Branch"));
        account(kZero, "Zero Traders", 4);
        group(kEmptyGrp, "Unused Group", "ASST");
        // A month of the next calendar year, and a voucher of another cost centre.
        voucher(10, QDate(2027, 2, 10), kCash, "1", 300, kInterest);
        voucher(11, QDate(2026, 9, 1), kCash, "1", 1000, kDebtor, kBranch);
    }
    static QStringList texts(const QTreeWidget* list, int columns)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static void press(QWidget* w, Qt::Key key)
    {
        QTest::keyClick(w, key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(ActTallyTest, AccountsOfAGroupOverTheYear)
{
    // Openings count in the debit or credit by their sign; an account with
    // nothing is counted but not listed.
    ActTally::AccountsLevel debtors = ActTally::Accounts(st(), 4, 0);
    EXPECT_EQ(debtors.groupName, QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(debtors.read, 2);
    ASSERT_EQ(debtors.rows.size(), 1);
    EXPECT_EQ(debtors.rows[0].name, QStringLiteral("Chemist Stores"));
    EXPECT_DOUBLE_EQ(debtors.rows[0].debit, 55500);
    EXPECT_DOUBLE_EQ(debtors.rows[0].credit, 26000);
    EXPECT_DOUBLE_EQ(debtors.rows[0].balance, 29500);

    // One cost centre: its openings and vouchers only.
    debtors = ActTally::Accounts(st(), 4, 1);
    EXPECT_DOUBLE_EQ(debtors.rows[0].credit, 25000);
    EXPECT_DOUBLE_EQ(debtors.rows[0].balance, 30500);
    debtors = ActTally::Accounts(st(), 4, kBranch);
    EXPECT_DOUBLE_EQ(debtors.rows[0].debit, 0);
    EXPECT_DOUBLE_EQ(debtors.rows[0].balance, -1000);

    const ActTally::AccountsLevel capital = ActTally::Accounts(st(), 1, 0);
    ASSERT_EQ(capital.rows.size(), 2);
    EXPECT_EQ(capital.rows[0].name, QStringLiteral("Anil Capital"));
    EXPECT_DOUBLE_EQ(capital.rows[0].credit, 60000);
    EXPECT_DOUBLE_EQ(capital.rows[1].balance, -40000);
    EXPECT_EQ(ActTally::Accounts(st(), kEmptyGrp, 0).read, 0);
}

TEST_P(ActTallyTest, TwelveMonthsOfAnAccountWithTheNextCalendarYear)
{
    const QList<ActTally::MonthRow> months = ActTally::Months(st(), kCash, 0);
    QStringList got;
    for (const ActTally::MonthRow& m : months)
        got << QStringLiteral("%1 %2/%3 %4 %5 %6")
                   .arg(m.monthName)
                   .arg(m.month)
                   .arg(m.year)
                   .arg(m.debit, 0, 'f', 2)
                   .arg(m.credit, 0, 'f', 2)
                   .arg(m.balance, 0, 'f', 2);
    EXPECT_EQ(got, (QStringList{"April 4/2026 20000.00 0.00 20000.00", "May 5/2026 0.00 0.00 20000.00",
                                "June 6/2026 0.00 0.00 20000.00", "July 7/2026 0.00 0.00 20000.00",
                                "August 8/2026 0.00 700.00 19300.00", "September 9/2026 26000.00 0.00 45300.00",
                                "October 10/2026 0.00 7500.00 37800.00", "November 11/2026 0.00 0.00 37800.00",
                                "December 12/2026 0.00 0.00 37800.00", "January 1/2027 0.00 0.00 37800.00",
                                "February 2/2027 300.00 0.00 38100.00", "March 3/2027 0.00 0.00 38100.00"}));
    // The last month ends on the engine's balance at the year's end.
    ActBal::Books b;
    b.newId = st().gintNewId;
    b.oldId = st().gintOldId;
    EXPECT_DOUBLE_EQ(months.last().balance, ActBal::Balance(yr(), kCash, yearEnd, ActBal::Upto::Through, b));

    // An account without anything: twelve zero months.
    const QList<ActTally::MonthRow> none = ActTally::Months(st(), kZero, 0);
    ASSERT_EQ(none.size(), 12);
    for (const ActTally::MonthRow& m : none)
        EXPECT_TRUE(m.debit == 0 && m.credit == 0 && m.balance == 0) << m.monthName.toStdString();
}

TEST_P(ActTallyTest, DaysOfAMonthAndTheVoucherLinesOfADay)
{
    auto days = [&](int month, int year, long long cost) {
        QStringList out;
        for (const ActTally::DayRow& d : ActTally::Days(st(), kCash, month, year, cost))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(d.date.toString(Qt::ISODate))
                       .arg(d.debit)
                       .arg(d.credit)
                       .arg(d.balance);
        return out;
    };
    EXPECT_EQ(days(4, 2026, 0), QStringList{"2026-04-01 20000 0 20000"});
    EXPECT_EQ(days(10, 2026, 0), (QStringList{"2026-10-01 0 6000 39300", "2026-10-15 0 1500 37800"}));
    EXPECT_EQ(days(9, 2026, kBranch), QStringList{"2026-09-01 1000 0 1000"});
    EXPECT_TRUE(days(5, 2026, 0).isEmpty());

    // A receipt with cash in its header and two parties in its lines.
    TestVoucher(st())
        .id(12)
        .docId(67)
        .pref(QStringLiteral("R"))
        .no(7)
        .sttsId(QStringLiteral("1"))
        .date(QDate(2026, 11, 20))
        .actId(1)
        .effect(QStringLiteral("1"))
        .amount(900)
        .costId(1)
        .insert();
    TestVoucherLine(st()).id(20).file1Id(12).actId(kDebtor).effect(QStringLiteral("2")).amount(400).insert();
    TestVoucherLine(st()).id(21).file1Id(12).actId(kCreditor).effect(QStringLiteral("2")).amount(500).insert();
    auto lines = [&](long long act) {
        QStringList out;
        for (const ActTally::VoucherRow& v : ActTally::Vouchers(st(), act, QDate(2026, 11, 20), 0))
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(v.docNo, v.type, v.account)
                       .arg(v.debit)
                       .arg(v.credit)
                       .arg(v.file1Id)
                       .arg(v.file2Id);
        return out;
    };
    EXPECT_EQ(lines(kCash),
              (QStringList{"R7|RCPT|Chemist Stores|400|0|12|20", "R7|RCPT|Pharma Distributors|500|0|12|21"}));
    EXPECT_EQ(lines(kCreditor), QStringList{"R7|RCPT|Cash Account|0|500|12|21"});
    // The first day's figures come from the openings alone: no voucher line.
    EXPECT_TRUE(ActTally::Vouchers(st(), kCash, QDate(2026, 4, 1), 0).isEmpty());
}

TEST_P(ActTallyTest, TrialBalanceRowsOpenTheDrillDownAndEscStepsBack)
{
    rptTotBal tb(st());
    tb.DTPFrDt->setDate(yearEnd);
    tb.cmdOk_Click();
    ASSERT_TRUE(tb.screen);
    QTreeWidget* list = tb.screen->lvwTotBal;
    auto rowOf = [&](const QString& key) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(3) == key)
                return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // A group row: the accounts of the group.
    list->setCurrentItem(rowOf(QStringLiteral("G1")));
    press(list, Qt::Key_Return);
    frmActTally* w = frmActTally::instance(st());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drill Down"));
    EXPECT_EQ(w->lblCostName->text(), QStringLiteral("All cost centres"));
    EXPECT_EQ(w->lblGrp->text(), QStringLiteral("Capital Account"));
    EXPECT_FALSE(w->lwAct->isHidden());
    EXPECT_TRUE(w->lwYear->isHidden());
    EXPECT_EQ(texts(w->lwAct, 5),
              (QStringList{"Anil Capital|0.00|60000.00|60000.00 Cr|40", "Bina Capital|0.00|40000.00|40000.00 Cr|41"}));
    EXPECT_EQ(w->picMsg->text(), QStringLiteral("Completed 2 A/c"));

    // Enter on an account: its months and the chart of their balances.
    w->lwAct->setCurrentItem(w->lwAct->topLevelItem(0));
    press(w->lwAct, Qt::Key_Return);
    EXPECT_FALSE(w->lwYear->isHidden());
    EXPECT_FALSE(w->chrt1->isHidden());
    EXPECT_EQ(w->lblAct->text(), QStringLiteral("Anil Capital"));
    ASSERT_EQ(w->lwYear->topLevelItemCount(), 12);
    EXPECT_EQ(texts(w->lwYear, 6).first(), QStringLiteral("April|0.00|60000.00|60000.00 Cr|4|2026"));
    EXPECT_EQ(w->chrt1->values().size(), 12);
    EXPECT_EQ(w->chrt1->labels().at(9), QStringLiteral("January"));
    EXPECT_DOUBLE_EQ(w->chrt1->values().at(0), -60000);

    // Esc from months opened out of the account list goes back to it.
    press(w->lwYear, Qt::Key_Escape);
    EXPECT_FALSE(w->lwAct->isHidden());
    EXPECT_TRUE(w->chrt1->isHidden());

    // An account row of the trial balance: months, days, voucher lines.
    list->setCurrentItem(rowOf(QStringLiteral("A1")));
    list->itemClicked(list->currentItem(), 0);
    ASSERT_EQ(frmActTally::instance(st()), w);
    EXPECT_EQ(w->lblGrp->text(), QStringLiteral("Cash-in-Hand"));
    w->lwYear->setCurrentItem(w->lwYear->topLevelItem(6));  // October
    press(w->lwYear, Qt::Key_Return);
    EXPECT_EQ(w->lblMonth->text(), QStringLiteral("October"));
    EXPECT_EQ(texts(w->lwMonth, 4), (QStringList{"01-Oct-2026|0|6000|39300.00 Dr", "15-Oct-2026|0|1500|37800.00 Dr"}));
    press(w->lwMonth, Qt::Key_Return);
    EXPECT_EQ(w->lblDay->text(), QStringLiteral("01-Oct-2026"));
    EXPECT_EQ(texts(w->lwDay, 6), QStringList{"01-Oct-2026|6|JV|Rent|0|6000"});
    // Esc climbs back: days, months, and out from the level it was opened at.
    press(w->lwDay, Qt::Key_Escape);
    EXPECT_FALSE(w->lwMonth->isHidden());
    press(w->lwMonth, Qt::Key_Escape);
    EXPECT_FALSE(w->lwYear->isHidden());
    QPointer<frmActTally> alive(w);
    press(w->lwYear, Qt::Key_Escape);
    EXPECT_TRUE(alive.isNull());
    tb.screen->close();
}

TEST_P(ActTallyTest, LevelCodesAndCostCentre)
{
    frmActTally* w = frmActTally::OpenGroup(st(), 1, 4);
    EXPECT_EQ(w->lblCostName->text(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(texts(w->lwAct, 4), QStringList{"Chemist Stores|55500.00|25000.00|30500.00 Dr"});
    // The code is read trimmed and in any case; an unknown one closes.
    w->txtAct[0]->setText(QStringLiteral("  yer "));
    w->txtAct[1]->setText(QString::number(kCash));
    w->DecideDisp();
    EXPECT_FALSE(w->lwYear->isHidden());
    frmActTally::OpenGroup(st(), 0, kEmptyGrp);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("There are no accounts under this gruop."));
    EXPECT_EQ(rec.boxes.back().title, QStringLiteral("Informative message"));
    QPointer<frmActTally> alive(w);
    w->txtAct[0]->setText(QStringLiteral("XYZ"));
    w->DecideDisp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_P(ActTallyTest, StatementLinesOfferTheirEntries)
{
    RptPNL pnl(st());
    pnl.DTPFrDt->setDate(st().gdtFrDate);
    pnl.DTPToDt->setDate(yearEnd);
    pnl.chkDet->setChecked(false);
    pnl.cmdOk_Click();
    auto* screen = qobject_cast<FrmPNL*>(pnl.screen.data());
    ASSERT_TRUE(screen);
    QTreeWidget* list = screen->LvwPNL;
    auto find = [&](int col, const QString& text) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(col).trimmed() == text)
                return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // A result line carries no ids: no entry list.
    list->setCurrentItem(find(0, QStringLiteral("Gross Profit")) ? find(0, QStringLiteral("Gross Profit"))
                                                                 : find(2, QStringLiteral("Gross Loss")));
    press(list, Qt::Key_Return);
    EXPECT_TRUE(screen->lstAct->isHidden());
    // The purchase line: the group on the left, the sales group on the right.
    list->setCurrentItem(find(0, QStringLiteral("Purchase Accounts")));
    ASSERT_TRUE(list->currentItem());
    press(list, Qt::Key_Return);
    EXPECT_FALSE(screen->lstAct->isHidden());
    EXPECT_EQ(screen->lstActTag, QStringLiteral("GG"));
    ASSERT_EQ(screen->lstAct->count(), 2);
    screen->lstAct->setCurrentRow(1);
    press(screen->lstAct, Qt::Key_Return);
    frmActTally* w = frmActTally::instance(st());
    EXPECT_EQ(w->lblGrp->text(), list->currentItem()->text(2).trimmed());
    // Esc hides the entry list and leaves the screen open.
    press(screen->lstAct, Qt::Key_Escape);
    EXPECT_TRUE(screen->lstAct->isHidden());
    w->close();
    screen->close();
}

INSTANTIATE_BOTH_BACKENDS(ActTallyTest);

}  // namespace ActTallyTests
