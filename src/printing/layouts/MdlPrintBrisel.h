// A customer's small bill on pre-printed stationery (text print-format code
// 18, "BriselBill.txt"): the bill number, date and customer at fixed places,
// the items condensed in 85 columns, the discount, the amount in words and
// the net amount; no captions or rules of its own. Code 21 prints the same
// bill with the goods taken back against it and the salesman.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlPrintBrisel {

// Prints the request's document into "BriselBill.txt" of the print folder and
// sends it to the company's text printer; every document kind alike.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlPrintBrisel

namespace MdlBriselSNR {

// The same bill less the return whose id the document holds in LinkId.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlBriselSNR
