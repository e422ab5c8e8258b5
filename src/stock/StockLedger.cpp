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
    return OpStkRates(st, prdId, {{prdId, unitId}},
                      [&](long long id) { return StockQuery::Converter(&StockSql::masters(st), st.gintNewId, id); })
        .value(prdId);
}

QHash<long long, double> OpStkRates(const AppState& st, long long prdId, const QHash<long long, int>& units,
                                    const std::function<StockQuery::Converter(long long)>& converterOf)
{
    Where w;
    w.conds << QStringLiteral("DocId IN (84, 85, 98, 99)");
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    w.addIfPositive(QStringLiteral("PrdId"), prdId);
    QSqlQuery q = StockSql::year(st).exec(QStringLiteral("SELECT PrdId, Rate, BasRate, UnitId FROM OpStk") + w.sql() +
                                              QStringLiteral(" ORDER BY PrdId, OpStkId"),
                                          w.params, QStringLiteral("GetOpStkRate"));
    QHash<long long, double> out;
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        if (out.contains(id))
            continue;
        const int u = units.value(id);
        if (u == 0) {
            out.insert(id, StockSql::num(q.value(2)));
            continue;
        }
        StockQuery::Converter conv = converterOf(id);
        out.insert(id, LibStk01::ConvertRate(conv, q.value(3).toInt(), u, 1, StockSql::num(q.value(1)), 0));
    }
    return out;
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
    const QList<Movement> moves = JournalMovements(st, w, kStep);
    QSet<long long> parties;
    for (const Movement& m : moves)
        if (m.partyId > 0)
            parties.insert(m.partyId);
    const QHash<long long, QString> names = AccountNames(st, parties, kStep);

    if (led.opQty != 0)
        led.lines.append(OpeningLine(c.frDate, led.opQty, OpStkRate(st, c.prdId, u), QStringLiteral("Opening Stock")));
    StockQuery::Converter conv(&mst, st.gintNewId, c.prdId);
    led.lines += Running(moves, led.opQty, u, Directions::of(st), conv, [&](const Movement& m, const QString& docType) {
        return PartyOf(docType, names.value(m.partyId));
    });
    return led;
}

QList<Movement> JournalMovements(const AppState& st, const SqlText::Where& w, const QString& step)
{
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT SF2.PrdId, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, SF1.DocId, "
                       "SF2.Rate, SF2.UnitId, SF2.BasQty, SF2.BasRate, SF1.SF1Id FROM SF1 INNER JOIN SF2 ON SF2.SF1Id "
                       "= SF1.SF1Id") +
            w.sql() + QStringLiteral(" ORDER BY SF2.PrdId, SF1.DocDate, SF1.SF1Id, SF2.SF2Id"),
        w.params, step);
    QList<Movement> moves;
    while (q.next()) {
        Movement m;
        m.prdId = q.value(0).toLongLong();
        m.docDate = toDate(q.value(1));
        m.docNo = SqlText::text(q.value(2)) + QLatin1Char(' ') + SqlText::text(q.value(3));
        m.partyId = q.value(4).toLongLong();
        m.qty = StockSql::num(q.value(5));
        m.docId = q.value(6).toInt();
        m.rate = StockSql::num(q.value(7));
        m.unitId = q.value(8).toInt();
        m.basQty = StockSql::num(q.value(9));
        m.basRate = StockSql::num(q.value(10));
        m.trnId = q.value(11).toLongLong();
        moves.append(m);
    }
    return moves;
}

Directions Directions::of(const AppState& st)
{
    const QList<int> in = StockSql::parseIds(st.gstrStkInDocIds);
    const QList<int> out = StockSql::parseIds(st.gstrStkOutDocIds);
    return {QSet<int>(in.begin(), in.end()), QSet<int>(out.begin(), out.end())};
}

QString PartyOf(const QString& docType, const QString& name)
{
    const QString code = docType.trimmed().toUpper();
    return code == QLatin1String("EXSTK")   ? QStringLiteral("Excess of Stock")
           : code == QLatin1String("SHSTK") ? QStringLiteral("Shortage of Stock")
                                            : name;
}

Line OpeningLine(const QDate& frDate, double opQty, double rate, const QString& party)
{
    Line open;
    open.docDate = frDate;
    open.docType = QStringLiteral("OPST");
    open.partyName = party;
    open.opQty = opQty;
    open.clStk = opQty;
    open.rctQty = 0.0;
    open.isuQty = 0.0;
    open.rate = rate;
    return open;
}

QList<Line> Running(const QList<Movement>& moves, double opQty, int unitId, const Directions& dir,
                    StockQuery::Converter& conv,
                    const std::function<QString(const Movement&, const QString& docType)>& party)
{
    QList<Line> lines;
    lines.reserve(moves.size());
    double bal = opQty;
    for (const Movement& m : moves) {
        Line l;
        l.docDate = m.docDate;
        l.docNo = m.docNo;
        l.docType = FurModTemp::GetDocType(m.docId);
        l.partyName = party(m, l.docType);
        l.opQty = opQty;
        l.docId = m.docId;
        l.trnId = m.trnId;
        l.docUnitId = m.unitId;
        const double qty = unitId == 0 ? m.basQty : conv.convert(m.unitId, unitId, m.qty);
        if (dir.inward.contains(m.docId)) {
            bal += qty;
            l.clStk = bal;
            l.rctQty = qty;
            l.isuQty = 0.0;
        } else if (dir.outward.contains(m.docId)) {
            bal -= qty;
            l.clStk = bal;
            l.rctQty = 0.0;
            l.isuQty = qty;
        }
        l.rate = unitId == 0 ? m.basRate : LibStk01::ConvertRate(conv, m.unitId, unitId, 1, m.rate, 0);
        lines.append(l);
    }
    return lines;
}

QHash<long long, QString> AccountNames(const AppState& st, const QSet<long long>& actIds, const QString& step)
{
    QHash<long long, QString> names;
    if (actIds.isEmpty())
        return names;
    Where pw;
    pw.addIn(QStringLiteral("ActId"), QList<long long>(actIds.begin(), actIds.end()));
    QSqlQuery a =
        StockSql::masters(st).exec(QStringLiteral("SELECT ActId, ActName FROM ActMst") + pw.sql(), pw.params, step);
    while (a.next())
        names.insert(a.value(0).toLongLong(), SqlText::text(a.value(1)));
    return names;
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

const StockReportRun::Table& GroupedTable()
{
    static const StockReportRun::Table t{
        QStringLiteral("StkLdgr"), QStringLiteral("SLId"), QStringLiteral("TempId"),
        Table().columns + QStringList{QStringLiteral("PrdSubGrp"), QStringLiteral("PrdMnGrp"), QStringLiteral("TrnId"),
                                      QStringLiteral("DocId"), QStringLiteral("MdlId"), QStringLiteral("DocUnitId"),
                                      QStringLiteral("Unit")}};
    return t;
}

QList<QVariantList> GroupedRows(const QList<Ledger>& ledgers)
{
    QList<QVariantList> rows;
    for (const Ledger& led : ledgers) {
        Ledger upper = led;
        upper.prdName = led.prdName.trimmed().toUpper();
        const QList<QVariantList> plain = Rows(upper);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const Line& l = led.lines.at(i);
            rows.append(plain.at(i) + QVariantList{led.subGroup.left(100), led.mainGroup.left(100), l.trnId, l.docId, 0,
                                                   l.docUnitId, led.unitName.left(10)});
        }
    }
    return rows;
}

}  // namespace StockLedger
