// The 72-line tax invoice (text print-format code 13) with the party's
// balance from the vouchers.
#pragma once

#include "core/AppState.h"

namespace mdlPrintTaxInv {

// Prints the document AppState::glngSpId of kind gintDocId into "TaxInv.txt"
// of the print folder and sends it to the company's text printer. The code
// is not used.
void Printing(AppState& st, int code = 13);

}  // namespace mdlPrintTaxInv
