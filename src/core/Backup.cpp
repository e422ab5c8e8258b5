#include "core/Backup.h"

#include "core/Databases.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <filesystem>

namespace Backup {

QString FolderName(const QDate& date)
{
    return QStringLiteral("AutoBack-") + QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yyyy"));
}

QStringList DatabaseFiles(const QString& dataFolder)
{
    QStringList out;
    const QDir dir(dataFolder);
    const QFileInfoList all = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : all) {
        const QString suffix = f.suffix().toLower();
        if (suffix != QLatin1String("mdb") && suffix != QLatin1String("sdb"))
            continue;
        out << f.fileName();
    }
    return out;
}

QStringList ServerDatabases(AppState& st)
{
    QStringList files{Databases::SysDb,    Databases::DatSetDb,  Databases::DatWkDb,
                      Databases::StkLogDb, Databases::ChangesDb, Databases::CntDb};
    QSqlQuery q =
        st.gcnSys->exec(QStringLiteral("SELECT NewId FROM NewMst ORDER BY NewId"), {}, QStringLiteral("Backup"));
    QList<int> companies;
    while (q.next())
        companies << q.value(0).toInt();
    for (int id : companies)
        files << Databases::masterDb(id) << Databases::settingsDb(id) << Databases::formatDb(id)
              << Databases::usersDb(id);
    QSqlQuery y = st.gcnSys->exec(QStringLiteral("SELECT NewId, OldId, DbName FROM OldMst ORDER BY OldId"), {},
                                  QStringLiteral("Backup"));
    while (y.next()) {
        const QString name = y.value(2).toString().trimmed();
        files << (name.isEmpty() ? Databases::yearDb(y.value(0).toInt(), y.value(1).toInt()) : name);
    }
    QStringList out;
    for (const QString& f : files) {
        const QString db = Databases::catalogName(st.server, f);
        if (!out.contains(db) && Connection::postgresDatabaseExists(st.server, db))
            out << db;
    }
    return out;
}

namespace {

QString problemPhrase(const DbError& e)
{
    switch (e.problem().value_or(FileProblem::Unreadable)) {
    case FileProblem::Missing: return QStringLiteral("the file is missing");
    case FileProblem::Empty: return QStringLiteral("the file is empty (0 bytes)");
    case FileProblem::Damaged: return QStringLiteral("the file is damaged");
    case FileProblem::ReadOnly: return QStringLiteral("the file is read-only");
    case FileProblem::Locked: return QStringLiteral("the file is locked by another program");
    case FileProblem::Unreachable: return QStringLiteral("the file cannot be opened");
    case FileProblem::DiskFault: return QStringLiteral("the disk could not be read or written");
    case FileProblem::DiskFull: return QStringLiteral("the disk is full");
    case FileProblem::Unreadable: break;
    }
    return e.problem() ? QStringLiteral("the file cannot be read")
                       : QStringLiteral("the file cannot be copied (%1)").arg(e.description());
}

// Moves a finished copy over the earlier one in one step.
bool replaceWith(const QString& part, const QString& to, QString& why)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    if (ec) {
        why = QStringLiteral("the copy cannot be put in place (%1)").arg(QString::fromLocal8Bit(ec.message()));
        return false;
    }
    return true;
}

QString keptNote(bool kept)
{
    return kept ? QStringLiteral(", so it was not copied; the earlier copy in this folder was kept")
                : QStringLiteral(", so it was not copied");
}

}  // namespace

namespace {

// A snapshot of an open database through SQLite, holding what the log has and
// no half-written page, put in place of an earlier copy only when complete.
QString snapshotInto(Connection& cn, const QString& to)
{
    const bool kept = QFileInfo::exists(to);
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    QString why;
    try {
        cn.exec(QStringLiteral("VACUUM INTO ?"), {part}, QStringLiteral("Backup"));
    } catch (const DbError& e) {
        why = problemPhrase(e);
    }
    if (why.isEmpty()) {
        // A damaged page can come through the copy unnoticed: the copy is
        // read whole before it takes the earlier one's place.
        try {
            Connection::openSqliteChecked(part, false)->close();
        } catch (const DbError& e) {
            why = problemPhrase(e);
        }
    }
    if (why.isEmpty()) {
        // A log left beside an earlier copy does not belong to this one: it
        // goes before the copy takes the file's place, or SQLite would read
        // it into the copy.
        QFile::remove(to + QStringLiteral("-wal"));
        QFile::remove(to + QStringLiteral("-shm"));
        if (replaceWith(part, to, why))
            return {};
    }
    QFile::remove(part);
    return why + keptNote(kept);
}

// Files of the data folder held alone by the restore, by file name.
using Held = QHash<QString, ConnectionPtr>;

// skip: files of the data folder the restore has only just made.
Result copyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases, const Held& held,
                const QStringList& skip = {});

}  // namespace

QString CopyDatabase(const QString& from, const QString& to)
{
    ConnectionPtr cn;
    try {
        cn = Connection::openSqliteChecked(from, false);
    } catch (const DbError& e) {
        return problemPhrase(e) + keptNote(QFileInfo::exists(to));
    }
    return snapshotInto(*cn, to);
}

Result TakeBackup(const AppState& st, const QStringList& serverDatabases, const QDate& date)
{
    return CopyInto(st, QDir(st.dataFolder).filePath(FolderName(date)), serverDatabases);
}

QString SafetyFolderName(const QDate& date) { return QStringLiteral("New") + FolderName(date); }

QStringList ServerDumps(const AppState& st, const QString& from)
{
    QStringList out;
    if (st.backEnd() != BackEnd::Server)
        return out;
    // Only this installation's catalogues, by names that need no quoting.
    const QString prefix = st.server.catalogPrefix + QLatin1Char('P');
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    for (const QString& f : QDir(from).entryList({QStringLiteral("*.dump")}, QDir::Files, QDir::Name)) {
        const QString db = f.chopped(5);
        if (db.startsWith(prefix) && db.size() > prefix.size() && plain.match(db).hasMatch())
            out << db;
    }
    return out;
}

QStringList HeldOpen(const AppState& st, const QString& from)
{
    QStringList out;
    for (const QString& f : DatabaseFiles(from))
        if (Databases::heldOpen(st, f))
            out << f;
    for (const QString& db : ServerDumps(st, from))
        for (const ConnectionPtr& cn : st.connections())
            if (cn->isOpen() && cn->isServer() && cn->name() == db) {
                out << db + QStringLiteral(".dump");
                break;
            }
    return out;
}

namespace {

QStringList serverArguments(const ServerInfo& server)
{
    QStringList args{QStringLiteral("--no-password")};
    if (!server.host.isEmpty())
        args << QStringLiteral("--host=%1").arg(server.host);
    args << QStringLiteral("--port=%1").arg(server.port);
    if (!server.user.isEmpty())
        args << QStringLiteral("--username=%1").arg(server.user);
    return args;
}

// Empty when the program ran and ended well, else what it said.
QString runClient(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (p.waitForFinished(30 * 60 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return err.isEmpty() ? p.errorString() : err;
}

// Dumps a server database into a file, through a part file so that a failed
// dump keeps the earlier one. Empty when done, else why not.
QString dumpInto(const AppState& st, const QString& pgDump, const QString& db, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    const QString err = runClient(pgDump, serverArguments(st.server) << QStringLiteral("--format=custom")
                                                                     << QStringLiteral("--file=%1").arg(part)
                                                                     << QStringLiteral("--dbname=%1").arg(db));
    QString why = err;
    if (err.isEmpty() && replaceWith(part, to, why))
        return {};
    QFile::remove(part);
    return why;
}

}  // namespace

namespace {

// How long the restore waits for other workstations to let go, over all its
// files or databases together (a second for each file made the refusal of a
// company held open take five).
constexpr int kLockWaitMs = 1000;

std::function<void(const QString&)>& stepHook()
{
    static std::function<void(const QString&)> h;
    return h;
}

void atStep(const QString& step)
{
    if (stepHook())
        stepHook()(step);
}

// Copies a backed-up file into a data file the restore holds alone, in one
// transaction: a failed copy leaves the data file as it was.
QString restoreInto(const QString& from, Connection& to)
{
    try {
        ConnectionPtr src = Connection::openSqliteChecked(from, false);
        Connection::copySqlite(*src, to, QStringLiteral("Restore"));
        to.quickCheck(QStringLiteral("Restore"));
    } catch (const DbError& e) {
        return problemPhrase(e) + QStringLiteral(", so it was not copied; the file in the data folder was kept");
    }
    return {};
}

// Other sessions on a server database; one that has just ended may still be
// listed for a moment, until the deadline.
int otherSessions(const ServerInfo& server, const QString& db, const QDeadlineTimer& deadline)
{
    int sessions = Connection::postgresSessions(server, db);
    while (sessions > 0 && !deadline.hasExpired()) {
        QThread::msleep(50);
        sessions = Connection::postgresSessions(server, db);
    }
    return sessions;
}

}  // namespace

namespace {

// A server database the restore replaces, and how far it got with it.
struct ServerDb {
    QString name;
    bool existed = false;
    bool shut = false;       // refuses new connections
    bool restoring = false;  // its dump is in name + "_restoring"
    bool swapped = false;    // the restored copy has the name, the old one name + "_replaced"
    QString restoringName() const { return name + QStringLiteral("_restoring"); }
    QString replacedName() const { return name + QStringLiteral("_replaced"); }
};

// Runs one step of the restore on a database: empty when it went, else
// "step: why".
template <typename F>
QString step(const QString& what, F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return QStringLiteral("%1: %2").arg(what, e.description());
    }
    return {};
}

// The files of the restore, held alone from before the check for other
// workstations until the end, and the server databases it replaces.
class RestoreRun {
public:
    RestoreRun(const AppState& st, const QString& from, const QString& safetyFolder, Restored& r)
        : m_st(st), m_src(from), m_data(st.dataFolder), m_safety(safetyFolder), m_r(r)
    {
    }
    ~RestoreRun() { m_held.clear(); }

    // Holds every data file the restore writes, making those it adds.
    bool holdFiles(const QStringList& files)
    {
        const QDeadlineTimer deadline(kLockWaitMs);
        for (const QString& f : files) {
            const QString path = m_data.filePath(f);
            atStep(QStringLiteral("hold ") + f);
            const bool existed = QFileInfo::exists(path);
            try {
                m_held.insert(f, Connection::openSqliteExclusive(path, int(deadline.remainingTime())));
                if (!existed)
                    m_made << f;
            } catch (const DbError& e) {
                if (e.isConcurrency())
                    m_r.inUse << QStringLiteral("%1: it is open on another workstation").arg(f);
                else if (!existed)
                    m_r.restored.failed
                        << QStringLiteral("%1: making it in the data folder: %2").arg(f, e.description());
                // An existing file that cannot be read fails the safety copy, which names it.
            }
        }
        return m_r.inUse.isEmpty() && m_r.restored.ok();
    }

    // Every server database replaced refuses new connections, then must have
    // no session left.
    bool shutServer(const QStringList& dumps)
    {
        for (const QString& db : dumps) {
            ServerDb s;
            s.name = db;
            if (const QString why = step(QStringLiteral("finding it on the server"),
                                         [&] { s.existed = Connection::postgresDatabaseExists(m_st.server, db); });
                !why.isEmpty())
                return fail(db, why);
            m_server << s;
            if (!s.existed)
                continue;
            if (const QString why = step(QStringLiteral("closing it to the workstations"),
                                         [&] { Connection::allowPostgresConnections(m_st.server, db, false); });
                !why.isEmpty())
                return fail(db, why);
            m_server.last().shut = true;
        }
        const QDeadlineTimer deadline(kLockWaitMs);
        for (const ServerDb& s : m_server) {
            if (!s.existed)
                continue;
            int sessions = 0;
            if (const QString why = step(QStringLiteral("finding its sessions"),
                                         [&] { sessions = otherSessions(m_st.server, s.name, deadline); });
                !why.isEmpty())
                return fail(s.name, why);
            if (sessions == 1)
                m_r.inUse << QStringLiteral("%1: another session is connected to it").arg(s.name);
            else if (sessions > 1)
                m_r.inUse << QStringLiteral("%1: %2 other sessions are connected to it").arg(s.name).arg(sessions);
        }
        return m_r.inUse.isEmpty();
    }

    bool safetyCopyOfFiles()
    {
        m_r.safety = copyInto(m_st, m_safety.path(), {}, m_held, m_made);
        return m_r.safety.ok();
    }

    // Each dump into a new database of its own, shut as the old one is.
    bool restoreDumps(const QString& pgRestore)
    {
        for (ServerDb& s : m_server) {
            QString why = step(QStringLiteral("making a new database for its dump"), [&] {
                Connection::dropPostgresDatabase(m_st.server, s.restoringName());
                Connection::openPostgres(m_st.server, s.restoringName(), true)->close();
            });
            if (!why.isEmpty())
                return fail(s.name, why);
            s.restoring = true;
            const QString err =
                runClient(pgRestore, serverArguments(m_st.server)
                                         << QStringLiteral("--no-owner") << QStringLiteral("--exit-on-error")
                                         << QStringLiteral("--single-transaction")
                                         << QStringLiteral("--dbname=%1").arg(s.restoringName())
                                         << m_src.filePath(s.name + QStringLiteral(".dump")));
            if (!err.isEmpty())
                return fail(s.name, QStringLiteral("restoring its dump: %1").arg(err));
            why = step(QStringLiteral("closing its restored copy to the workstations"),
                       [&] { Connection::allowPostgresConnections(m_st.server, s.restoringName(), false); });
            if (!why.isEmpty())
                return fail(s.name, why);
        }
        return true;
    }

    bool restoreFiles(const QStringList& files)
    {
        for (const QString& f : files) {
            const auto lock = m_held.constFind(f);
            if (lock == m_held.cend())
                continue;  // an existing file not held failed the safety copy
            m_copied << f;
            const QString why = restoreInto(m_src.filePath(f), **lock);
            if (!why.isEmpty()) {
                m_r.restored.failed << QStringLiteral("%1: %2.").arg(f, why);
                undo();
                return false;
            }
        }
        return true;
    }

    // The restored copies take the old names, all of them or none.
    bool swap()
    {
        for (ServerDb& s : m_server) {
            const QString why = step(QStringLiteral("putting its restored copy in its place"), [&] {
                if (s.existed) {
                    Connection::dropPostgresDatabase(m_st.server, s.replacedName());
                    Connection::renamePostgresDatabase(m_st.server, s.name, s.replacedName());
                }
                try {
                    Connection::renamePostgresDatabase(m_st.server, s.restoringName(), s.name);
                } catch (const DbError&) {
                    if (s.existed)
                        Connection::renamePostgresDatabase(m_st.server, s.replacedName(), s.name);
                    throw;
                }
            });
            if (!why.isEmpty())
                return fail(s.name, why);
            s.swapped = true;
            s.restoring = false;
        }
        return true;
    }

    // The databases replaced go into the safety folder, read from their old
    // copies, which nobody else can reach by their new names.
    bool safetyCopyOfServer(const QString& pgDump)
    {
        for (const ServerDb& s : m_server) {
            if (!s.existed)
                continue;
            QString why = step(QStringLiteral("opening its old copy for the safety copy"),
                               [&] { Connection::allowPostgresConnections(m_st.server, s.replacedName(), true); });
            if (why.isEmpty())
                why = dumpInto(m_st, pgDump, s.replacedName(), m_safety.filePath(s.name + QStringLiteral(".dump")));
            if (!why.isEmpty()) {
                m_r.safety.failed << QStringLiteral("%1: %2").arg(s.name, why);
                undo();
                return false;
            }
            m_r.safety.copied << s.name + QStringLiteral(".dump");
        }
        return true;
    }

    // Past every step that can fail: the restored databases are opened to
    // the workstations and the old ones dropped.
    void finish()
    {
        for (const QString& f : m_copied)
            m_r.restored.copied << f;
        for (const ServerDb& s : m_server) {
            const QString why = step(QStringLiteral("opening it to the workstations"),
                                     [&] { Connection::allowPostgresConnections(m_st.server, s.name, true); });
            if (!why.isEmpty())
                m_r.left << QStringLiteral("%1: %2").arg(s.name, why);
            else
                m_r.restored.copied << s.name + QStringLiteral(".dump");
            // One left behind is dropped by the next restore before its rename.
            if (s.existed)
                step({}, [&] { Connection::dropPostgresDatabase(m_st.server, s.replacedName()); });
        }
        m_server.clear();
        m_made.clear();
        m_copied.clear();
    }

    // Puts back everything done so far, the last step first.
    void undo()
    {
        for (const QString& f : m_copied) {
            if (m_made.contains(f))
                continue;
            const QString why = restoreInto(m_safety.filePath(f), *m_held.value(f));
            if (!why.isEmpty())
                m_r.left << QStringLiteral("%1: putting back its safety copy: %2.").arg(f, why);
        }
        for (const QString& f : m_made) {
            m_held.remove(f);
            const QString path = m_data.filePath(f);
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
        }
        m_copied.clear();
        m_made.clear();
        for (auto s = m_server.rbegin(); s != m_server.rend(); ++s) {
            QString why;
            if (s->swapped)
                why = step(QStringLiteral("putting its old copy back in its place"), [&] {
                    Connection::renamePostgresDatabase(m_st.server, s->name, s->restoringName());
                    if (s->existed)
                        Connection::renamePostgresDatabase(m_st.server, s->replacedName(), s->name);
                    s->swapped = false;
                    s->restoring = true;
                });
            if (why.isEmpty() && s->restoring)
                why = step(QStringLiteral("dropping its restored copy"),
                           [&] { Connection::dropPostgresDatabase(m_st.server, s->restoringName()); });
            if (why.isEmpty() && s->shut)
                why = step(QStringLiteral("opening it to the workstations again"),
                           [&] { Connection::allowPostgresConnections(m_st.server, s->name, true); });
            if (!why.isEmpty())
                m_r.left << QStringLiteral("%1: %2").arg(s->name, why);
        }
        m_server.clear();
    }

private:
    bool fail(const QString& name, const QString& why)
    {
        m_r.restored.failed << QStringLiteral("%1: %2").arg(name, why);
        undo();
        return false;
    }

    const AppState& m_st;
    const QDir m_src;
    const QDir m_data;
    const QDir m_safety;
    Restored& m_r;
    Held m_held;
    QStringList m_made;    // files the restore added to the data folder
    QStringList m_copied;  // files written from the backup so far
    QList<ServerDb> m_server;
};

}  // namespace

Restored Restore(const AppState& st, const QString& from, const QDate& date)
{
    Restored r;
    r.refused = HeldOpen(st, from);
    if (!r.refused.isEmpty())
        return r;
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(st.dataFolder).canonicalFilePath()) {
        r.restored.failed << QStringLiteral("%1: this is the data folder itself").arg(from);
        return r;
    }
    const QStringList files = DatabaseFiles(from);
    const QStringList dumps = ServerDumps(st, from);
    QString pgRestore;
    QString pgDump;
    if (!dumps.isEmpty()) {
        pgRestore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
        pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
        if (pgRestore.isEmpty() || pgDump.isEmpty()) {
            r.restored.failed << QStringLiteral("pg_restore: the PostgreSQL client programs are not installed, so "
                                                "nothing was restored");
            return r;
        }
    }
    RestoreRun run(st, from, QDir(st.dataFolder).filePath(SafetyFolderName(date)), r);
    if (!run.holdFiles(files) || !run.shutServer(dumps)) {
        run.undo();
        return r;
    }
    atStep(QStringLiteral("held"));
    if (!run.safetyCopyOfFiles()) {
        run.undo();
        return r;
    }
    atStep(QStringLiteral("safety copied"));
    if (!run.restoreDumps(pgRestore) || !run.restoreFiles(files) || !run.swap() || !run.safetyCopyOfServer(pgDump))
        return r;
    atStep(QStringLiteral("restored"));
    run.finish();
    return r;
}

void SetRestoreStep(std::function<void(const QString& step)> hook) { stepHook() = std::move(hook); }

Result CopyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases)
{
    return copyInto(st, folder, serverDatabases, {});
}

namespace {

Result copyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases, const Held& held,
                const QStringList& skip)
{
    Result r;
    const QDir data(st.dataFolder);
    r.folder = folder;
    if (!QDir().mkpath(r.folder)) {
        r.failed << QStringLiteral("%1: the folder cannot be made").arg(r.folder);
        return r;
    }
    const QDir target(r.folder);
    for (const QString& f : DatabaseFiles(st.dataFolder)) {
        if (skip.contains(f))
            continue;
        QString why;
        if (const auto cn = held.constFind(f); cn != held.cend()) {
            // A file the restore holds alone is read through its own connection.
            try {
                (*cn)->quickCheck(QStringLiteral("Backup"));
                why = snapshotInto(**cn, target.filePath(f));
            } catch (const DbError& e) {
                why = problemPhrase(e) + keptNote(QFileInfo::exists(target.filePath(f)));
            }
        } else {
            why = CopyDatabase(data.filePath(f), target.filePath(f));
        }
        if (why.isEmpty())
            r.copied << f;
        else
            r.failed << QStringLiteral("%1: %2.").arg(f, why);
    }
    if (st.backEnd() != BackEnd::Server || serverDatabases.isEmpty())
        return r;

    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty()) {
        r.failed << QStringLiteral("pg_dump: the PostgreSQL client programs are not installed, so the server "
                                   "databases were not backed up");
        return r;
    }
    for (const QString& db : serverDatabases) {
        const QString why = dumpInto(st, pgDump, db, target.filePath(db + QStringLiteral(".dump")));
        if (why.isEmpty())
            r.copied << db + QStringLiteral(".dump");
        else
            r.failed << QStringLiteral("%1: %2").arg(db, why);
    }
    return r;
}

}  // namespace

Msg::Box ResultBox(const Result& r)
{
    if (r.ok())
        return {QStringLiteral("Information message"),
                QStringLiteral("The backup has been taken in the folder %1.").arg(r.folder), Msg::Icon::Information,
                Msg::Ok, Msg::Ok};
    return {QStringLiteral("Information message"),
            QStringLiteral("The backup in the folder %1 is not complete:\n\n%2").arg(r.folder, r.failed.join('\n')),
            Msg::Icon::Critical, Msg::Ok, Msg::Ok};
}

}  // namespace Backup
