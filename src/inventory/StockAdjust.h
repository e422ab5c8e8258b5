// Excess and shortage of stock: stock-only documents (a stock journal header
// SF1 with its lines SF2 and, with batches, one batch movement per line) of
// four kinds that differ by a row of one table. Reads, checks, the save under
// the one save policy and the deletion, each in one transaction; the window
// gathers input and shows results.
#pragma once

#include "trade/DocChecks.h"
#include "core/AppState.h"
#include "core/DocFrame.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace StockAdjust {

// One kind of adjustment: its window, direction, lines and texts.
struct Kind {
    int docId = 0;
    QString window;                 // the window's name
    QString caption;                // the window's caption
    bool out = false;               // a shortage takes stock out
    bool batches = false;           // lines carry a batch number and expiry
    int rateKind = 0;               // the rate a chosen product takes: 2 sales, 1 purchase
    bool unitsOfProduct = false;    // the unit list holds the product's units (else every unit)
    bool rateFollowsUnit = false;   // a unit change reads the purchase rate again
    bool localLists = false;        // godowns and cost centres of this location only
    bool askClose = false;          // Close asks "Are you sure to Quit?"
    bool liveOnly = false;          // browsing walks live documents only
    bool defaultDates = false;      // the date follows the last document saved
    bool firstListEntries = false;  // a new document starts with the first cost centre (every kind the first godown)
    bool numberBeforePassword = false;  // Edit and Delete show the stored number before the password
    bool plainFont = false;             // the grid and its text editor in "Verdana"
    QString deleteQuestion;
    QString viewer;         // the print viewer's name
    QString reportCaption;  // the viewer's caption
};

inline constexpr int ShortBatch = 100, ExcsBatch = 101, ShortPlain = 82, ExcsPlain = 83;

const QList<Kind>& Kinds();
// The kind of a document kind or window name; nullptr for none.
const Kind* KindOf(int docId);
const Kind* KindOfWindow(const QString& window);

inline const QString MsgZeroQty = QStringLiteral("Quantity can not be zero.");
inline const QString MsgChanged = QStringLiteral("Can't save. Somebody else has changed this record.");
inline const QString MsgOverBalance = QStringLiteral("Product Quantity is more than balance quantity");
inline const QString MsgBatchUsed =
    QStringLiteral("The stock of this entry has been used. It can not be edited or deleted.");

// --- the header's lists
struct Item {
    long long id = 0;
    QString name;
};
// The godowns and cost centres the kind lists, by name: of the company, or
// of this location only (localLists).
QList<Item> Godowns(AppState& st, const Kind& k);
QList<Item> CostCentres(AppState& st, const Kind& k);
// The id of a name in those lists (trimmed, any case); 0 when none.
long long GodownId(AppState& st, const Kind& k, const QString& name);
long long CostId(AppState& st, const Kind& k, const QString& name);

// --- reads of the series
QList<DocFrame::SeriesRow> Series(AppState& st, const Kind& k, const QString& prefix);
long long NextDocNo(AppState& st, const Kind& k, const QString& prefix);
// The document of the prefix (trimmed, any case) and number; 0 when none.
long long FindDoc(AppState& st, const Kind& k, const QString& prefix, long long docNo);
DocFrame::Number NumberOf(AppState& st, long long sf1Id);
// The prefix of the latest-dated document of the kind; empty when none.
QString DefaultPrefix(AppState& st, const Kind& k);

// --- a saved document
struct Loaded {
    bool found = false;
    long long sf1Id = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    long long gdnId = 0;
    long long costId = 0;
    QList<TradeLine> lines;    // productId, code, name, batch, expiry, prdEntId, qty, unit, unitId, rate, amount
    QList<long long> lineIds;  // the SF2Ids, to tell a document changed meanwhile
};
// A document with lines; not found without lines. Failures reach the caller.
Loaded Load(AppState& st, long long sf1Id);

// --- the line entry
// The rate of a product in a unit on the date by the kind (sales rate for a
// shortage, purchase rate for an excess); godown 0 in the batch windows.
double RateOf(AppState& st, const Kind& k, long long prdId, int unitId, const QDate& date, long long gdnId,
              int rateKind = 0);
// The line filled for a product: code, name, first unit, quantity 1, rate and amount.
void FillProduct(AppState& st, const Kind& k, TradeLine& l, long long prdId, const QDate& date, long long gdnId);
double Num(const QVariant& v);

// --- the save
struct Header {
    bool newDoc = true;
    long long sf1Id = 0;
    QList<long long> lineIds;  // the edited document's lines as shown
    QString docPref;           // as typed
    QString docNo;
    QDate docDate;
    long long gdnId = 0;
    long long costId = 0;
};

enum class Probe { Numbered, LinesWritten, BeforeCommit };

struct Input {
    const Kind* kind = nullptr;
    Header header;
    QList<TradeLine> lines;  // without the empty entry row
    std::function<void(Probe)> probe;
};

struct CheckResult {
    bool ok = false;
    int row = -1;                                     // the line to go back to (from 0)
    DocChecks::Focus focus = DocChecks::Focus::None;  // Godown: the document names none
    QDate docDate;
};

enum class Status { Saved, Refused, Deleted, Busy, Failed };

struct Result : DocChecks::SaveStatus<Status> {
    CheckResult check;
    bool changed = false;  // another workstation rewrote the document meanwhile
    long long sf1Id = 0;
    long long docNo = 0;
    bool renumbered = false;
};

// The checks before saving, which read nothing: the date kept in the year,
// a godown, at least one line, quantities above 0. The first failure shows
// its box.
CheckResult Check(AppState& st, const Input& in);
// The document in one transaction (throws DbError after rolling back). Under
// the write lock, before anything is written, the lines' products and stock
// are read once and tested: a product not in the master, a shortage beyond
// what a product or batch holds in the godown (what the stored document took
// from that godown counted back), an edited excess giving back what later
// documents used in its godown: Refused, with the line in check.row.
Result Write(AppState& st, const Input& in);
// The save as the window runs it: the checks, then the write under the save policy.
Result Save(AppState& st, Input& in);

// Whether the document may go: an excess whose batch stock was used
// elsewhere may not (the box said so). A failed read says so and refuses.
bool CanDelete(AppState& st, const Kind& k, const Loaded& d);
// The document, its lines and batch movements in one transaction; the batch
// rows stay. An excess is checked again as CanDelete does, under the year's
// write lock: refused, nothing goes and the boxes say so after the rollback
// (false). Throws DbError after rolling back.
bool Delete(AppState& st, const Kind& k, long long sf1Id);

}  // namespace StockAdjust
