// The second 72-line tax invoice (text print-format code 14, "TaxInvNew.txt"):
// a narrower party block with its third address line, a VAT 5% row in the tax
// summary and a footer without the account summary, so a page holds five
// more lines.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

namespace mdlPrintTaxInvNew {

// Prints the document of the request and sends it to
// the company's text printer. The code is not used.
void Printing(AppState& st, const PrintRequest& req, int code = 14);

}  // namespace mdlPrintTaxInvNew
