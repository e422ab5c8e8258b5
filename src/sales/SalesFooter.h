// The sales bill's line amount and its footer: each footer amount is kept as
// a rate and a value, and the field the user changed decides which of the two
// is worked out from the other. All results are money (two decimals).
#pragma once

#include "trade/LineEntry.h"
#include "trade/TradeFooter.h"

namespace SalesFooter {

// A line's amount is the trade line entry's.
using LineEntry::CalTotAmt;
using LineEntry::LineArgs;

// The footer's codes, boxes and totals are the trade footer's.
using TradeFooter::bit;
using TradeFooter::Fields;
using TradeFooter::Totals;
using enum TradeFooter::Code;

// What the lines add up to, and the window's settings, from which the sales
// row of the footer's rules follows.
struct Bases {
    double total = 0;     // gross of the line amounts
    double mrpBase = 0;   // the lines' amount less their first tax (tax in the lines on the MRP)
    double totMrp = 0;    // MRP value of the lines less discounts plus first tax
    double totFG = 0;     // value of the free quantities
    int taxPos = 1;       // 1 tax in the footer, 2 in the lines
    int mrpRate = 2;      // 1 MRP-based rates
    bool retail = false;  // a cash bill: the discount value is kept
    int taxType = 0;      // the chosen footer tax type; 0 none
    double salesReturn = 0;
};

// Works out the fields that follow from the one the user changed
// (TradeFooter::Derive); gives the bits of the fields it wrote.
int Derive(Fields& f, int code, const Bases& b);
// The bill's net before rounding (LblNet); with tax in the lines the in-bill
// return is left to the amount rounded.
double Net(const Fields& f, const Bases& b);

}  // namespace SalesFooter
