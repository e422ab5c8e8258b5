#include "tax/TaxParties.h"

#include "core/SqlText.h"

#include <QSqlQuery>

namespace TaxParties {

namespace {

// The ids go in slices so that no statement binds too many values.
template <class Fill>
void fetch(Connection& cn, const QString& select, const QString& idColumn, const QSet<long long>& ids,
           const QString& step, Fill&& fill)
{
    const QList<long long> all(ids.begin(), ids.end());
    for (qsizetype i = 0; i < all.size(); i += 500) {
        SqlText::Where in;
        in.addIn(idColumn, all.mid(i, 500));
        QSqlQuery r = cn.exec(select + in.sql(), in.params, step);
        while (r.next())
            fill(r);
    }
}

}  // namespace

QHash<long long, Text> Accounts(Connection& mst, const QSet<long long>& ids, const QString& step)
{
    QHash<long long, Text> out;
    fetch(mst,
          QStringLiteral(
              "SELECT M.ActId, M.ActName, D.BSTNo, D.CSTNo FROM ActMst M LEFT JOIN ActDet D ON D.ActId = M.ActId"),
          QStringLiteral("M.ActId"), ids, step, [&](const QSqlQuery& r) {
              out.insert(r.value(0).toLongLong(),
                         {SqlText::text(r.value(1)), SqlText::text(r.value(2)), SqlText::text(r.value(3))});
          });
    return out;
}

QHash<long long, Text> Counters(Connection& cnt, const QSet<long long>& ids, const QString& step)
{
    QHash<long long, Text> out;
    fetch(cnt, QStringLiteral("SELECT CNTId, FName FROM CntMst"), QStringLiteral("CNTId"), ids, step,
          [&](const QSqlQuery& r) {
              out.insert(r.value(0).toLongLong(), {SqlText::text(r.value(1)), QString(), QString()});
          });
    return out;
}

}  // namespace TaxParties
