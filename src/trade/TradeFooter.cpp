/*
 * Works out the footer boxes that follow from the one typed last. Derive wraps the caller's Fields
 * in a Run and picks the steps by the code; each step writes into those same Fields, so a later
 * step reads what an earlier one has just set. That is why the discount comes first: the add-other
 * and less-other amounts, and the tax when it is taken on the rate, start from the gross less
 * discount.
 */
#include "trade/TradeFooter.h"

#include "core/LibFun01.h"
#include "stock/mdlPhrmTmp.h"

namespace TradeFooter {

double& Fields::operator[](int code)
{
    // The order must match the codes 0 to 9 of the enum; None and Kept are negative and must not
    // be used as an index.
    double* boxes[] = {&discRate, &discVal, &taxRate, &taxVal, &aoRate, &aoVal, &loRate, &loVal, &fgRate, &fgVal};
    return *boxes[code];
}

double Fields::operator[](int code) const { return (*const_cast<Fields*>(this))[code]; }

double Guard(const Totals& t, int box)
{
    switch (box) {
    case TaxRate:
    case TaxVal: return t.totMRP;
    case FGRate:
    case FGVal: return t.totFG;
    default: return t.gross;
    }
}

namespace {

constexpr int kFineDecimals = 5;

double money(double v) { return LibFun01::RoundAmount(v, 0); }

// One run's derivations over the boxes.
class Run {
public:
    Run(Fields& f, const Bases& b, QList<Msg::Box>& messages) : f(f), b(b), messages(messages) {}
    int done = 0;

    void discValFromRate() { write(DiscVal, money(b.discBase * f.discRate / 100)); }
    void discRateFromVal() { rateOf(DiscRate, f.discVal, b.discValBase); }
    void taxValFromRate() { write(TaxVal, money(taxAmt(f.taxRate, 0))); }
    void taxRateFromVal() { write(TaxRate, money(taxAmt(0, f.taxVal))); }
    void aoValFromRate() { write(AOVal, money((b.total - f.discVal) * f.aoRate / 100)); }
    void aoRateFromVal() { otherRate(AORate, f.aoVal, b.total - f.discVal); }
    // With a gross of 1000, a discount of 100 and an add other of 50 that counts, the base is 950,
    // and 2 percent gives 19.
    void loValFromRate() { write(LOVal, money(loBase() * f.loRate / 100)); }
    void loRateFromVal() { otherRate(LORate, f.loVal, loBase()); }
    void fgValFromRate() { write(FGVal, money(b.totFG * f.fgRate / 100)); }
    void fgRateFromVal() { rateOf(FGRate, f.fgVal, b.totFG); }

private:
    Fields& f;
    const Bases& b;
    QList<Msg::Box>& messages;

    void write(int code, double v)
    {
        f[code] = v;
        done |= bit(code);
    }
    // A rate worked back from a value; a base of 0 leaves the rate as it was.
    void rateOf(int code, double value, double base)
    {
        if (base != 0)
            f[code] = money(value * 100 / base);
        // The bit is set even when a base of 0 left the rate alone.
        done |= bit(code);
    }
    // On the rate basis a tax on top of the discounted gross; otherwise on
    // the MRP total, contained in it for a tax-included kind.
    double taxAmt(double rate, double value) const
    {
        if (b.taxOnRate)
            return mdlPhrmTmp::CalTaxAmt(b.total - f.discVal, rate, value, 0);
        return mdlPhrmTmp::CalTaxAmt(b.totMRP, rate, value, b.taxType);
    }
    // Taken on the net of discount (with the add other where the kind says),
    // both ways, so a rate worked back from a value gives that value again.
    double loBase() const { return b.total - f.discVal + (b.lessOtherOnAddOther ? f.aoVal : 0); }
    void otherRate(int code, double value, double base)
    {
        if (!b.fineOtherRates) {
            rateOf(code, value, base);
            return;
        }
        // Here a base of 0 leaves both the rate and its bit untouched.
        if (base == 0) {
            messages << Msg::Box{QStringLiteral("Information Message"),
                                 QStringLiteral("Calculating 11 Division by zero"), Msg::Icon::Information, Msg::Ok,
                                 Msg::Ok};
            return;
        }
        // A value of 10 over 300 gives 3.33333, which leads back to 10.00; a rate of 3.33 would
        // give 9.99.
        write(code, LibFun01::RoundAmount(value * 100 / base, kFineDecimals));
    }
};

}  // namespace

int Derive(Fields& f, int code, const Bases& b, QList<Msg::Box>& messages)
{
    Run r(f, b, messages);
    switch (code) {
    case None:
        // A kept discount value is still taken off the bases of the steps below.
        if (!b.keepDiscVal)
            r.discValFromRate();
        if (b.taxFollowsDiscount)
            r.taxValFromRate();
        r.aoValFromRate();
        r.loValFromRate();
        r.fgValFromRate();
        break;
    case DiscRate:
        r.discValFromRate();
        if (b.taxFollowsDiscount)
            r.taxValFromRate();
        r.aoValFromRate();
        r.loValFromRate();
        break;
    case DiscVal:
        // A typed discount value reworks the tax whatever taxFollowsDiscount says, unlike a typed
        // rate.
        if (b.total > 0) {
            r.discRateFromVal();
            r.taxValFromRate();
            r.aoValFromRate();
            r.loValFromRate();
        }
        break;
    // The add-other and less-other bases hold no tax, so nothing else has to follow.
    case TaxRate: r.taxValFromRate(); break;
    case TaxVal:
        if (b.totMRP > 0)
            r.taxRateFromVal();
        break;
    case AORate: r.aoValFromRate(); break;
    case AOVal:
        if (b.total > 0)
            r.aoRateFromVal();
        break;
    case LORate: r.loValFromRate(); break;
    case LOVal:
        if (b.total > 0)
            r.loRateFromVal();
        break;
    case FGRate: r.fgValFromRate(); break;
    case FGVal:
        if (b.totFG > 0)
            r.fgRateFromVal();
        break;
    // Kept ends here: no box changes and the mask is 0.
    default: break;
    }
    return r.done;
}

}  // namespace TradeFooter
