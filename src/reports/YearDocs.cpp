/*
 * Appends conditions and their bound values to the caller's Where, the company and year first and
 * the dates after them. The caller's prefix goes in front of each column name.
 */
#include "reports/YearDocs.h"

#include "stock/StockSql.h"

namespace YearDocs {

void addYear(SqlText::Where& w, const AppState& st, const QString& prefix)
{
    w.add(prefix + QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(prefix + QStringLiteral("OldId = ?"), st.gintOldId);
}

void addPeriod(SqlText::Where& w, const AppState& st, const QString& prefix, const QDate& from, const QDate& to)
{
    addYear(w, st, prefix);
    w.add(prefix + QStringLiteral("DocDate >= ?"), from);
    // The bound is the day after, exclusive: a period to 31 March asks for dates before 1 April,
    // so a time of day on the 31st still counts.
    w.add(prefix + QStringLiteral("DocDate < ?"), StockSql::dayAfter(to));
}

void addUpTo(SqlText::Where& w, const AppState& st, const QString& prefix, const QDate& to)
{
    addYear(w, st, prefix);
    w.add(prefix + QStringLiteral("DocDate < ?"), StockSql::dayAfter(to));
}

}  // namespace YearDocs
