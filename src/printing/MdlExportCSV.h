// The CSV export of a report list: the company's heading lines, the report's
// title, the column headings and the rows as the list shows them, each value
// cleaned the way every CSV value of the system is.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <functional>

#include <QString>

namespace MdlExportCSV {

// The save prompt's filter, in the form the file dialogs take.
inline const QString FileFilter = QStringLiteral("csv(comma delimited)(*.csv);;All Files(*.*)");

// A value as the file holds it: trimmed, commas removed, upper-cased; a value
// that a spreadsheet would run as a formula gets a leading apostrophe; a value
// that still holds a double quote or a line break is quoted, its quotes
// doubled, so that it stays one cell.
QString CsvValue(const QString& text);

// The whole file: five heading lines, an empty line, the column line and one
// line per item, every value followed by a comma, lines ended by CR LF.
QString CsvText(const AppState& st, const LvwReport& lv);

// Asks for the file (an empty answer writes nothing and says nothing), writes
// the list under exactly that name in UTF-8, replacing an old file, and says
// "Export To CSV File Completed". A file that cannot be written is reported
// under the caller's label and title, and gives false.
bool ExportListViewToCsv(const AppState& st, const LvwReport& lv, const std::function<QString()>& chooseFile,
                         const QString& label, const QString& title = QStringLiteral("Information Message"));

}  // namespace MdlExportCSV
