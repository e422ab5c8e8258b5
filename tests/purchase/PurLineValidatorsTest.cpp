/*
 * Checks what happens when text is committed in a cell of the purchase grid, without a database.
 * Validate gets the line, the column and the typed text; it takes or refuses the value, works the
 * dependent cells out again and returns where the cursor goes, whether the bill must be added up
 * again and which messages to show. ChooseTaxType does the same for the tax type list. The batch
 * stock test is a callback in the context, so the tests decide its answer and see what it was
 * asked. Messages come back in the result, except for an unreadable date, whose box reaches the
 * recorder.
 */
#include "purchase/PurLineValidators.h"

#include "PurLineTest.h"
#include "core/LibFun01.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace PurchaseDoc;
using namespace PurLineTest;
using PurLineContext::Context;
using PurLineContext::Cursor;
using PurLineContext::Result;

namespace {

// Holds the application state that the contexts are built on and the recorder for boxes raised
// outside a result. The tests bring their own lines.
class PurLineColumnsTest : public ::testing::Test {
protected:
    AppState st;
    MessageRecorder rec;

    Context context(int taxPos, int taxOnWhat, int decInRate = 0)
    {
        Context c(st);
        c.settings = settings(taxPos, taxOnWhat, decInRate);
        // The document is dated June and today is December. The gap shows which date a rule uses:
        // the expiry check counts from the document, the default expiry from today.
        c.docDate = QDate(2026, 6, 15);
        c.today = QDate(2026, 12, 15);
        return c;
    }

    // Reduces the messages to their texts, so that a test can compare number, order and wording in
    // one step.
    static QStringList texts(const Result& r)
    {
        QStringList out;
        for (const Msg::Box& b : r.messages)
            out << b.text;
        return out;
    }
};

// Cells a case expects after the value is committed.
struct CellsWant {
    // The list does not own its numbers. They live as long as the table that a case stands in, so
    // a CellsWant must not be kept beyond that table.
    std::initializer_list<std::pair<int, double>> numbers;
};

// Looks at the listed cells and no others. An empty cell reads as 0 through num, so an expected 0
// does not tell an emptied cell from one that holds 0.
void expectCells(const PurLine& l, const CellsWant& want, const char* name)
{
    for (const auto& [col, v] : want.numbers)
        EXPECT_DOUBLE_EQ(num(l, col), v) << name << ", column " << col;
}

TEST_F(PurLineColumnsTest, MoneyColumns)
{
    // The settings stand before the line because the same text in the same column can give another
    // result when the tax position, the tax basis or the rate decimals change.
    struct Case {
        const char* name;
        int taxPos, taxOnWhat, dec;
        PurLine line;
        int col;
        const char* text;
        bool accepted;
        CellsWant want;
    };
    // A type 6 line: a typed rate of 105 contains the 5 %, so the actual rate is 105 / 1.05 = 100,
    // the tax 5 and the total 105 again.
    const PurLine vati = line({{ColQty, 1.0}, {ColTaxRate, 5.0}, {ColTaxTypeCode, 6}, {ColMrp, 120.0}});
    // The same line with type 4, where the tax goes on top: 105 + 5.25 = 110.25.
    const PurLine gst = line({{ColQty, 1.0}, {ColTaxRate, 5.0}, {ColTaxTypeCode, 4}, {ColMrp, 120.0}});
    // Its total is left empty on purpose. A case that expects 1000 there proves that the line was
    // worked out, and one that expects 0 proves that it was not.
    const PurLine thousand = line({{ColQty, 10.0}, {ColRate, 100.0}, {ColActualRate, 100.0}, {ColAmount, 1000.0}});
    // A typed value stays in its cell while the total follows from the rounded rate. Amount 100 on
    // 3 gives a rate of 33.33 and a total of 99.99; discount 33.33 on 1000 gives 3.33 %, so 33.30
    // is taken off. The second discount of 40 is measured against 1000 - 200 = 800, which is 5 %.
    // A tax value of 12 on 200 gives 6 %, but with 10 % off the tax is worked out again on 180, as
    // 10.80. On a type 6 line taxed on the MRP, 10 out of 210 is 10 / 200 = 5 %.
    const Case cases[] = {
        {"rate on a VATI line taxed on the rate",
         2,
         2,
         0,
         vati,
         ColRate,
         "105",
         true,
         {{{ColRate, 105}, {ColActualRate, 100}, {ColAmount, 100}, {ColTaxVal, 5}, {ColTotAmount, 105}}}},
        {"the same rate on a GST line",
         2,
         2,
         0,
         gst,
         ColRate,
         "105",
         true,
         {{{ColActualRate, 105}, {ColAmount, 105}, {ColTaxVal, 5.25}, {ColTotAmount, 110.25}}}},
        {"rate 0 refused", 2, 2, 0, gst, ColRate, "0", false, {{{ColRate, 0}, {ColTotAmount, 0}}}},
        {"a rate in three rate decimals",
         2,
         2,
         3,
         gst,
         ColRate,
         "10.12345",
         true,
         {{{ColRate, 10.123}, {ColActualRate, 10.123}, {ColAmount, 10.12}}}},
        {"amount on that VATI line: the rate gets its tax back",
         2,
         2,
         0,
         line({{ColQty, 1.0}, {ColTaxRate, 5.0}, {ColTaxTypeCode, 6}, {ColDiscRate, 10.0}}),
         ColAmount,
         "100",
         true,
         {{{ColActualRate, 100}, {ColRate, 105}, {ColDiscRate, 0}, {ColTaxVal, 5}, {ColTotAmount, 105}}}},
        {"amount 100 on three: the line is worked out on 99.99, the cell shows 100",
         2,
         2,
         0,
         line({{ColQty, 3.0}, {ColTaxTypeCode, 4}}),
         ColAmount,
         "100",
         true,
         {{{ColActualRate, 33.33}, {ColRate, 33.33}, {ColAmount, 100}, {ColTotAmount, 99.99}}}},
        {"amount 0 refused", 2, 2, 0, thousand, ColAmount, "0", false, {{{ColAmount, 1000}}}},
        {"amount with tax in the footer clears the line's first tax",
         1,
         2,
         0,
         line({{ColQty, 2.0}, {ColTaxRate, 5.0}, {ColTaxVal, 3.0}}),
         ColAmount,
         "50",
         true,
         {{{ColActualRate, 25}, {ColRate, 25}, {ColTaxRate, 0}, {ColTaxVal, 0}, {ColTotAmount, 50}}}},
        {"disc value 33.33 on 1000: rate 3.33, the total on 33.30",
         2,
         2,
         0,
         thousand,
         ColDiscVal,
         "33.33",
         true,
         {{{ColDiscRate, 3.33}, {ColDiscVal, 33.33}, {ColTotAmount, 966.7}}}},
        {"with three rate decimals: rate 3.333, the total on 33.33",
         2,
         2,
         3,
         thousand,
         ColDiscVal,
         "33.33",
         true,
         {{{ColDiscRate, 3.333}, {ColTotAmount, 966.67}}}},
        {"second discount value on what the first leaves",
         2,
         2,
         0,
         line({{ColQty, 10.0},
               {ColRate, 100.0},
               {ColActualRate, 100.0},
               {ColAmount, 1000.0},
               {ColDiscVal, 200.0},
               {ColDiscRate, 20.0}}),
         ColDisc2Val,
         "40",
         true,
         {{{ColDisc2Rate, 5}, {ColDisc2Val, 40}, {ColTotAmount, 760}}}},
        {"negative discount refused", 2, 2, 0, thousand, ColDiscRate, "-5", false, {{{ColDiscRate, 0}}}},
        {"discount 0 accepted", 2, 2, 0, thousand, ColDiscRate, "0", true, {{{ColDiscRate, 0}, {ColTotAmount, 1000}}}},
        {"discount rate on a tax-included line is cleared",
         2,
         2,
         0,
         line({{ColQty, 1.0}, {ColRate, 105.0}, {ColTaxRate, 5.0}, {ColTaxTypeCode, 6}}),
         ColDiscRate,
         "5",
         true,
         {{{ColDiscRate, 0}, {ColDiscVal, 0}, {ColActualRate, 100}, {ColTotAmount, 105}}}},
        {"MRP 0 refused", 2, 1, 0, gst, ColMrp, "0", false, {{{ColMrp, 120}}}},
        {"negative MRP accepted", 2, 1, 0, gst, ColMrp, "-10", true, {{{ColMrp, -10}}}},
        {"MRP with tax in the footer clears the first tax",
         1,
         1,
         0,
         line({{ColQty, 2.0}, {ColRate, 10.0}, {ColActualRate, 10.0}, {ColTaxRate, 5.0}, {ColTaxVal, 1.0}}),
         ColMrp,
         "12",
         true,
         {{{ColMrp, 12}, {ColTaxRate, 0}, {ColTaxVal, 0}, {ColTotAmount, 20}}}},
        {"tax value 12 on 10 x 20 gives 6 %",
         2,
         2,
         0,
         line({{ColQty, 10.0}, {ColRate, 20.0}, {ColActualRate, 20.0}, {ColTaxTypeCode, 4}}),
         ColTaxVal,
         "12",
         true,
         {{{ColTaxRate, 6}, {ColTaxVal, 12}, {ColTotAmount, 212}}}},
        {"with 10 % off the recomputed tax is 10.80",
         2,
         2,
         0,
         line({{ColQty, 10.0}, {ColRate, 20.0}, {ColActualRate, 20.0}, {ColTaxTypeCode, 4}, {ColDiscRate, 10.0}}),
         ColTaxVal,
         "12",
         true,
         {{{ColTaxRate, 6}, {ColDiscVal, 20}, {ColTotAmount, 190.8}}}},
        {"tax value 10 on a VATI line taxed on 2 x MRP 105 gives 5 %",
         2,
         1,
         0,
         line({{ColQty, 2.0}, {ColRate, 80.0}, {ColMrp, 105.0}, {ColTaxTypeCode, 6}}),
         ColTaxVal,
         "10",
         true,
         {{{ColTaxRate, 5}, {ColActualRate, 80}, {ColTotAmount, 160}}}},
        {"tax rate on a VATI line takes the tax out of the rate",
         2,
         2,
         0,
         line({{ColQty, 1.0}, {ColRate, 112.0}, {ColTaxTypeCode, 6}}),
         ColTaxRate,
         "12",
         true,
         {{{ColActualRate, 100}, {ColTaxVal, 12}, {ColTotAmount, 112}}}},
        {"IGST % does not change the actual rate",
         2,
         2,
         0,
         line({{ColQty, 1.0}, {ColRate, 112.0}, {ColActualRate, 112.0}, {ColTaxTypeCode, 6}}),
         ColIgstRate,
         "12",
         true,
         {{{ColActualRate, 112}, {ColIgstVal, 13.44}, {ColTotAmount, 125.44}}}},
        {"SGST value: the cell and its rate are emptied, nothing worked out",
         2,
         2,
         0,
         line({{ColQty, 1.0}, {ColActualRate, 100.0}, {ColSgstRate, 6.0}, {ColSgstVal, 6.0}, {ColTotAmount, 106.0}}),
         ColSgstVal,
         "12",
         true,
         {{{ColSgstRate, 0}, {ColSgstVal, 0}, {ColTotAmount, 106}}}},
        {"Add is stored and the line worked out",
         2,
         2,
         0,
         thousand,
         ColAdd,
         "25",
         true,
         {{{ColAdd, 25}, {ColTotAmount, 1000}}}},
        {"stockist rate is only stored",
         2,
         2,
         0,
         thousand,
         ColStockistRate,
         "12.345",
         true,
         {{{ColStockistRate, 12.35}, {ColTotAmount, 0}}}},
    };
    for (const Case& c : cases) {
        Context ctx = context(c.taxPos, c.taxOnWhat, c.dec);
        // The product line is followed by an entry row, as in the real grid, and is copied from
        // the table so that no case sees the changes of another.
        QList<PurLine> lines{c.line, entryRow(2)};
        const Result r = PurLineValidators::Validate(ctx, lines, 0, c.col, QString::fromLatin1(c.text));
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        // A refused value keeps the cursor in the editor. An accepted one moves it right, except
        // in Amount, which names its target column itself.
        EXPECT_EQ(r.cursor, c.accepted ? (c.col == ColAmount ? Cursor::Column : Cursor::Right) : Cursor::Editor)
            << c.name;
        // Runs for refused values too, and so proves that a refusal leaves the earlier figures in
        // place.
        expectCells(lines[0], c.want, c.name);
        // No money column raises a message, not even when it refuses a value.
        EXPECT_TRUE(texts(r).isEmpty()) << c.name << ": " << texts(r).join('|').toStdString();
    }
}

TEST_F(PurLineColumnsTest, AmountOnATaxIncludedFooterGetsItsOwnTaxBack)
{
    // VATI 12 % in the footer, whose tax box holds the whole bill's 500.00:
    // the rate of a typed amount is the amount with its own 12 % on top.
    Context c = context(1, 2);
    // The third figure is the tax of the whole bill. It must not enter the rate of a single line,
    // so it is far too big to go unnoticed.
    c.footer = {6, 12, 500};
    QList<PurLine> lines{line({{ColQty, 2.0}}), entryRow(2)};
    const Result r = PurLineValidators::Validate(c, lines, 0, ColAmount, "200");
    EXPECT_TRUE(r.accepted);
    // 200 over 2 pieces is 100 without tax, and its own 12 % on top makes the rate 112.
    EXPECT_DOUBLE_EQ(num(lines[0], ColActualRate), 100);
    EXPECT_DOUBLE_EQ(num(lines[0], ColRate), 112);
    // The footer works the line out from that rate again: the amount stays.
    PurLineAmounts::FooterTaxLine(lines[0], c.settings, c.footer);
    // 112 / 1.12 is 100 again, times 2 gives 200. If the two calculations did not mirror each
    // other, a typed amount would change as soon as the footer was worked out.
    EXPECT_DOUBLE_EQ(num(lines[0], ColAmount), 200);
}

TEST_F(PurLineColumnsTest, ADivisionByZeroIsReportedAndTheValueStillTaken)
{
    // Each case names one cell that would have been derived by the failed division and the figure
    // it must still hold afterwards.
    struct Case {
        const char* name;
        PurLine line;
        int col;
        int keptCol;
        double kept;
        int boxes;
    };
    // The divisors are 0 for different reasons: the line has no amount, the first discount of 50
    // uses up the whole amount of 50, or there is no quantity to spread the amount over.
    const Case cases[] = {
        {"a discount value on a line without amount keeps its rate", line({{ColDiscRate, 4.0}}), ColDiscVal,
         ColDiscRate, 4, 1},
        {"a second discount value where the first takes all",
         line({{ColAmount, 50.0}, {ColDiscVal, 50.0}, {ColDisc2Rate, 3.0}}), ColDisc2Val, ColDisc2Rate, 3, 1},
        {"an amount without quantity keeps the actual rate and the rate", line({{ColActualRate, 7.0}, {ColRate, 7.0}}),
         ColAmount, ColActualRate, 7, 1},
    };
    for (const Case& c : cases) {
        Context ctx = context(2, 2);
        QList<PurLine> lines{c.line, entryRow(2)};
        const Result r = PurLineValidators::Validate(ctx, lines, 0, c.col, "10");
        // The value counts as accepted although the rate behind it could not be worked out; the
        // message is the sole sign of that.
        EXPECT_TRUE(r.accepted) << c.name;
        EXPECT_DOUBLE_EQ(num(lines[0], c.keptCol), c.kept) << c.name;
        // Stops the test on a wrong count, as the checks below read the first message.
        ASSERT_EQ(r.messages.size(), c.boxes) << c.name;
        EXPECT_EQ(r.messages[0].text, "Validating 11 Division by zero") << c.name;
        EXPECT_EQ(r.messages[0].title, "Information Message") << c.name;
    }
}

TEST_F(PurLineColumnsTest, CursorAndEmptyEditor)
{
    Context c = context(2, 2);
    // Quantity 1 makes each amount typed below equal to the rate it leads to.
    QList<PurLine> lines{line({{ColQty, 1.0}, {ColRate, 10.0}, {ColActualRate, 10.0}}), entryRow(2)};
    Result r = PurLineValidators::Validate(c, lines, 0, ColAmount, "20");
    EXPECT_EQ(r.cursor, Cursor::Column);
    // The result carries the target column because the next stop is not simply the neighbour on
    // the right.
    EXPECT_EQ(r.column, ColTaxType) << "Amount passes over the discount and Add columns";
    EXPECT_TRUE(r.recompute);
    r = PurLineValidators::Validate(c, lines, 0, ColRetailRate, "30");
    // The retail rate ends the way through a line, so the cursor goes on to the start of the next
    // one.
    EXPECT_EQ(r.cursor, Cursor::NextLineStart);
    EXPECT_FALSE(r.recompute) << "the retail rate carries no money of the bill";

    // An empty editor runs the validator with 0: a quantity becomes 0, a
    // rate is refused and keeps its cell; the cursor stays either way.
    r = PurLineValidators::Validate(c, lines, 0, ColRate, QString());
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Stay);
    // The amount of 20 on quantity 1 had changed the rate from 10 to 20, and the refused 0 must
    // not undo that.
    EXPECT_DOUBLE_EQ(num(lines[0], ColRate), 20) << "as the amount left it";
    r = PurLineValidators::Validate(c, lines, 0, ColQty, QString());
    EXPECT_EQ(r.cursor, Cursor::Stay);
    EXPECT_DOUBLE_EQ(num(lines[0], ColQty), 0);
    // The quantity is really taken as 0, unlike the rate, so the total drops to 0 with it.
    EXPECT_DOUBLE_EQ(num(lines[0], ColTotAmount), 0);
}

TEST_F(PurLineColumnsTest, QuantitiesAndTheBatchStockTest)
{
    // The answer of the stock test is fixed by batchHolds, and testedQty is the quantity the
    // validator is expected to ask about.
    struct Case {
        const char* name;
        int col;
        const char* text;
        long long prdEntId;
        bool batchHolds;
        bool accepted;
        double testedQty;  // what the stock test was asked; -1 not asked
        QStringList texts;
    };
    // The stock test must be asked about billed and free quantity together. The line has 4 and 2:
    // typing 3 as quantity asks for 3 + 2 = 5, and typing 4 as free quantity asks for 4 + 4 = 8. A
    // line with entry id 0 is not saved yet, so it is not asked about even though its batch would
    // not hold. The two message texts differ by a blank and are compared exactly.
    const Case cases[] = {
        {"new line: any quantity", ColQty, "3", 0, false, true, -1, {}},
        {"saved batch that holds", ColQty, "3", 7, true, true, 5, {}},
        {"saved batch going negative", ColQty, "3", 7, false, false, 5, {"New Quantity results in  negative stock."}},
        {"free quantity going negative",
         ColFreeQty,
         "4",
         7,
         false,
         false,
         8,
         {"New Quantity results in negative stock."}},
    };
    for (const Case& c : cases) {
        Context ctx = context(2, 2);
        // Keeps -1 if the callback is not called, which no quantity in the table can be mistaken
        // for.
        double tested = -1;
        // Stands in for the stock test: it notes the quantity, checks that unit and product of the
        // line come through, and gives the answer of the case.
        ctx.allowEditDel = [&](const PurLine& l, int unitId, double qty) {
            EXPECT_EQ(unitId, 11) << c.name;
            EXPECT_EQ(l.prdId(), 1) << c.name;
            tested = qty;
            return c.batchHolds;
        };
        QList<PurLine> lines{line({{ColQty, 4.0},
                                   {ColFreeQty, 2.0},
                                   {ColUnitId, 11},
                                   {ColPrdEntId, c.prdEntId},
                                   {ColRate, 10.0},
                                   {ColActualRate, 10.0}}),
                             entryRow(2)};
        const Result r = PurLineValidators::Validate(ctx, lines, 0, c.col, QString::fromLatin1(c.text));
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        EXPECT_DOUBLE_EQ(tested, c.testedQty) << c.name;
        EXPECT_EQ(texts(r), c.texts) << c.name;
        if (!r.messages.isEmpty()) {
            EXPECT_EQ(r.messages[0].title, "Message") << c.name;
        }
        // A refused quantity is judged by its message alone; the cell is compared just where the
        // value was taken.
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(num(lines[0], c.col), LibFun01::Val(QString::fromLatin1(c.text))) << c.name;
        }
    }
}

TEST_F(PurLineColumnsTest, QuantityClearsWhatTheSettingsForbid)
{
    // Tax in the footer: the line's Tax % and Tax Val go; a tax-included
    // footer kind takes the discounts too.
    Context c = context(1, 2);
    // Type 6 at 5 %: with this footer the rate of 105 contains the tax, and the line may not carry
    // discounts.
    c.footer = {6, 5, 0};
    QList<PurLine> lines{line({{ColQty, 1.0},
                               {ColRate, 105.0},
                               {ColActualRate, 100.0},
                               {ColTaxRate, 5.0},
                               {ColTaxVal, 5.0},
                               {ColDiscRate, 10.0},
                               {ColDisc2Rate, 2.0}}),
                         entryRow(2)};
    // The text is stored as the number 12.5, without its last zero.
    const Result r = PurLineValidators::Validate(c, lines, 0, ColQty, "12.50");
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.recompute);
    EXPECT_EQ(lines[0].qty, QVariant(12.5)) << "a plain number";
    for (int col : {ColTaxRate, ColTaxVal, ColDiscRate, ColDiscVal, ColDisc2Rate, ColDisc2Val})
        EXPECT_DOUBLE_EQ(num(lines[0], col), 0) << "column " << col;
    // The actual rate is 105 / 1.05 = 100, and 12.5 x 100 is 1250 with neither discount nor tax.
    EXPECT_DOUBLE_EQ(num(lines[0], ColTotAmount), 1250);

    // The free quantity too must be held as a number and not as the typed text.
    PurLineValidators::Validate(c, lines, 0, ColFreeQty, "2");
    EXPECT_EQ(lines[0].freeQty, QVariant(2.0));
}

TEST_F(PurLineColumnsTest, ExpiryDate)
{
    // The icon is part of the case because the same title is used for a warning, which is
    // information, and for an expired product, which is critical.
    struct Case {
        const char* name;
        int docKind;
        const char* text;
        bool accepted;
        QDate cell;  // invalid: unchanged
        QStringList texts;
        Msg::Icon icon;
    };
    const QString expiring = QStringLiteral("This product is expiring in next 1 monthS.");
    // Months are counted from the document date in June 2026: May has expired, June is refused,
    // July passes with a message and October passes silently. A text with just month and year
    // means the first of that month, while a text with a day keeps it. An empty editor sets today
    // plus twelve months. A sales return takes May and June without a word, since expired goods
    // may come back.
    const Case cases[] = {
        {"empty: twelve months from today", KindPurchase, "", true, QDate(2027, 12, 15), {}, Msg::Icon::None},
        {"this month refused",
         KindPurchase,
         "06/2026",
         false,
         {},
         {"This product is expiring in this month"},
         Msg::Icon::Information},
        {"next month accepted with the message",
         KindPurchase,
         "07/2026",
         true,
         QDate(2026, 7, 1),
         {expiring},
         Msg::Icon::Information},
        {"four months on silently", KindPurchase, "10/2026", true, QDate(2026, 10, 1), {}, Msg::Icon::None},
        {"an earlier month refused",
         KindPurchase,
         "05/2026",
         false,
         {},
         {"This Product is already expired."},
         Msg::Icon::Critical},
        {"a day keeps its day", KindOrder, "20/Sep/2027", true, QDate(2027, 9, 20), {}, Msg::Icon::None},
        {"a sales return takes an expired batch silently",
         KindSalesReturn,
         "05/2026",
         true,
         QDate(2026, 5, 1),
         {},
         Msg::Icon::None},
        {"a sales return, this month", KindSalesReturn, "15/06/2026", true, QDate(2026, 6, 15), {}, Msg::Icon::None},
    };
    for (const Case& c : cases) {
        Context ctx = context(2, 2);
        ctx.docKind = c.docKind;
        // Starts from a date far from those in the table, so an unchanged cell can be told from a
        // newly set one.
        QList<PurLine> lines{line({{ColExpiry, QDate(2030, 1, 1)}}), entryRow(2)};
        const Result r = PurLineValidators::Validate(ctx, lines, 0, ColExpiry, QString::fromLatin1(c.text));
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        EXPECT_EQ(lines[0].expiry.date, c.cell.isValid() ? c.cell : QDate(2030, 1, 1)) << c.name;
        EXPECT_EQ(texts(r), c.texts) << c.name;
        for (const Msg::Box& b : r.messages) {
            EXPECT_EQ(b.title, "Expiry date control Message") << c.name;
            EXPECT_EQ(b.icon, c.icon) << c.name;
        }
    }
    // A date the parser cannot read: its own box, and the editor stays.
    Context ctx = context(2, 2);
    // February has no 31st. The parser raises its own box, so the message is looked for in the
    // recorder and not in the result.
    QList<PurLine> lines{line({}), entryRow(2)};
    const Result r = PurLineValidators::Validate(ctx, lines, 0, ColExpiry, "31/02/2027");
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Editor);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Please enter correct date in the format 'MM/yyyy' ");
}

TEST_F(PurLineColumnsTest, BestBefore)
{
    // The MFG date is a QVariant because the cell may hold a date, a text or nothing, and the
    // cases need all three.
    struct Case {
        const char* name;
        QVariant mfg;
        const char* text;
        QVariant expiry;
        QStringList texts;
    };
    // The expiry is the MFG date plus the typed months. One month after 31 January 2026 is 28
    // February, the last day that month has. With 0 the MFG date is copied as it is, so a missing
    // one empties the expiry; with 6 there is nothing to add to, so the old expiry stays and a
    // message comes.
    const Case cases[] = {
        {"24 months on", QDate(2025, 3, 15), "24", QDate(2027, 3, 15), {}},
        {"0 copies the MFG date", QDate(2025, 3, 15), "0", QDate(2025, 3, 15), {}},
        {"0 without MFG date empties the expiry", QVariant(), "0", QVariant(), {}},
        {"months without MFG date: the error box, the expiry stays",
         QVariant(),
         "6",
         QDate(2030, 1, 1),
         {"Validating 13 Type mismatch"}},
        {"an MFG date held as text", QStringLiteral("31/Jan/2026"), "1", QDate(2026, 2, 28), {}},
    };
    for (const Case& c : cases) {
        Context ctx = context(2, 2);
        QList<PurLine> lines{line({{ColMfgDate, c.mfg}, {ColExpiry, QDate(2030, 1, 1)}}), entryRow(2)};
        const Result r = PurLineValidators::Validate(ctx, lines, 0, ColBestBefore, QString::fromLatin1(c.text));
        EXPECT_TRUE(r.accepted) << c.name;
        // Both sides are compared as LineExpiry, so an expected empty expiry is checked in the
        // same way as a date.
        EXPECT_EQ(lines[0].expiry, LineExpiry::Of(c.expiry)) << c.name;
        // The number of months is kept in its cell even when no expiry could be worked out from
        // it.
        EXPECT_EQ(lines[0].bestBefore, LibFun01::Val(QString::fromLatin1(c.text))) << c.name;
        EXPECT_EQ(texts(r), c.texts) << c.name;
        if (!r.messages.isEmpty()) {
            EXPECT_EQ(r.messages[0].title, "Inforamtion Message") << c.name;
        }
    }
}

TEST_F(PurLineColumnsTest, TaxTypeList)
{
    // 10 at 20 with 10 % off and Tax % 5 on the rate.
    const auto run = [&](const QString& name, int code) {
        // The line starts with a rate of 21 and 10 % off for each tax type, so the results differ
        // by the type alone. The finished line is handed back for the checks on its money.
        Context c = context(2, 2);
        QList<PurLine> lines{line({{ColQty, 10.0},
                                   {ColRate, 21.0},
                                   {ColActualRate, 21.0},
                                   {ColMrp, 30.0},
                                   {ColDiscRate, 10.0},
                                   {ColDiscVal, 21.0},
                                   {ColTaxRate, 5.0}}),
                             entryRow(2)};
        const Result r = PurLineValidators::ChooseTaxType(c, lines, 0, name, code);
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(r.cursor, Cursor::Right);
        EXPECT_TRUE(r.recompute);
        EXPECT_EQ(lines[0].taxType.text(), name);
        EXPECT_EQ(num(lines[0], ColTaxTypeCode), code);
        return lines[0];
    };
    // Type 6 drops the discount and takes 5 % out of 21, which leaves 20: amount 200, tax 10,
    // total 210.
    const PurLine vati = run("VATI", 6);
    EXPECT_DOUBLE_EQ(num(vati, ColDiscRate), 0);
    EXPECT_DOUBLE_EQ(num(vati, ColDiscVal), 0);
    EXPECT_DOUBLE_EQ(num(vati, ColActualRate), 20);
    EXPECT_DOUBLE_EQ(num(vati, ColTaxVal), 10);
    EXPECT_DOUBLE_EQ(num(vati, ColAmount), 200);
    EXPECT_DOUBLE_EQ(num(vati, ColTotAmount), 210);
    // These types leave the rate at 21 and keep the discount: 210 - 21 = 189, and 5 % of that,
    // 9.45, brings the total to 198.45.
    for (auto [name, code] : {std::pair{"GST", 4}, {"VATE", 1}, {"CST", 2}, {"LST", 3}}) {
        const PurLine l = run(QString::fromLatin1(name), code);
        EXPECT_DOUBLE_EQ(num(l, ColActualRate), 21) << name;
        EXPECT_DOUBLE_EQ(num(l, ColTaxVal), 9.45) << name << ": 5 % of 210 less 21";
        EXPECT_DOUBLE_EQ(num(l, ColTotAmount), 198.45) << name;
    }

    Context c = context(2, 2);
    QList<PurLine> lines{line({{ColTaxType, QStringLiteral("GST")}, {ColTaxTypeCode, 4}}), entryRow(2)};
    // A name with code 0 means that the text matches no entry of the list, so it is refused even
    // though the name itself exists.
    Result r = PurLineValidators::ChooseTaxType(c, lines, 0, "VATI", 0);
    EXPECT_FALSE(r.accepted) << "nothing selected: the list stays open";
    EXPECT_EQ(r.cursor, Cursor::Editor);
    // An empty name is a valid way to clear the cell: text and code both go, and the money of the
    // line is left alone.
    r = PurLineValidators::ChooseTaxType(c, lines, 0, QString(), 0);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Stay);
    EXPECT_FALSE(r.recompute);
    EXPECT_TRUE(lines[0].taxType.text().isEmpty());
    EXPECT_FALSE(lines[0].taxCode.has_value());
}

}  // namespace
