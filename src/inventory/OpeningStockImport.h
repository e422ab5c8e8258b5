// Opening stock read from a workbook (.xls or .xlsx) into the window's
// lines: one line per worksheet row, its main group, sub group, unit and
// product found or added in the masters. Every row is checked before
// anything is written, and the masters are added in one transaction, so a
// bad row leaves the masters and the grid as they were.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"
#include "inventory/OpStkLines.h"

#include <QList>
#include <QString>

namespace OpeningStockImport {

inline const QString MsgNoRange = QStringLiteral("Please provide From recod to To record");
inline const QString MsgNothing = QStringLiteral("There is no record to import");
inline const QString MsgNoFile = QStringLiteral("File 'OpeningStock.xls' not found in the Selected path.");

struct Result {
    bool ok = false;
    Msg::Box box;  // why nothing was imported
    QList<OpStkLines::Line> lines;
};

// The workbook the window reads: "OpeningStock.xls" in the data folder, or
// "OpeningStock.xlsx" when only that one is there; empty when neither is.
QString WorkbookPath(const AppState& st);

// Reads worksheet rows firstRow to lastRow (numbered from 1) of the file.
Result ImportOpeningStockExcel(AppState& st, const QString& path, int firstRow, int lastRow);

}  // namespace OpeningStockImport
