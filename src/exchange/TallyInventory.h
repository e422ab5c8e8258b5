// The inventory masters and the voucher types in the Tally import file: a
// UNIT block per unit, a STOCKGROUP block per product sub group with a
// STOCKITEM block per product, each with the GST rates of its latest rate
// definition, and the four voucher types the bills name.
#pragma once

#include "core/AppState.h"
#include "exchange/TallyXml.h"

#include <functional>

namespace TallyInventory {

struct Rates {
    double central = 0, state = 0, integrated = 0;
};

void UnitBlock(TallyXml& x, const QString& shortName);
void GstDetails(TallyXml& x, const Rates& r);
// G and I are the names as written.
void StockGroupBlock(TallyXml& x, const QString& group, const Rates& r);
void StockItemBlock(TallyXml& x, const QString& item, const QString& group, const QString& baseUnit, const Rates& r);
// "Sales" and "SALES BILL", then "Purchase" and "PURCHASE BILL", in one
// TALLYMESSAGE element.
void VoucherTypes(TallyXml& x);

// The stock items' and units' names of a run as written, read once and
// made distinct (DistinctTallyNames), so that the masters and the bills'
// lines name the same ones; notes for the names changed.
struct Names {
    QHash<long long, QString> products;
    QHash<long long, QString> units;
    QStringList notes;
};
Names ReadNames(AppState& st);

using Progress = TallyProgress;
// Every unit, then every sub group of the company with its products, each
// in its own TALLYMESSAGE element; a few queries in all. Throws DbError.
void Units(AppState& st, TallyXml& x, const Names& names, const Progress& p = {});
void StockGroups(AppState& st, TallyXml& x, const Names& names, const Progress& p = {});

}  // namespace TallyInventory
