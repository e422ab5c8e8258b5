// The Ravolt cash memo of text print-format code 10 ("RavoltMedCash.txt"): a
// 45-column counter memo with the patient, the address and the prescribing
// doctor of the bill, one line an item and the pharmacist's signature; it
// runs on without pages.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlRavoltMedCash {

// Prints the document of the request and sends it to the printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlRavoltMedCash
