// A second reader of the workbooks the program writes: LibreOffice without a
// screen turns a workbook into CSV as a user would see its first sheet.
#pragma once

#include <QHash>
#include <QString>

namespace LibreOffice {

// Whether LibreOffice is installed; tests skip without it.
bool Available();

// The first sheet of the workbook as CSV text (cells as shown, comma
// separated); empty with *error set when the conversion failed.
QString ToCsv(const QString& workbook, QString* error);
// Every sheet of the workbook the same way, by sheet name, in one run.
QHash<QString, QString> SheetsToCsv(const QString& workbook, QString* error);

}  // namespace LibreOffice
