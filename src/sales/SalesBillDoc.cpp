/*
 * Turns a standard sales bill between its window form, its totals and its stored rows. The line
 * rules keep quantity, rate, amount, discount, tax and total in step, and CalNet adds the line
 * totals up with the footer boxes. Save runs Check and then hands the bill to Writer, whose
 * overrides supply the header, the line rows, the stock rows and the voucher to the shared bill
 * writer. Load and ReadChallan go the other way, building a Bill from a stored bill or a challan.
 * The variant and the tax position run through nearly all of it: they decide whose godown counts
 * and whether tax sits in the lines or in the footer, so both must be the same from editing
 * through to saving.
 */
#include "sales/SalesBillDoc.h"

#include "accounts/DocVoucher.h"
#include "core/DbError.h"
#include "core/DocNo.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Options.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/mdlRptFun.h"
#include "trade/DocRows.h"
#include "sales/SalesBillWriter.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSqlQuery>

namespace TR = TradeRecords;

namespace SalesBillDoc {
namespace {

const QString kStep = QStringLiteral("Saving");
const QString kLoadStep = QStringLiteral("Sales bill");
const QString kDeleteStep = QStringLiteral("Deleting");
// The header's first group tells a cash bill from a credit bill: header() writes this id for a
// cash bill, and Load and ReadChallan read it back to set the cash flag.
constexpr long long kCashGroup = 2;
constexpr long long kCashAccount = 1;

double num(const QVariant& v) { return LibFun01::Val(v); }
// Amounts are rounded to two places at each step, not just at the end, so the order of the steps
// in the line rules affects the last digit.
double money(double v) { return LibFun01::RoundAmount(v, 2); }
bool oneGodown(Variant v) { return v == Variant::OneGodown; }

// The footer tax counts in the net: always in the godown-per-line window.
bool footerTaxInNet(Variant v, int taxPos) { return !oneGodown(v) || taxPos == TaxInFooter; }

using SalesBillHeads::InfoBox;
using SalesBillHeads::Refuse;

using Input = SalesBillHeads::SaveInput<Bill>;

// Holds what differs for this kind of bill. State passes from beforeLines to writeLine through
// m_beyond and m_line, so beforeLines has to run first and one Writer serves one save.
class Writer : public SalesBillHeads::BillWriter<Bill> {
public:
    Writer(AppState& st, const Input& in, Result& r) : BillWriter(st, in, r, kStep, Kind, BillOfChallan, LinkModule) {}

private:
    void beforeLines() override
    {
        if (!h.newDoc) {
            // An edited bill is written afresh rather than row by row: the old rows go first, or
            // the lines added later would stand beside them.
            yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
            yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {h.links.sf1Id}, kStep);
        }
        // Without a challan m_beyond stays empty, which writeLine takes as the sign to move the
        // full quantity of the line.
        if (h.dontUpdateStock || h.dcSpId <= 0)
            return;
        // What goes beyond the challan, read under the write lock.
        readBaseUnits(h.lines, kStep);
        // One entry for each line, in the order of h.lines, with the quantity in base units and
        // the free goods included. writeLine finds its share by position, so leaving a line out
        // here would shift the shares of those after it.
        QList<ChallanCover::Sold> sold;
        for (const TradeLine& l : h.lines)
            sold.append({l.prdId(), 0, gdnOf(l), inBase(l).qty});
        m_beyond = ChallanCover::Of(yr, {h.dcSpId}, KindChallan, sold, kStep);
        // These quantities come by product and godown, not by bill line, so they are posted here
        // in the product's base unit instead of in writeLine.
        for (const ChallanCover::Beyond::Back& b : m_beyond.back)
            addBackRows(b.prdId, 0, b.gdnId, b.qty, m_baseUnit.value(b.prdId), {});
    }

    // The one place that decides which godown a line moves from; the challan comparison and the
    // stored row both use it and so cannot disagree. A line without a godown gives 0.
    long long gdnOf(const TradeLine& l) const { return oneGodown(h.variant) ? h.gdnId : l.gdnId.value_or(0); }
    double freeOf(const TradeLine& l) const { return oneGodown(h.variant) ? l.freeQty.value_or(0) : 0.0; }
    // The quantity converted is billed plus free, since both leave the godown: 10 sold with 1 free
    // converts 11.
    DocRows::Base inBase(const TradeLine& l)
    {
        return DocRows::InBaseUnit(st, l.prdId(), static_cast<int>(l.unitId.value_or(0)), m_baseUnit.value(l.prdId()),
                                   l.qty.value_or(0) + freeOf(l), l.rate.value_or(0), 0);
    }

    bool header() override
    {
        TR::Header row = headerRow(h.cash ? kCashGroup : partyGroup(h.partyId, kStep), true, false);
        row.sManId = 0;
        // In the godown-per-line window the header carries no godown; each detail row holds its
        // own.
        row.gdnId = oneGodown(h.variant) ? h.gdnId : 0;
        row.sTaxType = oneGodown(h.variant) ? QString::number(h.sTaxType) : QString();
        return writeHeader(row, h.newDoc, r.docNo);
    }

    void writeLine(const TradeLine& l) override
    {
        const bool one = oneGodown(h.variant);
        // True also while the tax position is not set; TotalLine has then put the tax value at 0
        // when it totalled the line.
        const bool lineTax = one && h.taxPos != TaxInFooter;
        const long long prdId = l.prdId();
        const int unitId = static_cast<int>(l.unitId.value_or(0));
        const double qty = l.qty.value_or(0);
        const double free = freeOf(l);
        const long long gdnId = gdnOf(l);
        const DocRows::Base base = inBase(l);
        // The free quantity stands in the third quantity.
        TR::Line d = billLineRow(l, 0.0, base, gdnId);
        d.qty3 = free;
        // The line's tax rides in the second discount pair of the detail row, and Load reads it
        // from there. With the tax in the footer both are stored as 0.
        d.disc2Rate = lineTax ? l.taxRate.value_or(0) : 0.0;
        d.disc2Val = lineTax ? money(l.taxVal.value_or(0)) : 0.0;
        d.exRate = 0.0;
        d.exPUnit = 0.0;
        d.rgEntNo = QString();
        d.rgPgNo = QString();
        if (!one)
            d.prdExt5 = QString();
        else
            d.prdExt5 = h.taxPos == TaxInFooter ? QStringLiteral("0") : TradeLines::IdText(l.taxCode);
        d.mrpRate = 0.0;
        d.qty4 = 0.0;
        m_details.add(TR::RowOf(d));
        // Beside a challan the line moves, in base units, only what goes beyond it.
        const int at = m_line++;
        if (h.dontUpdateStock)
            return;
        // An empty list means no challan, and the line moves what was billed plus what was free in
        // its own unit. Otherwise the share beyond the challan is in base units, so the row must
        // name the base unit; the line's unit stands in when the product has none.
        if (m_beyond.lines.isEmpty())
            addStockRow(d, qty + free);
        else
            addBeyondRow(d, m_baseUnit.value(prdId) > 0 ? m_baseUnit.value(prdId) : unitId, base.rate,
                         m_beyond.lines.value(at));
    }

    // Two sides only: the party (or cash) debited and sales credited with
    // the net, which holds the discount, tax, charges and rounding.
    void voucher() override
    {
        // The cash flag is set on top of the shared voucher figures, and the id of the saved
        // voucher goes into the result's links.
        DocVoucher::Doc d = voucherDoc();
        d.cash = h.cash;
        r.links.file1Id = DocVoucher::Save(st, d).file1Id;
    }

    ChallanCover::Beyond m_beyond;
    // Position of the line being written. It moves on for every line, even one that posts no
    // stock, to stay in step with m_beyond.lines.
    int m_line = 0;
};

QString text(const QVariant& v) { return SqlText::text(v); }

}  // namespace

Settings ReadSettings(AppState& st, Variant v, QList<Msg::Box>* missing)
{
    Settings s;
    // This window has neither line tax nor free quantity, so its settings are fixed: no form
    // string is read and nothing is reported missing.
    if (!oneGodown(v)) {
        s.taxPos = TaxInFooter;
        s.freeQtyOpt = 2;
        return s;
    }
    const QString form =
        Options::ReadFormString(*st.gcnSet, QStringLiteral("FrmSalesBill"), st.gintNewId, st.gintOldId);
    // mid counts from 0, so these are the fourth and fifth characters: a string starting "00021"
    // gives tax position 2 and free quantity option 1.
    s.taxPos = static_cast<int>(LibFun01::Val(form.mid(3, 1)));
    s.freeQtyOpt = static_cast<int>(LibFun01::Val(form.mid(4, 1)));
    if (missing) {
        if (s.taxPos <= 0)
            *missing << InfoBox(TitleInformative, MsgNoTaxPos);
        if (s.freeQtyOpt == 0)
            *missing << InfoBox(TitleInformative, MsgNoFreeQtyOpt);
    }
    return s;
}

QList<TradeDoc::Item> Parties(AppState& st, bool cash)
{
    QList<TradeDoc::Item> out;
    // The cash group type is added to the list just for a cash bill; a credit bill cannot pick a
    // cash account from it.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst, ActGrpMst WHERE ActMst.ActGrpId = "
                       "ActGrpMst.ActGrpId AND ActMst.NewId = ? AND ActGrpMst.ActGrpType IN ('ASST', 'LIAB', 'EMPY', "
                       "'PRTY'%1) ORDER BY ActMst.ActName")
            .arg(cash ? QStringLiteral(", 'CASH'") : QString()),
        {st.gintNewId}, kLoadStep);
    while (q.next())
        out.append({q.value(0).toLongLong(), text(q.value(1))});
    return out;
}

void TotalLine(TradeLine& l, Variant v, int taxPos)
{
    // Tax is worked on the amount after discount. Amount 200 with discount 20 and 18 per cent tax
    // gives net 180, tax 32.40 and total 212.40.
    const double net = money(l.amount.value_or(0) - l.discVal.value_or(0));
    if (oneGodown(v) && taxPos == TaxInLines) {
        const double tax = money(net * l.taxRate.value_or(0) / 100);
        l.taxVal = tax;
        l.totAmount = money(net + tax);
        return;
    }
    // Clears a tax value left on the line from before, so the stored line agrees with a total that
    // holds no tax.
    if (oneGodown(v))
        l.taxVal = 0.0;
    l.totAmount = net;
}

namespace {
// The discount rate leads whenever the amount changes, and the value follows. A discount of 10
// typed on 300 is held as 3.33 per cent, so the next change of quantity, rate or amount works from
// 3.33 and no longer from the 10.
void afterAmount(TradeLine& l, Variant var, int taxPos)
{
    l.discVal = money(l.amount.value_or(0) * l.discRate.value_or(0) / 100);
    TotalLine(l, var, taxPos);
}
}  // namespace

bool TakeQty(TradeLine& l, double v, Variant var, int taxPos)
{
    if (v <= 0)
        return false;
    l.qty = v;
    l.amount = money(v * l.rate.value_or(0));
    afterAmount(l, var, taxPos);
    return true;
}

bool TakeRate(TradeLine& l, double v, Variant var, int taxPos)
{
    if (v <= 0)
        return false;
    // The rate is kept to two places but the amount uses the figure as typed: 1.234 on a quantity
    // of 100 shows rate 1.23 and amount 123.40.
    l.rate = money(v);
    l.amount = money(v * l.qty.value_or(0));
    afterAmount(l, var, taxPos);
    return true;
}

bool TakeAmount(TradeLine& l, double v, Variant var, int taxPos)
{
    if (v <= 0)
        return false;
    const double qty = l.qty.value_or(0);
    // The typed amount stands and the rate is worked back from it: 100 for a quantity of 3 gives
    // rate 33.33 with the amount still 100. A quantity of 0 gives rate 0 instead of a division by
    // zero.
    l.rate = qty == 0 ? 0.0 : money(v / qty);
    l.amount = money(v);
    afterAmount(l, var, taxPos);
    return true;
}

void TakeDiscRate(TradeLine& l, double v, Variant var, int taxPos)
{
    // Goes straight to TotalLine, since the amount has not changed. The rate is kept as typed,
    // without rounding and without a range check.
    l.discRate = v;
    l.discVal = money(v * l.amount.value_or(0) / 100);
    TotalLine(l, var, taxPos);
}

void TakeDiscVal(TradeLine& l, double v, Variant var, int taxPos)
{
    const double amount = l.amount.value_or(0);
    // On an amount of 0 no rate can be worked back, so the earlier rate stays. Otherwise 15 on 300
    // gives 5 per cent.
    if (amount != 0)
        l.discRate = money(v * 100 / amount);
    l.discVal = money(v);
    TotalLine(l, var, taxPos);
}

bool TakeTaxRate(TradeLine& l, double v)
{
    // A missing tax type counts as 0 and is refused before any field of the line changes.
    if (l.taxCode.value_or(0) <= 0) {
        Msg::show(InfoBox(TitleValidation, MsgSelectTaxType));
        return false;
    }
    const double net = money(l.amount.value_or(0) - l.discVal.value_or(0));
    l.taxRate = v;
    l.taxVal = money(net * v / 100);
    // Adds the tax without asking for the tax position, unlike TotalLine; the caller must offer
    // this editor just where lines carry tax.
    l.totAmount = money(net + l.taxVal.value_or(0));
    return true;
}

void TakeTaxVal(TradeLine& l, double v)
{
    const double net = money(l.amount.value_or(0) - l.discVal.value_or(0));
    // A line with nothing left after discount keeps its rate, as there is nothing to divide by.
    // With net 180, a tax of 9 gives 5 per cent and a total of 189.
    if (net != 0)
        l.taxRate = money(v * 100 / net);
    l.taxVal = money(v);
    l.totAmount = money(net + v);
}

namespace {
double rateFor(AppState& st, long long prdId, long long unitId, const QDate& date, long long partyId, long long gdnId)
{
    return money(mdlRptFun::GetPrdRate(*st.gcnMst, date, prdId, static_cast<int>(unitId), partyId,
                                       static_cast<int>(gdnId), mdlRptFun::SalesRate, st.gintNewId));
}
double stockOf(AppState& st, long long prdId, const QDate& date, long long gdnId)
{
    LibStk01::Position p = LibStk01::Position::of(st, prdId, date);
    p.frDate = date;
    p.gdnId = static_cast<int>(gdnId);
    p.locId = st.gintLocId;
    return LibStk01::GetPos(st, *st.gcnYear, p);
}
}  // namespace

bool FillProduct(AppState& st, TradeLine& l, long long prdId, const QDate& date, long long partyId, long long gdnId,
                 Variant v, int taxPos)
{
    // Kept prepared: asked for every product picked into a line.
    QSqlQuery& p = st.gcnMst->execKept(QStringLiteral("SELECT PrdMst.PrdCode, PrdMst.PrdName, PrdMst.PrdUnit1Id, "
                                                      "UnitMst.UnitSName FROM PrdMst LEFT JOIN UnitMst ON "
                                                      "PrdMst.PrdUnit1Id = UnitMst.UnitId WHERE PrdMst.PrdId = ?"),
                                       {prdId}, kLoadStep);
    // The line is touched only once the product is found, which is what lets a false result leave
    // it unchanged.
    const bool found = p.next();
    if (found) {
        l.productId = prdId;
        l.code = text(p.value(0));
        l.name = text(p.value(1));
        l.unitId = static_cast<long long>(num(p.value(2)));
        l.unit = text(p.value(3));
    }
    // The statement is kept for the next product, so its result is released here on both paths;
    // the values must be read before this point.
    p.finish();
    if (!found)
        return false;
    // The unit was set above because the rate depends on it. In the godown-per-line window the
    // godown already chosen on the line decides both stock and rate, and the gdnId argument is
    // ignored.
    const long long gdn = oneGodown(v) ? gdnId : l.gdnId.value_or(0);
    l.stock = QString::number(stockOf(st, prdId, date, gdn), 'g', 15) + QLatin1Char(' ') + l.unit;
    l.qty = 1.0;
    l.rate = rateFor(st, prdId, l.unitId.value_or(0), date, partyId, gdn);
    l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
    // A discount rate already on the line is applied to the new product's amount too.
    afterAmount(l, v, taxPos);
    return true;
}

void ChangeUnit(AppState& st, TradeLine& l, long long unitId, const QString& unit, const QDate& date, long long partyId,
                long long gdnId, Variant v, int taxPos)
{
    // The stock text is left alone: it is stated in the product's first unit, whatever unit the
    // line is sold in.
    l.unitId = unitId;
    l.unit = unit;
    const long long gdn = oneGodown(v) ? gdnId : l.gdnId.value_or(0);
    l.rate = rateFor(st, l.prdId(), unitId, date, partyId, gdn);
    l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
    afterAmount(l, v, taxPos);
}

void TakeGodown(AppState& st, TradeLine& l, long long gdnId, const QString& name, const QDate& date, long long partyId)
{
    l.gdnId = gdnId;
    l.godown = name;
    // The godown is kept even on a line with no product yet, so FillProduct can use it when one is
    // picked.
    if (!l.isProduct())
        return;
    // Read again from the product because the line may by now be in another unit, while the stock
    // text names the first one.
    const QString firstUnit =
        st.gcnMst
            ->value(QStringLiteral("SELECT UnitMst.UnitSName FROM PrdMst, UnitMst WHERE PrdMst.PrdUnit1Id = "
                                   "UnitMst.UnitId AND PrdMst.PrdId = ?"),
                    {l.prdId()}, kLoadStep)
            .toString();
    l.stock = LibFun01::FormatAmount(stockOf(st, l.prdId(), date, gdnId)) + QLatin1Char(' ') + firstUnit;
    l.rate = rateFor(st, l.prdId(), l.unitId.value_or(0), date, partyId, gdnId);
    l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
    // The tax position is passed as 0 because TotalLine does not look at it for this variant.
    afterAmount(l, Variant::GodownPerLine, 0);
}

Totals CalNet(AppState& st, const QList<TradeLine>& lines, const TradeFooter::Fields& boxes, int code, Variant v,
              int taxPos)
{
    Totals t;
    double gross = 0;
    for (const TradeLine& l : lines)
        gross += l.totAmount.value_or(0);
    t.gross = money(gross);
    t.fields = boxes;
    TradeFooter::Bases b;
    b.total = t.gross;
    b.discBase = t.gross;
    b.discValBase = t.gross;
    b.totMRP = t.gross;  // the tax's rate is worked back only while there is a gross
    b.taxOnRate = true;
    b.taxFollowsDiscount = true;
    // Derive asks for a list of message boxes; whatever it puts there is dropped, so totalling
    // never interrupts the user.
    QList<Msg::Box> none;
    TradeFooter::Derive(t.fields, code, b, none);
    const TradeFooter::Fields& f = t.fields;
    const double tax = footerTaxInNet(v, taxPos) ? f.taxVal : 0.0;
    // Gross 1000 less discount 50, plus tax 90, plus aoVal 20, less loVal 10 gives 1050.
    t.net = money(t.gross - f.discVal + tax + f.aoVal - f.loVal);
    t.roundedNet = money(MdlMisc::RoundNetAmt(*st.gcnSys, st.gintNewId, t.net, -1));
    // Signed: a net of 1049.60 rounded to 1050 gives 0.40, and one of 1050.40 rounded to 1050
    // gives -0.40. Load adds it back to the net.
    t.roundOff = money(t.roundedNet - t.net);
    return t;
}

CheckResult Check(AppState& st, const Bill& b)
{
    CheckResult c = SalesBillHeads::CheckOpening(st, b);
    if (c.focus != Focus::None)
        return c;
    // The challan's party is compared with the account this bill will post to, which for a cash
    // bill is the cash account and not partyId.
    if (b.dcSpId > 0) {
        const long long dcParty =
            st.gcnYear->value(QStringLiteral("Select Act1Id from SP where SPId = ?"), {b.dcSpId}, kStep).toLongLong();
        if (dcParty != (b.cash ? kCashAccount : b.partyId))
            return Refuse(c, MsgDcParty, Focus::PartyList, TitleValidationCap);
    }
    if (b.lines.isEmpty())
        return Refuse(c, MsgNoProduct, Focus::Grid);
    // What the grid refuses, refused here too for lines that never passed it.
    if (const DocChecks::LineFaultAt bad = DocChecks::FirstLineFault(*st.gcnMst, b.lines, false, kStep); bad.row >= 0)
        return bad.fault == DocChecks::LineFault::Quantity
                   ? Refuse(c, DocChecks::MsgZeroQty, Focus::Grid, TitleValidationCap, bad.row)
                   : Refuse(c, DocChecks::MsgUnknownProduct, Focus::Grid, TitleValidation, bad.row);
    // Tested after discount, so a line of 100 discounted by 100 is refused although it has a
    // quantity and a rate. The row goes back with the refusal for the grid to focus.
    for (int i = 0; i < b.lines.size(); ++i)
        if (b.lines[i].totAmount.value_or(0) <= 0)
            return Refuse(c, MsgZeroTotal, Focus::Grid, TitleValidationCap, i);
    return SalesBillHeads::CheckClosing(c, b, b.totals.gross, b.totals.roundedNet);
}

long long Bill::partyAct() const { return cash ? kCashAccount : partyId; }

// The bill is changed in place: the stock flag, the date and the godown may differ afterwards,
// even when the check refuses the save.
Result Save(AppState& st, Bill& b, const std::function<void(Probe)>& probe)
{
    // The bill and its challan move what the bill sells: never nothing.
    if (b.dcSpId > 0)
        b.dontUpdateStock = false;
    // The check reads the batches: it runs under the save's guard.
    const auto check = [&] {
        const CheckResult c = Check(st, b);
        // The date the check worked out is the one to be written, so it is put into the bill
        // before the writer sees it.
        b.docDate = c.docDate;
        if (!oneGodown(b.variant))
            b.gdnId = 0;
        return c;
    };
    return SalesBillHeads::Save<Writer>(st, b, check, probe, kStep, MsgDeleted, InfoBox(TitleValidationCap, MsgDcUsed));
}

std::optional<Bill> Load(AppState& st, long long spId, Variant v, int taxPos)
{
    const std::optional<TR::Doc> d = TR::ReadDoc(*st.gcnYear, spId, Kind, kLoadStep);
    if (!d)
        return std::nullopt;
    const TR::Header& h = d->header;
    Bill b;
    b.variant = v;
    SalesBillHeads::TakeStored(st, b, h, LinkModule, taxPos, footerTaxInNet(v, taxPos));
    // Cash is recognised by the group stored with the bill, not by the party account.
    b.cash = TR::Value(h.grp1Id) == kCashGroup;
    b.gdnId = oneGodown(v) ? TR::Value(h.gdnId) : 0;

    // The ids are gathered first so that the names come from one query per table instead of one
    // per line.
    QVariantList prdIds, unitIds, gdnIds;
    for (const TR::Line& l : d->lines) {
        prdIds << QVariant(TR::Value(l.prdId));
        unitIds << QVariant(TR::Value(l.unitId));
        gdnIds << QVariant(TR::Value(l.pGdnId));
    }
    const SalesBillHeads::ProductTexts texts = SalesBillHeads::ProductTextsOf(*st.gcnMst, prdIds, kLoadStep);
    const auto& codes = texts.codes;
    const auto& prds = texts.names;
    const auto units = SalesBillHeads::Names(
        *st.gcnMst, QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst WHERE UnitId IN (%1)"), unitIds, kLoadStep);
    const auto gdns =
        oneGodown(v)
            ? QHash<long long, QString>{}
            : SalesBillHeads::Names(*st.gcnMst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE GdnId IN (%1)"),
                                    gdnIds, kLoadStep);
    // With the tax now in the footer, the lines' stored tax is left out here and stays out of the
    // gross below.
    const bool lineTax = oneGodown(v) && taxPos != TaxInFooter;
    double gross = 0;
    for (const TR::Line& l : d->lines) {
        TradeLine x;
        x.sr = TR::Value(l.srNo);
        x.productId = TR::Value(l.prdId);
        x.code = codes.value(x.prdId());
        x.name = prds.value(x.prdId());
        x.qty = TR::Value(l.qty);
        x.unitId = TR::Value(l.unitId);
        x.unit = units.value(TR::Value(l.unitId));
        x.rate = TR::Value(l.rate);
        x.amount = money(TR::Value(l.rate) * TR::Value(l.qty));
        x.discRate = TR::Value(l.disc1Rate);
        x.discVal = TR::Value(l.disc1Val);
        if (oneGodown(v)) {
            x.freeQty = TR::Value(l.qty3);
            x.taxCode = qint64(LibFun01::Val(TR::Value(l.prdExt5).left(1)));
            x.taxRate = lineTax ? TR::Value(l.disc2Rate) : 0.0;
            x.taxVal = lineTax ? TR::Value(l.disc2Val) : 0.0;
        } else {
            x.gdnId = TR::Value(l.pGdnId);
            x.godown = gdns.value(TR::Value(l.pGdnId));
        }
        x.totAmount = money(x.amount.value_or(0) - x.discVal.value_or(0) + x.taxVal.value_or(0));
        gross += x.totAmount.value_or(0);
        b.lines << x;
    }
    // The bill as it was saved: its stored rounding, not worked out again.
    const TradeFooter::Fields& f = b.footer;
    Totals& t = b.totals;
    t.fields = f;
    t.gross = money(gross);
    // A bill stored with round-off 0.40 on a net of 1049.60 reads back as 1050, even if the
    // company's rounding has changed since.
    t.roundOff = TR::Value(h.roundUp);
    t.net = money(t.gross - f.discVal + f.taxVal + f.aoVal - f.loVal);
    t.roundedNet = money(t.net + t.roundOff);
    return b;
}

bool MayEditOrDelete(AppState& st, const Bill& b)
{
    // The date as loaded comes first, so retyping the date in the window does not carry the bill
    // out of a locked period. A bill without a loaded date is checked on its current one.
    return KVChkRgt::CheckEditDelete(st, st.gintUserId, b.loadedDate.isValid() ? b.loadedDate : b.docDate);
}

void Delete(AppState& st, const Bill& b, const std::function<void()>& between)
{
    SalesBillHeads::Delete(st, b, Kind, b.totals.roundedNet, {}, between);
}

long long ChallanByNumber(AppState& st, const QString& typed)
{
    const QString key = typed.trimmed().toUpper();
    if (key.isEmpty())
        return 0;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select SPId, DocPref, DocNo from SP where NewId = ? and OldId = ? "
                                                  "and DocId = ? order by SPId"),
                                   {st.gintNewId, st.gintOldId, KindChallan}, kLoadStep);
    // Prefix and number are joined before comparing, so "dc12" finds prefix DC with number 12. Two
    // challans can read alike, such as A1 with 2 and A with 12; the lowest SPId then wins.
    while (q.next())
        if ((text(q.value(1)) + QString::number(q.value(2).toLongLong())).trimmed().toUpper() == key)
            return q.value(0).toLongLong();
    return 0;
}

long long BillOfChallan(AppState& st, long long challanId, long long exceptSpId)
{
    // An id of 0 stands for no challan, so there is nothing to search for. Writer is given this
    // function too, to look again during the save.
    if (challanId <= 0)
        return 0;
    return st.gcnYear
        ->value(QStringLiteral("Select SPId from SP where DocId = ? and DCGRN = ? and SPId <> ? order by SPId"),
                {Kind, challanId, exceptSpId}, kLoadStep)
        .toLongLong();
}

long long ChallanParty(AppState& st, long long challanId)
{
    return st.gcnYear->value(QStringLiteral("Select Act1Id from SP where SPId = ?"), {challanId}, kLoadStep)
        .toLongLong();
}

bool ReadChallan(AppState& st, Bill& b, long long challanId)
{
    const std::optional<TR::Doc> d = TR::ReadDoc(*st.gcnYear, challanId, KindChallan, kLoadStep);
    // Returns before the bill is touched, so a failed read leaves it as it was.
    if (!d)
        return false;
    const TR::Header& h = d->header;
    // Only switches cash on; a bill already marked cash stays so when the challan is a credit one.
    if (TR::Value(h.grp1Id) == kCashGroup)
        b.cash = true;
    SalesBillHeads::TakeChallan(b, h, challanId);
    b.freightVal = TR::Value(h.freightVal);
    // Must come before the lines are built, because the rate lookup below uses the bill's godown.
    if (oneGodown(b.variant))
        b.gdnId = TR::Value(h.gdnId);
    b.freightType = SalesBillHeads::FreightText(TR::Value(h.freightType));

    QVariantList prdIds, unitIds;
    for (const TR::Line& l : d->lines)
        prdIds << QVariant(TR::Value(l.prdId));
    const QHash<long long, int> baseUnits = DocRows::BaseUnits(*st.gcnMst, prdIds, kLoadStep);
    for (const TR::Line& l : d->lines) {
        const long long unit = TR::Value(l.unitId);
        // A challan line stored without a unit is taken in the product's base unit. The list runs
        // parallel to d->lines and is read by index further down.
        unitIds << QVariant(unit > 0 ? unit : baseUnits.value(TR::Value(l.prdId)));
    }
    const SalesBillHeads::ProductTexts texts = SalesBillHeads::ProductTextsOf(*st.gcnMst, prdIds, kLoadStep);
    const auto& codes = texts.codes;
    const auto& prds = texts.names;
    const auto units = SalesBillHeads::Names(
        *st.gcnMst, QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst WHERE UnitId IN (%1)"), unitIds, kLoadStep);
    b.lines.clear();
    for (int i = 0; i < d->lines.size(); ++i) {
        const TR::Line& l = d->lines[i];
        TradeLine x;
        const long long prdId = TR::Value(l.prdId);
        const long long unitId = unitIds[i].toLongLong();
        x.sr = TR::Value(l.srNo);
        x.productId = prdId;
        x.code = codes.value(prdId);
        x.name = prds.value(prdId);
        x.unitId = unitId;
        x.unit = units.value(unitId);
        x.qty = TR::Value(l.qty);
        double rate = money(TR::Value(l.rate));
        // A challan may carry no rate. The sales rate is tried next, then 1, because a rate of 0
        // would make a total of 0 and Check would refuse the line.
        if (rate == 0) {
            const int gdn = oneGodown(b.variant) ? static_cast<int>(b.gdnId) : 0;
            rate = money(mdlRptFun::GetPrdRate(*st.gcnMst, b.docDate, prdId, static_cast<int>(unitId), b.partyId, gdn,
                                               mdlRptFun::SalesRate, st.gintNewId));
        }
        if (rate == 0)
            rate = 1;
        x.rate = rate;
        x.amount = money(rate * x.qty.value_or(0));
        // The lines arrive without discount or tax, so the total equals the amount until the user
        // edits them.
        x.totAmount = x.amount;
        b.lines << x;
    }
    b.dontUpdateStock = false;
    // Runs last, since it needs the finished lines and the footer taken from the challan. The
    // derived boxes are then copied back so that footer and totals hold the same figures.
    b.totals = CalNet(st, b.lines, b.footer, TradeFooter::None, b.variant, b.taxPos);
    b.footer = b.totals.fields;
    return true;
}

}  // namespace SalesBillDoc
