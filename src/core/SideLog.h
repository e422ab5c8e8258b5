// The rows the SMS queue and the change log append to databases of their own.
#pragma once

#include "core/AppState.h"

#include <QString>
#include <QVariantList>

namespace SideLog {

// Appends one row to cn under the next id of the table (its highest key plus
// one), in one transaction: insertSql takes the id first, then values. A
// database not open (notOpen says which) or a failed statement shows its box
// labelled step and gives false.
bool Append(const ConnectionPtr& cn, const QString& notOpen, const QString& table, const QString& key,
            const QString& insertSql, const QVariantList& values, const QString& step);

}  // namespace SideLog
