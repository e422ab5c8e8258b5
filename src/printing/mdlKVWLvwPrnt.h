// Prints any report list with no knowledge of the report: headings, widths
// and alignments from its columns, rows from its items, the report's heading
// lines from its tag (each line ended by "~").
#pragma once

#include "core/AppState.h"

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

// One column header: its caption, width in twips and alignment (0 left,
// 1 right, 2 centre).
struct LvwColumn {
    QString text;
    double width = 0;
    int alignment = 0;
};

// One list item: the first column's text and the texts of the later columns.
struct LvwItem {
    QString text;
    QStringList subItems;
    bool bold = false;
};

// What a report window shows in its list, as the print reads it.
struct LvwReport {
    QList<LvwColumn> columns;
    QList<LvwItem> items;
    QString tag;
    // The page orientation of a graphics print; Printer keeps the printer's own.
    enum class Orientation { Printer, Portrait, Landscape };
    Orientation orientation = Orientation::Printer;
};

namespace mdlKVWLvwPrnt {

// Lines of an 11-inch page at six lines to the inch.
inline constexpr int kDefaultLinesPerPage = 66;

// The text-mode print of the list: control codes, CR LF line ends, pages
// counted in lines of the given page length.
QString TextReport(const AppState& st, const LvwReport& lv, int linesPerPage = kDefaultLinesPerPage);

// Prints the list. Mode 0 writes "LvwPrint.txt" in the print folder and, with
// noCopy 0, sends it to the company's text printer; mode 1 draws it on the
// current printer (through the drawer the program installs); any other mode
// does nothing.
void Printing(AppState& st, const LvwReport& lv, long mode, int noCopy);

// The heading lines of a tag: the texts before each "~" (text after the last
// "~" is not a heading).
QStringList TagHeadings(const QString& tag);
// The company's city, pin, state and phone line of a print head.
QString CityLine(const AppState& st);
// The text of a column of the item; "" for a missing sub-item.
QString CellText(const LvwItem& item, int column);
// A bold item whose later columns of width 1 or more are all blank heads a
// group and prints whole.
bool IsGroupLine(const LvwItem& item, const QList<double>& widths);

// The file a text-mode print writes.
QString TextFileName(const AppState& st);

// Draws the list on the current printer; the program installs it.
using GraphicsPrinter = std::function<void(AppState& st, const LvwReport& lv)>;
GraphicsPrinter setGraphicsPrinter(GraphicsPrinter printer);

}  // namespace mdlKVWLvwPrnt
