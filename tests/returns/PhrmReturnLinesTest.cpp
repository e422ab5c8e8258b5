// The line rules of the stand-alone returns: what a typed cell makes of the
// line, and the discount a returned batch's expiry earns.
#include "returns/PhrmReturnLines.h"

#include "returns/PhrmReturnDoc.h"

#include <gtest/gtest.h>

namespace {

namespace RL = PhrmReturnLines;

// Amount, discount value, tax value and total stay unset here, so a test has to call RL::Compute
// or fill them in itself before it reads them.
TradeLine line(double qty, double rate, double discRate, double taxRate, int taxCode, double mrp = 0, double free = 0)
{
    TradeLine l;
    l.freeQty = free;
    l.productId = 101;
    l.qty = qty;
    l.rate = rate;
    l.discRate = discRate;
    l.taxRate = taxRate;
    l.taxCode = taxCode;
    l.mrp = mrp;
    return l;
}

TEST(PhrmReturnLinesTest, TypedCellsGiveTheLine)
{
    struct Case {
        const char* name;
        TradeLine start;
        RL::Rules rules;
        RL::Value what;
        double typed;
        double rate, amount, discRate, discVal, taxRate, taxVal, total;
    };
    // The first of the rules places the tax: 2 adds it to the line's total, 1 leaves it out. The
    // second chooses the base: 1 takes the MRP, 2 the rate. In the first case 10 x 12.5 = 125,
    // less 10% is 112.5, tax 12% of that is 13.5, total 126. With tax code 6 the tax is taken out
    // of the 112.5 instead: 112.5 x 12 / 112 = 12.05. On the MRP it is 10% of 10 x 15 = 15;
    // counting the 2 free would give 18.
    const Case cases[] = {
        {"tax on the rate, in the lines",
         line(10, 0, 10, 12, 1),
         {2, 2},
         RL::Value::Rate,
         12.5,
         12.5,
         125,
         10,
         12.5,
         12,
         13.5,
         126},
        {"tax included", line(10, 0, 10, 12, 6), {2, 2}, RL::Value::Rate, 12.5, 12.5, 125, 10, 12.5, 12, 12.05, 124.55},
        {"tax on the MRP, free goods not counted",
         line(10, 0, 0, 10, 1, 15, 2),
         {2, 1},
         RL::Value::Rate,
         1,
         1,
         10,
         0,
         0,
         10,
         15,
         25},
        {"tax in the footer",
         line(10, 0, 10, 12, 1),
         {1, 2},
         RL::Value::Rate,
         12.5,
         12.5,
         125,
         10,
         12.5,
         12,
         13.5,
         112.5},
        {"amount typed", line(3, 10, 0, 0, 0), {1, 2}, RL::Value::Amount, 100, 33.33, 100, 0, 0, 0, 0, 100},
        {"discount value typed", line(4, 10, 0, 0, 0), {1, 2}, RL::Value::DiscVal, 10, 10, 40, 25, 10, 0, 0, 30},
        {"tax value typed", line(12, 10, 0, 0, 1), {2, 2}, RL::Value::TaxVal, 6, 10, 120, 0, 0, 5, 6, 126},
        {"tax value typed, included", line(12, 10, 0, 0, 6), {2, 2}, RL::Value::TaxVal, 6, 10, 120, 0, 0, 5.26, 6, 126},
        {"tax rate typed: total with tax whatever the position",
         line(10, 10, 0, 0, 1),
         {1, 2},
         RL::Value::TaxRate,
         5,
         10,
         100,
         0,
         0,
         5,
         5,
         105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradeLine l = c.start;
        // The typed value lands on a line already worked out, as a typed discount or tax value
        // needs an amount to be turned into a rate: 10 on 40 gives 25%.
        RL::Compute(l, c.rules);
        // The expected rate has to come from the typed value alone: 6 on 120 gives 5, and with the
        // tax included 6 on 114 gives 5.26.
        if (c.what == RL::Value::TaxVal)
            l.taxRate = 0.0;
        // A refusal ends the whole test here, since the figures below would only describe the
        // untouched start line.
        ASSERT_TRUE(RL::Typed(l, c.what, c.typed, c.rules));
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), c.amount);
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), c.discRate);
        EXPECT_DOUBLE_EQ(l.discVal.value_or(0), c.discVal);
        EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), c.taxRate);
        EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), c.taxVal);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), c.total);
    }
}

TEST(PhrmReturnLinesTest, RefusedValuesLeaveTheLine)
{
    TradeLine l = line(0, 10, 0, 0, 0);
    RL::Compute(l, {});
    // The copy is taken after Compute, so the comparison below sees only what the refused values
    // did.
    const TradeLine before = l;
    EXPECT_FALSE(RL::Typed(l, RL::Value::Qty, 0, {}));
    EXPECT_FALSE(RL::Typed(l, RL::Value::Rate, -1, {}));
    // An amount with no quantity to share it: refused, no division by zero.
    EXPECT_FALSE(RL::Typed(l, RL::Value::Amount, 50, {}));
    EXPECT_EQ(l, before);
    // A discount value on a zero amount keeps the rate.
    ASSERT_TRUE(RL::Typed(l, RL::Value::DiscVal, 5, {}));
    EXPECT_DOUBLE_EQ(l.discRate.value_or(0), 0);
}

TEST(PhrmReturnLinesTest, ExpiryGivesTheReturnDiscount)
{
    // Both limits lie three calendar months from June, whatever the day: 30 September still earns
    // 30% and 31 October nothing, while 1 March earns 30% and 28 February takes the full 100% with
    // the rate set to 0.
    const QDate doc(2017, 6, 15);
    struct Case {
        QDate expiry;
        double disc, rate;
    };
    const Case cases[] = {{QDate(2017, 10, 31), 0, 10},
                          {QDate(2017, 9, 30), 30, 10},
                          {QDate(2017, 3, 1), 30, 10},
                          {QDate(2017, 2, 28), 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry.toString(Qt::ISODate).toStdString());
        TradeLine l = line(2, 10, 0, 0, 0);
        RL::Compute(l, {});
        RL::ExpiryEntered(l, c.expiry, doc, {});
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), c.disc);
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate);
        // On 2 pieces at 10, 30% gives 6. At 100% the rate is already 0, so the discount value is
        // 0 too.
        EXPECT_DOUBLE_EQ(l.discVal.value_or(0), c.rate * 2 * c.disc / 100);
        EXPECT_EQ(RL::ExpiredTooLong(c.expiry, doc), c.disc == 100);
    }
}

// The return's footer figures: the product lines' gross to the cent and
// MRP total, the net of the boxes by the tax position and the kind's free
// goods; the rounding is the window's.
TEST(PhrmReturnLinesTest, TotalsOfTheLinesAndTheFooterBoxes)
{
    TradeLine a = line(2, 10, 0, 0, 0, 15);
    // The gross takes each total rounded to the cent, so 20.004 and 5 make 25 and not 25.004.
    a.totAmount = 20.004;
    TradeLine b = line(1, 5, 0, 0, 0, 8);
    b.totAmount = 5.0;
    // The blank line at the end has no product and must add nothing to either total.
    const QList<TradeLine> lines{a, b, TradeLine{}};
    TradeFooter::Fields f;
    f.discVal = 1;
    f.taxVal = 2;
    f.aoVal = 3;
    f.loVal = 0.5;
    f.fgVal = 4;
    struct Case {
        int taxPos;
        bool freeGoods;
        double net;
    };
    // With free goods and tax position 1 the net is 25 - 1 + 2 + 3 - 0.5 + 4 = 32.5. Position 2
    // leaves out the 2 of tax, which gives 30.5. Without free goods the 4 drops out, and position
    // 0 adds the tax just as position 1 does.
    for (const Case& c : {Case{1, true, 32.5}, Case{2, true, 30.5}, Case{1, false, 28.5}, Case{0, false, 28.5}}) {
        const PhrmReturnDoc::Totals t = PhrmReturnDoc::CalcTotals(lines, f, c.taxPos, c.freeGoods);
        SCOPED_TRACE(c.taxPos * 10 + c.freeGoods);
        EXPECT_DOUBLE_EQ(t.gross, 25);
        EXPECT_DOUBLE_EQ(t.totMRP, 38);
        EXPECT_DOUBLE_EQ(t.net, c.net);
        EXPECT_DOUBLE_EQ(t.roundedNet, c.net);
    }
}

}  // namespace
