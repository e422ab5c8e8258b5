/*
 * Finds the company's products that no year's documents, opening stock or batches name, and
 * removes them. UsedProductIds gathers the ids in use across the years; UnusedProducts subtracts
 * them from the product master, and Remove checks them afresh before it deletes.
 */
#include "masters/ProductCleanup.h"

#include "masters/CompanyYears.h"
#include "masters/ProductData.h"
#include "masters/ProductIndex.h"

#include <QSqlQuery>

namespace ProductCleanup {

QSet<long long> UsedProductIds(AppState& st)
{
    QSet<long long> used;
    CompanyYears::Any(st, [&](Connection& cn) {
        for (const QString& t : ProductData::YearProductTables()) {
            // A year's database may lack one of the tables, and selecting from it would fail.
            if (!cn.tableExists(t))
                continue;
            QSqlQuery q =
                cn.exec(QStringLiteral("SELECT DISTINCT PrdId FROM %1").arg(t), {}, QStringLiteral("Check use"));
            while (q.next())
                used.insert(q.value(0).toLongLong());
        }
        // No single year settles the answer; the ids collect in used.
        return false;
    });
    return used;
}

QList<long long> UnusedProducts(AppState& st)
{
    const QSet<long long> used = UsedProductIds(st);
    QList<long long> out;
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? ORDER BY upper(PrdName), PrdId"),
                        {st.gintNewId}, QStringLiteral("Product clean-up"));
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        if (!used.contains(id))
            out << id;
    }
    return out;
}

// RemoveRows makes no check of its own, so used ids are skipped here.
int Remove(AppState& st, const QList<long long>& prdIds)
{
    if (prdIds.isEmpty())
        return 0;
    // Checked again: a bill may have been saved since the list was made.
    const QSet<long long> used = UsedProductIds(st);
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    int removed = 0;
    for (long long id : prdIds) {
        if (used.contains(id))
            continue;
        ProductData::RemoveRows(cn, st.gintNewId, id);
        ++removed;
    }
    tr.commit();
    // Drops the cached products once the deletion is committed.
    ProductLookup::invalidate();
    return removed;
}

}  // namespace ProductCleanup
