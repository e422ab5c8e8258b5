/*
 * Fills one sales line after a product is chosen, by code or by name, and keeps the grid around it
 * in order. Fill::run goes from product details to stock, prices, discounts, taxes and totals,
 * each stage reading what earlier ones left on the line. Lines with batch control then go through
 * a popup, after which the rate, tax and totals are worked out again. Memory carries the tax code
 * from one fill to the next. A database error in a guarded step shows a box and the fill
 * continues.
 */
#include "sales/LineFill.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "masters/ProductData.h"
#include "sales/BatchLineRules.h"
#include "sales/BillTotals.h"
#include "sales/SalesFooter.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"

#include <optional>

using namespace SalesDoc;
using BatchLines::Num;

namespace LineFill {

namespace {

double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }

// One fill on one line, with the settings and services it reads.
class Fill {
public:
    // The context, state, memory, hooks and picked row are held by reference or pointer, so they
    // must outlive the object. A null picked means the product was chosen by code.
    Fill(AppState& st, const Context& c, SalesDoc::State& s, Memory& m, int row, long long prdId, const Hooks& h,
         const Picked* picked)
        : st(st), c(c), s(s), m(m), row(row), prdId(prdId), h(h), picked(picked),
          sv(BatchLines::DbServices(st, c.prices.gdnId, c.prices.locId))
    {
        // Works on a copy of the prices so that byName can be set without touching the caller's
        // context.
        prices = c.prices;
        prices.byName = picked != nullptr;
    }

    Outcome run();

private:
    // Looks the line up anew on each call. A reference kept from it may dangle once rows are added
    // or removed, so take a fresh one after the popup or keepEntryRow.
    SalesLine& line() { return s.lines[row]; }
    // A failed statement shows the fill's box and the fill goes on.
    template <class F>
    void step(F&& f)
    {
        // Catches DbError and nothing else. Values the step had already set before the throw stay
        // on the line.
        try {
            f();
        } catch (const DbError& e) {
            if (picked)
                Msg::show({TitleByName, e.userText(LabelByName, DbError::Form::Numbered), Msg::Icon::Information});
            else
                Msg::show({TitleByCode, e.userText(LabelByCode, DbError::Form::Plain), Msg::Icon::Information});
        }
    }

    void product();
    void stock();
    void secondDiscount();
    void lineTax(int decimals);
    void addOnFreeGoods();
    void totals();
    void keepEntryRow();
    Outcome batch();
    // Decimals for the actual rate and MRP-based tax after the batch popup; the by-code fill
    // passes 0.
    int rateDecimals() const { return picked ? c.prices.decRate : 0; }

    AppState& st;
    const Context& c;
    SalesDoc::State& s;
    Memory& m;
    int row;
    long long prdId;
    const Hooks& h;
    const Picked* picked;
    BatchLines::Services sv;
    LinePrices::Context prices;
};

QString unitShortName(AppState& st, long long unitId)
{
    // Gives an empty text for an unknown unit. A database error passes through, so callers wrap it
    // in step().
    const QVariant v = StockSql::masters(st).value(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"),
                                                   {unitId}, QStringLiteral("Unit of the line"));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void Fill::product()
{
    // Set outside the guarded step, so the row keeps its number and product id even if the load
    // fails.
    line().sr = row + 1;
    line().productId = prdId;
    step([&] {
        const std::optional<Product> p = ProductData::Load(StockSql::masters(st), st.gintNewId, prdId);
        SalesLine& l = line();
        if (picked) {
            // A product just added in the quick add comes without a unit:
            // it takes its first unit, as a product typed by code does.
            const long long unitId = picked->unitId > 0 || !p ? picked->unitId : p->PrdUnit1Id;
            l.name = picked->name;
            l.code = picked->code;
            l.unitId = unitId;
            l.unit = unitShortName(st, unitId);
        } else if (p) {
            l.name = p->PrdName;
            l.code = p->PrdCode;
            l.unitId = p->PrdUnit1Id;
            l.unit = unitShortName(st, p->PrdUnit1Id);
        }
        // Reached for both ways of choosing. Clearing these fields stops the units, batch control
        // and HSN of a product previously on this row from carrying over, and the 0 marks the base
        // unit as read.
        if (!p) {
            l.baseUnitId = 0;  // read: the product has none
            l.unit2 = l.unit3 = 0;
            l.batchControl = false;
            l.hsn = QString();
            return;
        }
        l.hsn = p->PrdIdMark;
        l.baseUnitId = p->PrdUnit1Id;
        l.unit2 = p->PrdUnit1Id2;
        l.unit3 = p->PrdUnit1Id3;
        l.batchControl = TradeLines::KeepsBatches(p->PrdNoCtrl);
    });
}

void Fill::stock()
{
    step([&] {
        SalesLine& l = line();
        // Needs product() to have run, because the stock is asked for in the product's base unit,
        // which is taken from the line.
        LibStk01::Position pos = LibStk01::Position::of(st, prdId, c.prices.billDate);
        pos.gdnId = c.prices.gdnId;
        pos.locId = 1;
        pos.unitId = int(l.baseUnitId.value_or(0));
        const double stock = LibStk01::GetPos(st, StockSql::year(st), pos);
        l.available = stock;
        l.stock = BatchLines::Plain(stock) + QLatin1Char(' ') + unitShortName(st, pos.unitId);
    });
    // A batch line starts at 0, ahead of the batch popup. Other lines start at 1 if there is stock
    // or negStock is below 1; with no stock and negStock 1 the message is shown and the quantity
    // stays 0.
    SalesLine& l = line();
    double qty = 0;
    if (l.keepsBatches())
        qty = 0;
    else if (l.available.value_or(0) > 0 || c.negStock < 1)
        qty = 1;
    else
        Msg::show({TitleValidation, MsgNoLedgerStock, Msg::Icon::Information});
    l.qty = money(qty);
}

// The retail bill's second discount takes the tax out of an MRP-inclusive
// rate.
void Fill::secondDiscount()
{
    SalesLine& l = line();
    const double qty = l.qty.value_or(0);
    const double taxRate = l.taxRate.value_or(0);
    // Leaving early keeps the second discount already on the line. The quantity test also guards
    // the division below.
    if (c.prices.docKind != KindRetail || taxRate <= 0 || qty <= 0)
        return;
    const double rate = l.rate.value_or(0);
    // Rate 118, quantity 1, 18% tax and no first discount: net is 118, share is 100 / 118 * 100 =
    // 84.746, so the discount rate is 15.254 and its value about 18, leaving 100 before tax.
    const double net = rate - l.discVal.value_or(0) / qty;
    // A rate wholly discounted leaves no tax to take out.
    const double share = net == 0 ? 100 : (net / (1 + taxRate / 100)) * 100 / net;
    l.disc2Rate = money(100 - share, 3);
    l.disc2Val = money(l.disc2Rate.value_or(0) * (rate * qty - l.discVal.value_or(0)) / 100);
}

// Column 24 by the tax basis: on the discounted amount at the actual rate,
// or on the MRP value.
void Fill::lineTax(int decimals)
{
    SalesLine& l = line();
    const double qty = l.qty.value_or(0);
    // Quantity 2 at 50 with discounts of 10 gives a base of 90. On this basis neither the decimals
    // argument nor the line's tax code is used; on the MRP basis both are, and the discounts are
    // not taken off.
    if (c.taxOnWhat == 2) {
        const double base = qty * l.actualRate.value_or(0) - (l.discVal.value_or(0) + l.disc2Val.value_or(0));
        l.taxVal = money(mdlPhrmTmp::CalTaxAmt(base, l.taxRate.value_or(0), 0, 0));
    } else {
        l.taxVal =
            money(mdlPhrmTmp::CalTaxAmt(qty * l.mrp.value_or(0), l.taxRate.value_or(0), 0, int(l.taxCode.value_or(0))),
                  decimals);
    }
}

void Fill::addOnFreeGoods()
{
    // With other options the line's addOnFree is left as it is. The base has no discount taken
    // off: 2 free at an actual rate of 50 give 100.
    if (c.addOthOpt != 2)
        return;
    SalesLine& l = line();
    const double free = l.freeQty.value_or(0);
    const double base = free * (c.taxOnWhat == 2 ? l.actualRate.value_or(0) : l.mrp.value_or(0));
    l.addOnFree = money(mdlPhrmTmp::CalTaxAmt(base, l.taxRate.value_or(0), 0, 0));
}

// Columns 34 (line total) and 44 (profit).
void Fill::totals()
{
    // Runs after the quantity, rates, discounts and taxes are set, and again after a batch is
    // chosen. The two discounts go in as one sum.
    SalesLine& l = line();
    SalesFooter::LineArgs a;
    a.rate = l.actualRate.value_or(0);
    a.qty = l.qty.value_or(0);
    a.disc = l.discVal.value_or(0) + l.disc2Val.value_or(0);
    a.tax = l.taxVal.value_or(0);
    a.taxId = int(l.taxCode.value_or(0));
    a.taxPos = c.prices.taxPos;
    a.mrpRate = c.taxOnWhat == 2 ? 2 : 1;
    a.addOnFG = l.addOnFree.value_or(0);
    a.addOther = l.addOther.value_or(0);
    a.lessOther = l.lessOther.value_or(0);
    l.totAmount = money(SalesFooter::CalTotAmt(a));
    // The purchase rate is first converted for the line's unit. Profit compares it with the
    // entered rate, not the actual rate, and ignores discounts: rate 60, purchase 50, quantity 3
    // gives 30.
    step([&] {
        const double pur = sv.convertRate(prdId, 0, int(l.unitId.value_or(0)), l.purRate.value_or(0), c.prices.decRate);
        l.profit = money((l.rate.value_or(0) - pur) * l.qty.value_or(0));
    });
}

void Fill::keepEntryRow()
{
    // Keeps a free row at the end for the next entry. The append can move the list's storage, so
    // references to lines taken earlier must not be used afterwards.
    if (s.lines.isEmpty() || s.lines.last().isProduct() || !CellText(s.lines.last(), ColPrdId).isEmpty())
        s.lines.append(EmptyLine(int(s.lines.size()) + 1));
}

Outcome Fill::run()
{
    // A row outside the grid is reported as removed before anything is touched.
    if (row < 0 || row >= s.lines.size())
        return Outcome::Removed;
    product();
    stock();
    // The remembered tax code is passed into the price fill, then replaced by this line's code for
    // the next fill, except when taxPos is 1.
    step([&] {
        LinePrices::FillPrices(st, prices, line(), m.taxId);
        if (c.prices.taxPos != 1)
            m.taxId = int(line().taxCode.value_or(0));
    });
    SalesLine& l = line();
    // An empty rate (rate system "D") leaves the actual rate empty too.
    l.actualRate = l.rate ? TradeLine::Number(money(*l.rate)) : std::nullopt;

    // This first pass gives lineTax a second discount to subtract; the pass after the taxes
    // repeats it with the discount value worked out just below.
    secondDiscount();
    // The order matters, as the discount is a percentage of the amount: 200 at 5% gives 10.
    l.amount = money(l.qty.value_or(0) * l.actualRate.value_or(0));
    l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    // No line tax is worked out in this position. In the by-code fill the zero rate also makes the
    // next secondDiscount return early.
    if (c.prices.taxPos == 1) {
        if (picked)
            TradeLines::ZeroTaxes(l);
        else
            l.taxRate = l.taxVal = 0.0;
    } else {
        step([&] {
            lineTax(0);
            addOnFreeGoods();
        });
    }
    secondDiscount();
    totals();
    if (h.calNet)
        h.calNet();
    // Done before batch(), so the free row is already there when the popup receives the list.
    keepEntryRow();
    return batch();
}

void setEditor(ColKinds& k, int col, int kind)
{
    // The editor kind belongs to the column, not the row, so the line filled last decides how
    // batch and expiry are edited.
    k.index[size_t(col)] = col;
    k.kind[size_t(col)] = kind;
}

Outcome Fill::batch()
{
    const bool byBatch = line().keepsBatches();
    setEditor(s.ColKind, ColBatch, byBatch ? KindReadOnly : KindText);
    setEditor(s.ColKind, ColExpiry, byBatch ? KindReadOnly : KindDate);
    if (!byBatch)
        return Outcome::Filled;

    // The search takes its date from the application's gdtToDate, while docDate and the caller's
    // data carry the bill date.
    BatchRequest r;
    r.params.prdId = prdId;
    r.params.date = st.gdtToDate;
    r.params.spId = c.spId;
    r.params.newId = st.gintNewId;
    r.params.oldId = st.gintOldId;
    r.params.gdnId = c.prices.gdnId;
    r.params.locId = st.gintLocId;
    r.params.unitId = 0;
    r.params.partyId = c.prices.partyId;
    r.params.costId = c.costId;
    r.params.docKind = c.prices.docKind;
    r.params.docDate = c.prices.billDate;
    r.params.decRate = c.prices.decRate;
    r.caller = {c.prices.docKind, c.prices.rateSys, c.prices.billDate, c.prices.partyId, c.prices.decRate};
    r.intQty = c.defQtyOne;
    r.GetMRP = line().mrp.value_or(0);
    r.intDecRateBatch = c.prices.decRate;
    // Stays 0 when there is no popup hook.
    int written = 0;
    if (h.batchPopup)
        written = h.batchPopup(s.lines, row, r);

    // The popup may have shortened the list, or the line may have nothing available. DeleteGridRow
    // ignores a row past the end, so both cases can share this path; the net is then worked out
    // without the line.
    if (row >= s.lines.size() || line().available.value_or(0) <= 0) {
        DeleteGridRow(s.lines, row);
        if (h.calNet)
            h.calNet();
        return Outcome::Removed;
    }

    // Fetched again because the popup was free to change the list.
    SalesLine& l = line();
    l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    secondDiscount();
    step([&] { LinePrices::RateAfterBatch(st, prices, l, picked ? c.prices.decRate : 2); });
    step([&] {
        const int dec = rateDecimals();
        // Replaces the plain rounded rate from run() with one that depends on the tax basis, so
        // tax, amount and totals have to follow it.
        l.actualRate = BillTotals::ActualRate(l, c.taxOnWhat, dec);
        lineTax(c.taxOnWhat == 2 ? 0 : dec);
        addOnFreeGoods();
    });
    l.amount = money(l.qty.value_or(0) * l.actualRate.value_or(0));
    totals();

    BatchLines::LineOptions o;
    o.docKind = c.prices.docKind;
    o.taxPos = c.prices.taxPos;
    o.taxOnWhat = c.taxOnWhat;
    o.addOthOpt = c.addOthOpt;
    o.decRate = c.prices.decRate;
    o.footerTaxId = c.prices.footerTaxId;
    // At least one row is handled, so the line itself is included even when the popup reports none
    // written.
    step([&] { BatchLines::SetBatchWseRwos(s.lines, row, std::max(written, 1), o, sv); });
    if (h.calNet)
        h.calNet();
    return Outcome::Filled;
}

}  // namespace

Context MakeContext(const AppState& st, const SalesDoc::Settings& s, int docKind, const QDate& billDate,
                    long long partyId, int partyType, int gdnId, int costId, long long spId, int footerTaxId)
{
    Context c;
    // Must come first: it sets the whole price context from the settings, and the assignments
    // below then put in the values of this bill.
    c.prices = LinePrices::ContextOf(s, docKind);
    c.prices.billDate = billDate;
    c.prices.partyId = partyId;
    c.prices.partyType = partyType;
    c.prices.gdnId = gdnId;
    c.prices.locId = st.gintLocId;
    c.prices.footerTaxId = footerTaxId;
    c.taxOnWhat = s.iMRPRate;
    c.addOthOpt = s.intAddOthOpt;
    c.negStock = s.intNegStock;
    c.defQtyOne = s.intDefQtyOne;
    c.spId = spId;
    c.costId = costId;
    return c;
}

void DeleteGridRow(QList<SalesLine>& lines, int row)
{
    if (row < 0 || row >= lines.size())
        return;
    lines.removeAt(row);
    // The grid is not left without a row: removing the last one puts back a blank row numbered 1.
    if (lines.isEmpty())
        lines.append(EmptyLine(1));
    // Rows above keep their numbers. Removing index 1 of four rows renumbers the two after it to 2
    // and 3.
    for (int i = row; i < lines.size(); ++i)
        lines[i].sr = i + 1;
}

Outcome SelectProduct(AppState& st, const Context& c, SalesDoc::State& s, Memory& m, int row, long long prdId,
                      const Hooks& h)
{
    // The object lives until the end of this statement, which covers the whole of run(), so the
    // references it holds stay valid.
    return Fill(st, c, s, m, row, prdId, h, nullptr).run();
}

Outcome FillByName(AppState& st, const Context& c, SalesDoc::State& s, Memory& m, int row, long long prdId,
                   const Picked& p, const Hooks& h)
{
    // Passing the picked row switches the fill to the by-name titles, price flag and rate
    // decimals.
    return Fill(st, c, s, m, row, prdId, h, &p).run();
}

}  // namespace LineFill
