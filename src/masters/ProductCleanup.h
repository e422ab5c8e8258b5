// Product clean-up: finding the products that nothing uses (no document,
// opening stock or batch in any year of the company) and removing them with
// the rows that belong to them.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QSet>

namespace ProductCleanup {

// Ids of the products named by any document, opening stock or batch of the company's years.
QSet<long long> UsedProductIds(AppState& st);
// The company's products that are not used, in name order.
QList<long long> UnusedProducts(AppState& st);
// Removes those of the products that are still unused, in one transaction;
// returns how many were removed.
int Remove(AppState& st, const QList<long long>& prdIds);

}  // namespace ProductCleanup
