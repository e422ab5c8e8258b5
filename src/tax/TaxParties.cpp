#include "tax/TaxParties.h"

#include "core/SqlText.h"

#include <QSqlQuery>

namespace TaxParties {

qsizetype BoundIds(qsizetype n)
{
    for (const qsizetype size : {8, 32, 128})
        if (n <= size)
            return size;
    return 500;
}

QHash<long long, Text> Accounts(Connection& mst, const QSet<long long>& ids, const QString& step)
{
    QHash<long long, Text> out;
    EachById(mst,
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
    EachById(cnt, QStringLiteral("SELECT CNTId, FName FROM CntMst"), QStringLiteral("CNTId"), ids, step,
             [&](const QSqlQuery& r) {
                 out.insert(r.value(0).toLongLong(), {SqlText::text(r.value(1)), QString(), QString()});
             });
    return out;
}

}  // namespace TaxParties
