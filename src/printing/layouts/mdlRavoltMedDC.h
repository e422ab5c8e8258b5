// Ravolt delivery challan of text print-format codes 9 and 11
// ("RavoltMedDC.txt"): each line twice on one sheet, a record copy beside
// the customer copy, in one run without pages; code 9 adds the company's
// name, address, signatures and jurisdiction for plain stationery.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlRavoltMedDC {

void Printing(AppState& st, const PrintRequest& req, int code);

}  // namespace mdlRavoltMedDC
