// The line rules of the stand-alone returns (sales return 96, purchase
// return 97): a line's amount, discount, tax and total from what was typed,
// the discount a returned batch's expiry earns, and the product a new line
// takes. Plain figures on the typed trade line; the window maps its columns.
#pragma once

#include "core/AppState.h"
#include "trade/DocChecks.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QString>

namespace PhrmReturnLines {

// The texts it shares with the other trade documents' checks.
using DocChecks::MsgZeroQty, DocChecks::MsgZeroAmount;

struct Rules {
    int taxPos = 1;     // 1 tax in the footer, 2 in the lines
    int taxOnWhat = 1;  // 2 tax on the rate less discount, else on the MRP
};

inline const QString MsgNoCode = DocChecks::MsgUnknownProduct;
inline const QString MsgNoProduct = QStringLiteral("Please select the product first.");
inline const QString MsgAmountIsDiscount = QStringLiteral("Amount and Discount can not be same.");
inline const QString MsgLeaveZero = QStringLiteral("Amount should not be less than or zero.");
inline const QString MsgExpiredLine = QStringLiteral("Can't return. Medicine is expired before 3 month");
inline const QString MsgInUseChange = QStringLiteral("Can't Delete/Change. Some Transactions are using this entry.");
inline const QString MsgInUseDelete = QStringLiteral("Can't Delete. Some Transactions are using this entry.");
inline const QString MsgDeleteLine = QStringLiteral("Are you sure to delete the product?");
inline const QString MsgQtyNegative = QStringLiteral("New Quantity results in  negative stock.");
inline const QString MsgUnitNegative = QStringLiteral("New Quantity results in negative stock.");
inline const QString MsgOverBalance = QStringLiteral("This is more than balance quantity!");
// With a godown per line: a key in a cell after the godown before one is chosen.
inline const QString MsgNoLineGodown = QStringLiteral("Enter godown of the product.");
inline const QString MsgSelectGodown = QStringLiteral("Please Select Godown");

// A cell's number by the leading-number rule (empty reads 0).
double Num(const QVariant& v);

// The base the line's tax is taken on: quantity x rate less the discount
// value when taxed on the rate, else quantity x MRP; free goods never count.
double TaxBase(const TradeLine& l, const Rules& r);
// The line's tax at its rate and tax code (code 6 holds the tax already).
double LineTax(const TradeLine& l, const Rules& r);
// Amount less discount, with the line's tax when the tax is in the lines
// (withTax: whatever the tax position).
double Total(const TradeLine& l, const Rules& r, bool withTax);

// The line from its quantity and rate: amount, discount value, tax, total.
void Compute(TradeLine& l, const Rules& r);

// A typed value of a numeric cell and what follows from it. False when the
// value is refused (quantity, rate or amount not above 0); the line is then
// unchanged.
enum class Value { Qty, Free, Rate, Amount, DiscRate, DiscVal, TaxRate, TaxVal, Mrp };
bool Typed(TradeLine& l, Value what, double v, const Rules& r);

// Calendar months from one date to another, the days not counting.
int MonthsBetween(const QDate& from, const QDate& to);
// Expired more than three calendar months before the date.
bool ExpiredTooLong(const QDate& expiry, const QDate& docDate);
// The expiry entered on a sales return line: its discount rate (30 within
// three months either side, 0 before), or the rate and amount 0 and a
// discount of 100 when it expired more than three months ago.
void ExpiryEntered(TradeLine& l, const QDate& expiry, const QDate& docDate, const Rules& r);

// A product as a new return line takes it: name, first unit, batch control,
// quantity (1, or 0 for a purchase return's batch product until its batch is
// chosen), the rate of the rate list (the purchase rate on a sales return,
// the sales rate on a purchase return) and, on a sales return, the stock in
// the header's godown at the date. Keeps the batch, expiry, discount rate,
// tax and MRP it held. False when the product is missing. Throws DbError.
struct FillArgs {
    int docId = 96;
    QDate date;
    long long partyId = 0;
    long long gdnId = 0;
};
bool FillProduct(AppState& st, TradeLine& l, long long prdId, const FillArgs& a, const Rules& r);

// The rate of the rate list for the line's unit (reprices a unit change).
// Throws DbError.
double ListRate(AppState& st, const TradeLine& l, const FillArgs& a);

// The year's batch of the product with that number (trimmed, any case): its
// id and expiry; 0 when none. Throws DbError.
struct FoundBatch {
    long long prdEntId = 0;
    QDate expiry;
};
FoundBatch FindBatch(AppState& st, long long prdId, const QString& batchNo);

}  // namespace PhrmReturnLines
