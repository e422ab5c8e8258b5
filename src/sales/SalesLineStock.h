// What a bill line knows of its batch besides what is stored with it: the
// batch's id, its stock in the bill's godown and the purchase rate the line's
// profit is measured against. Loading a saved bill and reading challans into
// one both fill these columns the same way.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace SalesLineStock {

// Inward kinds whose batch movement or line gives the purchase rate.
inline const QString kPurKinds = QStringLiteral("92,94,96,99,101,117,119");

struct Facts {
    long long prdEntId = 0;  // 0 without batch control or when not found
    double stock = 0;        // closing balance in base units on gdtToDate
    double purRate = 0;
};

// A batch-controlled line finds its batch by number and expiry (trimmed, any
// case) and takes its balance in the godown and this location and the
// BasRate of an inward movement up to the bill date; any other line has
// stock 0 and the purchase rate of the product's latest inward line in the
// unit. Throws DbError.
Facts Of(AppState& st, long long prdId, bool batchCtrl, const QString& batchNo, const QString& expiry, int unitId,
         const QDate& billDate, int gdnId);

// The same for the lines of a whole bill, in their order: the batches, their
// balances and purchase rates are read once for all lines, not line by line.
struct Line {
    long long prdId = 0;
    bool batchCtrl = false;
    QString batchNo;
    QString expiry;
    int unitId = 0;
};
QList<Facts> OfLines(AppState& st, const QList<Line>& lines, const QDate& billDate, int gdnId);

// Column 43 (gMRPBas): the MRP per base unit, formatted to the rate decimals.
double MrpPerBase(AppState& st, long long prdId, int unitId, double mrp, int decRate);
// Column 44 (Profit): (rate - purchase rate in the line's unit) x quantity.
double LineProfit(AppState& st, long long prdId, int unitId, double rate, double purRate, double qty, int decRate);

}  // namespace SalesLineStock
