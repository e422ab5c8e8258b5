// One line of a trade document (purchase, sales, returns and the stock
// transfer), named by what it holds. Each grid maps its columns to these
// fields (PurchaseDoc::Cell, SalesDoc::Cell, ReturnDoc::Line::cell,
// TransferDoc::Cell); the line rules, the validators and the writers name
// the fields, and so do the batch pop-ups. A column number is left only
// where the grid says which cell was edited or shown.
#pragma once

#include "core/LibFun01.h"

#include <QVariant>

#include <utility>

// The fields stay QVariant while the line rules read them as the grid left
// them: a cell tells empty from 0 (an empty rate box is not a zero rate),
// holds the user's typed text until it is checked (an expiry typed as
// "12/27"), and a date column takes a date or a number of months.
struct TradeLine {
    // product
    QVariant sr, code, name, hsn;
    QVariant productId;     // PrdId; prdId() reads it as a number
    QVariant batchControl;  // PrdNoCtrl: "1" when the product keeps batches
    // unit
    QVariant unit, unitId;
    // batch and its dates
    QVariant batch, mfgDate, bestBefore, expiry;
    QVariant prdEntId;  // the batch row's id
    QVariant stock;     // the balance shown beside the line
    // quantities
    QVariant qty, freeQty;
    // rates
    QVariant rate, actualRate, mrp;
    QVariant stockistRate, retailRate;
    // discounts
    QVariant discRate, discVal, disc2Rate, disc2Val;
    QVariant addLess;  // the purchase line's add column
    // tax: the type's name and code, then CGST (or the one tax before GST),
    // SGST, IGST and cess
    QVariant taxType, taxCode;
    QVariant taxRate, taxVal, sgstRate, sgstVal, igstRate, igstVal, cessRate, cessVal;
    // amounts
    QVariant amount, totAmount;
    // the saved line's ids
    QVariant spDetId;
    // the goods received note a purchase line was copied from
    QVariant grnNo, grnId;
    // the line's own godown (a window with a godown on each line)
    QVariant godown, gdnId;

    // --- what a sales line holds besides
    // the quantity in the product's second and third units, and the pack
    QVariant qty2, qty3, pack;
    // the product's second and third unit names and its base unit's id
    QVariant unit2, unit3, baseUnitId;
    QVariant available;   // the batch's or product's balance as a number
    QVariant savedQty;    // quantity and free of the saved line, for the stock check
    QVariant savedDisc2;  // the saved line's second discount value
    QVariant edited;      // "1" once the line was changed after loading
    // add-on free goods, add other and less other of the line
    QVariant addOnFree, addOther, lessOther;
    // the rate per base unit, the MRP per base unit, the purchase and landing
    // rates of the batch and the line's profit
    QVariant basRate, mrpPerBase, purRate, landRate, profit;
    // the delivery challan a sales line was copied from
    QVariant dcNo, dcId, dcDate;

    long long prdId() const { return productId.toLongLong(); }
    bool isProduct() const { return prdId() > 0; }
    bool operator==(const TradeLine&) const = default;
};

namespace TradeLines {

using Field = QVariant TradeLine::*;

// The four taxes of a line, rate and value: CGST (or the one tax before GST),
// SGST, IGST and cess.
inline constexpr std::pair<Field, Field> TaxFields[] = {{&TradeLine::taxRate, &TradeLine::taxVal},
                                                        {&TradeLine::sgstRate, &TradeLine::sgstVal},
                                                        {&TradeLine::igstRate, &TradeLine::igstVal},
                                                        {&TradeLine::cessRate, &TradeLine::cessVal}};

// With tax in the footer a line carries no tax of its own: its four rates and
// values are 0.
inline void ZeroTaxes(TradeLine& l)
{
    for (const auto& [rate, value] : TaxFields) {
        l.*rate = 0.0;
        l.*value = 0.0;
    }
}

// A cell's text in the grid: empty for an empty cell, else the amount
// formatted, or the number as it is.
inline QString MoneyText(const QVariant& v)
{
    return v.isNull() ? QString() : LibFun01::FormatAmount(LibFun01::Val(v));
}
inline QString NumberText(const QVariant& v) { return v.isNull() ? QString() : QString::number(LibFun01::Val(v)); }

}  // namespace TradeLines
