// The by-name product picker, driven by keys: what it writes into the caller.
#include "MastersFixture.h"
#include "masters/ProductListModel.h"
#include "masters/ui/frmSelectPrd.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {
// Runs the product picker on three seeded products and checks what it writes into its caller. The
// fixture's open() links the dialog to the caller and puts in the seed text before showing it;
// keys or clicks then filter, move the highlight and choose. The results land in the caller's
// product id, name, code and unit id, not in the dialog. Caller adds nothing to PrdSelParent and
// only makes an object to write into.
struct Caller : PrdSelParent {};
}  // namespace

class frmSelectPrdTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Only Dolo names this unit; the other two products are added without one.
        strip = MastersData::addUnit(st(), QStringLiteral("Strip"));
        dolo = MastersData::addProduct(st(), QStringLiteral("Dolo 650"), QStringLiteral("D650"), strip);
        para = MastersData::addProduct(st(), QStringLiteral("Paracetamol 500"), QStringLiteral("P500"));
        tab = MastersData::addProduct(st(), QStringLiteral("Tab Paracetamol"), QStringLiteral("TP"));
    }
    // Shows the picker with the seed text, as the line entry does.
    std::unique_ptr<frmSelectPrd> open(const QString& seed)
    {
        auto dlg = std::make_unique<frmSelectPrd>(st());
        // The dialog holds a bare pointer to the fixture's caller, which outlives the dialog
        // because each test keeps the dialog in a local variable.
        dlg->frmParent = &caller;
        dlg->txtPrdSel->setText(seed);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
    Caller caller;
    int strip = 0;
    long long dolo = 0, para = 0, tab = 0;
};

TEST_P(frmSelectPrdTest, EnterWritesTheHighlightedProduct)
{
    auto dlg = open(QStringLiteral("cetam"));
    ASSERT_EQ(dlg->model()->rowCount(), 2);  // contains the text, in name order
    // The box keeps the focus while Down moves the highlight in the list, from "Paracetamol 500"
    // to "Tab Paracetamol".
    QTest::keyClick(dlg->txtPrdSel, Qt::Key_Down);
    QTest::keyClick(dlg->txtPrdSel, Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(caller.lngSelPrdId, tab);
    EXPECT_EQ(caller.strselPrdName, QStringLiteral("Tab Paracetamol"));
    EXPECT_EQ(caller.strSelPrdCode, QStringLiteral("TP"));
    // This product was seeded without naming a unit and still reports 1; 0 is written when no
    // product is chosen.
    EXPECT_EQ(caller.lngSelUnitId, 1);
}

TEST_P(frmSelectPrdTest, TypingRefreshesAndTheFirstEntryIsTheChoice)
{
    auto dlg = open(QString());
    QTest::keyClicks(dlg->txtPrdSel, QStringLiteral("dolo"));
    ASSERT_EQ(dlg->model()->rowCount(), 1);
    // The key goes to the list this time, with no Down before it, so the first row must already be
    // current.
    QTest::keyClick(dlg->lvwPrdSel, Qt::Key_Enter);
    EXPECT_EQ(caller.lngSelPrdId, dolo);
    EXPECT_EQ(caller.lngSelUnitId, strip);
}

TEST_P(frmSelectPrdTest, NothingFoundWritesTheTypedText)
{
    auto dlg = open(QString());
    // The outer blanks are typed on purpose: the name written back is the trimmed "Azithral".
    QTest::keyClicks(dlg->txtPrdSel, QStringLiteral(" Azithral "));
    QTest::keyClick(dlg->txtPrdSel, Qt::Key_Return);
    EXPECT_EQ(caller.lngSelPrdId, 0);
    EXPECT_EQ(caller.strselPrdName, QStringLiteral("Azithral"));
    EXPECT_EQ(caller.strSelPrdCode, QString());
    EXPECT_EQ(caller.lngSelUnitId, 0);
}

TEST_P(frmSelectPrdTest, EscWritesNothingChosen)
{
    // Old values in the caller show that Escape overwrites them, even though "dolo" has a match in
    // the list.
    caller.lngSelPrdId = 99;
    caller.strselPrdName = QStringLiteral("old");
    auto dlg = open(QStringLiteral("dolo"));
    QTest::keyClick(dlg->txtPrdSel, Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(caller.lngSelPrdId, 0);
    EXPECT_EQ(caller.strselPrdName, QString());
    EXPECT_EQ(caller.lngSelUnitId, 0);
}

// A click only moves the choice (a stray click must not take a product);
// a double click takes it.
TEST_P(frmSelectPrdTest, AClickHighlightsADoubleClickChooses)
{
    auto dlg = open(QStringLiteral("o"));
    ASSERT_EQ(dlg->model()->rowCount(), 3);
    // The rectangle is in viewport coordinates, so both clicks below are sent to the viewport and
    // not to the view. Row 1 in name order is "Paracetamol 500".
    const QRect second = dlg->lvwPrdSel->visualRect(dlg->model()->index(1, 0));
    QTest::mouseClick(dlg->lvwPrdSel->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(caller.lngSelPrdId, 0);
    EXPECT_EQ(dlg->lvwPrdSel->currentIndex().row(), 1);
    QTest::mouseDClick(dlg->lvwPrdSel->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(caller.lngSelPrdId, para);
}

TEST_P(frmSelectPrdTest, ShortTextsListOnlyTheFirstThirty)
{
    // Padding to two digits gives "Zinc 00" to "Zinc 39", so "zinc 1" matches 10 to 19, ten rows;
    // unpadded, "Zinc 1" would make it eleven.
    for (int i = 0; i < 40; ++i)
        MastersData::addProduct(st(), QStringLiteral("Zinc %1").arg(i, 2, 10, QLatin1Char('0')));
    struct Case {
        const char* text;
        // Up to three characters the list stops at 30, from four on it is complete. The length
        // counts after trimming: "  zi " is two characters long.
        int rows;
    } cases[] = {{"zin", 30}, {"zinc", 40}, {"  zi ", 30}, {"zinc 1", 10}};
    auto dlg = open(QString());
    for (const Case& c : cases) {
        dlg->txtPrdSel->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dlg->model()->rowCount(), c.rows) << c.text;
    }
}

INSTANTIATE_BOTH_BACKENDS(frmSelectPrdTest);
