// A customer's retail bill on a pre-printed form with a counterfoil column
// (text print-format code 17): the counter customer, the lines with the
// quantity first, the charges and the net amount; the counterfoil repeats
// the bill number, date, quantity and net amount on every page.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlRetlNuvik {

// Prints the request's bill into "RetlNuvik8X6.txt" of the print folder and
// sends it to the company's text printer; every document kind alike.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlRetlNuvik
