/*
 * Works out a sales line again after its unit or tax type was chosen, and computes the line's
 * profit. A unit change starts from the rate and MRP kept per first unit, then goes on to the
 * amount, discounts, actual rate, first tax and total, each step reading figures the earlier ones
 * stored. The bill's own totals are not touched here. Functions change the line passed in and keep
 * no state.
 */
#include "sales/LineUnits.h"

#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "stock/mdlPhrmTmp.h"

using namespace SalesDoc;

namespace LineUnits {
namespace {

double num(const QVariant& cell) { return LibFun01::Val(cell); }
double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }

// Column 34 from the actual rate, the discounts and the first tax.
void lineTotal(SalesLine& l, const Options& o)
{
    l.totAmount = BillTotals::LineTotal(l, l.actualRate.value_or(0), l.taxVal.value_or(0), o.taxPos, o.taxOnWhat);
}

double firstTaxOnRate(const SalesLine& l)
{
    // Both discounts come off before the tax: 10 at 50 with discounts of 25 and 0 give a base of
    // 475. The tax code is passed as 0 because the actual rate has already been through
    // CalRateExTax with it.
    const double base = l.qty.value_or(0) * l.actualRate.value_or(0) - (l.discVal.value_or(0) + l.disc2Val.value_or(0));
    return money(mdlPhrmTmp::CalTaxAmt(base, l.taxRate.value_or(0), 0, 0));
}
double firstTaxOnMrp(const SalesLine& l)
{
    return money(mdlPhrmTmp::CalTaxAmt(l.qty.value_or(0) * l.mrp.value_or(0), l.taxRate.value_or(0), 0,
                                       int(l.taxCode.value_or(0))));
}

}  // namespace

void ChooseUnit(SalesLine& l, const Item& unit, const Options& o, const ConvertRate& convert)
{
    l.unit = unit.name;
    l.unitId = unit.id;
    const long long prdId = l.prdId();
    const int first = int(l.baseUnitId.value_or(0));
    // Converting from the stored base rate, not from the rate on show, keeps rounding from
    // building up when the unit is changed back and forth. A rate typed by hand is replaced.
    l.rate = money(convert(prdId, first, int(unit.id), l.basRate.value_or(0), o.decRate), o.decRate);
    l.mrp = money(convert(prdId, first, int(unit.id), l.mrpPerBase.value_or(0), 2), o.decRate);
    const double qty = l.qty.value_or(0);
    l.amount = money(qty * l.rate.value_or(0));
    l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    if (o.docKind == KindRetail && l.taxRate.value_or(0) > 0 && qty > 0) {
        const double rate = l.rate.value_or(0);
        const double d1 = l.discVal.value_or(0);
        // The second discount is a percentage of what the first one leaves. With 10 at 50, a first
        // discount of 25 and a percentage of 10, it is 10% of 475, so 47.50. Without a percentage
        // the old second discount stays.
        if (const auto pct = BillTotals::TaxContentPct(rate, d1, qty, l.taxRate.value_or(0))) {
            l.disc2Rate = money(*pct, 3);
            l.disc2Val = money(l.disc2Rate.value_or(0) * (rate * qty - d1) / 100);
        }
    }
    const int taxId = int(l.taxCode.value_or(0));
    if (o.taxOnWhat == 2 && o.taxPos == 1) {
        // The footer carries the tax here, so it is the footer's rate that is taken out, and the
        // line's own tax is set to 0 so that it does not count twice.
        l.actualRate =
            money(mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), qty, o.footerTaxRate, 0, o.footerTaxType), o.decRate);
        l.taxRate = 0.0;
        l.taxVal = 0.0;
    } else if (o.taxOnWhat == 2) {
        l.actualRate =
            money(mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), qty, l.taxRate.value_or(0), 0, taxId), o.decRate);
        l.taxVal = firstTaxOnRate(l);
    } else {
        l.actualRate = money(l.rate.value_or(0), o.decRate);
        if (o.taxPos == 1) {
            l.taxRate = 0.0;
            l.taxVal = 0.0;
        } else {
            l.taxVal = firstTaxOnMrp(l);
        }
    }
    lineTotal(l, o);
}

void ClearUnit(SalesLine& l)
{
    l.unit = QString();
    l.unitId = std::nullopt;
}

void ChooseTaxType(SalesLine& l, const Item& type, const Options& o)
{
    l.taxType = LineTaxKind::Of(type.name);
    l.taxCode = type.id;
    const double qty = l.qty.value_or(0);
    if (o.taxOnWhat == 2) {
        l.actualRate = money(mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), qty, l.taxRate.value_or(0), 0, int(type.id)));
        l.taxVal = firstTaxOnRate(l);
    } else {
        l.actualRate = money(l.rate.value_or(0));
        l.taxVal = firstTaxOnMrp(l);
    }
    // The amount follows the actual rate, so it has to wait until the new tax type has set that
    // rate.
    l.amount = money(qty * l.actualRate.value_or(0));
    lineTotal(l, o);
}

void ClearTaxType(SalesLine& l)
{
    l.taxType = LineTaxKind();
    l.taxCode.reset();
}

double CalLineProfit(const ConvertRate& convert, long long prdId, double purRate, double rate, double qty, int unitId,
                     int decRate)
{
    // The purchase rate is converted from unit 0 into the line's unit. With no converter it is
    // only rounded. A rate of 50, a cost of 42 and a quantity of 10 give 80.
    const double p = convert ? convert(prdId, 0, unitId, purRate, decRate) : money(purRate, decRate);
    return (rate - p) * qty;
}

void StoreLineProfit(SalesLine& l, const ConvertRate& convert, int decRate)
{
    l.profit = money(CalLineProfit(convert, l.prdId(), l.purRate.value_or(0), l.rate.value_or(0), l.qty.value_or(0),
                                   int(l.unitId.value_or(0)), decRate));
}

}  // namespace LineUnits
