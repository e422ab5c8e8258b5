/*
 * Sets the stock that challans moved against the lines of the bill made from them. Of sums the
 * moved quantities per product, batch and godown, lets the sold lines use them up in order, and
 * then hands what is left back as negative quantities.
 */
#include "sales/ChallanCover.h"

#include "core/LibFun01.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace ChallanCover {

Beyond Of(Connection& yr, const QList<long long>& challanIds, int challanKind, const QList<Sold>& sold,
          const QString& step)
{
    Beyond out;
    QVariantList binds;
    QStringList marks;
    // Ids of 0 or less and repeats are dropped, so the marks and the bound values stay equal in
    // number.
    for (const long long id : challanIds)
        if (id > 0 && !binds.contains(id)) {
            binds << id;
            marks << QStringLiteral("?");
        }
    if (binds.isEmpty())
        return out;
    binds << challanKind;
    const auto key = [](long long prd, long long ent, long long gdn) {
        return QStringLiteral("%1/%2/%3").arg(prd).arg(ent).arg(gdn);
    };
    // What the challan moved, by product, batch and godown, in base units.
    QHash<QString, double> left;
    QHash<QString, Beyond::Back> keys;
    QStringList order;
    QSqlQuery q = yr.exec(
        QStringLiteral("Select d.PrdId, e.PrdEntId, d.PGdnId, c.GdnId, d.BasQty from SP c inner join SPDet d on "
                       "d.SPId = c.SPId left join PrdEntDet e on e.SPDetId = d.SPDetId and e.SPId = c.SPId where "
                       "c.SPId in (%1) and c.DocId = ? and c.UpStk = '1' order by c.SPId, d.SrNo, d.SPDetId")
            .arg(marks.join(QLatin1Char(','))),
        binds, step);
    while (q.next()) {
        // A line without its own godown falls under the challan's. Where no batch row joins, the
        // null id reads as 0, matching a Sold without a batch.
        const long long gdn = q.value(2).toLongLong() > 0 ? q.value(2).toLongLong() : q.value(3).toLongLong();
        const Beyond::Back at{q.value(0).toLongLong(), q.value(1).toLongLong(), gdn, 0};
        const QString k = key(at.prdId, at.prdEntId, at.gdnId);
        if (!keys.contains(k)) {
            keys.insert(k, at);
            order << k;
        }
        left[k] += LibFun01::Val(q.value(4));
    }
    if (order.isEmpty())
        return out;
    QHash<QString, int> lastLine;
    for (const Sold& s : sold) {
        const QString k = key(s.prdId, s.prdEntId, s.gdnId);
        // With 10 moved and lines selling 6 and 7, the first is covered in full and the second by
        // the remaining 4, so it moves 3. A key no challan moved has 0 left.
        const double covered = std::min(s.qty, left.value(k));
        if (left.contains(k)) {
            left[k] -= covered;
            lastLine.insert(k, static_cast<int>(out.lines.size()));
        }
        out.lines << s.qty - covered;
    }
    for (const QString& k : order) {
        const double back = left.value(k);
        // The small tolerance keeps residue from subtracting doubles from being returned as stock.
        if (back <= 1e-9)
            continue;
        if (lastLine.contains(k)) {
            out.lines[lastLine.value(k)] -= back;
        } else {
            Beyond::Back row = keys.value(k);
            row.qty = -back;
            out.back << row;
        }
    }
    return out;
}

}  // namespace ChallanCover
