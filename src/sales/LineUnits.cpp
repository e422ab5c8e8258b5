#include "sales/LineUnits.h"

#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "stock/mdlPhrmTmp.h"

using namespace SalesDoc;

namespace LineUnits {
namespace {

double num(const SalesLine& l, int col) { return LibFun01::Val(l.cell[col]); }
double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }
void set(SalesLine& l, int col, double v) { l.cell[col] = v; }

// Column 34 from the actual rate, the discounts and the first tax.
void lineTotal(SalesLine& l, const Options& o)
{
    l.cell[ColTotAmount] = BillTotals::LineTotal(l, num(l, ColActualRate), num(l, ColTaxVal), o.taxPos, o.taxOnWhat);
}

double firstTaxOnRate(const SalesLine& l)
{
    const double base = num(l, ColQty) * num(l, ColActualRate) - (num(l, ColDiscVal) + num(l, ColDisc2Val));
    return money(mdlPhrmTmp::CalTaxAmt(base, num(l, ColTaxRate), 0, 0));
}
double firstTaxOnMrp(const SalesLine& l)
{
    return money(mdlPhrmTmp::CalTaxAmt(num(l, ColQty) * num(l, ColMrp), num(l, ColTaxRate), 0, int(num(l, ColTaxId))));
}

}  // namespace

void ChooseUnit(SalesLine& l, const Item& unit, const Options& o, const ConvertRate& convert)
{
    l.cell[ColUnit] = unit.name;
    l.cell[ColUnitId] = unit.id;
    const long long prdId = l.prdId();
    const int first = int(num(l, ColBasUnitId));
    set(l, ColRate, money(convert(prdId, first, int(unit.id), num(l, ColBasRate), o.decRate), o.decRate));
    set(l, ColMrp, money(convert(prdId, first, int(unit.id), num(l, ColMrpBas), 2), o.decRate));
    const double qty = num(l, ColQty);
    set(l, ColAmount, money(qty * num(l, ColRate)));
    set(l, ColDiscVal, money(num(l, ColAmount) * num(l, ColDiscRate) / 100));
    if (o.docKind == KindRetail && num(l, ColTaxRate) > 0 && qty > 0) {
        const double rate = num(l, ColRate);
        const double d1 = num(l, ColDiscVal);
        if (const auto pct = BillTotals::TaxContentPct(rate, d1, qty, num(l, ColTaxRate))) {
            set(l, ColDisc2Rate, money(*pct, 3));
            set(l, ColDisc2Val, money(num(l, ColDisc2Rate) * (rate * qty - d1) / 100));
        }
    }
    const int taxId = int(num(l, ColTaxId));
    if (o.taxOnWhat == 2 && o.taxPos == 1) {
        set(l, ColActualRate,
            money(mdlPhrmTmp::CalRateExTax(num(l, ColRate), qty, o.footerTaxRate, 0, o.footerTaxType), o.decRate));
        set(l, ColTaxRate, 0.0);
        set(l, ColTaxVal, 0.0);
    } else if (o.taxOnWhat == 2) {
        set(l, ColActualRate,
            money(mdlPhrmTmp::CalRateExTax(num(l, ColRate), qty, num(l, ColTaxRate), 0, taxId), o.decRate));
        set(l, ColTaxVal, firstTaxOnRate(l));
    } else {
        set(l, ColActualRate, money(num(l, ColRate), o.decRate));
        if (o.taxPos == 1) {
            set(l, ColTaxRate, 0.0);
            set(l, ColTaxVal, 0.0);
        } else {
            set(l, ColTaxVal, firstTaxOnMrp(l));
        }
    }
    lineTotal(l, o);
}

void ClearUnit(SalesLine& l)
{
    l.cell[ColUnit] = QString();
    l.cell[ColUnitId] = QVariant();
}

void ChooseTaxType(SalesLine& l, const Item& type, const Options& o)
{
    l.cell[ColTaxType] = type.name;
    l.cell[ColTaxId] = type.id;
    const double qty = num(l, ColQty);
    if (o.taxOnWhat == 2) {
        set(l, ColActualRate,
            money(mdlPhrmTmp::CalRateExTax(num(l, ColRate), qty, num(l, ColTaxRate), 0, int(type.id))));
        set(l, ColTaxVal, firstTaxOnRate(l));
    } else {
        set(l, ColActualRate, money(num(l, ColRate)));
        set(l, ColTaxVal, firstTaxOnMrp(l));
    }
    set(l, ColAmount, money(qty * num(l, ColActualRate)));
    lineTotal(l, o);
}

void ClearTaxType(SalesLine& l)
{
    l.cell[ColTaxType] = QString();
    l.cell[ColTaxId] = QVariant();
}

double CalLineProfit(const ConvertRate& convert, long long prdId, double purRate, double rate, double qty, int unitId,
                     int decRate)
{
    const double p = convert ? convert(prdId, 0, unitId, purRate, decRate) : money(purRate, decRate);
    return (rate - p) * qty;
}

void StoreLineProfit(SalesLine& l, const ConvertRate& convert, int decRate)
{
    set(l, ColProfit,
        money(CalLineProfit(convert, l.prdId(), num(l, ColPurRate), num(l, ColRate), num(l, ColQty),
                            int(num(l, ColUnitId)), decRate)));
}

}  // namespace LineUnits
