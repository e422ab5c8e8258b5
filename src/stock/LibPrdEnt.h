// The batch master (PrdEnt): finding a product's batch by number and expiry,
// and removing a batch that no movement uses.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QString>

namespace LibPrdEnt {

// PrdEntId of the product's batch with that number (trimmed, upper case) and
// expiry; 0 when there is none. Expiries are compared as dates; text that is
// no date compares trimmed and upper-cased. Failures reach the caller (the
// saves run it inside their transaction).
long long GetPrdEntId(long long prdId, int newId, const QString& batchNo, const QString& expiry, Connection& cnYear);
// Whether a batch row's stored expiry (RgPgNo) is the expiry asked for, as GetPrdEntId compares them.
bool SameExpiry(const QVariant& stored, const QString& expiry);

// The batches of some products, read at once, found as GetPrdEntId finds
// them; a save tells it of each batch row it adds. Failures reach the caller.
class Batches {
public:
    Batches() = default;
    Batches(Connection& cnYear, int newId, const QVariantList& prdIds, const QString& step);
    long long find(long long prdId, const QString& batchNo, const QString& expiry) const;
    // The product of a batch read or added; 0 for none.
    long long productOf(long long prdEntId) const { return m_product.value(prdEntId); }
    void added(long long prdEntId, long long prdId, const QString& batchNo, const QString& expiry);

private:
    struct Row {
        long long prdEntId;
        QString key;  // the number, trimmed and upper-cased
        QVariant expiry;
    };
    QHash<long long, QList<Row>> m_rows;  // by product, in PrdEntId order
    QHash<long long, long long> m_product;
};

// Deletes the batch master row unless a movement uses it.
void DelPrdEntRec(long long prdEntId, Connection& cnYear);

// An expiry as the batch rows keep it ("dd/MMM/yyyy", also "dd/MM/yyyy",
// "dd-MMM-yyyy", "yyyy-MM-dd", "MM/yyyy", "MMM/yyyy"); invalid when it is no date.
QDate ExpiryDate(const QString& text);

}  // namespace LibPrdEnt
