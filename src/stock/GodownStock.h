// Godown-wise stock for a date range: every product in every godown with its
// opening, receipts, issues and closing quantity, valued at a rate of the
// chosen basis. The quantities of all pairs come from one grouped query over
// the opening stock and one over the journal (or its kept month and day
// sums); the run is written to the work table StkMntGdn.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"
#include "stock/StockValuation.h"

#include <QDate>
#include <QList>

namespace GodownStock {

struct Choice {
    QDate frDate;
    QDate toDate;
    long long prdGrpId = 0;  // 0: every product
    int gdnId = 0;           // 0: every godown of the company
    int unitChoice = 0;      // 0 base, 1 second, 2 third unit
    StockValuation::Basis basis = StockValuation::Basis::LastPurchase;
    bool byGodown = false;  // rows godown by godown, else product by product
};

struct Row {
    long long prdId = 0;
    int gdnId = 0;
    double opQty = 0;
    double rctQty = 0;
    double isuQty = 0;
    double clStk = 0;
    double rate = 0;
};

// One row per product (in name order) and godown (in name order), zeros
// included, in the order of the report chosen. The journal comes from the
// positions kept by month and by day where those cost less than its lines
// (keptRows off: from the lines, to check that road). Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c, bool keptRows = true);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace GodownStock
