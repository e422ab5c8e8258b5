// The free quantity ledger: for every product of the chosen sub groups, the
// document lines that carry free goods between two dates, receipts and
// issues of the free quantity with a running balance from 0 at the start
// date. One query over the document lines serves every product; the run is
// written to StkLdgr with the product's groups and unit.
#pragma once

#include "core/AppState.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"

#include <QDate>
#include <QList>

namespace FreeQtyLedger {

struct Choice {
    QList<long long> subGroups;  // none: nothing is built
    QDate frDate;
    QDate toDate;
    int gdnId = 0;  // 0: every godown
    int unitChoice = 0;
};

// One ledger per product with free goods in the period, by main group, sub
// group and product name. Throws DbError.
QList<StockLedger::Ledger> Build(const AppState& st, const Choice& c);

// The list of a run: the tree ledger's headings, lines and totals with the
// dates as dd-MMM-yyyy, in these columns.
QString Heading(const QDate& frDate, const QDate& toDate, int gdnId, const QString& gdnName);
const QList<StockLedgerTree::Column>& Columns();
QList<StockLedgerTree::ListRow> ListRows(Connection& datWk, long long runId);

}  // namespace FreeQtyLedger
