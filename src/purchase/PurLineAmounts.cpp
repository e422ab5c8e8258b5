/*
 * Computes one line's figures in a fixed chain: actual rate, amount, discounts, taxes, total. Each
 * step stores its result rounded in the line and later steps read it from there, so the order
 * matters. CalPrdVal runs the chain for tax in the lines and FooterTaxLine for tax in the footer,
 * while AmountAndTotal redoes just the two ends. An empty cell counts as 0.
 */
#include "purchase/PurLineAmounts.h"

#include "core/LibFun01.h"
#include "trade/LineEntry.h"
#include "stock/mdlPhrmTmp.h"

using namespace PurchaseDoc;

namespace PurLineAmounts {
namespace {

void put(TradeLine::Number& cell, double v) { cell = Money(v); }

using TradeLines::TaxFields;

// Disc Val from the amount, Disc Val2 from what the first leaves.
void discounts(PurLine& l)
{
    put(l.discVal, l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    put(l.disc2Val, (l.amount.value_or(0) - l.discVal.value_or(0)) * l.disc2Rate.value_or(0) / 100);
}

double discountTotal(const PurLine& l) { return l.discVal.value_or(0) + l.disc2Val.value_or(0); }
int lineTaxType(const PurLine& l) { return int(l.taxCode.value_or(0)); }

}  // namespace

double Num(const QVariant& cell) { return LibFun01::Val(cell); }
double Money(double v) { return LibFun01::RoundAmount(v, 0); }
double RateForm(double v, int decInRate) { return LibFun01::RoundAmount(v, decInRate); }

double TaxValues(const PurLine& l)
{
    double taxes = 0;
    for (const auto& [rate, value] : TaxFields)
        taxes += (l.*value).value_or(0);
    return taxes;
}

int ApplicableTaxType(const PurLine& l, const Settings& s, const FooterTax& f)
{
    return s.taxInFooter() ? f.type : lineTaxType(l);
}

void ClearDiscounts(PurLine& l)
{
    for (TradeLine::Number* cell : {&l.discRate, &l.discVal, &l.disc2Rate, &l.disc2Val})
        *cell = 0.0;
}

double RateExTax(double rate, double qty, double taxRate, double taxVal, int taxType)
{
    // One unit stands in for none when there is a tax rate, so that a line of free goods alone
    // still gets a net rate.
    if (qty == 0 && taxRate > 0)
        qty = 1;
    return mdlPhrmTmp::CalRateExTax(rate, qty, taxRate, taxVal, taxType);
}

double CalTotAmt(double rate, double qty, double discount, double tax, int taxType, int taxPos, int taxOn)
{
    LineEntry::LineArgs a;
    a.rate = rate;
    a.qty = qty;
    a.disc = discount;
    a.tax = tax;
    a.taxId = taxType;
    a.taxPos = taxPos;
    // Despite its name this field takes the TaxOnWhat code, not a rate.
    a.mrpRate = taxOn;
    return LineEntry::CalTotAmt(a);
}

void CalPrdVal(PurLine& l, const Settings& s)
{
    const double qty = l.qty.value_or(0);
    const double actual = l.actualRate.value_or(0);
    put(l.amount, qty * actual);
    discounts(l);
    const int type = lineTaxType(l);
    // Ten units at an actual rate of 100 with 100 discount are taxed on 900; with an MRP of 120
    // and tax on the MRP the base is 1200, and discounts do not lower it.
    const double base = s.taxOnRate() ? qty * actual - discountTotal(l) : qty * l.mrp.value_or(0);
    for (const auto& [rate, value] : TaxFields)
        put(l.*value, mdlPhrmTmp::CalTaxAmt(base, (l.*rate).value_or(0), 0, s.taxOnRate() ? 0 : type));
    put(l.totAmount, CalTotAmt(actual, qty, discountTotal(l), TaxValues(l), type, s.taxPos, s.taxOnWhat));
}

// The discount values are used as they stand, not worked out again from their rates.
void AmountAndTotal(PurLine& l, const Settings& s)
{
    const double qty = l.qty.value_or(0);
    const double actual = l.actualRate.value_or(0);
    put(l.amount, qty * actual);
    put(l.totAmount,
        CalTotAmt(actual, qty, discountTotal(l), l.taxVal.value_or(0), lineTaxType(l), s.taxPos, s.taxOnWhat));
}

void FooterTaxLine(PurLine& l, const Settings& s, const FooterTax& f)
{
    if (f.type == TaxIncluded)
        ClearDiscounts(l);
    const double qty = l.qty.value_or(0);
    // Starts from the entered rate, never from the previous actual rate, so repeated footer runs
    // do not take the tax off twice.
    put(l.actualRate, s.taxOnRate() ? RateExTax(l.rate.value_or(0), qty, f.rate, 0, f.type) : l.rate.value_or(0));
    const double actual = l.actualRate.value_or(0);
    put(l.amount, qty * actual);
    discounts(l);
    put(l.totAmount, CalTotAmt(actual, qty, discountTotal(l), 0, 0, s.taxPos, s.taxOnWhat));
}

}  // namespace PurLineAmounts
