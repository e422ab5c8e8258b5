#include "stock/ExpiryRange.h"

#include "core/SqlText.h"
#include "stock/ExpiryAgeing.h"
#include "stock/LibPrdEnt.h"
#include "stock/RunRows.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace ExpiryRange {

namespace {
const QString kStep = QStringLiteral("(Populating) ");

int month(const QDate& d) { return d.year() * 100 + d.month(); }

// The supplier of each batch: the party of its first purchase (kind 92).
QHash<long long, long long> suppliers(const AppState& st)
{
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT PrdEntDet.PrdEntId, SP.Act1Id FROM PrdEntDet INNER JOIN SP ON SP.SPId = "
                       "PrdEntDet.SPId WHERE PrdEntDet.DocId = 92 AND PrdEntDet.NewId = ? ORDER BY "
                       "PrdEntDet.PrdEntId, PrdEntDet.PrdEntDetId"),
        {st.gintNewId}, kStep);
    QHash<long long, long long> out;
    while (q.next())
        if (!out.contains(q.value(0).toLongLong()))
            out.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    return out;
}
}  // namespace

QString Check(const Choice& c)
{
    if (!c.onDate && !c.first.isValid() && !c.last.isValid())
        return QStringLiteral("Please enter date range.");
    return {};
}

bool Listed(const QDate& expiry, const Choice& c)
{
    const int e = month(expiry);
    if (c.onDate)
        return e == month(c.date);
    if (c.first.isValid() && e < month(c.first))
        return false;
    if (c.last.isValid() && e > month(c.last))
        return false;
    return c.first.isValid() || c.last.isValid();
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    QList<Row> rows;
    if (!Check(c).isEmpty())
        return rows;
    Connection& yr = StockSql::year(st);
    QSqlQuery b = yr.exec(QStringLiteral("SELECT PrdEntId, PrdId, RgPgNo FROM PrdEnt WHERE NewId = ? ORDER BY "
                                         "PrdId, PrdEntId"),
                          {st.gintNewId}, kStep);
    while (b.next()) {
        const QDate expiry = LibPrdEnt::ExpiryDate(SqlText::text(b.value(2)));
        if (expiry.isValid() && Listed(expiry, c))
            rows.append({b.value(0).toLongLong(), b.value(1).toLongLong(), expiry});
    }
    if (rows.isEmpty())
        return rows;

    const QHash<long long, StockMath::BatchBalance> balances =
        mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, 0, c.date, 0, st.gintLocId, QStringLiteral("CL"));
    const QHash<long long, double> purRates = ExpiryAgeing::FirstRates(st, mdlPhrmTmp::kBatchPurKinds, c.date);
    const QHash<long long, double> salRates = ExpiryAgeing::FirstRates(st, mdlPhrmTmp::kBatchSalKinds, c.date);
    const QHash<long long, long long> supplier = suppliers(st);

    QList<Row> out;
    for (Row r : std::as_const(rows)) {
        r.stock = balances.value(r.prdEntId).balance();
        if (r.stock <= 0)
            continue;
        r.purRate = purRates.value(r.prdEntId);
        r.salRate = salRates.value(r.prdEntId);
        r.purActId = supplier.value(r.prdEntId);
        out.append(r);
    }
    if (!c.onDate)
        std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.expiry < b.expiry; });
    return out;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList({r.prdEntId, 0, r.stock, r.purRate, r.salRate, 0.0, 0.0, 0.0, 0.0, r.prdId, r.purActId});
    });
}

}  // namespace ExpiryRange
