// The header of a sales bill of the older design, as the standard bill and
// the pharmacy bill both hold it: the number, the party, the challan read
// in, the order, the dispatch, the godown and cost centre, the freight and
// the footer boxes. Each bill adds its own fields and lines to it.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"
#include "trade/DocChecks.h"
#include "trade/TradeDoc.h"
#include "trade/TradeFooter.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

namespace TradeRecords {
struct Header;
}

struct SalesBillHead {
    long long spId = 0;  // the bill shown or edited; 0 for a new one
    bool newDoc = true;
    TradeDoc::Links links;      // its voucher and stock journal with their link rows
    long long loadedActId = 0;  // Act1Id as loaded (lngPrevActId)
    QDate loadedDate;           // the date as loaded, for the edit and delete check
    QString docPref;            // as typed
    QString docNo;
    QDate docDate;
    bool cash = false;
    long long partyId = 0;
    QString dueDays;
    QString dcNo;          // the challan read in, as typed
    long long dcSpId = 0;  // and its SPId (DCGRN)
    QDate dcDate;
    QString orderNo;
    QDate orderDate;
    QString dispThrough, dispDocNo;
    QDate dispDocDate;
    QString destination, termsDelivery;
    long long gdnId = 0;  // the header godown
    long long costId = 0;
    QString narration;
    bool dontUpdateStock = false;
    QString freightType;  // "To Pay", "Paid" or as typed
    double freightVal = 0;
    int sTaxType = 1;  // the footer tax list's code
    int taxPos = 1;    // where the entry form keeps the tax: 1 in the footer, 2 in the lines
    TradeFooter::Fields footer;

    QDate dueDate() const;
};

namespace SalesBillHeads {

// The field a refused save of either bill sends the cursor to.
enum class Focus { None, Party, DocNo, PartyList, Godown, Grid, DueDate, SalesAccount };
struct CheckResult {
    bool ok = false;
    Focus focus = Focus::None;
    int row = -1;   // the line to go back to (from 0)
    QDate docDate;  // the date brought into the year
};

// An information box with OK, as the bills' checks and saves show them.
Msg::Box InfoBox(const QString& title, const QString& text);
// A refused check: the message shown, the field and line to go back to.
CheckResult Refuse(CheckResult c, const QString& text, Focus focus, const QString& title = DocChecks::TitleValidation,
                   int row = -1, Msg::Icon icon = Msg::Icon::Information);
// The checks both bills begin with: the bill's date brought into the year,
// a party and a number. A refused one has its focus set.
CheckResult CheckOpening(const AppState& st, const SalesBillHead& b);
// The checks both bills end on: the gross and the net above 0, and the due
// date, counted from the bill's date as brought into the year, neither
// before that date nor too far after it.
CheckResult CheckClosing(CheckResult c, const SalesBillHead& b, double gross, double net);

// The points of a save a test may stop at, and what the save answers.
enum class Probe { Numbered, HeaderWritten, LinesWritten, BeforeCommit };
enum class Status { Saved, Refused, Deleted, Busy, Failed };
struct Result {
    Status status = Status::Failed;
    bool saved() const { return status == Status::Saved; }
    CheckResult check;
    long long spId = 0;
    long long docNo = 0;
    TradeDoc::Links links;
};

// The freight type as stored ("1" to pay, "2" paid) in the words of the list.
QString FreightText(const QString& stored);

// A stored bill's header fields as both bills read them back: the number and
// date, the party as the customer, the references, the godown, the cost
// centre, the narration, the stock choice, the freight and the footer's
// boxes (the tax boxes only where the footer holds the tax).
void Take(SalesBillHead& b, const TradeRecords::Header& h, bool footerTax);

// A stored bill read back as Take does, as the stored one: its id, not new,
// its links of linkModule, the party's account as loaded and the tax
// position it is shown with.
void TakeStored(AppState& st, SalesBillHead& b, const TradeRecords::Header& h, int linkModule, int taxPos,
                bool footerTax);

// A saved bill (w) stands as stored: its id, number and links, no longer
// new, with the party's account (partyAct) and the date as loaded.
void TakeSaved(AppState& st, SalesBillHead& b, const Result& w, long long partyAct);

// The bill, its party's open item of roundedNet (kind docId), what `more`
// deletes and the rows its save wrote, in one transaction under the year's
// write lock; between is a test's hook before the commit. Throws DbError
// after rolling back.
void Delete(AppState& st, const SalesBillHead& b, int docId, double roundedNet,
            const std::function<void(Connection&)>& more, const std::function<void()>& between);

// The names of the ids in one statement (sql's %1 their placeholders): id -> name.
QHash<long long, QString> Names(Connection& cn, const QString& sql, const QVariantList& ids, const QString& step);

// The code, name and batch-control mark of the lines' products, read in one
// statement: one read each was a round trip each on the server.
struct ProductTexts {
    QHash<long long, QString> codes, names, noCtrl;
};
ProductTexts ProductTextsOf(Connection& mst, const QVariantList& prdIds, const QString& step);

// What a bill takes over from the delivery challan it is made from: the
// party, the challan itself with its date, the order, the dispatch, the
// terms and the cost centre.
void TakeChallan(SalesBillHead& b, const TradeRecords::Header& h, long long challanId);

}  // namespace SalesBillHeads
