#include "sales/SalesFooter.h"

#include "core/LibFun01.h"
#include "stock/mdlPhrmTmp.h"

namespace SalesFooter {
namespace {

double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// A rate worked back from a value; a base of 0 leaves the rate as it was.
void rateOf(double& rate, double value, double base)
{
    if (base != 0)
        rate = money(value * 100 / base);
}

double discountBase(const Bases& b, bool taxInLinesToo)
{
    const bool mrp = b.mrpRate == 1 && (!taxInLinesToo || b.taxPos == 2);
    return mrp ? b.mrpBase : b.total;
}

void addOtherFromRate(Fields& f, const Bases& b)
{
    f.addOtherVal = money((b.total - f.discVal) * f.addOtherRate / 100);
}
void lessOtherFromRate(Fields& f, const Bases& b)
{
    f.lessOtherVal = money((b.total - f.discVal + f.addOtherVal) * f.lessOtherRate / 100);
}
void freeGoodsFromRate(Fields& f, const Bases& b) { f.freeGoodsVal = money(b.totFG * f.freeGoodsRate / 100); }

// The amount the footer tax is taken on, and its type.
double taxBase(const Fields& f, const Bases& b, int& type)
{
    if (b.mrpRate == 2) {
        type = 0;
        return b.total - f.discVal;
    }
    type = b.taxType;
    return b.totMrp;
}
void taxFromRate(Fields& f, const Bases& b)
{
    int type = 0;
    const double base = taxBase(f, b, type);
    f.taxVal = money(mdlPhrmTmp::CalTaxAmt(base, f.taxRate, 0, type));
}

}  // namespace

double CalTotAmt(const LineArgs& a)
{
    double amount = a.rate * a.qty - a.disc;
    // An MRP-based rate of a tax-included line already holds its tax.
    if (a.taxPos == 2 && !(a.mrpRate == 1 && a.taxId == 6))
        amount += a.tax;
    return amount + a.addOnFG;
}

void Derive(Fields& f, int code, const Bases& b)
{
    switch (code) {
    case TaxTypeChanged:
        if (!b.retail)
            f.discVal = money(discountBase(b, true) * f.discRate / 100);
        addOtherFromRate(f, b);
        lessOtherFromRate(f, b);
        freeGoodsFromRate(f, b);
        break;
    case DiscRate:
        f.discVal = money(discountBase(b, false) * f.discRate / 100);
        addOtherFromRate(f, b);
        lessOtherFromRate(f, b);
        break;
    case DiscVal:
        if (b.total > 0) {
            rateOf(f.discRate, f.discVal, discountBase(b, false));
            taxFromRate(f, b);
            addOtherFromRate(f, b);
            lessOtherFromRate(f, b);
        }
        break;
    case TaxRate: taxFromRate(f, b); break;
    case TaxVal:
        if (b.totMrp > 0) {
            int type = 0;
            const double base = taxBase(f, b, type);
            f.taxRate = money(mdlPhrmTmp::CalTaxAmt(base, 0, f.taxVal, type));
        }
        break;
    case AddOtherRate: addOtherFromRate(f, b); break;
    case AddOtherVal:
        if (b.total > 0)
            rateOf(f.addOtherRate, f.addOtherVal, b.total - f.discVal);
        break;
    case LessOtherRate: lessOtherFromRate(f, b); break;
    case LessOtherVal:
        if (b.total > 0)
            rateOf(f.lessOtherRate, f.lessOtherVal, b.total - f.discVal);
        break;
    case FreeGoodsRate: freeGoodsFromRate(f, b); break;
    case FreeGoodsVal:
        if (b.totFG > 0)
            rateOf(f.freeGoodsRate, f.freeGoodsVal, b.totFG);
        break;
    default: break;
    }
}

double Net(const Fields& f, const Bases& b)
{
    if (b.taxPos == 1)
        return b.total - f.discVal + f.taxVal + f.addOtherVal - f.lessOtherVal + f.freeGoodsVal - b.salesReturn;
    return b.total - f.discVal + f.addOtherVal - f.lessOtherVal;
}

}  // namespace SalesFooter
