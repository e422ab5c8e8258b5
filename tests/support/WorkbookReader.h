// A second reader of the workbooks the program writes: Python's openpyxl
// (Debian's python3-openpyxl, which scripts/install-deps installs) reads
// every sheet as stored, so that no test of a workbook rests on our reader.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace WorkbookReader {

// A sheet's rows from row 1: each cell's value as text ("2244.5", "950";
// "" for an empty cell), empty cells at a row's end left out.
struct Sheet {
    QString name;
    QList<QStringList> rows;
};
using Book = QList<Sheet>;

// The sheets in their order; empty, with *error set, when the workbook could
// not be read.
Book Read(const QString& workbook, QString* error);
// The rows of the sheet of that name (none when there is no such sheet).
QList<QStringList> Rows(const Book& book, const QString& name);

}  // namespace WorkbookReader
