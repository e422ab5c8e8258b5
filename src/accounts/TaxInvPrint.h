// The 72-line tax invoice (text print-format code 13) with the party's
// balance from the vouchers. It lives with the balance engine, which the
// printing library cannot reach.
#pragma once

#include "core/AppState.h"

namespace mdlPrintTaxInv {

// Prints the document AppState::glngSpId of kind gintDocId into "TaxInv.txt"
// of the print folder and sends it to the company's text printer. The code
// is not used.
void Printing(AppState& st, int code = 13);

// Puts the layout in the table of text layouts.
void Register();

}  // namespace mdlPrintTaxInv
