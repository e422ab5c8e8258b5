// Registration of locations on the location server (the test server), the
// copy of the other locations back, and stamping the location number.
#include "masters/LocationRegistry.h"
#include "core/Schema.h"
#include "core/ui/KeyFilter.h"
#include "masters/OwnLocation.h"
#include "masters/ui/frmLocAdd.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"
#include "MastersTexts.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Tests how branches of a company get their numbers from a central PostgreSQL server and how the
// number then reaches their own tables. CentralServer provides a private set of databases there,
// and two installations, a() and b(), play the branches. RegisterLocation sends the own row (LocPk
// 1), takes a number or keeps the one it has, copies the company's other locations back and stamps
// the number on local rows. Failures must stop it before anything changes. The stamping tests at
// the end call StampLocation alone and need no location server.
QAtomicInt g_centralCounter{0};

const QString CustNo = QStringLiteral("C100");

// The customer's side of the location server: its own catalogue prefix, so
// runs and tests never meet, and its databases dropped at the end.
class CentralServer {
public:
    CentralServer()
    {
        // Needs a configured test server; the fixture skips before it makes this object if there
        // is none.
        server = *testServer();
        // Process id and counter keep parallel runs and successive tests apart: process 4321 gets
        // t4321_loc0_ first and t4321_loc1_ next.
        server.catalogPrefix = QStringLiteral("t%1_loc%2_")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(g_centralCounter.fetchAndAddRelaxed(1));
        locationDb = server.catalogPrefix + "LOCDB";
    }
    ~CentralServer()
    {
        // An exception leaving a destructor would end the whole test program, so a failed cleanup
        // is reported as a test failure instead.
        try {
            ServerInfo admin = server;
            // PostgreSQL does not drop a database from a session connected to it, so the names are
            // collected from the postgres database and dropped afterwards.
            ConnectionPtr cn = Connection::openPostgres(admin, "postgres", false);
            QSqlQuery q =
                cn->exec("select datname from pg_database where datname like ?", {server.catalogPrefix + '%'});
            QStringList names;
            while (q.next())
                names << q.value(0).toString();
            cn->close();
            for (const QString& n : names)
                Connection::dropPostgresDatabase(server, n);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cleanup of central databases failed: " << e.what();
        }
    }
    // Lists the customer in the central catalogue (made as the program makes it).
    void listCustomer(const QString& custNo)
    {
        ConnectionPtr cn = Connection::openPostgres(server, server.catalogPrefix + "WKVSYSDB", true);
        // The catalogue is new and has no tables yet; NewMst has to exist before the customer can
        // be inserted.
        Schema::update(*cn, Schema::definition("central"), Schema::Context());
        // Only the name of the location database is written here. The database itself comes with
        // the first registration, so the failure test can check that it was never made.
        cn->execute("INSERT INTO NewMst (NewCustNo, NewServer, NewPort, NewDB, "
                    "NewDBUser) VALUES (?, ?, ?, ?, ?)",
                    {custNo, server.host, server.port, locationDb, server.user});
    }
    // Opens without creating, so it works only after a registration has made the database.
    ConnectionPtr locations() { return Connection::openPostgres(server, locationDb, false); }
    ServerInfo server;
    QString locationDb;
};

// Points an installation at the location server through KViDatDet.MDB.
void setRegistration(AppState& st, const ServerInfo& s, const QString& custNo)
{
    // The customer number is written in two places, here and in KVESSet below, and registration
    // needs them to agree. One failure case breaks just this.
    st.gcnSys->execute("UPDATE NewMst SET NewCustNo = ? WHERE NewId = ?", {custNo, st.gintNewId});
    ConnectionPtr reg = Connection::openSqlite(QDir(st.dataFolder).filePath("KViDatDet.MDB"), false);
    // Makes the call repeatable: the row has the fixed key 1, and the failure cases set the
    // registration a second time.
    reg->execute("DELETE FROM KVESSet");
    reg->execute("INSERT INTO KVESSet (KVESSetId, KVESCustNo, KVESToServer, "
                 "KVESToUser, KVESToPort, KVESCatPrefix) "
                 "VALUES (1, ?, ?, ?, ?, ?)",
                 {custNo, s.host, s.user, s.port, s.catalogPrefix});
}

void saveOwn(AppState& st, const QString& code, const QString& name, const QString& add1 = {})
{
    OwnLocation::Location l;
    l.LocCode = code;
    l.LocName = name;
    l.LocAdd1 = add1;
    l.LocCityId = 3;
    OwnLocation::Save(*st.gcnMst, st.gintNewId, l);
}

// The own location is always the row with LocPk 1. Copies of other branches get higher keys,
// whatever their LocId.
int ownLocId(AppState& st) { return st.gcnMst->value("SELECT LocId FROM LocMst WHERE LocPk = 1").toInt(); }

class LocationRegistryTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        REQUIRE_SERVER_OR_SKIP(BackEnd::Server);  // the location server is always a server
        // Needed before the installations are pointed at it, since setRegistration copies its
        // address and prefix.
        central = std::make_unique<CentralServer>();
        other = std::make_unique<TestEnv>(GetParam());
        other->installCompany();
        setRegistration(env->st, central->server, CustNo);
        setRegistration(other->st, central->server, CustNo);
        central->listCustomer(CustNo);
    }
    void TearDown() override
    {
        // Both installations are closed before the central server goes, because a database with
        // open connections cannot be dropped.
        other.reset();
        CompanyTest::TearDown();
        central.reset();
    }
    AppState& a() { return env->st; }
    AppState& b() { return other->st; }
    std::unique_ptr<TestEnv> other;  // a second branch of the same company
    std::unique_ptr<CentralServer> central;
};

TEST_P(LocationRegistryTest, BranchesRegisterOnceAndSeeEachOther)
{
    saveOwn(a(), "HO", "Head Office", "12 MG Road");
    // The second argument is the number the branch holds so far, 0 for none.
    auto r = LocationRegistry::RegisterLocation(a(), 0);
    EXPECT_EQ(rec.texts(), QStringList{Shown::LocationRegistry::MsgRegistered});
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    EXPECT_EQ(r.outcome, LocationRegistry::Outcome::Registered);
    EXPECT_EQ(r.locId, 1);
    EXPECT_EQ(a().gintLocId, 1);
    EXPECT_EQ(ownLocId(a()), 1);
    {
        ConnectionPtr cn = central->locations();
        QSqlQuery q = cn->exec("SELECT LocPk, LocId, NewId, LocCode, LocName, "
                               "LocAdd1, LocCityId FROM LocMst");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toInt(), a().gintNewId);
        EXPECT_EQ(q.value(3).toString(), "HO");
        EXPECT_EQ(q.value(5).toString(), "12 MG Road");
        EXPECT_EQ(q.value(6).toInt(), 3);
        EXPECT_FALSE(q.next());
        // A location of another company of the customer, with the same number.
        TestLocation(*cn).pk(2).locId(1).newId(a().gintNewId + 1).code("ZZ").name("Elsewhere").insert();
    }

    // The second branch gets the company's next number and a copy of the first.
    saveOwn(b(), "BR", "Nashik Branch", "Old Agra Road");
    rec.clear();
    r = LocationRegistry::RegisterLocation(b(), 0);
    EXPECT_EQ(rec.texts(), QStringList{Shown::LocationRegistry::MsgRegistered});
    EXPECT_EQ(r.locId, 2);
    EXPECT_EQ(b().gintLocId, 2);
    // The key is 3 although the number is 2: keys 1 and 2 are taken, the latter by the other
    // company's row, while LocId counts within the company.
    EXPECT_EQ(central->locations()->value("SELECT LocPk FROM LocMst WHERE LocId = 2").toInt(), 3);
    {
        QSqlQuery q = b().gcnMst->exec("SELECT LocPk, LocId, NewId, LocCode, LocName, "
                                       "LocAdd1, LocAdd2, LocRmk, LocCityId "
                                       "FROM LocMst WHERE LocPk <> 1 ORDER BY LocPk");
        ASSERT_TRUE(q.next());
        // The copy takes the next local key after the own row and keeps the number 1 it has on the
        // server.
        EXPECT_EQ(q.value(0).toInt(), 2);
        EXPECT_EQ(q.value(1).toInt(), 1);
        EXPECT_EQ(q.value(2).toInt(), b().gintNewId);
        // Every text of a new copy ends in one blank.
        EXPECT_EQ(q.value(3).toString(), "HO ");
        EXPECT_EQ(q.value(4).toString(), "Head Office ");
        EXPECT_EQ(q.value(5).toString(), "12 MG Road ");
        // The second address line was never filled, so the added blank is all it holds.
        EXPECT_EQ(q.value(6).toString(), " ");
        EXPECT_EQ(q.value(7).toString(), " ");
        EXPECT_EQ(q.value(8).toInt(), 3);
        EXPECT_FALSE(q.next()) << "only the company's other location is copied";
    }

    // Again on the first: the details are sent, no number changes, the
    // second comes back; the other company's location is untouched.
    saveOwn(a(), "HO", "Head Office", "14 MG Road");
    rec.clear();
    r = LocationRegistry::RegisterLocation(a(), 1);
    EXPECT_EQ(rec.texts(), QStringList{Shown::LocationRegistry::MsgUpdated});
    EXPECT_EQ(r.outcome, LocationRegistry::Outcome::Updated);
    EXPECT_EQ(r.locId, 1);
    EXPECT_EQ(ownLocId(a()), 1);
    {
        ConnectionPtr cn = central->locations();
        EXPECT_EQ(cn->value("SELECT count(*) FROM LocMst").toInt(), 3);
        // The company has to be named too, since the other company's row also has LocId 1.
        EXPECT_EQ(cn->value("SELECT LocAdd1 FROM LocMst WHERE LocId = 1 AND NewId = ?", {a().gintNewId}).toString(),
                  "14 MG Road");
        EXPECT_EQ(cn->value("SELECT LocName FROM LocMst WHERE LocPk = 2").toString(), "Elsewhere");
    }
    EXPECT_EQ(a().gcnMst->value("SELECT LocName FROM LocMst WHERE LocId = 2").toString(), "Nashik Branch ");

    // An updated copy: code and name as sent, the other texts with one blank;
    // it keeps its local key.
    saveOwn(b(), "BR2", "Nashik Road Branch", "New Agra Road");
    // A change travels in two steps: this call sends it to the server, and the other branch sees
    // it only when it registers again itself.
    LocationRegistry::RegisterLocation(b(), 2);
    rec.clear();
    LocationRegistry::RegisterLocation(a(), 1);
    EXPECT_EQ(rec.texts(), QStringList{Shown::LocationRegistry::MsgUpdated});
    QSqlQuery q = a().gcnMst->exec("SELECT LocPk, LocCode, LocName, LocAdd1 FROM LocMst WHERE LocId = 2");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), "BR2");
    EXPECT_EQ(q.value(2).toString(), "Nashik Road Branch");
    EXPECT_EQ(q.value(3).toString(), "New Agra Road ");
    EXPECT_FALSE(q.next());
    // The own row and one copy: a repeated registration updates the copy and adds none.
    EXPECT_EQ(a().gcnMst->value("SELECT count(*) FROM LocMst").toInt(), 2);
}

TEST_P(LocationRegistryTest, NumberTheServerNoLongerHoldsIsRegisteredAnew)
{
    saveOwn(a(), "HO", "Head Office");
    saveOwn(b(), "BR", "Branch");
    LocationRegistry::RegisterLocation(a(), 0);
    LocationRegistry::RegisterLocation(b(), 0);
    // The first branch still believes it is number 1, but the server no longer knows that number.
    central->locations()->execute("DELETE FROM LocMst WHERE LocId = 1");
    rec.clear();
    const auto r = LocationRegistry::RegisterLocation(a(), 1);
    EXPECT_EQ(rec.texts(), QStringList{Shown::LocationRegistry::MsgRegistered});
    // The second branch still holds 2, so the next number is 3; the freed 1 is not given out
    // again.
    EXPECT_EQ(r.locId, 3);
    EXPECT_EQ(ownLocId(a()), 3);
    EXPECT_EQ(a().gintLocId, 3);
}

TEST_P(LocationRegistryTest, RegisterButtonRegistersAndStamps)
{
    saveOwn(a(), "HO", "Head Office");
    KeyFilter::install();
    frmLocAdd w(a());
    w.show();
    EXPECT_EQ(w.lblInfo->text(), "Not registered.");
    w.cmdReg->click();
    EXPECT_EQ(rec.texts(), QStringList{Shown::LocationRegistry::MsgRegistered});
    EXPECT_EQ(w.registeredNo(), 1);
    EXPECT_EQ(w.lblInfo->text(),
              "Not registered.");  // the label keeps what it showed
    // The reserved rows of the masters came with no location; now they carry it.
    EXPECT_EQ(a().gcnMst
                  ->value("SELECT count(*) FROM ActGrpMst WHERE LocId IS NULL OR "
                          "LocId <> 1")
                  .toInt(),
              0);
    // Without this the count of 0 above would also hold for an empty table.
    EXPECT_GT(a().gcnMst->value("SELECT count(*) FROM ActGrpMst").toInt(), 0);
}

TEST_P(LocationRegistryTest, FailuresChangeNothingLocally)
{
    // Each case starts from an installation that could register, and setup then breaks one thing
    // in it. With exact false only the start of the message is compared, as the rest depends on
    // the error.
    struct Case {
        const char* what;
        std::function<void(AppState&, CentralServer&, const QString& dir)> setup;
        QString message;  // exact, or the heading the box starts with
        bool exact;
    };
    const Case cases[] = {
        {"no own row", [](AppState& st, CentralServer&, const QString&) { st.gcnMst->execute("DELETE FROM LocMst"); },
         Shown::LocationRegistry::MsgNoOwnRow, true},
        {"no registration row",
         [](AppState& st, CentralServer&, const QString&) {
             // Changes the number on this side only. KVESSet still has C100, so no registration
             // row fits.
             st.gcnSys->execute("UPDATE NewMst SET NewCustNo = 'C555' WHERE NewId = ?", {st.gintNewId});
         },
         Shown::LocationRegistry::FailHeading, false},
        {"server down",
         [](AppState& st, CentralServer& c, const QString& dir) {
             ServerInfo s = c.server;
             // libpq takes a host that begins with a slash as a folder of sockets. This one does
             // not exist, so connecting fails without a name lookup or a long wait.
             s.host = dir + "/no-server-here";
             setRegistration(st, s, CustNo);
         },
         Shown::LocationRegistry::FailHeading, false},
        {"login refused",
         [](AppState& st, CentralServer& c, const QString&) {
             ServerInfo s = c.server;
             // The server answers here but turns the login down, a different way to fail from not
             // reaching it.
             s.user = "no_such_login";
             setRegistration(st, s, CustNo);
         },
         Shown::LocationRegistry::FailHeading, false},
        {"customer not in the central catalogue",
         [](AppState& st, CentralServer& c, const QString&) { setRegistration(st, c.server, "C999"); },
         Shown::LocationRegistry::MsgNoDatabase, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh installation for each case, so the damage done by one cannot be the reason
        // another stops.
        TestEnv e(GetParam());
        e.installCompany();
        setRegistration(e.st, central->server, CustNo);
        saveOwn(e.st, "HO", "Head Office");
        c.setup(e.st, *central, e.dir.path());
        // Taken after setup, so the case that deletes the own row compares empty with empty and
        // not with what it removed itself.
        const QStringList before = [&] {
            QStringList rows;
            QSqlQuery q = e.st.gcnMst->exec("SELECT LocPk, LocId, LocName FROM LocMst ORDER BY LocPk");
            while (q.next())
                rows << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
            return rows;
        }();
        rec.clear();
        const auto r = LocationRegistry::RegisterLocation(e.st, 0);
        EXPECT_EQ(r.outcome, LocationRegistry::Outcome::Stopped);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
        if (c.exact)
            EXPECT_EQ(rec.boxes[0].text, c.message);
        else
            EXPECT_TRUE(rec.boxes[0].text.startsWith(c.message)) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(rec.boxes[0].title, "Information message");
        EXPECT_EQ(e.st.gintLocId, 1);
        QStringList after;
        QSqlQuery q = e.st.gcnMst->exec("SELECT LocPk, LocId, LocName FROM LocMst ORDER BY LocPk");
        while (q.next())
            after << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
        EXPECT_EQ(after, before);
        // Not stamped either.
        EXPECT_GT(e.st.gcnMst->value("SELECT count(*) FROM ActGrpMst WHERE LocId = 0").toInt(), 0);
    }
    // Nothing reached the location server.
    EXPECT_FALSE(Connection::postgresDatabaseExists(central->server, central->locationDb));
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(LocationRegistryTest);

// Stamping needs no location server.
namespace {

class LocationStampTest : public CompanyTest {};

// One row with no location in a table (key values 9001).
void addUnstampedRow(Connection& cn, const Schema::Definition& def, const QString& table, const QVariant& locId)
{
    // The key columns come from the schema, so the helper fits tables with one key column or
    // several; each gets 9001.
    const Schema::Table* t = def.table(table);
    ASSERT_NE(t, nullptr) << table.toStdString();
    QStringList cols = t->key;
    QVariantList values;
    for (int i = 0; i < cols.size(); ++i)
        values << 9001;
    cols << "LocId";
    values << locId;
    insertRow(cn, table, cols, values);
}

TEST_P(LocationStampTest, RowsWithoutANumberGetTheOwnNumberInEveryNamedTable)
{
    // The three forms of no number: null, zero and negative.
    const QVariant empties[] = {QVariant(), 0, -3};
    int n = 0;
    const auto add = [&](Connection& cn, const char* kind, const QStringList& tables) {
        for (const QString& t : tables) {
            // The counter runs on over both databases, so the tables take turns: the first gets
            // null, the second 0, the third -3, the fourth null again.
            addUnstampedRow(cn, Schema::definition(kind), t, empties[n++ % 3]);
        }
    };
    add(*st().gcnMst, "masters", LocationRegistry::MasterTables());
    add(*st().gcnYear, "year", LocationRegistry::YearTables());
    // A row that has a number keeps it.
    st().gcnMst->execute("UPDATE ActMst SET LocId = 7 WHERE ActId = 1");
    // StampLocation takes the number from here, not from LocMst.
    st().gintLocId = 5;
    LocationRegistry::StampLocation(st());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    for (const auto& [cn, tables] : {std::pair{st().gcnMst, LocationRegistry::MasterTables()},
                                     std::pair{st().gcnYear, LocationRegistry::YearTables()}}) {
        for (const QString& t : tables) {
            SCOPED_TRACE(t.toStdString());
            EXPECT_EQ(
                cn->value(QStringLiteral("SELECT count(*) FROM %1 WHERE LocId IS NULL OR LocId <= 0").arg(t)).toInt(),
                0);
            // Makes sure the added row was stamped and not merely removed, which would satisfy the
            // check above as well.
            EXPECT_GE(cn->value(QStringLiteral("SELECT count(*) FROM %1 WHERE LocId = 5").arg(t)).toInt(), 1);
        }
    }
    EXPECT_EQ(st().gcnMst->value("SELECT LocId FROM ActMst WHERE ActId = 1").toInt(), 7);
}

TEST_P(LocationStampTest, AFailingTableIsShownAndTheNextOneIsStamped)
{
    // Makes the update of one table fail for certain. The error has to be shown once and must not
    // end the run.
    st().gcnMst->execRaw("DROP TABLE PrdSetMst");
    st().gintLocId = 4;
    LocationRegistry::StampLocation(st());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Updating) ")) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    EXPECT_EQ(st().gcnMst->value("SELECT count(*) FROM UnitMst WHERE LocId <> 4").toInt(), 0);
    // Proves that the table has rows, so the 0 above is not the count of an empty table.
    EXPECT_GT(st().gcnMst->value("SELECT count(*) FROM UnitMst").toInt(), 0);
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(LocationStampTest);
