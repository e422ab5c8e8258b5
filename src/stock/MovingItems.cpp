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
    // The receipts, issues and stock from one pass over the journal.
    LibStk01::Figures figures(st, StockSql::year(st), c.frDate, c.toDate, st.gintNewId, st.gintOldId, st.gintLocId,
                              c.unitChoice, 0);
    const int recAt = figures.movements(kindsOf(st.gstrStkInDocIds, c.gdnId), c.gdnId);
    const int issAt = figures.movements(kindsOf(st.gstrStkOutDocIds, c.gdnId), c.gdnId);
    const bool nonMoving = c.kind == Kind::NonMoving;
    const int stockAt = figures.position(nonMoving ? QStringLiteral("OP") : QStringLiteral("CL"), c.gdnId);
    const QHash<long long, double> rec = figures.answer(recAt);
    const QHash<long long, double> iss = figures.answer(issAt);
    const QHash<long long, double> stock = figures.answer(stockAt);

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
