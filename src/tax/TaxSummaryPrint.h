// The tax report dialog's tax summary print: the bills of a period and kind
// walked once, each split into rate buckets by its model's line calculation,
// then printed one row per bill between page headers and closing totals, as
// text or on a drawn page. Parties are read in grouped look-ups.
#pragma once

#include "core/AppState.h"
#include "tax/TaxDetails.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <vector>

namespace TaxSummaryPrint {

// The printed amounts of a bill, in column order.
enum Value {
    ExciseDBas,
    ExciseDPer,
    ExciseDVal,
    ServiceBas,
    ServicePer,
    ServiceVal,
    ECessVal,
    HseVal,
    Vat0Bas,
    Vat4Bas,
    Vat4Val,
    Vat12Bas,
    Vat12Val,
    VatOthBas,
    VatOthVal,
    CSTBas,
    CSTVal,
    AddAmt,
    LessAmt,
    RoundAmt,
    NetAmt,
    ValueCount
};

struct Buckets {
    std::array<double, ValueCount> v{};
    double vat5Bas = 0, vat5Val = 0;  // no column prints VAT at 5
    double lineTotal = 0, insVal = 0;
    double gross = 0, disc1 = 0, disc3 = 0;  // the lines' Qty x Rate and first and third discounts
};

// One line of a standard model as the line calculation reads it; Null
// columns stay Null, as some steps tell them apart.
struct StdLine {
    QVariant qty, rate, disc1Val, discVal3, disc3Val, disc2Rate, disc2Val, exRate, exVal, eduVal, heCessVal, insVal,
        col1Val, sTaxRate;
};

// Adds one standard-model line into the bill's buckets under its tax code.
void CalcStdLine(Buckets& b, const QString& strPrnTaxType, const StdLine& l, int modelNo, int intTaxMode);

struct Params {
    QDate FrDate, ToDate;
    int intTrnType = 0;      // 1 Sales All ... 7 Sales Manufacturing
    bool optCustom = false;  // with a rate in txtTaxPer: only lines of that rate
    QString txtTaxPer;
    int intTaxPos = 1;   // 1: the tax stands in the footer
    int intTaxMode = 0;  // 3: line rates include the tax
    int intPageNo = 1;   // the first page's number
};

// A bill as the walk leaves it, its figures complete.
struct Bill {
    long long spId = 0, act1Id = 0, cntId = 0;
    QDate docDate;
    QString docPref, billNo;
    QVariant docNo;
    QString strPrnTaxType;
    Buckets b;
    // The standard models' header figures.
    double sTaxVal = 0, discVal = 0, addOthVal = 0, totVal = 0, surVal = 0, add1Val = 0, add2Val = 0, lessOthVal = 0,
           spDisc2Val = 0, roundUp = 0, transIns = 0;
    QVariant sTaxRate;
    QString sTaxType;
    QString strBillParty;
};

// The dialog's two settings of the print: intTaxMode (company option 25 in
// the standard and retail models) and intTaxPos (position 4 of the entry
// form's options of the kind). Throws DbError.
struct Setting {
    int intTaxMode = 0;
    int intTaxPos = 0;
};
Setting GetSetting(AppState& st, int intTrnType);

// The file a text-mode print writes, in the print folder.
QString TextFileName(const AppState& st);

using Progress = std::function<void(long long done, long long total)>;

// The bills of the selection, in date and bill order, with their parties.
// A failing query throws: the walk does not run.
std::vector<Bill> Displaying(AppState& st, const Params& p, const Progress& progress = {});

// The run totals of the bills, column by column.
std::array<double, ValueCount> Totals(const std::vector<Bill>& bills);

// The totals the standard-model bill split keeps for a run.
struct RunTotals {
    std::array<double, ValueCount> v{};
    double vat5Bas = 0, vat5Val = 0, pack = 0, qty = 0, freeQty = 0, disc1 = 0, disc3 = 0, gross = 0;
};

// The last line of a bill as the split reads it.
struct LastLine {
    double qty4 = 0, qty = 0, qty3 = 0;
};

// A standard-model bill split by its header's tax into the VAT and CST rate
// buckets, with its footer figures and net amount, and added into the run
// totals. The excise rate total takes the bill's rates over its line count.
void CalStdVal(Bill& bill, const LastLine& last, RunTotals& tot, int modelNo, int intTrnType, int intLineCount);

// The text print (CR LF lines, printer control characters) of the bills
// under the column choice.
QString TextPrint(const AppState& st, const Params& p, const TaxDetails::Row& flags, const std::vector<Bill>& bills);

// What the drawn print needs of a page.
class Page {
public:
    virtual ~Page() = default;
    virtual void setFont(int points, bool bold) = 0;
    virtual double textWidth(const QString& text) const = 0;
    virtual double lineHeight() const = 0;  // the height of "A"
    virtual double pageHeight() const = 0;
    // Draws the text with its top at (x, y).
    virtual void text(double x, double y, const QString& text) = 0;
    virtual void rule(double x1, double x2, double y) = 0;
    virtual void newPage() = 0;
};

// The same print drawn in twips on the page.
void DrawPrint(Page& page, const AppState& st, const Params& p, const TaxDetails::Row& flags,
               const std::vector<Bill>& bills);

}  // namespace TaxSummaryPrint
