// A read sent straight on the server connection's own handle, for the long
// reads whose rows Qt's driver would copy a row at a time into a QVariant a
// value: each value is read into its type where it lies. The rows come one
// at a time, or for a long SELECT in batches through a cursor (libpq's
// result a row cost a fifth of a long read's time on the client), the next
// batch asked for while the rows in hand are read.
#pragma once

#include "core/Connection.h"
#include "core/StatementCell.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;
using Oid = unsigned int;

class ServerStatement : private Connection::OpenRead {
    friend class WritesAhead;

public:
    // The server connection's handle; nullptr on the embedded file.
    static pg_conn* handle(Connection& cn);

    // Writes rows into the table's columns through COPY: data holds them in
    // its text form (a line a row, tab between fields, \N for Null), UTF-8.
    // Inside the caller's transaction. Throws DbError as Connection::execute
    // does.
    static void copyIn(Connection& cn, const QString& table, const QStringList& columns, const QByteArray& data,
                       const QString& step);
    // The same with the data in pieces: next appends the next piece to its
    // (emptied) buffer and says whether more follow. Each piece goes as it
    // is made, so the server stores the rows sent while the rest are made.
    static void copyIn(Connection& cn, const QString& table, const QStringList& columns,
                       const std::function<bool(QByteArray& piece)>& next, const QString& step);

    // The rows of a read in batches' first batch (256; 0 sets that back);
    // each later one twice the last, up to 8,192. The tests shorten it, to
    // read a few rows in many batches.
    static int firstBatchRows();
    static void setFirstBatchRows(int rows);

    // How the driver would have sent the statement: its errors are worded
    // as the driver words them then.
    enum class Sent { Plain, Prepared };
    // Sends the statement with its values bound. Throws DbError as
    // Connection::exec does.
    // In batches for a read of many rows: a short one would pay two more
    // round trips' worth of statements (the cursor's and its end).
    enum class Fetch { RowByRow, InBatches };
    // Settings ("enable_sort = off") hold for a read in batches while it is
    // planned: the session's (or the caller's transaction's) are back after.
    ServerStatement(Connection& cn, const QString& sql, const QVariantList& params, const QString& step, Sent sent,
                    Fetch fetch = Fetch::RowByRow, const QByteArrayList& settings = {});
    // A read kept prepared on the connection under its name (prepared with
    // its first run), run under a plan mode of its own: the mode, the read
    // and the connection's mode back go in one round trip, and a failure
    // leaves the mode as it was (outside a transaction the three are one
    // of their own). Its rows come whole.
    struct Kept {
        QByteArray name;
        bool prepare = false;
        QByteArray mode;
        QByteArray modeBack;
        // Sent only: its rows are taken at the first next() (or before any
        // other statement), so that the server makes them meanwhile.
        bool deferred = false;
        // Inside a transaction the workers are set and put back for it alone:
        // a session-wide setting there would outlive a transaction's own.
        bool inTransaction = false;
        // Settings ("set_config(..., true), ...") for the read by itself,
        // sent with the mode when no transaction is open: they end with the
        // round trip's own.
        QByteArray alone;
        // Statements without values sent before it in its round trip (a
        // write transaction's lock and begin); a failure of theirs, or the
        // connection lost before they answered, is told under their step.
        QByteArrayList leading;
        QString leadingStep;
    };
    ServerStatement(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                    const Kept& kept);
    ~ServerStatement() override;
    ServerStatement(const ServerStatement&) = delete;
    ServerStatement& operator=(const ServerStatement&) = delete;

    // The next row; false at the end. Throws DbError, the connection left
    // ready for the next statement.
    bool next();

    // The columns of the row in hand, from 0, as QSqlQuery's values convert.
    bool isNull(int c) const;
    long long integer(int c) const;
    // Null as 0, as for the file's reader.
    long long whole(int c) const { return integer(c); }
    double number(int c) const { return real(c); }
    double real(int c) const;
    // Null as a null text.
    QString text(int c) const;
    QDate date(int c) const;
    QVariant value(int c) const;
    // The value as the server wrote it (empty for a null).
    std::string_view bytes(int c) const;
    void read(int c, StatementCell& out) const;
    // The type of the column's value() (QMetaType::QString for a text).
    QMetaType::Type metaType(int c) const;

    // While one lives, a read can run on the connection between the batches
    // of a read in batches, its cursor left open (a report's look-up): the
    // batch on its way is taken in first. A write still takes the rest in.
    class ReadBeside {
    public:
        explicit ReadBeside(ServerStatement* s);
        ~ReadBeside();
        ReadBeside(const ReadBeside&) = delete;
        ReadBeside& operator=(const ReadBeside&) = delete;

    private:
        ServerStatement* m_s;
    };
    // The last row has come over the wire (the rest may still be in hand).
    bool received() const { return !m_conn; }
    // What has come of a deferred read's rows taken off the socket, so that
    // the server is not stopped by a full socket while the program works.
    void takeInput();

private:
    enum class Kind { Integer, Real, Bool, Date, Text, Other };
    // The connection ready for the statement.
    pg_conn* ready(const QString& sql);
    // behind: a kept read, sent behind the reads in the pipeline.
    static pg_conn* readyOn(Connection& cn, const QString& sql, const QString& step, bool behind = false);
    // The values as the server takes them.
    struct Bound {
        Bound(Connection& cn, const QVariantList& params);
        int n;
        std::vector<QByteArray> values;
        std::vector<const char*> pointers;
        std::vector<Oid> types;
    };
    void declare(const QByteArray& text, int n, const Oid* types, const char* const* values,
                 const QByteArrayList& settings);
    void sendFetch(int rows);
    // Sends what puts the settings the cursor was planned with back as they
    // were before it; false when the library refused it.
    bool restoreSettings();
    // The batch asked for last; nullptr once the read has ended.
    pg_result* fetched();
    // The statements sent with the cursor, up to its first batch's rows.
    pg_result* declared();
    // The cursor closed, or the read's own transaction ended.
    void endCursor();
    void takeRest() override;
    void letGo() override;
    bool holdsConnection() const override { return m_conn != nullptr && !m_aside; }
    bool inPipeline() const override { return m_conn != nullptr && m_declaring && m_synced && !m_batched; }
    void sentBehind() override { m_followed = true; }
    const DbError* failedWith() const override { return m_failed ? &*m_failed : nullptr; }
    // The pipeline's own end, unless a read was sent behind this one.
    void endPipeline();
    // The reads it was sent behind taken in; the first failure among them.
    const DbError* takeReadsAhead();
    void stepAside();
    void goOn();
    // The next result from the wire; nullptr once the read has ended.
    pg_result* fromWire();
    [[noreturn]] void fail(pg_result* res, bool first);
    void finish();
    const char* raw(int c) const;
    // A text column's value, not null.
    QString storedText(int c) const;
    int length(int c) const;

    Connection& m_cn;
    QString m_step;
    Sent m_sent;
    pg_conn* m_conn = nullptr;  // while rows are still to come
    pg_result* m_row = nullptr;
    int m_at = 0;  // the row in hand within m_row
    bool m_first = true;
    // Read through a cursor, a batch a result.
    bool m_batched = false;
    // No transaction was open as the read began: a cursor's transaction is
    // the read's own, and a read left early may be cancelled.
    bool m_own = false;
    QByteArray m_cursor;
    bool m_declaring = false;  // the cursor's statements sent, their results not yet taken
    bool m_synced = false;     // the cursor's statements closed by a sync
    QByteArray m_restore;      // the statement that puts the settings back
    bool m_restoring = false;  // the settings still to be put back
    int m_pipelined = 0;       // how many
    int m_rowsOf = -1;         // which of them brings the rows (-1: the last)
    int m_leading = 0;         // the first of them sent for the caller (Kept::leading)
    QString m_leadingStep;
    bool m_followed = false;         // a read was sent behind it in the pipeline
    std::vector<OpenRead*> m_ahead;  // the reads it was sent behind, until they are taken
    bool m_fetching = false;         // a batch asked for and not yet taken
    bool m_ended = false;            // the cursor gave its last row
    bool m_aside = false;            // a read runs beside the cursor
    int m_asked = 0;                 // the rows asked for in the batch on its way
    long long m_received = 0;        // rows that came over the wire
    std::vector<Kind> m_kinds;
    std::vector<int> m_types;  // the columns' server types
    // Rows taken in before the connection ran another statement: a few
    // results of many rows each.
    std::deque<pg_result*> m_rest;
    std::optional<DbError> m_failed;
    bool m_gone = false;
    // The last text and day read in each column: a long read meets the same
    // names and days row after row.
    struct LastText {
        std::string bytes;  // its room kept from row to row
        QString text;
    };
    mutable std::vector<LastText> m_texts;
    struct LastDay {
        char day[10] = {};
        QDate date;
    };
    mutable std::vector<LastDay> m_days;
};

// The writes a connection sends ahead (Connection::executeAhead), in one
// pipeline: each goes to the server as it is made, and their answers come
// back together with the next statement's turn or the commit's. Kept
// prepared on the session under names of ours.
class WritesAhead {
public:
    explicit WritesAhead(Connection& cn) : m_cn(cn) {}
    WritesAhead(const WritesAhead&) = delete;
    WritesAhead& operator=(const WritesAhead&) = delete;
    void send(const QString& sql, const QVariantList& params, const QString& step);
    // The answers taken; the first failure thrown, its statement's step
    // with it.
    void take();
    // The commit sent after the writes, then every answer taken.
    void commit();
    // The answers taken, none told: the transaction is being rolled back.
    void drop();

private:
    struct Sent {
        QString step;
        QString sql;  // a prepare's: its name is known once it is answered
        bool prepare = false;
    };
    // The answers, to the pipeline's end: the first failure and its
    // statement's step, or the connection lost. None are left sent.
    struct Answered {
        pg_result* failed = nullptr;
        QString step;
        bool lost = false;
    };
    Answered answers();
    Connection& m_cn;
    pg_conn* m_conn = nullptr;
    std::vector<Sent> m_sent;
    std::unordered_map<QString, QByteArray> m_names;  // by text
    int m_named = 0;
};
