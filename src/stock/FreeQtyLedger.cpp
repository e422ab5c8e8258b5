#include "stock/FreeQtyLedger.h"

#include "core/SqlText.h"
#include "stock/StockLedgerTree.h"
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
const QString kDate = QStringLiteral("dd-MMM-yyyy");
}  // namespace

QList<StockLedger::Ledger> Build(const AppState& st, const Choice& c)
{
    QList<StockLedger::Ledger> out;
    if (c.subGroups.isEmpty())
        return out;
    QHash<long long, StockLedger::Ledger> products;
    for (StockLedger::Ledger& head :
         StockLedger::Heads(st, StockLedgerTree::ProductsOf(st, c.subGroups), c.unitChoice)) {
        head.prdName = head.prdName.trimmed().toUpper();
        products.insert(head.prdId, head);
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
    StockQuery::Conversions conversions(StockSql::masters(st), st.gintNewId);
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
            StockQuery::Converter conv = conversions.converter(prdId, prd->baseUnit);
            m.basQty = conv.convert(m.unitId, prd->baseUnit, m.qty);
        }
        lines[prdId].append(m);
        if (m.partyId > 0)
            parties.insert(m.partyId);
    }
    if (lines.empty())
        return out;
    const QHash<long long, QString> names = StockSql::partyNames(st, parties);

    const StockLedger::Directions dir = StockLedger::Directions::of(st);
    for (const auto& [prdId, moves] : lines) {
        StockLedger::Ledger t = products.value(prdId);
        StockQuery::Converter conv = conversions.converter(prdId, t.baseUnit);
        t.lines = StockLedger::Running(moves, 0, t.unitId, dir, conv,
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

QString Heading(const QDate& frDate, const QDate& toDate, int gdnId, const QString& gdnName)
{
    return StockLedgerTree::Heading(frDate, toDate, gdnId, gdnName, kDate);
}

const QList<StockLedgerTree::Column>& Columns()
{
    static const QList<StockLedgerTree::Column> c{
        {QStringLiteral("Date"), 1200, 0},    {QStringLiteral("Doc No"), 1100, 0},
        {QStringLiteral("Type"), 750, 0},     {QStringLiteral("Particulars"), 2400, 0},
        {QStringLiteral("Rec Qty"), 1100, 1}, {QStringLiteral("Rec Rate"), 1100, 1},
        {QStringLiteral("Isu Qty"), 1100, 1}, {QStringLiteral("Isu Rate"), 1100, 1},
        {QStringLiteral("Bal Qty"), 1100, 1}, {QStringLiteral("TrnId"), 0, 0},
        {QStringLiteral("DocId"), 0, 0},      {QStringLiteral("MdlId"), 0, 0}};
    return c;
}

QList<StockLedgerTree::ListRow> ListRows(Connection& datWk, long long runId)
{
    return StockLedgerTree::ListRows(datWk, runId, kDate);
}

}  // namespace FreeQtyLedger
