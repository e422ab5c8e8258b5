// The shared bulk insert: every kind of value comes back as it went in on
// both back ends (texts that a server array would take apart, Null and
// empty texts, dates, exact doubles, a column Null on every row), and a
// failing insert reaches the caller with its step.
#include "core/BulkInsert.h"
#include "core/RowBatch.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QSqlQuery>

#include <limits>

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
        if (i % 2 == 0) {
            EXPECT_EQ(q.value(4).toLongLong(), i) << i;
        }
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

// Rows of more than one piece (a statement each on the server) come back
// once each, in order.
TEST_P(BulkInsertTest, RowsOfSeveralPiecesComeBackAsWritten)
{
    writeAndReadBack(*cn, columns, 2 * BulkInsert::kServerRows + 7);
}

// A row refused in a later piece stops the insert with the reason; nothing
// of the earlier pieces stays, and the connection takes the next write.
TEST_P(BulkInsertTest, ARowRefusedInALaterPieceKeepsNoRowOfTheEarlierOnes)
{
    cn->execRaw("CREATE TABLE BulkKey (Id BIGINT NOT NULL, Txt VARCHAR(200), Day DATE, Amt DOUBLE PRECISION, "
                "Num BIGINT)");
    const qsizetype refused = BulkInsert::kServerRows + 250;
    const auto write = [&](qsizetype count, qsizetype nullAt) {
        Transaction t(*cn);
        BulkInsert::Insert(
            *cn, "BulkKey", columns, count,
            [&](qsizetype i, QVariantList& p) {
                p << (i == nullAt ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(i))) << "x"
                  << QVariant(QMetaType::fromType<QDate>()) << 1.0 << qlonglong(2);
            },
            "Writing the run");
        t.commit();
    };
    try {
        write(2 * BulkInsert::kServerRows + 7, refused);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), QStringLiteral("Writing the run"));
        EXPECT_EQ(e.kind(), DbError::Kind::Integrity) << e.description().toStdString();
    }
    EXPECT_EQ(cn->value("select count(*) from BulkKey").toInt(), 0);
    write(3, -1);
    EXPECT_EQ(cn->value("select count(*) from BulkKey").toInt(), 3);
}

// Rows put typed, enough for many pieces of the server's one COPY, come back
// in order as written: each kind of value into its own column's type and
// into another's (a whole number into a double, a fraction into a whole).
TEST_P(BulkInsertTest, TypedRowsOfManyPiecesComeBackAsWritten)
{
    const qsizetype count = 30000;
    const QString wide = QString(150, QLatin1Char('w')) + QStringLiteral("\t\t");
    const auto amount = [](qsizetype i) { return i % 3 == 0 ? double(i) : i / 7.0 - 1e6; };
    Transaction t(*cn);
    BulkInsert::Insert(
        *cn, "Bulk", columns, count,
        [&](qsizetype i, BulkInsert::Values& v) {
            v.integer(i);
            if (i % 5 == 0)
                v.text(QString());
            else
                v.text(wide + QString::number(i));
            v.date(i % 4 == 0 ? QDate() : QDate(2026, 4, 1).addDays(i % 365));
            if (i % 3 == 0)
                v.integer(i);
            else
                v.real(amount(i));
            if (i % 2 == 0)
                v.real(i + 0.25);
            else
                v.null();
        },
        "Writing");
    t.commit();
    QSqlQuery q = cn->exec("select Id, Txt, Day, Amt, Num from Bulk order by Id");
    qsizetype i = 0;
    for (; q.next(); ++i) {
        ASSERT_EQ(q.value(0).toLongLong(), i);
        ASSERT_EQ(q.value(1).isNull(), i % 5 == 0) << i;
        if (i % 5 != 0) {
            ASSERT_EQ(q.value(1).toString(), wide + QString::number(i));
        }
        ASSERT_EQ(toDate(q.value(2)), i % 4 == 0 ? QDate() : QDate(2026, 4, 1).addDays(i % 365)) << i;
        ASSERT_EQ(q.value(3).toDouble(), amount(i)) << i;
        ASSERT_EQ(q.value(4).isNull(), i % 2 == 1) << i;
        if (i % 2 == 0) {
            // A quarter over a whole number reads back as that number.
            ASSERT_EQ(q.value(4).toLongLong(), i) << i;
        }
    }
    EXPECT_EQ(i, count);
}

// Rows that cannot all be made (the maker throws after many rows went to the
// server) leave nothing once the caller's transaction is taken back, and the
// connection takes the next write.
TEST_P(BulkInsertTest, RowsThatCannotBeMadeLeaveNothingAndTheNextWriteGoesIn)
{
    struct Unmade {};
    const auto write = [&](qsizetype count, qsizetype throwAt) {
        Transaction t(*cn);
        BulkInsert::Insert(
            *cn, "Bulk", columns, count,
            [&](qsizetype i, BulkInsert::Values& v) {
                if (i == throwAt)
                    throw Unmade{};
                v.integer(i);
                v.text(QString(200, QLatin1Char('x')));
                v.date(QDate(2026, 4, 1));
                v.real(1.5);
                v.integer(2);
            },
            "Writing");
        t.commit();
    };
    EXPECT_THROW(write(20000, 15000), Unmade);
    EXPECT_EQ(cn->value("select count(*) from Bulk").toInt(), 0);
    write(3, -1);
    EXPECT_EQ(cn->value("select count(*) from Bulk").toInt(), 3);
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

// Rows of values bound as they stand (InsertValues) are stored as the same
// rows inserted one by one store them, whatever the value's type against
// the column's: numbers into text, fractions into whole columns, digits as
// text into numbers, texts an array would take apart, Null, dates. On the
// server the rows go as one array a column, not a literal a value.
TEST_P(BulkInsertTest, RowsOfBoundValuesAreStoredAsSingleInsertsStoreThem)
{
    const char* shape = "(K BIGINT, I INTEGER, D DOUBLE PRECISION, N NUMERIC(12, 2), T VARCHAR(50), C CHAR(4), "
                        "Dt DATE, S SMALLINT)";
    cn->execRaw(QStringLiteral("CREATE TABLE OneByOne %1").arg(shape));
    cn->execRaw(QStringLiteral("CREATE TABLE AtOnce %1").arg(shape));
    const QStringList names{"K", "I", "D", "N", "T", "C", "Dt", "S"};
    // I, D, N, T, C, Dt, S of each row (K is the row's number): rows of
    // numbers (a fraction into whole columns and texts), then rows of texts
    // (digits into numbers, texts an array would take apart, dates).
    const QList<QList<QVariantList>> groups{
        {
            {1, 0.1 + 0.2, 10.5, 0.1 + 0.2, 7, QVariant(), 3},
            {2.5, 1e-5, 1.005, 1e-5, 1.5, QVariant(), 2.5},
            {-2.5, 1.0 / 3, -7, -1234567.891, 42, QVariant(), -3.5},
            {30000, 3000000000LL, 0.125, 42, 0, QVariant(), 1},
            {0, -0.0, 0.0, 1.0 / 3, 2, QVariant(), 0},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        },
        {
            {QStringLiteral("12"), QStringLiteral("4.25"), QStringLiteral("3.333"), QStringLiteral("plain"),
             QStringLiteral("ab"), QDate(2026, 4, 1), QStringLiteral("5")},
            {QStringLiteral("-3"), QStringLiteral("1e-5"), QStringLiteral("0.125"), QStringLiteral(""),
             QStringLiteral(" "), QStringLiteral("2026-05-06"), QStringLiteral("0")},
            {QString(), QString(), QString(), QString::fromUtf8("D'Souza \"Medico\", {x} \\ — दवा"),
             QStringLiteral("}{\"'"), QDate(2027, 3, 31), QString()},
            {QStringLiteral("7"), QStringLiteral("1234567.891"), QStringLiteral("99999.994"), QStringLiteral("NULL"),
             QStringLiteral("x"), QDate(), QStringLiteral("-2")},
        },
    };
    qsizetype count = 0;
    Transaction t(*cn);
    for (const QList<QVariantList>& cases : groups) {
        const qsizetype first = count;
        const auto row = [&](qsizetype i, QVariantList& p) { p << (first + i + 1) << cases.at(i % cases.size()); };
        const qsizetype n = 3 * cases.size();
        for (qsizetype i = 0; i < n; ++i) {
            QVariantList p;
            row(i, p);
            cn->execute(
                QStringLiteral("INSERT INTO OneByOne (K, I, D, N, T, C, Dt, S) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), p);
        }
        BulkInsert::InsertValues(*cn, "AtOnce", names, n, row, "Writing");
        count += n;
    }
    if (cn->isServer()) {
        QStringList texts;
        QSqlQuery q = cn->exec("SELECT statement FROM pg_prepared_statements");
        while (q.next())
            if (q.value(0).toString().contains(QStringLiteral("INSERT INTO AtOnce (K")))
                texts << q.value(0).toString();
        ASSERT_EQ(texts.size(), 2);
        for (const QString& text : texts)
            EXPECT_TRUE(text.contains(QStringLiteral("SELECT * FROM unnest(CAST($1 AS bigint[])")))
                << text.toStdString();
    }
    t.commit();
    const QString cols = QStringLiteral(
        "Select K, CAST(I AS TEXT), CAST(D AS TEXT), CAST(N AS TEXT), T, C, CAST(Dt AS TEXT), CAST(S AS TEXT) from ");
    const auto read = [&](const char* table) {
        QList<QStringList> rows;
        QSqlQuery q = cn->exec(cols + QLatin1String(table) + QStringLiteral(" order by K"));
        while (q.next()) {
            QStringList r;
            for (int c = 0; c < names.size(); ++c)
                r << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            rows << r;
        }
        return rows;
    };
    const QList<QStringList> oneByOne = read("OneByOne");
    EXPECT_EQ(oneByOne.size(), count);
    EXPECT_EQ(read("AtOnce"), oneByOne);
}

// A value whose type an array cannot hold for its column (a number in a
// text column among texts, bytes) sends the rows as bound values, stored the same.
TEST_P(BulkInsertTest, MixedColumnsStillGoInAsBoundValues)
{
    Transaction t(*cn);
    BulkInsert::InsertValues(
        *cn, "Bulk", {"Id", "Txt", "Num"}, 4,
        [](qsizetype i, QVariantList& p) {
            p << i << (i % 2 ? QVariant(QStringLiteral("t")) : QVariant(12)) << (i % 2 ? 3 : 4);
        },
        "Writing");
    t.commit();
    QSqlQuery q = cn->exec("select Id, Txt, Num from Bulk order by Id");
    QStringList got;
    while (q.next())
        got << q.value(1).toString() + QLatin1Char('/') + q.value(2).toString();
    EXPECT_EQ(got, (QStringList{"12/4", "t/3", "12/4", "t/3"}));
}

// Texts with the marks of the server's row form (tabs, returns, a field
// that reads as Null or as the end of the rows) come back as written, given
// typed or as bound values; on the server the rows of columns of their own
// types go as COPY's rows, not an insert of arrays.
TEST_P(BulkInsertTest, TextsWithTheRowFormsMarksComeBackAsWritten)
{
    const QStringList texts{QStringLiteral("a\tb"),          QStringLiteral("\\N"),     QStringLiteral("\\."),
                            QStringLiteral("line\r\nend\r"), QStringLiteral("\\\\t\\"), QString()};
    Transaction t(*cn);
    BulkInsert::Insert(
        *cn, "Bulk", columns, texts.size(),
        [&](qsizetype i, QVariantList& p) { p << i << texts.at(i) << QDate(2026, 4, 1) << 0.1 << QVariant(); },
        "Writing");
    BulkInsert::InsertValues(
        *cn, "Bulk", {"Id", "Txt", "Day", "Amt", "Num"}, texts.size(),
        [&](qsizetype i, QVariantList& p) { p << 100 + i << texts.at(i) << QVariant() << 2.5 << 7; }, "Writing");
    if (cn->isServer()) {
        QSqlQuery q = cn->exec("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE '%INSERT INTO Bulk%'");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    t.commit();
    QSqlQuery q = cn->exec("select Id, Txt, Day, Amt, Num from Bulk order by Id");
    qsizetype n = 0;
    for (; q.next(); ++n) {
        const qsizetype i = n % texts.size();
        const bool typed = n < texts.size();
        SCOPED_TRACE(n);
        EXPECT_EQ(q.value(0).toLongLong(), typed ? i : 100 + i);
        EXPECT_EQ(q.value(1).isNull(), texts.at(i).isNull());
        EXPECT_EQ(q.value(1).toString(), texts.at(i));
        EXPECT_EQ(toDate(q.value(2)), typed ? QDate(2026, 4, 1) : QDate());
        EXPECT_EQ(q.value(3).toDouble(), typed ? 0.1 : 2.5);
        EXPECT_EQ(q.value(4).isNull(), typed);
    }
    EXPECT_EQ(n, 2 * texts.size());
}

// Typed values at the edges of their kinds come back exactly: doubles that
// need all their digits or few, tiny and huge ones, whole numbers at the
// ends of the range, the first and last days the dates take, and texts whose
// first character past ASCII or first escape falls at the start, inside or
// at the end (a pair of surrogates among them).
TEST_P(BulkInsertTest, TypedValuesAtTheirEdgesComeBackExactly)
{
    const QList<double> amounts{0.1 + 0.2,
                                1.0 / 3,
                                -2.0 / 3 * 1e-5,
                                123456789.125,
                                1e22,
                                -1.7976931348623157e308,
                                2.2250738585072014e-308,
                                4.9406564584124654e-324,
                                9007199254740993.0,
                                0,
                                -1234567.891,
                                100};
    const QList<long long> wholes{std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), -1, 0,
                                  10000000000LL};
    const QList<QDate> days{QDate(1, 1, 1), QDate(9999, 12, 31), QDate(2026, 4, 9), QDate(1999, 10, 10), QDate()};
    const QStringList texts{QString::fromUtf8("दवा first"),
                            QString::fromUtf8("inside — dash"),
                            QString::fromUtf8("at the end é"),
                            QStringLiteral("tab\tthen \\ and\nlines\r"),
                            QString::fromUtf8("पैरासिटामोल\t500 \\ 😀 done"),
                            QStringLiteral("\\"),
                            QString::fromUtf8("\t é"),
                            QStringLiteral("plain")};
    // Running sums, as a ledger's balances are.
    QList<double> balances;
    double sum = 0;
    for (int i = 0; i < 50; ++i)
        balances << (sum += 1234.56 * (i % 3 ? 1 : -1.5) + 0.01 * i);
    const qsizetype count = 120;
    const auto amount = [&](qsizetype i) {
        return i < amounts.size() ? amounts.at(i) : balances.at(i % balances.size());
    };
    Transaction t(*cn);
    BulkInsert::Insert(
        *cn, "Bulk", columns, count,
        [&](qsizetype i, BulkInsert::Values& v) {
            v.integer(i);
            v.text(texts.at(i % texts.size()));
            v.date(days.at(i % days.size()));
            v.real(amount(i));
            v.integer(wholes.at(i % wholes.size()));
        },
        "Writing");
    t.commit();
    QSqlQuery q = cn->exec("select Id, Txt, Day, Amt, Num from Bulk order by Id");
    qsizetype i = 0;
    for (; q.next(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(q.value(0).toLongLong(), i);
        EXPECT_EQ(q.value(1).toString(), texts.at(i % texts.size()));
        EXPECT_EQ(toDate(q.value(2)), days.at(i % days.size()));
        EXPECT_EQ(q.value(2).isNull(), !days.at(i % days.size()).isValid());
        EXPECT_EQ(q.value(3).toDouble(), amount(i));
        EXPECT_EQ(q.value(4).toLongLong(), wholes.at(i % wholes.size()));
    }
    EXPECT_EQ(i, count);
}

// A few rows of the same columns (one statement on the server) come back as
// single inserts store them (Null, empty texts, dates, fractions); a row of
// other columns among them is written too.
TEST_P(BulkInsertTest, AFewRowsInOneStatementComeBackAsSingleInsertsStoreThem)
{
    const auto row = [](long long id, const QVariant& txt, const QVariant& day, const QVariant& amt) {
        ColumnRow r;
        r.set("Id", id);
        r.set("Txt", txt);
        r.set("Day", day);
        r.set("Amt", amt);
        return r;
    };
    ColumnRow other;
    other.set("Id", 4);
    other.set("Num", 7);
    Transaction t(*cn);
    RowBatch rows(*cn, "Bulk", "Writing");
    for (const ColumnRow& r : {row(1, QStringLiteral("D'Souza, \\ \"x\""), QDate(2026, 4, 1), 0.1 + 0.2),
                               row(2, QString(), QVariant(), -1234567.891), other,
                               row(3, QStringLiteral("CGST"), QDate(2027, 3, 31), QVariant())})
        rows.add(r);
    rows.flush();
    rows.flush();
    t.commit();
    QSqlQuery q = cn->exec("select Id, Txt, Day, Amt, Num from Bulk order by Id");
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(q.value(0).toLongLong())
                   .arg(q.value(1).isNull() ? QStringLiteral("null") : q.value(1).toString())
                   .arg(toDate(q.value(2)).toString(Qt::ISODate))
                   .arg(q.value(3).isNull()
                            ? QStringLiteral("null")
                            : QString::number(q.value(3).toDouble(), 'g', QLocale::FloatingPointShortest))
                   .arg(q.value(4).isNull() ? QStringLiteral("null") : q.value(4).toString())
                   .arg(q.value(1).isNull() ? 0 : q.value(1).toString().size());
    EXPECT_EQ(got, (QStringList{QStringLiteral("1|D'Souza, \\ \"x\"|2026-04-01|0.30000000000000004|null|14"),
                                QStringLiteral("2|||-1234567.891|null|0"),
                                QStringLiteral("3|CGST|2027-03-31|null|null|4"), QStringLiteral("4|null||null|7|0")}));
}

INSTANTIATE_BOTH_BACKENDS(BulkInsertTest);
