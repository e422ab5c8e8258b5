// A transfer line as the window holds it: strips of paracetamol from one of
// its batches at 14.50, MRP 30, tax code 1.
#pragma once

#include "inventory/TransferDoc.h"
#include "inventory/TransferSave.h"

inline TransferDoc::Line ParacetamolTransferLine(long long prdEntId, const QString& batch, double qty, int sr = 1)
{
    using namespace TransferDoc;
    TransferDoc::Line c = EmptyLine(sr);
    c.code = QStringLiteral("PCM");
    c.name = QStringLiteral("PARACETAMOL 500");
    c.batch = batch;
    c.expiry = QStringLiteral("31/Mar/2028");
    c.qty = qty;
    c.rate = 14.5;
    c.mrp = 30.0;
    c.taxCode = 1;
    c.productId = 101;
    c.unitId = 2;
    c.batchControl = QStringLiteral("1");
    c.prdEntId = prdEntId;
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
