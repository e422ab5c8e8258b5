// Shared text helpers of the account and register windows.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>

namespace LibFun03 {

// Balance as text: a negative amount as its absolute value + " Cr", any other
// + " Dr" (0 gives "0.00 Dr").
QString DrCrText(double amount);

// The product's latest wholesale bill (kind 93) to the party in the open
// company and year dated up to the date, as "Last sales of <name> Qty: ...,
// Rate: ..., Doc.No.<prefix><no>, Date: dd-MMM-yyyy"; without one, "Not found
// last sales of this product to this party.". A failure is shown and gives "".
QString GetLstSalText(AppState& st, long long prdId, long long actId, Connection& cnYear, const QDate& date);
inline const QString MsgNoLastSale = QStringLiteral("Not found last sales of this product to this party.");

}  // namespace LibFun03
