// Small helpers the stock library's queries share: bound id lists, filters
// that apply only when their value is above 0, and the error boxes.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "core/DbError.h"
#include "core/Msg.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace StockSql {

// Ids of a comma-separated list ("92,94, 96"); blanks, quotes and anything
// that is not a whole number are skipped.
QList<int> parseIds(const QString& csv);

// "?, ?, ?" for n values.
QString placeholders(qsizetype n);

// A where clause built from conditions with bound values.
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
    // `column = ?` only when the id is above 0 (the library's filter rule).
    Where& addIfPositive(const QString& column, long long id)
    {
        if (id > 0)
            add(column + QStringLiteral(" = ?"), id);
        return *this;
    }
    // `column IN (?, ...)`; an empty list matches nothing.
    Where& addIn(const QString& column, const QList<int>& ids);
    QString sql() const
    {
        return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    }
};

// A column value with Null (and anything not a number) as 0.
inline double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Dates are compared as half-open ranges so that date and date-time columns
// on both back ends answer alike: "on or before d" is "< the day after d".
inline QDate dayAfter(const QDate& d) { return d.addDays(1); }

// The application's connections; a closed one throws DbError (NotOpen).
Connection& masters(const AppState& st);
Connection& year(const AppState& st);
Connection& kinds(const AppState& st);  // document kinds (DocIdDef)
Connection& system(const AppState& st);
Connection& stockLog(const AppState& st);

// Error box of a routine that reports and goes on.
void report(const QString& text, const QString& title, Msg::Icon icon = Msg::Icon::Information);

}  // namespace StockSql
