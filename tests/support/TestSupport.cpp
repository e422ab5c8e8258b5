#include "support/TestSupport.h"

#include "support/ProcessWire.h"
#include "support/ServerUse.h"

#include "core/Databases.h"
#include "core/Workbook.h"

#include <QAbstractButton>
#include <QAtomicInt>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>
#include <QTime>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

QString golden(const QString& areaAndName)
{
    // The one place that knows where the sources are: other files compile with
    // relative paths so that every clone shares the compiler cache.
    const QString root = QStringLiteral(KV_TEST_SOURCE_DIR);
    const int slash = areaAndName.indexOf(QLatin1Char('/'));
    QFile f(QDir(root).filePath(areaAndName.left(slash) + QStringLiteral("/golden/") + areaAndName.mid(slash + 1)));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden file ") + f.fileName();
    return QString::fromUtf8(f.readAll());
}

QString testDataPath(const QString& areaAndName)
{
    const int slash = areaAndName.indexOf(QLatin1Char('/'));
    return QDir(QStringLiteral(KV_TEST_SOURCE_DIR))
        .filePath(areaAndName.left(slash) + QStringLiteral("/data/") + areaAndName.mid(slash + 1));
}

QString writeSheet(const QString& path, int firstRow, const QList<QStringList>& rows)
{
    Workbook::Template t;
    if (!t.open(testDataPath(QStringLiteral("core/lines.xlsx"))) || !t.selectSheet(1))
        return t.error();
    int n = firstRow;
    for (const QStringList& r : rows) {
        for (int c = 0; c < r.size(); ++c)
            t.setText(Workbook::ColumnName(c) + QString::number(n), r[c]);
        ++n;
    }
    return t.saveAs(path) ? QString() : t.error();
}

void pressAlt(QWidget* w, Qt::Key key)
{
    QTest::keyClick(w, key, Qt::AltModifier);
    QWidget* top = w->window();
    const QList<QAbstractButton*> buttons = top->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (!b->isDown())
            continue;
        const QPointer<QAbstractButton> pressed(b);
        if (!QTest::qWaitFor([pressed] { return !pressed || !pressed->isDown(); }))
            ADD_FAILURE() << "the button pressed by Alt was never clicked";
        // The click's own work (a dialog closing, a file written) runs in
        // the same event; let what it posted be delivered too.
        QCoreApplication::processEvents();
        return;
    }
}

int serverSessionsSettledAt(const ServerInfo& server, const QString& database, int n)
{
    int now = Connection::postgresSessions(server, database);
    for (int i = 0; i < 200 && now != n; ++i) {
        QThread::msleep(10);
        now = Connection::postgresSessions(server, database);
    }
    return now;
}

void refuseDeletes(Connection& cn, const QString& table, const QString& trigger, const QString& message)
{
    if (!cn.isServer()) {
        cn.execRaw(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                       .arg(trigger, table, message));
        return;
    }
    cn.execRaw(QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
                   .arg(trigger, message));
    cn.execRaw(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW EXECUTE FUNCTION %1_fn()")
                   .arg(trigger, table));
}

void allowDeletes(Connection& cn, const QString& table, const QString& trigger)
{
    if (!cn.isServer()) {
        cn.execRaw(QStringLiteral("DROP TRIGGER %1").arg(trigger));
        return;
    }
    cn.execRaw(QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table));
    cn.execRaw(QStringLiteral("DROP FUNCTION %1_fn()").arg(trigger));
}

QString refusedDeleteText(const Connection& cn, const QString& trigger, const QString& message)
{
    if (!cn.isServer())
        return QStringLiteral("1811 %1 Unable to fetch row").arg(message);
    return QStringLiteral("0 ERROR:  %1\nCONTEXT:  PL/pgSQL function %2_fn() line 1 at RAISE\n(P0001) QPSQL: Unable "
                          "to create query")
        .arg(message, trigger.toLower());
}

// Tables, columns, indexes and every row, in a stable order.
QStringList queryRows(Connection& cn, const QString& sql, bool trimmed)
{
    QStringList out;
    QSqlQuery q = cn.exec(sql);
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i) {
            const QString v = q.value(i).typeId() == QMetaType::Double ? QString::number(q.value(i).toDouble(), 'f', 2)
                                                                       : q.value(i).toString();
            r << (trimmed ? v.trimmed() : v);
        }
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

QStringList dumpDatabase(Connection& cn)
{
    QStringList out;
    QStringList tables;
    if (cn.isServer()) {
        QSqlQuery q = cn.exec("select table_name from information_schema.tables where table_schema = current_schema() "
                              "order by table_name");
        while (q.next())
            tables << q.value(0).toString();
        QSqlQuery ix = cn.exec("select indexname, indexdef from pg_indexes where schemaname = current_schema() "
                               "order by indexname");
        while (ix.next())
            out << "index " + ix.value(1).toString();
    } else {
        QSqlQuery q = cn.exec("select name from sqlite_master where type = 'table' order by name");
        while (q.next())
            tables << q.value(0).toString();
        QSqlQuery ix = cn.exec("select name, sql from sqlite_master where type = 'index' order by name");
        while (ix.next())
            out << "index " + ix.value(0).toString() + " " + ix.value(1).toString();
    }
    for (const QString& t : tables) {
        const QStringList cols = cn.columnNames(t);
        out << "table " + t + "(" + cols.join(',') + ")";
        QSqlQuery rows = cn.exec("select * from " + t);
        QStringList lines;
        while (rows.next()) {
            QStringList vals;
            for (int i = 0; i < rows.record().count(); ++i)
                vals << (rows.isNull(i) ? QString("NULL") : rows.value(i).toString());
            lines << vals.join('|');
        }
        lines.sort();
        for (const QString& l : lines)
            out << "  " + l;
    }
    return out;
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

struct ModalScript::Filter : QObject {
    struct Entry {
        QString name;
        Steps steps;
    };
    std::vector<Entry> entries;

    static void run(const QPointer<QDialog>& dlg, const Steps& steps)
    {
        QApplication::setActiveWindow(dlg);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg)) << dlg->objectName().toStdString();
        if (dlg)
            steps(*dlg);
        if (dlg && dlg->isVisible())
            dlg->reject();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || e->spontaneous())
            return false;
        auto* dlg = qobject_cast<QDialog*>(o);
        if (!dlg || !dlg->isWindow() || !dlg->isModal())
            return false;
        const auto it = std::find_if(entries.begin(), entries.end(), [dlg](const Entry& en) {
            return en.name.isEmpty() || en.name == dlg->objectName();
        });
        if (it == entries.end())
            return false;
        const Steps steps = it->steps;
        entries.erase(it);
        // exec() shows the dialog and then starts its loop. This event comes
        // before the dialog's own show handling, so the steps are queued
        // behind what that queues (the first field taking the focus).
        const QPointer<QDialog> guard(dlg);
        QMetaObject::invokeMethod(
            dlg,
            [guard, steps] {
                QMetaObject::invokeMethod(
                    guard, [guard, steps] { run(guard, steps); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return false;
    }
};

ModalScript::ModalScript() : m_filter(std::make_unique<Filter>()) { qApp->installEventFilter(m_filter.get()); }

ModalScript::~ModalScript()
{
    qApp->removeEventFilter(m_filter.get());
    for (const Filter::Entry& en : m_filter->entries)
        ADD_FAILURE() << "the dialog " << (en.name.isEmpty() ? "scripted" : en.name.toStdString()) << " never opened";
}

void ModalScript::next(const QString& objectName, Steps steps)
{
    m_filter->entries.push_back({objectName, std::move(steps)});
}

namespace {
QAtomicInt g_envCounter{0};

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Seconds of the day this process started: with its id, names no later
// process takes while this one's databases are still being dropped.
int processStart()
{
    static const int start = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    return start;
}

// One connection to the server's own database for the whole test program:
// each connection starts a server process, which cost more than most tests'
// own work. It stays open until the program ends.
Connection& serverAdmin(const ServerInfo& server)
{
    static ConnectionPtr* admin = nullptr;
    if (!admin || !(*admin)->isOpen())
        admin = new ConnectionPtr(Connection::openPostgres(server, QStringLiteral("postgres"), false));
    return **admin;
}

QString dropStatement(const QString& name)
{
    return QStringLiteral("drop database if exists %1 with (force)").arg(quoted(name));
}

// Runs a psql script in a process of its own, which this test does not
// wait for: each drop or copy of a database waits for a checkpoint of the
// server. Spawned without copying this process's memory, as a fork would;
// the script goes in through a pipe. False when there is no psql to run it.
bool runInBackground(const ServerInfo& server, const QByteArray& script, const QStringList& variables)
{
    static const QByteArray psql = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("psql")));
    static std::vector<pid_t> started;
    if (psql.isEmpty())
        return false;
    std::erase_if(started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    QList<QByteArray> args{psql, "-X",
                           "-q", "-w",
                           "-v", "ON_ERROR_STOP=1",
                           "-h", QFile::encodeName(server.host),
                           "-p", QByteArray::number(server.port),
                           "-U", server.user.toUtf8(),
                           "-d", "postgres"};
    for (const QString& v : variables)
        args << "-v" << v.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The whole script goes into the pipe before psql starts (it is far
    // smaller than a pipe holds), so no write meets a psql that has ended.
    int pipeFds[2];
    if (script.size() > 32768 || pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const bool written = write(pipeFds[1], script.constData(), static_cast<size_t>(script.size())) == script.size();
    close(pipeFds[1]);
    if (!written) {
        close(pipeFds[0]);
        return false;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeFds[0], 0);
    for (int fd : {1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, psql.constData(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(pipeFds[0]);
    if (rc != 0)
        return false;
    started.push_back(pid);
    return true;
}

QStringList databasesLike(Connection& admin, const QString& prefix)
{
    // Not "like": the underscores of the prefixes would match any letter.
    QSqlQuery q = admin.exec(QStringLiteral("select datname from pg_database where starts_with(datname, ?)"), {prefix});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

const QString kTemplatePrefix = QStringLiteral("kvtpl_");
// The names of the template databases after their prefix, in the order a
// set is copied.
QStringList g_templateNames;
// Environments whose databases came from the templates, by the prefix they
// took, with the prefix they were made with: each leaves a ready set behind
// for a later test.
QHash<QString, QString> g_fromTemplate;

// Sets of ready copies of the templates, named after the template folder so
// that a run with other templates on the same server never takes them.
QString poolPrefix()
{
    return QStringLiteral("p%1_").arg(qHash(qEnvironmentVariable("KV_TEST_TEMPLATE_DIR")) & 0xffffff, 6, 16,
                                      QLatin1Char('0'));
}

// A ready set is complete when its file is in this folder (the script that
// copies it writes the file last). A test takes a set by removing its file,
// which only one test can do, and keeps the set's names: taking a set needs
// no connection of its own to the server, which cost more than the take.
QString readySetFolder() { return qEnvironmentVariable("KV_TEST_TEMPLATE_DIR") + QStringLiteral("/server.sets"); }

QStringList readySets() { return QDir(readySetFolder()).entryList(QDir::Files); }

// The object id of each of a set's databases and its count of rows
// written ("oid count"), by its name after the set's prefix, as the keeper
// made them: a database handed back must still be the one copied (not
// dropped, renamed or made anew meanwhile), and one a test connected to
// must have had no row written since.
using SetOids = QHash<QString, QString>;
QHash<QString, SetOids> g_setOids;

QString takeReadySet()
{
    const QDir sets(readySetFolder());
    for (const QString& set : readySets()) {
        QFile f(sets.filePath(set));
        const QByteArray oids = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        if (!f.remove())
            continue;
        SetOids& into = g_setOids[set];
        for (const QString& line : QString::fromUtf8(oids).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            into.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1, 2));
        return set;
    }
    return {};
}

// The script lines that copy the templates for the next test to take,
// after this test's end. About 8 sets at most (85 MB each) wait: they stay
// on the server until it stops.
QByteArray makeReadySet(const QString& prefix)
{
    if (readySets().size() >= 8)
        return {};
    QByteArray script;
    const QString set = poolPrefix() + prefix;
    for (const QString& n : g_templateNames)
        script += QStringLiteral("create database %1 template %2 strategy file_copy;\n")
                      .arg(quoted(set + n), quoted(kTemplatePrefix + n))
                      .toUtf8();
    script += "\\o '" + QFile::encodeName(QDir(readySetFolder()).filePath(set)) + "'\n\\o\n";
    return script;
}

// One process per test run keeps the ready sets and drops what the tests
// leave: before it, each server test started a psql of its own for that,
// which cost a process start and a server process, each more than the
// drops and copies themselves. A test asks for its drop by a file in
// server.drops (written under a hidden name, then renamed), naming the
// prefixes of its databases one a line.
QString dropFolder() { return qEnvironmentVariable("KV_TEST_TEMPLATE_DIR") + QStringLiteral("/server.drops"); }
QString keeperLockPath() { return qEnvironmentVariable("KV_TEST_TEMPLATE_DIR") + QStringLiteral("/server.keeper"); }

// Starts the keeper unless one runs: this program again, in a session of
// its own (so that nothing waits for it as it outlives this test), its
// output thrown away.
bool ensureKeeper()
{
    QLockFile probe(keeperLockPath());
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    probe.unlock();
    // Its own path as its name, which the lock file records and checks.
    static const QByteArray exe = QFile::encodeName(QCoreApplication::applicationFilePath());
    return spawnInOwnSession(exe.constData(), "KV_TEST_SET_KEEPER=1");
}

}  // namespace

// Rows inserted, updated and deleted in a database (its catalogue's too,
// so a change of structure counts), whether they were committed or not: a
// database whose count has not moved holds what it held. Final when no
// session is connected to it (a session adds its counts as it ends).
const char* const kRowsWritten = "coalesce((select tup_inserted + tup_updated + tup_deleted from pg_stat_database s "
                                 "where s.datid = d.oid), 0)";

QStringList databaseIdsAndCounts(Connection& admin, const QString& prefix)
{
    QStringList out;
    QSqlQuery q = admin.exec(
        QStringLiteral("select datname || ' ' || oid || ' ' || %1 from pg_database d where starts_with(datname, ?)")
            .arg(QLatin1String(kRowsWritten)),
        {prefix});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool handBackDatabase(Connection& admin, const QString& from, const QString& idAndCount, bool connected,
                      const QString& to)
{
    const QString oid = idAndCount.section(QLatin1Char(' '), 0, 0);
    if (admin.value(QStringLiteral("select oid::text from pg_database where datname = ?"), {from}).toString() != oid)
        return false;
    try {
        // Renamed first: a database still in use is refused, and none can
        // connect by the new name, so its count is final after.
        admin.execRaw(QStringLiteral("alter database %1 rename to %2").arg(quoted(from), quoted(to)),
                      QStringLiteral("Hand back database"));
    } catch (const DbError&) {
        return false;  // in use after all: its test's drop takes it
    }
    if (!connected || admin.value(QStringLiteral("select %1::text from pg_database d where d.oid = ?::oid and "
                                                 "datallowconn and current_setting('track_counts')::bool")
                                      .arg(QLatin1String(kRowsWritten)),
                                  {oid})
                              .toString() == idAndCount.section(QLatin1Char(' '), 1, 1))
        return true;
    // Written in, or its count unread: it goes.
    admin.execRaw(dropStatement(to), QStringLiteral("Drop database"));
    return false;
}

namespace {

// Makes the set's file, naming the object id of each of its databases and
// its rows written so far, so that a test can take the set; false when it
// cannot be written.
bool publishSet(Connection& admin, const QString& set)
{
    QByteArray oids;
    for (const QString& line : databaseIdsAndCounts(admin, set))
        oids += line.mid(set.size()).toUtf8() + '\n';
    const QDir sets(readySetFolder());
    QFile f(sets.filePath(QLatin1Char('.') + set));
    if (!f.open(QIODevice::WriteOnly) || f.write(oids) != oids.size())
        return false;
    f.close();
    return QFile::rename(f.fileName(), sets.filePath(set));
}

// Hands this test's databases to the keeper to drop, but for those it
// hands back (lines "=name database oid count" for those unused, "~..."
// for those its processes connected to, which go back only when no row was
// written in them; the name after the set's prefix); false when no keeper
// could be started.
bool askKeeperToDrop(const QStringList& prefixes, const QStringList& handed)
{
    // The keeper needs the templates made (it copies them); a run whose
    // tests made none drops as before.
    if (!QFileInfo::exists(qEnvironmentVariable("KV_TEST_TEMPLATE_DIR") + QStringLiteral("/server/.ready")) ||
        !ensureKeeper())
        return false;
    const QDir folder(dropFolder());
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    const QString name = prefixes.first();
    QFile f(folder.filePath(QLatin1Char('.') + name));
    if (!f.open(QIODevice::WriteOnly) || f.write((prefixes + handed).join(QLatin1Char('\n')).toUtf8()) < 0)
        return false;
    f.close();
    return QFile::rename(f.fileName(), folder.filePath(name));
}
}  // namespace

int runSetKeeper(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<ServerInfo> server = testServer();
    const QString root = qEnvironmentVariable("KV_TEST_TEMPLATE_DIR");
    if (!server || root.isEmpty())
        return 1;
    QLockFile lock(keeperLockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 0;
    {
        QFile mark(QDir(root).filePath(QStringLiteral("server/.ready")));
        if (!mark.open(QIODevice::ReadOnly))
            return 1;
        g_templateNames = QString::fromUtf8(mark.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QDir().mkpath(dropFolder());
    QDir().mkpath(readySetFolder());
    // Connections side by side: each copy and drop waits for a checkpoint,
    // which the server makes once for all that wait together (with three,
    // most tests of a busy run found no set ready).
    constexpr int kWorkers = 8;
    constexpr int kReadySets = 8;
    // Sets copied from the templates only while fewer than this wait: the
    // others come from what the tests hand back unused, which a set copied
    // ahead of them would leave no room for.
    constexpr int kCopiedSets = 4;
    std::atomic<bool> stop{false};
    std::atomic<int> making{0};
    std::atomic<int> setCounter{0};
    std::atomic<qint64> lastWork{QDateTime::currentMSecsSinceEpoch()};
    auto work = [&] {
        try {
            ConnectionPtr admin = Connection::openPostgres(*server, QStringLiteral("postgres"), false);
            const QDir drops(dropFolder());
            while (!stop) {
                // Gone with the run that made it (any of its folders removed),
                // or idle: else it would copy sets no test can take, forever.
                if (!QFileInfo::exists(root) || !QFileInfo::exists(readySetFolder()) ||
                    !QFileInfo::exists(dropFolder()) || QDateTime::currentMSecsSinceEpoch() - lastWork > 60000) {
                    stop = true;
                    break;
                }
                bool worked = false;
                // A new set from the databases a test handed back unchanged
                // (renamed, which costs the server next to nothing) and
                // copies of the others; the rest of the test's go.
                auto makeSet = [&](const QHash<QString, QString>& handed) {
                    const QString set =
                        poolPrefix() +
                        QStringLiteral("k%1_%2_").arg(QCoreApplication::applicationPid()).arg(setCounter.fetch_add(1));
                    for (const QString& n : g_templateNames) {
                        const QString back = handed.value(n);
                        if (!back.isEmpty() && handBackDatabase(*admin, back.section(QLatin1Char(' '), 1, 1),
                                                                back.section(QLatin1Char(' '), 2, 3),
                                                                back.startsWith(QLatin1Char('~')), set + n))
                            continue;
                        admin->execRaw(QStringLiteral("create database %1 template %2 strategy file_copy")
                                           .arg(quoted(set + n), quoted(kTemplatePrefix + n)),
                                       QStringLiteral("Copy template database"));
                    }
                    if (!publishSet(*admin, set))
                        stop = true;
                };
                for (const QString& request : drops.entryList(QDir::Files)) {
                    // Renamed to a hidden name: only one worker takes it.
                    const QString taken = drops.filePath(QStringLiteral(".taken-") + request);
                    if (!QFile::rename(drops.filePath(request), taken))
                        continue;
                    QFile f(taken);
                    QStringList prefixes;
                    if (f.open(QIODevice::ReadOnly))
                        prefixes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                    f.close();
                    // Handed back: a new set of them while fewer than the
                    // sets kept wait (renamed, they cost less than copies).
                    // By name: the mark, then the database, its id and count.
                    const auto handedBack = [](const QString& line) {
                        return line.startsWith(QLatin1Char('=')) || line.startsWith(QLatin1Char('~'));
                    };
                    QHash<QString, QString> handed;
                    for (const QString& line : prefixes)
                        if (handedBack(line))
                            handed.insert(line.mid(1).section(QLatin1Char(' '), 0, 0),
                                          line.left(1) + QLatin1Char(' ') + line.mid(1).section(QLatin1Char(' '), 1));
                    prefixes.removeIf(handedBack);
                    if (!handed.isEmpty()) {
                        if (readySets().size() + making.fetch_add(1) < kReadySets)
                            makeSet(handed);
                        making.fetch_sub(1);
                    }
                    for (const QString& prefix : prefixes)
                        for (const QString& n : databasesLike(*admin, prefix))
                            admin->execRaw(dropStatement(n), QStringLiteral("Drop database"));
                    f.remove();
                    worked = true;
                    break;
                }
                if (!worked) {
                    if (readySets().size() + making.fetch_add(1) < kCopiedSets) {
                        makeSet({});
                        worked = true;
                    }
                    making.fetch_sub(1);
                }
                if (worked)
                    lastWork = QDateTime::currentMSecsSinceEpoch();
                else
                    QThread::msleep(100);
            }
        } catch (const std::exception&) {
            // The server has gone (the run ended): nothing is left to keep.
            stop = true;
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.emplace_back(work);
    for (std::thread& t : workers)
        t.join();
    return 0;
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
            st.server.catalogPrefix = QStringLiteral("t%1_%2_%3_")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(processStart())
                                          .arg(g_envCounter.fetchAndAddRelaxed(1));
        }
    }
}

TestEnv::~TestEnv()
{
    st.closeAll();
    if (st.backEnd() != BackEnd::Server || st.server.host.isEmpty())
        return;
    // Drop every database this environment made, and make a ready set for a
    // later test, while the next tests run: by the keeper, or else by a psql
    // of this test's own.
    try {
        const auto made = g_fromTemplate.constFind(st.server.catalogPrefix);
        const bool fromTemplate = made != g_fromTemplate.cend();
        const QString own = fromTemplate ? made.value() : st.server.catalogPrefix;
        g_fromTemplate.remove(st.server.catalogPrefix);
        // The databases of a ready set go back: those no process of this
        // test connected to as they are, the others when no row was
        // written in them.
        QStringList handed;
        const SetOids oids = g_setOids.take(st.server.catalogPrefix);
        const QDir used(serverUseFolder());
        for (auto it = oids.cbegin(); it != oids.cend(); ++it) {
            const QString name = st.server.catalogPrefix + it.key();
            const bool connected = QFile::remove(used.filePath(name));
            handed << QLatin1Char(connected ? '~' : '=') + QStringLiteral("%1 %2 %3").arg(it.key(), name, it.value());
        }
        if (askKeeperToDrop(fromTemplate ? QStringList{st.server.catalogPrefix, own}
                                         : QStringList{st.server.catalogPrefix},
                            handed))
            return;
        QByteArray script = "select format('drop database if exists %I with (force)', datname) from pg_database "
                            "where starts_with(datname, :'taken') or starts_with(datname, :'own') \\gexec\n";
        if (fromTemplate)
            script += makeReadySet(own);
        if (!runInBackground(st.server, script,
                             {QStringLiteral("taken=") + st.server.catalogPrefix, QStringLiteral("own=") + own})) {
            Connection& admin = serverAdmin(st.server);
            for (const QString& n : databasesLike(admin, st.server.catalogPrefix))
                admin.execRaw(dropStatement(n), QStringLiteral("Drop database"));
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cleanup of test databases failed: " << e.what();
    }
}

namespace {

// The first start makes the year that holds today; tests want fixed dates.
// Written only when they differ, so that a test that writes nothing else in
// the system database hands it back unchanged. The company's and the
// year's ids.
std::pair<int, int> setFirstYearDates(AppState& st, const QDate& frDate, const QDate& toDate)
{
    const int newId = st.gcnSys->value(QStringLiteral("SELECT min(NewId) FROM NewMst")).toInt();
    const int oldId =
        st.gcnSys->value(QStringLiteral("SELECT min(OldId) FROM OldMst WHERE NewId = ?"), {newId}).toInt();
    QSqlQuery q = st.gcnSys->exec(QStringLiteral("SELECT OldFrDt, OldToDt FROM OldMst WHERE OldId = ?"), {oldId});
    if (q.next() && q.value(0).toDate() == frDate && q.value(1).toDate() == toDate)
        return {newId, oldId};
    q.finish();
    st.gcnSys->exec(QStringLiteral("UPDATE OldMst SET OldFrDt = ?, OldToDt = ? WHERE OldId = ?"),
                    {frDate, toDate, oldId});
    return {newId, oldId};
}

// Makes a fresh installation once per test run (in KV_TEST_TEMPLATE_DIR, which
// scripts/test sets) and copies it into the environment: making every
// database anew took most of each test's time, on the server above all.
// False when no template folder is set; the caller then installs directly.
bool restoreTemplate(AppState& st)
{
    const QString root = qEnvironmentVariable("KV_TEST_TEMPLATE_DIR");
    if (root.isEmpty())
        return false;
    const bool server = st.backEnd() == BackEnd::Server;
    const QString folder = QDir(root).filePath(server ? QStringLiteral("server") : QStringLiteral("files"));
    const QString& tplPrefix = kTemplatePrefix;
    {
        // The first test to come makes it; the others wait for it here.
        QDir().mkpath(folder);
        QLockFile lock(folder + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.lock())
            return false;
        const QString ready = QDir(folder).filePath(QStringLiteral(".ready"));
        if (!QFileInfo::exists(ready)) {
            AppState t;
            t.gintBackEnd = st.gintBackEnd;
            t.dataFolder = folder;
            t.installFolder = st.installFolder;
            t.server = st.server;
            t.server.catalogPrefix = tplPrefix;
            Databases::ensureInstallation(t);
            // The dates installCompany gives by default.
            setFirstYearDates(t, QDate(2026, 4, 1), QDate(2027, 3, 31));
            t.closeAll();
            // A copy takes along the cache file of the system catalogue that
            // the first connection after a change of structure writes: made
            // here once, instead of by every test in each of its databases.
            QStringList names;
            if (server) {
                for (const QString& n : databasesLike(serverAdmin(t.server), tplPrefix)) {
                    Connection::openPostgres(t.server, n, false)->close();
                    names << n.mid(tplPrefix.size());
                }
                names.sort();
                QDir().mkpath(readySetFolder());
            }
            // The template databases' names, for the tests that copy them.
            QFile mark(ready);
            if (!mark.open(QIODevice::WriteOnly) || mark.write(names.join(QLatin1Char('\n')).toUtf8()) < 0)
                return false;
        }
        if (server && g_templateNames.isEmpty()) {
            QFile mark(ready);
            if (mark.open(QIODevice::ReadOnly))
                g_templateNames = QString::fromUtf8(mark.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    }
    QDir().mkpath(st.dataFolder);
    const QDir from(folder);
    for (const QString& f : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(f), QDir(st.dataFolder).filePath(f)))
            throw std::runtime_error("copy of the template installation failed: " + f.toStdString());
    if (server) {
        const QString own = st.server.catalogPrefix;
        const QString set = takeReadySet();
        if (!set.isEmpty())
            st.server.catalogPrefix = set;
        else {
            // None ready: the keeper (started now when none runs) makes
            // them for the later tests.
            ensureKeeper();
            for (const QString& n : g_templateNames)
                serverAdmin(st.server).execRaw(QStringLiteral("create database %1 template %2 strategy file_copy")
                                                   .arg(quoted(own + n), quoted(tplPrefix + n)),
                                               QStringLiteral("Copy template database"));
        }
        g_fromTemplate.insert(st.server.catalogPrefix, own);
    }
    return true;
}

}  // namespace

void TestEnv::installCompany(const QDate& frDate, const QDate& toDate)
{
    // A fresh copy of the templates: each server database connects at the
    // test's first use of it (its structure checked then), since starting
    // a server process per database cost most of a simple test's time. Every
    // database is there for the tests that walk them all.
    std::optional<Databases::ConnectOnFirstUse> onFirstUse;
    if (restoreTemplate(st)) {
        onFirstUse.emplace();
        Databases::openShared(st);
    } else
        Databases::ensureInstallation(st);
    if (!st.gcnSys->exists(QStringLiteral("SELECT 1 FROM NewMst")))
        Databases::createCompany(st, QStringLiteral("Test Pharma"), frDate, toDate);
    const auto [newId, oldId] = setFirstYearDates(st, frDate, toDate);
    Databases::openCompany(st, newId, oldId);
}

ConnectionPtr TestEnv::scratch(const QString& fileName) { return Databases::open(st, fileName, true); }

void BackEndTest::SetUp()
{
    REQUIRE_SERVER_OR_SKIP(GetParam());
    env = std::make_unique<TestEnv>(GetParam());
}

void BackEndTest::TearDown() { env.reset(); }

void CompanyTest::SetUp()
{
    BackEndTest::SetUp();
    if (IsSkipped())
        return;
    env->installCompany();
}
