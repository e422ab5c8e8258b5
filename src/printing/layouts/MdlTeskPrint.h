// A customer's 6x6 bill on pre-printed stationery (text print-format code 6,
// "TeskBill6X6.txt"): the bill number and date at fixed places, the lines
// condensed with quantity and unit, the narration, the bill discount and the
// totals; no company heading, captions or rules.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlTeskPrint {

// Prints the request's bill and sends it to the company's text printer; every
// document kind alike.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlTeskPrint
