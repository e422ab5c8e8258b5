// A customer's 48-line sales invoice (text print-format code 22,
// "HalduneSal.txt") and delivery challan (code 23, "HalduneDC.txt"): two
// title lines at normal pitch, the rest condensed in 78 columns, lines with
// M.R.P. and free quantity, a tax summary by rate, and footers of totals and
// signatures.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace HalduneSal {

// Prints the document of the request and sends it to
// the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace HalduneSal

namespace HalduneDC {

void Printing(AppState& st, const PrintRequest& req);

}  // namespace HalduneDC
