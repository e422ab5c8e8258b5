// Copies of the masters in the year database, for reports that join them
// there.
#pragma once

#include "core/AppState.h"

#include <QStringList>

#include <functional>

namespace LXUtil05 {

// Replaces the year database's copies of the given master tables with the
// company's rows of the masters database (the columns both have), in one
// transaction under the year's write lock; afterTable gets each table's
// number of rows. Throws DbError naming step.
void CopyTables(const AppState& st, const QStringList& tables, const QString& step,
                const std::function<void(int copied)>& afterTable = {});

// Called after each table with the rows copied so far and the total.
using Progress = std::function<void(int done, int total)>;

// When the masters have changed (PrdUpd.PrdUpd1 not 0), or the year holds no
// copy of the company's accounts while the masters do (a year made after the
// last copy), replaces the year database's ActMst and PrdMst with the
// company's rows of the masters database (the columns both have) in one
// transaction, then clears the flag. Otherwise nothing happens. A failure is
// shown, leaves the year's copies as they were and the flag set, and gives
// false. The report definitions that join these tables in the year database
// call it before they read.
bool CopyMstToYr(const AppState& st, const Progress& progress = {});

}  // namespace LXUtil05
