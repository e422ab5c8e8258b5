// "Search Bill": the parent's bills come ticked and go back into its strSpId.
#include "MastersFixture.h"
#include "masters/ui/frmSrchBill.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// Plays the window that opens the bill search: it supplies the date range and holds strSpId, the
// comma-separated ids of the chosen bills. The dialog reads the range and the ids when shown,
// ticks the matching rows, and writes strSpId back only on OK. The tests therefore set up the
// parent and frmParent before show() and look at strSpId afterwards.
struct Report : SrchBillParent {
    QDate from, to;
    QDate SrchFrDate() const override { return from; }
    QDate SrchToDate() const override { return to; }
};
}  // namespace

class frmSrchBillTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        const long long p = MastersData::addParty(st(), QStringLiteral("Apollo Clinic"));
        // Bills of kinds 93 and 210 share one list, and the three dates rise from b1 to b3, which
        // fixes the row order.
        b1 = MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 4, 10), p);
        b2 = MastersData::addDoc(st(), 210, QStringLiteral("R"), 5, QDate(2026, 4, 11), p);
        b3 = MastersData::addDoc(st(), 93, QStringLiteral("A"), 2, QDate(2026, 4, 12), p);
        parent.from = QDate(2026, 4, 1);
        parent.to = QDate(2026, 4, 30);
    }
    Report parent;
    long long b1 = 0, b2 = 0, b3 = 0;
};

TEST_P(frmSrchBillTest, TheChoiceComesTickedAndGoesBack)
{
    parent.strSpId = QStringLiteral("%1").arg(b2);
    frmSrchBill dlg(st());
    dlg.frmParent = &parent;
    dlg.show();
    ASSERT_EQ(dlg.lvwDoc->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.lvwDoc->topLevelItem(1)->text(1), QStringLiteral("11-Apr-2026"));
    EXPECT_EQ(dlg.tickedIds(), QList<long long>{b2});
    dlg.lvwDoc->setFocus();
    // Row 2 is b3. Space adds its tick to that of b2, and the ids are written in list order.
    dlg.lvwDoc->setCurrentItem(dlg.lvwDoc->topLevelItem(2));
    QTest::keyClick(dlg.lvwDoc, Qt::Key_Space);
    dlg.cmdOk->click();
    EXPECT_EQ(parent.strSpId, QStringLiteral("%1,%2").arg(b2).arg(b3));
}

TEST_P(frmSrchBillTest, CancelWritesNothingNoneTickedWritesEmpty)
{
    parent.strSpId = QStringLiteral("%1").arg(b1);
    {
        frmSrchBill dlg(st());
        dlg.frmParent = &parent;
        dlg.show();
        dlg.setTicked(b1, false);
        dlg.cmdCancel->click();
        EXPECT_EQ(parent.strSpId, QString::number(b1));
    }
    // Cancel left b1 in strSpId, so this second dialog opens with b1 ticked again; removing that
    // tick leaves none.
    frmSrchBill dlg(st());
    dlg.frmParent = &parent;
    dlg.show();
    dlg.setTicked(b1, false);
    dlg.cmdOk->click();
    EXPECT_EQ(parent.strSpId, QString());
}

TEST_P(frmSrchBillTest, ASalesmanWithoutBillsIsTold)
{
    frmSrchBill dlg(st());
    dlg.frmParent = &parent;
    // Set before show(), since it narrows the list; none of the seeded bills belongs to this
    // salesman.
    dlg.lngSmanId = 99;
    dlg.show();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no Voucher.")});
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
}

INSTANTIATE_BOTH_BACKENDS(frmSrchBillTest);
