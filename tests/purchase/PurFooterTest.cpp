/*
 * Checks the arithmetic of the purchase footer and the way it tracks typing, on small sets of
 * lines that end in an empty entry row. With the tax in the lines, their amounts are worked out
 * first, by Validate or CalPrdVal, and Compute sums them; with the tax in the footer, Compute
 * works the lines out itself. The code handed to Compute names the box typed in and so decides
 * which half of a rate and value pair is derived. Further tests cover CalRate, which writes
 * selling rates into the lines, and Edit, which tells a typed number from one the footer wrote.
 */
#include "purchase/PurFooter.h"

#include "PurLineTest.h"
#include "support/GridCells.h"
#include "support/TestSupport.h"
#include "purchase/PurLineValidators.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>

using namespace PurchaseDoc;
using namespace PurLineTest;
using PurFooter::Fields;

namespace {

// The company's rounding to the next whole rupee.
double upToRupee(double net) { return std::ceil(net - 1e-9); }

// Nearest whole rupee, a half going up.
double nearestRupee(double net) { return std::floor(net + 0.5); }

// A purchase of a tax-included (VATI 5 %) line with free goods, a GST line
// with both discounts, two taxes and an Add amount, a small GST line with
// free goods, and the empty entry row; each rate typed as the user does.
QList<PurLine> mixedPurchase(const PurLineAmounts::Settings& s, const PurLineAmounts::FooterTax& footer)
{
    // The rates are left out here and typed below, because a line's amounts follow from entering
    // its rate. The second line is 20 x 50 = 1000, less 10 % = 900, less 5 % = 855, so the second
    // discount is taken on what the first one leaves.
    QList<PurLine> lines{
        line({{ColQty, 10.0}, {ColFreeQty, 2.0}, {ColMrp, 150.0}, {ColTaxRate, 5.0}, {ColTaxTypeCode, 6}}, 1),
        line({{ColQty, 20.0},
              {ColMrp, 70.0},
              {ColDiscRate, 10.0},
              {ColDisc2Rate, 5.0},
              {ColAdd, 15.0},
              {ColTaxRate, 6.0},
              {ColSgstRate, 6.0},
              {ColTaxTypeCode, 4}},
             2),
        line({{ColQty, 3.0}, {ColFreeQty, 1.0}, {ColMrp, 20.0}, {ColTaxRate, 12.0}, {ColTaxTypeCode, 4}}, 3),
        entryRow(4),
    };
    AppState st;
    PurLineContext::Context c(st);
    // Settings and footer tax must be in the context before the first rate is validated: the same
    // typed 105 becomes a unit rate of 100, 105 or 93.75 depending on them.
    c.settings = s;
    c.footer = footer;
    const char* rates[] = {"105", "50", "12.35"};
    // Stops before the fourth row, the entry row, which has no product and takes no rate.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(PurLineValidators::Validate(c, lines, i, ColRate, QString::fromLatin1(rates[i])).accepted);
    return lines;
}

TEST(PurchaseLineCells, EachColumnTakesItsOwnFieldAndAnEmptyCellStaysEmpty)
{
    // The range begins one past ColSr, so that column is not tested as a field. The lambda fixes
    // the last argument of CellText at 2, leaving the line and the column for the helper to vary.
    GridCells::ExpectOwnFields(EmptyLine(1), ColSr + 1, int(ColCount), &Cell, &SetCell,
                               [](const PurLine& l, int col) { return CellText(l, col, 2); }, {ColMfgDate});
}

TEST(PurchaseLineCells, AnIdColumnIsEmptyUntilItTakesANumberAndZeroIsANumber)
{
    // Each id column is paired by hand with the member it must fill, so an id column added to the
    // grid needs its own pair here.
    GridCells::ExpectIdColumns(EmptyLine(1),
                               {{ColPrdId, &TradeLine::productId},
                                {ColUnitId, &TradeLine::unitId},
                                {ColPrdEntId, &TradeLine::prdEntId},
                                {ColSpDetId, &TradeLine::spDetId},
                                {ColGrnId, &TradeLine::grnId},
                                {ColGdnId, &TradeLine::gdnId}},
                               &Cell, &SetCell, [](const PurLine& l, int col) { return CellText(l, col, 2); });
}

TEST(PurFooter, AMixedPurchase)
{
    // totVal is quantity times unit rate before any discount: 1000 + 1000 + 37.05 = 2037.05 in the
    // first case. gross is the sum of the line totals, after line discounts and with the tax where
    // the lines carry it: 1050 + 957.60 + 41.50 = 2049.10.
    struct Sums {
        double gross, totFG, totVal, disc1, disc2, tax;
    };
    struct Boxes {
        double discVal, taxVal, aoVal, loVal, fgVal;
    };
    // roundOff is rounded less net, so it is negative when the net is rounded down: 2114 - 2114.15
    // = -0.15 in the second case.
    struct Net {
        double net, rounded, roundOff;
    };
    struct Case {
        const char* name;
        // The first argument of settings() is 2 for tax in the lines and 1 for tax in the footer;
        // the second is 2 for tax on the rate and 1 for tax on the MRP. As footer type, 4 is GST
        // and 6 is VATI.
        PurLineAmounts::Settings s;
        int footerType;
        PurFooter::RoundNet round;
        std::array<double, 3> lineTotals;
        Sums sums;
        Boxes boxes;
        Net net;
    };
    // The net is built from amounts already rounded to two decimals. First case: 2049.10 - 40.98 =
    // 2008.12, then + 20.08 - 10.04 + 16.99 = 2035.15. In the third case the footer tax joins in:
    // 1942.05 - 38.84 + 228.39 + 19.03 - 9.52 + 17.79 = 2158.90. Add and less other are both taken
    // on the gross less the discount, without the footer tax.
    const Case cases[] = {
        // Tax in the lines on the rate: 105 / 1.05 = 100 a unit, 5.00 of tax
        // on top of 1000; 855 + 51.30 + 51.30; 37.05 + 4.45. Discount 2 % of
        // 2049.10; add 1 % and less 0.5 % of 2008.12; free goods 8 % of
        // 2 x 100 + 1 x 12.35. The hidden footer tax box is derived (12 % of
        // 2008.12) but stays out of the net while the tax is in the lines.
        {"tax in the lines on the rate",
         settings(2, 2),
         4,
         upToRupee,
         {1050, 957.6, 41.5},
         {2049.1, 212.35, 2037.05, 100, 45, 157.05},
         {40.98, 240.97, 20.08, 10.04, 16.99},
         {2035.15, 2036, 0.85}},
        // On the MRP: the VATI line holds 1500 - 1500 / 1.05 = 71.43 of tax
        // and adds none; 855 + 84 + 84; 37.05 + 7.20. The discount is taken
        // on the lines less their tax: 978.57 + 939 + 37.05 = 1954.62; free
        // goods at the MRP: 2 x 150 + 1 x 20; footer tax 12 % of 2960.
        {"tax in the lines on the MRP",
         settings(2, 1),
         4,
         nearestRupee,
         {1050, 1023, 44.25},
         {2117.25, 320, 2087.05, 100, 45, 246.63},
         {39.09, 355.2, 20.78, 10.39, 25.6},
         {2114.15, 2114, -0.15}},
        // Tax in the footer: the lines carry none; 12 % of 1942.05 - 38.84.
        {"tax in the footer, GST",
         settings(1, 2),
         4,
         upToRupee,
         {1050, 855, 37.05},
         {1942.05, 222.35, 2087.05, 100, 45, 0},
         {38.84, 228.39, 19.03, 9.52, 17.79},
         {2158.9, 2159, 0.1}},
        // VATI in the footer: 105 / 1.12 = 93.75, 50 / 1.12 = 44.64, 12.35 /
        // 1.12 = 11.03; no discount anywhere; 12 % on top of 1863.39.
        {"tax in the footer, VATI",
         settings(1, 2),
         6,
         upToRupee,
         {937.5, 892.8, 33.09},
         {1863.39, 198.53, 1863.39, 0, 0, 0},
         {0, 223.61, 18.63, 9.32, 15.88},
         {2112.19, 2113, 0.81}},
    };
    for (const Case& c : cases) {
        // Only the five rates are set, so every value box checked below must have been derived by
        // Compute.
        Fields boxes;
        boxes.discRate = 2;
        boxes.taxRate = 12;
        boxes.aoRate = 1;
        boxes.loRate = 0.5;
        boxes.fgRate = 8;
        // The lines are entered under the same settings, footer type and tax rate that Compute
        // gets next; otherwise the line totals and the footer would rest on different tax rules.
        QList<PurLine> lines = mixedPurchase(c.s, {c.footerType, boxes.taxRate, 0});
        const PurFooter::Totals t = PurFooter::Compute(lines, boxes, PurFooter::None, c.s, c.footerType, c.round);
        // Read after Compute, which may change the lines it is given, so this covers both the
        // entry of the rate and the footer's own pass.
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(num(lines[i], ColTotAmount), c.lineTotals[i]) << c.name << ", line " << i + 1;
        EXPECT_DOUBLE_EQ(t.gross, c.sums.gross) << c.name;
        EXPECT_DOUBLE_EQ(t.totFG, c.sums.totFG) << c.name;
        // Quantity times MRP without the free goods: 10 x 150 + 20 x 70 + 3 x 20 = 2960. It is the
        // same in all four cases because neither the tax mode nor the discounts touch it.
        EXPECT_DOUBLE_EQ(t.totMRP, 2960) << c.name;
        EXPECT_DOUBLE_EQ(t.totVal, c.sums.totVal) << c.name;
        EXPECT_DOUBLE_EQ(t.qty, 33) << c.name;
        EXPECT_DOUBLE_EQ(t.freeQty, 3) << c.name;
        EXPECT_DOUBLE_EQ(t.disc1, c.sums.disc1) << c.name;
        EXPECT_DOUBLE_EQ(t.disc2, c.sums.disc2) << c.name;
        // The tolerance is far below a hundredth, so a tax amount that is wrong in its last
        // decimal still fails.
        EXPECT_NEAR(t.tax, c.sums.tax, 1e-9) << c.name;
        // The Add amount is only totalled: the second line's 957.60 is 855 + 102.60 of tax, with
        // no 15 in it, and the net does not hold it either.
        EXPECT_DOUBLE_EQ(t.add, 15) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.discVal, c.boxes.discVal) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.taxVal, c.boxes.taxVal) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.aoVal, c.boxes.aoVal) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.loVal, c.boxes.loVal) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.fgVal, c.boxes.fgVal) << c.name;
        EXPECT_DOUBLE_EQ(t.net, c.net.net) << c.name;
        EXPECT_DOUBLE_EQ(t.roundedNet, c.net.rounded) << c.name;
        EXPECT_DOUBLE_EQ(t.roundOff, c.net.roundOff) << c.name;
    }
}

TEST(PurFooter, TaxInTheFooterWorksTheLinesOutAgain)
{
    struct Case {
        const char* name;
        int taxType;
        double discRate;
        double actual0, actual1, gross, discVal, taxVal, net;
        bool discountCleared;
    };
    const Case cases[] = {
        // 10 x 105 less 10 % = 945; 20 x 50 less 5 % = 950; tax 12 % on 1895 - 94.75
        {"GST on top", 4, 5, 105, 50, 1895, 94.75, 216.03, 2016.28, false},
        // VATI: 105 / 1.12 = 93.75 -> 937.50; 50 / 1.12 = 44.64 -> 892.80; no discount at all
        {"VATI takes the tax out and the discounts away", 6, 5, 93.75, 44.64, 1830.3, 0, 219.64, 2049.94, true},
    };
    for (const Case& c : cases) {
        // No CalPrdVal call comes first and ColActualRate is not set, so the unit rates and totals
        // checked below can only come from Compute. The 6 % on the first line must not reach the
        // gross, since the tax is in the footer.
        QList<PurLine> lines{line({{ColQty, 10.0}, {ColRate, 105.0}, {ColDiscRate, 10.0}, {ColTaxRate, 6.0}}, 1),
                             line({{ColQty, 20.0}, {ColRate, 50.0}, {ColDisc2Rate, 5.0}}, 2), entryRow(3)};
        Fields boxes;
        boxes.discRate = c.discRate;
        boxes.taxRate = 12;
        const PurFooter::Totals t = PurFooter::Compute(lines, boxes, PurFooter::None, settings(1, 2), c.taxType, {});
        EXPECT_DOUBLE_EQ(num(lines[0], ColActualRate), c.actual0) << c.name;
        EXPECT_DOUBLE_EQ(num(lines[1], ColActualRate), c.actual1) << c.name;
        EXPECT_DOUBLE_EQ(t.gross, c.gross) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.discVal, c.discVal) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.taxVal, c.taxVal) << c.name;
        EXPECT_DOUBLE_EQ(t.net, c.net) << c.name;
        EXPECT_EQ(t.discountCleared, c.discountCleared) << c.name;
        EXPECT_DOUBLE_EQ(num(lines[0], ColTaxRate), 6) << "the footer leaves the line's tax cells";
        // Under VATI the flag alone is not enough: the footer rate and both kinds of line discount
        // must really be zero, or the next pass would take them off again.
        if (c.discountCleared) {
            EXPECT_DOUBLE_EQ(t.fields.discRate, 0) << c.name;
            EXPECT_DOUBLE_EQ(num(lines[0], ColDiscRate), 0) << c.name;
            EXPECT_DOUBLE_EQ(num(lines[1], ColDisc2Rate), 0) << c.name;
        }
    }
}

TEST(PurFooter, TheBoxTypedInDrivesItsPair)
{
    // One line of 1000.00 with tax in the lines on the rate, 10 free at 10.
    const auto run = [](int code, const Fields& in, int taxOnWhat = 2, int taxType = 4) {
        QList<PurLine> lines{line({{ColQty, 100.0}, {ColFreeQty, 10.0}, {ColActualRate, 10.0}, {ColMrp, 11.2}}),
                             entryRow(2)};
        // With the tax in the lines, Compute expects them already worked out, so CalPrdVal fills
        // the amounts first. The entry row has no product and is passed over.
        for (PurLine& l : lines)
            if (l.isProduct())
                PurLineAmounts::CalPrdVal(l, settings(2, taxOnWhat));
        return PurFooter::Compute(lines, in, code, settings(2, taxOnWhat), taxType, {});
    };
    struct Case {
        const char* name;
        int code;
        // The initialisers follow the box order: discount, tax, add other, less other and free
        // goods, each as rate then value. Boxes not listed are zero.
        Fields in;
        Fields want;
        double net;
    };
    // A typed box drives its own pair, and a discount rate also moves add other: 10 % of 1000
    // leaves 900, and 2 % of that is 18. Other pairs may stay out of step on purpose: with a free
    // goods rate of 10 on 100 the value remains 3, and after a tax rate the add-other value
    // remains 7 where 2 % would give 20. The 120 of footer tax is not in the net of 1007, as the
    // tax is in the lines.
    const Case cases[] = {
        {"discount rate, then add other on what remains",
         PurFooter::DiscRate,
         {10, 0, 0, 0, 2, 0},
         {10, 100, 0, 0, 2, 18},
         918},
        {"discount value gives its rate", PurFooter::DiscVal, {0, 50}, {5, 50}, 950},
        {"add-other value gives a rate with five decimals",
         PurFooter::AOVal,
         {5, 50, 0, 0, 0, 9},
         {5, 50, 0, 0, 0.94737, 9},
         959},
        {"less-other value likewise", PurFooter::LOVal, {0, 0, 0, 0, 0, 0, 0, 30}, {0, 0, 0, 0, 0, 0, 3, 30}, 970},
        {"less-other rate", PurFooter::LORate, {0, 0, 0, 0, 0, 0, 1.5, 0}, {0, 0, 0, 0, 0, 0, 1.5, 15}, 985},
        {"discount value leaves the free goods value as it was",
         PurFooter::DiscVal,
         {0, 50, 0, 0, 0, 0, 0, 0, 10, 3},
         {5, 50, 0, 0, 0, 0, 0, 0, 10, 3},
         953},
        {"free goods rate on their value",
         PurFooter::FGRate,
         {0, 0, 0, 0, 0, 0, 0, 0, 5, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 5, 5},
         1005},
        {"free goods value gives its rate",
         PurFooter::FGVal,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 20},
         {0, 0, 0, 0, 0, 0, 0, 0, 20, 20},
         1020},
        {"tax rate leaves add other as it was", PurFooter::TaxRate, {0, 0, 12, 0, 2, 7}, {0, 0, 12, 120, 2, 7}, 1007},
    };
    for (const Case& c : cases) {
        const PurFooter::Totals t = run(c.code, c.in);
        // Goes through all ten boxes, so one that changes when it should not fails as well. This
        // relies on the codes from DiscRate to FGVal being consecutive.
        for (int code = PurFooter::DiscRate; code <= PurFooter::FGVal; ++code)
            EXPECT_DOUBLE_EQ(t.fields[code], c.want[code]) << c.name << " box " << code;
        EXPECT_DOUBLE_EQ(t.net, c.net) << c.name;
    }
    // The derived rate is 9 / 950 = 0.947368 %. Shown with two decimals it would read 0.95, which
    // no longer gives back the 9.00 that was typed.
    EXPECT_EQ(PurFooter::BoxText(run(PurFooter::AOVal, {5, 50, 0, 0, 0, 9}), PurFooter::AORate), "0.94737");
    EXPECT_EQ(PurFooter::BoxText(run(PurFooter::DiscVal, {0, 50}), PurFooter::DiscRate), "5.00");
}

TEST(PurFooter, FooterTaxOnTheMrp)
{
    // Tax in the footer on the MRP: 100 x 11.20 = 1120.00 of MRP.
    struct Case {
        const char* name;
        int code;
        int taxType;
        Fields in;
        double taxRate, taxVal;
    };
    // GST adds to the MRP total: 12 % of 1120 = 134.40. VATI is contained in it: 1120 - 1120 /
    // 1.12 = 120. The way back therefore divides by the total without its tax: 120 / (1120 - 120)
    // = 12 %.
    const Case cases[] = {
        {"GST on top of the MRP total", PurFooter::TaxRate, 4, {0, 0, 12, 0}, 12, 134.4},
        {"VATI inside the MRP total", PurFooter::TaxRate, 6, {0, 0, 12, 0}, 12, 120},
        {"a typed VATI value gives its rate", PurFooter::TaxVal, 6, {0, 0, 0, 120}, 12, 120},
    };
    for (const Case& c : cases) {
        QList<PurLine> lines{line({{ColQty, 100.0}, {ColRate, 10.0}, {ColMrp, 11.2}}), entryRow(2)};
        const PurFooter::Totals t = PurFooter::Compute(lines, c.in, c.code, settings(1, 1), c.taxType, {});
        EXPECT_DOUBLE_EQ(t.totMRP, 1120) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.taxRate, c.taxRate) << c.name;
        EXPECT_DOUBLE_EQ(t.fields.taxVal, c.taxVal) << c.name;
    }

    // The discount of a footer tax on the MRP has no base: a rate gives 0.00.
    QList<PurLine> lines{line({{ColQty, 100.0}, {ColRate, 10.0}, {ColMrp, 11.2}}), entryRow(2)};
    const PurFooter::Totals t = PurFooter::Compute(lines, {10, 0}, PurFooter::DiscRate, settings(1, 1), 4, {});
    EXPECT_DOUBLE_EQ(t.fields.discVal, 0);
}

TEST(PurFooter, AFreeGoodsOnlyLineUnderATaxIncludedFooter)
{
    // 5 free at 112 with VATI 12 % in the footer: valued at the net rate 100,
    // with no error box.
    MessageRecorder rec;
    // There is no billed quantity, so the gross is 0 and any rate worked out by dividing by
    // quantity would fail. The unit rate has to come from the typed rate alone: 112 / 1.12 = 100.
    QList<PurLine> lines{line({{ColFreeQty, 5.0}, {ColRate, 112.0}}), entryRow(2)};
    const PurFooter::Totals t =
        PurFooter::Compute(lines, {0, 0, 12, 0, 0, 0, 0, 0, 10, 0}, PurFooter::None, settings(1, 2), 6, {});
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_DOUBLE_EQ(num(lines[0], ColActualRate), 100);
    EXPECT_DOUBLE_EQ(t.totFG, 500);
    EXPECT_DOUBLE_EQ(t.fields.fgVal, 50);
    // Tax on a gross of 0 is 0, so the net is just the free goods value, 10 % of 500.
    EXPECT_DOUBLE_EQ(t.net, 50);
}

TEST(PurFooter, GuardsAndEmptyGrid)
{
    QList<PurLine> empty{entryRow(1)};
    PurFooter::Totals t = PurFooter::Compute(empty, {0, 50}, PurFooter::DiscVal, settings(2, 2), 0, {});
    EXPECT_DOUBLE_EQ(t.gross, 0);
    EXPECT_DOUBLE_EQ(t.net, -50) << "a typed discount value stays on an empty grid";
    EXPECT_DOUBLE_EQ(t.fields.discRate, 0) << "no gross: no rate derived";
    EXPECT_EQ(t.taxType, 4) << "no footer tax chosen: the list's first item";
    // derived holds one bit for each box the footer filled in; with no base to divide by, none is
    // set.
    EXPECT_EQ(t.derived, 0);

    t = PurFooter::Compute(empty, {0, 0, 0, 12}, PurFooter::TaxVal, settings(1, 2), 4, {});
    EXPECT_DOUBLE_EQ(t.fields.taxRate, 0) << "no MRP total: no tax rate, also on the rate basis";

    // The add-other rate divides by the gross less the discount.
    QList<PurLine> lines{line({{ColQty, 1.0}, {ColActualRate, 100.0}}), entryRow(2)};
    PurLineAmounts::CalPrdVal(lines[0], settings(2, 2));
    // A discount of 100 on a gross of 100 leaves 0 to divide the typed 9 by. Compute reports this
    // in its messages and does not overwrite the rate.
    t = PurFooter::Compute(lines, {100, 100, 0, 0, 3, 9}, PurFooter::AOVal, settings(2, 2), 4, {});
    EXPECT_DOUBLE_EQ(t.fields.aoRate, 3) << "the rate keeps its number";
    ASSERT_EQ(t.messages.size(), 1);
    EXPECT_EQ(t.messages[0].text, "Calculating 11 Division by zero");
    EXPECT_EQ(t.messages[0].title, "Information Message");
}

TEST(PurFooter, CalculateRates)
{
    struct Case {
        const char* name;
        double pct;
        bool retail, withTax;
        Msg::Button answer;
        double stockist, retailRate;
        QStringList texts;
    };
    const QString done = QStringLiteral("Congratulations, completed calculating rate.");
    // The stockist and retailer rates start at 1 and 2, so a rate that was not chosen, or a run
    // that was refused, shows as unchanged. Retailer: 50 + 10 % = 55, and with the line's 5 % tax
    // 57.75. Stockist: 50 + 20 % = 60.
    const Case cases[] = {
        {"retailer rate without tax", 10, true, false, Msg::Yes, 1, 55, {done}},
        {"retailer rate with tax", 10, true, true, Msg::Yes, 1, 57.75, {done}},
        {"stockist rate", 20, false, false, Msg::Yes, 60, 2, {done}},
        {"No changes nothing", 10, true, false, Msg::No, 1, 2, {}},
        {"no percentage", 0, true, false, Msg::Yes, 1, 2, {"Please enter some percentage to calculate rate."}},
    };
    for (const Case& c : cases) {
        QList<PurLine> lines{
            line({{ColQty, 1.0}, {ColRate, 50.0}, {ColTaxRate, 5.0}, {ColStockistRate, 1.0}, {ColRetailRate, 2.0}}),
            entryRow(2)};
        QStringList questions;
        // The question comes in as a callback, so the test answers it without a window. No must be
        // the default button, because Yes overwrites rates already in the bill.
        const PurFooter::CalRateResult r =
            PurFooter::CalRate(lines, c.pct, c.retail, c.withTax, [&](const Msg::Box& b) {
                questions << b.text;
                EXPECT_EQ(b.title, "Confirmation question");
                EXPECT_EQ(b.defaultButton, Msg::No);
                return c.answer;
            });
        EXPECT_DOUBLE_EQ(num(lines[0], ColStockistRate), c.stockist) << c.name;
        EXPECT_DOUBLE_EQ(num(lines[0], ColRetailRate), c.retailRate) << c.name;
        QStringList texts;
        for (const Msg::Box& b : r.messages)
            texts << b.text;
        EXPECT_EQ(texts, c.texts) << c.name;
        // Without a percentage the message comes at once and the question is not asked.
        EXPECT_EQ(questions.size(), c.pct > 0 ? 1 : 0) << c.name;
        EXPECT_FALSE(lines[1].isProduct()) << "the entry row stays empty";
    }
    // The arguments are retail, then with tax. The text is compared character by character,
    // including the double space and the carriage return.
    EXPECT_EQ(PurFooter::CalRateQuestion(false, true),
              "It will calculate Stockiest rate including tax  and it will replace the exiting rate in this bill.\r"
              "Do you want to calculate and replace?");
    EXPECT_EQ(PurFooter::CalRateQuestion(true, false),
              "It will calculate Retailer rate without tax  and it will replace the exiting rate in this bill.\r"
              "Do you want to calculate and replace?");
}

TEST(PurFooter, CalculateTakesTheLineDiscountOffPerUnit)
{
    // 10 at 50 with 10 % off: 50.00 of discount on the line, 5.00 a unit.
    QList<PurLine> lines{line({{ColQty, 10.0}, {ColRate, 50.0}, {ColActualRate, 50.0}, {ColDiscRate, 10.0}}),
                         entryRow(2)};
    // CalRate needs the line's discount amount, which CalPrdVal fills in from the discount rate.
    PurLineAmounts::CalPrdVal(lines[0], settings(2, 2));
    PurFooter::CalRate(lines, 10, false, false, [](const Msg::Box&) { return Msg::Yes; });
    // The discount comes off before the percentage goes on: (50 - 5) x 1.10 = 49.50. The other
    // order would give 55 - 5 = 50.
    EXPECT_DOUBLE_EQ(num(lines[0], ColStockistRate), 49.5);
}

TEST(PurFooter, TheBoxesTellATypedChangeFromTheFootersOwnWrites)
{
    using PurFooter::Edit;
    Edit e;
    // Keys: digits, "." and "/" pass; letters are dropped but still mark the box.
    EXPECT_TRUE(e.keyPress(PurFooter::AORate, '5', 2, 4));
    EXPECT_EQ(e.code, PurFooter::AORate);
    // The return value says whether the key passes; the mark in code is set apart from it, so a
    // refused letter still moves the mark to this box.
    EXPECT_FALSE(e.keyPress(PurFooter::AOVal, 'x', 2, 4));
    EXPECT_EQ(e.code, PurFooter::AOVal);
    EXPECT_TRUE(e.keyPress(PurFooter::LORate, 13, 2, 4));
    EXPECT_EQ(e.code, PurFooter::AOVal) << "Enter marks nothing";
    EXPECT_TRUE(e.keyPress(PurFooter::LORate, 8, 2, 4));
    // A tax-included footer kind with the tax in the footer: no discount typed.
    EXPECT_FALSE(e.keyPress(PurFooter::DiscRate, '5', 1, 6));
    EXPECT_FALSE(e.keyPress(PurFooter::DiscVal, '5', 1, 6));
    // With the tax in the lines the same footer type accepts a discount, so the refusal above
    // needs both conditions.
    EXPECT_TRUE(e.keyPress(PurFooter::DiscVal, '5', 2, 6));
    e.keyDown(PurFooter::FGVal, 46);
    EXPECT_EQ(e.code, PurFooter::FGVal);

    // Change: only the box typed in, only when its number changed, only
    // with its guard label not 0; the first value always counts.
    e.reset();
    PurFooter::Totals last;
    last.gross = 1000;
    EXPECT_FALSE(e.changed(PurFooter::DiscRate, 10, last)) << "not the box typed in";
    e.code = PurFooter::DiscRate;
    // A call that counts also stores its number, so the order of these three calls matters: 0 is
    // new, 0 again is not, 10 is.
    EXPECT_TRUE(e.changed(PurFooter::DiscRate, 0, last)) << "the first value counts";
    EXPECT_FALSE(e.changed(PurFooter::DiscRate, 0, last)) << "unchanged";
    EXPECT_TRUE(e.changed(PurFooter::DiscRate, 10, last));
    e.code = PurFooter::FGRate;
    // Only the gross was set in last, so the free goods total that guards this box is still 0.
    EXPECT_FALSE(e.changed(PurFooter::FGRate, 5, last)) << "no free goods value: the guard";
    EXPECT_TRUE(e.validated(PurFooter::FGRate, 5)) << "Validate has no guard";

    // The footer's own writes are known afterwards.
    QList<PurLine> lines{line({{ColQty, 1.0}, {ColActualRate, 100.0}}), entryRow(2)};
    PurLineAmounts::CalPrdVal(lines[0], settings(2, 2));
    const PurFooter::Totals t =
        PurFooter::Compute(lines, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, PurFooter::AOVal, settings(2, 2), 4, {});
    e.code = PurFooter::AOVal;
    PurFooter::Totals withRate = t;
    // A rate with more decimals than its box shows, with its bit set in derived so that remember
    // treats it as written by the footer.
    withRate.fields.aoRate = 1.234567;
    withRate.derived = PurFooter::bit(PurFooter::AORate);
    e.remember(withRate);
    // Keeping 1.234567 would make the box text, read back as 1.23457, look like a number the user
    // had typed.
    EXPECT_DOUBLE_EQ(e.known.aoRate, 1.23457) << "as its five-decimal text reads";
    EXPECT_FALSE(e.changed(PurFooter::AORate, 1.23457, t));
    // The line has no MRP, so the tax boxes are guarded by 0 although the gross is 100.
    EXPECT_DOUBLE_EQ(PurFooter::Guard(t, PurFooter::TaxRate), 0) << "the MRP total guards the tax boxes";
    EXPECT_DOUBLE_EQ(PurFooter::Guard(t, PurFooter::LOVal), 100);
}

}  // namespace
