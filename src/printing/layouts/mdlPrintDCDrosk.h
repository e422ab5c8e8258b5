// The condensed tax invoice's delivery challan (text print-format code 20,
// "DCDrosk.txt"): goods and quantities in normal print, no rates or taxes,
// and a footer with the quantity totals and the signature lines.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlPrintDCDrosk {

// Prints the document of the request and sends it to
// the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlPrintDCDrosk
