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
    c.batchControl = true;
    c.prdEntId = prdEntId;
    LineAmounts(c, {2, 2});
    return c;
}

// A transfer of qty strips of a paracetamol batch from godown 1 to godown 2
// (cost centres alike) on 22 May.
inline TransferSave::Input TransferToSecondGodown(long long prdEntId, const QString& batch, double qty,
                                                  const QString& no = QStringLiteral("1"))
{
    TransferSave::Input in;
    in.header.docPref = QStringLiteral("GT");
    in.header.docNo = no;
    in.header.docDate = QDate(2026, 5, 22);
    in.header.from = {1, 1};
    in.header.to = {2, 2};
    in.lines << ParacetamolTransferLine(prdEntId, batch, qty);
    return in;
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
