// The rate parts of LXUtil01: the landing rate of a purchase line and the
// writers of the dated rate history (PrtyWRate). The text helpers of the
// same module live in core/LXUtil01.h.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>

namespace LXUtil01 {

// Landing rate of the product's earliest line of the listed kinds up to the
// date in the open company and year (godown and location when above 0):
// its rate in the unit, less its first discount and the footer discount,
// plus tax, plus add-other, less less-other, each of the amount so far. 0
// without a line. A failure shows "(Calculating landing rate) " and gives 0.
double GetLandRate(const AppState& st, const QDate& date, long long prdId, const QString& docIds, int gdnId, int locId,
                   int unitId);

// Records a changed rate in the dated history after a save: kind 1 a sale
// (SalRate), 2, 4, 5 a purchase (PurRate). With a party (prtyId above 0) and
// prtyFlag 1 the party's rows, then with genFlag 1 the general rows: when
// the newest row of the product and unit up to the date is missing or has
// another rate, a row dated rateDate is added, or the row of that same date
// is changed. Runs on the masters connection, apart from the caller's
// transaction.
void UpRatePrd(const AppState& st, Connection& cnMst, long long prdId, const QDate& rateDate, long long prtyId,
               int kind, double rate, int newId, int unitId, int genFlag, int prtyFlag);

// Keeps the product's general rate history as of the date: option 1 "YES"
// the rates (PurRate, SalRate, MRP, DiscRate, RateA), option 2 "YES" the taxes
// (TaxType, TaxRate, SGSTRate, IGSTRate, CESSRate); neither writes nothing,
// nor does genFlag other than 1. Compared with the newest general row of the
// product and unit up to the date, it adds a row dated `date` or changes the
// row of that date. Party rows are the business of UpRatePrd. A failure
// shows "(Update rates) " and goes on.
struct PrdRates {
    long long prdId = 0;
    QDate date;
    int newId = 0;
    int unitId = 0;
    double PurRate = 0;
    double SalRate = 0;
    double MRP = 0;
    double DiscRate = 0;
    double RateA = 0;
    int TaxType = 0;
    double TaxRate = 0;
    double SGSTRate = 0;
    double IGSTRate = 0;
    double CESSRate = 0;
    int genFlag = 0;
    QString rateOption;  // option 1
    QString taxOption;   // option 2
};
void UpPrdRates(const AppState& st, Connection& cnMst, const PrdRates& r);

}  // namespace LXUtil01
