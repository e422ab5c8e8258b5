// The retail 8x6 bill of the standard documents (text print-format code 14,
// and the quotation dialog's "Text Mode (8 X 6)"): sales bills as cash or
// credit memos, returns, quotations, goods received notes and challans.
#pragma once

#include "core/AppState.h"

namespace MdlPrint8X6 {

// Prints the document glngSpId of kind gintDocId into "Bill8X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st);

}  // namespace MdlPrint8X6
