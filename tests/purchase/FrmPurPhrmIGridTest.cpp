// The purchase window's line grid and footer driven with keys: lines typed
// by code and through the product picker, refused cells and keys with their
// messages, the check of a line that is left, the unit and tax-type lists,
// the footer boxes, the rate calculator and the totals (the range checks and
// Delete are tested with the sales window's in TradeGridTest).
#include "FrmPurPhrmIFixture.h"
#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace PurchaseDoc;

namespace {

// Sends key events to the purchase window's line grid and footer boxes and compares the cell
// texts, totals, focus and recorded message boxes that result. goTo places the grid's cursor,
// typeCell follows the focus from the grid into the cell's editor, and typeLine joins them into a
// line with known amounts, from which the list, footer and calculator tests start. The recorder
// rec is shared by the steps of a test: an answer has to be queued before the key or click that
// raises the question, and rec has to be cleared before boxes are counted afresh. Settings and
// master rows are written before the window is opened.
class FrmPurPhrmIGridTest : public PurWindowFixture {
protected:
    // The form settings are in place before a test opens its window, because the expected amounts
    // rest on tax being worked out in the lines.
    void SetUp() override
    {
        PurWindowFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be tested
        // here before the settings are written.
        if (IsSkipped())
            return;
        // Tax in the lines, taken on the rate; rates with two decimals.
        setPurForm(options({{4, '2'}, {6, '2'}}));
    }

    // Puts the grid's cursor on a cell.
    static void goTo(FrmPurPhrmI& w, int row, int col)
    {
        // Taking the focus first closes an editor still open on another cell and makes the grid
        // the receiver of the keys that follow.
        w.Fg->setFocus();
        // The cursor jumps straight to the cell without passing the stops between, so the row must
        // already exist in the grid.
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
    }
    // Keys on the grid's current cell: the first opens the cell's editor,
    // the others go into it, Enter commits.
    static void typeCell(FrmPurPhrmI& w, const QString& text)
    {
        // The first character goes to the grid itself, because no editor exists until a key opens
        // one.
        QTest::keyClicks(w.Fg, text.left(1));
        // The editor is found by the focus, not by name. The window has to be active for this, as
        // focusWidget() is null when no widget of the application has the focus.
        QWidget* editor = QApplication::focusWidget();
        // A text of one character has been typed in full by the key that opened the editor.
        if (text.size() > 1)
            QTest::keyClicks(editor, text.mid(1));
        // The focus is read again here: it is on the editor if one opened, and still on the grid
        // if the first key was refused.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Return is sent to the grid, so this suits a cursor standing on a cell without an open
    // editor. Each press moves on by one stop.
    static void enter(FrmPurPhrmI& w, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w.Fg, Qt::Key_Return);
    }
    // Both readers give -1 when the grid has no current cell, as an invalid model index does.
    static int col(const FrmPurPhrmI& w) { return w.Fg->currentIndex().column(); }
    static int row(const FrmPurPhrmI& w) { return w.Fg->currentIndex().row(); }

    // A line by code with its quantity, rate and MRP typed, on the row the
    // cursor is on; the cursor ends on the MRP's right.
    static void typeLine(FrmPurPhrmI& w, const QString& code, const QString& qty, const QString& rate,
                         const QString& mrp)
    {
        // The caller must have put the cursor on the code column. Committing the code fills in the
        // product and stays on the row, which is why row(w) can be read again for the jumps below.
        typeCell(w, code);
        // Jumping to the quantity leaves batch, dates and stock as the product's fill set them.
        w.Fg->setCurrentIndex(w.Fg->model()->index(row(w), ColQty));
        typeCell(w, qty);
        w.Fg->setCurrentIndex(w.Fg->model()->index(row(w), ColRate));
        typeCell(w, rate);
        // Committing the rate lands on the actual rate; this Enter passes it and reaches the MRP.
        enter(w);
        typeCell(w, mrp);
    }

    QStringList boxTitles() const
    {
        QStringList out;
        for (const auto& b : rec.boxes)
            out << b.title;
        return out;
    }
};

// Fills one line from code to SGST rate in the order in which Enter leads through the columns. The
// column checks between the steps matter to the test itself, since typeCell types wherever the
// cursor happens to stand.
TEST_P(FrmPurPhrmIGridTest, LineTypedWithKeysComputesItsAmountsAndTotals)
{
    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    typeCell(*w, QStringLiteral("pcm"));
    EXPECT_EQ(col(*w), ColName);
    EXPECT_EQ(w->cellText(0, ColCode), QStringLiteral("pcm"));  // as typed
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(w->cellText(0, ColHsn), QStringLiteral("3004"));
    EXPECT_EQ(w->cellText(0, ColUnit), QStringLiteral("Stp"));
    EXPECT_EQ(w->cellText(0, ColStock), QStringLiteral("0.00 Stp"));
    // lineCount counts the entry row too, so one product makes 2.
    EXPECT_EQ(w->lineCount(), 2);  // the new empty entry row
    EXPECT_EQ(w->cellText(1, ColSr), QStringLiteral("2"));
    // Two stops: from the name to the HSN, and from there to the batch.
    enter(*w, 2);
    EXPECT_EQ(col(*w), ColBatch);
    typeCell(*w, QStringLiteral("B'7"));  // no apostrophe reaches a cell
    EXPECT_EQ(w->cellText(0, ColBatch), QStringLiteral("B7"));
    // The manufacturing date from the date picker, the expiry from the months.
    ASSERT_EQ(col(*w), ColMfgDate);
    // Any text editor is bypassed here: the space brings up the date picker, and the steps below
    // need it visible.
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    ASSERT_TRUE(w->DTPFgDate->isVisible());
    w->DTPFgDate->setDate(QDate(2026, 1, 15));
    // Return in the picker writes the date to the cell and moves on to the months, where the next
    // text is typed.
    QTest::keyClick(w->DTPFgDate, Qt::Key_Return);
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(w->cellText(0, ColMfgDate), QStringLiteral("15/Jan/2026"));
    // The months count from the manufacturing date: 15/Jan/2026 plus 24 months gives the expiry
    // 15/Jan/2028.
    typeCell(*w, QStringLiteral("24"));
    EXPECT_EQ(w->cellText(0, ColBestBefore), QStringLiteral("24"));  // as a saved line shows it
    EXPECT_EQ(w->cellText(0, ColExpiry), QStringLiteral("15/Jan/2028"));
    EXPECT_EQ(col(*w), ColExpiry);
    // A typed month replaces the derived expiry and stands for its first day, so 12/2028 becomes
    // 01/Dec/2028.
    typeCell(*w, QStringLiteral("12/2028"));
    EXPECT_EQ(w->cellText(0, ColExpiry), QStringLiteral("01/Dec/2028"));
    // One stop lies between the expiry and the quantity.
    enter(*w);
    // The 1 opens the editor, the a is dropped and the 0 follows, which leaves a quantity of 10.
    typeCell(*w, QStringLiteral("1a0"));  // letters never reach a number
    typeCell(*w, QStringLiteral("2"));
    EXPECT_EQ(col(*w), ColUnit);
    // Enter on the unit passes it without opening its list.
    enter(*w);
    typeCell(*w, QStringLiteral("50"));
    enter(*w);
    typeCell(*w, QStringLiteral("70"));
    EXPECT_EQ(col(*w), ColAmount);
    enter(*w);
    typeCell(*w, QStringLiteral("10"));
    enter(*w);
    typeCell(*w, QStringLiteral("5"));
    // Three stops are passed: the second discount's value, Add and the tax type. The tax type is
    // hidden at this date but still takes an Enter.
    enter(*w, 3);  // Add, the hidden tax type
    EXPECT_EQ(col(*w), ColTaxRate);
    typeCell(*w, QStringLiteral("6"));
    // Passes the CGST value, so that the second 6 lands in the SGST rate.
    enter(*w);
    typeCell(*w, QStringLiteral("6"));
    EXPECT_EQ(col(*w), ColSgstVal);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

    // 10 x 50 = 500.00, less 10% = 50.00 and 5% of 450 = 22.50; CGST and
    // SGST 6% each of 427.50 = 25.65; total 478.80.
    const std::pair<int, const char*> cells[] = {
        {ColBatch, "B7"},     {ColQty, "10"},        {ColRate, "50.00"},       {ColActualRate, "50.00"},
        {ColMrp, "70.00"},    {ColAmount, "500.00"}, {ColDiscVal, "50.00"},    {ColDisc2Val, "22.50"},
        {ColTaxVal, "25.65"}, {ColSgstVal, "25.65"}, {ColTotAmount, "478.80"},
    };
    for (const auto& [c, text] : cells)
        EXPECT_EQ(w->cellText(0, c), QString::fromLatin1(text)) << c;
    // Compared as a number, which leaves the count of decimals in the cell open.
    EXPECT_DOUBLE_EQ(LibFun01::Val(w->cellText(0, ColFreeQty)), 2);
    // The free goods total is 2 free x rate 50 = 100.00, and the MRP total is 10 x 70 = 700
    // without the free pieces. The tax label adds both halves: 25.65 + 25.65 = 51.3.
    const std::pair<QLabel*, const char*> labels[] = {
        {w->LblGross, "478.80"}, {w->LblNet, "478.80"}, {w->LblRndNet, "478.80"}, {w->LblRound, "0.00"},
        {w->lblTotVal, "500"},   {w->lblQty, "10"},     {w->lblFreeQty, "2"},     {w->lblDisc1, "50"},
        {w->lblDisc2, "22.5"},   {w->lblTax, "51.3"},   {w->lblAdd, "0"},         {w->LblTotFG, "100.00"},
        {w->LblTotMRP, "700"},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), QString::fromLatin1(text)) << label->objectName().toStdString();

    // Enter on the name of the empty entry row leaves the grid for the narration.
    goTo(*w, 1, ColName);
    enter(*w);
    EXPECT_EQ(QApplication::focusWidget(), w->txtRmk);
}

// Replaces the picker and the quick add with lambdas, so no dialog opens and the test decides what
// comes back. Three outcomes are followed: a known product, an unknown one that is added, and an
// unknown one that is refused.
TEST_P(FrmPurPhrmIGridTest, ProductByNameComesFromThePickerOrTheQuickAdd)
{
    auto w = newPurchase();
    QStringList seeds;
    w->productDialogs.pickProduct = [&](const QString& seed) {
        seeds << seed;
        // The last value is the unit's id: 2 shows as Stp in the cell, while the 0 used further
        // down leaves the unit empty.
        return ProductChoice::Chosen{102, QStringLiteral("AMOXYCILLIN 250"), QStringLiteral("AMX"), 2};
    };
    goTo(*w, 0, ColName);
    // One key is enough. The choice comes back within the key's own handling, so the line is
    // filled when keyClicks returns.
    QTest::keyClicks(w->Fg, QStringLiteral("a"));
    EXPECT_EQ(seeds, QStringList{QStringLiteral("A")});  // the key typed starts the search
    EXPECT_EQ(col(*w), ColHsn);
    EXPECT_EQ(w->cellText(0, ColCode), QStringLiteral("AMX"));
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(w->cellText(0, ColUnit), QStringLiteral("Stp"));
    EXPECT_EQ(w->cellText(0, ColMfgDate), QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy")));
    // A product's fill starts the line with quantity 1.
    EXPECT_DOUBLE_EQ(LibFun01::Val(w->cellText(0, ColQty)), 1);
    EXPECT_EQ(w->lngSelPrdId, 102);
    goTo(*w, 0, ColMrp);
    typeCell(*w, QStringLiteral("30"));  // the line passes its check when left

    // A name the master lacks: the quick add gets its parts; the new
    // product comes without a unit.
    QStringList parts;
    w->productDialogs.pickProduct = [](const QString&) {
        // Id 0 together with a name is what makes the window ask whether to add the product.
        return ProductChoice::Chosen{0, QStringLiteral("CALPOL-SYRUP-60ML"), QString(), 0};
    };
    // The product is inserted before its id is returned, so 103 exists in the master by the time
    // the line is filled.
    w->productDialogs.addProduct = [&](const QStringList& p, const QString&) {
        parts = p;
        addProduct(103, QStringLiteral("CAL60"), QStringLiteral("CALPOL-SYRUP-60ML"), QStringLiteral("3004"));
        return ProductChoice::Chosen{103, QStringLiteral("CALPOL-SYRUP-60ML"), QStringLiteral("CAL60"), 0};
    };
    // Queued before the key, because the question is raised and answered while the key is handled.
    rec.answers.push_back(Msg::Yes);
    goTo(*w, 1, ColName);
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("The following product not found in master.\r\nCALPOL-SYRUP-60ML\r\n\r\n"
                             "Do you want to add in master?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation question"));
    // The name is cut at its hyphens, giving three parts for CALPOL-SYRUP-60ML.
    EXPECT_EQ(parts, (QStringList{QStringLiteral("CALPOL"), QStringLiteral("SYRUP"), QStringLiteral("60ML")}));
    EXPECT_EQ(w->cellText(1, ColName), QStringLiteral("CALPOL-SYRUP-60ML"));
    EXPECT_EQ(w->cellText(1, ColUnit), QString());
    EXPECT_EQ(w->lineCount(), 3);

    // Refusing to add empties the line and takes it out of the grid.
    rec.clear();
    // The picker set above still returns the unknown name, so the same question comes up; with No
    // the quick add is not used.
    rec.answers.push_back(Msg::No);
    goTo(*w, 1, ColName);
    QTest::keyClicks(w->Fg, QStringLiteral("c"));
    // Before this the grid held two products and the entry row. With the refused line gone, the
    // entry row moves up to row 1.
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(w->cellText(1, ColName), QString());
    // The line taken out was not a saved one, so it is noted with detail id 0.
    EXPECT_EQ(w->state.lngDelDetIds, QList<long long>{0});
}

// Commits texts that a cell must refuse and checks that the typed text can still be corrected: the
// editor stays open with it, the cell keeps its former value and the cursor does not move.
TEST_P(FrmPurPhrmIGridTest, RefusedCellKeepsTheEditorWithItsMessage)
{
    const QDate docDate = QDate::currentDate();
    struct Case {
        int col;
        QString text;
        const char* message;
        // An empty title means that the title is not compared.
        const char* title;
    } cases[] = {
        {ColCode, QStringLiteral("XYZ"), "There is no product with this code!", "Validation message"},
        {ColExpiry, docDate.toString(QStringLiteral("MM/yyyy")), "This product is expiring in this month",
         "Expiry date control Message"},
        {ColExpiry, docDate.addMonths(-2).toString(QStringLiteral("MM/yyyy")), "This Product is already expired.",
         "Expiry date control Message"},
        {ColExpiry, QStringLiteral("13/2028"), "Please enter correct date in the format 'MM/yyyy' ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto w = newPurchase();
        // The expiry texts are built from this same date, so the outcome does not hang on the day
        // of the run: with a document of May 2026, 05/2026 is expiring and 03/2026 has expired.
        w->DTPDate->setDate(docDate);
        goTo(*w, 0, ColCode);
        // The expiry cell takes keys after a product has been chosen; for the code column the code
        // itself is what gets refused.
        if (c.col != ColCode) {
            typeCell(*w, QStringLiteral("PCM"));
            goTo(*w, 0, c.col);
        }
        // Read after the product's fill, which may have put something in the cell already.
        const QString before = w->cellText(0, c.col);
        typeCell(*w, c.text);
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
        if (*c.title) {
            EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
        }
        EXPECT_TRUE(w->txtGrid->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->txtGrid);
        EXPECT_EQ(w->txtGrid->text(), c.text);
        EXPECT_EQ(w->cellText(0, c.col), before);
        EXPECT_EQ(col(*w), c.col);
        // Leaving the editor drops the text.
        w->Fg->setFocus();
        EXPECT_FALSE(w->txtGrid->isVisible());
        EXPECT_EQ(w->cellText(0, c.col), before);
        rec.clear();
    }
}

// Takes the line one step further in each case: without a product, with quantity 0, with quantity
// 5 but no rate and so no amount, and with 5 x 8 = 40.00 but no MRP. The key must be turned away
// before an editor opens.
TEST_P(FrmPurPhrmIGridTest, KeysTheLineCannotTakeAreRefusedWithTheirMessage)
{
    struct Case {
        const char* name;
        bool product;
        // An empty rate means that none is typed. Neither text is used by the case without a
        // product.
        QString qty, rate;
        int col;
        const char* message;
        const char* title;
        Msg::Icon icon;
    } cases[] = {
        {"no product",
         false,
         {},
         {},
         ColBatch,
         "Please select the product first.",
         "Validation message",
         Msg::Icon::Information},
        {"no quantity",
         true,
         QStringLiteral("0"),
         {},
         ColRate,
         "Quantity can not be zero.",
         "Validation Message",
         Msg::Icon::Warning},
        {"no amount",
         true,
         QStringLiteral("5"),
         {},
         ColDiscRate,
         "Amount can not be zero.",
         "Validation Message",
         Msg::Icon::Warning},
        {"no MRP", true, QStringLiteral("5"), QStringLiteral("8"), ColTaxVal, "Please enter MRP Rate of the product.",
         "Message", Msg::Icon::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = newPurchase();
        goTo(*w, 0, ColCode);
        if (c.product) {
            typeCell(*w, QStringLiteral("PCM"));
            goTo(*w, 0, ColQty);
            typeCell(*w, c.qty);
            if (!c.rate.isEmpty()) {
                goTo(*w, 0, ColRate);
                typeCell(*w, c.rate);
            }
        }
        // Drops whatever the preparation recorded, so that the one box counted below belongs to
        // the key under test.
        rec.clear();
        goTo(*w, 0, c.col);
        QTest::keyClicks(w->Fg, QStringLiteral("7"));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(rec.boxes[0].icon, c.icon);
        EXPECT_FALSE(w->txtGrid->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->Fg);
    }
}

// Shows the two conditions for leaving a line, an MRP and a quantity or free quantity, by breaking
// and mending them one after the other.
TEST_P(FrmPurPhrmIGridTest, LeavingALineChecksItsQuantityAndMrp)
{
    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    typeCell(*w, QStringLiteral("PCM"));
    // Quantity 1 from the fill, no MRP yet.
    QTest::keyClick(w->Fg, Qt::Key_Down);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter MRP Rate of the product")});
    EXPECT_EQ(row(*w), 0);
    rec.clear();
    // With the MRP mended first, the next refusal can come from the quantity alone.
    goTo(*w, 0, ColMrp);
    typeCell(*w, QStringLiteral("30"));
    goTo(*w, 0, ColQty);
    typeCell(*w, QStringLiteral("0"));
    // Tab out of the grid keeps the focus in it.
    w->Fg->setFocus();
    QTest::keyClick(w->Fg, Qt::Key_Tab);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Quantity and free quantity both can not be zero.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(QApplication::focusWidget(), w->Fg);
    rec.clear();
    // Free goods alone are enough: with quantity 0 and 3 free the cursor may go down to the next
    // row.
    goTo(*w, 0, ColFreeQty);
    typeCell(*w, QStringLiteral("3"));
    QTest::keyClick(w->Fg, Qt::Key_Down);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(row(*w), 1);
}

TEST_P(FrmPurPhrmIGridTest, UnitAndTaxTypeComeFromTheirLists)
{
    TestUnit(st()).id(7).name(QStringLiteral("Box")).shortName(QStringLiteral("Box")).insert();
    // The product needs the box as its second unit as well as the conversion row: the unit list is
    // filled from the product's own units, the label from the conversion.
    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdUnit1Id2 = 7 WHERE PrdId = 101"));
    TestUnitConversion(mst()).id(1).prdId(101).fromUnit(7).factor(10).toUnit(2).insert();

    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    // 4 x 25 gives an amount of 100.00, so the zero amount after the change of unit is a real
    // change.
    typeLine(*w, QStringLiteral("PCM"), QStringLiteral("4"), QStringLiteral("25"), QStringLiteral("40"));
    goTo(*w, 0, ColUnit);
    EXPECT_EQ(w->lblUnitconv->text(), QStringLiteral("Box = 10 X Stp"));

    // A unit the product lacks keeps the list open.
    QTest::keyClicks(w->Fg, QStringLiteral("k"));
    ASSERT_TRUE(w->CboUnit1->isVisible());
    // The list offers the product's two units, Stp and Box.
    EXPECT_EQ(w->CboUnit1->count(), 2);
    // An open popup grabs the keyboard, so it has to go before Return is sent to the combo box's
    // line edit.
    WindowKeys::closePopups(*w);
    w->CboUnit1->setEditText(QStringLiteral("kg"));
    QTest::keyClick(w->CboUnit1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("The following Unit not found in master.\r\nkg")});
    EXPECT_TRUE(w->CboUnit1->isVisible());
    rec.clear();

    // A listed unit in small letters: the rate of the new unit (none: 0),
    // quantity and MRP kept.
    w->CboUnit1->setEditText(QStringLiteral("box"));
    QTest::keyClick(w->CboUnit1->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->CboUnit1->isVisible());
    EXPECT_EQ(w->cellText(0, ColUnit), QStringLiteral("Box"));
    EXPECT_EQ(w->cellText(0, ColUnitId), QStringLiteral("7"));
    // The quantity is not converted by the factor 10: it stays 4 and now counts boxes.
    EXPECT_EQ(w->cellText(0, ColQty), QStringLiteral("4"));
    EXPECT_EQ(w->cellText(0, ColMrp), QStringLiteral("40.00"));
    EXPECT_EQ(w->cellText(0, ColRate), QStringLiteral("0.00"));
    EXPECT_EQ(w->cellText(0, ColAmount), QStringLiteral("0.00"));
    // The cursor goes to the rate, which is 0.00 and has to be typed anew.
    EXPECT_EQ(col(*w), ColRate);

    // The tax type: VATI on a rate of 105 with 5% takes the tax out.
    goTo(*w, 0, ColRate);
    typeCell(*w, QStringLiteral("105"));
    goTo(*w, 0, ColTaxRate);
    typeCell(*w, QStringLiteral("5"));
    w->DTPDate->setDate(QDate(2017, 6, 30));  // the tax type column shows before GST
    goTo(*w, 0, ColTaxType);
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    ASSERT_TRUE(w->cboTaxType->isVisible());
    WindowKeys::pickInList(*w, w->cboTaxType, QStringLiteral("VATI"));
    EXPECT_FALSE(w->cboTaxType->isVisible());
    EXPECT_EQ(w->cellText(0, ColTaxType), QStringLiteral("VATI"));
    // 105 x 100 / 105 = 100.00 without tax. Then 4 x 100 = 400.00, 5% of it is 20.00, and the
    // total is 420.00.
    EXPECT_EQ(w->cellText(0, ColActualRate), QStringLiteral("100.00"));
    EXPECT_EQ(w->cellText(0, ColAmount), QStringLiteral("400.00"));
    EXPECT_EQ(w->cellText(0, ColTaxVal), QStringLiteral("20.00"));
    EXPECT_EQ(w->cellText(0, ColTotAmount), QStringLiteral("420.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("420.00"));
    EXPECT_EQ(col(*w), ColTaxRate);

    // "C&hange": the conversions are read again once the dialog closes.
    goTo(*w, 0, ColCode);
    // Runs in place of the dialog and gets the id of the product on the cursor's row. It deletes
    // that product's conversions, so a label that was not read again would still show the box.
    w->unitConversion = [&](long long prdId) {
        EXPECT_EQ(prdId, 101);
        mst().execute(QStringLiteral("DELETE FROM UnitCnv WHERE PrdId = 101"));
    };
    w->cmdChange->click();
    EXPECT_EQ(w->lblUnitconv->text(), QStringLiteral("No Conversion"));
}

// Follows the footer's pairs of rate and value in both directions, then changes the gross to see
// which of the two is kept. Discount is taken on the gross, the other charges on what the discount
// leaves.
TEST_P(FrmPurPhrmIGridTest, FooterBoxesDeriveTheirPairsAndTheNetIsRounded)
{
    // Rounding by the rupee, upwards.
    setCompanyString(1, options({{4, '6'}, {5, '1'}, {10, '1'}}));
    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    typeLine(*w, QStringLiteral("PCM"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("150"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("1000.00"));

    // The box is emptied before typing, so the text does not join onto the old one. Tab matters as
    // much as the keys, since leaving the box is what completes and formats the pair.
    auto typeBox = [&](QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    };
    // Letters never reach a box.
    typeBox(w->TxtDiscRate, QStringLiteral("1x0"));
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("100.00"));
    typeBox(w->TxtAOVal, QStringLiteral("9.37"));
    EXPECT_EQ(w->TxtAORate->text(), QStringLiteral("1.04111"));  // 9.37 x 100 / 900
    typeBox(w->TxtLORate, QStringLiteral("1"));
    // 1% of 900, the gross less discount; the 9.37 just added does not enter the base.
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("9.00"));
    // 1000 - 100 + 9.37 - 9 = 900.37, rounded up to 901.00.
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("900.37"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("901.00"));
    EXPECT_EQ(w->LblRound->text(), QStringLiteral("0.63"));

    // A typed discount value gives its rate; the other charges follow
    // their rates on what is left.
    typeBox(w->TxtDiscVal, QStringLiteral("50"));
    // 50 x 100 / 1000 = 5.00.
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("9.89"));  // 1.04111% of 950
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("9.50"));
    // 1000 - 50 + 9.89 - 9.50 = 950.39, which goes up to the next rupee, 951.00.
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("950.39"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("951.00"));

    // A key on the grid makes every value follow its rate again. Tab from the
    // discount value passed through the add-other rate, whose leaving
    // rewrote it with two decimals.
    goTo(*w, 0, ColQty);
    typeCell(*w, QStringLiteral("20"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("2000.00"));
    // The typed 50 is not held: the 5.00% derived from it is applied to the new gross of 2000.
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->TxtAORate->text(), QStringLiteral("1.04"));
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("19.76"));  // 1.04% of 1900
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("19.00"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
}

// The limit is inclusive and is tested on the text as it would read after the key: 10 followed by
// 0 makes 100 and passes, 15 followed by 0 makes 150 and is refused.
TEST_P(FrmPurPhrmIGridTest, FooterNumbersOutOfRangeAreRefusedKeyByKey)
{
    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    typeLine(*w, QStringLiteral("PCM"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("150"));
    rec.clear();
    // A row holds the box, the text already in it, the key and the expected message, empty when
    // the key is accepted. Nine nines and one more make 9999999999, which is the limit itself and
    // passes.
    TypedKeys::check(
        {
            {w->TxtDiscRate, "15", "0", "Percentage cannot be more than 100."},
            {w->TxtDiscRate, "10", "0", ""},
            {w->TxtSTaxRate, "99.", "9", ""},
            {w->TxtAORate, "200", ".", "Percentage cannot be more than 100."},
            {w->TxtLORate, "1000", "5", "Percentage cannot be more than 100."},
            {w->TxtFGRate, "50", "1", "Percentage cannot be more than 100."},
            {w->TxtDiscVal, "1234567890", "1", "Amount cannot be more than 9999999999."},
            {w->TxtSTaxVal, "999999999", "9", ""},
            {w->TxtAOVal, "9999999999", "0", "Amount cannot be more than 9999999999."},
            {w->TxtFGVal, "10000000000", "5", "Amount cannot be more than 9999999999."},
        },
        rec);
    // A selection the key replaces is judged by what it leaves.
    w->TxtDiscRate->setFocus();
    w->TxtDiscRate->setText(QStringLiteral("95"));
    w->TxtDiscRate->selectAll();
    rec.clear();
    // Added to the 95 the key would make 955 and be refused; replacing the selection it leaves 5.
    QTest::keyClicks(w->TxtDiscRate, QStringLiteral("5"));
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("5"));
    EXPECT_TRUE(rec.boxes.empty());
}

// Raises the line's rate of 50 by 10% to 55.00 and, with tax included, by a further 5% to 57.75.
TEST_P(FrmPurPhrmIGridTest, RateCalculatorFillsStockistOrRetailRates)
{
    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    typeLine(*w, QStringLiteral("PCM"), QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("80"));
    goTo(*w, 0, ColTaxRate);
    typeCell(*w, QStringLiteral("5"));
    rec.clear();

    // No percentage: a box and nothing else.
    w->cmdCalculate->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter some percentage to calculate rate.")});
    rec.clear();

    // The cases share one window, so their order counts: the refused one comes first, while the
    // retail rate is still the 0.00 that its check expects.
    struct Case {
        bool retail, withTax;
        Msg::Button answer;
        int col;
        const char* rate;
    } cases[] = {
        {true, false, Msg::No, ColRetailRate, "0.00"},  // as the fill left it
        {true, false, Msg::Yes, ColRetailRate, "55.00"},
        {true, true, Msg::Yes, ColRetailRate, "57.75"},
        {false, false, Msg::Yes, ColStockistRate, "55.00"},
    };
    w->txtCalRate->setText(QStringLiteral("10"));
    for (const Case& c : cases) {
        (c.retail ? w->optRetRate : w->optStkRate)->setChecked(true);
        w->chkTax->setChecked(c.withTax);
        rec.answers.push_back(c.answer);
        w->cmdCalculate->click();
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes[0].text,
                  QStringLiteral("It will calculate %1%2 and it will replace the exiting rate in this bill.\r"
                                 "Do you want to calculate and replace?")
                      .arg(c.retail ? QStringLiteral("Retailer rate ") : QStringLiteral("Stockiest rate "),
                           c.withTax ? QStringLiteral("including tax ") : QStringLiteral("without tax ")));
        EXPECT_EQ(w->cellText(0, c.col), QString::fromLatin1(c.rate));
        // After Yes a closing message follows the question, which is why the last text is looked
        // at.
        if (c.answer == Msg::Yes) {
            EXPECT_EQ(rec.texts().last(), QStringLiteral("Congratulations, completed calculating rate."));
        }
        rec.clear();
    }
    // The entry row has no product and is passed over by the calculation.
    EXPECT_EQ(w->cellText(1, ColRetailRate), QString());  // the entry row
}

// Shows a saved document without pressing Edit, and checks that neither a digit nor Delete alters
// its line.
TEST_P(FrmPurPhrmIGridTest, ShownDocumentTakesNoKeys)
{
    addDoc(Doc{});
    auto w = open("mnuPurch1");
    WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("PB"));
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
    // One saved line and the entry row.
    ASSERT_EQ(w->lineCount(), 2);
    // The footer shows the round-off it was saved with.
    EXPECT_EQ(w->LblRound->text(), QStringLiteral("-0.25"));
    // Both labels are read back as numbers, hence the small tolerance for the subtraction.
    EXPECT_NEAR(LibFun01::Val(w->LblRndNet->text()), LibFun01::Val(w->LblNet->text()) - 0.25, 1e-9);
    const QString qty = w->cellText(0, ColQty);
    goTo(*w, 0, ColQty);
    QTest::keyClicks(w->Fg, QStringLiteral("5"));
    QTest::keyClick(w->Fg, Qt::Key_Delete);
    EXPECT_FALSE(w->txtGrid->isVisible());
    EXPECT_EQ(w->lineCount(), 2);
    EXPECT_EQ(w->cellText(0, ColQty), qty);
}

// A keystroke on a 200-line purchase: the line and the footer are worked out
// again well within the 20 ms a typist would notice.
TEST_P(FrmPurPhrmIGridTest, KeystrokeOnALargeGridRecomputesQuickly)
{
    auto w = newPurchase();
    goTo(*w, 0, ColCode);
    typeLine(*w, QStringLiteral("PCM"), QStringLiteral("10"), QStringLiteral("12.5"), QStringLiteral("20"));
    LoadedDoc d;
    for (int i = 0; i < 200; ++i) {
        // Copies the typed line two hundred times and gives the copies their own serial numbers,
        // which is quicker than typing them.
        d.lines << w->state.lines[0];
        d.lines.last().sr = i + 1;
    }
    w->DispBody(d);
    ASSERT_EQ(w->lineCount(), 201);
    goTo(*w, 100, ColQty);
    QElapsedTimer t;
    qint64 best = std::numeric_limits<qint64>::max();
    // The best of five runs is kept, so that a passing delay on the machine does not decide the
    // result.
    for (int i = 0; i < 5; ++i) {
        t.start();
        // The quantities run from 11 to 15, so 15 is what remains for the checks below.
        typeCell(*w, QString::number(11 + i));
        best = std::min(best, t.elapsed());
        // Committing moved the cursor to the right; it is put back outside the measured time.
        goTo(*w, 100, ColQty);
    }
    EXPECT_EQ(w->cellText(100, ColAmount), QStringLiteral("187.50"));  // 15 x 12.50
    // 199 lines of 10 and one of 15: 1990 + 15 = 2005.
    EXPECT_EQ(w->lblQty->text(), QStringLiteral("2005"));
    RecordProperty("best_ms", int(best));
    EXPECT_LT(best, 20);
}

}  // namespace

// A TEST_P suite yields no tests until it is instantiated.
INSTANTIATE_BOTH_BACKENDS(FrmPurPhrmIGridTest);
