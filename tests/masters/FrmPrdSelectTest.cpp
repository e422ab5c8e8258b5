// "Product Selection" of the entry grids, driven by keys: the boxes its
// callers read afterwards, and the one instance they share.
#include "MastersFixture.h"
#include "masters/ProductListModel.h"
#include "masters/ui/FrmPrdSelect.h"

#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

// Checks the dialog through the boxes its callers read after it hides: name, id, code, unit and
// control flag. SetUp adds three products, chosen so that matching at the start of a name and
// matching inside it give different rows. Each test puts a seed text in the box, shows the dialog
// and ends it with Return or Escape. Some tests make their own dialog and others use the shared
// one, which TearDown unloads so that no instance passes from one test to the next.
class FrmPrdSelectTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before st() is used.
        if (IsSkipped())
            return;
        dolo = MastersData::addProduct(st(), QStringLiteral("Dolo 650"), QStringLiteral("D650"), 1, 0,
                                       QStringLiteral("1"));
        para = MastersData::addProduct(st(), QStringLiteral("Paracetamol 500"), QStringLiteral("P500"), 1, 0,
                                       QStringLiteral("0"));
        tab = MastersData::addProduct(st(), QStringLiteral("Tab Paracetamol"), QStringLiteral("TP"));
    }
    void TearDown() override
    {
        // The shared dialog was made with this test's st(), so it goes before the base class takes
        // the test's surroundings down.
        FrmPrdSelect::unloadShared();
        MastersWindowTest::TearDown();
    }
    void show(FrmPrdSelect& dlg, const QString& seed)
    {
        dlg.txtPrd->setText(seed);
        dlg.show();
        // A failed ASSERT leaves this helper only; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    long long dolo = 0, para = 0, tab = 0;
};

TEST_P(FrmPrdSelectTest, SelectFillsTheBoxesTheCallerReads)
{
    FrmPrdSelect& dlg = FrmPrdSelect::shared(st());
    show(dlg, QStringLiteral("par"));
    ASSERT_EQ(dlg.model()->rowCount(), 1);  // the normal list: names starting with the text
    QTest::keyClick(dlg.txtPrd, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());  // hidden, not unloaded
    EXPECT_EQ(dlg.txtPrd->text(), QStringLiteral("Paracetamol 500"));
    EXPECT_EQ(dlg.txtPrdId->text(), QString::number(para));
    EXPECT_EQ(dlg.TxtPrdCode->text(), QStringLiteral("P500"));
    EXPECT_EQ(dlg.TxtUnit1->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.TxtNoCtl->text(), QStringLiteral("0"));
}

TEST_P(FrmPrdSelectTest, F2SwitchesToTheAdvancedList)
{
    FrmPrdSelect dlg(st());
    show(dlg, QStringLiteral("paracetamol"));
    EXPECT_EQ(dlg.model()->rowCount(), 1);
    QTest::keyClick(dlg.txtPrd, Qt::Key_F2);
    EXPECT_TRUE(dlg.advanced());
    EXPECT_EQ(dlg.model()->rowCount(), 2);  // names containing the text
    EXPECT_FALSE(dlg.cmbPrd->isColumnHidden(1));
    // The first row is Paracetamol 500, which the normal list had too. Down goes on to Tab
    // Paracetamol, a row only the advanced list offers, and Return takes it.
    QTest::keyClick(dlg.txtPrd, Qt::Key_Down);
    QTest::keyClick(dlg.txtPrd, Qt::Key_Return);
    EXPECT_EQ(dlg.txtPrdId->text(), QString::number(tab));
}

TEST_P(FrmPrdSelectTest, CloseLeavesNoChoice)
{
    FrmPrdSelect dlg(st());
    show(dlg, QStringLiteral("dolo"));
    QTest::keyClick(dlg.txtPrd, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.txtPrd->text(), QString());
    EXPECT_EQ(dlg.txtPrdId->text(), QStringLiteral("0"));
}

TEST_P(FrmPrdSelectTest, AnUnknownNameIsToldAndTheDialogStays)
{
    FrmPrdSelect dlg(st());
    show(dlg, QString());
    QTest::keyClicks(dlg.txtPrd, QStringLiteral("Azithral"));
    QTest::keyClick(dlg.txtPrd, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The following product not found in master.\nAzithral"));
    EXPECT_EQ(dlg.txtPrdId->text(), QStringLiteral("0"));
}

// One instance is shared (the return windows read its row height before it
// shows), and a new instance per call works the same: what both kinds of
// caller need is that a showing never hands back an earlier choice.
TEST_P(FrmPrdSelectTest, TheSharedInstanceNeverShowsAnEarlierChoice)
{
    FrmPrdSelect& dlg = FrmPrdSelect::shared(st());
    EXPECT_EQ(&FrmPrdSelect::shared(st()), &dlg);
    EXPECT_GT(dlg.minRowHeight(), 0);
    // The order matters, as the cases run on one instance. The middle one repeats the seed of the
    // first but ends with Escape, so an id left from the first choice would show as Dolo's instead
    // of 0.
    struct Case {
        const char* name;
        const char* seed;
        bool select;
        QString id;
        QString code;
    } cases[] = {
        {"chosen", "dolo", true, QString::number(dolo), QStringLiteral("D650")},
        {"closed after a choice", "dolo", false, QStringLiteral("0"), QString()},
        {"chosen again", "tab", true, QString::number(tab), QStringLiteral("TP")},
    };
    for (const Case& c : cases) {
        show(dlg, QString::fromLatin1(c.seed));
        QTest::keyClick(dlg.txtPrd, c.select ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_EQ(dlg.txtPrdId->text(), c.id) << c.name;
        EXPECT_EQ(dlg.TxtPrdCode->text(), c.code) << c.name;
    }
    FrmPrdSelect::unloadShared();
    EXPECT_NE(&FrmPrdSelect::shared(st()), nullptr);
}

TEST_P(FrmPrdSelectTest, PlacesItselfBelowTheCallersCell)
{
    QTableWidget grid(5, 3);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentCell(2, 1);
    FrmPrdSelect dlg(st());
    // Has to be set before the dialog is shown, because the position is checked right after
    // showing.
    dlg.fgMe = &grid;
    show(dlg, QStringLiteral("d"));
    // visualRect counts from the viewport, not from the grid with its headers, so the corner has
    // to be mapped to the screen through the viewport.
    const QRect cell = grid.visualRect(grid.currentIndex());
    const QPoint below = grid.viewport()->mapToGlobal(cell.bottomLeft());
    EXPECT_EQ(dlg.pos(), below);
    QTest::keyClick(dlg.txtPrd, Qt::Key_Return);
    EXPECT_EQ(dlg.fgMe, nullptr);  // released after the choice
}

INSTANTIATE_BOTH_BACKENDS(FrmPrdSelectTest);
