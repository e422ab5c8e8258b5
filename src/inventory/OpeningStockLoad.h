// The stored opening stock of one godown and cost centre, for one product
// sub group or all products, read into the window page by page: the rows of
// the selection are fixed when it is opened, and each page reads its rows
// with their products, units, batches and movements in a few grouped queries.
#pragma once

#include "core/AppState.h"
#include "inventory/OpStkLines.h"

#include <QList>
#include <QPair>
#include <QString>

namespace OpeningStockLoad {

inline constexpr int kPageRows = 20;

struct Selection {
    long long gdnId = 0;
    long long costId = 0;
    QList<long long> ids;  // OpStkIds in the order they come
    int next = 0;          // the first row not loaded yet
    double totalQty = 0;   // of the whole godown and cost centre
    double totalAmount = 0;
    bool exhausted() const { return next >= ids.size(); }
};

// Opens the selection (subGroupId 0: every product). The sub group's
// products reach the year database as work rows of a run of this selection
// alone, removed again before this returns. Throws DbError.
Selection OpenSelection(AppState& st, long long gdnId, long long costId, long long subGroupId);

// The next rows of the selection, at most count. Throws DbError.
QList<OpStkLines::Line> NextPage(AppState& st, Selection& sel, int count = kPageRows);

// Takes a run number of TempOpStk that no other workstation holds and
// writes the products under it, in one transaction.
long long WriteTempProducts(AppState& st, const QList<long long>& prdIds);
void DeleteTempProducts(AppState& st, long long tempId);

// The window's header lists and the names its boxes take, of the open
// company; each throws DbError with the step.
using Items = QList<QPair<long long, QString>>;
// The sub groups of the main group (0: those under none), by name.
Items SubGroups(AppState& st, long long mainGroupId, const QString& step);
// Every product's name in capitals, in that order: the server's search list.
Items SearchNames(AppState& st, const QString& step);
// The first product, godown of the name (any case, trimmed); 0 when none.
long long ProductByName(AppState& st, const QString& name, const QString& step);
long long GodownByName(AppState& st, const QString& name, const QString& step);

}  // namespace OpeningStockLoad
