// The GSTR-3B summary as the GST reports window's Ok runs it: the period
// brought into the financial year, the rows computed and written under a
// run of their own, shown in a new list window, and the run removed.
#pragma once

#include "core/AppState.h"
#include "tax/Gstr3B.h"

class QWidget;
class rptLX;

namespace Gstr3BList {

// Moves p.from and p.to into the financial year (saying so), runs the summary
// and shows its list window, not modally, as a window of parent. Returns the
// window; nullptr when a step failed (shown) or there were no rows ("There is
// no record for this report.").
rptLX* ShowGSTR3B(AppState& st, Gstr3B::Params& p, QWidget* parent);

}  // namespace Gstr3BList
