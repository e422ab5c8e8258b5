// A statement prepared straight on the embedded file's own handle, for the
// long reads and writes whose rows Qt's query would pass through a QVariant
// a value and a placeholder name a bound value.
#pragma once

#include "core/Connection.h"
#include "core/ServerStatement.h"
#include "core/StatementCell.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

class FileStatement {
public:
    // The embedded file's handle; nullptr on the server.
    static sqlite3* handle(Connection& cn);

    // Throws DbError when the text does not prepare.
    FileStatement(sqlite3* db, Connection& cn, const QString& sql, const QString& step);
    ~FileStatement();
    FileStatement(const FileStatement&) = delete;
    FileStatement& operator=(const FileStatement&) = delete;

    // Binds the values from the first placeholder on, as the driver binds
    // their binding form (Connection::bindable). Throws DbError.
    void bind(const QVariantList& params);
    void bindValue(int at, const QVariant& v);
    void bindNull(int at);
    void bindInt(int at, long long v);
    void bindDouble(int at, double v);
    // A null text is bound as Null, as the driver binds it.
    void bindText(int at, const QString& v);
    // As the embedded file keeps dates: ISO text; an invalid date as Null.
    void bindDate(int at, const QDate& v);

    // The next row of a read; false at its end. Throws DbError.
    bool next();
    // Runs a write with the values bound, then clears them. Throws DbError.
    void run();
    // Ends a read so it can run again, its values bound anew.
    void reset();
    // The step a failure names, for a statement kept from an earlier use.
    void setStep(const QString& step) { m_step = step; }

    // The columns of the row in hand, from 0, as the driver's values convert.
    using Type = StatementCell::Type;
    // The kind of value the file holds in the column: value() gives it as
    // integer(), real(), text() (Null a null text) or bytes.
    Type type(int c) const;
    bool isNull(int c) const;
    long long integer(int c) const;
    // A column that holds whole numbers or Null, as ids do: Null as 0. Reads
    // the value alone, for the passes over a year's lines.
    long long whole(int c) const;
    // A column that holds numbers or Null, as quantities and amounts do:
    // Null as 0. Reads the value alone, as whole() does.
    double number(int c) const;
    double real(int c) const;
    // Null as a null text, an empty text as an empty one.
    QString text(int c) const;
    // The same for a column type() gave as Text, without asking the kind
    // again: a long read takes every value so (a Real one by number()).
    QString storedText(int c) const;
    // The column's kind and value in one call, for a long read that takes
    // every value of its rows: an Integer in whole, a Real in real, a Text
    // in text (as storedText gives it); Null and Bytes by their kind alone.
    using Cell = StatementCell;
    void read(int c, Cell& out) const;
    // The same with a Text's UTF-8 bytes put in utf8 (good until the next
    // step) instead of a text: a reader that keeps each text once makes it
    // only when it has not met those bytes before.
    void read(int c, Cell& out, std::string_view& utf8) const;
    // The date at the head of the text ("yyyy-MM-dd..."); null when there is none.
    QDate date(int c) const;
    // The column as the driver's value: a whole number, a double, a text or
    // bytes; Null as a null text.
    QVariant value(int c) const;

    // Calls each(columns) for every row of the read: on the embedded file
    // straight from its statement, on the server straight from its
    // connection (ServerStatement). each() runs nothing on the connection:
    // a statement it ran would first take the rest of the rows into memory.
    template <typename Each>
    static void eachRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                        Each&& each);
    // The same for a read run again and again (a report read a few days at a
    // time).
    template <typename Each>
    static void eachRowKept(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                            Each&& each);

    // The same for a long read (a year's vouchers or lines): on the server
    // its rows come in batches.
    template <typename Each>
    static void eachRowOfALongRead(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                                   Each&& each);

private:
    template <typename Each>
    static void eachRowFetched(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                               ServerStatement::Fetch fetch, Each& each);
    template <typename Each>
    static void eachServerRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                              ServerStatement::Sent sent, Each& each,
                              ServerStatement::Fetch fetch = ServerStatement::Fetch::RowByRow);
    QString storedText(sqlite3_value* cell, int c) const;
    QString storedText(std::string_view utf8, int c) const;
    [[noreturn]] void fail() const;
    void check(int rc) const;
    void bindBytes(int at, const char* bytes, qsizetype n);

    sqlite3* m_db;
    Connection& m_cn;
    QString m_step;
    sqlite3_stmt* m_stmt = nullptr;
    // The bytes of the texts bound since the last run; never grown past
    // their first room, as the file reads them where they lie.
    static constexpr std::size_t kBoundBytes = 65536;
    std::vector<char> m_bound;
    // The last date read: a long read meets the same day row after row.
    mutable char m_lastDay[10] = {};
    mutable QDate m_lastDate;
    struct LastText {
        QByteArray bytes;
        QString text;
    };
    mutable std::vector<LastText> m_texts;
};

// A statement kept prepared on its connection between uses (Connection's
// kept file statements), prepared at its first; each use binds all its
// values. Given back reset as it goes out of use, unless a failure is on its
// way: that one is let go, its values half bound.
class KeptFileStatement {
public:
    KeptFileStatement(sqlite3* db, Connection& cn, const QString& sql, const QString& step);
    ~KeptFileStatement();
    KeptFileStatement(const KeptFileStatement&) = delete;
    KeptFileStatement& operator=(const KeptFileStatement&) = delete;
    FileStatement& operator*() { return *m_s; }
    FileStatement* operator->() { return m_s.get(); }

private:
    Connection& m_cn;
    QString m_sql;
    std::unique_ptr<FileStatement> m_s;
    int m_failures;
};

// The columns of a server query's row, read as FileStatement reads the file's.
class QueryColumns {
public:
    explicit QueryColumns(const QSqlQuery& q) : m_q(q) {}
    bool isNull(int c) const { return m_q.isNull(c); }
    long long integer(int c) const { return m_q.value(c).toLongLong(); }
    long long whole(int c) const { return integer(c); }
    double number(int c) const { return real(c); }
    double real(int c) const
    {
        const QVariant v = m_q.value(c);
        return v.isNull() ? 0.0 : v.toDouble();
    }
    QString text(int c) const
    {
        const QVariant v = m_q.value(c);
        return v.isNull() ? QString() : v.toString();
    }
    QDate date(int c) const { return toDate(m_q.value(c)); }
    QVariant value(int c) const { return m_q.value(c); }

private:
    const QSqlQuery& m_q;
};

template <typename Each>
void FileStatement::eachRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                            Each&& each)
{
    eachRowFetched(cn, sql, params, step, ServerStatement::Fetch::RowByRow, each);
}

template <typename Each>
void FileStatement::eachRowFetched(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                                   ServerStatement::Fetch fetch, Each& each)
{
    if (sqlite3* db = handle(cn)) {
        FileStatement s(db, cn, sql, step);
        s.bind(params);
        while (s.next())
            each(std::as_const(s));
        return;
    }
    eachServerRow(cn, sql, params, step,
                  params.isEmpty() ? ServerStatement::Sent::Plain : ServerStatement::Sent::Prepared, each, fetch);
}

template <typename Each>
void FileStatement::eachServerRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                                  ServerStatement::Sent sent, Each& each, ServerStatement::Fetch fetch)
{
    ServerStatement s(cn, sql, params, step, sent, fetch);
    while (s.next())
        each(std::as_const(s));
}

template <typename Each>
void FileStatement::eachRowKept(Connection& cn, const QString& sql, const QVariantList& params, const QString& step,
                                Each&& each)
{
    if (handle(cn)) {
        eachRow(cn, sql, params, step, std::forward<Each>(each));
        return;
    }
    eachServerRow(cn, sql, params, step, ServerStatement::Sent::Prepared, each);
}

template <typename Each>
void FileStatement::eachRowOfALongRead(Connection& cn, const QString& sql, const QVariantList& params,
                                       const QString& step, Each&& each)
{
    eachRowFetched(cn, sql, params, step, ServerStatement::Fetch::InBatches, each);
}
