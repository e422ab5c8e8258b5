/*
 * Fills an opening-stock line from the master tables once a product is chosen. FillProduct runs in
 * a fixed order: product and unit, then rate and quantity, then tax percentages, and last the
 * amounts worked out from them. PickTax reads the percentages from the party-wise rate table, and
 * PurchaseRate can also be asked for alone when the unit or godown matters. IsDuplicate and Units
 * only read and leave the line untouched.
 */
#include "inventory/OpStkLineFill.h"

#include "core/LibFun01.h"
#include "core/Options.h"
#include "stock/mdlRptFun.h"

#include <QSqlQuery>

namespace OpStkLineFill {

using OpStkLines::Line;

namespace {
const QString kStep = QStringLiteral("Validating");

// Newest rate row on or before the date whose value in this column is above zero. The column name
// is pasted into the SQL because a name cannot be bound, so callers must pass fixed column names,
// not input. As each percentage is searched separately, the four can come from rows of different
// dates.
QVariant taxOf(AppState& st, long long prdId, const QDate& date, const QString& column)
{
    return st.gcnMst->value(QStringLiteral("Select %1 from PrtyWRate where NewId = ? And PrdId = ? And RateType = '1' "
                                           "And RateDate <= ? And %1 > 0 order by RateDate desc")
                                .arg(column),
                            {st.gintNewId, prdId, st.gcnMst->bindable(date)}, QStringLiteral("(Pick Tax)"));
}

// No matching row and a stored NULL both count as 0.
double num(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }
}  // namespace

double PurchaseRate(AppState& st, long long prdId, long long unitId, long long gdnId)
{
    return LibFun01::RoundAmount(mdlRptFun::GetPrdRate(*st.gcnMst, QDate::currentDate(), prdId, int(unitId), 0,
                                                       int(gdnId), mdlRptFun::PurchaseRate, st.gintNewId, 0),
                                 2);
}

void PickTax(AppState& st, Line& l, const QDate& date)
{
    const auto pick = [&](const QDate& d) {
        l.taxRate = num(taxOf(st, l.prdId, d, QStringLiteral("TaxRate")));
        l.sgstRate = num(taxOf(st, l.prdId, d, QStringLiteral("SGSTRate")));
        l.igstRate = num(taxOf(st, l.prdId, d, QStringLiteral("IGSTRate")));
        l.cessRate = num(taxOf(st, l.prdId, d, QStringLiteral("CESSRate")));
    };
    pick(date);
    // The basic tax rate alone decides the second pass, which overwrites all four percentages, so
    // figures of the two dates are not mixed.
    if (l.taxRate <= 0)
        pick(QDate::currentDate());
}

void FillProduct(AppState& st, Line& l, long long prdId, long long gdnId)
{
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select PrdCode, PrdName, PrdUnit1Id from PrdMst where PrdId = ?"),
                                  {prdId}, kStep);
    l.prdId = prdId;
    if (q.next()) {
        l.prdCode = q.value(0).toString();
        l.prdName = q.value(1).toString();
        l.unitId = q.value(2).isNull() ? 0 : q.value(2).toLongLong();
    }
    l.unitName = st.gcnMst->value(QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {l.unitId}, kStep)
                     .toString();
    l.rate = PurchaseRate(st, prdId, l.unitId, gdnId);
    l.qty = 1;
    // Must come before the two steps below, which multiply by these percentages.
    PickTax(st, l, st.gdtFrDate);
    // CalTax works out the GST values but takes taxVal as it finds it, so it is set first. With
    // quantity 1, rate 200, tax 5 and SGST 2.5, taxVal is 10, sgstVal 5 and the value 215.
    l.taxVal = LibFun01::RoundAmount(OpStkLines::TaxOf(l), 2);
    OpStkLines::CalTax(l);
}

bool IsDuplicate(AppState& st, const QList<Line>& lines, int current, long long prdId)
{
    if (!Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId).NoDupOpStk)
        return false;
    // The line being edited is passed over, so choosing its own product again is accepted; entry
    // lines without a product cannot match.
    for (int i = 0; i < lines.size(); ++i)
        if (i != current && lines[i].prdId > 0 && lines[i].prdId == prdId)
            return true;
    return false;
}

QList<std::pair<long long, QString>> Units(AppState& st, long long prdId)
{
    QList<std::pair<long long, QString>> out;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 from PrdMst where "
                                                 "PrdId = ?"),
                                  {prdId}, QStringLiteral("Populating"));
    if (!q.next())
        return out;
    for (int i = 0; i < 3; ++i) {
        // An empty unit slot is skipped, so the list may have fewer than three entries, still in
        // slot order.
        const long long id = q.value(i).isNull() ? 0 : q.value(i).toLongLong();
        if (id != 0)
            out.append({id, st.gcnMst
                                ->value(QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {id},
                                        QStringLiteral("Populating"))
                                .toString()});
    }
    return out;
}

}  // namespace OpStkLineFill
