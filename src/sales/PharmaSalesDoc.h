// The older pharmacy sales bills with batches, in four windows of one
// design: one godown for the bill with cash or credit and the challan
// read-in (kind 93), a godown on each line (93), a sales account on each
// line (118) and one chosen sales account for the bill (120). What differs
// between them is one row of the kind table; the rest is shared: the line
// rules, the totals, the checks before a save, the save (header and lines,
// stock journal, batch movements, a balanced voucher, the party's open item
// and the two links in one transaction under the save policy), the read, the
// delete and the read-in of a delivery challan. Takes plain figures, so a
// test can save without the window.
#pragma once

#include "core/AppState.h"
#include "sales/ChallanCover.h"
#include "trade/OlderBatchPopups.h"
#include "sales/SalesBillDoc.h"
#include "trade/DocChecks.h"
#include "trade/TradeDoc.h"
#include "trade/TradeFooter.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace PharmaSalesDoc {

inline constexpr int KindChallan = 95;
inline constexpr int LinkModule = 20;

// The texts it shares with the other trade documents' checks and the
// standard sales bill.
using DocChecks::TitleMessage, DocChecks::MsgNoGodown, DocChecks::MsgSameBatch, DocChecks::MsgOverBalance,
    DocChecks::MsgLineGodown;
using SalesBillDoc::Caption;
using SalesBillDoc::TitleValidation;
using SalesBillDoc::TitleValidationCap;
inline const QString CaptionPrintReport = QStringLiteral("Sales Invoice Report");
using SalesBillDoc::MsgNoDocNo;
using SalesBillDoc::MsgNoParty;
using SalesBillDoc::MsgNoProduct;
using SalesBillDoc::MsgZeroTotal;
inline const QString MsgNoAccount = QStringLiteral("Enter Account Name.");
using SalesBillDoc::MsgDeleted;
using SalesBillDoc::MsgDueDate;
using SalesBillDoc::MsgZeroGross;
using SalesBillDoc::MsgZeroNet;
inline const QString MsgDcUsed = QStringLiteral("Sales Invoice is already prepared from this DC.");
inline const QString MsgCopyDc = QStringLiteral("Do you want to copy contents of DC.");
inline const QString MsgDcOtherParty =
    QStringLiteral("This DC no. is not of selected party. Do you want to copy and change the party name.");
// Not in the older windows, which wrote such lines with batch 0 or no account.
using DocChecks::MsgUnknownBatch;
inline const QString MsgNoSalesAccount = QStringLiteral("Please select the sales account.");

inline const QString MsgChangeGodown =
    QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
inline const QString MsgNoAccountName =
    QStringLiteral("There is no account with this name.\n Do you want to add new one?");
// The account groups a new party and a new sales account are added to.
inline constexpr int PartyGroup = 4;
inline constexpr int SalesGroup = 6;

// The four windows.
enum class Variant { Plain, GodownPerLine, AccountPerLine, ChosenAccount };

// What differs between the windows: one row each.
struct Kind {
    Variant variant;
    int docId;
    const char* window;
    bool headerGodown = false;    // one godown for the bill, checked before a save
    bool cash = false;            // the cash or credit option
    bool freeQty = false;         // a free quantity (moves stock with the billed one)
    bool rounds = false;          // the net rounded as the company rounds
    bool footerFG = false;        // the add-on free goods boxes
    bool lineAccount = false;     // a sales account on each line (SPDet.PrdExt3)
    bool billAccount = false;     // one chosen sales account for the bill
    bool everyLineBatch = false;  // every line names a batch; else only batch-controlled products
    bool challan = false;         // the delivery challan read-in
    bool qtyFromBatch = false;    // a batch product enters with quantity 0: its batch gives the quantity
    bool rateByGodown = false;    // a picked product's sales rate looks at the godown given; else at none
    OlderBatchPopups::Family popup;
};
const Kind& KindOf(Variant v);
const QList<Kind>& Kinds();

// Where the entry form keeps the tax: 1 in the footer, 2 in the lines.
using SalesBillDoc::TaxInFooter;
using SalesBillDoc::TaxInLines;

// A line: the typed trade line with the sales account of the line (kind 118).
struct Line : TradeLine {
    QVariant actId, actCode, actName;
    QVariant actAmt;  // the line's credit share, worked out by the save
    bool operator==(const Line&) const = default;
};

// A quantity of the line's unit in the product's base units, the units the
// batch balances are counted in.
double InBaseUnits(AppState& st, const Line& l, double qty, int baseUnit);
// Whether the line's batch (its balance in available, as the pop-up or the
// load left it) holds that quantity of the line's unit.
bool WithinBalance(AppState& st, const Line& l, double qty);
inline const QString MsgMoreThanBalance = QStringLiteral("This is more than balance quantity!");

// The party list: a credit bill's parties (asset, liability, employee and
// party accounts), a cash bill's with the cash accounts too; the plain
// window's cash list leaves out account 13, the opening difference. The
// kinds without the option list the cash parties.
QList<TradeDoc::Item> Parties(AppState& st, Variant v, bool cash);

// The company's account of that name (or code): its id (0 when none), code
// and name; fits when it is a sales account (group type SALE).
TradeDoc::Party SalesAccount(AppState& st, const QString& typed, bool byCode);

// The lists of the window: the company's godowns, cost centres and sales
// accounts (group type SALE), by name.
QList<TradeDoc::Item> Godowns(AppState& st);
QList<TradeDoc::Item> CostCentres(AppState& st);
QList<TradeDoc::Item> SalesAccounts(AppState& st);
// Whether the company has an account of that name (trimmed, any case).
bool AccountNamed(AppState& st, const QString& name);
// The party (Act1Id) of a saved document; 0 when none.
long long PartyOf(AppState& st, long long spId);

// --- the line rules

// The line's tax and total after its amount and discount are known (tax in
// the lines in the plain window when it takes it there, and always in the
// godown-per-line window, whose lines have no tax type). The tax is that of
// the line's tax type (type 6 contained in the amount, none a plain per cent)
// on its quantity at rate less discount, or with taxOnRate false on its
// quantity at MRP.
void TotalLine(Line& l, Variant v, int taxPos, bool taxOnRate = true);
// What the editors of the quantity, rate and discount take; false refuses a
// value of 0 or less and leaves the line as it was.
bool TakeQty(Line& l, double v, Variant var, int taxPos, bool taxOnRate = true);
bool TakeRate(Line& l, double v, Variant var, int taxPos, bool taxOnRate = true);
void TakeDiscRate(Line& l, double v, Variant var, int taxPos, bool taxOnRate = true);
// An amount typed: the rate follows from the quantity (false for 0 or less);
// a discount value typed: its per cent follows from the amount.
bool TakeAmount(Line& l, double v, Variant var, int taxPos, bool taxOnRate = true);
void TakeDiscVal(Line& l, double v, Variant var, int taxPos, bool taxOnRate = true);
// A tax per cent typed: the tax value follows; a tax value typed: the per
// cent that gives it on the line's base and tax type follows (0 without a
// base). Either way the total is the amount less discount plus the tax.
void TakeTaxRate(Line& l, double v, bool taxOnRate);
void TakeTaxVal(Line& l, double v, bool taxOnRate);

// The line filled for a product picked by code or name: its code, name,
// first unit, number control (batch and expiry then come from the pop-up),
// quantity 1 (0 for a batch product where the kind takes the quantity from
// the batch) and the sales rate for the party, of the godown given where the
// kind prices by godown. The plain window prices it
// from the party's rate list when the company takes its rates from there,
// else from the product's last purchase line by the party's type, with the
// MRP of that line and the purchase rate of the last inward line; its tax
// type and rate and its discount rate stay. False when the product is
// missing (the line stays as it was).
bool FillProduct(AppState& st, Line& l, long long prdId, const QDate& date, long long partyId, long long gdnId,
                 Variant v, int taxPos, bool taxOnRate);
// The amount check of a line with a product: its total above 0, and in the
// kinds with them its godown and its sales account; the box of the first that
// fails, none when the line passes.
struct LineFault {
    QString text, title;
};
std::optional<LineFault> CheckLine(const Line& l, Variant v);
inline const QString MsgLineAmount = QStringLiteral("Amount should not be less than or zero.");
inline const QString MsgLineGodownKey = QStringLiteral("Enter godown of the product.");

// --- the totals

// The bill worked out from its lines and footer boxes: the boxes that follow
// from the one typed last (code, TradeFooter::None after a grid edit), the
// free goods, MRP and profit totals, the net and, where the kind rounds, the
// rounded net.
TradeFooter::Totals CalNet(AppState& st, Variant v, const QList<Line>& lines, const TradeFooter::Fields& boxes,
                           int code, int taxPos, bool taxOnRate);

// The credit share of each line (kind 118): each line's total with the footer
// rates, the rounding difference on the last line, so that the shares add up
// to the net.
QList<double> Shares(const QList<Line>& lines, const TradeFooter::Fields& f, double net);

// --- a bill

struct Bill : SalesBillHead {
    Variant variant = Variant::Plain;
    int docId = 93;  // the kind's, set by the save
    bool taxOnRate = true;
    long long salesmanId = 0, areaId = 0, doctorId = 0;
    QString doctorName, patientName;
    long long salesActId = 0;  // kind 120: the chosen sales account
    TradeFooter::Totals totals;
    QList<Line> lines;  // without the empty entry row

    const Kind& kind() const { return KindOf(variant); }
    long long partyAct() const;  // Act1Id: the cash account on a cash bill
};

using SalesBillHeads::CheckResult;
using SalesBillHeads::Focus;

// Each line's batch found (the batch the pop-up chose, else by product,
// number and expiry) and the balances of all of them read at once, in base
// units, with what the bill being edited already took from them back in.
struct BatchView {
    QList<long long> prdEntIds;        // per line; 0 none or not needed
    QHash<QString, double> available;  // by batch and godown (Key)
    static QString Key(long long prdEntId, long long gdnId);
};
BatchView ReadBatches(AppState& st, const Bill& b);

// The checks before a save, in order; the first that fails shows its box.
// Puts the batch ids into the lines.
CheckResult Check(AppState& st, Bill& b);

using SalesBillHeads::Probe;
using SalesBillHeads::Result;
using SalesBillHeads::Status;

// The checks, then one transaction under the save policy. A new bill whose
// number was taken meanwhile takes the next of its series; a challan billed
// meanwhile refuses the save. The open item is written inside; the bill-wise
// dialog is for the window after the commit. A failure rolls back and is
// shown.
Result Save(AppState& st, Bill& b, const std::function<void(Probe)>& probe = {});

// The bill of that id with its lines, batches, accounts, links and footer;
// none when it is missing, has no line or is of another kind than v's.
std::optional<Bill> Load(AppState& st, long long spId, Variant v, int taxPos, bool taxOnRate = true);

bool MayEditOrDelete(AppState& st, const Bill& b);
// The bill with its lines, stock journal, batch movements, voucher, links and
// open item, in one transaction; its challan is free again. Throws DbError
// after rolling back.
void Delete(AppState& st, const Bill& b, const std::function<void()>& between = {});

// --- the challan read-in (plain window)

// The challan (kind 95) dated on or before the bill whose prefix and number
// were typed together; 0 when none.
long long ChallanByNumber(AppState& st, const QString& typed, const QDate& billDate);
// The bill (other than the one edited) already made from the challan, here
// or in the main sales window; 0 when none.
long long BillOfChallan(AppState& st, long long challanId, long long exceptSpId);
// The challan's header and lines copied into the bill; false when the
// challan is missing.
bool ReadChallan(AppState& st, Bill& b, long long challanId);

// What a bill made from a challan moves, in base units: the challan moved
// its own lines, so each line moves what it sells beyond what the challan
// moved of its product, batch and godown (lines[i]); what the challan moved
// and the bill no longer sells comes back, on the last line of that product,
// batch and godown, or in a row of its own (back) where the bill has none.
// Without a challan that moves stock, lines is empty: every line moves as
// sold.
using Beyond = ChallanCover::Beyond;
Beyond BeyondChallan(AppState& st, const Bill& b, const QHash<long long, int>& baseUnits, const QString& step);

}  // namespace PharmaSalesDoc
