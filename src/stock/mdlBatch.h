// The batch-stock check of the Manage Data panel.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace mdlBatch {

struct NegativeBatch {
    long long prdEntId = 0;
    long long prdId = 0;
    QString batchNo;
    QString expiry;
    double balance = 0;  // base units
};

// Checks every batch of the open company and year at the year's last day
// and gives those whose balance (opening plus inward less outward) is below
// 0, by product and batch. It changes nothing. progress(value, maximum)
// moves once per batch.
std::vector<NegativeBatch> ChkBatchStk(const AppState& st, const std::function<void(int, int)>& progress = {});

}  // namespace mdlBatch
