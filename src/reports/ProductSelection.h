// The product-wise register restricted to one product, a product group or a
// list of picked products (kept as a run of the work table PrdAdv), and
// optionally to one party.
#pragma once

#include "reports/RegisterReport.h"

namespace ProductSelection {

enum class Products { One, Group, Advance, All };

struct Choice {
    int docId = 0;
    QDate from, to;
    Products products = Products::All;
    long long productId = 0;    // One: the product chosen from the list
    long long mainGroupId = 0;  // Group: 0 for "All main groups" or none
    long long subGroupId = 0;   // Group: 0 for "All sub groups" or none
    bool partySelected = false;
    long long partyId = 0;
    long long runId = 0;  // Advance: the stored list
};

// The checks before a run: the empty text when it may go on, else the
// message with its title.
struct Refusal {
    QString text, title;
    bool refused() const { return !text.isEmpty(); }
};
Refusal Check(const Choice& c, bool nothingPicked);

// Stores the comma-separated product ids as a new run of PrdAdv (each
// product once, with its code and "name  (details)") and deletes run
// lastRunId, in one transaction; returns the new run id. Throws DbError.
long long StorePicked(const AppState& st, const QString& pickedIds, long long lastRunId);
// Deletes a run's rows (0 deletes nothing). Throws DbError.
void DeleteRun(const AppState& st, long long runId);

// The title before the dates by kind ("Product Wise Sales report - from ");
// empty for a kind without one.
QString TitlePrefix(int docId);

// What the run hands its report file.
RegisterReport::Job Job(const AppState& st, const Choice& c);

}  // namespace ProductSelection
