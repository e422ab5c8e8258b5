// Ravolt pharmacy invoice of text print-format codes 8, 12, 16 and 25
// ("RavoltMedGen.txt"): cash or credit memos with the lines grouped by
// challan, a tax summary by VAT slab, the words with the party's balance and
// the VAT certificate; the code chooses the quantities' form and the words.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlRavoltMedGen {

void Printing(AppState& st, const PrintRequest& req, int code);

}  // namespace mdlRavoltMedGen
