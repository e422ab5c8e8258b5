// The FIFO stock ledger of one product: the stock ledger's lines, and after
// each line the rate layers the stock on hand is made of, oldest first, as
// issues use up the oldest layers first. The layers come from one pass over
// the ledger's lines and are written to the work table TempStkRate, each
// under the row id of the StkLdgr line it follows, in the run's transaction.
#pragma once

#include "core/AppState.h"
#include "stock/StockLedger.h"
#include "core/ReportRun.h"

#include <QList>

namespace StockLedgerFifo {

struct Layer {
    double balQty = 0;  // negative for a shortfall
    double rate = 0;
    bool operator==(const Layer&) const = default;
};

// The layers left after each line of the ledger (empty where no stock is
// left), one list per line. A receipt joins the first layer of its rate, else
// becomes the newest layer; an issue uses up layers oldest first, the rest
// becoming a negative layer at its rate; an issue of 0 or less and a line
// that moves nothing change no layer.
QList<QList<Layer>> Layers(const StockLedger::Ledger& led);

const ReportRun::Table& LayerTable();

// Replaces run lastRunId of StkLdgr and its layers by the ledger's; returns
// the new run id. Throws DbError.
long long Replace(Connection& datWk, long long lastRunId, const StockLedger::Ledger& led);

// Deletes the run's lines and layers in one transaction. Throws DbError.
void Delete(Connection& datWk, long long runId);

}  // namespace StockLedgerFifo
