#include "stock/StockLedger.h"

#include "core/FurModTemp.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"

#include <QSet>
#include <QSqlQuery>

using SqlText::Where;

namespace StockLedger {

namespace {
const QString kStep = QStringLiteral("InsertStockRecords");
}

int ReportUnit(int unitChoice, int second, int third)
{
    const int u = unitChoice == 1 ? second : unitChoice == 2 ? third : 0;
    return u > 0 ? u : 0;
}

double OpStkRate(const AppState& st, long long prdId, int unitId)
{
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT Rate, BasRate, UnitId FROM OpStk WHERE DocId IN (84, 85, 98, 99) AND NewId = ? AND "
                       "OldId = ? AND PrdId = ? ORDER BY OpStkId LIMIT 1"),
        {st.gintNewId, st.gintOldId, prdId}, QStringLiteral("GetOpStkRate"));
    if (!q.next())
        return 0;
    if (unitId == 0)
        return StockSql::num(q.value(1));
    StockQuery::Converter conv(&StockSql::masters(st), st.gintNewId, prdId);
    return LibStk01::ConvertRate(conv, q.value(2).toInt(), unitId, 1, StockSql::num(q.value(0)), 0);
}

Ledger Build(const AppState& st, const Choice& c)
{
    Ledger led;
    led.prdId = c.prdId;
    Connection& mst = StockSql::masters(st);
    QSqlQuery p = mst.exec(QStringLiteral("SELECT PrdName, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst WHERE PrdId = ?"),
                           {c.prdId}, kStep);
    if (!p.next())
        return led;
    led.prdName = SqlText::text(p.value(0));
    led.unitId = ReportUnit(c.unitChoice, p.value(1).toInt(), p.value(2).toInt());
    const int u = led.unitId;

    LibStk01::Position pos{.prdId = c.prdId,
                           .kind = QStringLiteral("OP"),
                           .frDate = c.frDate,
                           .toDate = c.toDate,
                           .newId = st.gintNewId,
                           .oldId = st.gintOldId,
                           .gdnId = c.gdnId,
                           .locId = st.gintLocId,
                           .unitId = u,
                           .mode = 0};
    led.opQty = LibStk01::GetPos(st, StockSql::year(st), pos);

    Where w;
    w.add(QStringLiteral("SF2.PrdId = ?"), c.prdId);
    w.add(QStringLiteral("SF1.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SF1.DocDate >= ?"), c.frDate);
    w.add(QStringLiteral("SF1.DocDate < ?"), StockSql::dayAfter(c.toDate));
    w.addIfPositive(QStringLiteral("SF1.LocId"), st.gintLocId);
    w.addIfPositive(QStringLiteral("SF2.PGdnId"), c.gdnId);
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SF1.DocId, SF2.Rate, "
                       "SF2.UnitId, SF2.BasQty, SF2.BasRate FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id") +
            w.sql() + QStringLiteral(" ORDER BY SF1.DocDate, SF1.SF1Id, SF2.SF2Id"),
        w.params, kStep);
    struct Raw {
        QDate date;
        QString docNo;
        long long partyId;
        double qty;
        int docId;
        double rate;
        int unitId;
        double basQty;
        double basRate;
    };
    QList<Raw> raw;
    QSet<long long> parties;
    while (q.next()) {
        raw.append({toDate(q.value(0)), SqlText::text(q.value(1)) + QLatin1Char(' ') + SqlText::text(q.value(2)),
                    q.value(3).toLongLong(), StockSql::num(q.value(4)), q.value(5).toInt(), StockSql::num(q.value(6)),
                    q.value(7).toInt(), StockSql::num(q.value(8)), StockSql::num(q.value(9))});
        if (raw.constLast().partyId > 0)
            parties.insert(raw.constLast().partyId);
    }

    QHash<long long, QString> names;
    if (!parties.isEmpty()) {
        Where pw;
        pw.addIn(QStringLiteral("ActId"), QList<long long>(parties.begin(), parties.end()));
        QSqlQuery a = mst.exec(QStringLiteral("SELECT ActId, ActName FROM ActMst") + pw.sql(), pw.params, kStep);
        while (a.next())
            names.insert(a.value(0).toLongLong(), SqlText::text(a.value(1)));
    }

    if (led.opQty != 0) {
        Line open;
        open.docDate = c.frDate;
        open.docType = QStringLiteral("OPST");
        open.partyName = QStringLiteral("Opening Stock");
        open.opQty = led.opQty;
        open.clStk = led.opQty;
        open.rctQty = 0.0;
        open.isuQty = 0.0;
        open.rate = OpStkRate(st, c.prdId, u);
        led.lines.append(open);
    }

    const QList<int> inward = StockSql::parseIds(st.gstrStkInDocIds);
    const QList<int> outward = StockSql::parseIds(st.gstrStkOutDocIds);
    StockQuery::Converter conv(&mst, st.gintNewId, c.prdId);
    double bal = led.opQty;
    for (const Raw& r : raw) {
        Line l;
        l.docDate = r.date;
        l.docNo = r.docNo;
        l.docType = FurModTemp::GetDocType(r.docId);
        const QString code = l.docType.trimmed().toUpper();
        l.partyName = code == QLatin1String("EXSTK")   ? QStringLiteral("Excess of Stock")
                      : code == QLatin1String("SHSTK") ? QStringLiteral("Shortage of Stock")
                                                       : names.value(r.partyId);
        l.opQty = led.opQty;
        const double qty = u == 0 ? r.basQty : conv.convert(r.unitId, u, r.qty);
        if (inward.contains(r.docId)) {
            bal += qty;
            l.clStk = bal;
            l.rctQty = qty;
            l.isuQty = 0.0;
        } else if (outward.contains(r.docId)) {
            bal -= qty;
            l.clStk = bal;
            l.rctQty = 0.0;
            l.isuQty = qty;
        }
        l.rate = u == 0 ? r.basRate : LibStk01::ConvertRate(conv, r.unitId, u, 1, r.rate, 0);
        led.lines.append(l);
    }
    return led;
}

const StockReportRun::Table& Table()
{
    static const StockReportRun::Table t{QStringLiteral("StkLdgr"),
                                         QStringLiteral("SLId"),
                                         QStringLiteral("TempId"),
                                         {QStringLiteral("PrdId"), QStringLiteral("PrdName"), QStringLiteral("DocDate"),
                                          QStringLiteral("DocNo"), QStringLiteral("DocType"),
                                          QStringLiteral("PartyName"), QStringLiteral("OpQty"), QStringLiteral("ClStk"),
                                          QStringLiteral("RctQty"), QStringLiteral("IsuQty"), QStringLiteral("Rate")}};
    return t;
}

namespace {
// A quantity left empty is a typed null, which every back end binds.
QVariant quantity(const QVariant& v) { return v.isValid() ? v : QVariant(QMetaType::fromType<double>()); }
}  // namespace

QList<QVariantList> Rows(const Ledger& ledger)
{
    QList<QVariantList> rows;
    rows.reserve(ledger.lines.size());
    for (const Line& l : ledger.lines)
        rows.append({ledger.prdId, SqlText::notNull(ledger.prdName), l.docDate, SqlText::notNull(l.docNo),
                     l.docType.left(5), SqlText::notNull(l.partyName), l.opQty, quantity(l.clStk), quantity(l.rctQty),
                     quantity(l.isuQty), l.rate});
    return rows;
}

}  // namespace StockLedger
