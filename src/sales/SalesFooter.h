// The sales bill's line amount and its footer: each footer amount is kept as
// a rate and a value, and the field the user changed decides which of the two
// is worked out from the other. All results are money (two decimals).
#pragma once

namespace SalesFooter {

struct LineArgs {
    double rate = 0;
    double qty = 0;
    double disc = 0;  // the line's discount values together
    double tax = 0;
    int taxId = 0;         // the line's tax type
    int taxPos = 1;        // 1 tax in the footer, 2 in the lines
    int mrpRate = 2;       // 1 rates are MRP-based (tax included)
    double addOnFG = 0;    // value of the line's add-on free goods
    double addOther = 0;   // carried, not part of the amount
    double lessOther = 0;  // carried, not part of the amount
};
// Rate x quantity less discount, plus the tax when tax is in the lines
// (unless an MRP-based rate of type 6 already includes it), plus the add-on
// free goods.
double CalTotAmt(const LineArgs& a);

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
    double mrpBase = 0;   // the lines' amount less their tax
    double totMrp = 0;    // MRP value of the lines
    double totFG = 0;     // value of the free quantities
    int taxPos = 1;       // 1 tax in the footer, 2 in the lines
    int mrpRate = 2;      // 1 MRP-based rates
    bool retail = false;  // the walk-in retail window
    int taxType = 0;      // the chosen footer tax type; 0 none
    double salesReturn = 0;
};

// Works out the fields that follow from the one the user changed.
void Derive(Fields& f, int code, const Bases& b);
// The bill's net before rounding.
double Net(const Fields& f, const Bases& b);

}  // namespace SalesFooter
