// Checks of the books of an open company year, on either back end: every
// voucher balances, every stock-moving document has its stock journal and
// batch rows line for line, every party bill has its open item, every link
// points at rows that exist, the stock journal of a batch-kept product
// equals its batch movements by godown, and no
// batch goes below zero where the company forbids negative stock, no stock
// moves in godown 0, no bill gets back more than it sold and the kept
// balances equal the movements. Each
// returns readable faults; an empty list means the books hold.
//     EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
#pragma once

#include "core/AppState.h"

#include <QStringList>

namespace BooksCheck {

enum class NegativeStock { AsCompany, Forbidden, Allowed };

// Every check below.
QStringList Faults(AppState& st, NegativeStock negative = NegativeStock::AsCompany);

// A voucher whose debits differ from its credits (File1 and its File2 lines).
QStringList VoucherFaults(Connection& yr);
// A sales document without its lines, stock journal, batch rows or voucher,
// or with a journal or batch rows that differ from its lines.
QStringList DocumentFaults(AppState& st);
// A party's bill (its party's group settles bills) with neither its open
// item nor an adjustment it made.
QStringList OpenItemFaults(AppState& st);
// A row that points at a row that does not exist.
QStringList LinkFaults(Connection& yr);
// A batch-kept product whose stock journal in a godown, kind by kind,
// differs from its batch movements there; an opening row whose batch
// movement differs from it in quantity or godown.
QStringList StockFaults(AppState& st);
// A batch balance below zero in a godown at the end of a day.
QStringList BatchFaults(Connection& yr);
// A stock movement that names no godown.
QStringList GodownFaults(Connection& yr);
// A wholesale bill that got back, over all the sales returns against it
// (by its id or its number), more of a product and batch than it sold.
QStringList ReturnFaults(Connection& yr);
// A kept batch balance (BatchBal, BatchMon) or stock position (PrdPos, PrdDay, PrdMon) that differs
// from the movements or journal lines it sums.
QStringList KeptFaults(Connection& yr);
// The negative-stock option of the company: true when a batch may go below zero.
bool NegativeStockAllowed(AppState& st);

// A document number used twice or skipped in a series (kind and prefix) of SP.
QStringList NumberFaults(Connection& yr);

}  // namespace BooksCheck
