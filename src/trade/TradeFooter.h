// The footer of a trade document, one model for every kind: the ten boxes
// (discount, tax, add other, less other and add-on free goods, each a rate
// and a value) by the code of the box, the footer tax the lines read, the
// figures a footer run leaves, how a box follows from the one typed last (by
// the kind's row of rules), and the footer as a save writes it.
#pragma once

#include "core/Msg.h"
#include "masters/GstStates.h"

#include <QList>

namespace TradeFooter {

// The boxes by code, the code of the box typed in last; None: every value
// follows from its rate (a new document, the tax type changed).
enum Code {
    None = -1,
    DiscRate = 0,  // TxtDiscRate (txtDiscRate on the sales bill)
    DiscVal = 1,   // TxtDiscVal
    TaxRate = 2,   // TxtSTaxRate
    TaxVal = 3,    // TxtSTaxVal
    AORate = 4,    // TxtAORate
    AOVal = 5,     // TxtAOVal
    LORate = 6,    // TxtLORate
    LOVal = 7,     // TxtLOVal
    FGRate = 8,    // TxtFGRate
    FGVal = 9,     // TxtFGVal
    Kept = -2,     // a saved document shown: every box stays as saved
};
inline constexpr int BoxCount = 10;
// Bit of a code in the masks of the boxes a run wrote.
constexpr int bit(int code) { return 1 << code; }

// The numbers in the ten boxes (the counter has no free-goods pair).
struct Fields {
    double discRate = 0, discVal = 0;
    double taxRate = 0, taxVal = 0;
    double aoRate = 0, aoVal = 0;
    double loRate = 0, loVal = 0;
    double fgRate = 0, fgVal = 0;
    double& operator[](int code);
    double operator[](int code) const;
};

// The ten boxes of a saved document's header, as stored.
template <class Saved>
Fields SavedFields(const Saved& d)
{
    Fields f;
    f.discRate = d.discRate;
    f.discVal = d.discVal;
    f.taxRate = d.sTaxRate;
    f.taxVal = d.sTaxVal;
    f.aoRate = d.addOthRate;
    f.aoVal = d.addOthVal;
    f.loRate = d.lessOthRate;
    f.loVal = d.lessOthVal;
    f.fgRate = d.totRate;
    f.fgVal = d.totVal;
    return f;
}

// What a run works the boxes out over: the figures of the lines and the
// kind's rules (a row per kind: SalesFooter::BasesOf, PurFooter's run).
struct Bases {
    double total = 0;        // the lines' gross
    double discBase = 0;     // what the discount rate is taken on
    double discValBase = 0;  // what a typed discount value gives its rate over
    double totMRP = 0;       // the footer tax's base on the MRP
    double totFG = 0;        // the free goods' value
    bool taxOnRate = false;  // the footer tax on the gross less discount, else on totMRP
    int taxType = 0;         // the footer tax type on the MRP
    // A new run leaves the discount value as typed (a cash sale).
    bool keepDiscVal = false;
    // A new run and a discount rate work the tax value out too.
    bool taxFollowsDiscount = false;
    // The less other is taken on the gross less discount with the add other.
    bool lessOtherOnAddOther = false;
    // The add-other and less-other rates worked back to five decimals, a zero
    // base said in a message; else to two, a zero base leaving the rate.
    bool fineOtherRates = false;
};
// Works out the boxes that follow from the one typed last (code); gives the
// bits of the boxes it wrote and adds its messages.
int Derive(Fields& f, int code, const Bases& b, QList<Msg::Box>& messages);

// The footer tax as the lines read it while tax is entered in the footer.
struct Tax {
    int type = 0;      // item data of CboTax (the tax type code); 0 none
    double rate = 0;   // TxtSTaxRate
    double value = 0;  // TxtSTaxVal
    int index = -1;    // the selected entry of CboTax; -1 none
};

// The footer tax kind when the purchase list has none chosen: its first
// item, "GST".
inline constexpr int FirstTaxType = 4;

// Every figure a footer run leaves; the labels, the save and the print read
// them from here. A figure one kind does not show stays 0.
struct Totals {
    int taxType = FirstTaxType;  // the footer tax kind used (CboTax; purchase)
    double total = 0;            // dblTotal: sum of the lines' Total Amount (purchase)
    double gross = 0;            // LblGross: the line totals, two decimals
    double taxableTotal = 0;     // line totals less their first tax (tax in the lines on the MRP)
    double fullBillAmt = 0;      // MRP value less discounts plus first tax, each line to the cent (sales)
    double totFG = 0;            // LblTotFG: value of the free quantities
    double totMRP = 0;           // LblTotMRP: the base of a footer tax on the MRP
    double totVal = 0;           // lblTotVal: sum of Amount (purchase)
    double profit = 0;           // LblNetPrft (sales)
    double qty = 0, freeQty = 0;
    double disc1 = 0, disc2 = 0;  // the lines' discount values
    double tax = 0;               // lblTax: the lines' taxes (all four with tax in the lines)
    GstStates::Totals gst;        // the GST within tax, by kind
    double add = 0;               // lblAdd: the lines' add-other values
    Fields fields;                // the boxes after the derivation
    int derived = 0;              // bits of the boxes the run wrote
    bool addOtherPlain = false;   // the service charge: add other shown unformatted (sales)
    // A tax-included footer kind with tax in the footer: the two discount
    // boxes were set to "0" (purchase).
    bool discountCleared = false;
    double salesReturn = 0;    // lblSalRtrn (sales)
    double net = 0;            // LblNet
    double toRound = 0;        // the amount rounded (sales)
    double roundedNet = 0;     // LblRndNet
    double roundOff = 0;       // LblRound
    bool charity = false;      // the retail charity pass ran (sales)
    double custSaving = 0;     // LblCustSaving (sales)
    double dispTotMRP = 0;     // lblDispTotMRP (sales)
    QList<Msg::Box> messages;  // error boxes of the run, in order (purchase)

    // The footer components as the voucher posts them.
    double discountTotal() const { return fields.discVal + disc1 + disc2; }
    double taxTotal() const { return fields.taxVal + tax; }
    double lessOtherTotal() const { return fields.loVal + salesReturn; }
};

// The figure that must not be 0 before a change of a box recalculates: the
// MRP value for the tax, the free goods' value for theirs, else the gross.
double Guard(const Totals& t, int box);

// The footer as a document's save writes it: what the user typed and what
// the totals worked out.
struct Saved {
    double discRate = 0, discVal = 0;
    double sTaxRate = 0, sTaxVal = 0;
    int sTaxType = 0;  // the footer tax list's code (purchase)
    double fgRate = 0, fgVal = 0;
    double aoRate = 0, aoVal = 0;
    double loRate = 0, loVal = 0;
    double gross = 0;  // (purchase)
    double net = 0;
    double roundedNet = 0;
    double roundOff = 0;  // rounded net less net
    double disc1 = 0;     // line discount totals
    double disc2 = 0;
    double lineTax = 0;
    GstStates::Totals gst;   // the GST within lineTax, by kind
    double salesReturn = 0;  // the in-bill return (sales)
    double custSaving = 0;   // (sales)
    double totMrp = 0;       // (sales)
};

}  // namespace TradeFooter
