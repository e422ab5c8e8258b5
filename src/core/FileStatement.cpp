/*
 * Runs SQL through SQLite's C interface on the handle that Qt's driver already holds. A caller
 * gets the handle, constructs a statement and binds values from index 0, then either steps with
 * next() and reads columns, or calls run() for a write. Failures to prepare, bind or step go
 * through fail(), which throws an error naming the step. Bound texts lie in a buffer that must
 * stay put until the run ends, while repeated texts and dates are remembered between rows.
 */
#include "core/FileStatement.h"

#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <array>
#include <cstring>
#include <sqlite3.h>

// Also gives null when the driver's handle is not a sqlite3*. The QVariant holds the pointer
// itself, hence the extra dereference; the driver keeps ownership.
sqlite3* FileStatement::handle(Connection& cn)
{
    if (cn.isServer())
        return nullptr;
    const QVariant h = cn.database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

FileStatement::FileStatement(sqlite3* db, Connection& cn, const QString& sql, const QString& step)
    : m_db(db), m_cn(cn), m_step(step)
{
    cn.beforeStatement(sql);
    const QByteArray text = sql.toUtf8();
    // When this fails SQLite leaves m_stmt null, so nothing leaks although a throwing constructor
    // skips the destructor.
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail();
}

// Members are destroyed after this body, so the statement is gone before the m_bound bytes it may
// point at.
FileStatement::~FileStatement() { sqlite3_finalize(m_stmt); }

// Takes the statement out of the connection's store, so this object owns it while in use. The
// count of exceptions in flight lets the destructor tell a new failure from one already unwinding
// at this point.
KeptFileStatement::KeptFileStatement(sqlite3* db, Connection& cn, const QString& sql, const QString& step)
    : m_cn(cn), m_sql(sql), m_s(cn.takeFileStatement(sql)), m_failures(std::uncaught_exceptions())
{
    if (m_s) {
        cn.beforeStatement(sql);
        m_s->setStep(step);
    } else {
        m_s = std::make_unique<FileStatement>(db, cn, sql, step);
    }
}

KeptFileStatement::~KeptFileStatement()
{
    if (std::uncaught_exceptions() != m_failures)
        return;
    // A read left before its end would hold the file's read lock until its next use.
    m_s->reset();
    m_cn.keepFileStatement(m_sql, std::move(m_s));
}

void FileStatement::fail() const
{
    // Reads the handle's latest error, so no call that sets another may come in between. The
    // extended code is more exact: a unique-key clash gives 2067 rather than the general 19.
    const int code = sqlite3_extended_errcode(m_db);
    throw dbErrorFrom(
        m_cn.backEnd(),
        QSqlError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString(), QSqlError::StatementError, QString::number(code)),
        m_step, m_cn.name());
}

void FileStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail();
}

// Indexes count from 0 in this class while SQLite numbers placeholders from 1, hence at + 1 in
// each binder.
void FileStatement::bindNull(int at) { check(sqlite3_bind_null(m_stmt, at + 1)); }

void FileStatement::bindInt(int at, long long v) { check(sqlite3_bind_int64(m_stmt, at + 1, v)); }

void FileStatement::bindDouble(int at, double v) { check(sqlite3_bind_double(m_stmt, at + 1, v)); }

void FileStatement::bindBytes(int at, const char* bytes, qsizetype n)
{
    // Kept until the run when there is room, so the file reads them in place
    // rather than copying each.
    if (m_bound.capacity() == 0)
        m_bound.reserve(kBoundBytes);
    // The buffer must not grow: SQLITE_STATIC leaves SQLite reading at the addresses given
    // earlier, and a reallocation would move them. With 65,530 of 65,536 bytes used, a ten-byte
    // date no longer fits and SQLite copies it instead. The reserved room also gives an empty text
    // a non-null address, so it is not bound as Null.
    if (m_bound.size() + static_cast<std::size_t>(n) <= m_bound.capacity()) {
        const std::size_t from = m_bound.size();
        m_bound.insert(m_bound.end(), bytes, bytes + n);
        return check(sqlite3_bind_text(m_stmt, at + 1, m_bound.data() + from, static_cast<int>(n), SQLITE_STATIC));
    }
    check(sqlite3_bind_text(m_stmt, at + 1, bytes, static_cast<int>(n), SQLITE_TRANSIENT));
}

void FileStatement::bindText(int at, const QString& v)
{
    if (v.isNull())
        return bindNull(at);
    // Plain ASCII goes as the file keeps it, sparing its own conversion.
    const qsizetype n = v.size();
    // 256 is the size of the stack buffer. The copy stops at the first character beyond ASCII:
    // "Café" stops at index 3 of 4 and goes to the UTF-16 binding below.
    if (n <= 256) {
        char bytes[256];
        const char16_t* u = reinterpret_cast<const char16_t*>(v.constData());
        qsizetype i = 0;
        for (; i < n && u[i] < 0x80; ++i)
            bytes[i] = char(u[i]);
        if (i == n)
            return bindBytes(at, bytes, n);
    }
    check(sqlite3_bind_text16(m_stmt, at + 1, v.utf16(), static_cast<int>(v.size() * sizeof(QChar)), SQLITE_TRANSIENT));
}

void FileStatement::bindDate(int at, const QDate& v)
{
    // The layout below has exactly four year digits, so other years are left to Qt. 7 March 2024
    // is written as 20, 24, -, 03, -, 07, with no terminator, as the length is passed.
    if (!v.isValid() || v.year() < 1 || v.year() > 9999)
        return v.isValid() ? bindText(at, v.toString(Qt::ISODate)) : bindNull(at);
    char day[10];
    const auto two = [](char* out, int n) {
        out[0] = char('0' + n / 10);
        out[1] = char('0' + n % 10);
    };
    const int y = v.year();
    two(day, y / 100);
    two(day + 2, y % 100);
    day[4] = '-';
    two(day + 5, v.month());
    day[7] = '-';
    two(day + 8, v.day());
    bindBytes(at, day, 10);
}

void FileStatement::bindValue(int at, const QVariant& value)
{
    const QVariant v = m_cn.bindable(value);
    if (v.isNull())
        return bindNull(at);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return bindInt(at, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return bindDouble(at, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return check(sqlite3_bind_blob(m_stmt, at + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT));
    }
    default: return bindText(at, v.toString());
    }
}

void FileStatement::bind(const QVariantList& params)
{
    // A list longer than the placeholders throws; a shorter one leaves the rest as they were,
    // which is Null on a fresh statement.
    for (int i = 0; i < params.size(); ++i)
        bindValue(i, params.at(i));
}

bool FileStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void FileStatement::reset()
{
    // The result is ignored because it only repeats an error of the last step, which next() has
    // thrown. Bindings survive, but their buffer is about to be refilled, so every value must be
    // bound again.
    sqlite3_reset(m_stmt);
    m_bound.clear();
}

void FileStatement::run()
{
    const int rc = sqlite3_step(m_stmt);
    // Cleanup comes before the check, so the statement can be used again after a failed run. Reset
    // repeats the step's error, so fail() still finds it. A statement that returns a row counts as
    // failed here.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_bound.clear();
    if (rc != SQLITE_DONE)
        fail();
}

// A column is read through its value: one call that takes the file's lock
// (sqlite3_column_value) instead of one for its type, one for its text and
// one for its length. The statement is used by one thread at a time.
bool FileStatement::isNull(int c) const { return sqlite3_value_type(sqlite3_column_value(m_stmt, c)) == SQLITE_NULL; }

long long FileStatement::integer(int c) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(cell);
    case SQLITE_NULL: return 0;
    // QVariant rounds where whole() cuts off: 2.6 gives 3 here and 2 there.
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(cell)).toLongLong();
    default: break;
    }
    // Plain digits (a number kept in a text column, as the kind of a voucher
    // is) read as they stand; anything else as the driver's value converts.
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    // The length is asked after the text, as the text call may convert the cell and change its
    // size. Eighteen digits stay below the 64-bit limit of about 9.22e18, so the loop cannot
    // overflow; "0042" gives 42.
    const int n = sqlite3_value_bytes(cell);
    if (n > 0 && n <= 18 && std::all_of(s, s + n, [](char ch) { return ch >= '0' && ch <= '9'; })) {
        long long v = 0;
        for (int i = 0; i < n; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    }
    return QVariant(text(c)).toLongLong();
}

long long FileStatement::whole(int c) const { return sqlite3_column_int64(m_stmt, c); }

double FileStatement::number(int c) const { return sqlite3_column_double(m_stmt, c); }

double FileStatement::real(int c) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(cell);
    case SQLITE_NULL: return 0;
    // The text must convert as a whole: "12abc" gives 0 here, while number() lets SQLite take the
    // leading 12.
    default: return QVariant(text(c)).toDouble();
    }
}

FileStatement::Type FileStatement::type(int c) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_NULL: return Type::Null;
    case SQLITE_BLOB: return Type::Bytes;
    default: return Type::Text;
    }
}

QVariant FileStatement::value(int c) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(cell)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(cell));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* b = static_cast<const char*>(sqlite3_value_blob(cell));
        return QVariant(QByteArray(b, sqlite3_value_bytes(cell)));
    }
    default: return QVariant(text(c));
    }
}

QString FileStatement::text(int c) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(cell));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(cell)).toString();
    default: return storedText(cell, c);
    }
}

void FileStatement::read(int c, Cell& out) const
{
    std::string_view utf8;
    // Only the field that matches the type is written, so a Cell reused between rows keeps old
    // values in the others; look at out.type first.
    read(c, out, utf8);
    if (out.type == Type::Text)
        out.text = storedText(utf8, c);
}

void FileStatement::read(int c, Cell& out, std::string_view& utf8) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER:
        out.type = Type::Integer;
        out.whole = sqlite3_value_int64(cell);
        return;
    case SQLITE_FLOAT:
        out.type = Type::Real;
        out.real = sqlite3_value_double(cell);
        return;
    case SQLITE_NULL: out.type = Type::Null; return;
    case SQLITE_BLOB: out.type = Type::Bytes; return;
    default: {
        out.type = Type::Text;
        const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(cell));
        utf8 = std::string_view(s ? s : "", std::size_t(sqlite3_value_bytes(cell)));
        return;
    }
    }
}

QString FileStatement::storedText(int c) const { return storedText(sqlite3_column_value(m_stmt, c), c); }

QString FileStatement::storedText(sqlite3_value* cell, int c) const
{
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    return storedText(std::string_view(s ? s : "", std::size_t(sqlite3_value_bytes(cell))), c);
}

QString FileStatement::storedText(std::string_view utf8, int c) const
{
    static const QString empty = QStringLiteral("");
    const char* const s = utf8.data();
    const int n = int(utf8.size());
    if (n == 0)
        return empty;
    // One ASCII character (an effect, a status, a kind) is shared from a
    // table: such columns change from row to row.
    if (n == 1 && static_cast<unsigned char>(s[0]) < 0x80) {
        static const std::array<QString, 0x80> characters = [] {
            std::array<QString, 0x80> all;
            for (char16_t ch = 0; ch < 0x80; ++ch)
                all[ch] = QString(QChar(ch));
            return all;
        }();
        return characters[static_cast<unsigned char>(s[0])];
    }
    // A text equal to the column's last one shares it: long reads repeat
    // their prefixes, kinds and names row after row.
    if (m_texts.size() <= size_t(c))
        m_texts.resize(size_t(c) + 1);
    // For CASH, CASH, BANK the first row converts, the second shares that string and the third
    // replaces it; strings handed out earlier keep their content. A fresh entry cannot match, as n
    // is above 0 here.
    LastText& last = m_texts[size_t(c)];
    if (last.bytes.size() == n && std::memcmp(last.bytes.constData(), s, size_t(n)) == 0)
        return last.text;
    last.bytes.resize(n);
    std::memcpy(last.bytes.data(), s, size_t(n));
    last.text = QString::fromUtf8(s, n);
    return last.text;
}

QDate FileStatement::date(int c) const
{
    sqlite3_value* const cell = sqlite3_column_value(m_stmt, c);
    if (sqlite3_value_type(cell) != SQLITE_TEXT)
        return toDate(isNull(c) ? QVariant() : QVariant(text(c)));
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    const int n = sqlite3_value_bytes(cell);
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    // "yyyy-MM-dd", alone or before a time.
    const bool plain = n >= 10 && (n == 10 || s[10] == ' ' || s[10] == 'T') && s[4] == '-' && s[7] == '-' &&
                       digit(s[0]) && digit(s[1]) && digit(s[2]) && digit(s[3]) && digit(s[5]) && digit(s[6]) &&
                       digit(s[8]) && digit(s[9]);
    if (!plain)
        return toDate(QVariant(text(c)));
    // The memory is keyed by the bytes alone, so all date columns share it. It starts as zero
    // bytes, which the digit test has already ruled out.
    if (std::memcmp(s, m_lastDay, 10) == 0)
        return m_lastDate;
    std::memcpy(m_lastDay, s, 10);
    const auto num = [s](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    // "2024-03-07 10:15" gives 2024, 3 and 7. "2024-02-30" fits the pattern too but makes an
    // invalid QDate, remembered like the rest.
    m_lastDate = QDate(num(0, 4), num(5, 2), num(8, 2));
    return m_lastDate;
}
