/*
 * Checks the arithmetic of a single purchase line without a database or a window. The tables build
 * a line from the cells that matter to a case, give a copy to CalPrdVal, which writes its results
 * back into the line, and compare eight money cells through expectLine. CalTotAmt and RateExTax
 * are checked on plain numbers, and FooterTaxLine on lines whose tax is kept in the footer of the
 * bill. The expected figures have at most two decimals, so a change in the order of rounding shows
 * up here.
 */
#include "purchase/PurLineAmounts.h"

#include "PurLineTest.h"

#include <gtest/gtest.h>

using namespace PurchaseDoc;
using namespace PurLineTest;

namespace {

// The table rows fill these fields by position and they share one type, so swapping two of them
// still compiles and compares the wrong cells.
struct LineWant {
    double amount, discVal, disc2Val, taxVal, sgstVal, igstVal, cessVal, total;
};

void expectLine(const PurLine& l, const LineWant& w, const char* name)
{
    EXPECT_DOUBLE_EQ(num(l, ColAmount), w.amount) << name;
    EXPECT_DOUBLE_EQ(num(l, ColDiscVal), w.discVal) << name;
    EXPECT_DOUBLE_EQ(num(l, ColDisc2Val), w.disc2Val) << name;
    EXPECT_DOUBLE_EQ(num(l, ColTaxVal), w.taxVal) << name;
    EXPECT_DOUBLE_EQ(num(l, ColSgstVal), w.sgstVal) << name;
    EXPECT_DOUBLE_EQ(num(l, ColIgstVal), w.igstVal) << name;
    EXPECT_DOUBLE_EQ(num(l, ColCessVal), w.cessVal) << name;
    EXPECT_DOUBLE_EQ(num(l, ColTotAmount), w.total) << name;
}

TEST(PurLineAmounts, CalPrdValWorksTheLineOut)
{
    struct Case {
        const char* name;
        PurLineAmounts::Settings s;
        PurLine line;
        LineWant want;
    };
    // In the discount case 10 x 100 = 1000 loses 100, then 5 % of the remaining 900, which is 45;
    // 6 % of 855 is 51.3 twice, and the total is 957.6. On the MRP, 2 x 105 = 210 contains 210 x 5
    // / 105 = 10 of tax for type 6, while type 4 puts 5 % of 210, 10.5, on top. The cell "3 units"
    // counts as 3, hence 3 x 2.5 = 7.5.
    const Case cases[] = {
        {"quantity 0 gives zeros",
         settings(2, 2),
         line({{ColActualRate, 100.0}, {ColTaxRate, 5.0}}),
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"two discounts, CGST and SGST on the rate, tax in the lines",
         settings(2, 2),
         line({{ColQty, 10.0},
               {ColActualRate, 100.0},
               {ColDiscRate, 10.0},
               {ColDisc2Rate, 5.0},
               {ColTaxRate, 6.0},
               {ColSgstRate, 6.0}}),
         {1000, 100, 45, 51.3, 51.3, 0, 0, 957.6}},
        {"tax on the MRP, tax included: the tax is inside, not added",
         settings(2, 1),
         line({{ColQty, 2.0}, {ColMrp, 105.0}, {ColTaxRate, 5.0}, {ColActualRate, 80.0}, {ColTaxTypeCode, 6}}),
         {160, 0, 0, 10, 0, 0, 0, 160}},
        {"tax on the MRP, GST: the tax is added",
         settings(2, 1),
         line({{ColQty, 2.0}, {ColMrp, 105.0}, {ColTaxRate, 5.0}, {ColActualRate, 80.0}, {ColTaxTypeCode, 4}}),
         {160, 0, 0, 10.5, 0, 0, 0, 170.5}},
        {"tax on the MRP ignores the discounts",
         settings(2, 1),
         line({{ColQty, 2.0},
               {ColMrp, 105.0},
               {ColTaxRate, 5.0},
               {ColActualRate, 80.0},
               {ColDiscRate, 10.0},
               {ColTaxTypeCode, 4}}),
         {160, 16, 0, 10.5, 0, 0, 0, 154.5}},
        {"tax in the footer: no tax in the total, but SGST, IGST and CESS still worked out",
         settings(1, 2),
         line({{ColQty, 4.0},
               {ColActualRate, 25.0},
               {ColDiscRate, 10.0},
               {ColTaxRate, 5.0},
               {ColSgstRate, 5.0},
               {ColIgstRate, 12.0},
               {ColCessRate, 1.0}}),
         {100, 10, 0, 4.5, 4.5, 10.8, 0.9, 90}},
        {"a negative tax rate gives 0.00",
         settings(2, 2),
         line({{ColQty, 1.0}, {ColActualRate, 100.0}, {ColTaxRate, -5.0}}),
         {100, 0, 0, 0, 0, 0, 0, 100}},
        {"an unset tax basis counts as the MRP and adds the tax even for type 6",
         settings(2, 0),
         line({{ColQty, 2.0}, {ColMrp, 105.0}, {ColTaxRate, 5.0}, {ColActualRate, 80.0}, {ColTaxTypeCode, 6}}),
         {160, 0, 0, 10, 0, 0, 0, 170}},
        {"empty and text cells read as 0",
         settings(2, 2),
         line({{ColQty, QStringLiteral("3 units")}, {ColActualRate, QStringLiteral("2.5")}, {ColDiscRate, QString()}}),
         {7.5, 0, 0, 0, 0, 0, 0, 7.5}},
        {"each step reads the two-decimal figure before it",
         settings(2, 2),
         line({{ColQty, 3.0}, {ColActualRate, 33.333}, {ColDiscRate, 3.333}, {ColTaxRate, 12.0}}),
         // amount 99.999 -> 100.00; disc 3.333 -> 3.33; tax on 99.999 - 3.33 = 96.669 -> 11.60
         {100, 3.33, 0, 11.6, 0, 0, 0, 108.27}},
    };
    // The table is const and CalPrdVal changes the line it gets, so it works on a copy.
    for (const Case& c : cases) {
        PurLine l = c.line;
        PurLineAmounts::CalPrdVal(l, c.s);
        expectLine(l, c.want, c.name);
    }
}

// The net is 10 x 3 - 2 = 28, and the tax of 1.5 makes it 29.5. It is added for tax position 2,
// except where a type 6 line is taxed on the MRP and the tax is already inside the price.
TEST(PurLineAmounts, CalTotAmt)
{
    struct Case {
        const char* name;
        double rate, qty, disc, tax;
        int type, taxPos, taxOn;
        double want;
    };
    const Case cases[] = {
        {"tax in the lines on the rate: tax added", 10, 3, 2, 1.5, 6, 2, 2, 29.5},
        {"tax in the lines on the MRP, type 6: net alone", 10, 3, 2, 1.5, 6, 2, 1, 28},
        {"tax in the lines on the MRP, type 4: tax added", 10, 3, 2, 1.5, 4, 2, 1, 29.5},
        {"tax in the footer: net alone", 10, 3, 2, 1.5, 4, 1, 2, 28},
        {"no tax position: net alone", 10, 3, 2, 1.5, 4, 0, 2, 28},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PurLineAmounts::CalTotAmt(c.rate, c.qty, c.disc, c.tax, c.type, c.taxPos, c.taxOn), c.want)
            << c.name;
}

TEST(PurLineAmounts, FooterTaxLineTakesTheFooterTaxOutOfAnIncludedRate)
{
    // Footer type 6 at 5 % turns the entered 105 into 105 / 1.05 = 100. The discount of 10 and the
    // old tax value of 9 are there to prove that neither reaches the total.
    PurLine l = line({{ColQty, 10.0}, {ColRate, 105.0}, {ColDiscRate, 10.0}, {ColTaxVal, 9.0}});
    PurLineAmounts::FooterTaxLine(l, settings(1, 2), {6, 5, 0});
    EXPECT_DOUBLE_EQ(num(l, ColActualRate), 100);
    EXPECT_DOUBLE_EQ(num(l, ColAmount), 1000);
    EXPECT_DOUBLE_EQ(num(l, ColDiscRate), 0) << "a tax-included footer kind takes no discount";
    EXPECT_DOUBLE_EQ(num(l, ColDiscVal), 0);
    EXPECT_DOUBLE_EQ(num(l, ColTotAmount), 1000) << "whatever the tax cells hold";

    // With type 4 the rate stays 105 and both discounts count: 1050 - 105 = 945, less 5 % of that,
    // 47.25, leaves 897.75.
    PurLine g = line({{ColQty, 10.0}, {ColRate, 105.0}, {ColDiscRate, 10.0}, {ColDisc2Rate, 5.0}});
    PurLineAmounts::FooterTaxLine(g, settings(1, 2), {4, 5, 0});
    EXPECT_DOUBLE_EQ(num(g, ColActualRate), 105);
    EXPECT_DOUBLE_EQ(num(g, ColDiscVal), 105);
    EXPECT_DOUBLE_EQ(num(g, ColDisc2Val), 47.25);
    EXPECT_DOUBLE_EQ(num(g, ColTotAmount), 897.75);
}

TEST(PurLineAmounts, AFreeGoodsLineGetsItsNetRateWithoutAnError)
{
    // Billed quantity 0 (free goods only) on a tax-included rate: the
    // quantity cancels out of the net rate.
    EXPECT_DOUBLE_EQ(PurLineAmounts::RateExTax(112, 0, 12, 0, 6), 100);
    EXPECT_DOUBLE_EQ(PurLineAmounts::RateExTax(112, 2, 12, 0, 6), 100);
    EXPECT_DOUBLE_EQ(PurLineAmounts::RateExTax(112, 2, 12, 0, 4), 112);
    // Without a tax rate the tax value is spread over the quantity: (2 x 112 - 24) / 2 = 100.
    EXPECT_DOUBLE_EQ(PurLineAmounts::RateExTax(112, 2, 0, 24, 6), 100) << "net of a tax value";
}

}  // namespace
