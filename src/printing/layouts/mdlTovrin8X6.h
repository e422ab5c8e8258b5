// Tovrin pharmacy layout of text print-format code 5 ("Tovrin8X6.txt"): bills on
// 80-column forms of 36 lines with the patient, the doctor, the maker and a
// product text from the part lists; the older kinds with the family blocks.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlTovrin8X6 {

void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlTovrin8X6
