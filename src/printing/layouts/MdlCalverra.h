// The Calverra pharmacy layout of text print-format code 7 ("Calverra.txt"):
// a tax invoice with the maker, the product from its part lists, the expiry
// as month and year and each line's tax rate, on 36-line 8x6 forms.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlCalverra {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlCalverra
