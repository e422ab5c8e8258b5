#include "purchase/PurLineAmounts.h"

#include "core/LibFun01.h"
#include "trade/LineEntry.h"
#include "stock/mdlPhrmTmp.h"

using namespace PurchaseDoc;

namespace PurLineAmounts {
namespace {

void put(PurLine& l, int col, double v) { l.cell[col] = Money(v); }

constexpr int kTaxPairs[][2] = {
    {ColTaxRate, ColTaxVal}, {ColSgstRate, ColSgstVal}, {ColIgstRate, ColIgstVal}, {ColCessRate, ColCessVal}};

// Disc Val from the amount, Disc Val2 from what the first leaves.
void discounts(PurLine& l)
{
    put(l, ColDiscVal, Num(l, ColAmount) * Num(l, ColDiscRate) / 100);
    put(l, ColDisc2Val, (Num(l, ColAmount) - Num(l, ColDiscVal)) * Num(l, ColDisc2Rate) / 100);
}

double discountTotal(const PurLine& l) { return Num(l, ColDiscVal) + Num(l, ColDisc2Val); }
int lineTaxType(const PurLine& l) { return int(Num(l, ColTaxTypeCode)); }

}  // namespace

double Num(const PurLine& l, int col) { return LibFun01::Val(l.cell[col]); }
double Money(double v) { return LibFun01::RoundAmount(v, 0); }
double RateForm(double v, int decInRate) { return LibFun01::RoundAmount(v, decInRate); }

double TaxValues(const PurLine& l)
{
    double taxes = 0;
    for (const auto& pair : kTaxPairs)
        taxes += Num(l, pair[1]);
    return taxes;
}

int ApplicableTaxType(const PurLine& l, const Settings& s, const FooterTax& f)
{
    return s.taxInFooter() ? f.type : lineTaxType(l);
}

void ClearDiscounts(PurLine& l)
{
    for (int c : {ColDiscRate, ColDiscVal, ColDisc2Rate, ColDisc2Val})
        l.cell[c] = 0.0;
}

double RateExTax(double rate, double qty, double taxRate, double taxVal, int taxType)
{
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
    a.mrpRate = taxOn;
    return LineEntry::CalTotAmt(a);
}

void CalPrdVal(PurLine& l, const Settings& s)
{
    const double qty = Num(l, ColQty);
    const double actual = Num(l, ColActualRate);
    put(l, ColAmount, qty * actual);
    discounts(l);
    const int type = lineTaxType(l);
    const double base = s.taxOnRate() ? qty * actual - discountTotal(l) : qty * Num(l, ColMrp);
    for (const auto& [rateCol, valCol] : kTaxPairs)
        put(l, valCol, mdlPhrmTmp::CalTaxAmt(base, Num(l, rateCol), 0, s.taxOnRate() ? 0 : type));
    put(l, ColTotAmount, CalTotAmt(actual, qty, discountTotal(l), TaxValues(l), type, s.taxPos, s.taxOnWhat));
}

void AmountAndTotal(PurLine& l, const Settings& s)
{
    const double qty = Num(l, ColQty);
    const double actual = Num(l, ColActualRate);
    put(l, ColAmount, qty * actual);
    put(l, ColTotAmount,
        CalTotAmt(actual, qty, discountTotal(l), Num(l, ColTaxVal), lineTaxType(l), s.taxPos, s.taxOnWhat));
}

void FooterTaxLine(PurLine& l, const Settings& s, const FooterTax& f)
{
    if (f.type == TaxIncluded)
        ClearDiscounts(l);
    const double qty = Num(l, ColQty);
    put(l, ColActualRate, s.taxOnRate() ? RateExTax(Num(l, ColRate), qty, f.rate, 0, f.type) : Num(l, ColRate));
    const double actual = Num(l, ColActualRate);
    put(l, ColAmount, qty * actual);
    discounts(l);
    put(l, ColTotAmount, CalTotAmt(actual, qty, discountTotal(l), 0, 0, s.taxPos, s.taxOnWhat));
}

}  // namespace PurLineAmounts
