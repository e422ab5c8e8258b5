/*
 * Spreads a typed quantity over the batches of a product and keeps the resulting bill lines
 * consistent. BatchWseRowSplit walks the batch rows, fills the current line and inserts further
 * ones; SetBatchWseRwos then completes such a run from its first line. CheckQty and StoreQty serve
 * single edits, the first judging a value and the second writing it with its dependent figures.
 * Rates and unit conversions come through Services, which DbServices binds to the database.
 */
#include "sales/BatchLines.h"

#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "sales/LineUnits.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <cmath>

using SalesDoc::SalesLine;
using namespace SalesDoc;

namespace BatchLines {

namespace {

double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }

void set(QVariant& cell, const QVariant& v) { cell = v; }

// The line's quantity in its base unit.
double baseQty(const SalesLine& l, double qty, const Services& sv)
{
    const int unit = int(l.unitId.value_or(0));
    const int base = int(l.baseUnitId.value_or(0));
    // Quantities pass unchanged when a unit is missing, both are the same or no conversion is
    // given.
    if (unit <= 0 || base <= 0 || unit == base || !sv.cnvQty)
        return qty;
    return sv.cnvQty(l.prdId(), unit, base, qty);
}

}  // namespace

double Num(const QVariant& cell) { return LibFun01::Val(cell); }
double Num(const SalesLine& line, int col) { return Num(Cell(line, col)); }

// Up to 15 significant digits without trailing zeros, so 10 shows as 10 and 0.1 + 0.2 as 0.3.
QString Plain(double v) { return QString::number(v, 'g', 15); }

// Counts calendar months and ignores the day: from December to the following February is 2, and
// any day of the expiry month itself gives 0. An unreadable expiry or an invalid document date
// gives no value.
std::optional<int> MonthsToExpiry(const QString& expiry, const QDate& docDate)
{
    const QDate e = LibPrdEnt::ExpiryDate(expiry);
    if (!e.isValid() || !docDate.isValid())
        return std::nullopt;
    return (e.year() * 12 + e.month()) - (docDate.year() * 12 + docDate.month());
}

// For other kinds of document the spread takes batches without looking at their expiry.
bool TestsExpiry(int docKind) { return docKind == KindWholesale || docKind == KindRetail || docKind == KindChallan; }

double RoundHalfEven(double v)
{
    double r = std::round(v);
    // std::round takes halves away from zero, so an exact half is rounded again by way of its
    // half: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return r == 0 ? 0.0 : r;  // no negative zero
}

Services DbServices(AppState& st, int gdnId, int locId)
{
    Services sv;
    // The functions keep this pointer, so st must outlive the returned Services. The ids and
    // connections are read from it at each call, while gdnId and locId stay as they were given
    // here.
    AppState* s = &st;
    sv.cnvQty = [s](long long prdId, int fr, int to, double qty) {
        return LibStk01::GetCnvQty(*s, s->gintNewId, prdId, fr, to, qty);
    };
    sv.convertRate = [s](long long prdId, int fr, int to, double rate, int decimals) {
        return LibStk01::ConvertRate(*s, s->gintNewId, prdId, fr, to, 1, rate, decimals);
    };
    sv.genSalRate = [s](long long prdId, const QDate& date, int unitId) {
        return mdlRptFun::GetGenSalRate(prdId, date, s->gintNewId, *s->gcnMst, unitId, 0);
    };
    sv.prtySalRate = [s](long long partyId, long long prdId, const QDate& date) {
        return mdlRptFun::GetPrtySalRate(partyId, prdId, date, s->gintNewId, *s->gcnMst);
    };
    sv.grpSalRate = [s](long long partyId, long long prdId, const QDate& date, int kind) {
        return mdlRptFun::GetGrpSalRate(partyId, prdId, date, s->gintNewId, *s->gcnMst, kind);
    };
    sv.mrpFromPurchase = [s, gdnId, locId](long long prdId, const QDate& date, int unitId) {
        return mdlPhrmTmp::GetMRPfrPur(*s->gcnSys, *s->gcnMst, *s->gcnYear, s->gintNewId, s->gintOldId, date, prdId, 0,
                                       gdnId, locId, unitId);
    };
    return sv;
}

// --- spread

namespace {

// One batch into one line.
void PutData(SalesLine& l, int sr, double remaining, int unit2, int unit3, long long prdId, const BatchRow& row,
             const BatchRow& sel, const SpreadInput& in, const Services& sv)
{
    const int dec = in.decRate;
    set(l.sr, sr);
    set(l.name, in.prdName);
    set(l.batch, row.batchNo);
    set(l.mfgDate, row.mfgDate);
    set(l.bestBefore, row.bestBefore);
    set(l.expiry, row.expiry);
    set(l.unit, in.unitName);
    l.unitId = in.unitId;
    set(l.qty, remaining <= row.available ? remaining : row.available);
    // The line has just taken the smaller of what is still wanted and what the batch holds. Free
    // goods already on it count towards the second and third units too.
    const double both = Num(l.qty) + Num(l.freeQty);
    set(l.qty2, money(sv.cnvQty(prdId, in.unitId, unit2, both), 2));
    set(l.qty3, money(sv.cnvQty(prdId, in.unitId, unit3, both), 2));

    // The rate comes from the selected batch and not from the one being written, so all lines of a
    // spread start from the same price. MRP stands in when there is no party rate or the caller is
    // retail.
    const double selRate = (sel.partyRate == 0 || in.callerKind == KindRetail) ? sel.mrp : sel.partyRate;
    set(l.rate, money(selRate, dec));
    set(l.basRate, money(selRate, dec));
    // These rate systems replace the rate only; basRate keeps the selected batch's price.
    if (in.rateSys == QLatin1String("9"))
        set(l.rate, money(sv.genSalRate(prdId, in.docDate, in.unitId), dec));
    else if (in.rateSys == QLatin1String("A"))
        set(l.rate, money(sv.prtySalRate(in.partyId, prdId, in.docDate), dec));
    else if (in.rateSys == QLatin1String("C"))
        set(l.rate, money(sv.grpSalRate(in.partyId, prdId, in.docDate, 1), dec));

    set(l.available, row.available);
    TradeLines::FromCell(l.prdEntId, row.prdEntId);
    // A retail document is priced by the batch itself, so its MRP overrides whatever rate was set
    // above. In the other cases only the MRP is settled, and a line that fits none of them keeps
    // the one it has.
    if (in.docKind == KindRetail) {
        set(l.mrp, row.mrp);
        set(l.rate, money(row.mrp, dec));
    } else if (in.rateSys == QLatin1String("C")) {
        set(l.mrp, money(sv.grpSalRate(in.partyId, prdId, in.docDate, 6), dec));
    } else if (in.rateSys == QLatin1String("0")) {
        set(l.mrp, money(sv.mrpFromPurchase(prdId, in.docDate, in.unitId), 2));
    } else if (row.hasMovement) {
        // The MRP the batch was bought at, as a chosen batch gives it; an
        // added line has no other.
        set(l.mrp, money(row.mrp, 2));
    }
    set(l.retailRate, money(row.retailRate, dec));
    set(l.purRate, money(row.purRate, dec));
    set(l.landRate, money(row.landRate, dec));
}

}  // namespace

SpreadResult BatchWseRowSplit(QList<SalesLine>& lines, int current, const QList<BatchRow>& rows, int selected,
                              const SpreadInput& in, const Services& sv)
{
    SpreadResult res;
    // Without a valid line or any batch the lines stay untouched and the result is empty.
    if (current < 0 || current >= lines.size() || rows.isEmpty())
        return res;
    // A selection outside the rows falls back to the first one. value returns a copy, which the
    // const reference keeps alive to the end of the function.
    const BatchRow& sel = rows.value(selected < 0 || selected >= rows.size() ? 0 : selected);
    double remaining = RoundHalfEven(in.typedQty);
    const SalesLine& cur = lines.at(current);
    // Units and product are read before the loop, because an insert can move the list's storage
    // and leave cur invalid.
    const int unit2 = int(Num(cur.unit2));
    const int unit3 = int(Num(cur.unit3));
    const long long prdId = cur.prdId() > 0 ? cur.prdId() : in.prdId;

    int target = current;
    // Batches are used up in the order given. A quantity of 25 over batches of 10, 10 and 20 gives
    // lines of 10, 10 and 5.
    for (int i = 0; i < rows.size() && remaining > 0; ++i) {
        const BatchRow& row = rows.at(i);
        if (TestsExpiry(in.docKind)) {
            const auto months = MonthsToExpiry(row.expiry, in.docDate);
            // Only a batch whose expiry month lies before the document's month is skipped; one
            // that expires in the same month or has no readable expiry is used.
            if (months && *months < 0)
                continue;
        }
        // The first batch written goes into the current line; each further one gets a new line
        // directly below the last.
        if (target != current)
            lines.insert(target, EmptyLine(target + 1));
        PutData(lines[target], target + 1, remaining, unit2, unit3, prdId, row, sel, in, sv);
        ++target;
        ++res.rowsWritten;
        // Goes below zero when the last batch holds more than was wanted (5 - 20 = -15), and that
        // ends the loop.
        remaining = RoundHalfEven(remaining - row.available);
    }
    // Lines below the inserted ones keep their order under new numbers.
    for (int i = target; i < lines.size(); ++i)
        lines[i].sr = i + 1;
    // The batches ran out: 25 typed against 10 and 8 leaves 7, and the message names 18.
    if (remaining > 0)
        res.message = QStringLiteral("Qty avalable for issue are ") + Plain(in.typedQty - remaining);
    return res;
}

// --- quantity checks

QtyCheck CheckQty(const QList<SalesLine>& lines, int current, double v, const QtyOptions& o, const Services& sv)
{
    if (v < 0)
        return {Verdict::RefuseSilently, {}, {}};
    const SalesLine& cur = lines.at(current);
    // The cell that is not being typed; its value joins v, as both draw on the same stock.
    const int otherCol = o.freeQty ? ColQty : ColFreeQty;
    const double other = Num(cur, otherCol);
    const double stock = Num(cur.available);
    // The batch setting is read as the column's text, and only a 1 turns the batch test on.
    const bool batchWise = SalesDoc::CellText(cur, ColPrdNoCtrl).trimmed() == QLatin1String("1");

    if (batchWise && !o.dontUpdateStock) {
        const QString batch = SalesDoc::CellText(cur, ColBatch).trimmed().toUpper();
        double sum = baseQty(cur, v + other, sv);
        // Stops short of the last line. Other lines count only with the same product and batch
        // text, whatever its case; each is converted from its own unit before it is added.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const SalesLine& l = lines.at(i);
            if (i == current || l.prdId() != cur.prdId() ||
                SalesDoc::CellText(l, ColBatch).trimmed().toUpper() != batch)
                continue;
            sum += baseQty(l, Num(l.qty) + Num(l.freeQty), sv);
        }
        // The comparison is strict, so a batch may be used up to exactly zero.
        if (stock < sum) {
            const QString text = o.freeQty ? MsgBatchBalanceFree + SalesDoc::CellText(cur, ColBatch) +
                                                 QStringLiteral(" Qty: ") + Plain(stock)
                                           : MsgBatchBalance + Plain(stock);
            return {Verdict::Refuse, text, TitleValidation};
        }
    }

    if (o.dontUpdateStock)
        return {Verdict::Accept, {}, {}};
    double b = stock;
    // In a loaded document a new Qty is set against the stock plus what the line holds now.
    if (!o.freeQty && !o.newDoc)
        b += baseQty(cur, Num(cur.qty) + Num(cur.freeQty), sv);
    if (b < baseQty(cur, v + other, sv)) {
        const QString text = MsgLedgerStock + Plain(b);
        // Batch lines never get the question; negStock decides for the others, and with neither 1
        // nor 2 the shortage is accepted.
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
    return o.taxPos == 1 ? o.footerTaxId == 6 : int(Num(l.taxCode)) == 6;
}

void retailSecondDiscount(SalesLine& l, const LineOptions& o)
{
    const double qty = Num(l.qty);
    const double taxRate = Num(l.taxRate);
    // Outside retail, or without tax or quantity, the second discount keeps the value it had.
    if (o.docKind != KindRetail || taxRate <= 0 || qty <= 0)
        return;
    const double rate = Num(l.rate);
    // A rate wholly discounted leaves nothing to take the tax out of.
    const double pct = BillTotals::TaxContentPct(rate, Num(l.discVal), qty, taxRate).value_or(0);
    set(l.disc2Rate, money(pct, 3));
    set(l.disc2Val, money(Num(l.disc2Rate) * (rate * qty - Num(l.discVal)) / 100));
}

void lineTax(SalesLine& l, const LineOptions& o)
{
    const double qty = Num(l.qty);
    const double free = Num(l.freeQty);
    const double actual = Num(l.actualRate);
    // With the tax in the footer the line must carry none, so rate and value are both cleared.
    if (o.taxPos == 1) {
        set(l.taxRate, 0.0);
        set(l.taxVal, 0.0);
    } else if (o.taxOnWhat == 2) {
        // Both discounts come off before the tax is taken: 4 at 50 less 10 and 6 leaves 184.
        const double base = qty * actual - (Num(l.discVal) + Num(l.disc2Val));
        set(l.taxVal, money(mdlPhrmTmp::CalTaxAmt(base, Num(l.taxRate), 0, 0)));
        if (o.addOthOpt == 2)
            set(l.addOnFree, money(mdlPhrmTmp::CalTaxAmt(free * actual, Num(l.taxRate), 0, 0)));
    } else {
        // Here the tax rests on quantity times MRP without any discount taken off, and the line's
        // tax id goes into the calculation.
        const double mrp = Num(l.mrp);
        set(l.taxVal, money(mdlPhrmTmp::CalTaxAmt(qty * mrp, Num(l.taxRate), 0, int(Num(l.taxCode)))));
        if (o.addOthOpt == 2)
            set(l.addOnFree, money(mdlPhrmTmp::CalTaxAmt(free * mrp, Num(l.taxRate), 0, 0)));
    }
}

double profitOf(const SalesLine& l, const LineOptions& o, const Services& sv)
{
    return money(LineUnits::CalLineProfit(sv.convertRate, l.prdId(), Num(l.purRate), Num(l.rate), Num(l.qty),
                                          int(l.unitId.value_or(0)), o.decRate));
}

}  // namespace

void StoreQty(SalesLine& l, bool freeQty, double v, const LineOptions& o, const Services& sv)
{
    if (freeQty)
        set(l.freeQty, money(v));
    else
        set(l.qty, v);
    // Clearing the rate matters most, because the discount value is worked out again from it just
    // below.
    if (taxIncluded(l, o)) {
        set(l.discRate, 0.0);
        set(l.discVal, 0.0);
    }
    const double qty = Num(l.qty);
    set(l.amount, money(qty * Num(l.actualRate)));
    set(l.discVal, money(Num(l.amount) * Num(l.discRate) / 100));
    // lineTax reads disc2Val, so the order decides which one it sees: the value already on the
    // line for free goods, the new one for a typed quantity.
    if (freeQty) {
        lineTax(l, o);
        retailSecondDiscount(l, o);
    } else {
        retailSecondDiscount(l, o);
        lineTax(l, o);
    }
    set(l.totAmount, BillTotals::LineTotal(l, Num(l.actualRate), Num(l.taxVal), o.taxPos, o.taxOnWhat));
    set(l.profit, profitOf(l, o, sv));
    // The sums above used the rounded free quantity; now the typed one returns, before the other
    // units are counted.
    if (freeQty)
        set(l.freeQty, v);
    const double both = qty + Num(l.freeQty);
    const int unit = int(l.unitId.value_or(0));
    set(l.qty2, money(sv.cnvQty(l.prdId(), unit, int(Num(l.unit2)), both), 2));
    set(l.qty3, money(sv.cnvQty(l.prdId(), unit, int(Num(l.unit3)), both), 2));
}

// --- completing the lines of a spread

void SetBatchWseRwos(QList<SalesLine>& lines, int first, int count, const LineOptions& o, const Services& sv)
{
    if (first < 0 || first >= lines.size() || count <= 0)
        return;
    // Taken by value, since the first pass of the loop overwrites this very line.
    const SalesLine head = lines.at(first);
    const double taxRate = Num(head.taxRate);
    const int taxId = int(Num(head.taxCode));
    // Keeps a count that runs past the end inside the list: 6 lines, first 4 and count 5 stop at
    // 5.
    const int last = std::min<int>(int(lines.size()) - 1, first + count - 1);
    for (int i = first; i <= last; ++i) {
        SalesLine& l = lines[i];
        set(l.sr, i + 1);
        set(l.freeQty, head.freeQty);
        // Each line keeps the rate and quantity its batch gave it; the tax and discount terms come
        // from head.
        const double rate = Num(l.rate);
        const double qty = Num(l.qty);
        set(l.actualRate, money(mdlPhrmTmp::CalRateExTax(rate, qty, taxRate, 0, taxId), o.decRate));
        // Read back after rounding, so amount, tax and total all rest on the same rate that the
        // line shows.
        const double actual = Num(l.actualRate);
        set(l.amount, money(qty * actual));
        set(l.discRate, money(Num(head.discRate)));
        set(l.discVal, money(Num(l.amount) * Num(l.discRate) / 100));
        set(l.disc2Rate, head.disc2Rate);
        set(l.disc2Val, money(Num(l.disc2Rate) * (rate * qty - Num(l.discVal)) / 100));
        set(l.taxType, head.taxType);
        set(l.taxRate, money(taxRate));
        set(l.taxVal, money(mdlPhrmTmp::CalTaxAmt(qty * actual - (Num(l.discVal) + Num(l.disc2Val)), taxRate, 0, 0)));
        for (auto f : {&TradeLine::sgstRate, &TradeLine::sgstVal, &TradeLine::igstRate, &TradeLine::igstVal})
            set(l.*f, money(Num(head.*f)));
        // profitOf below looks up the product and its unit on the line, so both must be copied
        // before it runs.
        l.productId = head.productId;
        l.unitId = head.unitId;
        for (auto f : {&TradeLine::addOnFree, &TradeLine::addOther, &TradeLine::lessOther, &TradeLine::batchControl,
                       &TradeLine::taxCode, &TradeLine::mrpPerBase})
            set(l.*f, head.*f);
        // The total takes the line tax, sgstVal and igstVal as one sum.
        const double tax = Num(l.taxVal) + Num(l.sgstVal) + Num(l.igstVal);
        set(l.totAmount, BillTotals::LineTotal(l, actual, tax, o.taxPos, o.taxOnWhat));
        set(l.profit, profitOf(l, o, sv));
        for (auto f : {&TradeLine::dcNo, &TradeLine::savedQty})
            set(l.*f, head.*f);
        l.dcId = head.dcId;
    }
}

}  // namespace BatchLines
