// The shared SQL text: marks and column lists only, values stay bound.
#include "core/SqlText.h"

#include <gtest/gtest.h>

namespace {

// SqlText runs while googletest builds the parameter list, so the test body only compares two
// finished strings.
struct TextCase {
    // Becomes the last part of the test's name through the lambda below, so it must be unique in
    // the list and hold only letters, digits and underscores.
    const char* name;
    QString sql;
    // Read as Latin-1, so keep it to plain ASCII.
    const char* expected;
};

class SqlTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(SqlTextCases, Text) { EXPECT_EQ(GetParam().sql, QString::fromLatin1(GetParam().expected)); }

// Zero marks give empty text and three give "?, ?, ?", with no comma left at the end. In an update
// the key's mark comes last: for GdnName, GdnCode and key GdnId the values are bound in just that
// order. A Where with no conditions gives no WHERE word at all.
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
    // The 0 for GdnId adds neither a condition nor a value, the two DocIds get a mark each, and
    // the IS NOT NULL text brings no value. That leaves four marks for four values.
    w.add(QStringLiteral("NewId = ?"), 3)
        .addIfPositive(QStringLiteral("GdnId"), 0)
        .addIfPositive(QStringLiteral("LocId"), 7)
        .addIn(QStringLiteral("DocId"), QList<int>{92, 94})
        .add(QStringLiteral("PrdId IS NOT NULL"));
    // The leading space lets the text be appended straight to a statement.
    EXPECT_EQ(w.sql(), " WHERE NewId = ? AND LocId = ? AND DocId IN (?, ?) AND PrdId IS NOT NULL");
    // The order must follow the marks, because binding goes by position: 7 is second since the
    // skipped GdnId left no gap.
    EXPECT_EQ(w.params, (QVariantList{3, 7LL, 92, 94}));
}

TEST(SqlTextWhere, EmptyIdListMatchesNothing)
{
    SqlText::Where w;
    // Dropping the condition for an empty list would select every row, and "IN ()" is a syntax
    // error in PostgreSQL, so a condition that is false for every row stands in.
    w.addIn(QStringLiteral("ActId"), QList<long long>{});
    EXPECT_EQ(w.conditions(), "1 = 0");
    EXPECT_TRUE(w.params.isEmpty());
}

TEST(SqlTextValues, NullBecomesEmptyText)
{
    // Checked apart from the text, because a null QString compares equal to "" and the next line
    // alone would pass on a null.
    EXPECT_FALSE(SqlText::notNull(QString()).isNull());
    EXPECT_EQ(SqlText::notNull(QString()), "");
    EXPECT_EQ(SqlText::notNull(QStringLiteral("Pune")), "Pune");
    EXPECT_EQ(SqlText::text(QVariant()), "");
    // A variant typed as text but holding no value, unlike the invalid one above; both must end as
    // empty text.
    EXPECT_EQ(SqlText::text(QVariant(QMetaType(QMetaType::QString))), "");
    EXPECT_EQ(SqlText::text(QVariant(12)), "12");
}

}  // namespace

struct ReadCase {
    const char* name;
    const char* sql;
    // False means refused, not that the statement writes: BEGIN, SET, EXPLAIN and empty text are
    // false too.
    bool reads;
};

class SqlTextReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SqlTextReads, OnlyReads) { EXPECT_EQ(SqlText::onlyReads(QString::fromUtf8(GetParam().sql)), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(
    All, SqlTextReads,
    ::testing::Values(
        ReadCase{"Select", "SELECT a FROM t WHERE b = ?", true}, ReadCase{"LowerCase", "  select 1", true},
        ReadCase{"Values", "VALUES (1), (2)", true}, ReadCase{"Table", "TABLE PrdMst", true},
        ReadCase{"InParentheses", "(SELECT 1) UNION (SELECT 2)", true},
        ReadCase{"AfterComments", "-- stock\n/* of all */ select 1", true},
        ReadCase{"ReadingWith", "WITH s AS (SELECT PrdId FROM SF2) SELECT * FROM s", true},
        ReadCase{"WriteInWith", "WITH d AS (DELETE FROM SF2 RETURNING *) SELECT * FROM d", false},
        ReadCase{"UpdateInWithUpperLower", "with u as (UpDaTe t set a = 1 returning a) select a from u", false},
        ReadCase{"InsertInWith", "WITH i AS (INSERT INTO t VALUES (1) RETURNING 1) SELECT 1", false},
        ReadCase{"MergeInWith", "WITH x AS (SELECT 1) MERGE INTO t USING x ON true WHEN MATCHED THEN DELETE", false},
        ReadCase{"SelectInto", "SELECT * INTO Copy FROM t", false},
        ReadCase{"ForUpdate", "SELECT a FROM t FOR UPDATE", false}, ReadCase{"Insert", "INSERT INTO t SELECT 1", false},
        ReadCase{"Update", "update t set a = 1", false}, ReadCase{"Explain", "EXPLAIN SELECT 1", false},
        ReadCase{"Set", "SET plan_cache_mode = auto", false}, ReadCase{"Begin", "BEGIN", false},
        ReadCase{"Empty", "", false}, ReadCase{"WordInText", "SELECT 'delete' AS what FROM t", true},
        ReadCase{"WordInQuotedName", "SELECT \"Update\" FROM t", true},
        ReadCase{"WordsInNames", "SELECT LastUpdate, Deleted, Into_ FROM t", true},
        ReadCase{"DoubledQuoteInText", "SELECT 'it''s delete' FROM t", true},
        ReadCase{"DoubledQuoteThenWrite", "WITH d AS (SELECT 'it''s') DELETE FROM t", false},
        ReadCase{"QuoteInLineComment", "WITH x AS (SELECT 1) -- it's\nDELETE FROM t", false},
        ReadCase{"QuoteInBlockComment", "WITH x AS (SELECT 1 /* it's */) DELETE FROM t", false},
        ReadCase{"WordInComment", "SELECT 1 -- delete\n", true},
        ReadCase{"WordInBlockComment", "SELECT /* update */ 1", true},
        // The server nests comments and the file does not: a write either would run is found.
        ReadCase{"WriteAfterNestedComment", "SELECT 1 /* a /* b */ $$ */ DELETE FROM t; -- $$", false},
        ReadCase{"WriteAfterUnnestedComment", "SELECT 1 /* a /* b */ DELETE FROM t; -- */", false},
        ReadCase{"WordInDollarQuote", "SELECT $$ delete $$, $q$ update ' $q$ FROM t", true},
        ReadCase{"QuoteInDollarQuote", "WITH x AS (SELECT $t$ ' $t$) DELETE FROM t", false},
        ReadCase{"MarksAreNotDollarQuotes", "WITH x AS (SELECT $1, $2) DELETE FROM t", false},
        ReadCase{"EscapedQuoteInEText", "WITH x AS (SELECT E'\\' ') DELETE FROM t", false},
        ReadCase{"EscapedQuoteInEReads", "SELECT E'it\\'s delete' FROM t", true},
        ReadCase{"BackslashInPlainText", "WITH x AS (SELECT 'a\\') DELETE FROM t", false}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });
