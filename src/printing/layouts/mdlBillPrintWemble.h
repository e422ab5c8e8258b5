// One distributor's "INVOICE CUM DELIVERY CHALLAN": the standard sales bill
// on one 66-line page at condensed pitch, 75 columns, with the party's
// address, up to 33 lines, the totals with the amount in words, the order
// and challan references and the seller's terms ("SalesBillWemble.txt").
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlBillPrintWemble {

// Prints the request's standard sales bill and sends the file.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlBillPrintWemble
