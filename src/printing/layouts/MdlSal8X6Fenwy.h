// A customer's 8x6 bill with discount columns (text print-format code 33 of
// the challan dialog): sales bills and returns with the discount rate and
// value of each item and the company's captions for the added and deducted
// amounts; code "48" prints them on stationery with printed headings.
// Challans print as in the 8x6 bill with discount columns.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <QString>

namespace MdlSal8X6Fenwy {

// Prints the document of the request (7, 11, 10 or 171) into
// "BillDisc8X6.txt" of the print folder and sends it to the text printer.
void Printing(AppState& st, const PrintRequest& req, const QString& code);

}  // namespace MdlSal8X6Fenwy
