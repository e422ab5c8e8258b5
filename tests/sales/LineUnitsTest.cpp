// The unit and tax-type choices of a sales line and its profit: the units a
// product lists, the rates turned into the chosen unit, the actual rate and
// first tax of a chosen tax type.
#include "sales/BatchLineRules.h"
#include "sales/LineUnits.h"

#include "core/LibFun01.h"
#include "stock/LibStk01.h"
#include "support/StockFixture.h"

#include <gtest/gtest.h>

using namespace SalesDoc;

namespace {

using BatchLines::Num;

class LineUnitsTest : public StockTest {
protected:
    // Supplies the unit choice and the profit functions with the LibStk01 conversion as a
    // callback. The lambda captures this, so it must not be kept longer than the test object
    // lives.
    LineUnits::ConvertRate convert()
    {
        return [this](long long prdId, int fr, int to, double rate, int decimals) {
            return LibStk01::ConvertRate(st(), newId, prdId, fr, to, 1, rate, decimals);
        };
    }
    // A strip line of quantity 3: rate 10 and MRP 12 a strip.
    SalesLine stripLine(long long prd)
    {
        // The strip is both the chosen unit and the base unit, so choosing it again leaves 10 and
        // 12 as they are. A unit choice converts from basRate, not from rate; the retail test
        // below relies on this by raising basRate alone.
        SalesLine l = EmptyLine(1);
        l.productId = prd;
        l.unit = QStringLiteral("STRIP");
        l.unitId = STRIP;
        l.baseUnitId = STRIP;
        l.basRate = 10.0;
        l.mrpPerBase = 12.0;
        l.rate = 10.0;
        l.actualRate = 10.0;
        l.mrp = 12.0;
        l.qty = 3.0;
        l.taxCode = 4;
        return l;
    }
};

TEST_P(LineUnitsTest, TheUnitListHoldsTheProductsUnitsInOrder)
{
    const long long prd = product();
    const QList<Item> units = LineUnits::FillUnitList(mst(), prd);
    // ASSERT and not EXPECT: the indexes below would run past the end of a shorter list.
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[0].name, QStringLiteral("STRIP"));
    EXPECT_EQ(units[0].id, STRIP);
    EXPECT_EQ(units[1].name, QStringLiteral("BOX"));
    EXPECT_EQ(units[2].name, QStringLiteral("CTN"));
    EXPECT_EQ(units[2].id, CARTON);
    // Units that are not set are left out; a missing product lists none.
    mst().exec("UPDATE PrdMst SET PrdUnit1Id2 = 0 WHERE PrdId = ?", {prd});
    EXPECT_EQ(LineUnits::FillUnitList(mst(), prd).size(), 2);
    EXPECT_TRUE(LineUnits::FillUnitList(mst(), 987654).isEmpty());
}

TEST_P(LineUnitsTest, ATypedUnitIsFoundTrimmedInAnyCase)
{
    // FindEntry answers with the position in the list, not with the unit id, and with -1 when no
    // entry fits the text.
    const QList<Item> units{{STRIP, QStringLiteral("STRIP")}, {BOX, QStringLiteral("BOX")}};
    EXPECT_EQ(LineUnits::FindEntry(units, QStringLiteral("box ")), 1);
    EXPECT_EQ(LineUnits::FindEntry(units, QStringLiteral(" Strip")), 0);
    EXPECT_EQ(LineUnits::FindEntry(units, QStringLiteral("TAB")), -1);
    EXPECT_EQ(LineUnits::UnitNotFoundText(QStringLiteral("TAB")),
              QStringLiteral("The following Unit not found in master.\r\nTAB"));
}

TEST_P(LineUnitsTest, ChoosingAUnitTurnsTheRatesIntoIt)
{
    const long long prd = product();
    // onRate keeps the defaults. With the footer options a box rate of 100 becomes 100 / 1.12 =
    // 89.29, three boxes give 267.87 and the line's own 5% is cleared to 0. With tax on the MRP
    // the tax is 5% of 3 x 120 = 18, on top of the amount of 300.
    LineUnits::Options onRate;
    LineUnits::Options footer = onRate;
    footer.taxPos = 1;
    footer.footerTaxRate = 12;
    footer.footerTaxType = 6;
    LineUnits::Options onMrp = onRate;
    onMrp.taxOnWhat = 1;
    struct Case {
        const char* name;
        LineUnits::Options o;
        int unit;
        double taxRate, discRate;
        // Column and expected value; only the columns listed here are compared.
        std::vector<std::pair<int, double>> want;
    } const cases[] = {
        {"a box of 10 strips, tax on the rate in the lines",
         onRate,
         BOX,
         5,
         10,
         {{ColRate, 100},
          {ColMrp, 120},
          {ColQty, 3},
          {ColAmount, 300},
          {ColDiscVal, 30},
          {ColActualRate, 100},
          {ColTaxVal, 13.5},
          {ColTotAmount, 283.5}}},
        {"the strip again", onRate, STRIP, 0, 0, {{ColRate, 10}, {ColMrp, 12}, {ColAmount, 30}, {ColTotAmount, 30}}},
        {"tax in the footer of type 6: the actual rate without the footer tax",
         footer,
         BOX,
         5,
         0,
         {{ColRate, 100}, {ColActualRate, 89.29}, {ColTaxRate, 0}, {ColTaxVal, 0}, {ColTotAmount, 267.87}}},
        {"tax on the MRP in the lines", onMrp, BOX, 5, 0, {{ColActualRate, 100}, {ColTaxVal, 18}, {ColTotAmount, 318}}},
    };
    for (const Case& c : cases) {
        // A fresh line for each case, because ChooseUnit rewrites the rates and the amounts in
        // place and the next case would start from them.
        SalesLine l = stripLine(prd);
        l.taxRate = c.taxRate;
        l.discRate = c.discRate;
        const QString name = c.unit == BOX ? QStringLiteral("BOX") : QStringLiteral("STRIP");
        LineUnits::ChooseUnit(l, {c.unit, name}, c.o, convert());
        EXPECT_EQ(l.unit, name) << c.name;
        EXPECT_EQ(static_cast<int>(l.unitId.value_or(0)), c.unit) << c.name;
        for (const auto& [col, v] : c.want)
            EXPECT_NEAR(Num(l, col), v, 1e-9) << c.name << ": column " << col;
    }
}

TEST_P(LineUnitsTest, ARetailUnitChoiceSetsTheTaxContentAsSecondDiscount)
{
    const long long prd = product();
    SalesLine l = stripLine(prd);
    // The expected 5.66 is 6 / 106 in percent, and 6.34 is 5.66% of 112. The rate of 10 left by
    // stripLine plays no part, since it is replaced from basRate first.
    l.basRate = 112.0;
    l.qty = 1.0;
    l.taxRate = 6.0;
    l.sgstRate = 6.0;
    LineUnits::Options o;
    o.docKind = KindRetail;
    LineUnits::ChooseUnit(l, {STRIP, QStringLiteral("STRIP")}, o, convert());
    EXPECT_DOUBLE_EQ(l.disc2Rate.value_or(0), 5.66);
    EXPECT_DOUBLE_EQ(l.disc2Val.value_or(0), 6.34);
}

TEST_P(LineUnitsTest, EmptyTextsClearTheUnitAndTheTaxType)
{
    SalesLine l = stripLine(product());
    l.taxType = LineTaxKind::Of(QStringLiteral("GST"));
    // Clearing empties the text together with its id, so that no old id stays behind an empty
    // cell. The rate is left at 10: clearing a unit converts nothing back.
    LineUnits::ClearUnit(l);
    LineUnits::ClearTaxType(l);
    EXPECT_TRUE(l.unit.isEmpty());
    EXPECT_EQ(l.unitId.value_or(0), 0);
    EXPECT_TRUE(l.taxType.text().isEmpty());
    EXPECT_EQ(l.taxCode.value_or(0), 0);
    EXPECT_EQ(l.rate.value_or(0), 10);
}

// Needs no database, so it is a plain TEST. Both cases have quantity 2 and 5% tax: on the MRP 2 x
// 50 x 5% = 5, on the rate 2 x 25 x 5% = 2.50, which brings the total to 52.50.
TEST(LineUnitsRules, ChoosingATaxType)
{
    struct Case {
        const char* name;
        int taxOnWhat;
        Item type;
        std::vector<std::pair<int, double>> want;
    } const cases[] = {
        {"VAT on the MRP", 1, {1, QStringLiteral("VAT")}, {{ColTaxId, 1}, {ColActualRate, 25}, {ColTaxVal, 5}}},
        {"GST on the rate",
         2,
         {4, QStringLiteral("GST")},
         {{ColActualRate, 25}, {ColAmount, 50}, {ColTaxVal, 2.5}, {ColTotAmount, 52.5}}},
    };
    for (const Case& c : cases) {
        SalesLine l = EmptyLine(1);
        l.productId = 5;
        l.qty = 2.0;
        l.rate = 25.0;
        l.mrp = 50.0;
        l.taxRate = 5.0;
        LineUnits::Options o;
        o.taxOnWhat = c.taxOnWhat;
        LineUnits::ChooseTaxType(l, c.type, o);
        EXPECT_EQ(l.taxType.text(), c.type.name) << c.name;
        EXPECT_EQ(l.taxCode.value_or(0), c.type.id) << c.name;
        for (const auto& [col, v] : c.want)
            EXPECT_NEAR(Num(l, col), v, 1e-9) << c.name << ": column " << col;
    }
}

TEST_P(LineUnitsTest, LineProfit)
{
    const long long prd = product();
    // The purchase rate to the rate decimals, whatever the unit.
    EXPECT_DOUBLE_EQ(LineUnits::CalLineProfit(convert(), prd, 10.004, 15, 3, BOX, 2), 15);
    // Three decimals keep the purchase rate at 10.004, so the profit is (15 - 10.004) x 3 =
    // 14.988; with two decimals above it was (15 - 10.00) x 3 = 15. The unit, BOX or 0, changes
    // neither result.
    EXPECT_NEAR(LineUnits::CalLineProfit(convert(), prd, 10.004, 15, 3, 0, 3), 14.988, 1e-9);
    SalesLine l = EmptyLine(1);
    l.productId = prd;
    l.purRate = 7.333;
    l.rate = 9.5;
    l.qty = 4.0;
    l.unitId = STRIP;
    // Zero rate decimals do not mean whole numbers: the purchase rate of 7.333 is still taken as
    // 7.33.
    LineUnits::StoreLineProfit(l, convert(), 0);
    EXPECT_DOUBLE_EQ(l.profit.value_or(0), 8.68);  // (9.50 - 7.33) x 4
}

// Gives the TEST_P cases of the fixture their parameters; without it GoogleTest has nothing to run
// them with. The plain TEST above does not depend on it.
INSTANTIATE_BOTH_BACKENDS(LineUnitsTest);

}  // namespace
