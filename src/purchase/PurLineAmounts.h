// The money of one purchase line: its amount, discount values, four tax
// values and total from the line's quantity, actual rate, MRP, discount and
// tax rates, and the window settings that decide whether tax sits in the
// lines or in the footer and whether it is taken on the rate or the MRP.
// Every figure is kept to the decimals the grid shows, so a later step reads
// what an earlier one left.
#pragma once

#include "purchase/PurchaseDoc.h"
#include "trade/TradeFooter.h"

namespace PurLineAmounts {

// The window's settings the line logic reads (read once when it loads).
struct Settings {
    int taxPos = 0;      // TaxPos: 1 tax in the footer, 2 in the lines
    int taxOnWhat = 0;   // TaxOnWhat: 2 tax on the rate, any other on the MRP
    int decInRate = 0;   // DecInRate: decimals of rates and percentages (0 or less: two)
    int compType = 0;    // CompType: 1 super stockist, 2 stockist, 3 retail shop
    int purRateSys = 0;  // PurRateSys: rate source of a new line
    bool taxInFooter() const { return taxPos == 1; }
    bool taxOnRate() const { return taxOnWhat == 2; }
};

// The footer's tax kind and boxes as the lines read them.
using FooterTax = TradeFooter::Tax;

// The tax type code that marks a price including its tax.
inline constexpr int TaxIncluded = 6;

// A cell read by its leading number (empty and text read 0).
double Num(const QVariant& cell);
// Money with two decimals, and a rate or percentage in the rate decimals.
double Money(double v);
double RateForm(double v, int decInRate);

// The line's four tax values together (CGST, SGST, IGST, cess).
double TaxValues(const PurchaseDoc::PurLine& l);

// The tax type that governs the line: the footer's with tax in the footer,
// else the line's own (column 36).
int ApplicableTaxType(const PurchaseDoc::PurLine& l, const Settings& s, const FooterTax& f);
// A line whose price includes its tax takes no discount: columns 16 to 19 to 0.
void ClearDiscounts(PurchaseDoc::PurLine& l);

// The rate net of an included tax (type 6), else the rate. A tax rate makes
// the quantity cancel out, so a line without billed quantity (free goods
// only) still gets its net rate.
double RateExTax(double rate, double qty, double taxRate, double taxVal, int taxType);

// A line total: rate x qty less the discount; with tax in the lines plus the
// tax, except for a tax-included line taxed on the MRP.
double CalTotAmt(double rate, double qty, double discount, double tax, int taxType, int taxPos, int taxOn);

// Recomputes Amount, Disc Val, Disc Val2, the four tax values and Total
// Amount of the line (the caller recomputes the footer).
void CalPrdVal(PurchaseDoc::PurLine& l, const Settings& s);

// Amount and Total Amount after the actual rate and first tax changed (the
// unit and tax-type lists): Qty x Actual Rate, and the total with Tax Val.
void AmountAndTotal(PurchaseDoc::PurLine& l, const Settings& s);

// With tax in the footer the footer works every line out again without line
// taxes: actual rate from the rate and the footer tax, amount, discounts and
// total. Under a tax-included footer kind the discounts are cleared first.
void FooterTaxLine(PurchaseDoc::PurLine& l, const Settings& s, const FooterTax& f);

}  // namespace PurLineAmounts
