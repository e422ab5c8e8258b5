// The recomputation of whole bills: mixed lines, footer fields derived by
// the field typed in, the net, the in-bill return, rounding and the retail
// charity saving, against figures worked out by hand.
#include "sales/BillTotals.h"

#include "core/LibFun01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace SalesDoc;
using SalesFooter::Fields;
using SalesFooter::Totals;

namespace {

// A product line with the cells the recomputation reads.
struct L {
    // Begins as an empty line, so a cell that a test doesn't set keeps what EmptyLine gives it.
    SalesLine l = EmptyLine(1);
    // The product id makes the row count: a row without one is left out of the totals, as the
    // cases with emptyRow() show.
    L() { l.productId = 101; }
    // Returns the same object so that calls can be chained; a later call for the same column
    // replaces the earlier value.
    L& at(int col, double v)
    {
        SetCell(l, col, v);
        return *this;
    }
    L& qty(double q) { return at(ColQty, q); }
    // Sets both rate cells to the same figure; the first mixed bill checks that ColActualRate is
    // still 21 after the recomputation.
    L& rate(double r) { return at(ColRate, r).at(ColActualRate, r); }
    L& mrp(double m) { return at(ColMrp, m); }
    L& free(double f) { return at(ColFreeQty, f); }
    L& disc(double pct) { return at(ColDiscRate, pct); }
    // The two halves are given apart: gst(6, 6) is 12 % in all. ColTaxRate holds the CGST rate
    // alone, so the whole tax of a line needs the SGST cell as well.
    L& gst(double cgst, double sgst) { return at(ColTaxRate, cgst).at(ColSgstRate, sgst); }
    // The tax type. With the tax on the MRP, type 6 means that the MRP already holds the tax, so
    // it is worked out of the MRP and not added to the line's total.
    L& kind(int k) { return at(ColTaxId, k); }
    // Lets a chain stand where a SalesLine is expected, as in the line lists of the cases. The
    // line is copied out, so the temporary may go.
    operator SalesLine() const { return l; }
};

// A row without a product whose cells are not all empty. Its free quantity and add other must stay
// out of the totals; the wholesale bill keeps them in the row, while the cash bill sets them to 0.
SalesLine emptyRow()
{
    SalesLine l = EmptyLine(9);
    l.freeQty = 4;
    l.addOther = 2;
    return l;
}

// taxPos 1 puts the tax in the footer and 2 in the lines; taxOnWhat 1 works it on the MRP and 2 on
// the rate.
BillTotals::Options opts(int taxPos, int taxOnWhat, int kind = KindWholesale)
{
    BillTotals::Options o;
    o.taxPos = taxPos;
    o.taxOnWhat = taxOnWhat;
    o.docKind = kind;
    o.footerTaxType = 4;
    return o;
}

// Rounds to the nearest whole, halves up: 672.84 gives 673 and 107.35 gives 107. Compute takes it
// as a parameter, and a bill passed without one keeps its decimals.
double rupee(double a) { return std::floor(a + 0.5); }

// The cases fill this by position, so a new member has to go in at the same place in every case.
// derived is a bit mask of the footer fields that Compute worked out instead of taking them as
// given.
struct Want {
    double gross, totFG, totMRP, taxable, fullBill, profit, qty, freeQty, disc1, disc2, tax;
    Fields fields;
    int derived;
    double net, roundedNet, roundOff;
};

// A cell to check after Compute, which writes its results back into the lines. Rows count from 0.
struct CellWant {
    int row, col;
    double value;
};

// footer and code belong together: code names the footer field typed in, which is kept while its
// partner is worked out. TaxVal with 26.79, for example, gives a TaxRate of 12.
struct Case {
    const char* name;
    BillTotals::Options o;
    std::vector<SalesLine> lines;
    Fields footer;
    int code;
    double salesReturn;
    bool roundRupee;
    Want want;
    std::vector<CellWant> cells;
};

using namespace SalesFooter;

// got, want and what are matched by index, so the three must keep the same order. The tolerance of
// 1e-9 takes up the error of binary fractions but still catches a difference of 0.01.
void expectTotals(const Totals& t, const Want& w, const char* name)
{
    const double got[] = {t.gross,   t.totFG, t.totMRP, t.taxableTotal, t.fullBillAmt, t.profit,     t.qty,
                          t.freeQty, t.disc1, t.disc2,  t.tax,          t.net,         t.roundedNet, t.roundOff};
    const double want[] = {w.gross,   w.totFG, w.totMRP, w.taxable, w.fullBill, w.profit,     w.qty,
                           w.freeQty, w.disc1, w.disc2,  w.tax,     w.net,      w.roundedNet, w.roundOff};
    const char* what[] = {"gross",   "totFG", "totMRP", "taxable", "fullBill", "profit",     "qty",
                          "freeQty", "disc1", "disc2",  "tax",     "net",      "roundedNet", "roundOff"};
    for (size_t i = 0; i < std::size(got); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << name << ": " << what[i];
    const Fields& f = t.fields;
    // Rate and value alternate in the order of the cases' footer lists, so an odd index in a
    // message is a value.
    const double gf[] = {f.discRate, f.discVal, f.taxRate, f.taxVal, f.aoRate,
                         f.aoVal,    f.loRate,  f.loVal,   f.fgRate, f.fgVal};
    const Fields& e = w.fields;
    const double wf[] = {e.discRate, e.discVal, e.taxRate, e.taxVal, e.aoRate,
                         e.aoVal,    e.loRate,  e.loVal,   e.fgRate, e.fgVal};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(gf[i], wf[i], 1e-9) << name << ": footer field " << i;
    // Compared as a whole mask: a field wrongly marked as derived fails just as one that is
    // missing.
    EXPECT_EQ(t.derived, w.derived) << name;
}

TEST(BillTotals, MixedBills)
{
    // No footer field typed in. Discount, add other, less other and free goods then get their
    // values from their rates in these bills, but the tax value stays as given: 5 % with 31.69
    // keeps 31.69.
    const int minusOne = None;
    // With type 6 the tax is inside the MRP value of 250, so 26.79 is 26.79 / (250 - 26.79) = 12
    // %. Taken as a tax on top it would be 26.79 / 250 = 10.72 %.
    BillTotals::Options mrpFooter6 = opts(1, 1);
    mrpFooter6.footerTaxType = 6;
    const Case cases[] = {
        {"tax in the footer on the rate: discount, add, less and free goods from their rates; a stale SGST counts "
         "for nothing",
         opts(1, 2),
         {L().qty(10).rate(21).mrp(30).free(2).disc(5).at(ColProfit, 15.5).at(ColSgstVal, 9),
          L().qty(20).rate(22.5).mrp(30).at(ColDisc2Val, 4).at(ColAddOnFG, 1.25).at(ColProfit, 20.25), emptyRow()},
         {2, 0, 5, 31.69, 1, 0, 0.5, 0, 10, 0},
         minusOne,
         0,
         true,
         {646.75,
          42,
          885.5,
          0,
          885.5,
          35.75,
          30,
          2,
          10.5,
          4,
          0,
          {2, 12.94, 5, 31.69, 1, 6.34, 0.5, 3.20, 10, 4.20},
          bit(DiscVal) | bit(AOVal) | bit(LOVal) | bit(FGVal),
          672.84,
          673,
          0.16},
         {{0, ColActualRate, 21},
          {0, ColAmount, 210},
          {0, ColDiscVal, 10.5},
          {0, ColTotAmount, 199.5},
          {1, ColTotAmount, 447.25}}},
        {"the same with an in-bill return of 100",
         opts(1, 2),
         {L().qty(10).rate(21).mrp(30).free(2).disc(5).at(ColProfit, 15.5),
          L().qty(20).rate(22.5).mrp(30).at(ColDisc2Val, 4).at(ColAddOnFG, 1.25).at(ColProfit, 20.25)},
         {2, 0, 5, 31.69, 1, 0, 0.5, 0, 10, 0},
         minusOne,
         100,
         true,
         {646.75,
          42,
          885.5,
          0,
          885.5,
          35.75,
          30,
          2,
          10.5,
          4,
          0,
          {2, 12.94, 5, 31.69, 1, 6.34, 0.5, 3.20, 10, 4.20},
          bit(DiscVal) | bit(AOVal) | bit(LOVal) | bit(FGVal),
          572.84,
          573,
          0.16},
         {}},
        {"tax in the lines on the rate: taxes added, footer tax and free goods left out, return off once",
         opts(2, 2),
         {L().qty(10).rate(100).mrp(130).free(1).disc(10).gst(6, 6).kind(4), L().qty(5)
                                                                                 .rate(40)
                                                                                 .mrp(50)
                                                                                 .at(ColDisc2Rate, 5)
                                                                                 .at(ColIgstRate, 12)
                                                                                 .at(ColCessRate, 1)
                                                                                 .kind(4)
                                                                                 .at(ColAddOnFG, 2.4)},
         {1, 0, 0, 50, 0, 0, 2, 0, 0, 7},
         DiscRate,
         100,
         true,
         {1225.10,
          100,
          1494,
          0,
          1494,
          0,
          15,
          1,
          100,
          10,
          132.7,  // every tax of the lines: 54 + 54 + 22.80 + 1.90
          {1, 12.25, 0, 50, 0, 0, 2, 24.26, 0, 7},
          bit(DiscVal) | bit(AOVal) | bit(LOVal),
          1188.59,
          1089,
          0.41},
         {{0, ColDiscVal, 100},
          {0, ColTaxVal, 54},
          {0, ColSgstVal, 54},
          {0, ColTotAmount, 1008},
          {1, ColDisc2Val, 10},
          {1, ColIgstVal, 22.8},
          {1, ColCessVal, 1.9},
          {1, ColTotAmount, 217.1}}},
        {"tax in the lines on the MRP: type 6 holds its tax, the discount comes off the taxable total",
         opts(2, 1),
         {L().qty(2).rate(100).mrp(112).disc(5).gst(6, 6).kind(6),
          L().qty(3).rate(50).mrp(60).free(1).gst(2.5, 2.5).kind(4)},
         {10, 0, 0, 0, 0, 0, 0, 0, 5, 0},
         minusOne,
         0,
         false,
         {349,
          60,
          411.18,
          331.82,
          411.18,
          0,
          5,
          1,
          10,
          0,
          34.36,  // 12.68 + 12.68 + 4.50 + 4.50
          {10, 33.18, 0, 0, 0, 0, 0, 0, 5, 3},
          bit(DiscVal) | bit(AOVal) | bit(LOVal) | bit(FGVal),
          315.82,
          315.82,
          0},
         {{0, ColTaxVal, 12.68},
          {0, ColSgstVal, 12.68},
          {0, ColTotAmount, 190},
          {1, ColTaxVal, 4.5},
          {1, ColTotAmount, 159}}},
        {"retail bill: the tax content of the rate becomes the second discount",
         opts(2, 2, KindRetail),
         {L().qty(1).rate(112).mrp(120).gst(6, 6).kind(4)},
         {},
         minusOne,
         0,
         false,
         {112,
          0,
          114,
          0,
          114,
          0,
          1,
          0,
          0,
          12,
          12,  // CGST and SGST
          {},
          bit(DiscVal) | bit(AOVal) | bit(LOVal) | bit(FGVal),
          112,
          112,
          0},
         {{0, ColDisc2Rate, 10.714},
          {0, ColDisc2Val, 12},
          {0, ColTaxVal, 6},
          {0, ColSgstVal, 6},
          {0, ColTotAmount, 112}}},
        {"footer tax on the MRP of type 6: a typed tax value gives the rate inside the MRP",
         mrpFooter6,
         {L().qty(10).rate(20).mrp(25)},
         {0, 0, 0, 26.79, 0, 0, 0, 0, 0, 0},
         TaxVal,
         0,
         false,
         {200, 0, 250, 0, 250, 0, 10, 0, 0, 0, 0, {0, 0, 12, 26.79}, bit(TaxRate), 226.79, 226.79, 0},
         {}},
        {"footer tax on the MRP: a typed discount value is a rate on the lines total",
         opts(1, 1),
         {L().qty(10).rate(20).mrp(25)},
         {0, 10, 5, 0, 0, 0, 0, 0, 0, 0},
         DiscVal,
         0,
         false,
         {200,
          0,
          250,
          0,
          250,
          0,
          10,
          0,
          0,
          0,
          0,
          {5, 10, 5, 12.5},
          bit(DiscRate) | bit(TaxVal) | bit(AOVal) | bit(LOVal),
          202.5,
          202.5,
          0},
         {}},
        {"a less-other value with an add other is a rate on the total less discount plus add other",
         opts(1, 2),
         {L().qty(10).rate(100).mrp(120)},
         {0, 0, 0, 0, 5, 50, 0, 21, 0, 0},
         LOVal,
         0,
         false,
         {1000, 0, 1200, 0, 1200, 0, 10, 0, 0, 0, 0, {0, 0, 0, 0, 5, 50, 2, 21}, bit(LORate), 1029, 1029, 0},
         {}},
        {"no product rows: everything 0",
         opts(1, 2),
         {emptyRow()},
         {},
         minusOne,
         0,
         true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, bit(DiscVal) | bit(AOVal) | bit(LOVal) | bit(FGVal), 0, 0, 0},
         {{0, ColFreeQty, 4}, {0, ColAddOther, 2}}},
    };
    for (const Case& c : cases) {
        // A copy for each case, since Compute changes the lines it is given and the cells are read
        // from them below.
        QList<SalesLine> lines(c.lines.begin(), c.lines.end());
        // An empty RoundNet leaves the net unrounded. Both branches name the type because a
        // conditional expression needs a common one.
        const BillTotals::RoundNet round = c.roundRupee ? BillTotals::RoundNet(rupee) : BillTotals::RoundNet();
        const Totals t = BillTotals::Compute(lines, c.footer, c.code, c.o, c.salesReturn, round);
        expectTotals(t, c.want, c.name);
        EXPECT_FALSE(t.charity) << c.name;
        for (const CellWant& w : c.cells)
            EXPECT_NEAR(LibFun01::Val(Cell(lines[w.row], w.col)), w.value, 1e-9)
                << c.name << ": row " << w.row << " column " << w.col;
    }
}

// The rounded net is compared because the net itself treats the return differently. In the mixed
// bills with the tax in the footer it is already off the net, 672.84 becoming 572.84; with the tax
// in the lines the net stays at 1188.59 and the return comes off on the way to the rounded net,
// 1088.59 giving 1089.
TEST(BillTotals, AnInBillReturnLowersTheRoundedNetByItselfInEveryTaxPosition)
{
    for (int taxPos : {0, 1, 2, 3}) {
        QList<SalesLine> lines{L().qty(3).rate(33.33).mrp(40).gst(6, 6).kind(4)};
        // Tax 12, add other 3, less other 1 and free goods 2 are all set, so a return that
        // disturbed one of them would show as a difference other than 100.
        const Fields footer{0, 0, 5, 12, 0, 3, 0, 1, 0, 2};
        const Totals without = BillTotals::Compute(lines, footer, -2, opts(taxPos, 2), 0, {});
        // Works on the lines the first call has already recomputed, so the difference is 100 only
        // if a second recomputation gives the same figures.
        const Totals with = BillTotals::Compute(lines, footer, -2, opts(taxPos, 2), 100, {});
        EXPECT_NEAR(without.roundedNet - with.roundedNet, 100, 1e-9) << taxPos;
    }
}

TEST(BillTotals, CashBillsClearWhatTheyDoNotUseAndKeepATypedDiscount)
{
    BillTotals::Options o = opts(2, 2, KindRetail);
    o.cash = true;
    // Free quantity, add other and less other are filled on the product line and, but for less
    // other, on the row without a product; a cash bill must clear both rows.
    QList<SalesLine> lines{
        L().qty(1).rate(112).mrp(120).gst(6, 6).kind(4).free(1).at(ColAddOther, 3).at(ColLessOther, 2), emptyRow()};
    // Discount rate and value disagree here: 10 % of 112 would be 11.20. The cash bill keeps the
    // 5, so the net is 112 - 5 = 107, and the footer's tax of 9 and free goods of 4 add nothing.
    const Totals t = BillTotals::Compute(lines, {10, 5, 12, 9, 0, 0, 0, 0, 10, 4}, None, o, 0, {});
    for (int row : {0, 1})
        for (int col : {ColFreeQty, ColAddOther, ColLessOther})
            EXPECT_EQ(LibFun01::Val(Cell(lines[row], col)), 0) << row << " " << col;
    EXPECT_DOUBLE_EQ(t.fields.discVal, 5);
    EXPECT_EQ(t.derived & bit(DiscVal), 0);
    for (double v : {t.fields.taxRate, t.fields.taxVal, t.fields.fgRate, t.fields.fgVal})
        EXPECT_EQ(v, 0);
    // The free quantity has to be cleared before it is valued, or the one free piece at 112 would
    // show here.
    EXPECT_DOUBLE_EQ(t.totFG, 0);
    EXPECT_NEAR(t.net, 107, 1e-9);
}

TEST(BillTotals, RetailCharityPassChargesAShareOfTheSaving)
{
    struct Case {
        const char* name;
        bool cardHolder;
        double addOther, net, rounded, roundOff, saving;
    } const cases[] = {
        // Full bill 120 - 12 + 6 = 114, net 112 - 5 = 107: saving 7.
        {"general: 10 % of the saving", false, 0.7, 107.7, 108, 0.3, 6.3},
        {"card holder: 5 %", true, 0.35, 107.35, 107, -0.35, 6.65},
    };
    for (const Case& c : cases) {
        BillTotals::Options o = opts(2, 2, KindRetail);
        o.cash = true;
        o.charity = true;
        // Both charges are set in both cases, so the result shows which one cardHolder picks: 10 %
        // of the saving of 7 is 0.70, 5 % is 0.35.
        o.serChargeOth = 10;
        o.serChargeCard = 5;
        o.cardHolder = c.cardHolder;
        QList<SalesLine> lines{L().qty(1).rate(112).mrp(120).gst(6, 6).kind(4)};
        // The footer's add other of 20 must not count: the saving is measured on a net without it,
        // and the share then takes its place. With it the net would be 127, more than the full
        // bill of 114.
        const Totals t = BillTotals::Compute(lines, {10, 5, 0, 0, 0, 20, 0, 0, 0, 0}, None, o, 0, rupee);
        EXPECT_TRUE(t.charity) << c.name;
        EXPECT_TRUE(t.addOtherPlain) << c.name;
        // The 20 was replaced, so the field is marked as derived although no rate gave its value.
        EXPECT_NE(t.derived & bit(AOVal), 0) << c.name;
        EXPECT_NEAR(t.fields.aoVal, c.addOther, 1e-9) << c.name;
        EXPECT_NEAR(t.net, c.net, 1e-9) << c.name;
        EXPECT_NEAR(t.roundedNet, c.rounded, 1e-9) << c.name;
        // Rounding follows the charge: 107.70 goes up to 108 and 107.35 down to 107, and the sign
        // tells the direction.
        EXPECT_NEAR(t.roundOff, c.roundOff, 1e-9) << c.name;
        // What remains of the saving after the charge: 114 - 107.70 = 6.30 and 114 - 107.35 =
        // 6.65.
        EXPECT_NEAR(t.custSaving, c.saving, 1e-9) << c.name;
        // The same for both cases, as the charge goes onto the net and leaves the full bill alone.
        EXPECT_NEAR(t.dispTotMRP, 114, 1e-9) << c.name;
    }
    // The charity pass belongs to the retail bill.
    SalesDoc::Settings s;
    // One setting serves the three calls below, and the wholesale one must leave the pass off in
    // spite of it.
    s.strDiscReq = QStringLiteral("1");
    EXPECT_TRUE(BillTotals::OptionsOf(s, KindRetail, true, 0, QStringLiteral("5")).charity);
    EXPECT_TRUE(BillTotals::OptionsOf(s, KindRetail, true, 0, QStringLiteral("5")).cardHolder);
    EXPECT_FALSE(BillTotals::OptionsOf(s, KindWholesale, false, 0, QString()).charity);
}

// The footer's MRP value is the base of a tax on MRP: each line's quantity x
// MRP less its discounts plus its first tax, so a line without an MRP adds its
// tax less its discounts and nothing for its quantity.
TEST(BillTotals, TheMrpValueOfALineWithoutAnMrpIsItsFirstTaxLessItsDiscounts)
{
    struct Case {
        const char* name;
        int taxPos, taxOnWhat;
        double totMRP;
    } const cases[] = {
        // 10 x 12 - 5 + 5.70 (6 % of 95), and 0 - 12 + 6.48 (6 % of 108).
        {"tax in the lines on the rate", 2, 2, 120.70 + -5.52},
        // Tax on the MRP: 6 % of 120, and nothing of no MRP.
        {"tax in the lines on the MRP", 2, 1, 122.20 + -12},
        // The footer carries the tax: the lines hold none.
        {"tax in the footer", 1, 2, 115 + -12},
    };
    for (const Case& c : cases) {
        // The second line has no mrp(), so only its discount of 12 (10 % of 10 x 12) and its tax
        // can count. Both lines carry SGST too, yet one half alone enters the MRP value: 5.70 and
        // not 11.40.
        QList<SalesLine> lines{L().qty(10).rate(10).mrp(12).disc(5).gst(6, 6).kind(4),
                               L().qty(10).rate(12).disc(10).gst(6, 6).kind(4)};
        const Totals t = BillTotals::Compute(lines, {}, None, opts(c.taxPos, c.taxOnWhat), 0, {});
        EXPECT_NEAR(t.totMRP, c.totMRP, 1e-9) << c.name;
        // The full bill amount follows the MRP value, the negative share of the second line
        // included.
        EXPECT_NEAR(t.fullBillAmt, c.totMRP, 1e-9) << c.name;
    }
}

TEST(BillTotals, RetailTaxContentOnlyOnALineWithQuantityAndCgst)
{
    // cgst fills both the CGST and the SGST cell. In the first case the rate of 112 holds 12 %
    // tax, that is 112 x 12 / 112 = 12, and 12 of 112 is 10.714 % to three decimals.
    struct Case {
        const char* name;
        double qty, cgst, igst, want;
    } const cases[] = {
        {"CGST and SGST", 1, 6, 0, 10.714},
        {"quantity 0 keeps what the cell held", 0, 6, 0, 3.5},
        {"IGST only keeps what the cell held", 1, 0, 12, 3.5},
    };
    for (const Case& c : cases) {
        // The 3.5 set beforehand tells the outcomes apart: a line whose tax content is worked out
        // overwrites it, the others leave it.
        SalesLine l = L().qty(c.qty).rate(112).gst(c.cgst, c.cgst).at(ColIgstRate, c.igst).at(ColDisc2Rate, 3.5);
        BillTotals::RecomputeLine(l, opts(2, 2, KindRetail));
        // The cell may be unset; value_or(0) then gives 0, which no case expects, so a cleared
        // cell fails too.
        EXPECT_DOUBLE_EQ(l.disc2Rate.value_or(0), c.want) << c.name;
    }
}

}  // namespace
