// What the bill-wise report windows (outstanding, group, ageing, detail)
// share: the run of the work table TmpBW, the document-kind lists, the type
// codes of the kinds, the account picker and the company formulas.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "printing/ReportRequest.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace BillWiseRun {

// --- the run of TmpBW (gcnDatWk)

// In one transaction under the work database's write lock: deletes the rows
// of lastRunId, then takes the highest TmpBWId plus one (1 for an empty
// table), the id of a run that found nothing. Throws DbError.
long long NewRun(Connection& datWk, long long lastRunId);
// Deletes the rows of runId in one transaction. Throws DbError.
void DeleteRun(Connection& datWk, long long runId);

// One TmpBW row; columns a report does not write stay null.
struct Row {
    QVariant AgId;
    QVariant DocPref;
    QVariant DocNo;
    QVariant DocDate;
    QVariant DocType;
    QVariant DueDate;
    QVariant DocAmt;
    QVariant AdjAmt;
    QVariant BalAmt;
    QVariant CurDate;
    QVariant Interest;
    QVariant Account;
    QVariant DocPrefA;
    QVariant DocNoA;
    QVariant DocDateA;
    QVariant DocTypeA;
    QVariant Ext;
};
// Writes the rows as a new run and gives its id: the highest TmpBWId plus
// one, taken under the work database's write lock in the rows' own
// transaction, so two workstations never share a run; no rows give run 0,
// which no run takes. Throws DbError.
long long WriteRun(Connection& datWk, const QList<Row>& rows);
// Adds the rows under runId in one transaction. Throws DbError.
void WriteRows(Connection& datWk, long long runId, const QList<Row>& rows);

// --- document kinds

enum class Kinds { All, Sales, Purchase };
// The sales kinds (20) and the purchase kinds (19) the reports filter by; the
// retail bill 210 is not a sales kind here.
const QList<int>& SalesKinds();
const QList<int>& PurchaseKinds();
bool IsSalesKind(int docId);
bool IsPurchaseKind(int docId);
// " and <column> in (?,...)" with its values appended to params; empty for
// Kinds::All.
QString KindCondition(Kinds kinds, const QString& column, QVariantList& params);

// Type code (DocIdDef.DocType) of every document kind, by DocId (gcnDatSet);
// a kind without a row is missing from the map. Throws DbError.
QHash<int, QString> DocTypes(Connection& datSet);

// --- the account picker (gcnMst)

struct Account {
    long long actId = 0;
    QString name;
};
// Accounts of the company whose group exists, by name; with partiesOnly,
// without those of cash, bank, expense, purchase, sales and income groups.
// Throws DbError.
QList<Account> Accounts(Connection& mst, int newId, bool partiesOnly = false);
// The account whose code (ActUsrCode1) or name is the text, trimmed and in
// any case; 0 when none. Throws DbError.
long long FindAccountByCode(Connection& mst, int newId, const QString& code, bool partiesOnly = false);
long long FindAccountByName(Connection& mst, int newId, const QString& name, bool partiesOnly = false);
// The account's code, name and group ("" / 0 when missing). Throws DbError.
QString AccountCode(Connection& mst, long long actId);
QString AccountName(Connection& mst, long long actId);
long long AccountGroup(Connection& mst, long long actId);

// --- report hand-off

// Slots 1 to 6: CompName, CompAdd1, CompAdd2, CompCity, CompPin and
// CompPhone (phone, " / ", the second extra line).
void SetCompanyFormulas(ReportRequest& r, const AppState& st);
// "{TmpBW.TmpBWId} = " and the run id.
QString RunSelection(long long runId);

}  // namespace BillWiseRun
