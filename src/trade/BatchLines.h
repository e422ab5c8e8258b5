// The batch lines of a trade document: a typed quantity spread over the
// batches of the pop-up's list, and the expiry of a batch against the
// document's date. Works on the window's lines; the window shows the texts
// these give and recomputes the document afterwards. The sales bill's own
// checks of those lines are in sales/BatchLineRules.
#pragma once

#include "core/AppState.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace BatchLines {

// One batch as the pop-up lists it.
struct BatchRow {
    QString batchNo;
    QString mfgDate;  // "dd/MMM/yyyy", "" when none
    double bestBefore = 0;
    QString expiry;  // "dd/MMM/yyyy" when a date, else as stored
    double available = 0;
    double freePct = 0;
    double purRate = 0;
    long long prdEntId = 0;
    double partyRate = 0;
    double mrp = 0;
    double retailRate = 0;
    double landRate = 0;
    bool hasMovement = false;  // an inward movement gave the rates
};

// Calendar months from the document's month to the expiry's (days ignored):
// below 0 expired, 0 expiring in the document's month. Nothing when the
// expiry is no date.
std::optional<int> MonthsToExpiry(const QString& expiry, const QDate& docDate);
// The same of an expiry already read as a date (invalid: no date).
std::optional<int> MonthsToExpiry(const QDate& expiry, const QDate& docDate);
// Kinds that refuse and skip expired batches: wholesale, retail, challan.
bool TestsExpiry(int docKind);

// Look-ups the lines need of the masters; DbServices gives the real ones.
struct Services {
    // Quantity converted between two units of the product.
    std::function<double(long long prdId, int frUnit, int toUnit, double qty)> cnvQty;
    // Rate per from-unit as a rate per to-unit, to the decimals.
    std::function<double(long long prdId, int frUnit, int toUnit, double rate, int decimals)> convertRate;
    // Sales rate of the general definition ("9"), the party's ("A") and the
    // account group's ("C", kind as mdlRptFun::GetGrpSalRate).
    std::function<double(long long prdId, const QDate& date, int unitId)> genSalRate;
    std::function<double(long long partyId, long long prdId, const QDate& date)> prtySalRate;
    std::function<double(long long partyId, long long prdId, const QDate& date, int kind)> grpSalRate;
    // MRP of the latest purchase, else of the opening stock ("0").
    std::function<double(long long prdId, const QDate& date, int unitId)> mrpFromPurchase;
};
// gdnId and locId restrict the purchase MRP.
Services DbServices(AppState& st, int gdnId, int locId);

// --- spreading a typed quantity over the batches

struct SpreadInput {
    int docKind = 0;     // the kind the pop-up serves
    int callerKind = 0;  // the window's own kind
    QString rateSys;
    QDate docDate;
    long long partyId = 0;
    long long prdId = 0;
    QString prdName;
    int unitId = 0;  // the product's first unit
    QString unitName;
    int decRate = 0;  // 0: two decimals
    double typedQty = 0;
};

struct SpreadResult {
    int rowsWritten = 0;  // lines current .. current + rowsWritten - 1
    QString message;      // "" when the quantity was spread whole
};

inline const QString TitleSpread = QStringLiteral("Information Message");

// Writes one line per batch, in list order, from the current line on, until
// the quantity (rounded half to even) is used up; further batches go into
// lines inserted below the previous one, so later lines are kept. Expired
// batches are skipped for the kinds that test expiry. `selected` is the list
// row whose party rate the lines take.
SpreadResult BatchWseRowSplit(QList<TradeLine>& lines, int current, const QList<BatchRow>& rows, int selected,
                              const SpreadInput& in, const Services& sv);

// Halves to the even whole number, as the spread counts.
double RoundHalfEven(double v);

// A field as a number (empty or not numeric reads 0).
double Num(const QVariant& cell);
// Plain number as a message shows it.
QString Plain(double v);

}  // namespace BatchLines
