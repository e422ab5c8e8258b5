// The retail 6x6 bill in 50 columns (text print-format code 5, and the
// quotation dialog's "Text Mode (6 X 6)"): sales bills, returns, quotations,
// goods received notes and challans with condensed item lines.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlPrint6X6 {

// Prints the document of the request into "Bill6X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlPrint6X6
