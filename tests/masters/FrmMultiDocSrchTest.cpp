// The multi-document search: a party's open documents, ticked by keys.
#include "MastersFixture.h"
#include "masters/ui/FrmMultiDocSrch.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Two of the party's three challans are open, dc1 and dc3. The second carries a bill and so must
// never be listed, which is why its id is not kept.
class FrmMultiDocSrchTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        party = MastersData::addParty(st(), QStringLiteral("Apollo Clinic"));
        dc1 = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 1, QDate(2026, 4, 10), party);
        const long long bill = MastersData::addDoc(st(), 93, QStringLiteral("S"), 1, QDate(2026, 4, 12), party);
        MastersData::addDoc(st(), 95, QStringLiteral("DC"), 2, QDate(2026, 4, 11), party, bill);  // already billed
        // Dated a day before dc1 but numbered after it. The tests find dc1 in row 0, so the list
        // does not run by date.
        dc3 = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 3, QDate(2026, 4, 9), party);
    }
    // The party's challans open on the last of April, shown and active.
    void showOpen(FrmMultiDocSrch& dlg)
    {
        // The party and the date are set before show(), and the tests read the list only after it.
        dlg.lngPrtyId = party;
        dlg.SalDate = QDate(2026, 4, 30);
        dlg.show();
        // Key presses and focus changes need an active window, so the tests must not go on before
        // that.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    long long party = 0, dc1 = 0, dc3 = 0;
};

TEST_P(FrmMultiDocSrchTest, OkGivesTheTickedDocumentsInListOrder)
{
    FrmMultiDocSrch dlg(st(), 95);
    showOpen(dlg);
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 2);
    EXPECT_TRUE(dlg.lvwDoc->isColumnHidden(3));  // party name hidden
    dlg.lvwDoc->setFocus();
    // The second row is ticked first, so the result dc1, dc3 can only come from the order of the
    // list and not from the order of ticking.
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(1));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Space);
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(0));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Space);
    EXPECT_TRUE(dlg.isVisible());
    dlg.cmdOk->click();
    EXPECT_EQ(dlg.chosen, (QList<long long>{dc1, dc3}));  // list order
}

// Enter or Space on a row ticks it, again takes the tick off; neither closes
// the list. Enter on Ok reads the ticked ones.
TEST_P(FrmMultiDocSrchTest, EnterOrSpaceTicksARowAndEnterOnOkReads)
{
    FrmMultiDocSrch dlg(st(), 95);
    showOpen(dlg);
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 2);
    dlg.lvwDoc->setFocus();
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(0));
    const auto ticked = [&dlg](int row) { return dlg.lvwDoc->topLevelItem(row)->checkState(0) == Qt::Checked; };
    struct Step {
        Qt::Key key;
        int row;
        bool on;
    };
    // The steps build on each other. Row 0 goes on, off and on again; Down moves to row 1 without
    // ticking it; row 1 goes on and off. Only row 0 is left ticked, which is why Ok returns dc1
    // alone.
    for (const Step& s : {Step{Qt::Key_Return, 0, true}, Step{Qt::Key_Space, 0, false}, Step{Qt::Key_Space, 0, true},
                          Step{Qt::Key_Down, 1, false}, Step{Qt::Key_Enter, 1, true}, Step{Qt::Key_Return, 1, false}}) {
        QTest::keyClick(dlg.lvwDoc, s.key);
        // A tick must leave the current row where it is; only Down moves it.
        EXPECT_EQ(dlg.lvwDoc->indexOfTopLevelItem(dlg.lvwDoc->currentItem()), s.row);
        EXPECT_EQ(ticked(s.row), s.on);
        EXPECT_TRUE(dlg.isVisible());
    }
    dlg.cmdOk->setFocus();
    QTest::keyClick(dlg.cmdOk, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.chosen, QList<long long>({dc1}));
}

TEST_P(FrmMultiDocSrchTest, CancelAndNoDocumentLeaveNothingChosen)
{
    FrmMultiDocSrch dlg(st(), 95);
    dlg.lngPrtyId = party;
    // The date limit includes the day itself: dc3 of 9 April is listed, while dc1 of 10 April is
    // not.
    dlg.SalDate = QDate(2026, 4, 9);
    dlg.show();
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 1);  // up to the bill's date
    // A document is ticked before Cancel, so the empty result shows that the tick was discarded.
    dlg.setTicked(dc3, true);
    dlg.cmdCancel->click();
    EXPECT_EQ(dlg.chosen, QList<long long>{});

    FrmMultiDocSrch none(st(), 95);
    none.lngPrtyId = party;
    // Earlier than every document of the party, so the list is empty: the window says so and
    // disables both the list and Ok.
    none.SalDate = QDate(2026, 4, 1);
    none.show();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no Voucher.")});
    EXPECT_FALSE(none.cmdOk->isEnabled());
    EXPECT_FALSE(none.lvwDoc->isEnabled());
}

INSTANTIATE_BOTH_BACKENDS(FrmMultiDocSrchTest);
