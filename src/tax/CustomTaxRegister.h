// The custom tax register: the bills of one transaction kind in a period,
// narrowed to one tax type and optionally one rate, one row per bill with its
// tax (or excise) figures and a totals row. One query over the period's
// lines, walked once; the parties are read afterwards in grouped look-ups.
#pragma once

#include "core/AppState.h"
#include "core/Workbook.h"
#include "tax/TaxParties.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace CustomTaxRegister {

struct Params {
    QDate FrDate, ToDate;
    int intOptType = 0;     // 1 Sales All ... 7 Sales Manufacturing
    int intDecideCol = 1;   // 1 the tax columns, 0 the excise columns
    QString strTaxType;     // "All Tax", a tax type code ("1" VAT, "2" CST ...) or "Excise"
    double dblTaxPer = -1;  // -1: every rate
    // The dialog's tax type and rate texts as typed, for the heading.
    QString taxTypeText, taxPerText;
};

struct Column {
    QString caption;
    int width = 0;  // twips; 0 hides the column
    int alignment = 0;
};

// "Tax Summery Report of Sales From 01-Apr-2026 TO ... Tax Type = VAT & Tax % = 5".
QString Heading(const Params& p);
// "Sr.No." first, "Bill Amount" last.
QList<Column> Columns(const Params& p);
// The document kinds of a transaction kind; none outside 1 to 7.
QList<int> DocIds(int intOptType);

// The running figures of one bill.
struct BillValues {
    double basic = 0, taxValue = 0, lineTotal = 0, exciseBasic = 0, exciseValue = 0, eCess = 0, heCess = 0, addAmt = 0,
           lessAmt = 0, roundUp = 0, billAmt = 0;
    double lineDisc2 = 0;  // the second discounts of the lines read so far
};

// One line of a standard model, Null columns as 0.
struct StdLine {
    double qty = 0, rate = 0, disc1Val = 0, disc2Val = 0, disc3Val = 0, discVal3 = 0, exVal = 0, eduVal = 0,
           heCessVal = 0, insVal = 0, col1Val = 0;
};

// The standard models' line step: the taxable value and tax count only for
// a line of the selected tax type (`match`); the line total and the excise
// figures count for every line.
void CalculateLine(BillValues& b, const StdLine& l, bool match);

// Whether a bill of tax code `code` is one of the selected tax type.
bool Matches(const QString& strTaxType, const QString& code);

struct Result {
    QList<QStringList> rows;  // serial number, then the cells
    QStringList totals;       // "", "Total", ... the amount totals
    int bills = 0;            // bills read, shown or not
};

using Progress = std::function<void(long long done, long long total)>;

// A bill as the tax report dialog's worksheet row takes it.
struct SheetBill {
    QDate docDate;
    QString docPref;
    QVariant docNo, billNo, billDate;
    int docId = 0;
    long long act1Id = 0, act2Id = 0, cntId = 0;
    QString strTaxCode, rateText;
    BillValues v;
    double insVal = 0;
    double sTaxVal = 0, addOthVal = 0, totVal = 0, surVal = 0, add1Val = 0, add2Val = 0, lessOthVal = 0, discVal = 0,
           spDisc2Val = 0, roundUp = 0;
};

struct SheetChoice {
    QString strTaxTypeCode;  // "All Tax", a tax type code or "Excise"
    QString taxTypeText;     // the dialog's tax type list as it stands
    int intTrnType = 0;
    int modelNo = 0;
};

// The bill step into a worksheet: a standard-model bill is completed from its
// header; the bill is added to the totals; a bill of the selected type (every
// bill with "Excise") gets its cells in the next row, from column
// strSheetCols[0]. The bill's figures are cleared. True when a row was written.
bool AddSheetRow(Workbook::Template& objSheet, const QStringList& strSheetCols, int& intSheetRow, SheetBill& b,
                 const SheetChoice& c, const QHash<long long, TaxParties::Text>& parties, BillValues& totals);

// The register of the period, for the model number of the state.
Result Run(AppState& st, const Params& p, const Progress& progress = {});

}  // namespace CustomTaxRegister
