// Sales and purchase bills in the Tally import file: one VOUCHER block a
// bill with the party's entry, the GST and cess entries by rate, the
// round-off, additions and deductions, and an inventory entry per line.
#pragma once

#include "core/AppState.h"
#include "exchange/TallyInventory.h"
#include "exchange/TallyVouchers.h"
#include "exchange/TallyXml.h"

#include <QDate>
#include <QHash>
#include <functional>

namespace TallyBills {

using TallyInventory::Names;

// The live bills of one kind (210 and 93 sales, 92 purchases) of the open
// year dated from to to, in date order, each in its own TALLYMESSAGE
// element: one query for their lines. Throws DbError.
void Write(AppState& st, TallyXml& x, int docId, const QDate& from, const QDate& to,
           const QHash<long long, TallyVouchers::Account>& accounts, const Names& names,
           const TallyVouchers::Progress& p = {});

}  // namespace TallyBills
