#include "core/ServerStatement.h"

#include "core/SqlText.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <utility>

namespace {

// The server's type numbers (pg_type) of the columns read here.
namespace PgType {
enum : Oid {
    Bool = 16,
    Bytea = 17,
    Name = 19,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Text = 25,
    ObjectId = 26,
    Float4 = 700,
    Float8 = 701,
    Unknown = 705,
    Bpchar = 1042,
    Varchar = 1043,
    Date = 1082,
    Time = 1083,
    Timestamp = 1114,
    TimestampTz = 1184,
    Numeric = 1700,
};
}  // namespace PgType

// The type Qt's driver gives a column of the server's type.
QMetaType::Type metaTypeOf(Oid type)
{
    switch (type) {
    case PgType::Bool: return QMetaType::Bool;
    case PgType::Int8: return QMetaType::LongLong;
    case PgType::Int2:
    case PgType::Int4: return QMetaType::Int;
    case PgType::ObjectId: return QMetaType::UInt;
    case PgType::Float4:
    case PgType::Float8:
    case PgType::Numeric: return QMetaType::Double;
    case PgType::Date: return QMetaType::QDate;
    case PgType::Time: return QMetaType::QTime;
    case PgType::Timestamp:
    case PgType::TimestampTz: return QMetaType::QDateTime;
    case PgType::Bytea: return QMetaType::QByteArray;
    default: return QMetaType::QString;
    }
}

// Whether the driver would bind the value as Null: a null text, date or
// bytes counts, as an empty QVariant does.
bool boundNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

// The value's text as the server reads it for a parameter of any type; the
// type it is sent as (0: the server infers it, as for the driver's literal).
QByteArray boundText(const QVariant& v, Oid& type)
{
    type = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar: return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar: return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
        return QByteArray(buf, end - buf);
    }
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        // As the driver sends it: the instant in UTC, read by the server as
        // a time with its zone.
        type = PgType::TimestampTz;
        return v.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1() + 'Z';
    case QMetaType::QByteArray: {
        type = PgType::Bytea;
        return QByteArrayLiteral("\\x") + v.toByteArray().toHex();
    }
    default: return v.toString().toUtf8();
    }
}

// The statement with the driver's positional marks numbered as the server
// takes them ($1, $2, ...); a mark inside a quoted text stays.
QByteArray numberedMarks(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    bool quoted = false;
    int n = 0;
    for (const QChar ch : sql) {
        if (ch == u'?' && !quoted) {
            out += u'$';
            out += QString::number(++n);
            continue;
        }
        if (ch == u'\'')
            quoted = !quoted;
        out += ch;
    }
    return out.toUtf8();
}

// The server reads and plans a statement at once: a failure found before its
// first row (the statement's words, names or types) is one the driver met
// when it prepared the statement.
bool foundWhenPrepared(const char* state)
{
    return state && std::strncmp(state, "42", 2) == 0 && std::strcmp(state, "42501") != 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The readers below take a value's text to its end: the server's texts
// end in a zero byte and hold none, so its length need not be asked for.

// At most 18 digits, read in one pass (ids, and a voucher's kind kept as
// text): the value the driver's conversion gives, without making the text;
// false for any other text.
bool digitsOf(const char* p, long long& v)
{
    long long whole = 0;
    int digits = 0;
    for (; *p; ++p) {
        if (!isDigit(*p) || ++digits > 18)
            return false;
        whole = whole * 10 + (*p - '0');
    }
    if (digits == 0)
        return false;
    v = whole;
    return true;
}

// A decimal of at most 15 digits ("-12345.67"), as the server writes most
// amounts: the whole of its digits over a power of ten, both exact, so the
// one division rounds as a full conversion rounds; false for any other text
// (an exponent, more digits), which takes the full conversion.
bool plainDecimal(const char* p, double& v)
{
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = *p == '-';
    if (negative)
        ++p;
    long long whole = 0;
    int digits = 0, decimals = -1;
    for (; *p; ++p) {
        if (*p == '.' && decimals < 0 && digits > 0) {
            decimals = 0;
            continue;
        }
        if (!isDigit(*p) || ++digits > 15)
            return false;
        whole = whole * 10 + (*p - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (digits == 0 || decimals == 0)
        return false;
    const double value = decimals > 0 ? double(whole) / kTens[decimals] : double(whole);
    v = negative ? -value : value;
    return true;
}

// The first batch serves a report's first page; later ones grow, the
// next one asked for while a batch is read: a run left on its first page
// has had the server make a few thousand rows at most.
constexpr int kFirstBatch = 256;
constexpr int kLargestBatch = 8192;
std::atomic<int> firstBatch{kFirstBatch};

}  // namespace

int ServerStatement::firstBatchRows() { return firstBatch.load(std::memory_order_relaxed); }

void ServerStatement::setFirstBatchRows(int rows)
{
    firstBatch.store(rows > 0 ? std::min(rows, kLargestBatch) : kFirstBatch, std::memory_order_relaxed);
}

pg_conn* ServerStatement::handle(Connection& cn)
{
    if (!cn.isServer() || !cn.database().isOpen() || !cn.database().driver())
        return nullptr;
    const QVariant v = cn.database().driver()->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

namespace {

// Worded as the driver words it: the server's message and state, and the
// driver's own words for the step that failed.
QSqlError failure(PGresult* res, PGconn* conn, const char* words)
{
    const char* message = res && *PQresultErrorMessage(res) ? PQresultErrorMessage(res) : PQerrorMessage(conn);
    QString text = QString::fromUtf8(message ? message : "");
    QString state;
    if (res) {
        state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
        text += QStringLiteral("(%1)").arg(state);
    }
    return QSqlError(QLatin1StringView("QPSQL: ") + QLatin1StringView(words), text, QSqlError::StatementError, state);
}

}  // namespace

PGconn* ServerStatement::ready(const QString& sql) { return readyOn(m_cn, sql, m_step); }

PGconn* ServerStatement::readyOn(Connection& cn, const QString& sql, const QString& step, bool behind)
{
    cn.ensureOpen(step);
    cn.beforeStatement(sql, behind);
    PGconn* conn = handle(cn);
    if (!conn)
        throw DbError(DbError::Kind::NotOpen, step.isEmpty() ? QStringLiteral("Database") : step, QString(),
                      QStringLiteral("The connection is not open."));
    // The rows of a query of the driver's not read to their end go, as the
    // driver's next statement would let them go (in the pipeline they are
    // the reads' this one goes behind).
    if (PQtransactionStatus(conn) == PQTRANS_ACTIVE && PQpipelineStatus(conn) == PQ_PIPELINE_OFF)
        while (PGresult* left = PQgetResult(conn))
            PQclear(left);
    return conn;
}

void ServerStatement::copyIn(Connection& cn, const QString& table, const QStringList& columns, const QByteArray& data,
                             const QString& step)
{
    copyIn(
        cn, table, columns,
        [&data](QByteArray& piece) {
            piece = data;
            return false;
        },
        step);
}

void ServerStatement::copyIn(Connection& cn, const QString& table, const QStringList& columns,
                             const std::function<bool(QByteArray& piece)>& next, const QString& step)
{
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", ")));
    PGconn* conn = readyOn(cn, sql, step);
    const auto drain = [conn] {
        while (PGresult* left = PQgetResult(conn))
            PQclear(left);
    };
    const auto fail = [&](PGresult* res) {
        const QSqlError error = failure(res, conn, "Unable to create query");
        PQclear(res);
        drain();
        throw cn.errorFrom(error, step);
    };
    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COPY_IN)
        fail(res);
    PQclear(res);
    QByteArray piece;
    bool more = true;
    while (more) {
        piece.clear();
        try {
            more = next(piece);
        } catch (...) {
            // The rows could not be made: the server drops what it was sent.
            PQputCopyEnd(conn, "the rows were not made");
            drain();
            throw;
        }
        // The server's answer says why, when it gave one.
        if (!piece.isEmpty() && PQputCopyData(conn, piece.constData(), int(piece.size())) != 1)
            fail(PQgetResult(conn));
    }
    if (PQputCopyEnd(conn, nullptr) != 1)
        fail(PQgetResult(conn));
    res = PQgetResult(conn);
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
        fail(res);
    PQclear(res);
    drain();
}

ServerStatement::Bound::Bound(Connection& cn, const QVariantList& params)
    : n(int(params.size())), values(std::size_t(n)), pointers(std::size_t(n), nullptr), types(std::size_t(n), 0)
{
    for (int i = 0; i < n; ++i) {
        const QVariant v = cn.bindable(params.at(i));
        if (boundNull(v))
            continue;
        values[std::size_t(i)] = boundText(v, types[std::size_t(i)]);
        pointers[std::size_t(i)] = values[std::size_t(i)].constData();
    }
}

ServerStatement::ServerStatement(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                                 Sent sent, Fetch fetch, const QByteArrayList& settings)
    : m_cn(cn), m_step(step), m_sent(sent)
{
    PGconn* conn = ready(sql);
    const QByteArray text = numberedMarks(sql);
    Bound bound(cn, params);
    const int n = bound.n;
    std::vector<Oid>& types = bound.types;
    std::vector<const char*>& pointers = bound.pointers;
    // A cursor holds only a read (not EXPLAIN, nor a write with its rows).
    m_batched = fetch == Fetch::InBatches && SqlText::onlyReads(sql);
    if (m_batched) {
        m_conn = conn;
        declare(text, n, types.data(), pointers.data(), settings);
    } else {
        // Beside a cursor the connection is in that cursor's transaction
        // though the caller opened none.
        m_own = PQtransactionStatus(conn) == PQTRANS_IDLE;
        if (!PQsendQueryParams(conn, text.constData(), n, types.data(), pointers.data(), nullptr, nullptr, 0))
            fail(nullptr, true);
        m_conn = conn;
        // Without single rows the whole result would wait in memory first.
        PQsetSingleRowMode(conn);
    }
    cn.addOpenRead(this);
}

ServerStatement::ServerStatement(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                                 const Kept& kept)
    : m_cn(cn), m_step(step), m_sent(Sent::Prepared)
{
    // Read whole at once, it may go behind the reads in the pipeline: one
    // round trip for them all.
    PGconn* conn = readyOn(cn, sql, step, !kept.deferred);
    if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF)
        for (OpenRead* read : cn.m_openReads)
            if (read->inPipeline()) {
                read->sentBehind();
                m_ahead.push_back(read);
            }
    // Beside a cursor the connection is in that cursor's transaction, where
    // settings for the read alone would outlive it.
    const bool alone = !kept.alone.isEmpty() && !kept.inTransaction && PQtransactionStatus(conn) == PQTRANS_IDLE;
    Bound bound(cn, params);
    m_conn = conn;
    if (!PQenterPipelineMode(conn))
        fail(nullptr, true);
    m_declaring = true;
    m_synced = false;
    const auto sent = [&](int ok) {
        if (!ok)
            fail(nullptr, true);
        ++m_pipelined;
    };
    if (!kept.leading.isEmpty()) {
        const QString readStep = std::exchange(m_step, kept.leadingStep);
        for (const QByteArray& first : kept.leading)
            sent(PQsendQueryParams(conn, first.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        m_step = readStep;
        m_leading = int(kept.leading.size());
        m_leadingStep = kept.leadingStep;
    }
    if (kept.prepare)
        sent(PQsendPrepare(conn, kept.name.constData(), numberedMarks(sql).constData(), bound.n, bound.types.data()));
    // Planned once for any values, and without parallel workers: a read by
    // keys brings a few rows, and a generic plan's estimates may start
    // workers whose start costs more than the read. The session's own
    // setting is kept aside and put back with the plan mode.
    const QByteArray local = kept.inTransaction ? "true" : "false";
    QByteArray mode = "SELECT set_config('kv.workers', current_setting('max_parallel_workers_per_gather'), " + local +
                      "), set_config('max_parallel_workers_per_gather', '0', " + local +
                      "), set_config('plan_cache_mode', '" + kept.mode + "', false)";
    if (alone)
        mode += ", " + kept.alone;
    const QByteArray back = "SELECT set_config('max_parallel_workers_per_gather', current_setting('kv.workers'), " +
                            local + "), set_config('plan_cache_mode', '" + kept.modeBack + "', false)";
    const bool setsMode = !kept.mode.isEmpty();
    if (setsMode)
        sent(PQsendQueryParams(conn, mode.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    sent(PQsendQueryPrepared(conn, kept.name.constData(), bound.n, bound.pointers.data(), nullptr, nullptr, 0));
    m_rowsOf = m_pipelined - 1;
    if (setsMode)
        sent(PQsendQueryParams(conn, back.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (!PQpipelineSync(conn))
        fail(nullptr, true);
    m_synced = true;
    if (kept.deferred) {
        cn.addOpenRead(this);
        return;
    }
    // Taken whole: a read by keys brings a few rows, after those it went behind.
    // A failure of theirs is the cause of any of its own (their transaction
    // failed, or was never begun): told in its place.
    const DbError* before = takeReadsAhead();
    if (before) {
        try {
            PQclear(declared());
        } catch (const DbError&) {
            // Its own failure followed from theirs.
        }
        finish();
        throw *before;
    }
    PGresult* rows = declared();
    if (PQntuples(rows) > 0)
        m_rest.push_back(rows);
    else
        PQclear(rows);
    finish();
}

void ServerStatement::declare(const QByteArray& text, int n, const Oid* types, const char* const* values,
                              const QByteArrayList& settings)
{
    static std::atomic<unsigned> cursors{0};
    m_cursor = "kv_rows_" + QByteArray::number(++cursors);
    m_own = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
    // One round trip up to the first batch's rows. A cursor is planned for
    // all its rows, as the statement alone is.
    if (!PQenterPipelineMode(m_conn))
        fail(nullptr, true);
    m_declaring = true;
    m_synced = false;
    const auto send = [&](const QByteArray& sql, int count = 0, const Oid* t = nullptr,
                          const char* const* v = nullptr) {
        if (!PQsendQueryParams(m_conn, sql.constData(), count, t, v, nullptr, nullptr, 0))
            fail(nullptr, true);
        ++m_pipelined;
    };
    if (m_own)
        send(QByteArrayLiteral("BEGIN"));
    // The cursor's settings hold while it is planned, then the session's
    // (or the caller's transaction's) are back: look-ups beside its batches
    // and a save after it plan as they would have. All in the same round
    // trip; each setting kept aside under the program's own prefix.
    QByteArrayList names{QByteArrayLiteral("cursor_tuple_fraction")};
    for (const QByteArray& setting : settings)
        names << setting.left(setting.indexOf('=')).trimmed();
    QByteArrayList keep;
    QByteArrayList back;
    for (const QByteArray& name : names) {
        keep << "set_config('kv." + name + "', current_setting('" + name + "'), true)";
        back << "set_config('" + name + "', current_setting('kv." + name + "'), true)";
    }
    m_restore = "SELECT " + back.join(", ");
    send("SELECT " + keep.join(", "));
    for (const QByteArray& setting : settings)
        send("SET LOCAL " + setting);
    send(QByteArrayLiteral("SET LOCAL cursor_tuple_fraction = 1"));
    m_restoring = true;
    send("DECLARE " + m_cursor + " NO SCROLL CURSOR FOR " + text, n, types, values);
    if (!restoreSettings())
        fail(nullptr, true);
    m_asked = firstBatch.load(std::memory_order_relaxed);
    send("FETCH " + QByteArray::number(m_asked) + " FROM " + m_cursor);
    if (!PQpipelineSync(m_conn))
        fail(nullptr, true);
    m_synced = true;
    m_fetching = true;
}

bool ServerStatement::restoreSettings()
{
    m_restoring = false;
    if (!PQsendQueryParams(m_conn, m_restore.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        return false;
    ++m_pipelined;
    return true;
}

PGresult* ServerStatement::declared()
{
    // Each statement's result and a null after it, then the pipeline's end;
    // after a failure the rest are aborted. The first failure is told.
    // The rows are the last statement's, the first batch's FETCH (the
    // first's may come a row a result, as the driver asked for its own).
    PGresult* rows = nullptr;
    PGresult* failed = nullptr;
    const int rowsOf = m_rowsOf < 0 ? m_pipelined - 1 : m_rowsOf;
    // The pipeline's first statement may come a row a result: its rows
    // gathered into one result, as the others come.
    PGresult* single = nullptr;
    int nulls = 0, failedAt = -1;
    while (nulls <= m_pipelined) {
        PGresult* res = PQgetResult(m_conn);
        if (!res) {
            if (PQstatus(m_conn) == CONNECTION_BAD)
                break;
            ++nulls;
            continue;
        }
        const ExecStatusType status = PQresultStatus(res);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            break;
        }
        if (status == PGRES_SINGLE_TUPLE && nulls == rowsOf && !failed) {
            if (!single) {
                single = res;
                continue;
            }
            const int row = PQntuples(single);
            for (int c = 0; c < PQnfields(res); ++c)
                PQsetvalue(single, row, c, PQgetisnull(res, 0, c) ? nullptr : PQgetvalue(res, 0, c),
                           PQgetisnull(res, 0, c) ? -1 : PQgetlength(res, 0, c));
            PQclear(res);
            continue;
        }
        if (status == PGRES_TUPLES_OK && nulls == rowsOf && !failed && single) {
            PQclear(res);
            rows = single;
            single = nullptr;
        } else if (status == PGRES_TUPLES_OK && nulls == rowsOf && !failed)
            rows = res;
        else if (status == PGRES_FATAL_ERROR && !failed) {
            failed = res;
            failedAt = nulls;
        } else
            PQclear(res);
    }
    PQclear(single);
    endPipeline();
    m_declaring = false;
    m_fetching = false;
    if (failed || !rows) {
        PQclear(rows);
        // The lock or the begin failed, or the connection was lost before
        // they answered: no transaction was begun.
        if ((failed ? failedAt : nulls) < m_leading) {
            m_step = m_leadingStep;
            m_cn.m_beginLost = true;
        }
        fail(failed, true);
    }
    return rows;
}

void ServerStatement::endPipeline()
{
    if (!m_followed)
        PQexitPipelineMode(m_conn);
}

const DbError* ServerStatement::takeReadsAhead()
{
    if (m_ahead.empty())
        return nullptr;
    m_cn.takeHeldReads();
    const DbError* failed = nullptr;
    for (OpenRead* read : std::exchange(m_ahead, {}))
        if (!failed)
            failed = read->failedWith();
    return failed;
}

void ServerStatement::sendFetch(int rows)
{
    m_asked = rows;
    const QByteArray fetch =
        rows > 0 ? "FETCH " + QByteArray::number(rows) + " FROM " + m_cursor : "FETCH ALL FROM " + m_cursor;
    if (!PQsendQueryParams(m_conn, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0))
        fail(nullptr, m_received == 0);
    m_fetching = true;
}

PGresult* ServerStatement::fetched()
{
    if (!m_conn)
        return nullptr;
    PGresult* res = nullptr;
    if (m_declaring) {
        res = declared();
    } else {
        if (!m_fetching) {
            if (m_ended)
                return nullptr;
            // Its rows read on while a look-up stands beside it would end
            // here as if there were no more.
            if (m_aside)
                throw DbError(
                    DbError::Kind::Other, m_step.isEmpty() ? QStringLiteral("Database") : m_step, QString(),
                    QStringLiteral("The read's next rows were asked for while another read stood beside it."));
            sendFetch(std::min(m_asked * 2, kLargestBatch));
        }
        res = PQgetResult(m_conn);
        m_fetching = false;
        if (!res || PQresultStatus(res) != PGRES_TUPLES_OK)
            fail(res, m_received == 0);
        while (PGresult* left = PQgetResult(m_conn))
            PQclear(left);
    }
    const int n = PQntuples(res);
    m_received += n;
    m_ended = m_asked <= 0 || n < m_asked;
    return res;
}

void ServerStatement::endCursor()
{
    if (!m_conn)
        return;
    const bool aborted = PQtransactionStatus(m_conn) == PQTRANS_INERROR;
    const char* end = m_own ? (aborted ? "ROLLBACK" : "COMMIT") : nullptr;
    const QByteArray close = "CLOSE " + m_cursor;
    if (end || !aborted) {
        PGresult* res = PQexec(m_conn, end ? end : close.constData());
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        if (!ok) {
            fail(res, false);
        }
        PQclear(res);
    }
    finish();
}

ServerStatement::~ServerStatement()
{
    if (m_conn && !m_gone) {
        // A read left early: the rest is let go, the connection ready again.
        // Outside a transaction the server is asked to stop sending it (a
        // report closed on its first page would wait for the whole year);
        // inside one that would fail the transaction. A later batch on its
        // way is a few thousand rows at most: taking them costs less than a
        // cancel, which opens a connection of its own to the server.
        const bool outside = m_own && (!m_batched || m_declaring);
        if (outside && PQtransactionStatus(m_conn) == PQTRANS_ACTIVE) {
            if (PGcancel* cancel = PQgetCancel(m_conn)) {
                char why[256];
                PQcancel(cancel, why, int(sizeof why));
                PQfreeCancel(cancel);
            }
        }
        if (m_batched) {
            try {
                if (m_declaring)
                    PQclear(declared());
                else
                    while (PGresult* left = PQgetResult(m_conn))
                        PQclear(left);
                endCursor();
            } catch (const DbError&) {
                // The connection is ready again, or gone; nothing was kept.
            }
        } else if (m_declaring) {
            try {
                PQclear(declared());
            } catch (const DbError&) {
                // The connection is ready again, or gone; nothing was kept.
            }
        } else {
            while (PGresult* left = PQgetResult(m_conn))
                PQclear(left);
        }
    }
    finish();
    PQclear(m_row);
    for (PGresult* r : m_rest)
        PQclear(r);
}

void ServerStatement::finish()
{
    if (m_conn || m_gone)
        m_cn.removeOpenRead(this);
    m_conn = nullptr;
}

PGresult* ServerStatement::fromWire()
{
    if (!m_conn)
        return nullptr;
    if (m_declaring && !m_batched) {
        // A deferred read's rows, whole.
        PGresult* rows = declared();
        finish();
        if (PQntuples(rows) > 0)
            return rows;
        PQclear(rows);
        return nullptr;
    }
    if (m_batched) {
        PGresult* res = fetched();
        if (!res)
            return nullptr;
        try {
            if (m_ended)
                endCursor();
            else
                sendFetch(std::min(m_asked * 2, kLargestBatch));  // on its way while these rows are read
        } catch (...) {
            PQclear(res);
            throw;
        }
        if (PQntuples(res) == 0) {
            PQclear(res);
            return nullptr;
        }
        return res;
    }
    PGresult* res = PQgetResult(m_conn);
    if (!res) {
        finish();
        return nullptr;
    }
    switch (PQresultStatus(res)) {
    case PGRES_SINGLE_TUPLE: ++m_received; return res;
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        // The end: the read's own last (empty) result, then none.
        PQclear(res);
        while (PGresult* left = PQgetResult(m_conn))
            PQclear(left);
        finish();
        return nullptr;
    default: fail(res, m_received == 0);
    }
}

void ServerStatement::fail(PGresult* res, bool first)
{
    const char* words =
        !first ? "Unable to get result"
        : m_sent == Sent::Prepared && foundWhenPrepared(res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr)
            ? "Unable to prepare statement"
            : "Unable to create query";
    const QSqlError error = failure(res, m_conn ? m_conn : handle(m_cn), words);
    PQclear(res);
    if (m_conn) {
        if (m_declaring) {
            m_declaring = false;
            // Their answers come first.
            takeReadsAhead();
            // A statement refused before it was sent: what went before it
            // answers only at a sync, which the drain below waits for.
            if (!m_synced) {
                // The caller's setting back even so.
                if (m_restoring)
                    restoreSettings();
                PQpipelineSync(m_conn);
            }
            // What the pipeline still holds, to its end.
            for (int nulls = 0; nulls <= m_pipelined && PQstatus(m_conn) != CONNECTION_BAD;) {
                PGresult* left = PQgetResult(m_conn);
                if (!left) {
                    ++nulls;
                    continue;
                }
                const bool end = PQresultStatus(left) == PGRES_PIPELINE_SYNC;
                PQclear(left);
                if (end)
                    break;
            }
            endPipeline();
        }
        // Still in the pipeline: what is left there is a read's sent behind.
        if (PQpipelineStatus(m_conn) == PQ_PIPELINE_OFF)
            while (PGresult* left = PQgetResult(m_conn))
                PQclear(left);
        // The read's own transaction goes; one the caller holds is failed,
        // as the statement alone would fail it.
        if (m_batched && m_own && PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            PQclear(PQexec(m_conn, "ROLLBACK"));
    }
    m_fetching = false;
    finish();
    throw m_cn.errorFrom(error, m_step);
}

bool ServerStatement::next()
{
    if (m_row && ++m_at < PQntuples(m_row)) {
        // The next batch taken off the socket as it comes: a full socket
        // would stop the server until this batch is read.
        if (m_fetching && (m_at & 63) == 0)
            PQconsumeInput(m_conn);
        return true;
    }
    m_at = 0;
    PQclear(m_row);
    m_row = nullptr;
    if (!m_rest.empty()) {
        m_row = m_rest.front();
        m_rest.pop_front();
        // The rows taken in beside a read: the next batch on its way while they are read.
        if (m_rest.empty() && m_conn && m_batched && !m_aside && !m_fetching && !m_declaring && !m_ended)
            sendFetch(std::min(m_asked * 2, kLargestBatch));
    } else if (m_failed) {
        const DbError e = *m_failed;
        m_failed.reset();
        throw e;
    } else if (m_gone) {
        throw DbError(DbError::Kind::NotOpen, m_step.isEmpty() ? QStringLiteral("Database") : m_step, QString(),
                      QStringLiteral("The connection is not open."));
    } else {
        m_row = fromWire();
    }
    if (!m_row)
        return false;
    if (m_first) {
        m_first = false;
        const int n = PQnfields(m_row);
        m_kinds.resize(std::size_t(n));
        m_types.resize(std::size_t(n));
        m_texts.resize(std::size_t(n));
        m_days.resize(std::size_t(n));
        for (int c = 0; c < n; ++c) {
            const Oid type = PQftype(m_row, c);
            m_types[std::size_t(c)] = int(type);
            switch (type) {
            case PgType::Int2:
            case PgType::Int4:
            case PgType::Int8: m_kinds[std::size_t(c)] = Kind::Integer; break;
            case PgType::Float4:
            case PgType::Float8:
            case PgType::Numeric: m_kinds[std::size_t(c)] = Kind::Real; break;
            case PgType::Bool: m_kinds[std::size_t(c)] = Kind::Bool; break;
            case PgType::Date: m_kinds[std::size_t(c)] = Kind::Date; break;
            case PgType::Text:
            case PgType::Varchar:
            case PgType::Bpchar:
            case PgType::Name:
            case PgType::Unknown: m_kinds[std::size_t(c)] = Kind::Text; break;
            default: m_kinds[std::size_t(c)] = Kind::Other; break;
            }
        }
    }
    return true;
}

void ServerStatement::takeRest()
{
    // Another statement is about to run: the rows still to come are taken
    // in first, and a failure among them told once they are out.
    try {
        if (m_batched) {
            // The batch on its way, then the rest in one.
            while (m_conn) {
                if (!m_fetching && !m_declaring && !m_ended)
                    sendFetch(0);
                PGresult* res = fetched();
                if (!res)
                    break;
                if (PQntuples(res) > 0)
                    m_rest.push_back(res);
                else
                    PQclear(res);
                if (m_ended)
                    break;
            }
            endCursor();
        } else {
            while (PGresult* res = fromWire())
                m_rest.push_back(res);
        }
    } catch (const DbError& e) {
        m_failed = e;
    }
    finish();
}

void ServerStatement::stepAside()
{
    if (!m_conn || !m_batched || m_aside)
        return;
    try {
        if (m_declaring || m_fetching) {
            PGresult* res = fetched();
            if (res && PQntuples(res) > 0)
                m_rest.push_back(res);
            else
                PQclear(res);
            if (m_ended)
                endCursor();
        }
    } catch (const DbError& e) {
        // Told once the rows before it are out, as after takeRest().
        m_failed = e;
        finish();
        return;
    }
    m_aside = true;
}

void ServerStatement::takeInput()
{
    if (m_conn && m_declaring)
        PQconsumeInput(m_conn);
}

void ServerStatement::goOn()
{
    if (!std::exchange(m_aside, false) || !m_conn)
        return;
    try {
        // The read beside has ended; the next batch goes on its way once
        // the rows taken in are read.
        while (PGresult* left = PQgetResult(m_conn))
            PQclear(left);
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            // It failed the cursor's transaction: the rows still to come are lost.
            const QByteArray fetch = "FETCH 0 FROM " + m_cursor;
            fail(PQexec(m_conn, fetch.constData()), false);
        }
        if (m_rest.empty())
            sendFetch(std::min(m_asked * 2, kLargestBatch));
    } catch (const DbError& e) {
        m_failed = e;
        finish();
    }
}

ServerStatement::ReadBeside::ReadBeside(ServerStatement* s) : m_s(s)
{
    if (m_s)
        m_s->stepAside();
}

ServerStatement::ReadBeside::~ReadBeside()
{
    if (m_s)
        m_s->goOn();
}

void ServerStatement::letGo()
{
    // The connection closes: its rows go with it.
    m_gone = true;
    m_conn = nullptr;
}

const char* ServerStatement::raw(int c) const { return PQgetvalue(m_row, m_at, c); }

int ServerStatement::length(int c) const { return PQgetlength(m_row, m_at, c); }

bool ServerStatement::isNull(int c) const { return PQgetisnull(m_row, m_at, c) != 0; }

std::string_view ServerStatement::bytes(int c) const { return {raw(c), std::size_t(length(c))}; }

long long ServerStatement::integer(int c) const
{
    if (m_kinds[std::size_t(c)] != Kind::Integer) {
        long long v = 0;
        if (m_kinds[std::size_t(c)] == Kind::Text && digitsOf(raw(c), v))
            return v;
        return value(c).toLongLong();
    }
    // A number's text is never empty: only a null's is.
    const char* p = raw(c);
    if (*p == '\0')
        return 0;
    long long v = 0;
    if (p[0] == '-' ? digitsOf(p + 1, v) : digitsOf(p, v))
        return p[0] == '-' ? -v : v;
    std::from_chars(p, p + length(c), v);
    return v;
}

double ServerStatement::real(int c) const
{
    const Kind kind = m_kinds[std::size_t(c)];
    if (kind != Kind::Real && kind != Kind::Integer) {
        const QVariant v = value(c);
        return v.isNull() ? 0.0 : v.toDouble();
    }
    const char* p = raw(c);
    if (*p == '\0')
        return 0.0;  // a null
    double v = 0;
    if (kind == Kind::Real && plainDecimal(p, v))
        return v;
    const int n = length(c);
    if (kind == Kind::Integer) {
        long long whole = 0;
        std::from_chars(p, p + n, whole);
        return double(whole);
    }
    if (std::from_chars(p, p + n, v).ec != std::errc())
        return value(c).toDouble();
    return v;
}

QString ServerStatement::text(int c) const
{
    if (m_kinds[std::size_t(c)] != Kind::Text && metaTypeOf(Oid(m_types[std::size_t(c)])) != QMetaType::QString) {
        const QVariant v = value(c);
        return v.isNull() ? QString() : v.toString();
    }
    return isNull(c) ? QString() : storedText(c);
}

QString ServerStatement::storedText(int c) const
{
    const char* p = raw(c);
    const int n = length(c);
    LastText& last = m_texts[std::size_t(c)];
    if (last.bytes.size() != std::size_t(n) || std::memcmp(last.bytes.data(), p, std::size_t(n)) != 0 ||
        last.text.isNull()) {
        last.bytes.assign(p, std::size_t(n));
        last.text = QString::fromUtf8(p, n);
    }
    return last.text;
}

QDate ServerStatement::date(int c) const
{
    if (m_kinds[std::size_t(c)] != Kind::Date)
        return toDate(value(c));
    if (isNull(c))
        return {};
    const char* p = raw(c);
    if (length(c) != 10)
        return QDate::fromString(QString::fromLatin1(p, length(c)), Qt::ISODate);
    LastDay& last = m_days[std::size_t(c)];
    if (std::memcmp(last.day, p, 10) != 0) {
        std::memcpy(last.day, p, 10);
        const bool plain = isDigit(p[0]) && isDigit(p[1]) && isDigit(p[2]) && isDigit(p[3]) && p[4] == '-' &&
                           isDigit(p[5]) && isDigit(p[6]) && p[7] == '-' && isDigit(p[8]) && isDigit(p[9]);
        last.date = plain ? QDate((p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0'),
                                  (p[5] - '0') * 10 + (p[6] - '0'), (p[8] - '0') * 10 + (p[9] - '0'))
                          : QDate::fromString(QString::fromLatin1(p, 10), Qt::ISODate);
    }
    return last.date;
}

QVariant ServerStatement::value(int c) const
{
    const Oid type = Oid(m_types[std::size_t(c)]);
    const QMetaType::Type meta = metaTypeOf(type);
    if (isNull(c))
        return QVariant(QMetaType(meta));
    const char* p = raw(c);
    const int n = length(c);
    switch (meta) {
    case QMetaType::Bool: return QVariant(p[0] == 't');
    case QMetaType::LongLong:
        // As the driver gives it: unsigned unless negative.
        if (p[0] == '-')
            return QVariant(integer(c));
        return QVariant(static_cast<qulonglong>(integer(c)));
    case QMetaType::Int: return QVariant(int(integer(c)));
    case QMetaType::UInt: return QVariant(QByteArray(p, n).toUInt());
    case QMetaType::Double: {
        double v = 0;
        if (std::from_chars(p, p + n, v).ec != std::errc())
            v = QString::fromLatin1(p, n).toDouble();
        return QVariant(v);
    }
    case QMetaType::QDate: return QVariant(date(c));
    case QMetaType::QTime: return QVariant(QTime::fromString(QString::fromLatin1(p, n), Qt::ISODate));
    case QMetaType::QDateTime: {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(p, n), Qt::ISODate);
        return QVariant(type == PgType::TimestampTz ? at.toLocalTime() : at);
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default: return QVariant(storedText(c));
    }
}

QMetaType::Type ServerStatement::metaType(int c) const { return metaTypeOf(Oid(m_types[std::size_t(c)])); }

void ServerStatement::read(int c, StatementCell& out) const
{
    if (isNull(c)) {
        out.type = StatementCell::Type::Null;
        return;
    }
    switch (m_kinds[std::size_t(c)]) {
    case Kind::Integer:
        out.type = StatementCell::Type::Integer;
        out.whole = integer(c);
        return;
    case Kind::Real:
        out.type = StatementCell::Type::Real;
        out.real = real(c);
        return;
    case Kind::Text:
        out.type = StatementCell::Type::Text;
        out.text = text(c);
        return;
    default: out.type = StatementCell::Type::Bytes; return;
    }
}

void WritesAhead::send(const QString& sql, const QVariantList& params, const QString& step)
{
    PGconn* conn = m_sent.empty() ? ServerStatement::handle(m_cn) : m_conn;
    if (!conn)
        throw DbError(DbError::Kind::NotOpen, step.isEmpty() ? QStringLiteral("Database") : step, QString(),
                      QStringLiteral("The connection is not open."));
    const auto refused = [&] {
        const QSqlError error = failure(nullptr, conn, "Unable to create query");
        drop();
        throw m_cn.errorFrom(error, step);
    };
    if (m_sent.empty()) {
        // The rows of the driver's last query not read to their end go, as
        // its next statement would let them go.
        if (PQtransactionStatus(conn) == PQTRANS_ACTIVE)
            while (PGresult* left = PQgetResult(conn))
                PQclear(left);
        if (!PQenterPipelineMode(conn))
            throw m_cn.errorFrom(failure(nullptr, conn, "Unable to create query"), step);
        m_conn = conn;
    }
    const ServerStatement::Bound bound(m_cn, params);
    auto name = m_names.find(sql);
    if (name == m_names.end()) {
        // Named once the prepare is on its way: one refused here never
        // reaches the session, and the next save prepares it again.
        const QByteArray fresh = "kv_ahead_" + QByteArray::number(++m_named);
        m_sent.push_back({step, sql, true});
        if (!PQsendPrepare(conn, fresh.constData(), numberedMarks(sql).constData(), bound.n, bound.types.data()))
            refused();
        name = m_names.emplace(sql, fresh).first;
    }
    m_sent.push_back({step, sql, false});
    if (!PQsendQueryPrepared(conn, name->second.constData(), bound.n, bound.pointers.data(), nullptr, nullptr, 0))
        refused();
    // On its way now: the server writes it while the next one is made.
    if (PQflush(conn) != 0)
        refused();
}

WritesAhead::Answered WritesAhead::answers()
{
    Answered a;
    a.lost = !PQpipelineSync(m_conn);
    // Each statement's answer and a null after it, then the pipeline's end;
    // after a failure the rest come aborted.
    std::size_t at = 0;
    bool answered = false;
    while (!a.lost) {
        PGresult* res = PQgetResult(m_conn);
        if (!res) {
            if (PQstatus(m_conn) == CONNECTION_BAD) {
                a.lost = true;
                break;
            }
            if (answered)
                ++at;
            answered = false;
            continue;
        }
        const ExecStatusType status = PQresultStatus(res);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            break;
        }
        answered = true;
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
        if (at < m_sent.size() && m_sent[at].prepare && !ok)
            m_names.erase(m_sent[at].sql);
        if (status == PGRES_FATAL_ERROR && !a.failed) {
            a.failed = res;
            if (at < m_sent.size())
                a.step = m_sent[at].step;
            continue;
        }
        PQclear(res);
    }
    if (a.lost) {
        // A prepare that was never answered is not on the session.
        for (std::size_t i = at; i < m_sent.size(); ++i)
            if (m_sent[i].prepare)
                m_names.erase(m_sent[i].sql);
        if (!a.failed && !m_sent.empty())
            a.step = m_sent[std::min(at, m_sent.size() - 1)].step;
    }
    PQexitPipelineMode(m_conn);
    m_sent.clear();
    return a;
}

void WritesAhead::take()
{
    if (m_sent.empty())
        return;
    const Answered a = answers();
    if (!a.failed && !a.lost)
        return;
    const char* state = a.failed ? PQresultErrorField(a.failed, PG_DIAG_SQLSTATE) : nullptr;
    const QSqlError error =
        failure(a.failed, m_conn, foundWhenPrepared(state) ? "Unable to prepare statement" : "Unable to create query");
    PQclear(a.failed);
    throw m_cn.errorFrom(error, a.step);
}

void WritesAhead::commit()
{
    m_sent.push_back({QStringLiteral("Commit"), QString(), false});
    if (!PQsendQueryParams(m_conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        const QSqlError error = failure(nullptr, m_conn, "Unable to create query");
        drop();
        throw m_cn.errorFrom(error, QStringLiteral("Commit"));
    }
    take();
}

void WritesAhead::drop()
{
    if (!m_sent.empty())
        PQclear(answers().failed);
}
