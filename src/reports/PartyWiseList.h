// The party-wise register as a list, one party at a time: the parties of a
// kind and period kept as a run of the work table TempAct, and each party's
// bills with their amounts and a total row, read in one grouped query.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace PartyWiseList {

// The list's document kind of intDecide: 1 sales, 2 sales return, 3
// purchase, 4 purchase return; any other value gives kind 0 and no text.
struct Kind {
    int docId = 0;
    QString text;
    bool partyBill = false;  // the party's bill number and date are listed
};
Kind KindOf(int intDecide);

// The list's columns (widths in twips); none for kind 0.
QList<LvwColumn> Columns(const Kind& kind);
// "Party Wise Sales Invoice Report - from 01-07-2026 to 31-07-2026".
QString Title(const Kind& kind, const QDate& from, const QDate& to);

// One bill of the list with its amounts.
struct Bill {
    long long partyId = 0;
    QString date, number, partyBillNo, partyBillDate;
    double amount = 0, discount = 0, tax = 0, gross = 0, addOther = 0, lessOther = 0, net = 0;
};
// The bills of the kind in the period, in date order, of the one party or,
// with partyId 0, of every party. Throws DbError.
QList<Bill> Bills(const AppState& st, int docId, const QDate& from, const QDate& to, long long partyId);
// Each party's bills, in date order, from one read of every party's bills.
QHash<long long, QList<Bill>> BillsByParty(const QList<Bill>& bills);

// The list rows of one party's bills: a row per bill, then a rule and the
// total row; nothing for no bill or kind 0.
QList<QStringList> Rows(const Kind& kind, const QList<Bill>& bills);

// Stores the parties of the kind and period (each account a bill names as
// its party, once) as a new run of TempAct and deletes run lastRunId, in
// one transaction; 0 when no bill is found (nothing stored). Throws DbError.
long long CollectParties(const AppState& st, int docId, const QDate& from, const QDate& to, long long lastRunId);
struct Party {
    long long id = 0;
    QString name;
};
// The parties of a run by name, or the one account when runId is 0 and
// partyId is set. Throws DbError.
QList<Party> Parties(const AppState& st, long long runId, long long partyId = 0);
// Deletes a run's rows (0 deletes nothing). Throws DbError.
void DeleteRun(const AppState& st, long long runId);

}  // namespace PartyWiseList
