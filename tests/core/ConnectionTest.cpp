#include "core/LibFun01.h"
#include "core/SaveKeys.h"
#include "core/ServerStatement.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <libpq-fe.h>
#include <optional>

class ConnectionTest : public ScratchTableTest {
protected:
    ConnectionTest()
        : ScratchTableTest(
              "CREATE TABLE Item (ItemId INTEGER PRIMARY KEY, ItemName VARCHAR(200), Amt DOUBLE PRECISION)")
    {
    }

    bool files() const { return GetParam() == BackEnd::Files; }
    // The commit level of the connection, full to begin with.
    QString commitLevel()
    {
        return files() ? cn->value("PRAGMA synchronous").toString()
                       : cn->value("SELECT current_setting('synchronous_commit')").toString();
    }
    QString fullLevel()
    {
        if (!files())
            cn->execRaw("SET synchronous_commit TO on");  // the test server runs with it off
        return commitLevel();
    }
    QString lazyLevel() const { return files() ? QStringLiteral("1") : QStringLiteral("off"); }  // NORMAL
};

// On the server a kept read asked to be planned once is planned for any
// values, and the connection's other kept reads still for each run's values,
// however they alternate and after a rollback took back what its
// transaction set.
TEST_P(ConnectionTest, AKeptReadPlannedOnceIsPlannedOnceAndTheOthersForTheirValues)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1)");
    const QString once = QStringLiteral("SELECT ItemName FROM Item WHERE ItemId = ?");
    const QString each = QStringLiteral("SELECT Amt FROM Item WHERE ItemId = ?");
    const auto run = [&](const QString& sql, Connection::Plan plan) {
        QSqlQuery& q = cn->execKept(sql, {1}, {}, plan);
        EXPECT_TRUE(q.next());
        q.finish();
    };
    // Generic and custom plans the server made for the statement's runs.
    const auto plans = [&](const QString& sql) {
        const QString text = QString(sql).replace(QLatin1Char('?'), QStringLiteral("$1"));
        QSqlQuery q = cn->exec("SELECT statement, generic_plans, custom_plans FROM pg_prepared_statements");
        while (q.next())
            if (q.value(0).toString().endsWith(text))
                return QStringLiteral("%1 generic, %2 custom").arg(q.value(1).toInt()).arg(q.value(2).toInt());
        return QStringLiteral("not prepared");
    };
    for (int i = 0; i < 3; ++i) {
        run(once, Connection::Plan::Once);
        run(each, Connection::Plan::AsConnection);
    }
    EXPECT_EQ(plans(once), QStringLiteral("3 generic, 0 custom"));
    EXPECT_EQ(plans(each), QStringLiteral("0 generic, 3 custom"));
    {
        Transaction t(*cn);
        run(each, Connection::Plan::AsConnection);
        run(once, Connection::Plan::Once);
    }
    run(each, Connection::Plan::AsConnection);
    run(once, Connection::Plan::Once);
    EXPECT_EQ(plans(once), QStringLiteral("5 generic, 0 custom"));
    EXPECT_EQ(plans(each), QStringLiteral("0 generic, 5 custom"));
}

// A read with values after a kept read planned once is planned for its own
// values, as the connection plans: a query, a read straight on the server's
// handle a row at a time and one in batches (a plan made once for any values
// reads a whole year's bills for a few products' lines).
TEST_P(ConnectionTest, AReadAfterAKeptReadPlannedOnceIsPlannedForItsValues)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1)");
    const std::string mode = "force_custom_plan";
    const QString once = QStringLiteral("SELECT ItemName FROM Item WHERE ItemId = ?");
    const auto planOnce = [&] {
        QSqlQuery& q = cn->execKept(once, {1}, {}, Connection::Plan::Once);
        EXPECT_TRUE(q.next());
        q.finish();
    };
    // The setting each read runs under, read by the read itself.
    const QString setting = QStringLiteral("SELECT current_setting('plan_cache_mode') FROM Item WHERE ItemId = ?");
    const auto straight = [&](ServerStatement::Fetch fetch) {
        QStringList out;
        ServerStatement s(*cn, setting, {1}, QStringLiteral("Test"), ServerStatement::Sent::Prepared, fetch);
        while (s.next())
            out << s.text(0);
        return out.join(QLatin1Char('|'));
    };
    const std::pair<const char*, std::function<QString()>> reads[] = {
        {"query",
         [&] {
             QSqlQuery q = cn->exec(setting, {1});
             return q.next() ? q.value(0).toString() : QStringLiteral("no row");
         }},
        {"row by row", [&] { return straight(ServerStatement::Fetch::RowByRow); }},
        {"in batches", [&] { return straight(ServerStatement::Fetch::InBatches); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        planOnce();
        EXPECT_EQ(read().toStdString(), mode);
        planOnce();
        {
            Transaction t(*cn);
            EXPECT_EQ(read().toStdString(), mode);
        }
        EXPECT_EQ(read().toStdString(), mode);
    }
    EXPECT_EQ(cn->value("SELECT current_setting('plan_cache_mode')").toString().toStdString(), mode);
}

// A kept read planned once is planned and run without parallel workers (a
// read by keys, whose generic estimates could start them), and the
// session's own setting is back after it, after a failing run too.
TEST_P(ConnectionTest, AKeptReadPlannedOnceStartsNoWorkersAndLeavesTheSessionsSetting)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1)");
    const QString own = cn->value("SELECT current_setting('max_parallel_workers_per_gather')").toString();
    QSqlQuery& q = cn->execKept("SELECT current_setting('max_parallel_workers_per_gather') FROM Item WHERE ItemId = ?",
                                {1}, {}, Connection::Plan::Once);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), "0");
    q.finish();
    EXPECT_EQ(cn->value("SELECT current_setting('max_parallel_workers_per_gather')").toString(), own);
    EXPECT_THROW(cn->execKept("SELECT 1 / (ItemId - 1) FROM Item WHERE ItemId = ?", {1}, {}, Connection::Plan::Once),
                 DbError);
    EXPECT_EQ(cn->value("SELECT current_setting('max_parallel_workers_per_gather')").toString(), own);
}

// A kept read planned once runs under its plan mode alone: the connection's
// other statements, its one-off ones too, plan as they would have, after a
// failing run as well, and its values read as the driver's query gives them.
TEST_P(ConnectionTest, AKeptReadPlannedOnceLeavesTheConnectionsPlanModeAsItWas)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1.25), (2, NULL, NULL)");
    const auto mode = [&] {
        QSqlQuery q = cn->exec("SELECT current_setting('plan_cache_mode')");
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString custom = QStringLiteral("force_custom_plan");
    const QString rows = QStringLiteral("SELECT ItemId, ItemName, Amt, ItemId * 2.5 FROM Item WHERE ItemId >= ? "
                                        "ORDER BY ItemId");
    const auto read = [&](QSqlQuery& q) {
        QList<QVariantList> out;
        while (q.next())
            out.append({q.value(0), q.value(1), q.value(2), q.value(3), q.isNull(1), q.isNull(2)});
        q.finish();
        return out;
    };
    QSqlQuery plain = cn->exec(rows, {1});
    const QList<QVariantList> expected = read(plain);
    ASSERT_EQ(expected.size(), 2);
    for (int run = 0; run < 2; ++run) {
        const QList<QVariantList> got = read(cn->execKept(rows, {1}, {}, Connection::Plan::Once));
        ASSERT_EQ(got.size(), 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 6; ++c) {
                EXPECT_EQ(got[r][c], expected[r][c]) << r << ", " << c;
                EXPECT_EQ(got[r][c].typeId(), expected[r][c].typeId()) << r << ", " << c;
            }
        EXPECT_EQ(mode(), custom);
    }
    const QString failing = QStringLiteral("SELECT 10 / (ItemId - ?) FROM Item WHERE ItemId = ?");
    EXPECT_EQ(cn->execKept(failing, {0, 1}, {}, Connection::Plan::Once).next(), true);
    try {
        cn->execKept(failing, {1, 1}, "Read once", Connection::Plan::Once);
        ADD_FAILURE() << "the read did not fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), "22012");
        EXPECT_EQ(e.step(), "Read once");
    }
    EXPECT_EQ(mode(), custom);
    {
        Transaction t(*cn);
        EXPECT_THROW(cn->execKept(failing, {1, 1}, {}, Connection::Plan::Once), DbError);
    }
    EXPECT_EQ(mode(), custom);
    EXPECT_THROW(cn->execKept("SELECT Nothing FROM Item WHERE ItemId = ?", {1}, {}, Connection::Plan::Once), DbError);
    EXPECT_EQ(read(cn->execKept(rows, {2}, {}, Connection::Plan::Once)).size(), 1);
    EXPECT_EQ(read(cn->execKept(rows, {3}, {}, Connection::Plan::Once)).size(), 0);
    EXPECT_EQ(mode(), custom);
}

// A write transaction that plans once plans every statement of it for any
// values (its kept reads planned once too, with the same rows), and the
// session plans as before once it ends, committed or taken back.
TEST_P(ConnectionTest, AWriteTransactionThatPlansOncePlansAllItsStatementsSoUntilItEnds)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1.25), (2, 'two', 2)");
    const auto setting = [&](const char* name) {
        return cn->value(QStringLiteral("SELECT current_setting('%1') FROM Item WHERE ItemId = ?").arg(name), {1})
            .toString()
            .toStdString();
    };
    const std::string custom = setting("plan_cache_mode"), workers = setting("max_parallel_workers_per_gather");
    const QString kept =
        QStringLiteral("SELECT ItemName, current_setting('plan_cache_mode') FROM Item WHERE ItemId >= ? "
                       "ORDER BY ItemId");
    const auto read = [&] {
        QStringList out;
        QSqlQuery& q = cn->execKept(kept, {1}, {}, Connection::Plan::Once);
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        q.finish();
        return out.join(QLatin1Char(','));
    };
    const QString asRead = QStringLiteral("one|force_generic_plan,two|force_generic_plan");
    EXPECT_EQ(read(), asRead);
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "taken back");
        {
            WriteTransaction t(*cn, "Save item", Connection::Durability::Full, Connection::Plan::Once);
            EXPECT_EQ(setting("plan_cache_mode"), "force_generic_plan");
            EXPECT_EQ(read(), asRead);
            EXPECT_EQ(setting("plan_cache_mode"), "force_generic_plan");
            EXPECT_EQ(setting("max_parallel_workers_per_gather"), "0");
            cn->execute("UPDATE Item SET Amt = Amt + 1 WHERE ItemId = ?", {2});
            if (commit)
                t.commit();
        }
        EXPECT_EQ(setting("plan_cache_mode"), custom);
        EXPECT_EQ(setting("max_parallel_workers_per_gather"), workers);
        EXPECT_EQ(read(), asRead);
        EXPECT_EQ(setting("plan_cache_mode"), custom);
    }
    EXPECT_DOUBLE_EQ(cn->value("SELECT Amt FROM Item WHERE ItemId = 2").toDouble(), 3);
    {
        WriteTransaction t(*cn, "Save item");
        EXPECT_EQ(setting("plan_cache_mode"), custom);
    }
}

// A read planned once inside a write's transaction (whose workers are off
// for it alone) leaves the session's workers as they were for the reports
// after it, whether the write is kept or taken back.
TEST_P(ConnectionTest, AReadPlannedOnceInsideAWriteLeavesTheSessionsWorkers)
{
    if (files())
        GTEST_SKIP() << "the server's settings only";
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1.25)");
    const auto workers = [&] {
        return cn
            ->value(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather') FROM Item "
                                   "WHERE ItemId = ?"),
                    {1})
            .toString()
            .toStdString();
    };
    const QString kept = QStringLiteral("SELECT ItemName, current_setting('max_parallel_workers_per_gather') FROM Item "
                                        "WHERE ItemId = ?");
    const auto read = [&] {
        QSqlQuery& q = cn->execKept(kept, {1}, {}, Connection::Plan::Once);
        const QString out = q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QString();
        q.finish();
        return out.toStdString();
    };
    cn->execRaw(QStringLiteral("SET max_parallel_workers_per_gather = 3"));
    EXPECT_EQ(read(), "one|0");
    EXPECT_EQ(workers(), "3");
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "taken back");
        {
            WriteTransaction t(*cn, "Save item");
            EXPECT_EQ(workers(), "0");
            EXPECT_EQ(read(), "one|0");
            EXPECT_EQ(workers(), "0");
            cn->execute("UPDATE Item SET Amt = Amt + 1 WHERE ItemId = ?", {1});
            if (commit)
                t.commit();
        }
        EXPECT_EQ(workers(), "3");
    }
    {
        Transaction t(*cn);
        EXPECT_EQ(read(), "one|0");
        EXPECT_EQ(workers(), "3");
        t.commit();
    }
    EXPECT_EQ(workers(), "3");
    EXPECT_DOUBLE_EQ(cn->value("SELECT Amt FROM Item WHERE ItemId = 1").toDouble(), 2.25);
}

TEST_P(ConnectionTest, ScalarNextIdAndExistsOnEmptyTableAndNull)
{
    EXPECT_EQ(LibFun01::GetScalar(*cn, "select ItemName from Item").toString(), "");
    EXPECT_EQ(LibFun01::GetNextId(*cn, "Select max(ItemId) from Item"), 1);
    EXPECT_EQ(cn->nextKey("Item", "ItemId"), 1);
    EXPECT_FALSE(LibFun01::RecExists(*cn, "select 1 from Item"));

    cn->exec("insert into Item (ItemId, ItemName, Amt) values (?, ?, ?)", {7, QVariant(), 12.5});
    EXPECT_EQ(LibFun01::GetScalar(*cn, "select ItemName from Item where ItemId = ?", {7}).toString(), "");
    EXPECT_DOUBLE_EQ(LibFun01::GetScalar(*cn, "select Amt from Item").toDouble(), 12.5);
    EXPECT_EQ(LibFun01::GetNextId(*cn, "Select max(ItemId) from Item"), 8);
    EXPECT_EQ(LibFun01::NextId(*cn, "Item", "ItemId"), 8);
    EXPECT_EQ(cn->nextKey("Item", "ItemId"), 8);
    EXPECT_TRUE(LibFun01::RecExists(*cn, "select 1 from Item where ItemId = ?", {7}));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(ConnectionTest, FailuresShowTheLibraryBoxAndGiveEmptyValues)
{
    EXPECT_EQ(LibFun01::GetScalar(*cn, "select Nothing from Missing").toString(), "");
    EXPECT_EQ(LibFun01::GetNextId(*cn, "select max(Nothing) from Missing"), 0);
    EXPECT_FALSE(LibFun01::RecExists(*cn, "select 1 from Missing"));
    // Saves take their ids without a box: a failure reaches the caller.
    EXPECT_THROW(cn->nextKey("Missing", "Nothing"), DbError);
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[0].title, "Korvane information message");
    EXPECT_TRUE(rec.boxes[0].text.startsWith("Read the following message.\n\n"));
    EXPECT_TRUE(rec.boxes[0].text.endsWith("the screen by 'Print Screen' key and save it."));
    EXPECT_TRUE(rec.boxes[1].text.startsWith("Read the following message (01/03)."));
    EXPECT_EQ(rec.boxes[2].title, "Information message");
    EXPECT_TRUE(rec.boxes[2].text.startsWith("Information message(01/04)."));
}

TEST_P(ConnectionTest, BoundValuesKeepApostrophesAndNonAsciiText)
{
    const QString odd = QString::fromUtf8("D'Souza & Sons \"Medico\" — दवा 'x'); drop table Item; --");
    cn->exec("insert into Item (ItemId, ItemName) values (?, ?)", {1, odd});
    EXPECT_EQ(cn->value("select ItemName from Item where ItemName = ?", {odd}).toString(), odd);
    EXPECT_TRUE(cn->tableExists("Item"));
}

TEST_P(ConnectionTest, ReusedWriteTakesNewValuesAndCountsRows)
{
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(cn->execute("insert into Item (ItemId, ItemName, Amt) values (?, ?, ?)",
                              {i, QString("P%1").arg(i), i * 1.5}),
                  1);
    EXPECT_EQ(cn->execute("update Item set Amt = ? where ItemId >= ?", {0.0, 2}), 2);
    EXPECT_EQ(cn->value("select ItemName from Item where ItemId = 3").toString(), "P3");
    EXPECT_EQ(cn->value("select sum(Amt) from Item").toDouble(), 1.5);
    EXPECT_THROW(cn->execute("insert into Item (ItemId) values (?)", {1}), DbError);
    // the statement stays usable after a failure
    EXPECT_EQ(cn->execute("insert into Item (ItemId) values (?)", {4}), 1);
}

TEST_P(ConnectionTest, DatesRoundTripAsDates)
{
    cn->execRaw("CREATE TABLE Doc (DocId INTEGER PRIMARY KEY, DocDate DATE)");
    cn->exec("insert into Doc values (?, ?)", {1, QDate(2026, 3, 31)});
    cn->exec("insert into Doc values (?, ?)", {2, QDate(2026, 4, 1)});
    EXPECT_EQ(toDate(cn->value("select DocDate from Doc where DocId = 1")), QDate(2026, 3, 31));
    EXPECT_EQ(cn->value("select count(*) from Doc where DocDate >= ?", {QDate(2026, 4, 1)}).toInt(), 1);
}

TEST_P(ConnectionTest, RollbackLeavesNothingAndNextIdSeesOwnRows)
{
    {
        Transaction tr(*cn);
        cn->exec("insert into Item (ItemId) values (?)", {LibFun01::NextId(*cn, "Item", "ItemId")});
        EXPECT_EQ(LibFun01::NextId(*cn, "Item", "ItemId"), 2);
        cn->exec("insert into Item (ItemId) values (?)", {LibFun01::NextId(*cn, "Item", "ItemId")});
    }  // not committed
    EXPECT_EQ(cn->value("select count(*) from Item").toInt(), 0);
    EXPECT_EQ(cn->transactionDepth(), 0);
}

TEST_P(ConnectionTest, NestedTransactionRollsBackOnlyItsOwnRows)
{
    Transaction outer(*cn);
    cn->exec("insert into Item (ItemId) values (1)");
    {
        Transaction inner(*cn);
        cn->exec("insert into Item (ItemId) values (2)");
        EXPECT_EQ(cn->transactionDepth(), 2);
    }  // inner rolled back
    {
        Transaction inner(*cn);
        cn->exec("insert into Item (ItemId) values (3)");
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(cn->value("select count(*) from Item").toInt(), 2);
    EXPECT_FALSE(cn->exists("select 1 from Item where ItemId = 2"));
}

// A lazy transaction commits and rolls back like any other; only its own
// commit skips waiting for the disk, and the next transaction waits again.
TEST_P(ConnectionTest, ALazyTransactionLeavesTheNextOneDurable)
{
    const QString full = fullLevel();
    {
        Transaction tr(*cn, Connection::Durability::Lazy);
        cn->exec("insert into Item (ItemId) values (1)");
        EXPECT_EQ(commitLevel(), lazyLevel());
        tr.commit();
    }
    EXPECT_EQ(commitLevel(), full);
    {
        Transaction tr(*cn, Connection::Durability::Lazy);
        cn->exec("insert into Item (ItemId) values (2)");
    }  // rolled back
    EXPECT_EQ(commitLevel(), full);
    EXPECT_EQ(cn->value("select count(*) from Item").toInt(), 1);
    EXPECT_EQ(full, files() ? QStringLiteral("2") : QStringLiteral("on"));
}

TEST_P(ConnectionTest, ALargePageCacheLastsItsRunAndWritesAsUsual)
{
    const bool files = GetParam() == BackEnd::Files;
    const auto cache = [&] {
        return files ? cn->value("PRAGMA cache_size").toString() + "/" + cn->value("PRAGMA temp_store").toString()
                     : QString();
    };
    const QString before = cache();
    {
        const LargePageCache pages(*cn, 64);
        if (files) {
            EXPECT_EQ(cache(), "-65536/2");
        }
        Transaction tr(*cn);
        cn->exec("insert into Item (ItemId) values (1)");
        tr.commit();
    }
    EXPECT_EQ(cache(), before);
    EXPECT_EQ(cn->value("select count(*) from Item").toInt(), 1);
}

TEST_P(ConnectionTest, DuplicateKeyIsAnIntegrityViolation)
{
    cn->exec("insert into Item (ItemId) values (1)");
    try {
        cn->exec("insert into Item (ItemId) values (1)", {}, "Save item");
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isIntegrity()) << e.what();
        EXPECT_EQ(e.step(), "Save item");
    }
}

TEST_P(ConnectionTest, SecondWriterHeldPastTimeoutIsConcurrentUse)
{
    ConnectionPtr other = env->scratch();
    Transaction tr(*cn);
    cn->exec("insert into Item (ItemId) values (1)");
    try {
        // The server waits on the row lock; the file waits on the write lock.
        Transaction tr2(*other);
        other->exec("insert into Item (ItemId) values (1)");
        FAIL() << "second writer was not held";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConcurrency()) << e.what();
    }
}

// Reads in one read transaction see the database as it was at its first
// read: a writer beside it is not held and what it commits shows only after
// the read ends; inside an open transaction it nests as a savepoint.
TEST_P(ConnectionTest, AReadTransactionSeesOneStateAndHoldsNoWriter)
{
    ConnectionPtr other = env->scratch();
    cn->exec("insert into Item (ItemId) values (1)");
    const auto items = [&] { return cn->value("select count(*) from Item").toInt(); };
    {
        ReadTransaction read(*cn);
        EXPECT_EQ(items(), 1);
        {
            WriteTransaction tr(*other);
            other->exec("insert into Item (ItemId) values (2)");
            tr.commit();
        }
        EXPECT_EQ(items(), 1);
        read.commit();
    }
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(items(), 2);
    Transaction outer(*cn);
    {
        ReadTransaction read(*cn);
        EXPECT_EQ(cn->transactionDepth(), 2);
        cn->exec("insert into Item (ItemId) values (3)");
        EXPECT_EQ(items(), 3);
    }
    EXPECT_EQ(cn->transactionDepth(), 1);
    outer.commit();
    EXPECT_EQ(items(), 2);
}

// A read transaction inside an open one sends nothing: inside a read
// transaction it reads that one's state, inside a save the save's own rows.
// A read that fails in it leaves the file's save going on; on the server the
// failure has ended the save's transaction, and its commit says so instead of
// the server's silent rollback.
TEST_P(ConnectionTest, AReadNestedInAnOpenTransactionReadsItsStateAndAFailureInItEndsTheSaveOnTheServer)
{
    ConnectionPtr other = env->scratch();
    cn->exec("insert into Item (ItemId) values (1)");
    const auto items = [&] { return cn->value("select count(*) from Item").toInt(); };
    {
        ReadTransaction outer(*cn);
        EXPECT_EQ(items(), 1);
        {
            WriteTransaction tr(*other);
            other->exec("insert into Item (ItemId) values (2)");
            tr.commit();
        }
        ReadTransaction inner(*cn);
        EXPECT_EQ(cn->transactionDepth(), 2);
        EXPECT_EQ(items(), 1);
        inner.commit();
        EXPECT_EQ(items(), 1);
    }
    EXPECT_EQ(items(), 2);
    {
        WriteTransaction save(*cn, "Save item");
        cn->exec("insert into Item (ItemId) values (3)");
        try {
            ReadTransaction read(*cn);
            EXPECT_EQ(items(), 3);
            cn->value("select Nothing from Missing", {}, "Read beside");
            ADD_FAILURE() << "the read did not fail";
        } catch (const DbError& e) {
            EXPECT_EQ(e.step(), "Read beside");
        }
        EXPECT_EQ(cn->transactionDepth(), 1);
        if (files()) {
            cn->exec("insert into Item (ItemId) values (4)");
            save.commit();
        } else {
            try {
                save.commit();
                ADD_FAILURE() << "a failed save was reported as committed";
            } catch (const DbError& e) {
                EXPECT_EQ(e.nativeCode(), "25P02");
            }
        }
    }
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(items(), files() ? 4 : 2);
}

// A save whose statement failed and was caught is not reported committed
// when the server took it back whole.
TEST_P(ConnectionTest, ASaveTheServerEndedWithAFailureIsNotReportedCommitted)
{
    if (files())
        GTEST_SKIP() << "a failed statement leaves the file's transaction as it was";
    {
        WriteTransaction save(*cn, "Save item");
        cn->exec("insert into Item (ItemId) values (1)");
        EXPECT_THROW(cn->exec("insert into Item (ItemId) values (1)"), DbError);
        EXPECT_THROW(save.commit(), DbError);
    }
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(cn->value("select count(*) from Item").toInt(), 0);
    cn->exec("insert into Item (ItemId) values (2)");
    EXPECT_EQ(cn->value("select count(*) from Item").toInt(), 1);
}

// Writes sent ahead in a save are there for its next read and after its
// commit with their values exact, a later one building on an earlier; the
// same statements serve the next save; outside a save that asked for it a
// write ahead runs at once.
TEST_P(ConnectionTest, WritesSentAheadAreSavedWithTheCommitAndSeenByTheSavesOwnReads)
{
    const QString insert = QStringLiteral("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (?, ?, ?)");
    const QString update = QStringLiteral("UPDATE Item SET Amt = Amt + ? WHERE ItemId = ?");
    const auto items = [&] {
        QStringList out;
        QSqlQuery q = cn->exec("SELECT ItemId, coalesce(ItemName, '<null>'), Amt FROM Item ORDER BY ItemId");
        while (q.next())
            out << QStringLiteral("%1|%2|%3")
                       .arg(q.value(0).toString(), q.value(1).toString(),
                            QString::number(q.value(2).toDouble(), 'g', 17));
        return out.join(QLatin1Char(','));
    };
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        const int id = save * 10;
        WriteTransaction t(*cn, "Save item", Connection::Durability::Full, Connection::Plan::Once);
        cn->writeAhead();
        cn->executeAhead(insert, {id + 1, QStringLiteral("it's one"), 0.1}, "Save item");
        cn->executeAhead(insert, {id + 2, QString(), 1e-7}, "Save item");
        cn->executeAhead(update, {0.2, id + 1}, "Save item");
        EXPECT_EQ(cn->value("SELECT count(*) FROM Item WHERE ItemId > ?", {id}).toInt(), 2);
        cn->executeAhead(update, {2.5, id + 2}, "Save item");
        t.commit();
    }
    const QString one = QString::number(0.1 + 0.2, 'g', 17), two = QString::number(1e-7 + 2.5, 'g', 17);
    EXPECT_EQ(items(), QStringLiteral("1|it's one|%1,2|<null>|%2,11|it's one|%1,12|<null>|%2").arg(one, two));
    // The save that asked for it has ended: the next one's writes run at once.
    WriteTransaction t(*cn, "Save item");
    EXPECT_THROW(cn->executeAhead(insert, {1, QStringLiteral("again"), 0}, "Save item"), DbError);
}

// A write ahead the database refuses fails the save where its answer is
// taken (at once on the file): its own step and kind are told, nothing of
// the save stands, and the next save, with the same statements and one
// that had been sent after the refused one, is saved whole.
TEST_P(ConnectionTest, AWriteAheadTheServerRefusesFailsTheSaveWithItsOwnStepAndLeavesNothing)
{
    const QString insert = QStringLiteral("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (?, ?, ?)");
    const QString update = QStringLiteral("UPDATE Item SET ItemName = ? WHERE ItemId = ?");
    enum class Told { ByCommit, ByRead, ByWrite, NotAsked };
    for (const Told told : {Told::ByCommit, Told::ByRead, Told::ByWrite, Told::NotAsked}) {
        SCOPED_TRACE(static_cast<int>(told));
        cn->execute("DELETE FROM Item");
        std::optional<DbError> failed;
        try {
            WriteTransaction t(*cn, "Save item");
            cn->writeAhead();
            cn->executeAhead(insert, {1, QStringLiteral("one"), 1}, "Item one");
            cn->executeAhead(insert, {1, QStringLiteral("again"), 1}, "Item again");
            cn->executeAhead(update, {QStringLiteral("two"), 1}, "Item renamed");
            if (told == Told::ByRead)
                cn->value("SELECT count(*) FROM Item");
            else if (told == Told::ByWrite)
                cn->execute("DELETE FROM Item WHERE ItemId = ?", {5});
            if (told != Told::NotAsked)
                t.commit();
        } catch (const DbError& e) {
            failed = e;
        }
        if (told != Told::NotAsked || files()) {
            ASSERT_TRUE(failed.has_value());
            EXPECT_TRUE(failed->isIntegrity()) << failed->what();
            EXPECT_EQ(failed->step(), QStringLiteral("Item again"));
        } else {
            EXPECT_FALSE(failed.has_value());
        }
        EXPECT_EQ(cn->transactionDepth(), 0);
        EXPECT_EQ(cn->value("SELECT count(*) FROM Item").toInt(), 0);
        WriteTransaction t(*cn, "Save item");
        cn->writeAhead();
        cn->executeAhead(insert, {2, QStringLiteral("two"), 2}, "Item two");
        cn->executeAhead(update, {QStringLiteral("second"), 2}, "Item renamed");
        t.commit();
        EXPECT_EQ(cn->value("SELECT ItemName FROM Item WHERE ItemId = 2").toString(), QStringLiteral("second"));
    }
}

// A write transaction holds the write lock to its end at its commit level: a
// second writer refused the lock after its timeout is told it is busy (on
// the server under its own step) and is left with no transaction open, so
// its next save begins, writes and commits at once.
TEST_P(ConnectionTest, AWriterRefusedTheWriteLockIsLeftWithoutATransaction)
{
    const QString full = fullLevel();
    ConnectionPtr other = env->scratch();
    int id = 0;
    for (const Connection::Durability durability : {Connection::Durability::Full, Connection::Durability::Lazy}) {
        const bool lazy = durability == Connection::Durability::Lazy;
        SCOPED_TRACE(lazy ? "lazy" : "full");
        {
            WriteTransaction tr(*cn, "Save item", durability);
            EXPECT_EQ(cn->transactionDepth(), 1);
            cn->exec("insert into Item (ItemId) values (?)", {++id});
            EXPECT_EQ(commitLevel(), lazy ? lazyLevel() : full);
            try {
                WriteTransaction tr2(*other, "Save other", durability);
                ADD_FAILURE() << "the second writer took the write lock beside the first";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isConcurrency()) << e.what();
                if (!files()) {
                    EXPECT_EQ(e.step(), "Save other");
                }
            }
            EXPECT_EQ(other->transactionDepth(), 0);
            tr.commit();
        }
        EXPECT_EQ(commitLevel(), full);
        EXPECT_EQ(cn->transactionDepth(), 0);
        WriteTransaction tr2(*other, "Save other", durability);
        other->exec("insert into Item (ItemId) values (?)", {++id});
        tr2.commit();
        EXPECT_EQ(cn->value("select count(*) from Item where ItemId = ?", {id}).toInt(), 1);
    }
}

// On the server a write's transaction, begun with its lock or locking
// inside an open one, plans without parallel workers; after it the
// connection's reads have them again.
TEST_P(ConnectionTest, AWritesTransactionPlansWithoutParallelWorkers)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    const auto workers = [&] {
        return cn->value("SELECT current_setting('max_parallel_workers_per_gather')").toString();
    };
    const QString reads = workers();
    ASSERT_NE(reads, "0");
    {
        WriteTransaction tr(*cn, "Save item", Connection::Durability::Full);
        EXPECT_EQ(workers(), "0");
        tr.commit();
    }
    EXPECT_EQ(workers(), reads);
    {
        Transaction outer(*cn);
        EXPECT_EQ(workers(), reads);
        cn->lockForWrite("Save item");
        EXPECT_EQ(workers(), "0");
    }
    EXPECT_EQ(workers(), reads);
}

// The server compiles no plan of the program's reads, however dear a big
// year's estimates make them.
TEST_P(ConnectionTest, TheServerCompilesNoPlans)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    // The server's own default compiles them.
    ASSERT_EQ(cn->value(QStringLiteral("SELECT boot_val FROM pg_settings WHERE name = 'jit'")).toString(), "on");
    EXPECT_EQ(cn->value(QStringLiteral("SELECT current_setting('jit')")).toString(), "off");
    cn->execRaw(QStringLiteral("RESET ALL"));
    EXPECT_EQ(cn->value(QStringLiteral("SELECT current_setting('jit')")).toString(), "off");
}

// A report's long read on the server plans its joins by index and without
// JIT in a transaction of its own: its settings end with it, and inside a
// save's transaction it changes nothing.
TEST_P(ConnectionTest, ALongReadsSettingsEndWithIt)
{
    if (files())
        GTEST_SKIP() << "the server's planner only";
    const auto settings = [&] {
        QStringList out;
        for (const char* name : {"jit", "enable_hashjoin", "enable_mergejoin", "max_parallel_workers_per_gather"})
            out << cn->value(QStringLiteral("SELECT current_setting('%1')").arg(QLatin1String(name))).toString();
        return out;
    };
    const QStringList before = settings();
    ASSERT_EQ(before.mid(1, 2), (QStringList{"on", "on"}));
    ASSERT_NE(before.last(), "0");
    {
        const LongRead read(*cn);
        EXPECT_EQ(cn->transactionDepth(), 1);
        EXPECT_EQ(settings(), (QStringList{"off", "off", "off", before.last()}));
    }
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(settings(), before);
    {
        const LongRead read(*cn, LongRead::Workers::None);
        EXPECT_EQ(settings(), (QStringList{"off", "off", "off", "0"}));
    }
    EXPECT_EQ(settings(), before);
    {
        const LongRead read(*cn, LongRead::Workers::None, LongRead::Joins::InKeyOrder);
        EXPECT_EQ(settings(), (QStringList{"off", "off", "on", "0"}));
    }
    EXPECT_EQ(settings(), before);
    {
        Transaction save(*cn);
        const LongRead read(*cn, LongRead::Workers::None);
        EXPECT_EQ(cn->transactionDepth(), 1);
        EXPECT_EQ(settings(), before);
    }
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(settings(), before);
}

// A long read's statements all see the rows as they stood at its first: a
// report that reads its vouchers and then their lines never meets what
// another workstation saved between them.
TEST_P(ConnectionTest, ALongReadsStatementsSeeOneState)
{
    if (files())
        GTEST_SKIP() << "the file's reader holds its state as it is";
    ConnectionPtr other = env->scratch();
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1)");
    const auto count = [&] { return cn->value(QStringLiteral("SELECT count(*) FROM Item")).toInt(); };
    {
        const LongRead read(*cn, LongRead::Workers::None);
        ASSERT_EQ(count(), 1);
        other->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (2, 'two', 2)");
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(cn->value(QStringLiteral("SELECT sum(Amt) FROM Item")).toDouble(), 1.0);
    }
    EXPECT_EQ(count(), 2);
}

// A read begun with its settings runs them in its own transaction: they hold
// for its statements and are gone after it. Settings that fail throw and
// leave no transaction open: the next statement runs, a begin too.
TEST_P(ConnectionTest, AReadsSettingsHoldInItAloneAndAFailedOneLeavesNoTransaction)
{
    if (files())
        GTEST_SKIP() << "the file takes no settings for a read";
    const auto seqscan = [&] {
        return cn->value(QStringLiteral("SELECT current_setting('enable_seqscan')")).toString();
    };
    ASSERT_EQ(seqscan(), QStringLiteral("on"));
    {
        const LongRead read(*cn, LongRead::Workers::None, LongRead::Joins::ByIndex, LongRead::Lookups::AsPlanned,
                            LongRead::Groups::AsPlanned, LongRead::Order::ByIndex);
        EXPECT_EQ(cn->transactionDepth(), 1);
        EXPECT_EQ(seqscan(), QStringLiteral("off"));
        EXPECT_EQ(cn->value(QStringLiteral("SELECT current_setting('transaction_isolation')")).toString(),
                  QStringLiteral("repeatable read"));
    }
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(seqscan(), QStringLiteral("on"));
    EXPECT_THROW(cn->beginRead(QStringLiteral("select 1 / (select count(*) - count(*) from Item)")), DbError);
    EXPECT_EQ(cn->transactionDepth(), 0);
    EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);
    {
        Transaction t(*cn);
        cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1)");
        t.commit();
    }
    EXPECT_EQ(env->scratch()->value(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);
}

// A long read of one statement outside a transaction takes its settings
// with it for itself alone: they hold while it is planned and run, and the
// session's, its plan mode too, are back after it, after a failing one as
// well, with no transaction left open. Inside a transaction it reads in that
// one's settings and leaves them as they were.
TEST_P(ConnectionTest, AOneStatementLongReadTakesItsSettingsForItselfAlone)
{
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1), (2, 'two', 2)");
    const QString settings = LongRead::Settings();
    if (files()) {
        QSqlQuery& q =
            cn->execKeptLongRead("SELECT ItemName FROM Item WHERE ItemId >= ? ORDER BY ItemId", {2}, {}, settings);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "two");
        EXPECT_FALSE(q.next());
        q.finish();
        return;
    }
    const QStringList names{"enable_hashjoin", "enable_mergejoin", "max_parallel_workers_per_gather", "plan_cache_mode",
                            "transaction_read_only"};
    const auto session = [&] {
        QStringList out;
        for (const QString& name : names)
            out << cn->value(QStringLiteral("SELECT current_setting('%1')").arg(name)).toString();
        return out;
    };
    QStringList shown;
    for (const QString& name : names)
        shown << QStringLiteral("current_setting('%1')").arg(name);
    const QString read = QStringLiteral("SELECT ItemName, ") + shown.join(", ") +
                         QStringLiteral(" FROM Item WHERE ItemId = ? AND 10 / (ItemId - ?) <> 0");
    const auto run = [&](long long id) {
        QStringList out;
        QSqlQuery& q = cn->execKeptLongRead(read, {id, 0}, QStringLiteral("Read long"), settings);
        while (q.next())
            for (int c = 0; c <= names.size(); ++c)
                out << q.value(c).toString();
        q.finish();
        return out;
    };
    const QStringList before = session();
    ASSERT_EQ(before.mid(0, 2), (QStringList{"on", "on"}));
    ASSERT_NE(before[3], "force_generic_plan");
    // Seen from another session: a transaction left open shows as such.
    ConnectionPtr other = env->scratch();
    const QVariant pid = cn->value(QStringLiteral("SELECT pg_backend_pid()"));
    const auto state = [&] {
        return other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid}).toString();
    };
    for (long long id : {1, 2}) {
        EXPECT_EQ(run(id), (QStringList{id == 1 ? "one" : "two", "off", "off", "0", "force_generic_plan", "off"}));
        EXPECT_EQ(cn->transactionDepth(), 0);
        EXPECT_EQ(state(), "idle");
        EXPECT_EQ(session(), before);
    }
    try {
        QSqlQuery& q = cn->execKeptLongRead(read, {1, 1}, QStringLiteral("Read long"), settings);
        q.finish();
        ADD_FAILURE() << "the read did not fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), "22012");
        EXPECT_EQ(e.step(), "Read long");
    }
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(session(), before);
    EXPECT_EQ(run(2).value(0), "two");
    {
        Transaction save(*cn);
        cn->execute("UPDATE Item SET ItemName = 'twice' WHERE ItemId = 2");
        const QStringList in = run(2);
        ASSERT_EQ(in.size(), names.size() + 1);
        EXPECT_EQ(in[0], "twice");
        EXPECT_EQ(in.mid(1, 2), (QStringList{"on", "on"}));
        EXPECT_EQ(cn->transactionDepth(), 1);
        EXPECT_EQ(session().mid(0, 3), before.mid(0, 3));
    }
    EXPECT_EQ(session(), before);
    EXPECT_EQ(run(2).value(0), "two");
}

// A write transaction whose lock and begin wait for its first statement:
// whichever statement that is (a kept read planned once, which takes them
// in its own round trip, a long read, a plain write), it runs under the
// lock, the save commits whole, and a second writer meanwhile is refused.
// On the server a lock refused fails that statement under the lock's step,
// a server process cut before it too; a statement that fails after the
// lock is told under its own step; none leaves a transaction open, and the
// next save on the connection is saved.
TEST_P(ConnectionTest, AWriteLockHeldForTheFirstStatementIsTakenWithIt)
{
    enum class First { KeptRead, LongRead, Write };
    const MessageRecorder rec;
    ConnectionPtr other = env->scratch();
    // Seen from another session: a transaction left open shows as such.
    const auto state = [&] {
        const QVariant pid = cn->value(QStringLiteral("SELECT pg_backend_pid()"));
        return other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid}).toString();
    };
    int id = 0;
    const auto first = [&](First f, long long divisor) {
        const QString read = QStringLiteral("SELECT count(*) FROM Item WHERE ItemId > 10 / ?");
        if (f == First::KeptRead) {
            QSqlQuery& q = cn->execKept(read, {divisor}, "Read items", Connection::Plan::Once);
            q.finish();
        } else if (f == First::LongRead) {
            QSqlQuery& q = cn->execKeptLongRead(read, {divisor}, "Read items", LongRead::Settings());
            q.finish();
        } else {
            cn->execute("INSERT INTO Item (ItemId, Amt) VALUES (?, 10 / ?)", {++id + 100, divisor}, "Read items");
        }
    };
    const auto save = [&](First f) {
        WriteTransaction t(*cn, "Save item", Connection::Durability::Full, Connection::Plan::Once,
                           Connection::Begin::WithFirstRead);
        first(f, 1);
        EXPECT_THROW(WriteTransaction(*other, "Save other"), DbError) << "the lock was not held";
        cn->execute("INSERT INTO Item (ItemId) VALUES (?)", {++id});
        t.commit();
    };
    for (const First f : {First::KeptRead, First::LongRead, First::Write}) {
        SCOPED_TRACE(static_cast<int>(f));
        const int before = cn->value("SELECT count(*) FROM Item").toInt();
        save(f);
        EXPECT_EQ(cn->value("SELECT count(*) FROM Item").toInt(), before + (f == First::Write ? 2 : 1));
        if (files())
            continue;
        // Failing after the lock: its own step, nothing of the save left.
        try {
            WriteTransaction t(*cn, "Save item", Connection::Durability::Lazy, Connection::Plan::AsConnection,
                               Connection::Begin::WithFirstRead);
            first(f, 0);
            ADD_FAILURE() << "the statement did not fail";
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), "22012");
            EXPECT_EQ(e.step(), "Read items");
        }
        EXPECT_EQ(cn->transactionDepth(), 0);
        EXPECT_EQ(state(), "idle");
        // Refused the lock: the lock's step, no transaction.
        {
            WriteTransaction held(*other, "Save other");
            try {
                WriteTransaction t(*cn, "Save item", Connection::Durability::Full, Connection::Plan::Once,
                                   Connection::Begin::WithFirstRead);
                first(f, 1);
                ADD_FAILURE() << "the lock was taken beside another writer's";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isConcurrency()) << e.what();
                EXPECT_EQ(e.step(), "Save item");
            }
            EXPECT_EQ(cn->transactionDepth(), 0);
            EXPECT_EQ(state(), "idle");
            held.rollback();
        }
        save(f);
        // The server process cut before the first statement: told under
        // the lock's step; the connection opens again for the next save.
        const int saved = cn->value("SELECT count(*) FROM Item").toInt();
        const QVariant now = cn->value(QStringLiteral("SELECT pg_backend_pid()"));
        try {
            WriteTransaction t(*cn, "Save item", Connection::Durability::Full, Connection::Plan::Once,
                               Connection::Begin::WithFirstRead);
            ASSERT_TRUE(other->value(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {now}).toBool());
            first(f, 1);
            ADD_FAILURE() << "the statement ran on a cut connection";
        } catch (const DbError& e) {
            EXPECT_EQ(e.step(), "Save item") << e.what();
        }
        EXPECT_EQ(cn->transactionDepth(), 0);
        save(f);
        EXPECT_EQ(cn->value("SELECT count(*) FROM Item").toInt(), saved + (f == First::Write ? 2 : 1));
        EXPECT_EQ(state(), "idle");
    }
}

// Inside a save a kept read sent behind one only sent (its rows taken
// later) goes in the same round trip: both are on their way before the
// first answer comes, and each brings its own rows. A failure anywhere in
// that round trip fails the save whole and says what failed: the lock
// refused, the first read, the read behind (the first read's rows still
// whole), the server process cut. A write sent before the rows of a read
// whose lock was refused is refused too, never committed by itself. None
// leaves a transaction open, and the next save on the connection is saved.
TEST_P(ConnectionTest, AKeptReadSentBehindAnotherInASaveGoesInTheSameRoundTrip)
{
    if (files())
        GTEST_SKIP() << "the server's pipeline only";
    const MessageRecorder rec;
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (1, 'one', 1), (2, 'two', 2)");
    ConnectionPtr other = env->scratch();
    const auto state = [&] {
        const QVariant pid = cn->value(QStringLiteral("SELECT pg_backend_pid()"));
        return other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid}).toString();
    };
    const QString firstSql = QStringLiteral("SELECT ItemName FROM Item WHERE ItemId = 10 / ?");
    const QString behindSql = QStringLiteral("SELECT Amt FROM Item WHERE ItemId = 20 / ?");
    enum class Next { Read, Write };
    enum class Stop { None, Lock, Cut };
    struct Run {
        std::optional<DbError> failed;
        QString name;
        double amt = 0;
        int sentBeforeAnswer = 0;  // syncs sent before the first answer came
        std::optional<DbError> rowsFailed;
    };
    int id = 10;
    const auto save = [&](long long firstBy, long long behindBy, Next next, Stop stop) {
        Run out;
        std::optional<WriteTransaction> held;
        if (stop == Stop::Lock)
            held.emplace(*other, "Save other");
        QTemporaryDir dir;
        FILE* trace = std::fopen(qPrintable(dir.filePath("trace")), "w+");
        EXPECT_NE(trace, nullptr);
        const QVariant pid = cn->value(QStringLiteral("SELECT pg_backend_pid()"));
        try {
            WriteTransaction t(*cn, "Save item", Connection::Durability::Full, Connection::Plan::Once,
                               Connection::Begin::WithFirstRead);
            if (stop == Stop::Cut)
                EXPECT_TRUE(other->value(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
            PQtrace(ServerStatement::handle(*cn), trace);
            PQsetTraceFlags(ServerStatement::handle(*cn), PQTRACE_SUPPRESS_TIMESTAMPS);
            const struct Untraced {
                Connection& cn;
                ~Untraced()
                {
                    if (PGconn* conn = ServerStatement::handle(cn))
                        PQuntrace(conn);
                }
            } untraced{*cn};
            std::unique_ptr<ServerStatement> first = cn->readKeptOnce(firstSql, {firstBy}, "Read first", true);
            try {
                if (next == Next::Read) {
                    QSqlQuery& q = cn->execKept(behindSql, {behindBy}, "Read behind", Connection::Plan::Once);
                    EXPECT_TRUE(q.next());
                    out.amt = q.value(0).toDouble();
                    q.finish();
                } else {
                    cn->execute("INSERT INTO Item (ItemId) VALUES (?)", {++id});
                }
            } catch (const DbError& e) {
                out.failed = e;
            }
            try {
                EXPECT_TRUE(first->next());
                out.name = first->text(0);
                EXPECT_FALSE(first->next());
            } catch (const DbError& e) {
                out.rowsFailed = e;
            }
            if (!out.failed && !out.rowsFailed) {
                cn->execute("INSERT INTO Item (ItemId) VALUES (?)", {++id});
                t.commit();
            }
        } catch (const DbError& e) {
            if (!out.failed)
                out.failed = e;
        }
        std::rewind(trace);
        char line[4096];
        // Direction, length, message; the answers before the save's first
        // message are those of the statement before it.
        bool sending = false;
        while (std::fgets(line, sizeof line, trace)) {
            const QList<QByteArray> f = QByteArray(line).trimmed().split('\t');
            if (f.size() < 3)
                continue;
            sending = sending || f[0] == "F";
            if (sending && f[0] == "B" && f[2].startsWith("ReadyForQuery"))
                break;
            if (f[0] == "F" && f[2] == "Sync")
                ++out.sentBeforeAnswer;
        }
        std::fclose(trace);
        return out;
    };
    // Both statements prepared first: a read is sent only from its second run.
    ASSERT_FALSE(save(10, 10, Next::Read, Stop::None).failed);
    struct Case {
        const char* what;
        long long firstBy, behindBy;
        Next next;
        Stop stop;
        QString code;  // empty: saved
        QString step;
        bool firstRows;  // the first read's rows come even so
    };
    const Case cases[] = {
        {"saved", 10, 10, Next::Read, Stop::None, {}, {}, true},
        {"lock refused", 10, 10, Next::Read, Stop::Lock, "55P03", "Save item", false},
        {"first read fails", 0, 10, Next::Read, Stop::None, "22012", "Read first", false},
        {"read behind fails", 10, 0, Next::Read, Stop::None, "22012", "Read behind", true},
        {"write after a lock refused", 10, 10, Next::Write, Stop::Lock, "25P02", "Begin transaction", false},
        {"cut", 10, 10, Next::Read, Stop::Cut, {}, "Save item", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = cn->value("SELECT count(*) FROM Item").toInt();
        const Run r = save(c.firstBy, c.behindBy, c.next, c.stop);
        if (c.step.isEmpty()) {
            ASSERT_FALSE(r.failed) << r.failed->what();
            EXPECT_EQ(r.name, "one");
            EXPECT_DOUBLE_EQ(r.amt, 2);
            EXPECT_EQ(r.sentBeforeAnswer, 2) << "the read behind waited for the first's answer";
            EXPECT_EQ(cn->value("SELECT count(*) FROM Item").toInt(), before + 1);
        } else {
            ASSERT_TRUE(r.failed) << "the save did not fail";
            EXPECT_EQ(r.failed->step(), c.step) << r.failed->what();
            if (!c.code.isEmpty()) {
                EXPECT_EQ(r.failed->nativeCode(), c.code) << r.failed->what();
            }
            if (c.stop == Stop::Lock) {
                EXPECT_TRUE(r.rowsFailed && r.rowsFailed->isConcurrency());
            }
            EXPECT_EQ(r.name, c.firstRows ? QStringLiteral("one") : QString());
            EXPECT_EQ(cn->transactionDepth(), 0);
            EXPECT_EQ(state(), "idle");
            EXPECT_EQ(cn->value("SELECT count(*) FROM Item").toInt(), before);
        }
        // The next save is saved whole.
        const Run again = save(10, 10, Next::Read, Stop::None);
        EXPECT_FALSE(again.failed) << again.failed->what();
        EXPECT_EQ(again.name, "one");
        EXPECT_EQ(cn->value("SELECT count(*) FROM Item").toInt(), before + (c.step.isEmpty() ? 2 : 1));
    }
}

// A save's highest keys read with one value more: the value comes from the
// same statement with its values bound, the keys as the read alone gives
// them; a table already counted keeps its count, the value is still read;
// a value that cannot be read fails the read with the save's step.
TEST_P(ConnectionTest, TheHighestKeysReadWithOneValueMoreGiveBoth)
{
    cn->execute("INSERT INTO Item (ItemId, ItemName, Amt) VALUES (4, 'it''s', 2.5), (7, 'b', 9)");
    SaveKeys keys(*cn, QStringLiteral("Keys"));
    const QString along = QStringLiteral("SELECT max(Amt) FROM Item WHERE ItemName = ?");
    const QVariant first = keys.readAll({{QStringLiteral("Item"), QStringLiteral("ItemId")}}, along, {"it's"});
    EXPECT_EQ(first.toDouble(), 2.5);
    EXPECT_EQ(keys.take(QStringLiteral("Item"), QStringLiteral("ItemId")), 8);
    const QVariant none = keys.readAll({{QStringLiteral("Item"), QStringLiteral("ItemId")}}, along, {"c"});
    EXPECT_TRUE(none.isValid());
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(keys.readAll({{QStringLiteral("Item"), QStringLiteral("ItemId")}}, along, {"b"}).toDouble(), 9.0);
    EXPECT_EQ(keys.take(QStringLiteral("Item"), QStringLiteral("ItemId")), 9);
    try {
        keys.readAll({}, QStringLiteral("SELECT max(Nothing) FROM Item WHERE ItemName = ?"), {"b"});
        ADD_FAILURE() << "the read did not fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), "Keys");
    }
}

TEST_P(ConnectionTest, StatementOnClosedConnectionFails)
{
    cn->close();
    try {
        cn->exec("select 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotOpen);
    }
}

// A server connection cut while its database lets no one in stays open to
// each next use, which tries again and says why it cannot; closed, it is
// not open.
TEST_P(ConnectionTest, ACutConnectionThatCannotOpenAgainStaysOpenUntilClosed)
{
    if (files())
        GTEST_SKIP() << "an embedded file has no connection to lose";
    const MessageRecorder rec;
    const ServerInfo server = *testServer();
    const ConnectionPtr other = Connection::openPostgres(server, cn->name(), false);
    const QVariant pid = cn->value(QStringLiteral("SELECT pg_backend_pid()"));
    Connection::allowPostgresConnections(server, cn->name(), false);
    const struct Allowed {
        const ServerInfo& server;
        QString name;
        ~Allowed() { Connection::allowPostgresConnections(server, name, true); }
    } allowed{server, cn->name()};
    ASSERT_TRUE(other->value(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
    other->close();
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(cn->value(QStringLiteral("SELECT count(*) FROM Item")), DbError) << i;
        EXPECT_TRUE(cn->isOpen()) << i;
    }
    cn->close();
    EXPECT_FALSE(cn->isOpen());
    try {
        cn->value(QStringLiteral("SELECT count(*) FROM Item"));
        FAIL() << "read on a closed connection";
    } catch (const DbError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("The connection is not open."));
    }
}

// A server that cannot be reached (stopped, or its address wrong) is told
// as such, with what to do, after the driver's own words.
TEST_P(ConnectionTest, AServerOutOfReachIsToldWithWhatToDo)
{
    if (files())
        GTEST_SKIP() << "an embedded file needs no server";
    const QTemporaryDir nowhere;
    ServerInfo server = *testServer();
    server.host = nowhere.path();  // a socket folder no server listens in
    try {
        Connection::openPostgres(server, QStringLiteral("kv_nowhere"), false);
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotOpen);
        EXPECT_EQ(e.advice(), serverProblemText(QStringLiteral("kv_nowhere"), FileProblem::Unreachable));
        EXPECT_TRUE(e.description().endsWith(e.advice())) << e.description().toStdString();
        EXPECT_GT(e.description().size(), e.advice().size() + 10) << e.description().toStdString();
    }
}

INSTANTIATE_BOTH_BACKENDS(ConnectionTest);
