// Registers the sales windows. The program calls it once at start.
#pragma once

#include "sales/SalesEWayBill.h"

namespace SalesWindows {
void registerAll();

// The e-way bill file writer of the tax area, which the sales windows cannot
// link; the program sets it at start.
void setEWayBillWriter(SalesEWayBill::Writer writer);
const SalesEWayBill::Writer& eWayBillWriter();
}  // namespace SalesWindows
