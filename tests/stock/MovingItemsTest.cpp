// Fast-, slow- and non-moving items over the small year of
// support/StockReportFixture.h. PARACIP 500 over the year, in strips:
// received 30 + 2 + 10 = 42 and issued 12 + 10 + the transfer's 5 = 27, so 69
// moved over all godowns (the transfer's receipt into godown 2 moves nothing
// more); godown 1 alone 42 + 27 = 69 as well, godown 2 alone the 5 received.
// YEAST TAB and ZINCO never move.
#include "stock/MovingItems.h"

#include "support/StockReportFixture.h"

namespace {

using B = StockValuation::Basis;
using K = MovingItems::Kind;

class MovingItemsTest : public StockReportTest {
protected:
    QList<MovingItems::Row> build(MovingItems::Choice c)
    {
        if (!c.frDate.isValid())
            c.frDate = d(2026, 4, 1);
        if (!c.toDate.isValid())
            c.toDate = d(2027, 3, 31);
        return MovingItems::Build(st(), c);
    }
    struct Want {
        long long prdId;
        double balQty, rate, totQty;
    };
    static void expectRows(const QList<MovingItems::Row>& rows, const QList<Want>& want)
    {
        ASSERT_EQ(rows.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].prdId, want[i].prdId);
            EXPECT_NEAR(rows[i].balQty, want[i].balQty, 1e-9);
            EXPECT_NEAR(rows[i].rate, want[i].rate, 1e-9);
            EXPECT_NEAR(rows[i].totQty, want[i].totQty, 1e-9);
        }
    }
};

TEST_P(MovingItemsTest, MovedQuantityOverTheYear)
{
    // In name order; YEAST TAB's only line is of kind 147, which the
    // moving-item rates do not fall back on (the valuation does).
    expectRows(build({.kind = K::Fast}), {{paracip, 40, 7, 69}, {yeast, 0, 0, 0}, {zinco, 4, 3, 0}});
    expectRows(build({.kind = K::Slow}), {{paracip, 40, 7, 69}, {yeast, 0, 0, 0}, {zinco, 4, 3, 0}});
}

TEST_P(MovingItemsTest, ATransferCountsOnceOverAllGodownsAndOnceInEach)
{
    struct Case {
        const char* name;
        int gdn;
        QDate fr, to;
        double moved, stock;
    };
    const Case cases[] = {
        {"the transfer's day, all godowns", 0, d(2026, 4, 25), d(2026, 4, 25), 5, 40},
        {"the transfer's day, godown 1", 1, d(2026, 4, 25), d(2026, 4, 25), 5, 35},
        {"the transfer's day, godown 2", 2, d(2026, 4, 25), d(2026, 4, 25), 5, 5},
        {"the year, godown 1", 1, d(2026, 4, 1), d(2027, 3, 31), 69, 35},
        {"the year, godown 2", 2, d(2026, 4, 1), d(2027, 3, 31), 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MovingItems::Row> rows = build({.kind = K::Fast, .frDate = c.fr, .toDate = c.to, .gdnId = c.gdn});
        ASSERT_EQ(rows.size(), 3);
        EXPECT_DOUBLE_EQ(rows[0].totQty, c.moved);
        EXPECT_DOUBLE_EQ(rows[0].balQty, c.stock);
    }
    EXPECT_EQ(MovingItems::MovedKinds(st(), 0), (QList<int>{92, 94, 96, 101, 99, 93, 95, 97, 100, 191, 210}));
    EXPECT_TRUE(MovingItems::MovedKinds(st(), 2).contains(192));
}

TEST_P(MovingItemsTest, RatesByTheFourBasesAsOnTheToDate)
{
    struct Case {
        B basis;
        double paracip, yeast, zinco;
    };
    // Sales bases give 0 when nothing is found; purchase bases fall back on
    // the opening-stock rate (ZINCO 3) and no further.
    const Case cases[] = {
        {B::LastPurchase, 7, 0, 3}, {B::LastSales, 8, 0, 0}, {B::MasterPurchase, 5.5, 0, 3}, {B::MasterSales, 9, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.basis));
        const QList<MovingItems::Row> rows = build({.kind = K::Slow, .basis = c.basis});
        ASSERT_EQ(rows.size(), 3);
        EXPECT_DOUBLE_EQ(rows[0].rate, c.paracip);
        EXPECT_DOUBLE_EQ(rows[1].rate, c.yeast);
        EXPECT_DOUBLE_EQ(rows[2].rate, c.zinco);
    }
    // On 15 May the latest purchase is the 10 Apr one: 6 a strip.
    EXPECT_DOUBLE_EQ(build({.kind = K::Fast, .toDate = d(2026, 5, 15)})[0].rate, 6);
}

TEST_P(MovingItemsTest, SecondUnitAndOneGroup)
{
    // In boxes of 10 strips; ZINCO, without a second unit, stays in strips.
    mst().exec("UPDATE PrdMst SET PrdUnit1Id2 = 0 WHERE PrdId <> ?", {paracip});
    expectRows(build({.kind = K::Fast, .unitChoice = 1}), {{paracip, 4, 70, 6.9}, {yeast, 0, 0, 0}, {zinco, 4, 3, 0}});
    expectRows(build({.kind = K::Fast, .prdGrpId = 2}), {{yeast, 0, 0, 0}, {zinco, 4, 3, 0}});
}

TEST_P(MovingItemsTest, NonMovingKeepsOnlyWhatNeitherCameNorWent)
{
    // From May PARACIP 500 still sells: only the two others, with their
    // stock before the from date.
    expectRows(build({.kind = K::NonMoving, .frDate = d(2026, 5, 1)}), {{yeast, 0, 0, 0}, {zinco, 4, 3, 0}});
    // 26 to 30 Apr nothing moves: PARACIP 500 shows its 40 before the 26th.
    expectRows(build({.kind = K::NonMoving, .frDate = d(2026, 4, 26), .toDate = d(2026, 4, 30)}),
               {{paracip, 40, 6, 0}, {yeast, 0, 0, 0}, {zinco, 4, 3, 0}});
    // A receipt alone (the 10 Apr purchase), or the transfer alone, moves.
    EXPECT_EQ(build({.kind = K::NonMoving, .frDate = d(2026, 4, 10), .toDate = d(2026, 4, 10)}).size(), 2);
    EXPECT_EQ(build({.kind = K::NonMoving, .frDate = d(2026, 4, 25), .toDate = d(2026, 4, 25)}).size(), 2);
    EXPECT_EQ(build({.kind = K::NonMoving, .frDate = d(2026, 4, 25), .toDate = d(2026, 4, 25), .gdnId = 2}).size(), 2);
}

INSTANTIATE_BOTH_BACKENDS(MovingItemsTest);

}  // namespace
