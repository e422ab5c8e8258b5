// The Sendra pharmacy layout of text print-format code 28 ("Sendra.txt"): a
// VAT invoice on 36-line 8x6 forms with a challan line before each group of
// lines delivered under one challan, the lines of the sales return taken in
// the bill after the sold ones, and the taxable value and tax of the 5 % and
// 12.5 % slabs in the footer.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdSendra8X6 {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdSendra8X6
