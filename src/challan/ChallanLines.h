// The line rules of the delivery challan windows: how each value of a line
// follows from the others as a cell is typed, and the totals and footer run
// after every change. Every figure is rounded to the cent before the next
// rule reads it, as the grid shows it. No database: the window hands in the
// conversions and the rounding of the net.
#pragma once

#include "trade/TradeFooter.h"
#include "trade/TradeLine.h"

#include <QList>
#include <functional>

namespace ChallanLines {

inline constexpr int TaxIncluded = 6;  // "VATI": the tax inside the rate or MRP

// The figures of a line that are typed; each window places them in its own
// grid columns.
enum Col { Qty, Free, Rate, Amount, DiscRate, DiscVal, TaxRate, TaxVal };

struct Rules {
    int taxPos = 1;   // 1 tax in the footer, 2 in the lines
    int taxBase = 1;  // 2 tax on the rate, anything else on the MRP
    int footerKind = 1;
    double footerRate = 0;
    // With the tax in the footer the lines still carry their own tax on the
    // amount less the discount (the godown-per-line form).
    bool lineTax = false;
    bool taxInLines() const { return taxPos == 2; }
    bool onRate() const { return taxBase == 2; }
};

double LineNum(const QVariant& v);
// The tax kind and rate that govern a line: the footer's with tax in the
// footer, the line's own otherwise.
int GovKind(const TradeLine& l, const Rules& r);
double GovRate(const TradeLine& l, const Rules& r);
// An amount or a discount cannot be typed on a tax-included line.
bool DiscountLocked(const TradeLine& l, const Rules& r);

// Rule L: the line total.
double LineTotal(double actualRate, double qty, double discVal, double taxVal, int kind, int taxPos, int taxBase);

// The rules by name, each writing its figure rounded to the cent.
void RuleD0(TradeLine& l, const Rules& r);
void RuleA(TradeLine& l, const Rules& r);
void RuleV(TradeLine& l);
void RuleD(TradeLine& l);
void RuleT(TradeLine& l, const Rules& r);
void RuleL(TradeLine& l, const Rules& r);
// Rule P; the purchase rate in the line's unit.
void RuleP(TradeLine& l, double purRateInUnit);

// The line of a product just filled in (rate, MRP and purchase rate set):
// actual rate, amount, discount, tax, total and profit.
void Fill(TradeLine& l, const Rules& r, double purRateInUnit);

// After a new quantity: discount, amount, tax, total and profit.
void Requantify(TradeLine& l, const Rules& r, double purRateInUnit);
// After a new rate or tax: the actual rate, tax, amount and total.
void Reprice(TradeLine& l, const Rules& r);

// A typed number in a figure of the line applied with the figures that
// follow from it. false: refused (a quantity of 0 or less); the balance
// check is the window's, which knows the units.
bool Typed(TradeLine& l, int col, double x, const Rules& r, double purRateInUnit);

// The footer driver: the box typed last (TradeFooter::Code), None after a
// grid edit.
struct Totals {
    double gross = 0, totFG = 0, totMRP = 0, profit = 0;
    double net = 0, roundedNet = 0, roundOff = 0;
    TradeFooter::Fields fields;
    int derived = 0;               // the boxes the run wrote
    bool discountCleared = false;  // a tax-included footer kind zeroed the discount
};
// Recomputes the lines' figures the footer governs and the totals; the
// boxes that follow from the one typed last are worked out over the new
// totals. round gives the rounded net.
Totals CalcTotals(QList<TradeLine>& lines, const Rules& r, const TradeFooter::Fields& boxes, int driver,
                  const std::function<double(double)>& round);

// The figures of a challan as loaded: its lines' gross, free goods and MRP
// totals and the net of the stored footer boxes, with the stored round-off;
// nothing is worked out again. Profit is not among them.
Totals SavedTotals(const QList<TradeLine>& lines, const Rules& r, const TradeFooter::Fields& boxes, double roundOff);

// The general challan's footer: the gross of the line amounts, the discount
// worked out from the box typed last (driver -1 or 0 the rate, 1 the value,
// which needs a gross above 0) and the net before rounding.
struct GeneralTotals {
    double gross = 0, discRate = 0, discVal = 0, net = 0;
};
GeneralTotals CalcGeneral(const QList<TradeLine>& lines, double discRate, double discVal, int driver);

}  // namespace ChallanLines
