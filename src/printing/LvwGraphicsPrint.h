// Draws a report list page by page on a paged device (the printer, or a PDF
// in tests), positions in twips from the page's top left corner.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

class QPagedPaintDevice;

namespace LvwGraphicsPrint {

// Draws the list; gives the number of pages.
int Print(const AppState& st, const LvwReport& lv, QPagedPaintDevice& device);

}  // namespace LvwGraphicsPrint
