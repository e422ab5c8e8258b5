/*
 * Adds up what a bill's rows take from a batch and holds the sum against the stock figure the rows
 * themselves carry; no database is read. RowOf makes the rows from grid lines, PopBalQty raises
 * their stock figures and CheckBatchStock compares. Batch numbers are matched through key(), so
 * outer spaces and letter case make no difference.
 */
#include "sales/SalesStockCheck.h"

#include <QSet>

namespace SalesStockCheck {

Row RowOf(const TradeLine& l)
{
    Row r;
    r.prdId = l.prdId();
    r.batchNo = l.batch;
    r.qty = l.qty.value_or(0);
    r.freeQty = l.freeQty.value_or(0);
    r.available = l.available.value_or(0);
    r.marker = l.keepsBatches() ? 1 : 0;
    r.edited = l.edited;
    return r;
}
namespace {

QString key(const QString& batchNo) { return batchNo.trimmed().toUpper(); }

}  // namespace

QString CheckBatchStock(const QList<Row>& rows, bool editing)
{
    for (const Row& r : rows) {
        double qty = 0;
        double free = 0;
        for (const Row& o : rows) {
            const bool counts = o.marker > 0 && (!editing || o.edited);
            // Two counted rows of 6 and 5 from one batch with 10 available sum to 11, so the first
            // of them already gives the message.
            if (counts && o.prdId == r.prdId && key(o.batchNo) == key(r.batchNo)) {
                qty += o.qty;
                free += o.freeQty;
            }
        }
        if (qty + free > r.available)
            return QStringLiteral("Available stock for Batch ") + r.batchNo + QStringLiteral(" in ") +
                   QString::number(r.available) + QStringLiteral(" and you are issue ") + QString::number(qty);
    }
    return {};
}

void PopBalQty(QList<Row>& rows)
{
    QSet<QString> handled;
    for (const Row& r : rows) {
        const QString k = key(r.batchNo);
        // One pass per batch: with 5 available and rows of 2 and 3 the balance is 10, and a second
        // pass would make it 15.
        if (handled.contains(k))
            continue;
        handled.insert(k);
        double balance = r.available;
        for (const Row& o : rows)
            if (key(o.batchNo) == k)
                balance += o.qty + o.freeQty;
        for (Row& o : rows)
            if (key(o.batchNo) == k)
                o.available = balance;
    }
}

}  // namespace SalesStockCheck
