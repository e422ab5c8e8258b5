/*
 * Resets the resend marks of master tables, compares vouchers with their lines, and links products
 * to the parts of their names. The functions share no state: each works on the connection or
 * application state it is given. Marking and repair write to the masters database. The voucher
 * check writes nothing: it takes party names from the masters database and amounts from the year's
 * database, and joins the two in memory.
 */
#include "exchange/DataTools.h"

#include "core/FurModTemp.h"
#include "masters/ProductLists.h"

#include <QHash>
#include <QSqlQuery>

namespace DataTools {

namespace {

const QString kMarking = QStringLiteral("(Marking) ");
const QString kShowing = QStringLiteral("(Showing) ");
const QString kRepair = QStringLiteral("cmdPrdChk click");

}  // namespace

void MarkForReupdate(Connection& mst, Masters which)
{
    QStringList tables;
    switch (which) {
    case Masters::Products:
        tables = {QStringLiteral("PrdMst"),    QStringLiteral("PrdMst1"), QStringLiteral("PrdMst2"),
                  QStringLiteral("PrdMst3"),   QStringLiteral("PrdMst4"), QStringLiteral("PrdMst5"),
                  QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpMn")};
        break;
    case Masters::Accounts:
        tables = {QStringLiteral("ActMst"), QStringLiteral("ActGrpMst"), QStringLiteral("ActDet")};
        break;
    case Masters::Units: tables = {QStringLiteral("UnitMst")}; break;
    }
    Transaction t(mst);
    // A table name cannot be bound as a parameter, so it is put into the statement's text; the
    // names come from the fixed lists above.
    for (const QString& table : tables)
        mst.execute(QStringLiteral("UPDATE %1 SET MOut = 0").arg(table), {}, kMarking);
    t.commit();
}

void MarkCommonCounter(Connection& mst, int newId)
{
    mst.execute(QStringLiteral("UPDATE PrdMst SET CWId = 0 WHERE NewId = ?"), {newId}, kMarking);
}

VoucherCheck VoucherAmounts(const AppState& st)
{
    QHash<long long, QString> names;
    QSqlQuery a = st.gcnMst->exec(QStringLiteral("SELECT ActId, ActName FROM ActMst"), {}, kShowing);
    while (a.next())
        names.insert(a.value(0).toLongLong(), a.value(1).toString());
    // A line on the header's own side counts against it.
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT f.File1Id, f.DocDate, f.DocPref, f.DocNo, f.DocId, f.ActId, coalesce(f.DocAmt, 0), "
                       "coalesce(s.Amt, 0) FROM File1 f LEFT JOIN (SELECT l.File1Id, sum(CASE WHEN trim(l.ActEffect) "
                       "= trim(h.ActEffect) THEN -l.Amt ELSE l.Amt END) AS Amt FROM File2 l JOIN File1 h ON "
                       "h.File1Id = l.File1Id WHERE h.NewId = ? AND h.OldId = ? GROUP BY l.File1Id) s ON s.File1Id "
                       "= f.File1Id WHERE f.NewId = ? AND f.OldId = ? ORDER BY f.DocDate, f.File1Id"),
        {st.gintNewId, st.gintOldId, st.gintNewId, st.gintOldId}, kShowing);
    // The left join keeps a voucher without lines, with a line sum of 0. With a header of 100 on
    // effect 1, lines of 120 on effect 2 and 20 on effect 1 give 120 - 20 = 100, a match.
    VoucherCheck out;
    while (q.next()) {
        VoucherAmount v;
        v.file1Id = q.value(0).toLongLong();
        v.date = toDate(q.value(1));
        v.docNo = q.value(2).toString() + q.value(3).toString();
        v.type = FurModTemp::DocTypeCode(q.value(4).toInt());
        v.party = names.value(q.value(5).toLongLong());
        v.docAmt = q.value(6).toDouble();
        v.lineSum = q.value(7).toDouble();
        out.docTotal += v.docAmt;
        out.lineTotal += v.lineSum;
        // The differences are summed with their signs, so +5 on one voucher and -5 on another
        // leave a total of 0 although both rows differ.
        if (!v.matches())
            out.diffTotal += v.lineSum - v.docAmt;
        out.rows << v;
    }
    return out;
}

int RepairProductParts(AppState& st, const std::function<void(int, int)>& progress)
{
    Connection& mst = *st.gcnMst;
    QList<std::pair<long long, QString>> products;
    QSqlQuery q = mst.exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? AND PrdId1 = 0 ORDER BY "
                                          "PrdId"),
                           {st.gintNewId}, kRepair);
    // The list is read to its end first, because the loop below updates PrdId1, the column this
    // query selects on.
    while (q.next())
        products.append({q.value(0).toLongLong(), q.value(1).toString()});
    Transaction t(mst);
    int done = 0;
    for (const auto& [prdId, name] : products) {
        const QStringList pieces = name.split(QLatin1Char('-'));
        // Parts count from 1 and pieces from 0. "A-B-C" sets PrdId1 to PrdId3 and leaves the other
        // two links as they are; a sixth piece is ignored.
        for (int part = 1; part <= 5 && part <= pieces.size(); ++part) {
            const long long id = ProductLists::GetOrAddPart(st, part, pieces[part - 1]);
            if (id > 0)
                mst.execute(QStringLiteral("UPDATE PrdMst SET PrdId%1 = ? WHERE PrdId = ?").arg(part), {id, prdId},
                            kRepair);
        }
        if (progress)
            progress(++done, int(products.size()));
    }
    t.commit();
    return done;
}

}  // namespace DataTools
