// The multi-product picker, driven by keys: the ids it hands back.
#include "MastersFixture.h"
#include "masters/ProductListModel.h"
#include "masters/ui/frmSrchMultiPrd.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Runs the picker that ticks several products and returns their ids as one comma-separated string
// in picked. SetUp opens the dialog for each test, so the bodies start with an active window.
// Return leads from the name box to the list, Space switches a tick, and Return in the list
// accepts; Escape empties picked.
class frmSrchMultiPrdTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Added before Dolo but listed after it, so the order of insertion and the order by name
        // differ.
        zinc = MastersData::addProduct(st(), QStringLiteral("Zincovit"));
        dolo = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
        para = MastersData::addProduct(st(), QStringLiteral("Paracetamol 500"));
        dlg = std::make_unique<frmSrchMultiPrd>(st());
        dlg->show();
        // A fatal failure in SetUp keeps the test body from running, so no keys go to an inactive
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    std::unique_ptr<frmSrchMultiPrd> dlg;
    long long zinc = 0, dolo = 0, para = 0;
};

TEST_P(frmSrchMultiPrdTest, OkHandsTheTickedIdsInNameOrder)
{
    QTest::keyClicks(dlg->txtPrdName, QStringLiteral("zinc"));
    ASSERT_EQ(dlg->model()->rowCount(), 1);
    QTest::keyClick(dlg->txtPrdName, Qt::Key_Return);  // moves on to the list
    EXPECT_TRUE(dlg->lvwPrd->hasFocus());
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Space);
    // A ticked product stays ticked while the text hides it.
    dlg->txtPrdName->setFocus();
    // Emptying the text brings all three products back while the tick on Zincovit is kept.
    dlg->txtPrdName->clear();
    ASSERT_EQ(dlg->model()->rowCount(), 3);
    dlg->lvwPrd->setFocus();
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Space);  // the first row: Dolo
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Zincovit was ticked first, yet Dolo leads: the ids follow the names, not the order of
    // ticking.
    EXPECT_EQ(dlg->picked, QStringLiteral("%1,%2").arg(dolo).arg(zinc));
}

TEST_P(frmSrchMultiPrdTest, SpaceUnticksAgainAndNothingTickedGivesEmpty)
{
    dlg->lvwPrd->setFocus();
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Space);
    // The second Space falls on the same row, because ticking does not move the current row.
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Space);
    dlg->cmdOk_Click();
    EXPECT_EQ(dlg->picked, QString());
}

TEST_P(frmSrchMultiPrdTest, CancelEmptiesTheChoice)
{
    dlg->lvwPrd->setFocus();
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Space);
    dlg->cmdOk_Click();
    ASSERT_EQ(dlg->picked, QString::number(dolo));
    // Opened again, Escape forgets the earlier choice.
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->lvwPrd->setFocus();
    // The object still holds Dolo from the first OK, so the empty result below must come from
    // Escape.
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(dlg->picked, QString());
}

INSTANTIATE_BOTH_BACKENDS(frmSrchMultiPrdTest);
