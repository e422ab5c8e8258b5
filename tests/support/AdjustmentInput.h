// A stock adjustment as its window holds it: one line of the product at 5.00
// (batch B1 where the kind keeps batches), in godown and cost centre 1 on
// 25 May, numbered next of its prefix.
#pragma once

#include "inventory/StockAdjust.h"

#include <QDate>

inline StockAdjust::Input AdjustmentInput(AppState& st, int docId, const QString& pref, long long prdId, double qty,
                                          int unitId)
{
    const StockAdjust::Kind& k = *StockAdjust::KindOf(docId);
    StockAdjust::Input in;
    in.kind = &k;
    in.header.docPref = pref;
    in.header.docNo = QString::number(StockAdjust::NextDocNo(st, k, pref));
    in.header.docDate = QDate(2026, 5, 25);
    in.header.gdnId = 1;
    in.header.costId = 1;
    TradeLine l;
    l.sr = 1;
    l.productId = prdId;
    l.qty = qty;
    l.unitId = unitId;
    l.rate = 5;
    if (k.batches) {
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Mar/2028");
    }
    in.lines = {l};
    return in;
}
