#include "stock/mdlRptFun.h"
#include "stock/StockValuation.h"

#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QRegularExpression>

namespace {

class mdlRptFunTest : public StockTest {
protected:
    long long prd = 0;
    static constexpr long long PARTY = 700;
    static constexpr int GODOWN = 2;

    // Master rates of one product (base unit strip, box of 10):
    //   general  1 Apr strip: pur 8, sale 10, MRP 15, rate A 12
    //   general  1 Jun strip: sale 11            general 1 Jun box: sale 105
    //   general 15 Jun strip: pur 7, sale 0      general 1 Jul strip: sale 13
    //   party    1 May strip: sale 9.5
    //   godown 2 1 May strip: sale 9.8, MRP 14
    //   a sub-group row whose group id equals the product id: sale 99
    // and purchase lines: 1 May a purchase (box 100, base 10) and a goods
    // received note (box 110, base 11); 1 Jun in godown 2 a purchase (strip 12).
    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
        rate(prd, {"1", 0, d(2026, 4, 1), STRIP, 8, 10, 15, 12});
        rate(prd, {"1", 0, d(2026, 6, 1), STRIP, 0, 11});
        rate(prd, {"1", 0, d(2026, 6, 1), BOX, 0, 105});
        rate(prd, {"1", 0, d(2026, 6, 15), STRIP, 7, 0});
        rate(prd, {"1", 0, d(2026, 7, 1), STRIP, 0, 13});
        rate(prd, {"2", PARTY, d(2026, 5, 1), STRIP, 0, 9.5});
        rate(prd, {"1", 0, d(2026, 6, 20), STRIP, 0, 99, 99, 99, "2"});
        godownRate(prd, GODOWN, d(2026, 5, 1), STRIP, 0, 9.8, 14);
        line(doc(92, d(2026, 5, 1)), {prd, BOX, 3, 100, 10});
        line(doc(94, d(2026, 5, 1)), {prd, BOX, 1, 110, 11});
        line(doc(92, d(2026, 6, 1)), {prd, STRIP, 2, 12, 12, 0, 0, 0, GODOWN});
    }

    double tns(const QString& kinds, const QDate& date, int unit, int gdn = 0)
    {
        return mdlRptFun::PrdCurRateNo(st(), yr(), newId, oldId, date, prd, kinds, "Tns", "Pur", gdn, 0, unit);
    }
    double mstRate(const QString& side, const QDate& date, int unit)
    {
        return mdlRptFun::PrdCurRateNo(st(), mst(), newId, oldId, date, prd, QString(), "Mst", side, 0, 0, unit);
    }
};

// The latest purchase line is the same whether the product's lines lead the
// read or, where they are more, the kinds' bills up to the date.
TEST_P(mdlRptFunTest, TheLatestLineIsTheSameLedByTheProductsLinesOrTheKindsBills)
{
    const QDate may31(2026, 5, 31), jun30(2026, 6, 30);
    struct Case {
        const char* kinds;
        QDate date;
        int unit, gdn;
        double expected;
    };
    const std::vector<Case> cases{{"92,94", may31, BOX, 0, 110},  {"92,94", may31, 0, 0, 11},
                                  {"92", may31, BOX, 0, 100},     {"92,94", jun30, STRIP, 0, 12},
                                  {"92,94", jun30, STRIP, 1, 11}, {"92,94", d(2026, 4, 30), BOX, 0, 0},
                                  {"94, 96", jun30, BOX, 0, 110}, {"96", jun30, BOX, 0, 0}};
    // Few lines of the product, then more sales than the kinds have bills.
    for (const int sales : {0, 6}) {
        for (int i = 0; i < sales; ++i)
            line(doc(93, d(2026, 5, 2 + i)), {prd, STRIP, 1, double(50 + i), double(50 + i)});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kinds) + " " + c.date.toString().toStdString() + " " + std::to_string(sales));
            EXPECT_DOUBLE_EQ(tns(c.kinds, c.date, c.unit, c.gdn), c.expected);
        }
    }
    EXPECT_TRUE(rec.boxes.empty());
    if (GetParam() != BackEnd::Files)
        return;
    // Led by the bills, the read takes them by their kind index and their
    // lines by the bill's, never the year's lines.
    SqlText::Where w = mdlRptFun::ProductLinesUpTo(prd, newId, oldId, "92,94", jun30, 0, 0);
    w.conds.first().prepend('+');
    QStringList plan;
    QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + mdlRptFun::LatestLineText(w), w.params);
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join('\n');
    EXPECT_TRUE(text.contains("SEARCH SP USING")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("SEARCH SPDet USING INDEX SPDet_BillLines \\(SPId=\\?\\)")))
        << text.toStdString();
    EXPECT_FALSE(text.contains("SCAN")) << text.toStdString();
}

TEST_P(mdlRptFunTest, MasterRatePrecedence)
{
    struct Case {
        const char* name;
        QDate date;
        int unit;
        long long actId;
        int gdn;
        long kind;
        double expected;
        long long actIdAfter;
    };
    const QDate jun30(2026, 6, 30);
    const std::vector<Case> cases{
        {"LatestGeneral", jun30, STRIP, 0, 0, mdlRptFun::SalesRate, 11, 0},
        {"AskedUnitFirst", jun30, BOX, 0, 0, mdlRptFun::SalesRate, 105, 0},
        {"OtherUnitConverted", d(2026, 5, 31), BOX, 0, 0, mdlRptFun::SalesRate, 100, 0},
        {"PartyFirst", jun30, STRIP, PARTY, 0, mdlRptFun::SalesRate, 9.5, PARTY},
        {"PartyBeforeGodown", jun30, STRIP, PARTY, GODOWN, mdlRptFun::SalesRate, 9.5, PARTY},
        {"PartyWithoutRatesFallsToGodown", jun30, STRIP, PARTY + 1, GODOWN, mdlRptFun::SalesRate, 9.8, 0},
        {"PartyRateNotYetValid", d(2026, 4, 30), STRIP, PARTY, 0, mdlRptFun::SalesRate, 10, 0},
        {"ZeroGodownRateSkipped", jun30, STRIP, 0, GODOWN, mdlRptFun::PurchaseRate, 7, 0},
        {"GodownMrp", jun30, STRIP, 0, GODOWN, mdlRptFun::MrpRate, 14, 0},
        {"GodownHasNoRateA", jun30, STRIP, 0, GODOWN, mdlRptFun::RateA, 12, 0},
        {"MrpInBoxes", jun30, BOX, 0, 0, mdlRptFun::MrpRate, 150, 0},
        {"NothingBeforeTheFirstRate", d(2026, 3, 31), STRIP, 0, 0, mdlRptFun::SalesRate, 0, 0},
        {"UnknownKind", jun30, STRIP, 0, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long long actId = c.actId;
        EXPECT_NEAR(mdlRptFun::GetPrdRate(mst(), c.date, prd, c.unit, c.actId, c.gdn, c.kind, newId, 0, &actId),
                    c.expected, 1e-9);
        EXPECT_EQ(actId, c.actIdAfter);
    }
    // Two rows of one date: the one with the highest id, whatever the order written.
    rate(prd, {"1", 0, d(2026, 8, 1), STRIP, 0, 21}, 950);
    rate(prd, {"1", 0, d(2026, 8, 1), STRIP, 0, 20}, 940);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetPrdRate(mst(), d(2026, 8, 1), prd, STRIP, 0, 0, mdlRptFun::SalesRate, newId), 21);
    godownRate(prd, GODOWN, d(2026, 8, 1), STRIP, 0, 31, 0, 960);
    godownRate(prd, GODOWN, d(2026, 8, 1), STRIP, 0, 30, 0, 955);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetPrdRate(mst(), d(2026, 8, 1), prd, STRIP, 0, GODOWN, mdlRptFun::SalesRate, newId),
                     31);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(mdlRptFunTest, GeneralPartyAndGroupRates)
{
    const QDate jun30(2026, 6, 30);
    // The latest general row whatever its unit (on 1 Jun the box row was written last).
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGenSalRate(prd, jun30, newId, mst(), STRIP, 2), 10.5);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGenSalRate(prd, jun30, newId, mst(), STRIP, 1), 7);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGenSalRate(prd, jun30, newId, mst(), STRIP, 3), 12);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGenSalRate(prd, jun30, newId, mst(), BOX, 4), 150);
    // Any other kind: the sale rate of the latest row, even 0.
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGenSalRate(prd, jun30, newId, mst(), STRIP, 9), 0);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGenSalRate(prd, d(2026, 3, 1), newId, mst(), STRIP, 2), 0);

    EXPECT_DOUBLE_EQ(mdlRptFun::GetPrtySalRate(PARTY, prd, jun30, newId, mst()), 9.5);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetPrtySalRate(PARTY + 1, prd, jun30, newId, mst()), 0);

    TestAccount(st()).id(PARTY).newId(newId).name(QStringLiteral("CITY MEDICALS")).grpId(40).insert();
    TestGroupRate(mst())
        .id(1)
        .newId(newId)
        .date(d(2026, 5, 1))
        .grpId(40)
        .prdId(prd)
        .stkRate(9)
        .retailRate(11)
        .purRate(7)
        .disc1(2)
        .disc2(3)
        .mrp(15)
        .taxType(4)
        .taxRate(5)
        .insert();
    TestGroupRate(mst()).id(2).newId(newId).date(d(2026, 6, 1)).grpId(40).prdId(prd).stkRate(9.2).insert();
    const std::vector<std::pair<int, double>> may{{1, 9},  {2, 11}, {3, 7}, {4, 2}, {5, 3},
                                                  {6, 15}, {7, 4},  {8, 5}, {9, 0}};
    for (const auto& [kind, value] : may)
        EXPECT_DOUBLE_EQ(mdlRptFun::GetGrpSalRate(PARTY, prd, d(2026, 5, 31), newId, mst(), kind), value) << kind;
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGrpSalRate(PARTY, prd, jun30, newId, mst(), 1), 9.2);
    EXPECT_DOUBLE_EQ(mdlRptFun::GetGrpSalRate(PARTY + 1, prd, jun30, newId, mst(), 1), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(mdlRptFunTest, CurrentRateFromTransactionsOrTheMaster)
{
    const QDate may31(2026, 5, 31), jun30(2026, 6, 30);
    EXPECT_DOUBLE_EQ(tns("92,94", may31, BOX), 110);  // same date: the later document
    EXPECT_DOUBLE_EQ(tns("92,94", may31, 0), 11);
    EXPECT_DOUBLE_EQ(tns("92,94", may31, STRIP), 11);
    EXPECT_DOUBLE_EQ(tns("92", may31, BOX), 100);
    EXPECT_DOUBLE_EQ(tns("92,94", jun30, STRIP), 12);
    EXPECT_DOUBLE_EQ(tns("92,94", jun30, STRIP, 1), 11);  // godown 1 has only the May lines
    EXPECT_DOUBLE_EQ(tns("92,94", d(2026, 4, 30), BOX), 0);

    EXPECT_DOUBLE_EQ(mstRate("Sal", d(2026, 6, 10), STRIP), 11);
    EXPECT_DOUBLE_EQ(mstRate(" sal ", jun30, STRIP), 0);  // the last row, whatever its rate
    EXPECT_DOUBLE_EQ(mstRate("Pur", jun30, STRIP), 7);
    EXPECT_DOUBLE_EQ(mstRate("Sal", jun30, BOX), 105);
    EXPECT_NEAR(mstRate("Sal", d(2026, 6, 10), TABLET), 1.05, 1e-12);  // no tablet rows: any unit, converted
    EXPECT_DOUBLE_EQ(mstRate("Sal", d(2026, 6, 10), 0), 105);
    EXPECT_DOUBLE_EQ(mstRate("Sal", d(2026, 3, 31), STRIP), 0);
    EXPECT_TRUE(rec.boxes.empty());

    EXPECT_DOUBLE_EQ(mdlRptFun::PrdCurRateNo(st(), yr(), newId, oldId, jun30, prd, "92", "Trn", "Pur", 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(mdlRptFun::PrdCurRateNo(st(), yr(), newId, oldId, jun30, prd, "92", "Tns", "Buy", 0, 0, 0), 0);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text, "Enter parameters properly.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
}

TEST_P(mdlRptFunTest, StockValue)
{
    opening(prd, BOX, 2, 20, 0, 1, 1, 100);
    const long long prd2 = product("SECOND");
    opening(prd2, STRIP, 5, 5, 0, 2, 1, 3);
    const long long prd4 = product("FOURTH", 2);
    journal(147, d(2026, 5, 1), prd4, STRIP, 4, 4);
    rate(prd4, {"1", 0, d(2026, 4, 1), STRIP, 8});
    journal(92, d(2026, 5, 1), prd, BOX, 3, 30);

    std::vector<std::pair<int, int>> steps;
    auto value = [&](const QDate& date, const char* kind, int unitKind, long long grp = 0, int gdn = 0, int cost = 0,
                     int rateKind = 1) {
        steps.clear();
        return mdlRptFun::GetStkVal(st(), mst(), yr(), date, rateKind, grp, gdn, 1, unitKind, cost, kind,
                                    [&](int v, int m) { steps.emplace_back(v, m); });
    };
    // The year's first day: the opening stock's own value.
    EXPECT_DOUBLE_EQ(value(st().gdtFrDate, "OP", 0), 215);
    EXPECT_DOUBLE_EQ(value(st().gdtFrDate, "OP", 0, 0, 2), 15);
    EXPECT_DOUBLE_EQ(value(st().gdtFrDate, "OP", 0, 0, 0, 1), 215);
    EXPECT_DOUBLE_EQ(value(st().gdtFrDate, "OP", 0, 0, 0, 2), 0);
    // 50 strips at the goods received note's 11, 5 at the opening 3, 4 at the master's 8.
    EXPECT_DOUBLE_EQ(value(d(2026, 5, 31), "CL", 0), 597);
    EXPECT_DOUBLE_EQ(value(d(2026, 5, 31), "CL", 1), 597);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps.front(), std::make_pair(0, 3));
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    EXPECT_DOUBLE_EQ(value(d(2026, 5, 31), "CL", 0, 2), 32);
    // Before the purchase the first product is valued at its opening rate.
    EXPECT_DOUBLE_EQ(value(d(2026, 4, 2), "OP", 0), 247);
    EXPECT_DOUBLE_EQ(value(d(2026, 5, 31), "CL", 0, 0, 0, 0, 2), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

// The closing stock of the final accounts is the stock valuation's total on
// their basis, of the products with stock: the first product at its latest
// goods received note (opening batch and journal), the second at the first
// of its opening batches with a rate, the third at its master rate, a fourth
// without stock; in the base and the second unit.
TEST_P(mdlRptFunTest, TheFinalAccountsClosingStockIsTheValuationsTotal)
{
    opening(prd, BOX, 2, 20, 0, 1, 1, 100);
    journal(92, d(2026, 5, 1), prd, BOX, 3, 30);
    const long long second = product("SECOND");
    opening(second, STRIP, 5, 5, 0, 2, 1, 0);
    opening(second, STRIP, 4, 4, 0, 1, 1, 3);
    const long long third = product("THIRD");
    journal(92, d(2026, 5, 2), third, STRIP, 6, 6);
    rate(third, {"1", 0, d(2026, 4, 1), STRIP, 8});
    const long long fourth = product("FOURTH");
    rate(fourth, {"1", 0, d(2026, 4, 1), STRIP, 9});

    const QDate date(2026, 5, 31);
    for (int unit : {0, 1}) {
        StockValuation::Choice c;
        c.date = date;
        c.unitChoice = unit;
        c.basis = StockValuation::Basis::ClosingStock;
        double total = 0;
        for (const QVariantList& row : StockValuation::Rows(StockValuation::Build(st(), c)))
            if (row.at(2).toDouble() > 0)
                total += row.at(5).toDouble();
        const double closing = mdlRptFun::GetStkVal(st(), mst(), yr(), date, 1, 0, 0, 1, unit, 0, QStringLiteral("CL"));
        EXPECT_NEAR(closing, total, 1e-9) << "unit choice " << unit;
        // 50 strips at 11, 9 at 3 and 6 at 8.
        EXPECT_NEAR(closing, 625, 1e-9) << "unit choice " << unit;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(mdlRptFunTest);

}  // namespace
