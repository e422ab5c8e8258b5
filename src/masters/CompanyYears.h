// The year databases of the open company, for the checks that a master row
// is used by no document in any year before it is removed.
#pragma once

#include "core/AppState.h"

#include <QStringList>
#include <functional>

namespace CompanyYears {

// Runs fn on the open year's connection, then on every other year of the
// company whose database exists, until fn returns true. Returns whether it did.
bool Any(AppState& st, const std::function<bool(Connection&)>& fn);

// True when a row of any listed table (that exists) has column = value, in
// any year of the company.
bool UsedInYears(AppState& st, const QStringList& tables, const QString& column, const QVariant& value);

// True when a row of any listed masters table (that exists) has column = value.
bool UsedInMasters(Connection& cnMst, const QStringList& tables, const QString& column, const QVariant& value);

}  // namespace CompanyYears
