// The bank stock statement: for every product of the chosen sub groups its
// closing stock at the end date, the receipts and issues of every inward
// and outward kind in the period, the opening worked back from these three,
// and optionally a rate raised by a percentage, written as a run of StkMnt
// (the columns the statement fills; names and groups come from the masters).
// Positions and movements come from one pass over the journal each, rates
// from one query per source.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"
#include "stock/StockValuation.h"

#include <QDate>
#include <QList>

namespace BankStockStatement {

enum class StockFilter { Zero = 0, NonZero, All };

struct Choice {
    QDate frDate;
    QDate toDate;
    QList<long long> subGroups;  // none: an empty run
    int gdnId = 0;               // 0: every godown
    int unitChoice = 0;          // 0 base, 1 second, 2 third unit
    StockFilter stock = StockFilter::All;
    bool withRate = false;
    // "Last Revised Purchase Rate" is the landing rate of the latest purchase line.
    StockValuation::Basis basis = StockValuation::Basis::LastPurchase;
    double percent = 0;  // added to every rate
};

struct Row {
    long long prdId = 0;
    double opQty = 0;  // clStk - rctQty + isuQty
    double rctQty = 0;
    double isuQty = 0;
    double clStk = 0;
    double rate = 0;
};

// One row per product of the sub groups that passes the filter, in name
// order. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

// StkMnt with the columns the statement writes; StkVal is the closing value
// the value report prints.
const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace BankStockStatement
