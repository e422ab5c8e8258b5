// Vesmor pharmacy layout of text print-format code 17 ("VesmorMedical.txt"):
// cash or credit memos with the customer's address and licence, the lines
// grouped by challan, a tax summary of the 0, 4 and 12.5 per cent slabs and
// the party's balance under the words.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlVesmorMeical {

void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlVesmorMeical
