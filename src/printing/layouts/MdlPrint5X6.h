// The small retail bill in 50 columns (text print-format code 7): who paid,
// the items with MRP and rate, the company's message and a greeting. Every
// document kind prints the same way.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlPrint5X6 {

// Prints the request's document into "BillPlimo.txt" of the print folder and
// sends it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlPrint5X6
