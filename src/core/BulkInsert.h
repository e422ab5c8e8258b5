// Long writes of many rows into one table: the runs of the report work
// tables and the saves that write thousands of rows. On the server each
// column's values go as one bound array that a single statement unnests, so
// thousands of rows cost one round trip; the embedded file binds them many
// rows to a prepared statement. Inside the caller's transaction.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace BulkInsert {

// Rows to one statement on the server: a bound text of a few megabytes.
inline constexpr qsizetype kServerRows = 20000;

// A column of the rows: its name and the type of its values (a QMetaType
// id), which names the type of the server's array; UnknownType takes it from
// the column's first value that is not Null.
struct Column {
    QString name;
    int type = 0;
};

// Appends the values of row i, one a column in order.
using RowValues = std::function<void(qsizetype i, QVariantList& params)>;

// Inserts count rows. Throws DbError.
void Insert(Connection& cn, const QString& table, const QList<Column>& columns, qsizetype count, const RowValues& row,
            const QString& step);

// Inserts count rows whose values are bound as they stand, each stored as a
// single insert would store it (a Null or a text in a number column, a
// fraction in a whole one): the embedded file as above; the server one array
// a column, cast by the kind of the column's values (numbers) or to the
// column's own type (texts, dates), or, where a column mixes texts and
// numbers, many rows to a statement of bound values. Throws DbError.
void InsertValues(Connection& cn, const QString& table, const QStringList& columns, qsizetype count,
                  const RowValues& row, const QString& step);

// A row's values put one a column in order, straight to the embedded file's
// statement without a QVariant each (or gathered for the server's arrays).
class Values {
public:
    virtual ~Values() = default;
    virtual void null() = 0;
    virtual void integer(long long v) = 0;
    virtual void real(double v) = 0;
    // A null text goes as Null.
    virtual void text(const QString& v) = 0;
    // An invalid date goes as Null.
    virtual void date(const QDate& v) = 0;
    // As the driver binds the value.
    virtual void value(const QVariant& v) = 0;
};
using TypedRowValues = std::function<void(qsizetype i, Values& values)>;

// Inserts count rows whose values are put typed, on the server bound as
// InsertValues binds them. Throws DbError.
void InsertValues(Connection& cn, const QString& table, const QStringList& columns, qsizetype count,
                  const TypedRowValues& row, const QString& step);

// The same rows' values appended as the server's arrays take them.
RowValues Gathered(const TypedRowValues& row);

// Inserts count rows whose values are put typed. Throws DbError.
void Insert(Connection& cn, const QString& table, const QList<Column>& columns, qsizetype count,
            const TypedRowValues& row, const QString& step);

// The server's form of rows given row by row: each column as a bound array
// literal, with its cast ("CAST(? AS bigint[])") for the statement's text.
// The types give each column's type as Column does; empty, every one is
// taken from the values.
void Arrays(const QList<QVariantList>& rows, const QList<int>& types, QStringList& casts, QVariantList& params);

}  // namespace BulkInsert
