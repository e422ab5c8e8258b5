// The quick product add of the entry windows, driven by keys.
#include "MastersFixture.h"
#include "masters/ProductIndex.h"
#include "masters/ProductData.h"
#include "masters/ui/FrmProductAddMaster.h"
#include "masters/ui/FrmProductMaster.h"
#include "MastersTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Drives the quick add from the side of the window that opens it: Caller stands for that window
// and receives the saved product through frmParent. The name is put together from the part boxes
// unless the user types one, a save checks name and unit, and a good save fills the caller's
// fields, sets the static blnAddOk and opens the unit conversions. The tests set the caller's
// fields to odd numbers beforehand, so that an unwanted write shows.
struct Caller : PrdSelParent {};
}  // namespace

class FrmProductAddMasterTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        MastersData::addUnit(st(), QStringLiteral("Strip"));
        dlg = std::make_unique<FrmProductAddMaster>(st());
        dlg->frmParent = &caller;
        dlg->blnentrPur = 1;
        // Stands in for the conversion window and notes the id it was called with; 0 afterwards
        // means it was not opened.
        dlg->openUnitCnv = [this](long long id) { conversionsOpenedFor = id; };
        // The flag is static and outlives the dialog. Left true by an earlier test, it would make
        // the check after F12 pass without a save.
        FrmProductMaster::blnAddOk = false;
    }
    std::unique_ptr<FrmProductAddMaster> dlg;
    Caller caller;
    long long conversionsOpenedFor = 0;
};

TEST_P(FrmProductAddMasterTest, F12SavesAndHandsTheProductBack)
{
    // The caller fills the parts, one item each, as the purchase window does.
    dlg->cmbPrd1->addItem(QStringLiteral("Azee"));
    dlg->cmbPrd1->setCurrentText(QStringLiteral("Azee"));
    dlg->cmbPrd2->setCurrentText(QStringLiteral("500 mg"));
    // Any number the dialog would not produce by itself; it must still be there after the save.
    caller.lngSelUnitId = 77;
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    EXPECT_EQ(dlg->TxtName->text(), QStringLiteral("Azee-500 mg"));
    dlg->txtPrdCode->setFocus();
    QTest::keyClicks(dlg->txtPrdCode, QStringLiteral("AZ5"));
    dlg->cboUnit1->setFocus();
    dlg->cboUnit1->setCurrentText(QStringLiteral("Strip"));
    QTest::keyClick(dlg.get(), Qt::Key_F12);

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_GT(dlg->savedPrdId(), 0);
    EXPECT_EQ(conversionsOpenedFor, dlg->savedPrdId());
    EXPECT_TRUE(FrmProductMaster::blnAddOk);
    EXPECT_EQ(caller.lngSelPrdId, dlg->savedPrdId());
    EXPECT_EQ(caller.strselPrdName, QStringLiteral("Azee-500 mg"));
    EXPECT_EQ(caller.strSelPrdCode, QStringLiteral("AZ5"));
    EXPECT_EQ(caller.lngSelUnitId, 77);  // the unit is not handed back
    const auto index = ProductLookup::shared(st());
    // The name is asked for in small letters although it was saved as Azee, so the lookup must
    // ignore case. The result is a position, and 0 is a hit.
    EXPECT_GE(index->findName(QStringLiteral("azee-500 mg")), 0);  // the pickers see it at once
}

TEST_P(FrmProductAddMasterTest, ATypedNameWinsOverTheParts)
{
    dlg->show();
    dlg->TxtName->setFocus();
    QTest::keyClicks(dlg->TxtName, QStringLiteral("Cotton Roll"));
    dlg->cmbPrd1->setCurrentText(QStringLiteral("Cotton"));
    EXPECT_EQ(dlg->TxtName->text(), QStringLiteral("Cotton Roll"));
}

TEST_P(FrmProductAddMasterTest, ARefusedSaveStaysOpenAndWritesNothing)
{
    MastersData::addProduct(st(), QStringLiteral("Azee"));
    caller.lngSelPrdId = 5;
    dlg->show();
    // Differs from the stored Azee only in case, which is enough for the refusal.
    dlg->cmbPrd1->setCurrentText(QStringLiteral("azee"));
    dlg->cboUnit1->setCurrentText(QStringLiteral("Nos"));
    dlg->cmdSave->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(rec.texts(), QStringList{Shown::ProductData::MsgNameExists});
    EXPECT_EQ(conversionsOpenedFor, 0);
    EXPECT_EQ(caller.lngSelPrdId, 5);

    rec.clear();
    // The new name gets past the name check, so the empty unit is the one reason left to refuse.
    dlg->cmbPrd1->setCurrentText(QStringLiteral("Azee Kid"));
    dlg->cboUnit1->setCurrentText(QString());
    dlg->cmdSave->click();
    EXPECT_EQ(rec.texts(), QStringList{Shown::ProductData::MsgUnitEmpty});
}

TEST_P(FrmProductAddMasterTest, CancelWritesNothing)
{
    caller.lngSelPrdId = 5;
    dlg->show();
    dlg->cmbPrd1->setCurrentText(QStringLiteral("Dolo"));
    dlg->cmdCancel->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(caller.lngSelPrdId, 5);
    EXPECT_FALSE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdMst")));
}

TEST_P(FrmProductAddMasterTest, EnterMovesThroughThePartsToTheName)
{
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->cmbPrd1->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Volini"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The focus may be on the combo box itself or on the line edit inside it, and either counts.
    EXPECT_TRUE(dlg->cmbPrd2->hasFocus() || dlg->cmbPrd2->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Gel"));
    // The Returns pass the remaining part boxes, left empty. Empty parts add no hyphen, hence
    // Volini-Gel.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg->TxtName);
    EXPECT_EQ(dlg->TxtName->text(), QStringLiteral("Volini-Gel"));
}

INSTANTIATE_BOTH_BACKENDS(FrmProductAddMasterTest);
