// The inward documents of the purchase window: the kinds, the 41 columns of
// its line grid and one line as the grid holds it; the window's settings,
// lists and state, and the loading of a saved document.
#pragma once

#include "core/AppState.h"
#include "core/DocFrame.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocParts.h"
#include "trade/LineEntry.h"
#include "trade/TradeDoc.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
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
    // The line's godown, shown only where each line names its own.
    ColGodown = 41,
    ColGdnId = 42,
    ColCount = 43
};

// One grid line: the trade line, its fields mapped to the columns below.
using PurLine = TradeLine;
// The field a column shows and edits (the grid's only way in by number).
QVariant Cell(const PurLine& line, int col);
void SetCell(PurLine& line, int col, const QVariant& v);
TradeLines::Field ColumnField(int col);

inline const QString WindowName = QStringLiteral("FrmPurPhrmI");

// The purchase window's variants: one godown for the document, or a godown
// on each line (a purchase only).
enum class Variant { OneGodown, GodownPerLine };

// What differs between the variants: one row each.
struct Kind {
    Variant variant;
    const char* window;
    bool lineGodown;      // each line names its godown; the header takes the first line's
    bool everyLineBatch;  // every line makes or finds a batch, not only batch-controlled products
    // The batch is found by its number and expiry and an existing one is
    // left as it stands; else by its number alone, a later purchase setting
    // its expiry and dates.
    bool batchByExpiry;
    bool needsExpiry;    // a line without an expiry is refused
    bool deleteBatches;  // a deleted document takes its batches nothing else moves
};
const Kind& KindOf(Variant v);

inline const QString WindowNameDG = QStringLiteral("FrmPurPhrmDG");
inline const QString MsgLineGodown = QStringLiteral("Select Godown of the product.");
inline const QString MsgZeroQtyFree = QStringLiteral("Quantity and free quantity both can not be zero.");
inline const QString MsgLineTotal = QStringLiteral("Total Amount can not be zero.");
inline const QString MsgLineAmount = QStringLiteral("Amount should not be less than or zero.");
// Not in the older window, which wrote an empty expiry as empty text.
inline const QString MsgNoExpiry = QStringLiteral("Please enter the expiry date of the batch.");
// The window's customisation rows are those of the purchase, whatever the kind.
inline constexpr int CustomisationKind = KindPurchase;

inline const QString MsgTaxPosition =
    QStringLiteral("You had not defined where you want tax, in footer or in products."
                   "Please go the menu 'Utilities\\Entry Form Settings' and select 'Tax options'");
inline const QString TitleInformative = QStringLiteral("Informative message");
inline const QString MsgNoCompanyType = mdlPhrmTmp::MsgNoCompanyType;
inline const QString TitleErrorBox = QStringLiteral("Information Message");
inline const QString MsgAddNew = QStringLiteral("Do you want to add new purchase voucher?");
inline const QString MsgNoGodownChange = QStringLiteral("Can't Change godown. Some Transactions are using this entry.");

// The window's caption of a kind.
QString KindCaption(int docId);

// --- settings read once when a window opens

struct Settings {
    int TaxPos = 0;     // 1 tax in the footer, 2 per line
    int TaxOnWhat = 0;  // 2 on the rate, else on the MRP
    int DecInRate = 0;  // decimals of the rate columns (0 or less: two)
    int AutoUpPurRate = 0;
    int CompType = 0;  // 1 super stockist, 2 stockist, 3 retail shop
    int AutoUpGenRate = 0;
    int AutoUpPrtyRate = 0;
    int PurRateSys = 0;
    QString strPrdColor;
};
// Throws DbError.
Settings ReadSettings(AppState& st);

// --- the grid's columns

// Entry kind of a column.
enum EntryKind { EntryNone = -1, EntryText = 0, EntryNumber = 1, EntryList = 2, EntryReadOnly = 3, EntryDate = 4 };

struct GridColumn {
    QString header;  // with its trailing blanks: the column is as wide as it
    bool right = false;
    int kind = EntryNone;
};
// The 41 columns, with the program's batch and expiry captions.
QList<GridColumn> GridColumns(const AppState& st);
// Entry kind of every column (column 0 has none).
std::array<int, ColCount> ColumnKinds();
// Columns of width 0 by the settings, as the window sets them at load.
QList<int> HiddenColumns(const Settings& s, Variant v = Variant::OneGodown);

// Captions of columns 22 and 23 and whether column 21 shows, by the date.
struct TaxCaptions {
    QString rate;
    QString value;
    bool taxTypeShown = false;
};
TaxCaptions TaxCaptionsFor(const QDate& date);

// What the grid shows in a cell; rates with the window's decimals.
QString CellText(const PurLine& line, int col, int decInRate);
// An empty line numbered sr.
PurLine EmptyLine(int sr);

// --- lists

using TradeDoc::Item;
// The footer's tax list (VAT "VAT") and the grid's tax-type list (VAT "VATE").
const QList<Item>& FooterTaxTypes();
const QList<Item>& LineTaxTypes();
// Name of a line's tax type code; code 0, empty or no number names code 1.
QString LineTaxName(const QString& code);

// --- a saved document

struct LoadedDoc : TradeDoc::StoredIdentity, TradeDoc::StoredFooter {
    long long partyId = 0;  // CNTId, else Act1Id
    QString partyCode, partyName;
    bool cash = false;
    long long dcgrn = 0;
    QString dcNo;
    QDate dcDate;
    QString poNo;
    QDate poDate;
    QString billNo;
    QDate billDate;
    long long gdnId = 0;
    long long costId = 0;
    QString docRmk;
    bool dontUpdateStock = false;
    QString transferText;
    long long linkId = 0;
    // The voucher links only for a purchase or a sales return.
    TradeDoc::Links links;
    QList<PurLine> lines;
    bool grnLines = false;  // a line was copied from a goods received note
    // False when a line in another godown than the header's fails its batch
    // test (the test shows its own box): edit and delete are refused.
    bool oneGdn = true;
};
// The document with its lines; docId 0 takes any kind. A document without
// lines is not found. Throws DbError.
// With a godown on each line, each line shows its own godown.
LoadedDoc LoadDoc(AppState& st, long long spId, int docId, int decInRate, Variant v = Variant::OneGodown);

// A line's stock in a godown, and as its balance column shows it.
using LineEntry::BalanceStock;
using LineEntry::StockOn;

// --- what the window keeps about the document on screen

// The window's state: the frame's and the inward kinds'.
struct State : DocFrame::State {
    bool blnOneGdn = true;
    bool blnGrnLines = false;
    bool blnEnterKey = false;
    long long intGdnId = 0;
    long long lngDocPartyId = 0;
    QDate dtDocDate;
    TradeDoc::Links links;  // voucher and stock links of the document shown
    std::array<int, ColCount> ColumnKind{};
    QList<long long> lngDelDetIds;
    int lngCurRow = 0;
    int intFooterEdit = -1;
    QList<PurLine> lines;  // the grid's rows; the last is the empty entry row
};

}  // namespace PurchaseDoc
