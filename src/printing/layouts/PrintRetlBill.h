// The standard sales print dialog's own short receipt (text print-format
// code 4): the standard sales bill as a 75-column condensed receipt in
// "SalesBill99.txt", without margins or pages.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace PrintRetlBill {

// Prints the request's standard sales bill and sends the file.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace PrintRetlBill
