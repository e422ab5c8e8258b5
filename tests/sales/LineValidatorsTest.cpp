/*
 * Checks how a text typed into one cell of a sales line changes the other figures of that line. A
 * test prepares the line, the settings and a Context, calls Validate with a column and the text,
 * then compares the line and the Result, which tells whether the text was taken, whether the bill
 * must be recomputed and where the cursor goes. The table kCases covers the arithmetic without a
 * database; the tests on SalesFixture cover the product master, the rate tables and the stock
 * questions. Answers for the message service are queued in rec before the call, and the boxes it
 * recorded are read afterwards.
 */
#include "sales/BatchLineRules.h"
#include "sales/LineValidators.h"

#include "SalesFixture.h"

#include "core/LibFun01.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace LineValidators;
using namespace SalesDoc;

namespace {

using Cells = std::vector<std::pair<int, double>>;
using Boxes = std::vector<std::pair<QString, QString>>;  // text, title

// Expected when a percentage would have to be worked out from an amount of zero. The typed value
// is still accepted and the old percentage stays. kCases copies this text during static
// initialization, which relies on both standing in this file in this order.
const QString kDivByZero = QStringLiteral("Validating 11 Division by zero");

// A wholesale line of product 101: 2 strips at 100.00, MRP 120.00, GST.
SalesLine baseLine()
{
    // Product 101 and unit 2 must agree with the rows that generalRate and partyRate write, or the
    // MRP tests find no rate. The amount is 2 x 100 = 200. Tax rates, discounts and the purchase
    // rate are not set here, so a case that needs them has to list them.
    SalesLine l = EmptyLine(1);
    l.productId = 101;
    l.unitId = 2;
    for (auto [col, v] :
         Cells{{ColQty, 2}, {ColRate, 100}, {ColActualRate, 100}, {ColAmount, 200}, {ColMrp, 120}, {ColTaxId, 4}})
        SetCell(l, col, v);
    return l;
}

using BatchLines::Num;

// The plain situation that the cases vary: tax in the lines (iTaxPos 2), reckoned on the rate
// (iMRPRate 2), and no add-on for free goods. An intDecRate of 0 still rounds rates to two
// decimals, so 123.456 becomes 123.46.
Settings baseSettings()
{
    Settings s;
    s.iTaxPos = 2;
    s.iMRPRate = 2;
    s.intDecRate = 0;
    s.intAddOthOpt = 0;
    // "1" lets a rate below the purchase rate pass; "0" refuses it.
    s.strCtrlSalRate = QStringLiteral("1");
    return s;
}

// --- the line arithmetic of every cell, without the databases

struct Case {
    // The rows of kCases fill this struct by position. A new field belongs at the end with a
    // default value; put anywhere else, it would shift the values of the existing rows. The name
    // also becomes the GoogleTest name, so it must be unique and made of letters and digits.
    const char* name;
    int col;
    // What the user typed, as text; parsing and rounding it is part of what is tested.
    const char* text;
    Cells line;  // cells set on the base line
    // Whether the text is taken. A value that is dropped, such as an IGST value on a line without
    // a rate, still counts as accepted, but without a recomputation.
    bool accepted = true;
    bool recompute = true;
    // The cells to compare afterwards. A column that is not listed is not checked, so a case meant
    // to prove that a cell stays as it was must name that cell.
    Cells expect;
    // The messages returned in the Result, in order. They are not the boxes that rec records; the
    // cases of this table expect none of those.
    Boxes boxes = {};
    int kind = KindWholesale;
    // 2 puts the tax in the lines, 1 in the footer. With the footer, typing a rate, an amount or a
    // discount clears the tax value of the line.
    int taxPos = 2;
    // 2 reckons the tax on the rate, 1 on the MRP. On the MRP the actual rate stays equal to the
    // rate even for tax type 6, which otherwise has the tax taken out of it.
    int taxOnWhat = 2;
    // With 2 the tax on free goods is charged as an add-on: 2 free at 50 with 6% give 6, and the
    // total is 50 + 3 + 6 = 59. With the tax in the footer the add-on is cleared to 0.
    int addOthOpt = 0;
    int decRate = 0;
    // With "0" a rate under the purchase rate is refused, yet the typed rate stays in the cell
    // while the amount and the actual rate keep their old values. A rate equal to the purchase
    // rate passes, and a line without a purchase rate is not controlled.
    const char* ctrlSalRate = "1";
    FooterTax footer = {};
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

// Tax type 6 at 12% with a footer value of 0: a rate of 112 holds an actual rate of 112 / 1.12 =
// 100, and a rate of 100 holds 89.29.
const FooterTax kFooter6{6, 12, 0, 1};

// Wholesale: 10% of 200 is 20, 6% tax on the remaining 180 is 10.80, total 190.80. Retail prices
// hold the tax, which is taken out as the second discount and put back as tax: 6 / 106 = 5.66%,
// 11.32 of 200, total again 200. Tax type 6 at 12%: 100 / 1.12 = 89.29, amount 178.58, tax 21.43,
// total 200.01; the extra 0.01 comes from rounding the rate before multiplying and is expected.
const Case kCases[] = {
    // discounts
    {"DiscRateOnAWholesaleBill",
     ColDiscRate,
     "10",
     {{ColTaxRate, 6}},
     true,
     true,
     {{ColDiscRate, 10}, {ColDiscVal, 20}, {ColDisc2Val, 0}, {ColTaxVal, 10.8}, {ColTotAmount, 190.8}}},
    {"DiscRateOnARetailBillTakesTheTaxOut",
     ColDiscRate,
     "0",
     {{ColTaxRate, 6}},
     true,
     true,
     {{ColDiscVal, 0}, {ColDisc2Rate, 5.66}, {ColDisc2Val, 11.32}, {ColTaxVal, 11.32}, {ColTotAmount, 200}},
     {},
     KindRetail},
    {"DiscValGivesTheRate",
     ColDiscVal,
     "20",
     {{ColTaxRate, 6}},
     true,
     true,
     {{ColDiscRate, 10}, {ColDiscVal, 20}, {ColTaxVal, 10.8}, {ColTotAmount, 190.8}}},
    {"DiscValOnARetailBillRecomputesTheSecondDiscount",
     ColDiscVal,
     "20",
     {{ColTaxRate, 6}},
     true,
     true,
     {{ColDiscRate, 10}, {ColDisc2Rate, 5.66}, {ColDisc2Val, 10.19}, {ColTaxVal, 10.19}, {ColTotAmount, 180}},
     {},
     KindRetail},
    {"DiscValOnALineWithoutAmountKeepsTheRate",
     ColDiscVal,
     "5",
     {{ColActualRate, 0}, {ColAmount, 0}, {ColDiscRate, 3}},
     true,
     true,
     {{ColDiscRate, 3}, {ColDiscVal, 5}},
     {{kDivByZero, QStringLiteral("Inforamtion Message")}}},
    {"DiscRate2OnTheAmountLeftAfterTheFirst",
     ColDisc2Rate,
     "5",
     {{ColDiscRate, 10}, {ColDiscVal, 20}, {ColTaxRate, 6}},
     true,
     true,
     {{ColDisc2Rate, 5}, {ColDisc2Val, 9}, {ColTaxVal, 10.26}, {ColTotAmount, 181.26}}},
    {"DiscVal2PutsThreeTaxesInTheTotal",
     ColDisc2Val,
     "10",
     {{ColQty, 1}, {ColAmount, 100}, {ColTaxRate, 6}, {ColSgstRate, 6}, {ColSgstVal, 6}},
     true,
     true,
     {{ColDisc2Rate, 10}, {ColDisc2Val, 10}, {ColTaxVal, 5.4}, {ColTotAmount, 101.4}}},
    {"DiscVal2WhenTheFirstTookTheAmountKeepsTheRate",
     ColDisc2Val,
     "5",
     {{ColDiscVal, 200}, {ColDisc2Rate, 4}},
     true,
     true,
     {{ColDisc2Rate, 4}, {ColDisc2Val, 5}},
     {{kDivByZero, QStringLiteral("Inforamtion Message")}}},
    {"AddOnFreeGoodsFromADiscount",
     ColDiscRate,
     "0",
     {{ColQty, 1}, {ColFreeQty, 2}, {ColRate, 50}, {ColActualRate, 50}, {ColAmount, 50}, {ColTaxRate, 6}},
     true,
     true,
     {{ColAddOnFG, 6}, {ColTaxVal, 3}, {ColTotAmount, 59}},
     {},
     KindWholesale,
     2,
     2,
     2},
    {"FooterTaxStillClearsTheLineTaxOnADiscount",
     ColDiscRate,
     "0",
     {{ColFreeQty, 1}, {ColTaxVal, 5}, {ColAddOnFG, 3}},
     true,
     true,
     {{ColTaxVal, 0}, {ColAddOnFG, 0}, {ColTotAmount, 200}},
     {},
     KindWholesale,
     1,
     2,
     2},
    {"ADiscountOnAWholesaleBillLeavesTheSecondDiscount",
     ColDiscRate,
     "0",
     {{ColTaxRate, 6}, {ColDisc2Rate, 2}, {ColDisc2Val, 4}},
     true,
     true,
     {{ColDisc2Rate, 2}, {ColDisc2Val, 4}}},
    {"DiscRateTypedWithDecimalsKeepsTwo",
     ColDiscRate,
     "12.345",
     {},
     true,
     true,
     {{ColDiscRate, 12.35}, {ColDiscVal, 24.69}}},
    // add-on free goods and MRP refusals
    {"AddOnFreeGoodsBelowZeroIsRefused", ColAddOnFG, "-1", {{ColAddOnFG, 2}}, false, false, {{ColAddOnFG, 2}}},
    {"AddOnFreeGoodsEntersTheTotal",
     ColAddOnFG,
     "7.5",
     {{ColTaxRate, 6}, {ColTaxVal, 12}},
     true,
     true,
     {{ColAddOnFG, 7.5}, {ColTotAmount, 219.5}}},
    {"MrpOfZeroIsRefused", ColMrp, "0", {}, false, false, {{ColMrp, 120}}},
    {"NegativeMrpIsRefused", ColMrp, "-5", {}, false, false, {{ColMrp, 120}, {ColRate, 100}}},
    {"MrpWithoutARateSystemKeepsTheRate", ColMrp, "130", {}, true, true, {{ColMrp, 130}, {ColRate, 100}}},
    // tax cells
    {"CgstRateOnTheRate",
     ColTaxRate,
     "12",
     {},
     true,
     true,
     {{ColActualRate, 100}, {ColTaxVal, 24}, {ColAmount, 200}, {ColTotAmount, 224}}},
    {"CgstRateOnATaxIncludedLine",
     ColTaxRate,
     "12",
     {{ColTaxId, 6}, {ColDiscRate, 5}, {ColDiscVal, 10}},
     true,
     true,
     {{ColDiscRate, 0},
      {ColDiscVal, 0},
      {ColActualRate, 89.29},
      {ColAmount, 178.58},
      {ColTaxVal, 21.43},
      {ColTotAmount, 200.01}}},
    {"CgstValueGivesTheRateBack",
     ColTaxVal,
     "12",
     {{ColQty, 1}, {ColAmount, 100}},
     true,
     true,
     {{ColTaxRate, 12}, {ColActualRate, 100}, {ColAmount, 100}, {ColTotAmount, 112}}},
    {"SgstValueGivesTheRateBack",
     ColSgstVal,
     "6",
     {{ColQty, 1}, {ColAmount, 100}, {ColSgstRate, 9}},
     true,
     true,
     {{ColSgstRate, 6}, {ColSgstVal, 6}, {ColActualRate, 100}}},
    {"SgstValueWithoutARateIsDropped",
     ColSgstVal,
     "6",
     {{ColSgstVal, 3}, {ColTotAmount, 210}},
     true,
     false,
     {{ColSgstVal, 0}, {ColSgstRate, 0}, {ColTotAmount, 210}}},
    {"IgstValueWithoutARateIsDropped", ColIgstVal, "6", {}, true, false, {{ColIgstVal, 0}}},
    {"CessValueOnALineWithoutCessIsDropped",
     ColCessVal,
     "4",
     {{ColCessRate, 5}},
     true,
     false,
     {{ColCessVal, 0}, {ColCessRate, 5}}},
    {"CessValueGivesTheRateBack",
     ColCessVal,
     "5",
     {{ColQty, 1}, {ColAmount, 100}, {ColCessVal, 2}},
     true,
     true,
     {{ColCessRate, 5}, {ColCessVal, 5}}},
    {"NegativeTaxValueIsRefused", ColTaxVal, "-2", {{ColTaxVal, 4}}, false, false, {{ColTaxVal, 4}}},
    {"NegativeIgstRateIsRefused",
     ColIgstRate,
     "-5",
     {{ColIgstRate, 2}},
     false,
     false,
     {{ColIgstRate, 2}},
     {{QStringLiteral("Please enter positive value."), QStringLiteral("Information message")}}},
    {"NegativeCessRateIsRefused",
     ColCessRate,
     "-1",
     {},
     false,
     false,
     {},
     {{QStringLiteral("Please enter positive value."), QStringLiteral("Information message")}}},
    {"IgstRateOfZero", ColIgstRate, "0", {{ColIgstRate, 5}}, true, true, {{ColIgstRate, 0}}},
    {"CessRateOnlyStoresTheRate",
     ColCessRate,
     "1.255",
     {{ColTotAmount, 210}},
     true,
     true,
     {{ColCessRate, 1.26}, {ColCessVal, 0}, {ColTotAmount, 210}}},
    {"NegativeCgstRateIsTaken",
     ColTaxRate,
     "-5",
     {{ColTaxVal, 9}},
     true,
     true,
     {{ColTaxRate, -5}, {ColTaxVal, 0}, {ColTotAmount, 200}}},
    {"SgstRateOnARetailBillTakesThreeTaxesOut",
     ColSgstRate,
     "6",
     {{ColTaxRate, 6}},
     true,
     true,
     {{ColDisc2Rate, 10.714},
      {ColDisc2Val, 21.43},
      {ColTaxVal, 10.71},
      {ColSgstVal, 10.71},
      {ColIgstVal, 0},
      {ColTotAmount, 199.99}},
     {},
     KindRetail},
    {"TaxOnMrpKeepsTheActualRateAtTheRate",
     ColTaxRate,
     "12",
     {{ColQty, 1}, {ColRate, 90}, {ColActualRate, 80}, {ColMrp, 100}, {ColTaxId, 6}},
     true,
     true,
     {{ColActualRate, 90}, {ColTaxVal, 10.71}, {ColAmount, 90}, {ColTotAmount, 90}},
     {},
     KindWholesale,
     2,
     1},
    {"FooterTaxIncludedComesOutOfTheRateInTheCgstCell",
     ColTaxRate,
     "5",
     {{ColQty, 1}, {ColAmount, 100}, {ColTaxVal, 7}, {ColDiscRate, 2}, {ColDiscVal, 2}},
     true,
     true,
     {{ColActualRate, 89.29}, {ColAmount, 89.29}, {ColTaxVal, 7}, {ColDiscVal, 0}, {ColTotAmount, 89.29}},
     {},
     KindWholesale,
     1,
     2,
     0,
     0,
     "1",
     kFooter6},
    {"FooterTaxIncludedStaysInTheRateInTheSgstCell",
     ColSgstRate,
     "5",
     {{ColQty, 1}, {ColActualRate, 89}},
     true,
     true,
     {{ColActualRate, 100}, {ColAmount, 100}},
     {},
     KindWholesale,
     1,
     2,
     0,
     0,
     "1",
     kFooter6},
    {"FooterTaxIncludedInTheCgstValueCell",
     ColTaxVal,
     "5",
     {{ColQty, 1}},
     true,
     true,
     {{ColActualRate, 89.29}, {ColAmount, 89.29}, {ColTaxRate, 0}},
     {},
     KindWholesale,
     1,
     2,
     0,
     0,
     "1",
     kFooter6},
    {"TaxValueOnAnMrpLine",
     ColTaxVal,
     "10",
     {{ColQty, 1}, {ColRate, 90}, {ColMrp, 100}},
     true,
     true,
     {{ColTaxRate, 10}, {ColActualRate, 90}},
     {},
     KindWholesale,
     2,
     1},
    // rate and amount
    {"RateBelowThePurchaseRateIsRefused",
     ColRate,
     "99.99",
     {{ColRate, 110}, {ColAmount, 220}, {ColPurRate, 100}},
     false,
     false,
     {{ColRate, 99.99}, {ColAmount, 220}, {ColActualRate, 100}},
     {{QStringLiteral("You are selling rate is less than purchase rate Rs. 100.00"),
       QStringLiteral("Control message")}},
     KindWholesale,
     2,
     2,
     0,
     0,
     "0"},
    {"RateEqualToThePurchaseRatePasses",
     ColRate,
     "100",
     {{ColPurRate, 100}},
     true,
     true,
     {{ColRate, 100}},
     {},
     KindWholesale,
     2,
     2,
     0,
     0,
     "0"},
    {"RateBelowThePurchaseRateWithoutTheControl",
     ColRate,
     "50",
     {{ColPurRate, 100}},
     true,
     true,
     {{ColRate, 50}, {ColActualRate, 50}, {ColAmount, 100}, {ColProfit, -100}}},
    {"RateWithoutAPurchaseRateIsNotControlled",
     ColRate,
     "1",
     {},
     true,
     true,
     {{ColRate, 1}},
     {},
     KindWholesale,
     2,
     2,
     0,
     0,
     "0"},
    {"RateOfZeroIsRefused", ColRate, "0", {}, false, false, {{ColRate, 100}}},
    {"NegativeRateIsRefused", ColRate, "-3", {}, false, false, {{ColRate, 100}}},
    {"AmountOfZeroIsRefused", ColAmount, "0", {}, false, false, {{ColAmount, 200}}},
    {"RateOfATaxIncludedLine",
     ColRate,
     "112",
     {{ColQty, 1}, {ColTaxId, 6}, {ColTaxRate, 12}},
     true,
     true,
     {{ColRate, 112}, {ColActualRate, 100}, {ColAmount, 100}, {ColTaxVal, 12}, {ColTotAmount, 112}},
     {},
     KindWholesale,
     2,
     2,
     0,
     3},
    {"AmountOfATaxIncludedLineGivesTheRateWithTax",
     ColAmount,
     "100",
     {{ColQty, 1}, {ColTaxId, 6}, {ColTaxRate, 12}},
     true,
     true,
     {{ColActualRate, 100}, {ColTaxVal, 12}, {ColRate, 112}, {ColAmount, 100}, {ColTotAmount, 112}}},
    {"RateOnAnMrpLineIsTheActualRate",
     ColRate,
     "123.456",
     {{ColQty, 1}, {ColTaxId, 6}, {ColTaxRate, 12}, {ColMrp, 150}},
     true,
     true,
     {{ColRate, 123.46}, {ColActualRate, 123.46}, {ColTaxVal, 16.07}, {ColAmount, 123.46}},
     {},
     KindWholesale,
     2,
     1},
    {"RateWithFooterTaxClearsTheLineTax",
     ColRate,
     "100",
     {{ColTaxRate, 5}, {ColTaxVal, 10}},
     true,
     true,
     {{ColTaxRate, 0}, {ColTaxVal, 0}, {ColTotAmount, 200}},
     {},
     KindWholesale,
     1},
    {"AmountWithFooterTaxClearsTheLineTax",
     ColAmount,
     "150",
     {{ColTaxRate, 5}, {ColTaxVal, 10}},
     true,
     true,
     {{ColTaxRate, 0}, {ColTaxVal, 0}, {ColActualRate, 75}, {ColRate, 75}, {ColTotAmount, 150}},
     {},
     KindWholesale,
     1},
    {"RateWithAFooterTaxIncluded",
     ColRate,
     "112",
     {{ColQty, 1}},
     true,
     true,
     {{ColActualRate, 100}, {ColAmount, 100}, {ColTaxRate, 0}},
     {},
     KindWholesale,
     1,
     2,
     0,
     0,
     "1",
     kFooter6},
    {"AmountWithAFooterTaxIncludedAddsTheFooterValue",
     ColAmount,
     "100",
     {{ColQty, 1}},
     true,
     true,
     {{ColRate, 112}, {ColActualRate, 100}},
     {},
     KindWholesale,
     1,
     2,
     0,
     0,
     "1",
     FooterTax{6, 12, 12, 1}},
    {"RateOnARetailBillRecomputesBothDiscounts",
     ColRate,
     "100",
     {{ColTaxRate, 6}, {ColDiscRate, 10}},
     true,
     true,
     {{ColDiscVal, 20}, {ColDisc2Rate, 5.66}, {ColDisc2Val, 10.19}, {ColTaxVal, 10.19}, {ColTotAmount, 180}},
     {},
     KindRetail},
    {"ProfitOfARate",
     ColRate,
     "120",
     {{ColQty, 3}, {ColPurRate, 100}},
     true,
     true,
     {{ColProfit, 60}, {ColAmount, 360}}},
    {"ProfitOfAnAmount",
     ColAmount,
     "360",
     {{ColQty, 3}, {ColPurRate, 100}},
     true,
     true,
     {{ColActualRate, 120}, {ColRate, 120}, {ColProfit, 60}}},
    {"RateKeepsTheRateDecimals",
     ColRate,
     "12.3456",
     {},
     true,
     true,
     {{ColRate, 12.346}, {ColActualRate, 12.346}},
     {},
     KindWholesale,
     2,
     2,
     0,
     3},
    // columns without a validator
    {"AddOtherIsOnlyStored",
     ColAddOther,
     "12.345",
     {{ColTotAmount, 210}},
     true,
     false,
     {{ColAddOther, 12.35}, {ColTotAmount, 210}}},
};

// Runs once for each row of kCases. rec records any question put to the message service, so that
// the test can show that these cells ask none.
class LineCellTest : public ::testing::TestWithParam<Case> {
protected:
    AppState st;
    MessageRecorder rec;
};

TEST_P(LineCellTest, WritesTheLine)
{
    const Case& k = GetParam();
    // The settings are completed before the Context is built from them. A test that changes one
    // later has to do it through c.settings.
    Settings s = baseSettings();
    s.iTaxPos = k.taxPos;
    s.iMRPRate = k.taxOnWhat;
    s.intAddOthOpt = k.addOthOpt;
    s.intDecRate = k.decRate;
    s.strCtrlSalRate = QString::fromLatin1(k.ctrlSalRate);
    Context c(st, s, k.kind);
    c.footer = k.footer;
    // Takes the place of the unit conversion, which would need the product tables. It ignores the
    // units and only rounds, so the profit cases work directly with the purchase rate: (120 - 100)
    // x 3 = 60.
    c.services.convertRate = [](long long, int, int, double rate, int dec) { return LibFun01::RoundAmount(rate, dec); };
    // The empty second line is there as a witness: its total must still have no value at the end.
    QList<SalesLine> lines{baseLine(), EmptyLine(2)};
    // The cells of the row go over the base line and form the state before typing. The typed text
    // itself is not set here; it reaches the line through Validate alone.
    for (auto [col, v] : k.line)
        SetCell(lines[0], col, v);

    const Result r = Validate(c, lines, 0, k.col, QString::fromLatin1(k.text));

    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.accepted, k.accepted);
    EXPECT_EQ(r.recompute, k.recompute);
    // A refused text keeps the user in the editor. Of the accepted ones only the rate cell moves
    // on to the start of the next line; the others in this table leave the cursor where it is.
    EXPECT_EQ(r.cursor, !k.accepted ? Cursor::Editor : k.col == ColRate ? Cursor::NextLineStart : Cursor::Stay);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so a value that was left
    // unrounded fails here: 24.69 passes, 24.691 does not.
    for (auto [col, v] : k.expect)
        EXPECT_DOUBLE_EQ(Num(lines[0], col), v) << "column " << col;
    // ASSERT, because the loop below indexes the returned messages by the number of expected ones.
    ASSERT_EQ(r.messages.size(), qsizetype(k.boxes.size()));
    for (size_t i = 0; i < k.boxes.size(); ++i) {
        EXPECT_EQ(r.messages[i].text, k.boxes[i].first);
        EXPECT_EQ(r.messages[i].title, k.boxes[i].second);
        EXPECT_EQ(r.messages[i].icon, Msg::Icon::Information);
    }
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(!lines[1].totAmount.has_value()) << "only the current line changes";
}

// Takes the test names from the rows, so that a single case can be run by its name. GoogleTest
// rejects names that repeat or hold characters other than letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, LineCellTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Cases that need more than one typed value or look at something other than the figures of the
// line. Members are initialized in the order of declaration, and c is built from st, so st has to
// stay above it.
class LineCellEditTest : public ::testing::Test {
protected:
    AppState st;
    MessageRecorder rec;
    Context c{st, baseSettings(), KindWholesale};
    QList<SalesLine> lines{baseLine(), EmptyLine(2)};
};

TEST_F(LineCellEditTest, AnEmptyEditorRecomputesFromZeroThenClearsTheCell)
{
    lines[0].discRate = 10;
    lines[0].discVal = 20;
    // A null text counts as 0 while the line is recomputed: the discount of 20 goes to 0 and the
    // total back to 2 x 100 = 200. Only after that is the cell itself emptied, which is why
    // discRate has no value at all while discVal reads 0.
    const Result r = Validate(c, lines, 0, ColDiscRate, QString());
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.recompute);
    EXPECT_EQ(r.cursor, Cursor::Stay);
    EXPECT_TRUE(!lines[0].discRate.has_value());
    EXPECT_DOUBLE_EQ(lines[0].discVal.value_or(0), 0);
    EXPECT_DOUBLE_EQ(lines[0].totAmount.value_or(0), 200);
}

// A typed "0" is refused in the MRP cell and keeps the 120, but an empty editor is a way to clear
// the cell: it is accepted, the MRP loses its value and no recomputation is asked for.
TEST_F(LineCellEditTest, AnEmptyEditorClearsARefusedCellWithoutRecomputing)
{
    const Result r = Validate(c, lines, 0, ColMrp, QString());
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(r.recompute);
    EXPECT_TRUE(!lines[0].mrp.has_value());
}

TEST_F(LineCellEditTest, ColumnsOfOtherEditorsAreNotHandled)
{
    // A copy of the whole line, so that the comparison after the loop covers every field that
    // SalesLine compares and not just the column that was tried.
    const SalesLine before = lines[0];
    for (int col : {int(ColSr), int(ColCode), int(ColName), int(ColExpiry), int(ColUnit), int(ColTaxType)}) {
        EXPECT_FALSE(Handles(col)) << col;
        const Result r = Validate(c, lines, 0, col, QStringLiteral("5"));
        // For a column it does not handle, Validate also reports accepted as false. A caller must
        // therefore look at handled first, or it would take the answer for a refusal.
        EXPECT_FALSE(r.handled) << col;
        EXPECT_FALSE(r.accepted) << col;
    }
    EXPECT_EQ(lines[0], before);
    EXPECT_TRUE(Handles(ColHsn));
    EXPECT_TRUE(Handles(ColQty));
}

// Batch and pack are stored exactly as typed: no change to upper case, and no attempt to read the
// leading 10 of the pack as a number.
TEST_F(LineCellEditTest, TextColumnsKeepTheirText)
{
    EXPECT_TRUE(Validate(c, lines, 0, ColBatch, QStringLiteral("b-07")).accepted);
    EXPECT_EQ(lines[0].batch, QStringLiteral("b-07"));
    EXPECT_TRUE(Validate(c, lines, 0, ColPack, QStringLiteral("10's")).accepted);
    EXPECT_EQ(lines[0].pack, QStringLiteral("10's"));
}

// Besides the line, Validate writes netRate and netPct into the Context. For a rate of 100 with
// 12% tax both are 100 / 1.12 = 89.2857..., kept unrounded, while the line gets the second
// discount to three decimals: 100 - 89.286 = 10.714. The Result is not needed here.
TEST_F(LineCellEditTest, TheRetailSecondDiscountLeavesItsWorkingRates)
{
    Context retail(st, baseSettings(), KindRetail);
    retail.services = c.services;
    lines[0].taxRate = 12;
    Validate(retail, lines, 0, ColDiscRate, QStringLiteral("0"));
    EXPECT_NEAR(retail.netRate, 100 / 1.12, 1e-9);
    EXPECT_NEAR(retail.netPct, 100 / 1.12, 1e-9);
    EXPECT_DOUBLE_EQ(lines[0].disc2Rate.value_or(0), 10.714);
}

// The first discount of 200 takes the whole amount of 2 x 100, so the second has nothing left to
// be a percentage of. Typing in the add-on cell of a retail bill also reworks the second discount,
// which brings up the message; the 3% stays and the entry is accepted.
TEST_F(LineCellEditTest, ARateUsedUpByTheFirstDiscountKeepsTheSecond)
{
    Context retail(st, baseSettings(), KindRetail);
    lines[0].taxRate = 6;
    lines[0].discVal = 200;
    lines[0].disc2Rate = 3;
    const Result r = Validate(retail, lines, 0, ColAddOnFG, QStringLiteral("0"));
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.recompute);
    EXPECT_DOUBLE_EQ(lines[0].disc2Rate.value_or(0), 3);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, kDivByZero);
}

// --- cells that read or write the databases

class LineValidatorsTest : public SalesFixture {
protected:
    // Fixed, so that rate rows can be placed before and after it. A rate dated later than the bill
    // must not be picked.
    const QDate billDate{2026, 6, 15};

    // rateSys decides where the MRP cell looks up a new rate, and partyType which rate of a
    // general row it takes. The party can still be replaced on the returned Context before
    // validating.
    Context context(int kind, const QString& rateSys, int partyType = 2)
    {
        Settings s = baseSettings();
        s.strRateSys = rateSys;
        Context c(st(), s, kind);
        c.docDate = billDate;
        c.partyId = rama;
        c.partyType = partyType;
        return c;
    }

    // The HSN code of a product is kept in the column PrdIdMark. It is queried anew on each call,
    // so the tests see what was stored and not what the line holds. A null reads as an empty text.
    QString masterHsn(long long prdId = 101)
    {
        return mst().value(QStringLiteral("SELECT PrdIdMark FROM PrdMst WHERE PrdId = ?"), {prdId}).toString();
    }
    // Writes the starting code directly, past the HSN cell and its question.
    void setMasterHsn(const QString& code, long long prdId = 101)
    {
        mst().execute(QStringLiteral("UPDATE PrdMst SET PrdIdMark = ? WHERE PrdId = ?"), {code, prdId});
    }

    // A rate row of type "1" with account 0, so it belongs to no single party. Mind the order of
    // the arguments: purchase, sale, A, MRP. Rate system "9" picks among these four by the party
    // type.
    void generalRate(const QDate& date, double pur, double sal, double rateA, double mrp)
    {
        TestPartyRate(st())
            .id(nextRateId())
            .prdId(101)
            .unitId(2)
            .rateType(QStringLiteral("1"))
            .date(date)
            .actId(0)
            .purRate(pur)
            .salRate(sal)
            .mrp(mrp)
            .rateA(rateA)
            .defType(QStringLiteral("1"))
            .insert();
    }
    // A rate row of type "2" for one party. Only the sale rate is filled; purchase rate, rate A
    // and MRP are 0, so taking one of those by mistake would show up as 0.
    void partyRate(long long party, const QDate& date, double sal)
    {
        TestPartyRate(st())
            .id(nextRateId())
            .prdId(101)
            .unitId(2)
            .rateType(QStringLiteral("2"))
            .date(date)
            .actId(party)
            .purRate(0)
            .salRate(sal)
            .mrp(0)
            .rateA(0)
            .defType(QStringLiteral("1"))
            .insert();
    }
    // One above the highest id in use; on an empty table max is null, which converts to 0 and
    // gives 1. The row has to be inserted before the next call, or the same id comes back.
    long long nextRateId()
    {
        return mst().value(QStringLiteral("SELECT max(PrtyWRateId) FROM PrtyWRate")).toLongLong() + 1;
    }

    // Always works on the first line. The Context is passed by reference because Validate may also
    // write its working rates into it.
    Result validate(Context& c, int col, const QString& text) { return Validate(c, lines, 0, col, text); }

    QList<SalesLine> lines{baseLine(), EmptyLine(2)};
};

// The HSN cell against the product master: master code, typed text, the
// answer given, what the master and the cell hold after.
struct HsnCase {
    // Shown by SCOPED_TRACE when a check fails, since all cases run inside one test.
    const char* name;
    const char* master;
    const char* typed;
    int answer;            // 0 no question expected
    const char* question;  // expected question text
    const char* title;     // nullptr: the application's name
    // False only after the answer No; the cell keeps the typed code even then.
    bool accepted;
    const char* masterAfter;
    // The cell holds the typed text without its outer blanks but in its own case, whereas the
    // master stores upper case: "ab13" in the cell, "AB13" in the master.
    const char* cellAfter;
};

// A question comes up only when the typed code differs from the master after trimming and without
// regard to case. Blanks count as a wish to empty the master code and get a question with a title
// of their own, unless the master has no code either.
const HsnCase kHsnCases[] = {
    {"SameCode", "3004", "3004", 0, "", "", true, "3004", "3004"},
    {"SameCodeWithBlanks", "3004", "  3004 ", 0, "", "", true, "3004", "3004"},
    {"SameCodeInAnotherCase", "AB12", "ab12", 0, "", "", true, "AB12", "ab12"},
    {"NewCodeStoredInUpperCase", "AB12", "ab13", Msg::Yes,
     "The HSN code you entered is = (ab13) and the HSN code stored in master is = (AB12).\rDo you want to store "
     "this new code in master?",
     nullptr, true, "AB13", "ab13"},
    {"NewCodeRefused", "AB12", "ab13", Msg::No,
     "The HSN code you entered is = (ab13) and the HSN code stored in master is = (AB12).\rDo you want to store "
     "this new code in master?",
     nullptr, false, "AB12", "ab13"},
    {"CodeForAProductWithoutOne", "", "3004", Msg::Yes,
     "The HSN code you entered is = (3004) and the HSN code stored in master is = ().\rDo you want to store this "
     "new code in master?",
     nullptr, true, "3004", "3004"},
    {"BlanksEmptyTheMasterCode", "3004", "   ", Msg::Yes, "Do you want to store HSN code = () in product master?",
     "Confirmation message", true, "", ""},
    {"BlanksRefused", "3004", "   ", Msg::No, "Do you want to store HSN code = () in product master?",
     "Confirmation message", false, "3004", ""},
    {"BlanksWithoutAMasterCode", "", " ", 0, "", "", true, "", ""},
};

TEST_P(LineValidatorsTest, HsnCodes)
{
    for (const HsnCase& k : kHsnCases) {
        SCOPED_TRACE(k.name);
        // All cases share one database and one line, so the master code, the cell and the recorder
        // are set back before each of them.
        setMasterHsn(QString::fromLatin1(k.master));
        lines[0].hsn = QStringLiteral("old");
        rec.clear();
        // An answer is queued only where a question is expected; the other cases must finish
        // without asking.
        if (k.answer)
            rec.answers.push_back(Msg::Button(k.answer));
        Context c = context(KindWholesale, QStringLiteral("0"));
        const Result r = validate(c, ColHsn, QString::fromLatin1(k.typed));

        EXPECT_EQ(r.accepted, k.accepted);
        EXPECT_FALSE(r.recompute);
        // After No the cursor stays in the editor, so that the user can correct the code.
        EXPECT_EQ(r.cursor, k.accepted ? Cursor::Stay : Cursor::Editor);
        EXPECT_EQ(masterHsn(), QString::fromLatin1(k.masterAfter));
        EXPECT_EQ(lines[0].hsn, QString::fromLatin1(k.cellAfter));
        // Without a question there must be neither a box nor a message, and the checks of the
        // question below do not apply.
        if (!k.answer) {
            EXPECT_TRUE(rec.boxes.empty());
            EXPECT_TRUE(r.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(rec.boxes.size(), 1u);
        const Msg::Box& q = rec.boxes[0];
        EXPECT_EQ(q.text, QString::fromLatin1(k.question));
        EXPECT_EQ(q.title, !k.title ? QCoreApplication::applicationName() : QString::fromLatin1(k.title));
        EXPECT_EQ(q.icon, Msg::Icon::Question);
        EXPECT_EQ(q.buttons, Msg::Yes | Msg::No);
        // The default button is No, so confirming without reading leaves the product master as it
        // is.
        EXPECT_EQ(q.defaultButton, Msg::No);
        if (k.answer == Msg::Yes) {
            // The success message belongs to the stored code only; after No nothing more is shown.
            ASSERT_EQ(r.messages.size(), 1);
            EXPECT_EQ(r.messages[0].text, QStringLiteral("Successfully stored new HSN code in product master."));
            EXPECT_EQ(r.messages[0].title, QStringLiteral("Information message"));
        } else {
            EXPECT_TRUE(r.messages.isEmpty());
        }
    }
}

TEST_P(LineValidatorsTest, AnEmptyHsnEditorLeavesTheMasterAlone)
{
    lines[0].hsn = QStringLiteral("3004");
    Context c = context(KindWholesale, QStringLiteral("0"));
    // The null text of an empty editor is not the same as typed blanks: blanks ask whether to
    // empty the master code, while the empty editor just clears the cell and neither asks nor
    // writes.
    const Result r = validate(c, ColHsn, QString());
    EXPECT_TRUE(r.accepted);
    EXPECT_FALSE(r.recompute);
    EXPECT_TRUE(CellText(lines[0], ColHsn).isEmpty());
    EXPECT_EQ(masterHsn(), QStringLiteral("3004"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(LineValidatorsTest, AFailedHsnUpdateIsShownAndTheCodeAccepted)
{
    // A trigger that raises an error makes the UPDATE of the product master fail while reading
    // still works. PostgreSQL needs a function for the trigger to call; SQLite can raise the error
    // in the trigger body.
    if (mst().isServer()) {
        mst().execRaw(QStringLiteral("CREATE FUNCTION deny_prd() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                     "'product master is locked'; END $$ LANGUAGE plpgsql"));
        mst().execRaw(QStringLiteral("CREATE TRIGGER deny_prd BEFORE UPDATE ON PrdMst FOR EACH ROW EXECUTE "
                                     "FUNCTION deny_prd()"));
    } else {
        mst().execRaw(QStringLiteral("CREATE TRIGGER deny_prd BEFORE UPDATE ON PrdMst BEGIN SELECT "
                                     "RAISE(ABORT, 'product master is locked'); END"));
    }
    // The update is tried only after a Yes, so without this answer the trigger would never fire.
    rec.answers.push_back(Msg::Yes);
    Context c = context(KindWholesale, QStringLiteral("0"));
    const Result r = validate(c, ColHsn, QStringLiteral("3005"));
    EXPECT_TRUE(r.accepted);
    // The old code is still there, yet the entry counts as accepted. On PostgreSQL a failed
    // statement inside an open transaction blocks further queries until a rollback, so this read
    // also needs the failure to leave the connection usable.
    EXPECT_EQ(masterHsn(), QStringLiteral("3004"));
    ASSERT_EQ(r.messages.size(), 1);
    // The text of the database error stands between a fixed beginning and a fixed end, so only the
    // parts are compared; the wording around the error differs between the two databases.
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("(Validating 4th Part) ")))
        << r.messages[0].text.toStdString();
    EXPECT_TRUE(r.messages[0].text.contains(QStringLiteral("product master is locked")));
    EXPECT_TRUE(r.messages[0].text.endsWith(QStringLiteral(" ValidHSN")));
    EXPECT_EQ(r.messages[0].title, QStringLiteral("Information message"));
}

// The MRP cell re-picks the rate by the rate system.
TEST_P(LineValidatorsTest, MrpRepicksTheRateByTheRateSystem)
{
    // Every rate in these rows has a value of its own, so the result tells both the row and the
    // column it came from.
    generalRate(QDate(2026, 5, 1), 30, 45, 41, 60);
    generalRate(QDate(2026, 7, 1), 31, 46, 42, 61);  // after the bill
    partyRate(rama, QDate(2026, 6, 1), 48.5);
    // The group rate must be filed under the party's own group to be found, so the group id is
    // read from the account and not assumed.
    const long long grp =
        mst().value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {rama}).toLongLong();
    TestGroupRate(st())
        .id(1)
        .date(QDate(2026, 6, 1))
        .grpId(grp)
        .prdId(101)
        .disc1(0)
        .disc2(0)
        .mrp(70)
        .stkRate(44.25)
        .retailRate(50)
        .taxType(4)
        .taxRate(12)
        .purRate(35)
        .insert();
    struct RateCase {
        const char* sys;
        int partyType;
        long long party;
        double rate;
    };
    // System "9" takes purchase, sale, A or MRP rate for party types 1 to 4. "A" takes the party's
    // own rate and gives 0 for a party without one, not the old rate. "C" takes the stkRate of the
    // group, 44.25, and "0" looks nothing up and leaves 100.
    const RateCase cases[] = {
        {"9", 1, rama, 30},   {"9", 2, rama, 45}, {"9", 3, rama, 41},    {"9", 4, rama, 60},
        {"A", 2, rama, 48.5}, {"A", 2, shop, 0},  {"C", 2, rama, 44.25}, {"0", 2, rama, 100},
    };
    for (const RateCase& k : cases) {
        SCOPED_TRACE(std::string(k.sys) + " party type " + std::to_string(k.partyType));
        // Set back for each case, since the one before left its picked rate here; the "0" case
        // would otherwise not end at 100.
        lines[0].rate = 100;
        Context c = context(KindWholesale, QString::fromLatin1(k.sys), k.partyType);
        c.partyId = k.party;
        const Result r = validate(c, ColMrp, QStringLiteral("150"));
        EXPECT_TRUE(r.accepted);
        EXPECT_TRUE(r.recompute);
        EXPECT_DOUBLE_EQ(lines[0].mrp.value_or(0), 150);
        EXPECT_DOUBLE_EQ(lines[0].rate.value_or(0), k.rate);
        EXPECT_DOUBLE_EQ(lines[0].actualRate.value_or(0), 100) << "only the bill recomputation follows";
        EXPECT_TRUE(r.messages.isEmpty());
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(LineValidatorsTest, MrpOnACharityRetailBillTakesTheLandingRate)
{
    struct CharityCase {
        int kind;
        const char* discReq;
        QVariant land;
        double rate;
    };
    // The landing rate replaces the rate only when three things meet: a retail bill, strDiscReq
    // "1" and a landing rate on the line. The first row has them all and gets 38.456 rounded to
    // 38.46; each of the others lacks one and keeps 100.
    const CharityCase cases[] = {
        {KindRetail, "1", 38.456, 38.46},
        {KindRetail, "1", QVariant(), 100},
        {KindRetail, "0", 38.456, 100},
        {KindWholesale, "1", 38.456, 100},
    };
    for (const CharityCase& k : cases) {
        lines[0].rate = 100;
        // The first round leaves 38.456 on the line, so the second passes only if a null value
        // clears the landing rate.
        TradeLines::FromCell(lines[0].landRate, k.land);
        Context c = context(k.kind, QStringLiteral("D"));
        c.settings.strDiscReq = QString::fromLatin1(k.discReq);
        EXPECT_TRUE(validate(c, ColMrp, QStringLiteral("90")).accepted);
        EXPECT_DOUBLE_EQ(lines[0].rate.value_or(0), k.rate) << k.kind << " " << k.discReq;
    }
}

TEST_P(LineValidatorsTest, AFailedRateLookUpIsShownAndTheBillRecomputed)
{
    // Dropping the table makes the rate query itself fail. Unlike a party without a rate, which
    // gets 0, a failed look-up leaves the old rate of 100; the typed MRP is stored all the same
    // and the bill is still recomputed.
    mst().execRaw(QStringLiteral("DROP TABLE PrtyWRate"));
    lines[0].rate = 100;
    Context c = context(KindWholesale, QStringLiteral("9"));
    const Result r = validate(c, ColMrp, QStringLiteral("150"));
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.recompute);
    EXPECT_DOUBLE_EQ(lines[0].rate.value_or(0), 100);
    EXPECT_DOUBLE_EQ(lines[0].mrp.value_or(0), 150);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("Validating "))) << r.messages[0].text.toStdString();
    EXPECT_EQ(r.messages[0].title, QStringLiteral("Inforamtion Message"));
}

// The quantity cells go through the batch checks and the line arithmetic of
// the batch lines.
TEST_P(LineValidatorsTest, QuantitiesAreCheckedAgainstTheBatch)
{
    for (SalesLine* l : {&lines[0]}) {
        l->batchControl = true;
        l->batch = QStringLiteral("B1");
        l->available = 9;
        l->taxRate = 12;
    }
    // Copied after the batch fields are set, so both lines draw on the same batch B1 with 9
    // available. The other line takes 5 of them: typing 5 makes 10 and is refused, typing 3 makes
    // 8 and passes, and the free 0.5 brings it to 8.5.
    SalesLine second = lines[0];
    second.qty = 5;
    lines.insert(1, second);
    Context c = context(KindWholesale, QStringLiteral("0"));

    const Result refused = validate(c, ColQty, QStringLiteral("5"));
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.cursor, Cursor::Editor);
    ASSERT_EQ(refused.messages.size(), 1);
    EXPECT_EQ(refused.messages[0].text, QStringLiteral("This is more than balance quantity!9"));
    EXPECT_EQ(refused.messages[0].title, QStringLiteral("Validation message"));
    // A refused quantity is not written; the line still has the 2 it began with.
    EXPECT_DOUBLE_EQ(lines[0].qty.value_or(0), 2);

    const Result ok = validate(c, ColQty, QStringLiteral("3"));
    EXPECT_TRUE(ok.accepted);
    EXPECT_TRUE(ok.recompute);
    EXPECT_EQ(ok.cursor, Cursor::Stay);
    EXPECT_DOUBLE_EQ(lines[0].qty.value_or(0), 3);
    EXPECT_DOUBLE_EQ(lines[0].amount.value_or(0), 300);
    // The accepted quantity is carried through the line at once: 3 x 100 = 300, and 12% of that is
    // 36.
    EXPECT_DOUBLE_EQ(lines[0].taxVal.value_or(0), 36);

    const Result free = validate(c, ColFreeQty, QStringLiteral("0.5"));
    EXPECT_TRUE(free.accepted);
    EXPECT_DOUBLE_EQ(lines[0].freeQty.value_or(0), 0.5);
}

TEST_P(LineValidatorsTest, StockBeyondTheLedgerIsAskedByTheNegativeStockOption)
{
    // Without batch control the quantity is compared with the ledger stock of 4. With intNegStock
    // 2 going beyond it is a question and not a refusal, so the answer decides what happens to the
    // 6.
    lines[0].batchControl = false;
    lines[0].available = 4;
    Context c = context(KindRetail, QStringLiteral("0"));
    c.settings.intNegStock = 2;

    rec.answers.push_back(Msg::No);
    const Result no = validate(c, ColQty, QStringLiteral("6"));
    EXPECT_FALSE(no.accepted);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Qty + Free Qty is more than ledger stock quantity 4"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation question"));
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_DOUBLE_EQ(lines[0].qty.value_or(0), 2);

    // The same entry again, now confirmed: the shortage no longer stops it and the full 6 is
    // written.
    rec.answers.push_back(Msg::Yes);
    const Result yes = validate(c, ColQty, QStringLiteral("6"));
    EXPECT_TRUE(yes.accepted);
    EXPECT_EQ(yes.cursor, Cursor::NextLineStart) << "a retail quantity starts the next line";
    EXPECT_DOUBLE_EQ(lines[0].qty.value_or(0), 6);
}

TEST_P(LineValidatorsTest, ScriptedQuestionsDoNotReachTheMessageService)
{
    setMasterHsn(QStringLiteral("3004"));
    Context c = context(KindWholesale, QStringLiteral("0"));
    QList<Msg::Box> asked;
    // A Context with its own ask function gets the question in place of the message service. No
    // answer is queued in rec; the Yes comes from this function, and the empty rec.boxes proves
    // that the service was not used. The lambda holds asked by reference, so it must not be called
    // after the test ends.
    c.ask = [&](const Msg::Box& b) {
        asked << b;
        return Msg::Yes;
    };
    EXPECT_TRUE(validate(c, ColHsn, QStringLiteral("3006")).accepted);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(masterHsn(), QStringLiteral("3006"));
}

TEST_P(LineValidatorsTest, TheProfitTakesThePurchaseRateToTheRateDecimals)
{
    State state;
    state.dtDocDate = billDate;
    state.lngPartyActId = rama;
    state.intPartyType = 3;
    state.blnNewDoc = false;
    // This constructor takes the date, the party, the party type and the new-document flag from
    // the State, where the other tests set such fields on the Context by hand.
    Context c(st(), baseSettings(), state, KindWholesale);
    EXPECT_EQ(c.docDate, billDate);
    EXPECT_EQ(c.partyId, rama);
    EXPECT_EQ(c.partyType, 3);
    EXPECT_FALSE(c.newDoc);
    lines[0].qty = 3;
    // Rounded to two decimals before use: (120 - 100.46) x 3 = 58.62. With the unrounded 100.456
    // it would be 58.632. Here the conversion is not replaced by a rounding function as in the
    // table tests.
    lines[0].purRate = 100.456;
    const Result r = validate(c, ColRate, QStringLiteral("120"));
    EXPECT_TRUE(r.accepted);
    EXPECT_DOUBLE_EQ(lines[0].profit.value_or(0), 58.62);
    EXPECT_TRUE(rec.boxes.empty());
}

// Runs the database tests on each backend. The table and editor tests above have fixtures of their
// own and are not repeated by it.
INSTANTIATE_BOTH_BACKENDS(LineValidatorsTest);

}  // namespace
