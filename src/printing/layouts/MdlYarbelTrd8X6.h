// A customer's 8x6 bill (text print-format code 25): sales bills as value-
// added-tax invoices with the 8x6 bill's item lines, a shorter footer with
// the grand total and the amount in words. Other kinds keep the 8x6 bill's
// blocks.
#pragma once

#include "core/AppState.h"

namespace MdlYarbelTrd8X6 {

// Prints the document glngSpId of kind gintDocId into "Dunmo8X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st);

}  // namespace MdlYarbelTrd8X6
