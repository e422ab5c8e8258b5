/*
 * Works a bill out from its lines upward. Compute recalculates the product lines in place through
 * RecomputeLine, which picks one of two line routines by where the tax sits, and sums them into a
 * SalesFooter::Totals. Those sums go as Bases to SalesFooter::Derive, and SalesFooter::Net then
 * gives the net to be rounded. A charity bill adds a service charge on the saving and takes the
 * net again. With tax in the lines, actualRate must be set beforehand, since only the footer-tax
 * routine fills it.
 */
#include "sales/BillTotals.h"

#include "core/LibFun01.h"
#include "stock/mdlPhrmTmp.h"

#include <optional>

using namespace SalesDoc;

namespace BillTotals {
namespace {

double num(const QVariant& cell) { return LibFun01::Val(cell); }
double money(double v, int decimals = 2) { return LibFun01::RoundAmount(v, decimals); }

using TradeLines::TaxFields;

// The line total gets tax 0 because the footer carries the tax. A rate of 10.50, quantity 3 and
// 10% discount give an amount of 31.50 and a discount of 3.15. A disc2Val already on the line is
// left as it is and still counts in LineTotal.
void footerTaxLine(SalesLine& l, const Options& o)
{
    l.actualRate = money(l.rate.value_or(0));
    l.amount = money(l.qty.value_or(0) * l.actualRate.value_or(0));
    l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    l.totAmount = LineTotal(l, l.actualRate.value_or(0), 0, o.taxPos, o.taxOnWhat);
}

// Discounts are taken on the entered rate, while the total uses actualRate. The second discount
// applies to what the first leaves: rate 100, quantity 2, 10% and 5% give 20.00 and then 9.00,
// which is 5% of 180.
void productTaxLine(SalesLine& l, const Options& o)
{
    const double q = l.qty.value_or(0);
    const double r = l.rate.value_or(0);
    l.discVal = money(l.discRate.value_or(0) * (r * q) / 100);
    const double d1 = l.discVal.value_or(0);
    // On a retail line with tax the second discount rate is replaced by the tax content of the
    // rate. The test on q also keeps TaxContentPct from dividing by zero; when that gives nothing,
    // the rate already on the line stays.
    if (o.docKind == KindRetail && l.taxRate.value_or(0) > 0 && q > 0) {
        const double gst = l.taxRate.value_or(0) + l.sgstRate.value_or(0) + l.igstRate.value_or(0);
        if (const auto pct = TaxContentPct(r, d1, q, gst))
            l.disc2Rate = money(*pct, 3);
    }
    l.disc2Val = money(l.disc2Rate.value_or(0) * (r * q - d1) / 100);
    const int taxId = int(l.taxCode.value_or(0));
    double taxes = 0;
    for (const auto& [rateField, valField] : TaxFields) {
        const double rate = (l.*rateField).value_or(0);
        double v = 0;
        // A tax without a positive rate still gets its value written as 0, so an amount from an
        // earlier calculation can't linger.
        if (rate > 0) {
            // Tax on the rate is worked on the amount after both discounts; tax on the MRP ignores
            // them.
            v = o.taxOnWhat == 2
                    ? mdlPhrmTmp::CalTaxAmt(q * l.actualRate.value_or(0) - (d1 + l.disc2Val.value_or(0)), rate, 0, 0)
                    : mdlPhrmTmp::CalTaxAmt(q * l.mrp.value_or(0), rate, 0, taxId);
        }
        // Each tax is rounded before it is added, so the line total agrees with the stored tax
        // values.
        l.*valField = money(v);
        taxes += (l.*valField).value_or(0);
    }
    l.totAmount = LineTotal(l, l.actualRate.value_or(0), taxes, o.taxPos, o.taxOnWhat);
}

}  // namespace

Options OptionsOf(const Settings& s, int docKind, bool cash, int footerTaxType, const QString& memberType)
{
    Options o;
    o.docKind = docKind;
    o.taxPos = s.iTaxPos;
    o.taxOnWhat = s.iMRPRate;
    o.cash = cash;
    o.footerTaxType = footerTaxType;
    o.charity = docKind == KindRetail && s.strDiscReq == QLatin1String("1");
    o.serChargeCard = s.dblSerChargeCard;
    o.serChargeOth = s.dblSerChargeOth;
    o.cardHolder = memberType == QLatin1String("5");
    return o;
}

double LineTotal(const SalesLine& l, double actualRate, double tax, int taxPos, int taxOnWhat)
{
    SalesFooter::LineArgs a;
    a.rate = actualRate;
    a.qty = l.qty.value_or(0);
    a.disc = l.discVal.value_or(0) + l.disc2Val.value_or(0);
    a.tax = tax;
    a.taxId = int(l.taxCode.value_or(0));
    a.taxPos = taxPos;
    a.mrpRate = taxOnWhat;
    a.addOnFG = l.addOnFree.value_or(0);
    a.addOther = l.addOther.value_or(0);
    a.lessOther = l.lessOther.value_or(0);
    return money(SalesFooter::CalTotAmt(a));
}

double ActualRate(const SalesLine& l, int taxOnWhat, int decimals)
{
    if (taxOnWhat == 2)
        return money(mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), l.qty.value_or(0), l.taxRate.value_or(0), 0,
                                              int(l.taxCode.value_or(0))),
                     decimals);
    // The decimals argument counts only with tax on the rate; here the rate gets the default two.
    return money(l.rate.value_or(0));
}

// A rate of 118 with 18% tax and no discount leaves 100 without tax, so the result is 100 - 10000
// / 118, about 15.254. The first discount is for the whole line and is spread over qty, which must
// not be zero.
std::optional<double> TaxContentPct(double rate, double disc1, double qty, double taxRate)
{
    if (rate <= 0)
        return 100.0;
    const double n = rate - disc1 / qty;
    if (n == 0)
        return std::nullopt;
    const double b = n / (1 + taxRate / 100);
    return 100 - b * 100 / n;
}

void RecomputeLine(SalesLine& line, const Options& o)
{
    if (o.taxPos == 1)
        footerTaxLine(line, o);
    else
        productTaxLine(line, o);
}

SalesFooter::Totals Compute(QList<SalesLine>& lines, const SalesFooter::Fields& footer, int calcSource,
                            const Options& o, double salesReturn, const RoundNet& round)
{
    SalesFooter::Totals t;
    t.fields = footer;
    t.salesReturn = salesReturn;
    // Cleared before Derive and Net run, so neither figure can enter a cash bill's net.
    if (o.cash) {
        t.fields.taxRate = t.fields.taxVal = 0;
        t.fields.fgRate = t.fields.fgVal = 0;
    }
    // Clearing comes before the product test, so other rows are cleared too, and before
    // RecomputeLine, so the line total no longer counts the cleared amounts.
    for (SalesLine& l : lines) {
        if (o.cash)
            ClearCashFields(l);
        if (!l.isProduct())
            continue;
        RecomputeLine(l, o);
        const double q = l.qty.value_or(0), f = l.freeQty.value_or(0), mrp = l.mrp.value_or(0);
        const double d1 = l.discVal.value_or(0), d2 = l.disc2Val.value_or(0), t1 = l.taxVal.value_or(0);
        const double lineTotal = l.totAmount.value_or(0);
        if (o.taxPos != 1 && o.taxOnWhat == 1)
            t.taxableTotal += lineTotal - t1;
        t.gross += lineTotal;
        // Free goods are valued at the actual rate or the MRP, following the tax basis: 5 free at
        // an actual rate of 20 add 100.
        t.totFG += f * (o.taxOnWhat == 2 ? l.actualRate.value_or(0) : mrp);
        t.totMRP += q * mrp - (d1 + d2) + t1;
        t.profit = money(t.profit + l.profit.value_or(0));
        t.qty += q;
        t.freeQty += f;
        t.disc1 += d1;
        t.disc2 += d2;
        // With tax in the lines all four taxes are in the line total and the
        // voucher moves them to the tax account; otherwise a line holds at
        // most its first tax (none once the footer carries the tax).
        if (o.taxPos == 2) {
            for (const auto& [rate, value] : TaxFields)
                t.tax += (l.*value).value_or(0);
            t.gst.addLine(t1, l.sgstRate.value_or(0), l.sgstVal.value_or(0), l.igstRate.value_or(0),
                          l.igstVal.value_or(0));
        } else
            t.tax += t1;
        t.add += l.addOther.value_or(0);
        t.fullBillAmt += LibFun01::RoundHalfEven(mrp * q - d1 - d2 + t1, 2);
    }
    t.gross = money(t.gross);
    t.totFG = money(t.totFG);

    SalesFooter::Bases b;
    b.total = t.gross;
    b.mrpBase = t.taxableTotal;
    b.totMrp = t.totMRP;
    b.totFG = t.totFG;
    b.taxPos = o.taxPos;
    b.mrpRate = o.taxOnWhat;
    b.retail = o.cash;
    b.taxType = o.footerTaxType;
    b.salesReturn = salesReturn;
    t.derived = SalesFooter::Derive(t.fields, calcSource, b);

    // The return comes off the bill once: the net with tax outside the lines
    // carries it already.
    const auto settle = [&](double net, double toRound) {
        // With a toRound of 1234.56 that the company's rule takes to 1235, roundOff is 0.44. An
        // empty round function leaves only the rounding to two decimals.
        t.net = money(net);
        t.toRound = toRound;
        t.roundedNet = money(round ? round(toRound) : toRound);
        t.roundOff = money(t.roundedNet - toRound);
    };
    const double net = SalesFooter::Net(t.fields, b);
    settle(net, o.taxPos == 2 ? money(net) - salesReturn : money(net));
    if (!o.charity)
        return t;

    t.charity = true;
    const double saving = t.fullBillAmt != 0 ? t.fullBillAmt - t.net : 0;
    // A full amount of 1000 against a net of 800 is a saving of 200; at 5% the charge is 10. A
    // full amount of 0 counts as no saving, so no charge arises.
    t.fields.aoVal = saving * (o.cardHolder ? o.serChargeCard : o.serChargeOth) / 100;
    t.derived |= SalesFooter::bit(SalesFooter::AOVal);
    t.addOtherPlain = true;
    // The net has to be taken again because aoVal has just changed; custSaving below is then
    // measured against this new net.
    const double again = money(SalesFooter::Net(t.fields, b)) - (o.taxPos == 2 ? salesReturn : 0);
    settle(again, money(again));
    t.custSaving = t.fullBillAmt != 0 ? t.fullBillAmt - t.net : 0;
    t.dispTotMRP = t.fullBillAmt;
    return t;
}

}  // namespace BillTotals
