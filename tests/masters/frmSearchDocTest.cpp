// "Search for Voucher" of the standard documents, driven by keys.
#include "MastersFixture.h"
#include "masters/ui/frmSearchDoc.h"
#include "support/TestRows.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Runs the document search dialog on rows seeded for each test: two documents of kind 77 and one
// order of kind 284. SetUp keeps the ids, and the tests compare them with the dialog's picked
// after a key press or OK. The kind goes in through the constructor, while intInd is set between
// construction and show(), because the list is there as soon as the dialog is shown. Message boxes
// are read back from rec.
class frmSearchDocTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        party = MastersData::addParty(st(), QStringLiteral("Apollo Clinic"));
        d1 = MastersData::addDoc(st(), 77, QStringLiteral("Q"), 1, QDate(2026, 5, 3), party);
        // The higher number has the earlier date, so number order and date order differ, and party
        // 0 leaves this document without one.
        d2 = MastersData::addDoc(st(), 77, QStringLiteral("Q"), 2, QDate(2026, 4, 20), 0);
        TestBill::order(st())
            .id(70)
            .docId(284)
            .pref(QStringLiteral("PO"))
            .no(9)
            .date(QDate(2026, 4, 2))
            .act1Id(party)
            .insert();
    }
    long long party = 0, d1 = 0, d2 = 0;
};

TEST_P(frmSearchDocTest, WhichListEachIndicatorShows)
{
    struct Case {
        int docId;
        int intInd;
        int rows;
        bool told;
    } cases[] = {{77, 1, 2, false}, {77, 2, 2, false}, {284, 3, 1, false}, {284, 4, 1, false},
                 {93, 1, 0, true},  {77, 3, 0, true},  {77, 5, 0, false},  {77, 0, 0, false}};
    for (const Case& c : cases) {
        // Boxes pile up over the loop, so they are cleared for the count of 0 or 1 to belong to
        // this case alone.
        rec.clear();
        frmSearchDoc dlg(st(), c.docId);
        dlg.intInd = c.intInd;
        dlg.show();
        EXPECT_EQ(dlg.lvwDoc->topLevelItemCount(), c.rows) << c.docId << "/" << c.intInd;
        EXPECT_EQ(dlg.cmdOk->isEnabled(), c.rows > 0) << c.docId << "/" << c.intInd;
        EXPECT_EQ(rec.boxes.size(), c.told ? 1u : 0u) << c.docId << "/" << c.intInd;
        if (c.told) {
            EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Voucher."));
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Search for Voucher"));
        }
    }
}

TEST_P(frmSearchDocTest, ColumnsAndTheChosenDocument)
{
    frmSearchDoc dlg(st(), 77);
    dlg.intInd = 1;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTreeWidgetItem* first = dlg.lvwDoc->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("Q1"));
    EXPECT_EQ(first->text(1), QStringLiteral("03/May/2026"));
    EXPECT_EQ(first->text(3), QStringLiteral("Apollo Clinic"));
    EXPECT_EQ(first->text(4), QStringLiteral("20260503"));
    EXPECT_TRUE(dlg.lvwDoc->isColumnHidden(2));
    EXPECT_TRUE(dlg.lvwDoc->isColumnHidden(4));
    // Row 0 is current from the start, so one Down reaches Q2.
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Down);
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.picked, d2);
}

TEST_P(frmSearchDocTest, DateHeaderSortsByDateCancelGivesZero)
{
    frmSearchDoc dlg(st(), 77);
    dlg.show();
    // As text "03/May/2026" would come before "20/Apr/2026"; Q2 on top shows that the column
    // compares dates.
    dlg.lvwDoc->sortItems(1, Qt::AscendingOrder);                           // what a click on "Doc Date" does
    EXPECT_EQ(dlg.lvwDoc->topLevelItem(0)->text(0), QStringLiteral("Q2"));  // 20 Apr before 3 May
    dlg.lvwDoc->sortItems(0, Qt::DescendingOrder);
    EXPECT_EQ(dlg.lvwDoc->topLevelItem(0)->text(0), QStringLiteral("Q2"));
    // Q2 is now the top row, so getting d1 shows that the choice follows the item and not its
    // position.
    dlg.cmdOk_Click();
    EXPECT_EQ(dlg.picked, d1);  // the row chosen in advance stays chosen
    frmSearchDoc again(st(), 77);
    // Starting from 5 makes the final 0 the work of Escape and not a leftover initial value.
    again.picked = 5;
    again.show();
    QTest::keyClick(again.lvwDoc, Qt::Key_Escape);
    EXPECT_EQ(again.picked, 0);
}

INSTANTIATE_BOTH_BACKENDS(frmSearchDocTest);
