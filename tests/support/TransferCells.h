// A transfer line as the window holds it: strips of paracetamol from one of
// its batches at 14.50, MRP 30, tax code 1.
#pragma once

#include "inventory/TransferDoc.h"

inline TransferDoc::Cells ParacetamolTransferLine(long long prdEntId, const QString& batch, double qty)
{
    using namespace TransferDoc;
    Cells c = EmptyLine(1);
    c[ColCode] = QStringLiteral("PCM");
    c[ColName] = QStringLiteral("PARACETAMOL 500");
    c[ColBatch] = batch;
    c[ColExpiry] = QStringLiteral("31/Mar/2028");
    c[ColQty] = qty;
    c[ColRate] = 14.5;
    c[ColMrp] = 30.0;
    c[ColTaxTypeCode] = 1;
    c[ColPrdId] = 101;
    c[ColUnitId] = 2;
    c[ColPrdNoCtrl] = QStringLiteral("1");
    c[ColPrdEntId] = prdEntId;
    LineAmounts(c, {2, 2});
    return c;
}
