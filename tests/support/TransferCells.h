// A transfer line as the window holds it: strips of paracetamol from one of
// its batches at 14.50, MRP 30, tax code 1.
#pragma once

#include "inventory/TransferDoc.h"
#include "inventory/TransferSave.h"

inline TransferDoc::Cells ParacetamolTransferLine(long long prdEntId, const QString& batch, double qty, int sr = 1)
{
    using namespace TransferDoc;
    Cells c = EmptyLine(sr);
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

// The edit of a saved transfer as the window holds it after showing it.
inline void TransferEditOf(TransferSave::Input& in, const TransferDoc::Loaded& d)
{
    in.header.newDoc = false;
    in.header.issueId = d.issueId;
    in.header.receiptId = d.receiptId;
    in.header.issueLinks = d.issueLinks;
    in.header.receiptLinks = d.receiptLinks;
    in.header.docNo = QString::number(d.docNo);
}
