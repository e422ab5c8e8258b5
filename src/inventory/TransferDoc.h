// A transfer of stock between godowns as the window holds it: the grid's
// columns and line figures, and a saved transfer read back (its issue, the
// receipt of the same prefix and number, and the lines with their batch
// balances in the issuing godown).
#pragma once

#include "core/AppState.h"
#include "trade/TradeDoc.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace TransferDoc {

inline constexpr int KindIssue = 191;
inline constexpr int KindReceipt = 192;

// The grid's columns, by number.
enum Col : int {
    ColSr = 0,
    ColCode = 1,
    ColName = 2,
    ColBatch = 3,
    ColExpiry = 4,
    ColUnit = 5,
    ColQty = 6,
    ColRate = 7,
    ColAmount = 8,
    ColDiscRate = 9,
    ColDiscVal = 10,
    ColTaxType = 11,
    ColTaxRate = 12,
    ColTaxVal = 13,
    ColTotAmount = 14,
    ColStockistRate = 15,
    ColRetailRate = 16,
    ColMrp = 17,
    ColPrdId = 18,
    ColBatchBal = 19,
    ColUnitId = 20,
    ColPrdNoCtrl = 21,
    ColBatchRate = 22,
    ColPrdEntId = 23,
    ColTaxTypeCode = 24,
    ColBatchMrp = 25,
    ColCount = 26
};

// One grid line. Only the grid's model maps its columns to the line's
// fields (Cell, SetCell, ColumnField); the window's checks, the line rules
// and the writer name the fields, typed text waiting in the grid's editor
// until its check has passed.
using Line = TradeLine;

QVariant Cell(const Line& line, int col);
void SetCell(Line& line, int col, const QVariant& v);
TradeLines::Field ColumnField(int col);

Line EmptyLine(int srNo);
bool IsBatchLine(const Line& c);

// The tax types of a line: text and code.
struct TaxType {
    QString text;
    int code = 0;
};
const QList<TaxType>& TaxTypes();
// The text of a code; code 0 (none) reads as the first type.
QString TaxTypeText(int code);

// Where the tax stands (TaxPos: 1 footer, 2 lines) and what it is
// computed on (TaxOnWhat: 2 the rate, else the MRP).
struct Options {
    int taxPos = 0;
    int taxOnWhat = 0;
};
// The purchase window's entry-form settings, which transfers share.
Options ReadOptions(AppState& st);

// Amount, discount value, tax value and line total from quantity, rate,
// discount rate, tax rate, tax type and MRP.
void LineAmounts(Line& c, const Options& o);
// The transfer's total: the lines' totals.
double Net(const QList<Line>& lines);

// A product of the company by its name (trimmed, any case); 0 when none.
long long ProductByName(AppState& st, const QString& name);

// How a product fills its line.
struct Fill {
    QDate docDate;
    long long rateGdnId = 0;  // the godown whose sales rate comes first; 0 the general rate
    bool lookUpTax = true;    // the line's tax type and rate from the product's last lines
    Options options;
};
// The product's code, name, first unit, batch control, a default quantity
// (0 for a batch line, whose batch sets it), its tax, its sales rate on the
// date and the line's amounts.
void FillProduct(AppState& st, Line& c, long long prdId, const Fill& f);
// Stockist and retail rates of the line's batch and expiry from their
// latest purchase up to the date, in the line's unit; 0 without one.
void StockRates(AppState& st, Line& c, const QDate& date);

// The line in another unit of its product: the same goods, so quantity,
// rate and MRP are converted from the line's unit (its product's first unit
// when it has none), the figures follow with the tax in the total, and the
// stock rates are read again for the new unit.
void ChooseUnit(AppState& st, Line& c, long long unitId, const QString& unitName, const QDate& docDate,
                const Options& o);
// The line's tax type (code 0 and no text: none) and the figures that follow.
void ChooseTaxType(Line& c, int code, const QString& text, const Options& o);

// The godown and cost centre of one side.
struct Side {
    long long gdnId = 0;
    long long costId = 0;
    long long accountId = 0;  // the side's account: none, since its picker stays hidden
};

// A saved transfer.
struct Loaded {
    bool found = false;
    long long issueId = 0;
    long long receiptId = 0;  // 0 when the receipt is missing
    TradeDoc::Links issueLinks, receiptLinks;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    Side from, to;
    QList<Line> lines;
    double net = 0;
};

// The issue of the prefix (trimmed, any case) and number that has lines; 0 when none.
long long FindIssue(AppState& st, const QString& prefix, long long docNo);
// The receipt of the prefix and number; 0 when none.
long long FindReceipt(AppState& st, const QString& prefix, long long docNo);
// The transfer of an issue; not found for another kind or an issue without
// lines. Failures reach the caller.
Loaded Load(AppState& st, long long issueId);

}  // namespace TransferDoc
