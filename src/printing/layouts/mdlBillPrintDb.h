// Standard text layout of text print-format code 1 ("pur.txt"): an 80-column
// bill without batch columns, one body of at least 25 lines, no margins and
// no pages.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlBillPrintDb {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlBillPrintDb
