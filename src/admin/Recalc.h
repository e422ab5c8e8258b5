// The recalculation of saved trade documents: each document's values are
// worked out again by its entry window's own calculation and its voucher is
// posted again as that window posts it; patti entries get their voucher and
// the grower's bill-wise item again. Stock rows are never written. A run is
// one transaction on the year connection: a failure or a cancel rolls the
// whole run back.
#pragma once

#include "core/AppState.h"
#include "core/LXUtil03.h"
#include "core/Msg.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Recalc {

using LXUtil03::Cancelled;
using LXUtil03::Progress;

inline const QString TitleReminder = QStringLiteral("Informative message");

// The options the recalculation reads, each one digit of an option string
// (a blank, a letter or a missing position gives 0).
struct Settings {
    int DiscOpt = 0;
    int TaxPos = 0;
    int FreeQtyCol = 0;
    int TaxExempted = 0;
    int AddOthInTax = 0;
    int CompOpt25 = 0, CompOpt45 = 0;  // company option string 1
    int CompOpt2_21 = 0;               // company option string 2
};
// The settings, and the reminders for those not set, in their order.
struct LoadedSettings {
    Settings settings;
    QList<Msg::Box> reminders;
};
LoadedSettings LoadRecalcSettings(AppState& st);

// The document families of the window, in the order a run takes them.
enum class Family {
    Sales,
    SaleReturn,
    Purchase,
    SalesExciseMfg,
    SalesExciseTrading,
    PurchaseExcise,
    PurchaseReturn,
    Patti
};
struct FamilyDef {
    Family family;
    QString docIds;  // as stored, blanks after commas kept
    QString quoted;  // the same quoted, for File1.DocId
    int runKind = 0;
    int exciseKind = 0;  // kind whose STaxType is set to '1' before the run; 0 none
};
const QList<FamilyDef>& Families();
const FamilyDef& FamilyOf(Family f);
// The kinds of a stored list, blanks dropped.
QList<int> KindsOf(const QString& docIds);

struct Params {
    QDate from, to;
    bool pickTax = false;  // "Pick up tax from master."
};

// How one document was recalculated.
enum class Outcome { Recalculated, NoEntryWindow, NoLines };
// Recalculates one document through its entry window's calculation, writes
// its line and footer values and posts its voucher again. A kind that no
// entry window saves, or a document without lines, is left as it stands.
// Throws DbError.
Outcome RecalcDocument(AppState& st, long long spId, const Params& p);

// The voucher of one document as its entry window posts it, from its saved
// values (footer values as they were typed, not from their rates), and its
// link; the document's own values are not written. Nothing for a kind no entry window saves or a document not found.
// Throws DbError.
struct Posted {
    long long file1Id = 0;
    long long partyId = 0;  // the account the voucher stands on (1 for cash)
    double amount = 0;      // the rounded net
    bool inward = false;    // the party is credited
    QString docPref;
    long long docNo = 0;
    QDate docDate, dueDate;
};
std::optional<Posted> PostVoucher(AppState& st, long long spId, int docId);

// The documents of the kinds in docIds dated within the range, by SPId; gives
// the number recalculated. Throws DbError, Cancelled.
int Recalculate(AppState& st, const QString& docIds, const Params& p, const Progress& pg = {});

// Every patti of the open year: voucher header (with its link when new),
// lines, and the grower's bill-wise item carrying the patti's net amount.
// Gives the number of pattis. Throws DbError, Cancelled.
int RepostPatti(AppState& st, const Progress& pg = {});

// Deletes the vouchers, their lines and every link row of the family's
// documents, and the vouchers of kind '0'. One transaction; throws DbError.
void Reset(AppState& st, const FamilyDef& f);

// One family: the excise kinds' STaxType marking, then its documents (or
// the pattis). Gives the number handled. Throws DbError, Cancelled.
int RunFamily(AppState& st, Family f, const Params& p, const Progress& pg = {});

// A whole run over the ticked families in one transaction: a failure or a
// cancel rolls every family back (DbError, Cancelled rethrown). After each
// family but the last, goOn may end the run, keeping what was done. Gives
// the number of documents and pattis handled.
struct Run {
    QList<Family> families;
    Params params;
    std::function<bool(Family done)> goOn;
    std::function<void(Family next)> starting;  // the family about to run
};
int RunAll(AppState& st, const Run& run, const Progress& pg = {});

}  // namespace Recalc
