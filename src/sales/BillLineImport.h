// Bill lines read from a worksheet (columns A to T, header in row 1): each
// row's product is found by its code, or by its name parts, created with its
// masters when missing; the line gets its stock, MRP, rate, discount and tax
// the way the company prices a new line, with the sheet's values as fallback.
#pragma once

#include "core/AppState.h"
#include "core/Workbook.h"
#include "sales/LinePrices.h"
#include "sales/SalesDoc.h"

#include <functional>

namespace BillLineImport {

inline const QString MsgCompleted = QStringLiteral("Importing completed.");
inline const QString TitleCompleted = QStringLiteral("Information message");
inline const QString ErrorLabel = QStringLiteral("Import Qelm List ");
inline const QString TitleError = QStringLiteral("Information Message");
inline const QString MsgNoQuantityColumn =
    QStringLiteral("The sheet has no quantity column (M): its rows are not bill lines. Nothing was imported.");

// One sheet row's cells, trimmed and without apostrophes.
struct Row {
    QString code;         // A
    QString parts[5];     // B to F
    QString spec;         // G
    QString subGroup;     // H
    QString mainGroup;    // I
    QString batch;        // J
    QString expiry;       // K
    QString unit;         // L
    double qty = 0;       // M
    double freeQty = 0;   // N
    double rate = 0;      // O
    double disc = 0;      // P
    QString taxType;      // Q
    double taxRate = 0;   // R
    double mrp = 0;       // S, also the minimum level of a created product
    double maxLevel = 0;  // T
    // Why the row cannot be taken (a figure out of range or no number, a text
    // too long for its column or holding a NUL), naming its sheet row; empty
    // when it can.
    QString refused;
};
Row RowOf(const Workbook::Sheet& sheet, int row);

struct Product {
    long long prdId = 0;
    QString name;
    int unitId = 0;
};
// The product of a row without a known code, found by its name parts or
// created with the parts, unit and groups it lacks, in one transaction on
// the masters connection; throws DbError (nothing is kept then).
Product ProductForRow(AppState& st, const Row& row);

struct Context {
    LinePrices::Context prices;  // kind, rate system, discount pick-up, tax position, date, party, godown
    int taxOnWhat = 2;           // 1 tax on the MRP, 2 on the rate
    int addOthOpt = 0;           // 2: add-on free goods carry the tax of the free quantity
};
// The tax type and rate the window keeps from one imported line to the next.
struct Working {
    int taxId = 0;
    double taxRate = 0;
};

// The sheet's rows from row 2 as lines, from the first line without a product
// on, an empty entry line kept last. A row without code and name ends the
// sheet; a row of no quantity adds no line, a refused row adds nothing and
// its refusal goes to onError. Failures are handed to onError
// in the error box's words and the import goes on. Returns the lines added,
// or -1 when the sheet's rows are not bill lines (nothing is added then).
int ImportLines(AppState& st, const Context& c, const Workbook::Sheet& sheet, QList<SalesDoc::SalesLine>& lines,
                Working& w, const std::function<void(const QString&)>& onError);

}  // namespace BillLineImport
