// The purchase bill's footer: the totals of the lines, the five charges of
// the whole bill (discount, tax, add other, less other, add-on free goods),
// each a rate and a value of which the one typed last drives the other, the
// net, its rounding and the round-off; and the "Calculate" tool that fills
// the stockist or retail rate of every line from its rate and a mark-up.
#pragma once

#include "core/Msg.h"
#include "purchase/PurLineAmounts.h"
#include "trade/TradeFooter.h"

#include <QList>
#include <QString>
#include <functional>

namespace PurFooter {

// The footer's codes, boxes and totals are the trade footer's.
using TradeFooter::bit;
using TradeFooter::Fields;
using TradeFooter::FirstTaxType;
using TradeFooter::Guard;
using TradeFooter::Totals;
using enum TradeFooter::Code;

// The text a box the footer wrote shows: two decimals, the add-other and
// less-other rates worked back from their values with five.
QString BoxText(const Totals& t, int code);

// The net rounded by the company's rule (MdlMisc::RoundNetAmt).
using RoundNet = std::function<double(double net)>;

// CalFooter: totals the product lines (with tax in the footer it first works
// each line's money out again), derives the boxes that follow from the one
// typed last (footerEdit) and computes the net and its rounding. footerType 0
// or less stands for the list's first item.
Totals Compute(QList<PurchaseDoc::PurLine>& lines, const Fields& boxes, int footerEdit,
               const PurLineAmounts::Settings& s, int footerType, const RoundNet& round);

// What the footer boxes' events keep between runs: the box typed in last
// (intFooterEdit) and the last number of each box the footer knew
// (dblDiscRate ... dblFGVal), by which a box's Change and Validate tell
// whether the user changed it.
struct Edit {
    int code = None;
    Fields known{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // A new document: no box drives the footer, every first value counts.
    void reset() { *this = Edit(); }
    // KeyPress in a box: the full stop, the slash, the digits, Backspace and
    // Enter pass; every key but Enter makes the box the one typed in. The
    // discount boxes take no key while a tax-included footer kind carries
    // the tax (taxPos 1). False: the key is dropped.
    bool keyPress(int box, int key, int taxPos, int footerType);
    // KeyDown: the Delete key makes the box the one typed in.
    void keyDown(int box, int keyCode);
    // Change: with its guard label (LblGross, LblTotMRP or LblTotFG, see
    // Guard) at 0 nothing; otherwise true, the footer to run, when the box is
    // the one typed in and its number differs from the one known.
    bool changed(int box, double number, const Totals& last);
    // Validate: the same test without the guard (the caller then rewrites
    // the box with two decimals).
    bool validated(int box, double number);
    // After a run: the boxes the footer wrote are known by their new text.
    void remember(const Totals& t);
};

// --- the "Calculate" tool

inline const QString MsgCalRatePct = QStringLiteral("Please enter some percentage to calculate rate.");
inline const QString MsgCalRateDone = QStringLiteral("Congratulations, completed calculating rate.");
inline const QString TitleCalRate = QStringLiteral("Information message");
inline const QString TitleCalRateAsk = QStringLiteral("Confirmation question");
// The question before the rates are replaced.
QString CalRateQuestion(bool retail, bool withTax);

using Ask = std::function<Msg::Button(const Msg::Box&)>;

struct CalRateResult {
    bool done = false;         // the rates were written
    QList<Msg::Box> messages;  // to show after the call
};
// cmdCalRate_Click: the Stockist Rate (retail false) or Retail Rate of every
// product line = its net unit rate (with "Consider tax" plus Tax %) plus pct
// percent, after asking. The footer is not recomputed.
CalRateResult CalRate(QList<PurchaseDoc::PurLine>& lines, double pct, bool retail, bool withTax, const Ask& ask);

}  // namespace PurFooter
