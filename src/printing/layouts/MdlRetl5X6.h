// The cloth shop's retail memo in 50 columns (text print-format code 10):
// cash, card or credit memo by the party's group, the counter customer, the
// salesman, the company's message and the shop's conditions of sale. Every
// document kind prints the same way.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace MdlRetl5X6 {

// Prints the request's bill into "Retl5X6.txt" of the print folder and sends
// it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace MdlRetl5X6
