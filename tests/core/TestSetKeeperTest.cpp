// A server database a test connected to goes back into a ready set only
// when the test wrote nothing in it: whatever it wrote (rows, committed or
// rolled back, or the structure alone) makes the next test start from a
// fresh copy instead.
#include "support/TestSupport.h"

#include "core/Connection.h"

#include <QCoreApplication>

namespace {

struct HandBackCase {
    const char* name;
    // Run by a connection of the test's own, closed before the hand-back.
    const char* statements;
    bool goesBack;
};

void PrintTo(const HandBackCase& c, std::ostream* os) { *os << c.name; }

class TestSetKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_SERVER_OR_SKIP(BackEnd::Server);
        server = *testServer();
        admin = Connection::openPostgres(server, QStringLiteral("postgres"), false);
        dropBoth();
        admin->execRaw(QStringLiteral("create database \"%1\" template template0").arg(from));
        run(from, "create table t (v int); insert into t values (1)");
        // Renamed there and back, as the keeper renames a set before it
        // reads the set's counts: the rename waits for the session above to
        // end, which adds its counts as it ends.
        admin->execRaw(QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(from, to));
        admin->execRaw(QStringLiteral("alter database \"%1\" rename to \"%2\"").arg(to, from));
    }
    void TearDown() override
    {
        if (admin)
            dropBoth();
    }
    void dropBoth()
    {
        for (const QString& n : {from, to})
            admin->execRaw(QStringLiteral("drop database if exists \"%1\" with (force)").arg(n));
    }
    void run(const QString& database, const char* statements)
    {
        ConnectionPtr cn = Connection::openPostgres(server, database, false);
        cn->execRaw(QString::fromUtf8(statements));
        cn->close();
    }
    // "oid count" of the database, as a set's file names it.
    QString idAndCount(const QString& database)
    {
        const QStringList lines = databaseIdsAndCounts(*admin, database);
        return lines.size() == 1 ? lines.first().section(QLatin1Char(' '), 1) : QString();
    }
    bool exists(const QString& database)
    {
        return admin->exists(QStringLiteral("select 1 from pg_database where datname = ?"), {database});
    }

    ServerInfo server;
    ConnectionPtr admin;
    const QString from = QStringLiteral("hb%1_from").arg(QCoreApplication::applicationPid());
    const QString to = QStringLiteral("hb%1_to").arg(QCoreApplication::applicationPid());
};

class TestSetKeeperCaseTest : public TestSetKeeperTest, public ::testing::WithParamInterface<HandBackCase> {};

TEST_P(TestSetKeeperCaseTest, AConnectedDatabaseGoesBackOnlyUnwritten)
{
    const HandBackCase& c = GetParam();
    const QString before = idAndCount(from);
    ASSERT_FALSE(before.isEmpty());
    run(from, c.statements);
    EXPECT_EQ(handBackDatabase(*admin, from, before, true, to), c.goesBack);
    EXPECT_FALSE(exists(from));
    ASSERT_EQ(exists(to), c.goesBack);
    if (!c.goesBack)
        return;
    // The same database, as it was.
    EXPECT_EQ(idAndCount(to), before);
    ConnectionPtr cn = Connection::openPostgres(server, to, false);
    EXPECT_EQ(queryRows(*cn, QStringLiteral("select v from t")), QStringList{QStringLiteral("1")});
    cn->close();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestSetKeeperCaseTest,
    ::testing::Values(HandBackCase{"Read", "select count(*) from t", true},
                      HandBackCase{"UpdateOfNoRow", "update t set v = 2 where v = 5", true},
                      HandBackCase{"Insert", "insert into t values (2)", false},
                      HandBackCase{"Update", "update t set v = 2", false},
                      HandBackCase{"Delete", "delete from t", false},
                      HandBackCase{"RolledBack", "begin; insert into t values (2); rollback", false},
                      HandBackCase{"Truncate", "truncate t", false},
                      HandBackCase{"Index", "create index t_v on t (v)", false},
                      HandBackCase{"TableMadeAndDropped", "create table u (v int); drop table u", false},
                      HandBackCase{"Analyze", "analyze t", false}),
    [](const ::testing::TestParamInfo<HandBackCase>& info) { return std::string(info.param.name); });

// A database dropped and made anew under its name is not the one copied:
// it stays where it is, for its test's drop.
TEST_F(TestSetKeeperTest, ADatabaseMadeAnewStaysForItsDrop)
{
    const QString before = idAndCount(from);
    admin->execRaw(QStringLiteral("drop database \"%1\"").arg(from));
    admin->execRaw(QStringLiteral("create database \"%1\" template template0").arg(from));
    EXPECT_FALSE(handBackDatabase(*admin, from, before, false, to));
    EXPECT_TRUE(exists(from));
    EXPECT_FALSE(exists(to));
}

// One no process of the test connected to goes back as it is.
TEST_F(TestSetKeeperTest, AnUnconnectedDatabaseGoesBack)
{
    const QString before = idAndCount(from);
    EXPECT_TRUE(handBackDatabase(*admin, from, before, false, to));
    EXPECT_FALSE(exists(from));
    EXPECT_TRUE(exists(to));
}

}  // namespace
