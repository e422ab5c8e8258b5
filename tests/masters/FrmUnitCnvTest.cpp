// "Unit Conversion" of a product, driven by keys.
#include "MastersFixture.h"
#include "masters/ProductLists.h"
#include "masters/ui/FrmUnitCnv.h"
#include "MastersTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Takes a product with two units through the conversion dialog, from the proposed units to an
// added and then deleted row. Enter leads from the first unit to the factor, the second unit and
// the Add button, so each focus check guards the next key. The dialog reads its product from
// lngPrdIdPub, which has to be set before it is shown.
class FrmUnitCnvWindowTest : public MastersWindowTest {};

TEST_P(FrmUnitCnvWindowTest, UnitConversionIsEnteredByKeys)
{
    const int strip = MastersData::addUnit(st(), QStringLiteral("Strip"));
    const long long prd = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
    // Gives the product a second unit. Its first is Nos, so the dialog proposes Strip into Nos.
    st().gcnMst->execute(QStringLiteral("UPDATE PrdMst SET PrdUnit1Id2 = ? WHERE PrdId = ?"), {strip, prd});
    FrmUnitCnv dlg(st());
    dlg.lngPrdIdPub = prd;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.txtPrdName->text(), QStringLiteral("Dolo 650"));
    EXPECT_EQ(dlg.cboFrUnit->currentText(), QStringLiteral("Strip"));  // second unit into the first
    EXPECT_EQ(dlg.cboToUnit->currentText(), QStringLiteral("Nos"));
    QTest::keyClick(dlg.cboFrUnit, Qt::Key_Return);
    ASSERT_TRUE(dlg.txtFactor->hasFocus());
    QTest::keyClicks(dlg.txtFactor, QStringLiteral("15"));
    QTest::keyClick(dlg.txtFactor, Qt::Key_Return);
    QTest::keyClick(dlg.cboToUnit, Qt::Key_Return);
    ASSERT_TRUE(dlg.cmdAdd->hasFocus());
    QTest::keyClick(dlg.cmdAdd, Qt::Key_Return);
    ASSERT_EQ(dlg.lvwCnv->topLevelItemCount(), 1);
    EXPECT_EQ(dlg.lvwCnv->topLevelItem(0)->text(0), QStringLiteral("Strip"));
    EXPECT_EQ(dlg.lvwCnv->topLevelItem(0)->text(1), QStringLiteral("15"));
    EXPECT_EQ(dlg.lvwCnv->topLevelItem(0)->text(2), QStringLiteral("Nos"));

    // The same pair again is refused; delete asks first.
    dlg.txtFactor->setText(QStringLiteral("10"));
    // The factor is now 10 instead of 15, so the refusal rests on the pair of units alone.
    dlg.cmdAdd->click();
    EXPECT_EQ(rec.texts(), QStringList{Shown::ProductLists::MsgConversionExists});
    rec.answers.push_back(Msg::Yes);
    dlg.cmdDelete->click();
    EXPECT_EQ(dlg.lvwCnv->topLevelItemCount(), 0);
}

INSTANTIATE_BOTH_BACKENDS(FrmUnitCnvWindowTest);
