#include "stock/FreeQtyLedger.h"

#include "core/SqlText.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>

using SqlText::Where;

namespace FreeQtyLedger {

namespace {
const QString kStep = QStringLiteral("(InsertStockRecord) ");

struct Product {
    long long prdId = 0;
    QString name;
    QString subGrp;
    QString mnGrp;
    int base = 0;
    int unitId = 0;
};
}  // namespace

QList<StockLedger::Ledger> Build(const AppState& st, const Choice& c)
{
    QList<StockLedger::Ledger> out;
    if (c.subGroups.isEmpty())
        return out;
    Connection& mst = StockSql::masters(st);
    Where pw;
    pw.add(QStringLiteral("PrdMst.NewId = ?"), st.gintNewId);
    pw.addIn(QStringLiteral("PrdMst.PrdGrpId"), c.subGroups);
    QSqlQuery p = mst.exec(
        QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdName, PrdGrpMst.PrdGrpName, PrdGrpMn.PrdGrpMnName, "
                       "PrdMst.PrdUnit1Id, PrdMst.PrdUnit1Id2, PrdMst.PrdUnit1Id3 FROM PrdMst LEFT JOIN PrdGrpMst ON "
                       "PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId LEFT JOIN PrdGrpMn ON PrdGrpMn.PrdGrpMnId = "
                       "PrdGrpMst.PrdGrpMnId") +
            pw.sql(),
        pw.params, kStep);
    QHash<long long, Product> products;
    while (p.next()) {
        Product prd{p.value(0).toLongLong(),
                    SqlText::text(p.value(1)).trimmed().toUpper(),
                    SqlText::text(p.value(2)).trimmed().toUpper(),
                    SqlText::text(p.value(3)).trimmed().toUpper(),
                    p.value(4).toInt(),
                    StockLedger::ReportUnit(c.unitChoice, p.value(5).toInt(), p.value(6).toInt())};
        products.insert(prd.prdId, prd);
    }
    if (products.isEmpty())
        return out;

    // Every line with free goods in the period; lines of other products are
    // passed over here rather than named in the statement.
    Where w;
    w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SP.DocDate >= ?"), c.frDate);
    w.add(QStringLiteral("SP.DocDate < ?"), StockSql::dayAfter(c.toDate));
    w.add(QStringLiteral("SPDet.Qty1 > 0"));
    w.addIfPositive(QStringLiteral("SP.LocId"), st.gintLocId);
    w.addIfPositive(QStringLiteral("SPDet.PGdnId"), c.gdnId);
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT SPDet.PrdId, SP.DocDate, SP.DocPref, SP.DocNo, SP.Act1Id, SPDet.Qty1, SP.DocId, "
                       "SPDet.Rate, SPDet.UnitId, SPDet.BasRate, SP.SPId FROM SP INNER JOIN SPDet ON SPDet.SPId = "
                       "SP.SPId") +
            w.sql() + QStringLiteral(" ORDER BY SPDet.PrdId, SP.DocDate, SP.SPId, SPDet.SPDetId"),
        w.params, kStep);
    StockQuery::Conversions conversions(mst, st.gintNewId);
    std::map<long long, QList<StockLedger::Movement>> lines;
    QSet<long long> parties;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        auto prd = products.constFind(prdId);
        if (prd == products.constEnd())
            continue;
        StockLedger::Movement m;
        m.prdId = prdId;
        m.docDate = toDate(q.value(1));
        m.docNo = SqlText::text(q.value(2)) + SqlText::text(q.value(3));
        m.partyId = q.value(4).toLongLong();
        m.qty = StockSql::num(q.value(5));
        m.docId = q.value(6).toInt();
        m.rate = StockSql::num(q.value(7));
        m.unitId = q.value(8).toInt();
        m.basRate = StockSql::num(q.value(9));
        m.trnId = q.value(10).toLongLong();
        // The free quantity is kept in the line's unit; in base units it is
        // converted like the rate, so that lines of several units add up.
        if (prd->unitId == 0) {
            StockQuery::Converter conv = conversions.converter(prdId, prd->base);
            m.basQty = conv.convert(m.unitId, prd->base, m.qty);
        }
        lines[prdId].append(m);
        if (m.partyId > 0)
            parties.insert(m.partyId);
    }
    if (lines.empty())
        return out;
    const QHash<long long, QString> names = StockLedger::AccountNames(st, parties, kStep);

    QHash<int, QString> unitNames;
    QSqlQuery u = mst.exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst"), {}, kStep);
    while (u.next())
        unitNames.insert(u.value(0).toInt(), SqlText::text(u.value(1)));

    const StockLedger::Directions dir = StockLedger::Directions::of(st);
    for (const auto& [prdId, moves] : lines) {
        const Product& prd = products[prdId];
        StockLedger::Ledger t;
        t.prdId = prdId;
        t.prdName = prd.name;
        t.unitId = prd.unitId;
        t.subGroup = prd.subGrp;
        t.mainGroup = prd.mnGrp;
        t.unitName = unitNames.value(prd.unitId == 0 ? prd.base : prd.unitId);
        StockQuery::Converter conv = conversions.converter(prdId, prd.base);
        t.lines = StockLedger::Running(moves, 0, prd.unitId, dir, conv,
                                       [&](const StockLedger::Movement& m, const QString& docType) {
                                           return StockLedger::PartyOf(docType, names.value(m.partyId));
                                       });
        out.append(t);
    }
    std::stable_sort(out.begin(), out.end(), [](const StockLedger::Ledger& a, const StockLedger::Ledger& b) {
        return std::tie(a.mainGroup, a.subGroup, a.prdName) < std::tie(b.mainGroup, b.subGroup, b.prdName);
    });
    return out;
}

}  // namespace FreeQtyLedger
