/*
 * Holds FileStatement to the answers the Qt SQL driver gives on the same SQLite file. The earlier
 * tests send the same data through a FileStatement and through Connection, or compare with what
 * QVariant converts, and match the results row by row, so both sides must read in rowid order. The
 * later ones look at what outlives a single use: an insert kept prepared between transactions,
 * temporary files opened during one, and a read left half done. The database sits in a temporary
 * directory declared before the connection, so the connection goes first when a test ends.
 */
#include "core/FileStatement.h"
#include "core/BulkInsert.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <sqlite3.h>
#include <string_view>

namespace {

// The rows mix nulls, empty text, numbers as text and unusable dates, so that each kind of
// conversion meets a value it can't take as it is. The caller keeps the directory alive for as
// long as it uses the connection.
std::shared_ptr<Connection> fileWithRows(const QTemporaryDir& dir)
{
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (N INTEGER, S TEXT, D TEXT, R DOUBLE PRECISION)"));
    // Column affinity changes some of these as they are stored: the text 7 becomes an integer in
    // N, 42 becomes text in S and the text 2.25 becomes a real in R. 5.75 would lose its fraction
    // as an integer, so it stays a real in N.
    const QList<QVariantList> rows{
        {1, QVariant(), QStringLiteral("2025-04-01"), 1.5},
        {2, QStringLiteral(""), QStringLiteral("2025-04-01 10:30:00"), QVariant()},
        {QStringLiteral("7"), QStringLiteral("Cash"), QStringLiteral(" 2025-04-02"), QStringLiteral("2.25")},
        {3, QStringLiteral("Cash"), QStringLiteral("nonsense"), 0},
        {4, QStringLiteral("Rs. ₹ 10"), QStringLiteral("2025-13-01"), 12.345},
        {5.75, 42, QVariant(), -0.5},
    };
    for (const QVariantList& r : rows)
        cn->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"), r);
    return cn;
}

}  // namespace

// Every column reads as the driver's value converts: nulls, empty texts,
// numbers kept as text, dates with a time, a leading space or none.
TEST(FileStatementTest, ColumnsReadAsTheDriversValuesConvert)
{
    QTemporaryDir dir;
    auto cn = fileWithRows(dir);
    // The smallest N is 1, so binding 1 tests the parameter without dropping any of the six rows.
    const QString sql = QStringLiteral("SELECT N, S, D, R FROM T WHERE N >= ? ORDER BY rowid");
    FileStatement s(FileStatement::handle(*cn), *cn, sql, QStringLiteral("Test"));
    s.bind({1});
    QSqlQuery q = cn->exec(sql, {1});
    int rows = 0;
    while (q.next()) {
        // Both cursors move in step. If FileStatement runs out first the test has to stop here,
        // since there would be no row left to read columns from.
        ASSERT_TRUE(s.next());
        ++rows;
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << rows << " column " << c);
            const QVariant v = q.value(c);
            EXPECT_EQ(s.isNull(c), v.isNull());
            EXPECT_EQ(s.integer(c), v.toLongLong());
            EXPECT_EQ(s.real(c), v.toDouble());
            EXPECT_EQ(s.text(c), v.toString());
            // QString's == takes a null and an empty string as equal, so being null is compared
            // separately. Row 1 has a null S and row 2 an empty one, and the line above could not
            // tell them apart.
            EXPECT_EQ(s.text(c).isNull(), v.toString().isNull());
            EXPECT_EQ(s.date(c), toDate(v));
            // QVariant's == can convert between number types before comparing, so an integer where
            // the driver gives a double would pass on value alone.
            EXPECT_EQ(s.value(c).metaType(), v.metaType());
            EXPECT_EQ(s.value(c), v);
            EXPECT_EQ(s.value(c).isNull(), v.isNull());
        }
    }
    EXPECT_EQ(rows, 6);
    // The loop ends with the driver's rows; only this shows that FileStatement has no extra one.
    EXPECT_FALSE(s.next());
    // The date comparison in the loop uses toDate for its expected value, so one known answer is
    // pinned here: the time of day is dropped.
    EXPECT_EQ(toDate(QStringLiteral("2025-04-01 10:30:00")), QDate(2025, 4, 1));
}

// Texts and dates bound straight come back as the driver's binding writes them.
TEST(FileStatementTest, BoundValuesAreStoredAsTheDriverStoresThem)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (S TEXT, D TEXT)"));
    // The pairs cover a null text with an invalid date, an empty text, a year below 1000 that
    // needs a leading zero, and a character outside Latin-1 with a one-digit month and day.
    const QList<QPair<QString, QDate>> values{{QString(), QDate()},
                                              {QStringLiteral(""), QDate(2025, 4, 1)},
                                              {QStringLiteral("Cash"), QDate(999, 12, 31)},
                                              {QStringLiteral("Rs. ₹ 10"), QDate(2026, 1, 9)}};
    // One prepared statement serves all four rows, so each round must replace both values of the
    // round before, including a null by a text.
    FileStatement s(FileStatement::handle(*cn), *cn, QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                    QStringLiteral("Test"));
    for (const auto& [text, date] : values) {
        s.bindText(0, text);
        s.bindDate(1, date);
        s.run();
        // The driver gets an explicit null for an invalid date, which is also what bindDate has to
        // store for it.
        cn->execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                    {text, date.isValid() ? QVariant(date) : QVariant()});
    }
    // The inserts alternated, so rows come in pairs: the FileStatement's first, then the driver's.
    // typeof tells a stored NULL from an empty text.
    QSqlQuery q = cn->exec(QStringLiteral("SELECT S, D, typeof(S) FROM T ORDER BY rowid"), {});
    for (qsizetype i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(q.next());
        const QVariantList direct{q.value(0), q.value(1), q.value(2)};
        ASSERT_TRUE(q.next());
        EXPECT_EQ(direct, (QVariantList{q.value(0), q.value(1), q.value(2)})) << i;
        // Two rows that are wrong in the same way would pass the comparison above, so the text is
        // also held against its source.
        EXPECT_EQ(direct.at(0).toString(), values.at(i).first) << i;
    }
}

// The constructor is the only FileStatement call inside the try, so preparing has to happen there
// and not at the first next(). The error must carry both SQLite's message, which names the missing
// table, and the step text given by the caller.
TEST(FileStatementTest, AStatementThatDoesNotPrepareThrowsWithItsStep)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    try {
        FileStatement s(FileStatement::handle(*cn), *cn, QStringLiteral("SELECT * FROM Missing"),
                        QStringLiteral("Reading the book"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Missing"))) << e.description().toStdString();
        EXPECT_TRUE(e.step().contains(QStringLiteral("Reading the book")));
    }
}

// Texts of digits and of one character (a voucher's kind, an effect) read as
// the driver's values convert, whatever surrounds them.
TEST(FileStatementTest, ShortTextsAndDigitsReadAsTheDriversValuesConvert)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (S TEXT)"));
    // A 1 comes back after the 2, which would show up a text carried over from the row before. The
    // 19-digit value is the largest a signed 64-bit integer holds, and the 20-digit one overflows
    // it. Signs, spaces on either side, a decimal point and trailing letters test where reading a
    // number stops.
    const QStringList texts{QStringLiteral("1"),
                            QStringLiteral("2"),
                            QStringLiteral("1"),
                            QStringLiteral("x"),
                            QStringLiteral(" "),
                            QStringLiteral("0067"),
                            QStringLiteral("-15"),
                            QStringLiteral("+15"),
                            QStringLiteral(" 15"),
                            QStringLiteral("15 "),
                            QStringLiteral("1.5"),
                            QStringLiteral("999999999999999999"),
                            QStringLiteral("9223372036854775807"),
                            QStringLiteral("99999999999999999999"),
                            QStringLiteral("₹"),
                            QStringLiteral("12a")};
    for (const QString& t : texts)
        cn->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {t});
    FileStatement s(FileStatement::handle(*cn), *cn, QStringLiteral("SELECT S FROM T ORDER BY rowid"),
                    QStringLiteral("Test"));
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.text(0), t);
        // The expected number is whatever QVariant makes of the text, so the odd inputs need no
        // rules of their own here.
        EXPECT_EQ(s.integer(0), QVariant(t).toLongLong());
    }
    EXPECT_FALSE(s.next());
}

// Many texts bound to one statement of many rows, past the room kept for
// them, are stored as given, row after row of runs.
TEST(FileStatementTest, ManyTextsBoundToOneStatementAreStoredAsGiven)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (S TEXT, D TEXT)"));
    constexpr int kRows = 300;
    // The text starts with one pair and the loop adds 299 more, giving 300 rows and 600 parameters
    // for each run.
    QString sql = QStringLiteral("INSERT INTO T VALUES (?, ?)");
    for (int i = 1; i < kRows; ++i)
        sql += QStringLiteral(", (?, ?)");
    FileStatement s(FileStatement::handle(*cn), *cn, sql, QStringLiteral("Test"));
    // Length and letter both depend on the position, so a text taken from another row nearby or
    // from the previous run would differ. Row 0 of run 0 is 200 times a, row 1 is 201 times b, and
    // row 0 of run 1 is 200 times b.
    const auto text = [](int run, int i) { return QString(200 + i % 50, QChar(u'a' + (run + i) % 26)); };
    for (int run = 0; run < 3; ++run) {
        for (int i = 0; i < kRows; ++i) {
            // The QString is a temporary that is gone long before run(), so its characters must be
            // held until then. Parameters count from 0: row 5 uses 10 for its text and 11 for its
            // date.
            s.bindText(2 * i, text(run, i));
            s.bindDate(2 * i + 1, QDate(2026, 4, 1).addDays(run * kRows + i));
        }
        s.run();
    }
    QSqlQuery q = cn->exec(QStringLiteral("SELECT S, D FROM T ORDER BY rowid"), {});
    for (int run = 0; run < 3; ++run)
        for (int i = 0; i < kRows; ++i) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), text(run, i)) << run << ' ' << i;
            EXPECT_EQ(q.value(1).toString(), QDate(2026, 4, 1).addDays(run * kRows + i).toString(Qt::ISODate));
        }
    // Three runs of 300 give 900 rows; one more would mean a run was stored twice.
    EXPECT_FALSE(q.next());
}

namespace {

// The statements prepared on the file's handle whose text begins so.
int statementsOn(Connection& cn, const char* head)
{
    // Walks every statement not yet finalized on this connection, whoever prepared it; a null
    // argument asks for the first, and a null result ends the list. The match is on leading
    // characters, case included, so a head ending in T also fits longer table names that start
    // with T.
    sqlite3* db = FileStatement::handle(cn);
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (std::string_view(sqlite3_sql(s)).substr(0, std::strlen(head)) == head)
            ++n;
    return n;
}

// Saves three rows in one transaction, so a call with 4 writes 4, 5 and 6. If the insert throws,
// commit is skipped and the rows must not remain. The step text is what a caller should find in
// the error.
void insertRows(Connection& cn, long long from, const QString& step)
{
    Transaction t(cn);
    BulkInsert::InsertValues(
        cn, QStringLiteral("T"), {QStringLiteral("N"), QStringLiteral("S")}, 3,
        [&](qsizetype i, QVariantList& p) { p << from + i << QStringLiteral("row %1").arg(from + i); }, step);
    t.commit();
}

}  // namespace

// A save's insert stays prepared from one save to the next: it runs the
// triggers the file has now, a refused row is told with its own step and
// leaves nothing, and the file still closes whole (its log folded in).
TEST(FileStatementTest, AKeptInsertFollowsTheFileAndLetsItClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    auto cn = Connection::openSqlite(path);
    cn->execRaw(QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY, S TEXT)"));
    cn->execRaw(QStringLiteral("CREATE TABLE Seen (N INTEGER)"));
    insertRows(*cn, 1, QStringLiteral("First save"));
    insertRows(*cn, 4, QStringLiteral("Second save"));
    // Two saves but one prepared insert: the second save reused the statement of the first.
    EXPECT_EQ(statementsOn(*cn, "INSERT INTO T"), 1);

    // The trigger is created while the insert is already prepared, so the kept statement has to
    // pick up the changed schema. Rows 1 to 6 were stored before it and never reach Seen.
    cn->execRaw(QStringLiteral("CREATE TRIGGER TSeen AFTER INSERT ON T BEGIN INSERT INTO Seen VALUES (new.N); END"));
    insertRows(*cn, 7, QStringLiteral("Third save"));
    EXPECT_EQ(cn->value(QStringLiteral("select group_concat(N) from (select N from Seen order by N)")).toString(),
              QStringLiteral("7,8,9"));

    try {
        // This tries 9, 10 and 11, and 9 is already a key. The error must name this step, although
        // the statement was prepared under the first one.
        insertRows(*cn, 9, QStringLiteral("Refused save"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), QStringLiteral("Refused save"));
    }
    insertRows(*cn, 10, QStringLiteral("Next save"));
    // Rows 1 to 12 add up to 78. Had 10 or 11 stayed behind from the refused save, the save just
    // made would have failed on the key.
    EXPECT_EQ(cn->value(QStringLiteral("select count(*) || ' ' || sum(N) from T")).toString(), QStringLiteral("12 78"));
    // Seen holds 7 to 12; entries made by a refused row's trigger would raise the count.
    EXPECT_EQ(cn->value(QStringLiteral("select count(*) from Seen")).toInt(), 6);
    EXPECT_EQ(statementsOn(*cn, "INSERT INTO T"), 1);

    // SQLite can't finish closing a connection that still has unfinalized statements, and it
    // removes the -wal file when the last connection closes. The kept insert therefore has to be
    // released by close().
    cn->close();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    auto again = Connection::openSqlite(path);
    EXPECT_EQ(again->value(QStringLiteral("select count(*) from T")).toInt(), 12);
}

// A statement's undo pages inside a save stay in memory: the library's
// temporary files are opened by a name of its own, and none is open while
// the save's transaction is. A statement refused halfway is still undone whole.
TEST(FileStatementTest, AStatementsUndoInsideASaveStaysInMemoryAndStillUndoesIt)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "reads the process's open files";
#endif
    // Counts this process's open descriptors whose link names a file with SQLite's temporary
    // prefix.
    const auto undoFilesOpen = [] {
        int n = 0;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        // QDir::System is needed because descriptors often link to something that is no longer a
        // path, such as a pipe or a removed file, and QDir leaves such links out otherwise.
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFile::symLinkTarget(fds.filePath(fd)).contains(QStringLiteral("etilqs_")))
                ++n;
        return n;
    };
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY, S TEXT UNIQUE)"));
    {
        // The rows are committed first, so the transaction measured below starts with 5000
        // existing rows to change.
        Transaction t(*cn);
        BulkInsert::InsertValues(
            *cn, QStringLiteral("T"), {QStringLiteral("N"), QStringLiteral("S")}, 5000,
            [](qsizetype i, QVariantList& p) { p << i + 1 << QString(100, QLatin1Char('x')) + QString::number(i); },
            QStringLiteral("Rows"));
        t.commit();
    }
    Transaction t(*cn);
    // Row 1 gets its y here and a z from the next update, which is why it must end in 0yz.
    cn->execute(QStringLiteral("UPDATE T SET S = S || 'y' WHERE N = 1"));
    // Every page of the table, more than a temporary file was made for.
    cn->execute(QStringLiteral("UPDATE T SET S = S || 'z'"));
    EXPECT_EQ(undoFilesOpen(), 0);
    // Row 4001 can take the new text, but the next one breaks the UNIQUE rule, so the statement
    // fails with a change already made. Only that statement may be undone; the two updates before
    // it must survive to the commit.
    EXPECT_THROW(cn->execute(QStringLiteral("UPDATE T SET S = 'same' WHERE N > 4000")), DbError);
    t.commit();
    // Zero here would mean the failure had rolled back the whole transaction instead of one
    // statement.
    EXPECT_EQ(cn->value(QStringLiteral("select count(*) from T where S like '%z'")).toInt(), 5000);
    EXPECT_EQ(cn->value(QStringLiteral("select count(*) from T where S = 'same'")).toInt(), 0);
    EXPECT_EQ(cn->value(QStringLiteral("select S from T where N = 1")).toString(),
              QString(100, QLatin1Char('x')) + QStringLiteral("0yz"));
}

// A kept read left before its end holds no read of the file until its next
// use: another connection's save is folded into the file whole, and the next
// use reads from the start with its new values.
TEST(FileStatementTest, AKeptReadLeftBeforeItsEndHoldsNoRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    auto cn = Connection::openSqlite(path);
    cn->execRaw(QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY, S TEXT)"));
    insertRows(*cn, 1, QStringLiteral("First save"));
    const QString sql = QStringLiteral("SELECT N FROM T WHERE N >= ? ORDER BY N");
    {
        // Leaving this scope with two of the three rows unread must end the read, while the
        // statement itself stays prepared.
        KeptFileStatement s(FileStatement::handle(*cn), *cn, sql, QStringLiteral("Reading"));
        s->bind({1});
        ASSERT_TRUE(s->next());
        EXPECT_EQ(s->value(0).toInt(), 1);
    }
    auto other = Connection::openSqlite(path);
    insertRows(*other, 4, QStringLiteral("Other save"));
    // TRUNCATE has to get past every reader of the log before it can copy it back and empty it.
    // The first column of its result is 1 when something blocked it and 0 when it completed.
    QSqlQuery fold = other->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(fold.next());
    EXPECT_EQ(fold.value(0).toInt(), 0) << "the fold was held up";
    fold.finish();
    QList<int> got;
    {
        KeptFileStatement s(FileStatement::handle(*cn), *cn, sql, QStringLiteral("Reading"));
        // The new value must replace the 1 bound earlier. The result then starts at 2 and includes
        // 4 to 6, which the other connection saved in between.
        s->bind({2});
        while (s->next())
            got << s->value(0).toInt();
    }
    EXPECT_EQ(got, (QList<int>{2, 3, 4, 5, 6}));
    // Both scopes used the same prepared statement, so the read was kept and not prepared twice.
    EXPECT_EQ(statementsOn(*cn, "SELECT N FROM T"), 1);
}
