// The shared SQL text: marks and column lists only, values stay bound.
#include "core/SqlText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    QString sql;
    const char* expected;
};

class SqlTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(SqlTextCases, Text) { EXPECT_EQ(GetParam().sql, QString::fromLatin1(GetParam().expected)); }

INSTANTIATE_TEST_SUITE_P(
    All, SqlTextCases,
    ::testing::Values(
        TextCase{"NoMarks", SqlText::placeholders(0), ""}, TextCase{"OneMark", SqlText::placeholders(1), "?"},
        TextCase{"ThreeMarks", SqlText::placeholders(3), "?, ?, ?"},
        TextCase{"Insert",
                 SqlText::insert(QStringLiteral("GdnMst"), {QStringLiteral("GdnId"), QStringLiteral("GdnName")}),
                 "INSERT INTO GdnMst (GdnId, GdnName) VALUES (?, ?)"},
        TextCase{"UpdateOne",
                 SqlText::update(QStringLiteral("ActDet"), {QStringLiteral("MAdd1")}, QStringLiteral("ActId")),
                 "UPDATE ActDet SET MAdd1 = ? WHERE ActId = ?"},
        TextCase{"UpdateMany",
                 SqlText::update(QStringLiteral("GdnMst"), {QStringLiteral("GdnName"), QStringLiteral("GdnCode")},
                                 QStringLiteral("GdnId")),
                 "UPDATE GdnMst SET GdnName = ?, GdnCode = ? WHERE GdnId = ?"},
        TextCase{"EmptyWhere", SqlText::Where().sql(), ""}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

TEST(SqlTextWhere, ConditionsKeepTheirValuesInOrder)
{
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), 3)
        .addIfPositive(QStringLiteral("GdnId"), 0)
        .addIfPositive(QStringLiteral("LocId"), 7)
        .addIn(QStringLiteral("DocId"), QList<int>{92, 94})
        .add(QStringLiteral("PrdId IS NOT NULL"));
    EXPECT_EQ(w.sql(), " WHERE NewId = ? AND LocId = ? AND DocId IN (?, ?) AND PrdId IS NOT NULL");
    EXPECT_EQ(w.params, (QVariantList{3, 7LL, 92, 94}));
}

TEST(SqlTextWhere, EmptyIdListMatchesNothing)
{
    SqlText::Where w;
    w.addIn(QStringLiteral("ActId"), QList<long long>{});
    EXPECT_EQ(w.conditions(), "1 = 0");
    EXPECT_TRUE(w.params.isEmpty());
}

TEST(SqlTextValues, NullBecomesEmptyText)
{
    EXPECT_FALSE(SqlText::notNull(QString()).isNull());
    EXPECT_EQ(SqlText::notNull(QString()), "");
    EXPECT_EQ(SqlText::notNull(QStringLiteral("Pune")), "Pune");
    EXPECT_EQ(SqlText::text(QVariant()), "");
    EXPECT_EQ(SqlText::text(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(SqlText::text(QVariant(12)), "12");
}

}  // namespace
