/*
 * Runs the line fill of a sales window without the window, on the fixture's state, context and
 * recording hooks. A test puts stock and rate rows into the company, calls SelectProduct (by code)
 * or FillByName (by the picker's choice) for one grid row, and then reads the cells, the appended
 * entry row and what the hooks recorded. For a product sold by batch the fill calls the batch
 * pop-up hook, which runs the test's popup script, and then completes or removes the line. The
 * lines, the remembered tax type and the counters carry over between fills, so tests reset them
 * where a fresh start matters.
 */
#include "support/BatchRows.h"
#include "LineFillFixture.h"
#include "core/LibFun01.h"
#include "sales/BatchLineRules.h"
#include "sales/SalesFooter.h"

#include <gtest/gtest.h>

using namespace SalesDoc;
using BatchLines::Num;

namespace {

class LineFillTest : public LineFillFixture {
protected:
    // The line total of the window's line-amount function, tax on the lines
    // and on the rate.
    static double lineTotal(double rate, double qty, double disc, double tax, int taxId)
    {
        // The expected total comes from the same CalTotAmt the sales code offers, rounded. A match
        // therefore shows that the fill passed the right rate, quantity, discount and tax, not
        // that the formula itself is right.
        SalesFooter::LineArgs a;
        a.rate = rate;
        a.qty = qty;
        a.disc = disc;
        a.tax = tax;
        a.taxId = taxId;
        a.taxPos = 2;
        a.mrpRate = 2;
        return LibFun01::RoundAmount(SalesFooter::CalTotAmt(a));
    }
};

TEST_P(LineFillTest, AProductTypedByCodeFillsTheLine)
{
    stock(101, 25);
    // Sales rate 20 with tax type 4, 6 % in the first tax rate and 6 % in SGST. With the default
    // quantity of 1 the amount is 20.00, and the first tax value is 20 * 6 / 100 = 1.20.
    generalRate(101, 20, 4, 6, 6);
    ASSERT_EQ(LineFill::SelectProduct(st(), context(), s, memory, 0, 101, hooks), LineFill::Outcome::Filled);

    // The filled line was the last row, so an empty one was added behind it. ASSERT stops the test
    // here, since the checks below index both rows.
    ASSERT_EQ(s.lines.size(), 2);
    const SalesLine& l = s.lines.at(0);
    EXPECT_EQ(CellText(l, ColSr), "1");
    EXPECT_EQ(CellText(l, ColCode), "PCM");
    EXPECT_EQ(CellText(l, ColName), "PARACETAMOL 500");
    EXPECT_EQ(CellText(l, ColHsn), "3004");
    EXPECT_EQ(l.unitId.value_or(0), 2);
    EXPECT_EQ(CellText(l, ColUnit), "Stp");
    EXPECT_EQ(l.baseUnitId, 2);
    EXPECT_EQ(l.unit2, 1);
    EXPECT_EQ(l.unit3, 0);
    EXPECT_EQ(CellText(l, ColPrdNoCtrl), "0");
    EXPECT_EQ(l.available, 25);
    EXPECT_EQ(CellText(l, ColStock), "25 Stp");
    EXPECT_EQ(l.qty.value_or(0), 1);
    EXPECT_EQ(l.rate.value_or(0), 20);
    EXPECT_EQ(l.basRate, 20);
    EXPECT_EQ(l.actualRate.value_or(0), 20);
    EXPECT_EQ(CellText(l, ColAmount), "20.00");
    EXPECT_EQ(CellText(l, ColTaxType), "GST");
    EXPECT_EQ(l.taxCode.value_or(0), 4);
    EXPECT_EQ(l.taxRate.value_or(0), 6);
    EXPECT_EQ(l.sgstRate.value_or(0), 6);
    EXPECT_EQ(CellText(l, ColTaxVal), "1.20");
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), lineTotal(20, 1, 0, 1.2, 4));
    EXPECT_DOUBLE_EQ(l.profit.value_or(0), 20);
    EXPECT_EQ(l.prdId(), 101);

    EXPECT_FALSE(s.lines.at(1).isProduct());
    EXPECT_EQ(CellText(s.lines.at(1), ColSr), "2") << "the grid ends with an empty entry row";
    EXPECT_EQ(s.ColKind.kind[ColBatch], KindText);
    EXPECT_EQ(s.ColKind.kind[ColExpiry], KindDate);
    // One line without a batch pop-up needs a single recalculation of the net amount.
    EXPECT_EQ(calNets, 1);
    EXPECT_TRUE(requests.empty()) << "no batch pop-up without number control";
    EXPECT_TRUE(rec.boxes.empty());
    // The fill leaves its tax type in memory, where a later fill can fall back on it.
    EXPECT_EQ(memory.taxId, 4);
}

TEST_P(LineFillTest, DefaultQuantityByStockAndNegativeStockOption)
{
    struct Case {
        int negStock;
        double stock;
        double qty;
        bool message;
    };
    // The default quantity is 1 unless the option is 1 or 2 and there is no stock; then it is 0
    // and a message is shown. Options 1 and 2 behave alike at this step.
    const Case cases[] = {
        {0, 0, 1, false},  // negative stock allowed
        {1, 0, 0, true},   // refused
        {2, 0, 0, true},   // asked
        {1, 5, 1, false},  // stock there
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "NegStock " << k.negStock << ", stock " << k.stock);
        // Stock left by the fixture or by an earlier case would add to this one. A case with stock
        // 0 writes no row at all.
        yr().execute(QStringLiteral("DELETE FROM OpStk"));
        if (k.stock > 0)
            stock(101, k.stock);
        s.lines = {EmptyLine(1)};
        rec.clear();
        LineFill::Context c = context();
        c.negStock = k.negStock;
        LineFill::SelectProduct(st(), c, s, memory, 0, 101, hooks);
        EXPECT_EQ(Num(s.lines.at(0), ColQty), k.qty);
        if (k.message) {
            // The size is asserted first, because reading boxes[0] of an empty vector is
            // undefined.
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, "There is no ledger stock available for sale");
            EXPECT_EQ(rec.boxes[0].title, "Validation message");
            EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        } else {
            EXPECT_TRUE(rec.boxes.empty());
        }
    }
}

TEST_P(LineFillTest, ABatchRefusedByThePopupRemovesTheLine)
{
    // Products 101 and 102 take rows 0 and 1 and the entry row is row 2. The batch product is then
    // chosen on row 0, over 101, so its removal must bring 102 up to the top.
    stock(101, 10);
    stock(102, 10);
    stock(kBatchPrd, 50, 30);
    LineFill::SelectProduct(st(), context(), s, memory, 0, 101, hooks);
    LineFill::SelectProduct(st(), context(), s, memory, 1, 102, hooks);
    ASSERT_EQ(s.lines.size(), 3);
    // Cleared so that the count at the end covers the batch product's fill alone. The popup script
    // is also set only now, after the two ordinary fills.
    calNets = 0;
    popup = [](QList<SalesLine>& lines, int row) {
        lines[row].available = 0;  // what Cancel leaves
        return 0;
    };

    LineFill::Context c = context();
    // Values unlike the fixture's own, so that the request shows they were handed on: the bill id,
    // the default quantity option as intQty and the rate decimals as intDecRateBatch.
    c.spId = 77;
    c.defQtyOne = 1;
    c.prices.decRate = 3;
    EXPECT_EQ(LineFill::SelectProduct(st(), c, s, memory, 0, kBatchPrd, hooks), LineFill::Outcome::Removed);

    // The hook takes this text before it runs the popup script, so it shows the cell as the fill
    // left it.
    EXPECT_EQ(qtyBeforePopup, "0") << "a product sold by batch waits for the pop-up's quantity";
    EXPECT_EQ(docIdInPopup, KindWholesale);
    ASSERT_EQ(requests.size(), 1u);
    const LineFill::BatchRequest& r = requests[0];
    EXPECT_EQ(r.params.prdId, kBatchPrd);
    // The date handed to the pop-up is the session's gdtToDate, not the bill date of the context.
    EXPECT_EQ(r.params.date, st().gdtToDate);
    EXPECT_EQ(r.params.spId, 77);
    EXPECT_EQ(r.params.newId, st().gintNewId);
    EXPECT_EQ(r.params.oldId, st().gintOldId);
    EXPECT_EQ(r.params.gdnId, 1);
    EXPECT_EQ(r.params.locId, st().gintLocId);
    EXPECT_EQ(r.params.unitId, 0);
    EXPECT_EQ(r.params.partyId, rama);
    EXPECT_EQ(r.params.costId, 1);
    EXPECT_EQ(r.params.docKind, KindWholesale);
    EXPECT_EQ(r.intQty, 1);
    // The MRP comes from Rate3 of the opening stock written above.
    EXPECT_DOUBLE_EQ(r.GetMRP, 30);
    EXPECT_EQ(r.intDecRateBatch, 3);
    EXPECT_EQ(r.caller.localDocId, KindWholesale);
    EXPECT_EQ(r.caller.rateSys, "9");

    // Three rows less the refused one. The serial numbers are written anew, so 102 changes from 2
    // to 1 and the entry row from 3 to 2.
    ASSERT_EQ(s.lines.size(), 2) << "the line is gone and the rows below moved up";
    EXPECT_EQ(s.lines.at(0).prdId(), 102);
    EXPECT_EQ(CellText(s.lines.at(0), ColSr), "1");
    EXPECT_FALSE(s.lines.at(1).isProduct());
    EXPECT_EQ(CellText(s.lines.at(1), ColSr), "2");
    // With the line removed, the batch and expiry columns end up read-only, whereas a product
    // without number control leaves them open for typing.
    EXPECT_EQ(s.ColKind.kind[ColBatch], KindReadOnly);
    EXPECT_EQ(s.ColKind.kind[ColExpiry], KindReadOnly);
    EXPECT_EQ(calNets, 2) << "after the first pass and after the removal";
}

TEST_P(LineFillTest, AQuantitySpreadOverBatchesCompletesEveryBatchLine)
{
    stock(101, 10);
    stock(kBatchPrd, 8);
    generalRate(kBatchPrd, 10, 4, 12);
    LineFill::SelectProduct(st(), context(), s, memory, 0, 101, hooks);
    // A copy taken before the spread, since the grid's rows change under the pop-up. The whole
    // line is compared with it afterwards.
    const SalesLine before = s.lines.at(0);
    calNets = 0;
    // This script uses the real spreading rule instead of writing cells by hand. Of the typed 4,
    // batch B1 gives all its 3 and B2 the remaining 1. The returned number of rows tells the fill
    // how many lines were written, starting at the given row.
    popup = [this](QList<SalesLine>& lines, int row) {
        BatchLines::SpreadInput in;
        in.docKind = in.callerKind = KindWholesale;
        in.rateSys = QStringLiteral("9");
        in.docDate = billDate;
        in.partyId = rama;
        in.prdId = kBatchPrd;
        in.prdName = QStringLiteral("CROCIN 650");
        in.unitId = 2;
        in.unitName = QStringLiteral("Stp");
        in.typedQty = 4;
        const QList<BatchLines::BatchRow> rows{batchRow("B1", "31/Mar/2028", 3, 1),
                                               batchRow("B2", "30/Apr/2028", 5, 2)};
        return BatchLines::BatchWseRowSplit(lines, row, rows, 0, in, BatchLines::DbServices(st(), 1, 1)).rowsWritten;
    };

    EXPECT_EQ(LineFill::SelectProduct(st(), context(), s, memory, 1, kBatchPrd, hooks), LineFill::Outcome::Filled);

    // The other product, the two batch lines and the entry row.
    ASSERT_EQ(s.lines.size(), 4);
    EXPECT_EQ(s.lines.at(0), before) << "the other product's line is left alone";
    struct Want {
        const char* batch;
        double qty;
        const char* amount;
        const char* tax;
        double total;
    };
    // At rate 10 and 12 % tax, B1 gives 3 * 10 = 30.00 with tax 3.60 and B2 gives 10.00 with tax
    // 1.20. Both rows must carry their own amounts, so completing just the row the user stood on
    // would fail here.
    const Want want[] = {{"B1", 3, "30.00", "3.60", lineTotal(10, 3, 0, 3.6, 0)},
                         {"B2", 1, "10.00", "1.20", lineTotal(10, 1, 0, 1.2, 0)}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(want[i].batch);
        const SalesLine& l = s.lines.at(1 + i);
        EXPECT_EQ(l.prdId(), kBatchPrd);
        EXPECT_EQ(CellText(l, ColSr), QString::number(2 + i));
        EXPECT_EQ(CellText(l, ColBatch), want[i].batch);
        EXPECT_EQ(l.qty.value_or(0), want[i].qty);
        EXPECT_EQ(l.rate.value_or(0), 10);
        EXPECT_EQ(l.taxRate.value_or(0), 12);
        EXPECT_EQ(CellText(l, ColAmount), want[i].amount);
        EXPECT_EQ(CellText(l, ColTaxVal), want[i].tax);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), want[i].total);
    }
    EXPECT_FALSE(s.lines.at(3).isProduct());
    EXPECT_EQ(CellText(s.lines.at(3), ColSr), "4");
    EXPECT_EQ(calNets, 2) << "after the first pass and after the batch lines";
}

TEST_P(LineFillTest, RateAfterTheBatchTakesTheFillsDecimals)
{
    stock(kBatchPrd, 8);
    // The party's own rate, which rate system "A" reads. It has four decimals so that rounding to
    // two and to three gives different results.
    TestPartyRate(st())
        .id(1)
        .prdId(kBatchPrd)
        .unitId(2)
        .rateType(QStringLiteral("2"))
        .date(QDate(2026, 4, 1))
        .actId(rama)
        .salRate(10.1234)
        .defType(QStringLiteral("1"))
        .insert();
    // An accepted batch: stock is left in the line and one written row is reported, the opposite
    // of what Cancel leaves.
    popup = [](QList<SalesLine>& lines, int row) {
        lines[row].batch = QStringLiteral("B1");
        lines[row].available = 5;
        lines[row].qty = 1;
        return 1;
    };
    LineFill::Context c = context();
    c.prices.rateSys = QStringLiteral("A");
    c.prices.decRate = 3;
    LineFill::SelectProduct(st(), c, s, memory, 0, kBatchPrd, hooks);
    EXPECT_DOUBLE_EQ(Num(s.lines.at(0), ColRate), 10.12) << "by code: two decimals";

    // A fresh entry row, so the second rate cannot be left over from the first fill.
    s.lines = {EmptyLine(1)};
    LineFill::FillByName(st(), c, s, memory, 0, kBatchPrd, {QStringLiteral("CROCIN 650"), QStringLiteral("CRC"), 2},
                         hooks);
    EXPECT_DOUBLE_EQ(Num(s.lines.at(0), ColRate), 10.123) << "by name: the rate decimals";
}

TEST_P(LineFillTest, RetailSecondDiscountTakesTheTaxOutOfTheMrp)
{
    // Rate3 gives an MRP of 112 and the definition's own sales rate is 0, so the retail rate is
    // the MRP. At 12 % the tax inside it is 112 * 12 / 112 = 12, which as a share of 112 is 10.714
    // %. The second discount of 12.00 leaves 100, and the tax on that is 12.00 again.
    stock(101, 5, 112);
    generalRate(101, 0, 4, 12);
    LineFill::Context c = context(KindRetail);
    LineFill::SelectProduct(st(), c, s, memory, 0, 101, hooks);
    const SalesLine& l = s.lines.at(0);
    EXPECT_EQ(l.mrp.value_or(0), 112);
    EXPECT_EQ(l.rate.value_or(0), 112);
    EXPECT_DOUBLE_EQ(l.disc2Rate.value_or(0), 10.714);
    EXPECT_EQ(CellText(l, ColDisc2Val), "12.00");
    EXPECT_EQ(CellText(l, ColTaxVal), "12.00");
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), lineTotal(112, 1, 12, 12, 4));

    // Tax in the footer: no tax rate when the second discount runs.
    s.lines = {EmptyLine(1)};
    c.prices.taxPos = 1;
    LineFill::SelectProduct(st(), c, s, memory, 0, 101, hooks);
    // With a tax rate of 0 there is nothing to take out of the MRP, so both cells of the second
    // discount stay 0.
    EXPECT_EQ(Num(s.lines.at(0), ColDisc2Rate), 0);
    EXPECT_EQ(Num(s.lines.at(0), ColDisc2Val), 0);
    EXPECT_EQ(CellText(s.lines.at(0), ColTaxRate), "0");
    EXPECT_EQ(CellText(s.lines.at(0), ColTaxVal), "0.00");
}

TEST_P(LineFillTest, TaxInTheFooterClearsMoreTaxCellsByName)
{
    stock(101, 5);
    generalRate(101, 20, 4, 6, 6);
    LineFill::Context c = context();
    c.prices.taxPos = 1;
    LineFill::SelectProduct(st(), c, s, memory, 0, 101, hooks);
    EXPECT_EQ(CellText(s.lines.at(0), ColTaxRate), "0");
    EXPECT_EQ(CellText(s.lines.at(0), ColSgstRate), "") << "by code only the first tax cells";

    s.lines = {EmptyLine(1)};
    LineFill::FillByName(st(), c, s, memory, 0, 101, {QStringLiteral("PARACETAMOL 500"), QStringLiteral("PCM"), 2},
                         hooks);
    // The loop runs over column numbers, so it depends on the tax columns standing next to each
    // other from ColTaxRate to ColCessVal.
    for (int col = ColTaxRate; col <= ColCessVal; ++col)
        EXPECT_EQ(Num(s.lines.at(0), col), 0) << "column " << col;
    // The text is compared as well, because the by-code fill leaves this cell empty while the
    // by-name fill writes a 0.
    EXPECT_EQ(CellText(s.lines.at(0), ColSgstRate), "0");
}

TEST_P(LineFillTest, OnlyTheLastRowAddsAnEntryRowAndAProductMayRepeat)
{
    stock(101, 10);
    stock(102, 10);
    LineFill::SelectProduct(st(), context(), s, memory, 0, 101, hooks);
    // Row 1 is the entry row the first fill added. Filling it adds row 2, so each fill of the last
    // row makes the grid one longer.
    LineFill::SelectProduct(st(), context(), s, memory, 1, 101, hooks);
    ASSERT_EQ(s.lines.size(), 3);
    EXPECT_EQ(s.lines.at(0).prdId(), 101);
    EXPECT_EQ(s.lines.at(1).prdId(), 101) << "the same product stands on two lines";
    EXPECT_EQ(CellText(s.lines.at(2), ColSr), "3");

    LineFill::SelectProduct(st(), context(), s, memory, 0, 102, hooks);
    EXPECT_EQ(s.lines.size(), 3) << "a row in the middle adds none";
    EXPECT_EQ(s.lines.at(0).prdId(), 102);
}

TEST_P(LineFillTest, AProductMissingFromTheMasterIsWithoutNumberControl)
{
    // No product has id 999. The fill still keeps the id and the default quantity; the master's
    // figures read as 0, and a number control of 0 means no batch pop-up.
    LineFill::SelectProduct(st(), context(), s, memory, 0, 999, hooks);
    const SalesLine& l = s.lines.at(0);
    for (int col : {ColUnit2, ColUnit3, ColBasUnitId, ColPrdNoCtrl})
        EXPECT_EQ(CellText(l, col), "0") << "column " << col;
    EXPECT_EQ(CellText(l, ColHsn), "");
    EXPECT_EQ(l.prdId(), 999);
    EXPECT_EQ(l.qty.value_or(0), 1);
    EXPECT_TRUE(requests.empty());
}

TEST_P(LineFillTest, ABatchProductWithoutDefinitionKeepsThePreviousTaxType)
{
    stock(kBatchPrd, 8);
    popup = [](QList<SalesLine>& lines, int row) {
        lines[row].available = 5;
        return 1;
    };
    LineFill::Context c = context();
    c.prices.rateSys = QStringLiteral("C");
    // Stands for the type an earlier fill left behind. Under "C" the type comes from the party's
    // group, which has no definition here, so the remembered 4 goes into the line and stays in
    // memory.
    memory.taxId = 4;
    LineFill::SelectProduct(st(), c, s, memory, 0, kBatchPrd, hooks);
    EXPECT_EQ(Num(s.lines.at(0), ColTaxId), 4);
    EXPECT_EQ(memory.taxId, 4);
}

TEST_P(LineFillTest, AFailedStepShowsTheFillsBoxAndGoesOn)
{
    stock(101, 10);
    // Without this table the unit look-up fails in both ways of filling, while the stock and the
    // other steps can still run.
    mst().execRaw(QStringLiteral("DROP TABLE UnitMst"));
    struct Case {
        bool byName;
        const char* title;
        const char* label;
    };
    // The titles are compared whole, but the labels only as the beginning of the text, because the
    // rest of the message follows them.
    const Case cases[] = {{false, "Information message'", "(SelectProduct0 "},
                          {true, "Inforamtion Message", "Show Product "}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        s.lines = {EmptyLine(1)};
        rec.clear();
        if (k.byName)
            LineFill::FillByName(st(), context(), s, memory, 0, 101, {QStringLiteral("PARACETAMOL 500"), {}, 2}, hooks);
        else
            LineFill::SelectProduct(st(), context(), s, memory, 0, 101, hooks);
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes[0].title, k.title);
        EXPECT_TRUE(rec.boxes[0].text.startsWith(QLatin1String(k.label))) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        // The stock total is still written and the entry row still added, so one failed step does
        // not end the fill.
        EXPECT_EQ(Num(s.lines.at(0), ColTotQty), 10) << "the fill went on";
        EXPECT_EQ(s.lines.size(), 2);
    }
}

TEST_P(LineFillTest, TheByNameFillTakesThePickersNameCodeAndUnit)
{
    stock(101, 10);
    // The picker's name and code differ from the master's "PARACETAMOL 500" and "PCM", which shows
    // which of the two reaches the cells. The HSN code still comes from the master.
    LineFill::FillByName(st(), context(), s, memory, 0, 101,
                         {QStringLiteral("Paracetamol tabs"), QStringLiteral("P-1"), 2}, hooks);
    const SalesLine& l = s.lines.at(0);
    EXPECT_EQ(CellText(l, ColName), "Paracetamol tabs");
    EXPECT_EQ(CellText(l, ColCode), "P-1");
    EXPECT_EQ(l.unitId.value_or(0), 2);
    EXPECT_EQ(CellText(l, ColUnit), "Stp");
    EXPECT_EQ(CellText(l, ColHsn), "3004");

    // No unit from the picker (a product just added): its first unit.
    s.lines = {EmptyLine(1)};
    LineFill::FillByName(st(), context(), s, memory, 0, 101, {QStringLiteral("PARACETAMOL 500"), {}, 0}, hooks);
    EXPECT_EQ(Num(s.lines.at(0), ColUnitId), 2);
    EXPECT_EQ(CellText(s.lines.at(0), ColUnit), "Stp");
}

TEST_P(LineFillTest, ByNameAProductWithoutNumberControlTakesTheNoCtrlRate)
{
    stock(101, 10);
    generalRate(101, 20, 4, 6);
    // A second rate for the same product, 17 for this party against the general 20, so the rate in
    // the cell tells which source was read.
    TestPartyRate(st())
        .id(50)
        .prdId(101)
        .unitId(2)
        .rateType(QStringLiteral("2"))
        .date(QDate(2026, 4, 1))
        .actId(rama)
        .salRate(17)
        .defType(QStringLiteral("1"))
        .insert();

    LineFill::Context c = context();
    c.prices.noCtrlOffRate = QStringLiteral("3");  // the party's rate
    LineFill::SelectProduct(st(), c, s, memory, 0, 101, hooks);
    EXPECT_EQ(Num(s.lines.at(0), ColRate), 20) << "by code: the rate system";
    // Goes into row 1, the entry row left by the by-code fill, so both lines stand in the grid
    // together.
    LineFill::FillByName(st(), c, s, memory, 1, 101, {QStringLiteral("PARACETAMOL 500"), QStringLiteral("PCM"), 2},
                         hooks);
    EXPECT_EQ(Num(s.lines.at(1), ColRate), 17) << "by name: the rate of products without number control";
}

TEST_P(LineFillTest, TheContextComesFromTheWindowsSettings)
{
    SalesDoc::Settings set;
    set.strRateSys = QStringLiteral("C");
    set.strNoCtrlRate = QStringLiteral("2");
    set.intDiscPickUp = 3;
    set.iTaxPos = 1;
    set.iMRPRate = 1;
    set.intDecRate = 4;
    set.intAddOthOpt = 2;
    set.intNegStock = 2;
    set.intDefQtyOne = 1;
    st().gintLocId = 3;
    // After the party, the numbers are the party type, godown, cost centre, bill id and footer tax
    // type. The compiler would accept them in another order, so the checks below pin each one to
    // its field. The location is not among them: it comes from the session's gintLocId.
    const LineFill::Context c = LineFill::MakeContext(st(), set, KindRetail, billDate, rama, 3, 2, 5, 88, 6);
    EXPECT_EQ(c.prices.docKind, KindRetail);
    EXPECT_EQ(c.prices.rateSys, "C");
    EXPECT_EQ(c.prices.noCtrlOffRate, "2");
    EXPECT_EQ(c.prices.discPickUp, 3);
    EXPECT_EQ(c.prices.taxPos, 1);
    EXPECT_EQ(c.prices.decRate, 4);
    EXPECT_EQ(c.prices.billDate, billDate);
    EXPECT_EQ(c.prices.partyId, rama);
    EXPECT_EQ(c.prices.partyType, 3);
    EXPECT_EQ(c.prices.gdnId, 2);
    EXPECT_EQ(c.prices.locId, 3);
    EXPECT_EQ(c.prices.footerTaxId, 6);
    // The MRP rate setting arrives under another name, as taxOnWhat.
    EXPECT_EQ(c.taxOnWhat, 1);
    EXPECT_EQ(c.addOthOpt, 2);
    EXPECT_EQ(c.negStock, 2);
    EXPECT_EQ(c.defQtyOne, 1);
    EXPECT_EQ(c.spId, 88);
    EXPECT_EQ(c.costId, 5);
}

// TEST_P bodies run only for an instantiated suite, so the name here must be that of the class
// used above.
INSTANTIATE_BOTH_BACKENDS(LineFillTest);

}  // namespace
