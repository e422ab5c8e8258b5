// The reprocess of entries: the stock journal and stock links of chosen
// document kinds over a date range, and the whole batch register, rebuilt
// from the saved documents with the rows their saves write. Each run is one
// transaction on the year database: a failure or a cancel leaves the year as
// it was.
#pragma once

#include "core/AppState.h"
#include "core/LXUtil03.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace Reprocess {

using LXUtil03::Cancelled;
using LXUtil03::Progress;

// The kinds of a run and its dates, both included.
struct Range {
    QList<int> docIds;
    QDate from;
    QDate to;
};

// The kinds as the window lists them: "93, 210, 92".
QString DocIdList(const QList<int>& docIds);

// Deletes the stock journal of the kinds in the range; gives the headers deleted.
int ResetStockJournal(AppState& st, const Range& r);

// Deletes the stock journal of the kinds in the range and writes it again for
// every document of those kinds in the range that has lines, with its stock
// link. A document keeps the ids of its journal rows and link where it had
// them, so its batch movements still name them. Progress runs over the
// documents. Gives the documents rebuilt; with none, the journal of the kinds
// in the range is still deleted.
int ReprocessDocuments(AppState& st, const Range& r, const Progress& pg = {});

// Throws away the batch register of the open company and year and writes it
// again from the opening stock and the lines of batch-controlled products of
// the batch documents (92, 94, 96, 93 and 210, 95, 97, 100), as their saves
// write them: a line of the purchase entry writes its batch's number, expiry
// and dates again; opening-stock movements name their OpStk row. The movements of
// other kinds (counter bills, transfers) and those of the stock adjustments,
// which no document line holds, stay, and so do their batches. The
// step names the source being posted; the bar runs over its rows. Gives the
// movements written.
struct BatchProgress {
    std::function<void(const QString&)> step;
    Progress advance;
};
int ReprocessBatchStock(AppState& st, const BatchProgress& pg = {});

// The accounts side of the trade documents of the kinds in the range:
// purchases (92), wholesale and retail bills (93, 210) and counter bills
// (135). Their voucher lines are deleted and each document's voucher written
// again as its save writes it, in place under the voucher's id, with its
// voucher link and the party's bill-wise item (adjustments kept; a bill whose
// new amount no longer covers them is rewritten as the bill-wise dialog does
// then). A counter bill's voucher credits sales and debits one line per way
// of payment. One transaction: a failure or a cancel leaves the year as it
// was. Progress runs over the documents; gives the documents rebuilt.
inline const QList<int> kVoucherKinds{92, 93, 210, 135};
int RebuildVouchers(AppState& st, const Range& r, const Progress& pg = {});

// The accounts of a counter bill's card and other payments (0 when not set).
struct CounterAccounts {
    long long card = 0;
    long long other = 0;
};
CounterAccounts ReadCounterAccounts(AppState& st);

}  // namespace Reprocess
