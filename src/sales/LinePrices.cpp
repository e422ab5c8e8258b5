/*
 * Looks up the MRP, rate, discount, purchase rate and tax of a bill line being filled and writes
 * them into that line. FillPrices runs the steps in an order they depend on: the MRP comes first
 * because a retail bill copies it into the rate, and the tax comes last because a tax type can
 * wipe the discount just picked up. The rate system string in the context decides which source the
 * MRP and rate steps ask, and "C" also moves the tax look-up to the account group. Nothing is kept
 * between calls; the tax type of the previous fill comes in as an argument.
 */
#include "sales/LinePrices.h"

#include "core/LibFun01.h"
#include "masters/GstStates.h"
#include "sales/BatchLineRules.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <optional>

using namespace SalesDoc;
using BatchLines::Num;

namespace LinePrices {

namespace {

const QString kStep = QStringLiteral("Prices of the line");
const QString kPurKinds = QStringLiteral("92,94,96,99,101,117,119");

// Passing 0 decimals keeps two decimals; it does not round to whole numbers.
double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }

struct Line {
    long long prdId;
    int unitId;
    bool noCtrl;  // the product keeps no batches
};
Line lineOf(const SalesLine& l) { return {l.prdId(), int(l.unitId.value_or(0)), l.batchControl == false}; }

// A column of the latest general rate row of the product whose `positive`
// column is above 0 (with a unit: of the product's own rows in that unit);
// invalid when none.
QVariant generalRow(AppState& st, long long prdId, const QDate& date, const QString& column, const QString& positive,
                    std::optional<int> unitId = std::nullopt)
{
    // Column names cannot be bound as parameters, so they are put into the text; callers pass
    // names written out in this file. The values are bound.
    QString sql = QStringLiteral("SELECT %1 FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateType = '1' "
                                 "AND RateDate < ? AND %2 > 0")
                      .arg(column, positive);
    // The date test is "before the day after", so a row dated on the bill date still counts
    // whatever its time of day: a bill of 10 May takes rows up to the end of 10 May.
    QVariantList params{st.gintNewId, prdId, StockSql::dayAfter(date)};
    if (unitId) {
        sql += QStringLiteral(" AND UnitId = ? AND DefType = '1'");
        params << *unitId;
    }
    // Two rows of the same date are decided by the higher id, the one entered later.
    sql += QStringLiteral(" ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1");
    return StockSql::masters(st).value(sql, params, kStep);
}

// A column of the latest account-group row of the party's group and the
// product (with TaxRate above 0 when asked); invalid when none.
QVariant groupRow(AppState& st, const Context& c, long long prdId, const QString& column, bool taxRatePositive)
{
    Connection& cn = StockSql::masters(st);
    const QVariant grp = cn.value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {c.partyId}, kStep);
    // A party without an account group has no group row to look for, so callers get the same
    // invalid value as for a missing definition.
    if (!grp.isValid() || grp.isNull())
        return {};
    return cn.value(QStringLiteral("SELECT %1 FROM ActGrpDisc WHERE NewId = ? AND PrdId = ? AND ActGrpId = ? "
                                   "AND AGDDate < ?%2 ORDER BY AGDDate DESC, AGDId DESC LIMIT 1")
                        .arg(column, taxRatePositive ? QStringLiteral(" AND TaxRate > 0") : QString()),
                    {st.gintNewId, prdId, grp, StockSql::dayAfter(c.billDate)}, kStep);
}

double grpRate(AppState& st, const Context& c, long long prdId, int kind)
{
    return mdlRptFun::GetGrpSalRate(c.partyId, prdId, c.billDate, st.gintNewId, StockSql::masters(st), kind);
}

// kind 1 gives the last rate, kind 2 the last MRP.
double lastRate(AppState& st, const Context& c, const Line& l, int kind)
{
    return mdlPhrmTmp::GetPrtyLstRate(StockSql::system(st), StockSql::masters(st), StockSql::year(st), st.gintNewId,
                                      st.gintOldId, c.billDate, l.prdId, QStringLiteral("92"), c.partyId, c.gdnId,
                                      c.locId, l.unitId, kind);
}

double mrpFromPurchase(AppState& st, const Context& c, const Line& l)
{
    return mdlPhrmTmp::GetMRPfrPur(StockSql::system(st), StockSql::masters(st), StockSql::year(st), st.gintNewId,
                                   st.gintOldId, c.billDate, l.prdId, c.partyId, c.gdnId, c.locId, l.unitId);
}

// The account-group column of a party type's rate.
int groupKindOf(int partyType)
{
    // Party types and column kinds are numbered differently: a party of type 1 gets kind 3, and a
    // type outside 1 to 3 falls to the MRP column.
    switch (partyType) {
    case 1: return 3;   // PurRate
    case 2: return 1;   // StkRate
    case 3: return 2;   // RetailRate
    default: return 6;  // MRPRate
    }
}

// The rate of a rate system; nothing for "D" and any other.
std::optional<double> rateBy(AppState& st, const Context& c, const Line& l, const QString& sys)
{
    // An empty result is not the same as 0: FillRate leaves the line's rate alone when nothing
    // comes back, but stores a 0 that a look-up returned.
    if (sys == QLatin1String("9"))
        return mdlRptFun::GetGenSalRate(l.prdId, c.billDate, st.gintNewId, StockSql::masters(st), l.unitId,
                                        c.partyType);
    if (sys == QLatin1String("A"))
        return mdlRptFun::GetPrtySalRate(c.partyId, l.prdId, c.billDate, st.gintNewId, StockSql::masters(st));
    if (sys == QLatin1String("C"))
        return grpRate(st, c, l.prdId, groupKindOf(c.partyType));
    if (sys == QLatin1String("0"))
        return lastRate(st, c, l, 1);
    return std::nullopt;
}

QString noCtrlRateSys(const QString& noCtrlOffRate)
{
    // The setting has its own numbering, turned here into a rate system: "2" becomes "9", for
    // example. Other text gives an empty system, for which rateBy returns nothing, so the line
    // keeps its rate.
    const QString k = noCtrlOffRate.trimmed();
    if (k == QLatin1String("1"))
        return QStringLiteral("0");
    if (k == QLatin1String("2"))
        return QStringLiteral("9");
    if (k == QLatin1String("3"))
        return QStringLiteral("A");
    if (k == QLatin1String("4"))
        return QStringLiteral("C");
    return {};
}

void zeroDiscount(SalesLine& line)
{
    line.discRate = 0;
    line.discVal = 0;
}

}  // namespace

void FillMrp(AppState& st, const Context& c, SalesLine& line)
{
    const Line l = lineOf(line);
    // Systems "9" and "A" define rates but take the MRP from the last rates of the party. A system
    // without a branch here, such as "D", keeps the MRP already in the line, and the fallbacks
    // below then judge that one.
    if (c.rateSys == QLatin1String("9") || c.rateSys == QLatin1String("A"))
        line.mrp = money(lastRate(st, c, l, 2));
    else if (c.rateSys == QLatin1String("0"))
        line.mrp = money(mrpFromPurchase(st, c, l));
    else if (c.rateSys == QLatin1String("C"))
        line.mrp = money(grpRate(st, c, l.prdId, 6));
    if (c.docKind == KindRetail && line.mrp.value_or(0) <= 0)
        line.mrp = money(mrpFromPurchase(st, c, l));
    if (line.mrp.value_or(0) <= 0) {
        // The last resort is the opening stock's third rate, tried for bills of every kind when
        // the steps above left no MRP above 0.
        const QVariant rate3 =
            StockSql::year(st).value(QStringLiteral("SELECT Rate3 FROM OpStk WHERE PrdId = ? AND NewId = ? LIMIT 1"),
                                     {l.prdId, st.gintNewId}, kStep);
        TradeLines::FromCell(line.mrp, rate3);
    }
    // LineUnits::ChooseUnit converts from this copy, so it has to be taken after the last fallback
    // has settled the MRP.
    line.mrpPerBase = line.mrp;
}

void FillRate(AppState& st, const Context& c, SalesLine& line)
{
    const Line l = lineOf(line);
    if (c.docKind == KindRetail) {
        line.rate = line.mrp;
    } else {
        // The separate setting for products without batches counts only when the product was
        // picked by name; the by-code fill uses the company's rate system for them too.
        const QString sys = c.byName && l.noCtrl ? noCtrlRateSys(c.noCtrlOffRate) : c.rateSys;
        if (const auto r = rateBy(st, c, l, sys))
            line.rate = money(*r);
    }
    // Later unit changes start from this rate, so it is stored for retail and for a rate that no
    // look-up changed as well.
    line.basRate = line.rate;
}

void RateAfterBatch(AppState& st, const Context& c, SalesLine& line, int decimals)
{
    if (c.docKind == KindRetail)
        return;
    const Line l = lineOf(line);
    // The dereference relies on rateBy returning a value for "9" and "A"; a system added to this
    // condition needs its own branch there. Systems not named here keep the rate the line has
    // after the batch pop-up.
    if (c.rateSys == QLatin1String("9") || c.rateSys == QLatin1String("A"))
        line.rate = money(*rateBy(st, c, l, c.rateSys), decimals);
    else if (c.rateSys == QLatin1String("C"))
        line.rate = money(grpRate(st, c, l.prdId, 1), decimals);
}

void FillDiscount(AppState& st, const Context& c, SalesLine& line)
{
    // A pick-up setting other than 1 or 3 stores 0, which clears a percentage left in the line by
    // an earlier product.
    double disc = 0;
    if (c.discPickUp == 1)
        disc = StockSql::num(
            generalRow(st, line.prdId(), c.billDate, QStringLiteral("DiscRate"), QStringLiteral("DiscRate")));
    else if (c.discPickUp == 3)
        disc = grpRate(st, c, line.prdId(), 4);
    line.discRate = disc;
}

void FillTax(AppState& st, const Context& c, SalesLine& line, int previousTaxId)
{
    // With the tax in the footer the line's tax type and GST rates are left untouched; the
    // footer's tax type can still remove the discount.
    if (c.taxPos == 1) {
        if (c.footerTaxId == 6)
            zeroDiscount(line);
        return;
    }
    const Line l = lineOf(line);
    const bool byGroup = c.rateSys == QLatin1String("C");
    auto itemOf = [](long long id) -> const Item* {
        for (const Item& it : TaxTypes())
            if (it.id == id)
                return &it;
        return nullptr;
    };
    if (l.noCtrl) {
        // A retail bill reads the general rates even under system "C". The row is chosen by its
        // tax rate being above 0, while the value read from it is the tax type.
        const QVariant found =
            c.docKind == KindRetail || !byGroup
                ? generalRow(st, l.prdId, c.billDate, QStringLiteral("TaxType"), QStringLiteral("TaxRate"))
                : groupRow(st, c, l.prdId, QStringLiteral("TaxType"), true);
        const Item* it = itemOf((long long)StockSql::num(found));
        line.taxType = LineTaxKind::Of(it ? it->name : QString());
        line.taxCode = it ? int(it->id) : 0;
    } else {
        // The previous fill's tax type survives only under system "C" when the group has no row
        // for the product; in the other case the latest tax replaces it.
        int type = previousTaxId;
        if (!byGroup) {
            type = int(LibFun01::GetLatestTax(StockSql::year(st), l.prdId, {92, c.docKind, 99}, st.gintNewId,
                                              st.gintOldId, 1, false)
                           .type);
        } else {
            const QVariant found = groupRow(st, c, l.prdId, QStringLiteral("TaxType"), false);
            if (found.isValid())
                type = int(StockSql::num(found));
        }
        // The code is stored even when it is not in the list of tax types; the type shown in the
        // line then stays as it was.
        line.taxCode = type;
        if (const Item* it = type > 0 ? itemOf(type) : nullptr)
            line.taxType = LineTaxKind::Of(it->name);
    }
    const std::pair<int, const char*> rates[] = {
        {ColTaxRate, "TaxRate"}, {ColSgstRate, "SGSTRate"}, {ColIgstRate, "IGSTRate"}, {ColCessRate, "CESSRate"}};
    for (auto [col, name] : rates) {
        // Each rate has its own query, so the four can come from rows of different dates. A rate
        // without a row above 0 empties its cell, so no rate of a former product remains.
        const QVariant v =
            generalRow(st, l.prdId, c.billDate, QString::fromLatin1(name), QString::fromLatin1(name), l.unitId);
        SetCell(line, col, v.isValid() ? v : QVariant());
    }
    const bool interstate = GstStates::Interstate(GstStates::Number(st.gstrGSTStateCode),
                                                  GstStates::AccountState(StockSql::masters(st), c.partyId));
    // This must follow the loop, which would otherwise write back the rates that do not apply to
    // the supply, within the state or between states.
    GstStates::KeepSupplyTaxes(interstate, line.taxRate, line.sgstRate, line.igstRate);
    if (int(line.taxCode.value_or(0)) == 6)
        zeroDiscount(line);
}

Context ContextOf(const SalesDoc::Settings& s, int docKind)
{
    // The members not named keep their defaults until the caller sets them, among them the bill
    // date, which the dated look-ups need.
    return {.docKind = docKind,
            .rateSys = s.strRateSys,
            .noCtrlOffRate = s.strNoCtrlRate,
            .discPickUp = s.intDiscPickUp,
            .taxPos = s.iTaxPos,
            .decRate = s.intDecRate};
}

void FillPrices(AppState& st, const Context& c, SalesLine& line, int previousTaxId)
{
    FillMrp(st, c, line);
    FillRate(st, c, line);
    FillDiscount(st, c, line);
    line.purRate =
        money(mdlRptFun::PrdCurRateNo(st, StockSql::year(st), st.gintNewId, st.gintOldId, c.billDate, line.prdId(),
                                      kPurKinds, QStringLiteral("Tns"), QStringLiteral("Pur"), c.gdnId, c.locId, 0));
    FillTax(st, c, line, previousTaxId);
}

}  // namespace LinePrices
