// Stock position against levels as on a date: the closing stock of every
// product of the chosen sub groups beside its minimum and maximum levels,
// with the shortfall below the minimum and the excess over the maximum.
// Quantities come from one pass over the journal and the levels from one
// grouped query, whatever the number of products; the run is written to the
// work table StkPos.
#pragma once

#include "core/AppState.h"
#include "stock/StockMath.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace StockPosition {

// Which products a build keeps by their closing quantity.
using Filter = StockMath::StockFilter;
using StockMath::Compare;

struct Choice {
    QDate date;
    QList<long long> subGroups;  // none: nothing is built
    int gdnId = 0;               // 0: every godown
    int unitChoice = 0;          // 0 base, 1 second, 2 third unit
    Filter filter = Filter::All;
    Compare compare = Compare::Equal;
    double qty = 0;
    long long sourceId = 0;  // a supplier: only the products it supplies (PrdSource)
};

// Whether the filter keeps a product of this closing quantity.
bool Keep(const Choice& c, double balStk);

struct Row {
    long long prdId = 0;
    double balStk = 0;
    double minLevel = 0;
    double maxLevel = 0;
    double dificit = 0;
    double overStk = 0;
};

// The deficit and over-stock of a quantity against its levels.
Row Against(long long prdId, double balStk, double minLevel, double maxLevel);

// One row per product kept, in name order. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace StockPosition
