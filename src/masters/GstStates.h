// GST state codes as the returns use them: two codes name the same state
// whatever their padding ("7", "07", " 07"), and the GST offline tool takes a
// place of supply only as "NN-State name" from its own list. Also the one
// rule of a supply within or between states that the bill lines follow.
#pragma once

#include "core/Connection.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace GstStates {

// The state's number from a stored code or GSTIN ("07", "27-Maharashtra",
// "27AAACK1234F1Z5"); 0 when it does not begin with one.
int Number(const QString& code);
// Both codes name one state; an empty or unreadable code matches nothing.
bool SameState(const QString& a, const QString& b);
// "27-Maharashtra" for 27; empty for a number the tool does not list.
QString PlaceOfSupply(int number);

// The state of a party: its state code, else the state of its GSTIN; 0 when
// neither names one.
int PartyState(const QString& stateCode, const QString& gstin);
// The state of an account (ActMst.GSTStateCode, else the GSTIN in ActDet.Ext6);
// 0 for none or no account.
int AccountState(Connection& mst, long long actId);
// A supply goes between states when both states are known and differ; a party
// without a state (a walk-in customer) buys within the company's state.
bool Interstate(int companyState, int partyState);
// Keeps the taxes of the supply on a line's rates: CGST and SGST within the
// state, IGST between states, never both. A product that gives only the
// other kind's rates gets them converted (IGST = CGST + SGST). A line
// without SGST and IGST rates (a tax of the older kind) is left alone.
void KeepSupplyTaxes(bool interstate, std::optional<double>& cgst, std::optional<double>& sgst,
                     std::optional<double>& igst);

// A document's GST by kind, as its voucher posts them.
struct Totals {
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    // Adds a line's taxes: its first tax counts as CGST only on a GST line
    // (one with an SGST or IGST rate); otherwise it is a tax of the older kind.
    void addLine(double firstTax, double sgstRate, double sgstVal, double igstRate, double igstVal);
};

}  // namespace GstStates
