// What a bill made from challans that moved stock still has to move, in base
// units: the challans moved their own lines, so each bill line moves what it
// sells beyond what the challans moved of its product, batch and godown; what
// they moved and the bill no longer sells comes back, on the last line of
// that product, batch and godown, or in a row of its own where the bill has
// none. The pharmacy bill, the standard bill and the main sales window's bill
// of several challans all keep this rule.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QString>

namespace ChallanCover {

// A bill line as the rule sees it: 0 for prdEntId when the line keeps no batch.
struct Sold {
    long long prdId = 0, prdEntId = 0, gdnId = 0;
    double qty = 0;  // in base units, free included
};

struct Beyond {
    struct Back {
        long long prdId = 0, prdEntId = 0, gdnId = 0;
        double qty = 0;  // negative: back into stock
    };
    QList<double> lines;  // per sold line; empty when the challan moved nothing
    QList<Back> back;
};

// The challans (their SPIds, of one kind) read under the caller's
// transaction, their lines matched by their batch movements where they have
// them. Challans that moved no stock, or none at all, give an empty result:
// every line moves as sold.
Beyond Of(Connection& yr, const QList<long long>& challanIds, int challanKind, const QList<Sold>& sold,
          const QString& step);

}  // namespace ChallanCover
