// Quenlo tax-invoice layout of text print-format codes 18 and 24
// ("Quenlo.txt"): the Vesmor item list without its summary, the 5 and 12.5
// per cent slabs beside the footer's amounts and the ledger balance; code 18
// shows the unit in the Pack column, 24 the product's second name part.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlQuenlo {

void Printing(AppState& st, const PrintRequest& req, int code);

}  // namespace mdlQuenlo
