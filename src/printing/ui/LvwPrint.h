// Report windows hand their list to the list print: the list as the print
// reads it, and the drawing of graphics-mode prints on the system printer.
#pragma once

#include "printing/mdlKVWLvwPrnt.h"

class QTreeWidget;
class QWidget;

namespace LvwPrint {

// The list's columns (width in twips at 15 to the pixel, a hidden column 0),
// header alignments, items with their bold, and the heading lines.
LvwReport FromTree(const QTreeWidget* list, const QString& tag);

// The "&Print" of a list screen: as text (mdlKVWLvwPrnt mode 0) or on the
// printer (mode 1); neither chosen asks for a mode and prints nothing.
void PrintInMode(AppState& st, const LvwReport& report, bool textMode, bool graphicsMode);

// The print of a list screen with a paper choice: as text, or on the
// printer in the orientation chosen (neither: the printer's own); with no
// mode chosen nothing is printed.
void PrintInOrientation(AppState& st, LvwReport report, bool textMode, bool graphicsMode, bool landscape,
                        bool portrait);

// The printer settings of list reports over the window, not modal.
void ShowPrinterSettings(QWidget* parent, AppState& st);

// The save prompt of a list's CSV export, opening in the data folder; the
// dialog asks before it replaces a file. "" when cancelled.
QString ChooseCsvFile(QWidget* parent, const AppState& st);

// Makes mode 1 of the list print draw on the system's default printer.
void install();

}  // namespace LvwPrint
