// Fixtures shared by every test program: a temporary installation on either
// back end, and a recorder that keeps message boxes and answers questions.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"

#include <QTemporaryDir>

class QDialog;
class QWidget;
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// The throwaway server the test command starts; nullopt when none runs.
std::optional<ServerInfo> testServer();
// Skips the test when no server runs; fails instead under CI.
#define REQUIRE_SERVER_OR_SKIP(backEnd)                                                                                \
    do {                                                                                                               \
        if ((backEnd) == BackEnd::Server && !testServer()) {                                                           \
            if (!qgetenv("CI").isEmpty())                                                                              \
                FAIL() << "No PostgreSQL test server (KV_TEST_PGHOST) under CI";                                       \
            GTEST_SKIP() << "No PostgreSQL test server; run scripts/test";                                             \
        }                                                                                                              \
    } while (0)

// A golden file of the tests, "area/name" under tests/<area>/golden/; a text
// saying it is missing when it cannot be read, so the comparison fails.
QString golden(const QString& areaAndName);
// Path of an input file of the tests, "area/name" under tests/<area>/data/.
QString testDataPath(const QString& areaAndName);

// A workbook for the imports at path: the rows' texts from column A on, the
// first at worksheet row firstRow, in a copy of core/lines.xlsx (whose own
// rows are above row 11). Empty when it was written, else why not.
QString writeSheet(const QString& path, int firstRow, const QList<QStringList>& rows);

// Presses Alt+key on the widget and waits until the button the mnemonic
// pressed has been clicked (a mnemonic clicks after a short animation).
void pressAlt(QWidget* w, Qt::Key key);

// Tables, columns, indexes and every row of a database, in a stable order:
// two dumps are equal when a run changed nothing.
QStringList dumpDatabase(Connection& cn);
// The rows of a query, each as its values joined by "|", amounts with two
// decimals; texts trimmed when asked.
QStringList queryRows(Connection& cn, const QString& sql, bool trimmed = false);

std::string backEndName(const ::testing::TestParamInfo<BackEnd>& info);

// Makes every delete from the table fail with the message (a trigger named
// trigger) until allowDeletes drops it, on either back end.
void refuseDeletes(Connection& cn, const QString& table, const QString& trigger, const QString& message);
void allowDeletes(Connection& cn, const QString& table, const QString& trigger);
// What a step's box says after its label for such a refused delete.
QString refusedDeleteText(const Connection& cn, const QString& trigger, const QString& message);

// The sessions connected to a server database once they are n (a session's
// end reaches the server's list a moment after it closes), or as many as
// there are after two seconds.
int serverSessionsSettledAt(const ServerInfo& server, const QString& database, int n);

// Keeps every box shown; answers questions from a script (default: the box's default).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<Msg::Box> boxes;
    std::deque<Msg::Button> answers;
    QStringList texts() const;
    void clear() { boxes.clear(); }

private:
    Msg::Handler m_previous;
};

// Drives the modal dialogs the code under test opens with exec(), without
// timers or polling: the test says up front what it does to the dialog of an
// objectName, and those steps run as soon as the dialog's own event loop
// starts, with the dialog shown and active. A dialog the steps leave open is
// rejected, so nothing is left waiting; a scripted dialog that never opened
// fails the test when the script ends.
//     ModalScript dialogs;
//     dialogs.next(QStringLiteral("frmSrchAct"), [](QDialog& d) { ... });
//     QTest::keyClick(win, Qt::Key_F9);  // opens the dialog; returns once it closed
class ModalScript {
public:
    using Steps = std::function<void(QDialog&)>;
    ModalScript();
    ~ModalScript();
    // The next modal dialog of that objectName (empty: any modal dialog);
    // several scripted for one name run in the order given.
    void next(const QString& objectName, Steps steps);

private:
    struct Filter;
    std::unique_ptr<Filter> m_filter;
};

// A fresh data folder and application state on one back end. On the server
// back end each environment gets its own catalogue prefix and drops its
// databases when it ends.
class TestEnv {
public:
    explicit TestEnv(BackEnd backEnd = BackEnd::Files);
    ~TestEnv();
    AppState st;
    QTemporaryDir dir;
    // Makes the shared databases and one company with a year, and opens them.
    void installCompany(const QDate& frDate = QDate(2026, 4, 1), const QDate& toDate = QDate(2027, 3, 31));
    // A connection to a scratch database of this environment.
    ConnectionPtr scratch(const QString& fileName = QStringLiteral("Scratch.sdb"));

private:
    QStringList m_createdCatalogs;
};

// The test set keeper's bookkeeping of the server databases a test hands
// back. Each database under the prefix as "name oid count", its count the
// rows written in it so far.
QStringList databaseIdsAndCounts(Connection& admin, const QString& prefix);
// Renames the database from to to when it is still the one of idAndCount
// ("oid count") and, when a test connected to it, no row was written in it
// since (a written one is dropped): true when it went back.
bool handBackDatabase(Connection& admin, const QString& from, const QString& idAndCount, bool connected,
                      const QString& to);

// Test suites parameterised over both back ends.
class BackEndTest : public ::testing::TestWithParam<BackEnd> {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TestEnv> env;
    MessageRecorder rec;
};

// A suite on both back ends over a scratch database holding one table, made
// by the suite's own statement.
class ScratchTableTest : public BackEndTest {
protected:
    explicit ScratchTableTest(const char* createTable) : m_createTable(createTable) {}
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = env->scratch();
        cn->execRaw(m_createTable);
    }
    ConnectionPtr cn;

private:
    const char* m_createTable;
};

// A suite on both back ends with one company and its year installed and open:
// the set-up most tests start from.
class CompanyTest : public BackEndTest {
protected:
    void SetUp() override;
    AppState& st() { return env->st; }
    Connection& mst() { return *env->st.gcnMst; }
    Connection& yr() { return *env->st.gcnYear; }
    Connection& set() { return *env->st.gcnSet; }
    Connection& datSet() { return *env->st.gcnDatSet; }
    Connection& datWk() { return *env->st.gcnDatWk; }
};

#define INSTANTIATE_BOTH_BACKENDS(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Both, Suite, ::testing::Values(BackEnd::Files, BackEnd::Server), backEndName)
// A suite whose tests touch no database (neither its set-up beyond the
// installed company nor its tests run a statement): it runs once, on the
// embedded back end, instead of paying the server's set-up for nothing.
#define INSTANTIATE_ONCE(Suite) INSTANTIATE_TEST_SUITE_P(Once, Suite, ::testing::Values(BackEnd::Files), backEndName)
