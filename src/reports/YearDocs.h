// The conditions the reports' queries put on the document headers (SP) of
// the open company and year, and on their dates.
#pragma once

#include "core/AppState.h"
#include "core/SqlText.h"

#include <QDate>
#include <QString>

namespace YearDocs {

// The headers of the open company and year (columns under prefix: "SP.",
// "c." or none).
void addYear(SqlText::Where& w, const AppState& st, const QString& prefix);
// Those dated from `from` to `to`, both days in.
void addPeriod(SqlText::Where& w, const AppState& st, const QString& prefix, const QDate& from, const QDate& to);
// Those dated up to `to`.
void addUpTo(SqlText::Where& w, const AppState& st, const QString& prefix, const QDate& to);

}  // namespace YearDocs
