#include "stock/ExpiryAgeing.h"

#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/RunRows.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>

using SqlText::Where;

namespace ExpiryAgeing {

namespace {
const QString kStep = QStringLiteral("PopulateAgeing");

int month(const QDate& d) { return d.year() * 100 + d.month(); }
}  // namespace

QPair<QString, int> CheckAgeingMonths(int a1, int a2, int a3)
{
    if (a1 == 0 && a2 == 0 && a3 == 0)
        return {QStringLiteral("Enter aging month conditions properly."), 1};
    if (a2 <= a1)
        return {QStringLiteral("Second aging month should be more than first."), 2};
    if (a3 <= a2)
        return {QStringLiteral("Third aging month should be more than second."), 3};
    return {QString(), 0};
}

int Column(const QDate& expiry, const Choice& c)
{
    const int e = month(expiry);
    const int d = month(c.date);
    if (c.kind == Kind::Expiring) {
        if (e < d)
            return 0;
        if (e <= month(c.date.addMonths(c.a1)))
            return 1;
        if (e <= month(c.date.addMonths(c.a2)))
            return 2;
        if (e <= month(c.date.addMonths(c.a3)))
            return 3;
        return 4;
    }
    if (e > d)
        return 0;
    if (e >= month(c.date.addMonths(-c.a1)))
        return 1;
    if (e >= month(c.date.addMonths(-c.a2)))
        return 2;
    if (e >= month(c.date.addMonths(-c.a3)))
        return 3;
    return 4;
}

QHash<long long, double> FirstRates(const AppState& st, const QList<int>& kinds, const QDate& date)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    w.addIn(QStringLiteral("DocId"), kinds);
    w.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    QSqlQuery r = StockSql::year(st).exec(QStringLiteral("SELECT PrdEntId, BasRate FROM PrdEntDet") + w.sql() +
                                              QStringLiteral(" ORDER BY PrdEntId, PrdEntDetId"),
                                          w.params, kStep);
    QHash<long long, double> rates;
    while (r.next()) {
        const long long id = r.value(0).toLongLong();
        if (!rates.contains(id))
            rates.insert(id, StockSql::num(r.value(1)));
    }
    return rates;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    Connection& yr = StockSql::year(st);
    const QHash<long long, StockMath::BatchBalance> balances =
        mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, 0, c.date, 0, st.gintLocId, QStringLiteral("CL"));

    const QHash<long long, double> purRates = FirstRates(st, mdlPhrmTmp::kBatchPurKinds, c.date);

    QSqlQuery b =
        yr.exec(QStringLiteral("SELECT PrdEntId, PrdId, RgPgNo FROM PrdEnt WHERE NewId = ? ORDER BY PrdId, PrdEntId"),
                {st.gintNewId}, kStep);
    QList<Row> rows;
    while (b.next()) {
        const long long id = b.value(0).toLongLong();
        const QDate expiry = LibPrdEnt::ExpiryDate(SqlText::text(b.value(2)));
        if (!expiry.isValid())
            continue;
        const int column = Column(expiry, c);
        const double stock = balances.value(id).balance();
        if (column == 0 || stock <= 0)
            continue;
        rows.append({id, b.value(1).toLongLong(), stock, purRates.value(id), column});
    }
    return rows;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{QStringLiteral("TmpMedExp"), QStringLiteral("MedExpId"), QStringLiteral("SrNo"),
                                    ReportRun::Names({"PrdEntId", "GdnId", "Stock", "PurRate", "SalRate", "Mnth1Stk",
                                                      "Mnth2Stk", "Mnth3Stk", "Mnth4Stk", "PrdId", "PurActId"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        // The ageing names no supplier.
        QVariantList v{r.prdEntId,
                       0,
                       r.stock,
                       r.purRate,
                       0.0,
                       0.0,
                       0.0,
                       0.0,
                       0.0,
                       r.prdId,
                       QVariant(QMetaType::fromType<qlonglong>())};
        v[4 + r.column] = r.stock;
        return v;
    });
}

}  // namespace ExpiryAgeing
