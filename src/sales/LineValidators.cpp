#include "sales/LineValidators.h"

#include "core/NumberRange.h"
#include "sales/SalesFooter.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QCoreApplication>

using namespace SalesDoc;

namespace LineValidators {

Context::Context(AppState& s, const Settings& set, int kind)
    : st(s), settings(set), docKind(kind), services(BatchLines::DbServices(s, 0, s.gintLocId))
{
}

Context::Context(AppState& s, const Settings& set, const State& state, int kind) : Context(s, set, kind)
{
    docDate = state.dtDocDate;
    partyId = state.lngPartyActId;
    partyType = state.intPartyType;
    newDoc = state.blnNewDoc;
}

namespace {

// One validator's run over the current line.
class Run {
public:
    Run(Context& c, SalesLine& l, Result& r) : c(c), l(l), r(r) {}

    Context& c;
    SalesLine& l;
    Result& r;

    double num(int col) const { return LibFun01::Val(Cell(l, col)); }
    // A computed figure, with two decimals unless others are given.
    void put(int col, double v, int decimals = 0) { Cell(l, col) = LibFun01::RoundAmount(v, decimals); }
    // The typed number as it stands.
    void putTyped(int col, double v) { Cell(l, col) = v; }

    bool taxOnRate() const { return c.settings.iMRPRate == 2; }
    bool taxInFooter() const { return c.settings.iTaxPos == 1; }
    int taxId() const { return int(num(ColTaxId)); }
    int decRate() const { return c.settings.intDecRate; }

    void info(const QString& text, const QString& title)
    {
        r.messages << Msg::Box{title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
    }
    // A quotient; a zero divisor is reported as the run-time error it is and
    // the statement is skipped.
    bool divide(double a, double b, double& out)
    {
        if (b == 0) {
            info(LabelValidating + QStringLiteral("11 Division by zero"), TitleErrorBox);
            return false;
        }
        out = a / b;
        return true;
    }
    void dbError(const DbError& e) { info(e.userText(LabelValidating, DbError::Form::Numbered), TitleErrorBox); }
    Msg::Button ask(const Msg::Box& box) const { return c.ask ? c.ask(box) : Msg::show(box); }

    // --- the line steps several validators share

    // A line whose rate includes its tax carries no first discount.
    bool taxIncluded() const { return taxInFooter() ? c.footer.type == 6 : taxId() == 6; }
    void noDiscountWithTaxIncluded()
    {
        if (!taxIncluded())
            return;
        l.discRate = 0.0;
        l.discVal = 0.0;
    }

    // The retail second discount takes taxRate percent of tax out of a rate
    // that includes it.
    void retailSecondDiscount(double taxRate)
    {
        const double qty = num(ColQty);
        if (c.docKind != KindRetail || num(ColTaxRate) <= 0 || qty <= 0)
            return;
        const double rate = num(ColRate);
        const double unit = rate - num(ColDiscVal) / qty;
        double net = 0, pct = 0;
        if (!divide(unit, 1 + taxRate / 100, net) || !divide(net * 100, unit, pct))
            return;
        c.netRate = net;
        c.netPct = pct;
        put(ColDisc2Rate, 100 - pct, 3);
        put(ColDisc2Val, num(ColDisc2Rate) * (rate * qty - num(ColDiscVal)) / 100);
    }

    // First tax and, for add-on free goods, the first tax on the free quantity.
    void firstTax()
    {
        const double qty = num(ColQty);
        const double free = num(ColFreeQty);
        const double taxRate = num(ColTaxRate);
        const bool addOn = c.settings.intAddOthOpt == 2;
        if (taxOnRate()) {
            const double actual = num(ColActualRate);
            put(ColTaxVal, mdlPhrmTmp::CalTaxAmt(qty * actual - (num(ColDiscVal) + num(ColDisc2Val)), taxRate, 0, 0));
            if (addOn)
                put(ColAddOnFG, mdlPhrmTmp::CalTaxAmt(free * actual, taxRate, 0, 0));
        } else {
            const double mrp = num(ColMrp);
            put(ColTaxVal, mdlPhrmTmp::CalTaxAmt(qty * mrp, taxRate, 0, taxId()));
            if (addOn)
                put(ColAddOnFG, mdlPhrmTmp::CalTaxAmt(free * mrp, taxRate, 0, 0));
        }
    }

    // Line total: the amount less the discounts, plus the tax when tax is in
    // the lines (not when an MRP-based rate already includes it), plus the
    // add-on free goods.
    void lineTotal(double tax)
    {
        SalesFooter::LineArgs a;
        a.rate = num(ColActualRate);
        a.qty = num(ColQty);
        a.disc = num(ColDiscVal) + num(ColDisc2Val);
        a.tax = tax;
        a.taxId = taxId();
        a.taxPos = c.settings.iTaxPos;
        a.mrpRate = c.settings.iMRPRate;
        a.addOnFG = num(ColAddOnFG);
        put(ColTotAmount, SalesFooter::CalTotAmt(a));
    }
    void lineTotal() { lineTotal(num(ColTaxVal)); }
    double threeTaxes() const { return num(ColTaxVal) + num(ColSgstVal) + num(ColIgstVal); }

    void profit()
    {
        const auto& convert = c.services.convertRate;
        const double pur = num(ColPurRate);
        const double cost = convert ? convert(l.prdId(), 0, int(num(ColUnitId)), pur, decRate())
                                    : LibFun01::RoundAmount(pur, decRate());
        put(ColProfit, (num(ColRate) - cost) * num(ColQty));
    }

    // The rate net of the footer tax or of the line's first tax.
    double exFooterTax() const
    {
        return mdlPhrmTmp::CalRateExTax(num(ColRate), num(ColQty), c.footer.rate, 0, c.footer.type);
    }
    double exLineTax(double taxRate, double taxVal) const
    {
        return mdlPhrmTmp::CalRateExTax(num(ColRate), num(ColQty), taxRate, taxVal, taxId());
    }
    void amountFromActual() { put(ColAmount, num(ColQty) * num(ColActualRate)); }
    void clearFirstTax()
    {
        l.taxRate = 0.0;
        l.taxVal = 0.0;
    }

    bool done()
    {
        r.recompute = true;
        return true;
    }
};

// --- discounts, add-on free goods, MRP

bool ValidDiscRate(Run& x, double v)
{
    x.putTyped(ColDiscRate, v);
    const double gross = x.num(ColRate) * x.num(ColQty);
    x.put(ColDiscVal, v * gross / 100);
    x.retailSecondDiscount(x.num(ColTaxRate));
    x.put(ColDisc2Val, x.num(ColDisc2Rate) * (gross - x.num(ColDiscVal)) / 100);
    x.firstTax();
    x.lineTotal();
    return x.done();
}

bool ValidDiscVal(Run& x, double v)
{
    x.putTyped(ColDiscVal, v);
    double pct = 0;
    if (x.divide(v * 100, x.num(ColAmount), pct))
        x.put(ColDiscRate, pct);
    x.retailSecondDiscount(x.num(ColTaxRate));
    x.firstTax();
    x.lineTotal();
    return x.done();
}

bool ValidDiscRate2(Run& x, double v)
{
    x.putTyped(ColDisc2Rate, v);
    x.put(ColDisc2Val, v * (x.num(ColRate) * x.num(ColQty) - x.num(ColDiscVal)) / 100);
    x.firstTax();
    x.lineTotal();
    return x.done();
}

bool ValidDiscVal2(Run& x, double v)
{
    x.putTyped(ColDisc2Val, v);
    double pct = 0;
    if (x.divide(v * 100, x.num(ColAmount) - x.num(ColDiscVal), pct))
        x.put(ColDisc2Rate, pct);
    x.firstTax();
    x.lineTotal(x.threeTaxes());
    return x.done();
}

bool ValidAddOnFG(Run& x, double v)
{
    if (v < 0)
        return false;
    x.retailSecondDiscount(x.num(ColTaxRate));
    x.putTyped(ColAddOnFG, v);
    x.lineTotal();
    return x.done();
}

bool ValidMRP(Run& x, double v)
{
    if (v <= 0)
        return false;
    x.putTyped(ColMrp, v);
    const Context& c = x.c;
    const QString& sys = c.settings.strRateSys;
    const int newId = c.st.gintNewId;
    const long long prdId = x.l.prdId();
    try {
        if (sys == QLatin1String("9"))
            x.put(ColRate, mdlRptFun::GetGenSalRate(prdId, c.docDate, newId, StockSql::masters(c.st),
                                                    int(x.num(ColUnitId)), c.partyType));
        else if (sys == QLatin1String("A"))
            x.put(ColRate, mdlRptFun::GetPrtySalRate(c.partyId, prdId, c.docDate, newId, StockSql::masters(c.st)));
        else if (sys == QLatin1String("C"))
            x.put(ColRate, mdlRptFun::GetGrpSalRate(c.partyId, prdId, c.docDate, newId, StockSql::masters(c.st), 1));
        else if (sys == QLatin1String("D") && c.settings.strDiscReq == QLatin1String("1") && c.docKind == KindRetail) {
            const double land = LibFun01::RoundAmount(x.num(ColLandRate), 2);
            if (land > 0)
                x.l.rate = land;
        }
    } catch (const DbError& e) {
        x.dbError(e);
    }
    return x.done();
}

// --- rate and amount

bool ValidRate(Run& x, double v)
{
    if (v <= 0)
        return false;
    x.putTyped(ColRate, v);
    const double pur = x.num(ColPurRate);
    if (x.c.settings.strCtrlSalRate == QLatin1String("0") && pur > v) {
        x.info(MsgBelowPurRate + LibFun01::FormatAmount(pur, x.decRate()), TitleControl);
        return false;
    }
    if (x.taxIncluded())
        x.noDiscountWithTaxIncluded();
    else
        x.put(ColDiscVal, x.num(ColDiscRate) * (v * x.num(ColQty)) / 100);
    x.retailSecondDiscount(x.num(ColTaxRate));
    if (x.taxOnRate() && x.taxInFooter()) {
        x.put(ColActualRate, x.exFooterTax(), x.decRate());
        x.clearFirstTax();
    } else if (x.taxOnRate()) {
        x.put(ColActualRate, x.exLineTax(x.num(ColTaxRate), 0), x.decRate());
        x.firstTax();
    } else {
        x.put(ColActualRate, v);
        if (x.taxInFooter())
            x.clearFirstTax();
        else
            x.firstTax();
    }
    x.amountFromActual();
    x.lineTotal();
    x.profit();
    return x.done();
}

bool ValidAmount(Run& x, double v)
{
    if (v <= 0)
        return false;
    x.putTyped(ColAmount, v);
    const double qty = x.num(ColQty);
    double actual = 0;
    if (x.divide(v, qty, actual))
        x.put(ColActualRate, actual);
    x.noDiscountWithTaxIncluded();
    x.put(ColDiscVal, v * x.num(ColDiscRate) / 100);
    // A tax-included rate gets back the tax the amount is net of.
    double taxBack = 0;
    bool addBack = false;
    if (x.taxInFooter()) {
        x.clearFirstTax();
        addBack = x.c.footer.index > 0 && x.c.footer.type == 6 && x.taxOnRate();
        taxBack = x.c.footer.value;
    } else {
        x.firstTax();
        addBack = x.taxId() == 6 && x.taxOnRate();
        taxBack = x.num(ColTaxVal);
    }
    double rate = 0;
    if (!addBack)
        x.put(ColRate, x.num(ColActualRate));
    else if (x.divide(v + taxBack, qty, rate))
        x.put(ColRate, rate);
    x.retailSecondDiscount(x.num(ColTaxRate));
    x.lineTotal();
    x.profit();
    return x.done();
}

// --- tax cells

// The actual rate a tax rate cell leaves, then the tax the line carries.
void actualAndTax(Run& x, bool sgstCell)
{
    if (x.taxOnRate() && x.taxInFooter()) {
        x.put(ColActualRate, sgstCell ? x.num(ColRate) : x.exFooterTax());
    } else if (x.taxOnRate()) {
        x.put(ColActualRate, x.exLineTax(x.num(ColTaxRate), 0));
        if (!sgstCell) {
            x.firstTax();
            return;
        }
        const double base = x.num(ColQty) * x.num(ColActualRate) - (x.num(ColDiscVal) + x.num(ColDisc2Val));
        for (auto [rateCol, valCol] :
             {std::pair{ColTaxRate, ColTaxVal}, {ColSgstRate, ColSgstVal}, {ColIgstRate, ColIgstVal}})
            x.put(valCol, mdlPhrmTmp::CalTaxAmt(base, x.num(rateCol), 0, 0));
        if (x.c.settings.intAddOthOpt == 2)
            x.put(ColAddOnFG, mdlPhrmTmp::CalTaxAmt(x.num(ColFreeQty) * x.num(ColActualRate), x.num(ColTaxRate), 0, 0));
    } else {
        x.put(ColActualRate, x.num(ColRate));
        x.firstTax();
    }
}

bool ValidCGSTRate(Run& x, double v)
{
    x.putTyped(ColTaxRate, v);
    x.noDiscountWithTaxIncluded();
    x.retailSecondDiscount(x.num(ColTaxRate));
    actualAndTax(x, false);
    x.amountFromActual();
    x.lineTotal();
    return x.done();
}

bool ValidSGSTRate(Run& x, double v)
{
    x.putTyped(ColSgstRate, v);
    x.noDiscountWithTaxIncluded();
    x.retailSecondDiscount(x.num(ColTaxRate) + x.num(ColSgstRate) + x.num(ColIgstRate));
    actualAndTax(x, true);
    x.amountFromActual();
    x.lineTotal(x.threeTaxes());
    return x.done();
}

// IGST % and CESS %: only the rate; the values follow with the bill.
bool ValidOtherTaxRate(Run& x, int col, double v)
{
    if (v < 0) {
        x.info(MsgPositive, TitleInformation);
        return false;
    }
    x.put(col, v);
    return x.done();
}

// The actual rate a tax value cell leaves, and the tax's rate worked back
// from the value v.
void rateFromValue(Run& x, int rateCol, double v)
{
    if (x.taxOnRate() && x.taxInFooter()) {
        x.put(ColActualRate, x.exFooterTax());
    } else if (x.taxOnRate()) {
        x.put(ColActualRate, x.exLineTax(0, v));
        x.put(rateCol, mdlPhrmTmp::CalTaxAmt(x.num(ColActualRate) * x.num(ColQty), 0, v, 0));
    } else {
        x.put(ColActualRate, x.num(ColRate));
        x.put(rateCol, mdlPhrmTmp::CalTaxAmt(x.num(ColMrp) * x.num(ColQty), 0, v, x.taxId()));
    }
}

bool ValidCGSTVal(Run& x, double v)
{
    if (v < 0)
        return false;
    x.putTyped(ColTaxVal, v);
    rateFromValue(x, ColTaxRate, v);
    x.amountFromActual();
    x.lineTotal();
    return x.done();
}

// SGST, IGST and CESS values. A value with nothing to be a part of (no rate
// of that tax; for CESS no value before) is dropped.
bool ValidOtherTaxVal(Run& x, int valCol, double v)
{
    if (v < 0)
        return false;
    const int rateCol = valCol - 1;
    const int guard = valCol == ColCessVal ? valCol : rateCol;
    if (x.num(guard) <= 0) {
        Cell(x.l, valCol) = 0.0;
        return true;
    }
    x.putTyped(valCol, v);
    rateFromValue(x, rateCol, v);
    return x.done();
}

// --- HSN code

bool ValidHSN(Run& x, const QString& text)
{
    if (text.isEmpty()) {
        x.l.hsn = QString();
        return true;
    }
    const QString t = text.trimmed();
    x.l.hsn = t;
    Connection& mst = StockSql::masters(x.c.st);
    const long long prdId = x.l.prdId();
    const QString m = LibFun01::GetScalar(mst, QStringLiteral("SELECT PrdIdMark FROM PrdMst WHERE PrdId = ?"), {prdId})
                          .toString()
                          .trimmed();
    Msg::Box question{QString(), QString(), Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No};
    if (!t.isEmpty() && t.compare(m, Qt::CaseInsensitive) != 0) {
        question.title = QCoreApplication::applicationName();
        question.text = HsnDiffersQuestion(t, m);
    } else if (t.isEmpty() && !m.isEmpty()) {
        question.title = TitleConfirmation;
        question.text = HsnBlankQuestion(t);
    } else {
        return true;
    }
    if (x.ask(question) != Msg::Yes)
        return false;
    try {
        mst.execute(QStringLiteral("UPDATE PrdMst SET PrdIdMark = ? WHERE PrdId = ?"), {t.toUpper(), prdId},
                    QStringLiteral("ValidHSN"));
        x.info(MsgHsnStored, TitleInformation);
    } catch (const DbError& e) {
        x.info(e.userText(LabelValidating4, DbError::Form::Described), TitleInformation);
    }
    return true;
}

// --- quantities

BatchLines::LineOptions lineOptions(const Context& c)
{
    BatchLines::LineOptions o;
    o.docKind = c.docKind;
    o.taxPos = c.settings.iTaxPos;
    o.taxOnWhat = c.settings.iMRPRate;
    o.addOthOpt = c.settings.intAddOthOpt;
    o.decRate = c.settings.intDecRate;
    o.footerTaxId = c.footer.type;
    return o;
}

bool ValidQty(Run& x, QList<SalesLine>& lines, int row, bool freeQty, double v)
{
    BatchLines::QtyOptions o;
    o.freeQty = freeQty;
    o.newDoc = x.c.newDoc;
    o.negStock = x.c.settings.intNegStock;
    o.dontUpdateStock = x.c.dontUpdateStock;
    const BatchLines::QtyCheck check = BatchLines::CheckQty(lines, row, v, o, x.c.services);
    switch (check.verdict) {
    case BatchLines::Verdict::RefuseSilently: return false;
    case BatchLines::Verdict::Refuse: x.info(check.text, check.title); return false;
    case BatchLines::Verdict::Ask:
        if (x.ask({check.title, check.text, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
            return false;
        break;
    case BatchLines::Verdict::Accept: break;
    }
    BatchLines::StoreQty(x.l, freeQty, v, lineOptions(x.c), x.c.services);
    return x.done();
}

// Columns whose text goes to another routine.
bool elsewhere(int col)
{
    switch (col) {
    case ColCode:
    case ColName:
    case ColMfgDate:
    case ColBestBefore:
    case ColExpiry:
    case ColUnit:
    case ColTaxType: return true;
    default: return false;
    }
}

// The validator of the column; columns without one accept.
bool dispatch(Run& x, QList<SalesLine>& lines, int row, int col, const QString& text)
{
    const double v = LibFun01::Val(text);
    switch (col) {
    case ColHsn: return ValidHSN(x, text);
    case ColQty: return ValidQty(x, lines, row, false, v);
    case ColFreeQty: return ValidQty(x, lines, row, true, v);
    case ColRate: return ValidRate(x, v);
    case ColAmount: return ValidAmount(x, v);
    case ColDiscRate: return ValidDiscRate(x, v);
    case ColDiscVal: return ValidDiscVal(x, v);
    case ColDisc2Rate: return ValidDiscRate2(x, v);
    case ColDisc2Val: return ValidDiscVal2(x, v);
    case ColTaxRate: return ValidCGSTRate(x, v);
    case ColTaxVal: return ValidCGSTVal(x, v);
    case ColSgstRate: return ValidSGSTRate(x, v);
    case ColIgstRate:
    case ColCessRate: return ValidOtherTaxRate(x, col, v);
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal: return ValidOtherTaxVal(x, col, v);
    case ColAddOnFG: return ValidAddOnFG(x, v);
    case ColMrp: return ValidMRP(x, v);
    default: return true;
    }
}

// The accepted text in the form the cell keeps.
QVariant finalValue(const Run& x, int col, const QString& text)
{
    switch (col) {
    case ColHsn: return x.l.hsn;
    case ColBatch: return text;
    case ColQty: return LibFun01::Val(text);
    case ColRate: return LibFun01::RoundAmount(LibFun01::Val(text), x.decRate());
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal:
        // A dropped value shows as 0.00.
        if (x.num(col) == 0)
            return 0.0;
        break;
    default: break;
    }
    // Text that is not a number is kept as it is.
    const QString shown = LibFun01::FormatAmount(QVariant(text));
    bool ok = false;
    const double n = shown.toDouble(&ok);
    return ok ? QVariant(n) : QVariant(shown);
}

}  // namespace

bool Handles(int col) { return col >= 0 && col < ColCount && col != ColSr && !elsewhere(col); }

QString RangeMessage(int col, const QString& text)
{
    using NumberRange::Kind;
    Kind kind = Kind::None;
    switch (col) {
    case ColQty:
    case ColFreeQty: kind = Kind::Quantity; break;
    case ColRate:
    case ColMrp: kind = Kind::Rate; break;
    case ColAmount:
    case ColDiscVal:
    case ColDisc2Val:
    case ColTaxVal:
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal:
    case ColAddOnFG: kind = Kind::Amount; break;
    case ColDiscRate:
    case ColDisc2Rate:
    case ColTaxRate:
    case ColSgstRate:
    case ColIgstRate: kind = Kind::Percent; break;
    default: break;
    }
    return text.trimmed().isEmpty() ? QString() : NumberRange::Message(kind, LibFun01::Val(text));
}

Result Validate(Context& c, QList<SalesLine>& lines, int row, int col, const QString& text)
{
    Result r;
    if (!Handles(col) || row < 0 || row >= lines.size()) {
        r.handled = false;
        return r;
    }
    Run x(c, lines[row], r);
    bool ok = false;
    try {
        ok = dispatch(x, lines, row, col, text);
    } catch (const DbError& e) {
        x.dbError(e);
    }
    if (text.isEmpty()) {
        Cell(x.l, col) = QVariant();
        r.accepted = true;
        return r;
    }
    r.accepted = ok;
    if (!ok) {
        r.cursor = Cursor::Editor;
        return r;
    }
    Cell(x.l, col) = finalValue(x, col, text);
    if (col == ColRate || (col == ColQty && c.docKind == KindRetail))
        r.cursor = Cursor::NextLineStart;
    return r;
}

}  // namespace LineValidators
