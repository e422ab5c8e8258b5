// Draws the sheets of a book's window-mode print on the system printer: each
// piece at its position in twips, each line as high as its largest font.
#pragma once

#include "accounts/TwipsSheet.h"

#include <functional>

class QPagedPaintDevice;

namespace TwipsSheetPrint {

// Draws the sheets on the device, one page each; gives the pages drawn.
int Draw(const QList<TwipsSheet::Sheet>& sheets, QPagedPaintDevice& device);

// Sends the sheets to the system's default printer as one job (nothing for
// no sheets), or to the printer a test installs.
void Print(const QList<TwipsSheet::Sheet>& sheets);
// The printable height of an A4 sheet in twips, which the continuous prints
// break their sheets by.
int SheetHeight();
using Printer = std::function<void(const QList<TwipsSheet::Sheet>&)>;
Printer setPrinter(Printer printer);

}  // namespace TwipsSheetPrint
