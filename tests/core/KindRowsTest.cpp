// The row of a kind in a kind table: the row of that kind, the first row
// for a kind the table lacks, in a list as in an array.
#include "core/KindRows.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

enum class Kind { Daily, Weekly, Monthly, Yearly };

struct Row {
    Kind kind;
    const char* name;
};

const Row kArray[] = {{Kind::Weekly, "week"}, {Kind::Daily, "day"}, {Kind::Monthly, "month"}};

struct Case {
    Kind kind;
    const char* expected;
};

class KindRowsCases : public ::testing::TestWithParam<Case> {};

TEST_P(KindRowsCases, ArrayAndListAnswerAlike)
{
    const QList<Row> list(std::begin(kArray), std::end(kArray));
    EXPECT_STREQ(KindRows::rowOf(kArray, GetParam().kind).name, GetParam().expected);
    EXPECT_STREQ(KindRows::rowOf(list, GetParam().kind).name, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, KindRowsCases,
                         ::testing::Values(Case{Kind::Daily, "day"}, Case{Kind::Weekly, "week"},
                                           Case{Kind::Monthly, "month"},
                                           // Not in the table: its first row.
                                           Case{Kind::Yearly, "week"}));

TEST(KindRows, GivesTheTablesOwnRow) { EXPECT_EQ(&KindRows::rowOf(kArray, Kind::Monthly), &kArray[2]); }

}  // namespace
