// The sales window's batch pop-up driven with keys: the list it shows, the
// quantity box, OK with one batch or a spread quantity, Cancel, and the
// Quick Stock view with its product picker.
#include "core/ui/KeyFilter.h"
#include "masters/ui/FrmPrdSelect.h"
#include "trade/ui/frmPhrmQtyI.h"
#include "support/BatchRows.h"
#include "support/StockFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using BatchLines::Num;

namespace {

// Prepares one product with two batches and a two-line bill, then opens the window on the first
// line. The tests act on the window's widgets, found by object name, and read the outcome from the
// lines and from the recorded message boxes.
class frmPhrmQtyITest : public StockTest {
protected:
    long long prd = 0;
    long long b1 = 0, b2 = 0;
    // The window works on this list through a pointer, so it lives in the fixture and outlasts the
    // dialogs, which are local to the tests.
    QList<TradeLine> lines;

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be checked before any rows are written.
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        prd = product();
        // The 100 in stock differ on purpose from the 60 the two batches hold together, so the
        // tests can tell the stock label from the quantity that can be sold.
        opening(prd, STRIP, 100, 100);
        // B1 is created and moved first but expires last, so a list in expiry order cannot be
        // mistaken for one in order of entry.
        b1 = batch(prd, "B1", "31/Dec/2027");
        b2 = batch(prd, "B2", "30/Jun/2027");
        Move m;
        m.mrp = 20;
        m.basRate = 11;
        move(b1, 92, d(2026, 4, 10), 30, m);
        move(b2, 92, d(2026, 4, 11), 30, m);
        TradeLine l = BatchTestLine(1);
        l.productId = prd;
        // Starts at 1 so that the reset to 0 on Cancel or Esc can be seen.
        l.available = 1;
        lines = {l, BatchTestLine(2)};
    }
    void TearDown() override
    {
        // The picker is shared between windows and would otherwise live on into the next test.
        FrmPrdSelect::unloadShared();
        StockTest::TearDown();
    }

    // With intQty 0 the quantity box starts empty; with 1 it shows 1. A failed assertion here
    // returns only from this helper, not from the test that called it.
    void open(frmPhrmQtyI& dlg, int intQty = 0)
    {
        BatchPopup::Caller caller;
        caller.localDocId = KindWholesale;
        caller.rateSys = QStringLiteral("D");
        caller.docDate = d(2026, 6, 15);
        // The window's fields and target line are set before showPhrmQty() loads the product, and
        // the window is shown last; keys are sent only once it is exposed.
        dlg.intQty = intQty;
        dlg.intDecRateBatch = 2;
        dlg.setTarget(&lines, 0, caller);
        dlg.showPhrmQty(prd, st().gdtToDate, 0, newId, oldId, 1, 1, 0, 0, 0);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }

    // Returns null when no child has both this name and this type. The tests use most results
    // unchecked, so a widget renamed in the window must be renamed here too.
    template <class W>
    W* child(QWidget& dlg, const char* name)
    {
        return dlg.findChild<W*>(QString::fromLatin1(name));
    }
};

TEST_P(frmPhrmQtyITest, ListsTheBatchesInExpiryOrder)
{
    frmPhrmQtyI dlg(st());
    open(dlg, 1);
    EXPECT_EQ(dlg.windowTitle(), "Quantity of Selected Product");
    auto* list = child<QTreeWidget>(dlg, "lvwClrQty");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // B2 expires in June and B1 in December, so B2 leads.
    EXPECT_EQ(list->topLevelItem(0)->text(0), "B2");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "30/Jun/2027");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "30");
    EXPECT_EQ(list->topLevelItem(0)->text(9), "20.00");
    EXPECT_EQ(list->headerItem()->text(8), "MRP");
    EXPECT_EQ(child<QLabel>(dlg, "lblPrdName")->text(), "PARACIP 500");
    EXPECT_EQ(child<QLabel>(dlg, "LblUnit")->text(), "STRIP");
    // The whole stock of the product, not the 60 held in batches.
    EXPECT_EQ(child<QLabel>(dlg, "lblLedgStk")->text(), "100");
    EXPECT_EQ(child<QLabel>(dlg, "lblLocation")->text(), "Not defined");
    EXPECT_EQ(child<QLineEdit>(dlg, "TxtQty")->text(), "1");
    EXPECT_TRUE(child<QPushButton>(dlg, "cmdOk")->isEnabled());
}

TEST_P(frmPhrmQtyITest, AProductWithoutBatchesLeavesOnlyCancel)
{
    // Replaces the fixture's product before open(), which passes prd on to the window; the bill
    // line must name the same product.
    prd = product(QStringLiteral("NO BATCH"));
    lines[0].productId = prd;
    frmPhrmQtyI dlg(st());
    open(dlg, 0);
    EXPECT_FALSE(child<QTreeWidget>(dlg, "lvwClrQty")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dlg, "cmdOk")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dlg, "TxtQty")->text().isEmpty());
    QTest::mouseClick(child<QPushButton>(dlg, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    // Cancel clears the 1 set in SetUp.
    EXPECT_EQ(Num(lines[0].available), 0);
}

TEST_P(frmPhrmQtyITest, TheQuantityBoxTakesDigitsUpToWhatCanBeSold)
{
    frmPhrmQtyI dlg(st());
    open(dlg);
    auto* qty = child<QLineEdit>(dlg, "TxtQty");
    qty->setFocus();
    // The 7 stays below the limit, so no message may appear yet.
    QTest::keyClicks(qty, "a7");
    EXPECT_EQ(qty->text(), "7") << "letters are dropped";
    EXPECT_TRUE(rec.boxes.empty());
    // Makes 70, more than the 30 + 30 in the two batches, so the box is set back to 60 and one
    // message is shown.
    QTest::keyClicks(qty, "0");
    EXPECT_EQ(qty->text(), "60");
    EXPECT_EQ(rec.texts(), QStringList({"Total quantity of product PARACIP 500 available for sale is 60."}));
    EXPECT_EQ(rec.boxes.front().title, "Information Message");
    QTest::keyClick(qty, Qt::Key_Down);
    EXPECT_TRUE(child<QTreeWidget>(dlg, "lvwClrQty")->hasFocus());
}

TEST_P(frmPhrmQtyITest, OkWritesTheChosenBatch)
{
    frmPhrmQtyI dlg(st());
    open(dlg);
    auto* list = child<QTreeWidget>(dlg, "lvwClrQty");
    list->setFocus();
    // Moves from the first row, B2, to B1. The quantity box is left empty, so OK takes the
    // selected batch and spreads nothing.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::mouseClick(child<QPushButton>(dlg, "cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(lines[0].batch, QStringLiteral("B1"));
    EXPECT_EQ(lines[0].prdEntId.value_or(0), b1);
    // What this batch holds, not the total of 60.
    EXPECT_EQ(Num(lines[0].available), 30);
    EXPECT_EQ(Num(lines[0].rate), 20) << "no party: the MRP";
    EXPECT_EQ(Num(lines[0].purRate), 11);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(frmPhrmQtyITest, ATypedQuantityIsSpreadOverTheBatches)
{
    frmPhrmQtyI dlg(st());
    open(dlg);
    auto* qty = child<QLineEdit>(dlg, "TxtQty");
    qty->setFocus();
    // B2 expires first and gives all of its 30; the remaining 15 come from B1.
    QTest::keyClicks(qty, "45");
    QTest::mouseClick(child<QPushButton>(dlg, "cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.rowsWritten(), 2);
    // The bill had two lines; the second batch needs a line of its own, so there are now three.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].batch, QStringLiteral("B2"));
    EXPECT_EQ(Num(lines[0].qty), 30);
    EXPECT_EQ(lines[1].batch, QStringLiteral("B1"));
    EXPECT_EQ(Num(lines[1].qty), 15);
}

TEST_P(frmPhrmQtyITest, EscGivesTheLineUp)
{
    frmPhrmQtyI dlg(st());
    open(dlg);
    // Sent to the dialog itself and not to a child; the line ends up as it does after Cancel.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Num(lines[0].available), 0);
}

TEST_P(frmPhrmQtyITest, QuickStockShowsTheChosenProduct)
{
    // Each reply has to be queued before the step that opens the picker, since a modal dialog
    // would otherwise hold up the test.
    ModalScript dialogs;
    bool pickerOpened = false;
    // The first activation opens the picker; it is closed untouched.
    dialogs.next(QStringLiteral("FrmPrdSelect"), [&](QDialog& d) {
        pickerOpened = true;
        d.reject();
    });
    frmPhrmQtyI dlg(st());
    // Selects the Quick Stock view. No target line is set, as this view is opened with product 0
    // and shows stock without a bill.
    dlg.intDecide = 1;
    dlg.showPhrmQty(0, QDate::currentDate(), 0, newId, oldId, 1, 1, 0, 0, 0);
    auto* prdBox = child<QLineEdit>(dlg, "txtPrd");
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The picker opens from the event loop after the window is activated, so the test waits for it
    // and does not check at once.
    QTRY_VERIFY(pickerOpened);
    EXPECT_FALSE(child<QLineEdit>(dlg, "TxtQty")->isVisible());
    EXPECT_TRUE(prdBox->isVisible());
    EXPECT_FALSE(child<QPushButton>(dlg, "cmdOk")->isDefault());
    // The picker was closed without a choice, so there is no product to list batches for.
    EXPECT_EQ(child<QTreeWidget>(dlg, "lvwClrQty")->topLevelItemCount(), 0);

    // A letter seeds the picker with itself in upper case.
    dialogs.next(QStringLiteral("FrmPrdSelect"), [](QDialog& d) {
        // The picker has a box of the same name as the window's; this looks inside the picker.
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtPrd"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "P");
        QTest::keyClick(box, Qt::Key_Return);
    });
    prdBox->setFocus();
    // The scripted reply runs within this key press, so the chosen product is already in the box
    // on the next line.
    QTest::keyClick(prdBox, Qt::Key_P);
    EXPECT_EQ(prdBox->text(), "PARACIP 500");
    EXPECT_EQ(child<QTreeWidget>(dlg, "lvwClrQty")->topLevelItemCount(), 2);
    EXPECT_EQ(child<QLabel>(dlg, "lblLedgStk")->text(), "100");
    QTest::mouseClick(child<QPushButton>(dlg, "cmdOk"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(frmPhrmQtyITest);

}  // namespace
