/*
 * Works out a return line's money figures and fills them from the database. A changed quantity,
 * rate, amount or discount runs on in a fixed order, amount, discount value, tax, total, because
 * each step reads the fields set before it. Typed is the entry for a keyed value and ends at the
 * step that value affects, so the typed figure itself is not recalculated. FillProduct loads a
 * product into a line, prices it through ListRate and finishes with Compute, while FindBatch looks
 * up a batch in the year's data.
 */
#include "returns/PhrmReturnLines.h"

#include "core/LibFun01.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QSqlQuery>

namespace PhrmReturnLines {

namespace {

double rl2(double v) { return LibFun01::RoundAmount(v, 2); }
int rlTaxCode(const TradeLine& l) { return static_cast<int>(l.taxCode.value_or(0)); }

}  // namespace

double Num(const QVariant& v) { return v.isNull() ? 0.0 : LibFun01::Val(v); }

double TaxBase(const TradeLine& l, const Rules& r)
{
    if (r.taxOnWhat == 2)
        return l.qty.value_or(0) * l.rate.value_or(0) - l.discVal.value_or(0);
    return l.qty.value_or(0) * l.mrp.value_or(0);
}

double LineTax(const TradeLine& l, const Rules& r)
{
    const double rate = l.taxRate.value_or(0);
    // The early exit also matters because CalTaxAmt is given a zero rate when the rate is what is
    // wanted, as the typed tax value does below.
    if (rate <= 0)
        return 0;
    return rl2(mdlPhrmTmp::CalTaxAmt(TaxBase(l, r), rate, 0, rlTaxCode(l)));
}

double Total(const TradeLine& l, const Rules& r, bool withTax)
{
    const double net = l.amount.value_or(0) - l.discVal.value_or(0);
    return rl2(withTax || r.taxPos == 2 ? net + l.taxVal.value_or(0) : net);
}

namespace {

// Discount value, tax and total after the amount changed.
void rlFromAmount(TradeLine& l, const Rules& r)
{
    // The discount value has to be set before the tax, since TaxBase subtracts it when tax is on
    // the rate. An amount of 200 at 7.5 percent gives 15.
    l.discVal = rl2(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    l.taxVal = LineTax(l, r);
    l.totAmount = Total(l, r, false);
}

}  // namespace

void Compute(TradeLine& l, const Rules& r)
{
    l.amount = rl2(l.qty.value_or(0) * l.rate.value_or(0));
    rlFromAmount(l, r);
}

bool Typed(TradeLine& l, Value what, double v, const Rules& r)
{
    switch (what) {
    case Value::Qty:
        if (v <= 0)
            return false;
        l.qty = v;
        Compute(l, r);
        return true;
    // Free goods enter neither the amount nor the tax base, so nothing else is recalculated.
    case Value::Free: l.freeQty = v; return true;
    case Value::Rate:
        if (v <= 0)
            return false;
        l.rate = rl2(v);
        Compute(l, r);
        return true;
    case Value::Amount: {
        const double qty = l.qty.value_or(0);
        // No quantity to divide by: refused as a zero amount is.
        if (v <= 0 || qty <= 0)
            return false;
        // Compute is not used here because it would overwrite the typed amount from the rounded
        // rate: 100 for 3 pieces gives a rate of 33.33, and multiplying back would give 99.99.
        l.rate = rl2(v / qty);
        l.amount = rl2(v);
        rlFromAmount(l, r);
        return true;
    }
    case Value::DiscRate:
        l.discRate = rl2(v);
        rlFromAmount(l, r);
        return true;
    case Value::DiscVal: {
        const double amount = l.amount.value_or(0);
        l.discVal = rl2(v);
        // No amount to take a share of: the rate stays as it was.
        if (amount != 0)
            l.discRate = rl2(v * 100 / amount);
        // Tax and total are set directly, as rlFromAmount would rebuild the discount from its
        // rounded rate: 10 on 300 is 3.33 percent, which comes back as 9.99.
        l.taxVal = LineTax(l, r);
        l.totAmount = Total(l, r, false);
        return true;
    }
    case Value::TaxRate:
        l.taxRate = rl2(v);
        l.taxVal = LineTax(l, r);
        l.totAmount = Total(l, r, true);
        return true;
    case Value::TaxVal: {
        l.taxVal = rl2(v);
        const double base = TaxBase(l, r);
        // The rate is worked back from the typed tax. It becomes 0 when there is no tax or no
        // base, or when under code 6 the tax equals the whole base.
        l.taxRate = v > 0 && base > 0 && !(rlTaxCode(l) == 6 && base == v)
                        ? rl2(mdlPhrmTmp::CalTaxAmt(base, 0, v, rlTaxCode(l)))
                        : 0.0;
        l.totAmount = Total(l, r, true);
        return true;
    }
    case Value::Mrp:
        l.mrp = rl2(v);
        l.taxVal = LineTax(l, r);
        l.totAmount = Total(l, r, true);
        return true;
    }
    return false;
}

int MonthsBetween(const QDate& from, const QDate& to)
{
    // Negative when the second date is in an earlier month; 31 January to 1 February counts as 1.
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

bool ExpiredTooLong(const QDate& expiry, const QDate& docDate)
{
    // An expiry in April is still accepted on 31 July (3 months) and too old on 1 August (4). An
    // unset date never counts as expired.
    return expiry.isValid() && docDate.isValid() && MonthsBetween(expiry, docDate) > 3;
}

void ExpiryEntered(TradeLine& l, const QDate& expiry, const QDate& docDate, const Rules& r)
{
    l.expiry = expiry;
    double disc = 0;
    if (ExpiredTooLong(expiry, docDate)) {
        l.rate = 0.0;
        l.amount = 0.0;
        // Amount is already 0, so the discount value also comes out 0.
        disc = 100;
    } else if (MonthsBetween(docDate, expiry) <= 3) {
        // An unset expiry lands here too, because its year reads as 0 and the month difference is
        // far below zero.
        disc = 30;
    }
    l.discRate = disc;
    rlFromAmount(l, r);
}

double ListRate(AppState& st, const TradeLine& l, const FillArgs& a)
{
    const long rateKind = a.docId == 97 ? mdlRptFun::SalesRate : mdlRptFun::PurchaseRate;
    return rl2(mdlRptFun::GetPrdRate(*st.gcnMst, a.date, l.prdId(), static_cast<int>(l.unitId.value_or(0)), a.partyId,
                                     int(a.gdnId), rateKind, st.gintNewId));
}

bool FillProduct(AppState& st, TradeLine& l, long long prdId, const FillArgs& a, const Rules& r)
{
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT p.PrdName, p.PrdUnit1Id, u.UnitSName, p.PrdNoCtrl, p.PrdCode FROM PrdMst p LEFT JOIN "
                       "UnitMst u ON u.UnitId = p.PrdUnit1Id WHERE p.PrdId = ?"),
        {prdId}, QStringLiteral("Validating"));
    if (!q.next())
        return false;
    l.productId = prdId;
    l.name = q.value(0).toString();
    l.unitId = q.value(1).toInt();
    l.baseUnitId = l.unitId;
    l.unit = q.value(2).toString();
    l.batchControl = TradeLines::KeepsBatches(q.value(3));
    if (l.code.trimmed().isEmpty())
        l.code = q.value(4).toString();
    const bool batches = l.keepsBatches();
    l.qty = a.docId == 97 && batches ? 0.0 : 1.0;
    if (a.docId != 97) {
        LibStk01::Position p = LibStk01::Position::of(st, prdId, a.date);
        p.frDate = a.date;
        p.gdnId = int(a.gdnId);
        p.locId = st.gintLocId;
        const double stock = LibStk01::GetPos(st, *st.gcnYear, p);
        l.stock = LibFun01::FormatAmount(stock) + QLatin1Char(' ') + LibStk01::GetUnit(st, prdId, 1);
    }
    // ListRate reads the product and unit from the line, so both must be set by now.
    l.rate = ListRate(st, l, a);
    Compute(l, r);
    return true;
}

FoundBatch FindBatch(AppState& st, long long prdId, const QString& batchNo)
{
    FoundBatch b;
    const QString no = batchNo.trimmed().toUpper();
    // A blank number returns before the query, so it cannot match rows stored with a blank batch
    // number.
    if (no.isEmpty())
        return b;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT PrdEntId, RgPgNo FROM PrdEnt WHERE PrdId = ? AND NewId = ? "
                                                  "AND UPPER(TRIM(RgEntNo)) = ? ORDER BY PrdEntId"),
                                   {prdId, st.gintNewId, no}, QStringLiteral("Validating"));
    // When several rows carry the same number, the one with the lowest PrdEntId is taken.
    if (!q.next())
        return b;
    b.prdEntId = q.value(0).toLongLong();
    b.expiry = LibPrdEnt::ExpiryDate(q.value(1).toString());
    return b;
}

}  // namespace PhrmReturnLines
