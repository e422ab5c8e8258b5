// A customer's condensed tax invoice on 72-line stationery (text
// print-format code 19, "TaxInvDrosk.txt"): the line amounts before
// discount, and a footer that adds up the gross amount, discounts, tax and
// other amounts to the net amount beside the seller's certificate.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlPrintTaxInvDrosk {

// Prints the document of the request and sends it to
// the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

}  // namespace mdlPrintTaxInvDrosk
