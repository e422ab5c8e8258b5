/*
 * Computes the bill amount or taxable amount of a stored document from SQL expressions held in a
 * table of formulas. A formula has a part summed over the SPDet lines and a part read from the SP
 * header; sum() runs both and rounds the total. LXGetBillAmt picks the formula and the connection
 * from the model number, through ModelOf. BillAmtFormula and BillAmtSql hand out the same bill
 * formulas as text, so grouped queries and single-bill reads stay in step when a formula changes.
 */
#include "sales/LXLibBillAmount.h"

#include "core/BillAmount.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"

#include <QRegularExpression>

namespace LXLibBillAmount {
namespace {

// A column left Null counts as 0, so one unfilled value never drops a whole
// line out of the bill's amount.
QString zeroed(QString expression, const QString& table = {})
{
    // A column is recognised as a word that starts with a capital and holds just letters and
    // digits. Numbers and operators pass unchanged, but a capitalised SQL keyword or function
    // would be wrapped too, so expressions must be plain arithmetic and must not go through here
    // twice. With table "d", "Qty * Rate" becomes "COALESCE(d.Qty, 0) * COALESCE(d.Rate, 0)".
    static const QRegularExpression column(QStringLiteral("\\b([A-Z][A-Za-z0-9]*)\\b"));
    const QString prefix = table.isEmpty() ? QString() : table + QLatin1Char('.');
    return expression.replace(column, QStringLiteral("COALESCE(") + prefix + QStringLiteral("\\1, 0)"));
}

// Shows the box and returns, leaving the caller to decide which amount to go on with.
void failed(const QString& label, const DbError& e)
{
    Msg::error(e.userText(label, DbError::Form::Plain), QStringLiteral("Information message'"));
}

// The label heads the error text; the two expressions use bare column names, which zeroed() wraps
// when a query is built.
struct Formula {
    const char* label;
    QString lines;
    QString footer;
};

double sum(Connection& cn, long long spId, const Formula& f)
{
    const QString label = QString::fromLatin1(f.label);
    double total = 0;
    try {
        // sum() over no lines still returns one row, holding Null, which reads as 0. This query
        // therefore cannot tell a missing document from one without lines.
        total += cn.value(QStringLiteral("Select sum(") + zeroed(f.lines) +
                              QStringLiteral(") as Amt from SPDet where SPId = ?"),
                          {spId})
                     .toDouble();
    } catch (const DbError& e) {
        failed(label, e);
    }
    try {
        const QVariant footer = cn.value(QStringLiteral("Select ") + zeroed(f.footer) +
                                             QStringLiteral(" as BillAmt from SP where SPId = ?"),
                                         {spId});
        // The COALESCE wrapping keeps the footer from being Null, so an invalid value means that
        // no header row was found.
        if (!footer.isValid())
            return 0;  // no such document
        total += footer.toDouble();
    } catch (const DbError& e) {
        failed(label, e);
        return 0;
    }
    // Rounded once, after both parts are added: 100.004 and 0.004 give 100.01, where rounding them
    // separately would give 100.00.
    return LibFun01::FormatAmount(total).toDouble();
}

// PackChrgVal stands in both parts on purpose of the sum: the first is the line's column in SPDet,
// the second the header's in SP.
const Formula kWip{"(LXGetBillAmtWIP) ",
                   "(Qty * Rate) - Disc1Val + Add1Val + PackChrgVal + ECessVal + HECessVal + EDVal + AdlDuty + "
                   "STax1Val + SGSTVal + IGSTVal + CESSVal",
                   "-DiscVal + SurVal + STaxVal + TOTVal + AddOthVal - LessOthVal + PackChrgVal + TransIns + RoundUp"};
// These calls run while static objects are being initialised, before main, so LineSql and
// FooterSql must not depend on namespace-scope objects of other source files.
const Formula kAmber{"(LXGetBillAmtAmberRetail) ", BillAmount::LineSql(), BillAmount::FooterSql()};
const Formula kStd{"(LXGetBillAmtAmberRetail) ",
                   "(Qty * Rate) - Disc1Val - Disc3Val - DiscVal3 + EduVal + ExVal + HECessVal + InsVal + Col1Val + "
                   "Disc2Val + SGSTVal + IGSTVal + CESSVal",
                   "-DiscVal + SurVal + STaxVal + TOTVal + AddOthVal - LessOthVal + RoundUp + Add1Val + Add2Val"};
// The line taxes are left out because the rate already holds them: 2 at 105 is 210. The exclusive
// formula below adds them instead: 2 at 100 plus 10 tax is also 210.
const Formula kRetailIncl{"(LXGetBillAmtRetail) ", "(Qty * Rate) - Disc1Val - Disc2Val + AddVal1 - LessVal1",
                          "-DiscVal + STaxVal + AddOthVal - LessOthVal + RoundUp"};
const Formula kRetailExcl{"(LXGetBillAmtRetail) ",
                          "(Qty * Rate) - Disc1Val - Disc2Val + STVal + AddVal1 - LessVal1 + SGSTVal + IGSTVal + "
                          "CESSVal",
                          "-DiscVal + STaxVal + AddOthVal - LessOthVal + RoundUp"};
// The taxable amounts drop the SGST, IGST and CESS columns from the line part. A change to a
// discount or charge column of a bill formula usually has to be weighed here as well.
const Formula kBasicWip{"(LXGetTaxBasicAmtWIP) ", "(Qty * Rate) - Disc1Val + Add1Val + PackChrgVal",
                        "-DiscVal + SurVal + STaxVal + TOTVal + AddOthVal - LessOthVal + RoundUp + AOVal2 + LOVal2"};
const Formula kBasicAmber{"(LXGetTaxBasicAmtAmberRetailBill) ", "(Qty * Rate) - Disc1Val - Disc3Val",
                          "-DiscVal + STaxVal + TOTVal + AddOthVal - LessOthVal + RoundUp"};
const Formula kBasicStd{"(LXGetTaxBasicAmtStd) ", "(Qty * Rate) - Disc1Val - Disc3Val - DiscVal3 + InsVal + Col1Val",
                        "-DiscVal + SurVal + STaxVal + TOTVal + AddOthVal - LessOthVal + RoundUp + Add1Val + "
                        "Add2Val"};

// The match is exact: an empty text, "E" or a small "i" counts as exclusive.
bool inclusive(const QString& taxPosition) { return taxPosition == QLatin1String("I"); }

}  // namespace

double LXGetBillAmtWIP(Connection& cn, long long spId) { return sum(cn, spId, kWip); }
double LXGetBillAmtAmberRetail(Connection& cn, long long spId) { return sum(cn, spId, kAmber); }
double LXGetBillAmtStd(Connection& cn, long long spId) { return sum(cn, spId, kStd); }
double LXGetBillAmtRetail(Connection& cn, long long spId, const QString& taxPosition)
{
    return sum(cn, spId, inclusive(taxPosition) ? kRetailIncl : kRetailExcl);
}
double LXGetTaxBasicAmtWIP(Connection& cn, long long spId) { return sum(cn, spId, kBasicWip); }
double LXGetTaxBasicAmtAmberRetailBill(Connection& cn, long long spId) { return sum(cn, spId, kBasicAmber); }
double LXGetTaxBasicAmtStd(Connection& cn, long long spId) { return sum(cn, spId, kBasicStd); }

double Get_TaxBasicAmt_RetailPrd(Connection& cn, long long spDetId, const QString& taxPosition)
{
    // Starts from the line's value after discounts and additions. With inclusive rates the taxes
    // are taken back out: 2 at 105 with 10 tax gives 200.
    QString expression = QStringLiteral("(Qty * Rate) - Disc1Val - Disc2Val + AddVal1 - LessVal1");
    if (inclusive(taxPosition))
        expression += QStringLiteral(" - (STVal + SGSTVal + IGSTVal + CESSVal)");
    try {
        const QVariant amt = cn.value(QStringLiteral("Select ") + zeroed(expression) +
                                          QStringLiteral(" as Amt from SPDet where SPDetId = ?"),
                                      {spDetId});
        // A missing line yields an invalid value, which reads as 0.
        return LibFun01::FormatAmount(amt.toDouble()).toDouble();
    } catch (const DbError& e) {
        failed(QStringLiteral("(Get_TaxBasicAmt_RetailPrd) "), e);
        return 0;
    }
}

Model ModelOf(int n)
{
    // The sets do not overlap, so the order of the tests does not matter; a new number belongs in
    // one set. A number found in none, such as 0 or 5, gives Model::None and so a bill amount of
    // 0.
    const auto in = [n](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), n) != set.end(); };
    if ((n >= 58 && n <= 67) || in({82, 84, 87, 93}))
        return Model::Wip;
    if (in({6, 57, 72, 74, 80, 86, 88, 97, -3}))
        return Model::Amber;
    if ((n >= 1 && n <= 4) || in({45, 47, 49, 50, 53, 54, 55, 69, 71, 73, 83, 85, 90, 94, 95, 99}))
        return Model::Std;
    if (in({9, 10, 11, 56, 68, 78, 81, 89, 91, 92, 96, 98, -1, -2, -4, -5, -6}))
        return Model::Retail;
    return Model::None;
}

double LXGetBillAmt(Connection& cn, Connection& year, long long spId, int modelNumber, int docId, int taxSystem,
                    int taxSystem2)
{
    switch (ModelOf(modelNumber)) {
    case Model::Wip: return LXGetBillAmtWIP(cn, spId);
    case Model::Amber: return LXGetBillAmtAmberRetail(cn, spId);
    case Model::Std: return LXGetBillAmtStd(year, spId);
    case Model::Retail: {
        // Which setting decides depends on the document: 135 looks at taxSystem, 141 at
        // taxSystem2. Document 141 with taxSystem 3 but taxSystem2 1 is therefore exclusive, as
        // are other documents.
        const bool incl = (docId == 135 && taxSystem == 3) || (docId == 141 && taxSystem2 == 3);
        return LXGetBillAmtRetail(year, spId, incl ? QStringLiteral("I") : QStringLiteral("E"));
    }
    case Model::None: break;
    }
    return 0;
}

QString NullAsZeroSql(const QString& expression, const QString& table) { return zeroed(expression, table); }

AmountSql BillAmtFormula(Model model, bool retailInclusive)
{
    // Each enumerator either sets the pointer or returns, so it is not null after the switch; a
    // new model needs its own case here.
    const Formula* f = nullptr;
    switch (model) {
    case Model::Wip: f = &kWip; break;
    case Model::Amber: f = &kAmber; break;
    case Model::Std: f = &kStd; break;
    case Model::Retail: f = retailInclusive ? &kRetailIncl : &kRetailExcl; break;
    // "0" rather than an empty text keeps a query built around it valid, for example sum(0).
    case Model::None: return {QStringLiteral("0"), QStringLiteral("0")};
    }
    return {f->lines, f->footer};
}

AmountSql BillAmtSql(Model model, bool retailInclusive, const QString& lineTable, const QString& headTable)
{
    if (model == Model::None)
        return {QStringLiteral("0"), QStringLiteral("0")};
    // Lines and header get their own table names, since names such as DiscVal or PackChrgVal could
    // be ambiguous once both tables are joined in one query.
    const AmountSql f = BillAmtFormula(model, retailInclusive);
    return {zeroed(f.lines, lineTable), zeroed(f.footer, headTable)};
}

}  // namespace LXLibBillAmount
