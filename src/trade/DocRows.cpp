/*
 * Turns the batch, expiry and unit data of document lines into the forms the batch register and
 * the saves compare and store. The lookups each read a master or the batch register once for a
 * whole set of ids and return a hash or set, so a save can work through its lines without a query
 * per line. BatchKey ties the register to the lines: FirstBatches files its rows under that key,
 * and a line's batch is found only by a key built the same way.
 */
#include "trade/DocRows.h"

#include "core/KeptRead.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "trade/TradeLine.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"

#include <QSqlQuery>

namespace DocRows {

QDate CellDate(const QVariant& v) { return TradeLines::DateOf(v); }

QString ExpiryText(const QVariant& v)
{
    const QDate d = CellDate(v);
    // Text that is no date is kept, trimmed, so a typed expiry is not lost.
    return d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : v.toString().trimmed();
}

QString ExpiryText(const LineExpiry& e) { return e.date.isValid() ? LineExpiry::dayText(e.date) : e.other.trimmed(); }

LineExpiry StoredExpiry(const QString& stored)
{
    const QDate d = LibPrdEnt::ExpiryDate(stored);
    return d.isValid() ? LineExpiry(d) : LineExpiry(stored);
}

// A line that holds a date skips the parsing; only kept text goes through the batch rows' own
// reading.
QDate ExpiryDay(const LineExpiry& e) { return e.date.isValid() ? e.date : LibPrdEnt::ExpiryDate(e.other); }

QString BatchKey(long long prdId, const QString& batchNo)
{
    // The separator keeps the two parts apart: without it product 1 with batch "23" and product 12
    // with batch "3" would both give "123".
    return QString::number(prdId) + QLatin1Char('\x1f') + batchNo.trimmed().toUpper();
}

QSet<long long> BatchProducts(Connection& mst, const QString& step)
{
    QSet<long long> out;
    // The trim lets a flag stored with spaces around it still match.
    QSqlQuery q = mst.exec(QStringLiteral("Select PrdId from PrdMst where trim(PrdNoCtrl) = '1'"), {}, step);
    while (q.next())
        out.insert(q.value(0).toLongLong());
    return out;
}

QHash<long long, std::pair<QString, QString>> ProductCodesAndNames(Connection& mst, const QList<long long>& prdIds,
                                                                   const QString& step)
{
    QHash<long long, std::pair<QString, QString>> out;
    SqlText::Where w;
    w.addIn(QStringLiteral("PrdId"), prdIds);
    QSqlQuery q = mst.exec(QStringLiteral("SELECT PrdId, PrdCode, PrdName FROM PrdMst") + w.sql(), w.params, step);
    // An id the master does not hold gets no entry, so callers must allow for a missing key.
    while (q.next())
        out.insert(q.value(0).toLongLong(), {SqlText::text(q.value(1)), SqlText::text(q.value(2))});
    return out;
}

QHash<long long, QString> UnitNames(Connection& mst, const QList<long long>& unitIds, const QString& step)
{
    QHash<long long, QString> out;
    SqlText::Where w;
    w.addIn(QStringLiteral("UnitId"), unitIds);
    QSqlQuery q = mst.exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst") + w.sql(), w.params, step);
    while (q.next())
        out.insert(q.value(0).toLongLong(), SqlText::text(q.value(1)));
    return out;
}

QHash<long long, int> BaseUnits(Connection& mst, const QVariantList& prdIds, const QString& step)
{
    QHash<long long, int> out;
    if (prdIds.isEmpty())
        return out;
    KeptRead::EachRowByIds(
        mst, QStringLiteral("Select PrdId, PrdUnit1Id from PrdMst"), {}, QStringLiteral("PrdId"), prdIds, {}, step,
        [&](QSqlQuery& q) { out.insert(q.value(0).toLongLong(), static_cast<int>(LibFun01::Val(q.value(1)))); });
    return out;
}

QHash<QString, long long> FirstBatches(Connection& yr, long long newId, const QVariantList& prdIds, const QString& step)
{
    QHash<QString, long long> out;
    if (prdIds.isEmpty())
        return out;
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), newId);
    KeptRead::EachRowByIds(yr, QStringLiteral("Select PrdEntId, PrdId, RgEntNo from PrdEnt"), w,
                           QStringLiteral("PrdId"), prdIds, QStringLiteral(" order by PrdEntId"), step,
                           [&](const QSqlQuery& b) {
                               const QString k = BatchKey(b.value(1).toLongLong(), SqlText::text(b.value(2)));
                               // Rows are asked for by rising PrdEntId and the first under a key
                               // stays: if rows 5 and 9 of one product hold "ab1" and "AB1 ", both
                               // give the same key and 5 is kept.
                               if (!out.contains(k))
                                   out.insert(k, b.value(0).toLongLong());
                           });
    return out;
}

Base InBaseUnit(AppState& st, long long prdId, int unitId, int baseUnit, double qty, double rate, int decimals)
{
    // Nothing is converted here, so the rate comes back as given, not rounded to decimals.
    if (unitId == baseUnit)
        return {qty, rate};
    return {LibStk01::ReadCnvQty(st, st.gintNewId, prdId, unitId, baseUnit, qty),
            LibStk01::ReadConvertRate(st, st.gintNewId, prdId, unitId, baseUnit, 1, rate, decimals)};
}

}  // namespace DocRows
