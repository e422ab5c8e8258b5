// A wholesale bill made from the party's delivery challans: the chosen
// challans' lines become the bill's lines, each naming its challan (columns
// 46, 47 and 52) so that the save ties the challan to the bill. The goods
// left with the challans, so such a bill moves only what it sells beyond
// them.
#pragma once

#include "core/AppState.h"
#include "sales/SalesDoc.h"

#include <QDate>
#include <QList>

namespace ChallanInvoice {

inline const QString MsgSelectParty = QStringLiteral("Please select party.");
inline const QString TitleSelectParty = QStringLiteral("Message");
// Label of the error box of a failed look-up; the read-in goes on.
inline const QString StepLabel = QStringLiteral("Dc Click ");

// The bill the challans are read into.
struct Bill {
    long long partyId = 0;
    QDate billDate;
    int gdnId = 0;
    bool taxInFooter = false;
    int taxOnWhat = 1;  // 2 tax on the rate, else on the MRP
    int decRate = 0;    // rate decimals of the entry form (0: two)
};

// Rate of a challan line that has none: the rate of the product's latest
// purchase for the party's type, else the party's, godown's or general sales
// rate, else 1.
double RateWithoutChallanRate(AppState& st, long long prdId, int unitId, const Bill& b);

// The lines of the challans in the order given, numbered from 1 across them
// (no entry row). A failed look-up shows its box and leaves its cell 0.
QList<SalesDoc::SalesLine> ReadChallans(AppState& st, const QList<long long>& challanIds, const Bill& b);

// The delivery challan (kind 95) dated on or before the bill whose prefix
// and number were typed together ("DC7"); 0 when there is none. Throws
// DbError.
long long ChallanByNumber(AppState& st, const QString& typed, const QDate& billDate);

}  // namespace ChallanInvoice
