// The product master window, driven by keys: finding, entering, changing and
// removing a product, the tree and "Product Tax".
#include "MastersFixture.h"
#include "masters/ProductData.h"
#include "masters/ProductListModel.h"
#include "masters/ui/FrmProductMaster.h"
#include "masters/ui/ListEditor.h"
#include "MastersTexts.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

// Runs the product master window against two products in one sub group, Tablets of Medicines,
// mostly by the keys a user presses. The window starts in Browse, goes to New with F8 or Edit with
// F2, and comes back by saving with F6 or F12 or cancelling with F7; a refused save leaves it in
// Edit. The tests compare the boxes, the tree and the database rows after such steps. Message
// boxes go to rec, where an answer has to be queued before the step that asks.
class FrmProductMasterTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        strip = MastersData::addUnit(st(), QStringLiteral("Strip"));
        tablets = MastersData::addGroups(st(), QStringLiteral("Medicines"), QStringLiteral("Tablets"));
        dolo = MastersData::addProduct(st(), QStringLiteral("Dolo 650"), QStringLiteral("D650"), strip, tablets);
        para = MastersData::addProduct(st(), QStringLiteral("Paracetamol 500"), QStringLiteral("P500"), 1, tablets);
        win = std::make_unique<FrmProductMaster>(st());
        // Notes the id instead of opening the conversion window, so a save does not bring up a
        // second window in the middle of a test.
        win->openUnitCnv = [this](long long id) { conversionFor = id; };
        win->show();
        // Focus checks and shortcuts need an active window, not just a visible one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    void TearDown() override
    {
        // The hook is static, and the tax test fills it with a lambda that refers to its own local
        // variables. It must not outlive that test.
        FrmProductMaster::showPrdTax = nullptr;
        // The window works on st(), so it is destroyed before the base class cleans up.
        win.reset();
        MastersWindowTest::TearDown();
    }
    std::unique_ptr<FrmProductMaster> win;
    int strip = 0;
    long long tablets = 0, dolo = 0, para = 0, conversionFor = 0;
};

TEST_P(FrmProductMasterTest, TheFindBoxOpensAProductAndItsNode)
{
    win->txtFind->setFocus();
    // 650 stands at the start of neither the name Dolo 650 nor the code D650, so the hit shows
    // that the find box searches inside the text.
    QTest::keyClicks(win->txtFind, QStringLiteral("650"));
    auto* model = static_cast<ProductListModel*>(win->lvwFind->model());
    ASSERT_EQ(model->rowCount(), 1);
    QTest::keyClick(win->txtFind, Qt::Key_Return);
    EXPECT_EQ(win->currentPrdId(), dolo);
    EXPECT_EQ(win->TxtName->text(), QStringLiteral("Dolo 650"));
    EXPECT_EQ(win->txtPrdCode->text(), QStringLiteral("D650"));
    EXPECT_EQ(win->cboUnit1->currentText(), QStringLiteral("Strip"));
    EXPECT_EQ(win->cboPrdGrp->currentText(), QStringLiteral("Tablets"));
    EXPECT_EQ(win->cboPrdGrpMn->currentText(), QStringLiteral("Medicines"));
    EXPECT_TRUE(win->lblStock->text().startsWith(QStringLiteral("Stock: 0")));
    // The tree fills a group only when it is opened, so showing a product also has to load its
    // group before the node can be current.
    ASSERT_NE(win->tvwPrd->currentItem(), nullptr);
    EXPECT_EQ(win->tvwPrd->currentItem()->text(0), QStringLiteral("Dolo 650"));
    EXPECT_FALSE(win->TxtName->isEnabled());  // browsing changes nothing
}

TEST_P(FrmProductMasterTest, F8EntersANewProductFromItsParts)
{
    QTest::keyClick(win.get(), Qt::Key_F8);
    ASSERT_EQ(win->mode(), FrmProductMaster::Mode::New);
    EXPECT_TRUE(win->txtPrdCode->hasFocus());
    QTest::keyClicks(win->txtPrdCode, QStringLiteral("CR5"));
    win->cmbPrd[0]->setCurrentText(QStringLiteral("Crocin"));
    win->cmbPrd[1]->setCurrentText(QStringLiteral("15 Tab"));
    // Part 2 is left out on purpose: the name gets one hyphen between 15 Tab and GSK, not two.
    win->cmbPrd[3]->setCurrentText(QStringLiteral("GSK"));
    EXPECT_EQ(win->TxtName->text(), QStringLiteral("Crocin-15 Tab-GSK"));
    win->cboPrdGrp->setCurrentText(QStringLiteral("Tablets"));
    win->cboUnit1->setCurrentText(QStringLiteral("Strip"));
    // Chosen by the stored value and not by the caption, since the value is what the saved product
    // is compared with below.
    win->cboPrdExt2->setCurrentIndex(win->cboPrdExt2->findData(QStringLiteral("1")));
    win->txtPrdIdMark->setText(QStringLiteral("30049099"));
    // No extra fields are defined in this test, so the save also has to cope with an empty grid.
    ASSERT_EQ(win->grdFld->rowCount(), 0);
    QTest::keyClick(win.get(), Qt::Key_F6);

    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(win->mode(), FrmProductMaster::Mode::Browse);
    const long long id = win->currentPrdId();
    // SetUp added para last and ids grow, so a higher id proves a new row and not a changed old
    // one.
    ASSERT_GT(id, para);
    const std::optional<Product> p = ProductData::Load(*st().gcnMst, st().gintNewId, id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PrdName, QStringLiteral("Crocin-15 Tab-GSK"));
    EXPECT_EQ(p->PrdGrpId, tablets);
    EXPECT_EQ(p->PrdUnit1Id, strip);
    EXPECT_EQ(p->PrdExt2, QStringLiteral("1"));
    EXPECT_EQ(p->PrdIdMark, QStringLiteral("30049099"));
    ASSERT_NE(win->tvwPrd->currentItem(), nullptr);
    EXPECT_EQ(win->tvwPrd->currentItem()->text(0), QStringLiteral("Crocin-15 Tab-GSK"));
}

TEST_P(FrmProductMasterTest, F2ChangesF7CancelsARefusalKeepsEditing)
{
    win->ShowProduct(para);
    QTest::keyClick(win.get(), Qt::Key_F2);
    ASSERT_EQ(win->mode(), FrmProductMaster::Mode::Edit);
    EXPECT_FALSE(win->tvwPrd->isEnabled());
    win->txtPrdCode->setText(QStringLiteral("d650"));  // Dolo's code
    QTest::keyClick(win.get(), Qt::Key_F6);
    // The code differs from D650 in case only and is still taken as a duplicate.
    EXPECT_EQ(rec.texts(), QStringList{Shown::ProductData::MsgCodeExists});
    EXPECT_EQ(win->mode(), FrmProductMaster::Mode::Edit);
    EXPECT_TRUE(win->txtPrdCode->hasFocus());
    QTest::keyClick(win.get(), Qt::Key_F7);
    EXPECT_EQ(win->mode(), FrmProductMaster::Mode::Browse);
    // Cancelling reads the stored code back; the refused d650 must not stay in the box.
    EXPECT_EQ(win->txtPrdCode->text(), QStringLiteral("P500"));

    QTest::keyClick(win.get(), Qt::Key_F2);
    win->txtPrdMinLevel->setText(QStringLiteral("10"));
    win->txtPrdReOrd->setText(QStringLiteral("25"));
    win->chkPrdNoCtrl->setChecked(false);
    // F12 saves like F6, which the first half of the test used.
    QTest::keyClick(win.get(), Qt::Key_F12);
    const std::optional<Product> p = ProductData::Load(*st().gcnMst, st().gintNewId, para);
    EXPECT_EQ(p->PrdMinLevel, 10);
    EXPECT_EQ(p->PrdReOrd, 25);
    EXPECT_EQ(p->PrdNoCtrl, QStringLiteral("0"));
    EXPECT_EQ(p->PrdName, QStringLiteral("Paracetamol 500"));  // the name is not rebuilt from empty parts
}

TEST_P(FrmProductMasterTest, F3RemovesOnlyAnUnusedProduct)
{
    // One document line is enough to make Dolo a used product; Paracetamol stays without one.
    MastersData::addLine(st(), MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 4, 2), 0), 1, dolo, 1);
    win->ShowProduct(dolo);
    rec.answers = {Msg::Yes};
    QTest::keyClick(win.get(), Qt::Key_F3);
    // The refusal comes although the question was answered with Yes, so the use of the product
    // decides and not the answer.
    EXPECT_EQ(rec.texts().last(), Shown::ProductData::MsgInUse);
    win->ShowProduct(para);
    rec.answers = {Msg::Yes};
    QTest::keyClick(win.get(), Qt::Key_F3);
    EXPECT_FALSE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdId = ?"), {para}));
    EXPECT_EQ(win->currentPrdId(), 0);
}

TEST_P(FrmProductMasterTest, ProductTaxNeedsAProductNode)
{
    // Starts at -1 so that a hook that was not called can be told from one called with id 0, the
    // id the window holds when no product is chosen.
    long long shownFor = -1;
    FrmProductMaster::showPrdTax = [&](AppState&, FrmProductMaster& m) { shownFor = m.intId; };
    // Without a product node the button has to show the message and leave the hook alone; with one
    // it must do the reverse. The product case comes last, so intId can be checked after the loop.
    struct Case {
        const char* name;
        std::function<void()> choose;
        long long expected;  // -1: nothing shown
    } cases[] = {
        {"no node", [this] { win->tvwPrd->setCurrentItem(nullptr); }, -1},
        {"a group node", [this] { win->tvwPrd->setCurrentItem(win->tvwPrd->topLevelItem(0)); }, -1},
        {"a product node", [this] { win->ShowProduct(para); }, para},
    };
    for (const Case& c : cases) {
        rec.clear();
        shownFor = -1;
        c.choose();
        win->cmdTax->click();
        EXPECT_EQ(shownFor, c.expected) << c.name;
        EXPECT_EQ(rec.texts(), c.expected < 0 ? QStringList{QStringLiteral("Select Product First")} : QStringList{})
            << c.name;
    }
    EXPECT_EQ(win->intId, para);
}

TEST_P(FrmProductMasterTest, TheTreeLoadsAGroupsProductsWhenOpened)
{
    QTreeWidgetItem* mn = win->tvwPrd->topLevelItem(0);
    ASSERT_NE(mn, nullptr);
    EXPECT_EQ(mn->text(0), QStringLiteral("Medicines"));
    QTreeWidgetItem* sub = mn->child(0);
    // The sub group is there but its products are not read yet; expanding it is what loads them.
    EXPECT_EQ(sub->childCount(), 0);
    sub->setExpanded(true);
    ASSERT_EQ(sub->childCount(), 2);
    // Dolo 650 comes first, so child 1 is Paracetamol 500.
    win->tvwPrd->setCurrentItem(sub->child(1));
    EXPECT_EQ(win->currentPrdId(), para);
    QTest::keyClick(win->tvwPrd, Qt::Key_Return);  // Enter on a product edits it
    EXPECT_EQ(win->mode(), FrmProductMaster::Mode::Edit);
}

TEST_P(FrmProductMasterTest, ExtraFieldsAreKeptPerProduct)
{
    // Page 4 holds the editor of the extra fields. A field is defined once there and then appears
    // as a row for the products, name in column 0 and value in column 1.
    win->tabMst->setCurrentIndex(4);
    win->edtFld->txtName->setText(QStringLiteral("Schedule"));
    win->edtFld->cmdSave->click();
    ASSERT_EQ(win->edtFld->lst->count(), 1);
    win->ShowProduct(dolo);
    ASSERT_EQ(win->grdFld->rowCount(), 1);
    EXPECT_EQ(win->grdFld->item(0, 0)->text(), QStringLiteral("Schedule"));
    // The window has to be in Edit before the grid is changed, as the save stores what was entered
    // while editing.
    win->cmdEdit_Click();
    win->grdFld->item(0, 1)->setText(QStringLiteral("H1"));
    ASSERT_TRUE(win->cmdSave_Click());
    // Only one field exists, so the product id alone finds the value.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT PrdFldVal FROM PrdDetFld WHERE PrdId = ?"), {dolo}).toString(),
              QStringLiteral("H1"));
}

TEST_P(FrmProductMasterTest, GroupsAndUnitsAreKeptOnTheirPages)
{
    win->tabMst->setCurrentIndex(1);
    win->edtGrpMn->cmdNew->click();
    win->edtGrpMn->txtName->setText(QStringLiteral("Surgicals"));
    win->edtGrpMn->cmdSave->click();
    // Medicines and the new Surgicals: a main group gets its node even while it has no sub group
    // or product.
    EXPECT_EQ(win->tvwPrd->topLevelItemCount(), 2);
    EXPECT_GE(win->cboPrdGrpMn->findText(QStringLiteral("Surgicals")), 0);
    // A used sub group stays.
    win->edtGrp->lst->setCurrentRow(0);
    rec.answers = {Msg::Yes};
    win->edtGrp->cmdDelete->click();
    EXPECT_EQ(rec.texts().last(), Shown::ProductLists::MsgSubGroupInUse);

    win->tabMst->setCurrentIndex(3);
    win->edtUnit->cmdNew->click();
    win->edtUnit->txtName->setText(QStringLiteral("Bottle"));
    win->edtUnit->txtCode->setText(QStringLiteral("Btl"));
    win->edtUnit->txtRemark->setText(QStringLiteral("btl-bottles"));
    win->edtUnit->cmdSave->click();
    // The text was entered in small letters, so the save is what turns it into capitals.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT GSTUQC FROM UnitMst WHERE UnitSName = 'Btl'")).toString(),
              QStringLiteral("BTL-BOTTLES"));
    // The unit boxes are refilled after the save and list the short name Btl, not Bottle.
    EXPECT_GE(win->cboUnit2->findText(QStringLiteral("Btl")), 0);
}

TEST_P(FrmProductMasterTest, HighlightColourAndCaptions)
{
    // Replaces the colour dialog, which would wait for a user, and always picks pure red.
    win->chooseColour = [](QWidget*, const QColor&) { return QColor(255, 0, 0); };
    win->tabMst->setCurrentIndex(4);
    win->txtColourAttrib->setText(QStringLiteral("H1 drugs"));
    win->cmdColour->click();
    // Red sits in the lowest byte of the stored number, so pure red is 255. With red in the
    // highest of three bytes it would be 16711680.
    EXPECT_EQ(st().gcnSet->value(QStringLiteral("SELECT PrdColor FROM PrdColor")).toString(), QStringLiteral("255"));
    win->txtCap[0]->setText(QStringLiteral("Brand"));
    win->cmdCapSave->click();
    EXPECT_EQ(win->lblPrd[0]->text(), QStringLiteral("Brand"));
}

TEST_P(FrmProductMasterTest, EnterWalksTheFormInItsOrder)
{
    QTest::keyClick(win.get(), Qt::Key_F8);
    // Types into whatever has the focus and does not name a box. A wrong step in the Enter order
    // therefore puts the next text in the wrong place and shows in the name below.
    const auto type = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    type(QStringLiteral("SH1"));
    type(QStringLiteral("Shelcal"));
    type(QStringLiteral("500"));
    // An empty text is just Return. Three of them pass the part boxes that stay empty and leave
    // the name at Shelcal-500.
    type(QString());
    type(QString());
    type(QString());
    EXPECT_EQ(QApplication::focusWidget(), win->TxtName);
    EXPECT_EQ(win->TxtName->text(), QStringLiteral("Shelcal-500"));
    type(QString());
    EXPECT_EQ(QApplication::focusWidget(), win->txtPrdSpec);
}

TEST_P(FrmProductMasterTest, TheCompanysCustomisationOfKindZeroApplies)
{
    Connection& set = *st().gcnSet;
    TestForm(st()).id(80).name(QStringLiteral("FrmProductMaster")).docId(0).insert();
    // The first row ends in 0 and hides the code box along with the label it names. The second
    // ends in 1 and names a label alone, which stays visible and takes the caption Brand.
    insertFormControls(set, {{9101, 80, "TB", "txtPrdCode", "", "lblColour", "Shade", 0},
                             {9102, 80, "LB", "", "", "lblPrd2", "Brand", 1}});
    // The window from SetUp was made before these rows existed, so a new one is needed to pick
    // them up.
    win = std::make_unique<FrmProductMaster>(st());
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
    // widget on a page that is not in front.
    EXPECT_TRUE(win->txtPrdCode->isHidden());
    EXPECT_TRUE(win->lblColour->isHidden());
    auto* lblPrd2 = win->findChild<QLabel*>(QStringLiteral("lblPrd2"));
    ASSERT_NE(lblPrd2, nullptr);
    EXPECT_EQ(lblPrd2->text(), QStringLiteral("Brand"));
    EXPECT_FALSE(lblPrd2->isHidden());
    EXPECT_FALSE(win->TxtName->isHidden());
}

TEST_P(FrmProductMasterTest, ClosingAsksOnlyWhenANewProductWasTyped)
{
    QTest::keyClick(win.get(), Qt::Key_F8);
    ASSERT_TRUE(win->txtPrdCode->hasFocus());
    QTest::keyClicks(win->txtPrdCode, QStringLiteral("CR5"));
    // No has to keep the window open with the typed code still in it.
    rec.answers.push_back(Msg::No);
    win->close();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are uou sure to exit?")});
    EXPECT_TRUE(win->isVisible());

    // Cancelled, nothing is left to lose.
    rec.clear();
    QTest::keyClick(win.get(), Qt::Key_F7);
    ASSERT_EQ(win->mode(), FrmProductMaster::Mode::Browse);
    win->close();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(win->isVisible());
}

TEST_P(FrmProductMasterTest, TheGroupFieldsAreReachedByKeys)
{
    QTest::keyClick(win.get(), Qt::Key_G, Qt::AltModifier);
    ASSERT_EQ(win->tabMst->currentIndex(), 1);
    QWidget* page = win->tabMst->currentWidget();
    const auto name = [](const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); };
    QStringList reached;
    // More steps than the page has fields, since Tab also stops at buttons and may leave the page.
    // Only widgets on the page are noted, and names may repeat.
    for (int i = 0; i < 25; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (f && page->isAncestorOf(f))
            reached << name(f);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    for (const char* field : {"lstGrpMn", "txtGrpMnName", "txtGrpMnCode", "txtGrpMnRmk", "lstGrp", "txtGrpName",
                              "txtGrpCode", "txtGrpRmk", "cboGrpParent"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(field)))
            << field << ": " << reached.join(QLatin1Char(' ')).toStdString();
    // In the order of the tab: the main groups before the sub groups.
    EXPECT_LT(reached.indexOf(QStringLiteral("txtGrpMnName")), reached.indexOf(QStringLiteral("txtGrpName")));
}

INSTANTIATE_BOTH_BACKENDS(FrmProductMasterTest);
