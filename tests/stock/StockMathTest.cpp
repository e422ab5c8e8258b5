/*
 * Checks the stock arithmetic with plain values and no database: quantity modes, batch balances,
 * the walks that decide whether an inward line or its date may change, the choice of a rate and
 * the landing rate. The edit walk and the date walk share one small history, kDays with its issue
 * dates in kOut, and an opening of 10 passed at each call. Their expected results follow from the
 * balances of that history, so a change to a day there shifts the cases of both walks. The
 * table-driven tests name each case, and the lambda after each table turns that name into the
 * test's name.
 */
#include "stock/StockMath.h"

#include <gtest/gtest.h>

using namespace StockMath;

namespace {

// With a total of 12 and 2 of it free, mode 1 gives 12 - 2 = 10 and mode 2 gives the 2. A position
// answers 0 for an unknown mode, and that difference from movements is pinned here.
TEST(StockMath, QuantityModes)
{
    const Quantity q{12, 2};
    EXPECT_DOUBLE_EQ(positionByMode(q, 0), 12);
    EXPECT_DOUBLE_EQ(positionByMode(q, 1), 10);
    EXPECT_DOUBLE_EQ(positionByMode(q, 2), 2);
    EXPECT_DOUBLE_EQ(positionByMode(q, 3), 0);
    EXPECT_DOUBLE_EQ(positionByMode(q, -1), 0);
    // The movement routines answer the total for an unknown mode.
    EXPECT_DOUBLE_EQ(movementByMode(q, 3), 12);
    EXPECT_DOUBLE_EQ(movementByMode(q, 1), 10);
    EXPECT_DOUBLE_EQ(movementByMode(q, 2), 2);
}

TEST(StockMath, BatchBalanceIsOpeningPlusInLessOut)
{
    EXPECT_DOUBLE_EQ((BatchBalance{10, 5, 12}.balance()), 3);
    EXPECT_DOUBLE_EQ((BatchBalance{0, 0, 4}.balance()), -4);
}

// Opening 10; in 5 on 10 Apr; out 8 on 12 Apr; out 6 on 20 Apr; in 2 on 25 Apr.
const std::vector<BatchDay> kDays{
    {QDate(2026, 4, 10), 5, 0}, {QDate(2026, 4, 12), 0, 8}, {QDate(2026, 4, 20), 0, 6}, {QDate(2026, 4, 25), 2, 0}};
// Deliberately unsorted and with 12 Apr twice, so the walks may rely neither on the order of the
// issue dates nor on their being unique.
const std::vector<QDate> kOut{QDate(2026, 4, 20), QDate(2026, 4, 12), QDate(2026, 4, 12)};

struct WalkCase {
    const char* name;
    QDate from;
    double present;
    double newQty;
    std::optional<QDate> negative;
};

class EditWalk : public ::testing::TestWithParam<WalkCase> {};

// The walk takes present - newQty off the balance of each issue date from c.from on. Cutting 5 to
// 4 leaves 6 and 0, which is allowed; cutting 5 to 3 leaves 5 and -1, so 20 Apr is reported.
// Removing 8 already gives 7 - 8 = -1 on 12 Apr, the earlier date.
TEST_P(EditWalk, FirstOutwardDateBelowZero)
{
    const WalkCase& c = GetParam();
    EXPECT_EQ(firstNegativeDate(10, kDays, kOut, c.from, c.present, c.newQty), c.negative);
}

// Balances: 12 Apr 7, 20 Apr 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditWalk,
    ::testing::Values(WalkCase{"Unchanged", QDate(2026, 4, 1), 5, 5, std::nullopt},
                      WalkCase{"CutToTheLastUnit", QDate(2026, 4, 1), 5, 4, std::nullopt},
                      WalkCase{"CutOneTooMany", QDate(2026, 4, 1), 5, 3, QDate(2026, 4, 20)},
                      WalkCase{"RemovedLineBreaksTheFirstIssue", QDate(2026, 4, 1), 8, 0, QDate(2026, 4, 12)},
                      WalkCase{"IssuesBeforeTheDateAreNotChecked", QDate(2026, 4, 13), 8, 0, QDate(2026, 4, 20)},
                      WalkCase{"TheDateItselfIsChecked", QDate(2026, 4, 20), 2, 0, QDate(2026, 4, 20)},
                      WalkCase{"NothingAfterTheLastIssue", QDate(2026, 4, 21), 100, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<WalkCase>& i) { return std::string(i.param.name); });

// Both rows of 1 Apr must be added up: with one of them lost, the issue of 0.3 would leave a real
// shortage of 0.1 or 0.2.
TEST(StockMath, DustIsNotNegative)
{
    // 0.1 + 0.2 - 0.3 leaves a tiny positive or negative rest, not a shortage.
    EXPECT_EQ(firstNegativeDate(0,
                                {{QDate(2026, 4, 1), 0.1, 0}, {QDate(2026, 4, 1), 0.2, 0}, {QDate(2026, 4, 2), 0, 0.3}},
                                {QDate(2026, 4, 2)}, QDate(2026, 4, 1), 0, 0),
              std::nullopt);
}

struct DateCase {
    const char* name;
    QDate oldDate;
    QDate newDate;
    double own;
    bool allowed;
};

class DateWalk : public ::testing::TestWithParam<DateCase> {};

// Moving a document later takes its own quantity from the issues between the old and the new date,
// the new date excluded. From 10 to 13 Apr, 8 units leave 7 - 8 = -1 on 12 Apr and are refused,
// while 5 leave 2. From 10 to 21 Apr, 2 units pass 12 Apr with 5 but fail 20 Apr with -1.
TEST_P(DateWalk, MovingAnInwardDocument)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(dateChangeAllowed(10, kDays, kOut, c.oldDate, c.newDate, c.own), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateWalk,
    ::testing::Values(DateCase{"EarlierAlwaysAllowed", QDate(2026, 4, 10), QDate(2026, 4, 1), 100, true},
                      DateCase{"SameDate", QDate(2026, 4, 10), QDate(2026, 4, 10), 100, true},
                      DateCase{"PastAnIssueThatNeedsIt", QDate(2026, 4, 10), QDate(2026, 4, 13), 8, false},
                      DateCase{"PastAnIssueThatDoesNot", QDate(2026, 4, 10), QDate(2026, 4, 13), 5, true},
                      DateCase{"UpToTheIssueDateItself", QDate(2026, 4, 10), QDate(2026, 4, 12), 100, true},
                      DateCase{"SecondIssueDecides", QDate(2026, 4, 10), QDate(2026, 4, 21), 2, false}),
    [](const ::testing::TestParamInfo<DateCase>& i) { return std::string(i.param.name); });

struct RateCase {
    const char* name;
    std::vector<RateRow> rows;
    int unitId;
    long long chosenId;  // 0: none
};

class RatePrecedence : public ::testing::TestWithParam<RateCase> {};

// Source is decided first, then the asked unit, then the latest date up to 30 Jun, then the
// highest id. Rows with a future or invalid date, or a rate of zero or less, drop out beforehand,
// which lets a later source answer.
TEST_P(RatePrecedence, ChosenRow)
{
    const RateCase& c = GetParam();
    const std::optional<RateRow> r = pickRate(c.rows, QDate(2026, 6, 30), c.unitId);
    // No row is compared as 0, so a row in the table must not have the id 0.
    EXPECT_EQ(r ? r->id : 0, c.chosenId);
}

constexpr auto P = RateSource::Party;
constexpr auto G = RateSource::Godown;
constexpr auto N = RateSource::General;
const QDate May(2026, 5, 1), Jun(2026, 6, 1), Jul(2026, 7, 1), LastDay(2026, 6, 30);

INSTANTIATE_TEST_SUITE_P(
    Cases, RatePrecedence,
    ::testing::Values(
        RateCase{"PartyBeforeGodownBeforeGeneral", {{N, 1, Jun, 1, 9}, {G, 2, Jun, 1, 8}, {P, 3, May, 1, 7}}, 1, 3},
        RateCase{"GodownBeforeGeneral", {{N, 1, Jun, 1, 9}, {G, 2, May, 1, 8}}, 1, 2},
        RateCase{"GeneralAlone", {{N, 1, May, 1, 9}}, 1, 1},
        RateCase{"LaterSourceWhenEarlierHasOnlyFutureRows", {{P, 1, Jul, 1, 9}, {N, 2, May, 1, 8}}, 1, 2},
        RateCase{"LaterSourceWhenEarlierHasOnlyZeroRates", {{P, 1, Jun, 1, 0}, {N, 2, May, 1, 8}}, 1, 2},
        RateCase{"DateOnTheDayCounts", {{N, 1, LastDay, 1, 9}, {N, 2, May, 1, 8}}, 1, 1},
        RateCase{"LatestDateWins", {{N, 1, May, 1, 9}, {N, 2, Jun, 1, 8}}, 1, 2},
        RateCase{"TieOnADateGoesToTheHighestId", {{N, 5, Jun, 1, 9}, {N, 7, Jun, 1, 8}, {N, 6, Jun, 1, 7}}, 1, 7},
        RateCase{"AskedUnitBeforeANewerOtherUnit", {{N, 1, May, 2, 90}, {N, 2, Jun, 1, 9}}, 2, 1},
        RateCase{"OtherUnitWhenAskedUnitHasNone", {{N, 1, May, 3, 90}, {N, 2, Jun, 1, 9}}, 2, 2},
        RateCase{"UnitPreferenceStaysInsideASource", {{P, 1, May, 1, 9}, {N, 2, Jun, 2, 80}}, 2, 1},
        RateCase{"NothingUsable", {{N, 1, Jul, 1, 9}, {N, 2, May, 1, -1}, {N, 3, QDate(), 1, 5}}, 1, 0}),
    [](const ::testing::TestParamInfo<RateCase>& i) { return std::string(i.param.name); });

// The percentages compound: merely summing them would give 100 - 10 - 5 + 12 + 1 - 2 = 96, well
// outside the tolerance.
TEST(StockMath, LandingRateTakesEachPercentOfTheAmountSoFar)
{
    // 100 less 10% = 90, less 5% = 85.5, plus 12% = 95.76, plus 1% = 96.7176, less 2% = 94.783248
    EXPECT_NEAR(landingRate(100, 10, 5, 12, 1, 2), 94.783248, 1e-9);
    EXPECT_DOUBLE_EQ(landingRate(50, 0, 0, 0, 0, 0), 50);
}

}  // namespace
