// The save of a sales document (wholesale or retail bill, delivery challan,
// purchase return): its number, header and lines, stock journal, batch
// movements, challan links, voucher and document links in one transaction on
// the year connection, under the one save policy of core; the rate
// history goes to the masters after the commit. Takes plain figures, so a
// test can save without the window.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "sales/SalesDoc.h"
#include "sales/SalesFooter.h"
#include "sales/SalesReturnPost.h"
#include "sales/SalesVoucher.h"
#include "trade/DocChecks.h"
#include "trade/TradeRecords.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace SalesSave {

using DocChecks::MsgDeleted;
inline const QString TitlePrimaryKey = QStringLiteral("Information message");
inline const QString TitleConcurrent = QStringLiteral("Help message - Save bill after some time");
inline const QString TitleOther = QStringLiteral("Informative message");

// The header fields as the window holds them.
struct Header {
    int docId = SalesDoc::KindWholesale;
    bool addMode = true;    // a new document; false: the loaded one is rewritten
    long long spId = 0;     // the edited document
    SalesDoc::Links links;  // the edited document's stock header, voucher and link rows
    QString docPref;        // as typed
    QString docNo;          // the number box
    QDate docDate;
    bool cashOption = false;  // the "Cash" option: the cash account instead of the party
    bool cashSale = false;    // the walk-in retail bill
    long long partyId = 0;
    long long gdnId = 0;
    long long costId = 0;
    long long salesmanId = 0;
    long long areaId = 0;
    long long doctorId = 0;
    QString doctorName;
    QString patientName;
    QString dueDays;
    QString dcNo;
    QDate dcDate;
    long long dcgrn = 0;
    QString orderNo;
    QDate orderDate;
    QString dispThrough;
    QString dispDocNo;
    QDate dispDocDate;
    QString destination;
    QString termsDelivery;
    QString freightType;  // the list's text: "To Pay", "Paid" or anything else
    double freightVal = 0;
    bool dontUpdateStock = false;
    QString narration;
    double distKm = 0;
    QString vehicleNo;
    QString transportMode;  // "" when none is chosen
    // The edited document as it was loaded, for the posting hook.
    long long loadedPartyId = 0;
    QDate loadedDate;
    double loadedNet = 0;
};

// The footer: what the user typed and what the bill totals worked out.
using Footer = TradeFooter::Saved;

struct Options {
    int taxPos = 1;  // 1 tax in the footer, 2 in the lines
    int decInRate = 2;
    int autoUpGenRate = 0;
    int autoUpPrtyRate = 0;
};

// Points of the save a test may stop at (by throwing) or act at: Started
// before the transaction, Numbered once the number and ids are taken under
// the year's write lock.
enum class Probe { Started, Numbered, HeaderWritten, LinesWritten, BeforeCommit };

// The in-bill return waiting in the work tables: posted in the bill's own
// transaction, so that the two commit together or not at all.
struct InBillReturn {
    long long spIdTemp = 0;  // the pending return, 0 for none
    long long rtnSpId = 0;   // the return already tied to the bill, 0 for none
    SalesDoc::Links rtnLinks;
};

struct Input {
    Header header;
    InBillReturn inBillReturn;
    Footer footer;
    Options options;
    QList<SalesDoc::SalesLine> lines;  // the bill's lines, without the empty entry row
    std::function<void(Probe)> probe;
};

// Refused: an edited bill would keep less than its returns took back.
enum class Status { Saved, Deleted, Busy, Failed, Refused };

struct Result : DocChecks::SaveStatus<Status> {
    long long spId = 0;
    QString docNo;  // the number the bill was saved under
    SalesDoc::Links links;
    long long partyActId = 0;  // Act1Id of the header
    SalesReturnPost::Result inBillReturn;
    int row = -1;     // the line refused inside the save
    QString refusal;  // its text
};

// The value columns of a saved line (discounts, taxes, add-on free goods)
// as the grid line holds them.
void PutLineValues(TradeRecords::Line& d, const SalesDoc::SalesLine& line, bool taxInLines);
// The footer of the save from what the bill recomputation worked out.
Footer FooterOf(const SalesFooter::Totals& t);
// The voucher of a bill from its header and footer; the caller names the
// document (SPId, number) and its voucher.
SalesVoucher::Bill VoucherBill(const Header& h, const Footer& f);

// One run of the write sequence in its own transaction: under the year's
// write lock a new document takes the number shown when still free, else the
// highest of its series plus one, and the next SPId; r holds them even when
// the run throws DbError (after rolling back).
void Write(AppState& st, const Input& in, Result& r);

// The save as the window runs it: numbering, the write under the save policy
// (a clashing key says so in a box before its one run again), one box for a
// save that gave up, and the rate history after the commit.
// in.header.docNo carries the number used.
Result SaveSalesDoc(AppState& st, Input& in);

}  // namespace SalesSave
