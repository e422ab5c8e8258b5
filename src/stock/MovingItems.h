// Fast-, slow- and non-moving items: every product of the company (or of one
// sub group) with the quantity that moved through it between two dates,
// receipts and issues added up, its stock and a rate on one of four bases.
// The moved quantities come from one pass over the journal, the stock from
// the position query of every product and the rates as the valuation finds
// them; the run is written into the valuation's work table TempTbl1.
#pragma once

#include "core/AppState.h"
#include "stock/StockValuation.h"

#include <QDate>
#include <QList>
#include <QString>

namespace MovingItems {

enum class Kind { Fast, Slow, NonMoving };

struct Choice {
    Kind kind = Kind::Fast;
    QDate frDate;
    QDate toDate;
    long long prdGrpId = 0;  // 0: every product
    int gdnId = 0;           // 0: every godown
    int unitChoice = 0;      // 0 base, 1 second, 2 third unit
    // One of the first four bases; every rate is taken as on the to date.
    StockValuation::Basis basis = StockValuation::Basis::LastPurchase;
};

// balQty: fast and slow the closing stock at the to date, non-moving the
// opening stock before the from date; totQty: receipts plus issues between
// the dates. Written by StockValuation::Rows into TempTbl1.
using Row = StockValuation::Row;

// "Fast Moving Items Report", "Slow Moving Items Report", "Non Moving Items Report".
QString Caption(Kind kind);
// "<caption> From dd/MM/yyyy To dd/MM/yyyy".
QString Heading(const Choice& c);
// The report's sort on the moved quantity: "-{TempTbl1.TotQty}" for the
// fast report, "+{TempTbl1.TotQty}" for the slow one, empty for the other.
QString SortField(Kind kind);

// The kinds whose lines count as moved: every inward and outward kind. Over
// all godowns a transfer is counted once, by its issue: its receipt into
// the other godown moves nothing more.
QList<int> MovedKinds(const AppState& st, int gdnId);

// One row per product in name order; the non-moving report keeps only the
// products with no receipt and no issue between the dates. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

}  // namespace MovingItems
