/*
 * Checks how a sales line gets its MRP, rate, discount and tax from the company's rate tables,
 * purchases and opening stock. The tests write competing sources with different figures, build a
 * line and a context, call FillPrices or one of its single steps, and tell from the figure in the
 * cell which source won. The party belongs to an account group, so general, party and group
 * definitions can all apply to the same line. Many checks read the cell's text, since an empty
 * cell and a 0 mean different things here.
 */
#include "sales/LinePrices.h"

#include "sales/BatchLineRules.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

using namespace SalesDoc;
using BatchLines::Num;

namespace {

class LinePricesTest : public StockTest {
protected:
    long long prd = 0;
    const QDate billDate{2026, 6, 15};
    static constexpr long long kParty = 900;
    static constexpr long long kGroup = 40;

    void SetUp() override
    {
        // A return from the base SetUp does not stop this one, so a skipped or failed start has to
        // be caught before the database is used.
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
        // The group links the party to the rows of groupRate(); without it the group's rates would
        // not apply to this party.
        TestAccount(st()).id(kParty).newId(newId).grpId(kGroup).name(QStringLiteral("RAMA MEDICALS")).insert();
    }

    SalesLine line(bool batches = true)
    {
        // By default the line is under number control, which decides whether the tax type is
        // looked up in the last purchase or in the general definition.
        SalesLine l = EmptyLine(1);
        l.productId = prd;
        l.unitId = STRIP;
        l.batchControl = batches;
        return l;
    }

    LinePrices::Context context(int kind, const QString& rateSys, int partyType = 2)
    {
        LinePrices::Context c;
        c.docKind = kind;
        c.rateSys = rateSys;
        c.taxPos = 2;
        c.billDate = billDate;
        c.partyId = kParty;
        c.partyType = partyType;
        c.gdnId = 1;
        c.locId = 1;
        return c;
    }

    void generalRate(const QDate& date, int unit, double salRate, double discRate, int taxType, double taxRate,
                     double sgst = 0, double igst = 0, double cess = 0)
    {
        // Account 0 with rate type "1" makes the definition general. Its MRP stays 0, so in these
        // tests an MRP has to come from another source.
        TestPartyRate(st())
            .newId(newId)
            .prdId(prd)
            .unitId(unit)
            .rateType(QStringLiteral("1"))
            .date(date)
            .actId(0)
            .purRate(0)
            .salRate(salRate)
            .mrp(0)
            .rateA(0)
            .defType(QStringLiteral("1"))
            .discRate(discRate)
            .taxType(taxType)
            .taxRate(taxRate)
            .sgst(sgst)
            .igst(igst)
            .cess(cess)
            .insert();
    }

    void groupRate(const QDate& date, double stk, double retail, double pur, double mrp, double disc1, int taxType,
                   double taxRate)
    {
        TestGroupRate(mst())
            .newId(newId)
            .date(date)
            .grpId(kGroup)
            .prdId(prd)
            .disc1(disc1)
            .disc2(0)
            .mrp(mrp)
            .stkRate(stk)
            .retailRate(retail)
            .taxType(taxType)
            .taxRate(taxRate)
            .purRate(pur)
            .insert();
    }

    void purchase(double rate, double mrp, int taxType = 0)
    {
        // The base class's line() is named in full because the line() of this class hides it. The
        // tax type is then written as text into PrdExt5 of that purchase line, where the fill
        // looks for the last purchase's type.
        const long long det = StockTest::line(doc(92, d(2026, 5, 1)), {prd, STRIP, 1, rate, rate, mrp});
        yr().exec("UPDATE SPDet SET PrdExt5 = ? WHERE SPDetId = ?", {QString::number(taxType), det});
    }
};

TEST_P(LinePricesTest, ARetailLineWithoutAnyMrpStaysEmpty)
{
    SalesLine l = line();
    LinePrices::FillPrices(st(), context(KindRetail, "9"), l);
    // Without a source the cells stay empty instead of showing 0.
    EXPECT_TRUE(CellText(l, ColMrp).isEmpty());
    EXPECT_TRUE(CellText(l, ColMrpBas).isEmpty());
    EXPECT_TRUE(CellText(l, ColRate).isEmpty());
    EXPECT_TRUE(CellText(l, ColBasRate).isEmpty());
    EXPECT_EQ(l.discRate.value_or(0), 0);

    // The opening stock's Rate3 is the last source.
    opening(prd, STRIP, 1, 1, 0, 1, 1, 9, 14.5);
    // Rate system "D" gives a wholesale line no price at all, yet a retail line still takes the
    // MRP of 14.5 and uses it as its rate.
    SalesLine o = line();
    LinePrices::FillPrices(st(), context(KindRetail, "D"), o);
    EXPECT_DOUBLE_EQ(o.mrp.value_or(0), 14.5);
    EXPECT_DOUBLE_EQ(o.rate.value_or(0), 14.5) << "a retail bill's rate is its MRP";
}

TEST_P(LinePricesTest, MrpAndRateByTheRateSystem)
{
    // Each source has its own figures: purchase 40 with MRP 60, general 55, party 51, and group
    // 45, 50, 38 and 65. The general rate of 99 starts on 1 July, after the bill of 15 June, so it
    // must not show up anywhere.
    purchase(40, 60);
    generalRate(d(2026, 4, 1), STRIP, 55, 0, 4, 12);
    generalRate(d(2026, 7, 1), STRIP, 99, 0, 4, 12);  // after the bill date
    TestPartyRate(st())
        .newId(newId)
        .prdId(prd)
        .unitId(STRIP)
        .rateType(QStringLiteral("2"))
        .date(d(2026, 4, 2))
        .actId(kParty)
        .salRate(51)
        .defType(QStringLiteral("1"))
        .insert();

    groupRate(d(2026, 4, 1), 45, 50, 38, 65, 3, 4, 5);
    struct Case {
        const char* name;
        int kind;
        QString rateSys;
        int partyType;
        QVariant mrp;
        QVariant rate;
    };
    // Under "C" both MRP and rate come from the group, and the party type picks the column: 1 the
    // purchase rate, 2 the stockist rate, 3 the retail rate, and 0 the MRP. The other systems keep
    // the purchase's MRP of 60, except "D", where a null marks a cell that must stay empty.
    const Case cases[] = {
        {"general definition: the stockist's sales rate", KindWholesale, "9", 2, 60.0, 55.0},
        {"general definition, party type empty: SalRate", KindWholesale, "9", 0, 60.0, 55.0},
        {"party's definition", KindWholesale, "A", 2, 60.0, 51.0},
        {"account group, stockist", KindWholesale, "C", 2, 65.0, 45.0},
        {"account group, retail shop", KindChallan, "C", 3, 65.0, 50.0},
        {"account group, super stockist", KindWholesale, "C", 1, 65.0, 38.0},
        {"account group, party type empty: its MRP", KindWholesale, "C", 0, 65.0, 65.0},
        {"from purchase", KindWholesale, "0", 4, 60.0, 60.0},
        {"charity: nothing", KindWholesale, "D", 2, QVariant(), QVariant()},
        {"retail bill: the MRP", KindRetail, "9", 2, 60.0, 60.0},
    };
    for (const Case& c : cases) {
        SalesLine l = line();
        LinePrices::FillPrices(st(), context(c.kind, c.rateSys, c.partyType), l);
        // Emptiness is checked apart from the value, because value_or(0) reads an empty cell as 0.
        EXPECT_EQ(CellText(l, ColMrp).isEmpty(), c.mrp.isNull()) << c.name;
        EXPECT_DOUBLE_EQ(l.mrp.value_or(0), c.mrp.toDouble()) << c.name;
        EXPECT_DOUBLE_EQ(l.mrpPerBase.value_or(0), c.mrp.toDouble()) << c.name;
        EXPECT_EQ(CellText(l, ColRate).isEmpty(), c.rate.isNull()) << c.name;
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate.toDouble()) << c.name;
        EXPECT_DOUBLE_EQ(l.basRate.value_or(0), c.rate.toDouble()) << c.name;
        // The purchase rate is filled whatever the rate system, even where no sales rate is given.
        EXPECT_DOUBLE_EQ(l.purRate.value_or(0), 40) << c.name;
    }

    // By name without number control the rate follows NoCtrlOffRate.
    LinePrices::Context byName = context(KindWholesale, "9");
    byName.byName = true;
    byName.noCtrlOffRate = QStringLiteral("3");
    SalesLine n = line(false);
    LinePrices::FillRate(st(), byName, n);
    // The party's 51 replaces the general 55 that rate system "9" would give. The next value, "7",
    // matches no source and leaves the rate empty.
    EXPECT_DOUBLE_EQ(n.rate.value_or(0), 51);
    byName.noCtrlOffRate = QStringLiteral("7");
    SalesLine none = line(false);
    LinePrices::FillRate(st(), byName, none);
    EXPECT_TRUE(CellText(none, ColRate).isEmpty());

    // After the batch pop-up: "C" takes the stockist rate whatever the party.
    SalesLine after = line();
    // A rate the pop-up might have written, unlike any source, so it shows whether RateAfterBatch
    // replaces it or leaves it.
    after.rate = 7.0;
    LinePrices::RateAfterBatch(st(), context(KindWholesale, "C", 3), after, 2);
    // FillPrices gives party type 3 the retail rate of 50 under "C"; after the batch it is the
    // stockist's 45.
    EXPECT_DOUBLE_EQ(after.rate.value_or(0), 45);
    after.rate = 7.0;
    LinePrices::RateAfterBatch(st(), context(KindWholesale, "0"), after, 2);
    EXPECT_DOUBLE_EQ(after.rate.value_or(0), 7) << "the pop-up's rate stays";
}

TEST_P(LinePricesTest, DiscountPickUp)
{
    // The newer definition has no discount, so pick-up 1 has to pass over it and reach the older
    // 7.5. Pick-up 3 reads the group's 3, and 0 reads nothing.
    generalRate(d(2026, 4, 1), STRIP, 55, 7.5, 0, 0);
    generalRate(d(2026, 5, 1), STRIP, 55, 0, 0, 0);  // newer, without a discount
    groupRate(d(2026, 4, 1), 45, 50, 38, 65, 3, 4, 5);
    // The first entry spells out std::pair because the element type cannot be deduced from bare
    // braces; the others then convert to it.
    for (auto [pickUp, want] : {std::pair{1, 7.5}, {3, 3.0}, {0, 0.0}}) {
        LinePrices::Context c = context(KindWholesale, "D");
        c.discPickUp = pickUp;
        SalesLine l = line();
        LinePrices::FillDiscount(st(), c, l);
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), want) << pickUp;
        EXPECT_EQ(CellText(l, ColDiscRate), pickUp == 1 ? "7.5" : pickUp == 3 ? "3" : "0");
    }
    LinePrices::Context c = context(KindWholesale, "D");
    c.discPickUp = 1;
    // With no discount left in any definition the cell shows "0" and is not empty.
    mst().exec("UPDATE PrtyWRate SET DiscRate = 0");
    SalesLine l = line();
    LinePrices::FillDiscount(st(), c, l);
    EXPECT_EQ(CellText(l, ColDiscRate), "0");
}

TEST_P(LinePricesTest, TaxTypeAndGstRates)
{
    // The strip definition has type 4, the box definition type 1, the purchase type 2 and the
    // group type 9, so the type in the line names its source. The group's own tax rate of 5
    // differs from the strip's 6 for the same reason.
    generalRate(d(2026, 4, 1), STRIP, 55, 5, 4, 6, 6, 12, 1);
    generalRate(d(2026, 3, 1), BOX, 550, 0, 1, 9, 9, 18, 0);
    purchase(40, 60, 2);
    groupRate(d(2026, 4, 1), 45, 50, 38, 65, 3, 9, 5);

    struct Case {
        const char* name;
        bool batches;
        QString rateSys;
        int kind;
        int wantId;
        QString wantName;
    };
    const Case cases[] = {
        {"no number control: the general definition", false, "9", KindWholesale, 4, "GST"},
        {"no number control, retail under C: the general definition", false, "C", KindRetail, 4, "GST"},
        {"no number control under C: the group's", false, "C", KindWholesale, 9, "S.Tax"},
        {"number control: the last purchase", true, "9", KindWholesale, 2, "CST"},
        {"number control under C: the group's", true, "C", KindWholesale, 9, "S.Tax"},
    };
    for (const Case& c : cases) {
        SalesLine l = line(c.batches);
        LinePrices::FillTax(st(), context(c.kind, c.rateSys), l, 0);
        EXPECT_EQ(l.taxCode.value_or(0), c.wantId) << c.name;
        EXPECT_EQ(CellText(l, ColTaxType), c.wantName) << c.name;
        // The rates come from the strip's general definition in every case, even when the type
        // came from the purchase or the group.
        EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), 6) << c.name;
        EXPECT_DOUBLE_EQ(l.sgstRate.value_or(0), 6) << c.name;
        // The party has no state: it buys within the company's state, so no IGST.
        EXPECT_DOUBLE_EQ(l.igstRate.value_or(0), 0) << c.name;
        EXPECT_DOUBLE_EQ(l.cessRate.value_or(0), 1) << c.name;
    }

    // A line in boxes finds the box rates only; a unit without definitions none.
    SalesLine inBoxes = line(false);
    // No definition exists for cartons, and neither the strip nor the box rates step in, so the
    // cells stay empty.
    inBoxes.unitId = CARTON;
    LinePrices::FillTax(st(), context(KindWholesale, "9"), inBoxes, 0);
    EXPECT_TRUE(CellText(inBoxes, ColTaxRate).isEmpty());
    EXPECT_TRUE(CellText(inBoxes, ColSgstRate).isEmpty());

    // Under C a group without a definition keeps the type of the fill before.
    mst().exec("DELETE FROM ActGrpDisc");
    SalesLine kept = line(true);
    // The last argument is the type of the fill before. Type 1 is "VAT", unlike the purchase's 2,
    // so the line shows that the purchase is not used instead.
    LinePrices::FillTax(st(), context(KindWholesale, "C"), kept, 1);
    EXPECT_EQ(kept.taxCode.value_or(0), 1);
    EXPECT_EQ(CellText(kept, ColTaxType), "VAT");
}

TEST_P(LinePricesTest, ASupplyWithinTheStateTakesCgstAndSgstAndOneBetweenStatesIgst)
{
    st().gstrGSTStateCode = QStringLiteral("27");
    struct Case {
        const char* name;
        QString partyState;
        QString gstin;
        double cgst, sgst, igst;  // the product's rates
        double wantCgst, wantSgst, wantIgst;
    };
    // A state on the account counts first, then the one that begins the GSTIN, and with neither
    // the supply counts as within the state. Missing rates are worked out from those given: IGST
    // 12 splits into 6 and 6, and 2.5 + 2.5 add up to an IGST of 5. A first rate standing alone,
    // like the 5 in the last case, is left as it is even between states.
    const Case cases[] = {
        {"a party in the company's state", "27", "", 6, 6, 12, 6, 6, 0},
        {"the same state written without padding", " 27-Maharashtra", "", 6, 6, 12, 6, 6, 0},
        {"a party in another state", "29", "", 6, 6, 12, 0, 0, 12},
        {"a party without a state buys within the state", "", "", 6, 6, 12, 6, 6, 0},
        {"the state of the party's GSTIN", "", "29ABCDE1234F1Z5", 6, 6, 12, 0, 0, 12},
        {"only IGST given, within the state: halves", "27", "", 0, 0, 12, 6, 6, 0},
        {"only CGST and SGST given, between states: their sum", "29", "", 2.5, 2.5, 0, 0, 0, 5},
        {"a tax of the older kind stays as it is", "29", "", 5, 0, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Definitions and account details of the case before would otherwise compete with the ones
        // written for this case.
        mst().exec("DELETE FROM PrtyWRate");
        mst().exec("DELETE FROM ActDet WHERE ActId = ?", {kParty});
        mst().exec("UPDATE ActMst SET GSTStateCode = ? WHERE ActId = ?", {c.partyState, kParty});
        TestAccountDetail(st()).actId(kParty).set(QStringLiteral("Ext6"), c.gstin).insert();
        generalRate(d(2026, 4, 1), STRIP, 55, 0, 4, c.cgst, c.sgst, c.igst);
        SalesLine l = line(false);
        LinePrices::FillTax(st(), context(KindWholesale, "9"), l, 0);
        EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), c.wantCgst);
        EXPECT_DOUBLE_EQ(l.sgstRate.value_or(0), c.wantSgst);
        EXPECT_DOUBLE_EQ(l.igstRate.value_or(0), c.wantIgst);
    }
}

TEST_P(LinePricesTest, TaxIncludedLinesLoseTheirDiscount)
{
    // Discount 5 and tax type 6, which means the tax is included in the price.
    generalRate(d(2026, 4, 1), STRIP, 55, 5, 6, 12);
    LinePrices::Context c = context(KindWholesale, "9");
    c.discPickUp = 1;
    SalesLine l = line(false);
    LinePrices::FillPrices(st(), c, l);
    // The type looked up in the general definition ends as 0 in the line, so the rule for included
    // tax does not apply and the discount of 5 stays.
    EXPECT_EQ(l.taxCode.value_or(0), 0) << "no list item has code 6";
    EXPECT_EQ(CellText(l, ColDiscRate), "5");

    SalesLine batchLine = line(true);
    // Under number control the type is read from the last purchase, so this row must exist before
    // the line is filled. Here the 6 reaches the line and the discount is cleared.
    purchase(40, 60, 6);
    LinePrices::FillPrices(st(), c, batchLine);
    EXPECT_EQ(batchLine.taxCode.value_or(0), 6);
    EXPECT_EQ(CellText(batchLine, ColDiscRate), "0");
    EXPECT_EQ(CellText(batchLine, ColDiscVal), "0.00");

    // Tax in the footer with the footer's type 6.
    c.taxPos = 1;
    // The line gets no type of its own now, so the footer's 6 alone clears the discount that
    // pick-up 1 would otherwise bring in.
    c.footerTaxId = 6;
    SalesLine footer = line(false);
    LinePrices::FillPrices(st(), c, footer);
    EXPECT_EQ(CellText(footer, ColDiscRate), "0");
    EXPECT_TRUE(!footer.taxCode.has_value()) << "no tax look-up with the tax in the footer";
}

// Has to name the fixture class of the tests above, or their TEST_P bodies would not be run.
INSTANTIATE_BOTH_BACKENDS(LinePricesTest);

}  // namespace
