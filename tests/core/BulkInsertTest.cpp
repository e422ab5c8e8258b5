// The shared bulk insert: every kind of value comes back as it went in on
// both back ends (texts that a server array would take apart, Null and
// empty texts, dates, exact doubles, a column Null on every row), and a
// failing insert reaches the caller with its step.
#include "core/BulkInsert.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QSqlQuery>

class BulkInsertTest : public ScratchTableTest {
protected:
    BulkInsertTest()
        : ScratchTableTest(
              "CREATE TABLE Bulk (Id BIGINT, Txt VARCHAR(200), Day DATE, Amt DOUBLE PRECISION, Num BIGINT)")
    {
    }

    const QList<BulkInsert::Column> columns{{"Id", QMetaType::LongLong},
                                            {"Txt", QMetaType::QString},
                                            {"Day", QMetaType::QDate},
                                            {"Amt", QMetaType::Double},
                                            {"Num", QMetaType::LongLong}};
};

// Written in count rows, the values cycling; gives nothing, checks what is read back.
void writeAndReadBack(Connection& cn, const QList<BulkInsert::Column>& columns, qsizetype count)
{
    const QStringList texts{QString::fromUtf8("D'Souza \"Medico\", {braces} \\ back — दवा"),
                            QStringLiteral("NULL"),
                            QStringLiteral(""),
                            QString(),
                            QStringLiteral("two\nlines,  spaced "),
                            QStringLiteral("}{\"")};
    const QList<QDate> days{QDate(2026, 4, 1), QDate(), QDate(2027, 3, 31), QDate(2026, 12, 31), QDate(), QDate()};
    const QList<double> amounts{0.1 + 0.2, -1234567.891, 0, 1e-9, 9007199254740993.0, -0.5};
    const qsizetype n = texts.size();
    Transaction t(cn);
    BulkInsert::Insert(
        cn, "Bulk", columns, count,
        [&](qsizetype i, QVariantList& p) {
            p << (i + 1) * 10000000000LL << texts.at(i % n)
              << (days.at(i % n).isValid() ? QVariant(days.at(i % n)) : QVariant()) << amounts.at(i % n)
              << (i % 2 ? QVariant() : QVariant(int(i)));
        },
        "Writing");
    BulkInsert::Insert(
        cn, "Bulk", columns, 0, [](qsizetype, QVariantList&) { FAIL(); }, "Writing");
    t.commit();

    QSqlQuery q = cn.exec("select Id, Txt, Day, Amt, Num from Bulk order by Id");
    qsizetype i = 0;
    for (; q.next(); ++i) {
        ASSERT_LT(i, count);
        EXPECT_EQ(q.value(0).toLongLong(), (i + 1) * 10000000000LL);
        // A null text is stored as Null, as a bound value is; an empty one stays empty.
        EXPECT_EQ(q.value(1).isNull(), texts.at(i % n).isNull()) << i;
        EXPECT_EQ(q.value(1).toString(), texts.at(i % n));
        EXPECT_EQ(toDate(q.value(2)), days.at(i % n)) << i;
        EXPECT_EQ(q.value(3).toDouble(), amounts.at(i % n)) << i;
        EXPECT_EQ(q.value(4).isNull(), i % 2 == 1) << i;
        if (i % 2 == 0)
            EXPECT_EQ(q.value(4).toLongLong(), i) << i;
    }
    EXPECT_EQ(i, count);
}

TEST_P(BulkInsertTest, ValuesComeBackAsWritten) { writeAndReadBack(*cn, columns, 6); }

// Enough rows for full statements of many rows and a shorter last one.
TEST_P(BulkInsertTest, ManyRowsComeBackAsWritten) { writeAndReadBack(*cn, columns, 403); }

// A row refused inside a full statement stops the insert with the file's or
// server's reason, and the caller's transaction takes back every row.
TEST_P(BulkInsertTest, ARefusedRowStopsTheInsertAndNothingStays)
{
    cn->execRaw("CREATE TABLE BulkKey (Id BIGINT NOT NULL, Txt VARCHAR(200), Day DATE, Amt DOUBLE PRECISION, "
                "Num BIGINT)");
    try {
        Transaction t(*cn);
        BulkInsert::Insert(
            *cn, "BulkKey", columns, 400,
            [](qsizetype i, QVariantList& p) {
                p << (i == 250 ? QVariant() : QVariant(i)) << "x" << QVariant() << 1.0 << 2;
            },
            "Writing the run");
        t.commit();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), QStringLiteral("Writing the run"));
        EXPECT_EQ(e.kind(), DbError::Kind::Integrity) << e.description().toStdString();
    }
    EXPECT_EQ(cn->value("select count(*) from BulkKey").toInt(), 0);
}

TEST_P(BulkInsertTest, AFailureReachesTheCallerWithItsStep)
{
    try {
        BulkInsert::Insert(
            *cn, "Missing", columns, 1, [](qsizetype, QVariantList& p) { p << 1 << "x" << QVariant() << 1.0 << 2; },
            "Writing the run");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), QStringLiteral("Writing the run"));
    }
}

INSTANTIATE_BOTH_BACKENDS(BulkInsertTest);
