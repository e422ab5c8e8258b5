// The save of a transfer between godowns: the checks of the header and the
// lines against the issuing godown's stock, then the issue (stock out of the
// From side) and the receipt (stock into the To side) under one prefix and
// number, each with its lines, stock journal, batch movements and stock
// link, written together in one transaction under the one save policy; and
// the deletion of both, also in one. Takes plain figures, so a test can
// save without the window.
#pragma once

#include "trade/DocChecks.h"
#include "core/AppState.h"
#include "inventory/TransferDoc.h"
#include "trade/TradeDoc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace TransferSave {

// The transfer's own boxes; the ones every document has are DocChecks'.
inline const QString MsgNoCost = QStringLiteral("Please select Cost Center.");
inline const QString MsgSameGodown = QStringLiteral("'To Godown' can not be same as 'From Godown'.");
inline const QString MsgSameCost = QStringLiteral("'To Cost Center' can not be same as 'From Cost Center'.");
// The same refusal when the company has one cost centre only.
inline const QString MsgOneCost =
    MsgSameCost + QStringLiteral("\nA transfer moves the stock to another cost centre, and this company has only one: "
                                 "add a second one under Main, Cost Center, first.");
inline const QString MsgOverBalance = QStringLiteral("Product Quantity is more than balance quantity");

struct Header {
    bool newDoc = true;  // the add flag
    // The edited transfer as it was shown.
    long long issueId = 0;
    long long receiptId = 0;
    TradeDoc::Links issueLinks, receiptLinks;
    QString docPref;  // as typed
    QString docNo;    // the number box
    QDate docDate;
    TransferDoc::Side from, to;
};

// Points of the write a test may stop at (by throwing).
enum class Probe { Numbered, IssueWritten, ReceiptWritten, BeforeCommit };

struct Input {
    Header header;
    QList<TransferDoc::Line> lines;  // without the empty entry row
    std::function<void(Probe)> probe;
};

enum class Focus { None, DocNo, FrCost, FrGdn, ToCost, ToGdn, Grid };
using CheckResult = DocChecks::CheckedAt<Focus>;
// The first check that fails has shown its box; a failed read stops the
// checks with its box (nothing is tried again).
CheckResult CheckTransfer(AppState& st, const Input& in);

enum class Status { Saved, Refused, Deleted, Busy, Failed };

struct Result : DocChecks::SaveStatus<Status> {
    CheckResult check;
    long long issueId = 0;
    long long receiptId = 0;
    TradeDoc::Links issueLinks, receiptLinks;
    long long docNo = 0;      // the number both documents were saved under
    bool renumbered = false;  // the number shown was taken meanwhile
};

// The save as the window runs it: the checks, then both documents in one
// transaction under the save policy (a new transfer takes the number shown
// when it is free for issues and receipts alike, else the next of both
// series; ids are taken inside it), one box for a save that gave up, the box
// of a renumbered transfer, and the values the print reads.
Result Save(AppState& st, Input& in);

// Both documents of a shown transfer, their lines, stock journals, batch
// movements and links, in one transaction: all or nothing. Throws DbError
// after rolling back; `between` runs after the issue's rows went (a test
// may stop there by throwing).
void Delete(AppState& st, const TransferDoc::Loaded& d, const std::function<void()>& between = {});

}  // namespace TransferSave
