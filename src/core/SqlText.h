// Pieces of SQL text that the queries share. Values are always bound: these
// only write the "?" marks and the column names the caller gives.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace SqlText {

// "?, ?, ?" for n values ("" for none).
QString placeholders(qsizetype n);

// "INSERT INTO table (a, b) VALUES (?, ?)"; of rows rows: "VALUES (?, ?), (?, ?)".
QString insert(const QString& table, const QStringList& columns, qsizetype rows = 1);

// "UPDATE table SET a = ?, b = ? WHERE key = ?" (the key's value bound last).
QString update(const QString& table, const QStringList& columns, const QString& keyColumn);

// A where clause built from conditions with their bound values, in order.
struct Where {
    QStringList conds;
    QVariantList params;

    Where& add(const QString& cond)
    {
        conds << cond;
        return *this;
    }
    Where& add(const QString& cond, const QVariant& v)
    {
        conds << cond;
        params << v;
        return *this;
    }
    // `column = ?` only when the id is above 0 (0 and less mean "any").
    Where& addIfPositive(const QString& column, long long id)
    {
        if (id > 0)
            add(column + QStringLiteral(" = ?"), id);
        return *this;
    }
    // `column IN (?, ...)`; an empty list matches nothing.
    Where& addIn(const QString& column, const QList<int>& ids);
    Where& addIn(const QString& column, const QList<long long>& ids);
    // The same, or with asArray `column = ANY(?)` over one bound array (the
    // server's form): one statement text whatever the count, and no limit on
    // the number of bound values.
    Where& addIds(const QString& column, const QList<long long>& ids, bool asArray);
    // The conditions joined by AND ("" for none).
    QString conditions() const { return conds.join(QStringLiteral(" AND ")); }
    // " WHERE ..." ("" for none).
    QString sql() const { return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions(); }
};

// The ids as the server's array text ("{1,2,3}"), to bind as one value.
QString idArray(const QList<long long>& ids);

// Runs f on the ids in slices of at most 500, what the embedded file binds
// in one statement; with asArray (the server's form, see addIds) on all of
// them at once.
template <class F>
void inSlices(const QList<long long>& ids, bool asArray, F&& f)
{
    const qsizetype size = asArray ? qMax<qsizetype>(ids.size(), 1) : 500;
    for (qsizetype from = 0; from < ids.size(); from += size)
        f(ids.mid(from, size));
}

// A text to bind: a null QString would be bound as Null, the tables keep "".
inline QString notNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Whether the statement only reads: a SELECT, WITH, VALUES or TABLE query
// (after any opening parentheses and comments) with no INSERT, UPDATE,
// DELETE, MERGE or INTO among its words. Words inside quoted texts
// ('...', E'...'), quoted names, comments and dollar-quoted texts do not
// count; a comment is read both as the server nests them and as the file
// does not, so neither can hide a write.
bool onlyReads(QStringView sql);

// A column value as text, Null as the empty text.
inline QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace SqlText
