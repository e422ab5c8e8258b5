#include "stock/StockPosition.h"

#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/RunRows.h"
#include "stock/StockSql.h"

#include <QHash>
#include <QSqlQuery>

using SqlText::Where;

namespace StockPosition {

namespace {
const QString kStep = QStringLiteral("Populating ");

struct Levels {
    double min = 0;
    double max = 0;
};

// With every godown the sums over the godowns; with one godown its first row.
QHash<long long, Levels> levels(const AppState& st, int gdnId)
{
    QHash<long long, Levels> out;
    if (gdnId > 0) {
        QSqlQuery q = StockSql::masters(st).exec(
            QStringLiteral("SELECT PrdId, MinLevel, MaxLevel FROM PrdGdnSet WHERE NewId = ? AND GdnId = ? "
                           "ORDER BY PrdId, PrdGdnSetId"),
            {st.gintNewId, gdnId}, kStep);
        while (q.next())
            if (!out.contains(q.value(0).toLongLong()))
                out.insert(q.value(0).toLongLong(), {StockSql::num(q.value(1)), StockSql::num(q.value(2))});
        return out;
    }
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdId, sum(coalesce(MinLevel, 0)), sum(coalesce(MaxLevel, 0)) FROM PrdGdnSet "
                       "WHERE NewId = ? GROUP BY PrdId"),
        {st.gintNewId}, kStep);
    while (q.next())
        out.insert(q.value(0).toLongLong(), {StockSql::num(q.value(1)), StockSql::num(q.value(2))});
    return out;
}
}  // namespace

bool Keep(const Choice& c, double balStk) { return StockMath::PassesStock(c.filter, c.compare, c.qty, balStk); }

Row Against(long long prdId, double balStk, double minLevel, double maxLevel)
{
    Row r{prdId, balStk, minLevel, maxLevel, 0, 0};
    if (balStk < minLevel)
        r.dificit = minLevel - balStk;
    else if (balStk > maxLevel)
        r.overStk = balStk - maxLevel;
    return r;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    QList<Row> rows;
    if (c.subGroups.isEmpty())
        return rows;
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.addIn(QStringLiteral("PrdGrpId"), c.subGroups);
    StockSql::addSupplier(w, c.sourceId);
    QSqlQuery p = StockSql::masters(st).exec(QStringLiteral("SELECT PrdId FROM PrdMst") + w.sql() +
                                                 QStringLiteral(" ORDER BY PrdName, PrdId"),
                                             w.params, kStep);
    QList<long long> products;
    while (p.next())
        products.append(p.value(0).toLongLong());
    if (products.isEmpty())
        return rows;

    const QHash<long long, double> qty =
        LibStk01::StockPositions(st, c.date, c.date, StockSql::year(st), QStringLiteral("CL"), st.gintNewId,
                                 st.gintOldId, c.gdnId, st.gintLocId, c.unitChoice, 0);
    const QHash<long long, Levels> lv = levels(st, c.gdnId);
    for (long long prdId : products) {
        const double bal = qty.value(prdId);
        if (!Keep(c, bal))
            continue;
        const Levels l = lv.value(prdId);
        rows.append(Against(prdId, bal, l.min, l.max));
    }
    return rows;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{
        QStringLiteral("StkPos"), QStringLiteral("StkPosId"), QStringLiteral("SrNo"),
        ReportRun::Names({"PrdId", "BalStk", "MinLevel", "MaxLevel", "Dificit", "OverStk"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList({r.prdId, r.balStk, r.minLevel, r.maxLevel, r.dificit, r.overStk});
    });
}

}  // namespace StockPosition
