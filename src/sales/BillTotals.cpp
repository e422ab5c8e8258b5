#include "sales/BillTotals.h"

#include "core/LibFun01.h"
#include "stock/mdlPhrmTmp.h"

#include <optional>

using namespace SalesDoc;

namespace BillTotals {
namespace {

double num(const SalesLine& l, int col) { return LibFun01::Val(l.cell[col]); }
double money(double v, int decimals = 2) { return LibFun01::RoundAmount(v, decimals); }
void set(SalesLine& l, int col, double v) { l.cell[col] = v; }

constexpr int kTaxPairs[][2] = {
    {ColTaxRate, ColTaxVal}, {ColSgstRate, ColSgstVal}, {ColIgstRate, ColIgstVal}, {ColCessRate, ColCessVal}};

void footerTaxLine(SalesLine& l, const Options& o)
{
    set(l, ColActualRate, money(num(l, ColRate)));
    set(l, ColAmount, money(num(l, ColQty) * num(l, ColActualRate)));
    set(l, ColDiscVal, money(num(l, ColAmount) * num(l, ColDiscRate) / 100));
    set(l, ColTotAmount, LineTotal(l, num(l, ColActualRate), 0, o.taxPos, o.taxOnWhat));
}

void productTaxLine(SalesLine& l, const Options& o)
{
    const double q = num(l, ColQty);
    const double r = num(l, ColRate);
    set(l, ColDiscVal, money(num(l, ColDiscRate) * (r * q) / 100));
    const double d1 = num(l, ColDiscVal);
    if (o.docKind == KindRetail && num(l, ColTaxRate) > 0 && q > 0) {
        const double gst = num(l, ColTaxRate) + num(l, ColSgstRate) + num(l, ColIgstRate);
        if (const auto pct = TaxContentPct(r, d1, q, gst))
            set(l, ColDisc2Rate, money(*pct, 3));
    }
    set(l, ColDisc2Val, money(num(l, ColDisc2Rate) * (r * q - d1) / 100));
    const int taxId = int(num(l, ColTaxId));
    double taxes = 0;
    for (const auto& [rateCol, valCol] : kTaxPairs) {
        const double rate = num(l, rateCol);
        double v = 0;
        if (rate > 0) {
            v = o.taxOnWhat == 2
                    ? mdlPhrmTmp::CalTaxAmt(q * num(l, ColActualRate) - (d1 + num(l, ColDisc2Val)), rate, 0, 0)
                    : mdlPhrmTmp::CalTaxAmt(q * num(l, ColMrp), rate, 0, taxId);
        }
        set(l, valCol, money(v));
        taxes += num(l, valCol);
    }
    set(l, ColTotAmount, LineTotal(l, num(l, ColActualRate), taxes, o.taxPos, o.taxOnWhat));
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
    a.qty = num(l, ColQty);
    a.disc = num(l, ColDiscVal) + num(l, ColDisc2Val);
    a.tax = tax;
    a.taxId = int(num(l, ColTaxId));
    a.taxPos = taxPos;
    a.mrpRate = taxOnWhat;
    a.addOnFG = num(l, ColAddOnFG);
    a.addOther = num(l, ColAddOther);
    a.lessOther = num(l, ColLessOther);
    return money(SalesFooter::CalTotAmt(a));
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
            for (int c : {ColFreeQty, ColAddOther, ColLessOther})
                set(l, c, 0.0);
        if (!l.isProduct())
            continue;
        RecomputeLine(l, o);
        const double q = num(l, ColQty), f = num(l, ColFreeQty), mrp = num(l, ColMrp);
        const double d1 = num(l, ColDiscVal), d2 = num(l, ColDisc2Val), t1 = num(l, ColTaxVal);
        const double lineTotal = num(l, ColTotAmount);
        if (o.taxPos != 1 && o.taxOnWhat == 1)
            t.taxableTotal += lineTotal - t1;
        t.gross += lineTotal;
        t.totFG += f * (o.taxOnWhat == 2 ? num(l, ColActualRate) : mrp);
        t.totMRP += q * mrp - (d1 + d2) + t1;
        t.profit = money(t.profit + num(l, ColProfit));
        t.qty += q;
        t.freeQty += f;
        t.disc1 += d1;
        t.disc2 += d2;
        // With tax in the lines all four taxes are in the line total and the
        // voucher moves them to the tax account; otherwise a line holds at
        // most its first tax (none once the footer carries the tax).
        if (o.taxPos == 2) {
            for (const auto& pair : kTaxPairs)
                t.tax += num(l, pair[1]);
            t.gst.addLine(t1, num(l, ColSgstRate), num(l, ColSgstVal), num(l, ColIgstRate), num(l, ColIgstVal));
        } else
            t.tax += t1;
        t.add += num(l, ColAddOther);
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
