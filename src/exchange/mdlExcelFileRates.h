// New sales rates and MRPs of existing products read from the product-list
// workbook into the dated rate history. A rate already on record up to the
// day is not added again, so importing the same sheet twice adds nothing.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace mdlExcelFileRates {

inline const QString MsgNoFile = QStringLiteral("File 'Product List.xls' not found in the Selected path.");
inline const QString MsgNothing = QStringLiteral("There is no record to import");

// How a sheet row finds its product: by code (column A) or by name (B).
enum Match { ByCode = 0, ByName = 1 };

struct Result {
    bool ok = false;
    Msg::Box box;  // why nothing was imported; empty title when the range was too short
    int added = 0;
    QList<int> unknownRows;  // sheet rows whose key names no product
};

// Reads worksheet rows firstRow to lastRow (numbered from 1) of the workbook:
// column M the sales rate (0 or less skips the row), L the MRP. Every row is
// checked before anything is written, and the rates are added in one
// transaction on the masters connection, so a bad row adds nothing.
// progress(value, maximum) moves once per row written.
Result ImportProductListExcel(AppState& st, const QString& path, int match, int firstRow, int lastRow,
                              const std::function<void(int, int)>& progress = {});

// Adds a rate row dated rateDate unless the product already has one with
// that sales rate on or before it (general rows for party 0, else the
// party's). True when a row was added; never one for product 0.
bool SaveRateRow(Connection& mst, int newId, const QDate& rateDate, long long prdId, long long partyId, double salRate,
                 double mrp);

}  // namespace mdlExcelFileRates
