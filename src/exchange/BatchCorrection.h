// Correcting a batch's number and expiry after documents have used it: the
// batch row, the document lines and the opening-stock rows that carry the
// old number and expiry month are rewritten together.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace BatchCorrection {

inline const QString MsgTaken = QStringLiteral("Product with this Batch No & Expiry Date already exist.");
inline const QString MsgNoBatchNo = QStringLiteral("Please enter the Batch No.");
inline const QString MsgDone = QStringLiteral("Product entry modified.");

struct Batch {
    long long prdId = 0;
    long long prdEntId = 0;
    QString prdName;
    QString batchNo;  // as stored
    QDate expiry;     // invalid when the stored text is no date
};

// The open company's batches that have moved at least once, by product name.
QList<Batch> MovedBatches(const AppState& st);

// Whether another batch of the product has the number (trimmed, any case)
// with an expiry in the same month.
bool BatchTaken(const AppState& st, long long prdId, long long prdEntId, const QString& batchNo, const QDate& expiry);

struct Change {
    long long prdId = 0;
    long long prdEntId = 0;
    QString oldBatchNo;
    QDate oldExpiry;
    QString newBatchNo;
    QDate newExpiry;
};

struct Counts {
    int lines = 0;    // SPDet rows rewritten
    int opening = 0;  // OpStk rows rewritten
};

// Rewrites the batch row, then every document line and opening-stock row of
// the product with the old number in the old expiry month, in one
// transaction on the year connection. Throws DbError, having written nothing.
Counts Modify(const AppState& st, const Change& c);

// The expiry as the batch and document rows store it.
QString ExpiryText(const QDate& d);

}  // namespace BatchCorrection
