// Saving the opening stock of one godown and cost centre: an OpStk row per
// line with its batch (PrdEnt) and its one opening movement (PrdEntDet, kind
// 99), the removed lines' rows gone, stray cost centres repaired and the
// company's opening-stock value recomputed, all or nothing.
#pragma once

#include "core/AppState.h"
#include "inventory/OpStkLines.h"
#include "trade/DocChecks.h"

#include <QList>
#include <QSet>
#include <QString>

namespace OpeningStockSave {

// A shown line taken off the grid: its stored row and its opening movement.
struct Removed {
    long long opStkId = 0;
    long long prdEntDetId = 0;
};

struct Input {
    long long gdnId = 0;
    long long costId = 0;
    // The grid holds a selection shown from the stored rows: its lines carry
    // their rows (opStkId) and removed lines are deleted. Otherwise every
    // line is matched by product, batch number and godown, or added.
    bool shown = false;
    QSet<long long> shownIds;  // the rows of that selection
    QList<OpStkLines::Line> lines;
    QList<Removed> removed;
    bool updateRate = false;  // "Update Rate in Master"
    bool updateTax = false;   // "Update Tax in Master"
};

inline const QString MsgNoGodown = QStringLiteral("Select Godown of the product.");
inline const QString MsgNoCost = QStringLiteral("Select cost enter.");
inline const QString MsgSaved = QStringLiteral("Records Saved.");

// The header's refusal, empty when a godown and a cost centre are chosen.
QString ValidateOpStkHeader(const Input& in);

enum class Status { Saved, Busy, Failed };
struct Result : DocChecks::SaveStatus<Status> {};

// Writes everything in one transaction on the year database (and the stock
// value on the settings database, committed right after it), again after a
// busy database; a save that gives up shows its box, leaves nothing written
// and says Busy or Failed. The rate history follows the commit.
Result SaveOpeningStock(AppState& st, const Input& in);

// Sum of Qty x Rate of the company's opening-stock rows of the year, all
// kinds and godowns.
double OpeningStockValue(AppState& st);

// Removes the opening movements of a batch in a godown that has more than
// one there; gives the number of batches put right.
int CheckNDel(AppState& st);

}  // namespace OpeningStockSave
