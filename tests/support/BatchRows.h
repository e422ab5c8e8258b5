// A batch as the sales pop-up lists it, for the tests of the batch lines.
#pragma once

#include "trade/BatchLines.h"
#include "trade/TradeLine.h"

inline BatchLines::BatchRow batchRow(const QString& no, const QString& expiry, double available, long long id,
                                     double partyRate = 6, double mrp = 12)
{
    BatchLines::BatchRow r;
    r.batchNo = no;
    r.mfgDate = QStringLiteral("01/Jan/2026");
    r.expiry = expiry;
    r.available = available;
    r.prdEntId = id;
    r.partyRate = partyRate;
    r.mrp = mrp;
    r.purRate = 4;
    r.retailRate = 10;
    r.landRate = 4.5;
    r.hasMovement = true;
    return r;
}

// A grid's new line numbered sr, as a window hands it to a batch pop-up.
inline TradeLine BatchTestLine(int sr)
{
    TradeLine l;
    l.sr = sr;
    return l;
}
