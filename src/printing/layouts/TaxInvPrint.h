// The 72-line tax invoice (text print-format code 13) with the party's
// balance from the vouchers.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlPrintTaxInv {

// Prints the document of the request into "TaxInv.txt"
// of the print folder and sends it to the company's text printer. The code
// is not used.
void Printing(AppState& st, const PrintRequest& req, int code = 13);

}  // namespace mdlPrintTaxInv
