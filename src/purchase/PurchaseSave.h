// The save of an inward document (purchase, goods received note, sales
// return, purchase order): the checks before it, its number, header and
// lines, stock journal, batches, voucher and document links in one
// transaction on the year connection, under the one save policy of core;
// the rate history and the product's supplier go to the masters after
// the commit. Takes plain figures, so a test can save without the window.
#pragma once

#include "core/AppState.h"
#include "purchase/PurFooter.h"
#include "purchase/PurchaseDoc.h"
#include "purchase/RetailCodes.h"
#include "trade/DocChecks.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace PurchaseSave {

// The texts it shares with the other trade documents' checks.
using DocChecks::MsgNoDocNo, DocChecks::MsgNoGodown, DocChecks::MsgNoParty, DocChecks::MsgNoProduct,
    DocChecks::MsgDeleted, DocChecks::MsgDueDate, DocChecks::MsgZeroGross, DocChecks::MsgZeroNet,
    DocChecks::MsgDateChange;
inline const QString MsgNoUnit = QStringLiteral("Please select unit for Product ");
inline const QString TitleConcurrent = QStringLiteral("Help message - Save bill after some time");

// The header as the window holds it.
struct Header {
    int docId = PurchaseDoc::KindPurchase;  // LocalDocId
    PurchaseDoc::Variant variant = PurchaseDoc::Variant::OneGodown;
    bool newDoc = true;     // blnNewDoc
    long long spId = 0;     // lngTrnId of the edited document
    TradeDoc::Links links;  // its voucher, stock header and link rows
    QString docPref;        // as typed
    QString docNo;          // the number box
    QDate docDate;
    QDate dueDate;
    long long partyId = 0;  // tag of the party box, for cash documents too
    bool cash = false;      // optCash
    long long gdnId = 0;    // the chosen godown; with a godown on each line, the first line's (the save sets it)
    long long costId = 0;
    bool dontUpdateStock = false;
    QString grnNo;  // the goods received note the document was made from
    long long grnId = 0;
    QDate grnDate;
    QString orderNo;
    QDate orderDate;
    QString billNo;  // the supplier's bill
    QDate billDate;
    QString narration;
    // The edited document as it was displayed.
    long long loadedPartyId = 0;
    QDate loadedDate;
    QList<long long> delDetIds;  // saved lines taken out of the grid
};

// The footer: what the user typed and what the totals worked out.
using Footer = TradeFooter::Saved;

struct Options {
    int taxPos = 1;  // 1 tax in the footer, 2 in the lines
    int decInRate = 2;
    int autoUpPurRate = 0;
    int autoUpGenRate = 0;
    int autoUpPrtyRate = 0;
    RetailCodes::Widths codeWidths;  // what the window read last
};

// Points of the write a test may stop at (by throwing).
enum class Probe { Numbered, HeaderWritten, LinesWritten, BeforeCommit };

struct Input {
    Header header;
    Footer footer;
    Options options;
    QList<PurchaseDoc::PurLine> lines;  // without the empty entry row
    std::function<void(Probe)> probe;
};

// The value columns of a saved line (discounts, the two rates, taxes,
// additions) as the grid line holds them.
void PutLineValues(TradeRecords::Line& d, const PurchaseDoc::PurLine& line, int taxPos);
// The figures of the footer's last run: gross, net, rounding, the lines' discounts and tax.
void PutTotals(Footer& f, const PurFooter::Totals& t);

// The checks: the first that fails has shown its box and names the field.
enum class Focus { None, Party, DocNo, Godown, Grid, DueDate };
struct CheckResult : DocChecks::CheckedAt<Focus> {
    QString dueDays;  // due date less document date, in days
};
CheckResult ValidatePurDoc(AppState& st, const Input& in);

// With a godown on each line the header's godown is the first line's.
void TakeLineGodown(Header& h, const QList<PurchaseDoc::PurLine>& lines);

enum class Status { Saved, Refused, Deleted, Busy, Failed };

struct Result : DocChecks::SaveStatus<Status> {
    CheckResult check;
    long long spId = 0;
    QString docNo;  // the number the document was saved under
    TradeDoc::Links links;
    long long partyActId = 0;        // Act1Id of the header
    QList<long long> spDetIds;       // the lines' ids, in grid order
    RetailCodes::Widths codeWidths;  // for the window to keep
};

// One run of the write sequence in its own transaction: the number (a new
// document: the one shown when free, else the next of the series) and the
// ids are taken inside it. Throws DbError after rolling back.
Result Write(AppState& st, const Input& in);

// The save as the window runs it: the checks, the write under the save
// policy, one box for a save that gave up, and
// after the commit the rate history, the product's supplier and the values
// the prints read. in.header carries the date, due days and number used.
Result SavePurDoc(AppState& st, Input& in);

}  // namespace PurchaseSave
