// The in-bill sales return's logic: the line arithmetic as a table of cases
// worked out by hand, the checks of a return line and of the save, the
// pending tables written and read back, and two stations saving at once.
#include "returns/ReturnDoc.h"

#include "core/Databases.h"
#include "core/SqlText.h"
#include "ReturnFixture.h"
#include "support/GridCells.h"
#include "support/TestRows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <thread>

namespace {

// --- the line arithmetic

struct RtnEdit {
    int col;
    QString typed;
    // An edit expected to be refused sets this to false; the expected cells then show that the old
    // values were kept.
    bool accepted = true;
};

// One row of the arithmetic table: the cells set before, the edits made in order, the cells
// expected after the last edit, and the message texts expected over the whole case. Cells not
// named in expect are not checked.
struct RtnCase {
    const char* name;
    ReturnDoc::Settings set;
    QList<std::pair<int, QString>> start;
    QList<RtnEdit> edits;
    QList<std::pair<int, QString>> expect;
    QStringList boxes;
};

// Position 2 puts the tax on the line and 1 leaves it to the footer. With taxOnWhat 1 the tax is
// reckoned on the MRP, with 2 on the rate. The extra rate decimals and the option for tax on free
// goods are off unless a case asks for them.
ReturnDoc::Settings rtnSettings(int taxPos, int taxOnWhat, int decInRate = 0, int addOthOpt = 0)
{
    ReturnDoc::Settings s;
    s.taxPos = taxPos;
    s.taxOnWhat = taxOnWhat;
    s.decInRate = decInRate;
    s.addOthOpt = addOthOpt;
    return s;
}

const QList<RtnCase>& rtnCases()
{
    // In the first case 2 x 100 gives 200. Ten percent off is 20, and 5 percent of the remaining
    // 180 is 9. Each 6 percent tax on 171 is 10.26, so the total is 171 + 20.52 = 191.52. With the
    // tax-included type 6, a rate of 112 at 6 percent is divided by 1.06 to 105.66, leaving 6.34
    // as tax, and the first discount is cleared.
    static const QList<RtnCase> cases = {
        {"DiscountsAndTwoTaxesOnTheRate",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColActRate, "100.00"},
          {ReturnDoc::ColAmount, "200.00"},
          {ReturnDoc::ColTaxId, "1"}},
         {{ReturnDoc::ColDisc1Rate, "10"},
          {ReturnDoc::ColDisc2Rate, "5"},
          {ReturnDoc::ColCgstRate, "6"},
          {ReturnDoc::ColSgstRate, "6"}},
         {{ReturnDoc::ColDisc1Val, "20.00"},
          {ReturnDoc::ColDisc2Val, "9.00"},
          {ReturnDoc::ColActRate, "100.00"},
          {ReturnDoc::ColCgstVal, "10.26"},
          {ReturnDoc::ColSgstVal, "10.26"},
          {ReturnDoc::ColAmount, "200.00"},
          {ReturnDoc::ColTotAmt, "191.52"}},
         {}},
        {"TaxIncludedRateTakenApartByEachComponent",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "112"},
          {ReturnDoc::ColQty, "1"},
          {ReturnDoc::ColActRate, "112"},
          {ReturnDoc::ColTaxId, "6"},
          {ReturnDoc::ColDisc1Rate, "5"},
          {ReturnDoc::ColDisc1Val, "5.60"}},
         {{ReturnDoc::ColCgstRate, "6"}, {ReturnDoc::ColSgstRate, "6"}},
         {{ReturnDoc::ColDisc1Rate, "0"},
          {ReturnDoc::ColDisc1Val, "0"},
          {ReturnDoc::ColActRate, "105.66"},
          {ReturnDoc::ColCgstVal, "6.34"},
          {ReturnDoc::ColSgstVal, "6.34"},
          {ReturnDoc::ColAmount, "105.66"},
          {ReturnDoc::ColTotAmt, "118.34"}},
         {}},
        {"TaxIncludedOnMrpAddsNoTax",
         rtnSettings(2, 1),
         {{ReturnDoc::ColRate, "112"},
          {ReturnDoc::ColQty, "1"},
          {ReturnDoc::ColActRate, "112"},
          {ReturnDoc::ColMrp, "112"},
          {ReturnDoc::ColTaxId, "6"}},
         {{ReturnDoc::ColCgstRate, "6"}},
         {{ReturnDoc::ColCgstVal, "6.34"}, {ReturnDoc::ColActRate, "112.00"}, {ReturnDoc::ColTotAmt, "112.00"}},
         {}},
        {"TaxValueTypedGivesTheRate",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColTaxId, "1"}},
         {{ReturnDoc::ColCgstVal, "12"}},
         {{ReturnDoc::ColActRate, "100.00"},
          {ReturnDoc::ColCgstRate, "6.00"},
          {ReturnDoc::ColAmount, "200.00"},
          {ReturnDoc::ColTotAmt, "212.00"}},
         {}},
        {"TaxValueTypedOnTaxIncludedRate",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColTaxId, "6"}},
         {{ReturnDoc::ColCgstVal, "12"}},
         {{ReturnDoc::ColActRate, "94.00"}, {ReturnDoc::ColCgstRate, "6.38"}, {ReturnDoc::ColAmount, "188.00"}},
         {}},
        {"NegativeTaxValueRefused",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColCgstVal, "3"}},
         {{ReturnDoc::ColCgstVal, "-1", false}, {ReturnDoc::ColAddOnFG, "-2", false}},
         {{ReturnDoc::ColCgstVal, "3"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColAddOnFG, ""},
          {ReturnDoc::ColTotAmt, ""}},
         {}},
        {"AddOnFreeGoodsFollowsTheLastComponent",
         rtnSettings(2, 2, 0, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "1"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColFreeQty, "1"},
          {ReturnDoc::ColTaxId, "1"}},
         {{ReturnDoc::ColCgstRate, "6"}, {ReturnDoc::ColCessRate, "1"}},
         {{ReturnDoc::ColAddOnFG, "1.00"},
          {ReturnDoc::ColCgstVal, "6.00"},
          {ReturnDoc::ColCessVal, "1.00"},
          {ReturnDoc::ColTotAmt, "108.00"}},
         {}},
        {"DiscountValueOnNoAmount",
         rtnSettings(2, 2),
         {{ReturnDoc::ColDisc1Rate, "7"}},
         {{ReturnDoc::ColDisc1Val, "5"}},
         {{ReturnDoc::ColDisc1Rate, "7"}, {ReturnDoc::ColTotAmt, "-5.00"}},
         {"Validating 11 Division by zero"}},
        {"DiscountValueKeepsTheSecondDiscount",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColAmount, "200"},
          {ReturnDoc::ColDisc2Rate, "5"},
          {ReturnDoc::ColDisc2Val, "9.00"}},
         {{ReturnDoc::ColDisc1Val, "40"}},
         {{ReturnDoc::ColDisc1Rate, "20.00"}, {ReturnDoc::ColDisc2Val, "9.00"}, {ReturnDoc::ColTotAmt, "151.00"}},
         {}},
        {"FooterTaxLeavesTheLineTaxOut",
         rtnSettings(1, 2),
         {{ReturnDoc::ColRate, "100"},
          {ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColActRate, "100"},
          {ReturnDoc::ColCgstVal, "10"},
          {ReturnDoc::ColAddOnFG, "3"}},
         {{ReturnDoc::ColDisc1Rate, "10"}},
         {{ReturnDoc::ColDisc1Val, "20.00"}, {ReturnDoc::ColTotAmt, "183.00"}},
         {}},
        {"RateOnTaxIncludedLineWithRateDecimals",
         rtnSettings(2, 2, 3),
         {{ReturnDoc::ColQty, "1"},
          {ReturnDoc::ColTaxId, "6"},
          {ReturnDoc::ColCgstRate, "6"},
          {ReturnDoc::ColDisc1Rate, "5"},
          {ReturnDoc::ColDisc1Val, "5"}},
         {{ReturnDoc::ColRate, "112"}},
         {{ReturnDoc::ColDisc1Rate, "0"},
          {ReturnDoc::ColDisc1Val, "0"},
          {ReturnDoc::ColActRate, "105.660"},
          {ReturnDoc::ColCgstVal, "6.34"},
          {ReturnDoc::ColAmount, "105.66"},
          {ReturnDoc::ColTotAmt, "112.00"}},
         {}},
        {"AmountOnTaxIncludedLinePutsTheTaxBack",
         rtnSettings(2, 2),
         {{ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColTaxId, "6"},
          {ReturnDoc::ColCgstRate, "6"},
          {ReturnDoc::ColRate, "112"},
          {ReturnDoc::ColActRate, "105.66"}},
         {{ReturnDoc::ColAmount, "224"}},
         {{ReturnDoc::ColActRate, "112.00"}, {ReturnDoc::ColCgstVal, "13.44"}, {ReturnDoc::ColRate, "118.72"}},
         {}},
        {"AmountUnderTaxOnMrp",
         rtnSettings(2, 1),
         {{ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColTaxId, "6"},
          {ReturnDoc::ColCgstRate, "6"},
          {ReturnDoc::ColMrp, "112"},
          {ReturnDoc::ColRate, "100"}},
         {{ReturnDoc::ColAmount, "224"}},
         {{ReturnDoc::ColActRate, "112.00"}, {ReturnDoc::ColRate, "112.00"}, {ReturnDoc::ColCgstVal, "12.68"}},
         {}},
        {"QuantityRefusedBelowZeroAcceptedAtZero",
         rtnSettings(2, 2),
         {{ReturnDoc::ColQty, "3"},
          {ReturnDoc::ColRate, "10"},
          {ReturnDoc::ColActRate, "10"},
          {ReturnDoc::ColDisc1Rate, "10"}},
         {{ReturnDoc::ColQty, "-1", false}, {ReturnDoc::ColQty, "0"}},
         {{ReturnDoc::ColQty, "0"},
          {ReturnDoc::ColAmount, "0.00"},
          {ReturnDoc::ColDisc1Val, "0.00"},
          {ReturnDoc::ColQty2, "0"},
          {ReturnDoc::ColQty3, "0"}},
         {}},
        {"RateAndAmountOfZeroRefused",
         rtnSettings(2, 2),
         {{ReturnDoc::ColQty, "3"}, {ReturnDoc::ColRate, "10"}, {ReturnDoc::ColAmount, "30"}},
         {{ReturnDoc::ColRate, "0", false}, {ReturnDoc::ColAmount, "0", false}, {ReturnDoc::ColRate, "-4", false}},
         {{ReturnDoc::ColRate, "10"}, {ReturnDoc::ColAmount, "30"}},
         {}},
        {"FooterTaxZeroesTheLineTax",
         rtnSettings(1, 2),
         {{ReturnDoc::ColQty, "1"},
          {ReturnDoc::ColRate, "10"},
          {ReturnDoc::ColActRate, "10"},
          {ReturnDoc::ColCgstRate, "5"},
          {ReturnDoc::ColCgstVal, "3"}},
         {{ReturnDoc::ColQty, "2"}},
         {{ReturnDoc::ColCgstRate, "0.00"},
          {ReturnDoc::ColCgstVal, "0.00"},
          {ReturnDoc::ColAmount, "20.00"},
          {ReturnDoc::ColTotAmt, "20.00"}},
         {}},
        {"FooterTaxAmountGivesTheRate",
         rtnSettings(1, 2),
         {{ReturnDoc::ColQty, "2"},
          {ReturnDoc::ColRate, "10"},
          {ReturnDoc::ColActRate, "10"},
          {ReturnDoc::ColCgstRate, "5"},
          {ReturnDoc::ColCgstVal, "3"}},
         {{ReturnDoc::ColAmount, "50"}},
         {{ReturnDoc::ColCgstRate, "0"},
          {ReturnDoc::ColCgstVal, "0"},
          {ReturnDoc::ColActRate, "25.00"},
          {ReturnDoc::ColRate, "25.00"},
          {ReturnDoc::ColTotAmt, "50.00"}},
         {}},
        {"TaxIncludedTypeChosen",
         rtnSettings(2, 2),
         {{ReturnDoc::ColRate, "106"},
          {ReturnDoc::ColQty, "1"},
          {ReturnDoc::ColActRate, "106"},
          {ReturnDoc::ColCgstRate, "6"},
          {ReturnDoc::ColDisc1Rate, "5"},
          {ReturnDoc::ColDisc1Val, "5.30"},
          {ReturnDoc::ColDisc2Val, "2"}},
         {{ReturnDoc::ColTaxType, "6"}},
         {{ReturnDoc::ColTaxType, "VATI"},
          {ReturnDoc::ColTaxId, "6"},
          {ReturnDoc::ColDisc1Rate, "0"},
          {ReturnDoc::ColDisc1Val, "0"},
          {ReturnDoc::ColDisc2Val, "2"},
          {ReturnDoc::ColActRate, "100.00"},
          {ReturnDoc::ColCgstVal, "5.88"},
          {ReturnDoc::ColAmount, "100.00"},
          {ReturnDoc::ColTotAmt, "103.88"}},
         {}},
    };
    return cases;
}

// Needs no company or database: a case runs on a default AppState and one entry line, so a failure
// points at the arithmetic itself.
class ReturnArithmetic : public ::testing::TestWithParam<RtnCase> {};

TEST_P(ReturnArithmetic, EditsGiveTheWorkedValues)
{
    const RtnCase& tc = GetParam();
    // The recorder must exist before the first edit, since a refused or impossible calculation may
    // show a message box.
    MessageRecorder rec;
    AppState st;
    ReturnDoc::Ctx c{st, tc.set, {}};
    QList<ReturnDoc::Line> rows = {ReturnDoc::EntryLine(1)};
    // Starting values go in as plain cell text, so nothing is calculated yet and a case can begin
    // from figures that do not agree with each other, such as a discount value without an amount.
    for (const auto& [col, text] : tc.start)
        rows[0].setText(col, text);
    for (const RtnEdit& e : tc.edits) {
        bool ok = true;
        // Each edit goes to the routine for its column. Choosing a tax type cannot be refused, so
        // ok stays true. Quantity, rate and amount need the context and the whole row list, while
        // discounts and taxes need only the settings and the line itself.
        if (e.col == ReturnDoc::ColTaxType)
            ReturnDoc::TaxTypeChosen(tc.set, rows[0], e.typed.toInt());
        else if (e.col == ReturnDoc::ColQty || e.col == ReturnDoc::ColRate || e.col == ReturnDoc::ColAmount)
            ok = ReturnDoc::ValidateQtyCell(c, rows, 0, e.col, e.typed);
        else
            ok = ReturnDoc::ValidateAmountCell(tc.set, rows[0], e.col, e.typed);
        EXPECT_EQ(ok, e.accepted) << "column " << e.col << " typed " << e.typed.toStdString();
    }
    // Cells are compared as shown text, so the number of decimals counts as well: "105.660" with
    // three rate decimals differs from "105.66".
    for (const auto& [col, text] : tc.expect)
        EXPECT_EQ(rows[0].CellText(col), text) << "column " << col;
    // Most cases list no texts, so an unexpected message fails them. The discount value typed on a
    // zero amount expects its division message, keeps the old percent and still gives a total of
    // -5.00.
    EXPECT_EQ(rec.texts(), tc.boxes);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReturnArithmetic, ::testing::ValuesIn(rtnCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReturnLineCells, EachColumnTakesItsOwnFieldAndAnEmptyCellStaysEmpty)
{
    using ReturnDoc::Line;
    // Starts after the serial column. ColMfg is passed separately from the other columns, so a
    // change to how that column takes its value has to be followed here.
    GridCells::ExpectOwnFields(
        ReturnDoc::EntryLine(1), ReturnDoc::ColSr + 1, int(ReturnDoc::ColCount),
        [](const Line& l, int col) { return l.cell(col); },
        [](Line& l, int col, const QVariant& v) { l.setCell(col, v); },
        [](const Line& l, int col) { return l.text(col); }, {ReturnDoc::ColMfg});
}

TEST(ReturnLineCells, AnIdColumnIsEmptyUntilItTakesANumberAndZeroIsANumber)
{
    using ReturnDoc::Line;
    // Each id column is paired with the member that must hold it. An unset id and an id of 0 are
    // different states, so code that tests for emptiness must not compare with 0.
    GridCells::ExpectIdColumns(
        ReturnDoc::EntryLine(1),
        {{ReturnDoc::ColPrdId, &TradeLine::productId},
         {ReturnDoc::ColUnitId, &TradeLine::unitId},
         {ReturnDoc::ColPrdEntId, &TradeLine::prdEntId},
         {ReturnDoc::ColDcId, &TradeLine::dcId}},
        [](const Line& l, int col) { return l.cell(col); },
        [](Line& l, int col, const QVariant& v) { l.setCell(col, v); },
        [](const Line& l, int col) { return l.text(col); });
}

TEST(ReturnLineTotal, AddOtherAndLessOtherChangeNoTotal)
{
    // 2 x 100 less the discount of 20, plus the tax of 10 and the add-on of 3, gives 193. The last
    // two arguments change from 0 and 0 to 50 and 40 in the next call, and the total must not
    // move.
    EXPECT_DOUBLE_EQ(ReturnDoc::CalTotAmt(100, 2, 20, 10, 1, 2, 2, 3, 0, 0), 193);
    EXPECT_DOUBLE_EQ(ReturnDoc::CalTotAmt(100, 2, 20, 10, 1, 2, 2, 3, 50, 40), 193);
    // Tax on MRP with a tax-included type: the rate already holds the tax.
    EXPECT_DOUBLE_EQ(ReturnDoc::CalTotAmt(100, 2, 20, 10, 6, 2, 1, 0, 0, 0), 180);
    // With the tax position 1 the tax of 10 belongs to the footer, so the line gives 200 - 20 =
    // 180.
    EXPECT_DOUBLE_EQ(ReturnDoc::CalTotAmt(100, 2, 20, 10, 1, 1, 2, 0, 0, 0), 180);
}

TEST(ReturnLineTotal, ReturnTotalCountsTheLinesGiven)
{
    ReturnDoc::Line a = ReturnDoc::EntryLine(1);
    a.setNum(ReturnDoc::ColTotAmt, 191.52);
    ReturnDoc::Line b = ReturnDoc::EntryLine(2);
    b.setNum(ReturnDoc::ColTotAmt, 8.48);
    // The sum takes whatever lines it is handed, 191.52 + 8.48 = 200, and an empty list gives 0
    // rather than an error.
    EXPECT_DOUBLE_EQ(ReturnDoc::CalNet({a, b}), 200);
    EXPECT_DOUBLE_EQ(ReturnDoc::CalNet({}), 0);
}

// A rule names the field; the grid shows it in its column with the decimals
// the rule wrote, and a field the grid has no column for keeps no decimals.
TEST(ReturnLineFields, AFieldWrittenByNameShowsInItsColumn)
{
    ReturnDoc::Line l = ReturnDoc::EntryLine(1);
    EXPECT_EQ(l.colOf(&TradeLine::actualRate), ReturnDoc::ColActRate);
    EXPECT_EQ(l.colOf(&TradeLine::cessVal), ReturnDoc::ColCessVal);
    // A field without a column of its own is answered with -1, so the result has to be tested
    // before it is used as an index.
    EXPECT_EQ(l.colOf(&TradeLine::godown), -1);
    // The third argument sets the decimals for this cell: 12.3456 is rounded to 12.346, and the
    // text is the same whether asked for by column or by field.
    l.setNum(&TradeLine::actualRate, 12.3456, 3);
    EXPECT_EQ(l.CellText(ReturnDoc::ColActRate), QStringLiteral("12.346"));
    EXPECT_EQ(l.text(&TradeLine::actualRate), QStringLiteral("12.346"));
    l.setPlain(&TradeLine::qty, 2.5);
    EXPECT_EQ(l.CellText(ReturnDoc::ColQty), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(l.num(ReturnDoc::ColQty), 2.5);
    l.setText(&TradeLine::batch, QStringLiteral("B7"));
    EXPECT_EQ(l.CellText(ReturnDoc::ColBatch), QStringLiteral("B7"));
    EXPECT_TRUE(l.empty(&TradeLine::expiry));
    const ReturnDoc::Line before = l;
    // Writing a field that has no column must leave the list of column decimals untouched; with
    // colOf at -1 there is no entry that could be written.
    l.setNum(&TradeLine::godown, 5);
    EXPECT_EQ(l.dec, before.dec);
    EXPECT_EQ(l.text(&TradeLine::godown), QStringLiteral("5"));
}

// The edited cell's text goes to its column's field: every column names its
// own field, found again by colOf, and a figure's column writes the field
// itself, which shows with the column's decimals.
TEST(ReturnLineFields, EachColumnsFieldIsFoundBothWaysAndAFigureIsTheFieldItself)
{
    using ReturnDoc::Line;
    // Going from column to field and back must return to the same column. Two columns sharing one
    // field would fail, because colOf can give back only one of them.
    for (int col = 0; col < ReturnDoc::ColCount; ++col) {
        ASSERT_TRUE(Line::fieldOf(col)) << col;
        EXPECT_EQ(Line::colOf(Line::fieldOf(col)), col) << col;
    }
    // Numbers just outside the range, -1 and ColCount, give an empty field instead of reading past
    // the column table.
    EXPECT_FALSE(Line::fieldOf(-1));
    EXPECT_FALSE(Line::fieldOf(ReturnDoc::ColCount));

    Line l = ReturnDoc::EntryLine(1);
    // With no decimals given, the column's own two apply, and the stored value is rounded as well
    // as the text: 3.456 is kept as 3.46.
    l.setNum(Line::fieldOf(ReturnDoc::ColDisc2Val), 3.456);
    EXPECT_EQ(l.disc2Val, 3.46);
    EXPECT_EQ(l.CellText(ReturnDoc::ColDisc2Val), QStringLiteral("3.46"));
    // A direct write to the member skips the rounding but is still shown with the column's
    // decimals, because the cell text is made from the member when asked for.
    l.disc2Val = 7.5;
    EXPECT_EQ(l.CellText(ReturnDoc::ColDisc2Val), QStringLiteral("7.50"));
    EXPECT_DOUBLE_EQ(l.num(ReturnDoc::ColDisc2Val), 7.5);
    // setPlain keeps the full binary value of 0.1 + 0.2 and only the shown text is shortened to
    // 0.3, which makes it the setter for values that must not be rounded.
    l.setPlain(ReturnDoc::ColMrpBas, 0.1 + 0.2);
    EXPECT_EQ(l.mrpPerBase, 0.1 + 0.2);
    EXPECT_EQ(l.CellText(ReturnDoc::ColMrpBas), QStringLiteral("0.3"));
    // Clearing removes the value altogether. The cell is then empty, while num() reads it as 0, so
    // a calculation can go on without testing for it.
    l.clear(Line::fieldOf(ReturnDoc::ColDisc2Val));
    EXPECT_FALSE(l.disc2Val.has_value());
    EXPECT_EQ(l.CellText(ReturnDoc::ColDisc2Val), QString());
    EXPECT_DOUBLE_EQ(l.num(ReturnDoc::ColDisc2Val), 0);
    l.setDate(Line::fieldOf(ReturnDoc::ColMfg), QDate(2026, 4, 2));
    EXPECT_EQ(l.mfgDate, QDate(2026, 4, 2));
}

// The setters find a column by the field, not by a value's address: a field
// of any type written by its setter shows in its column and reads back.
TEST(ReturnLineFields, EachFieldOfAnIdColumnIsFoundWhateverItsType)
{
    struct Case {
        TradeLines::Field field;
        int col;
    };
    // The list mixes id members with the quantity, a figure, to show that the lookup does not
    // depend on the member's type.
    const Case cases[] = {
        {&TradeLine::productId, ReturnDoc::ColPrdId},   {&TradeLine::unitId, ReturnDoc::ColUnitId},
        {&TradeLine::prdEntId, ReturnDoc::ColPrdEntId}, {&TradeLine::dcId, ReturnDoc::ColDcId},
        {&TradeLine::qty, ReturnDoc::ColQty},
    };
    for (const Case& c : cases) {
        ReturnDoc::Line l = ReturnDoc::EntryLine(1);
        EXPECT_EQ(ReturnDoc::Line::colOf(c.field), c.col) << c.col;
        EXPECT_TRUE(l.empty(c.field)) << c.col;
        l.setPlain(c.field, 7);
        EXPECT_EQ(l.CellText(c.col), QStringLiteral("7")) << c.col;
        EXPECT_EQ(l.text(c.field), QStringLiteral("7")) << c.col;
        EXPECT_DOUBLE_EQ(l.num(c.col), 7) << c.col;
        // The second write goes in by column and is read by field, the reverse of the first one,
        // so both directions are covered.
        l.setCell(c.col, 12);
        EXPECT_EQ(l.text(c.field), QStringLiteral("12")) << c.col;
        l.clear(c.field);
        EXPECT_TRUE(l.empty(c.col)) << c.col;
    }
}

// A deleted line takes its whole self away: each line below moves up whole,
// with what no column shows and its cells' decimals, under the serial of
// the row it moves into.
TEST(ReturnLineRows, ADeletedLineLeavesTheLinesBelowWhole)
{
    QList<ReturnDoc::Line> rows;
    for (int i = 0; i < 4; ++i) {
        ReturnDoc::Line l = ReturnDoc::EntryLine(i + 1);
        // The fourth line is left as a bare entry line, so the deletion is also tried on a row
        // with nothing in it.
        if (i < 3) {
            l.setText(&TradeLine::code, QStringLiteral("C%1").arg(i));
            l.setNum(&TradeLine::qty, i + 1.25, 3);
            l.setText(&TradeLine::godown, QStringLiteral("G%1").arg(i));
            // The godown id and the landing rate are held in the line but set without a column, so
            // they would be lost if the deletion copied only the cells.
            l.gdnId = 10 + i;
            l.landRate = 4.5 * (i + 1);
        }
        rows << l;
    }
    const QList<ReturnDoc::Line> before = rows;
    ReturnDoc::DeleteGridRow(rows, 1);
    ASSERT_EQ(rows.size(), 3);
    // Each pair is the row after the deletion and the row it came from. Row 1 is gone, so old row
    // 2 is now row 1 and old row 3 is now row 2.
    for (const auto& [at, from] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 3}}) {
        ReturnDoc::Line expected = before[from];
        // The serial belongs to the position and not to the line, so it and its decimals are taken
        // from the row that stood there before.
        expected.sr = before[at].sr;
        expected.dec[ReturnDoc::ColSr] = before[at].dec[ReturnDoc::ColSr];
        // The cast compares just the TradeLine part; the decimals belong to the derived line and
        // are compared separately on the next line.
        EXPECT_TRUE(static_cast<const TradeLine&>(rows[at]) == expected) << at;
        EXPECT_EQ(rows[at].dec, expected.dec) << at;
    }
    EXPECT_EQ(rows[1].text(&TradeLine::godown), QStringLiteral("G2"));
    EXPECT_EQ(rows[1].gdnId, 12);
    // Line C2 had 2 + 1.25 = 3.25 written with three decimals, so its new row must show "3.250"
    // and not the column's usual form.
    EXPECT_EQ(rows[1].CellText(ReturnDoc::ColQty), QStringLiteral("3.250"));
    EXPECT_EQ(rows[2].CellText(ReturnDoc::ColSr), QStringLiteral("3"));
}

using RLine = ReturnDoc::Line;

// --- with a company

class ReturnDocTest : public ReturnFixture {
protected:
    // Builds the context most tests start from, with a bill date, a party and the first godown and
    // cost centre. A test that depends on tax or rates passes its own settings.
    ReturnDoc::Ctx ctx(const ReturnDoc::Settings& s = {})
    {
        ReturnDoc::Header h;
        h.docDate = billDate;
        h.partyId = kParty;
        h.gdnId = 1;
        h.costId = 1;
        return ReturnDoc::Ctx{st(), s, h};
    }

    // A line by product code with the quantity typed.
    QList<RLine> linesOf(ReturnDoc::Ctx& c, std::initializer_list<std::pair<long long, double>> prdQty)
    {
        // The grid begins as a single entry line and every accepted code appends another, so the
        // last row is the one to fill next. The returned list therefore ends with an empty entry
        // line, which callers must not count as a product line.
        QList<RLine> rows = {ReturnDoc::EntryLine(1)};
        for (const auto& [id, qty] : prdQty) {
            const int row = int(rows.size()) - 1;
            // The code is typed in small letters with blanks around it, so every test using this
            // helper also depends on codes being matched without regard to either.
            EXPECT_TRUE(ReturnDoc::ValidProductCode(c, rows, row, QStringLiteral(" c%1 ").arg(id)));
            rows[row].setText(ReturnDoc::ColCode, QStringLiteral("C%1").arg(id));  // as the editor writes it
            EXPECT_TRUE(ReturnDoc::ValidateQtyCell(c, rows, row, ReturnDoc::ColQty, QString::number(qty)));
        }
        return rows;
    }

    ReturnDoc::SaveInput input(const QList<RLine>& rows, const QString& pref = QStringLiteral("SR"), long long no = 1)
    {
        ReturnDoc::SaveInput in;
        in.docPref = pref;
        in.docNo = no;
        // Drops the trailing entry line, so what is saved is the product lines alone. The rows
        // must come from linesOf or have the same shape, otherwise a real line would be cut off.
        in.lines = rows.mid(0, rows.size() - 1);
        return in;
    }

    // The connection is a parameter because the pending tables and the year's tables are in
    // different databases.
    long long count(Connection& cn, const QString& sql, const QVariantList& params = {})
    {
        return cn.value(sql, params).toLongLong();
    }
};

TEST_P(ReturnDocTest, PendingTablesHoldEveryColumnOfTheDocumentTables)
{
    // The check runs one way: each column of SP and SPDet must exist in its pending table, which
    // may have further columns. Adding a column to a saved table without adding it to the pending
    // one makes this test fail.
    for (const auto& [pending, saved] : {std::pair{"SPT", "SP"}, std::pair{"SPDetT", "SPDet"}}) {
        QStringList have;
        // Names are compared in capitals, so a difference in case between the two tables does not
        // count as a missing column.
        for (const QString& c : datWk().columnNames(QString::fromLatin1(pending)))
            have << c.toUpper();
        for (const QString& c : yr().columnNames(QString::fromLatin1(saved)))
            EXPECT_TRUE(have.contains(c.toUpper())) << pending << " lacks " << c.toStdString();
    }
}

TEST_P(ReturnDocTest, ProductByCodeFillsTheLineAndAddsAnEntryLine)
{
    ReturnDoc::Ctx c = ctx();
    QList<RLine> rows = {ReturnDoc::EntryLine(1)};
    // The entry line is filled in place and a new one with the next serial is appended, which is
    // why the list has two rows afterwards.
    ASSERT_TRUE(ReturnDoc::ValidProductCode(c, rows, 0, QStringLiteral(" c%1 ").arg(prd)));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColName), "PARACIP 500");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColUnit), "STRIP");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColQty), "0.00");  // batch control starts at 0
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColRate), "50.00");
    EXPECT_EQ(rows[1].CellText(ReturnDoc::ColSr), "2");
    EXPECT_EQ(rows[1].prdId(), 0);

    // The second product has no batch control, so its quantity starts at 1 and its amount is
    // worked out at once: 1 x 50 = 50.
    ASSERT_TRUE(ReturnDoc::ValidProductCode(c, rows, 1, QStringLiteral("C%1").arg(loose)));
    EXPECT_EQ(rows[1].CellText(ReturnDoc::ColQty), "1.00");
    EXPECT_EQ(rows[1].CellText(ReturnDoc::ColAmount), "50.00");
    EXPECT_EQ(rows[1].CellText(ReturnDoc::ColTotAmt), "50.00");
    EXPECT_EQ(rows.size(), 3);

    // The code is tried on row 2, the entry line that the second product has just added.
    EXPECT_FALSE(ReturnDoc::ValidProductCode(c, rows, 2, QStringLiteral("NOPE")));
    EXPECT_EQ(rec.texts(), QStringList{"There is no product with this code!"});
    EXPECT_EQ(rec.boxes.back().title, "Validation message");

    // An empty code removes a line that is not the entry line.
    ASSERT_TRUE(ReturnDoc::ValidProductCode(c, rows, 0, QString()));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColName), "COTTON ROLL");
    // The cotton roll moves from row 1 to row 0, and the serials are renumbered from 1 without a
    // gap.
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColSr), "1");
    EXPECT_EQ(rows[1].CellText(ReturnDoc::ColSr), "2");
}

// A product entered takes its rate from the master the rate system names,
// the last purchase's only where none does, and its MRP from the last
// purchase or the group's rates: that line read once, for the one value it
// gives, or not at all.
TEST_P(ReturnDocTest, AProductEnteredTakesItsRateAndMrpFromTheRateSystemAndReadsTheLastPurchaseOnce)
{
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                         {QStringLiteral("00000000030"), newId});
    TestAccountDetail(st()).actId(kParty).wholesaleRetail(QStringLiteral("3")).insert();
    // Four sources hold different figures, so the expected value shows which was used: the last
    // purchase has 42 with MRP 61, the older one 30 with 45, the party's rate is 47, and the group
    // has 44 with MRP 66. The remaining value, 50, is the product's own rate.
    line(doc(92, d(2026, 5, 1)), {loose, STRIP, 1, 30, 30, 45});
    line(doc(92, d(2026, 6, 1)), {loose, STRIP, 1, 42, 42, 61});
    rate(loose, {"2", kParty, d(2026, 4, 1), STRIP, 0, 47});
    TestGroupRate(st()).id(1).newId(newId).date(d(2026, 4, 1)).grpId(kGroup).prdId(loose).stkRate(44).mrp(66).insert();
    struct Case {
        const char* sys;
        bool byName;
        double rate, mrp;
        int reads;  // of the last purchase line
    };
    // The same rate system can give different results by code and by name. Under "0" the code
    // gives 50 with MRP 61, while the name takes 42 from the last purchase and no MRP. Under "C"
    // by name both values come from the group, so the last purchase is not read at all.
    const std::vector<Case> cases{
        {"0", false, 50, 61, 1}, {"0", true, 42, 0, 1},  {"9", false, 50, 61, 1}, {"9", true, 50, 61, 1},
        {"A", false, 47, 61, 1}, {"A", true, 47, 61, 1}, {"C", false, 44, 61, 1}, {"C", true, 44, 66, 0},
    };
    // This piece of the SELECT identifies the query whose runs are counted. If the statement's
    // column list is changed, the text here has to follow, or the count stays at 0.
    const QString last = QStringLiteral("SPDet.Disc2Val, SPDet.UnitId FROM SP INNER JOIN SPDet");
    // Runs are counted on the server alone. On the other back end this gives 0, and the comparison
    // at the end of the loop is skipped.
    auto runs = [&] { return yr().isServer() ? KeptRuns(yr(), last).value(0) : 0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.sys, c.byName ? "by name" : "by code").toStdString());
        ReturnDoc::Settings s;
        s.taxPos = 1;
        s.salRateSys = QString::fromLatin1(c.sys);
        ReturnDoc::Ctx x = ctx(s);
        QList<RLine> rows = {ReturnDoc::EntryLine(1)};
        // The counter keeps growing through the loop, so each case compares the difference from
        // its own starting point.
        const int before = runs();
        if (c.byName)
            ReturnDoc::ProductChosen(x, rows, 0, loose, QStringLiteral("COTTON ROLL"), QStringLiteral("C%1").arg(loose),
                                     STRIP);
        else
            ASSERT_TRUE(ReturnDoc::ValidProductCode(x, rows, 0, QStringLiteral("C%1").arg(loose)));
        // An unset field is read as 0, so the case expecting an MRP of 0 accepts either an empty
        // MRP or a stored zero.
        EXPECT_DOUBLE_EQ(rows[0].rate.value_or(0), c.rate);
        EXPECT_DOUBLE_EQ(rows[0].mrp.value_or(0), c.mrp);
        if (yr().isServer())
            EXPECT_EQ(runs() - before, c.reads);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// A product entered takes its tax type and rate from its last lines: the
// product without batches from its last purchase, read once for both and
// for both places the fill sets them; one with batches each from the first
// of the last return, purchase and opening stock that gives it, each of
// those read once for both.
TEST_P(ReturnDocTest, AProductEnteredTakesItsTaxFromTheLastLinesReadingEachOnce)
{
    const long long none = product(QStringLiteral("GAUZE"));
    // Adds an ordinary line and then writes the tax type and tax rate into it by its detail id, so
    // each line can have its own pair.
    const auto taxed = [&](long long spId, long long prdId, const char* type, double rate) {
        const long long det = line(spId, {prdId, STRIP, 1, 30, 30, 45});
        yr().exec(QStringLiteral("UPDATE SPDet SET PrdExt5 = ?, ExRate = ? WHERE SPDetId = ?"),
                  {QString::fromLatin1(type), rate, det});
    };
    // For the product without batches the purchase of 1 June wins over the one of May. The
    // document of kind 96 is later still, on 10 June, but its 2 and 28 must be ignored.
    taxed(doc(92, d(2026, 5, 1)), loose, "3", 12);
    taxed(doc(92, d(2026, 6, 1)), loose, "5", 18);  // the last purchase
    taxed(doc(96, d(2026, 6, 10)), loose, "2", 28);
    taxed(doc(92, d(2026, 6, 2)), prd, "4", 0);   // a type, no rate
    taxed(doc(96, d(2026, 6, 5)), prd, "0", 12);  // a rate, no type
    struct Case {
        const char* name;
        long long prdId;
        int type;
        double rate;
        int reads;  // of the last lines, on the server
    };
    // For the batch product the last return is read first and gives the rate 12 but no type, and
    // the purchase then gives type 4: two reads. With no lines at all the return, the purchase and
    // the opening stock are each tried once, which makes three.
    const Case cases[] = {
        {"without batches", loose, 5, 18, 1},
        {"type from the purchase, rate from the return", prd, 4, 12, 2},
        {"no line anywhere", none, 0, 0, 3},
    };
    ReturnDoc::Settings s;
    s.taxPos = 2;
    s.salRateSys = QStringLiteral("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnDoc::Ctx x = ctx(s);
        QList<RLine> rows = {ReturnDoc::EntryLine(1)};
        const int before = LastLineReads(yr());
        ASSERT_TRUE(ReturnDoc::ValidProductCode(x, rows, 0, QStringLiteral("C%1").arg(c.prdId)));
        // The fallback of -1 tells an unset field from a stored 0. The last case expects 0, so the
        // fill must write zeros when it finds nothing.
        EXPECT_EQ(int(rows[0].taxCode.value_or(-1)), c.type);
        EXPECT_DOUBLE_EQ(rows[0].taxRate.value_or(-1), c.rate);
        if (yr().isServer())
            EXPECT_EQ(LastLineReads(yr()) - before, c.reads);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(ReturnDocTest, SaveChecksRefuseWithTheirMessages)
{
    struct Case {
        double qty;
        double free;
        double total;
        QString message;
    };
    // The third case is accepted: with free goods alone the line has no value, so a zero total is
    // refused only when there is a quantity to charge for.
    const QList<Case> cases = {
        {0, 0, 10, "Qty and Free Qty can not be zero."},
        {2, 0, 0, "Total Amount can not be zero."},
        {0, 5, 0, QString()},
    };
    for (const Case& k : cases) {
        rec.clear();
        RLine ok = ReturnDoc::EntryLine(1);
        ok.setPlain(ReturnDoc::ColPrdId, double(prd));
        ok.setPlain(ReturnDoc::ColQty, 1);
        ok.setNum(ReturnDoc::ColTotAmt, 5);
        RLine l = ReturnDoc::EntryLine(2);
        l.setPlain(ReturnDoc::ColPrdId, double(prd));
        l.setPlain(ReturnDoc::ColQty, k.qty);
        l.setPlain(ReturnDoc::ColFreeQty, k.free);
        l.setNum(ReturnDoc::ColTotAmt, k.total);
        // The result is the index of the first line refused, or -1 when all pass. The valid line
        // in front makes the expected index 1, so a result that is merely true or false would not
        // do, and the entry line at the end must be passed over.
        const int bad = ReturnDoc::ValidateReturn({ok, l, ReturnDoc::EntryLine(3)});
        if (k.message.isEmpty()) {
            EXPECT_EQ(bad, -1);
            EXPECT_TRUE(rec.boxes.empty());
        } else {
            EXPECT_EQ(bad, 1);
            ASSERT_EQ(rec.texts(), QStringList{k.message});
            EXPECT_EQ(rec.boxes[0].title, "Validation Message");
        }
    }
}

TEST_P(ReturnDocTest, PendingReturnIsReadBackAsSaved)
{
    ReturnDoc::Settings s;
    s.taxPos = 2;
    s.taxOnWhat = 2;
    ReturnDoc::Ctx c = ctx(s);
    QList<RLine> rows = linesOf(c, {{prd, 2}, {loose, 3}});
    // Ten percent off the second line turns 3 x 50 = 150 into 135. Together with 2 x 50 = 100 for
    // the first line, this gives the saved total of 235.
    ASSERT_TRUE(ReturnDoc::ValidateAmountCell(s, rows[1], ReturnDoc::ColDisc1Rate, QStringLiteral("10")));
    rows[0].setText(ReturnDoc::ColBatch, QStringLiteral("B7"));
    rows[0].setDate(&TradeLine::expiry, QDate(2028, 3, 31));
    rows[1].setText(ReturnDoc::ColDcNo, QStringLiteral("12"));
    const ReturnDoc::SaveResult r = ReturnDoc::SaveTempReturn(c, input(rows));
    ASSERT_EQ(r.status, ReturnDoc::SaveResult::Saved);
    EXPECT_GT(r.spId, 0);
    EXPECT_EQ(r.docNo, 1);
    EXPECT_DOUBLE_EQ(r.total, 100 + 135);

    // The table is read directly, so a mistake made the same way in writing and reading back
    // cannot hide. The batch is stored in RgEntNo, the expiry as text in RgPgNo and the challan
    // number in LnkDocNo.
    QSqlQuery q = datWk().exec("SELECT SPDetId, SrNo, PrdId, Qty, Rate, BasQty, RgEntNo, RgPgNo, LnkDocNo, Disc1Val "
                               "FROM SPDetT WHERE SPId = ? "
                               "ORDER BY SrNo",
                               {r.spId});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toLongLong(), prd);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 50);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 2);
    EXPECT_EQ(q.value(6).toString(), "B7");
    EXPECT_EQ(q.value(7).toString(), "31/Mar/2028");
    ASSERT_TRUE(q.next());
    // The stored challan number has a blank after it although the cell holds just "12", so a query
    // matching this column has to allow for that.
    EXPECT_EQ(q.value(8).toString(), "12 ");
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 15);
    EXPECT_EQ(datWk().value("SELECT Act1Id FROM SPT WHERE SPId = ?", {r.spId}).toLongLong(), kParty);
    EXPECT_EQ(datWk().value("SELECT DocId FROM SPT WHERE SPId = ?", {r.spId}).toInt(), ReturnDoc::KindReturn);

    auto shown = ReturnDoc::ReadPending(c, r.spId);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->docPref, "SR");
    EXPECT_EQ(shown->docNo, "1");
    EXPECT_EQ(shown->docDate, billDate);
    ASSERT_EQ(shown->lines.size(), 2);
    // Text columns are compared by what they show and figures by value, since the number of
    // decimals in a cell need not survive the trip through the database.
    for (int i = 0; i < 2; ++i) {
        for (int col :
             {ReturnDoc::ColCode, ReturnDoc::ColName, ReturnDoc::ColUnit, ReturnDoc::ColBatch, ReturnDoc::ColExpiry})
            EXPECT_EQ(shown->lines[i].CellText(col), rows[i].CellText(col)) << "line " << i << " column " << col;
        for (int col : {ReturnDoc::ColQty, ReturnDoc::ColRate, ReturnDoc::ColActRate, ReturnDoc::ColAmount,
                        ReturnDoc::ColDisc1Rate, ReturnDoc::ColDisc1Val, ReturnDoc::ColTotAmt, ReturnDoc::ColPrdId})
            EXPECT_DOUBLE_EQ(shown->lines[i].num(col), rows[i].num(col)) << "line " << i << " column " << col;
    }
    EXPECT_DOUBLE_EQ(ReturnDoc::CalNet(shown->lines), 235);
    // Another company's year does not see it.
    st().gintOldId += 1;
    EXPECT_FALSE(ReturnDoc::ReadPending(c, r.spId).has_value());
    st().gintOldId -= 1;
}

TEST_P(ReturnDocTest, RewriteReplacesTheLinesAndAVanishedReturnIsSaid)
{
    ReturnDoc::Ctx c = ctx();
    QList<RLine> rows = linesOf(c, {{prd, 2}, {loose, 3}});
    const ReturnDoc::SaveResult first = ReturnDoc::SaveTempReturn(c, input(rows));
    ASSERT_EQ(first.status, ReturnDoc::SaveResult::Saved);
    ReturnDoc::SaveInput again = input(linesOf(c, {{loose, 1}}));
    // Turning off saveAsNew and naming the pending id makes this a rewrite. The header keeps its
    // id, and the two old lines are replaced by the single new one.
    again.saveAsNew = false;
    again.spIdTemp = first.spId;
    const ReturnDoc::SaveResult second = ReturnDoc::SaveTempReturn(c, again);
    ASSERT_EQ(second.status, ReturnDoc::SaveResult::Saved);
    EXPECT_EQ(second.spId, first.spId);
    EXPECT_EQ(count(datWk(), "SELECT count(*) FROM SPDetT WHERE SPId = ?", {first.spId}), 1);
    EXPECT_DOUBLE_EQ(second.total, 50);

    // The header is removed behind the caller's back, as another station might do. The save must
    // answer Vanished and must not create a new header, which the count of 0 confirms.
    datWk().execute("DELETE FROM SPT WHERE SPId = ?", {first.spId});
    const ReturnDoc::SaveResult gone = ReturnDoc::SaveTempReturn(c, again);
    EXPECT_EQ(gone.status, ReturnDoc::SaveResult::Vanished);
    EXPECT_EQ(count(datWk(), "SELECT count(*) FROM SPT"), 0);
}

TEST_P(ReturnDocTest, PendingNumbersFollowThePrefixInAnyCase)
{
    ReturnDoc::Ctx c = ctx();
    // With nothing pending under a prefix the numbering starts at 1, and there is no latest prefix
    // to offer.
    EXPECT_EQ(ReturnDoc::NextPendingNo(st(), QStringLiteral("A")), 1);
    EXPECT_TRUE(ReturnDoc::LatestPendingPrefix(st()).isEmpty());
    const QList<RLine> rows = linesOf(c, {{loose, 1}});
    ASSERT_EQ(ReturnDoc::SaveTempReturn(c, input(rows, QStringLiteral("A"), 3)).status, ReturnDoc::SaveResult::Saved);
    ASSERT_EQ(ReturnDoc::SaveTempReturn(c, input(rows, QStringLiteral("a"), 5)).status, ReturnDoc::SaveResult::Saved);
    // The next number is one above the highest, not a count of returns: 3 and 5 are taken, so 6
    // follows. Prefixes A, a and " a " share a single series.
    EXPECT_EQ(ReturnDoc::NextPendingNo(st(), QStringLiteral(" a ")), 6);
    // A number held meanwhile by another pending return moves to the next free one.
    const ReturnDoc::SaveResult r = ReturnDoc::SaveTempReturn(c, input(rows, QStringLiteral("A"), 5));
    EXPECT_EQ(r.docNo, 6);
}

// The window opens on the prefix of the latest pending return. The read
// takes one row through the kind's index; the old one sent every pending
// return of the kind sorted by date (ties here settled by the id, the latest
// saved, as the new read does).
TEST_P(ReturnDocTest, TheLatestPendingPrefixIsTheFirstOfAllPendingReturnsSorted)
{
    ReturnDoc::Ctx c = ctx();
    const QList<RLine> rows = linesOf(c, {{loose, 1}});
    const auto pending = [&](const QString& pref, long long no, const QDate& date) {
        const ReturnDoc::SaveResult r = ReturnDoc::SaveTempReturn(c, input(rows, pref, no));
        EXPECT_EQ(r.status, ReturnDoc::SaveResult::Saved);
        // The save takes its date from the header, which is the same for every call here, so the
        // date under test is written afterwards.
        datWk().execute("UPDATE SPT SET DocDate = ? WHERE SPId = ?", {date, r.spId});
        return r.spId;
    };
    const auto check = [&](const char* what, const QString& expected) {
        // This is the reference answer: it sorts all returns of this company, year and kind. Each
        // check compares the function with it, and also with the expected literal, so an error
        // common to both queries would still show.
        QSqlQuery q = datWk().exec("SELECT DocPref FROM SPT WHERE NewId = ? AND OldId = ? AND DocId = ? "
                                   "ORDER BY DocDate DESC, SPId DESC",
                                   {st().gintNewId, st().gintOldId, ReturnDoc::KindReturn});
        const QString old = q.next() ? SqlText::text(q.value(0)) : QString();
        EXPECT_EQ(ReturnDoc::LatestPendingPrefix(st()), old) << what;
        EXPECT_EQ(old, expected) << what;
    };
    check("none pending", QString());
    pending("SR", 1, QDate(2026, 6, 1));
    // Same date as the first return but a later id, so this one wins the tie. Its prefix comes
    // back with the blanks exactly as it was saved.
    const long long tie = pending(" sr ", 2, QDate(2026, 6, 1));
    // The next four must not win. Two have earlier dates and a null or empty prefix, one has a
    // later date but another kind, and one has the latest date but belongs to another year.
    datWk().execute("UPDATE SPT SET DocPref = NULL WHERE SPId = ?", {pending("N", 3, QDate(2026, 5, 1))});
    datWk().execute("UPDATE SPT SET DocPref = '' WHERE SPId = ?", {pending("E", 4, QDate(2026, 5, 2))});
    datWk().execute("UPDATE SPT SET DocId = 93 WHERE SPId = ?", {pending("K", 5, QDate(2026, 12, 1))});
    datWk().execute("UPDATE SPT SET OldId = ? WHERE SPId = ?",
                    {st().gintOldId + 1, pending("Y", 6, QDate(2027, 1, 1))});
    check("a tie of dates", QStringLiteral(" sr "));
    // The latest return now has no prefix. The answer must be an empty string; passing on to an
    // older return that has a prefix would be wrong.
    datWk().execute("UPDATE SPT SET DocPref = NULL, DocDate = ? WHERE SPId = ?", {QDate(2026, 7, 1), tie});
    check("the latest without a prefix", QString());
}

// The prefix is one step of an index, never the other pending returns.
TEST_P(ReturnDocTest, TheLatestPendingPrefixTakesOneIndexStep)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    QVariantList p;
    // The statement and its parameters come from the same function the program uses, so the plan
    // is that of the real query and not of a copy kept in the test.
    const QString sql = ReturnDoc::LatestPendingPrefixText(st(), p);
    QStringList lines;
    QSqlQuery q = datWk().exec("EXPLAIN QUERY PLAN " + sql, p);
    // The fourth column of EXPLAIN QUERY PLAN holds the readable description of each step.
    while (q.next())
        lines << q.value(3).toString();
    const QString plan = lines.join('\n');
    // The index must serve all three equality conditions. A temporary B-tree in the plan would
    // mean that the rows are collected and sorted, which the index order is there to avoid.
    EXPECT_TRUE(plan.contains("INDEX SPT_KindLatest (NewId=? AND OldId=? AND DocId=?)")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
}

TEST_P(ReturnDocTest, TwoStationsSavingAtOnceGetTheirOwnReturns)
{
    constexpr int kStations = 2;
    constexpr int kRounds = 4;
    std::array<std::vector<long long>, kStations> ids;
    std::array<QStringList, kStations> failures;
    QList<RLine> lines[kStations];
    ReturnDoc::Ctx c = ctx();
    // The first station saves one line per return and the second two, with different products, so
    // lines that end up under the wrong return can be recognised. The lines are prepared before
    // the threads start.
    lines[0] = linesOf(c, {{prd, 2}});
    lines[1] = linesOf(c, {{loose, 3}, {loose, 4}});
    // Both threads wait here until their connections are open, so the saves really overlap instead
    // of one station finishing while the other is still connecting.
    std::latch start(kStations);
    auto station = [&](int n) {
        // Each station has its own connections, as two computers would.
        AppState own = st();
        try {
            // The copied state still holds the fixture's connections. All three are replaced
            // inside the thread, because Qt allows a database connection to be used only by the
            // thread that created it.
            own.gcnDatWk = Databases::open(own, Databases::DatWkDb);
            own.gcnMst = Databases::open(own, Databases::masterDb(own.gintNewId));
            own.gcnYear = Databases::open(own, Databases::yearDb(own.gintNewId, own.gintOldId));
            ReturnDoc::Ctx mine{own, {}, c.hdr};
            start.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                const ReturnDoc::SaveResult r =
                    ReturnDoc::SaveTempReturn(mine, input(lines[n], QStringLiteral("S%1").arg(n), 1));
                // Failures are collected as text in the station's own slot, so no lock is needed,
                // and they are asserted after both threads have been joined.
                if (r.status != ReturnDoc::SaveResult::Saved)
                    failures[n] << QStringLiteral("status %1").arg(r.status);
                ids[n].push_back(r.spId);
            }
        } catch (const DbError& e) {
            failures[n] << e.description();
        }
        // The connections are released in the thread that opened them, before it ends.
        own.gcnDatWk.reset();
        own.gcnMst.reset();
        own.gcnYear.reset();
    };
    std::thread a(station, 0);
    std::thread b(station, 1);
    a.join();
    b.join();
    ASSERT_TRUE(failures[0].isEmpty()) << failures[0].join(", ").toStdString();
    ASSERT_TRUE(failures[1].isEmpty()) << failures[1].join(", ").toStdString();
    QSet<long long> all;
    for (const auto& list : ids)
        for (long long id : list)
            all.insert(id);
    // A set drops duplicates, so 2 x 4 = 8 different ids show that no two saves were given the
    // same return.
    EXPECT_EQ(all.size(), kStations * kRounds);
    for (int n = 0; n < kStations; ++n)
        for (long long id : ids[n]) {
            auto shown = ReturnDoc::ReadPending(c, id);
            ASSERT_TRUE(shown.has_value());
            // The prepared rows include the entry line, which is not saved, hence one fewer.
            ASSERT_EQ(shown->lines.size(), lines[n].size() - 1);
            for (const RLine& l : shown->lines)
                EXPECT_EQ(l.prdId(), n == 0 ? prd : loose);
        }
    // Each round stores 1 + 2 lines, so four rounds give 12. A different count would mean that one
    // station had removed or doubled lines of the other.
    EXPECT_EQ(count(datWk(), "SELECT count(*) FROM SPDetT"), kRounds * 3);
}

TEST_P(ReturnDocTest, FreeQuantityLimits)
{
    ReturnDoc::Ctx c = ctx();
    // Stock of 4 against a quantity of 3: two free would need 5 and is refused, one free needs
    // exactly 4 and is accepted. The limit itself is therefore allowed, and ColQty2 then shows the
    // sum of 4.
    opening(loose, STRIP, 4, 4);
    QList<RLine> rows = linesOf(c, {{loose, 3}});
    EXPECT_FALSE(ReturnDoc::ValidateQtyCell(c, rows, 0, ReturnDoc::ColFreeQty, QStringLiteral("2")));
    EXPECT_EQ(rec.texts(), QStringList{"Qty + Free Qty is more than ledger stock quantity 4"});
    EXPECT_EQ(rec.boxes.back().title, "Validation message");
    EXPECT_TRUE(ReturnDoc::ValidateQtyCell(c, rows, 0, ReturnDoc::ColFreeQty, QStringLiteral("1")));
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColFreeQty), "1");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColQty2), "4");

    // A line taken from a bill: its batch balance limits the free quantity.
    rec.clear();
    // Ledger stock of 100 keeps the first limit out of the way, so the batch balance of 10
    // decides: 8 + 3 = 11 is refused and 8 + 2 = 10 passes.
    opening(prd, STRIP, 100, 100);
    QList<RLine> batchRows = {ReturnDoc::EntryLine(1), ReturnDoc::EntryLine(2)};
    batchRows[0].setPlain(ReturnDoc::ColPrdId, double(prd));
    batchRows[0].setText(ReturnDoc::ColNoCtrl, QStringLiteral("1"));
    batchRows[0].setText(ReturnDoc::ColBatch, QStringLiteral("B1"));
    batchRows[0].setText(ReturnDoc::ColTotQty, QStringLiteral("10"));
    batchRows[0].setPlain(ReturnDoc::ColUnitId, STRIP);
    batchRows[0].setPlain(ReturnDoc::ColQty, 8);
    EXPECT_FALSE(ReturnDoc::ValidateQtyCell(c, batchRows, 0, ReturnDoc::ColFreeQty, QStringLiteral("3")));
    EXPECT_EQ(rec.texts(), QStringList{"This is more than balance quantity! 10"});
    EXPECT_TRUE(ReturnDoc::ValidateQtyCell(c, batchRows, 0, ReturnDoc::ColFreeQty, QStringLiteral("2")));
}

TEST_P(ReturnDocTest, LinesOfAnEarlierBillLoadWithBatchBalanceAndPurchaseRate)
{
    const long long b1 = batch(prd, QStringLiteral("B1"), QStringLiteral("31/Mar/2028"));
    Move m;
    m.basRate = 30;
    // The batch receives 12 and gives out 5, so the loaded line must show a balance of 7. Its
    // purchase rate of 30 comes from the receiving movement, not from the bill line's 40.
    move(b1, 92, d(2026, 4, 10), 12, m);
    move(b1, 93, d(2026, 5, 10), 5);
    const long long bill = doc(93, d(2026, 5, 10));
    // The bill's header gets the party, prefix and number that the loaded document is expected to
    // show.
    yr().exec("UPDATE SP SET CNTId = ?, DocPref = 'WS', DocNo = 7 WHERE SPId = ?", {kParty, bill});
    TestBillLine(st())
        .spId(bill)
        .srNo(1)
        .prdId(prd)
        .qty(5)
        .unitId(STRIP)
        .rate(40)
        .basRate(40)
        .mrp(60)
        .qty1(0)
        .set(QStringLiteral("Qty4"), 0)
        .batchNo(QStringLiteral("B1"))
        .expiry(QStringLiteral("31/Mar/2028"))
        .set(QStringLiteral("PrdExt5"), QStringLiteral("1"))
        .taxRate(6)
        .taxPerUnit(12)
        .disc1Rate(0)
        .disc1Val(0)
        .set(QStringLiteral("LnkDocNo"), QStringLiteral(""))
        .set(QStringLiteral("LnkTrnId"), 0)
        .insert();
    ReturnDoc::Settings s;
    s.taxPos = 1;
    ReturnDoc::Ctx c = ctx(s);
    auto shown = ReturnDoc::ReadDocument(c, bill);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->docPref, "WS");
    EXPECT_EQ(shown->docNo, "7");
    ASSERT_EQ(shown->lines.size(), 1);
    const RLine& l = shown->lines[0];
    EXPECT_EQ(l.CellText(ReturnDoc::ColRate), "40.00");  // Qty4 0: the rate shows in both columns
    EXPECT_EQ(l.CellText(ReturnDoc::ColActRate), "40.00");
    EXPECT_EQ(l.num(ReturnDoc::ColPrdEntId), b1);
    EXPECT_EQ(l.CellText(ReturnDoc::ColTotQty), "7");
    EXPECT_EQ(l.CellText(ReturnDoc::ColPurRate), "30.00");
    EXPECT_EQ(l.CellText(ReturnDoc::ColExpiry), "31/Mar/2028");
    // Tax in the footer: every tax column of a loaded line shows 0.
    EXPECT_EQ(l.CellText(ReturnDoc::ColCgstRate), "0");
    EXPECT_EQ(l.CellText(ReturnDoc::ColCgstVal), "0");
    EXPECT_EQ(l.CellText(ReturnDoc::ColTotAmt), "200.00");
}

TEST_P(ReturnDocTest, SavedReturnCopiedIntoThePendingTables)
{
    const long long ret = savedReturn();
    // Copies a saved return into the pending tables and gives the id of the copy there, which is
    // the id the following queries use.
    const long long spId = ReturnDoc::PopTempSpSpDet(st(), ret);
    ASSERT_GT(spId, 0);
    EXPECT_EQ(count(datWk(), "SELECT count(*) FROM SPDetT WHERE SPId = ?", {spId}), 1);
    EXPECT_EQ(toDate(datWk().value("SELECT DocDate FROM SPT WHERE SPId = ?", {spId})), d(2026, 6, 1));
    // An id with no saved document behind it gives 0, so callers must test for 0 before using the
    // result as a pending id.
    EXPECT_EQ(ReturnDoc::PopTempSpSpDet(st(), 9999), 0);
}

TEST_P(ReturnDocTest, UnitChosenFromTheProductsUnits)
{
    ReturnDoc::Ctx c = ctx();
    QList<RLine> rows = linesOf(c, {{prd, 2}});
    const QList<ReturnDoc::Unit> units = ReturnDoc::UnitsOf(st(), prd);
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[1].name, "BOX");

    // An unknown name is refused with a message and leaves the line's unit as it was, so the name
    // and the id cannot drift apart.
    EXPECT_FALSE(ReturnDoc::UnitChosen(c, rows[0], units, QStringLiteral("XYZ")));
    EXPECT_EQ(rec.texts(), QStringList{"The following Unit not found in master.\r\nXYZ"});
    EXPECT_EQ(rec.boxes.back().title, "Informative message");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColUnit), "STRIP");

    // A line typed by product has no batch balance or bill rate to carry over.
    ASSERT_TRUE(ReturnDoc::UnitChosen(c, rows[0], units, QStringLiteral(" box ")));
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColUnit), "BOX");
    EXPECT_EQ(rows[0].num(ReturnDoc::ColUnitId), BOX);
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColQty), "0");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColRate), "0.00");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColMrp), "0.00");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColAmount), "0.00");

    // An empty name is accepted and clears the unit's id along with its name, so no id is left
    // behind a blank cell.
    ASSERT_TRUE(ReturnDoc::UnitChosen(c, rows[0], units, QString()));
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColUnit), "");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColUnitId), "");
}

TEST_P(ReturnDocTest, FreeGoodsCarryTheirTaxOnMrp)
{
    // Enough stock is needed first; without it the free quantity could be refused by the ledger
    // limit before any tax is worked out.
    opening(loose, STRIP, 100, 100);
    ReturnDoc::Settings s;
    s.taxPos = 2;
    s.taxOnWhat = 1;
    s.addOthOpt = 2;
    ReturnDoc::Ctx c = ctx(s);
    QList<RLine> rows = linesOf(c, {{loose, 1}});
    rows[0].setNum(ReturnDoc::ColMrp, 50);
    // The MRP and the tax percent are only placed in the line here. The check of the free quantity
    // does the calculating, so one call has to fill the tax, the add-on and the total.
    rows[0].setNum(ReturnDoc::ColCgstRate, 12);
    ASSERT_TRUE(ReturnDoc::ValidateQtyCell(c, rows, 0, ReturnDoc::ColFreeQty, QStringLiteral("2")));
    // Twelve percent of the MRP of 50 is 6.00 for the one unit sold, and for the two free units 2
    // x 6 = 12.00. With the amount of 50 the total is 50 + 6 + 12 = 68.
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColAddOnFG), "12.00");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColCgstVal), "6.00");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColFreeQty), "2");
    EXPECT_EQ(rows[0].CellText(ReturnDoc::ColTotAmt), "68.00");
}

TEST_P(ReturnDocTest, PartyReturnsListTheWholesaleBillsOfThePartyInSavedOrder)
{
    auto bill = [&](long long id, int docId, long long party) {
        // The number is the id less 500, so bill 503 is shown as WS3.
        TestBill(st()).id(id).docId(docId).pref("WS").no(id - 500).date(billDate).cntId(party).insert();
    };
    // Bill 507 is inserted before 503, so the expected order shows a sort by id. Bill 504 differs
    // by party, 505 by kind and 506 by year, and each must be left out for that one reason.
    bill(507, ReturnDoc::KindWholesale, kParty);
    bill(503, ReturnDoc::KindWholesale, kParty);
    bill(504, ReturnDoc::KindWholesale, kParty + 1);
    bill(505, 96, kParty);
    TestBill(st()).id(506).docId(ReturnDoc::KindWholesale).oldId(st().gintOldId + 1).cntId(kParty).insert();

    const QList<ReturnDoc::Listed> listed = ReturnDoc::PartyReturns(st(), kParty, {});
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].spId, 503);
    EXPECT_EQ(listed[0].docNo, "WS3");
    EXPECT_EQ(listed[0].party, "RAMA MEDICALS");
    EXPECT_EQ(listed[0].docDate, billDate);
    EXPECT_EQ(listed[1].spId, 507);
    // A party without bills gets an empty list, not an error.
    EXPECT_TRUE(ReturnDoc::PartyReturns(st(), kParty + 2, {}).isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(ReturnDocTest);

}  // namespace
