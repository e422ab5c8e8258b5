// The data repair run of the "Update Database" window: orphan batch rows,
// missing batch rows and movements, documents without lines, repeated
// opening-stock movements, the reserved masters, unlinked and repeated engine
// rows, open items dated outside the year, default cost centre and godown.
// The whole run is one transaction on the year and one on the masters.
#pragma once

#include "core/AppState.h"
#include "core/LXUtil03.h"

#include <QStringList>

namespace DataRepair {

using LXUtil03::Cancelled;
using LXUtil03::Progress;

// Batches no movement uses, and movements whose document line is gone. The
// opening stock (99) and the stock adjustments (100, 101) have no line.
void RemoveOrphanBatches(Connection& cnYear);
// Adds the missing batch and movement of every line of the batch documents
// and of every opening-stock row; what exists is left alone.
void UpdatePrdEntEntry(const AppState& st, const Progress& pg = {});
// Documents without lines go with their vouchers, journals, movements and links.
void RemoveEmptyDocs(Connection& cnYear);
// Of the opening-stock movements of one OpStk row the first stays.
void RemoveDupOpStkRows(const AppState& st);
// Adds the reserved groups 23, 24 and accounts 24 to 30 that are missing.
void AddDefaultAccounts(const AppState& st);
void SetDefaultCostGdn(Connection& cnYear);
void MarkTaxedLines(Connection& cnYear);
void RemoveForeignGdnCost(const AppState& st);

// Vouchers and stock journals of sales (93, 210) that no document links go
// with their lines, and so does every voucher header without lines.
void RemoveUnlinkedSalesPostings(const AppState& st);
// Of a product with one unit, or two, the dated rates of other units go; a
// product with a third unit, or an unset second or third, keeps all.
// Gives the number of the company's products.
int CorrectProductRates(const AppState& st);
// Patient, customer and doctor names of the patient details, trimmed.
void TrimPatientNames(Connection& cnYear);

// Runs every step in order; a failure or a cancel rolls all back (DbError,
// Cancelled). The year commits before the masters; a run that stopped
// between the two is completed by the next run, which says so.
void Run(const AppState& st, const Progress& pg = {});

// Brings every database of the open company and year to today's structure;
// gives what could not be done, one text per database (empty: all done).
QStringList UpdateStructure(const AppState& st);

}  // namespace DataRepair
