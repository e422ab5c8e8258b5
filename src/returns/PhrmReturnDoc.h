// The stand-alone returns with batches: the sales return (kind 96, goods
// come back from a customer) and the purchase return (kind 97, goods go back
// to a supplier). One logic for both, the differences in a kind table: the
// checks, the save of the header, lines, stock journal, batch movements, the
// two-sided voucher, the return's own open item and the links in one
// transaction, the loading, the all-or-nothing delete and the copy of an old
// sales bill less what was already returned against it. Plain figures in and
// out, so a test can save, load and delete without the window.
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

namespace PhrmReturnDoc {

// The checks' field, the boxes they share with the other batch documents.
using namespace DocChecks;  // NOLINT

inline constexpr int KindSalesReturn = 96;
inline constexpr int KindPurchaseReturn = 97;
inline constexpr int KindWholesaleBill = 93;

// What sets the two returns apart.
struct Kind {
    int docId;
    const char* title;         // the window's caption
    const char* printCaption;  // the print dialog's caption
    long long grp2Id, act2Id;  // the voucher's other side
    bool inward;               // the goods come into stock; the party is credited
    bool dispatch;             // the header keeps the dispatch and delivery block
    bool freeGoods;            // free quantity and add-on free goods
    bool rounding;             // the voucher posts the rounded net
    bool writesBatch;          // a batch row is found or added (else only found)
    bool oldBill;              // copied from an old sales bill
    // Each line names the godown its goods leave from and the header takes
    // the first line's; the line tax is a plain percentage kept beside the
    // footer tax, with no tax type and no MRP.
    bool lineGodown = false;
    const char* addNewMsg = "";   // asked for a number not in the series
    bool documentSeries = false;  // browsing speaks of documents, not bills
};
inline constexpr Kind SalesReturnKind{.docId = KindSalesReturn,
                                      .title = "Sales Return",
                                      .printCaption = "Sales Return Report",
                                      .grp2Id = 6,
                                      .act2Id = 2,
                                      .inward = true,
                                      .dispatch = false,
                                      .freeGoods = true,
                                      .rounding = true,
                                      .writesBatch = true,
                                      .oldBill = true,
                                      .addNewMsg = "Do you want to add new document?",
                                      .documentSeries = true};
inline constexpr Kind PurchaseReturnKind{.docId = KindPurchaseReturn,
                                         .title = "Purchase Return",
                                         .printCaption = "Purchase Return Report",
                                         .grp2Id = 7,
                                         .act2Id = 3,
                                         .inward = false,
                                         .dispatch = true,
                                         .freeGoods = false,
                                         .rounding = false,
                                         .writesBatch = false,
                                         .oldBill = false,
                                         .addNewMsg = "Do you want to add new Purchase Return?"};
// The purchase return with a godown per line: the same return, its own question.
inline constexpr Kind PurchaseReturnDGKind = [] {
    Kind k = PurchaseReturnKind;
    k.lineGodown = true;
    k.addNewMsg = "Do you want to add new Purchase Voucher?";
    return k;
}();
const Kind& KindOf(int docId, bool lineGodown = false);
inline const QString WindowNameDG = QStringLiteral("FrmPurRetPhrmDG");

inline const QString MsgDeleteAsk = QStringLiteral("Are you sure to delete the document?");
inline const QString MsgMultiGodownDelete =
    QStringLiteral("This document is saved as multiple godown product. Deleting this may result in negative balance "
                   "quantity.");
inline const QString MsgInUse = QStringLiteral("Can't Delete. Some Transactions are using this entry.");
// A saved return's godown changed while goods it brought in have left the old one.
inline const QString MsgGodownInUse = QStringLiteral("Can't Change. Some Transactions are using this entry.");
inline const QString MsgGodownChangeAsk =
    QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
inline const QString MsgCopyAsk = QStringLiteral("Do you want to copy the contents of the bill?");
inline const QString MsgOtherParty =
    QStringLiteral("This Bill no. is not of selected party. Do you want to copy and change the party name.");
inline const QString MsgExpired = QStringLiteral("Can't return. Following Medicine is expired before 3 months.");
// More returned against the old bill than it sold.
inline const QString MsgOverReturn = QStringLiteral("Return quantity is more than the quantity left on the bill: ");
// An edited bill keeping less than the sales returns against it took back.
inline const QString MsgBelowReturned =
    QStringLiteral("Quantity is less than the quantity returned against this bill: ");
inline const QString MsgBusy =
    QStringLiteral("Someone else on network is working on same bill OR same data. Please save this bill after some "
                   "time.");

// The links are the return's voucher, stock header and their links; with a
// godown per line the save takes the first line's godown for the header's.
struct Header : TradeDoc::EditedHeader {
    int docId = KindSalesReturn;
    long long loadedPartyId = 0;  // the edited return's party
    QDate loadedDate;             // the edited return's date
    // sales return: the old bill as typed, its date and the bill found (0 none)
    QString billNo;
    QDate billDate;
    long long billSpId = 0;
    // purchase return: the dispatch and delivery block
    QString dcNo;
    QDate dcDate;
};

using Footer = TradeFooter::Saved;

struct Options {
    int taxPos = 1;     // 1 tax in the footer, 2 in the lines
    int taxOnWhat = 1;  // 2 tax on the rate, else on the MRP
};

enum class Probe { Numbered, HeaderWritten, LinesWritten, VoucherWritten, BeforeCommit };

// The line fields a return keeps: sr, code, name, productId, batchControl,
// unit, unitId, batch, expiry, prdEntId, stock, qty, freeQty (sales), rate,
// amount, discRate, discVal, taxType, taxCode, taxRate, taxVal, totAmount,
// stockistRate and retailRate (sales), mrp, gdnId (the line's godown, kept
// when the return was entered with one per line; 0 takes the header's).
using Input = TradeDoc::DocInput<Header, Options, Probe>;

// The net of the footer: gross less discount, plus the footer tax unless the
// tax is in the lines, plus add other and free goods, less less other. An
// unset tax position counts as tax in the footer.
double Net(int taxPos, double gross, const Footer& f);

// The figures a return's footer shows: the gross (to the cent) and the MRP
// total of its product lines and the net of the footer boxes, free goods
// only where the kind has them. The rounded net is the net until the
// window rounds it by the company's rule.
struct Totals {
    double gross = 0, totMRP = 0, net = 0, roundedNet = 0;
};
Totals CalcTotals(const QList<TradeLine>& lines, const TradeFooter::Fields& boxes, int taxPos, bool freeGoods);

using CheckResult = CheckedAt<Focus>;
// The checks before saving; the first that fails has shown its box.
CheckResult ValidateDoc(AppState& st, const Input& in);

enum class Status { Saved, Refused, Deleted, Short, OverReturn, Busy, Failed };
struct Result : SaveStatus<Status> {
    CheckResult check;
    long long spId = 0;
    long long docNo = 0;
    TradeDoc::Links links;
    int row = -1;     // the line refused inside the save
    QString refusal;  // its text
};

// One run of the write in its own transaction; throws DbError after rolling back.
Result Write(AppState& st, const Input& in, const CheckResult& check);
// The checks, the write under the save policy and the boxes of a save that
// gave up or was refused.
Result SaveDoc(AppState& st, Input& in);

// A saved return as the window shows it.
struct Loaded : TradeDoc::StoredIdentity, TradeDoc::Dispatch, TradeDoc::StoredFooter {
    QDate dueDate;
    long long partyId = 0;
    long long gdnId = 0, costId = 0;  // the godown of the first line
    bool oneGodown = true;            // every line in the first line's godown
    QString billNo;
    QDate billDate;
    long long billSpId = 0;
    QString dcNo;
    QDate dcDate;
    QString narration;
    double gross = 0, net = 0, roundedNet = 0;
    TradeDoc::Links links;
    QList<TradeLine> lines;
};
// With a godown per line, each batch line's balance is that of its own
// godown at the year's end with what the return itself takes counted back.
Loaded LoadDoc(AppState& st, long long spId, bool godownPerLine = false);
// With a godown per line the header's godown is the first line's.
void TakeLineGodown(Header& h, const QList<TradeLine>& lines);

// Deletes the return and everything its save wrote (its open item too) in
// one transaction: all or nothing. Deleted; Refused when a later issue uses
// the goods it brought in (nothing deleted, refusal says why); Failed
// (rolled back, said).
struct DeleteResult {
    Status status = Status::Failed;
    QString refusal;
};
DeleteResult DeleteDoc(AppState& st, const Loaded& doc);

// The typed old bill number split into prefix and number: the number is the
// trailing digits, the rest (a separating blank or "-" dropped) the
// prefix; "A17" is A and 17, "A1 7" is A1 and 7.
struct BillNo {
    QString prefix;
    long long number = 0;
};
BillNo SplitBillNo(const QString& typed);
// The wholesale bill of this company and year with that prefix (trimmed,
// without regard to case) and number; 0 when none.
long long FindBill(AppState& st, const BillNo& no);

// An old sales bill copied into a sales return: its header fields and its
// lines less what earlier returns against it took; lines left with nothing
// or expired more than three months before the return date are left out
// (the expired ones named).
struct Copied {
    bool found = false;
    long long billSpId = 0;
    long long partyId = 0;  // the bill's customer
    long long gdnId = 0, costId = 0;
    QDate billDate;
    Footer footer;
    QList<TradeLine> lines;
    QStringList expired;  // names of the refused lines
};
Copied CopyBill(AppState& st, long long billSpId, const QDate& returnDate, long long ownSpId, const Options& o);

// The first line of an edited wholesale bill that keeps less of a product
// and batch (quantity and free, in first units) than the sales returns
// against the bill took back, and its refusal; row -1 when none.
struct BelowReturned {
    int row = -1;
    QString refusal;
};
BelowReturned BelowReturns(AppState& st, long long billSpId, const QList<TradeLine>& lines);

// The discount a line's expiry earns at the return date: 30 within three
// calendar months either side, 0 beyond three months after, -1 (refused)
// beyond three months before. An empty expiry counts as the return date.
double ExpiryDiscRate(const QDate& expiry, const QDate& returnDate);

}  // namespace PhrmReturnDoc
