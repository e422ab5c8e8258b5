// Settling a party's bill-wise items against each other, outside any
// document: the party's unadjusted debit and credit items, one item of one
// side as the anchor that ticked items of the other side are settled
// against, the items that carry adjustments with those adjustments, their
// removal, and the reset that rebuilds the party's items from its opening
// balance and vouchers. The window renders a State and hands edits back to
// these functions; every write is one transaction on the year connection.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace AccountAdjust {

// One row of a list: an item (AgA1Id), or in the detail list an adjustment
// (AgA2Id). amount is what the row shows and settles; oriAmt what it may
// settle at most.
struct ListRow {
    long long id = 0;
    QDate date;
    int docId = 0;
    QString docPref;
    long long docNo = 0;
    double amount = 0;
    double oriAmt = 0;
    bool ticked = false;
};

enum class Side { Debit, Credit };

// What the window shows and may do.
struct State {
    long long actId = 0;  // the party loaded; 0 for none
    QList<ListRow> debits;
    QList<ListRow> credits;
    QList<ListRow> bills;   // items that carry adjustments
    QList<ListRow> detail;  // the adjustments of one of them
    int detailBill = -1;    // the bill whose adjustments are shown
    int anchor = -1;        // index of the anchor in its list
    int editRow = -1;       // index of the row whose amount is being edited
    bool debitAnchor = false;
    bool creditAnchor = false;
    bool removeBills = false;
    bool removeAdjustments = false;
    bool debitsEnabled = false;
    bool creditsEnabled = false;
    bool billsEnabled = false;
    bool detailEnabled = false;
    bool adjustEnabled = false;
    bool removeEnabled = false;
};

// A party of the party list.
struct Party {
    long long actId = 0;
    QString name;
};

// --- texts of a row
QString DocNoText(const ListRow& r);
QString TypeText(const ListRow& r);

// --- parties (masters connection)

// Accounts of the company whose group is none of cash, bank, expense,
// purchase, sales and income, by name.
QList<Party> Parties(Connection& mst, int newId);
// True when the account is in a group of none of those types.
bool IsParty(Connection& mst, long long actId);

// --- loading (year connection)

// The party's items in date order: pending ones in the debit or credit list,
// those with adjustments in the bills list; an item adjusted beyond its
// amount is listed nowhere and named in negatives ("Negative differnce found
// for " and its document). Anchors and ticks cleared; the lists with rows
// enabled.
State LoadPartyItems(Connection& yr, int newId, long long actId, QStringList* negatives = nullptr);
// The adjustments made against a bill, by date.
QList<ListRow> AdjustmentDetail(Connection& yr, int newId, long long agA1Id);
// Shows the adjustments of the bill at that row of the bills list.
void ShowDetail(State& s, int billRow, QList<ListRow> detail);

// --- the window's edit state

// Clears the anchors, the removal flags and the row being edited.
void ClearEditState(State& s);
QList<ListRow>& ListOf(State& s, Side side);
const QList<ListRow>& ListOf(const State& s, Side side);
// The side of the anchor chosen; false when none is.
bool AnchorSide(const State& s, Side* side);
// Sum of the amounts of every row of a list.
double Total(const QList<ListRow>& rows);

// A row of a list of unadjusted items ticked or unticked: the first tick in
// either list chooses the anchor; then ticks of the other list mark the
// items to settle against it.
void TickUnadjusted(State& s, Side side, int row, bool on);
// A bill ticked for removal with all its adjustments.
void TickBill(State& s, int row, bool on);
// An adjustment ticked for removal: only the detail's adjustments are removed
// then; the bill shown stays ticked, the other bills are unticked.
void TickAdjustment(State& s, int row, bool on);

// True when the row's amount may be edited: it is ticked in the list
// settled against the anchor.
bool CanEditAmount(const State& s, Side side, int row);
// The check of an amount typed for a row: "" when it fits, else the message.
QString CheckTypedAmount(const State& s, Side side, int row, double typed);
void SetAmount(State& s, Side side, int row, double amount);

// The check before settling: "" when the ticked rows fit the anchor, else
// the message.
QString CheckSettlement(const State& s);
// Settles the ticked rows against the anchor: each becomes (or adds to) an
// adjustment of the anchor and its own item drops by its amount, removed at
// 0. One transaction; throws DbError (nothing written) also when the items
// changed since they were loaded.
void PostSettlement(Connection& yr, int newId, int locId, const State& s);
// Removes the ticked bills' adjustments (with the bills flag) and the ticked
// adjustments of the detail (with the adjustments flag), each amount going
// back to the document that made it. One transaction; throws DbError.
void RemoveAdjustments(Connection& yr, int newId, int locId, const State& s);

// --- reset

// The party's items rebuilt: every item and adjustment of the party in the
// company goes, then one item per opening-balance row and one per voucher
// that posts to the party (its lines, or its header when the party is the
// voucher's own account). One transaction; throws DbError after rolling back.
struct ResetArgs {
    int newId = 0;
    int oldId = 0;
    int locId = 0;
    QDate yearStart;
    long long actId = 0;
    QDate today = QDate::currentDate();
};
void ResetPartyItems(Connection& yr, Connection& mst, const ResetArgs& a);

}  // namespace AccountAdjust
