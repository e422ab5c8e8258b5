// The Orlint pharmacy layout of text print-format code 4 ("Orlint.txt"): a
// tax invoice with the cash or credit term, the maker, the product from its
// part lists and each line's tax rate, on 36-line 8x6 forms.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlOrlint8X6 {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlOrlint8X6
