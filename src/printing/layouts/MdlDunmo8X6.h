// A customer's 8x6 bill (text print-format code 19): sales bills as tax
// invoices with the state VAT declaration and the grand total in words, and
// an exempt rate below the items that carry one. Other kinds keep the 8x6
// bill's blocks.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlDunmo8X6 {

// Prints the document of the request into "Dunmo8X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlDunmo8X6
