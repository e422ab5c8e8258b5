#include "purchase/PurFooter.h"

#include "PurLineTest.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace PurchaseDoc;
using namespace PurLineTest;
using PurFooter::Fields;

namespace {

// The company's rounding to the next whole rupee.
double upToRupee(double net) { return std::ceil(net - 1e-9); }

// A purchase with the tax in the lines on the rate: a tax-included line, a
// line with both discounts, two taxes and an Add amount, a small line with
// free goods, and the empty entry row.
QList<PurLine> mixedPurchase()
{
    QList<PurLine> lines{
        // VATI at 5 %: Rate 105 holds 5.00 of tax; 2 free.
        line({{ColQty, 10.0},
              {ColFreeQty, 2.0},
              {ColRate, 105.0},
              {ColActualRate, 100.0},
              {ColMrp, 150.0},
              {ColTaxRate, 5.0},
              {ColTaxTypeCode, 6}},
             1),
        // GST 6 + 6 on 855 (1000 less 100 less 45).
        line({{ColQty, 20.0},
              {ColRate, 50.0},
              {ColActualRate, 50.0},
              {ColMrp, 70.0},
              {ColDiscRate, 10.0},
              {ColDisc2Rate, 5.0},
              {ColAdd, 15.0},
              {ColTaxRate, 6.0},
              {ColSgstRate, 6.0},
              {ColTaxTypeCode, 4}},
             2),
        // 3 x 12.35 = 37.05, 12 % = 4.446 -> 4.45; 1 free.
        line({{ColQty, 3.0},
              {ColFreeQty, 1.0},
              {ColRate, 12.35},
              {ColActualRate, 12.35},
              {ColMrp, 20.0},
              {ColTaxRate, 12.0},
              {ColTaxTypeCode, 4}},
             3),
        entryRow(4),
    };
    for (PurLine& l : lines)
        if (l.isProduct())
            PurLineAmounts::CalPrdVal(l, settings(2, 2));
    return lines;
}

TEST(PurFooter, AMixedPurchaseWithTaxInTheLines)
{
    QList<PurLine> lines = mixedPurchase();
    // Line totals: 1050.00, 957.60, 41.50.
    EXPECT_DOUBLE_EQ(num(lines[0], ColTotAmount), 1050);
    EXPECT_DOUBLE_EQ(num(lines[1], ColTotAmount), 957.6);
    EXPECT_DOUBLE_EQ(num(lines[2], ColTotAmount), 41.5);

    Fields boxes;
    boxes.discRate = 2;  // 2049.10 x 2 % = 40.982 -> 40.98
    boxes.aoRate = 1;    // 2008.12 x 1 % = 20.0812 -> 20.08
    boxes.loRate = 0.5;  // 2008.12 x 0.5 % = 10.0406 -> 10.04
    boxes.fgRate = 8;    // free goods 2 x 100 + 1 x 12.35 = 212.35; 8 % = 16.988 -> 16.99
    boxes.taxRate = 12;  // hidden with tax in the lines: not in the net
    const PurFooter::Totals t =
        PurFooter::Compute(lines, boxes, PurFooter::None, settings(2, 2), 4, [](double n) { return upToRupee(n); });

    EXPECT_DOUBLE_EQ(t.gross, 2049.1);
    EXPECT_DOUBLE_EQ(t.totFG, 212.35);
    EXPECT_DOUBLE_EQ(t.totMRP, 2960);
    EXPECT_DOUBLE_EQ(t.totVal, 2037.05);
    EXPECT_DOUBLE_EQ(t.qty, 33);
    EXPECT_DOUBLE_EQ(t.freeQty, 3);
    EXPECT_DOUBLE_EQ(t.disc1, 100);
    EXPECT_DOUBLE_EQ(t.disc2, 45);
    EXPECT_DOUBLE_EQ(t.tax, 105.75);
    EXPECT_DOUBLE_EQ(t.add, 15);
    EXPECT_DOUBLE_EQ(t.fields.discVal, 40.98);
    EXPECT_DOUBLE_EQ(t.fields.aoVal, 20.08);
    EXPECT_DOUBLE_EQ(t.fields.loVal, 10.04);
    EXPECT_DOUBLE_EQ(t.fields.fgVal, 16.99);
    // 2049.10 - 40.98 + 20.08 - 10.04 + 16.99
    EXPECT_DOUBLE_EQ(t.net, 2035.15);
    EXPECT_DOUBLE_EQ(t.roundedNet, 2036);
    EXPECT_DOUBLE_EQ(t.roundOff, 0.85);
    EXPECT_EQ(t.derived, PurFooter::bit(PurFooter::DiscVal) | PurFooter::bit(PurFooter::TaxVal) |
                             PurFooter::bit(PurFooter::AOVal) | PurFooter::bit(PurFooter::LOVal) |
                             PurFooter::bit(PurFooter::FGVal));
    EXPECT_EQ(num(lines[0], ColAmount), 1000) << "with tax in the lines the footer leaves the lines alone";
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
        for (PurLine& l : lines)
            if (l.isProduct())
                PurLineAmounts::CalPrdVal(l, settings(2, taxOnWhat));
        return PurFooter::Compute(lines, in, code, settings(2, taxOnWhat), taxType, {});
    };
    struct Case {
        const char* name;
        int code;
        Fields in;
        Fields want;
        double net;
    };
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
        for (int code = PurFooter::DiscRate; code <= PurFooter::FGVal; ++code)
            EXPECT_DOUBLE_EQ(t.fields[code], c.want[code]) << c.name << " box " << code;
        EXPECT_DOUBLE_EQ(t.net, c.net) << c.name;
    }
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

TEST(PurFooter, GuardsAndEmptyGrid)
{
    QList<PurLine> empty{entryRow(1)};
    PurFooter::Totals t = PurFooter::Compute(empty, {0, 50}, PurFooter::DiscVal, settings(2, 2), 0, {});
    EXPECT_DOUBLE_EQ(t.gross, 0);
    EXPECT_DOUBLE_EQ(t.net, -50) << "a typed discount value stays on an empty grid";
    EXPECT_DOUBLE_EQ(t.fields.discRate, 0) << "no gross: no rate derived";
    EXPECT_EQ(t.taxType, 4) << "no footer tax chosen: the list's first item";
    EXPECT_EQ(t.derived, 0);

    t = PurFooter::Compute(empty, {0, 0, 0, 12}, PurFooter::TaxVal, settings(1, 2), 4, {});
    EXPECT_DOUBLE_EQ(t.fields.taxRate, 0) << "no MRP total: no tax rate, also on the rate basis";

    // The add-other rate divides by the gross less the discount.
    QList<PurLine> lines{line({{ColQty, 1.0}, {ColActualRate, 100.0}}), entryRow(2)};
    PurLineAmounts::CalPrdVal(lines[0], settings(2, 2));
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
        EXPECT_EQ(questions.size(), c.pct > 0 ? 1 : 0) << c.name;
        EXPECT_FALSE(lines[1].isProduct()) << "the entry row stays empty";
    }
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
    PurLineAmounts::CalPrdVal(lines[0], settings(2, 2));
    PurFooter::CalRate(lines, 10, false, false, [](const Msg::Box&) { return Msg::Yes; });
    EXPECT_DOUBLE_EQ(num(lines[0], ColStockistRate), 49.5);
}

TEST(PurFooter, TheBoxesTellATypedChangeFromTheFootersOwnWrites)
{
    using PurFooter::Edit;
    Edit e;
    // Keys: digits, "." and "/" pass; letters are dropped but still mark the box.
    EXPECT_TRUE(e.keyPress(PurFooter::AORate, '5', 2, 4));
    EXPECT_EQ(e.code, PurFooter::AORate);
    EXPECT_FALSE(e.keyPress(PurFooter::AOVal, 'x', 2, 4));
    EXPECT_EQ(e.code, PurFooter::AOVal);
    EXPECT_TRUE(e.keyPress(PurFooter::LORate, 13, 2, 4));
    EXPECT_EQ(e.code, PurFooter::AOVal) << "Enter marks nothing";
    EXPECT_TRUE(e.keyPress(PurFooter::LORate, 8, 2, 4));
    // A tax-included footer kind with the tax in the footer: no discount typed.
    EXPECT_FALSE(e.keyPress(PurFooter::DiscRate, '5', 1, 6));
    EXPECT_FALSE(e.keyPress(PurFooter::DiscVal, '5', 1, 6));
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
    EXPECT_TRUE(e.changed(PurFooter::DiscRate, 0, last)) << "the first value counts";
    EXPECT_FALSE(e.changed(PurFooter::DiscRate, 0, last)) << "unchanged";
    EXPECT_TRUE(e.changed(PurFooter::DiscRate, 10, last));
    e.code = PurFooter::FGRate;
    EXPECT_FALSE(e.changed(PurFooter::FGRate, 5, last)) << "no free goods value: the guard";
    EXPECT_TRUE(e.validated(PurFooter::FGRate, 5)) << "Validate has no guard";

    // The footer's own writes are known afterwards.
    QList<PurLine> lines{line({{ColQty, 1.0}, {ColActualRate, 100.0}}), entryRow(2)};
    PurLineAmounts::CalPrdVal(lines[0], settings(2, 2));
    const PurFooter::Totals t =
        PurFooter::Compute(lines, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, PurFooter::AOVal, settings(2, 2), 4, {});
    e.code = PurFooter::AOVal;
    PurFooter::Totals withRate = t;
    withRate.fields.aoRate = 1.234567;
    withRate.derived = PurFooter::bit(PurFooter::AORate);
    e.remember(withRate);
    EXPECT_DOUBLE_EQ(e.known.aoRate, 1.23457) << "as its five-decimal text reads";
    EXPECT_FALSE(e.changed(PurFooter::AORate, 1.23457, t));
    EXPECT_DOUBLE_EQ(PurFooter::Guard(t, PurFooter::TaxRate), 0) << "the MRP total guards the tax boxes";
    EXPECT_DOUBLE_EQ(PurFooter::Guard(t, PurFooter::LOVal), 100);
}

}  // namespace
