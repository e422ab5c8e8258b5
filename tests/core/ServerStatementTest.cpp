#include "core/FileStatement.h"
#include "core/ServerStatement.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QThread>

namespace {

class ServerStatementTest : public ScratchTableTest {
protected:
    ServerStatementTest()
        : ScratchTableTest("CREATE TABLE T (K INTEGER PRIMARY KEY, N INTEGER, B BIGINT, S SMALLINT, "
                           "A NUMERIC(18, 2), R DOUBLE PRECISION, F REAL, V VARCHAR(60), X TEXT, C CHAR(5), "
                           "D DATE, W TIMESTAMP, L BOOLEAN, Y BYTEA)")
    {
    }
    void SetUp() override
    {
        ScratchTableTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QList<QVariantList> rows{
            {1, 0, 0LL, 0, 0.0, 0.0, 0.0, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QDate(2026, 4, 1),
             QDateTime(QDate(2026, 4, 1), QTime(0, 0)), false, QByteArray("")},
            {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {3, -2147483647, 9007199254740993LL, -32768, 12.35, 0.1, 1.1f, QStringLiteral("Rs. ₹ 10 दवा"),
             QStringLiteral("it's \"quoted\"\nand on"), QStringLiteral("ab"), QDate(2027, 3, 31),
             QDateTime(QDate(2026, 12, 20), QTime(10, 30, 15)), true, QByteArray("\x00\x01\xff", 3)},
            {4, 7, -1LL, 5, -0.05, -12345.678901234567, -0.5f, QStringLiteral("Cash"), QStringLiteral("Cash"),
             QStringLiteral("Cash"), QDate(2026, 4, 1), QDateTime(QDate(2026, 4, 2), QTime(23, 59, 59)), false,
             QByteArray("x")},
            {5, 7, 4611686018427387904LL, 1, 99999999999.99, 1e300, 3.0f, QStringLiteral("Cash"),
             QStringLiteral("Cash"), QStringLiteral("Cash"), QDate(1999, 12, 31), QVariant(), QVariant(), QVariant()},
        };
        for (const QVariantList& r : rows)
            cn->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?::int <> 0, ?)"), r);
    }

    // Every column of the server's rows through the reader against the
    // driver's query of the same statement and values.
    void expectAsTheDriver(const QString& sql, const QVariantList& params, bool longRead = false)
    {
        QSqlQuery q = cn->exec(sql, params, QStringLiteral("Test"));
        QList<QVariantList> driver;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            driver << row;
        }
        int at = 0;
        const auto check = [&](const auto& s) {
            ASSERT_LT(at, driver.size());
            const QVariantList& row = driver.at(at++);
            StatementCell cell;
            for (int c = 0; c < row.size(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << at << " column " << c);
                const QVariant& v = row.at(c);
                EXPECT_EQ(s.isNull(c), v.isNull());
                EXPECT_EQ(s.integer(c), v.toLongLong());
                EXPECT_EQ(s.whole(c), v.toLongLong());
                EXPECT_EQ(s.real(c), v.isNull() ? 0.0 : v.toDouble());
                EXPECT_EQ(s.number(c), v.isNull() ? 0.0 : v.toDouble());
                EXPECT_EQ(s.text(c), v.isNull() ? QString() : v.toString());
                EXPECT_EQ(s.text(c).isNull(), v.isNull() || v.toString().isNull());
                EXPECT_EQ(s.date(c), toDate(v));
                EXPECT_STREQ(s.value(c).metaType().name(), v.metaType().name());
                EXPECT_EQ(s.value(c), v);
                EXPECT_EQ(s.value(c).isNull(), v.isNull());
                s.read(c, cell);
                switch (cell.type) {
                case StatementCell::Type::Null: EXPECT_TRUE(v.isNull()); break;
                case StatementCell::Type::Integer: EXPECT_EQ(cell.whole, v.toLongLong()); break;
                case StatementCell::Type::Real: EXPECT_EQ(cell.real, v.toDouble()); break;
                case StatementCell::Type::Text: EXPECT_EQ(cell.text, v.toString()); break;
                case StatementCell::Type::Bytes: EXPECT_FALSE(v.isNull()); break;
                }
            }
        };
        if (longRead)
            FileStatement::eachRowOfALongRead(*cn, sql, params, QStringLiteral("Test"), check);
        else
            FileStatement::eachRow(*cn, sql, params, QStringLiteral("Test"), check);
        EXPECT_EQ(at, driver.size());
    }

    // The failure of the statement through the reader and through the driver.
    std::pair<DbError, DbError> failures(const QString& sql, const QVariantList& params)
    {
        std::optional<DbError> read, driver;
        try {
            FileStatement::eachRow(*cn, sql, params, QStringLiteral("Read step"), [](const auto&) {});
        } catch (const DbError& e) {
            read = e;
        }
        try {
            QSqlQuery q = cn->exec(sql, params, QStringLiteral("Read step"));
            while (q.next()) {
            }
        } catch (const DbError& e) {
            driver = e;
        }
        const DbError none(DbError::Kind::Other, {}, {}, QStringLiteral("no failure"));
        return {read.value_or(none), driver.value_or(none)};
    }

    long long backendPid() { return cn->value(QStringLiteral("select pg_backend_pid()")).toLongLong(); }
};

// The server's message without where in the statement's text it points: the
// driver sends the text in a form of its own.
QString firstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0); }
QString driverWords(const QString& text) { return text.section(QStringLiteral("QPSQL: "), -1); }

}  // namespace

// Every kind of value the year keeps (whole numbers, amounts in paise,
// doubles, texts with quotes and other scripts, dates, times, flags,
// bytes, nulls) reads as the driver's query gives it.
TEST_P(ServerStatementTest, EveryKindOfValueReadsAsTheDriversQueryGivesIt)
{
    expectAsTheDriver(QStringLiteral("SELECT * FROM T ORDER BY K"), {});
    expectAsTheDriver(QStringLiteral("SELECT K, A + R, N + 1, upper(V), D + 1, 'it''s ?', A::text, R::text "
                                     "FROM T ORDER BY K DESC"),
                      {});
}

// Amounts at the edges of a plain decimal (its digits, its sign, an
// exponent, the shortest texts that need all seventeen digits) and texts of
// digits (a voucher's kind is kept so) read as the driver's query gives
// them, a row at a time and in batches.
TEST_P(ServerStatementTest, AmountsAndTextsOfDigitsReadAsTheDriversQueryGivesThem)
{
    if (!cn->isServer())
        GTEST_SKIP() << "the server's texts";
    const QStringList amounts{
        QStringLiteral("0"),
        QStringLiteral("-0"),
        QStringLiteral("0.1"),
        QStringLiteral("0.3"),
        QStringLiteral("-0.05"),
        QStringLiteral("12345.67"),
        QStringLiteral("99999999999.99"),
        QStringLiteral("123456789012345"),
        QStringLiteral("-12345678901.2345"),
        QStringLiteral("0.000000000000001"),
        QStringLiteral("1234567890123456"),
        QStringLiteral("10.283064049720561"),
        QStringLiteral("1543012939.2480001"),
        QStringLiteral("11454019933.558765"),
        QStringLiteral("1e-07"),
        QStringLiteral("1e+22"),
        QStringLiteral("1e+300"),
        QStringLiteral("5e-324"),
        QStringLiteral("Infinity"),
        QStringLiteral("-Infinity"),
    };
    const QStringList digits{QStringLiteral("93"),
                             QStringLiteral("0"),
                             QStringLiteral("007"),
                             QStringLiteral("-5"),
                             QStringLiteral("+5"),
                             QStringLiteral(" 12"),
                             QStringLiteral("12 "),
                             QStringLiteral("12a"),
                             QStringLiteral(""),
                             QStringLiteral("999999999999999999"),
                             QStringLiteral("9223372036854775807"),
                             QStringLiteral("99999999999999999999")};
    QStringList rows;
    for (qsizetype i = 0; i < std::max(amounts.size(), digits.size()); ++i)
        rows << QStringLiteral("(%1, '%2'::float8, '%3'::text)")
                    .arg(i)
                    .arg(amounts.value(i, QStringLiteral("1")), digits.value(i, QStringLiteral("1")));
    // The amounts as numbers of ten decimals too, where they are finite and fit.
    const QString sql =
        QStringLiteral("SELECT r, t, CASE WHEN abs(r) < 1e15 THEN r::numeric(30, 10) END FROM (VALUES %1) v(k, r, t) "
                       "ORDER BY k")
            .arg(rows.join(QStringLiteral(", ")));
    expectAsTheDriver(sql, {});
    expectAsTheDriver(sql, {}, true);
}

// Values bound to the statement reach the server as the driver's do:
// numbers, amounts, texts with quotes and other scripts, dates and times,
// null texts and dates, flags.
TEST_P(ServerStatementTest, BoundValuesReachTheServerAsTheDriversDo)
{
    const QList<QVariantList> cases{
        {7, 12.35, QStringLiteral("Cash"), QDate(2026, 4, 1), true},
        {QVariant(), -0.05, QStringLiteral("Rs. ₹ 10 दवा"), QDate(2027, 3, 31), false},
        {9007199254740993LL, 0.1, QStringLiteral("it's \"quoted\""), QDate(), 1},
        {-1, 1e300, QString(), QDate(1999, 12, 31), 0},
    };
    for (const QVariantList& params : cases) {
        SCOPED_TRACE(params.at(2).toString().toStdString());
        expectAsTheDriver(QStringLiteral("SELECT K FROM T WHERE B = ? OR A = ? OR V = ? OR D = ? OR L = (?::int <> 0) "
                                         "ORDER BY K"),
                          params);
        expectAsTheDriver(QStringLiteral("SELECT ?::bigint, ?::numeric, ?::varchar, ?::date, ?::int"), params);
    }
    expectAsTheDriver(QStringLiteral("SELECT K FROM T WHERE W >= ? ORDER BY K"),
                      {QDateTime(QDate(2026, 4, 2), QTime(12, 0))});
    expectAsTheDriver(
        QStringLiteral("SELECT ?::timestamp, ?::date, ?::bytea"),
        {QDateTime(QDate(2026, 12, 20), QTime(10, 30, 15, 250)), QDate(2026, 12, 20), QByteArray("\x00\x01\xff", 3)});
}

// A statement the server refuses fails as the driver's query fails: the
// same kind, step, code and words.
TEST_P(ServerStatementTest, AStatementTheServerRefusesFailsAsTheDriversQueryFails)
{
    const QList<std::pair<QString, QVariantList>> cases{
        {QStringLiteral("SELEC K FROM T"), {}},
        {QStringLiteral("SELEC K FROM T WHERE K = ?"), {1}},
        {QStringLiteral("SELECT Missing FROM T WHERE K = ?"), {1}},
        {QStringLiteral("SELECT K FROM NoTable"), {}},
        {QStringLiteral("SELECT K / (K - ?) FROM T ORDER BY K"), {1}},
        {QStringLiteral("SELECT K FROM T WHERE K = ?"), {QStringLiteral("one")}},
        {QStringLiteral("SELECT K / 0 FROM T"), {}},
    };
    for (const auto& [sql, params] : cases) {
        SCOPED_TRACE(sql.toStdString());
        const auto [read, driver] = failures(sql, params);
        EXPECT_EQ(read.kind(), driver.kind());
        EXPECT_EQ(read.step(), QStringLiteral("Read step"));
        EXPECT_EQ(read.step(), driver.step());
        EXPECT_EQ(read.nativeCode(), driver.nativeCode());
        EXPECT_FALSE(read.nativeCode().isEmpty());
        EXPECT_EQ(firstLine(read.description()), firstLine(driver.description()));
        EXPECT_EQ(driverWords(read.description()), driverWords(driver.description()));
        // The connection is ready for the next statement.
        EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
    }
}

// A failure after the first rows (a division by zero further down) ends the
// read with the server's words instead of a short list taken as whole.
TEST_P(ServerStatementTest, AFailureAfterTheFirstRowsEndsTheReadWithTheServersWords)
{
    QList<long long> seen;
    try {
        FileStatement::eachRow(*cn, QStringLiteral("SELECT 10 / (n - ?) FROM generate_series(1, 5000) n"), {4000},
                               QStringLiteral("Read step"), [&](const auto& s) { seen << s.integer(0); });
        FAIL() << "read to its end";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), QStringLiteral("Read step"));
        EXPECT_EQ(e.nativeCode(), QStringLiteral("22012"));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ERROR:  division by zero")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().endsWith(QStringLiteral("(22012) QPSQL: Unable to get result")))
            << e.description().toStdString();
    }
    EXPECT_LT(seen.size(), 4000);
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
}

// Inside a save's transaction a long read sees the save's own rows, after a
// driver's query left unread; other statements run between its rows take
// the rest in first, and the save goes on and commits.
// A read in batches still open at the commit, whose later batch fails, has
// ended the save's transaction: the commit says so and nothing is saved,
// instead of the server's silent rollback reported as saved.
TEST_P(ServerStatementTest, ACommitAfterAnOpenReadsLaterBatchFailedIsNotReportedCommitted)
{
    bool committed = false;
    {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K, N) VALUES (?, ?)"), {90001, 1});
        ServerStatement s(*cn, QStringLiteral("SELECT 1 / (n - 5000) FROM generate_series(1, ?) n"), {10000},
                          QStringLiteral("Read"), ServerStatement::Sent::Prepared, ServerStatement::Fetch::InBatches);
        ASSERT_TRUE(s.next());
        try {
            t.commit();
            committed = true;
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode().toStdString(), "25P02");
        }
    }
    EXPECT_FALSE(committed);
    EXPECT_FALSE(cn->exists(QStringLiteral("SELECT 1 FROM T WHERE K = ?"), {90001}));
}

TEST_P(ServerStatementTest, ALongReadInsideASavesTransactionSeesItsRowsAndTheSaveGoesOn)
{
    {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K, N) SELECT n, n % 7 FROM generate_series(10, 30009) n"));
        // A driver's query read only in part, its rows still on their way, gives way.
        QSqlQuery partly = cn->exec(QStringLiteral("SELECT K FROM T ORDER BY K"));
        ASSERT_TRUE(partly.next());
        long long sum = 0, count = 0, last = 0;
        bool ordered = true;
        FileStatement::eachRowKept(
            *cn, QStringLiteral("SELECT K, N FROM T WHERE K >= ? ORDER BY K"), {10}, QStringLiteral("Save"),
            [&](const auto& s) {
                ordered = ordered && s.whole(0) > last;
                last = s.whole(0);
                sum += s.whole(1);
                ++count;
                // A statement between the rows: the rest is taken in first.
                if (count == 100)
                    cn->execute(QStringLiteral("UPDATE T SET N = 0 WHERE K = ?"), {30009});
                if (count == 200)
                    EXPECT_EQ(cn->value(QStringLiteral("SELECT N FROM T WHERE K = ?"), {30009}).toInt(), 0);
            });
        EXPECT_EQ(count, 30000);
        EXPECT_TRUE(ordered);
        long long expected = 0;
        for (long long k = 10; k <= 30009; ++k)
            expected += k % 7;
        EXPECT_EQ(sum, expected);  // the rows as they were when the read began
        cn->execute(QStringLiteral("DELETE FROM T WHERE K >= ?"), {20000});
        t.commit();
    }
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5 + 19990);
}

// The server cutting the connection in the middle of a long read inside a
// save: the read fails with the server's words as the driver's statement
// would, nothing of the save is kept, and the next use opens the connection
// again.
TEST_P(ServerStatementTest, AConnectionCutMidReadFailsAsTheDriversStatementAndKeepsNothing)
{
    const auto cutter = Connection::openPostgres(*testServer(), cn->name(), false);
    const auto cut = [&](long long pid) {
        cutter->value(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {pid});
        // The server ends the session when it next looks, while its rows are still being sent.
        QThread::msleep(200);
    };
    std::optional<DbError> read;
    long long rows = 0;
    try {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100});
        const long long pid = backendPid();
        FileStatement::eachRow(*cn, QStringLiteral("SELECT n, repeat('x', 200) FROM generate_series(1, ?) n"),
                               {2000000}, QStringLiteral("Save"), [&](const auto&) {
                                   if (++rows == 10)
                                       cut(pid);
                               });
        t.commit();
    } catch (const DbError& e) {
        read = e;
    }
    ASSERT_TRUE(read);
    EXPECT_LT(rows, 2000000);
    std::optional<DbError> driver;
    try {
        Transaction t(*cn);
        cut(backendPid());
        cn->exec(QStringLiteral("SELECT n FROM generate_series(1, ?) n"), {10}, QStringLiteral("Save"));
    } catch (const DbError& e) {
        driver = e;
    }
    ASSERT_TRUE(driver);
    EXPECT_EQ(read->step(), QStringLiteral("Save"));
    EXPECT_EQ(read->kind(), driver->kind());
    // Told as a cut the driver's statement meets: the server's words, or the client's when those came first.
    const auto saysCut = [](const DbError& e) {
        return e.description().contains(QStringLiteral("terminating connection")) ||
               e.description().contains(QStringLiteral("server closed the connection"));
    };
    EXPECT_TRUE(saysCut(*read)) << read->description().toStdString();
    EXPECT_TRUE(saysCut(*driver)) << driver->description().toStdString();
    EXPECT_EQ(driverWords(read->description()), QStringLiteral("Unable to get result"));
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
    EXPECT_EQ(cutter->value(QStringLiteral("SELECT count(*) FROM T WHERE K = ?"), {100}).toInt(), 0);
}

// The server ending the session in the middle of a COPY inside a save (a
// row's trigger ends its own backend, as another session's
// pg_terminate_backend or a stopping server would): the copy fails with the
// server's words, the save is taken back whole (its row written before the
// copy and the rows copied before the cut), and the connection's next use
// opens it again and says so.
TEST_P(ServerStatementTest, AConnectionCutMidCopyFailsAndTheSaveKeepsNothing)
{
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    other->execRaw(QStringLiteral(
        "CREATE FUNCTION cut_mid_copy() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.K = 5000 THEN "
        "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; RETURN NEW; END $$"));
    other->execRaw(
        QStringLiteral("CREATE TRIGGER cut_mid_copy BEFORE INSERT ON T FOR EACH ROW EXECUTE FUNCTION cut_mid_copy()"));
    QByteArray rows;
    for (int k = 1000; k < 9000; ++k)
        rows += QByteArray::number(k) + '\t' + QByteArray::number(k % 7) + '\n';
    MessageRecorder rec;
    std::optional<DbError> copy;
    try {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100});
        ServerStatement::copyIn(*cn, QStringLiteral("T"), {QStringLiteral("K"), QStringLiteral("N")}, rows,
                                QStringLiteral("Save"));
        t.commit();
    } catch (const DbError& e) {
        copy = e;
    }
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->step(), QStringLiteral("Save"));
    EXPECT_TRUE(copy->description().contains(QStringLiteral("terminating connection")) ||
                copy->description().contains(QStringLiteral("server closed the connection")))
        << copy->description().toStdString();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
    EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM T WHERE K = 100 OR K >= 1000")).toInt(), 0);
    // Between saves the connection opens again, said once, and writes.
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
    EXPECT_EQ(rec.texts(), QStringList{MsgConnectionReopened});
    other->execRaw(QStringLiteral("DROP FUNCTION cut_mid_copy() CASCADE"));
    {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        ServerStatement::copyIn(*cn, QStringLiteral("T"), {QStringLiteral("K"), QStringLiteral("N")}, rows,
                                QStringLiteral("Save"));
        t.commit();
    }
    EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM T WHERE K >= 1000")).toInt(), 8000);
}

// A long read's rows come in batches: nulls, the largest whole numbers,
// amounts, other scripts and dates read as the driver gives them on both
// sides of every batch's edge.
TEST_P(ServerStatementTest, ValuesAcrossTheBatchesEdgesReadAsTheDriversQueryGivesThem)
{
    expectAsTheDriver(QStringLiteral("SELECT n, CASE WHEN n % 2 = 0 THEN NULL ELSE 'दवा ₹ ' || n END, "
                                     "CASE WHEN n % 3 = 0 THEN NULL ELSE 9223372036854775807 - n END, "
                                     "CASE WHEN n % 5 = 0 THEN NULL ELSE (n * 1234567.89)::numeric(18, 2) END, "
                                     "CASE WHEN n % 7 = 0 THEN NULL ELSE DATE '2026-04-01' + n % 365 END, "
                                     "CASE WHEN n % 11 = 0 THEN '' ELSE repeat('x', n % 300) END, n % 2 = 1 "
                                     "FROM generate_series(1, ?) n ORDER BY n"),
                      {4000}, true);
}

// Between two batches of a read outside any transaction, a write takes the
// rest in and ends the read's own hold first: the write is committed on its
// own (another session sees it at once), the read keeps the rows as they
// were, and the connection is left idle with no transaction open.
TEST_P(ServerStatementTest, AWriteBetweenTheBatchesIsCommittedOnItsOwnAndTheReadKeepsItsRows)
{
    cn->execute(QStringLiteral("INSERT INTO T (K, N) SELECT n, 1 FROM generate_series(10, 20009) n"));
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    const long long pid = backendPid();
    const QString state = QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?::int");
    long long sum = 0, count = 0;
    FileStatement::eachRowOfALongRead(
        *cn, QStringLiteral("SELECT K, N FROM T WHERE K >= ? ORDER BY K"), {10}, QStringLiteral("Read step"),
        [&](const auto& s) {
            sum += s.whole(1);
            if (++count == 300) {
                cn->execute(QStringLiteral("UPDATE T SET N = 5 WHERE K >= ?"), {10});
                EXPECT_EQ(other->value(QStringLiteral("SELECT sum(N) FROM T WHERE K >= ?"), {10}).toLongLong(), 100000);
            }
        });
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(sum, 20000);
    EXPECT_EQ(other->value(state, {pid}).toString(), QStringLiteral("idle"));
}

// Inside a save, a write between the batches takes the rest in and closes
// the cursor: the read keeps the save's rows as they were when it began,
// and the save goes on and commits.
TEST_P(ServerStatementTest, AWriteBetweenTheBatchesInsideASaveLetsTheSaveGoOn)
{
    const QString sumOfN = QStringLiteral("SELECT sum(N) FROM T WHERE K >= ?");
    {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K, N) SELECT n, 1 FROM generate_series(10, 20009) n"));
        long long sum = 0, count = 0;
        FileStatement::eachRowOfALongRead(*cn, QStringLiteral("SELECT K, N FROM T WHERE K >= ? ORDER BY K"), {10},
                                          QStringLiteral("Save"), [&](const auto& s) {
                                              sum += s.whole(1);
                                              if (++count == 300)
                                                  cn->execute(QStringLiteral("UPDATE T SET N = 5 WHERE K >= ?"), {10});
                                          });
        EXPECT_EQ(count, 20000);
        EXPECT_EQ(sum, 20000);
        EXPECT_EQ(cn->value(sumOfN, {10}).toLongLong(), 100000);
        t.commit();
    }
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    EXPECT_EQ(other->value(sumOfN, {10}).toLongLong(), 100000);
}

// A read left after its first rows, outside a transaction and inside a
// save's: the connection is idle again in the first case; in the second the
// save goes on, its rows kept at its commit.
TEST_P(ServerStatementTest, AReadLeftEarlyLeavesTheConnectionAsItFoundIt)
{
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    const long long pid = backendPid();
    const QString state = QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?::int");
    const QString many = QStringLiteral("SELECT n, repeat('x', 100) FROM generate_series(1, ?) n");
    {
        ServerStatement s(*cn, many, {1000000}, QStringLiteral("Read step"), ServerStatement::Sent::Prepared,
                          ServerStatement::Fetch::InBatches);
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(s.next());
        EXPECT_EQ(s.integer(0), 2000);
    }
    EXPECT_EQ(other->value(state, {pid}).toString(), QStringLiteral("idle"));
    {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100});
        {
            ServerStatement s(*cn, many, {1000000}, QStringLiteral("Save"), ServerStatement::Sent::Prepared,
                              ServerStatement::Fetch::InBatches);
            for (int i = 0; i < 2000; ++i)
                ASSERT_TRUE(s.next());
        }
        EXPECT_EQ(other->value(state, {pid}).toString(), QStringLiteral("idle in transaction"));
        cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {101});
        t.commit();
    }
    EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM T WHERE K >= ?"), {100}).toInt(), 2);
    EXPECT_EQ(other->value(state, {pid}).toString(), QStringLiteral("idle"));
}

// A failure in a later batch of a read inside a save fails the save's
// transaction as the statement alone would, and the save is taken back
// whole; outside a transaction the connection is ready at once.
// A read in batches the library refuses to send (more values than a
// statement may bind) fails at once and leaves the connection as it was.
TEST_P(ServerStatementTest, AReadInBatchesRefusedBeforeItIsSentFailsAndLeavesTheConnectionIdle)
{
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < 70000; ++i) {
        marks << QStringLiteral("?");
        values << i;
    }
    const QString sql = QStringLiteral("SELECT K FROM T WHERE K IN (") + marks.join(u',') + u')';
    EXPECT_ANY_THROW(ServerStatement(*cn, sql, values, QStringLiteral("Read step"), ServerStatement::Sent::Plain,
                                     ServerStatement::Fetch::InBatches));
    EXPECT_EQ(cn->value(QStringLiteral("SELECT 1")).toInt(), 1);
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    EXPECT_EQ(other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?::int"), {backendPid()})
                  .toString(),
              QStringLiteral("idle"));
}

TEST_P(ServerStatementTest, AFailureInALaterBatchInsideASaveTakesTheSaveBack)
{
    const QString failing = QStringLiteral("SELECT 10 / (n - ?) FROM generate_series(1, 20000) n");
    std::optional<DbError> read;
    try {
        WriteTransaction t(*cn, QStringLiteral("Save"));
        cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100});
        FileStatement::eachRowOfALongRead(*cn, failing, {15000}, QStringLiteral("Save"), [](const auto&) {});
        t.commit();
    } catch (const DbError& e) {
        read = e;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nativeCode(), QStringLiteral("22012"));
    EXPECT_TRUE(read->description().endsWith(QStringLiteral("(22012) QPSQL: Unable to get result")))
        << read->description().toStdString();
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
}

// The cursor's plan for all its rows is the read's own: a caller's
// transaction has its own setting back after the read, read whole, left
// early, or refused before it was sent; the save then commits.
TEST_P(ServerStatementTest, ACallersCursorSettingIsBackAfterALongRead)
{
    const QString setting = QStringLiteral("SELECT current_setting('cursor_tuple_fraction')");
    const QString many = QStringLiteral("SELECT n FROM generate_series(1, ?) n");
    WriteTransaction t(*cn, QStringLiteral("Save"));
    cn->execRaw(QStringLiteral("SET LOCAL cursor_tuple_fraction = 0.3"));
    long long count = 0;
    FileStatement::eachRowOfALongRead(*cn, many, {20000}, QStringLiteral("Save"), [&](const auto&) { ++count; });
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(cn->value(setting).toString(), QStringLiteral("0.3"));
    {
        ServerStatement s(*cn, many, {20000}, QStringLiteral("Save"), ServerStatement::Sent::Prepared,
                          ServerStatement::Fetch::InBatches);
        ASSERT_TRUE(s.next());
        // Seen while the read is still open, beside its batches.
        const ServerStatement::ReadBeside beside(&s);
        EXPECT_EQ(cn->value(setting).toString(), QStringLiteral("0.3"));
    }
    EXPECT_EQ(cn->value(setting).toString(), QStringLiteral("0.3"));
    // A read the library refuses to send (more values than a statement binds).
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < 70000; ++i) {
        marks << QStringLiteral("?");
        values << i;
    }
    EXPECT_ANY_THROW(ServerStatement(*cn, QStringLiteral("SELECT K FROM T WHERE K IN (") + marks.join(u',') + u')',
                                     values, QStringLiteral("Save"), ServerStatement::Sent::Plain,
                                     ServerStatement::Fetch::InBatches));
    EXPECT_EQ(cn->value(setting).toString(), QStringLiteral("0.3"));
    cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100});
    t.commit();
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 6);
    EXPECT_EQ(cn->value(setting).toString(), QStringLiteral("0.1"));
}

// A read left at each point of its batches (in its first, on a batch's
// edge, in a later one with the next on its way), outside any transaction
// and inside a save's: the connection is idle (or in the save) and ready,
// and the save commits what it wrote.
TEST_P(ServerStatementTest, AReadLeftAtAnyPointOfItsBatchesLeavesTheConnectionReady)
{
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    const QString state = QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?::int");
    const long long pid = backendPid();
    const QString many = QStringLiteral("SELECT n, repeat('x', 50) FROM generate_series(1, ?) n");
    for (const int left : {1, 255, 256, 257, 768, 5000}) {
        for (const bool inSave : {false, true}) {
            SCOPED_TRACE(testing::Message() << "left after " << left << (inSave ? " in a save" : ""));
            std::optional<WriteTransaction> t;
            if (inSave) {
                t.emplace(*cn, QStringLiteral("Save"));
                cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100 + left});
            }
            {
                ServerStatement s(*cn, many, {1000000}, QStringLiteral("Save"), ServerStatement::Sent::Prepared,
                                  ServerStatement::Fetch::InBatches);
                for (int i = 0; i < left; ++i)
                    ASSERT_TRUE(s.next());
                EXPECT_EQ(s.integer(0), left);
            }
            EXPECT_EQ(other->value(state, {pid}).toString(),
                      inSave ? QStringLiteral("idle in transaction") : QStringLiteral("idle"));
            EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T WHERE K = ?"), {100 + left}).toInt(),
                      inSave ? 1 : 0);
            if (t)
                t->commit();
            EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM T WHERE K = ?"), {100 + left}).toInt(),
                      inSave ? 1 : 0);
        }
    }
    EXPECT_EQ(other->value(state, {pid}).toString(), QStringLiteral("idle"));
}

// A failure in a later batch outside any transaction fails the read with
// the server's words and leaves the connection idle and ready.
TEST_P(ServerStatementTest, AFailureInALaterBatchLeavesTheConnectionIdle)
{
    std::optional<DbError> read;
    long long count = 0;
    try {
        FileStatement::eachRowOfALongRead(*cn, QStringLiteral("SELECT 10 / (n - ?) FROM generate_series(1, 20000) n"),
                                          {3000}, QStringLiteral("Read step"), [&](const auto&) { ++count; });
    } catch (const DbError& e) {
        read = e;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->nativeCode(), QStringLiteral("22012"));
    EXPECT_LT(count, 3000);
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    EXPECT_EQ(other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?::int"), {backendPid()})
                  .toString(),
              QStringLiteral("idle"));
    cn->execute(QStringLiteral("INSERT INTO T (K) VALUES (?)"), {100});
    EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 6);
}

// A read beside the batches (a report's look-up) runs with the cursor left
// open, outside a transaction and inside a save's; the long read then gives
// the rest of its rows, whole and in order.
TEST_P(ServerStatementTest, AReadBesideTheBatchesLeavesTheCursorOpenAndTheRowsWhole)
{
    const QString cursors = QStringLiteral("SELECT count(*) FROM pg_cursors WHERE name LIKE 'kv_rows_%'");
    for (const bool inSave : {false, true}) {
        SCOPED_TRACE(inSave ? "in a save" : "outside a transaction");
        std::optional<WriteTransaction> t;
        if (inSave)
            t.emplace(*cn, QStringLiteral("Save"));
        ServerStatement s(*cn, QStringLiteral("SELECT n FROM generate_series(1, ?) n"), {20000}, QStringLiteral("Save"),
                          ServerStatement::Sent::Prepared, ServerStatement::Fetch::InBatches);
        long long count = 0, sum = 0;
        while (s.next()) {
            ++count;
            sum += s.integer(0);
            if (count == 300 || count == 5000) {
                const ServerStatement::ReadBeside beside(&s);
                EXPECT_EQ(cn->value(cursors).toInt(), 1);
                EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
            }
        }
        EXPECT_EQ(count, 20000);
        EXPECT_EQ(sum, 20000LL * 20001 / 2);
        EXPECT_EQ(cn->value(cursors).toInt(), 0);
        if (t)
            t->commit();
    }
}

// The settings a long read is planned with are its alone: look-ups beside
// its batches, in its own transaction or a save's, and what runs after it
// see the session's (or the save's) own, and its rows are whole. A look-up
// after WITH queries that write nothing leaves the cursor open.
TEST_P(ServerStatementTest, ALookUpBesideTheBatchesPlansWithTheSessionsOwnSettings)
{
    const auto setting = [&](const char* name) {
        return cn->value(QStringLiteral("SELECT current_setting(?)"), {QString::fromLatin1(name)}).toString();
    };
    cn->execRaw(QStringLiteral("SET cursor_tuple_fraction = 0.2"));
    for (const bool inSave : {false, true}) {
        SCOPED_TRACE(inSave ? "in a save" : "outside a transaction");
        std::optional<WriteTransaction> t;
        if (inSave) {
            t.emplace(*cn, QStringLiteral("Save"));
            cn->execRaw(QStringLiteral("SET LOCAL cursor_tuple_fraction = 0.3"));
        }
        const QString fraction = inSave ? QStringLiteral("0.3") : QStringLiteral("0.2");
        ServerStatement s(*cn, QStringLiteral("SELECT n FROM generate_series(1, ?) n"), {20000}, QStringLiteral("Save"),
                          ServerStatement::Sent::Prepared, ServerStatement::Fetch::InBatches,
                          {QByteArrayLiteral("enable_sort = off"), QByteArrayLiteral("enable_hashjoin=off")});
        long long count = 0;
        while (s.next()) {
            if (++count == 300) {
                const ServerStatement::ReadBeside beside(&s);
                EXPECT_EQ(setting("cursor_tuple_fraction"), fraction);
                EXPECT_EQ(setting("enable_sort"), QStringLiteral("on"));
                EXPECT_EQ(setting("enable_hashjoin"), QStringLiteral("on"));
                // A look-up after its WITH queries only reads: the cursor stays open.
                EXPECT_EQ(cn->value(QStringLiteral("WITH c AS (SELECT name FROM pg_cursors WHERE name LIKE "
                                                   "'kv_rows_%') SELECT count(*) FROM c"))
                              .toInt(),
                          1);
            }
        }
        EXPECT_EQ(count, 20000);
        EXPECT_EQ(setting("cursor_tuple_fraction"), fraction);
        EXPECT_EQ(setting("enable_sort"), QStringLiteral("on"));
        if (t)
            t->commit();
    }
    EXPECT_EQ(setting("cursor_tuple_fraction"), QStringLiteral("0.2"));
}

// The long read's own rows asked for past the batch in hand while a read
// stands beside it fail instead of ending the read early; once the read
// beside ends, every row comes.
TEST_P(ServerStatementTest, ALongReadAskedForMoreWhileAReadStandsBesideItFailsAndLosesNoRow)
{
    ServerStatement s(*cn, QStringLiteral("SELECT n FROM generate_series(1, ?) n"), {20000}, QStringLiteral("Report"),
                      ServerStatement::Sent::Prepared, ServerStatement::Fetch::InBatches);
    ASSERT_TRUE(s.next());
    long long count = 1, sum = s.integer(0);
    {
        const ServerStatement::ReadBeside beside(&s);
        try {
            while (s.next()) {
                ++count;
                sum += s.integer(0);
            }
            ADD_FAILURE() << "the read ended beside another after " << count << " rows";
        } catch (const DbError& e) {
            EXPECT_EQ(e.description(),
                      QStringLiteral("The read's next rows were asked for while another read stood beside it."));
        }
        EXPECT_LT(count, 20000);
    }
    while (s.next()) {
        ++count;
        sum += s.integer(0);
    }
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(sum, 20000LL * 20001 / 2);
    EXPECT_EQ(cn->value(QStringLiteral("SELECT 1")).toInt(), 1);
}

// A read beside the batches that fails ends the long read with its
// failure once the rows it had are out; the connection is idle again.
TEST_P(ServerStatementTest, AFailedReadBesideTheBatchesEndsTheLongReadAndLeavesTheConnectionIdle)
{
    ServerStatement s(*cn, QStringLiteral("SELECT n FROM generate_series(1, ?) n"), {20000}, QStringLiteral("Report"),
                      ServerStatement::Sent::Prepared, ServerStatement::Fetch::InBatches);
    ASSERT_TRUE(s.next());
    {
        const ServerStatement::ReadBeside beside(&s);
        EXPECT_ANY_THROW(cn->value(QStringLiteral("SELECT 1 / (K - 3) FROM T ORDER BY K")));
    }
    long long count = 1;
    std::optional<DbError> failed;
    try {
        while (s.next())
            ++count;
    } catch (const DbError& e) {
        failed = e;
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->nativeCode(), QStringLiteral("25P02"));
    EXPECT_LT(count, 20000);
    EXPECT_GE(count, 256);
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM T")).toInt(), 5);
    const auto other = Connection::openPostgres(*testServer(), cn->name(), false);
    EXPECT_EQ(other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?::int"), {backendPid()})
                  .toString(),
              QStringLiteral("idle"));
}

// A long read after WITH queries comes in batches through a cursor when
// none of its queries writes (a word in a quoted text does not count); one
// that writes is read a row a result as before. The rows are the same.
TEST_P(ServerStatementTest, ALongReadAfterWithQueriesComesInBatchesUnlessOneWrites)
{
    cn->execute(QStringLiteral("INSERT INTO T (K, N) SELECT n, 1 FROM generate_series(10, 20009) n"));
    const QString cursors = QStringLiteral("SELECT count(*) FROM pg_cursors WHERE name LIKE 'kv_rows_%'");
    struct Case {
        const char* sql;
        int cursors;
    };
    const Case cases[] = {
        {"WITH t AS (SELECT K, N FROM T WHERE K >= ?) SELECT K, N FROM t ORDER BY K", 1},
        {"with recursive r(K, N) AS (SELECT K, N FROM T WHERE K >= ?) SELECT K, N FROM r ORDER BY K", 1},
        {"WITH t AS (SELECT K, N, 'delete' AS w FROM T WHERE K >= ?) SELECT K, N FROM t ORDER BY K", 1},
        {"WITH gone AS (DELETE FROM T WHERE K < 0 RETURNING K) SELECT K, N FROM T WHERE K >= ? ORDER BY K", 0},
        {"WITH t AS (SELECT K, N FROM T WHERE K >= ?) SELECT K, N FROM t ORDER BY K FOR UPDATE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ServerStatement s(*cn, QString::fromLatin1(c.sql), {10}, QStringLiteral("Read step"),
                          ServerStatement::Sent::Prepared, ServerStatement::Fetch::InBatches);
        long long count = 0, keys = 0;
        while (s.next()) {
            keys += s.integer(0) - 9;
            if (++count == 300) {
                const ServerStatement::ReadBeside beside(&s);
                EXPECT_EQ(cn->value(cursors).toInt(), c.cursors);
            }
        }
        EXPECT_EQ(count, 20000);
        EXPECT_EQ(keys, 20000LL * 20001 / 2);
    }
    expectAsTheDriver(QStringLiteral("WITH t AS (SELECT * FROM T) SELECT * FROM t ORDER BY K"), {}, true);
}

INSTANTIATE_TEST_SUITE_P(Server, ServerStatementTest, ::testing::Values(BackEnd::Server), backEndName);
