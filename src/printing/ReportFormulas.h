// Formula texts every report window passes: the open company's details.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

namespace ReportFormulas {
// CompName, CompAdd1, CompAdd2, CompCity and CompPin in slots first.. first+4.
void setCompany(ReportRequest& r, const AppState& st, int first = 1);
}  // namespace ReportFormulas
