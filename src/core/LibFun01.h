// Shared library of queries, ids and formatting that every window uses.
#pragma once

#include "core/Connection.h"

#include <QString>
#include <QVariant>

namespace LibFun01 {

// First field of the first row as stored; "" when there is no row or it is
// Null. A failure shows the library's error box and gives "".
QVariant GetScalar(Connection& cn, const QString& sql, const QVariantList& params = {});

// Highest value selected by the query plus one; 1 for no row or Null; 0 after
// a failure (shown). Runs on the caller's connection, so inside the caller's
// transaction it sees that transaction's own rows.
double GetNextId(Connection& cn, const QString& sql, const QVariantList& params = {});
// The same for a table's key: "Select max(<key>) from <table>".
long long NextId(Connection& cn, const QString& table, const QString& keyColumn);

// True when the query returns a row; a failure is shown and gives false.
bool RecExists(Connection& cn, const QString& sql, const QVariantList& params = {});

// The library's standard error box text for a failure.
QString StandardErrorText(const QString& heading, int number, const QString& description, const QString& source);

}  // namespace LibFun01
