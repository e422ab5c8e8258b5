/*
 * Works out, checks, loads and stores the lines of a return. A typed cell enters through
 * ValidateGridCell, which writes it into the line and reruns the dependent figures in a fixed
 * order that ends with the line total, while a product entry fills the line from master and
 * purchase data first. Stored rows become lines in lineFrom and go back to records in lineOf, so
 * those two share one column mapping. Ctx carries the connections, the header and the settings
 * through most of these calls, and the settings taxPos and taxOnWhat decide which formulas apply.
 * Party, date and gdnId must be in the header before a fill, since the rates are looked up with
 * them.
 */
#include "returns/ReturnDoc.h"

#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/Options.h"
#include "masters/MasterLookups.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace ReturnDoc {

namespace {

namespace TR = TradeRecords;

const QString kDateFormat = QStringLiteral("dd/MMM/yyyy");
// The batch branch of lineFrom spells out the same kinds inside its PrdEntDet query, so a change
// here has to be repeated there.
const QString kInwardKinds = QStringLiteral("92,94,96,99,101,117,119");
const QString kFaultTitle = QStringLiteral("Inforamtion Message");

// A step's own fault: its label, the error number and the description.
void fault(const QString& label, int number, const QString& description)
{
    // The number is joined straight onto the label, so a label needs its own trailing blank:
    // "Validating " with 11 shows as "Validating 11 Division by zero".
    Msg::show({kFaultTitle, label + QString::number(number) + QLatin1Char(' ') + description, Msg::Icon::Information});
}
// Reports and returns; it stops nothing. Callers skip the one assignment that needed the division
// and leave that field with its former value.
void divisionFault(const QString& label) { fault(label, 11, QStringLiteral("Division by zero")); }

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3, and no trailing zeros
// are added.
QString plainNumber(double v) { return QString::number(v, 'g', 15); }

// A stored date of a line (a date column or text in one of the usual forms).
QVariant storedDate(const QVariant& v)
{
    // A null stays an empty variant, which the line's text functions show as a blank cell.
    if (v.isNull())
        return {};
    const QDate d = toDate(v);
    if (d.isValid())
        return d;
    // The forms are tried in this order and the day comes before the month, so 04/05/2024 is 4
    // May. Text that fits none of them is handed back trimmed as text, which keeps an expiry that
    // is not a date.
    const QString t = v.toString().trimmed();
    for (const QString& f : {kDateFormat, QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate p = QDate::fromString(t, f);
        if (p.isValid())
            return p;
    }
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// GridHeaders turns the blanks count into that many spaces after the caption.
struct Caption {
    const char* text;
    int blanks;
};
// Captions of columns 0 to 47; 3 and 6 take the program's batch and expiry captions.
constexpr Caption kCaptions[] = {
    {"Sr.", 0},
    {"Prod.Code", 0},
    {"Product Name", 53},
    {"", 3},
    {"Mfg Date", 5},
    {"Best Before", 5},
    {"", 6},
    {"Unit", 12},
    {">Qty", 8},
    {">Free Qty", 4},
    {">Qty2", 8},
    {">Qty3", 7},
    {">Rate", 8},
    {">Actual Rate", 3},
    {">Amount", 11},
    {">Disc Rate", 5},
    {">Disc value", 3},
    {">Disc Rate 2", 4},
    {">Disc value 2", 5},
    {">TaxType", 8},
    {">Tax/CGST %", 6},
    {">Tax/CGST Val", 4},
    {">SGST %", 6},
    {">SGST Val", 7},
    {">IGST %", 5},
    {">IGST Val", 8},
    {">CESS %", 5},
    {">CESS Val", 8},
    {">Add On FG", 3},
    {">Add Other", 4},
    {">Less Other", 3},
    {">Tot Amount", 7},
    {"PrdId", 0},
    {"TotQty", 0},
    {"UnitId", 0},
    {"gPrdNoCtrl", 0},
    {"gBasRate", 0},
    {"gPrdEntId", 0},
    {">MRP", 7},
    {"gTaxId", 0},
    {"gMRPBas", 0},
    {">Profit", 6},
    {"PurRate", 0},
    {"DC No", 3},
    {"DCId", 3},
    {" ", 0},
    {" ", 0},
    {" ", 0},
};

// Indexed by column, so it must keep the order of kColumnFields. A list that is too short would
// still compile, with 0 filled in for the columns at the end.
constexpr int kEditKinds[ColCount] = {
    -1, 0, 2, 0, 4, 1, 4, 2, 1, 1, 3, 3, 1, 3, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1,
    1,  1, 1, 1, 0, 0, 3, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 0, 3, 3, 3,
};

// --- rules of the amounts

void rule1(Line& l)
{
    // The first discount is taken on the entered rate, not the actual one: rate 50, quantity 10
    // and 5 percent give 25. Compare s3, which starts from the amount field.
    l.setNum(&TradeLine::discVal, l.discRate.value_or(0) * (l.rate.value_or(0) * l.qty.value_or(0)) / 100);
}

// The reverse of s3: a discount of 25 on an amount of 500 gives 5 percent. With an amount of 0 the
// fault is shown under the label and the old rate stays.
void rule2(Line& l, const QString& label)
{
    const double amount = l.amount.value_or(0);
    if (amount == 0) {
        divisionFault(label);
        return;
    }
    l.setNum(&TradeLine::discRate, l.discVal.value_or(0) * 100 / amount);
}

// The second discount applies to what the first one leaves. With rate 50, quantity 10 and a first
// discount of 25, 4 percent gives (500 - 25) * 4 / 100 = 19. The first discount value must
// therefore be up to date before this runs.
void rule3(Line& l)
{
    l.setNum(&TradeLine::disc2Val,
             l.disc2Rate.value_or(0) * (l.rate.value_or(0) * l.qty.value_or(0) - l.discVal.value_or(0)) / 100);
}

// With the tax in the footer the window has no footer rate or type: the rate
// stays as it is, as the rate-without-tax function gives it without them.
double actualRateFrom(const Settings& s, const Line& l, double p, double v)
{
    // Of p and v a caller gives one and passes 0 for the other: p is a tax percentage, v a tax
    // value. In every other setting both are ignored and the actual rate equals the entered rate.
    if (s.taxOnWhat == 2 && s.taxPos != 1)
        return mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), l.qty.value_or(0), p, v, l.taxId());
    return l.rate.value_or(0);
}
// Used when a tax percentage is known; rule5 does the same from a tax value. The amount is not
// refreshed by either, so rule9 or s2 has to follow.
void rule4(const Settings& s, Line& l, double p) { l.setNum(&TradeLine::actualRate, actualRateFrom(s, l, p, 0)); }
void rule5(const Settings& s, Line& l, double v) { l.setNum(&TradeLine::actualRate, actualRateFrom(s, l, 0, v)); }

// Gets a tax value from its percentage. With taxOnWhat 2 the base is quantity times actual rate
// less both discounts, for example 10 * 100 - 50 = 950; otherwise it is quantity times MRP and the
// line's tax type goes along. Actual rate and discounts must be settled before the call.
void rule6(const Settings& s, Line& l, Tax t)
{
    // TaxFields pairs the rate and value members of one tax, so the same code serves all four
    // taxes.
    const auto& [rate, value] = TradeLines::TaxFields[int(t)];
    const double p = (l.*rate).value_or(0);
    double val = 0;
    if (s.taxOnWhat == 2)
        val = mdlPhrmTmp::CalTaxAmt(
            l.qty.value_or(0) * l.actualRate.value_or(0) - (l.discVal.value_or(0) + l.disc2Val.value_or(0)), p, 0, 0);
    else
        val = mdlPhrmTmp::CalTaxAmt(l.qty.value_or(0) * l.mrp.value_or(0), p, 0, l.taxId());
    l.setNum(value, val);
}

// The opposite direction to rule6: percentage 0 and the typed value go into CalTaxAmt, and the
// answer is stored as the rate.
void rule7(const Settings& s, Line& l, Tax t)
{
    const auto& [rate, value] = TradeLines::TaxFields[int(t)];
    const double v = (l.*value).value_or(0);
    double p = 0;
    if (s.taxOnWhat == 2)
        p = mdlPhrmTmp::CalTaxAmt(l.actualRate.value_or(0) * l.qty.value_or(0), 0, v, 0);
    else
        p = mdlPhrmTmp::CalTaxAmt(l.mrp.value_or(0) * l.qty.value_or(0), 0, v, l.taxId());
    l.setNum(rate, p);
}

void rule8(const Settings& s, Line& l, double p)
{
    // With any other option the add-on for free goods keeps what it holds. The figure depends on
    // the free quantity alone, not on the charged quantity.
    if (s.addOthOpt != 2)
        return;
    const double base = s.taxOnWhat == 2 ? l.actualRate.value_or(0) : l.mrp.value_or(0);
    l.setNum(&TradeLine::addOnFree, mdlPhrmTmp::CalTaxAmt(l.freeQty.value_or(0) * base, p, 0, 0));
}

// The amount is at the actual rate, so each change of actual rate or quantity has to come first.
void rule9(Line& l) { l.setNum(&TradeLine::amount, l.qty.value_or(0) * l.actualRate.value_or(0)); }

// Clears the first discount for tax type 6; the second discount is not touched. setPlain makes the
// cells read "0" without decimals.
void zeroDisc1(Line& l)
{
    l.setPlain(&TradeLine::discRate, 0);
    l.setPlain(&TradeLine::discVal, 0);
}

bool footerTax(const Settings& s) { return s.taxOnWhat == 2 && s.taxPos == 1; }

// Shared steps of the quantity, rate and amount checks.
void s1(const Settings& s, Line& l)
{
    // Runs ahead of s3, so that for tax type 6 the discount value is worked out from a rate of 0.
    if (s.taxPos != 1 && l.taxId() == 6)
        zeroDisc1(l);
}
void s2(Line& l) { rule9(l); }
// Reads the amount field, so s2 or a typed amount has to precede it. Amount 500 at 5 percent gives
// 25.
void s3(Line& l) { l.setNum(&TradeLine::discVal, l.amount.value_or(0) * l.discRate.value_or(0) / 100); }
void s4(const Settings& s, Line& l)
{
    // With the tax in the footer the line's CGST pair is set to 0 and the add-on for free goods is
    // left alone; the other three taxes are not changed here.
    if (s.taxPos == 1) {
        l.setNum(&TradeLine::taxRate, 0);
        l.setNum(&TradeLine::taxVal, 0);
        return;
    }
    rule6(s, l, Tax::Cgst);
    rule8(s, l, l.taxRate.value_or(0));
}
void s6(Ctx& c, Line& l)
{
    l.setNum(&TradeLine::profit, CalProfit(c.st, l.prdId(), l.purRate.value_or(0), l.rate.value_or(0),
                                           l.qty.value_or(0), int(l.unitId.value_or(0))));
}
void s7(Ctx& c, Line& l)
{
    // Charged and free goods are converted together: 10 plus 2 free passes 12 to each conversion.
    // It must run after both quantities hold their final values.
    const double q = l.qty.value_or(0) + l.freeQty.value_or(0);
    const int unit = int(l.unitId.value_or(0));
    l.setPlain(&TradeLine::qty2,
               LibStk01::GetCnvQty(c.st, c.st.gintNewId, l.prdId(), unit, int(l.unit2.value_or(0)), q));
    l.setPlain(&TradeLine::qty3,
               LibStk01::GetCnvQty(c.st, c.st.gintNewId, l.prdId(), unit, int(l.unit3.value_or(0)), q));
}

// What a change of quantity recomputes, up to the profit.
void quantitySteps(Ctx& c, Line& l)
{
    // Each step reads what the one before it wrote: the amount feeds the discount, the discount
    // feeds the tax, and all of them feed the total. Changing the order would leave a stale figure
    // in the line.
    s1(c.set, l);
    s2(l);
    s3(l);
    s4(c.set, l);
    CalLineTotAmt(c.set, l);
    s6(c, l);
}

// Blanks at the ends and letter case do not separate batches: " ab1" and "AB1" give one key.
QString batchKey(const Line& l) { return l.batch.trimmed().toUpper(); }

// Asks whether the stock covers a typed free quantity. A batch line must pass the batch check and
// then the ledger check; other lines pass the ledger check alone. Nothing is stored in the line,
// and a refusal has already told the user why.
bool validFreeQty(Ctx& c, QList<Line>& rows, int row, double typed)
{
    Line& l = rows[row];
    if (l.isBatch()) {
        double sum = 0;
        const QString key = batchKey(l);
        for (int i = 0; i < rows.size(); ++i) {
            // Rows without a product do not count, but the edited row does even if it has none
            // yet.
            if (rows[i].prdId() <= 0 && i != row)
                continue;
            if (batchKey(rows[i]) != key)
                continue;
            // The edited row still holds its old free quantity, so the typed one stands in for it.
            // With 20 available, another row of 8 + 2 and this row at 9 with 2 typed, the sum is
            // 21 and the entry is refused.
            sum += i == row ? typed + l.qty.value_or(0) : rows[i].qty.value_or(0) + rows[i].freeQty.value_or(0);
        }
        if (l.available.value_or(0) < sum) {
            Msg::show({QStringLiteral("Validation message"),
                       QStringLiteral("This is more than balance quantity! ") + plainNumber(l.available.value_or(0)),
                       Msg::Icon::Information});
            return false;
        }
    }
    // The ledger balance is asked for as of gdtToDate, for the header's gdnId and in the line's
    // own unit, so it can be compared with the quantities directly.
    LibStk01::Position p = LibStk01::Position::of(c.st, l.prdId(), c.st.gdtToDate);
    p.gdnId = int(c.hdr.gdnId);
    p.locId = c.st.gintLocId;
    p.unitId = int(l.unitId.value_or(0));
    const double pos = LibStk01::GetPos(c.st, *c.st.gcnYear, p);
    if (pos < typed + l.qty.value_or(0)) {
        Msg::show({QStringLiteral("Validation message"),
                   QStringLiteral("Qty + Free Qty is more than ledger stock quantity ") + plainNumber(pos),
                   Msg::Icon::Information});
        return false;
    }
    return true;
}

// --- product entry

QVariant mstValue(AppState& st, const QString& sql, const QVariantList& params)
{
    return LibFun01::GetScalar(*st.gcnMst, sql, params);
}

long long partyGroup(Ctx& c) { return TradeDoc::PartyGroup(c.st, c.hdr.partyId, QStringLiteral("PartyGroup")); }

// The product's last purchase line: 1 rate, 2 MRP, 3 and 4 the discounts, as
// the rate service answers them.
double lastPurchase(Ctx& c, const Line& l, int kind)
{
    // The line's product and unit go into the lookup, so both must be set before the first call.
    return mdlPhrmTmp::GetPrtyLstRate(*c.st.gcnSys, *c.st.gcnMst, *c.st.gcnYear, c.st.gintNewId, c.st.gintOldId,
                                      c.hdr.docDate, l.prdId(), QStringLiteral("92"), c.hdr.partyId, int(c.hdr.gdnId),
                                      c.st.gintLocId, int(l.unitId.value_or(0)), kind);
}

// The common fill behind both ways of entering a product: byName is false from ValidProductCode
// and true from ProductChosen. The caller must have set the product id, the unit id and the batch
// control, because they steer the lookups. It works from rate and discount through MRP and tax to
// the amount, the total and the profit.
void fillLine(Ctx& c, QList<Line>& rows, int row, bool byName)
{
    const Settings& s = c.set;
    Line& l = rows[row];
    AppState& st = c.st;
    const bool batch = l.isBatch();
    const long long prd = l.prdId();
    const int unit = int(l.unitId.value_or(0));

    // A batch line starts at quantity 0, so its amount stays 0 until a quantity is entered; other
    // lines start at 1.
    l.setNum(&TradeLine::qty, batch ? 0 : 1);
    // "A" takes the party's rate, "C" the group's rate. "9", or any other system when the product
    // came by code, takes the general rate; what is left, an entry by name, uses the last purchase
    // rate.
    const QString sys = s.salRateSys;
    // The last purchase's rate only where no master rate replaces it; where
    // one does, that line is read for its MRP alone (below), if at all.
    if (sys == QLatin1String("A"))
        l.setNum(&TradeLine::rate,
                 mdlRptFun::GetPrtySalRate(c.hdr.partyId, prd, c.hdr.docDate, st.gintNewId, *st.gcnMst));
    else if (sys == QLatin1String("C"))
        l.setNum(&TradeLine::rate,
                 mdlRptFun::GetGrpSalRate(c.hdr.partyId, prd, c.hdr.docDate, st.gintNewId, *st.gcnMst, 1));
    else if (sys == QLatin1String("9") || !byName)
        l.setNum(&TradeLine::rate, mdlRptFun::GetGenSalRate(prd, c.hdr.docDate, st.gintNewId, *st.gcnMst, unit, 0));
    else
        l.setNum(&TradeLine::rate, lastPurchase(c, l, 1));

    // Newest first and not after the document date: with 5 percent from January and 7 percent from
    // March, a February document gets 5. Rows with a zero discount are passed over. Setting 3
    // looks in the discounts of the party's group instead, and any other setting gives 0.
    if (s.discPickUp == 1) {
        l.setPlain(&TradeLine::discRate,
                   LibFun01::Val(mstValue(st,
                                          QStringLiteral("SELECT DiscRate FROM PrtyWRate WHERE NewId = ? AND PrdId = "
                                                         "? AND RateDate <= ? AND DiscRate > 0 ORDER BY RateDate DESC"),
                                          {st.gintNewId, prd, c.hdr.docDate})));
    } else if (s.discPickUp == 3) {
        l.setPlain(&TradeLine::discRate,
                   LibFun01::Val(mstValue(st,
                                          QStringLiteral("SELECT DiscRate1 FROM ActGrpDisc WHERE NewId = ? AND PrdId "
                                                         "= ? AND ActGrpId = ? AND AGDDate <= ? AND DiscRate1 > 0 "
                                                         "ORDER BY AGDDate DESC"),
                                          {st.gintNewId, prd, partyGroup(c), c.hdr.docDate})));
    } else {
        l.setPlain(&TradeLine::discRate, 0);
    }

    // Asked for with unit 0, the unit from which CalProfit later converts the purchase rate into
    // the line's unit.
    l.setNum(&TradeLine::purRate,
             mdlRptFun::PrdCurRateNo(st, *st.gcnYear, st.gintNewId, st.gintOldId, c.hdr.docDate, prd, kInwardKinds,
                                     QStringLiteral("Tns"), QStringLiteral("Pur"), int(c.hdr.gdnId), st.gintLocId, 0));

    // Group pricing by name has its own MRP, kind 6 of the group rate. An entry by code, and the
    // systems "9" and "A", take the MRP of the last purchase.
    if (sys == QLatin1String("C") && byName)
        l.setNum(&TradeLine::mrp,
                 mdlRptFun::GetGrpSalRate(c.hdr.partyId, prd, c.hdr.docDate, st.gintNewId, *st.gcnMst, 6));
    else if (sys == QLatin1String("9") || sys == QLatin1String("A") || sys == QLatin1String("C") || !byName)
        l.setNum(&TradeLine::mrp, lastPurchase(c, l, 2));

    // The fill starts with the actual rate equal to the entered one; rule9 and rule6 below both
    // read it.
    l.setNum(&TradeLine::actualRate, l.rate.value_or(0));

    // The last purchase's tax type and rate, read once for the fill.
    std::optional<LibFun01::LstTrnTax> purchaseTax;
    // The query runs on the first call and its result is kept, so a fill that needs type and rate
    // in two places still reads once, and a batch line that does not need it reads nothing.
    auto lastPurchaseTax = [&] {
        if (!purchaseTax)
            purchaseTax = LibFun01::GetLstTrnTax(*st.gcnYear, prd, 92, st.gintNewId, st.gintOldId, 1);
        return *purchaseTax;
    };
    if (s.taxPos != 1) {
        int taxType = 0;
        double taxRate = 0;
        // Lines without a batch copy the tax of the last purchase. Batch lines under group pricing
        // take it from the group, kinds 7 and 8, provided the group has an entry dated up to the
        // document date. The remaining batch lines use the latest tax among kinds 96, 92 and 99.
        if (!batch) {
            taxType = int(LibFun01::RoundAmount(lastPurchaseTax().type));
            taxRate = LibFun01::RoundAmount(lastPurchaseTax().rate);
        } else if (byName && sys == QLatin1String("C") &&
                   LibFun01::RecExists(*st.gcnMst,
                                       QStringLiteral("SELECT AGDId FROM ActGrpDisc WHERE NewId = ? AND PrdId = ? AND "
                                                      "ActGrpId = ? AND AGDDate <= ?"),
                                       {st.gintNewId, prd, partyGroup(c), c.hdr.docDate})) {
            taxType = int(mdlRptFun::GetGrpSalRate(c.hdr.partyId, prd, c.hdr.docDate, st.gintNewId, *st.gcnMst, 7));
            taxRate = mdlRptFun::GetGrpSalRate(c.hdr.partyId, prd, c.hdr.docDate, st.gintNewId, *st.gcnMst, 8);
        } else {
            const LibFun01::LstTrnTax t =
                LibFun01::GetLatestTax(*st.gcnYear, prd, {96, 92, 99}, st.gintNewId, st.gintOldId, 1);
            taxType = int(t.type);
            taxRate = t.rate;
        }
        l.setPlain(&TradeLine::taxCode, taxType);
        l.setPlain(&TradeLine::taxRate, taxRate);
        // A type of 0 writes no name, so the text in the type cell stays as it was.
        if (taxType > 0)
            l.setText(&TradeLine::taxType, TaxTypeName(taxType));
        if (taxType == 6)
            zeroDisc1(l);
        // This comes after the pick-up above, so on a line without a batch the discount of the
        // last purchase wins.
        if (!batch)
            l.setNum(&TradeLine::discRate, lastPurchase(c, l, 3));
    }

    rule9(l);
    l.setNum(&TradeLine::discVal, l.amount.value_or(0) * l.discRate.value_or(0) / 100);

    if (s.taxPos == 1) {
        l.setNum(&TradeLine::taxRate, 0);
        l.setNum(&TradeLine::taxVal, 0);
    } else {
        // Only an entry by code comes here; the kept purchase tax is written once more with
        // setNum, which rounds it and fixes the decimals shown.
        if (!byName && !batch) {
            l.setNum(&TradeLine::taxCode, lastPurchaseTax().type);
            l.setNum(&TradeLine::taxRate, lastPurchaseTax().rate);
        }
        rule6(s, l, Tax::Cgst);
        rule8(s, l, l.taxRate.value_or(0));
    }
    if (!batch)
        l.setNum(&TradeLine::disc2Rate, lastPurchase(c, l, 4));

    CalLineTotAmt(s, l);
    s6(c, l);
    // Keeps one free entry row at the end. It has to be the last step: append may move the list's
    // storage, after which the reference l no longer points at the row.
    if (rows.last().prdId() > 0)
        rows.append(EntryLine(int(rows.size()) + 1));
}

// --- stored lines

Line lineFrom(Ctx& c, const QSqlRecord& r)
{
    // Rebuilds a line from one stored row. Several column names differ from the fields they fill:
    // Qty1 is the free quantity, Qty3 and Qty5 are the second and third quantities, Qty4 is the
    // entered rate, ExRate and ExPUnit are the CGST pair, and Disc3 is the second discount. lineOf
    // writes by the same mapping, so change both together.
    AppState& st = c.st;
    const Settings& s = c.set;
    auto v = [&r](const char* name) { return r.value(QString::fromLatin1(name)); };
    auto n = [&v](const char* name) { return LibFun01::Val(v(name)); };
    Line l;
    const long long prd = (long long)n("PrdId");
    const int unit = int(n("UnitId"));
    l.setPlain(&TradeLine::sr, n("SrNo"));
    l.code = SqlText::text(mstValue(st, QStringLiteral("SELECT PrdCode FROM PrdMst WHERE PrdId = ?"), {prd}));
    l.name = SqlText::text(mstValue(st, QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), {prd}));
    l.setPlain(&TradeLine::unitId, unit);
    l.unit = SqlText::text(mstValue(st, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unit}));
    l.setPlain(&TradeLine::qty, n("Qty"));
    // The quantity as stored is kept beside the editable one, so a later edit of qty does not lose
    // it.
    l.setPlain(&TradeLine::savedQty, n("Qty"));
    l.setPlain(&TradeLine::freeQty, n("Qty1"));
    l.setPlain(&TradeLine::qty2, n("Qty3"));
    l.setPlain(&TradeLine::qty3, n("Qty5"));
    l.setNum(&TradeLine::actualRate, n("Rate"), s.decInRate);
    // Rate holds the actual rate and Qty4 the entered one. A row with Rate 90 and Qty4 100 loads
    // as rate 100 and actual rate 90; with Qty4 at 0 both become 90.
    l.setNum(&TradeLine::rate, n("Qty4") != 0 ? n("Qty4") : n("Rate"), s.decInRate);
    // The amount is not read from the row but worked out again from the actual rate and the
    // quantity.
    l.setNum(&TradeLine::amount, n("Rate") * n("Qty"));
    l.setNum(&TradeLine::discRate, n("Disc1Rate"));
    l.setNum(&TradeLine::discVal, n("Disc1Val"));
    l.setNum(&TradeLine::disc2Rate, n("Disc3Rate"));
    l.setNum(&TradeLine::disc2Val, n("Disc3Val"));
    // With the tax in the footer the line shows no tax at all, whatever the stored row carries.
    if (s.taxPos == 1) {
        l.setPlain(&TradeLine::taxCode, 0);
        for (const auto& [rate, value] : TradeLines::TaxFields) {
            l.setPlain(rate, 0);
            l.setPlain(value, 0);
        }
        l.setPlain(&TradeLine::addOnFree, 0);
    } else {
        // lineOf stores the code as its cell text. The first character is enough, because each
        // code in TaxTypes has a single digit.
        const int code = int(LibFun01::Val(SqlText::text(v("PrdExt5")).left(1)));
        l.setPlain(&TradeLine::taxCode, code);
        l.setText(&TradeLine::taxType, TaxTypeName(code));
        const std::pair<TradeLines::Money, const char*> stored[] = {
            {&TradeLine::taxRate, "ExRate"},    {&TradeLine::taxVal, "ExPUnit"},    {&TradeLine::sgstRate, "SGSTRate"},
            {&TradeLine::sgstVal, "SGSTVal"},   {&TradeLine::igstRate, "IGSTRate"}, {&TradeLine::igstVal, "IGSTVal"},
            {&TradeLine::cessRate, "CESSRate"}, {&TradeLine::cessVal, "CESSVal"},   {&TradeLine::addOnFree, "AddOnFG"}};
        for (const auto& [field, name] : stored)
            l.setPlain(field, n(name));
    }
    // Has to follow the discounts and taxes above, since the total is built from them.
    CalLineTotAmt(s, l);
    l.setPlain(&TradeLine::productId, double(prd));
    l.batch = SqlText::text(v("RgEntNo"));
    TradeLines::FromCell(l.mfgDate, storedDate(v("DateMfg")));
    if (!v("BestBefore").isNull())
        l.setPlain(&TradeLine::bestBefore, n("BestBefore"));
    // storedDate may give a date or plain text here, and the expiry is made from either.
    l.expiry = LineExpiry::Of(storedDate(v("RgPgNo")));
    l.setText(&TradeLine::batchControl,
              SqlText::text(mstValue(st, QStringLiteral("SELECT PrdNoCtrl FROM PrdMst WHERE PrdId = ?"), {prd})));

    Connection& yr = *st.gcnYear;
    // Without batch control there is no batch entry to point at, so the id and the available
    // quantity are set to 0.
    if (!l.isBatch()) {
        l.setPlain(&TradeLine::prdEntId, 0);
        l.setText(&TradeLine::available, QStringLiteral("0"));
        l.setNum(&TradeLine::purRate,
                 mdlRptFun::PrdCurRateNo(st, yr, st.gintNewId, st.gintOldId, c.hdr.docDate, prd, kInwardKinds,
                                         QStringLiteral("Tns"), QStringLiteral("Pur"), int(c.hdr.gdnId), st.gintLocId,
                                         unit));
    } else {
        // The batch entry is sought by batch number and expiry, with the expiry tried in up to
        // three spellings. For a stored "31/Dec/2025" the queries compare that text first, then
        // 2025-12-31, then 31/12/2025. The two later tries need an expiry that reads as a date,
        // and the first hit ends the search.
        const QString batchNo = SqlText::text(v("RgEntNo"));
        const QString expiry = SqlText::text(v("RgPgNo"));
        const QDate expiryDate = toDate(storedDate(v("RgPgNo")));
        const QString base =
            QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE NewId = ? AND PrdId = ? AND upper(trim(RgEntNo)) = ? ");
        long long prdEntId = (long long)LibFun01::Val(
            LibFun01::GetScalar(yr, base + QStringLiteral("AND upper(trim(RgPgNo)) = ?"),
                                {st.gintNewId, prd, batchNo.trimmed().toUpper(), expiry.trimmed().toUpper()}));
        if (prdEntId <= 0 && expiryDate.isValid())
            prdEntId = (long long)LibFun01::Val(LibFun01::GetScalar(
                yr, base + QStringLiteral("AND RgPgNo = ?"),
                {st.gintNewId, prd, batchNo.trimmed().toUpper(), expiryDate.toString(QStringLiteral("yyyy-MM-dd"))}));
        if (prdEntId <= 0 && expiryDate.isValid())
            prdEntId = (long long)LibFun01::Val(LibFun01::GetScalar(
                yr, base + QStringLiteral("AND RgPgNo = ?"),
                {st.gintNewId, prd, batchNo.trimmed().toUpper(), expiryDate.toString(QStringLiteral("dd/MM/yyyy"))}));
        // Turns no match into 0, which skips the balance queries below and leaves the available
        // quantity at 0.
        prdEntId = std::max(0LL, prdEntId);
        l.setPlain(&TradeLine::prdEntId, double(prdEntId));
        double bal = 0;
        if (prdEntId > 0) {
            auto part = [&](int p) {
                return mdlPhrmTmp::GetBatchBalQty(st, yr, p, st.gintNewId, st.gintOldId, prdEntId, st.gdtToDate,
                                                  int(c.hdr.gdnId), st.gintLocId, 0, QStringLiteral("Cl"));
            };
            // The balance is put together from three separate queries, the third taken away: parts
            // of 10, 5 and 3 leave 12. They are read as of gdtToDate, not the document date.
            bal = part(1) + part(2) - part(3);
        }
        l.setText(&TradeLine::available, plainNumber(bal));
        l.setNum(&TradeLine::purRate,
                 LibFun01::Val(LibFun01::GetScalar(
                     yr,
                     QStringLiteral("SELECT BasRate FROM PrdEntDet WHERE DocId IN (92, 94, 96, 99, 101, "
                                    "117, 119) AND PrdEntId = ? AND DocDate <= ?"),
                     {prdEntId, c.hdr.docDate})));
    }
    l.setPlain(&TradeLine::basRate, n("BasRate"));
    l.setNum(&TradeLine::mrp, n("MRPRate"));
    // The MRP converted from the line's unit to unit 0. UnitChosen starts from this figure when
    // the unit changes.
    l.setNum(&TradeLine::mrpPerBase, LibStk01::ConvertRate(st, st.gintNewId, prd, unit, 0, 1, n("MRPRate"), 0));
    // The same formula as CalProfit, written out with the rate and purchase rate just loaded.
    l.setNum(&TradeLine::profit,
             (l.rate.value_or(0) - LibStk01::ConvertRate(st, st.gintNewId, prd, 0, unit, 1, l.purRate.value_or(0), 0)) *
                 l.qty.value_or(0));
    // lineOf adds a blank after the number when it saves; trimming here keeps blanks from piling
    // up over repeated loads and saves.
    l.dcNo = SqlText::text(v("LnkDocNo")).trimmed();
    l.setText(&TradeLine::dcId, plainNumber(n("LnkTrnId")));
    // Held so that lineOf can write Disc2Val back as it was; no amount in this code is worked out
    // from it.
    l.setPlain(&TradeLine::savedDisc2, n("Disc2Val"));
    return l;
}

std::optional<Shown> shown(Ctx& c, Connection& cn, const QString& headerSql, const QVariantList& params,
                           const QString& lineTable)
{
    // The header query must return id, prefix, number and date in that order, since they are read
    // by position. Just the first row counts. The result is empty if no header matches, and also
    // if the header has no lines.
    QSqlQuery h = cn.exec(headerSql, params, QStringLiteral("Displaying "));
    if (!h.next())
        return std::nullopt;
    Shown s;
    s.spId = h.value(0).toLongLong();
    s.docPref = SqlText::text(h.value(1));
    // A missing number becomes an empty text, which stays distinct from a stored 0.
    s.docNo = h.value(2).isNull() ? QString() : plainNumber(LibFun01::Val(h.value(2)));
    s.docDate = toDate(h.value(3));
    QSqlQuery q = cn.exec(QStringLiteral("SELECT * FROM %1 WHERE SPId = ? ORDER BY SrNo").arg(lineTable), {s.spId},
                          QStringLiteral("Displaying "));
    // The rows are gathered first, so the line query has run to its end before lineFrom starts its
    // own lookups.
    QList<QSqlRecord> recs;
    while (q.next())
        recs << q.record();
    if (recs.isEmpty())
        return std::nullopt;
    // The lines are read as of the shown document's date.
    Ctx asShown = c;
    asShown.hdr.docDate = s.docDate;
    for (const QSqlRecord& r : recs)
        s.lines << lineFrom(asShown, r);
    return s;
}

// The column order is what shown reads by position. %1 takes the table name, and each caller adds
// its own conditions.
const QString kHeaderCols = QStringLiteral("SELECT SPId, DocPref, DocNo, DocDate FROM %1 WHERE ");

TradeRecords::Header headerOf(Ctx& c, long long spId, const QString& pref, long long docNo)
{
    // Serves both the insert and the update in SaveTempReturn. The document date and party come
    // from the current header, the remaining dates are today's, and the amount fields are set to 0
    // because the return's figures live in its lines.
    AppState& st = c.st;
    const QDate today = QDate::currentDate();
    const long long grp = TradeDoc::PartyGroup(st, c.hdr.partyId, QStringLiteral("Saving "));
    const QString e = QStringLiteral("");
    TR::Header h = TR::HeaderOf(st);
    h.spId = spId;
    h.gdnId = c.hdr.gdnId;
    h.sManId = 0;
    h.docId = KindReturn;
    h.docPref = SqlText::notNull(pref);
    h.docNo = docNo;
    h.docDate = c.hdr.docDate;
    h.grp1Id = grp;
    h.act1Id = c.hdr.partyId;
    h.grp2Id = 6;
    h.act2Id = 2;
    h.cntId = c.hdr.partyId;
    h.dueDays = e;
    h.dcNo = e;
    h.dcDate = today;
    h.poNo = e;
    h.poDate = today;
    h.dispThrough = e;
    h.dispDocNo = e;
    h.dispDocDate = today;
    h.destination = e;
    h.termsDelevary = e;
    h.billNo = e;
    h.billDate = today;
    h.discRate = 0;
    h.discVal = 0;
    h.sTaxRate = 0;
    h.sTaxVal = 0;
    h.totRate = 0;
    h.totVal = 0;
    h.addOthRate = 0;
    h.addOthVal = 0;
    h.lessOthRate = 0;
    h.lessOthVal = 0;
    h.roundUp = 0;
    h.remvTime = QStringLiteral("0");
    h.docRmk = e;
    h.file1Id = 0;
    h.vehNo = e;
    h.freightType = e;
    h.freightVal = 0;
    h.tptName = e;
    h.linkId = 0;
    h.dcgrn = 0;
    h.upStk = e;
    h.costId = c.hdr.costId;
    return h;
}

TradeRecords::Line lineOf(Ctx& c, long long detId, long long spId, const Line& l)
{
    // The mirror of lineFrom for saving. It changes neither the line nor the database; the caller
    // supplies both ids and does the insert.
    AppState& st = c.st;
    const Settings& s = c.set;
    const long long prd = l.prdId();
    const int unit = int(l.unitId.value_or(0));
    const double q = l.qty.value_or(0) + l.freeQty.value_or(0);
    // The product's first unit is the one in which basQty and basRate are stored. A line already
    // in that unit needs no conversion and keeps its own figures.
    const int first =
        int(LibFun01::Val(mstValue(st, QStringLiteral("SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?"), {prd})));
    double basQty = q;
    double basRate = l.actualRate.value_or(0);
    if (unit != first) {
        basQty = LibStk01::ReadCnvQty(st, st.gintNewId, prd, unit, first, q);
        basRate = LibStk01::ReadConvertRate(st, st.gintNewId, prd, unit, first, 1, l.actualRate.value_or(0), 0);
    }
    // Money values are rounded on their way into the record, while percentages and rates are
    // stored as the line holds them.
    auto amt = [](const TradeLine::Number& field) { return LibFun01::RoundAmount(field.value_or(0)); };
    QString rgPgNo = l.text(&TradeLine::expiry);
    const QString e = QStringLiteral("");
    TR::Line d;
    d.spDetId = detId;
    d.spId = spId;
    d.srNo = static_cast<int>(l.sr.value_or(0));
    d.prdId = prd;
    d.qty = l.qty.value_or(0);
    d.unitId = unit;
    d.rate = l.actualRate.value_or(0);
    d.basQty = LibFun01::RoundAmount(basQty);
    d.basRate = LibFun01::RoundAmount(basRate);
    d.mrpRate = l.mrp.value_or(0);
    d.retlCode = e;
    d.disc1Rate = l.discRate.value_or(0);
    d.disc1Val = amt(l.discVal);
    // Disc2Rate carries the purchase rate and Disc2Val the figure kept at loading. The second
    // discount the user sees goes to Disc3Rate and Disc3Val further down.
    d.disc2Rate = l.purRate.value_or(0);
    d.disc2Val = l.savedDisc2.value_or(0);
    if (s.taxPos == 1) {
        d.exRate = 0.0;
        d.exPUnit = 0.0;
    } else if (s.taxPos == 2) {
        d.exRate = l.taxRate.value_or(0);
        d.exPUnit = amt(l.taxVal);
    }
    d.rgEntNo = SqlText::notNull(l.batch);
    d.rgPgNo = SqlText::notNull(rgPgNo);
    d.prdExt3 = e;
    d.prdExt4 = e;
    d.prdExt5 = s.taxPos == 1 ? e : SqlText::notNull(l.text(&TradeLine::taxCode).trimmed());
    d.qty1 = l.freeQty.value_or(0);
    d.qty2 = 0.0;
    d.qty3 = l.qty2.value_or(0);
    // The entered rate has its home here, while the Rate column takes the actual rate; lineFrom
    // tells the two apart by this.
    d.qty4 = l.rate.value_or(0);
    d.spDetExt = e;
    d.pGdnId = c.hdr.gdnId;
    d.exumRate = 0.0;
    d.salRate = 0.0;
    // The added blank is taken off again by the trim in lineFrom.
    d.lnkDocNo = l.dcNo + QLatin1Char(' ');
    d.lnkTrnId = l.dcId.value_or(0);
    d.addOnFG = amt(l.addOnFree);
    d.addOth = 0.0;
    d.lessOth = 0.0;
    d.disc3Rate = l.disc2Rate.value_or(0);
    d.disc3Val = amt(l.disc2Val);
    d.qty5 = l.qty3.value_or(0);
    d.dateMfg = QDate::currentDate();
    d.bestBefore = 0.0;
    d.sgstRate = l.sgstRate.value_or(0);
    d.sgstVal = amt(l.sgstVal);
    d.igstRate = l.igstRate.value_or(0);
    d.igstVal = amt(l.igstVal);
    d.cessRate = l.cessRate.value_or(0);
    d.cessVal = amt(l.cessVal);
    return d;
}

}  // namespace

// --- columns

int EditKindOf(int col) { return col >= 0 && col < ColCount ? kEditKinds[col] : -1; }

// Returns one caption for each column, in grid order. The batch and expiry captions come from the
// application state.
QStringList GridHeaders(const AppState& st, int addOthOpt)
{
    QStringList h;
    // The loop ends one column early because kCaptions has no entry for the last column; the empty
    // caption after the loop makes up the count.
    for (int col = 0; col < ColCount - 1; ++col) {
        QString t = QString::fromLatin1(kCaptions[col].text);
        if (col == ColBatch)
            t = st.gstrCapBatch;
        else if (col == ColExpiry)
            t = st.gstrCapExpiry;
        else if (col == ColAddOnFG && addOthOpt == 1)
            t = QStringLiteral("Add other");
        // For instance "Unit" with 12 blanks becomes a caption of 16 characters.
        h << t + QString(kCaptions[col].blanks, QLatin1Char(' '));
    }
    h << QString();
    return h;
}

// Gives the column indexes to hide, sorted and without repeats. The numbers are positions in
// kColumnFields, so inserting a column there shifts what is hidden here.
QList<int> HiddenColumns(int taxPos, int addOthOpt)
{
    QList<int> cols = {32, 41, 43, 46, 34, 36, 37, 35, 39, 33, 40, 42, 44, 29, 30, 45, 47, 48, 4, 5, 10, 11};
    if (addOthOpt == 0)
        cols << 28;
    // Columns 19 to 21 are the tax type and the CGST rate and value; they show when taxPos is 2.
    if (taxPos != 2)
        cols << 19 << 20 << 21;
    // The spare columns hidden when the window is set to its defaults.
    cols << 9 << 13 << 14 << 28 << 29 << 30 << 33;
    for (int col = 35; col <= 44; ++col)
        cols << col;
    // The lists above overlap, 28 and 33 among others. unique drops equal neighbours only, so the
    // sort must come first.
    std::sort(cols.begin(), cols.end());
    cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    return cols;
}

const QList<TaxItem>& TaxTypes()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // codes have gaps: 5, 7 and 8 are not in the list.
    static const QList<TaxItem> list = {{1, QStringLiteral("VATE")}, {2, QStringLiteral("CST")},
                                        {3, QStringLiteral("LST")},  {4, QStringLiteral("RST")},
                                        {6, QStringLiteral("VATI")}, {9, QStringLiteral("S.Tax")}};
    return list;
}

QString TaxTypeName(int code)
{
    for (const TaxItem& t : TaxTypes())
        if (t.code == code)
            return t.name;
    // A code outside the list, such as 0 or 5, gives an empty name.
    return {};
}

Settings ReadSettings(AppState& st)
{
    Settings s;
    // The return made inside a bill follows the sales bill's entry options.
    const QString ext1 =
        Options::ReadFormString(*st.gcnSet, QStringLiteral("FrmSalesPhrmI"), st.gintNewId, st.gintOldId);
    // Each option is found by its position in the option string, so these numbers have to match
    // the layout the strings are saved in.
    s.taxPos = Options::OptNum(ext1, 4);
    s.taxOnWhat = Options::OptNum(ext1, 6);
    s.decInRate = Options::OptNum(ext1, 17);
    s.addOthOpt = Options::OptNum(ext1, 20);
    const QString res1 = Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 1);
    // Read as a character, not a number, because fillLine compares it with "A", "C" and "9".
    s.salRateSys = Options::OptChar(res1, 18);
    s.discPickUp = Options::OptNum(res1, 27);
    return s;
}

// --- a line

namespace {
// The return grid's columns, in order, as fields of the line.
constexpr TradeLines::Field kColumnFields[ColCount] = {
    &TradeLine::sr,         &TradeLine::code,       &TradeLine::name,       &TradeLine::batch,
    &TradeLine::mfgDate,    &TradeLine::bestBefore, &TradeLine::expiry,     &TradeLine::unit,
    &TradeLine::qty,        &TradeLine::freeQty,    &TradeLine::qty2,       &TradeLine::qty3,
    &TradeLine::rate,       &TradeLine::actualRate, &TradeLine::amount,     &TradeLine::discRate,
    &TradeLine::discVal,    &TradeLine::disc2Rate,  &TradeLine::disc2Val,   &TradeLine::taxType,
    &TradeLine::taxRate,    &TradeLine::taxVal,     &TradeLine::sgstRate,   &TradeLine::sgstVal,
    &TradeLine::igstRate,   &TradeLine::igstVal,    &TradeLine::cessRate,   &TradeLine::cessVal,
    &TradeLine::addOnFree,  &TradeLine::addOther,   &TradeLine::lessOther,  &TradeLine::totAmount,
    &TradeLine::productId,  &TradeLine::available,  &TradeLine::unitId,     &TradeLine::batchControl,
    &TradeLine::basRate,    &TradeLine::prdEntId,   &TradeLine::mrp,        &TradeLine::taxCode,
    &TradeLine::mrpPerBase, &TradeLine::profit,     &TradeLine::purRate,    &TradeLine::dcNo,
    &TradeLine::dcId,       &TradeLine::savedQty,   &TradeLine::savedDisc2, &TradeLine::unit2,
    &TradeLine::unit3,
};

// The figure a column shows; none for a text, date or id column.
TradeLine::Number TradeLine::*numberAt(int col) { return kColumnFields[col].as<TradeLine::Number>(); }
}  // namespace

// Neither cell nor setCell checks the index; a caller needs a column from 0 up to ColCount - 1.
// fieldOf is the one that accepts any number.
QVariant Line::cell(int col) const { return kColumnFields[col].get(*this); }
void Line::setCell(int col, const QVariant& v) { kColumnFields[col].set(*this, v); }

// An index outside the grid gives an empty field instead of reading past the table.
Line::Field Line::fieldOf(int col) { return col < 0 || col >= ColCount ? Field() : kColumnFields[col]; }

// Number columns are read straight from their member; the others go through a variant. A blank
// figure counts as 0.
double Line::num(int col) const
{
    if (const auto number = numberAt(col))
        return (this->*number).value_or(0);
    return num(cell(col));
}

double Line::num(const QVariant& v) const
{
    // A date has no numeric value here and counts as 0, just as a blank cell does.
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QDate)
        return 0;
    // Text is parsed by Val rather than by the variant's own conversion, the same parser that
    // typed cells go through.
    if (v.typeId() == QMetaType::QString)
        return LibFun01::Val(v.toString());
    return v.toDouble();
}

// Searches the column table from the start. -1 means that no column shows the field, and the
// overloads taking a field rely on that answer.
int Line::colOf(Field field)
{
    for (int col = 0; col < ColCount; ++col)
        if (kColumnFields[col] == field)
            return col;
    return -1;
}

QString Line::text(Field field) const
{
    const int col = colOf(field);
    // A field without a column has no remembered number of decimals, so it is shown in the plain
    // form.
    return col < 0 ? text(field.get(*this), -1) : CellText(col);
}

QString Line::CellText(int col) const
{
    if (col < 0)
        return QString();
    if (const auto number = numberAt(col)) {
        const TradeLine::Number& v = this->*number;
        // A figure that was not set shows blank, while a figure of 0 shows as a number.
        if (!v)
            return QString();
        // dec holds how each column was last written: -1 for the plain form, otherwise the count
        // of decimals to show.
        return dec[col] < 0 ? plainNumber(*v) : LibFun01::FormatAmount(*v, dec[col]);
    }
    return text(cell(col), dec[col]);
}

QString Line::text(const QVariant& v, int decimals)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(kDateFormat);
    return decimals < 0 ? plainNumber(v.toDouble()) : LibFun01::FormatAmount(v.toDouble(), decimals);
}

// Rounds the value and remembers the decimals, so the cell shows exactly what is stored. A
// decimals argument of 0 or less means 2, which also covers a rate setting of 0.
void Line::setNum(int col, double v, int decimals)
{
    if (col < 0)
        return;
    const int d = decimals <= 0 ? 2 : decimals;
    if (const auto number = numberAt(col))
        this->*number = LibFun01::RoundAmount(v, d);
    else
        setCell(col, LibFun01::RoundAmount(v, d));
    dec[col] = qint8(d);
}

void Line::setText(int col, const QString& t)
{
    setCell(col, t);
    if (col >= 0 && numberAt(col)) {
        // For a number column the decimals in the text are counted, so that it is shown again as
        // given: "12.50" has its point at 2 and length 5, which gives 2, while "12" gives -1, the
        // plain form.
        const qsizetype point = t.trimmed().indexOf(u'.');
        dec[col] = qint8(point < 0 ? -1 : t.trimmed().size() - point - 1);
    }
}

// Stores the value unrounded and marks the column as plain. This suits typed figures and ids,
// which should not gain decimals.
void Line::setPlain(int col, double v)
{
    if (col < 0)
        return;
    if (const auto number = numberAt(col))
        this->*number = v;
    else
        setCell(col, v);
    dec[col] = -1;
}

// Picks the column by field, so callers need no column numbers. A field that no column shows is
// rounded by the same rule, but there are no decimals to remember.
void Line::setNum(Field field, double v, int decimals)
{
    if (const int col = colOf(field); col >= 0)
        setNum(col, v, decimals);
    else
        field.set(*this, LibFun01::RoundAmount(v, decimals <= 0 ? 2 : decimals));
}

void Line::setPlain(Field field, double v)
{
    if (const int col = colOf(field); col >= 0)
        setPlain(col, v);
    else
        field.set(*this, v);
}

Line EntryLine(int sr)
{
    Line l;
    l.setPlain(&TradeLine::sr, sr);
    return l;
}

// --- arithmetic

double CalTotAmt(double rate, double qty, double disc, double tax, int taxId, int taxPos, int mrpRate, double addOnFG,
                 double, double)
{
    // Tax joins the total only with taxPos 2, and not for type 6 when mrpRate is 1. Rate 100,
    // quantity 10, discount 50 and tax 114 give 1064 with taxPos 2 and 950 with taxPos 1. The two
    // unnamed arguments have no part in the sum.
    double x = rate * qty - disc;
    if (taxPos == 2 && !(mrpRate == 1 && taxId == 6))
        x += tax;
    return x + addOnFG;
}

// Adds up both discounts and all four taxes for CalTotAmt, passing taxOnWhat as its mrpRate. Call
// it last after any change, since it reads those fields as they stand.
void CalLineTotAmt(const Settings& s, Line& l)
{
    l.setNum(&TradeLine::totAmount,
             CalTotAmt(l.actualRate.value_or(0), l.qty.value_or(0), l.discVal.value_or(0) + l.disc2Val.value_or(0),
                       l.taxVal.value_or(0) + l.sgstVal.value_or(0) + l.igstVal.value_or(0) + l.cessVal.value_or(0),
                       l.taxId(), s.taxPos, s.taxOnWhat, l.addOnFree.value_or(0), l.addOther.value_or(0),
                       l.lessOther.value_or(0)));
}

// Blank totals count as 0, so the empty entry row can stay in the list.
double CalNet(const QList<Line>& lines)
{
    double sum = 0;
    for (const Line& l : lines)
        sum += l.totAmount.value_or(0);
    return sum;
}

bool ValidateAmountCell(const Settings& s, Line& l, int col, const QString& typed)
{
    // Returns false before anything is stored, so a refused entry leaves the line as it was.
    // Otherwise the typed value is kept and the figures that hang on it are worked out again.
    const double v = LibFun01::Val(typed);
    const bool isVal =
        col == ColCgstVal || col == ColSgstVal || col == ColIgstVal || col == ColCessVal || col == ColAddOnFG;
    // Tax values and the add-on for free goods may not be negative; rates and discounts are not
    // tested here.
    if (isVal && v < 0)
        return false;
    // Stored ahead of the switch because the rules read the new value from the line itself.
    l.setPlain(col, v);
    const double cgst = l.taxRate.value_or(0);
    switch (col) {
    case ColDisc1Rate:
        // The order matters: the second discount is taken on what the first leaves, and the tax on
        // what both leave.
        rule1(l);
        rule3(l);
        rule6(s, l, Tax::Cgst);
        rule8(s, l, cgst);
        break;
    case ColDisc1Val:
        rule2(l, QStringLiteral("Validating "));
        rule6(s, l, Tax::Cgst);
        rule8(s, l, cgst);
        break;
    case ColDisc2Rate:
        rule3(l);
        rule6(s, l, Tax::Cgst);
        rule8(s, l, cgst);
        break;
    case ColDisc2Val:
        rule6(s, l, Tax::Cgst);
        rule8(s, l, cgst);
        break;
    case ColCgstRate:
    case ColSgstRate:
    case ColIgstRate:
    case ColCessRate: {
        // Rate and value columns alternate in the order of the Tax values. The IGST rate lies four
        // columns after the CGST rate, so 4 / 2 = 2 picks the third tax. Moving these columns
        // would break the step.
        const Tax t = Tax((col - ColCgstRate) / 2);
        if (t == Tax::Cgst && s.taxPos != 1 && l.taxId() == 6)
            zeroDisc1(l);
        // The actual rate comes first, since the tax value and the amount below are both built on
        // it.
        rule4(s, l, v);
        if (!footerTax(s)) {
            rule6(s, l, t);
            rule8(s, l, v);
        }
        rule9(l);
        break;
    }
    case ColCgstVal:
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal: {
        // The same step as for the rate columns, counted from the first value column.
        const Tax t = Tax((col - ColCgstVal) / 2);
        // Here the typed value is the known side: the actual rate is found from it, and then the
        // percentage from that actual rate.
        rule5(s, l, v);
        if (!footerTax(s))
            rule7(s, l, t);
        rule9(l);
        break;
    }
    // The add-on for free goods ends here: it needs no rule, just the new total below.
    default: break;
    }
    CalLineTotAmt(s, l);
    return true;
}

void TaxTypeChosen(const Settings& s, Line& l, int code)
{
    // Code 0 takes the type off the line and returns at once; rate, tax and total are not worked
    // out again.
    if (code == 0) {
        l.clear(&TradeLine::taxCode);
        l.clear(&TradeLine::taxType);
        return;
    }
    l.setText(&TradeLine::taxType, TaxTypeName(code));
    l.setPlain(&TradeLine::taxCode, code);
    if (code == 6)
        zeroDisc1(l);
    // The chosen code is passed on directly. The actual rate has to be ready before the tax value,
    // the amount and the total, which follow in that order.
    if (s.taxOnWhat == 2)
        l.setNum(&TradeLine::actualRate,
                 mdlPhrmTmp::CalRateExTax(l.rate.value_or(0), l.qty.value_or(0), l.taxRate.value_or(0), 0, code));
    else
        l.setNum(&TradeLine::actualRate, l.rate.value_or(0));
    rule6(s, l, Tax::Cgst);
    rule9(l);
    CalLineTotAmt(s, l);
}

double CalProfit(AppState& st, long long prdId, double purRate, double rate, double qty, int unitId)
{
    // The purchase rate is per unit 0 and is first converted to the line's unit. With a rate of
    // 12, a converted cost of 10 and quantity 5 the profit is 10; a cost above the rate gives a
    // negative figure.
    return (rate - LibStk01::ConvertRate(st, st.gintNewId, prdId, 0, unitId, 1, purRate, 0)) * qty;
}

bool ValidateQtyCell(Ctx& c, QList<Line>& rows, int row, int col, const QString& typed)
{
    // False means refused, with the line unchanged. True means the typed value is stored and the
    // line's dependent figures, profit included, are up to date; a column without a case is
    // accepted as it is.
    const Settings& s = c.set;
    Line& l = rows[row];
    const double v = LibFun01::Val(typed);
    const QString label = QStringLiteral("Validating ");
    switch (col) {
    case ColQty:
        // 0 is accepted at this point; ValidateReturn later refuses a line whose charged and free
        // quantities are both 0.
        if (v < 0)
            return false;
        l.setPlain(&TradeLine::qty, v);
        quantitySteps(c, l);
        s7(c, l);
        return true;
    case ColFreeQty:
        // The sign is tested first, so a negative entry runs no stock query and shows no stock
        // message.
        if (v < 0 || !validFreeQty(c, rows, row, v))
            return false;
        l.setNum(&TradeLine::freeQty, v);
        quantitySteps(c, l);
        // The steps above ran with the rounded figure. The typed one is put back so that the cell
        // shows it as entered and the unit conversions use it.
        l.setPlain(&TradeLine::freeQty, v);
        s7(c, l);
        return true;
    case ColRate:
        if (v <= 0)
            return false;
        l.setPlain(&TradeLine::rate, v);
        // For tax type 6 a new rate clears the first discount; for others the discount value
        // follows the new rate at the same percentage.
        if (s.taxPos != 1 && l.taxId() == 6)
            s1(s, l);
        else
            rule1(l);
        if (s.taxOnWhat == 2)
            l.setNum(&TradeLine::actualRate, actualRateFrom(s, l, l.taxRate.value_or(0), 0), s.decInRate);
        else
            l.setNum(&TradeLine::actualRate, v);
        // The tax reads quantity and actual rate, not the amount field, so s2 may come after it.
        s4(s, l);
        s2(l);
        CalLineTotAmt(s, l);
        s6(c, l);
        return true;
    case ColAmount: {
        if (v <= 0)
            return false;
        l.setPlain(&TradeLine::amount, v);
        // A typed amount fixes the actual rate: 500 for 8 gives 62.5. With quantity 0 the fault is
        // shown, the actual rate keeps its value and the remaining steps still run.
        const double qty = l.qty.value_or(0);
        if (qty == 0)
            divisionFault(label);
        else
            l.setNum(&TradeLine::actualRate, v / qty);
        s1(s, l);
        s3(l);
        if (s.taxPos == 1) {
            l.setPlain(&TradeLine::taxRate, 0);
            l.setPlain(&TradeLine::taxVal, 0);
            l.setNum(&TradeLine::rate, l.actualRate.value_or(0));
        } else {
            s4(s, l);
            // For this type the entered rate includes the tax: amount 1000, tax 120 and quantity
            // 10 give 112, against an actual rate of 100. The tax must be worked out first, which
            // s4 has just done. Otherwise the two rates are equal.
            if (l.taxId() == 6 && s.taxOnWhat == 2) {
                if (qty == 0)
                    divisionFault(label);
                else
                    l.setNum(&TradeLine::rate, (v + l.taxVal.value_or(0)) / qty);
            } else {
                l.setNum(&TradeLine::rate, l.actualRate.value_or(0));
            }
        }
        CalLineTotAmt(s, l);
        s6(c, l);
        return true;
    }
    default: return true;
    }
}

bool ValidateGridCell(Ctx& c, QList<Line>& rows, int row, int col, const QString& typed)
{
    // The entry point for typed cells: each column goes to the function that knows its rules, and
    // the answer says whether the entry is accepted.
    switch (col) {
    case ColCode: return ValidProductCode(c, rows, row, typed);
    case ColQty:
    case ColFreeQty:
    case ColRate:
    case ColAmount: return ValidateQtyCell(c, rows, row, col, typed);
    default:
        // The tax type lies inside this range but is left out, because it is picked as a code and
        // handled by TaxTypeChosen.
        if (col >= ColDisc1Rate && col <= ColAddOnFG && col != ColTaxType)
            return ValidateAmountCell(c.set, rows[row], col, typed);
        // Accepted, but not written to the line here.
        return true;
    }
}

QList<Unit> UnitsOf(AppState& st, long long prdId)
{
    QList<Unit> list;
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("SELECT PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst WHERE PrdId = ?"),
                        {prdId}, QStringLiteral("Populating "));
    if (!q.next())
        return list;
    // Up to three units in the order of the master's columns; a slot holding 0 is unused. An
    // unknown product gives an empty list.
    for (int i = 0; i < 3; ++i) {
        const int id = int(LibFun01::Val(q.value(i)));
        if (id == 0)
            continue;
        list << Unit{
            id, SqlText::text(mstValue(st, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {id}))};
    }
    return list;
}

bool UnitChosen(Ctx& c, Line& l, const QList<Unit>& list, const QString& typed)
{
    const Settings& s = c.set;
    AppState& st = c.st;
    // An empty entry takes the unit away and leaves quantity, rates and amounts as they are.
    if (typed.isEmpty()) {
        l.clear(&TradeLine::unitId);
        l.clear(&TradeLine::unit);
        return true;
    }
    const Unit* found = nullptr;
    // Names are compared without outer blanks or letter case, and the first match wins. If none
    // fits, the line is left untouched.
    for (const Unit& u : list)
        if (u.name.trimmed().toUpper() == typed.trimmed().toUpper()) {
            found = &u;
            break;
        }
    if (!found) {
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("The following Unit not found in master.\r\n") + typed, Msg::Icon::Information});
        return false;
    }
    const long long prd = l.prdId();
    l.unit = found->name;
    l.setPlain(&TradeLine::unitId, found->id);
    // Choosing a unit replaces the typed quantity with the whole available quantity, converted
    // from unit 0, and clears the free quantity.
    l.setPlain(&TradeLine::qty, LibStk01::GetCnvQty(st, st.gintNewId, prd, 0, found->id, l.available.value_or(0)));
    l.setPlain(&TradeLine::freeQty, 0);
    // Rate and MRP are converted from figures per unit 0 that this function does not alter, so
    // switching units back and forth does not add up rounding errors.
    l.setNum(&TradeLine::rate, LibStk01::ConvertRate(st, st.gintNewId, prd, 0, found->id, 1, l.basRate.value_or(0), 0));
    l.setNum(&TradeLine::mrp,
             LibStk01::ConvertRate(st, st.gintNewId, prd, 0, found->id, 1, l.mrpPerBase.value_or(0), 0));
    l.setNum(&TradeLine::amount, l.qty.value_or(0) * l.rate.value_or(0));
    s3(l);
    // Three cases: tax in the footer, so no line tax; tax on the rate, where the actual rate is
    // found before the tax value; and tax on the MRP, where the actual rate equals the rate and
    // the line carries tax unless taxPos is 1.
    if (footerTax(s)) {
        l.setNum(&TradeLine::actualRate, l.rate.value_or(0));
        l.setNum(&TradeLine::taxRate, 0);
        l.setNum(&TradeLine::taxVal, 0);
    } else if (s.taxOnWhat == 2) {
        rule4(s, l, l.taxRate.value_or(0));
        rule6(s, l, Tax::Cgst);
    } else {
        l.setNum(&TradeLine::actualRate, l.rate.value_or(0));
        if (s.taxPos == 1) {
            l.setPlain(&TradeLine::taxRate, 0);
            l.setPlain(&TradeLine::taxVal, 0);
        } else {
            rule6(s, l, Tax::Cgst);
        }
    }
    CalLineTotAmt(s, l);
    return true;
}

// --- product entry

bool ValidProductCode(Ctx& c, QList<Line>& rows, int row, const QString& typed)
{
    AppState& st = c.st;
    Line& l = rows[row];
    if (typed.isEmpty()) {
        l.clear(&TradeLine::code);
        l.clear(&TradeLine::name);
        // Emptying the code removes the row, except the last one, which stays as the entry row.
        // After the removal l no longer refers to this line, so the function returns without using
        // it.
        if (row != rows.size() - 1)
            DeleteGridRow(rows, row);
        return true;
    }
    // The code is matched within the current NewId, ignoring outer blanks and letter case. An id
    // below 1 counts as not found, and the line stays as it was.
    const long long prd = (long long)LibFun01::Val(
        mstValue(st, QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdCode)) = ?"),
                 {st.gintNewId, typed.trimmed().toUpper()}));
    if (prd < 1) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("There is no product with this code!"),
                   Msg::Icon::Information});
        return false;
    }
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT PrdName, PrdUnit1Id, PrdNoCtrl FROM PrdMst WHERE PrdId = ?"),
                                  {prd}, QStringLiteral("(Product code) "));
    q.next();
    // Product, unit and batch control go in before fillLine, which reads all three to choose its
    // lookups.
    l.setPlain(&TradeLine::productId, double(prd));
    l.name = SqlText::text(q.value(0));
    const int unit = int(LibFun01::Val(q.value(1)));
    l.setPlain(&TradeLine::unitId, unit);
    l.unit = SqlText::text(mstValue(st, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unit}));
    l.setText(&TradeLine::batchControl, SqlText::text(q.value(2)));
    fillLine(c, rows, row, false);
    return true;
}

void ProductChosen(Ctx& c, QList<Line>& rows, int row, long long prdId, const QString& name, const QString& code,
                   int unitId)
{
    // The counterpart of ValidProductCode for a product picked from a list: the name, code and
    // unit arrive as arguments, and the serial is set from the row position.
    AppState& st = c.st;
    Line& l = rows[row];
    l.setPlain(&TradeLine::sr, row + 1);
    l.name = name;
    l.setPlain(&TradeLine::productId, double(prdId));
    l.code = code;
    l.setPlain(&TradeLine::unitId, unitId);
    l.unit = SqlText::text(mstValue(st, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}));
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("SELECT PrdUnit1Id2, PrdUnit1Id3, PrdNoCtrl FROM PrdMst WHERE PrdId = ?"),
                        {prdId}, QStringLiteral("Show Product "));
    if (q.next()) {
        // The second and third units are what s7 converts the total quantity into.
        TradeLines::FromCell(l.unit2, q.value(0));
        TradeLines::FromCell(l.unit3, q.value(1));
        l.setText(&TradeLine::batchControl, SqlText::text(q.value(2)));
    }
    fillLine(c, rows, row, true);
}

void DeleteGridRow(QList<Line>& rows, int row)
{
    // A row outside the list is ignored.
    if (row < 0 || row >= rows.size())
        return;
    // Whole lines move up, each with what no column shows; the serials stay
    // where they are.
    for (int i = int(rows.size()) - 1; i > row; --i) {
        // Walks upward from the end, so each row takes the serial of the one above before that one
        // changes. With serials 1, 2, 3 and the first row deleted, the rows left end up as 1 and
        // 2. The decimals shown for the serial move with it.
        rows[i].sr = rows[i - 1].sr;
        rows[i].dec[ColSr] = rows[i - 1].dec[ColSr];
    }
    rows.removeAt(row);
}

// --- stored returns

std::optional<Shown> ReadPending(Ctx& c, long long spIdTemp)
{
    return shown(c, *c.st.gcnDatWk,
                 kHeaderCols.arg(QStringLiteral("SPT")) +
                     QStringLiteral("NewId = ? AND OldId = ? AND DocId = ? AND SPId = ?"),
                 {c.st.gintNewId, c.st.gintOldId, KindReturn, spIdTemp}, QStringLiteral("SPDetT"));
}

std::optional<Shown> ReadPendingByNo(Ctx& c, const QString& prefix, long long docNo)
{
    // Several pending returns may carry the same prefix and number; the one with the lowest id is
    // shown. A null prefix matches an empty one.
    return shown(c, *c.st.gcnDatWk,
                 kHeaderCols.arg(QStringLiteral("SPT")) +
                     QStringLiteral("NewId = ? AND OldId = ? AND DocId = ? AND upper(trim(coalesce(DocPref, ''))) = ? "
                                    "AND DocNo = ? ORDER BY SPId"),
                 {c.st.gintNewId, c.st.gintOldId, KindReturn, prefix.trimmed().toUpper(), docNo},
                 QStringLiteral("SPDetT"));
}

std::optional<Shown> ReadSaved(Ctx& c, long long linkId)
{
    // Besides the id, the company keys and the return kind must match, so the id of another kind
    // of document gives nothing.
    return shown(c, *c.st.gcnYear,
                 kHeaderCols.arg(QStringLiteral("SP")) +
                     QStringLiteral("NewId = ? AND OldId = ? AND DocId = ? AND SPId = ?"),
                 {c.st.gintNewId, c.st.gintOldId, KindReturn, linkId}, QStringLiteral("SPDet"));
}

std::optional<Shown> ReadDocument(Ctx& c, long long spId)
{
    // Looks by id alone, so a document of any kind can be read.
    return shown(c, *c.st.gcnYear, kHeaderCols.arg(QStringLiteral("SP")) + QStringLiteral("SPId = ?"), {spId},
                 QStringLiteral("SPDet"));
}

// The last entry of the kind in the index SPT (NewId, OldId, DocId, DocDate,
// SPId): one row read, however many returns are pending.
QString LatestPendingPrefixText(AppState& st, QVariantList& params)
{
    // The values must stand in the order of the question marks in the text below. Filling them
    // here keeps the two together for whoever runs the query.
    params = {st.gintNewId, st.gintOldId, KindReturn};
    return QStringLiteral("SELECT DocPref FROM SPT WHERE NewId = ? AND OldId = ? AND DocId = ? "
                          "ORDER BY DocDate DESC, SPId DESC LIMIT 1");
}

QString LatestPendingPrefix(AppState& st)
{
    QVariantList params;
    const QString sql = LatestPendingPrefixText(st, params);
    return SqlText::text(LibFun01::GetScalar(*st.gcnDatWk, sql, params));
}

long long NextPendingNo(AppState& st, const QString& prefix)
{
    // The number is sought within one prefix and the return kind.
    return DocNo::NextDocNo(*st.gcnDatWk, {DocNo::DocTable::SPT, st.gintNewId, st.gintOldId, prefix, KindReturn});
}

int ValidateReturn(const QList<Line>& lines)
{
    // Returns the index of the first line that fails, after telling the user why, or -1 when the
    // lines pass. Lines without a product are skipped. A line with free goods alone passes with a
    // total of 0, because the total is checked when the charged quantity is above 0.
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.prdId() <= 0)
            continue;
        if (l.qty.value_or(0) == 0 && l.freeQty.value_or(0) == 0) {
            Msg::show({QStringLiteral("Validation Message"), QStringLiteral("Qty and Free Qty can not be zero."),
                       Msg::Icon::Information});
            return i;
        }
        if (l.qty.value_or(0) > 0 && l.totAmount.value_or(0) <= 0) {
            Msg::show({QStringLiteral("Validation Message"), QStringLiteral("Total Amount can not be zero."),
                       Msg::Icon::Information});
            return i;
        }
    }
    return -1;
}

SaveResult SaveTempReturn(Ctx& c, const SaveInput& in)
{
    // Stores a return as a new pending document or over an existing one. The outcome is told by
    // the status: Saved, Vanished if the document to overwrite is gone, or Busy if the clashes did
    // not end. Other database errors are thrown.
    Connection& wk = *c.st.gcnDatWk;
    SaveResult r;
    // Another station may take the same id between our read and our write:
    // the key refuses the second row and the save runs again on fresh ids.
    constexpr int kClashRetries = 4;
    int collisions = 0;
    const std::optional<DbError> failed = SavePolicy::Try(
        [&] {
            // The block may run more than once, so each attempt starts from an empty result and
            // its own transaction.
            r = {};
            Transaction t(wk);
            long long spId = 0;
            long long docNo = in.docNo;
            // A new return takes a fresh id and a free number, which may differ from the one asked
            // for; the caller should show r.docNo. An existing one keeps its stored prefix and
            // number, whatever the input says.
            if (in.saveAsNew) {
                spId = wk.nextKey(QStringLiteral("SPT"), QStringLiteral("SPId"), QStringLiteral("Saving "));
                docNo = DocNo::FreeDocNo(
                    wk, {DocNo::DocTable::SPT, c.st.gintNewId, c.st.gintOldId, in.docPref, KindReturn}, in.docNo);
                TR::Insert(wk, QStringLiteral("SPT"), headerOf(c, spId, in.docPref, docNo), QStringLiteral("Saving "));
            } else {
                QSqlQuery q = wk.exec(QStringLiteral("SELECT DocPref, DocNo FROM SPT WHERE SPId = ?"), {in.spIdTemp},
                                      QStringLiteral("Saving "));
                if (!q.next()) {
                    t.rollback();
                    r.status = SaveResult::Vanished;
                    return;
                }
                spId = in.spIdTemp;
                const QString pref = SqlText::text(q.value(0));
                docNo = (long long)LibFun01::Val(q.value(1));
                TR::Update(wk, QStringLiteral("SPT"), headerOf(c, spId, pref, docNo), QStringLiteral("Saving "));
                // The lines are not compared with the old ones: all are removed and written again
                // under new ids, in the same transaction as the header.
                wk.execute(QStringLiteral("DELETE FROM SPDetT WHERE SPId = ?"), {spId}, QStringLiteral("Saving "));
            }
            double total = 0;
            // Each line handed in is written, with or without a product, so the caller has to
            // leave out the empty entry row.
            for (const Line& l : in.lines) {
                const long long detId =
                    wk.nextKey(QStringLiteral("SPDetT"), QStringLiteral("SPDetId"), QStringLiteral("Saving "));
                TR::Insert(wk, QStringLiteral("SPDetT"), lineOf(c, detId, spId, l), QStringLiteral("Saving "));
                total += l.totAmount.value_or(0);
            }
            t.commit();
            // Set after the commit, so an attempt that fails on the way does not report a save.
            r.status = SaveResult::Saved;
            r.spId = spId;
            r.docNo = docNo;
            r.total = total;
        },
        kClashRetries, [&](const DbError&) { ++collisions; });
    r.collisions = collisions;
    if (!failed)
        return r;
    // Reached when the tries are used up or the error is of another sort; concurrency errors
    // become a status the caller can act on.
    if (failed->isConcurrency()) {
        r.status = SaveResult::Busy;
        return r;
    }
    throw *failed;
}

long long PopTempSpSpDet(AppState& st, long long linkId)
{
    // Copies a saved return from the year's tables into the pending ones, so that it can be edited
    // there. Returns the id of the copy, or 0 if the saved header is not found.
    Connection& yr = *st.gcnYear;
    Connection& wk = *st.gcnDatWk;
    const QString step = QStringLiteral("PopTempSpSpdet");
    std::optional<TR::Header> head = TR::ReadHeader(yr, QStringLiteral("SP"), linkId, step);
    if (!head)
        return 0;
    // The pending copy takes neither the return's number nor what only a bill holds.
    for (TR::Col<QString>* text : {&head->docPref, &head->sTaxType, &head->issTime, &head->trptMode, &head->vehNo1})
        text->reset();
    head->docNo.reset();
    head->distKm.reset();
    // The copy belongs to the current session: company keys, station, location and user are taken
    // from the application state, not from the saved header.
    head->newId = st.gintNewId;
    head->oldId = st.gintOldId;
    head->sttsId = SqlText::notNull(st.gstrSttsId);
    head->locId = st.gintLocId;
    head->userId = st.gintUserId;
    QList<TR::Line> lines = TR::ReadLines(yr, QStringLiteral("SPDet"), linkId, step);
    // Nor the lines' GST and the columns the return grid does not write.
    for (TR::Line& l : lines) {
        for (TR::Col<double>* v :
             {&l.sgstRate, &l.sgstVal, &l.igstRate, &l.igstVal, &l.cessRate, &l.cessVal, &l.exVal, &l.landRate})
            v->reset();
        l.dcDateNew.reset();
    }
    long long spId = 0;
    const std::optional<DbError> failed = SavePolicy::Try(
        [&] {
            Transaction t(wk);
            spId = wk.nextKey(QStringLiteral("SPT"), QStringLiteral("SPId"));
            // Written anew on each attempt, because a clash means that the key taken before can no
            // longer be used.
            head->spId = spId;
            TR::Insert(wk, QStringLiteral("SPT"), *head, step);
            // Works on a copy of each line, so the list stays as it was read if the block has to
            // run again.
            for (TR::Line l : lines) {
                l.spDetId = wk.nextKey(QStringLiteral("SPDetT"), QStringLiteral("SPDetId"));
                l.spId = spId;
                TR::Insert(wk, QStringLiteral("SPDetT"), l, step);
            }
            t.commit();
        },
        4);
    // Unlike SaveTempReturn there is no Busy answer: a clash that outlasts the tries is thrown as
    // well.
    if (failed)
        throw *failed;
    return spId;
}

QList<Listed> PartyReturns(AppState& st, long long actId, const QString& step)
{
    // Lists one party's documents of KindWholesale, oldest id first. The party is matched by
    // CNTId, which headerOf sets equal to the party id.
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT SPId, DocPref, DocNo, DocDate FROM SP WHERE DocId = ? AND NewId = ? AND "
                       "OldId = ? AND CNTId = ? ORDER BY SPId"),
        {KindWholesale, st.gintNewId, st.gintOldId, actId}, step);
    // Every row is the one party's: its name is read once.
    const QString party = MasterLookups::AccountName(st, actId, step);
    QList<Listed> out;
    // Prefix and number are joined without a separator: "R" and 12 show as "R12".
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)) + QString::number(q.value(2).toLongLong()),
                    party, toDate(q.value(3))});
    return out;
}

}  // namespace ReturnDoc
