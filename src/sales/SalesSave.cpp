/*
 * Takes one sales document through its save, from the number and header to stock, batches,
 * voucher, links and rate history. SaveSalesDoc hands a run to the save policy; each run calls
 * Write, which builds a fresh Writer and carries the sequence out in a single transaction. The
 * steps share r: ids put there early are read by later ones, so their order in Writer::run
 * matters. The maps filled by lookUp serve both the challan cover and the lines. Pending return
 * rows and the rate history are touched only after the commit, when nothing can undo the bill any
 * more.
 */
#include "sales/SalesSave.h"

#include "accounts/BillWise.h"
#include "accounts/LibFin01.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "returns/PhrmReturnDoc.h"
#include "sales/ChallanCover.h"
#include "sales/SalesVoucher.h"
#include "stock/LXUtil01.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "core/RowBatch.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSqlQuery>
#include <utility>

using namespace SalesDoc;
namespace TR = TradeRecords;

namespace SalesSave {
namespace {

const QString kStep = QStringLiteral("Saving");
constexpr long long kCashGroup = 2;
// Stands in for the party in the header of a cash bill; writeRateHistory tests for it to file the
// rates under party 0.
constexpr long long kCashAccount = 1;

double num(const QVariant& v) { return LibFun01::Val(v); }
// Rounds to two decimals unless told otherwise; PutLineValues asks for four for the line's tax
// rate.
double money(double v, int decimals = 2) { return LibFun01::RoundAmount(v, decimals); }
// A challan gets no voucher, no open item and no voucher link; its only link is the one to the
// stock journal.
bool hasVoucher(int docId) { return docId != KindChallan; }

// The state of one run. m_line and m_beyond must start empty, so a second attempt needs a new
// Writer, not a second call of run().
class Writer : DocWriter<Input, Result> {
public:
    Writer(AppState& st, const Input& in, Result& r) : DocWriter(st, in, r, kStep) {}

    void run()
    {
        // The number and ids are read under the year's write lock, so two
        // workstations saving at once take them one after the other.
        WriteTransaction tr(yr, kStep);
        // The flags follow what the run will write later: a cash wholesale bill asks for a voucher
        // but no party item, a challan for neither. A step added below that writes another kind of
        // row has to be reflected here.
        takeNumber(h.docId, static_cast<long long>(num(h.docNo)),
                   {.lines = !in.lines.isEmpty(),
                    .stock = !h.dontUpdateStock,
                    .batches = AnyBatchLine(in.lines),
                    .voucher = hasVoucher(h.docId),
                    .item = hasVoucher(h.docId) && !h.cashOption});
        // header() copies r.links.file1Id into its row long before voucher() runs, so the
        // voucher's key has to be taken this early.
        if (hasVoucher(h.docId))
            takeVoucherKey();
        // False ends the run before any line, movement or link is written, and without reaching
        // commitSaved.
        if (!headerWritten(tr, Probe::Numbered, Probe::HeaderWritten, [&] { return header(); }))
            return;
        writeStockHeader(kStep, docNo());
        if (!h.addMode)
            cleanUp();
        // An edited bill keeps at least what the sales returns against it
        // took back; read here, on the rows the save sees.
        if (!h.addMode && h.docId == KindWholesale) {
            const PhrmReturnDoc::BelowReturned below = PhrmReturnDoc::BelowReturns(st, r.spId, in.lines);
            if (below.row >= 0) {
                // The header has been rewritten and cleanUp has deleted the old lines by now, so
                // this rollback is what keeps the stored bill as it was. The refusal travels in r
                // rather than as an exception, and SaveSalesDoc shows its text.
                tr.rollback();
                r.status = Status::Refused;
                r.row = below.row;
                r.refusal = below.refusal;
                return;
            }
        }
        // Has to come before coverChallans and writeLine: both convert to base units and look up
        // batches from the maps it fills.
        lookUp();
        if (!h.dontUpdateStock)
            coverChallans();
        for (const SalesLine& line : in.lines)
            writeLine(line);
        // writeLine only gathers the SPDet and batch rows in m_details and m_batches; they have to
        // be out before the LinesWritten probe and the links.
        flushRows();
        probe(Probe::LinesWritten);
        // The voucher's and the stock journal's links go together.
        QList<std::pair<long long*, TradeDoc::LinkRow>> links;
        // voucher() sets r.links.file1Id from what was saved, and both openItem() and the link
        // read it, so these three keep their order.
        if (hasVoucher(h.docId)) {
            voucher();
            openItem();
            links.append({&r.links.vchLinkId, link(1, r.links.file1Id)});
        }
        links.append({&r.links.stkLinkId, link(2, r.links.sf1Id)});
        TradeDoc::WriteLinks(st, yr, links, keys);
        const InBillReturn& rtn = in.inBillReturn;
        // Needs the bill's SPId, and runs before the commit so that a DbError here takes the bill
        // down with it. The pending rows are left for SaveSalesDoc to drop.
        if (rtn.spIdTemp > 0)
            r.inBillReturn =
                SalesReturnPost::Write(st, SalesReturnPost::BillOf(h, rtn.spIdTemp, r.spId, rtn.rtnSpId, rtn.rtnLinks));
        commitSaved(tr, Probe::BeforeCommit);
    }

private:
    long long docNo() const { return static_cast<long long>(num(r.docNo)); }
    QDate today() const { return QDate::currentDate(); }

    // Builds the header row and passes on writeHeader's answer, which run() uses to decide whether
    // to go on. The cash option replaces both group and account, while the party id itself is
    // still handed to PutSaleSides.
    bool header()
    {
        const Footer& f = in.footer;
        const bool taxInLines = in.options.taxPos == 2;
        long long grp = kCashGroup;
        long long act = kCashAccount;
        if (!h.cashOption) {
            act = h.partyId;
            grp = partyGroup(h.partyId, kStep);
        }
        // Read again by voucher(), openItem() and, after the commit, writeRateHistory, so all of
        // them post to the account the header names.
        r.partyActId = act;
        TR::Header row = TR::HeaderOf(st);
        TR::PutFooter(row, f, taxInLines);
        row.gdnId = h.gdnId;
        row.sManId = h.salesmanId;
        row.docId = h.docId;
        row.docDate = h.docDate;
        TR::PutSaleSides(row, grp, act, h.partyId);
        TR::PutReferences(row, h);
        // A saved challan is free again until a bill takes it.
        if (h.docId == KindChallan)
            row.linkId = 0;
        // Several columns hold something other than their names say: the doctor and area ids go as
        // text into issTime and remvTime, and the doctor's and patient's names into vehNo and
        // tptName. The real vehicle number is in vehNo1.
        row.issTime = QString::number(h.doctorId);
        row.remvTime = QString::number(h.areaId);
        row.docRmk = h.narration;
        row.file1Id = r.links.file1Id;
        row.vehNo = h.doctorName;
        row.tptName = h.patientName;
        row.upStk = h.dontUpdateStock ? QStringLiteral("2") : QStringLiteral("1");
        row.dcgrn = h.dcgrn;
        row.costId = h.costId;
        row.distKm = h.distKm;
        // Trimmed before the cut, so blanks in front do not use up the 20 characters.
        row.vehNo1 = h.vehicleNo.trimmed().left(20);
        row.trptMode = h.transportMode;
        return writeHeader(row, h.addMode, docNo());
    }

    // The edited document's lines and movements go; its lines come back with
    // new ids, counted from the rows that stay.
    void cleanUp()
    {
        yr.execute(QStringLiteral("Delete from SPDet where SPId = ?"), {r.spId}, kStep);
        yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, kStep);
        yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {h.links.sf1Id}, kStep);
        readLineKeys();
        // Frees every challan this bill held. writeLine ties back those its lines still name, so a
        // challan dropped in the edit stays free; run after the lines, this would untie them all.
        yr.execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"), {KindChallan, r.spId},
                   kStep);
    }

    // The first units of the bill's products and the batches of those its
    // batch lines move, read at once.
    void lookUp()
    {
        readBaseUnits(in.lines, kStep);
        QVariantList batchPrdIds;
        for (const SalesLine& line : in.lines)
            if (line.keepsBatches() && !batchPrdIds.contains(line.prdId()))
                batchPrdIds << line.prdId();
        if (!batchPrdIds.isEmpty())
            m_batch = DocRows::FirstBatches(yr, st.gintNewId, batchPrdIds, kStep);
        // The batches' rates for all the lines in one read: the bill's own
        // movements are of no kind it reads.
        QList<mdlPhrmTmp::BatchUnit> batches;
        // batchOf reads m_batch, so the batches must have been looked up before this loop. The
        // unit is part of the key because one batch may be sold in different units on different
        // lines.
        for (const SalesLine& line : in.lines)
            if (line.keepsBatches())
                batches << mdlPhrmTmp::BatchUnit{batchOf(line), static_cast<int>(line.unitId.value_or(0))};
        m_rates = mdlPhrmTmp::ReadBatchRatesOf(st, yr, st.gintNewId, st.gintOldId, h.docDate, static_cast<int>(h.gdnId),
                                               st.gintLocId, {3, 4}, batches);
    }

    // Gives 0 for a line that keeps no batches and for a batch lookUp did not find.
    long long batchOf(const SalesLine& line) const
    {
        if (!line.keepsBatches())
            return 0;
        return m_batch.value(DocRows::BatchKey(line.prdId(), line.batch));
    }
    // Converts sold and free goods together: a line of 10 with 2 free passes 12. The rate
    // converted is line.rate, not the actualRate that the saved line carries as its rate.
    DocRows::Base inBase(const SalesLine& line)
    {
        return DocRows::InBaseUnit(st, line.prdId(), static_cast<int>(line.unitId.value_or(0)),
                                   m_baseUnit.value(line.prdId()), line.qty.value_or(0) + line.freeQty.value_or(0),
                                   line.rate.value_or(0), in.options.decInRate);
    }

    // A bill of challans moves only what goes beyond them; read under the
    // write lock, the goods of theirs it no longer sells come back.
    void coverChallans()
    {
        QList<long long> challans;
        QList<ChallanCover::Sold> sold;
        for (const SalesLine& line : in.lines) {
            const long long dcId = line.dcId.value_or(0);
            if (dcId > 0 && !challans.contains(dcId))
                challans << dcId;
            // Every line is added, also those without a challan, because writeLine finds its share
            // of the result by position.
            sold.append({line.prdId(), batchOf(line), h.gdnId, inBase(line).qty});
        }
        // Without challans m_beyond stays empty, which writeLine takes as the sign to move each
        // line in full.
        if (challans.isEmpty())
            return;
        m_beyond = ChallanCover::Of(yr, challans, KindChallan, sold, kStep);
        // Goods coming back are booked under the gdnId of their own entry, which need not be the
        // one in the bill's header.
        for (const ChallanCover::Beyond::Back& b : m_beyond.back)
            addBackRows(b.prdId, b.prdEntId, b.gdnId, b.qty, m_baseUnit.value(b.prdId),
                        {r.spId, r.links.sf1Id, h.docId, h.docDate, h.docPref, docNo(), b.gdnId, h.costId});
    }

    // Writes the stock movement, queues the SPDet and batch rows and ties the line's challan to
    // the bill. The line is taken by value because ClearCashFields changes it for a walk-in bill,
    // and the caller's input must survive for another run.
    void writeLine(SalesLine line)
    {
        if (h.cashSale)
            ClearCashFields(line);
        const bool taxInLines = in.options.taxPos == 2;
        const long long prdId = line.prdId();
        const int unitId = static_cast<int>(line.unitId.value_or(0));
        const double qty = line.qty.value_or(0);
        const double free = line.freeQty.value_or(0);
        const double actualRate = line.actualRate.value_or(0);

        const long long dcId = line.dcId.value_or(0);
        // Lines of the same challan repeat this update with the same value, so it needs no check
        // for duplicates.
        if (dcId > 0)
            yr.execute(QStringLiteral("Update SP set LinkId = ? where SPId = ?"), {r.spId, dcId}, kStep);

        const DocRows::Base base = inBase(line);
        const double basQty = base.qty;
        const double basRate = base.rate;

        const long long spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        TR::Line d;
        d.spDetId = spDetId;
        d.spId = r.spId;
        d.srNo = static_cast<int>(line.sr.value_or(0));
        d.prdId = prdId;
        d.qty = qty;
        d.unitId = unitId;
        // The saved rate is actualRate, while basRate comes from line.rate; the latter is kept as
        // it was in qty4.
        d.rate = actualRate;
        d.basQty = money(basQty);
        d.basRate = money(basRate);
        d.mrpRate = line.mrp.value_or(0);
        d.retlCode = QString();
        PutLineValues(d, line, taxInLines);
        d.rgEntNo = line.batch;
        d.rgPgNo = DocRows::ExpiryText(line.expiry);
        d.prdExt3 = QString();
        d.prdExt4 = QString();
        // The numbered quantity columns are shifted against the line's own names: qty1 holds the
        // free goods, qty2 the pack quantity, qty3 the line's qty2, qty4 its rate and qty5 its
        // qty3. Readers of SPDet depend on this layout.
        d.qty1 = free;
        d.qty2 = line.packQty.value_or(0);
        d.qty3 = line.qty2.value_or(0);
        d.qty4 = line.rate.value_or(0);
        d.qty5 = line.qty3.value_or(0);
        d.spDetExt = QString();
        d.pGdnId = h.gdnId;
        d.exumRate = 0;
        d.salRate = 0;
        // The blank is added in every case, so a line without a challan number stores a single
        // space.
        d.lnkDocNo = line.dcNo + QLatin1Char(' ');
        d.dcDateNew = line.dcDate.isValid() ? line.dcDate : today();
        d.lnkTrnId = dcId;
        d.addOth = 0;
        d.lessOth = 0;
        // The batch's own dates, as the batch pop-up put them on the line.
        d.dateMfg = line.mfgDate.isValid() ? line.mfgDate : today();
        d.bestBefore = line.bestBefore.value_or(0);
        d.landRate = line.landRate.value_or(0);
        m_details.add(TR::RowOf(d));

        // Beside its challans the line moves, in base units, only what goes beyond them.
        const int at = m_line++;
        // Decided for the whole bill: one challan on any line puts all lines on the base-unit
        // path. With dontUpdateStock the cover is never worked out, so this is false.
        const bool beyond = !m_beyond.lines.isEmpty();
        const double moves = m_beyond.lines.value(at);
        // Falls back to the line's own unit when lookUp found no base unit for the product.
        const int baseUnit = m_baseUnit.value(prdId) > 0 ? m_baseUnit.value(prdId) : unitId;
        long long sf2Id = 0;
        if (h.dontUpdateStock) {
            r.links.sf1Id = 0;
        } else {
            // The two calls take different units: moves is in base units, qty + free in the unit
            // of the line.
            sf2Id = beyond ? addBeyondRow(d, baseUnit, basRate, moves) : addStockRow(d, qty + free);
            LibStk01::UpdateStock(prdId, h.docDate, st.gintNewId, st.gintOldId, static_cast<int>(h.costId),
                                  static_cast<int>(h.gdnId), st.gintLocId, QStringLiteral("1"), yr, qty + free,
                                  QStringLiteral("O"));
        }

        if (!line.keepsBatches())
            return;
        const long long prdEntId = batchOf(line);
        // A batch without rates gives two zeros, so the reads of entries 0 and 1 below have
        // something to find.
        const QList<double> rates = m_rates.value({prdEntId, unitId}, {0, 0});
        // Beside challans the quantity and the base quantity are the same figure: an excess of 2
        // base units writes 2 in both. Otherwise a line of 10 with 2 free writes 12 in its own
        // unit, with basQty beside it. The batch row is also added when nothing goes beyond the
        // challans, with a quantity of 0.
        const TR::BatchMove b = TR::BatchMoveOf(
            st, {r.spId, r.links.sf1Id, h.docId, h.docDate, h.docPref, docNo(), h.gdnId, h.costId},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, spDetId, sf2Id,
            beyond ? TR::MoveValues{moves, basRate, baseUnit, moves, basRate, 0.0, money(rates.value(0)),
                                    money(rates.value(1)), line.mrp.value_or(0), QString()}
                   : TR::MoveValues{qty + free, actualRate, unitId, basQty, basRate, 0.0, money(rates.value(0)),
                                    money(rates.value(1)), line.mrp.value_or(0), QString()});
        m_batches.add(TR::RowOf(b));
    }

    // For an edited bill the hook first gets the party, date and net as they were loaded, under
    // mode "3", and then the new figures under mode "1". The loaded values have to come from h,
    // because the stored header has already been rewritten by this point.
    void voucher()
    {
        const Footer& f = in.footer;
        if (!h.addMode) {
            LibFin01::UpdateAccount(h.loadedPartyId, 0, 0, h.loadedDate, st.gintNewId, st.gintOldId, h.costId, 0,
                                    st.gintLocId, QStringLiteral("3"), yr, h.loadedNet, QStringLiteral("1"));
            LibFin01::UpdateAccount(2, 0, 0, h.loadedDate, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId,
                                    QStringLiteral("3"), yr, h.loadedNet, QStringLiteral("2"));
        }
        SalesVoucher::Bill b = VoucherBill(h, in.footer);
        putVoucherIdentity(b, h.docId);
        const SalesVoucher::Written w = SalesVoucher::Save(st, b);
        // Taken from what Save reports, so that the item and the link point at the voucher really
        // written.
        r.links.file1Id = w.file1Id;
        LibFin01::UpdateAccount(r.partyActId, 0, 0, h.docDate, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId,
                                QStringLiteral("1"), yr, f.roundedNet, QStringLiteral("1"));
        LibFin01::UpdateAccount(2, 0, 0, h.docDate, st.gintNewId, st.gintOldId, h.costId, 0, st.gintLocId,
                                QStringLiteral("1"), yr, f.roundedNet, QStringLiteral("2"));
    }

    // The party's bill stands open from its commit on; the bill-wise dialog
    // after it only adjusts the item.
    void openItem()
    {
        // The days are a text box read as a number, with any fraction dropped: "15" on a bill of 1
        // April makes it due on 16 April.
        const QDate due = h.docDate.addDays(static_cast<qint64>(num(h.dueDays)));
        BillWise::WriteTradeItems(
            st, yr,
            BillWise::TradeItem(st, r.partyActId,
                                {h.docId, h.docPref, docNo(), h.docDate, due, r.links.file1Id, in.footer.roundedNet},
                                false),
            h.addMode ? 0 : h.loadedPartyId, &keys, &m_partyRead);
    }

    // The bill's link to its voucher (engine 1) or stock journal (2).
    TradeDoc::LinkRow link(int engine, long long engineId) const
    {
        return {r.spId, h.docDate, h.docDate, engine, engineId};
    }

    QHash<mdlPhrmTmp::BatchUnit, QList<double>> m_rates;  // Rate1, Rate2 by batch and unit
    // Filled only by coverChallans, and left empty when no line names a challan or the stock is
    // not updated.
    ChallanCover::Beyond m_beyond;
    // Position in in.lines of the line being written. It must advance once per line, whatever that
    // line writes, or later lines would read another line's entry in m_beyond.
    int m_line = 0;
};

// The rates of the bill in the dated history, on the masters connection.
void writeRateHistory(AppState& st, const Input& in, long long partyActId)
{
    const Options& o = in.options;
    // This switch alone decides whether anything is written; autoUpGenRate is merely passed along
    // and has no effect when the party switch is off.
    if (o.autoUpPrtyRate != 1)
        return;
    const Header& h = in.header;
    // A cash bill has no party of its own, so its rates are filed under 0 instead of the cash
    // account.
    const long long party = partyActId == kCashAccount ? 0 : partyActId;
    for (const SalesLine& line : in.lines) {
        const int unitId = static_cast<int>(line.unitId.value_or(0));
        const double rate = line.rate.value_or(0);
        // With a salesman each line is recorded twice, first under the salesman's id and then
        // under the party's.
        if (h.salesmanId > 0)
            LXUtil01::UpRatePrd(st, *st.gcnMst, line.prdId(), h.docDate, h.salesmanId, 1, rate, st.gintNewId, unitId,
                                o.autoUpGenRate, o.autoUpPrtyRate);
        LXUtil01::UpRatePrd(st, *st.gcnMst, line.prdId(), h.docDate, party, 1, rate, st.gintNewId, unitId,
                            o.autoUpGenRate, o.autoUpPrtyRate);
    }
}

Msg::Box concurrentBox(const DbError& e, long long spId)
{
    return {TitleConcurrent,
            QStringLiteral("(") + e.description() +
                QStringLiteral(") Someone else on network is working on same bill OR same data. Please save this "
                               "bill after some time. Id:\r\n") +
                QString::number(spId),
            Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

// The id a new bill would take, for the box of a save that could not start;
// 0 when even that cannot be read.
long long proposedId(AppState& st)
{
    try {
        // Only a figure for the message: nothing is reserved, and the next run takes its own id
        // under the lock.
        return st.gcnYear->nextKey(QStringLiteral("SP"), QStringLiteral("SPId"), kStep);
    } catch (const DbError&) {
        return 0;
    }
}

}  // namespace

// Copies the value columns without touching quantities or rates of sale. Missing values become 0,
// amounts are rounded to two decimals and the percentage rates stay as they are, except the line
// tax rate.
void PutLineValues(TR::Line& d, const SalesLine& line, bool taxInLines)
{
    d.disc1Rate = line.discRate.value_or(0);
    d.disc1Val = money(line.discVal.value_or(0));
    // The second discount pair carries the purchase and retail rates; the line's own second
    // discount goes to disc3 below.
    d.disc2Rate = line.purRate.value_or(0);
    d.disc2Val = line.retailRate.value_or(0);
    // With the tax in the footer these three are cleared even if the line still holds a tax. The
    // GST and cess columns below are filled either way.
    d.exRate = taxInLines ? money(line.taxRate.value_or(0), 4) : 0.0;
    d.exPUnit = taxInLines ? money(line.taxVal.value_or(0)) : 0.0;
    d.prdExt5 = taxInLines ? TradeLines::IdText(line.taxCode) : QString();
    d.addOnFG = money(line.addOnFree.value_or(0));
    d.disc3Rate = line.disc2Rate.value_or(0);
    d.disc3Val = money(line.disc2Val.value_or(0));
    d.sgstRate = line.sgstRate.value_or(0);
    d.sgstVal = money(line.sgstVal.value_or(0));
    d.igstRate = line.igstRate.value_or(0);
    d.igstVal = money(line.igstVal.value_or(0));
    d.cessRate = line.cessRate.value_or(0);
    d.cessVal = money(line.cessVal.value_or(0));
}

// Rounds the amounts and leaves the rates alone, so a discount value of 12.346 is saved as 12.35.
// The header and the voucher both draw on this one result and therefore agree. gst is passed on as
// it comes.
Footer FooterOf(const SalesFooter::Totals& t)
{
    Footer f;
    const SalesFooter::Fields& b = t.fields;
    f.discRate = b.discRate;
    f.discVal = money(b.discVal);
    f.sTaxRate = b.taxRate;
    f.sTaxVal = money(b.taxVal);
    f.fgRate = b.fgRate;
    f.fgVal = money(b.fgVal);
    f.aoRate = b.aoRate;
    f.aoVal = money(b.aoVal);
    f.loRate = b.loRate;
    f.loVal = money(b.loVal);
    f.net = money(t.net);
    f.roundedNet = money(t.roundedNet);
    f.roundOff = money(t.roundOff);
    f.disc1 = money(t.disc1);
    f.disc2 = money(t.disc2);
    f.lineTax = money(t.tax);
    f.gst = t.gst;
    f.salesReturn = money(t.salesReturn);
    f.custSaving = money(t.custSaving);
    f.totMrp = money(t.dispTotMRP);
    return f;
}

SalesVoucher::Bill VoucherBill(const Header& h, const Footer& f)
{
    SalesVoucher::Bill b;
    b.docId = h.docId;
    b.docPref = h.docPref;
    b.docDate = h.docDate;
    // Not the same flag as cashSale, which decides below whether the footer tax counts.
    b.cash = h.cashOption;
    b.partyId = h.partyId;
    b.costId = h.costId;
    // Footer and line discounts reach the voucher as one sum: 10 in the footer with 5 and 2 from
    // the lines gives 17. The tax is added up likewise, so 18 in the footer and 4 in the lines
    // make 22, but only 4 for a walk-in bill.
    b.discountTotal = f.discVal + f.disc1 + f.disc2;
    // A walk-in bill has its footer tax cleared before the voucher is written.
    b.taxTotal = (h.cashSale ? 0.0 : f.sTaxVal) + f.lineTax;
    b.gst = f.gst;
    b.addOther = f.aoVal;
    b.lessOther = f.loVal;
    b.salesReturn = f.salesReturn;
    b.roundOff = f.roundOff;
    b.roundedNet = f.roundedNet;
    return b;
}

void Write(AppState& st, const Input& in, Result& r) { Writer(st, in, r).run(); }

// Runs the save under the policy, then deals with the outcome. in is changed on the way: a new
// document gets its number and SPId written back into the header even when the save fails.
Result SaveSalesDoc(AppState& st, Input& in)
{
    Header& h = in.header;
    Result r;
    const auto save = [&] {
        // The policy may call this more than once, so nothing of a failed run may leak into the
        // next. For a new document the id and links kept from that run are cleared too, while
        // docNo stays and is the number tried first.
        r = {};
        if (h.addMode) {
            h.links = {};
            h.spId = 0;
        }
        if (in.probe)
            in.probe(Probe::Started);
        // The number and id a run took stay with the bill, saved or not.
        const auto keepNumber = [&] {
            // A run that failed before it took an id leaves the number box untouched; an edited
            // document keeps its own number and id.
            if (h.addMode && r.spId > 0) {
                h.docNo = r.docNo;
                h.spId = r.spId;
            }
        };
        try {
            Write(st, in, r);
        } catch (const DbError&) {
            // Done before rethrowing, because concurrentBox shows h.spId and would otherwise have
            // to fall back on a proposed id.
            keepNumber();
            throw;
        }
        keepNumber();
    };
    const SavePolicy::Boxes boxes{
        [&](const DbError& e) { return concurrentBox(e, h.spId > 0 ? h.spId : proposedId(st)); },
        [](const DbError& e) { return SaveFailureBox(kStep, e); }};
    const auto clashed = [](const DbError& e) {
        Msg::show({TitlePrimaryKey, QStringLiteral("(Primary key constraint) ") + e.description(),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    };
    if (!SavePolicy::RunFor(r, save, boxes, clashed))
        return r;
    // A refused edit was rolled back, so the pending return, the rate history and the working date
    // are all left as they were.
    if (r.status == Status::Refused) {
        Msg::show({DocChecks::TitleValidationCap, r.refusal, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return r;
    }
    if (r.status == Status::Deleted) {
        Msg::show({QString(), MsgDeleted, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        st.gdtDocDate = h.docDate;
        return r;
    }
    if (in.inBillReturn.spIdTemp > 0) {
        // Posted with the bill: what stays behind in the work tables would
        // be taken back a second time.
        try {
            // The bill is already committed, so a failure here only shows a box and the rate
            // history still follows.
            SalesReturnPost::DropPending(st, in.inBillReturn.spIdTemp);
        } catch (const DbError& e) {
            Msg::show(SalesReturnPost::FailureBox(e));
        }
    }
    writeRateHistory(st, in, r.partyActId);
    st.gdtDocDate = h.docDate;
    return r;
}

}  // namespace SalesSave
