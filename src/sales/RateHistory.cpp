/*
 * Reads and extends the dated rate rows of products. One function lists the rate dates of a
 * product and unit; the other moves products from one tax percent to another as of a day, by
 * changing a general row of that day or adding one. Rows of other dates are left as they are, so
 * the earlier percent stays on record.
 */
#include "sales/RateHistory.h"

#include "core/SqlText.h"
#include "stock/StockSql.h"

#include <QSqlQuery>

namespace RateHistory {

namespace {
const QString kStep = QStringLiteral("Updating data ");
}

// Rows of the same date are all listed, in the order of their ids, so a date can appear more than
// once and the id tells the entries apart.
QList<RateDate> RateDates(Connection& mst, int newId, long long prdId, int unitId)
{
    QList<RateDate> out;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT PrtyWRateId, RateDate FROM PrtyWRate WHERE NewId = ? AND PrdId = ? "
                                          "AND UnitId = ? ORDER BY RateDate, PrtyWRateId"),
                           {newId, prdId, unitId}, QStringLiteral("Search Rate"));
    while (q.next())
        out.append({q.value(0).toLongLong(), toDate(q.value(1))});
    return out;
}

// With 12 replaced by 18 from 1 April, a product whose general row of 1 April has 12 gets 18 in
// that row; one whose 12 stands only in an earlier row gets a new row of 1 April with 18.
int ReplaceTaxRate(Connection& mst, int newId, int userId, const TaxReplacement& r,
                   const std::function<void(int done, int total)>& progress)
{
    // Without a tax type nothing is read or written, and progress is not called.
    if (r.taxType <= 0)
        return 0;
    Transaction t(mst);
    // The products are gathered before the first write, because the updates below change the very
    // TaxRate this query selects by, and progress needs the total up front.
    QList<long long> products;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT DISTINCT PrdId FROM PrtyWRate WHERE NewId = ? AND TaxType = ? "
                                          "AND TaxRate = ? ORDER BY PrdId"),
                           {newId, r.taxType, r.oldRate}, kStep);
    while (q.next())
        products << q.value(0).toLongLong();
    if (progress)
        progress(0, int(products.size()));
    const QDate day = r.effectiveDate;
    // The columns of a tax-only row; the rates and the rest are 0.
    static const QStringList zeroes{
        QStringLiteral("ActId"),     QStringLiteral("PurRate"),   QStringLiteral("SalRate"),
        QStringLiteral("MRP"),       QStringLiteral("DiscRate"),  QStringLiteral("DiscVal"),
        QStringLiteral("MarkRate"),  QStringLiteral("MarkVal"),   QStringLiteral("RateA"),
        QStringLiteral("RateB"),     QStringLiteral("RateC"),     QStringLiteral("RateD"),
        QStringLiteral("RateE"),     QStringLiteral("DiscRateA"), QStringLiteral("DiscRateB"),
        QStringLiteral("DiscRateC"), QStringLiteral("DiscRateD"), QStringLiteral("WSQty"),
        QStringLiteral("WSMethod"),  QStringLiteral("WSRate"),    QStringLiteral("MOut"),
        QStringLiteral("WID"),       QStringLiteral("LocIdD"),    QStringLiteral("LocIdS"),
        QStringLiteral("LocId")};
    int done = 0;
    for (long long prdId : products) {
        // The day is matched as a half-open range, so a RateDate with a time of day still counts.
        // A general row of that day with another type or percent does not match and stays
        // unchanged beside the new row.
        const QVariant row = mst.value(
            QStringLiteral("SELECT PrtyWRateId FROM PrtyWRate WHERE NewId = ? AND RateDate >= ? AND RateDate < ? "
                           "AND PrdId = ? AND RateType = '1' AND TaxType = ? AND TaxRate = ? ORDER BY PrtyWRateId"),
            {newId, day, StockSql::dayAfter(day), prdId, r.taxType, r.oldRate}, kStep);
        if (row.isValid() && !row.isNull()) {
            mst.execute(QStringLiteral("UPDATE PrtyWRate SET TaxRate = ? WHERE PrtyWRateId = ?"), {r.newRate, row},
                        kStep);
        } else {
            // Columns and values are paired by position: a column added here needs its value at
            // the same place below, before the zero columns are appended to both.
            QStringList columns{QStringLiteral("PrtyWRateId"), QStringLiteral("NewId"),    QStringLiteral("PrdId"),
                                QStringLiteral("RateType"),    QStringLiteral("RateDate"), QStringLiteral("UserId"),
                                QStringLiteral("TaxType"),     QStringLiteral("TaxRate"),  QStringLiteral("DefType"),
                                QStringLiteral("EDT"),         QStringLiteral("MDT")};
            QVariantList values{mst.nextKey(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), kStep),
                                newId,
                                prdId,
                                QStringLiteral("1"),
                                day,
                                userId,
                                r.taxType,
                                r.newRate,
                                QStringLiteral("1"),
                                day,
                                day};
            for (const QString& c : zeroes) {
                columns << c;
                values << 0;
            }
            mst.execute(SqlText::insert(QStringLiteral("PrtyWRate"), columns), values, kStep);
        }
        ++done;
        if (progress)
            progress(done, int(products.size()));
    }
    // All products change together; progress has reported them as done before this commit.
    t.commit();
    return done;
}

}  // namespace RateHistory
