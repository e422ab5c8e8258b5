/*
 * Matches batch rows of PrdEnt by product, number and expiry, and deletes a batch that has no
 * movements. The single query and the preloaded Batches both trim and upper-case the number, then
 * leave the expiry to SameExpiry, which parses it through ExpiryDate. Rows are tried in PrdEntId
 * order, so the lowest id wins among duplicates. Batches is a snapshot: a row inserted after it
 * was built is found only once added() has been told of it.
 */
#include "stock/LibPrdEnt.h"

#include "core/KeptRead.h"
#include "core/SqlText.h"

#include <QSqlQuery>

namespace LibPrdEnt {

QDate ExpiryDate(const QString& text)
{
    // The first format that parses wins, and the numeric slash forms with a day read it first:
    // "03/04/2027" is 3 April. A text without a day gets the first of the month, so "03/2027"
    // becomes 1 March 2027.
    static const QStringList formats{
        QStringLiteral("dd/MMM/yyyy"), QStringLiteral("d/MMM/yyyy"),  QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("d/M/yyyy"),    QStringLiteral("dd-MMM-yyyy"), QStringLiteral("d-MMM-yyyy"),
        QStringLiteral("dd-MM-yyyy"),  QStringLiteral("yyyy-MM-dd"),  QStringLiteral("MM/yyyy"),
        QStringLiteral("MMM/yyyy"),    QStringLiteral("MMM-yyyy")};
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const QString& f : formats) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    // Stored date-times ("2027-03-31T00:00:00") keep their date.
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate();
}

long long GetPrdEntId(long long prdId, int newId, const QString& batchNo, const QString& expiry, Connection& cnYear)
{
    // Index PrdEnt (PrdId); a product has few batches of one number.
    QSqlQuery q = cnYear.exec(QStringLiteral("SELECT PrdEntId, RgPgNo FROM PrdEnt WHERE PrdId = ? AND NewId = ? AND "
                                             "upper(trim(RgEntNo)) = ? ORDER BY PrdEntId"),
                              {prdId, newId, batchNo.trimmed().toUpper()}, QStringLiteral("GetPrdEntId"));
    // The expiry is compared here and not in the SQL because the stored text may be in any of
    // several formats.
    while (q.next())
        if (SameExpiry(q.value(1), expiry))
            return q.value(0).toLongLong();
    return 0;
}

Batches::Batches(Connection& cnYear, int newId, const QVariantList& prdIds, const QString& step)
{
    // Without products both maps stay empty, so find() and productOf() give 0.
    if (prdIds.isEmpty())
        return;
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), newId);
    KeptRead::EachRowByIds(
        cnYear, QStringLiteral("SELECT PrdEntId, PrdId, upper(trim(RgEntNo)), RgPgNo FROM PrdEnt"), w,
        QStringLiteral("PrdId"), prdIds, QStringLiteral(" ORDER BY PrdEntId"), step, [&](const QSqlQuery& q) {
            m_rows[q.value(1).toLongLong()].append({q.value(0).toLongLong(), q.value(2).toString(), q.value(3)});
            m_product.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
        });
}

long long Batches::find(long long prdId, const QString& batchNo, const QString& expiry) const
{
    const QString key = batchNo.trimmed().toUpper();
    for (const Row& r : m_rows.value(prdId))
        if (r.key == key && SameExpiry(r.expiry, expiry))
            return r.prdEntId;
    return 0;
}

void Batches::added(long long prdEntId, long long prdId, const QString& batchNo, const QString& expiry)
{
    // Appended last, so the list stays in PrdEntId order only while new ids are higher than those
    // already held.
    m_rows[prdId].append({prdEntId, batchNo.trimmed().toUpper(), expiry});
    m_product.insert(prdEntId, prdId);
}

bool SameExpiry(const QVariant& stored, const QString& expiry)
{
    const QDate wanted = ExpiryDate(expiry);
    // A stored value may come back as a date or as text. A valid date never equals an unreadable
    // one, while two blank expiries match through the text comparison.
    const QDate have = stored.typeId() == QMetaType::QDate ? stored.toDate() : ExpiryDate(stored.toString());
    // Both readings agree for real dates (a date equals a date exactly
    // when their yyyyMMdd texts do); anything else is compared as text.
    return wanted.isValid() || have.isValid() ? wanted == have
                                              : stored.toString().trimmed().toUpper() == expiry.trimmed().toUpper();
}

void DelPrdEntRec(long long prdEntId, Connection& cnYear)
{
    // NOT EXISTS rather than NOT IN: a movement row without a batch (Null)
    // must not keep every batch from going.
    cnYear.exec(QStringLiteral("DELETE FROM PrdEnt WHERE PrdEntId = ? AND NOT EXISTS (SELECT 1 FROM PrdEntDet WHERE "
                               "PrdEntDet.PrdEntId = PrdEnt.PrdEntId)"),
                {prdEntId}, QStringLiteral("DelPrdEntRec"));
}

}  // namespace LibPrdEnt
