// Bill-wise settlement of party accounts: open items (AgA1) and the
// adjustments (AgA2) that later documents make against them. What a party
// owes on a bill is always computed: the item's DocAmt less its adjustments.
// Every read and write runs on the year connection the caller hands over.
#pragma once

#include "core/MdlMisc.h"

#include "core/AppState.h"
#include "core/Connection.h"
#include "core/DocRef.h"
#include "core/SaveKeys.h"

#include <QDate>
#include <QList>
#include <QString>

namespace BillWise {

// Kind, prefix and number of an opening item.
inline constexpr int kOpeningDocId = -1;

// What a document's bill-wise item is known by.
struct DocKey : DocRef {
    QDate dueDate;
    long long file1Id = 0;
};

// A document with its amount, as a trade document's save hands it over.
struct TradeDoc : DocKey {
    double amt = 0;
};

// A party's document in a company, year and location: what an item and an
// adjustment name and hand on to each other.
struct PartyDoc : DocKey {
    int newId = 0;
    int oldId = 0;
    int locId = 0;
    long long actId = 0;
};

// The document that posts an amount to a party, as the bill-wise dialog is
// given it. svActEff is the side on which the document posts the party
// ("1" debit, "2" credit), actEff the other side: that of the items it may
// settle.
struct BillDoc : PartyDoc {
    BillDoc() { locId = 1; }
    QString svActEff;
    QString actEff;
    double amt = 0;
};

// The item of a document for a party on the given side ("1" debit, "2"
// credit), under the workstation's company, year and location.
BillDoc DocItem(const AppState& st, long long actId, const QString& side, const TradeDoc& t);

// The item of a trade document for a party: an outward document (a sale)
// stands on the party's debit side, an inward one (a purchase) on its credit.
BillDoc TradeItem(const AppState& st, long long actId, const TradeDoc& t, bool inward);

// The document's own item as its save leaves it, inside the save's
// transaction: its amount less what it settled of other items. An existing
// item is updated in place, never doubled; none is added when nothing is
// left open. The bill-wise dialog then only adjusts it; grpId is the
// party's group as its account keeps it. Throws DbError.
void WriteOwnItem(Connection& cn, const BillDoc& d, long long grpId, SaveKeys* keys = nullptr);
// What a trade document's save writes of its items, so a saved party bill
// always has its item: the own item of d when its party settles bills; for
// an edited document that left the party loadedActId (0 for a new one), its
// items and adjustments there go. A new item takes its id from keys when
// given; the party's group is known's where the header read it. Throws DbError.
void WriteTradeItems(const AppState& st, Connection& cn, const BillDoc& d, long long loadedActId,
                     SaveKeys* keys = nullptr, const MdlMisc::AccountGroup* known = nullptr);

// One line of the dialog's grid: an item this document may settle.
struct AdjRow : DocRef {
    long long agA1Id = 0;
    long long agA2Id = 0;  // this document's adjustment of the item, 0 for none yet
    double storedAdj = 0;  // AdjAmt of that adjustment as stored (edit only)
    QString actEffect;
    double amount = 0;    // what this document may settle on the item
    double adjusted = 0;  // what it settles
};

enum class Mode { New, Edit };

// Columns of the dialog's grid; 7 to 9 are hidden.
enum Col {
    ColSrNo = 0,
    ColDate,
    ColDocNo,
    ColType,
    ColAmount,
    ColDrCr,
    ColAdjusted,
    ColAgA1Id,
    ColAgA2Id,
    ColStoredAdj,
    ColCount
};

// The dialog's data: what a load finds and what the user settles on it.
struct Loaded {
    Mode mode = Mode::New;
    QString actName;
    double preAmt = 0;      // the document's previous amount (edit) or its amount (new)
    double total = 0;       // the document's amount
    double adjBy = 0;       // adjusted against the document's own item by other documents
    bool hasAdjBy = false;  // a new document shows no adjusted-by amount
    QList<AdjRow> rows;
    QStringList errors;  // steps of an edit load that failed; the load went on
};

// An open item as it is written (an AgA1 row without its key).
struct Item : PartyDoc {
    double docAmt = 0;
    long long grpId = 0;
    QString actEffect;
    QString docRmk;
    QString ext;  // AgA1Ext
};

// The document's own item of its side, as the dialog writes it.
Item OwnItem(const BillDoc& d, double docAmt, long long grpId, const QString& ext);

// Adds an item under the next AgA1Id and gives that id; the replication
// columns get 0, and today as the entry and change dates; the id is taken
// from keys when given.
long long AddItem(Connection& cn, const Item& i, const QDate& today = QDate::currentDate(), SaveKeys* keys = nullptr);

// Adds amount to the first item (by AgA1Id) of the condition on AgA1, its
// DocAmt rounded to paise; false when there is none.
bool RaiseFirstItem(Connection& cn, const QString& where, const QVariantList& params, double amount,
                    const QString& step);

// An adjustment as stored (an AgA2 row): what is needed to hand its amount
// back to the document that made it.
struct Adjustment : PartyDoc {
    long long agA2Id = 0;
    long long agA1Id = 0;
    long long grpId = 0;
    QString actEffect;
    double adjAmt = 0;
    QString ext;  // AgA2Ext
};

// The adjustments made against an item (AgA1Id), or the one adjustment of
// that AgA2Id, in AgA2Id order.
enum class AdjustmentsOf { Item, Id };
QList<Adjustment> ReadAdjustments(Connection& cn, AdjustmentsOf of, long long id);

// Gives amount of an adjustment back to the document that made it: added to
// that document's own item of the adjustment's side in company newId at
// location locId, or else a new item dated and numbered like the adjustment
// there, with ext as its AgA1Ext. The document dialog passes the
// adjustment's own company and location; the account-wise window its
// company and this workstation's location. The side matters for a document
// that posts the party on both sides (a journal): its other item must not
// take the amount.
void HandBack(Connection& cn, const Adjustment& a, double amount, const QString& ext, int newId, int locId,
              const QString& step);

// The own item of the document that made an adjustment, as a hand-back
// writes it: dated, numbered and posted like the adjustment.
Item ItemOf(const Adjustment& a, double amount, const QString& ext, int newId, int locId);

// "Dr" for side "1", else "Cr".
QString DrCr(const QString& actEffect);
// Grid text of an item's document: prefix and number, empty for an opening
// item.
QString DocNoText(int docId, const QString& docPref, long long docNo);
// An 8-column field: cut to 8, trimmed, padded to 8 on the right.
QString Fit8(const QString& text);

// Outstanding of an item: DocAmt less the sum of its adjustments.
double AdjustedSum(Connection& cn, int newId, long long agA1Id);
double Outstanding(Connection& cn, int newId, long long agA1Id);

// The party's group and name on the master connection (0 / "" when missing).
long long PartyGroup(Connection& mst, long long actId);
QString PartyName(Connection& mst, long long actId);

// The document's own item on its side (svActEff); 0 when there is none.
long long OwnItemId(Connection& cn, const BillDoc& d);

// The party's pending items of side actEff, oldest first (then by id).
struct PendingItem : DocRef {
    long long agA1Id = 0;
    QString actEffect;
    double outstanding = 0;
};
QList<PendingItem> PendingItems(Connection& cn, int newId, long long actId, const QString& actEff);

// Load of a new document: the pending items, pre-filled first in first out.
Loaded LoadPendingItems(Connection& mst, Connection& cn, const BillDoc& d);
// Load of an edited document: its own adjustments first, then the other
// pending items; nothing is pre-filled beyond what was adjusted before.
Loaded UpdateAgA(Connection& mst, Connection& cn, const BillDoc& d);

// What the step after an edited document's save decides on (rewrite unasked,
// or the dialog): its new amount, what other documents adjusted against it
// and what it adjusted itself. Two reads of its own rows, none of the party's
// other pending items; the figures are UpdateAgA's. A failed read is in
// errors and counts 0, as in UpdateAgA.
struct Settled {
    double total = 0;
    double adjBy = 0;
    double adjusted = 0;
    QStringList errors;
};
Settled SettledOf(Connection& cn, const BillDoc& d);

// Fills the adjusted amounts first in first out from remaining, in grid order.
void AutoAdjust(QList<AdjRow>& rows, double remaining);
// Sum of the adjusted amounts.
double AdjustedTotal(const QList<AdjRow>& rows);

// The settlement arithmetic of a load: what is adjusted against other
// documents, what is left unadjusted (total less adjusted-by less adjusted),
// Auto Adjust from what the document may still settle, and the on-account
// choice (nothing adjusted).
double Adjusted(const Loaded& l);
double UnAdjusted(const Loaded& l);
double UnAdjusted(const Settled& s);
void AutoAdjust(Loaded& l);
void ClearAdjusted(Loaded& l);
// True when the new amount no longer covers what other documents adjusted:
// callers rewrite (SaveNegative) instead of showing the dialog.
bool NeedsNegativeRewrite(const Loaded& l);
bool NeedsNegativeRewrite(const Settled& s);
// The check of an amount typed for one row: an empty text when it fits, else
// the message. A negative amount is refused: it would raise the document's
// own item above the document's amount.
QString CheckTypedAmount(const Loaded& l, int row, double typed);
// Carries the amounts settled on an earlier load onto the same items loaded
// again (in a later transaction, where ids may differ); false when the items
// are no longer the same.
bool CarrySettlement(const Loaded& settled, Loaded& fresh);

// The check before saving: an empty text when the rows may be saved, else the
// message; badRow is the row that exceeds its amount (-1 for none). Negative
// adjusted amounts are refused like an unbalanced settlement.
QString ValidateAdjustment(const QList<AdjRow>& rows, double total, double adjBy, int* badRow = nullptr);
QString ValidateAdjustment(const Loaded& l, int* badRow = nullptr);

// Writes the adjustments and the document's own item in one transaction on
// cn (a savepoint inside the caller's). Each item settled is locked and read
// again first: one that another document settled meanwhile so that the
// amount no longer fits throws a concurrency DbError. Throws DbError; nothing
// is written then.
void SaveAdjustments(Connection& mst, Connection& cn, const BillDoc& d, Mode mode, const QList<AdjRow>& rows,
                     double preAmt, double total, double adjBy);
void SaveAdjustments(Connection& mst, Connection& cn, const BillDoc& d, const Loaded& l);

// Removes the document's adjustments and items inside the caller's
// transaction; adjustments that later documents made against its items go
// back to those documents' own items of the same side (or to a new item
// dated and numbered like the document). Throws DbError.
void DeleteDocumentItems(Connection& cn, const BillDoc& d);
// Removes one item inside the caller's transaction: each adjustment made
// against it goes back to its document's own item (or a new one whose
// AgA1Ext starts with the item's first eight columns). Throws DbError.
void ReleaseItem(Connection& cn, long long agA1Id, const QString& itemExt);

// The negative rewrite of an edited document whose new amount no longer
// covers what is adjusted: its item takes the whole new amount (a negative
// amount counts 0), later adjustments are kept while they fit and the rest is
// handed back, and its own adjustments of older items are removed; a
// document without an item gets one with the whole amount (its group read on
// mst). One transaction of its own (a savepoint inside the caller's);
// throws DbError after rolling back.
void SaveNegative(Connection& mst, Connection& cn, const BillDoc& d);

// What the tools do without showing the dialog, for one party of a document:
// status "1" (new) or "2" (edit) loads the document; when the new amount no
// longer covers what other documents adjusted against it, the negative
// rewrite; otherwise, with autoAdjust, Auto Adjust, and Save & Close on what
// is then settled (without autoAdjust a new document keeps the pre-fill, an
// edited one its earlier adjustments). Status "3" removes the document's rows
// inside the caller's transaction. Gives the failed load steps or the check's
// message when the settlement could not be saved (nothing written), else an
// empty text. Throws DbError.
QString SettleWithoutDialog(Connection& mst, Connection& cn, const BillDoc& d, const QString& stts,
                            bool autoAdjust = true);

// What the bill-wise dialog's PopGrid is given: the two connections (masters
// for ActMst, year for AgA1/AgA2), the document and the status ("1" new, "2"
// edit, "3" delete inside the caller's transaction).
struct PopGridArgs {
    Connection& KVMst;
    Connection& KVcon;
    BillDoc doc;
    QString Stts;
};

}  // namespace BillWise
