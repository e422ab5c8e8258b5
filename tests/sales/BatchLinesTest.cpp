/*
 * Checks how sales lines are filled from batches and recomputed. BatchWseRowSplit spreads a typed
 * quantity over the batch rows, adding lines as needed, and SetBatchWseRwos then gives those lines
 * the first line's terms and works out their amounts. CheckQty decides whether a quantity may
 * stand against the stock, and StoreQty writes an accepted one and recomputes the line. Unit
 * conversions and rate look-ups reach the rules through a Services object, which is faked here
 * with fixed answers. Every test builds its own lines, so none depends on another having run.
 */
#include "sales/BatchLineRules.h"

#include "support/BatchRows.h"

#include "core/LibFun01.h"

#include <cmath>
#include <map>

#include <gtest/gtest.h>

using namespace BatchLines;
using namespace SalesDoc;

namespace {

// These are ids and not factors: a box has id 12 but holds 10 strips, so a conversion must go
// through perStrip.
constexpr int STRIP = 11, BOX = 12, CARTON = 13;

// Strips are the base unit; a box holds 10 strips, a carton 5 boxes.
double perStrip(int unit) { return unit == BOX ? 10 : unit == CARTON ? 50 : 1; }

Services fakeServices()
{
    Services sv;
    sv.cnvQty = [](long long, int fr, int to, double qty) {
        // A unit id of 0 or less means no unit is known, and the quantity passes through
        // unchanged.
        if (fr <= 0 || to <= 0 || fr == to)
            return qty;
        // 15 strips become 15 x 1 / 10 = 1.5 boxes or 15 x 1 / 50 = 0.3 cartons.
        return qty * perStrip(fr) / perStrip(to);
    };
    sv.convertRate = [](long long, int fr, int to, double rate, int dec) {
        // Even when there is nothing to convert the rate is rounded, so 4.444 at 2 places comes
        // back as 4.44.
        if (fr <= 0 || to <= 0 || fr == to)
            return LibFun01::RoundAmount(rate, dec);
        // The factors stand the other way round than for a quantity, because a larger unit costs
        // more: 6 a strip is 6 x 10 / 1 = 60 a box.
        return LibFun01::RoundAmount(rate * perStrip(to) / perStrip(fr), dec);
    };
    sv.genSalRate = [](long long, const QDate&, int) { return 9.5; };
    // Only party 7, the one spreadInput sets, has a rate of its own.
    sv.prtySalRate = [](long long party, long long, const QDate&) { return party == 7 ? 8.25 : 0.0; };
    sv.grpSalRate = [](long long, long long, const QDate&, int kind) { return kind == 1 ? 7.75 : 13.0; };
    sv.mrpFromPurchase = [](long long, const QDate&, int) { return 14.5; };
    return sv;
}

// The line carries all three units, so that a quantity in strips can also be shown in boxes and
// cartons. Quantity and rate are left for the test to give.
SalesLine productLine(int sr)
{
    SalesLine l = EmptyLine(sr);
    l.productId = 5;
    l.name = QStringLiteral("PARACIP 500");
    l.unitId = STRIP;
    l.unit2 = BOX;
    l.unit3 = CARTON;
    return l;
}

// The document date of 15 March 2026 decides which batches count as expired: one ending 28
// February 2026 does. Rate system D takes the party rate of the batch row.
SpreadInput spreadInput(int kind, double qty, const QString& rateSys = QStringLiteral("D"))
{
    SpreadInput in;
    in.docKind = kind;
    in.callerKind = kind;
    in.rateSys = rateSys;
    in.docDate = QDate(2026, 3, 15);
    in.partyId = 7;
    in.prdId = 5;
    in.prdName = QStringLiteral("PARACIP 500");
    in.unitId = STRIP;
    in.unitName = QStringLiteral("STRIP");
    in.decRate = 2;
    in.typedQty = qty;
    return in;
}

// Blank entry lines are left out, but a product line with no quantity, or a quantity on a line
// without product, is kept so that a stray write shows up in the comparison.
std::vector<double> qtys(const QList<SalesLine>& lines)
{
    std::vector<double> q;
    for (const SalesLine& l : lines)
        if (l.isProduct() || l.qty.value_or(0) != 0)
            q.push_back(l.qty.value_or(0));
    return q;
}

TEST(BatchLines, HalvesRoundToTheEvenNumber)
{
    const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {0.5, 0}, {1.5, 2}, {2.4, 2}, {2.6, 3}};
    for (auto [in, want] : cases) {
        EXPECT_EQ(RoundHalfEven(in), want) << in;
        // Negative zero compares equal to 0, so the check above would let it pass; the sign has to
        // be tested by itself.
        EXPECT_FALSE(std::signbit(RoundHalfEven(in))) << in;
    }
}

TEST(BatchLines, MonthsToExpiryIgnoreDays)
{
    // The last day of the month shows that days do not count: 1 June is 3 months off although less
    // than three full months remain, and 28 February is already -1. Across the year end, January
    // 2027 is 12 + 1 - 3 = 10.
    const QDate doc(2026, 3, 31);
    EXPECT_EQ(MonthsToExpiry(QStringLiteral("01/Mar/2026"), doc), 0);
    EXPECT_EQ(MonthsToExpiry(QStringLiteral("28/Feb/2026"), doc), -1);
    EXPECT_EQ(MonthsToExpiry(QStringLiteral("01/Jun/2026"), doc), 3);
    EXPECT_EQ(MonthsToExpiry(QStringLiteral("01/Jan/2027"), doc), 10);
    EXPECT_FALSE(MonthsToExpiry(QStringLiteral("none"), doc).has_value());
}

TEST(BatchLines, TypedQuantityIsSpreadOverTheBatchesInListOrder)
{
    const QString good = QStringLiteral("31/Dec/2027");
    const QString expired = QStringLiteral("28/Feb/2026");
    struct Case {
        const char* name;
        int kind;
        double typed;
        QList<BatchRow> rows;
        std::vector<double> want;
        QString message;
    };
    // The part a batch cannot cover moves on to the next row, and the last share is rounded half
    // to even. With 5 over two batches of 2.5, the first gives its whole 2.5 and the remaining 2.5
    // is written as 2. A balance used up entirely is not rounded. When the rows run out, what was
    // found is still written and the message gives its sum, 30 + 30 = 60.
    const Case cases[] = {
        {"a typed 2.5 is spread as 2", KindWholesale, 2.5, {batchRow("A", good, 30, 1)}, {2}, ""},
        {"a typed 3.5 is spread as 4", KindWholesale, 3.5, {batchRow("A", good, 30, 1)}, {4}, ""},
        {"50 over two batches of 30",
         KindWholesale,
         50,
         {batchRow("A", good, 30, 1), batchRow("B", good, 30, 2)},
         {30, 20},
         ""},
        {"5 over two batches of 2.5",
         KindWholesale,
         5,
         {batchRow("A", good, 2.5, 1), batchRow("B", good, 2.5, 2)},
         {2.5, 2},
         ""},
        {"taken whole by the first batch",
         KindWholesale,
         10,
         {batchRow("A", good, 30, 1), batchRow("B", good, 30, 2)},
         {10},
         ""},
        {"expired batch skipped on a bill",
         KindWholesale,
         40,
         {batchRow("A", good, 30, 1), batchRow("X", expired, 30, 2), batchRow("B", good, 30, 3)},
         {30, 10},
         ""},
        {"expired batch skipped on a retail bill",
         KindRetail,
         40,
         {batchRow("A", good, 30, 1), batchRow("X", expired, 30, 2), batchRow("B", good, 30, 3)},
         {30, 10},
         ""},
        {"expired batch skipped on a challan",
         KindChallan,
         40,
         {batchRow("A", good, 30, 1), batchRow("X", expired, 30, 2), batchRow("B", good, 30, 3)},
         {30, 10},
         ""},
        {"a purchase return takes the expired batch",
         KindPurchaseReturn,
         40,
         {batchRow("A", good, 30, 1), batchRow("X", expired, 30, 2), batchRow("B", good, 30, 3)},
         {30, 10},
         ""},
        {"list runs out",
         KindWholesale,
         80,
         {batchRow("A", good, 30, 1), batchRow("B", good, 30, 2)},
         {30, 30},
         "Qty avalable for issue are 60"},
    };
    for (const Case& c : cases) {
        QList<SalesLine> lines{productLine(1), EmptyLine(2)};
        const SpreadResult r = BatchWseRowSplit(lines, 0, c.rows, 0, spreadInput(c.kind, c.typed), fakeServices());
        EXPECT_EQ(qtys(lines), c.want) << c.name;
        // The count includes the line the quantity was typed on, which takes the first batch.
        EXPECT_EQ(r.rowsWritten, int(c.want.size())) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(lines.size(), qsizetype(c.want.size() + 1)) << c.name << ": one empty entry line stays last";
        EXPECT_FALSE(lines.last().isProduct()) << c.name;
    }
}

TEST(BatchLines, PurchaseReturnLinesKeepTheirBatches)
{
    // The quantities alone cannot tell this case from a bill: 30 and 10 come out whether the
    // expired batch is taken or skipped. Only the batch number and entry id on the second line
    // show the difference.
    QList<SalesLine> lines{productLine(1), EmptyLine(2)};
    const QList<BatchRow> rows{batchRow("A", "31/Dec/2027", 30, 1), batchRow("X", "28/Feb/2026", 30, 2)};
    BatchWseRowSplit(lines, 0, rows, 0, spreadInput(KindPurchaseReturn, 40), fakeServices());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(CellText(lines[1], ColBatch), "X");
    EXPECT_EQ(lines[1].prdEntId.value_or(0), 2);
}

TEST(BatchLines, SpreadWritesTheBatchColumns)
{
    QList<SalesLine> lines{productLine(1), EmptyLine(2)};
    // The two rows differ in party rate and MRP, so the second line shows which figures come from
    // its own batch and which from the row first selected.
    BatchRow a = batchRow("A", "31/Dec/2027", 30, 101, 6, 12);
    BatchRow b = batchRow("B", "31/Jan/2028", 30, 102, 7, 15);
    // The third decimal makes the rounding to decRate visible: 4.444 becomes 4.44 and 5.555
    // becomes 5.56.
    b.purRate = 4.444;
    b.retailRate = 11.111;
    b.landRate = 5.555;
    BatchWseRowSplit(lines, 0, {a, b}, 0, spreadInput(KindWholesale, 45), fakeServices());
    ASSERT_EQ(lines.size(), 3);
    const SalesLine& l = lines[1];
    EXPECT_EQ(l.sr.value_or(0), 2);
    EXPECT_EQ(CellText(l, ColName), "PARACIP 500");
    EXPECT_EQ(CellText(l, ColBatch), "B");
    EXPECT_EQ(CellText(l, ColExpiry), "31/Jan/2028");
    EXPECT_EQ(CellText(l, ColMfgDate), "01/Jan/2026");
    EXPECT_EQ(CellText(l, ColUnit), "STRIP");
    EXPECT_EQ(l.unitId.value_or(0), STRIP);
    // Batch A covers 30 of the 45 strips, which leaves 15 here: 1.5 boxes, or 0.3 of a carton.
    EXPECT_EQ(l.qty.value_or(0), 15);
    EXPECT_EQ(l.qty2.value_or(0), 1.5);
    EXPECT_EQ(l.qty3.value_or(0), 0.3);
    EXPECT_EQ(l.rate.value_or(0), 6) << "the selected row's party rate";
    EXPECT_EQ(l.basRate, 6);
    EXPECT_EQ(l.available, 30);
    EXPECT_EQ(l.prdEntId.value_or(0), 102);
    EXPECT_EQ(l.mrp.value_or(0), 15) << "the batch's own MRP";
    EXPECT_EQ(l.retailRate.value_or(0), 11.11);
    EXPECT_EQ(l.purRate, 4.44);
    EXPECT_EQ(l.landRate, 5.56);
    // The entry line was number 2 before the spread and is renumbered after the line put in above
    // it.
    EXPECT_EQ(lines[2].sr.value_or(0), 3);
}

TEST(BatchLines, RateOfTheSpreadLinesFollowsTheRateSystem)
{
    struct Case {
        const char* name;
        int kind;
        QString rateSys;
        double partyRate;
        double wantRate;
        double wantBasRate;
        QVariant wantMrp;
    };
    // The rate system changes the rate but not basRate, which keeps the first row's party rate of
    // 6. With a party rate of 0 both fall back on that row's MRP of 12. A retail bill ignores the
    // system and charges each batch its own MRP, so the second line gets 15 while basRate stays
    // 12.
    const Case cases[] = {
        {"party rate, the batch's MRP", KindWholesale, "D", 6, 6, 6, 15.0},
        {"party rate 0: the MRP", KindWholesale, "D", 0, 12, 12, 15.0},
        {"general definition", KindWholesale, "9", 6, 9.5, 6, 15.0},
        {"party's definition", KindWholesale, "A", 6, 8.25, 6, 15.0},
        {"account group's stockist rate and MRP", KindWholesale, "C", 6, 7.75, 6, 13.0},
        {"from purchase: MRP of the purchase", KindWholesale, "0", 6, 6, 6, 14.5},
        {"retail bill: each batch's own MRP", KindRetail, "9", 6, 15, 12, 15.0},
    };
    for (const Case& c : cases) {
        QList<SalesLine> lines{productLine(1), EmptyLine(2)};
        // The first batch holds a single strip, so a typed 3 always spills 2 onto a second line,
        // the one examined below.
        const QList<BatchRow> rows{batchRow("A", "31/Dec/2027", 1, 1, c.partyRate, 12),
                                   batchRow("B", "31/Dec/2027", 5, 2, c.partyRate, 15)};
        BatchWseRowSplit(lines, 0, rows, 0, spreadInput(c.kind, 3, c.rateSys), fakeServices());
        ASSERT_EQ(lines.size(), 3) << c.name;
        EXPECT_EQ(lines[1].rate.value_or(0), c.wantRate) << c.name;
        EXPECT_EQ(lines[1].basRate, c.wantBasRate) << c.name;
        // Whether there is an MRP is compared first, since value_or(0) would make an empty cell
        // look like a zero.
        EXPECT_EQ(!lines[1].mrp.has_value(), c.wantMrp.isNull()) << c.name;
        if (!c.wantMrp.isNull()) {
            EXPECT_EQ(lines[1].mrp.value_or(0), c.wantMrp.toDouble()) << c.name;
        }
    }
}

TEST(BatchLines, SpreadFromAnEarlierLineKeepsTheLinesBelow)
{
    // The different product id and name let the test find this line again once the spread has
    // pushed it from index 1 to index 2 and given it number 3.
    SalesLine other = productLine(2);
    other.productId = 9;
    other.name = QStringLiteral("OTHER");
    QList<SalesLine> lines{productLine(1), other, EmptyLine(3)};
    const QList<BatchRow> rows{batchRow("A", "31/Dec/2027", 3, 1), batchRow("B", "31/Dec/2027", 30, 2)};
    const SpreadResult r = BatchWseRowSplit(lines, 0, rows, 0, spreadInput(KindWholesale, 5), fakeServices());
    EXPECT_EQ(r.rowsWritten, 2);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(CellText(lines[1], ColBatch), "B");
    EXPECT_EQ(CellText(lines[2], ColName), "OTHER");
    EXPECT_EQ(lines[2].sr.value_or(0), 3);
    EXPECT_EQ(lines[3].sr.value_or(0), 4);
}

// --- quantity checks

SalesLine stockLine(double stock, bool batchWise, const QString& batchNo = QStringLiteral("B1"), double qty = 0,
                    double free = 0)
{
    // The stock is counted in the base unit, strips, while the quantity is in the line's own unit.
    // Changing unitId afterwards therefore makes the check convert.
    SalesLine l = productLine(1);
    l.available = stock;
    l.batchControl = batchWise;
    l.batch = batchNo;
    l.qty = qty;
    l.freeQty = free;
    l.baseUnitId = STRIP;
    return l;
}

TEST(BatchLines, QuantityChecks)
{
    struct Case {
        const char* name;
        QList<SalesLine> lines;
        int current;
        double v;
        QtyOptions o;
        Verdict want;
        QString text;
        QString title;
    };
    QtyOptions qty;
    QtyOptions free;
    free.freeQty = true;
    QtyOptions dontUpdate;
    dontUpdate.dontUpdateStock = true;
    // What to do beyond the ledger stock: 0 allows it, 1 refuses and 2 asks. It has no say over
    // lines under batch control.
    auto neg = [](int n) {
        QtyOptions o;
        o.negStock = n;
        return o;
    };
    // The stock is 10 strips, so one box just fits and two, 20 strips, are too many.
    SalesLine boxLine = stockLine(10, false);
    boxLine.unitId = BOX;
    SalesLine otherProduct = stockLine(8, true, "B1", 5);
    otherProduct.productId = 6;

    // Quantity and free quantity of every line with the same product and batch are added before
    // comparing, and the batch number matches whatever its case or outer spaces: 5 + 5 exceeds 8
    // although one line says " b1 ". For the free quantity, 5 + 2 + 2 = 9 exceeds 8 as well.
    // Reaching the balance exactly is accepted.
    const Case cases[] = {
        {"negative: refused silently",
         {stockLine(10, true), EmptyLine(2)},
         0,
         -1,
         qty,
         Verdict::RefuseSilently,
         "",
         ""},
        {"empty counts 0", {stockLine(0, true), EmptyLine(2)}, 0, 0, qty, Verdict::Accept, "", ""},
        {"equal to the balance", {stockLine(8, true), EmptyLine(2)}, 0, 8, qty, Verdict::Accept, "", ""},
        {"two lines of one batch add up",
         {stockLine(8, true, "B1", 5), stockLine(8, true, " b1 "), EmptyLine(3)},
         1,
         5,
         qty,
         Verdict::Refuse,
         "This is more than balance quantity!8",
         "Validation message"},
        {"free quantity's batch message",
         {stockLine(8, true, "B1", 5), stockLine(8, true, "B1", 2), EmptyLine(3)},
         1,
         2,
         free,
         Verdict::Refuse,
         "This is more than balance quantity of batch  B1 Qty: 8",
         "Validation message"},
        {"the same batch number of another product does not add up",
         {otherProduct, stockLine(8, true, "B1"), EmptyLine(3)},
         1,
         5,
         qty,
         Verdict::Accept,
         "",
         ""},
        {"don't update stock accepts", {stockLine(1, true), EmptyLine(2)}, 0, 50, dontUpdate, Verdict::Accept, "", ""},
        {"batch line beyond its balance whatever the option",
         {stockLine(3, true, "B1", 0, 2), EmptyLine(2)},
         0,
         2,
         neg(0),
         Verdict::Refuse,
         "This is more than balance quantity!3",
         "Validation message"},
        {"ledger stock refuses",
         {stockLine(3, false), EmptyLine(2)},
         0,
         4,
         neg(1),
         Verdict::Refuse,
         "Qty + Free Qty is more than ledger stock quantity 3",
         "Validation message"},
        {"ledger stock asks",
         {stockLine(3, false), EmptyLine(2)},
         0,
         4,
         neg(2),
         Verdict::Ask,
         "Qty + Free Qty is more than ledger stock quantity 3",
         "Confirmation question"},
        {"ledger stock allows", {stockLine(3, false), EmptyLine(2)}, 0, 4, neg(0), Verdict::Accept, "", ""},
        {"loaded document: Qty sees its own quantities",
         {stockLine(3, false, "", 2, 1), EmptyLine(2)},
         0,
         5,
         [] {
             // In a loaded document the line's saved 2 + 1 are added back to the stock of 3, which
             // makes 6. A typed 5 with 1 free just fits.
             QtyOptions o;
             o.newDoc = false;
             o.negStock = 1;
             return o;
         }(),
         Verdict::Accept,
         "",
         ""},
        {"loaded document: Free Qty only the stock",
         {stockLine(3, false, "", 2, 1), EmptyLine(2)},
         0,
         2,
         [] {
             // For the free quantity nothing is added back: 2 + 2 = 4 is held against the bare
             // stock of 3.
             QtyOptions o;
             o.newDoc = false;
             o.negStock = 1;
             o.freeQty = true;
             return o;
         }(),
         Verdict::Refuse,
         "Qty + Free Qty is more than ledger stock quantity 3",
         "Validation message"},
        {"a line in boxes is compared in strips",
         {boxLine, EmptyLine(2)},
         0,
         2,
         neg(1),
         Verdict::Refuse,
         "Qty + Free Qty is more than ledger stock quantity 10",
         "Validation message"},
        {"one box fits ten strips", {boxLine, EmptyLine(2)}, 0, 1, neg(1), Verdict::Accept, "", ""},
    };
    for (const Case& c : cases) {
        const QtyCheck r = CheckQty(c.lines, c.current, c.v, c.o, fakeServices());
        EXPECT_EQ(int(r.verdict), int(c.want)) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        // Text and title are compared in every case, so an accepted or silently refused quantity
        // must leave both empty.
        EXPECT_EQ(r.title, c.title) << c.name;
    }
}

// The stock of 100 strips is ample, and the discount, tax, MRP and purchase rate are all different
// from zero, so each option has a visible effect on the result.
SalesLine pricedLine()
{
    SalesLine l = stockLine(100, true);
    l.rate = 10.0;
    l.actualRate = 10.0;
    l.discRate = 10.0;
    l.taxRate = 12.0;
    l.taxCode = 4;
    l.mrp = 15.0;
    l.purRate = 6.0;
    return l;
}

TEST(BatchLines, AnAcceptedQuantityRecomputesTheLine)
{
    struct Case {
        const char* name;
        bool free;
        double v;
        LineOptions o;
        std::function<void(SalesLine&)> setup;
        // Only the columns listed are compared; each case names those its option affects.
        std::map<int, double> want;
    };
    LineOptions onRate;
    onRate.docKind = KindWholesale;
    LineOptions onMrp = onRate;
    onMrp.taxOnWhat = 1;
    LineOptions footer = onRate;
    footer.taxPos = 1;
    LineOptions retail = onRate;
    retail.docKind = KindRetail;
    LineOptions addOn = onRate;
    addOn.addOthOpt = 2;
    // On the rate, 5 x 10 = 50 less 5 leaves 45, and 12% of that is 5.4. Profit is (10 - 6) x 5 =
    // 20, before discount. On the MRP the tax is 12% of 75 = 9. A retail bill takes the tax off
    // again as a second discount: 12 / 112 is 10.714%, or 4.82, and 12% of the remaining 40.18
    // brings the total back to 45. Under add-on free goods 2.4 is added to 50.4, and the 7 strips
    // sold and free make 0.7 box.
    const Case cases[] = {
        {"tax on the rate",
         false,
         5,
         onRate,
         {},
         {{ColQty, 5},
          {ColAmount, 50},
          {ColDiscVal, 5},
          {ColTaxVal, 5.4},
          {ColTotAmount, 50.4},  // tax in the lines is added
          {ColProfit, 20},
          {ColQty2, 0.5},
          {ColQty3, 0.1}}},
        {"tax on the MRP", false, 5, onMrp, {}, {{ColTaxVal, 9}, {ColTotAmount, 54}}},
        {"tax in the footer", false, 5, footer, {}, {{ColTaxRate, 0}, {ColTaxVal, 0}, {ColTotAmount, 45}}},
        {"tax-included line loses its discount",
         false,
         5,
         onRate,
         [](SalesLine& l) { l.taxCode = 6; },
         {{ColDiscRate, 0}, {ColDiscVal, 0}, {ColAmount, 50}}},
        {"footer tax type 6",
         false,
         5,
         [&] {
             // The footer's tax type acts on the line as well: with 6 the 10% discount is dropped
             // although the line's own tax code is still 4, so the total is the full 50.
             LineOptions o = footer;
             o.footerTaxId = 6;
             return o;
         }(),
         {},
         {{ColDiscRate, 0}, {ColDiscVal, 0}, {ColTotAmount, 50}}},
        {"retail second discount",
         false,
         5,
         retail,
         {},
         {{ColDisc2Rate, 10.714}, {ColDisc2Val, 4.82}, {ColTaxVal, 4.82}, {ColTotAmount, 45}}},
        {"retail line without tax: no second discount",
         false,
         5,
         retail,
         [](SalesLine& l) { l.taxRate = 0.0; },
         {{ColDisc2Rate, 0}, {ColDisc2Val, 0}}},
        {"free quantity under add-on free goods",
         true,
         2,
         addOn,
         [](SalesLine& l) { l.qty = 5; },
         {{ColFreeQty, 2}, {ColAddOnFG, 2.4}, {ColTotAmount, 52.8}, {ColQty2, 0.7}}},
    };
    for (const Case& c : cases) {
        SalesLine l = pricedLine();
        // Calling an empty std::function throws, and several cases have no setup.
        if (c.setup)
            c.setup(l);
        StoreQty(l, c.free, c.v, c.o, fakeServices());
        for (auto [col, want] : c.want)
            EXPECT_DOUBLE_EQ(Num(l, col), want) << c.name << " column " << col;
    }
}

// --- completing the lines of a spread

TEST(BatchLines, SpreadLinesTakeTheFirstLinesTerms)
{
    // A quantity of 10 over batches of 4, 4 and 40 gives lines of 4, 4 and 2, so the last line's
    // amounts differ from the first one's and cannot be mere copies.
    QList<SalesLine> lines{productLine(1), EmptyLine(2)};
    const QList<BatchRow> rows{batchRow("A", "31/Dec/2027", 4, 1, 10, 12), batchRow("B", "31/Dec/2027", 4, 2, 10, 14),
                               batchRow("C", "31/Dec/2027", 40, 3, 10, 16)};
    const SpreadResult r = BatchWseRowSplit(lines, 0, rows, 0, spreadInput(KindWholesale, 10), fakeServices());
    ASSERT_EQ(r.rowsWritten, 3);
    // The terms go on the first line only after the split, so the other lines can get them from
    // nowhere but SetBatchWseRwos.
    SalesLine& head = lines[0];
    head.freeQty = 1.0;
    head.discRate = 10.0;
    head.disc2Rate = 5.0;
    head.taxType = LineTaxKind::Of(QStringLiteral("GST"));
    head.taxRate = 12.0;
    head.taxCode = 4;
    head.sgstRate = 6.0;
    // The SGST value is carried over as it stands and not worked out again for each line: the
    // third line has half the quantity and still shows 2.4.
    head.sgstVal = 2.4;
    head.batchControl = true;
    head.mrpPerBase = 12.0;
    head.dcNo = QStringLiteral("DC7");
    SalesLine other = productLine(5);
    other.productId = 9;
    // Index 3 is directly below the three spread lines, where running one line too far would
    // overwrite it.
    lines.insert(3, other);  // a line of another product below the spread
    LineOptions o;
    o.docKind = KindWholesale;
    o.decRate = 2;
    // The count from the split marks where the run ends, so lines must not be added inside or
    // removed from it between the two calls.
    SetBatchWseRwos(lines, 0, r.rowsWritten, o, fakeServices());

    for (int i = 0; i < 3; ++i) {
        const SalesLine& l = lines[i];
        EXPECT_EQ(l.sr.value_or(0), i + 1);
        EXPECT_EQ(l.freeQty.value_or(0), 1) << i;
        EXPECT_EQ(l.actualRate.value_or(0), 10) << i;
        EXPECT_EQ(l.discRate.value_or(0), 10) << i;
        EXPECT_EQ(l.disc2Rate.value_or(0), 5) << i;
        EXPECT_EQ(CellText(l, ColTaxType), "GST") << i;
        EXPECT_EQ(l.taxRate.value_or(0), 12) << i;
        EXPECT_EQ(l.taxCode.value_or(0), 4) << i;
        EXPECT_EQ(l.sgstVal.value_or(0), 2.4) << i;
        EXPECT_EQ(l.productId, 5) << i;
        EXPECT_EQ(CellText(l, ColDcNo), "DC7") << i;
        // Batch identity is the one thing that must not be copied from the first line, or all the
        // quantities would fall on a single batch.
        EXPECT_EQ(l.prdEntId.value_or(0), i + 1) << "each keeps its batch";
    }
    // Line C: 2 x 10 = 20, discount 2, second discount 5% of 18 = 0.9,
    // tax 12% of 17.1 = 2.05, with the SGST 2.4 added to the total (tax in
    // the lines); profit (10 - 4) x 2.
    const SalesLine& c = lines[2];
    EXPECT_EQ(c.qty.value_or(0), 2);
    EXPECT_EQ(c.amount.value_or(0), 20);
    EXPECT_EQ(c.discVal.value_or(0), 2);
    EXPECT_EQ(c.disc2Val.value_or(0), 0.9);
    EXPECT_EQ(c.taxVal.value_or(0), 2.05);
    EXPECT_EQ(c.totAmount.value_or(0), 21.55);
    EXPECT_EQ(c.profit, 12);
    EXPECT_EQ(lines[3].productId, 9) << "the other product's line is left alone";
    EXPECT_TRUE(!lines[3].freeQty.has_value());
}

TEST(BatchLines, TaxIncludedLinesGetTheirOwnRateNetOfTax)
{
    QList<SalesLine> lines{productLine(1), productLine(2), EmptyLine(3)};
    lines[0].rate = 112.0;
    lines[0].qty = 1;
    lines[0].taxRate = 12.0;
    lines[0].taxCode = 6;
    // The second line has no tax rate or code yet; it takes 12% and code 6 from the first, but
    // keeps its own rate.
    lines[1].rate = 224.0;
    lines[1].qty = 2;
    LineOptions o;
    o.decRate = 2;
    SetBatchWseRwos(lines, 0, 2, o, fakeServices());
    EXPECT_EQ(lines[0].actualRate.value_or(0), 100);
    // The net rate comes from the line's own 224 / 1.12 = 200. Copying the first line's result
    // would give 100. The amount is then built on the net rate, 2 x 200 = 400.
    EXPECT_EQ(lines[1].actualRate.value_or(0), 200);
    EXPECT_EQ(lines[1].amount.value_or(0), 400);
}

}  // namespace
