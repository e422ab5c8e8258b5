// The inward documents of the purchase window: the kinds, the 41 columns of
// its line grid and one line as the grid holds it.
#pragma once

#include <QVariant>
#include <array>

namespace PurchaseDoc {

// Document kinds of the purchase window.
inline constexpr int KindPurchase = 92;
inline constexpr int KindGrn = 94;
inline constexpr int KindSalesReturn = 96;
inline constexpr int KindOrder = 284;

// Grid columns by number. Columns 36 to 38 hold what their names say, not
// what their captions ("DetId", "PrdNoCtrl", "TaxId") suggest.
enum Col {
    ColSr = 0,
    ColCode = 1,
    ColName = 2,
    ColHsn = 3,
    ColBatch = 4,
    ColMfgDate = 5,
    ColBestBefore = 6,
    ColExpiry = 7,
    ColStock = 8,
    ColQty = 9,
    ColFreeQty = 10,
    ColUnit = 11,
    ColRate = 12,
    ColActualRate = 13,
    ColMrp = 14,
    ColAmount = 15,
    ColDiscRate = 16,
    ColDiscVal = 17,
    ColDisc2Rate = 18,
    ColDisc2Val = 19,
    ColAdd = 20,
    ColTaxType = 21,
    ColTaxRate = 22,
    ColTaxVal = 23,
    ColSgstRate = 24,
    ColSgstVal = 25,
    ColIgstRate = 26,
    ColIgstVal = 27,
    ColCessRate = 28,
    ColCessVal = 29,
    ColTotAmount = 30,
    ColStockistRate = 31,
    ColRetailRate = 32,
    ColPrdId = 33,
    ColUnitId = 34,
    ColPrdEntId = 35,
    ColTaxTypeCode = 36,  // caption "DetId"
    ColSpDetId = 37,      // caption "PrdNoCtrl": the saved line's SPDetId, empty for a new line
    ColPrdNoCtrl = 38,    // caption "TaxId": the product's batch-control flag
    ColGrnNo = 39,
    ColGrnId = 40,
    ColCount = 41
};

// One grid line: the cells by column number; numbers as numbers, dates as
// dates, texts as texts.
struct PurLine {
    std::array<QVariant, ColCount> cell;
    long long prdId() const { return cell[ColPrdId].toLongLong(); }
    bool isProduct() const { return prdId() > 0; }
};

}  // namespace PurchaseDoc
