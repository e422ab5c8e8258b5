// The delivery challan with batches (kind 95): its checks, its save of the
// header, lines, stock journal, batch movements and stock link in one
// transaction, the guard against changing a challan a sales bill was made
// from, its deletion and its loading. Plain figures in and out, so a test
// can save, load and delete without the window.
#pragma once

#include "core/AppState.h"
#include "trade/DocChecks.h"
#include "trade/DocParts.h"
#include "trade/DocInput.h"
#include "trade/TradeDoc.h"
#include "trade/TradeFooter.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace ChallanDoc {

// The checks' field, the boxes they share with the other batch documents.
using namespace DocChecks;  // NOLINT

inline constexpr int KindPharma = 95;
inline constexpr int KindGeneral = 10;
inline constexpr int KindSalesBill = 93;

// What sets the two challans apart: the pharmacy challan (95) keeps batches
// and becomes a wholesale bill (93), which may name it by its DCGRN or by the
// challan's LinkId; the general challan (10) keeps no batches, refuses a line
// without quantity and becomes a standard invoice (7), which names it by its
// DCGRN only. Both move stock, so both need a godown (each line's in the
// godown-per-line forms).
struct Kind {
    int docId;
    int mdlId;     // the module of its stock link row
    int billKind;  // the sales document made from it
    bool batches;
    bool godownNeeded;
    bool linkIdNamesBill;
    bool partyInCnt;  // CNTId holds the party (else 0)
};
inline constexpr Kind PharmaKind{KindPharma, 20, KindSalesBill, true, true, true, true};
inline constexpr Kind GeneralKind{KindGeneral, 2, 7, false, true, false, false};
const Kind& KindOf(int docId);

inline const QString MsgSalesMade = QStringLiteral("Can't delete. Sales has been made from this DC.");
inline const QString MsgDeleteAsk = QStringLiteral("Are you sure to delete the DC?");
inline const QString MsgDeleteAskGeneral = QStringLiteral("Are you sure to delete this DC?");
inline const QString MsgNoLineGodown = QStringLiteral("Enter Godown of the product.");
inline const QString MsgShortInGodown = QStringLiteral("Product Quantity is more than balance quantity");
inline const QString MsgBusy =
    QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill after some "
                   "time. ");

// The links are the challan's stock header and stock link. With a godown
// per line each line names its godown (TradeLine::gdnId), which its rows
// keep; its batches are checked and moved there, and a pharmacy challan so
// made refuses a line short of its batch outright.
struct Header : TradeDoc::EditedHeader {
    int docId = KindPharma;
    QString partyName;  // for the stock log
    long long doctorId = 0;
    QString doctorName;
    // Every line total, the gross (their sum) and the net (Footer::net) must
    // be above 0.
    bool positiveTotals = false;
};

using Footer = TradeFooter::Saved;

struct Options {
    int taxPos = 1;        // 1 tax in the footer, 2 in the lines
    int taxBase = 1;       // 2 tax on the rate, anything else on the MRP
    bool lineTax = false;  // the lines keep their own tax beside the footer's
};

enum class Probe { Numbered, HeaderWritten, LinesWritten, BeforeCommit, StockLogged };

// The line fields the challan keeps: sr, code, name, productId,
// batchControl, unit, unitId, batch, expiry, prdEntId, stock (the batch's
// balance in base units), qty, freeQty, rate (as typed), actualRate, mrp,
// discRate, discVal, taxType, taxCode, taxRate, taxVal, amount, totAmount.
using Input = TradeDoc::DocInput<Header, Options, Probe>;

// A line issued beyond its batch's balance that the user accepted.
struct OverIssue {
    int row = -1;
    QString prdName;
    double balance = 0;
    double issue = 0;
};

struct CheckResult : CheckedAt<Focus> {
    QString dueDays;
    QList<OverIssue> accepted;
};
// The checks before saving: the first that fails has shown its box. The
// batch balances are not read here but once, inside the save.
CheckResult ValidateDoc(AppState& st, const Input& in);

enum class Status { Saved, Refused, Deleted, Invoiced, Short, Busy, Failed };
struct Result : SaveStatus<Status> {
    CheckResult check;
    long long spId = 0;
    QString docNo;
    TradeDoc::Links links;
    QString refusal;  // the guard's or the stock check's text
    // Short: the lines issued beyond their batch's balance that the user
    // has not accepted, in line order.
    QList<OverIssue> shortLines;
};

// One run of the write in its own transaction, after the checks: every
// batch balance of the challan read in one query under the write lock, a
// line short of its batch and not accepted refuses the run (Short); the
// stock log of the accepted lines written just before the commit and
// dropped when the commit fails. Throws DbError after rolling back.
Result Write(AppState& st, const Input& in, const CheckResult& check);
// The checks, the write under the save policy, the question for each line
// short of its batch (a yes runs the write again with the line accepted) and
// the boxes of a save that gave up or was refused.
Result SaveDoc(AppState& st, Input& in);

// The bill made from the challan: one whose DCGRN names it, else its own
// LinkId; 0 when none.
long long BillOf(AppState& st, long long spId);
// Why the challan may not be edited ("Can't Edit/Update. Sales bill ...");
// empty when it may.
QString EditRefusal(AppState& st, long long spId);
// Why it may not be deleted, with the box's title; empty when it may.
struct Refusal {
    QString text;
    QString title;
};
Refusal DeleteRefusal(AppState& st, long long spId);

// Deletes the challan's rows in one transaction, the guard read again
// inside it. Deleted, Invoiced (nothing deleted) or Failed (rolled back,
// said).
Status DeleteDoc(AppState& st, long long spId, const TradeDoc::Links& links);

// A saved challan as the window shows it.
struct Loaded : TradeDoc::StoredIdentity, TradeDoc::Dispatch, TradeDoc::StoredFooter {
    long long partyId = 0;
    long long gdnId = 0, costId = 0;
    QString narration;
    long long doctorId = 0;
    QString doctorName;
    TradeDoc::Links links;
    QList<TradeLine> lines;
};
Loaded LoadDoc(AppState& st, long long spId, const Options& o);

// A product as a new challan line takes it: its name (and code when the line
// has none), first (base) unit and
// that unit's name, batch control, the party's last rate and MRP at the date
// in that unit, and its purchase rate in the base unit (purRate). Throws
// DbError.
void FillProduct(AppState& st, TradeLine& l, long long prdId, const QDate& date, long long partyId, long long gdnId);
// A product as a new line of the general challan takes it: code, name, first
// unit and its name, quantity 1, the sales rate of the party, godown and
// unit at the date, the amount, and the balance text (the closing stock at
// the date in the godown, a blank and the first unit's short name). Throws
// DbError.
void FillGeneral(AppState& st, TradeLine& l, long long prdId, const QDate& date, long long partyId, long long gdnId);
// The balance text of each general challan line at the date in the godown
// (the lines' own godown where gdnId is negative). Throws DbError.
void GeneralBalances(AppState& st, QList<TradeLine>& lines, const QDate& date, long long gdnId);
// The sales rate of the line's product in its unit. Throws DbError.
double GeneralRate(AppState& st, const TradeLine& l, const QDate& date, long long partyId, long long gdnId);

// The godowns of the location, each with the balance text of the line's
// product in it: its stock at the date as GeneralBalances gives it, or for a
// batch product what its batches hold at the year's end. Throws DbError.
struct GodownBalance {
    long long id = 0;
    QString name;
    QString balance;
};
QList<GodownBalance> LineGodowns(AppState& st, const TradeLine& l, const QDate& date);

// A quantity of the line's unit in the product's base unit; a rate of the
// base unit in the line's unit. Throws DbError.
double QtyInBase(AppState& st, const TradeLine& l, double qty);
double RateInUnit(AppState& st, const TradeLine& l, double baseRate);

// The line tax kinds of the challan (code, name): "VATE" 1 to "VATI" 6.
struct TaxKind {
    int code;
    const char* name;
};
inline constexpr TaxKind TaxKinds[] = {{1, "VATE"}, {2, "CST"}, {3, "LST"}, {4, "RST"}, {6, "VATI"}};
QString TaxKindName(int code);

}  // namespace ChallanDoc
