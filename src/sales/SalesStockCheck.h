// Checks of a bill's lines against the stock of their batches.
#pragma once

#include "trade/TradeLine.h"

#include <QList>
#include <QString>

namespace SalesStockCheck {

// What the checks read of one product row of the grid.
struct Row {
    long long prdId = 0;
    QString batchNo;
    double qty = 0;
    double freeQty = 0;
    double available = 0;  // available stock of the batch
    double marker = 0;     // > 0: a line the check counts
    bool edited = false;   // the row was changed in this edit
};

// The row of a grid line.
Row RowOf(const TradeLine& l);

// "" when no batch is issued beyond its available stock; else the message
// for the first batch that is. In an edited bill only rows changed in the
// edit count.
QString CheckBatchStock(const QList<Row>& rows, bool editing);

// A loaded bill's own quantities go back into the available stock of every
// row of their batch.
void PopBalQty(QList<Row>& rows);

}  // namespace SalesStockCheck
