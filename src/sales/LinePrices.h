// Prices, discount and tax of a new bill line by the company's rate system:
// the MRP, the rate, the first discount, the purchase rate, the tax type and
// the GST rates of the line being filled, looked up in the dated rate
// definitions, the account-group definitions, the last purchases and the
// opening stock. The window's line fill calls these for its current line.
#pragma once

#include "core/AppState.h"
#include "sales/SalesDoc.h"

#include <QDate>
#include <QString>

namespace LinePrices {

// The window's settings and header the look-ups read.
struct Context {
    int docKind = 0;  // intLocalDocId
    QString rateSys;  // strRateSys
    QString noCtrlOffRate;
    int discPickUp = 0;
    int taxPos = 2;
    int decRate = 0;
    QDate billDate;
    long long partyId = 0;
    int partyType = 0;
    int gdnId = 0;
    int locId = 0;
    int footerTaxId = 0;  // the footer tax list's selected item, 0 none
    bool byName = false;  // the product was picked by name
};

// The context's part that the bill's kind and settings give; the caller adds
// the date, party, godown and location.
Context ContextOf(const SalesDoc::Settings& s, int docKind);

// Fills columns 41 and 43 (MRP), 15 and 39 (rate), 18 (discount), 45
// (purchase rate), and with the tax on the lines 22, 42 (tax type) and 23,
// 25, 27, 29 (GST rates) of the line, whose columns 35, 37 and 38 name the
// product, its unit and its number control. previousTaxId: the tax type the
// fill before left, kept where a look-up finds no definition.
void FillPrices(AppState& st, const Context& c, SalesDoc::SalesLine& line, int previousTaxId = 0);

// The rate read once more after the batch pop-up wrote the chosen batch; the
// by-code fill passes 2 decimals, the by-name fill the rate decimals.
void RateAfterBatch(AppState& st, const Context& c, SalesDoc::SalesLine& line, int decimals);

// The MRP, rate and discount steps on their own, for the fills that need one.
void FillMrp(AppState& st, const Context& c, SalesDoc::SalesLine& line);
void FillRate(AppState& st, const Context& c, SalesDoc::SalesLine& line);
void FillDiscount(AppState& st, const Context& c, SalesDoc::SalesLine& line);
void FillTax(AppState& st, const Context& c, SalesDoc::SalesLine& line, int previousTaxId);

}  // namespace LinePrices
