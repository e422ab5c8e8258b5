// Reads the first worksheet of an Excel workbook (.xls or .xlsx) as text, the
// way a user sees the cells, without a spreadsheet program. Imports of bill
// lines, products and parties read their sheets through it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Workbook {

// The cells of one worksheet by row and column, both from 0 (A1 is 0,0).
struct Sheet {
    QList<QStringList> rows;
    // Empty text for a cell outside the used range.
    QString cell(int row, int col) const;
    int rowCount() const { return int(rows.size()); }
};

struct ReadResult {
    bool ok = false;
    QString error;  // why the file could not be read
    Sheet sheet;
};

// The first worksheet of the file: numbers as plain text ("12", "12.5"),
// dates as dd/MM/yyyy, texts as they stand, formulas by their last value.
// The file kind is told by its content, not by its name.
ReadResult ReadFirstSheet(const QString& path);

// Column and row of an A1-style address ("C12" -> 2, 11); false when it is
// not one.
bool ParseAddress(const QString& address, int& row, int& col);

}  // namespace Workbook
