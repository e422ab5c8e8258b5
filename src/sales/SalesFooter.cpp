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

// A discount with tax in the lines on the MRP comes off the lines without
// their tax; otherwise off the lines total.
double discountBase(const Bases& b) { return b.taxPos == 2 && b.mrpRate == 1 ? b.mrpBase : b.total; }

int addOtherFromRate(Fields& f, const Bases& b)
{
    f.addOtherVal = money((b.total - f.discVal) * f.addOtherRate / 100);
    return bit(AddOtherVal);
}
// The less other is taken on the net of discount with the add other, both
// ways, so a rate worked back from a value gives that value again.
double lessOtherBase(const Fields& f, const Bases& b) { return b.total - f.discVal + f.addOtherVal; }
int lessOtherFromRate(Fields& f, const Bases& b)
{
    f.lessOtherVal = money(lessOtherBase(f, b) * f.lessOtherRate / 100);
    return bit(LessOtherVal);
}
int freeGoodsFromRate(Fields& f, const Bases& b)
{
    f.freeGoodsVal = money(b.totFG * f.freeGoodsRate / 100);
    return bit(FreeGoodsVal);
}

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
int taxFromRate(Fields& f, const Bases& b)
{
    int type = 0;
    const double base = taxBase(f, b, type);
    f.taxVal = money(mdlPhrmTmp::CalTaxAmt(base, f.taxRate, 0, type));
    return bit(TaxVal);
}

}  // namespace

int Derive(Fields& f, int code, const Bases& b)
{
    int done = 0;
    switch (code) {
    case TaxTypeChanged:
        if (!b.retail) {
            f.discVal = money(discountBase(b) * f.discRate / 100);
            done |= bit(DiscVal);
        }
        done |= addOtherFromRate(f, b);
        done |= lessOtherFromRate(f, b);
        done |= freeGoodsFromRate(f, b);
        break;
    case DiscRate:
        f.discVal = money(discountBase(b) * f.discRate / 100);
        done |= bit(DiscVal);
        done |= addOtherFromRate(f, b);
        done |= lessOtherFromRate(f, b);
        break;
    case DiscVal:
        if (b.total > 0) {
            rateOf(f.discRate, f.discVal, discountBase(b));
            done |= bit(DiscRate);
            done |= taxFromRate(f, b);
            done |= addOtherFromRate(f, b);
            done |= lessOtherFromRate(f, b);
        }
        break;
    case TaxRate: done |= taxFromRate(f, b); break;
    case TaxVal:
        if (b.totMrp > 0) {
            int type = 0;
            const double base = taxBase(f, b, type);
            f.taxRate = money(mdlPhrmTmp::CalTaxAmt(base, 0, f.taxVal, type));
            done |= bit(TaxRate);
        }
        break;
    case AddOtherRate: done |= addOtherFromRate(f, b); break;
    case AddOtherVal:
        if (b.total > 0) {
            rateOf(f.addOtherRate, f.addOtherVal, b.total - f.discVal);
            done |= bit(AddOtherRate);
        }
        break;
    case LessOtherRate: done |= lessOtherFromRate(f, b); break;
    case LessOtherVal:
        if (b.total > 0) {
            rateOf(f.lessOtherRate, f.lessOtherVal, lessOtherBase(f, b));
            done |= bit(LessOtherRate);
        }
        break;
    case FreeGoodsRate: done |= freeGoodsFromRate(f, b); break;
    case FreeGoodsVal:
        if (b.totFG > 0) {
            rateOf(f.freeGoodsRate, f.freeGoodsVal, b.totFG);
            done |= bit(FreeGoodsRate);
        }
        break;
    default: break;
    }
    return done;
}

double Net(const Fields& f, const Bases& b)
{
    if (b.taxPos == 2)
        return b.total - f.discVal + f.addOtherVal - f.lessOtherVal;
    return b.total - f.discVal + f.taxVal + f.addOtherVal - f.lessOtherVal + f.freeGoodsVal - b.salesReturn;
}

}  // namespace SalesFooter
