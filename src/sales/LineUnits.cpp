#include "sales/LineUnits.h"

#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "stock/mdlPhrmTmp.h"

using namespace SalesDoc;

namespace LineUnits {
namespace {

double num(const QVariant& cell) { return LibFun01::Val(cell); }
double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }
void set(QVariant& cell, double v) { cell = v; }

// Column 34 from the actual rate, the discounts and the first tax.
void lineTotal(SalesLine& l, const Options& o)
{
    l.totAmount = BillTotals::LineTotal(l, num(l.actualRate), num(l.taxVal), o.taxPos, o.taxOnWhat);
}

double firstTaxOnRate(const SalesLine& l)
{
    const double base = num(l.qty) * num(l.actualRate) - (num(l.discVal) + num(l.disc2Val));
    return money(mdlPhrmTmp::CalTaxAmt(base, num(l.taxRate), 0, 0));
}
double firstTaxOnMrp(const SalesLine& l)
{
    return money(mdlPhrmTmp::CalTaxAmt(num(l.qty) * num(l.mrp), num(l.taxRate), 0, int(num(l.taxCode))));
}

}  // namespace

void ChooseUnit(SalesLine& l, const Item& unit, const Options& o, const ConvertRate& convert)
{
    l.unit = unit.name;
    l.unitId = unit.id;
    const long long prdId = l.prdId();
    const int first = int(l.baseUnitId.value_or(0));
    set(l.rate, money(convert(prdId, first, int(unit.id), num(l.basRate), o.decRate), o.decRate));
    set(l.mrp, money(convert(prdId, first, int(unit.id), num(l.mrpPerBase), 2), o.decRate));
    const double qty = num(l.qty);
    set(l.amount, money(qty * num(l.rate)));
    set(l.discVal, money(num(l.amount) * num(l.discRate) / 100));
    if (o.docKind == KindRetail && num(l.taxRate) > 0 && qty > 0) {
        const double rate = num(l.rate);
        const double d1 = num(l.discVal);
        if (const auto pct = BillTotals::TaxContentPct(rate, d1, qty, num(l.taxRate))) {
            set(l.disc2Rate, money(*pct, 3));
            set(l.disc2Val, money(num(l.disc2Rate) * (rate * qty - d1) / 100));
        }
    }
    const int taxId = int(num(l.taxCode));
    if (o.taxOnWhat == 2 && o.taxPos == 1) {
        set(l.actualRate,
            money(mdlPhrmTmp::CalRateExTax(num(l.rate), qty, o.footerTaxRate, 0, o.footerTaxType), o.decRate));
        set(l.taxRate, 0.0);
        set(l.taxVal, 0.0);
    } else if (o.taxOnWhat == 2) {
        set(l.actualRate, money(mdlPhrmTmp::CalRateExTax(num(l.rate), qty, num(l.taxRate), 0, taxId), o.decRate));
        set(l.taxVal, firstTaxOnRate(l));
    } else {
        set(l.actualRate, money(num(l.rate), o.decRate));
        if (o.taxPos == 1) {
            set(l.taxRate, 0.0);
            set(l.taxVal, 0.0);
        } else {
            set(l.taxVal, firstTaxOnMrp(l));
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
    l.taxType = type.name;
    l.taxCode = type.id;
    const double qty = num(l.qty);
    if (o.taxOnWhat == 2) {
        set(l.actualRate, money(mdlPhrmTmp::CalRateExTax(num(l.rate), qty, num(l.taxRate), 0, int(type.id))));
        set(l.taxVal, firstTaxOnRate(l));
    } else {
        set(l.actualRate, money(num(l.rate)));
        set(l.taxVal, firstTaxOnMrp(l));
    }
    set(l.amount, money(qty * num(l.actualRate)));
    lineTotal(l, o);
}

void ClearTaxType(SalesLine& l)
{
    l.taxType = QString();
    l.taxCode = QVariant();
}

double CalLineProfit(const ConvertRate& convert, long long prdId, double purRate, double rate, double qty, int unitId,
                     int decRate)
{
    const double p = convert ? convert(prdId, 0, unitId, purRate, decRate) : money(purRate, decRate);
    return (rate - p) * qty;
}

void StoreLineProfit(SalesLine& l, const ConvertRate& convert, int decRate)
{
    set(l.profit, money(CalLineProfit(convert, l.prdId(), num(l.purRate), num(l.rate), num(l.qty),
                                      int(l.unitId.value_or(0)), decRate)));
}

}  // namespace LineUnits
