/*
 * Guards and recalculates bill lines whose stock may be kept by batch. CheckQty only judges a
 * typed quantity and leaves the lines alone; after its consent StoreQty writes the value and
 * derives amount, discounts, tax, total and profit from it. SetBatchWseRwos does the same sums for
 * a run of lines, taking the shared terms from the first. Conversions go through the functions in
 * Services, and the settings come in as options, so no state is held between calls.
 */
#include "sales/BatchLineRules.h"

#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "sales/LineUnits.h"
#include "stock/mdlPhrmTmp.h"

using SalesDoc::SalesLine;
using namespace SalesDoc;

namespace BatchLines {

namespace {

double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }

// The line's quantity in its base unit.
double baseQty(const SalesLine& l, double qty, const Services& sv)
{
    const int unit = int(l.unitId.value_or(0));
    const int base = int(l.baseUnitId.value_or(0));
    // A missing unit, equal units or no conversion function leave the quantity as it is.
    if (unit <= 0 || base <= 0 || unit == base || !sv.cnvQty)
        return qty;
    return sv.cnvQty(l.prdId(), unit, base, qty);
}

}  // namespace

double Num(const SalesLine& line, int col) { return Num(Cell(line, col)); }

// --- quantity checks

QtyCheck CheckQty(const QList<SalesLine>& lines, int current, double v, const QtyOptions& o, const Services& sv)
{
    // A negative quantity is turned down without any text for the caller to show.
    if (v < 0)
        return {Verdict::RefuseSilently, {}, {}};
    const SalesLine& cur = lines.at(current);
    // Quantity and free quantity leave the same stock, so the cell not being typed is added to v
    // in both tests.
    const int otherCol = o.freeQty ? ColQty : ColFreeQty;
    const double other = Num(cur, otherCol);
    const double stock = cur.available.value_or(0);
    const bool batchWise = cur.keepsBatches();

    if (batchWise && !o.dontUpdateStock) {
        const QString batch = SalesDoc::CellText(cur, ColBatch).trimmed().toUpper();
        double sum = baseQty(cur, v + other, sv);
        // Adds up the other lines with the same product and batch, ignoring case and outer spaces
        // in the batch. The last line is left out. With a stock of 10, 4 + 1 here and 3 + 3 on
        // another line make 11 and are refused.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const SalesLine& l = lines.at(i);
            if (i == current || l.prdId() != cur.prdId() ||
                SalesDoc::CellText(l, ColBatch).trimmed().toUpper() != batch)
                continue;
            sum += baseQty(l, l.qty.value_or(0) + l.freeQty.value_or(0), sv);
        }
        if (stock < sum) {
            const QString text = o.freeQty ? MsgBatchBalanceFree + SalesDoc::CellText(cur, ColBatch) +
                                                 QStringLiteral(" Qty: ") + Plain(stock)
                                           : MsgBatchBalance + Plain(stock);
            return {Verdict::Refuse, text, TitleValidation};
        }
    }

    // A document that does not move stock takes any quantity from zero up.
    if (o.dontUpdateStock)
        return {Verdict::Accept, {}, {}};
    double b = stock;
    // The line's present quantities are added back for the Qty cell of a loaded document. On a
    // line not kept by batch, 5 in stock and 3 on the line make b 8.
    if (!o.freeQty && !o.newDoc)
        b += baseQty(cur, cur.qty.value_or(0) + cur.freeQty.value_or(0), sv);
    if (b < baseQty(cur, v + other, sv)) {
        const QString text = MsgLedgerStock + Plain(b);
        if (batchWise || o.negStock == 1)
            return {Verdict::Refuse, text, TitleValidation};
        if (o.negStock == 2)
            return {Verdict::Ask, text, TitleConfirm};
    }
    return {Verdict::Accept, {}, {}};
}

namespace {

bool taxIncluded(const SalesLine& l, const LineOptions& o)
{
    // The id 6 is looked for in the footer's tax when the tax stands there, otherwise in the
    // line's own.
    return o.taxPos == 1 ? o.footerTaxId == 6 : int(l.taxCode.value_or(0)) == 6;
}

void retailSecondDiscount(SalesLine& l, const LineOptions& o)
{
    const double qty = l.qty.value_or(0);
    const double taxRate = l.taxRate.value_or(0);
    if (o.docKind != KindRetail || taxRate <= 0 || qty <= 0)
        return;
    const double rate = l.rate.value_or(0);
    // A rate wholly discounted leaves nothing to take the tax out of.
    const double pct = BillTotals::TaxContentPct(rate, l.discVal.value_or(0), qty, taxRate).value_or(0);
    l.disc2Rate = money(pct, 3);
    // The percentage applies to what the first discount leaves: rate 100, quantity 2 and a
    // discount of 20 leave 180, and 5 percent of that is 9.
    l.disc2Val = money(l.disc2Rate.value_or(0) * (rate * qty - l.discVal.value_or(0)) / 100);
}

void lineTax(SalesLine& l, const LineOptions& o)
{
    const double qty = l.qty.value_or(0);
    const double free = l.freeQty.value_or(0);
    const double actual = l.actualRate.value_or(0);
    if (o.taxPos == 1) {
        l.taxRate = 0.0;
        l.taxVal = 0.0;
    } else if (o.taxOnWhat == 2) {
        // Tax on the rate is taken after both discounts: 10 at 20 less 15 and 5 gives a base of
        // 180. The MRP branch below deducts no discount.
        const double base = qty * actual - (l.discVal.value_or(0) + l.disc2Val.value_or(0));
        l.taxVal = money(mdlPhrmTmp::CalTaxAmt(base, l.taxRate.value_or(0), 0, 0));
        if (o.addOthOpt == 2)
            l.addOnFree = money(mdlPhrmTmp::CalTaxAmt(free * actual, l.taxRate.value_or(0), 0, 0));
    } else {
        const double mrp = l.mrp.value_or(0);
        l.taxVal = money(mdlPhrmTmp::CalTaxAmt(qty * mrp, l.taxRate.value_or(0), 0, int(l.taxCode.value_or(0))));
        if (o.addOthOpt == 2)
            l.addOnFree = money(mdlPhrmTmp::CalTaxAmt(free * mrp, l.taxRate.value_or(0), 0, 0));
    }
}

double profitOf(const SalesLine& l, const LineOptions& o, const Services& sv)
{
    return money(LineUnits::CalLineProfit(sv.convertRate, l.prdId(), l.purRate.value_or(0), l.rate.value_or(0),
                                          l.qty.value_or(0), int(l.unitId.value_or(0)), o.decRate));
}

}  // namespace

void StoreQty(SalesLine& l, bool freeQty, double v, const LineOptions& o, const Services& sv)
{
    // The rounded free quantity serves the tax and total below; the value as typed is put back
    // once they are done.
    if (freeQty)
        l.freeQty = money(v);
    else
        l.qty = v;
    if (taxIncluded(l, o)) {
        l.discRate = 0.0;
        l.discVal = 0.0;
    }
    const double qty = l.qty.value_or(0);
    l.amount = money(qty * l.actualRate.value_or(0));
    l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    // For a typed quantity the second discount must come first, because lineTax deducts it. For
    // free goods the tax is worked out with the second discount already on the line.
    if (freeQty) {
        lineTax(l, o);
        retailSecondDiscount(l, o);
    } else {
        retailSecondDiscount(l, o);
        lineTax(l, o);
    }
    l.totAmount = BillTotals::LineTotal(l, l.actualRate.value_or(0), l.taxVal.value_or(0), o.taxPos, o.taxOnWhat);
    l.profit = profitOf(l, o, sv);
    if (freeQty)
        l.freeQty = v;
    const double both = qty + l.freeQty.value_or(0);
    const int unit = int(l.unitId.value_or(0));
    // The second and third units count sold and free goods together. sv.cnvQty must be set, as it
    // is called here without a test.
    l.qty2 = money(sv.cnvQty(l.prdId(), unit, int(l.unit2.value_or(0)), both), 2);
    l.qty3 = money(sv.cnvQty(l.prdId(), unit, int(l.unit3.value_or(0)), both), 2);
}

// --- completing the lines of a spread

void SetBatchWseRwos(QList<SalesLine>& lines, int first, int count, const LineOptions& o, const Services& sv)
{
    if (first < 0 || first >= lines.size() || count <= 0)
        return;
    // A copy is needed because the loop starts by rewriting line first itself; a reference would
    // pass changed figures on to later lines.
    const SalesLine head = lines.at(first);
    const double taxRate = head.taxRate.value_or(0);
    const int taxId = int(head.taxCode.value_or(0));
    // The range is cut at the end of the list: with 5 lines, first 3 and count 4 give last 4, not
    // 6.
    const int last = std::min<int>(int(lines.size()) - 1, first + count - 1);
    for (int i = first; i <= last; ++i) {
        SalesLine& l = lines[i];
        l.sr = i + 1;
        l.freeQty = head.freeQty;
        const double rate = l.rate.value_or(0);
        const double qty = l.qty.value_or(0);
        // Rate and quantity are the line's own, while the tax rate and id come from the first
        // line. The figures below build on this rate.
        l.actualRate = money(mdlPhrmTmp::CalRateExTax(rate, qty, taxRate, 0, taxId), o.decRate);
        const double actual = l.actualRate.value_or(0);
        l.amount = money(qty * actual);
        l.discRate = money(head.discRate.value_or(0));
        l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
        l.disc2Rate = head.disc2Rate;
        l.disc2Val = money(l.disc2Rate.value_or(0) * (rate * qty - l.discVal.value_or(0)) / 100);
        l.taxType = head.taxType;
        l.taxRate = money(taxRate);
        l.taxVal = money(
            mdlPhrmTmp::CalTaxAmt(qty * actual - (l.discVal.value_or(0) + l.disc2Val.value_or(0)), taxRate, 0, 0));
        for (auto f : {&TradeLine::sgstRate, &TradeLine::sgstVal, &TradeLine::igstRate, &TradeLine::igstVal})
            l.*f = money((head.*f).value_or(0));
        // Product and unit must be in place before profitOf, which converts with them.
        l.productId = head.productId;
        l.unitId = head.unitId;
        for (auto f : {&TradeLine::addOnFree, &TradeLine::addOther, &TradeLine::lessOther, &TradeLine::mrpPerBase})
            l.*f = head.*f;
        l.taxCode = head.taxCode;
        l.batchControl = head.batchControl;
        const double tax = l.taxVal.value_or(0) + l.sgstVal.value_or(0) + l.igstVal.value_or(0);
        l.totAmount = BillTotals::LineTotal(l, actual, tax, o.taxPos, o.taxOnWhat);
        l.profit = profitOf(l, o, sv);
        l.dcNo = head.dcNo;
        l.savedQty = head.savedQty;
        l.dcId = head.dcId;
    }
}

}  // namespace BatchLines
