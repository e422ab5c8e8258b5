/*
 * Carries a pharmacy sales bill from typed cell to stored document for four window kinds that
 * differ by the flags of one table. A typed cell goes through the standard bill's rule and then
 * through this family's own tax, total and profit, and CalNet sums the lines into the footer. Save
 * runs Check and hands the bill to Writer, which fills in the header, the lines, their stock and
 * batch movements and the voucher. Check puts the batch ids into the lines and Writer relies on
 * them, so a bill must be checked before it is written. Load and ReadChallan rebuild a bill from
 * stored rows and finish with the same CalNet.
 */
#include "sales/PharmaSalesDoc.h"

#include "accounts/DocVoucher.h"
#include "core/KeptRead.h"
#include "core/DbError.h"
#include "core/DocNo.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "sales/ChallanInvoice.h"
#include "sales/SalesBillDoc.h"
#include "sales/SalesDelete.h"
#include "sales/SalesDoc.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/DocRows.h"
#include "sales/SalesBillWriter.h"
#include "trade/TradeRecords.h"

#include <QSqlQuery>

namespace TR = TradeRecords;

namespace PharmaSalesDoc {
namespace {

using Family = OlderBatchPopups::Family;

const QString kStep = QStringLiteral("Saving");
const QString kLoadStep = QStringLiteral("Sales bill");
// A bill on the cash account is stored under the cash group, and Load takes a stored cash group as
// the sign of a cash sale.
constexpr long long kCashGroup = 2;
constexpr long long kCashAccount = 1;
// What the voucher falls back on for the kinds outside document 93: this account when the bill
// chooses none, this group when the account's own is not found.
constexpr long long kSalesGroup = 6;
constexpr long long kSalesAccount = 2;

double num(const QVariant& v) { return LibFun01::Val(v); }
// Two decimals for line and footer figures. Shares compares its sum with the net by plain
// inequality, which works only because both sides went through this rounding.
double money(double v) { return LibFun01::RoundAmount(v, 2); }
QString text(const QVariant& v) { return SqlText::text(v); }

// The kind table: what each window does its own way.
const QList<Kind> kKinds{
    {.variant = Variant::Plain,
     .docId = 93,
     .window = "FrmSalesPhrm",
     .headerGodown = true,
     .cash = true,
     .freeQty = true,
     .rounds = true,
     .footerFG = true,
     .challan = true,
     .qtyFromBatch = true,
     .rateByGodown = true,
     .popup = Family::New},
    {.variant = Variant::GodownPerLine,
     .docId = 93,
     .window = "FrmSalesPhrmDG",
     .cash = true,
     .qtyFromBatch = true,
     .rateByGodown = true,
     .popup = Family::Godown},
    {.variant = Variant::AccountPerLine,
     .docId = 118,
     .window = "FrmSalPhrmAct",
     .lineAccount = true,
     .everyLineBatch = true,
     .popup = Family::Plain},
    {.variant = Variant::ChosenAccount,
     .docId = 120,
     .window = "FrmSalPhrmN",
     .billAccount = true,
     .everyLineBatch = true,
     .popup = Family::Plain},
};

// The lines carry their own tax: the plain bill's when it takes the tax in
// the lines, the godown-per-line bill's always.
bool lineTax(Variant v, int taxPos)
{
    return v == Variant::GodownPerLine || (v == Variant::Plain && taxPos == TaxInLines);
}
// The footer's tax counts too, but for the plain bill that takes it in the lines.
bool footerTax(Variant v, int taxPos) { return !(v == Variant::Plain && taxPos == TaxInLines); }

using SalesBillHeads::InfoBox;
using SalesBillHeads::Refuse;

// Balances, the duplicate test and the movements take their godown from here, so they agree on
// where a line draws its stock. A line with no godown yet gives 0.
long long lineGodown(const Bill& b, const Line& l)
{
    return b.variant == Variant::GodownPerLine ? l.gdnId.value_or(0) : b.gdnId;
}

// A kind with everyLineBatch wants a batch even for a product that does not keep batches by its
// own flag.
bool needsBatch(const Bill& b, const Line& l) { return b.kind().everyLineBatch || l.keepsBatches(); }

// The quantity a line moves: billed and, where the kind has it, free.
double moved(const Bill& b, const Line& l)
{
    // 10 billed and 2 free move 12. A free quantity on a line of a kind without that column is
    // ignored.
    return l.qty.value_or(0) + (b.kind().freeQty ? l.freeQty.value_or(0) : 0.0);
}

// Makes expiries comparable: what CellDate can read becomes year, month and day as digits,
// anything else its trimmed upper-case text. A date cell and a stored text of the same day thus
// give one key, and a blank matches a blank.
QString expiryKey(const QVariant& v)
{
    const QDate d = DocRows::CellDate(v);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : v.toString().trimmed().toUpper();
}

// An account without a row is missing from the map, so the caller chooses the default when it
// looks one up. An empty list returns before the query, since an IN list needs at least one value.
QHash<long long, long long> groupsOf(Connection& mst, const QVariantList& actIds, const QString& step)
{
    QHash<long long, long long> out;
    if (actIds.isEmpty())
        return out;
    QSqlQuery q = mst.exec(QStringLiteral("Select ActId, ActGrpId from ActMst where ActId in (%1)")
                               .arg(SqlText::placeholders(actIds.size())),
                           actIds, step);
    while (q.next())
        out.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    return out;
}

// The names of the lines' products and units, each read in one statement.
struct LineNames {
    // Codes, names and control flags are keyed by product id, units by unit id. An id that was not
    // found reads as an empty text.
    QHash<long long, QString> codes, prds, ctrl, units;
    LineNames(AppState& st, const QList<TradeRecords::Line>& lines)
    {
        QVariantList prdIds, unitIds;
        for (const TradeRecords::Line& l : lines) {
            prdIds << QVariant(TradeRecords::Value(l.prdId));
            unitIds << QVariant(TradeRecords::Value(l.unitId));
        }
        Connection& mst = *st.gcnMst;
        SalesBillHeads::ProductTexts texts = SalesBillHeads::ProductTextsOf(mst, prdIds, kLoadStep);
        codes = std::move(texts.codes);
        prds = std::move(texts.names);
        ctrl = std::move(texts.noCtrl);
        units = SalesBillHeads::Names(mst, QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst WHERE UnitId IN (%1)"),
                                      unitIds, kLoadStep);
    }
    // The product and unit of a saved line, its batch and quantities.
    void fill(Line& x, const TradeRecords::Line& l, long long prdEntId) const
    {
        const long long prdId = TradeRecords::Value(l.prdId);
        x.sr = TradeRecords::Value(l.srNo);
        x.productId = prdId;
        x.code = codes.value(prdId);
        x.name = prds.value(prdId);
        x.batchControl = TradeLines::KeepsBatches(ctrl.value(prdId));
        x.unitId = TradeRecords::Value(l.unitId);
        x.unit = units.value(TradeRecords::Value(l.unitId));
        // The register columns hold the batch number and the expiry; writeLine fills them from the
        // same two cells.
        x.batch = TradeRecords::Value(l.rgEntNo);
        x.expiry = TradeRecords::Value(l.rgPgNo);
        // A line without a batch movement gets 0 here rather than an empty value. Readers use
        // value_or(0), so both mean that no batch is chosen.
        x.prdEntId = prdEntId;
        x.qty = TradeRecords::Value(l.qty);
    }
};

// The batch of each line of a document, by its line's id.
QHash<long long, long long> batchesOf(AppState& st, long long spId)
{
    // A line that moved no batch is absent, and the callers' value() then gives 0.
    QHash<long long, long long> out;
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select SPDetId, PrdEntId from PrdEntDet where SPId = ?"), {spId}, kLoadStep);
    while (q.next())
        out.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    return out;
}

// The purchase rate (per first unit) of each batch's first purchase, read for
// all the bill's batches in one statement.
QHash<long long, double> purchaseRates(AppState& st, const QHash<long long, long long>& batchOf)
{
    // Lines without a batch are dropped and a batch used by several lines is asked for once. With
    // no ids left the query is skipped and the lines' purchase rates come out as 0.
    QHash<long long, double> out;
    QList<long long> ids;
    for (long long id : batchOf)
        if (id > 0 && !ids.contains(id))
            ids << id;
    if (ids.isEmpty())
        return out;
    SqlText::Where rest;
    rest.add(QStringLiteral("NewId = ?"), st.gintNewId);
    rest.add(QStringLiteral("OldId = ?"), st.gintOldId);
    return mdlPhrmTmp::FirstMoveBasRates(*st.gcnYear, ids, mdlPhrmTmp::kBatchPurKinds, rest, kLoadStep);
}

}  // namespace

const QList<Kind>& Kinds() { return kKinds; }

// Gives a reference into the static table, so a caller may keep it. A variant missing from the
// table falls back to the first entry, the plain bill.
const Kind& KindOf(Variant v)
{
    for (const Kind& k : kKinds)
        if (k.variant == v)
            return k;
    return kKinds.front();
}

// Batch 15 in godown 3 gives 15/3. The slash keeps that pair apart from batch 1 in godown 53.
QString BatchView::Key(long long prdEntId, long long gdnId)
{
    return QString::number(prdEntId) + QLatin1Char('/') + QString::number(gdnId);
}

// --- the lists

QList<TradeDoc::Item> Godowns(AppState& st) { return SalesDoc::Godowns(st); }
QList<TradeDoc::Item> CostCentres(AppState& st) { return SalesDoc::CostCentres(st); }

// Takes accounts by the group type SALE, the same type SalesAccount tests for its fits flag; the
// two conditions should change together.
QList<TradeDoc::Item> SalesAccounts(AppState& st)
{
    QList<TradeDoc::Item> out;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst, ActGrpMst WHERE "
                                                 "ActMst.ActGrpId = ActGrpMst.ActGrpId AND ActGrpMst.ActGrpType = "
                                                 "'SALE' AND ActMst.NewId = ? ORDER BY ActMst.ActName"),
                                  {st.gintNewId}, QStringLiteral("Populating "));
    while (q.next())
        out.append({q.value(0).toLongLong(), text(q.value(1))});
    return out;
}

// Both sides are trimmed and upper-cased, so case and outer spaces do not matter. The account's
// group is not looked at.
bool AccountNamed(AppState& st, const QString& name)
{
    return st.gcnMst->exists(QStringLiteral("SELECT 1 FROM ActMst WHERE NewId = ? AND upper(trim(ActName)) = ?"),
                             {st.gintNewId, name.trimmed().toUpper()});
}

// 0 when the document does not exist.
long long PartyOf(AppState& st, long long spId)
{
    return st.gcnYear->value(QStringLiteral("SELECT Act1Id FROM SP WHERE SPId = ?"), {spId}, kLoadStep).toLongLong();
}

// --- the line rules

// The standard bill's line rules for the quantity, rate, amount and
// discount; the tax and total are this family's own.
namespace {
// Given to the standard rules whatever the bill's own variant is. TotalLine runs after them and
// sets the tax, the total and the profit itself, so its figures are the ones that stay.
constexpr SalesBillDoc::Variant kOneGodown = SalesBillDoc::Variant::OneGodown;
constexpr int kNoLineTax = SalesBillDoc::TaxInFooter;

// The line's profit over the batch's purchase rate.
bool withProfit(Line& l, bool ok = true)
{
    // A refused value leaves the line as it was, its profit too.
    if (ok)
        l.profit = money((l.rate.value_or(0) - money(l.purRate.value_or(0))) * l.qty.value_or(0));
    return ok;
}

// What the line's tax is counted on.
double taxBase(const Line& l, bool taxOnRate)
{
    // For 10 pieces at a rate of 8.00 and an MRP of 11.00 with a discount of 5.00, the base is
    // 75.00 on the rate and 110.00 on the MRP. The discount lowers the first base only.
    return taxOnRate ? l.qty.value_or(0) * l.rate.value_or(0) - l.discVal.value_or(0)
                     : l.qty.value_or(0) * l.mrp.value_or(0);
}
// A line without a tax code counts as type 0.
int taxType(const Line& l) { return static_cast<int>(l.taxCode.value_or(0)); }

// Puts the line's discount rate through the standard rule again once the amount has changed. This
// must come before TotalLine, which reads the discount value for both the net and the tax base.
void afterAmount(Line& l, Variant v, int taxPos, bool taxOnRate = true)
{
    SalesBillDoc::TakeDiscRate(l, l.discRate.value_or(0), kOneGodown, kNoLineTax);
    TotalLine(l, v, taxPos, taxOnRate);
}

// The tax cells typed: the total always adds the tax.
void totalWithTax(Line& l)
{
    // Unlike TotalLine it does not ask where the bill takes its tax: an amount of 100.00 less 5.00
    // with a typed tax of 11.40 totals 106.40.
    l.totAmount = money(l.amount.value_or(0) - l.discVal.value_or(0) + l.taxVal.value_or(0));
    withProfit(l);
}
}  // namespace

void TotalLine(Line& l, Variant v, int taxPos, bool taxOnRate)
{
    // An amount of 100.00 with a discount of 10.00 nets 90.00. With a line tax of 4.50 the total
    // is 94.50; where the lines carry no tax, the tax cell is cleared to 0 and the total stays
    // 90.00.
    const double net = money(l.amount.value_or(0) - l.discVal.value_or(0));
    if (lineTax(v, taxPos)) {
        l.taxVal = money(mdlPhrmTmp::CalTaxAmt(taxBase(l, taxOnRate), l.taxRate.value_or(0), 0, taxType(l)));
        l.totAmount = money(net + l.taxVal.value_or(0));
    } else {
        l.taxVal = 0.0;
        l.totAmount = net;
    }
    // Runs last but needs neither discount nor tax: a rate of 12.50 over a purchase rate of 10.00
    // for a quantity of 4 gives a profit of 10.00.
    withProfit(l);
}

// The pattern of the typed cells: the standard rule takes the value first, and TotalLine then
// replaces tax, total and profit. When the rule refuses, the return comes before TotalLine, so the
// old total stands.
bool TakeQty(Line& l, double v, Variant var, int taxPos, bool taxOnRate)
{
    if (!SalesBillDoc::TakeQty(l, v, kOneGodown, kNoLineTax))
        return false;
    TotalLine(l, var, taxPos, taxOnRate);
    return true;
}

bool TakeRate(Line& l, double v, Variant var, int taxPos, bool taxOnRate)
{
    if (!SalesBillDoc::TakeRate(l, v, kOneGodown, kNoLineTax))
        return false;
    TotalLine(l, var, taxPos, taxOnRate);
    return true;
}

// Has no refusal, so the total is counted again on each call.
void TakeDiscRate(Line& l, double v, Variant var, int taxPos, bool taxOnRate)
{
    SalesBillDoc::TakeDiscRate(l, v, kOneGodown, kNoLineTax);
    TotalLine(l, var, taxPos, taxOnRate);
}

bool TakeAmount(Line& l, double v, Variant var, int taxPos, bool taxOnRate)
{
    if (!SalesBillDoc::TakeAmount(l, v, kOneGodown, kNoLineTax))
        return false;
    TotalLine(l, var, taxPos, taxOnRate);
    return true;
}

// The value is settled by the standard rule before TotalLine, because the tax base on the rate is
// reduced by it.
void TakeDiscVal(Line& l, double v, Variant var, int taxPos, bool taxOnRate)
{
    SalesBillDoc::TakeDiscVal(l, v, kOneGodown, kNoLineTax);
    TotalLine(l, var, taxPos, taxOnRate);
}

// The rate is kept as typed and only the tax value is rounded. The total follows from that rounded
// value.
void TakeTaxRate(Line& l, double v, bool taxOnRate)
{
    l.taxRate = v;
    l.taxVal = money(mdlPhrmTmp::CalTaxAmt(taxBase(l, taxOnRate), v, 0, taxType(l)));
    totalWithTax(l);
}

// The reverse of TakeTaxRate: CalTaxAmt gets a rate of 0 and the typed value, and its answer
// becomes the line's rate. The typed value itself is what enters the total, so rounding the rate
// does not shift it.
void TakeTaxVal(Line& l, double v, bool taxOnRate)
{
    l.taxVal = money(v);
    l.taxRate = money(mdlPhrmTmp::CalTaxAmt(taxBase(l, taxOnRate), 0, v, taxType(l)));
    totalWithTax(l);
}

bool FillProduct(AppState& st, Line& l, long long prdId, const QDate& date, long long partyId, long long gdnId,
                 Variant v, int taxPos, bool taxOnRate)
{
    const Kind& k = KindOf(v);
    // The godown goes along only for kinds whose rate depends on it; the others ask with 0. False
    // ends the fill before the batch cells are touched.
    if (!SalesBillDoc::FillProduct(st, l, prdId, date, partyId, k.rateByGodown ? gdnId : 0, kOneGodown, kNoLineTax))
        return false;
    // Must be set before the quantity step below, which asks the line whether it keeps batches.
    l.batchControl = TradeLines::KeepsBatches(
        text(st.gcnMst->value(QStringLiteral("SELECT PrdNoCtrl FROM PrdMst WHERE PrdId = ?"), {prdId}, kLoadStep)));
    // The batch number, expiry and id belonged to the product that was in the line before.
    l.batch = QString();
    l.expiry = {};
    l.prdEntId = std::nullopt;
    // The batch decides how much is sold: nothing until one is chosen.
    if (k.qtyFromBatch && l.keepsBatches())
        l.qty = 0.0;
    // The quantity may just have become 0, so the amount from the standard rule no longer holds.
    l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
    if (v == Variant::Plain) {
        const int unit = static_cast<int>(l.unitId.value_or(0));
        const int gdn = static_cast<int>(gdnId);
        // The plain bill prices by what mdlPhrmTmp finds as the last rates for this party,
        // product, godown and unit; they replace the rate the standard rule filled in.
        const mdlPhrmTmp::PartyLastRates last =
            mdlPhrmTmp::GetPrtyLstRates(*st.gcnSys, *st.gcnMst, *st.gcnYear, st.gintNewId, st.gintOldId, date, prdId,
                                        QStringLiteral("92"), partyId, gdn, st.gintLocId, unit);
        l.rate = money(last.rate);
        l.mrp = money(last.mrp);
        // Gives the profit a purchase rate while no batch is chosen yet.
        l.purRate = money(mdlRptFun::PrdCurRateNo(st, *st.gcnYear, st.gintNewId, st.gintOldId, date, prdId,
                                                  QStringLiteral("92,94,96,99,101,117,119"), QStringLiteral("Tns"),
                                                  QStringLiteral("Pur"), gdn, st.gintLocId, 0));
        // Counted a second time because the rate has just been replaced.
        l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
    }
    // Runs once the final amount is known, so discount, tax, total and profit follow from the same
    // figures.
    afterAmount(l, v, taxPos, taxOnRate);
    return true;
}

// Gives the first fault found, or nothing. A line without a product passes, so a blank line in the
// grid does not hold up the user.
std::optional<LineFault> CheckLine(const Line& l, Variant v)
{
    if (!l.isProduct())
        return std::nullopt;
    // Also catches a batch product whose batch is still to be chosen, as FillProduct leaves its
    // quantity at 0.
    if (l.totAmount.value_or(0) <= 0)
        return LineFault{MsgLineAmount, TitleValidation};
    if (v == Variant::GodownPerLine && l.gdnId.value_or(0) <= 0)
        return LineFault{MsgLineGodown, TitleMessage};
    if (v == Variant::AccountPerLine && num(l.actId) <= 0)
        return LineFault{MsgNoAccount, TitleValidation};
    return std::nullopt;
}

// --- the totals

TradeFooter::Totals CalNet(AppState& st, Variant v, const QList<Line>& lines, const TradeFooter::Fields& boxes,
                           int code, int taxPos, bool taxOnRate)
{
    const Kind& k = KindOf(v);
    TradeFooter::Totals t;
    double gross = 0, fg = 0, mrp = 0, profit = 0;
    // Each line's own figures: never the current row's.
    for (const Line& l : lines) {
        // The lines' totals are already less their discount and with their tax. The discount
        // summed below is for display and the voucher, and is not taken off the gross again.
        gross += l.totAmount.value_or(0);
        t.disc1 += l.discVal.value_or(0);
        if (k.freeQty)
            fg += l.freeQty.value_or(0) * (taxOnRate ? l.rate.value_or(0) : l.mrp.value_or(0));
        // Uses the quantity at MRP but still takes off the line's discount and adds its tax, so it
        // compares with the gross.
        mrp += l.qty.value_or(0) * l.mrp.value_or(0) - l.discVal.value_or(0) + l.taxVal.value_or(0);
        profit += l.profit.value_or(0);
        // Holds line tax only. The footer's tax stays in the fields, and the voucher adds the two.
        t.tax += lineTax(v, taxPos) ? l.taxVal.value_or(0) : 0.0;
    }
    t.gross = money(gross);
    t.total = t.gross;
    t.totFG = k.footerFG ? money(fg) : 0.0;
    t.totMRP = k.footerFG ? mrp : 0.0;
    t.profit = money(profit);
    t.fields = boxes;
    // These kinds have no free-goods boxes, so a value left in the fields must not reach the net
    // below.
    if (!k.footerFG) {
        t.fields.fgRate = 0;
        t.fields.fgVal = 0;
    }
    TradeFooter::Bases b;
    b.total = t.gross;
    b.discBase = t.gross;
    b.discValBase = t.gross;
    // Kinds without the free-goods footer have their MRP total set to 0 above. They are forced to
    // tax on the rate, which makes the gross the base instead.
    b.taxOnRate = !k.footerFG || taxOnRate;
    b.totMRP = b.taxOnRate ? t.gross : t.totMRP;
    b.totFG = t.totFG;
    b.taxFollowsDiscount = true;
    QList<Msg::Box> none;
    // The messages are collected in a local list and dropped: this function gives figures only.
    t.derived = TradeFooter::Derive(t.fields, code, b, none);
    const TradeFooter::Fields& f = t.fields;
    // Where the lines carry the plain bill's tax it is already in the gross, so the footer's must
    // not be added as well.
    const double tax = footerTax(v, taxPos) ? f.taxVal : 0.0;
    // A gross of 1000.00 less 50.00, plus 47.50 tax and 10.00 other, less 5.00 other and with no
    // free-goods value, nets 1002.50. If that is rounded to 1003.00, the round-off below is 0.50.
    t.net = money(t.gross - f.discVal + tax + f.aoVal - f.loVal + f.fgVal);
    // Kinds that do not round keep the net, so their round-off is 0.
    t.roundedNet = k.rounds ? money(MdlMisc::RoundNetAmt(*st.gcnSys, st.gintNewId, t.net, -1)) : t.net;
    t.roundOff = money(t.roundedNet - t.net);
    return t;
}

QList<double> Shares(const QList<Line>& lines, const TradeFooter::Fields& f, double net)
{
    QList<double> out;
    double sum = 0;
    for (const Line& l : lines) {
        const double a = l.totAmount.value_or(0);
        // Each footer rate applies to the line's own total, not to what the step before left. With
        // a discount of 10 and a tax of 5 percent, a line of 100.00 gives 95.00 and one of 50.00
        // gives 47.50.
        const double share =
            money(a - a * f.discRate / 100 + a * f.taxRate / 100 + a * f.aoRate / 100 - a * f.loRate / 100);
        out << share;
        sum = money(sum + share);
    }
    // The last line absorbs the rounding: with shares of 95.00 and 47.50 and a net of 143.00, it
    // becomes 48.00. The shares then add up to the net, which the voucher's credits need.
    if (!out.isEmpty() && sum != net)
        out.last() = money(out.last() + (net - sum));
    return out;
}

// --- a bill

long long Bill::partyAct() const { return kind().cash && cash ? kCashAccount : partyId; }

BatchView ReadBatches(AppState& st, const Bill& b)
{
    BatchView out;
    Connection& yr = *st.gcnYear;
    // The products of lines that need a batch, each listed once, so that one read serves the whole
    // bill.
    QList<long long> prdIds;
    for (const Line& l : b.lines)
        if (needsBatch(b, l) && !prdIds.contains(l.prdId()))
            prdIds << l.prdId();
    // The product's batches by number and expiry, and which batch belongs to which product.
    QHash<QString, long long> byKey;
    // Lets a batch id carried by a line be tested against the line's present product.
    QHash<long long, long long> productOf;
    if (!prdIds.isEmpty()) {
        // No ORDER BY on the row id: it would walk the whole register.
        SqlText::Where w;
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
        KeptRead::EachRowByIds(yr, QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt"), w,
                               QStringLiteral("PrdId"), prdIds, {}, kStep, [&](const QSqlQuery& q) {
                                   const long long id = q.value(0).toLongLong();
                                   const long long prd = q.value(1).toLongLong();
                                   productOf.insert(id, prd);
                                   // The rows come in no set order, so the lowest id is kept by
                                   // comparing: ids 40 and then 12 leave 12.
                                   const QString key = DocRows::BatchKey(prd, text(q.value(2))) + QLatin1Char('|') +
                                                       expiryKey(q.value(3));
                                   // The first batch of that number and expiry.
                                   if (!byKey.contains(key) || id < byKey.value(key))
                                       byKey.insert(key, id);
                               });
    }
    QHash<long long, QList<long long>> byGodown;
    for (const Line& l : b.lines) {
        long long id = 0;
        if (needsBatch(b, l)) {
            // A chosen batch counts only while it belongs to the line's product. Otherwise the
            // line is matched by batch number and expiry, and a line that matches nothing gets 0.
            const long long chosen = l.prdEntId.value_or(0);
            if (chosen > 0 && productOf.value(chosen) == l.prdId())
                id = chosen;
            else
                id = byKey.value(DocRows::BatchKey(l.prdId(), l.batch) + QLatin1Char('|') +
                                 expiryKey(TradeLines::ToCell(l.expiry)));
        }
        // One entry per line, with 0 for lines without a batch, because Check and Load read this
        // list by line index.
        out.prdEntIds << id;
        // Grouped so that each godown needs one balance query, however many lines draw on it.
        if (id > 0 && !byGodown[lineGodown(b, l)].contains(id))
            byGodown[lineGodown(b, l)] << id;
    }
    // The pop-ups' balance, with what the bill being edited already took back in.
    const long long own = b.newDoc ? 0 : b.spId;
    for (auto it = byGodown.cbegin(); it != byGodown.cend(); ++it) {
        // The year's end: the kept sums less no late rows, however many
        // movements the batches have.
        const auto available =
            OlderBatchPopups::Available(yr, b.kind().popup, st.gintNewId, st.gintOldId, it.value(), st.gdtToDate,
                                        static_cast<int>(it.key()), st.gintLocId, own, mdlPhrmTmp::Read::Kept);
        for (long long id : it.value())
            out.available.insert(BatchView::Key(id, it.key()), available.value(id));
    }
    return out;
}

// With a box of 10 pieces and the piece as base unit, 3 boxes give 30. A base unit of 0 means it
// is unknown, and the quantity comes back unchanged.
double InBaseUnits(AppState& st, const Line& l, double qty, int baseUnit)
{
    const int unit = static_cast<int>(l.unitId.value_or(0));
    if (unit != baseUnit && baseUnit > 0)
        return LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId(), unit, baseUnit, qty);
    return qty;
}

bool WithinBalance(AppState& st, const Line& l, double qty)
{
    const long long prdId = l.prdId();
    const int base = DocRows::BaseUnits(*st.gcnMst, {prdId}, QStringLiteral("Validating ")).value(prdId);
    // The balance is compared in base units. The small allowance keeps binary fractions from
    // refusing an exact fit, such as 0.1 + 0.2 against 0.3. A line without a balance counts as 0.
    return InBaseUnits(st, l, qty, base) <= l.available.value_or(0) + 1e-9;
}

QList<TradeDoc::Item> Parties(AppState& st, Variant v, bool cash)
{
    const Kind& k = KindOf(v);
    // Cash accounts are offered for a cash sale, and also in kinds that have no cash switch.
    const bool withCash = cash || !k.cash;
    // The IN list is left open here; either ending added after it closes the bracket.
    QString sql =
        QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst, ActGrpMst WHERE ActMst.NewId = ? AND "
                       "ActMst.ActGrpId = ActGrpMst.ActGrpId AND ActGrpMst.ActGrpType IN ('ASST', 'LIAB', "
                       "'EMPY', 'PRTY'") +
        (withCash ? QStringLiteral(", 'CASH') ") : QStringLiteral(") "));
    if (cash && v == Variant::Plain)
        sql += QStringLiteral("AND ActMst.ActId <> 13 ");
    sql += QStringLiteral("ORDER BY ActMst.ActName");
    QList<TradeDoc::Item> out;
    QSqlQuery q = st.gcnMst->exec(sql, {st.gintNewId}, QStringLiteral("Populating "));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

TradeDoc::Party SalesAccount(AppState& st, const QString& typed, bool byCode)
{
    TradeDoc::Party p;
    const QString col = byCode ? QStringLiteral("ActUsrCode1") : QStringLiteral("ActName");
    // The column comes from the two literals above and the typed text is bound. When several
    // accounts match, the lowest ActId is taken. The left join also finds an account whose group
    // is missing.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("Select ActMst.ActId, ActMst.ActUsrCode1, ActMst.ActName, ActGrpMst.ActGrpType from ActMst "
                       "left join ActGrpMst on ActGrpMst.ActGrpId = ActMst.ActGrpId where ActMst.NewId = ? and "
                       "upper(trim(ActMst.%1)) = ? order by ActMst.ActId")
            .arg(col),
        {st.gintNewId, typed.trimmed().toUpper()}, QStringLiteral("Validating "));
    if (q.next()) {
        p.actId = q.value(0).toLongLong();
        p.code = text(q.value(1));
        p.name = text(q.value(2));
        // An account outside the SALE groups is still returned, with fits false, so the caller can
        // tell it from an unknown name.
        p.fits = text(q.value(3)).trimmed().toUpper() == QLatin1String("SALE");
    }
    return p;
}

Beyond BeyondChallan(AppState& st, const Bill& b, const QHash<long long, int>& baseUnits, const QString& step)
{
    // An empty result means that no challan is involved. Check and Writer then read the empty line
    // list as a sign that each line moves its full quantity.
    if (!b.kind().challan || b.dcSpId <= 0)
        return {};
    QList<ChallanCover::Sold> sold;
    // One entry per line in the bill's order, since the result is read back by line index. The
    // free quantity is included and the figures are in base units.
    for (const Line& l : b.lines)
        sold.append({l.prdId(), needsBatch(b, l) ? l.prdEntId.value_or(0) : 0, lineGodown(b, l),
                     InBaseUnits(st, l, moved(b, l), baseUnits.value(l.prdId()))});
    return ChallanCover::Of(*st.gcnYear, {b.dcSpId}, KindChallan, sold, step);
}

// Stops at the first refusal and names the line at fault. It changes the bill as it goes: lines
// that need a batch receive the id found for them, which writeLine uses later.
CheckResult Check(AppState& st, Bill& b)
{
    const Kind& k = b.kind();
    CheckResult c = SalesBillHeads::CheckOpening(st, b);
    // A refusal sets the focus, so any other value here means that the opening tests have already
    // answered.
    if (c.focus != Focus::None)
        return c;
    if (k.headerGodown && b.gdnId <= 0)
        return Refuse(c, MsgNoGodown, Focus::Godown, TitleMessage);
    if (k.billAccount && b.salesActId <= 0)
        return Refuse(c, MsgNoSalesAccount, Focus::SalesAccount);
    if (b.lines.isEmpty())
        return Refuse(c, MsgNoProduct, Focus::Grid);
    // Read after the header tests, so a bill refused for a missing godown or product costs no
    // batch query.
    const BatchView batches = ReadBatches(st, b);
    const QVariantList prdIds = [&] {
        QVariantList ids;
        for (const Line& l : b.lines)
            ids << l.prdId();
        return ids;
    }();
    const QHash<long long, int> baseUnits = DocRows::BaseUnits(*st.gcnMst, prdIds, kStep);
    // Only what goes beyond the challan takes from the batches; the batch
    // ids are put into the lines first, for the challan's batches to match.
    for (int i = 0; i < b.lines.size(); ++i)
        if (needsBatch(b, b.lines[i]) && batches.prdEntIds[i] > 0)
            b.lines[i].prdEntId = batches.prdEntIds[i];
    // Needs the batch ids set just above, as the goods sold are compared with the challan batch by
    // batch.
    const Beyond beyond = BeyondChallan(st, b, baseUnits, kStep);
    for (int i = 0; i < b.lines.size(); ++i) {
        Line& l = b.lines[i];
        if (l.totAmount.value_or(0) <= 0)
            return Refuse(c, MsgZeroTotal, Focus::Grid, TitleValidationCap, i);
        if (k.lineAccount && num(l.actId) <= 0)
            return Refuse(c, MsgNoAccount, Focus::Grid, TitleValidationCap, i);
        if (!needsBatch(b, l))
            continue;
        // 0 means that neither the chosen id nor the number and expiry led to a batch of this
        // product.
        const long long id = batches.prdEntIds[i];
        if (id <= 0)
            return Refuse(c, MsgUnknownBatch, Focus::Grid, TitleValidationCap, i);
        l.prdEntId = id;
        // Each line is held against the full balance on its own. Two lines of 6 from a balance of
        // 10 would both pass, so a batch may appear once per godown.
        for (int j = 0; j < i; ++j)
            if (batches.prdEntIds[j] == id && lineGodown(b, b.lines[j]) == lineGodown(b, l))
                return Refuse(c, MsgSameBatch, Focus::Grid, TitleValidationCap, i);
        // Skips the balance test only: the batch must still be known and not repeated.
        if (b.dontUpdateStock)
            continue;
        // Figures beyond the challan are already in base units; a plain line is converted here.
        const double qty =
            beyond.lines.isEmpty() ? InBaseUnits(st, l, moved(b, l), baseUnits.value(l.prdId())) : beyond.lines[i];
        if (qty > batches.available.value(BatchView::Key(id, lineGodown(b, l))) + 1e-9)
            return Refuse(c, MsgOverBalance, Focus::Grid, TitleMessage, i, Msg::Icon::Critical);
    }
    return SalesBillHeads::CheckClosing(c, b, b.totals.gross, b.totals.net);
}

namespace {

using Input = SalesBillHeads::SaveInput<Bill>;

// Supplies the steps in which this family differs to the shared bill writer, which calls them. It
// serves one save: the line counter and the challan figures are not reset.
class Writer : public SalesBillHeads::BillWriter<Bill> {
public:
    Writer(AppState& st, const Input& in, Result& r)
        : BillWriter(st, in, r, kStep, in.header.kind().docId, BillOfChallan, LinkModule), k(h.kind())
    {
    }

private:
    void beforeLines() override
    {
        // An edited bill has its lines and movements deleted and written again, so a line removed
        // in the window leaves nothing behind.
        if (!h.newDoc) {
            yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
            yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, kStep);
            yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {h.links.sf1Id}, kStep);
            // Frees the challan billed before the edit. This must come before the marking below,
            // or a bill that keeps its challan would lose the mark again.
            yr.execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"), {KindChallan, r.spId},
                       kStep);
        }
        // The challan is billed, as the main sales window marks it.
        if (h.dcSpId > 0)
            yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {r.spId, h.dcSpId}, kStep);
        // The challan figures stay empty then. Save has switched this flag off for a bill with a
        // challan, so such a bill goes on.
        if (h.dontUpdateStock)
            return;
        // What goes beyond the challan, read under the write lock.
        readBaseUnits(h.lines, kStep);
        m_beyond = BeyondChallan(st, h, m_baseUnit, kStep);
        // Goods of the challan that the bill does not sell return to stock: of 10 delivered and 7
        // billed, 3 go back.
        for (const Beyond::Back& b : m_beyond.back)
            addBackRows(b.prdId, b.prdEntId, b.gdnId, b.qty, m_baseUnit.value(b.prdId),
                        {r.spId, r.links.sf1Id, k.docId, h.docDate, h.docPref, r.docNo, b.gdnId, h.costId});
    }

    bool plain() const { return k.variant == Variant::Plain; }

    // Lines of a batch, or a challan's goods given back to their batches.
    bool movesBatches() const override
    {
        return k.everyLineBatch || AnyBatchLine(h.lines) || (k.challan && h.dcSpId > 0 && !h.dontUpdateStock);
    }

    bool header() override
    {
        const long long act = h.partyAct();
        // The cash account's group is fixed, so it needs no look-up. A party's group is read.
        TR::Header row =
            headerRow(act == kCashAccount ? kCashGroup : partyGroup(act, kStep), footerTax(k.variant, h.taxPos), true);
        // No buyer's bill date.
        row.billDate.reset();
        row.sManId = plain() ? h.salesmanId : 0;
        // The godown-per-line bill has no header godown and stores its first line's. With no
        // lines, value(0) gives an empty line and so 0.
        row.gdnId = k.variant == Variant::GodownPerLine ? lineGodown(h, h.lines.value(0)) : h.gdnId;
        row.sTaxType = plain() ? QString::number(h.sTaxType) : QString();
        // The plain bill keeps doctor, area and patient in header columns named for transport.
        // Load reads them back from the same columns, so both sides must change together.
        if (plain()) {
            row.issTime = QString::number(h.doctorId);
            row.remvTime = QString::number(h.areaId);
            row.vehNo = h.doctorName;
            row.tptName = h.patientName;
        }
        // The link by which BillOfChallan finds that this challan has been billed.
        row.dcgrn = k.challan ? h.dcSpId : 0;
        return writeHeader(row, h.newDoc, r.docNo);
    }

    void writeLine(const Line& l) override
    {
        const long long prdId = l.prdId();
        const int unitId = static_cast<int>(l.unitId.value_or(0));
        const double qty = l.qty.value_or(0);
        const double free = k.freeQty ? l.freeQty.value_or(0) : 0.0;
        const double rate = l.rate.value_or(0);
        const long long gdnId = lineGodown(h, l);
        const int base = m_baseUnit.value(prdId);
        // Converted only when the line's unit is not the base unit. With a box of 10 pieces, 3
        // boxes at 50.00 become 30 pieces at a rate of 5.00.
        double basQty = qty + free;
        double basRate = rate;
        if (unitId != base && base > 0) {
            basQty = LibStk01::ReadCnvQty(st, st.gintNewId, prdId, unitId, base, qty + free);
            basRate = LibStk01::ReadConvertRate(st, st.gintNewId, prdId, unitId, base, 1, rate, 0);
        }
        const bool taxInLines = lineTax(k.variant, h.taxPos);
        TR::Line d = billLineRow(l, free, {basQty, basRate}, gdnId);
        d.disc2Rate = 0.0;
        d.disc2Val = 0.0;
        // These two columns hold the line's tax rate and its whole tax value, not a value per
        // unit. Load reads them under the same test.
        d.exRate = taxInLines ? l.taxRate.value_or(0) : 0.0;
        d.exPUnit = taxInLines ? money(l.taxVal.value_or(0)) : 0.0;
        d.rgEntNo = l.batch;
        d.rgPgNo = DocRows::ExpiryText(l.expiry);
        // The line's account is stored as text, and Load turns it back into an id.
        d.prdExt3 = k.lineAccount ? QString::number(static_cast<long long>(num(l.actId))) : QString();
        // One character for the tax code on the plain bill, 0 when the footer takes the tax, and
        // empty for the other kinds.
        d.prdExt5 = !plain() ? QString() : taxInLines ? TradeLines::IdText(l.taxCode).left(1) : QStringLiteral("0");
        d.mrpRate = plain() ? l.mrp.value_or(0) : 0.0;
        d.qty4 = 0.0;
        m_details.add(TR::RowOf(d));

        // Beside a challan the line moves, in base units, only what goes beyond it.
        const int at = m_line++;
        // Line figures are found by counting calls, so the lines must be written in the order in
        // which BeyondChallan saw them.
        const bool beyond = !m_beyond.lines.isEmpty();
        const double moves = beyond ? m_beyond.lines.value(at) : basQty;
        // Stays 0 when no stock row is written, and the batch movement below then carries 0.
        long long sf2Id = 0;
        if (!h.dontUpdateStock) {
            if (beyond) {
                // The quantity beyond the challan is in base units, so the row takes the base unit
                // and base rate. The line's own unit serves when no base unit is known.
                sf2Id = addBeyondRow(d, base > 0 ? base : unitId, basRate, moves);
            } else {
                sf2Id = addStockRow(d, qty + free);
            }
        }
        if (!needsBatch(h, l))
            return;
        // The check found the batch; one gone meanwhile refuses the save
        // rather than write a movement of no batch.
        const long long prdEntId = l.prdEntId.value_or(0);
        if (prdEntId <= 0)
            throw DbError(DbError::Kind::Other, kStep, QString(), MsgUnknownBatch);
        // Beside a challan both pairs of quantity and rate are the base figures. Otherwise the
        // first pair is as typed, free goods included, and the second is converted.
        const TR::BatchMove mv =
            TR::BatchMoveOf(st, {r.spId, r.links.sf1Id, k.docId, h.docDate, h.docPref, r.docNo, gdnId, h.costId},
                            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId,
                            TR::Value(d.spDetId), sf2Id,
                            beyond ? TR::MoveValues{moves, basRate, base > 0 ? base : unitId, moves, basRate, 0.0, 0.0,
                                                    0.0, plain() ? l.mrp.value_or(0) : 0.0, QString()}
                                   : TR::MoveValues{qty + free, rate, unitId, basQty, basRate, 0.0, 0.0, 0.0,
                                                    plain() ? l.mrp.value_or(0) : 0.0, QString()});
        m_batches.add(TR::RowOf(mv));
    }

    // The whole voucher written again, balanced: the main sales window's
    // footer lines of a bill edited here are put right, not left beside it.
    void voucher() override
    {
        const double net = money(h.totals.roundedNet);
        DocVoucher::Doc d = voucherDoc();
        // The two kinds of document 93 pass their discount, tax, other amounts and round-off
        // separately. The other kinds go on below with a main sales account.
        if (k.docId == 93) {
            d.cash = h.partyAct() == kCashAccount;
            // The footer fields know nothing of the discounts given in the lines, so these are
            // summed and added to the footer's.
            double lineDisc = 0;
            for (const Line& l : h.lines)
                lineDisc += l.discVal.value_or(0);
            d.discountTotal = money(h.totals.fields.discVal + lineDisc);
            // Line tax and footer tax together. The plain bill has one or the other, while the
            // godown-per-line bill may have both.
            d.taxTotal = money((footerTax(k.variant, h.taxPos) ? h.totals.fields.taxVal : 0.0) + h.totals.tax);
            d.addOther = money(h.totals.fields.aoVal);
            d.lessOther = money(h.totals.fields.loVal);
            d.roundOff = money(h.totals.roundOff);
            r.links.file1Id = DocVoucher::Save(st, d).file1Id;
            return;
        }
        // The chosen account where the kind has one for the whole bill, else the fixed sales
        // account.
        const long long salesAct = k.billAccount ? h.salesActId : kSalesAccount;
        QVariantList acts{salesAct};
        for (const Line& l : h.lines)
            acts << static_cast<long long>(num(l.actId));
        const QHash<long long, long long> groups = groupsOf(*st.gcnMst, acts, kStep);
        d.mainGroup = groups.value(salesAct, kSalesGroup);
        d.mainAccount = salesAct;
        // Runs before the rewrite below because it gives the voucher id that the new rows need.
        r.links.file1Id = DocVoucher::Save(st, d).file1Id;
        if (!k.lineAccount)
            return;
        // One credit line per bill line, its share of the net.
        yr.execute(QStringLiteral("Delete from File2 where File1Id = ?"), {r.links.file1Id}, kStep);
        // Their keys follow the table's highest after the delete, in the lines'
        // order. The save's key counts do not know them: no later step takes a File2 key.
        const QList<double> shares = Shares(h.lines, h.totals.fields, net);
        const long long first = yr.nextKey(QStringLiteral("File2"), QStringLiteral("File2Id"), kStep);
        RowBatch credits(yr, QStringLiteral("File2"), kStep);
        // Works from the shares, which add up to the voucher's net, so the split by account does
        // not change the total credited. Lines with the same account are not merged.
        for (int i = 0; i < h.lines.size(); ++i) {
            const long long act = static_cast<long long>(num(h.lines[i].actId));
            credits.add(DocVoucher::LineRow(first + i, r.links.file1Id, groups.value(act), act, QStringLiteral("2"),
                                            shares[i], QString()));
        }
        credits.flush();
    }

    const Kind& k;
    // Filled in beforeLines. An empty line list makes writeLine move the full quantities.
    Beyond m_beyond;
    int m_line = 0;
};

}  // namespace

// Works on the caller's bill, which comes back with its date, document id and batch ids set, and
// with a header godown where the lines hold the godowns.
Result Save(AppState& st, Bill& b, const std::function<void(Probe)>& probe)
{
    // The bill and its challan move what the bill sells: never nothing.
    if (b.kind().challan && b.dcSpId > 0)
        b.dontUpdateStock = false;
    // The check reads the batches: it runs under the save's guard.
    const auto check = [&] {
        const CheckResult c = Check(st, b);
        // The date comes from the check's result, so what is stored is the date that was checked.
        b.docDate = c.docDate;
        b.docId = b.kind().docId;
        // The stock journal's header takes the first line's godown.
        if (b.variant == Variant::GodownPerLine)
            b.gdnId = b.lines.isEmpty() ? 0 : b.lines.front().gdnId.value_or(0);
        return c;
    };
    return SalesBillHeads::Save<Writer>(st, b, check, probe, kStep, MsgDeleted, InfoBox(TitleValidationCap, MsgDcUsed));
}

// Gives nothing when there is no such bill under the kind's document id. Two kinds share id 93, so
// the variant passed in, not the stored row, decides how the columns are read.
std::optional<Bill> Load(AppState& st, long long spId, Variant v, int taxPos, bool taxOnRate)
{
    const Kind& k = KindOf(v);
    const std::optional<TR::Doc> d = TR::ReadDoc(*st.gcnYear, spId, k.docId, kLoadStep);
    if (!d)
        return std::nullopt;
    const TR::Header& h = d->header;
    Bill b;
    b.variant = v;
    b.taxOnRate = taxOnRate;
    SalesBillHeads::TakeStored(st, b, h, LinkModule, taxPos, footerTax(v, taxPos));
    b.cash = k.cash && TR::Value(h.grp1Id) == kCashGroup;
    // The header's account is the fallback: a positive CntId takes precedence as the party.
    b.partyId = TR::Value(h.cntId) > 0 ? TR::Value(h.cntId) : TR::Value(h.act1Id);
    b.dcSpId = k.challan ? TR::Value(h.dcgrn) : 0;
    b.gdnId = v == Variant::GodownPerLine ? 0 : TR::Value(h.gdnId);
    b.salesmanId = TR::Value(h.sManId);
    if (k.variant == Variant::Plain) {
        b.doctorId = static_cast<long long>(LibFun01::Val(TR::Value(h.issTime)));
        b.areaId = static_cast<long long>(LibFun01::Val(TR::Value(h.remvTime)));
        b.doctorName = TR::Value(h.vehNo);
        b.patientName = TR::Value(h.tptName);
    }
    TradeFooter::Fields& f = b.footer;
    if (k.footerFG) {
        f.fgRate = TR::Value(h.totRate);
        f.fgVal = TR::Value(h.totVal);
    }
    // The bill's header is not the source of the chosen sales account. It is taken from the first
    // credit line of the voucher, ActEffect 2.
    if (k.billAccount && b.links.file1Id > 0)
        b.salesActId = st.gcnYear
                           ->value(QStringLiteral("Select ActId from File2 where File1Id = ? and ActEffect = '2' "
                                                  "order by File2Id"),
                                   {b.links.file1Id}, kLoadStep)
                           .toLongLong();

    // Every look-up of the lines in one statement each.
    QVariantList gdnIds, actIds;
    for (const TR::Line& l : d->lines) {
        gdnIds << QVariant(TR::Value(l.pGdnId));
        actIds << QVariant(static_cast<long long>(LibFun01::Val(TR::Value(l.prdExt3))));
    }
    const LineNames lineNames(st, d->lines);
    const auto gdns =
        v == Variant::GodownPerLine
            ? SalesBillHeads::Names(*st.gcnMst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE GdnId IN (%1)"),
                                    gdnIds, kLoadStep)
            : QHash<long long, QString>{};
    const auto actNames =
        k.lineAccount
            ? SalesBillHeads::Names(*st.gcnMst, QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE ActId IN (%1)"),
                                    actIds, kLoadStep)
            : QHash<long long, QString>{};
    const auto actCodes =
        k.lineAccount
            ? SalesBillHeads::Names(*st.gcnMst,
                                    QStringLiteral("SELECT ActId, ActUsrCode1 FROM ActMst WHERE ActId IN (%1)"), actIds,
                                    kLoadStep)
            : QHash<long long, QString>{};
    const QHash<long long, long long> batchOf = batchesOf(st, spId);
    const QHash<long long, double> purRates = purchaseRates(st, batchOf);
    const bool tl = lineTax(v, taxPos);
    for (const TR::Line& l : d->lines) {
        Line x;
        lineNames.fill(x, l, batchOf.value(TR::Value(l.spDetId)));
        if (k.freeQty)
            x.freeQty = TR::Value(l.qty1);
        x.rate = TR::Value(l.rate);
        // Worked out from rate and quantity rather than read from the row.
        x.amount = money(TR::Value(l.rate) * TR::Value(l.qty));
        x.discRate = TR::Value(l.disc1Rate);
        x.discVal = TR::Value(l.disc1Val);
        x.mrp = TR::Value(l.mrpRate);
        if (v == Variant::Plain)
            x.taxCode = qint64(LibFun01::Val(TR::Value(l.prdExt5).left(1)));
        // Read under the same test under which writeLine stored them; otherwise both are 0.
        x.taxRate = tl ? TR::Value(l.exRate) : 0.0;
        x.taxVal = tl ? TR::Value(l.exPUnit) : 0.0;
        if (v == Variant::GodownPerLine) {
            x.gdnId = TR::Value(l.pGdnId);
            x.godown = gdns.value(TR::Value(l.pGdnId));
        }
        if (k.lineAccount) {
            const long long act = static_cast<long long>(LibFun01::Val(TR::Value(l.prdExt3)));
            x.actId = act;
            x.actName = actNames.value(act);
            x.actCode = actCodes.value(act);
        }
        // Adds up the stored discount and tax instead of calling TotalLine, which would count the
        // tax again from its rate and could change a saved figure.
        x.totAmount = money(x.amount.value_or(0) - x.discVal.value_or(0) + x.taxVal.value_or(0));
        x.purRate = purRates.value(x.prdEntId.value_or(0));
        withProfit(x);
        b.lines << x;
    }
    // What each batch line may take: the balance its save checks.
    const BatchView view = ReadBatches(st, b);
    // A line without a batch keeps an empty balance.
    for (int i = 0; i < b.lines.size(); ++i)
        if (view.prdEntIds.value(i) > 0)
            b.lines[i].available = view.available.value(BatchView::Key(view.prdEntIds[i], lineGodown(b, b.lines[i])));
    // The bill as it was saved: its stored footer and rounding.
    b.totals = CalNet(st, v, b.lines, f, TradeFooter::Kept, taxPos, taxOnRate);
    // The stored round-off replaces the one just computed, so the bill shows the amount it was
    // saved with even if the rounding setting has changed since.
    b.totals.roundOff = k.rounds ? TR::Value(h.roundUp) : 0.0;
    b.totals.roundedNet = money(b.totals.net + b.totals.roundOff);
    return b;
}

bool MayEditOrDelete(AppState& st, const Bill& b)
{
    // Judged by the date the bill was loaded with, so typing another date does not change the
    // answer. A bill without one is judged by its present date.
    return KVChkRgt::CheckEditDelete(st, st.gintUserId, b.loadedDate.isValid() ? b.loadedDate : b.docDate);
}

void Delete(AppState& st, const Bill& b, const std::function<void()>& between)
{
    // Its challan is free again.
    const auto releaseChallan = [&](Connection& yr) {
        yr.execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"), {KindChallan, b.spId},
                   kStep);
    };
    // The release is handed over as a step of the shared deletion rather than run on its own.
    SalesBillHeads::Delete(st, b, b.kind().docId, b.totals.roundedNet, releaseChallan, between);
}

// The typed text must equal prefix and number joined: prefix DC and number 15 match dc15 but not
// DC015. Challans dated after the bill are left out, and the lowest SPId wins when several match.
long long ChallanByNumber(AppState& st, const QString& typed, const QDate& billDate)
{
    const QString key = typed.trimmed().toUpper();
    if (key.isEmpty())
        return 0;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select SPId, DocPref, DocNo from SP where NewId = ? and OldId = ? "
                                                  "and DocId = ? and DocDate <= ? order by SPId"),
                                   {st.gintNewId, st.gintOldId, KindChallan, billDate}, kLoadStep);
    while (q.next())
        if (text(q.value(1)).trimmed().toUpper() + QString::number(q.value(2).toLongLong()) == key)
            return q.value(0).toLongLong();
    return 0;
}

// Gives 0 when the challan is free. The bill named in exceptSpId does not count, so a bill being
// edited may keep its own challan.
long long BillOfChallan(AppState& st, long long challanId, long long exceptSpId)
{
    if (challanId <= 0)
        return 0;
    Connection& yr = *st.gcnYear;
    // Billed here (DCGRN) or by the main sales window (the challan's LinkId).
    const long long here = yr.value(QStringLiteral("Select SPId from SP where DocId = 93 and DCGRN = ? and SPId <> ? "
                                                   "order by SPId"),
                                    {challanId, exceptSpId}, kLoadStep)
                               .toLongLong();
    if (here > 0)
        return here;
    // Asked only when no bill names the challan in its own header.
    const long long linked = SalesDelete::LinkedBill(st, challanId, kLoadStep);
    return linked > 0 && linked != exceptSpId ? linked : 0;
}

bool ReadChallan(AppState& st, Bill& b, long long challanId)
{
    const std::optional<TR::Header> hd = TR::ReadHeader(*st.gcnYear, QStringLiteral("SP"), challanId, kLoadStep);
    // Refuses an unknown id or a document of another kind before anything in the bill is changed.
    if (!hd || TR::Value(hd->docId) != KindChallan)
        return false;
    const TR::Header& h = *hd;
    const long long act = TR::Value(h.act1Id);
    b.cash = MdlMisc::IsAccountOfGroupType(*st.gcnMst, act, QStringLiteral("'CASH'"));
    SalesBillHeads::TakeChallan(b, h, challanId);
    b.gdnId = TR::Value(h.gdnId);
    // Only the rates are taken over. The challan's amounts may not fit the lines priced below, so
    // CalNet runs on the new total.
    b.footer.discRate = money(TR::Value(h.discRate));
    b.footer.taxRate = money(TR::Value(h.sTaxRate));
    b.footer.aoRate = money(TR::Value(h.addOthRate));
    b.footer.loRate = money(TR::Value(h.lessOthRate));
    // A challan without a tax type leaves the bill's own in place.
    if (TR::TaxTypeOf(h) > 0)
        b.sTaxType = TR::TaxTypeOf(h);

    const QList<TR::Line> lines = TR::ReadLines(*st.gcnYear, QStringLiteral("SPDet"), challanId, kLoadStep);
    const LineNames lineNames(st, lines);
    const QHash<long long, long long> batchOf = batchesOf(st, challanId);
    const bool tl = lineTax(b.variant, b.taxPos);
    // The challan's lines replace whatever the bill held.
    b.lines.clear();
    for (const TR::Line& l : lines) {
        Line x;
        lineNames.fill(x, l, batchOf.value(TR::Value(l.spDetId)));
        const long long prdId = x.prdId();
        const long long unitId = TR::Value(l.unitId);
        x.freeQty = TR::Value(l.qty1);
        double rate = money(TR::Value(l.rate));
        // A line without a rate is priced as the main sales window prices it:
        // the last purchase for the party's type, else the sales rate.
        if (rate == 0)
            rate = money(ChallanInvoice::RateWithoutChallanRate(
                st, prdId, static_cast<int>(unitId),
                {b.partyId, b.docDate, static_cast<int>(b.gdnId), footerTax(b.variant, b.taxPos), 0}));
        // Keeps the line's total from being 0 for want of a price, which Check would refuse.
        if (rate == 0)
            rate = 1;
        x.rate = rate;
        x.amount = money(rate * x.qty.value_or(0));
        x.discRate = money(TR::Value(l.disc1Rate));
        x.taxCode = qint64(LibFun01::Val(TR::Value(l.prdExt5).left(1)));
        x.taxRate = tl ? money(TR::Value(l.exRate)) : 0.0;
        x.mrp = money(TR::Value(l.mrpRate));
        // The challan's stored discount and tax amounts are not copied; they are counted again
        // because the rate may have been filled in here.
        afterAmount(x, b.variant, b.taxPos, b.taxOnRate);
        b.lines << x;
    }
    // Save sets the same for a bill with a challan.
    b.dontUpdateStock = false;
    b.totals = CalNet(st, b.variant, b.lines, b.footer, TradeFooter::None, b.taxPos, b.taxOnRate);
    // The footer boxes then show the fields that the totals were worked out with.
    b.footer = b.totals.fields;
    return true;
}

}  // namespace PharmaSalesDoc
