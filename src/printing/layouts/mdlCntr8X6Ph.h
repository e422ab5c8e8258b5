// Counter-sale pharmacy layout of text print-format code 3 ("Cntr8X6.txt"):
// the bill a counter sale turns into, with the doctor and the patient in
// place of a party block and a tax-rate column, on 36-line 8x6 forms.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlCntr8X6Ph {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlCntr8X6Ph
