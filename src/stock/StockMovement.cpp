#include "stock/StockMovement.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/RunRows.h"
#include "stock/StockSql.h"

#include <QSqlQuery>
#include <algorithm>

using SqlText::Where;

namespace StockMovement {

namespace {

const QString kStep = QStringLiteral("Insert Stock Record ");

// Group names go into the run as text, never Null, so that the run sorts
// alike on both back ends.
QString textOf(const QVariant& v)
{
    const QString s = SqlText::text(v).trimmed();
    return s.isNull() ? QStringLiteral("") : s;
}

struct Product {
    Row row;
    int units[3] = {0, 0, 0};  // PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3
};

QList<Product> products(const AppState& st, const Choice& c)
{
    Where w;
    w.add(QStringLiteral("PrdMst.NewId = ?"), st.gintNewId);
    w.addIn(QStringLiteral("PrdMst.PrdGrpId"), c.subGroups);
    StockSql::addSupplier(w, c.sourceId);
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdName, PrdGrpMst.PrdGrpName, PrdGrpMn.PrdGrpMnName, "
                       "PrdMst.PrdUnit1Id, PrdMst.PrdUnit1Id2, PrdMst.PrdUnit1Id3 FROM PrdMst "
                       "LEFT JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId "
                       "LEFT JOIN PrdGrpMn ON PrdGrpMn.PrdGrpMnId = PrdGrpMst.PrdGrpMnId") +
            w.sql() + QStringLiteral(" ORDER BY PrdMst.PrdName, PrdMst.PrdId"),
        w.params, kStep);
    QList<Product> out;
    while (q.next()) {
        Product p;
        p.row.prdId = q.value(0).toLongLong();
        p.row.prdName = textOf(q.value(1)).toUpper();
        p.row.subGroup = textOf(q.value(2));
        p.row.mainGroup = textOf(q.value(3));
        for (int i = 0; i < 3; ++i)
            p.units[i] = std::max(0, q.value(4 + i).toInt());
        out.append(p);
    }
    return out;
}

QHash<int, QString> unitNames(const AppState& st)
{
    QSqlQuery q = StockSql::masters(st).exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst"), {}, kStep);
    QHash<int, QString> out;
    while (q.next())
        out.insert(q.value(0).toInt(), SqlText::text(q.value(1)));
    return out;
}

QList<int> kindsOf(const AppState& st, const QString& types)
{
    return types.isEmpty() ? QList<int>() : LibStk01::MovementKinds(st, types);
}

}  // namespace

std::pair<QString, QString> TransactionTypes(const QString& inTypes, const QString& outTypes)
{
    if (inTypes.isEmpty() && outTypes.isEmpty())
        return {QStringLiteral("IN"), QStringLiteral("OUT")};
    return {inTypes, outTypes};
}

bool PassesStock(const Choice& c, double closing)
{
    return StockMath::PassesStock(c.stock, c.compare, c.quantity, closing);
}

QList<QPair<long long, QString>> Sources(const AppState& st)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst WHERE ActMst.NewId = ? AND EXISTS "
                       "(SELECT 1 FROM PrdSource WHERE PrdSource.ActId = ActMst.ActId) ORDER BY ActMst.ActName"),
        {st.gintNewId}, QStringLiteral("Populating "));
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

long long SourceByName(const AppState& st, const QString& name)
{
    return StockSql::masters(st)
        .value(QStringLiteral("SELECT ActMst.ActId FROM ActMst WHERE ActMst.NewId = ? AND upper(trim(ActMst.ActName)) "
                              "= ? AND EXISTS (SELECT 1 FROM PrdSource WHERE PrdSource.ActId = ActMst.ActId) "
                              "ORDER BY ActMst.ActId"),
               {st.gintNewId, name.trimmed().toUpper()}, QStringLiteral("Validating "))
        .toLongLong();
}

QList<long long> SourceProducts(const AppState& st, long long sourceId)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT DISTINCT PrdSource.PrdId FROM PrdSource INNER JOIN PrdMst ON PrdMst.PrdId = "
                       "PrdSource.PrdId WHERE PrdMst.NewId = ? AND PrdSource.ActId = ? ORDER BY PrdSource.PrdId"),
        {st.gintNewId, sourceId}, QStringLiteral("Printing "));
    QList<long long> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    if (c.subGroups.isEmpty())
        return {};
    const QList<Product> list = products(st, c);
    if (list.isEmpty())
        return {};
    Connection& year = StockSql::year(st);
    const int newId = st.gintNewId;
    const int oldId = st.gintOldId;
    const int loc = st.gintLocId;
    const int u = c.unitChoice;
    const int g = c.gdnId;

    // Every quantity from one pass over the journal.
    LibStk01::Figures figures(st, year, c.frDate, c.toDate, newId, oldId, loc, u, c.mode);
    const int clAt = figures.position(QStringLiteral("CL"), c.diagnostic ? 0 : g);
    const int opAt = figures.position(QStringLiteral("OP"), c.diagnostic ? c.mainGdnId : g);
    const int rctAt = figures.movements(kindsOf(st, c.inTypes), c.diagnostic ? c.mainGdnId : g);
    const int isuAt = figures.movements(kindsOf(st, c.outTypes), c.diagnostic ? c.labGdnId : g);
    const int salAt = c.salesQty ? figures.movements(kindsOf(st, QStringLiteral("'SALE'")), g) : -1;
    const QHash<long long, double> closing = figures.answer(clAt);
    const QHash<long long, double> opening = figures.answer(opAt);
    const QHash<long long, double> receipts = figures.answer(rctAt);
    const QHash<long long, double> issues = figures.answer(isuAt);

    StockValuation::Choice rateOf{.date = c.toDate,
                                  .prdGrpId = 0,
                                  .gdnId = g,
                                  .unitChoice = u,
                                  .basis = c.basis,
                                  .retailSales = true,
                                  .lineOf147 = false};
    QHash<long long, double> rates;
    if (c.withRate)
        rates = StockValuation::Rates(st, rateOf);
    QHash<long long, double> salQty;
    QHash<long long, double> salRate;
    if (c.salesQty) {
        salQty = figures.answer(salAt);
        rateOf.basis = StockValuation::Basis::LastSales;
        salRate = c.withRate && c.basis == rateOf.basis ? rates : StockValuation::Rates(st, rateOf);
    }

    const QHash<int, QString> names = unitNames(st);
    QList<Row> out;
    for (const Product& p : list) {
        Row r = p.row;
        r.clStk = closing.value(r.prdId);
        if (!PassesStock(c, r.clStk))
            continue;
        r.rctQty = receipts.value(r.prdId);
        r.isuQty = issues.value(r.prdId);
        const double moved = r.rctQty + r.isuQty;
        if ((c.moves == MoveFilter::Moved && moved <= 0) || (c.moves == MoveFilter::NonMoving && moved > 0))
            continue;
        r.opQty = opening.value(r.prdId);
        r.rate = rates.value(r.prdId);
        r.salQty = salQty.value(r.prdId);
        r.salRate = salRate.value(r.prdId);
        // The unit the quantities are in: a product without the chosen unit
        // is counted in its base unit, and says so.
        const int unit = u >= 1 && u <= 2 ? p.units[u] : 0;
        r.unit = names.value(unit > 0 ? unit : p.units[0]);
        out.append(r);
    }
    return out;
}

double Value(double clStk, double rate) { return clStk > 0 ? clStk * rate : 0; }

double Value(const Row& r) { return Value(r.clStk, r.rate); }

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{
        QStringLiteral("StkMnt"), QStringLiteral("StkId"), QString(),
        ReportRun::Names({"PrdId", "PrdName", "PrdSubGrp", "PrdMnGrp", "Unit", "OpQty", "RctQty", "IsuQty", "ClStk",
                          "SalQty", "SalRate", "Rate", "StkVal", "SalVal"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList({r.prdId, r.prdName, r.subGroup, r.mainGroup, r.unit, r.opQty, r.rctQty, r.isuQty, r.clStk,
                             r.salQty, r.salRate, r.rate, LibFun01::RoundAmount(Value(r), 2),
                             LibFun01::RoundAmount(r.salQty * r.salRate, 2)});
    });
}

QList<Row> ReadRun(Connection& datWk, long long runId)
{
    QSqlQuery q = datWk.exec(QStringLiteral("SELECT PrdId, PrdName, PrdSubGrp, PrdMnGrp, Unit, OpQty, RctQty, IsuQty, "
                                            "ClStk, SalQty, SalRate, Rate FROM StkMnt WHERE StkId = ? "
                                            "ORDER BY PrdMnGrp, PrdSubGrp, PrdName, PrdId"),
                             {runId}, QStringLiteral("Printing "));
    QList<Row> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2)),
                    SqlText::text(q.value(3)), SqlText::text(q.value(4)), StockSql::num(q.value(5)),
                    StockSql::num(q.value(6)), StockSql::num(q.value(7)), StockSql::num(q.value(8)),
                    StockSql::num(q.value(9)), StockSql::num(q.value(10)), StockSql::num(q.value(11))});
    return out;
}

}  // namespace StockMovement
