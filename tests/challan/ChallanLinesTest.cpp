// The challan's line rules and totals: tax included in the rate or the MRP,
// tax in the footer, typed amounts and discounts, and bases of zero.
#include "challan/ChallanLines.h"

#include <gtest/gtest.h>

namespace {

namespace CL = ChallanLines;

double n(const TradeLine::Number& v) { return v.value_or(0); }

TradeLine productLine(double qty, double rate, double mrp, const QString& taxCode = {}, double taxRate = 0)
{
    TradeLine l;
    l.productId = 101;
    l.qty = qty;
    l.rate = rate;
    l.actualRate = rate;
    l.mrp = mrp;
    l.taxCode = TradeLines::CodeOf(taxCode);
    l.taxRate = taxRate;
    return l;
}

TEST(ChallanLinesTest, TypedRateFollowsTheTaxBaseAndKind)
{
    const struct {
        const char* what;
        int taxBase;
        double rate, mrp;
        double actual, amount, tax, total;
    } cases[] = {
        // Tax on the rate, included: the rate net of 12 percent, the tax on top.
        {"included on rate", 2, 112, 112, 100, 200, 24, 224},
        // Tax on the MRP, included: the tax inside 2 x 112 is not added.
        {"included on MRP", 1, 90, 112, 90, 180, 24, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CL::Rules r;
        r.taxPos = 2;
        r.taxBase = c.taxBase;
        TradeLine l = productLine(2, 0, c.mrp, QStringLiteral("6"), 12);
        l.discRate = 5.0;  // a tax-included line takes no discount
        ASSERT_TRUE(CL::Typed(l, CL::Rate, c.rate, r, 0));
        EXPECT_DOUBLE_EQ(n(l.actualRate), c.actual);
        EXPECT_DOUBLE_EQ(n(l.amount), c.amount);
        EXPECT_DOUBLE_EQ(n(l.discVal), 0);
        EXPECT_DOUBLE_EQ(n(l.discRate), 0);
        EXPECT_DOUBLE_EQ(n(l.taxVal), c.tax);
        EXPECT_DOUBLE_EQ(n(l.totAmount), c.total);
        EXPECT_TRUE(CL::DiscountLocked(l, r));
    }
}

TEST(ChallanLinesTest, QuantityAmountAndDiscountColumns)
{
    CL::Rules r;  // tax in the footer
    TradeLine l = productLine(1, 10, 15);
    CL::Fill(l, r, 6);
    EXPECT_DOUBLE_EQ(n(l.totAmount), 10);
    EXPECT_DOUBLE_EQ(l.profit.value_or(0), 4);
    EXPECT_FALSE(CL::Typed(l, CL::Qty, 0, r, 6));  // refused, unchanged
    EXPECT_DOUBLE_EQ(n(l.qty), 1);
    ASSERT_TRUE(CL::Typed(l, CL::Qty, 3, r, 6));
    EXPECT_DOUBLE_EQ(n(l.amount), 30);
    EXPECT_DOUBLE_EQ(l.profit.value_or(0), 12);
    ASSERT_TRUE(CL::Typed(l, CL::Amount, 36, r, 6));
    EXPECT_DOUBLE_EQ(n(l.rate), 12);
    EXPECT_DOUBLE_EQ(n(l.actualRate), 12);
    ASSERT_TRUE(CL::Typed(l, CL::DiscRate, 10, r, 6));
    EXPECT_DOUBLE_EQ(n(l.discVal), 3.6);
    EXPECT_DOUBLE_EQ(n(l.totAmount), 32.4);
    ASSERT_TRUE(CL::Typed(l, CL::DiscVal, 9, r, 6));
    EXPECT_DOUBLE_EQ(n(l.discRate), 25);
    EXPECT_DOUBLE_EQ(n(l.totAmount), 27);
    // With tax in the footer a line keeps no tax.
    EXPECT_DOUBLE_EQ(n(l.taxVal), 0);
}

// A base of zero gives no rate instead of a division by zero.
TEST(ChallanLinesTest, ZeroBasesLeaveNoInfiniteFigures)
{
    CL::Rules r;
    TradeLine l = productLine(1, 0, 0);
    CL::Fill(l, r, 0);
    ASSERT_TRUE(CL::Typed(l, CL::DiscVal, 5, r, 0));
    EXPECT_DOUBLE_EQ(n(l.discRate), 0);
    TradeLine noQty = productLine(0, 10, 10);
    ASSERT_TRUE(CL::Typed(noQty, CL::Amount, 50, r, 0));
    EXPECT_DOUBLE_EQ(n(noQty.actualRate), 10);

    // An add-other value typed while the discount takes the whole gross.
    QList<TradeLine> lines{productLine(1, 100, 100)};
    CL::Fill(lines[0], r, 0);
    TradeFooter::Fields f;
    f.discVal = 100;
    f.aoRate = 7;
    f.aoVal = 20;
    const CL::Totals t = CL::CalcTotals(lines, r, f, TradeFooter::AOVal, {});
    EXPECT_DOUBLE_EQ(t.fields.aoRate, 7);
    EXPECT_DOUBLE_EQ(t.net, 20);
}

// Lines with their own tax beside the footer's: the tax on the amount less
// the discount, in the line total and the gross; the footer tax on top.
TEST(ChallanLinesTest, LineTaxBesideTheFooterTax)
{
    CL::Rules r;
    r.taxBase = 2;
    r.lineTax = true;
    TradeLine l = productLine(4, 25, 30);
    CL::Fill(l, r, 0);
    ASSERT_TRUE(CL::Typed(l, CL::DiscRate, 10, r, 0));
    ASSERT_TRUE(CL::Typed(l, CL::TaxRate, 5, r, 0));
    EXPECT_DOUBLE_EQ(n(l.taxVal), 4.5);
    EXPECT_DOUBLE_EQ(n(l.totAmount), 94.5);
    ASSERT_TRUE(CL::Typed(l, CL::TaxVal, 9, r, 0));
    EXPECT_DOUBLE_EQ(n(l.taxRate), 10);
    EXPECT_DOUBLE_EQ(n(l.totAmount), 99);
    ASSERT_TRUE(CL::Typed(l, CL::Qty, 2, r, 0));
    EXPECT_DOUBLE_EQ(n(l.taxVal), 4.5);  // the rate holds, the value follows
    EXPECT_DOUBLE_EQ(n(l.totAmount), 49.5);

    QList<TradeLine> lines{l};
    TradeFooter::Fields f;
    f.taxRate = 10;
    const CL::Totals t = CL::CalcTotals(lines, r, f, TradeFooter::TaxRate, {});
    EXPECT_DOUBLE_EQ(t.gross, 49.5);
    EXPECT_DOUBLE_EQ(t.fields.taxVal, 4.95);
    EXPECT_DOUBLE_EQ(t.net, 54.45);

    // A tax value typed where the discount takes the whole amount gives no rate.
    TradeLine all = productLine(1, 10, 10);
    CL::Fill(all, r, 0);
    ASSERT_TRUE(CL::Typed(all, CL::DiscVal, 10, r, 0));
    ASSERT_TRUE(CL::Typed(all, CL::TaxVal, 2, r, 0));
    EXPECT_DOUBLE_EQ(n(all.taxRate), 0);
    EXPECT_DOUBLE_EQ(n(all.totAmount), 2);
}

TEST(ChallanLinesTest, FooterTaxAndDiscountOverTheGross)
{
    CL::Rules r;
    r.taxPos = 1;
    r.taxBase = 2;
    r.footerKind = 1;  // VATE
    r.footerRate = 5;
    QList<TradeLine> lines{productLine(10, 10, 12), TradeLine{}};
    CL::Fill(lines[0], r, 0);
    TradeFooter::Fields f;
    f.discRate = 10;
    f.taxRate = 5;
    const CL::Totals t = CL::CalcTotals(lines, r, f, TradeFooter::None, [](double v) { return std::round(v); });
    EXPECT_DOUBLE_EQ(t.gross, 100);
    EXPECT_DOUBLE_EQ(t.fields.discVal, 10);
    EXPECT_DOUBLE_EQ(t.fields.taxVal, 4.5);
    EXPECT_DOUBLE_EQ(t.net, 94.5);
    EXPECT_DOUBLE_EQ(t.roundedNet, 95);  // std::round: half away from zero
    EXPECT_DOUBLE_EQ(t.roundOff, 0.5);
    EXPECT_DOUBLE_EQ(t.totMRP, 120);

    // A tax-included footer kind clears every discount.
    r.footerKind = CL::TaxIncluded;
    lines[0].discRate = 10.0;
    const CL::Totals vati = CL::CalcTotals(lines, r, t.fields, TradeFooter::None, {});
    EXPECT_TRUE(vati.discountCleared);
    EXPECT_DOUBLE_EQ(vati.fields.discVal, 0);
    EXPECT_DOUBLE_EQ(n(lines[0].discVal), 0);
    EXPECT_DOUBLE_EQ(n(lines[0].actualRate), 9.52);  // 10 net of 5 percent
}

TEST(ChallanLinesTest, FreeGoodsValueFollowsTheTaxBase)
{
    CL::Rules r;
    r.taxBase = 2;
    QList<TradeLine> lines{productLine(2, 10, 15)};
    CL::Fill(lines[0], r, 0);
    ASSERT_TRUE(CL::Typed(lines[0], CL::Free, 3, r, 0));
    TradeFooter::Fields f;
    f.fgRate = 10;
    EXPECT_DOUBLE_EQ(CL::CalcTotals(lines, r, f, TradeFooter::None, {}).totFG, 30);
    r.taxBase = 1;
    const CL::Totals t = CL::CalcTotals(lines, r, f, TradeFooter::None, {});
    EXPECT_DOUBLE_EQ(t.totFG, 45);
    EXPECT_DOUBLE_EQ(t.fields.fgVal, 4.5);
    EXPECT_DOUBLE_EQ(t.net, 24.5);
}

// A loaded challan's figures: its lines as stored and its footer boxes as
// saved, nothing derived again, the round-off as stored.
TEST(ChallanLinesTest, SavedTotalsTakeTheStoredLinesAndBoxes)
{
    TradeLine a = productLine(10, 10, 12);
    a.totAmount = 100.0;
    a.freeQty = 2.0;
    TradeLine b = productLine(3, 20, 25);
    b.totAmount = 57.0;  // as stored, whatever the rate says
    const QList<TradeLine> lines{a, b, TradeLine{}};
    TradeFooter::Fields f;
    f.discRate = 50;  // a rate is not worked out again
    f.discVal = 7;
    f.taxVal = 7.5;
    f.aoVal = 2;
    f.loVal = 1;
    f.fgVal = 0.5;
    struct Case {
        int taxBase;
        double totFG;
    };
    for (const Case& c : {Case{2, 20}, Case{1, 24}}) {
        CL::Rules r;
        r.taxBase = c.taxBase;
        const CL::Totals t = CL::SavedTotals(lines, r, f, 0.4);
        EXPECT_DOUBLE_EQ(t.gross, 157) << c.taxBase;
        EXPECT_DOUBLE_EQ(t.totFG, c.totFG) << c.taxBase;
        EXPECT_DOUBLE_EQ(t.totMRP, 195) << c.taxBase;
        EXPECT_DOUBLE_EQ(t.net, 159) << c.taxBase;
        EXPECT_DOUBLE_EQ(t.roundOff, 0.4) << c.taxBase;
        EXPECT_DOUBLE_EQ(t.roundedNet, 159.4) << c.taxBase;
        EXPECT_DOUBLE_EQ(t.fields.discRate, 50) << c.taxBase;
    }
}

}  // namespace
