// Tovrin pharmacy layout of text print-format code 6 ("Tovrin5X6.txt"): bills on
// 50-column forms of 36 lines with the patient, the doctor, the maker and a
// product text from the part lists; the older kinds with the family blocks.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlTovrin5X6 {

void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlTovrin5X6
