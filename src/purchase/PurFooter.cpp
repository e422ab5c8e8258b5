/*
 * Works out the money of the whole bill and tracks which footer box the user is driving. Edit's
 * handlers decide whether a run is due; Compute then walks the product lines, derives the
 * dependent boxes and returns fresh Totals, which remember reads so that figures the footer wrote
 * do not count as typing. Compute and CalRate change the lines they are given in place. CalRate
 * stands apart: it fills one rate per product line and leaves the totals alone.
 */
#include "purchase/PurFooter.h"

#include "core/LibFun01.h"

using namespace PurchaseDoc;
using PurLineAmounts::Money;
using PurLineAmounts::Num;

namespace PurFooter {

QString BoxText(const Totals& t, int code)
{
    const int decimals = code == AORate || code == LORate ? 5 : 0;
    return LibFun01::FormatAmount(t.fields[code], decimals);
}

// Sums come first, boxes next, net last: Derive needs the finished bases, and the net needs the
// boxes as Derive leaves them.
Totals Compute(QList<PurLine>& lines, const Fields& boxes, int footerEdit, const PurLineAmounts::Settings& s,
               int footerType, const RoundNet& round)
{
    Totals t;
    t.taxType = footerType > 0 ? footerType : FirstTaxType;
    t.fields = boxes;
    const TradeFooter::Tax footer{t.taxType, boxes.taxRate, boxes.taxVal};
    for (PurLine& l : lines) {
        if (!l.isProduct())
            continue;
        if (s.taxInFooter()) {
            if (t.taxType == PurLineAmounts::TaxIncluded) {
                // Zeroed before Derive runs, so a discount typed earlier cannot reach the net; the
                // flag tells remember to zero its copy too.
                t.fields.discRate = t.fields.discVal = 0;
                t.discountCleared = true;
            }
            PurLineAmounts::FooterTaxLine(l, s, footer);
        } else if (s.taxOnWhat == 1) {
            t.taxableTotal += l.totAmount.value_or(0) - l.taxVal.value_or(0);
        }
        const double qty = l.qty.value_or(0), free = l.freeQty.value_or(0), mrp = l.mrp.value_or(0);
        t.total += l.totAmount.value_or(0);
        // Two free units at an actual rate of 50 add 100 when tax is on the rate; otherwise the
        // MRP values them.
        t.totFG += free * (s.taxOnRate() ? l.actualRate.value_or(0) : mrp);
        t.totMRP += qty * mrp;
        t.totVal += l.amount.value_or(0);
        t.qty += qty;
        t.disc1 += l.discVal.value_or(0);
        t.disc2 += l.disc2Val.value_or(0);
        // Only with tax in the lines are all four taxes in the line total; a
        // line under the footer's tax keeps stale values of the other three.
        t.tax += s.taxPos == 2 ? PurLineAmounts::TaxValues(l) : l.taxVal.value_or(0);
        if (s.taxPos == 2)
            t.gst.addLine(l.taxVal.value_or(0), l.sgstRate.value_or(0), l.sgstVal.value_or(0), l.igstRate.value_or(0),
                          l.igstVal.value_or(0));
        t.add += l.addLess.value_or(0);
        t.freeQty += free;
    }
    t.gross = Money(t.total);
    t.totFG = Money(t.totFG);
    TradeFooter::Bases rules;
    rules.total = t.total;
    rules.discBase = s.taxOnWhat == 1 ? t.taxableTotal : t.total;
    rules.discValBase = t.total;
    rules.totMRP = t.totMRP;
    rules.totFG = t.totFG;
    rules.taxOnRate = s.taxOnRate();
    rules.taxType = t.taxType;
    rules.taxFollowsDiscount = true;
    rules.fineOtherRates = true;
    t.derived = TradeFooter::Derive(t.fields, footerEdit, rules, t.messages);

    const Fields& f = t.fields;
    // With tax in the lines the gross already holds it, so adding the box would count it twice.
    // With tax in the footer, gross 1000, discount 50 and tax 171 give 1121.
    const double tax = s.taxPos == 2 ? 0 : f.taxVal;
    t.net = Money(t.gross - f.discVal + tax + f.aoVal - f.loVal + f.fgVal);
    t.roundedNet = Money(round ? round(t.net) : t.net);
    // Signed: a net of 1126.60 rounded to 1127 gives 0.40, rounded to 1126 it gives -0.60.
    t.roundOff = Money(t.roundedNet - t.net);
    return t;
}

bool Edit::keyPress(int box, int key, int taxPos, int footerType)
{
    constexpr int kBackspace = 8, kEnter = 13, kFullStop = 46, kNine = 57;
    if (key != kEnter)
        code = box;
    if (key == kEnter)
        return true;
    if ((box == DiscRate || box == DiscVal) && taxPos == 1 && footerType == PurLineAmounts::TaxIncluded)
        return false;
    return key == kBackspace || (key >= kFullStop && key <= kNine);
}

void Edit::keyDown(int box, int keyCode)
{
    constexpr int kDelete = 46;
    if (keyCode == kDelete)
        code = box;
}

bool Edit::changed(int box, double number, const Totals& last)
{
    // The guard must be tested first: validated records the number, and a number recorded while
    // the guard is 0 would no longer count as a change later.
    return Guard(last, box) != 0 && validated(box, number);
}

bool Edit::validated(int box, double number)
{
    if (code != box || number == known[box])
        return false;
    // Recording it here makes one entry run the footer once: after Change accepts 5, Validate with
    // 5 returns false.
    known[box] = number;
    return true;
}

void Edit::remember(const Totals& t)
{
    for (int box = DiscRate; box <= FGVal; ++box)
        if (t.derived & bit(box))
            known[box] = LibFun01::Val(BoxText(t, box));
    if (t.discountCleared)
        known.discRate = known.discVal = 0;
}

QString CalRateQuestion(bool retail, bool withTax)
{
    return QStringLiteral("It will calculate ") +
           (retail ? QStringLiteral("Retailer rate ") : QStringLiteral("Stockiest rate ")) +
           (withTax ? QStringLiteral("including tax ") : QStringLiteral("without tax ")) +
           QStringLiteral(" and it will replace the exiting rate in this bill.") + QLatin1Char('\r') +
           QStringLiteral("Do you want to calculate and replace?");
}

CalRateResult CalRate(QList<PurLine>& lines, double pct, bool retail, bool withTax, const Ask& ask)
{
    CalRateResult r;
    const auto info = [&](const QString& text) {
        r.messages << Msg::Box{TitleCalRate, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
    };
    if (pct <= 0) {
        info(MsgCalRatePct);
        return r;
    }
    const Msg::Box question{TitleCalRateAsk, CalRateQuestion(retail, withTax), Msg::Icon::Question, Msg::Yes | Msg::No,
                            Msg::No};
    if ((ask ? ask(question) : Msg::show(question)) != Msg::Yes)
        return r;
    const TradeLines::Money target = retail ? &PurLine::retailRate : &PurLine::stockistRate;
    for (PurLine& l : lines) {
        if (!l.isProduct())
            continue;
        // The discount values are amounts of the whole line: per unit they
        // come off the unit rate.
        const double qty = l.qty.value_or(0);
        const double discount = l.discVal.value_or(0) + l.disc2Val.value_or(0);
        // Rate 100, quantity 10 and discounts of 50 give 95; 12 percent tax makes 106.40, and a
        // pct of 10 writes 117.04. A zero quantity skips the discount to avoid dividing by zero.
        double base = l.rate.value_or(0) - (qty != 0 ? discount / qty : 0);
        if (withTax)
            base += base * l.taxRate.value_or(0) / 100;
        l.*target = Money(base + base * pct / 100);
    }
    r.done = true;
    info(MsgCalRateDone);
    return r;
}

}  // namespace PurFooter
