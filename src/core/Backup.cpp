#include "core/Backup.h"

#include "core/Databases.h"

#include <QDir>
#include <QElapsedTimer>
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

Result copyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases, const Held& held);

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

// Restores one dump into a database of its own and only then puts it in
// the place of the one it replaces, so a failed restore changes nothing.
QString restoreDump(const AppState& st, const QString& pgRestore, const QString& file, const QString& db)
{
    const QString restoring = db + QStringLiteral("_restoring");
    const QString replaced = db + QStringLiteral("_replaced");
    try {
        Connection::dropPostgresDatabase(st.server, restoring);
        Connection::openPostgres(st.server, restoring, true)->close();
        const QString err = runClient(
            pgRestore, serverArguments(st.server) << QStringLiteral("--no-owner") << QStringLiteral("--exit-on-error")
                                                  << QStringLiteral("--single-transaction")
                                                  << QStringLiteral("--dbname=%1").arg(restoring) << file);
        if (!err.isEmpty()) {
            Connection::dropPostgresDatabase(st.server, restoring);
            return err;
        }
        const bool existed = Connection::postgresDatabaseExists(st.server, db);
        if (existed) {
            Connection::dropPostgresDatabase(st.server, replaced);
            Connection::renamePostgresDatabase(st.server, db, replaced);
        }
        try {
            Connection::renamePostgresDatabase(st.server, restoring, db);
        } catch (const DbError&) {
            if (existed)
                Connection::renamePostgresDatabase(st.server, replaced, db);
            throw;
        }
        if (existed)
            Connection::dropPostgresDatabase(st.server, replaced);
    } catch (const DbError& e) {
        try {
            Connection::dropPostgresDatabase(st.server, restoring);
        } catch (const DbError&) {
        }
        return e.userText(QString(), DbError::Form::Described);
    }
    return {};
}

}  // namespace

namespace {

// How long the restore waits for another workstation to let go of a file.
constexpr int kLockWaitMs = 1000;

// Copies a backed-up file into a data file the restore holds alone, in one
// transaction: a failed copy leaves the data file as it was.
QString restoreInto(const QString& from, Connection& to)
{
    try {
        ConnectionPtr src = Connection::openSqliteChecked(from, false);
        Connection::copySqlite(*src, to, QStringLiteral("Restore"));
    } catch (const DbError& e) {
        return problemPhrase(e) + QStringLiteral(", so it was not copied; the file in the data folder was kept");
    }
    return {};
}

// Other sessions on a server database; one that has just ended may still be
// listed for a moment.
int otherSessions(const ServerInfo& server, const QString& db)
{
    QElapsedTimer waited;
    waited.start();
    int sessions = Connection::postgresSessions(server, db);
    while (sessions > 0 && waited.elapsed() < kLockWaitMs) {
        QThread::msleep(50);
        sessions = Connection::postgresSessions(server, db);
    }
    return sessions;
}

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
    const QDir src(from);
    const QDir data(st.dataFolder);
    const QStringList files = DatabaseFiles(from);
    // Nobody else may use what the restore replaces: each data file is held
    // alone from before the safety copy until it is replaced.
    Held held;
    for (const QString& f : files) {
        const QString path = data.filePath(f);
        if (!QFileInfo::exists(path))
            continue;
        try {
            held.insert(f, Connection::openSqliteExclusive(path, kLockWaitMs));
        } catch (const DbError& e) {
            if (e.isConcurrency())
                r.inUse << QStringLiteral("%1: it is open on another workstation").arg(f);
            // A file that cannot be read fails the safety copy, which names it.
        }
    }
    // The safety copy holds the server databases the restore replaces.
    const QStringList dumps = ServerDumps(st, from);
    QStringList replacing;
    for (const QString& db : dumps) {
        if (!Connection::postgresDatabaseExists(st.server, db))
            continue;
        replacing << db;
        const int sessions = otherSessions(st.server, db);
        if (sessions == 1)
            r.inUse << QStringLiteral("%1: another session is connected to it").arg(db);
        else if (sessions > 1)
            r.inUse << QStringLiteral("%1: %2 other sessions are connected to it").arg(db).arg(sessions);
    }
    if (!r.inUse.isEmpty())
        return r;
    r.safety = copyInto(st, data.filePath(SafetyFolderName(date)), replacing, held);
    if (!r.safety.ok())
        return r;
    r.restored.folder = st.dataFolder;
    for (const QString& f : files) {
        const auto lock = held.constFind(f);
        const QString why = lock != held.cend() ? restoreInto(src.filePath(f), **lock)
                                                : CopyDatabase(src.filePath(f), data.filePath(f));
        if (why.isEmpty())
            r.restored.copied << f;
        else
            r.restored.failed << QStringLiteral("%1: %2.").arg(f, why);
    }
    held.clear();
    if (dumps.isEmpty())
        return r;
    const QString pgRestore = QStandardPaths::findExecutable(QStringLiteral("pg_restore"));
    if (pgRestore.isEmpty()) {
        r.restored.failed << QStringLiteral("pg_restore: the PostgreSQL client programs are not installed, so the "
                                            "server databases were not restored");
        return r;
    }
    for (const QString& db : dumps) {
        const QString why = restoreDump(st, pgRestore, src.filePath(db + QStringLiteral(".dump")), db);
        if (why.isEmpty())
            r.restored.copied << db + QStringLiteral(".dump");
        else
            r.restored.failed << QStringLiteral("%1: %2").arg(db, why);
    }
    return r;
}

Result CopyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases)
{
    return copyInto(st, folder, serverDatabases, {});
}

namespace {

Result copyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases, const Held& held)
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
        // The dump goes to a part file first, so a failed one keeps the earlier dump.
        const QString to = target.filePath(db + QStringLiteral(".dump"));
        const QString part = to + QStringLiteral(".part");
        QFile::remove(part);
        const QString err = runClient(pgDump, serverArguments(st.server) << QStringLiteral("--format=custom")
                                                                         << QStringLiteral("--file=%1").arg(part)
                                                                         << QStringLiteral("--dbname=%1").arg(db));
        if (!err.isEmpty()) {
            QFile::remove(part);
            r.failed << QStringLiteral("%1: %2").arg(db, err);
            continue;
        }
        QString why;
        if (!replaceWith(part, to, why)) {
            QFile::remove(part);
            r.failed << QStringLiteral("%1: %2").arg(db, why);
            continue;
        }
        r.copied << db + QStringLiteral(".dump");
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
