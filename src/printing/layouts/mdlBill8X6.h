// Standard pharmacy layout of text print-format code 2 ("Bill8X6.txt"): cash
// and credit tax invoices, purchase returns and the older document kinds (and
// the batch inward documents, challans and returns as those kinds) on 8-inch
// forms of 36 lines, condensed item lines with batch, expiry and free quantity.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlBill8X6 {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlBill8X6
