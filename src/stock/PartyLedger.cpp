#include "stock/PartyLedger.h"

#include "core/SqlText.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <optional>

using SqlText::Where;

namespace PartyLedger {

namespace {
const QString kStep = QStringLiteral("(InsertStockRecord) ");
const QString kGroupTypes = QStringLiteral("ActGrpMst.ActGrpType IN ('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH')");

// The party's lines of the company and year (and location, godown, product).
Where partyLines(const AppState& st, const Choice& c)
{
    Where w;
    w.add(QStringLiteral("SF1.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SF1.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SF1.PartyId = ?"), c.partyId);
    w.addIfPositive(QStringLiteral("SF2.PrdId"), c.prdId);
    w.addIfPositive(QStringLiteral("SF2.PGdnId"), c.gdnId);
    w.addIfPositive(QStringLiteral("SF1.LocId"), st.gintLocId);
    return w;
}

Where periodLines(const AppState& st, const Choice& c)
{
    Where w = partyLines(st, c);
    w.add(QStringLiteral("SF1.DocDate >= ?"), c.frDate);
    w.add(QStringLiteral("SF1.DocDate < ?"), StockSql::dayAfter(c.toDate));
    return w;
}
}  // namespace

QString OpeningText(const AppState& st, const Choice& c, QVariantList& params)
{
    Where w = partyLines(st, c);
    w.add(QStringLiteral("SF1.DocDate < ?"), c.frDate);
    params = w.params;
    return QStringLiteral("SELECT SF2.PrdId, SF2.UnitId, SF1.DocId, sum(coalesce(SF2.BasQty, 0)), "
                          "sum(coalesce(SF2.Qty, 0)) FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = SF1.SF1Id") +
           w.sql() + QStringLiteral(" GROUP BY SF2.PrdId, SF2.UnitId, SF1.DocId");
}

QString LinesText(const AppState& st, const Choice& c, QVariantList& params)
{
    const Where w = periodLines(st, c);
    params = w.params;
    return StockLedger::JournalMovementsText(w);
}

QList<QPair<long long, QString>> Parties(const AppState& st)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst INNER JOIN ActGrpMst ON ActGrpMst.ActGrpId = "
                       "ActMst.ActGrpId WHERE ActMst.NewId = ? AND ") +
            kGroupTypes + QStringLiteral(" ORDER BY ActMst.ActName, ActMst.ActId"),
        {st.gintNewId}, QStringLiteral("(FillCombo) "));
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

namespace {
// The account of the column's value, -1 when its group type is not accepted.
long long partyBy(const AppState& st, const QString& column, const QString& value, const QString& step)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT ActMst.ActId, CASE WHEN ") + kGroupTypes +
            QStringLiteral(" THEN 1 ELSE 0 END FROM ActMst LEFT JOIN ActGrpMst ON ActGrpMst.ActGrpId = "
                           "ActMst.ActGrpId WHERE ActMst.NewId = ? AND upper(trim(ActMst.%1)) = ? ORDER BY 2 DESC, "
                           "ActMst.ActId")
                .arg(column),
        {st.gintNewId, value.trimmed().toUpper()}, step);
    if (!q.next())
        return 0;
    return q.value(1).toInt() == 1 ? q.value(0).toLongLong() : -1;
}
}  // namespace

long long PartyByName(const AppState& st, const QString& name)
{
    return std::max(0LL, partyBy(st, QStringLiteral("ActName"), name, QStringLiteral("(Party Validating) ")));
}

long long PartyByCode(const AppState& st, const QString& code)
{
    return partyBy(st, QStringLiteral("ActUsrCode1"), code, QStringLiteral("(Patry Validating) "));
}

QString PartyCode(const AppState& st, long long actId)
{
    return SqlText::text(StockSql::masters(st).value(QStringLiteral("SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?"),
                                                     {actId}, QStringLiteral("(Party Validating) ")));
}

QString PartyName(const AppState& st, long long actId)
{
    return SqlText::text(StockSql::masters(st).value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"),
                                                     {actId}, QStringLiteral("(Patry Validating) ")));
}

QList<StockLedger::Ledger> Build(const AppState& st, const Choice& c)
{
    QList<StockLedger::Ledger> out;
    if (c.partyId <= 0)
        return out;
    Connection& yr = StockSql::year(st);
    const StockLedger::Directions dir = StockLedger::Directions::of(st);

    // The party-wise opening: the party's inward less outward lines before
    // the start date, by product and unit.
    std::map<long long, std::vector<StockQuery::UnitSums>> opening;
    {
        QVariantList params;
        QSqlQuery q = yr.exec(OpeningText(st, c, params), params, QStringLiteral("(GetPrdStk) "));
        while (q.next()) {
            const int docId = q.value(2).toInt();
            const double sign = dir.inward.contains(docId) ? 1 : dir.outward.contains(docId) ? -1 : 0;
            std::vector<StockQuery::UnitSums>& sums = opening[q.value(0).toLongLong()];
            if (sign == 0)
                continue;
            StockQuery::addTo(sums, q.value(0).toLongLong(), q.value(1).toInt(), sign * StockSql::num(q.value(3)),
                              sign * StockSql::num(q.value(4)));
        }
    }

    std::map<long long, QList<StockLedger::Movement>> lines;
    {
        for (const StockLedger::Movement& m : StockLedger::JournalMovements(st, periodLines(st, c), kStep))
            lines[m.prdId].append(m);
    }
    if (opening.empty() && lines.empty())
        return out;

    QList<long long> ids;
    for (const auto& o : opening)
        ids << o.first;
    for (const auto& l : lines)
        if (!opening.count(l.first))
            ids << l.first;
    QList<StockLedger::Ledger> heads = StockLedger::Heads(st, ids, c.unitChoice);
    std::stable_sort(heads.begin(), heads.end(),
                     [](const StockLedger::Ledger& a, const StockLedger::Ledger& b) { return a.prdName < b.prdName; });

    StockQuery::Conversions conversions(StockSql::masters(st), st.gintNewId);
    QHash<long long, int> units;
    QHash<long long, int> bases;
    for (const StockLedger::Ledger& h : std::as_const(heads)) {
        units.insert(h.prdId, h.unitId);
        bases.insert(h.prdId, h.baseUnit);
    }
    auto converterOf = [&](long long id) { return conversions.converter(id, bases.value(id)); };
    std::optional<QHash<long long, double>> rates;

    for (StockLedger::Ledger led : std::as_const(heads)) {
        const long long id = led.prdId;
        StockQuery::Converter conv = converterOf(id);
        auto o = opening.find(id);
        if (o != opening.end())
            led.opQty = StockQuery::inUnit(o->second, led.unitId, conv, false).total;
        if (led.opQty != 0) {
            if (!rates)
                rates = StockLedger::OpStkRates(st, units, converterOf);
            led.lines.append(StockLedger::OpeningLine(c.frDate, led.opQty, rates->value(id), c.partyName));
        }
        auto l = lines.find(id);
        if (l != lines.end())
            led.lines +=
                StockLedger::Running(l->second, led.opQty, led.unitId, dir, conv,
                                     [&](const StockLedger::Movement&, const QString&) { return c.partyName; });
        if (!led.lines.isEmpty())
            out.append(led);
    }
    return out;
}

QList<QVariantList> Rows(const QList<StockLedger::Ledger>& ledgers)
{
    QList<QVariantList> rows;
    for (const StockLedger::Ledger& led : ledgers)
        rows += StockLedger::Rows(led);
    return rows;
}

}  // namespace PartyLedger
