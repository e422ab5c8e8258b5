#include "tax/ProductTaxHistory.h"

#include <QHash>
#include <QSqlQuery>

namespace ProductTaxHistory {

namespace {
const QString kStep = QStringLiteral("Product Tax");
}  // namespace

QList<TaxLine> BlankDay(Connection& datSet)
{
    QList<TaxLine> out;
    QSqlQuery q = datSet.exec(QStringLiteral("SELECT TaxId, TaxName FROM TaxMst ORDER BY TaxId"), {}, kStep);
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), 0, 0, false});
    return out;
}

QList<TaxLine> LoadDay(Connection& mst, Connection& datSet, int newId, long long prdId, const QDate& day)
{
    QList<TaxLine> out = BlankDay(datSet);
    QHash<int, QPair<double, double>> entries;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT TaxId, PrdTaxRate, PrdTaxVal FROM PrdTax "
                                          "WHERE PrdId = ? AND PrdTaxDate = ? AND NewId = ? ORDER BY PrdTaxId"),
                           {prdId, day, newId}, kStep);
    while (q.next()) {
        const int taxId = q.value(0).toInt();
        if (!entries.contains(taxId))
            entries.insert(taxId, {q.value(1).toDouble(), q.value(2).toDouble()});
    }
    for (TaxLine& l : out) {
        const auto e = entries.constFind(l.taxId);
        if (e != entries.constEnd()) {
            l.rate = e->first;
            l.value = e->second;
            l.saved = true;
        }
    }
    return out;
}

bool HasEntries(Connection& mst, int newId, long long prdId, const QDate& day)
{
    return mst.exists(QStringLiteral("SELECT 1 FROM PrdTax WHERE PrdId = ? AND PrdTaxDate = ? AND NewId = ?"),
                      {prdId, day, newId}, kStep);
}

QList<QDate> EntryDays(Connection& mst, int newId, long long prdId)
{
    QList<QDate> out;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT DISTINCT PrdTaxDate FROM PrdTax WHERE NewId = ? AND PrdId = ? "
                                          "ORDER BY PrdTaxDate"),
                           {newId, prdId}, kStep);
    while (q.next())
        out.append(q.value(0).toDate());
    return out;
}

void SaveDay(Connection& mst, int newId, int locId, long long prdId, const QDate& day, const QList<TaxLine>& lines)
{
    Transaction t(mst);
    mst.lockForWrite(kStep);
    mst.execute(QStringLiteral("DELETE FROM PrdTax WHERE PrdId = ? AND NewId = ? AND PrdTaxDate = ?"),
                {prdId, newId, day}, kStep);
    long long id = mst.nextKey(QStringLiteral("PrdTax"), QStringLiteral("PrdTaxId"), kStep);
    for (const TaxLine& l : lines) {
        if (l.rate <= 0 && l.value <= 0)
            continue;
        mst.execute(QStringLiteral("INSERT INTO PrdTax (PrdTaxId, NewId, LocId, PrdId, PrdTaxDate, TaxId, PrdTaxRate, "
                                   "PrdTaxVal, PrdTaxExt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')"),
                    {id++, newId, locId, prdId, day, l.taxId, l.rate, l.value}, kStep);
    }
    t.commit();
}

void DeleteDay(Connection& mst, int newId, long long prdId, const QDate& day)
{
    Transaction t(mst);
    mst.execute(QStringLiteral("DELETE FROM PrdTax WHERE PrdId = ? AND PrdTaxDate = ? AND NewId = ?"),
                {prdId, day, newId}, kStep);
    t.commit();
}

}  // namespace ProductTaxHistory
