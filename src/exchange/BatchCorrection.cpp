/*
 * Changes the number and expiry of a product's batch throughout the year's data. MovedBatches
 * lists the batches to choose from, BatchTaken tells whether another entry of the product already
 * has a number and expiry month, and Modify writes the change. Modify does not ask BatchTaken
 * itself, so the caller has to do so first.
 */
#include "exchange/BatchCorrection.h"

#include "stock/LibPrdEnt.h"

#include <QHash>
#include <QSqlQuery>

namespace BatchCorrection {

namespace {

const QString kStep = QStringLiteral("(Modifying) ");

// The day is ignored, so 01/Mar/2025 matches 31/Mar/2025. An invalid date matches nothing, not
// even another invalid one.
bool sameMonth(const QDate& a, const QDate& b)
{
    return a.isValid() && b.isValid() && a.year() == b.year() && a.month() == b.month();
}

// The product's rows of one table with the batch number (trimmed, any case)
// and an expiry in the month get the new number and expiry; gives how many.
int rewrite(Connection& yr, const QString& table, const QString& key, const QString& batchCol, const QString& expiryCol,
            const Change& c)
{
    // Table and column names cannot be bound, so arg() puts them in; the values are bound. Both
    // sides are trimmed and upper-cased, so " ab1" finds "AB1".
    QSqlQuery q = yr.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE PrdId = ? AND upper(trim(%4)) = ?")
                              .arg(key, expiryCol, table, batchCol),
                          {c.prdId, c.oldBatchNo.trimmed().toUpper()}, kStep);
    // The expiry is stored as text, so the month is compared here after parsing, and the matching
    // keys are gathered before any row is updated.
    QList<long long> ids;
    while (q.next())
        if (sameMonth(LibPrdEnt::ExpiryDate(q.value(1).toString()), c.oldExpiry))
            ids << q.value(0).toLongLong();
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?").arg(table, batchCol, expiryCol, key);
    for (long long id : ids)
        yr.execute(sql, {c.newBatchNo.trimmed(), ExpiryText(c.newExpiry), id}, kStep);
    return int(ids.size());
}

}  // namespace

// 5 March 2025 becomes 05/Mar/2025; an invalid date gives an empty text.
QString ExpiryText(const QDate& d) { return d.toString(QStringLiteral("dd/MMM/yyyy")); }

QList<Batch> MovedBatches(const AppState& st)
{
    // Names and entries come over two connections, so they are joined through this map; a product
    // without a master row gets an empty name.
    QHash<long long, QString> names;
    QSqlQuery p = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst"), {}, kStep);
    while (p.next())
        names.insert(p.value(0).toLongLong(), p.value(1).toString());
    QList<Batch> out;
    // EXISTS keeps only entries with at least one PrdEntDet row, and lists each once however many
    // it has.
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE NewId = ? "
                                                  "AND EXISTS (SELECT 1 FROM PrdEntDet WHERE PrdEntDet.PrdEntId = "
                                                  "PrdEnt.PrdEntId) ORDER BY PrdEntId"),
                                   {st.gintNewId}, kStep);
    while (q.next()) {
        Batch b;
        b.prdEntId = q.value(0).toLongLong();
        b.prdId = q.value(1).toLongLong();
        b.batchNo = q.value(2).toString();
        b.expiry = LibPrdEnt::ExpiryDate(q.value(3).toString());
        b.prdName = names.value(b.prdId);
        out << b;
    }
    return out;
}

// The entry prdEntId is left out, so a batch never clashes with itself when only its letter case
// or expiry day changes.
bool BatchTaken(const AppState& st, long long prdId, long long prdEntId, const QString& batchNo, const QDate& expiry)
{
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT RgPgNo FROM PrdEnt WHERE PrdId = ? AND PrdEntId <> ? AND "
                                                  "upper(trim(RgEntNo)) = ?"),
                                   {prdId, prdEntId, batchNo.trimmed().toUpper()}, kStep);
    while (q.next())
        if (sameMonth(LibPrdEnt::ExpiryDate(q.value(0).toString()), expiry))
            return true;
    return false;
}

Counts Modify(const AppState& st, const Change& c)
{
    Connection& yr = *st.gcnYear;
    // The entry, its lines and the opening stock change under one transaction, committed after the
    // last update.
    Transaction t(yr);
    yr.execute(QStringLiteral("UPDATE PrdEnt SET RgEntNo = ?, RgPgNo = ? WHERE PrdEntId = ?"),
               {c.newBatchNo.trimmed(), ExpiryText(c.newExpiry), c.prdEntId}, kStep);
    // The counts cover SPDet and OpStk rows; the PrdEnt row, found by its id, is not counted.
    Counts n;
    n.lines = rewrite(yr, QStringLiteral("SPDet"), QStringLiteral("SPDetId"), QStringLiteral("RgEntNo"),
                      QStringLiteral("RgPgNo"), c);
    // OpStk keeps the batch number in PrdExt1 and the expiry in PrdExt2.
    n.opening = rewrite(yr, QStringLiteral("OpStk"), QStringLiteral("OpStkId"), QStringLiteral("PrdExt1"),
                        QStringLiteral("PrdExt2"), c);
    t.commit();
    return n;
}

}  // namespace BatchCorrection
