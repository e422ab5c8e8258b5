/*
 * Inserts rows through the chained builders and reads them back with plain SQL, so what is checked
 * is what reached the tables. The id given to a new row depends on the rows already there, so the
 * order of inserts within a test decides the expected numbers. A bill can be built on the state or
 * on a bare connection, and the last test sets the two side by side.
 */
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QSqlQuery>

// The tests' row builders write what is set and leave the rest to the table.
class TestRowsTest : public CompanyTest {};

TEST_P(TestRowsTest, AProductHoldsWhatWasSetAndTakesTheNextId)
{
    TestProduct(st()).id(7).name(QStringLiteral("Crocin")).insert();
    const long long id =
        TestProduct(st()).code(QStringLiteral("D1")).name(QStringLiteral("Dolo")).units(2, 1, 0).insert();
    // The first product was given id 7, so the next one without an id takes 7 + 1 = 8.
    EXPECT_EQ(id, 8);
    QSqlQuery q = mst().exec(QStringLiteral("SELECT NewId, PrdCode, PrdName, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, "
                                            "PrdIdMark, LocId FROM PrdMst WHERE PrdId = ?"),
                             {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), st().gintNewId);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("D1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Dolo"));
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toInt(), 0);
    // Null shows that the builder did not fill a column nobody set with zero or empty text.
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_EQ(q.value(7).toInt(), 0) << "the table's own default";
}

TEST_P(TestRowsTest, AnAccountWithoutAnIdTakesOneAboveTheReservedOnes)
{
    const long long id = TestAccount(st()).name(QStringLiteral("RAMA")).grpId(4).insert();
    // The first free id is 31, and the next account follows with 32 although it has no group set.
    EXPECT_EQ(id, 31);
    EXPECT_EQ(TestAccount(st()).name(QStringLiteral("SITA")).insert(), 32);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = 31 AND ActGrpId = 4")).toString(),
              QStringLiteral("RAMA"));
}

TEST_P(TestRowsTest, ABillOnTheStateCarriesItsYearAndOnAConnectionOnlyWhatWasSet)
{
    TestBill(st()).id(5).docId(93).pref(QStringLiteral("WS")).no(9).date(QDate(2026, 5, 10)).insert();
    TestBill(yr()).id(6).docId(92).set(QStringLiteral("RemvTime"), QStringLiteral("3")).insert();
    // The order by SPId puts bill 5 first and bill 6 second, which the reads below rely on.
    QSqlQuery q = yr().exec(QStringLiteral("SELECT SPId, NewId, OldId, DocPref, DocNo, DocDate, RemvTime FROM SP ORDER "
                                           "BY SPId"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), st().gintNewId);
    EXPECT_EQ(q.value(2).toInt(), st().gintOldId);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("WS"));
    EXPECT_EQ(q.value(4).toInt(), 9);
    EXPECT_EQ(q.value(5).toDate(), QDate(2026, 5, 10));
    ASSERT_TRUE(q.next());
    // A bare connection knows no current year, so both year ids stay null.
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("3"));
}

INSTANTIATE_BOTH_BACKENDS(TestRowsTest);
