// Small helpers the stock library's queries share: bound id lists, the
// connections and the error boxes (SQL text comes from core/SqlText).
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ReportRun.h"
#include "core/SqlText.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace StockSql {

// Ids of a comma-separated list ("92,94, 96"); blanks, quotes and anything
// that is not a whole number are skipped.
QList<int> parseIds(const QString& csv);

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
Connection& datWk(const AppState& st);  // report work tables

// The names (ActMst.ActName) of the accounts, read at once: by their ids, or
// the company's all when they are many.
QHash<long long, QString> partyNames(const AppState& st, const QSet<long long>& ids);

// The journal's lines of each product (of these, or of every product when
// none are given) as the kept positions count them (PrdPos Lines, by its key).
QString LinesCountText(const QList<long long>& prdIds, QVariantList& params);
// How many of the products, from the first, a list's first piece takes: the
// first whose journal lines number at least `rows` (at least one), so that a
// first page waits for its own lines however many the year holds.
qsizetype ProductsFilling(const AppState& st, const QList<long long>& prdIds, qsizetype rows);

// Keeps the products (PrdMst) of the supplier's PrdSource rows; 0 keeps
// every product.
void addSupplier(SqlText::Where& w, long long sourceId);

// ReportRun::Replace of the stock reports' runs. The server takes the rows
// in one statement of one array a column, typed by the rows' values, where
// rows of bound values would make it parse every value in the statement.
long long replaceRun(Connection& datWk, const ReportRun::Table& table, long long lastRunId,
                     const QList<QVariantList>& rows);

// Error box of a routine that reports and goes on.
void report(const QString& text, const QString& title, Msg::Icon icon = Msg::Icon::Information);

}  // namespace StockSql
