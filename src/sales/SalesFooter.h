// The sales bill's line amount and its footer: each footer amount is kept as
// a rate and a value, and the field the user changed decides which of the two
// is worked out from the other. All results are money (two decimals).
#pragma once

#include "masters/GstStates.h"
#include "trade/LineEntry.h"

namespace SalesFooter {

// A line's amount is the trade line entry's.
using LineEntry::CalTotAmt;
using LineEntry::LineArgs;

// The field codes of the footer (what the user changed last).
enum Code {
    TaxTypeChanged = -1,
    DiscRate = 0,
    DiscVal = 1,
    TaxRate = 2,
    TaxVal = 3,
    AddOtherRate = 4,
    AddOtherVal = 5,
    LessOtherRate = 6,
    LessOtherVal = 7,
    FreeGoodsRate = 8,
    FreeGoodsVal = 9,
    Kept = -2,  // a saved bill taken as it stands: no value follows from its rate
};

struct Fields {
    double discRate = 0, discVal = 0;
    double taxRate = 0, taxVal = 0;
    double addOtherRate = 0, addOtherVal = 0;
    double lessOtherRate = 0, lessOtherVal = 0;
    double freeGoodsRate = 0, freeGoodsVal = 0;
};

// What the lines add up to, and the window's settings.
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

// Bit of a field code in the mask Derive returns.
constexpr int bit(int code) { return 1 << code; }
// Works out the fields that follow from the one the user changed; gives the
// bits of the fields it wrote.
int Derive(Fields& f, int code, const Bases& b);
// The bill's net before rounding (LblNet); with tax in the lines the in-bill
// return is left to the amount rounded.
double Net(const Fields& f, const Bases& b);

// Every figure the footer shows, as the bill recomputation leaves them; the
// save and the print read them from here.
struct Totals {
    double gross = 0;         // LblGross: the line totals
    double taxableTotal = 0;  // line totals less their first tax (tax in the lines on the MRP)
    double fullBillAmt = 0;   // MRP value less discounts plus first tax, each line to the cent
    double totFG = 0;         // LblTotFG: value of the free quantities
    double totMRP = 0;        // LblTotMRP: the base of a footer tax on the MRP
    double profit = 0;        // LblNetPrft
    double qty = 0, freeQty = 0;
    double disc1 = 0, disc2 = 0;  // the lines' discount values
    double tax = 0;               // lblTax: the lines' taxes (all four with tax in the lines)
    GstStates::Totals gst;        // the GST within tax, by kind
    double add = 0;               // the lines' add-other values
    Fields fields;                // the footer after the derivation
    int derived = 0;              // bits of the footer fields written
    bool addOtherPlain = false;   // the service charge: add other shown unformatted
    double salesReturn = 0;       // lblSalRtrn
    double net = 0;               // LblNet
    double toRound = 0;           // the amount rounded
    double roundedNet = 0;        // LblRndNet, dblRoundedNet
    double roundOff = 0;          // LblRound
    bool charity = false;         // the retail charity pass ran
    double custSaving = 0;        // LblCustSaving
    double dispTotMRP = 0;        // lblDispTotMRP

    // The footer components as the voucher posts them.
    double discountTotal() const { return fields.discVal + disc1 + disc2; }
    double taxTotal() const { return fields.taxVal + tax; }
    double lessOtherTotal() const { return fields.lessOtherVal + salesReturn; }
};

}  // namespace SalesFooter
