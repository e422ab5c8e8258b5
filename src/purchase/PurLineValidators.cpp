/*
 * Checks what was entered in a cell of a purchase line, stores it and works out the cells that
 * depend on it. For typed cells, Validate hands the text to the column's validator, then writes
 * the accepted value in its final form and chooses where the cursor goes. ChooseUnit and
 * ChooseTaxType do the same for the two list cells. They share a Run, which refers to the caller's
 * line and result, so changes land there directly. The result tells the caller whether the entry
 * was accepted and whether amounts were recomputed.
 */
#include "purchase/PurLineValidators.h"

#include "core/NumberRange.h"

#include "core/DbError.h"
#include "core/LXDate.h"
#include "core/LibFun01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/LineEntry.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>

using namespace PurchaseDoc;
using PurLineAmounts::Money;
using PurLineAmounts::RateForm;
using PurLineContext::Cursor;
using PurLineContext::Info;
using PurLineContext::TitleInformation;

namespace PurLineValidators {

QString ExpiringInMonthsText(int months)
{
    return QStringLiteral("This product is expiring in next ") + QString::number(months) + QStringLiteral(" monthS.");
}

QList<TradeDoc::Item> UnitList(AppState& st, long long prdId)
{
    return LineEntry::FillUnitList(StockSql::masters(st), prdId);
}

QString UnitConversionText(AppState& st, long long prdId)
{
    Connection& mst = StockSql::masters(st);
    // Only the first conversion by UnitCnvId is shown. A row from BOX to STRIP with factor 10
    // reads "BOX = 10 X STRIP".
    QSqlQuery q =
        mst.exec(QStringLiteral("SELECT FrUnitId, Factor, ToUnitId FROM UnitCnv WHERE PrdId = ? ORDER BY UnitCnvId"),
                 {prdId}, QStringLiteral("Unit conversion"));
    if (!q.next())
        return NoConversion;
    const auto name = [&](const QVariant& unitId) {
        return LibFun01::GetScalar(mst, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId})
            .toString();
    };
    return name(q.value(0)) + QStringLiteral(" = ") + QString::number(StockSql::num(q.value(1))) +
           QStringLiteral(" X ") + name(q.value(2));
}

namespace {

// A date cell: a date, or a text in the grid's "dd/MMM/yyyy".
QDate dateOf(const QVariant& v)
{
    // Text that does not fit the format gives an invalid date, which the caller has to test for.
    // The C locale fixes the month names to English whatever the system language is.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QLocale::c().toDate(v.toString().trimmed(), QStringLiteral("dd/MMM/yyyy"));
}

// One routine's run over the current line.
class Run {
public:
    // Holds references only, so the list of lines must not be resized while a Run is in use.
    Run(Context& c, PurLine& l, Result& r) : c(c), l(l), r(r) {}

    Context& c;
    PurLine& l;
    Result& r;

    static double num(const QVariant& field) { return PurLineAmounts::Num(field); }
    template <class F>
    static void money(F& field, double v)
    {
        field = Money(v);
    }
    // Rates follow the decimals in the settings, while money() applies the fixed rounding of
    // amounts.
    void rate(TradeLine::Number& field, double v) const { field = RateForm(v, c.settings.decInRate); }
    template <class F>
    static void clear(F& field)
    {
        field = F();
    }
    bool taxOnRate() const { return c.settings.taxOnRate(); }
    bool taxInFooter() const { return c.settings.taxInFooter(); }
    int lineType() const { return int(l.taxCode.value_or(0)); }

    void info(const QString& text, const QString& title, Msg::Icon icon = Msg::Icon::Information)
    {
        r.messages << Info(text, title, icon);
    }
    // A quotient; a zero divisor is reported as the run-time error it is
    // and the statement is skipped.
    bool divide(double a, double b, double& out, const QString& label = LabelValidating)
    {
        // On a zero divisor out is not touched, so whatever the caller put there beforehand is
        // what it goes on with.
        if (b == 0) {
            info(label + QStringLiteral("11 Division by zero"), TitleInformation);
            return false;
        }
        out = a / b;
        return true;
    }

    // A price that includes its tax takes no discount.
    void taxIncludedReset()
    {
        if (c.applicableTaxType(l) == PurLineAmounts::TaxIncluded)
            PurLineAmounts::ClearDiscounts(l);
    }
    // Actual Rate from Rate: net of the footer tax or of the line's first
    // tax when the price includes it and tax is on the rate.
    void actualRate()
    {
        // The tax is handed to RateExTax as a percentage, with 0 as its amount; ValidTaxVal passes
        // it the other way round. When tax is not on the rate, the actual rate simply equals the
        // rate.
        const double rt = l.rate.value_or(0), qty = l.qty.value_or(0);
        if (taxOnRate() && taxInFooter())
            rate(l.actualRate, PurLineAmounts::RateExTax(rt, qty, c.footer.rate, 0, c.footer.type));
        else if (taxOnRate())
            rate(l.actualRate, PurLineAmounts::RateExTax(rt, qty, l.taxRate.value_or(0), 0, lineType()));
        else
            rate(l.actualRate, rt);
    }
    // With tax in the footer the line carries no first tax.
    void footerTaxReset()
    {
        // SGST, IGST and CESS cells are not touched here.
        if (taxInFooter()) {
            l.taxRate = 0.0;
            l.taxVal = 0.0;
        }
    }
    bool recompute()
    {
        // The flag tells the caller that the line's figures changed. The result is always true, so
        // a validator can end with this call as its acceptance.
        PurLineAmounts::CalPrdVal(l, c.settings);
        r.recompute = true;
        return true;
    }
    // The money validators' frame after the value is stored: reset, actual
    // rate, footer tax, recomputation.
    bool frame()
    {
        // The order matters: discounts are cleared and the actual rate is renewed before the line
        // is worked out, so that the calculation does not run on the old ones.
        taxIncludedReset();
        actualRate();
        footerTaxReset();
        return recompute();
    }
};

// --- columns without money

bool ValidHSN(Run& x, const QString& text)
{
    // Really empty text clears the code on the line without asking and leaves the product master
    // alone. Text of blanks only goes on and may lead to a question.
    if (text.isEmpty()) {
        x.l.hsn = QString();
        return true;
    }
    Connection& mst = StockSql::masters(x.c.st);
    const long long prdId = x.l.prdId();
    const QString m =
        LibFun01::GetScalar(mst, QStringLiteral("SELECT PrdIdMark FROM PrdMst WHERE PrdId = ?"), {prdId}).toString();
    const QString t = text.trimmed();
    Msg::Box question{QString(), QString(), Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No};
    QString column;
    // The comparison ignores case and outer blanks, so retyping the product's code in another case
    // asks nothing.
    if (!t.isEmpty() && t.toUpper() != m.toUpper()) {
        question.title = QCoreApplication::applicationName();
        question.text = LineEntry::HsnDiffersQuestion(t, m);
        column = QStringLiteral("PrdIdMark");
    } else if (t.isEmpty() && !m.isEmpty()) {
        question.title = LineEntry::TitleConfirmation;
        question.text = LineEntry::HsnBlankQuestion(t);
        column = QStringLiteral("PrdChaptHead");
    } else {
        return true;
    }
    // Any answer but Yes refuses the entry, and neither the product nor the line has changed by
    // then.
    if (x.c.askUser(question) != Msg::Yes)
        return false;
    try {
        // The column is one of the two literals chosen above; the typed text is bound as a
        // parameter.
        mst.execute(QStringLiteral("UPDATE PrdMst SET %1 = ? WHERE PrdId = ?").arg(column), {t.toUpper(), prdId},
                    QStringLiteral("ValidHSN"));
        x.info(LineEntry::MsgHsnStored, LineEntry::TitleInformation);
    } catch (const DbError& e) {
        // A failed update is only reported. The entry is still accepted and the typed code goes to
        // the line.
        x.info(e.userText(LineEntry::LabelValidating4, DbError::Form::Described), LineEntry::TitleInformation);
    }
    return true;
}

bool ValidBestBefore(Run& x, double v)
{
    // The value is stored first and read back, so the months used are the rounded ones the cell
    // shows.
    x.money(x.l.bestBefore, v);
    const QDate mfg = x.l.mfgDate;
    const double months = x.l.bestBefore.value_or(0);
    // Without a shelf life the product is taken to expire on its MFG date.
    if (months <= 0) {
        x.l.expiry = mfg;
        return true;
    }
    // Without an MFG date there is nothing to count from: the expiry stays as it was, yet the
    // months are accepted. Otherwise 18 months from 15/Jan/2025 give 15/Jul/2026, and a day the
    // target month lacks becomes its last day.
    if (!mfg.isValid())
        x.info(LabelValidating + QStringLiteral("13 Type mismatch"), TitleBestBefore);
    else
        x.l.expiry = mfg.addMonths(qRound(months));
    return true;
}

bool ValidExpiry(Run& x, const QString& text)
{
    const QString t = text.trimmed();
    // The default is counted from today and not from the document date.
    if (t.isEmpty()) {
        x.l.expiry = x.c.today.addMonths(12);
        return true;
    }
    // Text that cannot be read as a month and year is refused without a message.
    const QDate d = dateOf(LXDate::ParseMonthYear(t));
    if (!d.isValid())
        return false;
    const QDate doc = x.c.docDate;
    // Whole calendar months, ignoring the days: a document of 30/Dec/2024 and an expiry in January
    // 2025 give 24301 - 24300 = 1, although only days may lie between them.
    const int n = (d.year() * 12 + d.month()) - (doc.year() * 12 + doc.month());
    // A sales return skips the checks, so expired goods can be taken back.
    if (x.c.docKind != KindSalesReturn) {
        if (n < 0) {
            x.info(MsgExpired, TitleExpiry, Msg::Icon::Critical);
            return false;
        }
        if (n == 0) {
            x.info(MsgExpiringThisMonth, TitleExpiry);
            return false;
        }
        // One to three months ahead only warns; the date is still accepted.
        if (n <= 3)
            x.info(ExpiringInMonthsText(n), TitleExpiry);
    }
    x.l.expiry = d;
    return true;
}

bool ValidQty(Run& x, double v, bool free)
{
    // Only a line tied to an existing batch entry is checked. The typed figure is not stored yet,
    // so it is added to the other quantity from the line: 10 typed with 2 free asks whether the
    // batch holds 12. A refusal leaves both cells unchanged.
    if (x.l.prdEntId.value_or(0) > 0) {
        const double qty = free ? x.l.qty.value_or(0) + v : v + x.l.freeQty.value_or(0);
        if (!x.c.batchHolds(x.l, int(x.l.unitId.value_or(0)), qty)) {
            x.info(free ? MsgFreeQtyNegative : MsgQtyNegative, TitleQtyNegative);
            return false;
        }
    }
    (free ? x.l.freeQty : x.l.qty) = v;
    // A change of free quantity does not touch the discounts or the footer tax.
    if (!free) {
        x.taxIncludedReset();
        x.footerTaxReset();
    }
    return x.recompute();
}

// --- money columns

bool ValidRate(Run& x, double v)
{
    // Zero is refused as well as a negative rate, without a message; the line keeps its old rate.
    if (v <= 0)
        return false;
    x.rate(x.l.rate, v);
    return x.frame();
}

bool ValidMRP(Run& x, double v)
{
    if (v == 0)
        return false;
    x.l.mrp = v;
    // The MRP has no part in the actual rate, so that is not worked out again.
    x.footerTaxReset();
    return x.recompute();
}

bool ValidAmount(Run& x, double v)
{
    if (v <= 0)
        return false;
    // The calculation runs backwards from here: the amount gives the actual rate, and that gives
    // the rate.
    x.l.amount = v;
    const double qty = x.l.qty.value_or(0);
    double actual = 0;
    // With no quantity the division is reported and the actual rate stays as it was; the rate
    // below then starts from that old value.
    if (x.divide(v, qty, actual))
        x.rate(x.l.actualRate, actual);
    x.taxIncludedReset();
    // A tax-included rate taxed on the rate gets back the tax the amount is
    // net of, so that the rate again holds the amount's tax.
    double rate = x.l.actualRate.value_or(0);
    // With a footer tax of 12% included in the price, an amount of 1000 for 10 pieces gives an
    // actual rate of 100 and a rate of 1000 * 1.12 / 10 = 112.
    if (x.taxInFooter()) {
        x.l.taxRate = 0.0;
        x.l.taxVal = 0.0;
        if (x.c.footer.type == PurLineAmounts::TaxIncluded && x.taxOnRate())
            x.divide(v * (1 + x.c.footer.rate / 100), qty, rate);
    } else if (x.lineType() == PurLineAmounts::TaxIncluded && x.taxOnRate()) {
        // The line's tax is taken on the value after both discounts, then added to the amount
        // before dividing by the quantity.
        const double discount = x.l.discVal.value_or(0) + x.l.disc2Val.value_or(0);
        const double tax =
            Money(mdlPhrmTmp::CalTaxAmt(qty * x.l.actualRate.value_or(0) - discount, x.l.taxRate.value_or(0), 0, 0));
        x.divide(v + tax, qty, rate);
    }
    x.rate(x.l.rate, rate);
    return x.recompute();
}

bool ValidDiscRate(Run& x, TradeLine::Number& rate, double v)
{
    // One function serves both discounts, as rate refers to the cell of the line; 0 is allowed and
    // means no discount.
    if (v < 0)
        return false;
    x.rate(rate, v);
    return x.frame();
}

// The second discount's percentage is of the amount less the first discount.
bool ValidDiscVal(Run& x, TradeLine::Number& rate, TradeLine::Number& value, bool second, double v)
{
    if (v < 0)
        return false;
    value = v;
    double base = x.l.amount.value_or(0), pct = 0;
    if (second)
        base -= x.l.discVal.value_or(0);
    // With an amount of 1000 and a first discount of 100, a second discount of 45 is 45 * 100 /
    // 900 = 5%. If the base is 0, this is reported and the old percentage stays beside the new
    // value.
    if (x.divide(v * 100, base, pct))
        x.rate(rate, pct);
    return x.frame();
}

bool ValidAdd(Run& x, double v)
{
    // No sign is refused here, so the figure can raise or lower the line.
    x.l.addLess = v;
    x.actualRate();
    return x.recompute();
}

// Tax % and SGST %: the actual rate follows the first tax's rate.
bool ValidTaxRate(Run& x, TradeLine::Number& rate, double v)
{
    x.rate(rate, v);
    // The discounts go before the recalculation, which would otherwise still count them.
    x.taxIncludedReset();
    x.actualRate();
    return x.recompute();
}

// IGST % and CESS %: no part in the actual rate.
bool ValidOtherTaxRate(Run& x, TradeLine::Number& rate, double v)
{
    x.rate(rate, v);
    x.taxIncludedReset();
    return x.recompute();
}

bool ValidTaxVal(Run& x, double v)
{
    x.l.taxVal = v;
    const double qty = x.l.qty.value_or(0);
    // The footer tax alone decides the actual rate in this case, so the typed value does not enter
    // into it.
    if (x.taxOnRate() && x.taxInFooter()) {
        x.actualRate();
    } else if (x.taxOnRate()) {
        // The actual rate is freed of the typed tax amount first, because the percentage on the
        // next line is worked out from the new actual rate.
        x.rate(x.l.actualRate, PurLineAmounts::RateExTax(x.l.rate.value_or(0), qty, 0, v, x.lineType()));
        x.rate(x.l.taxRate, mdlPhrmTmp::CalTaxAmt(qty * x.l.actualRate.value_or(0), 0, v, 0));
    } else {
        x.rate(x.l.actualRate, x.l.rate.value_or(0));
        // When tax is not on the rate, the percentage is found against the MRP value of the
        // quantity.
        x.rate(x.l.taxRate, mdlPhrmTmp::CalTaxAmt(qty * x.l.mrp.value_or(0), 0, v, x.lineType()));
    }
    return x.recompute();
}

// SGST, IGST and CESS values: the value and its rate are emptied; the line
// is not worked out again.
bool ValidOtherTaxVal(Run& x, TradeLine::Number& rate, TradeLine::Number& value)
{
    x.clear(value);
    x.clear(rate);
    return true;
}

bool dispatch(Run& x, int col, const QString& text)
{
    // Read once for the numeric columns; the HSN and expiry cases work on the text itself.
    const double v = LibFun01::Val(text);
    switch (col) {
    case ColHsn: return ValidHSN(x, text);
    case ColBatch: return true;
    case ColBestBefore: return ValidBestBefore(x, v);
    case ColExpiry: return ValidExpiry(x, text);
    case ColQty: return ValidQty(x, v, false);
    case ColFreeQty: return ValidQty(x, v, true);
    case ColRate: return ValidRate(x, v);
    case ColMrp: return ValidMRP(x, v);
    case ColAmount: return ValidAmount(x, v);
    case ColDiscRate: return ValidDiscRate(x, x.l.discRate, v);
    case ColDisc2Rate: return ValidDiscRate(x, x.l.disc2Rate, v);
    case ColDiscVal: return ValidDiscVal(x, x.l.discRate, x.l.discVal, false, v);
    case ColDisc2Val: return ValidDiscVal(x, x.l.disc2Rate, x.l.disc2Val, true, v);
    case ColAdd: return ValidAdd(x, v);
    case ColTaxRate: return ValidTaxRate(x, x.l.taxRate, v);
    case ColSgstRate: return ValidTaxRate(x, x.l.sgstRate, v);
    case ColIgstRate: return ValidOtherTaxRate(x, x.l.igstRate, v);
    case ColCessRate: return ValidOtherTaxRate(x, x.l.cessRate, v);
    case ColTaxVal: return ValidTaxVal(x, v);
    case ColSgstVal: return ValidOtherTaxVal(x, x.l.sgstRate, x.l.sgstVal);
    case ColIgstVal: return ValidOtherTaxVal(x, x.l.igstRate, x.l.igstVal);
    case ColCessVal: return ValidOtherTaxVal(x, x.l.cessRate, x.l.cessVal);
    default: return true;  // Stockist Rate and Retail Rate are only stored
    }
}

// The accepted text in the form the cell keeps.
QVariant finalValue(const Run& x, int col, const QString& text)
{
    switch (col) {
    case ColHsn:
    case ColBatch: return text;
    // Taken from the line and not from the text, because the validator has already turned the
    // typed month and year into a date.
    case ColExpiry: return TradeLines::ToCell(x.l.expiry);
    case ColQty: return LibFun01::Val(text);
    case ColRate:
    case ColDiscRate:
    case ColDisc2Rate:
    case ColStockistRate:
    case ColRetailRate: return RateForm(LibFun01::Val(text), x.c.settings.decInRate);
    default: return Money(LibFun01::Val(text));
    }
}

// A cell the validator itself cleared keeps what it left: a discount on a
// line whose price includes its tax, a tax value without its rate. The typed
// value would show an amount the line does not count and the save would
// store it.
bool validatorCleared(const Run& x, int col)
{
    switch (col) {
    case ColDiscRate:
    case ColDiscVal:
    case ColDisc2Rate:
    case ColDisc2Val: return x.c.applicableTaxType(x.l) == PurLineAmounts::TaxIncluded;
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal: return true;
    default: return false;
    }
}

Cursor cursorAfter(int col, Result& r)
{
    // The column field is filled only together with Cursor::Column.
    if (col == ColAmount) {
        r.column = ColTaxType;  // the discount and Add columns are passed over
        return Cursor::Column;
    }
    // The retail rate ends the line, so the cursor goes on to the next one.
    return col == ColRetailRate ? Cursor::NextLineStart : Cursor::Right;
}

void dbError(Result& r, const DbError& e, const QString& label)
{
    r.messages << Info(e.userText(label, DbError::Form::Numbered), TitleInformation);
}

}  // namespace

bool Handles(int col)
{
    switch (col) {
    case ColHsn:
    case ColBatch:
    case ColBestBefore:
    case ColExpiry:
    case ColQty:
    case ColFreeQty:
    case ColStockistRate:
    case ColRetailRate: return true;
    // Rate to CESS value is tested as one unbroken run of column numbers, so reordering those
    // constants changes the outcome. The actual rate is worked out by the validators and the tax
    // type is chosen from a list, so neither is typed here.
    default: return col >= ColRate && col <= ColCessVal && col != ColActualRate && col != ColTaxType;
    }
}

QString RangeMessage(int col, const QString& text)
{
    using NumberRange::Kind;
    // Works on the text alone and changes nothing, so it can be asked before Validate.
    const double v = LibFun01::Val(text);
    Kind kind = Kind::None;
    switch (col) {
    case ColQty:
    case ColFreeQty: kind = Kind::Quantity; break;
    case ColMrp: kind = v < 0 ? Kind::None : Kind::Rate; break;
    case ColRate:
    case ColStockistRate:
    case ColRetailRate: kind = Kind::Rate; break;
    case ColAmount:
    case ColDiscVal:
    case ColDisc2Val:
    case ColTaxVal:
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal: kind = Kind::Amount; break;
    case ColDiscRate:
    case ColDisc2Rate:
    case ColTaxRate:
    case ColSgstRate:
    case ColIgstRate: kind = Kind::Percent; break;
    default: break;
    }
    // Blank text gives no message in any column, as there is no number to judge.
    return text.trimmed().isEmpty() ? QString() : NumberRange::Message(kind, v);
}

Result Validate(Context& c, QList<PurLine>& lines, int row, int col, const QString& text)
{
    Result r;
    if (!Handles(col) || row < 0 || row >= lines.size()) {
        r.accepted = true;  // a column without validator accepts
        return r;
    }
    // Validators write into this element of the list itself, so a refusal does not undo what was
    // changed before it.
    Run x(c, lines[row], r);
    bool ok = false;
    try {
        ok = dispatch(x, col, text);
    } catch (const DbError& e) {
        // ok is still false after a failed read, so the typed text is refused unless it is empty.
        dbError(r, e, col == ColHsn ? LineEntry::LabelValidating4 : LabelValidating);
    }
    // An emptied cell is accepted whatever its validator answered. The validator has already run,
    // so what it changed stays, but no final value is written and the cursor does not move.
    if (text.isEmpty()) {
        r.accepted = true;
        r.cursor = Cursor::Stay;
        return r;
    }
    r.accepted = ok;
    if (!ok) {
        r.cursor = Cursor::Editor;
        return r;
    }
    // Written after the validator's recalculation, so the typed value replaces whatever that left
    // in the same cell.
    if (!validatorCleared(x, col))
        PurchaseDoc::SetCell(x.l, col, finalValue(x, col, text));
    r.cursor = cursorAfter(col, r);
    return r;
}

// --- the two lists

namespace {

const QString kLabelKeyPress = QStringLiteral("Key Press ");

// The actual rate and first tax after a change of unit or tax type, by the
// tax basis; type is the tax type the line's first tax is taken with.
void actualAndTax(Run& x, int type)
{
    const double qty = x.l.qty.value_or(0), taxRate = x.l.taxRate.value_or(0);
    // On the rate basis the tax is taken on the net value less both discounts, with type 0 because
    // the actual rate has already been freed of an included tax. On the other basis it is taken on
    // the MRP value, with no discounts deducted and the type passed on.
    if (x.taxOnRate()) {
        x.money(x.l.actualRate, PurLineAmounts::RateExTax(x.l.rate.value_or(0), qty, taxRate, 0, type));
        const double discount = x.l.discVal.value_or(0) + x.l.disc2Val.value_or(0);
        x.money(x.l.taxVal, mdlPhrmTmp::CalTaxAmt(qty * x.l.actualRate.value_or(0) - discount, taxRate, 0, 0));
    } else {
        x.money(x.l.actualRate, x.l.rate.value_or(0));
        x.money(x.l.taxVal, mdlPhrmTmp::CalTaxAmt(qty * x.l.mrp.value_or(0), taxRate, 0, type));
    }
}

Result finishList(Run& x)
{
    // The first tax was set just before this call, so only the amount and the total are worked out
    // here, where recompute() runs the full calculation.
    PurLineAmounts::AmountAndTotal(x.l, x.c.settings);
    x.r.recompute = true;
    x.r.accepted = true;
    x.r.cursor = Cursor::Right;
    return x.r;
}

Result refused(Result& r)
{
    r.accepted = false;
    r.cursor = Cursor::Editor;
    return r;
}

}  // namespace

Result ChooseUnit(Context& c, QList<PurLine>& lines, int row, const QList<TradeDoc::Item>& units, const QString& text)
{
    Result r;
    // A row outside the list is refused here, while Validate accepts it.
    if (row < 0 || row >= lines.size())
        return refused(r);
    Run x(c, lines[row], r);
    // Emptying the unit leaves the rates and amounts as they are.
    if (text.isEmpty()) {
        x.l.unitId = std::nullopt;
        x.l.unit = QString();
        r.accepted = true;
        return r;
    }
    const int i = LineEntry::FindEntry(units, text);
    if (i < 0) {
        x.info(LineEntry::UnitNotFoundText(text), LineEntry::TitleUnitNotFound);
        return refused(r);
    }
    const TradeDoc::Item& unit = units[i];
    // The batch is asked with the new unit before it is stored, since the same count can mean more
    // stock in a larger unit. A refusal therefore leaves the old unit on the line.
    if (x.l.prdEntId.value_or(0) > 0 &&
        !c.batchHolds(x.l, int(unit.id), x.l.qty.value_or(0) + x.l.freeQty.value_or(0))) {
        x.info(MsgFreeQtyNegative, TitleQtyNegative);
        return refused(r);
    }
    x.l.unit = unit.name;
    x.l.unitId = unit.id;
    try {
        // The old rate was for the old unit, so the master's purchase rate for the new one
        // replaces it. If the read fails, the message is shown and the line goes on with the old
        // rate.
        x.money(x.l.rate, mdlRptFun::GetPrdRate(StockSql::masters(c.st), c.docDate, x.l.prdId(), int(unit.id),
                                                c.partyId, c.gdnId, mdlRptFun::PurchaseRate, c.st.gintNewId, 0));
    } catch (const DbError& e) {
        dbError(r, e, kLabelKeyPress);
    }
    const double qty = x.l.qty.value_or(0);
    // With tax in the footer the line's own tax is set to 0, so only the last branch has to work
    // one out.
    if (x.taxOnRate() && x.taxInFooter()) {
        x.money(x.l.actualRate, PurLineAmounts::RateExTax(x.l.rate.value_or(0), qty, c.footer.rate, 0, c.footer.type));
        x.footerTaxReset();
    } else if (x.taxInFooter()) {
        x.money(x.l.actualRate, x.l.rate.value_or(0));
        x.footerTaxReset();
    } else {
        actualAndTax(x, x.lineType());
    }
    return finishList(x);
}

Result ChooseTaxType(Context& c, QList<PurLine>& lines, int row, const QString& text, int selectedCode)
{
    Result r;
    if (row < 0 || row >= lines.size())
        return refused(r);
    Run x(c, lines[row], r);
    if (text.isEmpty()) {
        x.clear(x.l.taxCode);
        x.l.taxType = LineTaxKind();
        r.accepted = true;
        return r;
    }
    // The text must belong to an entry with a positive code; anything else is refused without a
    // message.
    if (selectedCode <= 0)
        return refused(r);
    x.l.taxType = LineTaxKind::Of(text);
    x.l.taxCode = selectedCode;
    // This has to come before the tax is worked out, because actualAndTax deducts the discounts
    // from the taxed value.
    if (selectedCode == PurLineAmounts::TaxIncluded)
        PurLineAmounts::ClearDiscounts(x.l);
    actualAndTax(x, selectedCode);
    return finishList(x);
}

}  // namespace PurLineValidators
