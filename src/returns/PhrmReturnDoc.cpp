/*
 * Checks, saves, reloads and deletes sales and purchase returns, and proposes a sales return's
 * lines from an old wholesale bill. SaveDoc runs ValidateDoc and then Write, whose Writer does the
 * whole save in one write transaction: number, header, lines, batch moves, voucher, open item and
 * links. The Kind chosen by KindOf switches the differences between the returns, such as free
 * goods, rounding or a godown per line. Quantities are compared in the product's first unit, and
 * bills with their returns by product and batch, so both must go through baseOf and batchKey.
 */
#include "returns/PhrmReturnDoc.h"

#include "accounts/BillWise.h"
#include "accounts/DocVoucher.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSqlQuery>

namespace PhrmReturnDoc {
namespace {

namespace TR = TradeRecords;
using DocRows::ExpiryText;

const QString kStep = QStringLiteral("Saving");
const QString kRead = QStringLiteral("Reading");

double num(const QVariant& v) { return LibFun01::Val(v); }
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }
// Goes through a double, so a fraction is cut off and whole numbers are exact up to 2^53.
long long id(const QVariant& v) { return static_cast<long long>(num(v)); }

int unitOf(const TradeLine& l) { return static_cast<int>(l.unitId.value_or(0)); }
// The line's own godown when it has one, else the header's.
long long godownOf(const Header& h, const TradeLine& l)
{
    return l.gdnId.value_or(0) > 0 ? l.gdnId.value_or(0) : h.gdnId;
}
// Product 12 with batch " ab1" gives "12|AB1", so case and outer blanks do not split a batch. The
// expiry is not part of the key. BelowReturns cuts the product id out of the first section, so the
// id must stay in front.
QString batchKey(long long prdId, const QString& batch)
{
    return QString::number(prdId) + QLatin1Char('|') + batch.trimmed().toUpper();
}

// Billed plus free quantity of a line and its rate, in the product's first unit.
struct Base {
    double qty = 0;
    double rate = 0;
};
Base baseOf(AppState& st, const Kind& k, const TradeLine& l, int baseUnit)
{
    // With free goods, 10 billed and 2 free move 12; a kind without them counts the 10 alone,
    // whatever the line's free quantity holds.
    const double moved = l.qty.value_or(0) + (k.freeGoods ? l.freeQty.value_or(0) : 0.0);
    const int unit = unitOf(l);
    // A line already in the first unit, or a product whose first unit is not known, keeps its
    // figures unconverted.
    if (unit == baseUnit || baseUnit <= 0)
        return {moved, l.rate.value_or(0)};
    return {LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId(), unit, baseUnit, moved),
            LibStk01::ReadConvertRate(st, st.gintNewId, l.prdId(), unit, baseUnit, 1, l.rate.value_or(0), 0)};
}

// What earlier sales returns took of each product and batch of the old bill,
// in first units; the return being edited left out. A return counts when it
// was saved against the bill, copied or typed; one saved without the bill's
// id counts by the bill number it names.
QHash<QString, double> returnedOf(Connection& yr, long long billSpId, long long ownSpId, const QString& step)
{
    // The bill's own prefix and number are needed only for returns that carry no bill id; the
    // others are matched by the id alone.
    QHash<QString, double> out;
    QString billPref;
    long long billNo = 0;
    {
        QSqlQuery b = yr.exec(QStringLiteral("Select DocPref, DocNo from SP where SPId = ?"), {billSpId}, step);
        if (b.next()) {
            billPref = b.value(0).toString().trimmed().toUpper();
            billNo = id(b.value(1));
        }
    }
    // The query takes returns with this bill's id, and those with no id but some bill number,
    // which the loop then sifts. An ownSpId of 0 leaves no return out, as a new document needs.
    QSqlQuery q = yr.exec(QStringLiteral("Select d.PrdId, d.RgEntNo, d.BasQty, s.DCGRN, s.BillNo from SPDet d, SP s "
                                         "where s.SPId = d.SPId and s.DocId = ? and s.SPId <> ? and (s.DCGRN = ? or "
                                         "(coalesce(s.DCGRN, 0) <= 0 and trim(coalesce(s.BillNo, '')) <> ''))"),
                          {KindSalesReturn, ownSpId, billSpId}, step);
    while (q.next()) {
        // A return without the id has to name both the prefix and the number. The bill's prefix
        // was upper-cased above because SplitBillNo gives upper case, so "ws-125" still meets bill
        // 125 of prefix WS.
        if (id(q.value(3)) != billSpId) {
            const BillNo named = SplitBillNo(q.value(4).toString());
            if (named.number != billNo || named.prefix != billPref)
                continue;
        }
        out[batchKey(q.value(0).toLongLong(), q.value(1).toString())] += num(q.value(2));
    }
    return out;
}

// What the old bill sold of each product and batch, in first units.
QHash<QString, double> soldOf(Connection& yr, long long billSpId, const QString& step)
{
    QHash<QString, double> out;
    QSqlQuery q = yr.exec(QStringLiteral("Select PrdId, RgEntNo, BasQty from SPDet where SPId = ?"), {billSpId}, step);
    // Lines of the same product and batch add up, so a batch billed as 10 and 5 counts as 15 sold.
    while (q.next())
        out[batchKey(q.value(0).toLongLong(), q.value(1).toString())] += num(q.value(2));
    return out;
}

// One save of one return. The steps of run() depend on each other through r, which gathers the ids
// and the number, and through m_base, so their order cannot be changed freely.
class Writer : DocWriter<Input, Result> {
public:
    Writer(AppState& st, const Input& in, Result& r)
        : DocWriter(st, in, r, kStep), k(KindOf(in.header.docId, in.header.godownPerLine))
    {
    }

    void run()
    {
        // Numbers, ids and the balances are read under the year's write
        // lock, so two workstations saving at once take them in turn.
        WriteTransaction tr(yr, kStep);
        takeNumber(k.docId, id(h.docNo),
                   {.lines = !in.lines.isEmpty(),
                    .stock = !h.dontUpdateStock,
                    .batches = AnyBatchLine(in.lines),
                    .newBatches = k.writesBatch && AnyBatchLine(in.lines),
                    .voucher = true,
                    .item = true});
        // The header carries the new return's voucher key; the voucher goes in under it.
        takeVoucherKey();
        // The bill number names the bill whether or not its lines were copied.
        if (k.oldBill)
            m_billSpId = h.billSpId > 0 ? h.billSpId : FindBill(st, SplitBillNo(h.billNo));
        // The row is built inside the callback, when the number, the voucher key and m_billSpId
        // are already known. On false the run ends before anything is committed.
        if (!headerWritten(tr, Probe::Numbered, Probe::HeaderWritten, [&] {
                TR::Header row = headerRow(in.footer, in.options, r.links.file1Id);
                return writeHeader(row, h.newDoc, r.docNo);
            }))
            return;
        writeStockHeader(kStep, r.docNo);
        // An edited return's lines are not updated in place: the old ones go here and writeLine
        // adds the new ones. This has to come before the balance check, or the return's own old
        // issue would count against it.
        if (!h.newDoc)
            dropLines(true, kStep);
        m_baseUnit = DocRows::BaseUnits(*st.gcnMst, ProductIds(in.lines), kStep);
        // The lines' batches at once, on the rows the save sees.
        m_batchRows = LibPrdEnt::Batches(yr, st.gintNewId, ProductIds(in.lines), kStep);
        for (const TradeLine& l : in.lines)
            m_base << baseOf(st, k, l, m_baseUnit.value(l.prdId()));
        // Both checks read the rows this transaction sees, after the
        // return's own old rows went: another workstation's issue or return
        // since the window's checks counts.
        if (!k.inward && !checkBalances()) {
            // The rollback takes back the header and the dropped lines too. The status, row and
            // refusal stay in r, from which SaveDoc shows the message after the transaction has
            // ended.
            tr.rollback();
            r.status = Status::Short;
            return;
        }
        // Without a known bill there is nothing to measure against, so a return whose bill number
        // finds no bill is saved without this limit.
        if (m_billSpId > 0 && !checkOverReturn()) {
            tr.rollback();
            r.status = Status::OverReturn;
            return;
        }
        // writeLine gathers the batch moves in m_batches, so flushRows has to follow the last
        // line.
        for (int i = 0; i < in.lines.size(); ++i)
            writeLine(in.lines[i], m_base[i]);
        flushRows();
        probe(Probe::LinesWritten);
        // The voucher goes first because it sets r.links.file1Id, which the open item and the
        // links below both store.
        voucher();
        openItem();
        probe(Probe::VoucherWritten);
        TradeDoc::WriteLinks(st, yr,
                             {{&r.links.vchLinkId, {r.spId, h.docDate, h.docDate, 1, r.links.file1Id, 20}},
                              {&r.links.stkLinkId, {r.spId, h.docDate, h.docDate, 2, r.links.sf1Id, 20}}},
                             keys);
        commitSaved(tr, Probe::BeforeCommit);
    }

private:
    // Starts from the common party header and overwrites what a return keeps differently. Fields a
    // kind does not use are set to empty, zero or today rather than left as they are, so an edit
    // that takes this path stores the same values as a new return.
    TR::Header headerRow(const Footer& f, const Options& o, long long file1Id)
    {
        const QDate today = QDate::currentDate();
        TR::Header row = partyHeader(k.docId, k.grp2Id, k.act2Id, kStep);
        // With a godown per line the footer tax is always kept, beside the lines'.
        TR::PutFooter(row, f, !k.lineGodown && o.taxPos == 2);
        // LoadDoc adds totVal to the net, so a kind without free goods has to store zero here to
        // come back with the same net.
        if (!k.freeGoods) {
            row.totRate = 0.0;
            row.totVal = 0.0;
        }
        // Stored as 0 for a kind without rounding, so that LoadDoc, which adds it to the net, gets
        // a rounded net equal to the net.
        row.roundUp = k.rounding ? money(f.roundOff) : 0.0;
        row.cntId = 0;
        row.dcNo = k.dispatch ? h.dcNo : QString();
        row.dcDate = k.dispatch ? h.dcDate : today;
        row.billNo = k.oldBill ? h.billNo : QString();
        // An old bill typed without a valid date is stored with today's date, as is a return of a
        // kind that has no old bill.
        row.billDate = k.oldBill && h.billDate.isValid() ? h.billDate : today;
        // Without the dispatch block the return stores it empty, dated today.
        TradeDoc::Dispatch none;
        none.orderDate = none.dispDocDate = today;
        TR::PutDispatch(row, k.dispatch ? static_cast<const TradeDoc::Dispatch&>(h) : none);
        row.surRate = 0.0;
        row.surVal = 0.0;
        row.sTaxType = k.lineGodown ? QString() : QString::number(f.sTaxType);
        row.amtRct = 0.0;
        row.linkId = 0;
        row.issTime = QStringLiteral("00:00");
        row.remvTime = QStringLiteral("00:00");
        row.docRmk = h.narration;
        row.file1Id = file1Id;
        row.vehNo = QString();
        row.lrNo = QString();
        row.lrDate = today;
        row.tptName = k.dispatch ? h.dispThrough : QString();
        row.upStk = QStringLiteral("1");
        // The old sales bill the return is against, copied or typed, so
        // later returns against it are deducted.
        row.dcgrn = m_billSpId;
        row.spExt = QString();
        return row;
    }

    // The one amount for both the voucher and the open item, so the two cannot differ. With net
    // 104.60 and rounded net 105, a kind with rounding posts 105 and the others 104.60. DeleteDoc
    // makes the same choice.
    double posted() const { return money(k.rounding ? in.footer.roundedNet : in.footer.net); }

    // The batch found in the rows read under the write lock comes before the id the line brought
    // along, which was read earlier. The result is 0 when there is neither.
    long long batchOf(const TradeLine& l)
    {
        const long long found = m_batchRows.find(l.prdId(), l.batch, ExpiryText(l.expiry));
        return found > 0 ? found : l.prdEntId.value_or(0);
    }

    // A purchase return takes goods out of batches: none may go below zero
    // at the year's end in the godown each line takes it from. One query
    // per godown for all its batches.
    bool checkBalances()
    {
        using Key = std::pair<long long, long long>;  // godown, batch
        // The need is summed per godown and batch, because two lines of 6 and 5 from a batch
        // holding 10 would each pass alone but are short together.
        QHash<Key, double> need;
        QHash<Key, int> firstRow;
        QHash<long long, QList<long long>> batchesIn;
        for (int i = 0; i < in.lines.size(); ++i) {
            const TradeLine& l = in.lines[i];
            if (!IsBatchLine(l))
                continue;
            // The batch comes from batchOf, as in writeLine, so the batch checked is the batch the
            // move is later written on.
            const Key key{godownOf(h, l), batchOf(l)};
            need[key] += m_base[i].qty;
            if (!firstRow.contains(key)) {
                firstRow.insert(key, i);
                batchesIn[key.first] << key.second;
            }
        }
        // QHash gives the godowns in no fixed order, so the search goes on after a shortage and
        // keeps the lowest row. That way the same document points at the same line each time.
        for (auto g = batchesIn.cbegin(); g != batchesIn.cend(); ++g) {
            const auto bal = mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, g.value(), st.gdtToDate,
                                                       static_cast<int>(g.key()), st.gintLocId, QStringLiteral("CL"),
                                                       mdlPhrmTmp::Read::Kept);
            // The 0.005 absorbs rounding left over from unit conversion: with a balance of 10.00 a
            // need of 10.004 passes and one of 10.01 is short.
            for (long long b : g.value()) {
                const Key key{g.key(), b};
                // The first line short is the one shown.
                if (LibFun01::RoundAmount(bal.value(b).balance(), 2) + 0.005 < need.value(key) &&
                    (r.row < 0 || firstRow.value(key) < r.row))
                    r.row = firstRow.value(key);
            }
        }
        if (r.row < 0)
            return true;
        r.refusal = MsgOverBalance;
        return false;
    }

    // A sales return copied from an old bill gives back no more of a
    // product and batch than the bill sold less the earlier returns.
    bool checkOverReturn()
    {
        // The return's own id is passed, so its own quantities are not counted as an earlier
        // return; they are added up in mine instead.
        const QHash<QString, double> sold = soldOf(yr, m_billSpId, kStep);
        const QHash<QString, double> returned = returnedOf(yr, m_billSpId, r.spId, kStep);
        QHash<QString, double> mine;
        for (int i = 0; i < in.lines.size(); ++i) {
            const TradeLine& l = in.lines[i];
            const QString key = batchKey(l.prdId(), l.batch);
            // The running sum makes the line that crosses the limit the one refused. If 10 were
            // sold and 4 returned, 6 are left: lines of 4 and 3 reach 7, so the second is refused
            // and 6 is shown. A batch that is not on the bill has 0 sold, so any quantity of it is
            // too much.
            mine[key] += m_base[i].qty;
            const double left = LibFun01::RoundAmount(sold.value(key) - returned.value(key), 2);
            if (mine[key] > left + 0.005) {
                r.row = i;
                // What is left can be negative when earlier returns already exceed the bill, for
                // example after the bill was cut down; the message then shows 0.
                r.refusal = MsgOverReturn + l.name + QStringLiteral(" (") +
                            LibFun01::FormatAmount(std::max(0.0, left)) + QLatin1Char(')');
                return false;
            }
        }
        return true;
    }

    // Writes one line and, for a batch line, its batch move. The figures of c stay in the unit
    // entered, while b holds the same line in the first unit; both are stored, so they must belong
    // to the same index.
    void writeLine(const TradeLine& c, const Base& b)
    {
        const long long prdId = c.prdId();
        const int unitId = unitOf(c);
        const double qty = c.qty.value_or(0);
        const double free = k.freeGoods ? c.freeQty.value_or(0) : 0.0;
        const double rate = c.rate.value_or(0);
        // When the tax is not kept in the lines, their tax rate and value are stored as 0 and the
        // header alone carries it.
        const bool taxInLines = k.lineGodown || in.options.taxPos == 2;
        const long long gdnId = godownOf(h, c);
        const double mrp = k.lineGodown ? 0.0 : c.mrp.value_or(0);

        TR::Line d = lineRow(c, free, {b.qty, b.rate}, gdnId);
        d.rate = rate;
        d.disc1Rate = c.discRate.value_or(0);
        d.disc1Val = c.discVal.value_or(0);
        // These two fields hold the stockist and retail rates here, not a second discount. LoadDoc
        // reads them back from the same fields, so a change has to be made in both places.
        d.disc2Rate = k.freeGoods ? c.stockistRate.value_or(0) : 0.0;
        d.disc2Val = k.freeGoods ? c.retailRate.value_or(0) : 0.0;
        d.exRate = taxInLines ? c.taxRate.value_or(0) : 0.0;
        d.exPUnit = taxInLines ? c.taxVal.value_or(0) : 0.0;
        d.rgEntNo = c.batch;
        d.rgPgNo = ExpiryText(c.expiry);
        d.prdExt5 = k.lineGodown ? QString() : taxInLines ? TradeLines::IdText(c.taxCode) : QStringLiteral("0");
        d.mrpRate = mrp;
        d.qty4 = 0.0;
        // The line's rows come before its batch move, because the move stores the line's id and
        // this sf2Id.
        const long long sf2Id = addLineRows(d, k.freeGoods);

        // A line that is not kept by batch is finished here and gets no batch move.
        if (!IsBatchLine(c))
            return;
        long long prdEntId = 0;
        if (k.writesBatch) {
            // Goods coming back find their batch or add it.
            const QString key = batchKey(prdId, c.batch) + QLatin1Char('|') + ExpiryText(c.expiry);
            // Batches already used in this save are looked up first, then those read at the start,
            // and only then is a new one added. So two lines with the same new batch and expiry
            // share one PrdEnt row. The key holds the expiry as well, unlike the one in
            // checkOverReturn.
            prdEntId = m_batch.value(key);
            if (prdEntId <= 0)
                prdEntId = m_batchRows.find(prdId, c.batch, ExpiryText(c.expiry));
            if (prdEntId <= 0) {
                TR::Batch e;
                e.prdEntId = prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
                e.newId = st.gintNewId;
                e.prdId = prdId;
                e.rgEntNo = c.batch;
                e.rgPgNo = ExpiryText(c.expiry);
                e.prdExt3 = QString();
                e.prdExt4 = QString();
                e.prdExt5 = QString();
                // The new batch is inserted at once, ahead of the moves that refer to it, and then
                // added to m_batchRows so that later lookups in this save find it too.
                TR::Insert(yr, QStringLiteral("PrdEnt"), e);
                m_batchRows.added(prdEntId, prdId, c.batch, ExpiryText(c.expiry));
            }
            m_batch.insert(key, prdEntId);
        } else {
            // Goods going out never create a batch; they are taken from the one checkBalances
            // tested.
            prdEntId = batchOf(c);
        }
        // The quantity is given twice: billed plus free in the line's own unit, and b.qty in the
        // first unit. For 10 and 2 free in a unit of 10 pieces that is 12 and 120.
        const TR::BatchMove m = TR::BatchMoveOf(
            st, {r.spId, r.links.sf1Id, k.docId, h.docDate, h.docPref, r.docNo, gdnId, h.costId},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, *d.spDetId, sf2Id,
            {qty + free, rate, unitId, b.qty, b.rate, 0.0, k.freeGoods ? c.stockistRate.value_or(0) : 0.0,
             k.freeGoods ? c.retailRate.value_or(0) : 0.0, mrp, QString()});
        m_batches.add(TR::RowOf(m));
    }

    // Two sides only: the party and the kind's reserved account, the posted
    // net on each, so the voucher balances whatever the footer holds.
    void voucher()
    {
        DocVoucher::Doc d;
        putVoucherIdentity(d, k.docId);
        // Goods coming in from a customer credit the party; goods going back to a supplier debit
        // it.
        d.partyCredited = k.inward;
        d.mainGroup = k.grp2Id;
        d.mainAccount = k.act2Id;
        d.roundedNet = posted();
        r.links.file1Id = DocVoucher::Save(st, d).file1Id;
    }

    // The return's own open item, written here so that a cancelled
    // bill-wise dialog cannot leave the return without it.
    void openItem()
    {
        // For an edit the party the return was loaded with is passed along, since it may differ
        // from the one now chosen and the old item stands under it. A new return has no old item
        // and passes 0.
        BillWise::WriteTradeItems(
            st, yr,
            BillWise::TradeItem(st, h.partyId,
                                {k.docId, h.docPref, r.docNo, h.docDate, h.dueDate, r.links.file1Id, posted()},
                                k.inward),
            h.newDoc ? 0 : h.loadedPartyId, &keys);
    }

    // A reference is enough because KindOf hands out the fixed kinds, never a temporary.
    const Kind& k;
    // Runs in step with in.lines: index i is the same line in both, and the two checks and
    // writeLine count on that.
    QList<Base> m_base;
    LibPrdEnt::Batches m_batchRows;  // the lines' batches, found as GetPrdEntId finds them
    long long m_billSpId = 0;        // the old bill returned against
};

}  // namespace

// The over-return check seen from the bill's side: whether the bill's lines still cover what its
// returns took. If returns took 5 of a batch and the lines now keep 3, the refusal names the
// product and the 5. A bill without an id or without returns gives an empty result.
BelowReturned BelowReturns(AppState& st, long long billSpId, const QList<TradeLine>& lines)
{
    BelowReturned out;
    if (billSpId <= 0)
        return out;
    Connection& yr = *st.gcnYear;
    const QHash<QString, double> returned = returnedOf(yr, billSpId, 0, kStep);
    if (returned.isEmpty())
        return out;
    const QHash<long long, int> baseUnit = DocRows::BaseUnits(*st.gcnMst, ProductIds(lines), kStep);
    QHash<QString, double> kept;
    QHash<QString, int> lastRow;
    for (int i = 0; i < lines.size(); ++i) {
        const TradeLine& l = lines[i];
        const QString key = batchKey(l.prdId(), l.batch);
        // The sales return kind is passed so that the bill's quantities are counted by the same
        // free goods rule as the returns set against them.
        kept[key] += baseOf(st, SalesReturnKind, l, baseUnit.value(l.prdId())).qty;
        lastRow.insert(key, i);
    }
    for (auto it = returned.cbegin(); it != returned.cend(); ++it) {
        if (LibFun01::RoundAmount(it.value(), 2) <= kept.value(it.key()) + 0.005)
            continue;
        // The product's line, or the last line when the bill no longer has it.
        const int row = static_cast<int>(lastRow.value(it.key(), static_cast<int>(lines.size()) - 1));
        // The hash has no fixed order, so the lowest row wins. With no lines left the row is -1
        // while the refusal is still filled, so the text, not the row, tells that something was
        // found.
        if (out.row >= 0 && out.row <= row)
            continue;
        QString name;
        // A product taken off the bill has no line to give its name, so the name is read by the id
        // at the front of the key.
        if (lastRow.contains(it.key()))
            name = lines[row].name;
        else
            name = st.gcnMst
                       ->value(QStringLiteral("Select PrdName from PrdMst where PrdId = ?"),
                               {it.key().section(QLatin1Char('|'), 0, 0).toLongLong()}, kStep)
                       .toString();
        out.row = row;
        out.refusal =
            MsgBelowReturned + name + QStringLiteral(" (") + LibFun01::FormatAmount(it.value()) + QLatin1Char(')');
    }
    return out;
}

// Any document id other than the purchase return gives the sales return kind, so a caller that is
// not sure of the id has to test it first, as LoadDoc does. The godown flag makes no difference
// for sales returns.
const Kind& KindOf(int docId, bool lineGodown)
{
    if (docId != KindPurchaseReturn)
        return SalesReturnKind;
    return lineGodown ? PurchaseReturnDGKind : PurchaseReturnKind;
}

// With a godown per line the header takes the first line's, or 0 when there are no lines. SaveDoc
// does this before the check and Write does it again on its copy; a second run changes nothing.
void TakeLineGodown(Header& h, const QList<TradeLine>& lines)
{
    if (KindOf(h.docId, h.godownPerLine).lineGodown)
        h.gdnId = lines.isEmpty() ? 0 : lines.first().gdnId.value_or(0);
}

// With taxPos 2 the tax stands in the lines, so the footer's is left out. Gross 100, discount 5,
// tax 4, additions 2, deductions 1 and no free goods value give 100; with taxPos 2 the same
// figures give 96.
double Net(int taxPos, double gross, const Footer& f)
{
    const double tax = taxPos == 2 ? 0.0 : f.sTaxVal;
    return money(gross - f.discVal + tax + f.aoVal - f.loVal + f.fgVal);
}

// Adds up the product lines only; a line without a product counts nowhere. No rounding to a whole
// amount is done here: roundedNet simply repeats the net, and a round-off is left to the caller.
Totals CalcTotals(const QList<TradeLine>& lines, const TradeFooter::Fields& boxes, int taxPos, bool freeGoods)
{
    Totals t;
    double gross = 0;
    for (const TradeLine& l : lines) {
        if (!l.isProduct())
            continue;
        gross += l.totAmount.value_or(0);
        t.totMRP += l.qty.value_or(0) * l.mrp.value_or(0);
    }
    Footer f;
    f.discVal = boxes.discVal;
    f.sTaxVal = boxes.taxVal;
    f.aoVal = boxes.aoVal;
    f.loVal = boxes.loVal;
    f.fgVal = freeGoods ? boxes.fgVal : 0.0;
    t.gross = LibFun01::RoundAmount(gross, 2);
    t.net = Net(taxPos, t.gross, f);
    t.roundedNet = t.net;
    return t;
}

// Goes from the header to the lines to the totals and stops at the first fault, returning where
// the focus belongs and, for a line, its row. It writes nothing, so it can be run again.
CheckResult ValidateDoc(AppState& st, const Input& in)
{
    const Header& h = in.header;
    const Kind& k = KindOf(h.docId, h.godownPerLine);
    CheckResult r;
    // The date that comes back, not the header's, is used in the date change test below, and
    // SaveDoc puts it into the header before writing.
    r.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, h.docDate);
    // The header's godown is asked for only when the lines do not carry their own; otherwise the
    // loop below asks each line.
    if (const Focus f = HeadCheck(h.partyId, h.docNo, !k.lineGodown, h.gdnId, in.lines.isEmpty()); f != Focus::None)
        return Refuse(r, f);
    // What the grid refuses, refused here too for lines that never passed it.
    if (const LineFaultAt bad = FirstLineFault(*st.gcnMst, in.lines, false, kStep); bad.row >= 0)
        return Refuse(r, bad.fault == LineFault::Quantity ? MsgZeroQty : MsgUnknownProduct,
                      bad.fault == LineFault::Quantity ? TitleValidationCap : TitleValidation, Focus::Grid, bad.row);
    double gross = 0;
    for (int i = 0; i < in.lines.size(); ++i) {
        const TradeLine& l = in.lines[i];
        // The window keeps a line from being left without its godown; a
        // line that comes without one is refused all the same.
        if (k.lineGodown && l.gdnId.value_or(0) <= 0) {
            Say(TitleMessage, MsgLineGodown);
            return Refuse(r, Focus::Grid, i);
        }
        // A zero amount is refused for goods coming in only, while the zero total below is refused
        // for both directions.
        if (k.inward && l.amount.value_or(0) <= 0) {
            Say(TitleValidationCap, MsgZeroAmount);
            return Refuse(r, Focus::Grid, i);
        }
        if (l.totAmount.value_or(0) <= 0) {
            Say(TitleValidationCap, MsgZeroTotal);
            return Refuse(r, Focus::Grid, i);
        }
        gross += l.totAmount.value_or(0);
        // A purchase return may name a batch once. Each line is compared with those before it, so
        // the later one is refused. The godown plays no part: the same batch from two godowns is
        // refused as well.
        if (!k.inward && IsBatchLine(l)) {
            for (int j = 0; j < i; ++j)
                if (IsBatchLine(in.lines[j]) && in.lines[j].prdEntId.value_or(0) == l.prdEntId.value_or(0)) {
                    Say(TitleValidationCap, MsgSameBatch);
                    return Refuse(r, Focus::Grid, i);
                }
        }
        // Moving an edited return's date later may leave a batch short at an
        // issue that its goods were needed for.
        if (k.inward && !h.newDoc && h.loadedDate.isValid() && r.docDate > h.loadedDate && IsBatchLine(l) &&
            !mdlPhrmTmp::AllowDateChange(st, *st.gcnYear, st.gintNewId, st.gintOldId, h.loadedDate, r.docDate,
                                         static_cast<int>(godownOf(h, l)), st.gintLocId, unitOf(l), l.prdId(),
                                         l.prdEntId.value_or(0), QString::number(h.spId), k.docId)) {
            Say(TitleMessage, MsgDateChange, Msg::Icon::Critical);
            return Refuse(r, Focus::Grid, i);
        }
    }
    // The net is worked out again from the lines' totals and the footer's parts, so the net
    // already held in the footer has no say here.
    if (const Focus f = TotalsCheck(gross, Net(in.options.taxPos, gross, in.footer)); f != Focus::None)
        return Refuse(r, f);
    return DueDateChecked(r, h.dueDate);
}

// Does not validate; it expects the result of ValidateDoc and passes it on in r.check. The input
// is copied first, so the caller's header keeps its godown. The balance and over-return checks
// still run inside, so the result's status has to be looked at.
Result Write(AppState& st, const Input& in, const CheckResult& check)
{
    Result r;
    r.check = check;
    Input taken = in;
    TakeLineGodown(taken.header, taken.lines);
    Writer(st, taken, r).run();
    return r;
}

Result SaveDoc(AppState& st, Input& in)
{
    Result r;
    TakeLineGodown(in.header, in.lines);
    // The check reads the batches: it runs under the save's guard.
    const std::optional<CheckResult> read = SavePolicy::ReadFor(
        r, [&] { return ValidateDoc(st, in); }, SaveBoxes(MsgBusy));
    // No value means the check itself could not be carried out, and r then holds the outcome. A
    // check that ran and refused the document is still a value and is dealt with by RunChecked.
    if (!read)
        return r;
    const CheckResult check = *read;
    in.header.docDate = check.docDate;
    // A run can end without a database error and still not have saved, when the writer found stock
    // short or too much returned. That is why r.saved() is asked as well.
    const bool saved =
        SavePolicy::RunChecked<Result, CheckResult>(
            r, check, [&](Result& res) { res = Write(st, in, check); }, SaveBoxes(MsgBusy), MsgDeleted) &&
        r.saved();
    if (!saved) {
        // These boxes open only after the writer has rolled back, so the year's write lock is not
        // held while the user reads them.
        if (r.status == Status::Short)
            Say(TitleMessage, r.refusal, Msg::Icon::Critical);
        else if (r.status == Status::OverReturn)
            Say(TitleValidationCap, r.refusal);
        else if (r.status == Status::Deleted)
            st.gdtDocDate = check.docDate;
        return r;
    }
    // The number the save really took goes back into the caller's header, so the input matches the
    // stored document.
    in.header.docNo = QString::number(r.docNo);
    st.gdtDocDate = check.docDate;
    return r;
}

// Gives back an empty result when the document does not exist or is not a return. Batches, rates
// and totals come from what was stored; only the due date and the balances are worked out anew.
Loaded LoadDoc(AppState& st, long long spId, bool godownPerLine)
{
    Loaded d;
    Connection& yr = *st.gcnYear;
    const auto doc = TR::ReadDoc(yr, spId, 0, kRead);
    if (!doc)
        return d;
    const TR::Header& h = doc->header;
    const int docId = TR::Value(h.docId);
    if (docId != KindSalesReturn && docId != KindPurchaseReturn)
        return d;
    const Kind& k = KindOf(docId);
    TR::TakeIdentity(d, h);
    TR::TakeFooter(d, h);
    // The due date is rebuilt from the stored days: 15 days from the 1st gives the 16th.
    d.dueDate = d.docDate.addDays(static_cast<long long>(num(d.dueDays)));
    d.partyId = TR::Value(h.act1Id);
    d.costId = TR::Value(h.costId);
    d.billNo = TR::Value(h.billNo);
    d.billDate = TR::Value(h.billDate);
    d.billSpId = k.oldBill ? TR::Value(h.dcgrn) : 0;
    d.dcNo = TR::Value(h.dcNo);
    d.dcDate = TR::Value(h.dcDate);
    TR::TakeDispatch(d, h);
    d.narration = TR::Value(h.docRmk);
    d.links = TradeDoc::LinksOf(st, spId);
    // The first line's godown stands for the document, as in TakeLineGodown; the header's is used
    // only when there are no lines. The loop below measures the other lines against it.
    d.gdnId = doc->lines.isEmpty() ? TR::Value(h.gdnId) : TR::Value(doc->lines.first().pGdnId);

    const TR::LineMasters masters = TR::ReadLineMasters(st, kRead);
    QHash<long long, long long> movedBatch;  // SPDetId -> PrdEntId
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select SPDetId, PrdEntId from PrdEntDet where SPId = ?"), {spId}, kRead);
        while (q.next())
            movedBatch.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    QList<long long> batchIds;
    for (const TR::Line& l : doc->lines) {
        // Each line keeps its godown, so a return entered with one per line
        // keeps them when it is saved again.
        TradeLine t = TR::LoadedLine(l, masters);
        const long long prdId = t.prdId();
        t.stockistRate = TR::Value(l.disc2Rate);
        t.retailRate = TR::Value(l.disc2Val);
        t.spDetId = TR::Value(l.spDetId);
        // The batch the stored move names is certain, so it comes first. Looking it up by batch
        // text and expiry is only for a line without a move.
        long long prdEntId = movedBatch.value(TR::Value(l.spDetId));
        if (prdEntId <= 0)
            prdEntId = LibPrdEnt::GetPrdEntId(prdId, st.gintNewId, TR::Value(l.rgEntNo), TR::Value(l.rgPgNo), yr);
        t.prdEntId = prdEntId;
        if (prdEntId > 0)
            batchIds << prdEntId;
        d.gross += t.totAmount.value_or(0);
        // In the window with one godown, a line lying in another one is a problem only if its
        // stock cannot be taken back there. DeleteDoc refuses the document once this flag is
        // cleared.
        if (!godownPerLine && t.gdnId.value_or(0) != d.gdnId && prdEntId > 0 &&
            !mdlPhrmTmp::AllowEditDel(
                st, yr, st.gintNewId, st.gintOldId, d.docDate, static_cast<int>(t.gdnId.value_or(0)), st.gintLocId,
                static_cast<int>(t.unitId.value_or(0)), prdId, prdEntId, QString::number(spId), docId, 0))
            d.oneGodown = false;
        d.lines << t;
    }
    // A batch line's balance: the figure, and the sales return shows it.
    const auto showBalance = [](TradeLine& t, double balance) {
        t.available = balance;
        t.stock = TradeLines::NumberText(balance);
    };
    if (!batchIds.isEmpty() && godownPerLine) {
        // Each line's godown at the year's end, what this return takes
        // counted back: one read per godown.
        QHash<long long, QList<long long>> batchesIn;
        // The test for an id already in the list keeps a batch that stands on several lines from
        // being asked for twice in one godown.
        for (const TradeLine& t : d.lines)
            if (t.prdEntId.value_or(0) > 0 && !batchesIn.value(t.gdnId.value_or(0)).contains(t.prdEntId.value_or(0)))
                batchesIn[t.gdnId.value_or(0)] << t.prdEntId.value_or(0);
        for (auto g = batchesIn.cbegin(); g != batchesIn.cend(); ++g) {
            const int gdn = static_cast<int>(g.key());
            const auto both =
                mdlPhrmTmp::KeptBalancesWithDocMoves(yr, st.gintNewId, st.gintOldId, g.value(), spId, {docId},
                                                     st.gdtToDate, gdn, st.gintLocId, QStringLiteral("CL"));
            const auto& bal = both.balances;
            const auto& own = both.docMoves;
            // A purchase return's own moves are negative, so subtracting them gives back what it
            // took: a balance of 7 and own moves of -3 show 10 available for the edit.
            for (TradeLine& t : d.lines)
                if (t.prdEntId.value_or(0) > 0 && t.gdnId.value_or(0) == g.key())
                    showBalance(t, LibFun01::RoundAmount(bal.value(t.prdEntId.value_or(0)).balance() -
                                                             own.value(t.prdEntId.value_or(0)).balance(),
                                                         2));
        }
    } else if (!batchIds.isEmpty()) {
        // Here the balance is taken on the return's own date in the document's godown, and the
        // return's own moves are not counted back.
        const auto balances = mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, batchIds, d.docDate,
                                                        static_cast<int>(d.gdnId), st.gintLocId, QStringLiteral("CL"));
        for (TradeLine& t : d.lines)
            if (t.prdEntId.value_or(0) > 0)
                showBalance(t, LibFun01::RoundAmount(balances.value(t.prdEntId.value_or(0)).balance(), 2));
    }
    d.gross = money(d.gross);
    // As stored: the footer tax value and the stored round-off.
    d.net = money(d.gross - d.discVal + d.sTaxVal + d.addOthVal - d.lessOthVal + d.totVal);
    d.roundedNet = money(d.net + d.roundUp);
    return d;
}

// Refuses first, then removes the open item, the document's rows and its links in one transaction,
// so nothing is gone until the commit. The answer is in the status; a database error is reported
// here and does not reach the caller.
DeleteResult DeleteDoc(AppState& st, const Loaded& doc)
{
    const Kind& k = KindOf(doc.docId);
    if (!doc.oneGodown) {
        Msg::show({TitleMessage, MsgMultiGodownDelete, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return {Status::Refused, MsgMultiGodownDelete};
    }
    const QString step = QStringLiteral("Deleting");
    try {
        Connection& yr = *st.gcnYear;
        WriteTransaction tr(yr, step);
        // Goods a sales return brought in may have been issued since: the
        // test runs here, on the rows the delete sees.
        if (k.inward)
            for (const TradeLine& l : doc.lines)
                if (!mdlPhrmTmp::AllowEditDel(st, yr, st.gintNewId, st.gintOldId, doc.docDate,
                                              static_cast<int>(doc.gdnId), st.gintLocId,
                                              static_cast<int>(l.unitId.value_or(0)), l.prdId(), l.prdEntId.value_or(0),
                                              QString::number(doc.spId), k.docId, 0)) {
                    // The rollback comes before the box so that the write lock is released while
                    // the user reads the message.
                    tr.rollback();
                    Msg::show({QString(), MsgInUse, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
                    return {Status::Refused, MsgInUse};
                }
        // Has to follow the rule of Writer::posted(), so that the item described here carries the
        // amount the save gave it.
        const double amt = k.rounding ? doc.roundedNet : doc.net;
        BillWise::DeleteDocumentItems(
            yr, BillWise::TradeItem(st, doc.partyId,
                                    {k.docId, doc.docPref, doc.docNo, doc.docDate, doc.dueDate, doc.links.file1Id, amt},
                                    k.inward));
        TradeDoc::DeleteWritten(yr, doc.spId, doc.links, true);
        tr.commit();
        return {Status::Deleted, QString()};
    } catch (const DbError& e) {
        DeleteFailed(e, QStringLiteral("document"));
        return {Status::Failed, QString()};
    }
}

// The trailing digits are the number and the rest is the prefix, less one blank or dash at its
// end: "ws-125" gives WS and 125, "125" an empty prefix, "24/125" the prefix "24/".
BillNo SplitBillNo(const QString& typed)
{
    const QString t = typed.trimmed().toUpper();
    int i = int(t.size());
    while (i > 0 && t.at(i - 1).isDigit())
        --i;
    BillNo b;
    // Gives 0 when there are no digits at the end or too many for a long long, and FindBill takes
    // 0 as no bill.
    b.number = t.mid(i).toLongLong();
    QString prefix = t.left(i);
    if (prefix.endsWith(QLatin1Char(' ')) || prefix.endsWith(QLatin1Char('-')))
        prefix.chop(1);
    b.prefix = prefix.trimmed();
    return b;
}

// Gives 0 without a query when the text held no number. Writer stores that 0 as the return's bill
// id and then leaves out the over-return check.
long long FindBill(AppState& st, const BillNo& no)
{
    if (no.number <= 0)
        return 0;
    return TradeDoc::FindDoc(st, KindWholesaleBill, no.prefix, no.number);
}

// Gives the extra discount in percent, or -1 for goods too long expired to take back. For a return
// in June, an expiry in February (4 months) gives -1, March to September gives 30, and October or
// later 0. Days do not count: from 31 January to 1 February is one month. An invalid expiry stands
// for the return date and so gives 30.
double ExpiryDiscRate(const QDate& expiry, const QDate& returnDate)
{
    const QDate e = expiry.isValid() ? expiry : returnDate;
    // Calendar month boundaries between the two dates.
    const int months = (returnDate.year() - e.year()) * 12 + returnDate.month() - e.month();
    if (months > 3)
        return -1;
    if (months >= -3)
        return 30;
    return 0;
}

// Builds a proposal only and stores nothing. It leaves out long expired goods and whatever earlier
// returns already took; ownSpId keeps the return being edited from counting against itself. When
// the bill is not found, found stays unset and there are no lines.
Copied CopyBill(AppState& st, long long billSpId, const QDate& returnDate, long long ownSpId, const Options& o)
{
    Copied c;
    Connection& yr = *st.gcnYear;
    const auto doc = TR::ReadDoc(yr, billSpId, KindWholesaleBill, kRead);
    if (!doc)
        return c;
    const TR::Header& h = doc->header;
    c.found = true;
    c.billSpId = billSpId;
    // A bill's party is read from cntId, while LoadDoc takes a return's party from act1Id.
    c.partyId = TR::Value(h.cntId);
    c.gdnId = TR::Value(h.gdnId);
    c.costId = TR::Value(h.costId);
    c.billDate = TR::Value(h.docDate);
    c.footer.discRate = TR::Value(h.discRate);
    c.footer.discVal = TR::Value(h.discVal);
    c.footer.sTaxRate = TR::Value(h.sTaxRate);
    c.footer.sTaxVal = TR::Value(h.sTaxVal);
    c.footer.aoRate = TR::Value(h.addOthRate);
    c.footer.aoVal = TR::Value(h.addOthVal);
    c.footer.loRate = TR::Value(h.lessOthRate);
    c.footer.loVal = TR::Value(h.lessOthVal);

    // Not const because it is used up: each bill line takes its share out of it, and the next line
    // of the same batch sees only the rest.
    QHash<QString, double> returned = returnedOf(yr, billSpId, ownSpId, kRead);
    QHash<long long, QString> moves1, moves2;
    QHash<long long, long long> moveBatch;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select SPDetId, PrdEntId, Rate1, Rate2 from PrdEntDet where SPId = ?"),
                              {billSpId}, kRead);
        while (q.next()) {
            moveBatch.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
            moves1.insert(q.value(0).toLongLong(), q.value(2).toString());
            moves2.insert(q.value(0).toLongLong(), q.value(3).toString());
        }
    }
    int sr = 0;
    for (const TR::Line& l : doc->lines) {
        const long long prdId = TR::Value(l.prdId);
        const QString batch = TR::Value(l.rgEntNo);
        const QString expiryText = TR::Value(l.rgPgNo);
        const QString name =
            st.gcnMst->value(QStringLiteral("Select PrdName from PrdMst where PrdId = ?"), {prdId}, kRead).toString();
        const double disc = ExpiryDiscRate(LibPrdEnt::ExpiryDate(expiryText), returnDate);
        // A long expired product is named in the expired list instead of being copied, so that the
        // caller can tell the user.
        if (!expiryText.trimmed().isEmpty() && disc < 0) {
            c.expired << name;
            continue;
        }
        // Earlier returns of the product and batch come off the bill's lines in turn.
        const QString key = batchKey(prdId, batch);
        const double basQty = TR::Value(l.basQty);
        // If 12 of a batch were returned and the bill has it on lines of 10 and 5, the first line
        // gives up 10 and is skipped, and the second gives up 2 and keeps 3.
        const double taken = std::min(basQty, returned.value(key));
        returned[key] -= taken;
        const double leftBase = basQty - taken;
        if (leftBase <= 0.005)
            continue;
        const double billed = TR::Value(l.qty);
        const double free = TR::Value(l.qty1);
        double qty = billed, freeQty = free;
        // What is left is scaled back to the bill's unit, and the free goods are used up first.
        // With 10 billed and 2 free making 120 in the first unit and 10 already taken, 12 * 110 /
        // 120 leaves 11: 10 billed and 1 free.
        if (taken > 0 && basQty > 0) {
            const double left = LibFun01::RoundAmount((billed + free) * leftBase / basQty, 2);
            qty = std::min(billed, left);
            freeQty = LibFun01::RoundAmount(left - qty, 2);
        }
        const double rate = TR::Value(l.rate);
        TradeLine t;
        t.sr = ++sr;
        t.productId = prdId;
        t.name = name;
        QSqlQuery p =
            st.gcnMst->exec(QStringLiteral("Select PrdCode, PrdNoCtrl from PrdMst where PrdId = ?"), {prdId}, kRead);
        if (p.next()) {
            t.code = p.value(0).toString();
            t.batchControl = TradeLines::KeepsBatches(p.value(1));
        }
        t.batch = batch;
        t.expiry = expiryText;
        t.unitId = TR::Value(l.unitId);
        t.qty = money(qty);
        t.freeQty = freeQty;
        t.rate = money(rate);
        t.amount = money(rate * qty);
        // The expiry discount comes on top of the bill's own: 5 and 30 make 35 percent, so 10 at
        // 20.00 gives 200.00 less 70.00.
        t.discRate = money(TR::Value(l.disc1Rate) + std::max(0.0, disc));
        t.discVal = money(t.discRate.value_or(0) * rate * qty / 100);
        t.taxRate = money(TR::Value(l.exRate));
        t.taxCode = TradeLines::CodeOf(TR::Value(l.prdExt5).left(1));
        t.mrp = money(TR::Value(l.mrpRate));
        // With taxOnWhat 2 the tax is worked on the amount after discount, 130.00 in that case;
        // otherwise on the quantity times the mrp, which the discount does not change.
        const double taxBase =
            o.taxOnWhat == 2 ? t.amount.value_or(0) - t.discVal.value_or(0) : qty * t.mrp.value_or(0);
        t.taxVal =
            money(mdlPhrmTmp::CalTaxAmt(taxBase, t.taxRate.value_or(0), 0, static_cast<int>(t.taxCode.value_or(0))));
        t.totAmount = money(t.amount.value_or(0) - t.discVal.value_or(0) + t.taxVal.value_or(0));
        const long long spDetId = TR::Value(l.spDetId);
        // The bill's own move gives the batch and both rates. Without one the batch is looked up
        // by its text and expiry, and the two rates are left at 0.
        if (moveBatch.contains(spDetId)) {
            t.prdEntId = moveBatch.value(spDetId);
            t.stockistRate = money(num(moves1.value(spDetId)));
            t.retailRate = money(num(moves2.value(spDetId)));
        } else {
            t.prdEntId = LibPrdEnt::GetPrdEntId(prdId, st.gintNewId, batch, expiryText, yr);
            t.stockistRate = 0.0;
            t.retailRate = 0.0;
        }
        c.lines << t;
    }
    return c;
}

}  // namespace PhrmReturnDoc
