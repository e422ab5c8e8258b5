#include "stock/MovingItems.h"

#include "core/FurModTemp.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"

namespace MovingItems {

QString Caption(Kind kind)
{
    switch (kind) {
    case Kind::Fast: return QStringLiteral("Fast Moving Items Report");
    case Kind::Slow: return QStringLiteral("Slow Moving Items Report");
    case Kind::NonMoving: break;
    }
    return QStringLiteral("Non Moving Items Report");
}

QString Heading(const Choice& c)
{
    return Caption(c.kind) + QStringLiteral(" From ") + c.frDate.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" To ") + c.toDate.toString(QStringLiteral("dd/MM/yyyy"));
}

QString SortField(Kind kind)
{
    switch (kind) {
    case Kind::Fast: return QStringLiteral("-{TempTbl1.TotQty}");
    case Kind::Slow: return QStringLiteral("+{TempTbl1.TotQty}");
    case Kind::NonMoving: break;
    }
    return {};
}

namespace {

QList<int> kindsOf(const QString& csv, int gdnId)
{
    QList<int> kinds = StockSql::parseIds(csv);
    if (gdnId <= 0)
        kinds.removeIf([](int id) { return FurModTemp::GetDocType(id) == QLatin1String("TRIn"); });
    return kinds;
}

}  // namespace

QList<int> MovedKinds(const AppState& st, int gdnId)
{
    QList<int> kinds = kindsOf(st.gstrStkInDocIds, gdnId);
    for (int id : kindsOf(st.gstrStkOutDocIds, gdnId))
        if (!kinds.contains(id))
            kinds << id;
    return kinds;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    Connection& cnYear = StockSql::year(st);
    auto moved = [&](const QString& csv) {
        return LibStk01::StockMovements(st, c.frDate, c.toDate, cnYear, st.gintNewId, st.gintOldId,
                                        kindsOf(csv, c.gdnId), c.gdnId, st.gintLocId, c.unitChoice, 0);
    };
    const QHash<long long, double> rec = moved(st.gstrStkInDocIds);
    const QHash<long long, double> iss = moved(st.gstrStkOutDocIds);
    const bool nonMoving = c.kind == Kind::NonMoving;
    const QHash<long long, double> stock = LibStk01::StockPositions(
        st, c.frDate, c.toDate, cnYear, nonMoving ? QStringLiteral("OP") : QStringLiteral("CL"), st.gintNewId,
        st.gintOldId, c.gdnId, st.gintLocId, c.unitChoice, 0);

    const StockValuation::Choice val{.date = c.toDate,
                                     .prdGrpId = c.prdGrpId,
                                     .gdnId = c.gdnId,
                                     .unitChoice = c.unitChoice,
                                     .basis = c.basis,
                                     .lineOf147 = false};
    QList<Row> out;
    for (const StockValuation::Row& v : StockValuation::Build(st, val, stock)) {
        const double r = rec.value(v.prdId);
        const double i = iss.value(v.prdId);
        if (nonMoving && (r != 0 || i != 0))
            continue;
        out.append({v.prdGrpId, v.prdId, v.balQty, v.rate, r + i});
    }
    return out;
}

}  // namespace MovingItems
