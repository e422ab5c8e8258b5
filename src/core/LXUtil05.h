// Copies of the masters in the year database, for reports that join them
// there.
#pragma once

#include "core/AppState.h"

#include <functional>

namespace LXUtil05 {

// Called after each table with the rows copied so far and the total.
using Progress = std::function<void(int done, int total)>;

// When the masters have changed (PrdUpd.PrdUpd1 not 0), replaces the year
// database's ActMst and PrdMst with the company's rows of the masters
// database (the columns both have) in one transaction, then clears the flag.
// Nothing happens while the flag is 0. A failure is shown, leaves the year's
// copies as they were and the flag set, and gives false.
bool CopyMstToYr(AppState& st, const Progress& progress = {});

}  // namespace LXUtil05
