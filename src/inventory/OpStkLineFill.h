// What a product brings to an opening-stock line: its code, name and first
// unit, the purchase rate of the window's godown, quantity 1 and the tax
// percentages in force when the year began (today's when none were).
#pragma once

#include "core/AppState.h"
#include "inventory/OpStkLines.h"

#include <QDate>
#include <QList>

namespace OpStkLineFill {

inline const QString MsgDuplicate = QStringLiteral("This product is already selected!");

// Fills the line with the product: code, name, unit, rate, quantity 1,
// tax percentages, tax values and value.
void FillProduct(AppState& st, OpStkLines::Line& l, long long prdId, long long gdnId);

// The four tax percentages of the product's general rates dated on or
// before the date, else today's.
void PickTax(AppState& st, OpStkLines::Line& l, const QDate& date);

// Whether the company refuses the product because another line (not
// `current`) holds it.
bool IsDuplicate(AppState& st, const QList<OpStkLines::Line>& lines, int current, long long prdId);

// The purchase rate of the product in the unit, as of today, for the godown.
double PurchaseRate(AppState& st, long long prdId, long long unitId, long long gdnId);

// The product's units: id and short name, first, second and third.
QList<std::pair<long long, QString>> Units(AppState& st, long long prdId);

}  // namespace OpStkLineFill
