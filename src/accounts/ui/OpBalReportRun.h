// What both opening-balance print dialogs share: the run itself, with its
// failure shown as the dialogs always showed it.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

namespace OpBalReportRun {

// Refreshes the year's copy of the accounts and runs the report; a failure
// is shown as description, number and source ("Informative message").
void run(AppState& st, ReportRequest& cr);

}  // namespace OpBalReportRun
