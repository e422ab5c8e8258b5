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

namespace {

// Beyond this many products a list of ids costs more than reading the
// company's rows and keeping the wanted ones.
constexpr qsizetype kIdList = 500;

void addProducts(Where& w, const QString& column, const QList<long long>& prdIds, const QString& companyColumn,
                 int newId)
{
    if (prdIds.isEmpty())
        return;  // every product
    if (prdIds.size() == 1)
        w.add(column + QStringLiteral(" = ?"), prdIds.constFirst());
    else if (prdIds.size() <= kIdList)
        w.addIn(column, prdIds);
    else if (!companyColumn.isEmpty())
        w.add(companyColumn + QStringLiteral(" = ?"), newId);
}

struct Product {
    QString name;
    int base = 0;
    int unitId = 0;
    QString subGroup;
    QString mainGroup;
};

struct OpeningRow {
    double rate = 0;
    double basRate = 0;
    int unitId = 0;
    bool found = false;
};

struct FirstOpening {
    int docId = 0;
    int unitId = 0;
};

// The products' first opening-stock rows of the company and year (kinds 84,
// 85, 98, 99), whose rate is the opening rate.
QHash<long long, OpeningRow> openingRates(const AppState& st, const QList<long long>& prdIds)
{
    Where w;
    w.conds << QStringLiteral("DocId IN (84, 85, 98, 99)");
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("OldId = ?"), st.gintOldId);
    addProducts(w, QStringLiteral("PrdId"), prdIds, QString(), 0);
    QSqlQuery q = StockSql::year(st).exec(QStringLiteral("SELECT PrdId, Rate, BasRate, UnitId FROM OpStk") + w.sql() +
                                              QStringLiteral(" ORDER BY PrdId, OpStkId"),
                                          w.params, QStringLiteral("GetOpStkRate"));
    QHash<long long, OpeningRow> out;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        if (!out.contains(prdId))
            out.insert(prdId, {StockSql::num(q.value(1)), StockSql::num(q.value(2)), q.value(3).toInt(), true});
    }
    return out;
}

double rateOf(const OpeningRow& r, int unitId, StockQuery::Converter& conv)
{
    if (!r.found)
        return 0;
    if (unitId == 0)
        return r.basRate;
    return LibStk01::ConvertRate(conv, r.unitId, unitId, 1, r.rate, 0);
}

// The kind and unit of each product's first opening-stock row of the company,
// whatever its year.
QHash<long long, FirstOpening> firstOpenings(const AppState& st, const QList<long long>& prdIds)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    addProducts(w, QStringLiteral("PrdId"), prdIds, QString(), 0);
    QSqlQuery q = StockSql::year(st).exec(QStringLiteral("SELECT PrdId, DocId, UnitId FROM OpStk") + w.sql() +
                                              QStringLiteral(" ORDER BY PrdId, OpStkId"),
                                          w.params, kStep);
    QHash<long long, FirstOpening> out;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        if (!out.contains(prdId))
            out.insert(prdId, {q.value(1).toInt(), q.value(2).toInt()});
    }
    return out;
}

}  // namespace

double OpStkRate(const AppState& st, long long prdId, int unitId)
{
    StockQuery::Converter conv(&StockSql::masters(st), st.gintNewId, prdId);
    return rateOf(openingRates(st, {prdId}).value(prdId), unitId, conv);
}

Ledger Build(const AppState& st, const Choice& c)
{
    QList<Ledger> many = BuildMany(st, c, {c.prdId});
    if (!many.isEmpty())
        return many.takeFirst();
    Ledger led;
    led.prdId = c.prdId;
    return led;
}

QList<Ledger> BuildMany(const AppState& st, const Choice& c, const QList<long long>& prdIds)
{
    if (prdIds.isEmpty())
        return {};
    const bool one = prdIds.size() == 1;
    const QSet<long long> wanted(prdIds.begin(), prdIds.end());
    Connection& mst = StockSql::masters(st);

    Where pw;
    addProducts(pw, QStringLiteral("PrdMst.PrdId"), prdIds, QStringLiteral("PrdMst.NewId"), st.gintNewId);
    QSqlQuery p =
        mst.exec(QStringLiteral(
                     "SELECT PrdMst.PrdId, PrdMst.PrdName, PrdMst.PrdUnit1Id, PrdMst.PrdUnit1Id2, PrdMst.PrdUnit1Id3, "
                     "PrdGrpMst.PrdGrpName, PrdGrpMn.PrdGrpMnName FROM PrdMst LEFT JOIN PrdGrpMst ON "
                     "PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId LEFT JOIN PrdGrpMn ON PrdGrpMn.PrdGrpMnId = "
                     "PrdGrpMst.PrdGrpMnId") +
                     pw.sql() + QStringLiteral(" ORDER BY PrdMst.PrdId"),
                 pw.params, kStep);
    QHash<long long, Product> products;
    QList<long long> order;
    while (p.next()) {
        const long long id = p.value(0).toLongLong();
        if (!wanted.contains(id) || products.contains(id))
            continue;
        order << id;
        products.insert(id,
                        {SqlText::text(p.value(1)), p.value(2).toInt(),
                         ReportUnit(c.unitChoice, p.value(3).toInt(), p.value(4).toInt()),
                         SqlText::text(p.value(5)).trimmed().toUpper(), SqlText::text(p.value(6)).trimmed().toUpper()});
    }
    if (order.isEmpty())
        return {};

    // Openings: one product by its own position query, many in one pass.
    QHash<long long, double> openings;
    if (one) {
        const long long id = order.constFirst();
        LibStk01::Position pos{.prdId = id,
                               .kind = QStringLiteral("OP"),
                               .frDate = c.frDate,
                               .toDate = c.toDate,
                               .newId = st.gintNewId,
                               .oldId = st.gintOldId,
                               .gdnId = c.gdnId,
                               .locId = st.gintLocId,
                               .unitId = products.value(id).unitId,
                               .mode = 0};
        openings.insert(id, LibStk01::GetPos(st, StockSql::year(st), pos));
    } else {
        openings = LibStk01::StockPositions(st, c.frDate, c.toDate, StockSql::year(st), QStringLiteral("OP"),
                                            st.gintNewId, st.gintOldId, c.gdnId, st.gintLocId, c.unitChoice, 0);
    }

    Where w;
    addProducts(w, QStringLiteral("SF2.PrdId"), prdIds, QString(), 0);
    w.add(QStringLiteral("SF1.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SF1.DocDate >= ?"), c.frDate);
    w.add(QStringLiteral("SF1.DocDate < ?"), StockSql::dayAfter(c.toDate));
    w.addIfPositive(QStringLiteral("SF1.LocId"), st.gintLocId);
    w.addIfPositive(QStringLiteral("SF2.PGdnId"), c.gdnId);
    QSqlQuery q = StockSql::year(st).exec(
        QStringLiteral("SELECT SF2.PrdId, SF1.SF1Id, SF1.DocDate, SF1.DocPrefix, SF1.DocNo, SF1.PartyId, SF2.Qty, "
                       "SF1.DocId, SF2.Rate, SF2.UnitId, SF2.BasQty, SF2.BasRate FROM SF1 INNER JOIN SF2 ON "
                       "SF2.SF1Id = SF1.SF1Id") +
            w.sql() + QStringLiteral(" ORDER BY SF2.PrdId, SF1.DocDate, SF1.SF1Id, SF2.SF2Id"),
        w.params, kStep);
    struct Raw {
        long long prdId;
        long long sf1Id;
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
        const long long prdId = q.value(0).toLongLong();
        if (!products.contains(prdId))
            continue;
        raw.append({prdId, q.value(1).toLongLong(), toDate(q.value(2)),
                    SqlText::text(q.value(3)) + QLatin1Char(' ') + SqlText::text(q.value(4)), q.value(5).toLongLong(),
                    StockSql::num(q.value(6)), q.value(7).toInt(), StockSql::num(q.value(8)), q.value(9).toInt(),
                    StockSql::num(q.value(10)), StockSql::num(q.value(11))});
        if (raw.constLast().partyId > 0)
            parties.insert(raw.constLast().partyId);
    }

    const QHash<long long, QString> names = StockSql::partyNames(st, parties);
    QHash<int, QString> unitNames;
    QSqlQuery un = mst.exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst"), {}, kStep);
    while (un.next())
        unitNames.insert(un.value(0).toInt(), SqlText::text(un.value(1)));

    const QHash<long long, OpeningRow> rates = openingRates(st, order.size() <= kIdList ? order : QList<long long>{});
    const QHash<long long, FirstOpening> firsts =
        firstOpenings(st, order.size() <= kIdList ? order : QList<long long>{});
    const QList<int> inward = StockSql::parseIds(st.gstrStkInDocIds);
    const QList<int> outward = StockSql::parseIds(st.gstrStkOutDocIds);
    StockQuery::Conversions conversions(mst, st.gintNewId, [&](long long id) { return products.value(id).base; });

    QList<Ledger> out;
    qsizetype r = 0;
    for (const long long id : order) {
        while (r < raw.size() && raw.at(r).prdId < id)
            ++r;
        qsizetype end = r;
        while (end < raw.size() && raw.at(end).prdId == id)
            ++end;
        const Product& pr = products[id];
        const double opQty = openings.value(id);
        if (!one && opQty == 0 && end == r)
            continue;
        Ledger led;
        led.prdId = id;
        led.prdName = pr.name;
        led.unitId = pr.unitId;
        led.opQty = opQty;
        led.subGroup = pr.subGroup;
        led.mainGroup = pr.mainGroup;
        led.unitName = unitNames.value(pr.unitId != 0 ? pr.unitId : pr.base);
        const int u = pr.unitId;
        // One product reads its own conversions; many read every product's once.
        StockQuery::Converter conv = one ? StockQuery::Converter(&mst, st.gintNewId, id) : conversions.converter(id);
        if (opQty != 0) {
            const FirstOpening first = firsts.value(id);
            Line open;
            open.docDate = c.frDate;
            open.docType = QStringLiteral("OPST");
            open.partyName = QStringLiteral("Opening Stock");
            open.opQty = opQty;
            open.clStk = opQty;
            open.rctQty = 0.0;
            open.isuQty = 0.0;
            open.rate = rateOf(rates.value(id), u, conv);
            open.docId = first.docId;
            open.docUnitId = first.unitId;
            led.lines.append(open);
        }
        double bal = opQty;
        for (qsizetype i = r; i < end; ++i) {
            const Raw& rw = raw.at(i);
            Line l;
            l.docDate = rw.date;
            l.docNo = rw.docNo;
            l.docType = FurModTemp::GetDocType(rw.docId);
            const QString code = l.docType.trimmed().toUpper();
            l.partyName = code == QLatin1String("EXSTK")   ? QStringLiteral("Excess of Stock")
                          : code == QLatin1String("SHSTK") ? QStringLiteral("Shortage of Stock")
                                                           : names.value(rw.partyId);
            l.opQty = opQty;
            const double qty = u == 0 ? rw.basQty : conv.convert(rw.unitId, u, rw.qty);
            if (inward.contains(rw.docId)) {
                bal += qty;
                l.clStk = bal;
                l.rctQty = qty;
                l.isuQty = 0.0;
            } else if (outward.contains(rw.docId)) {
                bal -= qty;
                l.clStk = bal;
                l.rctQty = 0.0;
                l.isuQty = qty;
            }
            l.rate = u == 0 ? rw.basRate : LibStk01::ConvertRate(conv, rw.unitId, u, 1, rw.rate, 0);
            l.trnId = rw.sf1Id;
            l.docId = rw.docId;
            l.docUnitId = rw.unitId;
            led.lines.append(l);
        }
        r = end;
        out.append(led);
    }
    return out;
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
