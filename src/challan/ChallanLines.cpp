/*
 * Works out the figures that follow from one typed in a challan line, and the totals over all
 * lines. Typed stores the figure and runs the small rules in an order that lets each read what
 * earlier ones wrote into the same TradeLine. CalcTotals then reworks the lines the footer
 * governs, sums them, lets TradeFooter::Derive fill the dependent boxes and forms the net. Nothing
 * is remembered between calls, and an unset figure counts as 0.
 */
#include "challan/ChallanLines.h"

#include "core/LibFun01.h"
#include "stock/mdlPhrmTmp.h"

namespace ChallanLines {

namespace {

double cents(double v) { return LibFun01::RoundAmount(v, 0); }

// The rate net of an included tax; a line without quantity yet keeps its
// rate (there is nothing to divide the tax over).
double challanRateExTax(double rate, double qty, double taxRate, double taxVal, int kind)
{
    if (qty == 0)
        return rate;
    return mdlPhrmTmp::CalRateExTax(rate, qty, taxRate, taxVal, kind);
}

}  // namespace

double LineNum(const QVariant& v) { return LibFun01::Val(v); }

int GovKind(const TradeLine& l, const Rules& r) { return r.taxPos == 1 ? r.footerKind : int(l.taxCode.value_or(0)); }

double GovRate(const TradeLine& l, const Rules& r) { return r.taxPos == 1 ? r.footerRate : l.taxRate.value_or(0); }

bool DiscountLocked(const TradeLine& l, const Rules& r) { return GovKind(l, r) == TaxIncluded; }

double LineTotal(double actualRate, double qty, double discVal, double taxVal, int kind, int taxPos, int taxBase)
{
    if (taxPos != 2)
        return actualRate * qty - discVal;
    // On the MRP base an included tax is already inside the rate. On the rate base RuleA nets it
    // out of the actual rate, so it is added back below. Rate 100, quantity 2, discount 10 and tax
    // 9.50 give 199.50 there, but 190 for kind 6 on the MRP.
    if (taxBase != 2 && kind == TaxIncluded)
        return actualRate * qty - discVal;
    return actualRate * qty - discVal + taxVal;
}

void RuleD0(TradeLine& l, const Rules& r)
{
    if (GovKind(l, r) != TaxIncluded)
        return;
    l.discRate = 0.0;
    l.discVal = 0.0;
}

void RuleA(TradeLine& l, const Rules& r)
{
    // The tax value goes in as 0, so the percentage decides; the tax value case of Typed passes
    // them the other way round.
    l.actualRate = r.onRate()
                       ? cents(challanRateExTax(l.rate.value_or(0), l.qty.value_or(0), GovRate(l, r), 0, GovKind(l, r)))
                       : cents(l.rate.value_or(0));
}

void RuleV(TradeLine& l) { l.amount = cents(l.qty.value_or(0) * l.actualRate.value_or(0)); }

// Reads the amount, so RuleV must have run before it: 10 percent on 37.50 gives 3.75.
void RuleD(TradeLine& l) { l.discVal = cents(l.amount.value_or(0) * l.discRate.value_or(0) / 100); }

void RuleT(TradeLine& l, const Rules& r)
{
    // Tested before taxPos, or the next branch would zero the tax these lines keep beside the
    // footer's. 200 less a discount of 20 at 5 percent gives 9.
    if (r.lineTax) {
        const double base = l.qty.value_or(0) * l.actualRate.value_or(0) - l.discVal.value_or(0);
        l.taxVal = cents(base * l.taxRate.value_or(0) / 100);
        return;
    }
    if (r.taxPos == 1) {
        l.taxRate = 0.0;
        l.taxVal = 0.0;
        return;
    }
    const double q = l.qty.value_or(0);
    // On the rate base the kind goes in as 0, because RuleA has already dealt with an included
    // tax. On the MRP base the discount does not lower the taxed amount.
    l.taxVal =
        r.onRate()
            ? cents(mdlPhrmTmp::CalTaxAmt(q * l.actualRate.value_or(0) - l.discVal.value_or(0), l.taxRate.value_or(0),
                                          0, 0))
            : cents(mdlPhrmTmp::CalTaxAmt(q * l.mrp.value_or(0), l.taxRate.value_or(0), 0, int(l.taxCode.value_or(0))));
}

void RuleL(TradeLine& l, const Rules& r)
{
    // LineTotal would leave the tax out with taxPos 1, so these lines add it themselves.
    if (r.lineTax) {
        l.totAmount =
            cents(l.actualRate.value_or(0) * l.qty.value_or(0) - l.discVal.value_or(0) + l.taxVal.value_or(0));
        return;
    }
    l.totAmount = cents(LineTotal(l.actualRate.value_or(0), l.qty.value_or(0), l.discVal.value_or(0),
                                  l.taxVal.value_or(0), int(l.taxCode.value_or(0)), r.taxPos, r.taxBase));
}

// Uses the typed rate, not the actual one: 3 sold at 120 against a purchase rate of 100 give 60.
void RuleP(TradeLine& l, double purRateInUnit)
{
    l.profit = cents((l.rate.value_or(0) - purRateInUnit) * l.qty.value_or(0));
}

void Requantify(TradeLine& l, const Rules& r, double purRateInUnit)
{
    // The amount feeds the discount, the discount the tax, and both the total. RuleA is left out,
    // so the present actual rate stays.
    RuleD0(l, r);
    RuleV(l);
    RuleD(l);
    RuleT(l, r);
    RuleL(l, r);
    RuleP(l, purRateInUnit);
}

// A new line is a requantified one whose actual rate is the rate typed.
void Fill(TradeLine& l, const Rules& r, double purRateInUnit)
{
    l.actualRate = cents(l.rate.value_or(0));
    Requantify(l, r, purRateInUnit);
}

void Reprice(TradeLine& l, const Rules& r)
{
    RuleD0(l, r);
    RuleA(l, r);
    // Can run before RuleV, as it multiplies quantity and actual rate itself; RuleA must come
    // before both.
    RuleT(l, r);
    RuleV(l);
    RuleL(l, r);
}

bool Typed(TradeLine& l, int col, double x, const Rules& r, double purRateInUnit)
{
    switch (col) {
    case Qty:
        if (x <= 0)
            return false;
        l.qty = x;
        Requantify(l, r, purRateInUnit);
        return true;
    case Free:
        l.freeQty = x;
        Requantify(l, r, purRateInUnit);
        return true;
    case Rate:
        l.rate = cents(x);
        Reprice(l, r);
        RuleP(l, purRateInUnit);
        return true;
    case Amount: {
        // RuleV is not run in this case, so the typed amount stands: 100 for 3 gives an actual
        // rate of 33.33, and multiplying back would make it 99.99.
        l.amount = cents(x);
        const double q = l.qty.value_or(0);
        // No quantity, no rate to work back: the actual rate stays.
        if (q != 0)
            l.actualRate = cents(x / q);
        RuleD0(l, r);
        RuleD(l);
        RuleT(l, r);
        // The worked-out rate becomes the typed one too, or the next RuleA would bring back the
        // old price. RuleP also reads it.
        l.rate = l.actualRate;
        RuleL(l, r);
        RuleP(l, purRateInUnit);
        return true;
    }
    case DiscRate:
        l.discRate = cents(x);
        RuleD(l);
        RuleT(l, r);
        RuleL(l, r);
        return true;
    case DiscVal: {
        l.discVal = cents(x);
        const double v = l.amount.value_or(0);
        // A discount on no amount has no rate.
        l.discRate = v != 0 ? cents(x * 100 / v) : 0.0;
        RuleT(l, r);
        RuleL(l, r);
        return true;
    }
    case TaxRate:
        l.taxRate = cents(x);
        Reprice(l, r);
        return true;
    case TaxVal: {
        l.taxVal = cents(x);
        if (r.lineTax) {
            // No amount left after the discount, no rate to work back.
            const double base = l.amount.value_or(0) - l.discVal.value_or(0);
            l.taxRate = base != 0 ? cents(x * 100 / base) : 0.0;
            RuleL(l, r);
            return true;
        }
        const double q = l.qty.value_or(0);
        const int k = int(l.taxCode.value_or(0));
        // The typed tax value leads: the rate goes in as 0, and what CalTaxAmt returns is kept as
        // the tax rate.
        if (r.onRate()) {
            l.actualRate = cents(challanRateExTax(l.rate.value_or(0), q, 0, x, k));
            l.taxRate = cents(mdlPhrmTmp::CalTaxAmt(l.actualRate.value_or(0) * q, 0, x, 0));
        } else {
            l.actualRate = cents(l.rate.value_or(0));
            l.taxRate = cents(mdlPhrmTmp::CalTaxAmt(q * l.mrp.value_or(0), 0, x, k));
        }
        RuleV(l);
        RuleL(l, r);
        return true;
    }
    default: return true;
    }
}

Totals CalcTotals(QList<TradeLine>& lines, const Rules& r, const TradeFooter::Fields& boxes, int driver,
                  const std::function<double(double)>& round)
{
    Totals t;
    t.fields = boxes;
    for (TradeLine& l : lines) {
        if (!l.isProduct())
            continue;
        // The footer's kind or rate may have changed since the line was typed, so its figures are
        // worked out again from the typed rate. With the tax in the lines they are summed as they
        // stand.
        if (r.taxPos == 1) {
            if (r.footerKind == TaxIncluded) {
                l.discRate = 0.0;
                l.discVal = 0.0;
                t.fields.discRate = 0;
                t.fields.discVal = 0;
                t.discountCleared = true;
            }
            RuleA(l, r);
            RuleV(l);
            RuleD(l);
            if (r.lineTax)
                RuleT(l, r);
            l.totAmount = cents(l.actualRate.value_or(0) * l.qty.value_or(0) - l.discVal.value_or(0) +
                                (r.lineTax ? l.taxVal.value_or(0) : 0.0));
        }
        t.gross += l.totAmount.value_or(0);
        t.totFG += cents(l.freeQty.value_or(0) * (r.onRate() ? l.actualRate : l.mrp).value_or(0));
        t.totMRP += l.qty.value_or(0) * l.mrp.value_or(0) - l.discVal.value_or(0) + l.taxVal.value_or(0);
        t.profit = cents(t.profit + l.profit.value_or(0));
    }
    t.gross = cents(t.gross);
    t.totFG = cents(t.totFG);
    t.totMRP = cents(t.totMRP);

    TradeFooter::Bases b;
    b.total = t.gross;
    b.discBase = t.gross;
    b.discValBase = t.gross;
    b.totMRP = t.totMRP;
    b.totFG = t.totFG;
    b.taxOnRate = r.onRate();
    b.taxType = r.footerKind;
    b.taxFollowsDiscount = true;
    QList<Msg::Box> messages;
    // Needs the rounded gross, and must come before the net, which reads the boxes it fills.
    t.derived = TradeFooter::Derive(t.fields, driver, b, messages);

    const TradeFooter::Fields& f = t.fields;
    // With the tax in the lines the gross already holds it. Gross 1000, discount 50, tax 47.50,
    // aoVal 10 and loVal 5 give 1002.50, or 955 with taxPos 2.
    t.net = cents(t.gross - f.discVal + (r.taxPos == 2 ? 0 : f.taxVal) + f.aoVal - f.loVal + f.fgVal);
    t.roundedNet = cents(round ? round(t.net) : t.net);
    t.roundOff = cents(t.roundedNet - t.net);
    return t;
}

Totals SavedTotals(const QList<TradeLine>& lines, const Rules& r, const TradeFooter::Fields& boxes, double roundOff)
{
    Totals t;
    t.fields = boxes;
    for (const TradeLine& l : lines) {
        if (!l.isProduct())
            continue;
        t.gross += l.totAmount.value_or(0);
        t.totFG += l.freeQty.value_or(0) * (r.onRate() ? l.actualRate : l.mrp).value_or(0);
        t.totMRP += l.qty.value_or(0) * l.mrp.value_or(0);
    }
    t.net = t.gross - boxes.discVal + boxes.taxVal + boxes.aoVal - boxes.loVal + boxes.fgVal;
    // The stored round-off leads to the rounded net, the reverse of CalcTotals, so no rounding
    // function is needed.
    t.roundOff = roundOff;
    t.roundedNet = t.net + roundOff;
    return t;
}

GeneralTotals CalcGeneral(const QList<TradeLine>& lines, double discRate, double discVal, int driver)
{
    GeneralTotals t;
    for (const TradeLine& l : lines)
        t.gross += l.amount.value_or(0);
    t.gross = LibFun01::RoundAmount(t.gross, 2);
    t.discRate = discRate;
    t.discVal = discVal;
    // A rate of 5 on 500 gives 25 and a net of 475. Any other driver, or a typed value without a
    // gross above 0, leaves both boxes as passed in.
    if (driver == -1 || driver == 0)
        t.discVal = LibFun01::RoundAmount(t.gross * discRate / 100, 2);
    else if (driver == 1 && t.gross > 0)
        t.discRate = LibFun01::RoundAmount(discVal * 100 / t.gross, 2);
    t.net = LibFun01::RoundAmount(t.gross - t.discVal, 2);
    return t;
}

}  // namespace ChallanLines
