// The dated rate history of products (PrtyWRate) as the pricing windows use
// it: the rate dates of a product and unit for the rate-date picker, and the
// replacement of one tax percent by another from an effective date.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>

#include <functional>

namespace RateHistory {

struct RateDate {
    long long prtyWRateId = 0;
    QDate date;
};

// Every rate row of the product and unit, general or of a party, by date.
QList<RateDate> RateDates(Connection& mst, int newId, long long prdId, int unitId);

struct TaxReplacement {
    QDate effectiveDate;
    int taxType = 0;  // 0: none chosen
    double oldRate = 0;
    double newRate = 0;
};

// For every product that has a rate row of the tax type with the old percent
// (any kind, date or unit), the first general row of the effective date with
// that type and percent takes the new percent; a product without one gets a
// general row of that date carrying only the tax. One transaction. progress
// is told the number of products first, then each product done. Gives the
// number of products changed.
int ReplaceTaxRate(Connection& mst, int newId, int userId, const TaxReplacement& r,
                   const std::function<void(int done, int total)>& progress = {});

}  // namespace RateHistory
