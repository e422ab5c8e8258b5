// The sales window's line grid driven with keys: a product typed by code
// with its batch pop-up and a quantity spread over the batches, the key
// rules with their messages, the editors laid over a cell, the check of a
// line that is left and the product colours (the range checks and Delete
// are tested with the purchase window's in TradeGridTest).
#include "SalesFixture.h"
#include "support/WindowKeys.h"
#include "support/SearchKeys.h"
#include "support/TypedKeys.h"
#include "core/LibFun01.h"
#include "core/MenuTree.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ProductIndex.h"
#include "masters/ui/FrmPrdSelect.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/SalesWindows.h"
#include "core/ui/DateField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace SalesDoc;

namespace {

// Gives every test a product with three batches of 10 in one godown. A test gets its window from
// newBill(), puts the cursor on a cell with at(), types with press() and then compares cells,
// totals and the boxes collected in rec. Focus is part of what is tested: press() sends each key
// to whichever control holds it, so at() has to come before the first key for a new cell.
class FrmSalesPhrmIGridTest : public SalesFixture {
protected:
    static constexpr long long kBatched = 103;

    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        setFormString(options({{4, '1'}, {20, '1'}}));
        set().execute(QStringLiteral("DELETE FROM FormDef2"));
        // Rates of the batches: the MRP when the bill has no party.
        setCompanyString(1, options({{18, 'D'}}));
        // The batches come in on document 92 and the opening stock on 99, so both must be in this
        // list to count as stock.
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210");
        product(kBatched, QStringLiteral("BTC"), QStringLiteral("BATCHED SYRUP"), QStringLiteral("3004"))
            .noCtrl(QStringLiteral("1"))
            .units(2, 0, 0)
            .set(QStringLiteral("PrdExt2"), QStringLiteral("1"))
            .insert();
        // The product was written straight to the database; a lookup filled earlier would not know
        // it.
        ProductLookup::invalidate();
        // Three batches of 10 in the window's godown, entered out of expiry order.
        batch(QStringLiteral("B2"), QStringLiteral("31/Dec/2027"));
        // Entry order would give B2, B3, B1, so the order B1, B2, B3 the tests expect can only
        // come from the expiry dates.
        batch(QStringLiteral("B3"), QStringLiteral("31/Mar/2028"));
        batch(QStringLiteral("B1"), QStringLiteral("30/Jun/2027"));
        // The 30 here agrees with the three batch moves of 10 each.
        TestOpeningStock(st())
            .id(1)
            .gdnId(2)
            .costId(1)
            .locId(1)
            .docId(99)
            .prdId(kBatched)
            .qty(30)
            .qty1(0)
            .unitId(2)
            .rate(0)
            .basQty(30)
            .basRate(0)
            .set(QStringLiteral("Rate3"), 0)
            .insert();
    }
    void TearDown() override
    {
        // The product search is shared between windows, so it is unloaded before the base class
        // takes its data down.
        FrmPrdSelect::unloadShared();
        SalesFixture::TearDown();
    }

    // Writes three rows that belong together: the batch, a bill of document 92 and the move that
    // ties the batch to that bill with a quantity of 10.
    void batch(const QString& no, const QString& expiry)
    {
        const long long id = yr().nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        TestBatch(st()).id(id).prdId(kBatched).no(no).expiry(expiry).insert();
        const long long spId = yr().nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        // The bill's key doubles as its number, which keeps the numbers of the three bills apart.
        TestBill(st())
            .id(spId)
            .sttsId(QStringLiteral("1"))
            .locId(1)
            .gdnId(2)
            .docId(92)
            .pref(QStringLiteral("P"))
            .no(spId)
            .date(QDate(2026, 4, 10))
            .upStk(QStringLiteral("1"))
            .insert();
        // The MRP of 20 is the rate the tests count with: a bill without a party sells 5 of a
        // batch for 100.00 and 8 for 160.00.
        TestBatchMove(st())
            .batchId(id)
            .gdnId(2)
            .locId(1)
            .spId(spId)
            .spDetId(0)
            .docId(92)
            .date(QDate(2026, 4, 10))
            .qty(10)
            .rate(0)
            .unitId(2)
            .basQty(10)
            .basRate(11)
            .rate1(0)
            .rate2(0)
            .mrp(20)
            .insert();
    }

    // A new bill of the menu item with the grid's cursor on the first code cell.
    std::unique_ptr<FrmSalesPhrmI> newBill(const char* menuName = "mnuSalesW1")
    {
        auto w = openWindow(menuName);
        // F8 is sent only if the window did not already open on a new bill.
        if (!w->state.blnNewDoc)
            QTest::keyClick(w.get(), Qt::Key_F8);
        QCoreApplication::processEvents();
        // An open drop-down list would take the keys meant for the grid.
        for (QComboBox* cb : w->findChildren<QComboBox*>())
            if (cb->view()->isVisible())
                cb->hidePopup();
        at(*w, 0, ColCode);
        // Cleared last, so that nothing raised by opening the window or placing the cursor counts
        // in the test.
        rec.clear();
        return w;
    }
    static void at(FrmSalesPhrmI& w, int row, int col)
    {
        // A closed pop-up hands the activation back to the window.
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        // The focus matters as much as the index, since press() types into the focused control.
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
    }
    // Keys as a person types them: each goes to the control with the focus.
    static void press(const QString& keys)
    {
        // The focused control is asked for again at each key, because a key can move the focus. Of
        // "btc" the b goes to the grid and opens the editor, and the t and c go to the editor.
        for (QChar c : keys) {
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QCoreApplication::processEvents();
        }
    }
    static void press(Qt::Key key)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    // Takes in the blank entry line as well, which is why the expected lists end with an empty
    // string.
    QStringList column(const FrmSalesPhrmI& w, int col) const
    {
        QStringList out;
        for (int r = 0; r < w.state.lines.size(); ++r)
            out << w.cellText(r, col);
        return out;
    }
};

TEST_P(FrmSalesPhrmIGridTest, CodeOpensTheBatchPopUpAndAQuantitySpreadsOverTheBatchesByExpiry)
{
    auto w = newBill();
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmPhrmQtyI"), [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwClrQty"));
        ASSERT_NE(list, nullptr);
        auto* qty = d.findChild<QLineEdit*>(QStringLiteral("TxtQty"));
        qty->setFocus();
        // No batch is chosen, so the pop-up has to split the 25 itself: 10 from B1, 10 from B2 and
        // the last 5 from B3. At 20 each that is 200 + 200 + 100 = 500.
        QTest::keyClicks(qty, QStringLiteral("25"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    // Typed in small letters although the product's code is BTC; the editor shows the text as
    // typed.
    press(QStringLiteral("btc"));
    EXPECT_TRUE(w->txtGrid->isVisible());
    EXPECT_EQ(w->txtGrid->text(), QStringLiteral("btc"));
    press(Qt::Key_Return);

    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->txtGrid->isVisible());
    EXPECT_EQ(column(*w, ColBatch), QStringList({"B1", "B2", "B3", ""}));
    EXPECT_EQ(column(*w, ColQty), QStringList({"10", "10", "5", ""}));
    EXPECT_EQ(column(*w, ColName), QStringList({"BATCHED SYRUP", "BATCHED SYRUP", "BATCHED SYRUP", ""}));
    EXPECT_EQ(column(*w, ColPrdId), QStringList({"103", "103", "103", ""}));
    EXPECT_EQ(column(*w, ColSr), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(w->cellText(0, ColExpiry), QStringLiteral("30/Jun/2027"));
    EXPECT_EQ(w->cellText(2, ColTotAmount), QStringLiteral("100.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("500.00"));
    // A wholesale bill stays on the quantity of the line.
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColQty));
    // Batch and expiry of a batch line cannot be typed over.
    at(*w, 0, ColBatch);
    press(QStringLiteral("x"));
    EXPECT_FALSE(w->txtGrid->isVisible());
    EXPECT_EQ(w->cellText(0, ColBatch), QStringLiteral("B1"));

    // The quantity goes through the batch's balance.
    at(*w, 2, ColQty);
    press(QStringLiteral("12"));
    press(Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList({"This is more than balance quantity!10"}));
    EXPECT_EQ(rec.boxes.front().title, QStringLiteral("Validation message"));
    EXPECT_TRUE(w->txtGrid->isVisible()) << "the editor stays open on a refused quantity";
    // The refused 12 never reached the line.
    EXPECT_EQ(w->cellText(2, ColQty), QStringLiteral("5"));
    rec.clear();
    // Emptied first, so that 8 is the whole entry and is not joined to the refused 12.
    w->txtGrid->clear();
    press(QStringLiteral("8"));
    press(Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->cellText(2, ColQty), QStringLiteral("8"));
    EXPECT_EQ(w->cellText(2, ColTotAmount), QStringLiteral("160.00"));
    // 200 + 200 + 160, with B3 now at 8.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("560.00"));
}

TEST_P(FrmSalesPhrmIGridTest, CancelledPopUpRemovesTheLineAndUnknownCodesAreRefused)
{
    auto w = newBill();
    press(QStringLiteral("zzz"));
    press(Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList({"There is no product with this code!"}));
    EXPECT_EQ(rec.boxes.front().title, QStringLiteral("Validation message"));
    // A refused code stays in the open editor to be corrected, and the cell stays empty.
    EXPECT_TRUE(w->txtGrid->isVisible());
    EXPECT_EQ(w->txtGrid->text(), QStringLiteral("zzz"));
    EXPECT_EQ(w->cellText(0, ColCode), QString());
    rec.clear();

    // A product without batches first, then a batch product given up.
    w->txtGrid->clear();
    // This product has no batches, so no pop-up is scripted for it.
    press(QStringLiteral("pcm"));
    press(Qt::Key_Return);
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(w->state.lines.size(), 2);
    at(*w, 0, ColRate);
    press(QStringLiteral("12"));
    press(Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().row(), 1);
    // 12.00 at a rate of 12 means a quantity of 1, which the test did not type.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("12.00"));
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmPhrmQtyI"), [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    rec.clear();
    at(*w, 1, ColCode);
    press(QStringLiteral("BTC"));
    press(Qt::Key_Return);
    // The line of the cancelled product is gone and a blank one stands in its place, numbered 2.
    EXPECT_EQ(column(*w, ColCode), QStringList({"PCM", ""}));
    EXPECT_EQ(column(*w, ColSr), QStringList({"1", "2"}));
    EXPECT_EQ(w->cellText(1, ColPrdId), QString());
}

TEST_P(FrmSalesPhrmIGridTest, KeysRefusedByTheDocumentsRulesSayWhy)
{
    // One refusal: setup brings a new bill into the state the rule is about, then the key 5 is
    // typed at row and col. The text and the title of the only box are compared, and the editor
    // must stay closed.
    struct Case {
        const char* name;
        const char* menu;
        std::function<void(FrmSalesPhrmI&)> setup;
        int row;
        int col;
        QString text;
        QString title;
    };
    const QString challan = QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: 'DC-9'");
    const Case cases[] = {
        {"product first", "mnuSalesW1", [](FrmSalesPhrmI&) {}, 0, ColHsn, "Please select the product first.",
         "Validation message"},
        {"line from a challan", "mnuSalesW1",
         [](FrmSalesPhrmI& w) {
             putLines(w, 1);
             // These two fields are what make it a challan line; the message quotes dcNo.
             w.state.lines[0].dcId = 7;
             w.state.lines[0].dcNo = QStringLiteral("DC-9");
         },
         0, ColQty, challan, "Information Message"},
        {"no godown", "mnuSalesW1", [](FrmSalesPhrmI& w) { w.state.ids.gdnId = 0; }, 0, ColCode,
         "Please select Godown.", "Message"},
        {"tax-reverse discount", "mnuSalesR1", [](FrmSalesPhrmI& w) { putLines(w, 1); }, 0, ColDisc2Rate,
         "This is Tax reverse calculated discount. You can not change it.", "Informative message..."},
        {"discount as large as the amount", "mnuSalesW1",
         [](FrmSalesPhrmI& w) {
             putLines(w, 1);
             // Set straight in the line, past the editor. The refusal is expected when the SGST
             // rate is typed, not at the discount.
             w.state.lines[0].discVal = 10.0;
         },
         0, ColSgstRate, "Discount can not be greater or same as Amount.", "Validation Message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = newBill(c.menu);
        c.setup(*w);
        at(*w, c.row, c.col);
        // Placing the cursor can raise a box of its own; only those of the key are wanted.
        rec.clear();
        press(QStringLiteral("5"));
        EXPECT_EQ(rec.texts(), QStringList({c.text}));
        // EXPECT_EQ does not stop the test, and front() on an empty list would be undefined.
        if (!rec.boxes.empty()) {
            EXPECT_EQ(rec.boxes.front().title, c.title);
        }
        EXPECT_FALSE(w->txtGrid->isVisible());
    }

    // A bill that can be made only from challans refuses every typed key.
    setCompanyString(3, options({{4, '1'}}));
    // The setting is changed only after the loop, since it would refuse the keys of the cases
    // above as well. A new window is opened to work under it.
    auto w = newBill();
    press(QStringLiteral("p"));
    EXPECT_EQ(rec.texts(), QStringList({"Bill can be made ONLY from D.C."}));
    EXPECT_EQ(rec.boxes.front().title, QStringLiteral("Information message"));
    EXPECT_FALSE(w->txtGrid->isVisible());
}

TEST_P(FrmSalesPhrmIGridTest, TextEditorTakesNumbersOnlyAndEnterStoresOrClears)
{
    auto w = newBill();
    putLines(*w, 1);
    at(*w, 0, ColDiscRate);
    // The 1 opens the editor, the a is dropped and the 2 follows: "12".
    press(QStringLiteral("1a2"));
    EXPECT_EQ(w->txtGrid->text(), QStringLiteral("12"));
    press(Qt::Key_Return);
    EXPECT_FALSE(w->txtGrid->isVisible());
    EXPECT_EQ(w->cellText(0, ColDiscRate), QStringLiteral("12"));
    EXPECT_TRUE(w->Fg->hasFocus());

    // Space opens with the old text selected, Backspace without its last
    // character; Enter on an emptied editor clears the cell.
    press(QStringLiteral(" "));
    // With the old text selected, the next character typed would replace it.
    EXPECT_EQ(w->txtGrid->text(), QStringLiteral("12"));
    EXPECT_EQ(w->txtGrid->selectedText(), QStringLiteral("12"));
    press(Qt::Key_Escape);
    // Hidden by the test itself, so that the next step starts from the bare grid whatever Esc
    // leaves open.
    w->txtGrid->hide();
    at(*w, 0, ColDiscRate);
    // The first Backspace opens the editor with "1" left of "12". The second works inside the
    // editor and empties it, and Enter then stores an empty cell, not a zero.
    press(Qt::Key_Backspace);
    EXPECT_EQ(w->txtGrid->text(), QStringLiteral("1"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(w->cellText(0, ColDiscRate), QString());

    // A first "-" opens the editor; the keys after it are digits only.
    at(*w, 0, ColRate);
    // The minus opens the editor, the x is dropped and the 7 is taken. The "-7" is cleared before
    // Enter, so no negative rate is entered here.
    press(QStringLiteral("-x7"));
    EXPECT_EQ(w->txtGrid->text(), QStringLiteral("-7"));
    w->txtGrid->clear();
    press(QStringLiteral("9"));
    press(Qt::Key_Return);
    // Enter on a valid rate starts the next line.
    EXPECT_EQ(w->cellText(0, ColRate), QStringLiteral("9"));
    EXPECT_EQ(w->Fg->currentIndex().row(), 1);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColCode));
}

TEST_P(FrmSalesPhrmIGridTest, ExpiryDateIsTheManufacturingDateToo)
{
    auto w = newBill();
    putLines(*w, 1);
    at(*w, 0, ColExpiry);
    // On this column a digit opens the date control, not the text editor. The date is then set
    // directly, so the result does not hang on what the 3 did in it.
    press(QStringLiteral("3"));
    ASSERT_TRUE(w->DTPFgDate->isVisible());
    w->DTPFgDate->setDate(QDate(2020, 3, 31));
    press(Qt::Key_Return);
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(w->cellText(0, ColExpiry), QStringLiteral("31/Mar/2020"));
    // One Enter fills both columns.
    EXPECT_EQ(w->cellText(0, ColMfgDate), QStringLiteral("31/Mar/2020"));
    // The manufacturing date itself refuses typing.
    at(*w, 0, ColMfgDate);
    press(QStringLiteral("3"));
    EXPECT_FALSE(w->DTPFgDate->isVisible());
}

TEST_P(FrmSalesPhrmIGridTest, ALineWithoutQuantityCannotBeLeft)
{
    auto w = newBill();
    // The last argument gives both lines a quantity of 0.
    putLines(*w, 2, 0);
    at(*w, 0, ColQty);
    rec.clear();
    press(Qt::Key_Down);
    EXPECT_EQ(rec.texts(), QStringList({"Qty and Free Qty both can not zero."}));
    EXPECT_EQ(rec.boxes.front().title, QStringLiteral("Message"));
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    // Nor can the grid be left for another field.
    rec.clear();
    w->TxtDiscRate->setFocus();
    // Lets queued focus changes happen before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList({"Qty and Free Qty both can not zero."}));
    EXPECT_TRUE(w->Fg->hasFocus());
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    // Cancel still clears the bill.
    rec.clear();
    // Cancel has to get past the check of the line, or a bill with an empty quantity could not be
    // given up.
    QTest::mouseClick(w->CmdCancel, Qt::LeftButton);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->state.lines.size(), 1);
}

TEST_P(FrmSalesPhrmIGridTest, EnterWalksTheLineAndLeavesTheGridFromAnEmptyName)
{
    auto w = newBill();
    putLines(*w, 1);
    // Finds the last column that can be seen: hidden ones have width 0 and are skipped from the
    // right. Enter there must go to the code of the next line.
    int last = ColCount - 1;
    while (w->columnWidth(last) == 0)
        --last;
    at(*w, 0, ColQty);
    press(Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColFreeQty));
    at(*w, 0, last);
    press(Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().row(), 1);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColCode));
    // The serial column is not a place for the cursor.
    at(*w, 0, ColQty);
    // Home would reach column 0 in a plain table; here it stops at the code.
    press(Qt::Key_Home);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColCode));
    at(*w, 1, ColName);
    press(Qt::Key_Return);
    EXPECT_FALSE(w->Fg->hasFocus());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmSalesPhrmIGridTest, ABrowsedBillTakesNoKeys)
{
    Bill b;
    b.act1Id = rama;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    w->TxtDocNo->setText(QStringLiteral("1"));
    // Called directly to load the bill whose number was just set. CmdEdit being enabled then shows
    // that the bill is only browsed, without which the rest would prove nothing.
    w->ValidateDocNo();
    ASSERT_TRUE(w->CmdEdit->isEnabled());
    const QString qty = w->cellText(0, ColQty);
    at(*w, 0, ColQty);
    rec.clear();
    press(QStringLiteral("5"));
    // Delete is tried on the quantity and again on the code, so neither a cleared cell nor a
    // removed line can slip through.
    press(Qt::Key_Delete);
    at(*w, 0, ColCode);
    press(Qt::Key_Delete);
    EXPECT_FALSE(w->txtGrid->isVisible());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w->cellText(0, ColQty), qty);
    EXPECT_EQ(w->state.lines.size(), 3);
}

TEST_P(FrmSalesPhrmIGridTest, ProductCodeAndNameTakeTheProductsColour)
{
    // The product's PrdExt2 decides first: when it is empty the colour is 15, 15, 15 whatever the
    // setting. When it is "1" the setting decides: 255 gives pure red, so red is the low part of
    // the number, and an empty setting gives no colour.
    struct Case {
        const char* ext2;
        const char* setting;
        QColor colour;  // invalid: not coloured
    };
    const Case cases[] = {
        {"1", "255", QColor(255, 0, 0)},
        {"", "255", QColor(15, 15, 15)},
        {"1", "", QColor()},
        {"", "", QColor(15, 15, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext2) + "/" + c.setting);
        auto w = newBill();
        mst().execute(QStringLiteral("UPDATE PrdMst SET PrdExt2 = ? WHERE PrdId = 101"), {QString::fromLatin1(c.ext2)});
        // Flag and setting must both be in place before PrdSetColor picks the colour.
        w->settings.strPrdColor = QString::fromLatin1(c.setting);
        putLines(*w, 1);
        w->PrdSetColor(0, 101);
        // A cell without a colour returns an empty variant, which turns into an invalid QColor and
        // so equals the QColor() of the third case.
        for (int col : {ColCode, ColName})
            EXPECT_EQ(w->Fg->model()->index(0, col).data(Qt::ForegroundRole).value<QColor>(), c.colour);
        EXPECT_FALSE(w->Fg->model()->index(0, ColQty).data(Qt::ForegroundRole).isValid());
    }
}

TEST_P(FrmSalesPhrmIGridTest, NameKeyPicksByNameAsksBeforeAChangeAndOffersToAddAMissingName)
{
    // This earlier sale to the same party is where the figures of the "Last sales" message come
    // from. The new bill is dated ten days after it.
    Bill sold;
    sold.cntId = rama;
    sold.act1Id = rama;
    addBill(sold);
    auto w = newBill();
    w->state.ids.partyId = rama;
    w->DTPDate->setDate(QDate(2026, 5, 20));

    QString seed;
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmSelectPrd"), [&](QDialog& d) {
        auto* text = d.findChild<QLineEdit*>(QStringLiteral("txtPrdSel"));
        // Read before it is overwritten: the search opens with the key that started it, as a
        // capital.
        seed = text->text();
        text->setText(QStringLiteral("PARA"));
        QTest::keyClick(text, Qt::Key_Return);
    });
    at(*w, 0, ColName);
    press(QStringLiteral("p"));
    EXPECT_EQ(seed, QStringLiteral("P"));
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(w->cellText(0, ColCode), QStringLiteral("PCM"));
    EXPECT_EQ(w->state.lines.size(), 2);
    EXPECT_EQ(w->picMsg->text(),
              QStringLiteral("Last sales of PARACETAMOL 500 Qty: 10, Rate: 21, Doc.No.WS1, Date: 10-May-2026"));

    // Another product on a filled line means choosing every line again.
    rec.clear();
    // The answer is queued before the key, because the box is answered while the key is still
    // being handled. With No the search does not open, so none is scripted.
    rec.answers.push_back(Msg::No);
    at(*w, 0, ColName);
    press(QStringLiteral("a"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("If you want to change the existing selected product")));
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));

    // A name the master does not have goes to the quick add in its parts.
    at(*w, 0, ColRate);
    press(QStringLiteral("12"));
    press(Qt::Key_Return);
    rec.clear();
    rec.answers.push_back(Msg::Yes);
    QStringList offered;
    // Two dialogs follow from one key, so they are scripted in the order they open: the search,
    // then, after the Yes, the quick add.
    dialogs.next(QStringLiteral("frmSelectPrd"), [](QDialog& d) {
        auto* text = d.findChild<QLineEdit*>(QStringLiteral("txtPrdSel"));
        text->setText(QStringLiteral("ZINC-TAB-10"));
        QTest::keyClick(text, Qt::Key_Return);
    });
    dialogs.next(QStringLiteral("FrmProductAddMaster"), [&](QDialog& d) {
        // The name is cut at its hyphens into the three part fields, and the whole of it stands in
        // TxtName. The script only reads the fields and saves nothing.
        for (const char* name : {"cmbPrd1", "cmbPrd2", "cmbPrd3"})
            offered << d.findChild<QComboBox*>(QString::fromLatin1(name))->currentText();
        offered << d.findChild<QLineEdit*>(QStringLiteral("TxtName"))->text();
    });
    at(*w, 1, ColName);
    press(QStringLiteral("z"));
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The following product not found in master.\r\nZINC-TAB-10\r\n\r\n"
                                                "Do you want to add in master?"));
    EXPECT_EQ(offered, QStringList({"ZINC", "TAB", "10", "ZINC-TAB-10"}));
    EXPECT_EQ(w->cellText(1, ColPrdId), QString()) << "the quick add was closed without saving";
}

// The pop-up by keys alone: into the list, a batch, OK or Cancel.
TEST_P(FrmSalesPhrmIGridTest, BatchPopUpIsWorkedByKeys)
{
    // The keys are sent one after another from the quantity, where the pop-up puts the focus.
    struct Case {
        const char* name;
        QList<Qt::Key> keys;
        QString batch;  // empty: no batch taken, the line is gone
    };
    // The first Enter or Down only moves from the quantity into the list, where B1 is current.
    // That is why B2 needs two Downs, and why one Down followed by Tab and Enter on OK takes B1.
    const QList<Case> cases = {
        {"Enter from the quantity, Enter on the highlighted batch", {Qt::Key_Return, Qt::Key_Return}, "B1"},
        {"Down into the list, Down, Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "B2"},
        {"Down into the list, Tab to OK, Enter", {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return}, "B1"},
        {"Tab on to Cancel, Enter", {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, ""},
        {"Esc", {Qt::Key_Escape}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = newBill();
        ModalScript dialogs;
        bool listShown = false;
        dialogs.next(QStringLiteral("frmPhrmQtyI"), [&](QDialog& d) {
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwClrQty"));
            EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("TxtQty"))->hasFocus());
            for (Qt::Key k : c.keys) {
                // Once a key has closed the pop-up, later ones would go to some other window.
                if (!d.isVisible())
                    break;
                WindowKeys::press(k);
                // Where the keys act is shown: the current batch is highlighted.
                if (d.isVisible() && list->hasFocus()) {
                    listShown = true;
                    ASSERT_NE(list->currentItem(), nullptr);
                    EXPECT_TRUE(list->currentItem()->isSelected());
                }
            }
            EXPECT_FALSE(d.isVisible()) << "the keys closed the pop-up";
        });
        press(QStringLiteral("btc"));
        press(Qt::Key_Return);
        // Proves that the highlight was really checked at least once. Esc, the only case of a
        // single key, never reaches the list.
        EXPECT_TRUE(listShown || c.keys.size() == 1);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->cellText(0, ColBatch), c.batch);
        EXPECT_EQ(w->cellText(0, ColName), c.batch.isEmpty() ? QString() : QStringLiteral("BATCHED SYRUP"));
        // With a batch there is the product's line and a blank one; without, just the blank one.
        EXPECT_EQ(w->state.lines.size(), c.batch.isEmpty() ? 1 : 2);
    }
}

TEST_P(FrmSalesPhrmIGridTest, RetailBatchTakenWithoutQuantityWaitsOnTheQuantity)
{
    auto w = newBill("mnuSalesR1");
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmPhrmQtyI"), [](QDialog&) {
        // The first Enter goes to the list and the second takes B1, with no quantity entered at
        // all.
        WindowKeys::press(Qt::Key_Return);
        WindowKeys::press(Qt::Key_Return);
    });
    press(QStringLiteral("btc"));
    press(Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->cellText(0, ColBatch), QStringLiteral("B1"));
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColQty));
    // A digit opens the quantity, not the code; Enter then goes to the next line's code.
    press(QStringLiteral("4"));
    ASSERT_TRUE(w->txtGrid->isVisible());
    press(Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->cellText(0, ColQty), QStringLiteral("4"));
    // The code still being BTC shows that the digit went to the quantity.
    EXPECT_EQ(w->cellText(0, ColCode), QStringLiteral("BTC"));
    EXPECT_EQ(w->Fg->currentIndex().row(), 1);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColCode));
}

TEST_P(FrmSalesPhrmIGridTest, FirstLetterOnTheNameStartsTheSearch)
{
    auto w = newBill();
    ModalScript dialogs;
    QString searched;
    dialogs.next(QStringLiteral("frmSelectPrd"), [&](QDialog& d) {
        QCoreApplication::processEvents();
        // Typed after the search has opened; the p that opened it stands in front as a capital,
        // which gives "Para".
        WindowKeys::typeKeys(QStringLiteral("ara"));
        searched = d.findChild<QLineEdit*>(QStringLiteral("txtPrdSel"))->text();
        WindowKeys::press(Qt::Key_Return);
    });
    at(*w, 0, ColName);
    press(QStringLiteral("p"));
    EXPECT_EQ(searched, QStringLiteral("Para"));
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(w->cellText(0, ColCode), QStringLiteral("PCM"));
}

// A freshly opened bill's first search keeps every key typed while it opens:
// those queued behind the key that opens it and those the bill still gets.
TEST_P(FrmSalesPhrmIGridTest, EveryKeyTypedWhileTheFirstSearchOpensReachesIt)
{
    auto w = newBill();
    at(*w, 0, ColName);
    // The a opens the search, "mo" is already waiting behind it and "xy" still goes to the bill.
    // All five letters must arrive in that order, the first as a capital.
    EXPECT_EQ(SearchKeys::typedIntoSearch(QStringLiteral("frmSelectPrd"), QStringLiteral("txtPrdSel"),
                                          QStringLiteral("a"), QStringLiteral("mo"), QStringLiteral("xy")),
              QStringLiteral("Amoxy"));
    // None of the keys may be left behind in the cell or the editor.
    EXPECT_EQ(w->cellText(0, ColName), QString());
    EXPECT_EQ(w->txtGrid->text(), QString());
}

}  // namespace

TEST_P(FrmSalesPhrmIGridTest, FooterAmountsOutOfRangeAreRefusedKeyByKey)
{
    auto w = newBill();
    putLines(*w, 1);
    // Each row has the text that is accepted, the key that is refused and the message. 15 and a 0
    // would make 150, above 100; 1234567890 and a 0 would make 12345678900, above 9999999999.
    TypedKeys::check({{w->TxtDiscRate, "15", "0", "Percentage cannot be more than 100."},
                      {w->TxtFrieghtValue, "1234567890", "0", "Amount cannot be more than 9999999999."}},
                     rec);
}

TEST_P(FrmSalesPhrmIGridTest, FooterOfATwoLineBillShowsTheHandWorkedFiguresUnderTheirCaptions)
{
    // Tax in the lines, on the rate.
    setFormString(options({{4, '2'}, {6, '2'}}));
    auto w = newBill();
    putLines(*w, 2);
    struct Cells {
        double qty, rate, mrp, discRate, discVal;
    } const cells[] = {{10, 20, 30, 5, 10}, {2, 50, 60, 0, 0}};
    // The fields are filled directly, so no editor recalculates on the way. Amount is therefore
    // set here too, as quantity times rate before the discount, and CalNet has to be called by
    // hand.
    for (int r = 0; r < 2; ++r) {
        SalesLine& l = w->state.lines[r];
        l.qty = cells[r].qty;
        l.rate = cells[r].rate;
        l.actualRate = cells[r].rate;
        l.amount = cells[r].qty * cells[r].rate;
        l.mrp = cells[r].mrp;
        l.discRate = cells[r].discRate;
        l.discVal = cells[r].discVal;
        l.taxRate = 6.0;
        l.sgstRate = 6.0;
    }
    w->CalNet();
    // Line 1: 10 x 20 = 200 less 10 is 190, CGST and SGST 11.40 each: 212.80.
    // Line 2: 2 x 50 = 100, CGST and SGST 6.00 each: 112.00.
    // MRP value: 10 x 30 - 10 + 11.40 and 2 x 60 + 6.00. Tax: the four taxes.
    const struct {
        const char* caption;
        QLabel* label;
        const char* value;
    } expected[] = {
        {"Total", w->LblGross, "324.80"},  {"MRP Value", w->LblTotMRP, "427.40"}, {"Qty", w->lblQty, "12"},
        {"Discount-1", w->lblDisc1, "10"}, {"Tax", w->lblTax, "34.80"},           {"Net", w->LblNet, "324.80"},
    };
    // Added up over both lines: 212.80 + 112.00 = 324.80, MRP value 301.40 + 126.00 = 427.40, tax
    // 22.80 + 12.00 = 34.80.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.caption);
        // Compared as numbers, so the count of decimals a label shows does not matter.
        EXPECT_EQ(LibFun01::Val(e.label->text()), LibFun01::Val(QString::fromLatin1(e.value)));
        // The caption is the label that names the value as its buddy, so a figure put under the
        // wrong caption fails even when the number is right.
        QLabel* caption = nullptr;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == e.label)
                caption = l;
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QString::fromLatin1(e.caption));
    }
}

// Covers the two footer tests as well: they stand outside the unnamed namespace, but the fixture
// is visible to them in the same source.
INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmIGridTest);
