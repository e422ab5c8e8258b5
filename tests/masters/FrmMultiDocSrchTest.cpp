// The multi-document search: a party's open documents, ticked by keys.
#include "MastersFixture.h"
#include "masters/ui/FrmMultiDocSrch.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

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
        dc3 = MastersData::addDoc(st(), 95, QStringLiteral("DC"), 3, QDate(2026, 4, 9), party);
        st().gintDocId = 95;
    }
    long long party = 0, dc1 = 0, dc3 = 0;
};

TEST_P(FrmMultiDocSrchTest, OkHandsTheTickedDocumentsFromElementOne)
{
    FrmMultiDocSrch dlg(st());
    dlg.lngPrtyId = party;
    dlg.SalDate = QDate(2026, 4, 30);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 2);
    EXPECT_TRUE(dlg.lvwDoc->isColumnHidden(3));  // party name hidden
    dlg.lvwDoc->setFocus();
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(1));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Space);
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(0));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Space);
    // Enter moves on; it does not close the dialog.
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    dlg.cmdOk->click();
    EXPECT_EQ(st().glngSelDocIds, (QList<long long>{0, dc1, dc3}));  // list order
}

TEST_P(FrmMultiDocSrchTest, CancelAndNoDocumentLeaveNothingChosen)
{
    st().glngSelDocIds = {0, 5, 6};
    FrmMultiDocSrch dlg(st());
    dlg.lngPrtyId = party;
    dlg.SalDate = QDate(2026, 4, 9);
    dlg.show();
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 1);  // up to the bill's date
    dlg.setTicked(dc3, true);
    dlg.cmdCancel->click();
    EXPECT_EQ(st().glngSelDocIds, QList<long long>{0});

    FrmMultiDocSrch none(st());
    none.lngPrtyId = party;
    none.SalDate = QDate(2026, 4, 1);
    none.show();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no Voucher.")});
    EXPECT_FALSE(none.cmdOk->isEnabled());
    EXPECT_FALSE(none.lvwDoc->isEnabled());
}

INSTANTIATE_BOTH_BACKENDS(FrmMultiDocSrchTest);
