// Shops visited over the hand-worked July: the bills and first bill of each
// account of a group, from every salesman or one, the closing counts, the
// checks of the choice window and the list computed once while it is open.
#include "reports/ShopsVisited.h"
#include "reports/ui/rptShopsVisited.h"

#include "core/ui/DateField.h"
#include "reports/SalesRegisterFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Checks the count of bills per shop first by calling ShopsVisited::Run with a Choice and
// comparing whole row lists, then through the choice window and the list it opens. Both rest on
// the register fixture's July bills, with one account without bills and one salesman tied to a
// single bill added. The choice window keeps hold of its open list, so a new count needs the old
// list closed and destroyed first, and the second test follows that life cycle in order.
class ShopsVisitedTest : public SalesRegisterFixture {
protected:
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        // A skip raised in the base SetUp returns only from the base, so it is tested again before
        // the database is touched.
        if (IsSkipped())
            return;
        // A shop of the hospital's group with no bill, and a salesman on the
        // hospital's second bill only.
        TestAccount(mst()).id(5003).newId(st().gintNewId).name(QStringLiteral("Apollo Clinic")).grpId(4).insert();
        TestAccount(mst()).id(6001).newId(st().gintNewId).name(QStringLiteral("Ravi")).grpId(23).insert();
        // Ravi gets the bill of 20 July alone, so choosing him turns the hospital's 3 bills from 5
        // July into 1 bill from 20 July.
        yr().exec(QStringLiteral("UPDATE SP SET SManId = 6001 WHERE DocId = 93 AND DocNo = 3"));
    }
    // Salesman 0 takes in everyone's bills. This name hides the fixture's july(RegisterWindow&),
    // so a plain call in these tests finds only this one.
    ShopsVisited::Choice july(long long group, long long salesman = 0)
    {
        return {group, salesman, QDate(2026, 7, 1), QDate(2026, 7, 31)};
    }
};

// The four rows that end a list. The shops number counts accounts with a bill, not rows: Apollo
// Clinic is listed but adds nothing, so two accounts close with 1. The trailing blanks belong to
// the expected text.
QList<QStringList> closing(int bills, int shops)
{
    return {{"Total ", QString::number(bills), ""},
            {" ", "", ""},
            {"Numbers of shops visited", QString::number(shops), ""},
            {" ", "", ""}};
}

TEST_P(ShopsVisitedTest, BillsAndFirstBillOfEachShop)
{
    // The hospital's three bills are wholesale 1 and 3 and retail 9. Using 10 July as both ends
    // still finds bill 9, so both dates belong to the period. A group without accounts leaves just
    // the closing rows, with zeros.
    struct Case {
        const char* what;
        ShopsVisited::Choice choice;
        QList<QStringList> rows;
    } cases[] = {
        // Wholesale and retail bills count; the return and the August bill do not.
        {"all salesmen", july(4),
         QList<QStringList>{{"Apollo Clinic ", "", ""}, {"City Hospital ", "3", "05-Jul-2026"}} + closing(3, 1)},
        {"one salesman", july(4, 6001),
         QList<QStringList>{{"Apollo Clinic ", "", ""}, {"City Hospital ", "1", "20-Jul-2026"}} + closing(1, 1)},
        {"one day",
         {4, 0, QDate(2026, 7, 10), QDate(2026, 7, 10)},
         QList<QStringList>{{"Apollo Clinic ", "", ""}, {"City Hospital ", "1", "10-Jul-2026"}} + closing(1, 1)},
        {"the other group", july(5), QList<QStringList>{{"D'Souza Medicals ", "1", "05-Jul-2026"}} + closing(1, 1)},
        {"a group of no accounts", july(99), closing(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing complete rows also fixes their order: Apollo Clinic comes before City Hospital
        // although its id is higher.
        EXPECT_EQ(ShopsVisited::Run(st(), c.choice).rows, c.rows);
    }
}

TEST_P(ShopsVisitedTest, ChoiceWindowChecksThenShowsTheListOnce)
{
    rptShopsVisited w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Shops Visited"));
    EXPECT_EQ(w.DTPFrDt->text(), QDate(2026, 4, 1).toString(QStringLiteral("dd-MMM-yyyy")));
    EXPECT_FALSE(w.optAll->isChecked());
    EXPECT_FALSE(w.optSelected->isChecked());
    EXPECT_EQ(w.cmbSalesman->findText(QStringLiteral("Ravi")), 0);
    w.DTPFrDt->setDate(QDate(2026, 7, 1));
    w.DTPToDt->setDate(QDate(2026, 7, 31));
    // The steps build on each other: every set adds one choice to those already made, so each Ok
    // gets past the earlier check and stops at the next. Reordering them would change the
    // messages.
    struct Case {
        std::function<void()> set;
        const char* message;
    } cases[] = {
        {[] {}, "Kindly select Group name"},
        {[&] { w.cmbGrpName->setCurrentIndex(w.cmbGrpName->findData(4)); }, "Please Select Proper Salesman option"},
        {[&] { w.optSelected->click(); }, "Kindly select Salesman name"},
        {[&] { w.cmbSalesman->setCurrentIndex(0), w.DTPToDt->setDate(QDate(2026, 6, 30)); },
         "To Date Should be Greater than From Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        rec.clear();
        c.set();
        w.cmdOk_Click();
        EXPECT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(w.result(), nullptr);
    }

    rec.clear();
    // The last refused case left the end date before the start. The group and Ravi still stand
    // from the cases above.
    w.DTPToDt->setDate(QDate(2026, 7, 31));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    frmShopsVisited* list = w.result();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblHead1->text(),
              QStringLiteral("Group wise Salesman wise shops visited From :01-07-2026 To:31-07-2026. "));
    EXPECT_TRUE(list->lblHead2->text().endsWith(QStringLiteral(" Salesman :Ravi")));
    // Two accounts and four closing rows make six. Row 1 is City Hospital with Ravi's one bill,
    // and row 4 is the number of shops.
    ASSERT_EQ(list->lvwName->topLevelItemCount(), 6);
    EXPECT_EQ(list->lvwName->topLevelItem(1)->text(1), QStringLiteral("1"));
    EXPECT_EQ(list->lvwName->topLevelItem(4)->text(1), QStringLiteral("1"));
    EXPECT_TRUE(list->OptTxtMode->isChecked());

    // While the list is open, Ok brings it forward as it was.
    w.optAll->click();
    EXPECT_TRUE(w.cmbSalesman->isHidden());
    w.cmdOk_Click();
    // Every salesman is now chosen, which would count 3, yet the same list with its 1 must come
    // back.
    EXPECT_EQ(w.result(), list);
    EXPECT_EQ(list->lvwName->topLevelItem(1)->text(1), QStringLiteral("1"));

    // Closed, the next Ok counts anew: every salesman's bills.
    list->close();
    // Deferred deletion waits for an event loop, which the test does not run, so it is delivered
    // by hand. Only then does result() turn null, and the old list pointer must not be used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.result(), nullptr);
    w.cmdOk_Click();
    ASSERT_NE(w.result(), nullptr);
    EXPECT_EQ(w.result()->lvwName->topLevelItem(1)->text(1), QStringLiteral("3"));
    EXPECT_TRUE(w.result()->lblHead2->text().endsWith(QStringLiteral(" Salesman : All")));
    w.result()->close();
    // Lets the second list be destroyed while the choice window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_BOTH_BACKENDS(ShopsVisitedTest);

}  // namespace
