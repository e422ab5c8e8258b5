#include "core/Connection.h"

#include "core/FileStatement.h"
#include "core/Msg.h"
#include "core/ServerConnectWatch.h"
#include "core/ServerStatement.h"
#include "core/SqlText.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlResult>
#include <atomic>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace {

QAtomicInt g_connCounter{0};
std::function<void(const QString&)> g_serverConnectWatch;
// Times a server connection found itself cut and opened again: the others
// check theirs at their next use.
std::atomic<int> g_outages{0};
int g_busyTimeoutMs = 10000;

QString nextConnName() { return QStringLiteral("kvcn%1").arg(g_connCounter.fetchAndAddRelaxed(1) + 1); }

bool isConcurrencyState(const QString& state)
{
    // serialization failure, deadlock, lock not available, object in use, timeout
    static const QStringList codes{"40001", "40P01", "55P03", "55006", "57014"};
    return codes.contains(state);
}

QString quotePgIdent(const QString& name)
{
    QString s = name;
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

QSqlDatabase pgDatabase(const ServerInfo& server, const QString& connName, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setDatabaseName(database);
    // No JIT, as the session's own value (a RESET keeps it): a big year
    // inflates the estimates of reads by keys (a range above a bound read in
    // the statement counts a third of the table), and compiling their plans
    // took far longer than the reads.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;options='-c jit=off'"));
    return db;
}

// Runs one statement on the maintenance connection to "postgres". One is
// kept per server and thread: opening one per question started a server
// process each time, several for every database a company opens.
template <typename F>
auto withMaintenance(const ServerInfo& server, F&& f)
{
    static thread_local QHash<QString, QString> names;
    const QString key = server.host + QChar(0x1f) + QString::number(server.port) + QChar(0x1f) + server.user;
    QString cn = names.value(key);
    if (cn.isEmpty()) {
        cn = nextConnName();
        pgDatabase(server, cn, QStringLiteral("postgres"));
        names.insert(key, cn);
    }
    QSqlDatabase db = QSqlDatabase::database(cn, false);
    if (db.isOpen()) {
        // A connection the server has dropped meanwhile is opened anew.
        QSqlQuery ping(db);
        if (!ping.exec(QStringLiteral("select 1")))
            db.close();
    }
    if (!db.isOpen() && !db.open())
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("Connect to server"), db.lastError().nativeErrorCode(),
                      db.lastError().text());
    return f(db);
}

}  // namespace

void setServerConnectWatch(std::function<void(const QString&)> watch) { g_serverConnectWatch = std::move(watch); }

QString fileProblemText(const QString& path, FileProblem problem)
{
    const QFileInfo fi(path);
    const QString file = QDir::toNativeSeparators(fi.absoluteFilePath());
    const QString copies =
        QStringLiteral("Earlier copies are in the backup folders (\"AutoBack-\" followed by a date) in %1")
            .arg(QDir::toNativeSeparators(fi.absolutePath()));
    const QString restore = copies + QStringLiteral("; restore the latest good copy from there.");
    const QString note = copies + QLatin1Char('.');
    switch (problem) {
    case FileProblem::Missing: return QStringLiteral("The database file %1 is missing. ").arg(file) + restore;
    case FileProblem::Empty:
        return QStringLiteral("The database file %1 is empty (0 bytes), so its data is not in it. The program has "
                              "left it as it is. ")
                   .arg(file) +
               restore;
    case FileProblem::Damaged:
        return QStringLiteral("The database file %1 is damaged. The program has left it as it is. ").arg(file) +
               restore;
    case FileProblem::ReadOnly:
        return QStringLiteral("The database file %1 is read-only, so nothing can be saved in it. Allow writing to the "
                              "file and start again. ")
                   .arg(file) +
               note;
    case FileProblem::Locked:
        return QStringLiteral("The database file %1 is locked by another program. Close that program, or wait until "
                              "it has finished, and try again. ")
                   .arg(file) +
               note;
    case FileProblem::Unreadable:
        return QStringLiteral("The database file %1 cannot be read. Check the disk and the file's permissions. ")
                   .arg(file) +
               note;
    case FileProblem::Unreachable:
        return QStringLiteral("The database file %1 cannot be opened: it is missing, or the disk or folder that holds "
                              "it cannot be reached or written. Check the disk (or the network connection to it) and "
                              "the data folder. ")
                   .arg(file) +
               note;
    case FileProblem::DiskFault:
        return QStringLiteral("The database file %1 could not be read or written: the disk is damaged or no longer "
                              "reachable. Check the disk (or the network connection to it) and start again; if the "
                              "file is damaged, restore it. ")
                   .arg(file) +
               note;
    case FileProblem::DiskFull:
        return QStringLiteral("The disk that holds the database file %1 is full. Make room on it and try again.")
            .arg(file);
    }
    return {};
}

QString serverProblemText(const QString& database, FileProblem problem)
{
    const QString copies =
        QStringLiteral(" The backups taken at exit are in the backup folders (\"AutoBack-\" followed by a date) of the "
                       "data folder, as %1.dump; ask whoever looks after the server to restore the latest good one.")
            .arg(database);
    switch (problem) {
    case FileProblem::Missing:
        return QStringLiteral("The database %1 is missing on the server.").arg(database) + copies;
    case FileProblem::Damaged:
        return QStringLiteral("The database %1 on the server is damaged.").arg(database) + copies;
    case FileProblem::DiskFault:
        return QStringLiteral("The server could not read or write the database %1: its disk is damaged or no longer "
                              "reachable.")
                   .arg(database) +
               copies;
    case FileProblem::ReadOnly:
        return QStringLiteral("The database %1 on the server is read-only, so nothing can be saved in it. Ask whoever "
                              "looks after the server to allow writing to it.")
            .arg(database);
    case FileProblem::DiskFull:
        return QStringLiteral("The disk of the server that holds the database %1 is full. Ask whoever looks after the "
                              "server to make room on it.")
            .arg(database);
    case FileProblem::Unreachable:
        return QStringLiteral("The server that holds the database %1 cannot be reached: it is stopped, or the network "
                              "connection to it is down. Ask whoever looks after the server to start it (or check the "
                              "network connection), then try again.")
            .arg(database);
    default: return QStringLiteral("The database %1 on the server cannot be used.").arg(database) + copies;
    }
}

int Connection::defaultBusyTimeoutMs() { return g_busyTimeoutMs; }
void Connection::setDefaultBusyTimeoutMs(int ms) { g_busyTimeoutMs = ms; }

Connection::Connection(BackEnd backEnd, QString connName, QString name)
    : m_backEnd(backEnd), m_connName(std::move(connName)), m_name(std::move(name))
{
}

Connection::~Connection()
{
    close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connName);
}

std::shared_ptr<Connection> Connection::openSqliteFile(const QString& path, int busyTimeoutMs)
{
    // A statement inside a save's transaction keeps the pages it may have to
    // undo (its triggers' kept sums with its rows) in memory up to this size
    // before it makes a temporary file for them: a counter bill made one and
    // wrote some fifty pages to it. A power cut needs none of them. Taken
    // only before the library's first use; later it keeps its own.
    [[maybe_unused]] static const int statementUndoInMemory =
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 8 * 1024 * 1024);
    std::shared_ptr<Connection> cn(new Connection(BackEnd::Files, nextConnName(), path));
    cn->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cn->m_connName);
    cn->m_db.setDatabaseName(path);
    cn->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!cn->m_db.open())
        throw cn->errorFrom(cn->m_db.lastError(), QStringLiteral("Open database"));
    return cn;
}

void Connection::setSqliteModes()
{
    // WAL lets readers work beside the one writer; FULL sync keeps a committed
    // bill across a power cut. The program keeps its own links between rows.
    execRaw(QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("Open database"));
    execRaw(QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("Open database"));
    execRaw(QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("Open database"));
    // A year's reports and carries walk files of hundreds of megabytes: pages
    // read through a map instead of one read call each.
    execRaw(QStringLiteral("PRAGMA mmap_size=1073741824"), QStringLiteral("Open database"));
}

std::shared_ptr<Connection> Connection::openSqlite(const QString& path, bool create, int busyTimeoutMs)
{
    if (!create && !QFileInfo::exists(path))
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("Open database"), QString(),
                      QStringLiteral("Database file not found: %1").arg(path));
    std::shared_ptr<Connection> cn = openSqliteFile(path, busyTimeoutMs);
    cn->setSqliteModes();
    return cn;
}

namespace {

quint32 bigEndian(const QByteArray& b, int at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | static_cast<quint8>(b[at + i]);
    return v;
}

struct FileHeader {
    qint64 pageSize = 0;
    qint64 pages = 0;  // 0 when the header's count is not kept up to date
};

// The header's page size and page count against the file's size: a file cut
// short, or one whose header is overwritten, does not add up. Empty when the
// header is sound.
QString headerProblem(const QByteArray& head, qint64 fileSize, FileHeader& h)
{
    if (head.size() < 100)
        return QStringLiteral("file is too short for a database");
    h.pageSize = bigEndian(head, 16, 2);
    if (h.pageSize == 1)
        h.pageSize = 65536;
    if (h.pageSize < 512 || h.pageSize > 65536 || (h.pageSize & (h.pageSize - 1)) != 0)
        return QStringLiteral("database header is malformed");
    if (fileSize % h.pageSize != 0)
        return QStringLiteral("file size is not a whole number of pages");
    if (bigEndian(head, 92, 4) == bigEndian(head, 24, 4))
        h.pages = bigEndian(head, 28, 4);
    if (h.pages > 0 && h.pages * h.pageSize > fileSize)
        return QStringLiteral("file is shorter than its header says (%1 of %2 pages)")
            .arg(fileSize / h.pageSize)
            .arg(h.pages);
    return QString();
}

// Reads bytes of the database file through the connection's own file handle:
// a second handle of ours, once closed, would drop every lock this process
// holds on the file. Fewer bytes than asked when the file is shorter.
QByteArray readThroughSqlite(Connection& cn, qint64 offset, int size)
{
    sqlite3* db = FileStatement::handle(cn);
    sqlite3_file* file = nullptr;
    if (db == nullptr || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr)
        return {};
    QByteArray out(size, '\0');
    const int rc = file->pMethods->xRead(file, out.data(), size, offset);
    // Past the end of the file SQLite gives zeros, which no check takes for a page.
    return rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ ? out : QByteArray();
}

// Every table and index starts on a b-tree page; a root page that is zeroed,
// overwritten or beyond the end of the file gives the damage away.
QString rootPageProblem(Connection& cn, qint64 fileSize, const FileHeader& h, const QList<qint64>& roots)
{
    const qint64 pages = h.pages > 0 ? h.pages : fileSize / h.pageSize;
    for (qint64 root : roots) {
        if (root < 1 || root > pages)
            return QStringLiteral("root page %1 is beyond the end of the file").arg(root);
        const QByteArray kind = readThroughSqlite(cn, (root - 1) * h.pageSize + (root == 1 ? 100 : 0), 1);
        if (kind.size() != 1)
            return QStringLiteral("root page %1 cannot be read").arg(root);
        if (kind[0] != 2 && kind[0] != 5 && kind[0] != 10 && kind[0] != 13)
            return QStringLiteral("root page %1 is not a b-tree page").arg(root);
    }
    return QString();
}

}  // namespace

std::shared_ptr<Connection> Connection::openSqliteChecked(const QString& path, bool forWriting, FileCheck check,
                                                          int busyTimeoutMs)
{
    const QString step = QStringLiteral("Open database");
    auto refuse = [&](const QString& code, const QString& what, FileProblem problem) {
        return DbError(problem == FileProblem::Locked ? DbError::Kind::Concurrency : DbError::Kind::NotOpen, step, code,
                       what, fileProblemText(path, problem), problem);
    };
    const QFileInfo fi(path);
    if (!fi.exists())
        throw refuse(QString(), QString(), FileProblem::Missing);
    // Until its first checkpoint a new database may live in its log alone.
    const QFileInfo wal(path + QStringLiteral("-wal"));
    if (fi.size() == 0 && (!wal.exists() || wal.size() == 0))
        throw refuse(QString(), QString(), FileProblem::Empty);
    // A log left over may hold pages the file does not have yet, so only
    // SQLite itself can judge such a file.
    const bool whole = check == FileCheck::Whole || wal.size() > 0;

    // Every byte is read through SQLite's own handle, never one of ours.
    std::shared_ptr<Connection> cn = openSqliteFile(path, busyTimeoutMs);
    try {
        if (fi.size() > 0) {
            const QByteArray head = readThroughSqlite(*cn, 0, 100);
            if (head.isEmpty())
                throw refuse(QString(), QStringLiteral("the file cannot be read"), FileProblem::Unreadable);
            if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
                throw refuse(QStringLiteral("26"), QStringLiteral("file is not a database"), FileProblem::Damaged);
            FileHeader header;
            if (!whole) {
                const QString problem = headerProblem(head, fi.size(), header);
                if (!problem.isEmpty())
                    throw refuse(QStringLiteral("11"), problem, FileProblem::Damaged);
                // The schema is read only once the header adds up.
                QList<qint64> roots;
                QSqlQuery q =
                    cn->exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0"), {}, step);
                while (q.next())
                    roots.append(q.value(0).toLongLong());
                const QString rootProblem = rootPageProblem(*cn, fi.size(), header, roots);
                if (!rootProblem.isEmpty())
                    throw refuse(QStringLiteral("11"), rootProblem, FileProblem::Damaged);
            }
        }
        // Root may write anyway; a file marked read-only is still refused.
        if (forWriting && (!fi.isWritable() || !fi.permissions().testFlag(QFileDevice::WriteOwner)))
            throw refuse(QString(), QString(), FileProblem::ReadOnly);
        if (whole)
            cn->quickCheck(step);
    } catch (const DbError& e) {
        if (e.isConcurrency())
            throw refuse(e.nativeCode(), e.description(), FileProblem::Locked);
        if (e.problem())
            throw;
        throw refuse(e.nativeCode(), e.description(), FileProblem::Damaged);
    }
    if (forWriting)
        cn->setSqliteModes();
    return cn;
}

void Connection::quickCheck(const QString& step)
{
    QSqlQuery q = exec(QStringLiteral("PRAGMA quick_check"), {}, step);
    const QString first = q.next() ? q.value(0).toString() : QString();
    if (first.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Kind::NotOpen, step, QStringLiteral("11"), first.section(QLatin1Char('\n'), 0, 0),
                      fileProblemText(m_name, FileProblem::Damaged), FileProblem::Damaged);
}

std::shared_ptr<Connection> Connection::openSqliteExclusive(const QString& path, int busyTimeoutMs)
{
    const QString step = QStringLiteral("Lock database");
    std::shared_ptr<Connection> cn = openSqliteFile(path, busyTimeoutMs);
    // Set before the first read: the lock taken then is never let go.
    cn->execRaw(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), step);
    cn->execRaw(QStringLiteral("BEGIN EXCLUSIVE"), step);
    cn->execRaw(QStringLiteral("COMMIT"), step);
    return cn;
}

void Connection::copySqlite(Connection& from, Connection& to, const QString& step)
{
    sqlite3* src = FileStatement::handle(from);
    sqlite3* dst = FileStatement::handle(to);
    if (src == nullptr || dst == nullptr)
        throw DbError(DbError::Kind::Other, step, QString(), QStringLiteral("Both databases must be files."));
    if (!to.m_openReads.empty())
        to.settleOpenReads(nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    int rc = b == nullptr ? sqlite3_extended_errcode(dst) : sqlite3_backup_step(b, -1);
    if (b != nullptr) {
        const int finished = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            rc = finished;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_OK)
        return;
    throw dbErrorFrom(
        BackEnd::Files,
        QSqlError(QString::fromUtf8(sqlite3_errstr(rc)), QString(), QSqlError::StatementError, QString::number(rc)),
        step, to.name());
}

int Connection::postgresSessions(const ServerInfo& server, const QString& database)
{
    return withMaintenance(server, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and pid <> "
                                 "pg_backend_pid()"));
        q.addBindValue(database);
        if (!q.exec() || !q.next())
            throw DbError(DbError::Kind::Other, QStringLiteral("Find sessions"), q.lastError().nativeErrorCode(),
                          q.lastError().text());
        return q.value(0).toInt();
    });
}

bool Connection::postgresDatabaseExists(const ServerInfo& server, const QString& database)
{
    return withMaintenance(server, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(database);
        if (!q.exec())
            throw DbError(DbError::Kind::Other, QStringLiteral("Find database"), q.lastError().nativeErrorCode(),
                          q.lastError().text());
        return q.next();
    });
}

void Connection::dropPostgresDatabase(const ServerInfo& server, const QString& database)
{
    withMaintenance(server, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(quotePgIdent(database))))
            throw DbError(DbError::Kind::Other, QStringLiteral("Drop database"), q.lastError().nativeErrorCode(),
                          q.lastError().text());
        return true;
    });
}

void Connection::renamePostgresDatabase(const ServerInfo& server, const QString& from, const QString& to)
{
    withMaintenance(server, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("alter database %1 rename to %2").arg(quotePgIdent(from), quotePgIdent(to))))
            throw DbError(DbError::Kind::Other, QStringLiteral("Rename database"), q.lastError().nativeErrorCode(),
                          q.lastError().text());
        return true;
    });
}

void Connection::allowPostgresConnections(const ServerInfo& server, const QString& database, bool allow)
{
    withMaintenance(server, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("alter database %1 allow_connections %2")
                        .arg(quotePgIdent(database), allow ? QStringLiteral("true") : QStringLiteral("false"))))
            throw DbError(DbError::Kind::Other, QStringLiteral("Allow connections"), q.lastError().nativeErrorCode(),
                          q.lastError().text());
        return true;
    });
}

std::shared_ptr<Connection> Connection::openPostgres(const ServerInfo& server, const QString& database, bool create,
                                                     Plans plans)
{
    if (create && !postgresDatabaseExists(server, database)) {
        withMaintenance(server, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            const QString create =
                QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(quotePgIdent(database));
            // A plain file copy is twice as fast as the logged copy of newer
            // servers; older servers do not know the option.
            bool ok = q.exec(create + QStringLiteral(" strategy file_copy"));
            if (!ok && q.lastError().nativeErrorCode() == QLatin1String("42601"))
                ok = q.exec(create);
            // Another workstation may create it at the same moment; that is fine.
            if (!ok && q.lastError().nativeErrorCode() != QLatin1String("42P04"))
                throw DbError(DbError::Kind::Other, QStringLiteral("Create database"), q.lastError().nativeErrorCode(),
                              q.lastError().text());
            return true;
        });
    }
    std::shared_ptr<Connection> cn(new Connection(BackEnd::Server, nextConnName(), database));
    cn->m_plans = plans;
    cn->connectPostgres(server, create);
    return cn;
}

namespace {
std::function<void()>& snapshotTaken()
{
    static std::function<void()> run;
    return run;
}
}  // namespace

void Connection::setOnSnapshotTaken(std::function<void()> run) { snapshotTaken() = std::move(run); }

QString Connection::exportSnapshot(const QString& step)
{
    return value(QStringLiteral("SELECT pg_export_snapshot()"), {}, step).toString();
}

std::shared_ptr<Connection> Connection::openPostgresOnFirstUse(const ServerInfo& server, const QString& database,
                                                               std::function<void(Connection&)> onConnect, Plans plans)
{
    std::shared_ptr<Connection> cn(new Connection(BackEnd::Server, nextConnName(), database));
    cn->m_plans = plans;
    cn->m_pendingServer = server;
    cn->m_onConnect = std::move(onConnect);
    return cn;
}

DbError Connection::openFailure(const ServerInfo& server, bool create, const QString& step) const
{
    const QString& database = m_name;
    const DbError failure = errorFrom(m_db.lastError(), step);
    // Shut by a restore, or gone for the moment the restore puts its new
    // copy (made under the name and "_restoring") in its place.
    bool missing = false;
    bool restoring = false;
    try {
        withMaintenance(server, [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select datname = ?, datallowconn from pg_database where datname in (?, ?)"));
            q.addBindValue(database);
            q.addBindValue(database);
            q.addBindValue(database + QStringLiteral("_restoring"));
            if (!q.exec())
                return false;
            bool found = false;
            bool copy = false;
            while (q.next()) {
                if (q.value(0).toBool()) {
                    found = true;
                    restoring = restoring || !q.value(1).toBool();
                } else {
                    copy = true;
                }
            }
            restoring = restoring || (!found && copy);
            missing = !found && !copy && !create;
            return true;
        });
    } catch (const DbError&) {
        // The server itself is out of reach (stopped, or the network down).
        if (failure.advice().isEmpty())
            return DbError(failure.kind(), failure.step(), failure.nativeCode(), failure.description(),
                           serverProblemText(database, FileProblem::Unreachable));
        return failure;
    }
    if (restoring)
        return DbError(DbError::Kind::NotOpen, step, QStringLiteral("55000"), QString(),
                       QStringLiteral("The data on the server is being restored, so the database %1 cannot be "
                                      "opened now. Wait until the restore has finished and try again.")
                           .arg(database));
    if (missing)
        return DbError(DbError::Kind::NotOpen, step, QStringLiteral("3D000"), QString(),
                       serverProblemText(database, FileProblem::Missing), FileProblem::Missing);
    return failure;
}

void Connection::connectPostgres(const ServerInfo& server, bool create)
{
    const QString& database = m_name;
    if (g_serverConnectWatch)
        g_serverConnectWatch(database);
    m_db = pgDatabase(server, m_connName, database);
    if (!m_db.open())
        throw openFailure(server, create, QStringLiteral("Open database"));
    m_server = server;
    m_epoch = g_outages;
    applySessionSettings();
}

void Connection::applySessionSettings()
{
    // One round trip for all: a test or a report opens many connections.
    execRaw(QStringLiteral("set client_min_messages = warning; set lock_timeout = %1; set plan_cache_mode = %2")
                .arg(m_server->lockTimeoutMs)
                .arg(m_plans == Plans::Reused ? QStringLiteral("auto") : QStringLiteral("force_custom_plan")),
            QStringLiteral("Open database"));
    m_planMode = m_plans == Plans::Reused ? QStringLiteral("auto") : QStringLiteral("force_custom_plan");
}

void Connection::connectIfPending()
{
    if (!m_pendingServer)
        return;
    const ServerInfo server = *m_pendingServer;
    m_pendingServer.reset();
    try {
        connectPostgres(server, false);
    } catch (...) {
        // Each later use tries again and says why it cannot.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connName);
        m_pendingServer = server;
        throw;
    }
    const auto onConnect = std::move(m_onConnect);
    m_onConnect = nullptr;
    if (onConnect)
        onConnect(*this);
}

QSqlDatabase& Connection::database()
{
    connectIfPending();
    return m_db;
}

// A server connection found cut counts as open, as one not yet connected
// does: its next use opens it again, or says why it cannot.
bool Connection::isOpen() const { return m_pendingServer || (m_db.isValid() && (m_db.isOpen() || m_cut)); }

void Connection::addOpenRead(OpenRead* read) { m_openReads.push_back(read); }

void Connection::removeOpenRead(OpenRead* read) { std::erase(m_openReads, read); }

namespace {
// A statement that only reads: a query that writes nothing, or a pragma that sets nothing.
bool onlyReads(const QString& sql)
{
    const QStringView text = QStringView(sql).trimmed();
    if (text.startsWith(QLatin1String("pragma"), Qt::CaseInsensitive))
        return !text.contains(QLatin1Char('='));
    return SqlText::onlyReads(text);
}
}  // namespace

void Connection::takeHeldReads(bool behind)
{
    std::vector<OpenRead*> holding;
    for (OpenRead* read : m_openReads)
        if (read->holdsConnection() && !(behind && read->inPipeline()))
            holding.push_back(read);
    for (OpenRead* read : holding)
        read->takeRest();
}

void Connection::settleOpenReads(const QString* sql, bool behind)
{
    if (sql && onlyReads(*sql)) {
        takeHeldReads(behind);
        return;
    }
    // Each read takes itself off as it is taken in; the list is emptied first.
    const std::vector<OpenRead*> reads = std::exchange(m_openReads, {});
    for (OpenRead* read : reads)
        read->takeRest();
}

void Connection::close()
{
    for (OpenRead* read : std::exchange(m_openReads, {}))
        read->letGo();
    if (std::exchange(m_aheadPending, false))
        m_ahead->drop();
    m_ahead.reset();
    m_writeAhead = false;
    m_heldLock.clear();
    m_heldStep.clear();
    m_beginLost = false;
    m_pendingServer.reset();
    m_onConnect = nullptr;
    m_prepared.clear();
    m_keptOnce.clear();
    // Finalised before the file closes: the driver's close fails while any is left.
    m_fileStatements.clear();
    m_columnTypes.clear();
    m_cut = false;
    if (!isOpen())
        return;
    if (m_depth > 0) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
        m_depth = 0;
        m_unsaved = 0;
        m_lazy = false;
    }
    m_db.close();
}

void Connection::ensureOpen(const QString& step)
{
    // A reopen's own statement would meet the rows of a read on their way.
    // Inside a transaction, where none is made, a read whole in the pipeline
    // may stay there for a kept read sent behind it.
    if (!m_openReads.empty())
        takeHeldReads(m_depth > 0);
    connectIfPending();
    // Between transactions a connection the server cut (or may have cut, when
    // another found its own cut) opens again; inside one the transaction is
    // lost with it, and its statement fails.
    if (m_server && m_depth == 0 && (m_cut || m_epoch < g_outages))
        reopen(step);
    if (!isOpen())
        throw DbError(DbError::Kind::NotOpen, step, QString(), QStringLiteral("The connection is not open."));
}

void Connection::reopen(const QString& step)
{
    const bool found = m_cut;
    if (!found && QSqlQuery(m_db).exec(QStringLiteral("select 1"))) {
        m_epoch = g_outages;
        return;
    }
    m_prepared.clear();
    m_keptOnce.clear();
    m_ahead.reset();
    m_columnTypes.clear();
    // Known cut from here on: it stays open to its next use, which tries again.
    m_cut = true;
    m_db.close();
    if (!m_db.open())
        throw openFailure(*m_server, false, step);
    m_cut = false;
    // The first connection that opens again says so, once for all of them.
    const bool first = m_epoch == g_outages;
    if (first)
        ++g_outages;
    m_epoch = g_outages;
    applySessionSettings();
    if (first)
        Msg::show(
            {QStringLiteral("Information message"), MsgConnectionReopened, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

DbError Connection::errorFrom(const QSqlError& e, const QString& step) const
{
    DbError err = dbErrorFrom(m_backEnd, e, step, m_name);
    if (m_backEnd != BackEnd::Server || err.problem())
        return err;
    // The server cut the connection: when the database was dropped under it,
    // say so instead of the driver's words about a closed connection.
    const QString text = e.text();
    const bool cut = e.nativeErrorCode().startsWith(QLatin1String("08")) ||
                     e.nativeErrorCode() == QLatin1String("57P01") ||
                     text.contains(QLatin1String("terminating connection")) ||
                     text.contains(QLatin1String("server closed the connection")) ||
                     text.contains(QLatin1String("no connection to the server"));
    if (!cut)
        return err;
    m_cut = true;
    ServerInfo server;
    server.host = m_db.hostName();
    server.port = m_db.port();
    server.user = m_db.userName();
    try {
        if (postgresDatabaseExists(server, m_name))
            return err;
    } catch (const DbError&) {
        return err;  // the server itself is out of reach; its own failure says more
    }
    return DbError(DbError::Kind::NotOpen, err.step(), err.nativeCode(), QString(),
                   serverProblemText(m_name, FileProblem::Missing), FileProblem::Missing);
}

QVariant Connection::bindable(const QVariant& v) const
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
        if (m_backEnd == BackEnd::Files)
            return v.toDate().toString(Qt::ISODate);
        return v;
    case QMetaType::QDateTime:
        if (m_backEnd == BackEnd::Files)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v;
    case QMetaType::QTime:
        if (m_backEnd == BackEnd::Files)
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        return v;
    default: return v;
    }
}

void Connection::usePlanMode(Plan plan, const QString& step)
{
    // A transaction that plans once plans every statement so.
    if (m_planOnceInTransaction)
        return;
    const QString mode = plan == Plan::Once         ? QStringLiteral("force_generic_plan")
                         : m_plans == Plans::Reused ? QStringLiteral("auto")
                                                    : QStringLiteral("force_custom_plan");
    if (mode == m_planMode)
        return;
    execRaw(QStringLiteral("set plan_cache_mode = ") + mode, step);
    m_planMode = mode;
    m_planModeInTransaction = m_planModeInTransaction || m_depth > 0;
}

namespace {

// A QSqlQuery's rows from a read sent on the server connection's own handle.
class StatementResult : public QSqlResult {
public:
    explicit StatementResult(const QSqlDriver* driver) : QSqlResult(driver) {}
    void take(std::unique_ptr<ServerStatement> s)
    {
        m_s = std::move(s);
        setSelect(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }

protected:
    QVariant data(int i) override { return m_s ? m_s->value(i) : QVariant(); }
    bool isNull(int i) override { return !m_s || m_s->isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchNext() override
    {
        if (!m_s || !m_s->next())
            return false;
        setAt(at() < 0 ? 0 : at() + 1);
        return true;
    }
    bool fetchFirst() override
    {
        if (at() == QSql::BeforeFirstRow && fetchNext())
            return true;
        setAt(QSql::AfterLastRow);
        return false;
    }
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return -1; }
    void detachFromResultSet() override { m_s.reset(); }

private:
    std::unique_ptr<ServerStatement> m_s;
};

}  // namespace

struct Connection::KeptOnce {
    QByteArray name;
    bool prepared = false;
    StatementResult* result = nullptr;  // owned by the query
    std::unique_ptr<QSqlQuery> query;
};

QSqlQuery& Connection::keptOnce(const QString& sql, const QVariantList& params, const QString& step,
                                const QString& alone)
{
    std::unique_ptr<ServerStatement> s = sendKeptOnce(sql, params, step, false, alone);
    KeptOnce& kept = *m_keptOnce.at(sql);
    kept.query->finish();
    kept.result->take(std::move(s));
    return *kept.query;
}

std::unique_ptr<ServerStatement> Connection::readKeptOnce(const QString& sql, const QVariantList& params,
                                                          const QString& step, bool deferred)
{
    return sendKeptOnce(sql, params, step, deferred, {});
}

QSqlQuery& Connection::execKeptLongRead(const QString& sql, const QVariantList& params, const QString& step,
                                        const QString& settings)
{
    if (m_backEnd != BackEnd::Server)
        return prepared(sql, params, step);
    ensureOpen(step);
    return keptOnce(sql, params, step, m_depth == 0 ? settings : QString());
}

std::unique_ptr<ServerStatement> Connection::sendKeptOnce(const QString& sql, const QVariantList& params,
                                                          const QString& step, bool deferred, const QString& alone)
{
    ensureOpen(step);
    auto it = m_keptOnce.find(sql);
    if (it == m_keptOnce.end()) {
        if (m_keptOnce.size() >= 50)
            forgetKeptOnce();
        auto kept = std::make_unique<KeptOnce>();
        kept->name = "kv_once_" + QByteArray::number(++m_keptOnceNames);
        kept->result = new StatementResult(m_db.driver());
        kept->query = std::make_unique<QSqlQuery>(kept->result);
        it = m_keptOnce.emplace(sql, std::move(kept)).first;
    }
    KeptOnce& kept = *it->second;
    // Inside a transaction that plans once the mode and the workers are
    // already the read's: nothing to set, nor to put back.
    const bool asTransaction = m_planOnceInTransaction;
    const QString back = m_planMode.isEmpty()
                             ? (m_plans == Plans::Reused ? QStringLiteral("auto") : QStringLiteral("force_custom_plan"))
                             : m_planMode;
    // The statement's last rows go before it runs again.
    kept.query->finish();
    // A write transaction's lock and begin held for its first statement go
    // first in the read's own round trip.
    ServerStatement::Kept how{kept.name,
                              !kept.prepared,
                              asTransaction ? QByteArray() : QByteArrayLiteral("force_generic_plan"),
                              asTransaction ? QByteArray() : back.toLatin1(),
                              // Prepared in a run of its own first, so that it stands prepared.
                              deferred && kept.prepared,
                              m_depth > 0,
                              alone.toLatin1(),
                              {},
                              {}};
    if (!m_heldLock.isEmpty() && m_unsaved > 0)
        sendHeldBegin();
    if (!m_heldLock.isEmpty()) {
        how.leading = {std::exchange(m_heldLock, {}).toLatin1(), QByteArrayLiteral("BEGIN")};
        how.leadingStep = std::exchange(m_heldStep, {});
    }
    std::unique_ptr<ServerStatement> s;
    try {
        s = std::make_unique<ServerStatement>(*this, sql, params, step, how);
    } catch (const DbError&) {
        // A lock refused (or the server gone) before the begin: no transaction stands.
        if (!how.leading.isEmpty()) {
            const PGconn* conn = ServerStatement::handle(*this);
            if (!conn || PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) == PQTRANS_IDLE)
                m_beginLost = true;
        }
        // The mode the failure left is not known for sure; nor whether the statement was prepared.
        if (!asTransaction)
            m_planMode.clear();
        if (!kept.prepared)
            m_keptOnce.erase(it);
        throw;
    }
    kept.prepared = true;
    if (!asTransaction)
        m_planMode = back;
    return s;
}

void Connection::forgetKeptOnce()
{
    QStringList names;
    for (const auto& [sql, kept] : m_keptOnce)
        if (kept->prepared)
            names << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(kept->name);
    m_keptOnce.clear();
    if (!names.isEmpty() && isOpen())
        execRaw(names.join(QStringLiteral("; ")), QStringLiteral("Kept statements"));
}

std::unique_ptr<FileStatement> Connection::takeFileStatement(const QString& sql)
{
    const auto it = m_fileStatements.find(sql);
    if (it == m_fileStatements.end())
        return nullptr;
    std::unique_ptr<FileStatement> s = std::move(it->second);
    m_fileStatements.erase(it);
    return s;
}

void Connection::keepFileStatement(const QString& sql, std::unique_ptr<FileStatement> s)
{
    if (!isOpen())
        return;
    if (m_fileStatements.size() >= 200)
        m_fileStatements.clear();
    m_fileStatements[sql] = std::move(s);
}

QSqlQuery& Connection::prepared(const QString& sql, const QVariantList& params, const QString& step, Plan plan)
{
    if (plan == Plan::Once && m_backEnd == BackEnd::Server)
        return keptOnce(sql, params, step);
    ensureOpen(step);
    beforeStatement(sql);
    if (m_backEnd == BackEnd::Server)
        usePlanMode(plan, step);
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw errorFrom(q->lastError(), step);
        if (m_prepared.size() >= 200)
            m_prepared.clear();
        it = m_prepared.emplace(sql, std::move(q)).first;
    }
    QSqlQuery& q = *it->second;
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i]));
    if (!q.exec())
        throw errorFrom(q.lastError(), step);
    return q;
}

int Connection::execute(const QString& sql, const QVariantList& params, const QString& step)
{
    QSqlQuery& q = prepared(sql, params, step);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void Connection::executeAhead(const QString& sql, const QVariantList& params, const QString& step)
{
    // Only in the transaction itself: a savepoint's rollback would need
    // the answers of the writes before it.
    if (!m_writeAhead || m_depth != 1 || m_unsaved > 0 || m_backEnd != BackEnd::Server) {
        execute(sql, params, step);
        return;
    }
    ensureOpen(step);
    if (!m_heldLock.isEmpty())
        sendHeldBegin();
    if (!m_openReads.empty())
        settleOpenReads(&sql);
    if (!m_ahead)
        m_ahead = std::make_unique<WritesAhead>(*this);
    m_ahead->send(sql, params, step);
    m_aheadPending = true;
}

void Connection::writeAhead()
{
    if (m_depth > 0)
        m_writeAhead = true;
}

void Connection::takeAhead()
{
    m_aheadPending = false;
    m_ahead->take();
}

QSqlQuery Connection::exec(const QString& sql, const QVariantList& params, const QString& step)
{
    ensureOpen(step);
    beforeStatement(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // On the server a prepared statement costs two more round trips (prepare
    // and release); one without values gains nothing from them.
    if (params.isEmpty() && m_backEnd == BackEnd::Server) {
        forgetTypesOnChange(sql);
        if (!q.exec(sql))
            throw errorFrom(q.lastError(), step);
        return q;
    }
    // Planned for its values as the connection plans (sent only where the
    // mode is not known, after a rollback took back one set in it).
    if (m_backEnd == BackEnd::Server && !params.isEmpty())
        usePlanMode(Plan::AsConnection, step);
    if (!q.prepare(sql))
        throw errorFrom(q.lastError(), step);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i]));
    if (!q.exec())
        throw errorFrom(q.lastError(), step);
    return q;
}

QSqlQuery& Connection::execKept(const QString& sql, const QVariantList& params, const QString& step, Plan plan)
{
    return prepared(sql, params, step, plan);
}

void Connection::execRaw(const QString& sql, const QString& step)
{
    ensureOpen(step);
    beforeStatement(sql);
    forgetTypesOnChange(sql);
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw errorFrom(q.lastError(), step);
}

void Connection::forgetTypesOnChange(const QString& sql)
{
    // A change of structure may change the columns' types.
    if (!m_columnTypes.empty() && (sql.contains(QLatin1String("alter"), Qt::CaseInsensitive) ||
                                   sql.contains(QLatin1String("create"), Qt::CaseInsensitive) ||
                                   sql.contains(QLatin1String("drop"), Qt::CaseInsensitive)))
        m_columnTypes.clear();
}

const QHash<QString, QString>& Connection::serverColumnTypes(const QString& table, const QString& step)
{
    const QString key = table.toLower();
    auto it = m_columnTypes.find(key);
    if (it != m_columnTypes.end())
        return it->second;
    QHash<QString, QString> types;
    if (isServer()) {
        QSqlQuery& q = prepared(QStringLiteral("SELECT a.attname, t.typname FROM pg_attribute a JOIN pg_type t ON "
                                               "t.oid = a.atttypid WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 "
                                               "AND NOT a.attisdropped"),
                                {key}, step);
        while (q.next())
            types.insert(q.value(0).toString().toLower(), q.value(1).toString());
        q.finish();
    }
    return m_columnTypes.emplace(key, std::move(types)).first->second;
}

QVariant Connection::value(const QString& sql, const QVariantList& params, const QString& step)
{
    QSqlQuery& q = prepared(sql, params, step);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

long long Connection::nextKey(const QString& table, const QString& keyColumn, const QString& step)
{
    const QString what = step.isEmpty() ? QStringLiteral("Next id of ") + table : step;
    return value(QStringLiteral("SELECT max(%1) FROM %2").arg(keyColumn, table), {}, what).toLongLong() + 1;
}

bool Connection::exists(const QString& sql, const QVariantList& params, const QString& step)
{
    // Kept prepared: checks run once per row of a list (factory rows above
    // all), and on the server each fresh statement costs two more round trips.
    QSqlQuery& q = prepared(sql, params, step);
    const bool found = q.next();
    q.finish();
    return found;
}

void Connection::begin(Durability durability)
{
    ensureOpen(QStringLiteral("Begin transaction"));
    // A file removed while open would take the save into the removed file,
    // which is gone with the last connection: refuse before writing.
    if (m_depth == 0 && m_backEnd == BackEnd::Files && m_name != QLatin1String(":memory:") &&
        !QFileInfo::exists(m_name))
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("Begin transaction"), QString(), QString(),
                      fileProblemText(m_name, FileProblem::Missing), FileProblem::Missing);
    if (m_depth == 0) {
        const bool lazy = durability == Durability::Lazy;
        // SQLite takes the sync level only outside a transaction.
        if (lazy && m_backEnd == BackEnd::Files)
            execRaw(QStringLiteral("PRAGMA synchronous=NORMAL"), QStringLiteral("Begin transaction"));
        m_lazy = lazy;
        try {
            // IMMEDIATE takes the write lock at once, so two writers wait for each
            // other under the busy timeout instead of failing on lock upgrade.
            execRaw(m_backEnd == BackEnd::Files ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
                    QStringLiteral("Begin transaction"));
            if (lazy && m_backEnd == BackEnd::Server)
                execRaw(QStringLiteral("SET LOCAL synchronous_commit TO OFF"), QStringLiteral("Begin transaction"));
        } catch (...) {
            endLazy();
            throw;
        }
    } else {
        // What runs in it may write: the read transactions it nests in need their savepoints.
        if (m_unsaved > 0)
            savepointsBefore(QString());
        execRaw(QStringLiteral("SAVEPOINT kv_sp%1").arg(m_depth), QStringLiteral("Begin transaction"));
    }
    ++m_depth;
}

void Connection::savepointsBefore(const QString& sql)
{
    if (!sql.isNull() && onlyReads(sql))
        return;
    // Straight on the connection: the statement's own check would come back here.
    for (; m_unsaved > 0; --m_unsaved) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SAVEPOINT kv_sp%1").arg(m_depth - m_unsaved)))
            throw errorFrom(q.lastError(), QStringLiteral("Begin transaction"));
    }
}

namespace {
// One key for every writer of the database ("KVWR").
constexpr qint64 kWriteLock = 0x4b565752;
const QString kEarlierFailed =
    QStringLiteral("An earlier statement of the transaction failed; nothing of it was saved.");
// A write's statements are short: on a busy machine starting the server's
// parallel workers for one (the server plans a read of a few index steps in
// parallel once its cost is high enough) took 25 ms where the read took 0.5.
// Set for the write's transaction only; reports keep them.
const QLatin1StringView kSerialWrites("set_config('max_parallel_workers_per_gather', '0', true)");
}  // namespace

void Connection::beginForWrite(Durability durability, const QString& step, Plan plan, Begin when)
{
    const bool lazy = durability == Durability::Lazy;
    if (m_backEnd != BackEnd::Server || m_depth > 0) {
        begin(durability);
        try {
            lockForWrite(step);
        } catch (...) {
            rollback();
            throw;
        }
        return;
    }
    // One message: the lock (and a lazy commit level), then the begin. The
    // server takes the statements before a BEGIN into the transaction it
    // begins, so the lock is held to its end; a lock refused ends the message
    // there, with no transaction begun. The key is the program's constant.
    ensureOpen(QStringLiteral("Begin transaction"));
    const bool once = plan == Plan::Once;
    const QString lock =
        QStringLiteral("select pg_advisory_xact_lock(%1), %2%3%4")
            .arg(kWriteLock)
            .arg(kSerialWrites)
            .arg(lazy ? QStringLiteral(", set_config('synchronous_commit', 'off', true)") : QString())
            .arg(once ? QStringLiteral(", set_config('plan_cache_mode', 'force_generic_plan', true)") : QString());
    const QString lockStep = step.isEmpty() ? QStringLiteral("Write lock") : step;
    if (when == Begin::WithFirstRead) {
        m_heldLock = lock;
        m_heldStep = lockStep;
    } else {
        execRaw(lock + QStringLiteral("; BEGIN"), lockStep);
    }
    m_lazy = lazy;
    if (once) {
        // Set for the transaction alone: the server puts the session's back
        // as it ends, however it ends.
        m_planOnceInTransaction = true;
        m_planModeOutside = m_planMode;
        m_planMode = QStringLiteral("force_generic_plan");
    }
    ++m_depth;
}

void Connection::sendHeldBegin()
{
    const QString lock = std::exchange(m_heldLock, {});
    const QString step = std::exchange(m_heldStep, {});
    try {
        execRaw(lock + QStringLiteral("; BEGIN"), step);
    } catch (const DbError&) {
        // The message ended at its failure: no transaction was begun.
        m_beginLost = true;
        throw;
    }
}

void Connection::refuseWithoutBegin(const QString& sql) const
{
    throw DbError(DbError::Kind::Other,
                  sql == QLatin1String("COMMIT") ? QStringLiteral("Commit") : QStringLiteral("Begin transaction"),
                  QStringLiteral("25P02"), kEarlierFailed);
}

void Connection::endPlanOnce()
{
    if (!m_planOnceInTransaction || m_depth > 0)
        return;
    m_planOnceInTransaction = false;
    m_planMode = m_planModeOutside;
}

void Connection::beginRead(const QString& settings)
{
    ensureOpen(QStringLiteral("Begin transaction"));
    if (m_depth > 0) {
        ++m_unsaved;
        ++m_depth;
        return;
    }
    if (m_backEnd == BackEnd::Files) {
        execRaw(QStringLiteral("BEGIN DEFERRED"), QStringLiteral("Begin transaction"));
    } else if (settings.isEmpty()) {
        execRaw(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"),
                QStringLiteral("Begin transaction"));
    } else {
        // One round trip for the begin and the read's settings. The driver
        // tells only the begin's failure: the settings' shows as the
        // transaction left failed, which ends here.
        execRaw(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY; ") + settings,
                QStringLiteral("Begin transaction"));
        PGconn* conn = ServerStatement::handle(*this);
        if (conn && PQtransactionStatus(conn) == PQTRANS_INERROR) {
            const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            throw DbError(DbError::Kind::Other, QStringLiteral("Begin transaction"), QStringLiteral("25P02"), why);
        }
    }
    ++m_depth;
}

QString Connection::beginExportedRead(const QString& step)
{
    execRaw(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"), step);
    try {
        return exportSnapshot(step);
    } catch (const DbError&) {
        try {
            execRaw(QStringLiteral("ROLLBACK"), step);
        } catch (const DbError&) {
            // The export's failure is the one told.
        }
        throw;
    }
}

std::shared_ptr<Connection> Connection::openInSnapshot(const QString& snapshot, const QString& step) const
{
    // The server's own name for it; never a value of the user's.
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Fa-f-]+$"));
    if (!m_server || !plain.match(snapshot).hasMatch())
        return nullptr;
    std::shared_ptr<Connection> c;
    try {
        c = openPostgres(*m_server, m_name, false);
        c->execRaw(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY; SET TRANSACTION SNAPSHOT '%1'")
                       .arg(snapshot),
                   step);
    } catch (const DbError&) {
        return nullptr;
    }
    if (const std::function<void()>& run = snapshotTaken())
        run();
    return c;
}

namespace {
std::function<void()>& betweenReads()
{
    static std::function<void()> f;
    return f;
}
}  // namespace

void ReadsInOneSnapshot::setBetweenReads(std::function<void()> between) { betweenReads() = std::move(between); }

ReadsInOneSnapshot::ReadsInOneSnapshot(Connection& cn, const QString& step, Beside beside) : m_cn(cn), m_step(step)
{
    if (!cn.isServer() || cn.transactionDepth() > 0) {
        m_read.emplace(cn);
        return;
    }
    if (beside == Beside::No) {
        cn.execRaw(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"), step);
        m_own = true;
        return;
    }
    const QString snapshot = cn.beginExportedRead(step);
    m_own = true;
    m_beside = cn.openInSnapshot(snapshot, step);
}

ReadsInOneSnapshot::~ReadsInOneSnapshot()
{
    if (const std::shared_ptr<Connection> c = std::exchange(m_beside, nullptr))
        c->close();
    try {
        // Ended as committed: the session settings its statements set stand,
        // as the connection takes them to (a failed transaction ends rolled back).
        if (m_own && m_cn.isOpen())
            m_cn.execRaw(QStringLiteral("COMMIT"), m_step);
        if (m_read)
            m_read->commit();
    } catch (const DbError&) {
        // It only read; a connection gone took its transaction with it.
    }
}

std::vector<Connection*> ReadsInOneSnapshot::readFirst(const std::function<void()>& first)
{
    first();
    if (const std::function<void()>& between = betweenReads())
        between();
    std::vector<Connection*> sessions{&m_cn};
    if (m_beside)
        sessions.push_back(m_beside.get());
    return sessions;
}

void Connection::lockForWrite(const QString& step)
{
    if (m_backEnd != BackEnd::Server || m_depth == 0)
        return;
    // Kept prepared: a fresh statement would cost two more round trips.
    value(QStringLiteral("select pg_advisory_xact_lock(?), ") + kSerialWrites, {kWriteLock},
          step.isEmpty() ? QStringLiteral("Write lock") : step);
}

void Connection::commit()
{
    if (m_depth <= 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("Commit"), QString(),
                      QStringLiteral("No transaction is open."));
    if (m_unsaved > 0) {
        --m_unsaved;
    } else if (m_depth == 1) {
        // The server ends a transaction a failure has ended with a rollback
        // when asked to commit it, and says nothing: said here instead.
        if (std::exchange(m_aheadPending, false)) {
            // The commit goes with the writes ahead; a failure of theirs
            // leaves the transaction open for the caller's rollback.
            m_ahead->commit();
        } else {
            if (isServer()) {
                // A read still open in the transaction is taken in first: its
                // later batches may fail and end the transaction.
                beforeStatement(QStringLiteral("COMMIT"));
                const PGconn* conn = ServerStatement::handle(*this);
                if (conn && PQtransactionStatus(conn) == PQTRANS_INERROR)
                    throw DbError(DbError::Kind::Other, QStringLiteral("Commit"), QStringLiteral("25P02"),
                                  kEarlierFailed);
            }
            // A failed commit leaves the transaction open for the caller's rollback.
            execRaw(QStringLiteral("COMMIT"), QStringLiteral("Commit"));
        }
        endLazy();
        m_writeAhead = false;
    } else {
        execRaw(QStringLiteral("RELEASE SAVEPOINT kv_sp%1").arg(m_depth - 1), QStringLiteral("Commit"));
    }
    --m_depth;
    if (m_depth == 0)
        m_planModeInTransaction = false;
    endPlanOnce();
}

void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    // What was sent ahead goes with the transaction, its answers unread.
    if (m_depth == 1 && std::exchange(m_aheadPending, false))
        m_ahead->drop();
    --m_depth;
    if (m_depth == 0)
        m_writeAhead = false;
    // A read transaction nested without its savepoint wrote nothing to take back.
    if (m_unsaved > 0) {
        --m_unsaved;
        return;
    }
    // The server takes back with the transaction what it set in it.
    if (m_planModeInTransaction)
        m_planMode.clear();
    if (m_depth == 0)
        m_planModeInTransaction = false;
    endPlanOnce();
    // A begin held and never sent, or lost with its lock, left nothing on the server.
    if (m_depth == 0 && (std::exchange(m_beginLost, false) | !std::exchange(m_heldLock, {}).isEmpty())) {
        m_heldStep.clear();
        endLazy();
        return;
    }
    // A cut connection took its transaction with it: nothing is left to undo.
    if (m_cut) {
        if (m_depth == 0)
            endLazy();
        return;
    }
    if (m_depth == 0) {
        const struct Ended {
            Connection* cn;
            ~Ended() { cn->endLazy(); }
        } ended{this};
        execRaw(QStringLiteral("ROLLBACK"), QStringLiteral("Rollback"));
    } else {
        execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT kv_sp%1").arg(m_depth), QStringLiteral("Rollback"));
        execRaw(QStringLiteral("RELEASE SAVEPOINT kv_sp%1").arg(m_depth), QStringLiteral("Rollback"));
    }
}

void Connection::endLazy()
{
    if (!m_lazy)
        return;
    m_lazy = false;
    // The transaction has ended either way; the level goes back for the next.
    if (m_backEnd == BackEnd::Files && m_db.isOpen())
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

bool Connection::tableExists(const QString& table)
{
    if (m_backEnd == BackEnd::Files)
        return exists(QStringLiteral("select 1 from sqlite_master where type = 'table' and lower(name) = lower(?)"),
                      {table});
    return exists(QStringLiteral("select 1 from information_schema.tables where table_schema = current_schema() "
                                 "and table_name = lower(?)"),
                  {table});
}

QStringList Connection::columnNames(const QString& table)
{
    QStringList out;
    if (m_backEnd == BackEnd::Files) {
        QSqlQuery q = exec(QStringLiteral("select name from pragma_table_info(?)"), {table});
        while (q.next())
            out << q.value(0).toString();
    } else {
        QSqlQuery q = exec(QStringLiteral("select column_name from information_schema.columns where "
                                          "table_schema = current_schema() and table_name = lower(?) "
                                          "order by ordinal_position"),
                           {table});
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

bool Connection::columnExists(const QString& table, const QString& column)
{
    return columnNames(table).contains(column, Qt::CaseInsensitive);
}

bool Connection::indexExists(const QString& table, const QString& index)
{
    // Index names repeat between tables, so ours are stored as table_name.
    const QString stored = table + '_' + index;
    if (m_backEnd == BackEnd::Files)
        return exists(QStringLiteral("select 1 from sqlite_master where type = 'index' and lower(name) = lower(?)"),
                      {stored});
    return exists(QStringLiteral("select 1 from pg_indexes where schemaname = current_schema() and "
                                 "indexname = lower(?)"),
                  {stored});
}

LargePageCache::LargePageCache(Connection& cn, int megabytes) : m_cn(cn)
{
    if (m_cn.isServer())
        return;
    const QString step = QStringLiteral("Page cache");
    m_cacheBefore = m_cn.value(QStringLiteral("PRAGMA cache_size"), {}, step).toLongLong();
    m_tempBefore = m_cn.value(QStringLiteral("PRAGMA temp_store"), {}, step).toInt();
    m_cn.execRaw(QStringLiteral("PRAGMA cache_size=-%1").arg(megabytes * 1024), step);
    m_cn.execRaw(QStringLiteral("PRAGMA temp_store=MEMORY"), step);
}

LargePageCache::~LargePageCache()
{
    if (m_cn.isServer())
        return;
    try {
        const QString step = QStringLiteral("Page cache");
        m_cn.execRaw(QStringLiteral("PRAGMA cache_size=%1").arg(m_cacheBefore), step);
        m_cn.execRaw(QStringLiteral("PRAGMA temp_store=%1").arg(m_tempBefore), step);
    } catch (...) {
        // the connection is gone, and its cache with it
    }
}

Transaction::Transaction(Connection& cn, Connection::Durability durability) : m_cn(cn) { m_cn.begin(durability); }

Transaction::Transaction(Connection& cn, Connection::Durability durability, const QString& lockStep,
                         Connection::Plan plan, Connection::Begin begin)
    : m_cn(cn)
{
    m_cn.beginForWrite(durability, lockStep, plan, begin);
}

Transaction::Transaction(Connection& cn, const Read& read) : m_cn(cn) { m_cn.beginRead(read.settings); }

LongRead::LongRead(Connection& cn, Workers workers, Joins joins, Lookups lookups, Groups groups, Order order)
{
    if (!cn.isServer() || cn.transactionDepth() > 0)
        return;
    m_read.emplace(cn, QStringLiteral("select ") + Settings(workers, joins, lookups, groups, order));
}

QString LongRead::Settings(Workers workers, Joins joins, Lookups lookups, Groups groups, Order order)
{
    return QStringLiteral("set_config('enable_hashjoin', 'off', true)") +
           (joins == Joins::ByIndex ? QStringLiteral(", set_config('enable_mergejoin', 'off', true)") : QString()) +
           (workers == Workers::None ? QStringLiteral(", set_config('max_parallel_workers_per_gather', '0', true)")
                                     : QString()) +
           (lookups == Lookups::Direct ? QStringLiteral(", set_config('enable_memoize', 'off', true)") : QString()) +
           (groups == Groups::InOrder ? QStringLiteral(", set_config('enable_hashagg', 'off', true)") : QString()) +
           (order == Order::ByIndex ? QStringLiteral(", set_config('enable_sort', 'off', true), "
                                                     "set_config('enable_bitmapscan', 'off', true), "
                                                     "set_config('enable_seqscan', 'off', true)")
                                    : QString());
}

Transaction::~Transaction()
{
    if (m_open) {
        try {
            m_cn.rollback();
        } catch (...) {
            // the connection is gone; nothing was committed
        }
    }
}

void Transaction::commit()
{
    m_cn.commit();
    m_open = false;
}

void Transaction::rollback()
{
    if (m_open) {
        m_open = false;
        m_cn.rollback();
    }
}

DbError dbErrorFrom(BackEnd backEnd, const QSqlError& e, const QString& step, const QString& database)
{
    const QString code = e.nativeErrorCode();
    const QString text = e.text();
    DbError::Kind kind = DbError::Kind::Other;
    std::optional<FileProblem> problem;
    if (backEnd == BackEnd::Server) {
        if (code.startsWith(QLatin1String("23")))
            kind = DbError::Kind::Integrity;
        else if (isConcurrencyState(code))
            kind = DbError::Kind::Concurrency;
        else if (e.type() == QSqlError::ConnectionError)
            kind = DbError::Kind::NotOpen;
        if (code == QLatin1String("XX001") || code == QLatin1String("XX002"))
            problem = FileProblem::Damaged;
        else if (code == QLatin1String("58030"))
            problem = FileProblem::DiskFault;
        else if (code == QLatin1String("53100"))
            problem = FileProblem::DiskFull;
        else if (code == QLatin1String("3D000"))
            problem = FileProblem::Missing;
        else if (code == QLatin1String("25006"))
            problem = FileProblem::ReadOnly;
    } else {
        // SQLite primary codes: 19 constraint, 5 busy, 6 locked (extended codes keep the low byte).
        bool ok = false;
        const int n = code.toInt(&ok);
        const int primary = ok ? (n & 0xff) : -1;
        if (primary == 19 || text.contains(QLatin1String("constraint failed"), Qt::CaseInsensitive))
            kind = DbError::Kind::Integrity;
        else if (primary == 5 || primary == 6 || text.contains(QLatin1String("database is locked")))
            kind = DbError::Kind::Concurrency;
        else if (e.type() == QSqlError::ConnectionError)
            kind = DbError::Kind::NotOpen;
        // 8 read-only, 10 I/O error, 11 corrupt, 13 disk full, 14 cannot open, 26 not a database
        switch (primary) {
        case 8: problem = FileProblem::ReadOnly; break;
        case 10: problem = FileProblem::DiskFault; break;
        case 11:
        case 26: problem = FileProblem::Damaged; break;
        case 13: problem = FileProblem::DiskFull; break;
        case 14: problem = FileProblem::Unreachable; break;
        default: break;
        }
    }
    QString advice;
    if (problem && !database.isEmpty())
        advice =
            backEnd == BackEnd::Server ? serverProblemText(database, *problem) : fileProblemText(database, *problem);
    return DbError(kind, step.isEmpty() ? QStringLiteral("Database") : step, code, text, advice,
                   advice.isEmpty() ? std::nullopt : problem);
}

QDate toDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}
