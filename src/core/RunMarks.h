// Marks of runs that commit two databases one after the other: the mark is
// written inside the first database's transaction and cleared once the
// second has committed, so a mark found later names a run that stopped
// between the two commits and says what to do about it.
#pragma once

#include "core/Connection.h"

#include <QString>
#include <QStringList>

namespace RunMarks {

// Inside the caller's transaction on the first database; a mark of the same
// kind and key is replaced. Throws DbError.
void Set(Connection& first, const QString& kind, const QString& key, const QString& text, const QString& step);
// After the second commit. Throws DbError.
void Clear(Connection& first, const QString& kind, const QString& key, const QString& step);
// Whether the mark of this kind and key stands. Throws DbError.
bool Has(Connection& first, const QString& kind, const QString& key, const QString& step);
// The texts of the marks of a kind left standing, oldest first.
QStringList Unfinished(Connection& first, const QString& kind, const QString& step);

}  // namespace RunMarks
