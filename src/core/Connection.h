// One database connection over Qt SQL, for the embedded back end (an SQLite
// file per database) and the server back end (a PostgreSQL database per file).
// Every value is bound; every failure throws DbError with the step's label.
#pragma once

#include "core/DbError.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class FileStatement;
class ServerStatement;
class WritesAhead;

// Back-end codes as the program's settings store them.
enum class BackEnd : int { Server = 1, Files = 4 };

// Where the PostgreSQL server is. The password is never stored by us: libpq
// reads it from PGPASSWORD or the user's password file.
struct ServerInfo {
    QString host;  // host name, address or socket folder
    int port = 5432;
    QString user;
    QString catalogPrefix;  // lets several installations share one server
    int lockTimeoutMs = 10000;
};

// Plain sentences for the user: the database, what is wrong with it, what to
// do, and where the earlier copies are.
QString fileProblemText(const QString& path, FileProblem problem);
QString serverProblemText(const QString& database, FileProblem problem);

// Said once when the server cut the connections and they are open again.
inline const QString MsgConnectionReopened =
    QStringLiteral("The connection to the server was lost and has been opened again. What was not saved then can be "
                   "saved now.");

class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (and with create, makes) an SQLite file in WAL mode.
    static std::shared_ptr<Connection> openSqlite(const QString& path, bool create = true,
                                                  int busyTimeoutMs = defaultBusyTimeoutMs());
    // How much of a file is read before it is used. Whole reads every page
    // (SQLite's quick check). Structure reads the header, the schema and the
    // root page of every table and index against the file's size; it reads
    // every page as Whole does when the file has a log left over (it was not
    // closed cleanly, or another program has it open).
    enum class FileCheck { Whole, Structure };
    // Opens an existing SQLite file only after that check: a file that is
    // missing, empty, damaged or locked by another program, and for writing
    // one that is read-only, throws a DbError that says so in plain words and
    // leaves the file as it is. Without forWriting the file is only read (no
    // journal change), as for a backup.
    static std::shared_ptr<Connection> openSqliteChecked(const QString& path, bool forWriting = true,
                                                         FileCheck check = FileCheck::Whole,
                                                         int busyTimeoutMs = defaultBusyTimeoutMs());
    // Opens an existing SQLite file and holds it alone until the connection
    // closes: no other connection, of this process or another, reads or
    // writes it meanwhile. A file that another connection has open throws a
    // concurrency DbError once the busy timeout has passed.
    static std::shared_ptr<Connection> openSqliteExclusive(const QString& path, int busyTimeoutMs);
    // Copies the whole database of one SQLite connection into another through
    // SQLite's online backup: a consistent copy while others write, written
    // into the target in one transaction.
    static void copySqlite(Connection& from, Connection& to, const QString& step);
    // How the server plans a kept statement. ForValues plans it for its
    // values at every run: a plan made once for any values can read a whole
    // year's journal for one product's date range. Reused lets the server
    // keep one plan once it costs no more than those made for the values,
    // for the small master tables and the run tables, read by their keys.
    enum class Plans { ForValues, Reused };
    // Opens a PostgreSQL database; with create, makes it first when missing.
    // Without create a missing database throws a DbError that says so.
    static std::shared_ptr<Connection> openPostgres(const ServerInfo& server, const QString& database,
                                                    bool create = true, Plans plans = Plans::ForValues);
    // A server connection that connects at its first use, and then runs
    // onConnect (the structure check of the open path) before that use. It
    // counts as open from the start: a caller that opens a dozen databases
    // and uses a few starts only the server processes it needs. A database
    // gone meanwhile throws at that first use, as a missing one does here.
    static std::shared_ptr<Connection> openPostgresOnFirstUse(const ServerInfo& server, const QString& database,
                                                              std::function<void(Connection&)> onConnect,
                                                              Plans plans = Plans::ForValues);
    static bool postgresDatabaseExists(const ServerInfo& server, const QString& database);
    static void dropPostgresDatabase(const ServerInfo& server, const QString& database);
    // Sessions connected to the database, other than the server's own of this call.
    static int postgresSessions(const ServerInfo& server, const QString& database);
    // Run as a session of openInSnapshot has begun, before it reads (the tests
    // save or cut sessions there, as another user or the server can); none to stop.
    static void setOnSnapshotTaken(std::function<void()> run);
    // The server refuses while anyone is connected to the database.
    static void renamePostgresDatabase(const ServerInfo& server, const QString& from, const QString& to);
    // Whether the server lets anyone connect to the database: a restore shuts
    // every database it replaces to all sessions, its own and superusers'
    // too (a connection limit of 0 would still let superusers in).
    static void allowPostgresConnections(const ServerInfo& server, const QString& database, bool allow);

    // Busy timeout of new SQLite connections (the tests shorten it).
    static int defaultBusyTimeoutMs();
    static void setDefaultBusyTimeoutMs(int ms);

    BackEnd backEnd() const { return m_backEnd; }
    bool isServer() const { return m_backEnd == BackEnd::Server; }
    // File path (embedded) or database name (server).
    const QString& name() const { return m_name; }
    bool isOpen() const;
    void close();
    // SQLite's quick check of every page of the file; a damaged file throws a
    // DbError that says so in plain words.
    void quickCheck(const QString& step = {});

    // Runs a write (insert, update, delete) with bound values and gives the
    // number of rows it touched. The statement is prepared once per
    // connection and reused, so loops of writes are cheap.
    int execute(const QString& sql, const QVariantList& params = {}, const QString& step = {});
    // A write whose count nobody reads. Inside a transaction that asked for
    // it (writeAhead) on the server it is only sent: its answer is taken
    // with the connection's next statement, its failure thrown there (the
    // transaction failed with it), and a commit goes in the same round trip
    // as the writes before it. Otherwise it runs as execute does.
    void executeAhead(const QString& sql, const QVariantList& params = {}, const QString& step = {});
    // The open transaction's writes by executeAhead go ahead until it ends:
    // a save of a few rows, which reads nothing back between its writes.
    void writeAhead();
    // Runs one statement with bound values (positional '?').
    QSqlQuery exec(const QString& sql, const QVariantList& params = {}, const QString& step = {});
    // The same for a read run again and again (a report read a few days at a
    // time): prepared once per connection and kept, as the writes are. Its
    // rows are read to their end, with nothing else run on the connection
    // meanwhile (the kept statements may be let go then).
    //
    // On the server a read kept with Plan::Once is planned once for any
    // values, however the connection plans its other statements: a read by
    // keys asked again and again (a product's stock, its batches) spends more
    // on planning for each run's values than on reading.
    enum class Plan { AsConnection, Once };
    QSqlQuery& execKept(const QString& sql, const QVariantList& params = {}, const QString& step = {},
                        Plan plan = Plan::AsConnection);
    // On the server, a read kept and planned once as Plan::Once keeps it,
    // its rows whole, read typed off the server's result; deferred: sent
    // only, its rows taken as ServerStatement::Kept says.
    std::unique_ptr<ServerStatement> readKeptOnce(const QString& sql, const QVariantList& params = {},
                                                  const QString& step = {}, bool deferred = false);
    // A long read of one statement, kept and planned once as Plan::Once, with
    // a long read's settings (LongRead::Settings). On the server outside a
    // transaction they go with it in its one round trip and hold for it
    // alone, where a LongRead's own transaction would cost two more (its
    // begin, its rollback): one statement sees one state by itself. Inside a
    // transaction it reads in that one's settings, as inside a LongRead.
    QSqlQuery& execKeptLongRead(const QString& sql, const QVariantList& params, const QString& step,
                                const QString& settings);
    // The name of the snapshot of the server transaction open on the
    // connection (read-only, repeatable read), for openInSnapshot.
    QString exportSnapshot(const QString& step);
    // First field of the first row; an invalid QVariant when there is no row.
    // Prepared once per connection as the writes are.
    QVariant value(const QString& sql, const QVariantList& params = {}, const QString& step = {});
    bool exists(const QString& sql, const QVariantList& params = {}, const QString& step = {});
    // The table's highest key plus one (1 when empty), read on this
    // connection so a transaction sees its own rows; a failed read throws, so
    // a save stops instead of writing id 0.
    long long nextKey(const QString& table, const QString& keyColumn, const QString& step = {});
    // Runs a statement without preparing it (DDL, pragmas).
    void execRaw(const QString& sql, const QString& step = {});
    // On the server, the type (pg_type's name) of each column of the table by
    // its lower-cased name, read once until the structure may have changed
    // (an unprepared statement that alters, creates or drops); empty for a
    // table the server does not know. Throws DbError.
    const QHash<QString, QString>& serverColumnTypes(const QString& table, const QString& step = {});

    // Inside a transaction: holds the database's write lock until it ends, so
    // writers that number and key their rows after taking it do so one at a
    // time. SQLite's BEGIN IMMEDIATE holds it already; the server takes a
    // transaction-level advisory lock (waiting at most the lock timeout).
    void lockForWrite(const QString& step = {});
    // Nested transactions: the outermost is a real transaction, inner ones savepoints.
    // An outermost transaction begun lazy commits without waiting for the
    // disk: a power cut may take the commit back whole, never half of it, and
    // the next full commit on the database carries it along. Only for rows
    // the program can tell again from rows committed in full elsewhere.
    enum class Durability { Full, Lazy };
    void begin(Durability durability = Durability::Full);
    // begin() with the write lock (lockForWrite) taken in it; a lock not
    // taken leaves no transaction open (nor savepoint). On the server, plan
    // Once plans every statement of the transaction once for any values, the
    // statements of the triggers its writes fire too, until it ends: a save
    // of a few rows by their keys, whose plans for each run's values cost
    // more than running them. Inside an open transaction the plan is that one's.
    // On the server outside a transaction, Begin::WithFirstRead holds the
    // lock and begin back until the transaction's first statement: a kept
    // read planned once (execKept with Plan::Once, execKeptLongRead) takes
    // them in its own round trip, any other statement is preceded by them
    // as Now sends them. A lock refused then fails that first statement
    // under the lock's step, and leaves no transaction open on the server.
    enum class Begin { Now, WithFirstRead };
    void beginForWrite(Durability durability, const QString& step = {}, Plan plan = Plan::AsConnection,
                       Begin when = Begin::Now);
    // A transaction for reads that must see one state of the database: it
    // takes no write lock (SQLite's deferred BEGIN; the server's repeatable read).
    // Inside an open transaction it sends nothing and reads what that one
    // reads: an open read transaction's one state; a save's rows as the save
    // sees them, other writers held off by its write lock (on the server each
    // statement of a save sees what was committed before it). Only a write
    // made inside it takes a savepoint first, so that its end without a
    // commit takes that write back. A read that fails inside a save on the
    // server fails the save's transaction, as any statement of the save does.
    // An outermost one on the server runs settings (statements of the read's
    // own settings, "select set_config(...)") in the same message as its
    // begin; settings that fail leave no transaction open.
    void beginRead(const QString& settings = {});
    // On the server outside a transaction: begins a read-only repeatable read
    // transaction, ended by the caller's own COMMIT (execRaw), and gives the
    // name of its snapshot for openInSnapshot. Nothing is left open when the
    // export fails.
    QString beginExportedRead(const QString& step);
    // A second session to the same database whose read-only transaction
    // takes that snapshot (it ends as the session closes): it reads what this
    // one reads, at the same time, in a server process of its own. nullptr
    // when none could be opened (too many sessions, the server going): this
    // connection tells its own failure.
    std::shared_ptr<Connection> openInSnapshot(const QString& snapshot, const QString& step) const;
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    bool tableExists(const QString& table);
    QStringList columnNames(const QString& table);  // as the database reports them
    bool columnExists(const QString& table, const QString& column);
    bool indexExists(const QString& table, const QString& index);

    QSqlDatabase& database();

    // A read left open between turns of the event loop (a report read on a
    // slice at a time). Before the connection writes, begins a transaction
    // or changes the structure, each takes its remaining rows into memory
    // and lets go of its statement: the write meets no locked table and the
    // read keeps the rows as they were when it began. At close it only lets go.
    class OpenRead {
    public:
        virtual ~OpenRead() = default;
        virtual void takeRest() = 0;
        virtual void letGo() = 0;
        // Its rows still come over the connection itself: it takes them in
        // before any statement, a read too.
        virtual bool holdsConnection() const { return false; }
        // Its answer waits in the connection's pipeline, a read whole: a
        // kept read may be sent behind it and take it in first.
        virtual bool inPipeline() const { return false; }
        // A read was sent behind it there: the pipeline does not end with its answer.
        virtual void sentBehind() {}
        // Its failure once taken in; nullptr when it has none.
        virtual const DbError* failedWith() const { return nullptr; }
    };
    void addOpenRead(OpenRead* read);
    // Nothing happens for a read not added (or already taken in).
    void removeOpenRead(OpenRead* read);
    // Called with each statement's text before it runs; costs nothing while
    // no read is open and no nested read transaction waits for a savepoint.
    // behind: a kept read whole, which may go behind the reads in the pipeline.
    void beforeStatement(const QString& sql, bool behind = false)
    {
        if (!m_heldLock.isEmpty())
            sendHeldBegin();
        if (m_aheadPending)
            takeAhead();
        if (!m_openReads.empty())
            settleOpenReads(&sql, behind);
        if (m_beginLost && m_depth > 0)
            refuseWithoutBegin(sql);
        if (m_unsaved > 0)
            savepointsBefore(sql);
    }

    // Binding form of a value for this back end (dates as ISO text on SQLite).
    QVariant bindable(const QVariant& v) const;

    // The embedded file's statements kept prepared by their text (the writes
    // every save runs again, whose triggers cost more to prepare than to
    // run): taken while in use, so a nested use of the same text prepares
    // its own; nullptr when none is kept.
    std::unique_ptr<FileStatement> takeFileStatement(const QString& sql);
    void keepFileStatement(const QString& sql, std::unique_ptr<FileStatement> s);

private:
    friend class ServerStatement;
    friend class WritesAhead;
    Connection(BackEnd backEnd, QString connName, QString name);
    static std::shared_ptr<Connection> openSqliteFile(const QString& path, int busyTimeoutMs);
    void setSqliteModes();
    DbError errorFrom(const QSqlError& e, const QString& step) const;
    void ensureOpen(const QString& step);
    void connectPostgres(const ServerInfo& server, bool create);
    // Why the database did not open: restored or missing on the server, the
    // server out of reach, or the driver's own words.
    DbError openFailure(const ServerInfo& server, bool create, const QString& step) const;
    void connectIfPending();
    void applySessionSettings();
    // Opens the server connection again after a cut (or after another
    // connection found its own cut, when this one no longer answers).
    void reopen(const QString& step);

    BackEnd m_backEnd;
    // Prepared writes and single-value reads, by text.
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    std::unordered_map<QString, QHash<QString, QString>> m_columnTypes;  // by lower-cased table
    void forgetTypesOnChange(const QString& sql);
    QSqlQuery& prepared(const QString& sql, const QVariantList& params, const QString& step,
                        Plan plan = Plan::AsConnection);
    // The session's plan_cache_mode as last set; empty when not known (a
    // rollback takes back what was set in the transaction).
    QString m_planMode;
    bool m_planModeInTransaction = false;
    // The open transaction plans once (beginForWrite); the mode outside it.
    bool m_planOnceInTransaction = false;
    QString m_planModeOutside;
    void endPlanOnce();
    void usePlanMode(Plan plan, const QString& step);
    // The server's reads planned once, by text: each kept prepared on the
    // session under a name of ours and run with its plan mode for it alone.
    struct KeptOnce;
    std::unordered_map<QString, std::unique_ptr<KeptOnce>> m_keptOnce;
    int m_keptOnceNames = 0;
    // alone: settings for the read by itself, sent only outside a transaction.
    QSqlQuery& keptOnce(const QString& sql, const QVariantList& params, const QString& step, const QString& alone = {});
    std::unique_ptr<ServerStatement> sendKeptOnce(const QString& sql, const QVariantList& params, const QString& step,
                                                  bool deferred, const QString& alone);
    void forgetKeptOnce();
    QString m_connName;
    QString m_name;
    QSqlDatabase m_db;
    int m_depth = 0;
    // The innermost levels, nested read transactions, that have not taken
    // their savepoints yet.
    int m_unsaved = 0;
    // Takes them before a statement that may write.
    void savepointsBefore(const QString& sql);
    // A write transaction's lock statement and step, held for its first
    // statement (Begin::WithFirstRead); its BEGIN follows it.
    QString m_heldLock;
    QString m_heldStep;
    // The held lock and begin failed: the server has no transaction to end.
    bool m_beginLost = false;
    void sendHeldBegin();
    // A statement after it would run outside any transaction, its writes
    // committed one by one without the lock: refused until the rollback.
    [[noreturn]] void refuseWithoutBegin(const QString& sql) const;
    bool m_lazy = false;               // the open transaction was begun lazy
    Plans m_plans = Plans::ForValues;  // on the server
    // Set while a connection opened for its first use has not connected yet.
    std::optional<ServerInfo> m_pendingServer;
    std::function<void(Connection&)> m_onConnect;
    // Where a server connection connects, once it has.
    std::optional<ServerInfo> m_server;
    mutable bool m_cut = false;  // a statement found the connection cut
    int m_epoch = 0;             // the outages counted when it connected
    void endLazy();
    // The writes sent ahead and not yet answered, on the server.
    std::unique_ptr<WritesAhead> m_ahead;
    std::unordered_map<QString, std::unique_ptr<FileStatement>> m_fileStatements;
    bool m_aheadPending = false;
    bool m_writeAhead = false;  // the open transaction asked for it
    void takeAhead();
    std::vector<OpenRead*> m_openReads;
    // Takes in the open reads unless the statement only reads; no statement: a write.
    void settleOpenReads(const QString* sql, bool behind = false);
    // Takes in the reads whose rows are still on their way over the connection;
    // behind: those in the pipeline stay, for a kept read sent behind them.
    void takeHeldReads(bool behind = false);
};

// Rolls back unless committed; nests inside an open transaction as a savepoint.
class Transaction {
public:
    explicit Transaction(Connection& cn, Connection::Durability durability = Connection::Durability::Full);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

protected:
    // Begun with the connection's write lock (Connection::beginForWrite).
    Transaction(Connection& cn, Connection::Durability durability, const QString& lockStep,
                Connection::Plan plan = Connection::Plan::AsConnection,
                Connection::Begin begin = Connection::Begin::Now);
    struct Read {
        QString settings;
    };
    Transaction(Connection& cn, const Read& read);

private:
    Connection& m_cn;
    bool m_open = true;
};

// A transaction that takes the connection's write lock as it begins: the
// numbers and ids a save reads inside are taken by one writer at a time.
class WriteTransaction : public Transaction {
public:
    explicit WriteTransaction(Connection& cn, const QString& step = {},
                              Connection::Durability durability = Connection::Durability::Full,
                              Connection::Plan plan = Connection::Plan::AsConnection,
                              Connection::Begin begin = Connection::Begin::Now)
        : Transaction(cn, durability, step, plan, begin)
    {
    }
};

// Reads of several statements that must agree: a save committed between
// them cannot count in one and not in the other.
class ReadTransaction : public Transaction {
public:
    explicit ReadTransaction(Connection& cn) : Transaction(cn, Read{}) {}
    // Begun with the server's settings of the read in the same message (Connection::beginRead).
    ReadTransaction(Connection& cn, const QString& settings) : Transaction(cn, Read{settings}) {}
};

// A report's long read on the server, in a transaction of its own that
// takes its settings with it when it ends: its joins by index, in the order
// of the read's own index (the planner prices that dearer than hashing every
// line of the year and sorting the result on disk, which takes twice as
// long); no JIT, as on every server connection (compiling the plan took
// longer than the read by indexes). Workers None: in one server process (a
// read of most of the year's rows handed on by parallel workers and merged
// again took longer than one process reading them). Joins InKeyOrder: merge
// joins of both sides read in key order are left to the planner, only hashing
// is off (a read joining every line of the year to its header merges them
// by the voucher id in less time than it hashes them). Lookups Direct: each
// key looked up in its index, not through a cache of the rows looked up (a
// read whose keys each come once fills the cache for nothing: a fifth of its
// time). Groups InOrder: every group summed as the rows come in its order
// from an index, none hashed (a sum of every line of the year by account
// streams down the account index in less time than it hashes each line).
// Order ByIndex: the rows down an index in its order, never sorted (a run of
// a work table written since its statistics were taken is planned as a few
// rows, then a hundred thousand sorted on disk). On the file, or inside an
// open transaction, the read runs as it is.
class LongRead {
public:
    enum class Workers { AsPlanned, None };
    enum class Joins { ByIndex, InKeyOrder };
    enum class Lookups { AsPlanned, Direct };
    enum class Groups { AsPlanned, InOrder };
    enum class Order { AsPlanned, ByIndex };
    explicit LongRead(Connection& cn, Workers workers = Workers::AsPlanned, Joins joins = Joins::ByIndex,
                      Lookups lookups = Lookups::AsPlanned, Groups groups = Groups::AsPlanned,
                      Order order = Order::AsPlanned);
    LongRead(const LongRead&) = delete;
    LongRead& operator=(const LongRead&) = delete;
    // The settings as set_config calls for the transaction ("set_config(...), ...").
    static QString Settings(Workers workers = Workers::AsPlanned, Joins joins = Joins::ByIndex,
                            Lookups lookups = Lookups::AsPlanned, Groups groups = Groups::AsPlanned,
                            Order order = Order::AsPlanned);
    // The read's transaction is its own (the server's, begun here): another
    // session may share its snapshot.
    bool own() const { return m_read.has_value(); }

private:
    // One snapshot for all its statements (a report that reads its vouchers,
    // then their lines, never meets a voucher saved between the two);
    // rolled back at the end: the read wrote nothing.
    std::optional<ReadTransaction> m_read;
};

// Reads that must agree (the bills, then their lines: a bill saved between
// them must not show its old footer with its new lines). On the server
// outside a transaction, in the connection's read-only repeatable-read
// transaction, which with Beside::Wanted exports its snapshot to a session
// beside it, so that the later reads can go on both at once. When no session
// can be opened, or with Beside::No, the connection alone. On the file, or
// inside an open transaction, in a read transaction of the connection. The
// later reads' statements end before this does.
class ReadsInOneSnapshot {
public:
    enum class Beside { Wanted, No };
    ReadsInOneSnapshot(Connection& cn, const QString& step, Beside beside);
    ~ReadsInOneSnapshot();
    ReadsInOneSnapshot(const ReadsInOneSnapshot&) = delete;
    ReadsInOneSnapshot& operator=(const ReadsInOneSnapshot&) = delete;
    // Runs the first read whole; then the sessions that read on in the
    // snapshot until this ends: the connection, and the one beside it when
    // there is one.
    std::vector<Connection*> readFirst(const std::function<void()>& first);
    // Tests: runs after the first read, before any later one.
    static void setBetweenReads(std::function<void()> between);

private:
    Connection& m_cn;
    QString m_step;
    std::optional<ReadTransaction> m_read;  // on the file, or nested
    bool m_own = false;                     // the connection's own read is open
    std::shared_ptr<Connection> m_beside;
};

// For a run that writes hundreds of megabytes in one transaction: the
// embedded back end holds that many megabytes of pages in memory instead of
// spilling them to its log and reading them back, and keeps each statement's
// undo pages in memory instead of a temporary file; back to what it was at
// the end. Made outside a transaction. The server keeps its own cache:
// nothing changes there.
class LargePageCache {
public:
    LargePageCache(Connection& cn, int megabytes);
    ~LargePageCache();
    LargePageCache(const LargePageCache&) = delete;
    LargePageCache& operator=(const LargePageCache&) = delete;

private:
    Connection& m_cn;
    long long m_cacheBefore = 0;
    int m_tempBefore = 0;
};

// The DbError for a driver failure on a database (a file path or a server
// database name): its kind, and when the file, the disk or the server is at
// fault, the plain advice that names the database and says what to do.
DbError dbErrorFrom(BackEnd backEnd, const QSqlError& e, const QString& step, const QString& database);

// Reads a stored date/time whatever the back end returned (QDate or ISO text).
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);
