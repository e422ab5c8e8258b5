// The older windows' batch pop-ups driven with keys: the list, OK into the
// caller's columns, the duplicate refusal and Esc.
#include "core/ui/KeyFilter.h"
#include "trade/ui/frmPhrmQtyNew.h"
#include "support/StockFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class frmPhrmQtyNewTest : public StockTest {
protected:
    long long prd = 0, b1 = 0, b2 = 0;
    QList<TradeLine> grid;

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it is tested
        // again here before the fixture is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        prd = product();
        b1 = batch(prd, "B1", "31/Dec/2027");
        b2 = batch(prd, "B2", "30/Jun/2027");
        Move m;
        m.mrp = 20;
        m.basRate = 11;
        move(b1, 92, d(2026, 4, 10), 30, m);
        move(b2, 92, d(2026, 4, 11), 12, m);
        grid = {TradeLine(), TradeLine()};
        // A non-zero start value makes the later reset to 0 visible.
        grid[0].available = "1";
    }

    void open(OlderBatchDialog& dlg, int kind)
    {
        // The dialog gets the address of grid, so its writes show up in the test's own lines.
        dlg.setTarget(&grid, 0, kind, d(2026, 6, 15));
        dlg.showPhrmQty(prd, st().gdtToDate, 0, newId, oldId, 1, 1, 0, 0);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
};

TEST_P(frmPhrmQtyNewTest, TransferTakesTheChosenBatch)
{
    frmPhrmQtyNew dlg(st());
    open(dlg, 191);
    EXPECT_EQ(dlg.objectName(), "frmPhrmQtyNew");
    EXPECT_EQ(dlg.windowTitle(), "Quantity of Selected Product");
    auto* list = dlg.findChild<QTreeWidget*>("lvwClrQty");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // B2 comes second although it expires first, so one Down from the top row reaches it.
    EXPECT_EQ(list->topLevelItem(1)->text(0), "B2");
    EXPECT_EQ(dlg.findChild<QLabel*>("LblUnit")->text(), "STRIP");
    // Enter on the list takes the highlighted batch; the line keeps the
    // quantity it holds, the batch's balance goes to its own column.
    grid[0].qty = "5";
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(grid[0].batch, "B2");
    EXPECT_EQ(grid[0].qty.toString(), "5");
    // 12 is the quantity moved into B2 in SetUp.
    EXPECT_EQ(grid[0].available.toString(), "12");
    EXPECT_EQ(grid[0].prdEntId.value_or(0), b2);
    EXPECT_EQ(grid[0].mrp.toString(), "20.00");
}

TEST_P(frmPhrmQtyNewTest, GodownWindowRefusesABatchTakenTwice)
{
    frmPhrmQtyDG dlg(st());
    grid[1].prdEntId = b1;
    open(dlg, 95);
    EXPECT_EQ(dlg.objectName(), "frmPhrmQtyDG");
    QTest::mouseClick(dlg.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(rec.texts(), QStringList({"Product with same Batch No & expiry date already selected."}));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    // SetUp left 1 here; after the refusal and Esc it is 0.
    EXPECT_EQ(grid[0].available.toString(), "0");
}

// TEST_P bodies run only when the suite is instantiated.
INSTANTIATE_BOTH_BACKENDS(frmPhrmQtyNewTest);

}  // namespace
