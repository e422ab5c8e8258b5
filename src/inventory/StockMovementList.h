// The stock movement list of one run: its products under main group and sub
// group headers, with a total after every sub group and main group and a
// grand total, as the list window shows it and the list print and CSV
// export read it.
#pragma once

#include "printing/mdlKVWLvwPrnt.h"
#include "stock/StockMovement.h"

namespace StockMovementList {

enum class Level { Product, Blank, MainHead, SubHead, SubTotal, MainTotal, Grand };
struct Line {
    LvwItem item;
    Level level = Level::Product;
};

// The ten columns; value and the sales columns have width 0 when not asked for.
QList<LvwColumn> Columns(bool withRate, bool salesQty);
// " Stock Movement  From : dd/MM/yyyy To : dd/MM/yyyy   For Godown <name>",
// or " For All Godowns" for an empty name.
QString Heading(const QDate& frDate, const QDate& toDate, const QString& gdnName);
// The rows as read by StockMovement::ReadRun, in that order.
QList<Line> Lines(const QList<StockMovement::Row>& rows);

}  // namespace StockMovementList
