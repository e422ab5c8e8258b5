// The recomputation of a whole sales bill after every edit: each line's
// discounts, taxes and total, the summary figures under the grid, the footer
// fields that follow from the one typed in, the net, its rounding and the
// retail charity saving. The window shows what this leaves.
#pragma once

#include "sales/SalesDoc.h"
#include "sales/SalesFooter.h"

#include <QList>
#include <functional>
#include <optional>

namespace BillTotals {

struct Options {
    int docKind = SalesDoc::KindWholesale;
    int taxPos = 1;         // 1 tax in the footer, 2 in the lines
    int taxOnWhat = 2;      // 1 tax on the MRP, 2 on the rate
    bool cash = false;      // a walk-in cash bill
    int footerTaxType = 0;  // the chosen footer tax type; 0 none
    bool charity = false;   // retail bill with the charity discount
    double serChargeCard = 0, serChargeOth = 0;
    bool cardHolder = false;  // the party's member type is "5"
};
Options OptionsOf(const SalesDoc::Settings& s, int docKind, bool cash, int footerTaxType, const QString& memberType);

// The tax content of a rate in percent (the retail bill's second discount):
// the discounted rate with the tax taken out, as a share of it. Nothing when
// the rate is wholly discounted.
std::optional<double> TaxContentPct(double rate, double disc1, double qty, double taxRate);

// Column 34 of a line: its quantity at the actual rate less its discounts,
// with the tax and add-on free goods as SalesFooter::CalTotAmt adds them.
double LineTotal(const SalesDoc::SalesLine& line, double actualRate, double tax, int taxPos, int taxOnWhat);

// A line's actual rate: with the tax on the rate (taxOnWhat 2) its rate with
// the tax its tax type contains taken out, in the rate's decimals; else its
// rate.
double ActualRate(const SalesDoc::SalesLine& line, int taxOnWhat, int decimals);

// Works out one product line again: discounts, taxes and its total.
void RecomputeLine(SalesDoc::SalesLine& line, const Options& o);

// The net rounded by the company's rule.
using RoundNet = std::function<double(double amount)>;

// Recomputes every line and the bill from the footer as it stands; calcSource
// is the footer field typed in last (SalesFooter::Code), or any other number
// to derive nothing. A cash bill has its lines' free quantity, add other and
// less other cleared, and its footer tax and free goods.
SalesFooter::Totals Compute(QList<SalesDoc::SalesLine>& lines, const SalesFooter::Fields& footer, int calcSource,
                            const Options& o, double salesReturn, const RoundNet& round);

}  // namespace BillTotals
