#include "sales/BillTotals.h"

#include "core/LibFun01.h"
#include "stock/mdlPhrmTmp.h"

#include <optional>

using namespace SalesDoc;

namespace BillTotals {
namespace {

double num(const QVariant& cell) { return LibFun01::Val(cell); }
double money(double v, int decimals = 2) { return LibFun01::RoundAmount(v, decimals); }
void set(QVariant& cell, double v) { cell = v; }

using TradeLines::TaxFields;

void footerTaxLine(SalesLine& l, const Options& o)
{
    set(l.actualRate, money(num(l.rate)));
    set(l.amount, money(num(l.qty) * num(l.actualRate)));
    set(l.discVal, money(num(l.amount) * num(l.discRate) / 100));
    set(l.totAmount, LineTotal(l, num(l.actualRate), 0, o.taxPos, o.taxOnWhat));
}

void productTaxLine(SalesLine& l, const Options& o)
{
    const double q = num(l.qty);
    const double r = num(l.rate);
    set(l.discVal, money(num(l.discRate) * (r * q) / 100));
    const double d1 = num(l.discVal);
    if (o.docKind == KindRetail && num(l.taxRate) > 0 && q > 0) {
        const double gst = num(l.taxRate) + num(l.sgstRate) + num(l.igstRate);
        if (const auto pct = TaxContentPct(r, d1, q, gst))
            set(l.disc2Rate, money(*pct, 3));
    }
    set(l.disc2Val, money(num(l.disc2Rate) * (r * q - d1) / 100));
    const int taxId = int(num(l.taxCode));
    double taxes = 0;
    for (const auto& [rateField, valField] : TaxFields) {
        const double rate = num(l.*rateField);
        double v = 0;
        if (rate > 0) {
            v = o.taxOnWhat == 2 ? mdlPhrmTmp::CalTaxAmt(q * num(l.actualRate) - (d1 + num(l.disc2Val)), rate, 0, 0)
                                 : mdlPhrmTmp::CalTaxAmt(q * num(l.mrp), rate, 0, taxId);
        }
        set(l.*valField, money(v));
        taxes += num(l.*valField);
    }
    set(l.totAmount, LineTotal(l, num(l.actualRate), taxes, o.taxPos, o.taxOnWhat));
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
    a.qty = num(l.qty);
    a.disc = num(l.discVal) + num(l.disc2Val);
    a.tax = tax;
    a.taxId = int(num(l.taxCode));
    a.taxPos = taxPos;
    a.mrpRate = taxOnWhat;
    a.addOnFG = num(l.addOnFree);
    a.addOther = num(l.addOther);
    a.lessOther = num(l.lessOther);
    return money(SalesFooter::CalTotAmt(a));
}

double ActualRate(const SalesLine& l, int taxOnWhat, int decimals)
{
    if (taxOnWhat == 2)
        return money(mdlPhrmTmp::CalRateExTax(num(l.rate), num(l.qty), num(l.taxRate), 0, int(num(l.taxCode))),
                     decimals);
    return money(num(l.rate));
}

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
    if (o.cash) {
        t.fields.taxRate = t.fields.taxVal = 0;
        t.fields.fgRate = t.fields.fgVal = 0;
    }
    for (SalesLine& l : lines) {
        if (o.cash)
            ClearCashFields(l);
        if (!l.isProduct())
            continue;
        RecomputeLine(l, o);
        const double q = num(l.qty), f = num(l.freeQty), mrp = num(l.mrp);
        const double d1 = num(l.discVal), d2 = num(l.disc2Val), t1 = num(l.taxVal);
        const double lineTotal = num(l.totAmount);
        if (o.taxPos != 1 && o.taxOnWhat == 1)
            t.taxableTotal += lineTotal - t1;
        t.gross += lineTotal;
        t.totFG += f * (o.taxOnWhat == 2 ? num(l.actualRate) : mrp);
        t.totMRP += q * mrp - (d1 + d2) + t1;
        t.profit = money(t.profit + num(l.profit));
        t.qty += q;
        t.freeQty += f;
        t.disc1 += d1;
        t.disc2 += d2;
        // With tax in the lines all four taxes are in the line total and the
        // voucher moves them to the tax account; otherwise a line holds at
        // most its first tax (none once the footer carries the tax).
        if (o.taxPos == 2) {
            for (const auto& [rate, value] : TaxFields)
                t.tax += num(l.*value);
            t.gst.addLine(t1, num(l.sgstRate), num(l.sgstVal), num(l.igstRate), num(l.igstVal));
        } else
            t.tax += t1;
        t.add += num(l.addOther);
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
    t.fields.aoVal = saving * (o.cardHolder ? o.serChargeCard : o.serChargeOth) / 100;
    t.derived |= SalesFooter::bit(SalesFooter::AOVal);
    t.addOtherPlain = true;
    const double again = money(SalesFooter::Net(t.fields, b)) - (o.taxPos == 2 ? salesReturn : 0);
    settle(again, money(again));
    t.custSaving = t.fullBillAmt != 0 ? t.fullBillAmt - t.net : 0;
    t.dispTotMRP = t.fullBillAmt;
    return t;
}

}  // namespace BillTotals
