#include "support/TestSupport.h"

#include "core/Databases.h"

#include <QAtomicInt>
#include <QCoreApplication>

std::optional<ServerInfo> testServer()
{
    const QString host = qEnvironmentVariable("KV_TEST_PGHOST");
    if (host.isEmpty())
        return std::nullopt;
    ServerInfo s;
    s.host = host;
    s.port = qEnvironmentVariableIntValue("KV_TEST_PGPORT") > 0 ? qEnvironmentVariableIntValue("KV_TEST_PGPORT") : 5432;
    s.user = qEnvironmentVariable("KV_TEST_PGUSER", QStringLiteral("postgres"));
    s.lockTimeoutMs = 500;
    return s;
}

std::string backEndName(const ::testing::TestParamInfo<BackEnd>& info)
{
    return info.param == BackEnd::Server ? "Postgres" : "Sqlite";
}

MessageRecorder::MessageRecorder()
{
    m_previous = Msg::setHandler([this](const Msg::Box& b) {
        boxes.push_back(b);
        if (!answers.empty()) {
            const Msg::Button a = answers.front();
            answers.pop_front();
            return a;
        }
        return b.defaultButton;
    });
}

MessageRecorder::~MessageRecorder() { Msg::setHandler(std::move(m_previous)); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Msg::Box& b : boxes)
        out << b.text;
    return out;
}

namespace {
QAtomicInt g_envCounter{0};
}

TestEnv::TestEnv(BackEnd backEnd)
{
    Connection::setDefaultBusyTimeoutMs(500);
    st.gintBackEnd = static_cast<int>(backEnd);
    st.dataFolder = dir.path();
    st.installFolder = QCoreApplication::applicationDirPath();
    if (backEnd == BackEnd::Server) {
        if (auto s = testServer()) {
            st.server = *s;
            st.server.catalogPrefix = QStringLiteral("t%1_%2_")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(g_envCounter.fetchAndAddRelaxed(1));
        }
    }
}

TestEnv::~TestEnv()
{
    st.closeAll();
    if (st.backEnd() != BackEnd::Server || st.server.host.isEmpty())
        return;
    // Drop every database this environment made.
    try {
        ConnectionPtr admin = Connection::openPostgres(st.server, QStringLiteral("postgres"), false);
        QSqlQuery q = admin->exec(QStringLiteral("select datname from pg_database where datname like ?"),
                                  {st.server.catalogPrefix + '%'});
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        admin->close();
        for (const QString& n : names)
            Connection::dropPostgresDatabase(st.server, n);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cleanup of test databases failed: " << e.what();
    }
}

void TestEnv::installCompany(const QDate& frDate, const QDate& toDate)
{
    Databases::ensureInstallation(st);
    if (!st.gcnSys->exists(QStringLiteral("SELECT 1 FROM NewMst")))
        Databases::createCompany(st, QStringLiteral("Test Pharma"), frDate, toDate);
    const int newId = st.gcnSys->value(QStringLiteral("SELECT min(NewId) FROM NewMst")).toInt();
    const int oldId =
        st.gcnSys->value(QStringLiteral("SELECT min(OldId) FROM OldMst WHERE NewId = ?"), {newId}).toInt();
    // The first start makes the year that holds today; tests want fixed dates.
    st.gcnSys->exec(QStringLiteral("UPDATE OldMst SET OldFrDt = ?, OldToDt = ? WHERE OldId = ?"),
                    {frDate, toDate, oldId});
    Databases::openCompany(st, newId, oldId);
}

ConnectionPtr TestEnv::scratch(const QString& fileName) { return Databases::open(st, fileName, true); }

void BackEndTest::SetUp()
{
    REQUIRE_SERVER_OR_SKIP(GetParam());
    env = std::make_unique<TestEnv>(GetParam());
}

void BackEndTest::TearDown() { env.reset(); }
