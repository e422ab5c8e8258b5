/*
 * Checks what was typed into one cell of a bill line and works out the line's other figures from
 * it. Validate makes a Run over the line, and dispatch hands the typed number to the column's
 * validator, which changes the line through the shared steps in Run. Those steps read figures
 * stored just before them, so their order matters: discounts, actual rate, first tax, then the
 * total. A validator returns whether the entry stands, and done also asks for the bill to be
 * recomputed. Validate writes the edited cell last, in the form it keeps.
 */
#include "sales/LineValidators.h"

#include "core/NumberRange.h"
#include "sales/SalesFooter.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QCoreApplication>

#include <span>

using namespace SalesDoc;

namespace LineValidators {

Context::Context(AppState& s, const Settings& set, int kind)
    : st(s), settings(set), docKind(kind), services(BatchLines::DbServices(s, 0, s.gintLocId))
{
}

Context::Context(AppState& s, const Settings& set, const State& state, int kind) : Context(s, set, kind)
{
    // These are copies taken once, so a Context must be made anew, or updated, after the
    // document's date or party changes. The footer values are not set here.
    docDate = state.dtDocDate;
    partyId = state.lngPartyActId;
    partyType = state.intPartyType;
    newDoc = state.blnNewDoc;
}

namespace {

// One validator's run over the current line.
class Run {
public:
    // A Run holds references to the context, line and result, so it must not outlive the call that
    // made it.
    Run(Context& c, SalesLine& l, Result& r) : c(c), l(l), r(r) {}

    Context& c;
    SalesLine& l;
    Result& r;

    static double num(const QVariant& field) { return LibFun01::Val(field); }
    // A computed figure, with two decimals unless others are given.
    template <class F>
    static void put(F& field, double v, int decimals = 0)
    {
        field = LibFun01::RoundAmount(v, decimals);
    }
    // The typed number as it stands.
    static void putTyped(TradeLine::Number& field, double v) { field = v; }

    bool taxOnRate() const { return c.settings.iMRPRate == 2; }
    bool taxInFooter() const { return c.settings.iTaxPos == 1; }
    int taxId() const { return int(l.taxCode.value_or(0)); }
    int decRate() const { return c.settings.intDecRate; }

    void info(const QString& text, const QString& title)
    {
        // The box is only queued in the result, so work goes on without waiting for the user. Use
        // ask where the answer decides what happens next.
        r.messages << Msg::Box{title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
    }
    // A quotient; a zero divisor is reported as the run-time error it is and
    // the statement is skipped.
    bool divide(double a, double b, double& out)
    {
        // On false, out keeps its value, and callers then leave the target cell as it was. The
        // rest of the validator still runs.
        if (b == 0) {
            info(LabelValidating + QStringLiteral("11 Division by zero"), TitleErrorBox);
            return false;
        }
        out = a / b;
        return true;
    }
    void dbError(const DbError& e) { info(e.userText(LabelValidating, DbError::Form::Numbered), TitleErrorBox); }
    // Without a handler in the context the box is shown for real and blocks until it is answered.
    Msg::Button ask(const Msg::Box& box) const { return c.ask ? c.ask(box) : Msg::show(box); }

    // --- the line steps several validators share

    // A line whose rate includes its tax carries no first discount.
    bool taxIncluded() const { return taxInFooter() ? c.footer.type == 6 : taxId() == 6; }
    void noDiscountWithTaxIncluded()
    {
        // Which tax type counts depends on where the tax sits: the footer's when it is in the
        // footer, otherwise the line's own.
        if (!taxIncluded())
            return;
        l.discRate = 0.0;
        l.discVal = 0.0;
    }

    // The retail second discount takes taxRate percent of tax out of a rate
    // that includes it.
    void retailSecondDiscount(double taxRate)
    {
        const double qty = l.qty.value_or(0);
        if (c.docKind != KindRetail || l.taxRate.value_or(0) <= 0 || qty <= 0)
            return;
        const double rate = l.rate.value_or(0);
        // The first discount is spread over the quantity before the tax is taken out. A rate of
        // 118, quantity 1, no discount and 18% tax give a net of 100, which is 84.746% of 118, so
        // the second discount is 15.254% or 18.00. The first discount value must be up to date
        // before this runs.
        const double unit = rate - l.discVal.value_or(0) / qty;
        double net = 0, pct = 0;
        if (!divide(unit, 1 + taxRate / 100, net) || !divide(net * 100, unit, pct))
            return;
        // The net rate and its percentage are also left in the context, where they outlast this
        // run.
        c.netRate = net;
        c.netPct = pct;
        put(l.disc2Rate, 100 - pct, 3);
        put(l.disc2Val, l.disc2Rate.value_or(0) * (rate * qty - l.discVal.value_or(0)) / 100);
    }

    // First tax and, for add-on free goods, the first tax on the free quantity.
    void firstTax()
    {
        // Reads the actual rate and both discounts, so callers settle those first. The free
        // quantity is taxed at its full value, with no discount taken off.
        const double qty = l.qty.value_or(0);
        const double free = l.freeQty.value_or(0);
        const double taxRate = l.taxRate.value_or(0);
        const bool addOn = c.settings.intAddOthOpt == 2;
        if (taxOnRate()) {
            const double actual = l.actualRate.value_or(0);
            put(l.taxVal,
                mdlPhrmTmp::CalTaxAmt(qty * actual - (l.discVal.value_or(0) + l.disc2Val.value_or(0)), taxRate, 0, 0));
            if (addOn)
                put(l.addOnFree, mdlPhrmTmp::CalTaxAmt(free * actual, taxRate, 0, 0));
        } else {
            const double mrp = l.mrp.value_or(0);
            put(l.taxVal, mdlPhrmTmp::CalTaxAmt(qty * mrp, taxRate, 0, taxId()));
            if (addOn)
                put(l.addOnFree, mdlPhrmTmp::CalTaxAmt(free * mrp, taxRate, 0, 0));
        }
    }

    // Line total: the amount less the discounts, plus the tax when tax is in
    // the lines (not when an MRP-based rate already includes it), plus the
    // add-on free goods.
    void lineTotal(double tax)
    {
        SalesFooter::LineArgs a;
        a.rate = l.actualRate.value_or(0);
        a.qty = l.qty.value_or(0);
        a.disc = l.discVal.value_or(0) + l.disc2Val.value_or(0);
        a.tax = tax;
        a.taxId = taxId();
        a.taxPos = c.settings.iTaxPos;
        a.mrpRate = c.settings.iMRPRate;
        a.addOnFG = l.addOnFree.value_or(0);
        put(l.totAmount, SalesFooter::CalTotAmt(a));
    }
    void lineTotal() { lineTotal(l.taxVal.value_or(0)); }
    // The cess is not part of this sum.
    double threeTaxes() const { return l.taxVal.value_or(0) + l.sgstVal.value_or(0) + l.igstVal.value_or(0); }

    void profit()
    {
        // The purchase rate is turned from unit 0 into the line's unit so that both rates are per
        // the same unit. The profit uses the line's rate, not the actual rate, and takes off no
        // discount.
        const auto& convert = c.services.convertRate;
        const double pur = l.purRate.value_or(0);
        const double cost = convert ? convert(l.prdId(), 0, int(l.unitId.value_or(0)), pur, decRate())
                                    : LibFun01::RoundAmount(pur, decRate());
        put(l.profit, (l.rate.value_or(0) - cost) * l.qty.value_or(0));
    }

    // The rate net of the footer tax or of the line's first tax.
    double exFooterTax() const
    {
        return mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), l.qty.value_or(0), c.footer.rate, 0, c.footer.type);
    }
    double exLineTax(double taxRate, double taxVal) const
    {
        // Callers give either a tax rate or a tax value and pass 0 for the other.
        return mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), l.qty.value_or(0), taxRate, taxVal, taxId());
    }
    void amountFromActual() { put(l.amount, l.qty.value_or(0) * l.actualRate.value_or(0)); }
    void clearFirstTax()
    {
        l.taxRate = 0.0;
        l.taxVal = 0.0;
    }

    bool done()
    {
        // A validator that returns plain true instead accepts the entry without having the bill
        // recomputed.
        r.recompute = true;
        return true;
    }
};

// --- discounts, add-on free goods, MRP

bool ValidDiscRate(Run& x, double v)
{
    x.putTyped(x.l.discRate, v);
    const double gross = x.l.rate.value_or(0) * x.l.qty.value_or(0);
    // Typing 5 at a rate of 50 and a quantity of 10 gives 5% of 500, so 25. It is stored first
    // because the second discount is worked out on what remains.
    x.put(x.l.discVal, v * gross / 100);
    x.retailSecondDiscount(x.l.taxRate.value_or(0));
    // On a wholesale line the step above changes nothing, so the second discount's value is
    // brought up to date here from its kept percentage.
    x.put(x.l.disc2Val, x.l.disc2Rate.value_or(0) * (gross - x.l.discVal.value_or(0)) / 100);
    x.firstTax();
    x.lineTotal();
    return x.done();
}

bool ValidDiscVal(Run& x, double v)
{
    x.putTyped(x.l.discVal, v);
    double pct = 0;
    // The percentage is taken from the amount: 25 of 500 is 5. With an amount of 0 the old
    // percentage stays and the user gets a message.
    if (x.divide(v * 100, x.l.amount.value_or(0), pct))
        x.put(x.l.discRate, pct);
    x.retailSecondDiscount(x.l.taxRate.value_or(0));
    x.firstTax();
    x.lineTotal();
    return x.done();
}

bool ValidDiscRate2(Run& x, double v)
{
    x.putTyped(x.l.disc2Rate, v);
    x.put(x.l.disc2Val, v * (x.l.rate.value_or(0) * x.l.qty.value_or(0) - x.l.discVal.value_or(0)) / 100);
    x.firstTax();
    x.lineTotal();
    return x.done();
}

bool ValidDiscVal2(Run& x, double v)
{
    x.putTyped(x.l.disc2Val, v);
    double pct = 0;
    // The second discount is a share of what the first one left: 47.50 of 500 less 25 is 10%.
    if (x.divide(v * 100, x.l.amount.value_or(0) - x.l.discVal.value_or(0), pct))
        x.put(x.l.disc2Rate, pct);
    x.firstTax();
    x.lineTotal(x.threeTaxes());
    return x.done();
}

bool ValidAddOnFG(Run& x, double v)
{
    if (v < 0)
        return false;
    x.retailSecondDiscount(x.l.taxRate.value_or(0));
    // The first tax is not worked out again here, because with intAddOthOpt at 2 that step would
    // overwrite the value just typed.
    x.putTyped(x.l.addOnFree, v);
    x.lineTotal();
    return x.done();
}

bool ValidMRP(Run& x, double v)
{
    if (v <= 0)
        return false;
    x.putTyped(x.l.mrp, v);
    const Context& c = x.c;
    const QString& sys = c.settings.strRateSys;
    const int newId = c.st.gintNewId;
    const long long prdId = x.l.prdId();
    try {
        // A new MRP has the rate read again from the source of the rate system. Systems without a
        // branch here keep the line's rate.
        if (sys == QLatin1String("9"))
            x.put(x.l.rate, mdlRptFun::GetGenSalRate(prdId, c.docDate, newId, StockSql::masters(c.st),
                                                     int(x.l.unitId.value_or(0)), c.partyType));
        else if (sys == QLatin1String("A"))
            x.put(x.l.rate, mdlRptFun::GetPrtySalRate(c.partyId, prdId, c.docDate, newId, StockSql::masters(c.st)));
        else if (sys == QLatin1String("C"))
            x.put(x.l.rate, mdlRptFun::GetGrpSalRate(c.partyId, prdId, c.docDate, newId, StockSql::masters(c.st), 1));
        else if (sys == QLatin1String("D") && c.settings.strDiscReq == QLatin1String("1") && c.docKind == KindRetail) {
            // The landing rate is rounded before the test, so one that rounds to 0.00 does not
            // replace the rate.
            const double land = LibFun01::RoundAmount(x.l.landRate.value_or(0), 2);
            if (land > 0)
                x.l.rate = land;
        }
    } catch (const DbError& e) {
        // A failed look-up is reported, but the typed MRP is still accepted and the rate stays as
        // it was.
        x.dbError(e);
    }
    return x.done();
}

// --- rate and amount

bool ValidRate(Run& x, double v)
{
    if (v <= 0)
        return false;
    x.putTyped(x.l.rate, v);
    const double pur = x.l.purRate.value_or(0);
    // The comparison is strict: with a purchase rate of 42, a rate of 41.99 is refused and 42
    // passes.
    if (x.c.settings.strCtrlSalRate == QLatin1String("0") && pur > v) {
        x.info(MsgBelowPurRate + LibFun01::FormatAmount(pur, x.decRate()), TitleControl);
        return false;
    }
    if (x.taxIncluded())
        x.noDiscountWithTaxIncluded();
    else
        x.put(x.l.discVal, x.l.discRate.value_or(0) * (v * x.l.qty.value_or(0)) / 100);
    // Comes after the first discount, which it takes off, and before the tax steps, which subtract
    // the second discount it stores.
    x.retailSecondDiscount(x.l.taxRate.value_or(0));
    if (x.taxOnRate() && x.taxInFooter()) {
        x.put(x.l.actualRate, x.exFooterTax(), x.decRate());
        x.clearFirstTax();
    } else if (x.taxOnRate()) {
        x.put(x.l.actualRate, x.exLineTax(x.l.taxRate.value_or(0), 0), x.decRate());
        x.firstTax();
    } else {
        x.put(x.l.actualRate, v);
        if (x.taxInFooter())
            x.clearFirstTax();
        else
            x.firstTax();
    }
    // The actual rate must be final here, since the amount and the total both multiply by it.
    x.amountFromActual();
    x.lineTotal();
    x.profit();
    return x.done();
}

bool ValidAmount(Run& x, double v)
{
    if (v <= 0)
        return false;
    x.putTyped(x.l.amount, v);
    const double qty = x.l.qty.value_or(0);
    // The amount is typed, so the rates are worked backwards from it. With a quantity of 0 the
    // division is reported and the old actual rate stays.
    double actual = 0;
    if (x.divide(v, qty, actual))
        x.put(x.l.actualRate, actual);
    x.noDiscountWithTaxIncluded();
    x.put(x.l.discVal, v * x.l.discRate.value_or(0) / 100);
    // A tax-included rate gets back the tax the amount is net of.
    double taxBack = 0;
    bool addBack = false;
    if (x.taxInFooter()) {
        x.clearFirstTax();
        // The footer's tax is added back only when a footer tax is chosen, its type means tax
        // included, and the tax is on the rate.
        addBack = x.c.footer.index > 0 && x.c.footer.type == 6 && x.taxOnRate();
        taxBack = x.c.footer.value;
    } else {
        // Needs the actual rate and the first discount set above, and has to run before taxBack
        // reads the tax value.
        x.firstTax();
        addBack = x.taxId() == 6 && x.taxOnRate();
        taxBack = x.l.taxVal.value_or(0);
    }
    double rate = 0;
    // For an amount of 1000, a quantity of 10 and a tax of 180, the actual rate is 100 and the
    // rate including tax is 1180 / 10 = 118. Without tax to add back, both rates are the same.
    if (!addBack)
        x.put(x.l.rate, x.l.actualRate.value_or(0));
    else if (x.divide(v + taxBack, qty, rate))
        x.put(x.l.rate, rate);
    x.retailSecondDiscount(x.l.taxRate.value_or(0));
    x.lineTotal();
    x.profit();
    return x.done();
}

// --- tax cells

// The actual rate a tax rate cell leaves, then the tax the line carries.
void actualAndTax(Run& x, bool sgstCell)
{
    if (x.taxOnRate() && x.taxInFooter()) {
        x.put(x.l.actualRate, sgstCell ? x.l.rate.value_or(0) : x.exFooterTax());
    } else if (x.taxOnRate()) {
        x.put(x.l.actualRate, x.exLineTax(x.l.taxRate.value_or(0), 0));
        // The CGST cell changes the first tax alone; the SGST cell goes on to work out three taxes
        // on one common base.
        if (!sgstCell) {
            x.firstTax();
            return;
        }
        const double base =
            x.l.qty.value_or(0) * x.l.actualRate.value_or(0) - (x.l.discVal.value_or(0) + x.l.disc2Val.value_or(0));
        // CGST, SGST and IGST; not the cess.
        for (const auto& [rate, value] : std::span(TradeLines::TaxFields).first(3))
            x.put(x.l.*value, mdlPhrmTmp::CalTaxAmt(base, (x.l.*rate).value_or(0), 0, 0));
        if (x.c.settings.intAddOthOpt == 2)
            x.put(x.l.addOnFree, mdlPhrmTmp::CalTaxAmt(x.l.freeQty.value_or(0) * x.l.actualRate.value_or(0),
                                                       x.l.taxRate.value_or(0), 0, 0));
    } else {
        // With the tax on the MRP the rate has no tax taken out, and firstTax works from the MRP
        // instead.
        x.put(x.l.actualRate, x.l.rate.value_or(0));
        x.firstTax();
    }
}

bool ValidCGSTRate(Run& x, double v)
{
    // Stored before the other steps, which read the new percentage from the line.
    x.putTyped(x.l.taxRate, v);
    x.noDiscountWithTaxIncluded();
    x.retailSecondDiscount(x.l.taxRate.value_or(0));
    actualAndTax(x, false);
    x.amountFromActual();
    x.lineTotal();
    return x.done();
}

bool ValidSGSTRate(Run& x, double v)
{
    x.putTyped(x.l.sgstRate, v);
    x.noDiscountWithTaxIncluded();
    // The retail rate includes all three taxes, so their sum is taken out: 9 and 9 with no IGST
    // take out 18%.
    x.retailSecondDiscount(x.l.taxRate.value_or(0) + x.l.sgstRate.value_or(0) + x.l.igstRate.value_or(0));
    actualAndTax(x, true);
    x.amountFromActual();
    x.lineTotal(x.threeTaxes());
    return x.done();
}

// IGST % and CESS %: only the rate; the values follow with the bill.
bool ValidOtherTaxRate(Run& x, TradeLine::Number& rate, double v)
{
    // Unlike most refusals here, this one tells the user why.
    if (v < 0) {
        x.info(MsgPositive, TitleInformation);
        return false;
    }
    x.put(rate, v);
    return x.done();
}

// The actual rate a tax value cell leaves, and the tax's rate worked back
// from the value v.
void rateFromValue(Run& x, TradeLine::Number& rate, double v)
{
    // With the tax in the footer, no percentage is worked back from the typed value.
    if (x.taxOnRate() && x.taxInFooter()) {
        x.put(x.l.actualRate, x.exFooterTax());
    } else if (x.taxOnRate()) {
        x.put(x.l.actualRate, x.exLineTax(0, v));
        // Called with a rate of 0 and the value, CalTaxAmt gives the percentage. The base is
        // actual rate times quantity, so 50 times 10 is 500, with no discount taken off.
        x.put(rate, mdlPhrmTmp::CalTaxAmt(x.l.actualRate.value_or(0) * x.l.qty.value_or(0), 0, v, 0));
    } else {
        x.put(x.l.actualRate, x.l.rate.value_or(0));
        x.put(rate, mdlPhrmTmp::CalTaxAmt(x.l.mrp.value_or(0) * x.l.qty.value_or(0), 0, v, x.taxId()));
    }
}

bool ValidCGSTVal(Run& x, double v)
{
    if (v < 0)
        return false;
    // The typed value stands: firstTax is not called, as it would replace the value with one
    // computed from the rounded percentage.
    x.putTyped(x.l.taxVal, v);
    rateFromValue(x, x.l.taxRate, v);
    x.amountFromActual();
    x.lineTotal();
    return x.done();
}

// SGST, IGST and CESS values. A value with nothing to be a part of (no rate
// of that tax; for CESS no value before) is dropped.
bool ValidOtherTaxVal(Run& x, TradeLine::Number& rate, TradeLine::Number& value, bool cess, double v)
{
    if (v < 0)
        return false;
    // The test has to come before the typed value is stored, because for the cess it looks at the
    // old value. A dropped entry counts as accepted but does not ask for a recomputation.
    if ((cess ? value : rate).value_or(0) <= 0) {
        value = 0.0;
        return true;
    }
    x.putTyped(value, v);
    rateFromValue(x, rate, v);
    return x.done();
}

// --- HSN code

bool ValidHSN(Run& x, const QString& text)
{
    // An emptied cell clears the code on the line and leaves the product alone. Text made up of
    // blanks goes on instead, and can lead to the question about blanking the product's code.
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
    // Case is ignored, so "ab12" against a stored "AB12" raises no question.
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
        // This changes the product itself, not just this bill, and stores the code in upper case.
        mst.execute(QStringLiteral("UPDATE PrdMst SET PrdIdMark = ? WHERE PrdId = ?"), {t.toUpper(), prdId},
                    QStringLiteral("ValidHSN"));
        x.info(MsgHsnStored, TitleInformation);
    } catch (const DbError& e) {
        // A failed update is reported, yet the code is still accepted for this line.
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
    // The check gets the whole list and the row rather than the one line, and the quantity is
    // stored only after the verdict has let it through.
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
        // No is the default button, so dismissing the question with Enter keeps the old quantity.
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
    // Validate reports these columns as not handled, and the caller has to send their text to the
    // routine in charge.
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
    case ColIgstRate: return ValidOtherTaxRate(x, x.l.igstRate, v);
    case ColCessRate: return ValidOtherTaxRate(x, x.l.cessRate, v);
    case ColSgstVal: return ValidOtherTaxVal(x, x.l.sgstRate, x.l.sgstVal, false, v);
    case ColIgstVal: return ValidOtherTaxVal(x, x.l.igstRate, x.l.igstVal, false, v);
    case ColCessVal: return ValidOtherTaxVal(x, x.l.cessRate, x.l.cessVal, true, v);
    case ColAddOnFG: return ValidAddOnFG(x, v);
    case ColMrp: return ValidMRP(x, v);
    // A column without a validator, such as the batch, keeps its text and leaves the other figures
    // alone.
    default: return true;
    }
}

// The accepted text in the form the cell keeps.
QVariant finalValue(const Run& x, int col, const QString& text)
{
    switch (col) {
    case ColHsn: return x.l.hsn;
    // A batch number stays text: "0012" would lose its zeros as a number.
    case ColBatch: return text;
    case ColQty: return LibFun01::Val(text);
    case ColRate: return LibFun01::RoundAmount(LibFun01::Val(text), x.decRate());
    // A dropped tax value shows as 0.00.
    case ColSgstVal:
        // Validate writes this result over the cell, so returning the typed number would bring
        // back a value the validator has just dropped.
        if (x.l.sgstVal.value_or(0) == 0)
            return 0.0;
        break;
    case ColIgstVal:
        if (x.l.igstVal.value_or(0) == 0)
            return 0.0;
        break;
    case ColCessVal:
        if (x.l.cessVal.value_or(0) == 0)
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
    case ColDiscRate:
    case ColDisc2Rate:
    case ColTaxRate:
    case ColSgstRate:
    case ColIgstRate: kind = Kind::Percent; break;
    default: kind = LineAmountColumn(col) ? Kind::Amount : Kind::None; break;
    }
    // A blank cell is not range checked, so clearing one gives no message.
    return text.trimmed().isEmpty() ? QString() : NumberRange::Message(kind, LibFun01::Val(text));
}

Result Validate(Context& c, QList<SalesLine>& lines, int row, int col, const QString& text)
{
    Result r;
    if (!Handles(col) || row < 0 || row >= lines.size()) {
        r.handled = false;
        return r;
    }
    // The Run refers to an element of the list, so the list must not gain or lose lines while the
    // validator works.
    Run x(c, lines[row], r);
    bool ok = false;
    try {
        ok = dispatch(x, lines, row, col, text);
    } catch (const DbError& e) {
        // After a database error ok is still false, so a typed text is refused and the cursor
        // stays in the editor.
        x.dbError(e);
    }
    // Clearing a cell is accepted even if the validator refused it, and the cell becomes empty
    // rather than 0.
    if (text.isEmpty()) {
        SetCell(x.l, col, QVariant());
        r.accepted = true;
        return r;
    }
    r.accepted = ok;
    if (!ok) {
        r.cursor = Cursor::Editor;
        return r;
    }
    // Written last, over what the validator stored: a typed rate is used with its full decimals in
    // the calculations above, and the cell then keeps it rounded to the rate decimals.
    SetCell(x.l, col, finalValue(x, col, text));
    // After a rate the entry of the line counts as finished; on a retail bill this is already so
    // after the quantity.
    if (col == ColRate || (col == ColQty && c.docKind == KindRetail))
        r.cursor = Cursor::NextLineStart;
    return r;
}

}  // namespace LineValidators
