// The standard sales bill (kind 7): goods kept without batches, one godown
// for the bill or a godown on each line. Here are its line rules, its totals,
// the checks before a save, the save (header and lines, stock journal, a
// two-sided voucher, the party's open item and the two links in one
// transaction under the save policy), the read, the delete and the read-in
// of a delivery challan (kind 10). Takes plain figures, so a test can save
// without the window.
#pragma once

#include "core/AppState.h"
#include "sales/SalesBillHead.h"
#include "trade/DocChecks.h"
#include "trade/TradeDoc.h"
#include "trade/TradeFooter.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace SalesBillDoc {

inline constexpr int Kind = 7;
inline constexpr int KindChallan = 10;
inline constexpr int LinkModule = 2;

inline const QString Caption = QStringLiteral("Sales Bill\\Invoice");
// The texts it shares with the other trade documents' checks.
using DocChecks::TitleValidation, DocChecks::TitleValidationCap, DocChecks::MsgNoDocNo, DocChecks::MsgNoParty,
    DocChecks::MsgDeleted, DocChecks::MsgDueDate, DocChecks::MsgNoProduct, DocChecks::MsgZeroGross,
    DocChecks::MsgZeroNet, DocChecks::MsgZeroTotal;
inline const QString TitleInformative = QStringLiteral("Informative message");
inline const QString MsgNoTaxPos = QStringLiteral(
    "You had not defined where you want tax, in footer or in products.Please go the menu 'Utilities\\Entry Form "
    "Settings' and select 'Discount options'");
inline const QString MsgNoFreeQtyOpt = QStringLiteral(
    "You have not defined Free Qty should be given or not.Please go the menu 'Utilities\\Entry Form Settings' and "
    "select 'Free Qty Option'");
inline const QString MsgDcParty = QStringLiteral("Party Name is not matching with party of DC.");
inline const QString MsgConfirmDelete = QStringLiteral("Are you sure to delete the bill?");
inline const QString MsgSelectTaxType = QStringLiteral("Please select the tax type.");
inline const QString MsgDcUsed = QStringLiteral("Invoice is already prepared from this DC.");
inline const QString MsgDcOtherParty =
    QStringLiteral("This DC No. is not of selected party. Do you want to copy & change.");

// The two windows of one design: the godown of the bill in the header, or
// a godown on each line (no free quantity and no line tax then).
enum class Variant { OneGodown, GodownPerLine };

// Where the entry form keeps the tax: 1 in the footer, 2 in the lines; any
// other value is not set.
inline constexpr int TaxInFooter = 1;
inline constexpr int TaxInLines = 2;

struct Settings {
    int taxPos = 0;
    int freeQtyOpt = 0;  // 1 the free quantity column shown, 2 hidden
};
// Positions 4 and 5 of the window's entry-form string; the boxes of an
// option that is not set, in order (the opening goes on after them).
Settings ReadSettings(AppState& st, Variant v, QList<Msg::Box>* missing = nullptr);

// The party list of a cash bill (cash accounts too) or a credit bill, by name.
QList<TradeDoc::Item> Parties(AppState& st, bool cash);

// --- the line rules (fields of TradeLine: qty, freeQty, rate, amount,
// discRate, discVal, taxCode, taxRate, taxVal, totAmount, gdnId)

// The line's tax and total after its amount and discount are known. With the
// tax position not set the line is totalled without tax, so the bill still
// adds up (its opening said which option is missing).
void TotalLine(TradeLine& l, Variant v, int taxPos);
// What the editors of the quantity, rate and amount take; false refuses a
// value of 0 or less and leaves the line as it was.
bool TakeQty(TradeLine& l, double v, Variant var, int taxPos);
bool TakeRate(TradeLine& l, double v, Variant var, int taxPos);
bool TakeAmount(TradeLine& l, double v, Variant var, int taxPos);
void TakeDiscRate(TradeLine& l, double v, Variant var, int taxPos);
void TakeDiscVal(TradeLine& l, double v, Variant var, int taxPos);
// False, with the box, when the line has no tax type yet.
bool TakeTaxRate(TradeLine& l, double v);
void TakeTaxVal(TradeLine& l, double v);

// The line filled for a product: its first unit, the closing stock on the
// date in the godown (all godowns for 0) with the unit's short name, quantity
// 1 and the sales rate for the party and godown; false when the product is
// missing (the line stays as it was).
bool FillProduct(AppState& st, TradeLine& l, long long prdId, const QDate& date, long long partyId, long long gdnId,
                 Variant v, int taxPos);
// The line in another of the product's units: the sales rate of that unit,
// the quantity kept.
void ChangeUnit(AppState& st, TradeLine& l, long long unitId, const QString& unit, const QDate& date, long long partyId,
                long long gdnId, Variant v, int taxPos);
// The godown-per-line window's godown of a line: its stock there and its
// rate for that godown.
void TakeGodown(AppState& st, TradeLine& l, long long gdnId, const QString& name, const QDate& date, long long partyId);

// --- the totals

struct Totals {
    TradeFooter::Fields fields;  // the footer boxes after the run
    double gross = 0;            // LblGross
    double net = 0;              // dblNet: before rounding
    double roundedNet = 0;       // LblNet
    double roundOff = 0;         // TxtRound: rounded net less net
};
// The bill worked out from its lines and footer boxes: the boxes that follow
// from the one typed last (code, TradeFooter::None after a grid edit), the
// net with the footer tax where the tax is in the footer (always in the
// godown-per-line window), rounded as the company rounds.
Totals CalNet(AppState& st, const QList<TradeLine>& lines, const TradeFooter::Fields& boxes, int code, Variant v,
              int taxPos);

// --- a bill

struct Bill : SalesBillHead {
    static constexpr int docId = Kind;
    Variant variant = Variant::OneGodown;
    Totals totals;
    QList<TradeLine> lines;  // without the empty entry row

    long long partyAct() const;  // Act1Id: the cash account on a cash bill
};

using SalesBillHeads::CheckResult;
using SalesBillHeads::Focus;

// The checks before a save, in order; the first that fails shows its box.
CheckResult Check(AppState& st, const Bill& b);

using SalesBillHeads::Probe;
using SalesBillHeads::Result;
using SalesBillHeads::Status;

// The checks, then one transaction under the save policy (a bill of a
// challan always updates the stock, by what goes beyond the challan): a new bill whose
// number was taken meanwhile takes the next of its prefix without a word; a
// challan another bill took meanwhile refuses the save with its message. A
// failure rolls everything back and is shown. Sets gdtDocDate when saved.
Result Save(AppState& st, Bill& b, const std::function<void(Probe)>& probe = {});

// The bill of that id with its lines (by serial), links and footer; none
// when it is missing, has no line or is of another kind. Throws DbError.
std::optional<Bill> Load(AppState& st, long long spId, Variant v, int taxPos);

// The edit and delete check, on the bill's own date so that a locked period
// refuses it.
bool MayEditOrDelete(AppState& st, const Bill& b);
// The bill with its lines, stock journal, voucher, links and open item, in
// one transaction. Throws DbError after rolling back.
void Delete(AppState& st, const Bill& b, const std::function<void()>& between = {});

// --- the challan read-in

// The challan (kind 10) typed as its prefix and number together; 0 when none.
long long ChallanByNumber(AppState& st, const QString& typed);
// The bill (other than the one edited) already made from the challan; 0 when none.
long long BillOfChallan(AppState& st, long long challanId, long long exceptSpId);
// The party the challan was made out to; 0 when none.
long long ChallanParty(AppState& st, long long challanId);
// The challan's header and lines copied into the bill; false when the
// challan has no line. The save moves only what the bill sells beyond what
// the challan moved (ChallanCover), so the two move it once.
bool ReadChallan(AppState& st, Bill& b, long long challanId);

}  // namespace SalesBillDoc
