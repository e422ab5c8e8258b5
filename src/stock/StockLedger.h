// The stock ledger of one product, or of many at once, between two dates: an
// opening line, then each stock-journal line with its document, party,
// receipt or issue, rate and running balance, in the unit chosen for the
// product. Read in one query over the journal with the openings, party names
// and conversions read once for the run; written as a run of the work table
// StkLdgr.
#pragma once

#include "core/AppState.h"
#include "stock/StockReportRun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace StockLedger {

// The report unit of a product for a unit choice (0 "Base Unit", 1 "Second
// Unit", 2 "Third Unit"): 0 for the base unit, else the product's second or
// third unit, 0 when it has none.
int ReportUnit(int unitChoice, int second, int third);

struct Choice {
    long long prdId = 0;
    QDate frDate;
    QDate toDate;
    int gdnId = 0;  // 0: every godown
    int unitChoice = 0;
};

struct Line {
    QDate docDate;
    QString docNo;
    QString docType;
    QString partyName;
    double opQty = 0;
    // Null on a line whose kind neither receives nor issues stock.
    QVariant clStk;
    QVariant rctQty;
    QVariant isuQty;
    double rate = 0;
    long long trnId = -1;  // the journal header SF1Id; -1 on the opening line
    int docId = 0;         // on the opening line the first opening-stock row's kind
    int docUnitId = 0;     // the line's unit; on the opening line that row's unit
};

struct Ledger {
    long long prdId = 0;
    QString prdName;
    int unitId = 0;
    double opQty = 0;
    QString subGroup;  // the product's sub group and main group, trimmed and upper-cased
    QString mainGroup;
    QString unitName;   // the short name of the report unit (of the base unit for 0)
    QList<Line> lines;  // the opening line first, when the opening is not 0
};

// The rate of the product's first opening-stock row (kinds 84, 85, 98, 99)
// in the unit: BasRate for unit 0, else its Rate converted and rounded to
// two decimals; 0 without a row. Throws DbError.
double OpStkRate(const AppState& st, long long prdId, int unitId);

// Reads the ledger. A product that is not in the master gives no lines.
// Throws DbError.
Ledger Build(const AppState& st, const Choice& c);

// The ledgers of the products (c.prdId is not read), in product id order,
// from one pass over the journal. A product with neither an opening nor a
// line in the range gives no ledger. Throws DbError.
QList<Ledger> BuildMany(const AppState& st, const Choice& c, const QList<long long>& prdIds);

// StkLdgr and the rows of a ledger in its column order.
const StockReportRun::Table& Table();
QList<QVariantList> Rows(const Ledger& ledger);

// Every column of StkLdgr, as the ledgers by product group fill it: names
// upper-cased, groups, header ids, kinds, units.
const StockReportRun::Table& GroupedTable();
QList<QVariantList> GroupedRows(const QList<Ledger>& ledgers);

}  // namespace StockLedger
