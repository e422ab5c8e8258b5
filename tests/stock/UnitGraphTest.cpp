/*
 * Tests how the factor between two units is worked out from conversion rows: a row multiplies
 * along its direction, divides against it, and rows join into chains. The table of cases builds a
 * graph from its rows and asks for one factor, while the plain tests cover the stored figure and a
 * heavily cyclic graph. A missing path shows as an empty optional, not as 0.
 */
#include "stock/UnitGraph.h"

#include <gtest/gtest.h>

namespace {

struct ChainCase {
    const char* name;
    std::vector<UnitCnvRow> rows;
    int from;
    int to;
    // Empty when no chain of usable rows joins the two units.
    std::optional<double> factor;
};

// 1 strip, 2 box (10 strips), 3 carton (5 boxes), 4 tablet (10 to a strip).
const std::vector<UnitCnvRow> kPack{{2, 1, 10}, {3, 2, 5}, {1, 4, 10}};

class UnitChains : public ::testing::TestWithParam<ChainCase> {};

TEST_P(UnitChains, FactorAlongTheRows)
{
    const ChainCase& c = GetParam();
    const std::optional<double> f = UnitGraph(c.rows).factor(c.from, c.to);
    // Stops the case on a mismatch, so the dereference of c.factor below never meets an empty
    // optional.
    ASSERT_EQ(f.has_value(), c.factor.has_value());
    if (f) {
        EXPECT_DOUBLE_EQ(*f, *c.factor);
    }
}

// Fewest rows win over the smaller product: 1 to 8 to 7 gives 100 * 1, not 2 * 3 * 4 = 24. On a
// tie the earlier row decides: 2 * 10 = 20, not 3 * 10 = 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitChains,
    ::testing::Values(
        ChainCase{"SameUnit", kPack, 2, 2, 1.0}, ChainCase{"DirectRowMultiplies", kPack, 2, 1, 10.0},
        ChainCase{"ReverseRowDivides", kPack, 1, 2, 0.1}, ChainCase{"ChainForward", kPack, 3, 1, 50.0},
        ChainCase{"ChainAgainstTheRows", kPack, 1, 3, 1.0 / 50}, ChainCase{"ChainMixingDirections", kPack, 3, 4, 500.0},
        ChainCase{"ChainFromTheSmallest", kPack, 4, 3, 1.0 / 500},
        ChainCase{"DirectRowBeatsChain", {{2, 1, 10}, {1, 5, 2}, {5, 2, 1}, {2, 1, 12}}, 2, 1, 10.0},
        ChainCase{"DirectRowBeatsReverse", {{1, 2, 4}, {2, 1, 10}}, 2, 1, 10.0},
        ChainCase{"ShortestChainWins", {{1, 5, 2}, {5, 6, 3}, {6, 7, 4}, {1, 8, 100}, {8, 7, 1}}, 1, 7, 100.0},
        ChainCase{"EqualLengthsTakeRowOrder", {{1, 5, 2}, {1, 6, 3}, {5, 7, 10}, {6, 7, 10}}, 1, 7, 20.0},
        ChainCase{"NoRowAtAll", {}, 1, 2, std::nullopt}, ChainCase{"UnitNotReached", kPack, 1, 9, std::nullopt},
        ChainCase{"CycleNotReachingTheUnitEnds", {{1, 2, 2}, {2, 3, 3}, {3, 1, 4}, {3, 2, 7}}, 1, 9, std::nullopt},
        ChainCase{"CycleStillFindsTheUnit", {{1, 2, 2}, {2, 3, 3}, {3, 1, 4}, {3, 4, 5}}, 1, 4, 1.0 / 4 * 5},
        ChainCase{"ZeroFactorJoinsNothing", {{1, 2, 0}}, 2, 1, std::nullopt},
        ChainCase{"ZeroFactorLeftForAnotherChain", {{1, 2, 0}, {1, 3, 2}, {3, 2, 5}}, 1, 2, 10.0}),
    [](const ::testing::TestParamInfo<ChainCase>& i) { return std::string(i.param.name); });

TEST(UnitGraph, StoredFactorIsNotInverted)
{
    const UnitGraph g(kPack);
    EXPECT_DOUBLE_EQ(g.storedFactor(2, 1), 10);
    // Asked backwards it still gives the row's own 10, where factor(1, 2) gives 0.1.
    EXPECT_DOUBLE_EQ(g.storedFactor(1, 2), 10);
    EXPECT_DOUBLE_EQ(g.storedFactor(3, 1), 0);  // a chain is not a row
}

TEST(UnitGraph, LargeCyclicGraphEndsQuickly)
{
    // Every unit joined to every other, and the target missing: the walk
    // must visit each unit once and stop.
    UnitGraph g;
    for (int a = 1; a <= 60; ++a)
        for (int b = 1; b <= 60; ++b)
            if (a != b)
                g.add(a, b, 2);
    EXPECT_FALSE(g.factor(1, 999).has_value());
    EXPECT_TRUE(g.factor(1, 60).has_value());
}

}  // namespace
