/*
 * Checks, writes and deletes a stock transfer, which is stored as two documents: an issue from one
 * godown and a receipt into another. CheckTransfer tests the header and then hands the lines to
 * checkLines, which reads the stock figures for the whole list before judging line by line. Save
 * gives that check and a Writer to StockDocSave::Run. The Writer settles the number and the ids,
 * reads base units and batches once, and then runs the same document() routine for each side. If
 * either header row turns out to be gone, the whole transaction is rolled back.
 */
#include "inventory/TransferSave.h"

#include "inventory/StockDocSave.h"

#include "core/KeptRead.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "stock/LibPrdEnt.h"
#include "core/RowBatch.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <algorithm>
#include <QSqlQuery>

namespace TransferSave {
namespace {

using namespace TransferDoc;
namespace TR = TradeRecords;

const QString kStep = QStringLiteral("Saving");
const QString kCheckStep = QStringLiteral("Validating");
// Slack for comparing quantities converted between units, where binary fractions can leave a tiny
// remainder.
constexpr double kTiny = 1e-9;

// Turns the figure into FormatAmount's text and back, so the stored number holds just the digits
// that text has.
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }

QHash<long long, int> baseUnits(AppState& st, const QList<Line>& lines, const QString& step)
{
    QVariantList ids;
    // A product that stands on several lines is asked for once.
    for (const Line& c : lines)
        if (!ids.contains(c.prdId()))
            ids << c.prdId();
    return DocRows::BaseUnits(*st.gcnMst, ids, step);
}

// A line's quantity and rate in the product's first unit.
DocRows::Base baseOf(AppState& st, const Line& c, int baseUnit)
{
    // A missing unit, quantity or rate counts as 0.
    return DocRows::InBaseUnit(st, c.prdId(), static_cast<int>(c.unitId.value_or(0)), baseUnit, c.qty.value_or(0),
                               c.rate.value_or(0), 0);
}

using DocChecks::Refuse;

// The checks of the lines against the issuing godown's stock.
CheckResult checkLines(AppState& st, const Input& in, CheckResult c)
{
    const Header& h = in.header;
    Connection& yr = *st.gcnYear;
    const QHash<long long, int> units = baseUnits(st, in.lines, kCheckStep);
    const int gdnId = static_cast<int>(h.from.gdnId);

    // What every line needs, read once: the products' minimum levels in the
    // issuing godown, the batches' balances there, and what the transfer
    // being edited already took from each batch.
    QVariantList prdIds;
    QList<long long> batchIds;
    for (const Line& line : in.lines) {
        if (!prdIds.contains(line.prdId()))
            prdIds << line.prdId();
        if (IsBatchLine(line))
            batchIds << line.prdEntId.value_or(0);
    }
    QHash<long long, double> minLevels;
    SqlText::Where levels;
    levels.add(QStringLiteral("NewId = ?"), st.gintNewId);
    levels.add(QStringLiteral("GdnId = ?"), gdnId);
    // Rows arrive with the highest PrdGdnSetId first and insert() overwrites, so of several rows
    // for one product the lowest id wins: rows 9 and 4 with levels 20 and 15 leave 15.
    KeptRead::EachRowByIds(
        *st.gcnMst, QStringLiteral("SELECT PrdId, MinLevel FROM PrdGdnSet"), levels, QStringLiteral("PrdId"), prdIds,
        QStringLiteral(" ORDER BY PrdGdnSetId DESC"), kCheckStep,
        [&](const QSqlQuery& m) { minLevels.insert(m.value(0).toLongLong(), LibFun01::Val(m.value(1))); });
    // Without batch lines the read is skipped; the empty map is then not consulted, as the loop
    // below passes over such lines before its balance test.
    const auto balances = batchIds.isEmpty()
                              ? QHash<long long, StockMath::BatchBalance>()
                              : mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, batchIds, st.gdtToDate, gdnId,
                                                          st.gintLocId, QStringLiteral("CL"), mdlPhrmTmp::Read::Kept);
    // Filled only for an edited transfer. Its old rows are still in PrdEntDet during the check,
    // because document() deletes them later, so their quantities have to be given back to the
    // balance.
    QHash<long long, double> ownIssue;
    if (h.issueId > 0) {
        QSqlQuery q =
            yr.exec(QStringLiteral("SELECT PrdEntId, sum(BasQty) FROM PrdEntDet WHERE DocId = ? AND GdnId = ? "
                                   "AND LocId = ? AND DocDate <= ? AND SPId = ? GROUP BY PrdEntId"),
                    {KindIssue, gdnId, st.gintLocId, c.docDate, h.issueId}, kCheckStep);
        while (q.next())
            ownIssue.insert(q.value(0).toLongLong(), LibFun01::Val(q.value(1)));
    }

    for (int r = 0; r < in.lines.size(); ++r) {
        const Line& line = in.lines[r];
        const long long prdId = line.prdId();
        const double minLevel = minLevels.value(prdId);
        // value() gives 0 for a product without a level, which skips both the stock read and the
        // question.
        if (minLevel > 0) {
            LibStk01::Position p = LibStk01::Position::of(st, prdId, st.gdtToDate);
            p.gdnId = gdnId;
            p.locId = st.gintLocId;
            p.unitId = static_cast<int>(line.unitId.value_or(0));
            const double stock = LibStk01::GetPos(st, yr, p);
            // The question comes only when the remainder is under the level: with level 10 and
            // stock 12, a quantity of 3 leaves 9 and asks, while 2 leaves 10 and does not. A No
            // returns c directly instead of through Refuse, since the question was already the
            // user's box.
            if (minLevel > stock - line.qty.value_or(0) &&
                !Msg::ask(QStringLiteral("The stock of product ") + line.name +
                              QStringLiteral(" is going less than minimum level ") + QString::number(minLevel) +
                              QStringLiteral("\rDo you want to continue?"),
                          QStringLiteral("Validation Question"))) {
                c.focus = Focus::Grid;
                c.row = r;
                return c;
            }
        }
        if (!IsBatchLine(line))
            continue;
        const long long batchId = line.prdEntId.value_or(0);
        // A batch may stand on one line only, because the balance test below looks at a single
        // line: two lines of 6 would each pass against a balance of 10.
        for (int o = 0; o < in.lines.size(); ++o)
            if (o != r && IsBatchLine(in.lines[o]) && in.lines[o].prdEntId.value_or(0) == batchId)
                return Refuse(c, DocChecks::MsgSameBatch, QStringLiteral("Validation Message"), Focus::Grid, r);
        // The line's quantity in the first unit, as the balance is.
        const double required = baseOf(st, line, units.value(prdId)).qty;
        // With 10 left in the batch and 4 taken by this transfer before the edit, 14 are
        // available, so a changed quantity of 12 passes and 15 is refused.
        const double balance = balances.value(batchId).balance() + ownIssue.value(batchId);
        if (balance < required - kTiny)
            return Refuse(c, MsgOverBalance, QStringLiteral("Message"), Focus::Grid, r, Msg::Icon::Critical);
    }
    // Reached only when no line was refused and each minimum level question was answered with Yes.
    c.ok = true;
    return c;
}

// The batches of the products of lines that name a batch by number and expiry only.
LibPrdEnt::Batches batchRows(AppState& st, Connection& yr, const QList<Line>& lines)
{
    // Lines that already carry a batch id need no look-up, so only the products of the others are
    // read. line() later searches this set.
    QVariantList ids;
    for (const Line& c : lines)
        if (IsBatchLine(c) && c.prdEntId.value_or(0) <= 0 && !ids.contains(c.prdId()))
            ids << c.prdId();
    return LibPrdEnt::Batches(yr, st.gintNewId, ids, kStep);
}

// Save builds a new Writer each time its write callback runs, so taken ids and queued rows are not
// carried from one run to the next. What it settles goes straight into r, which the caller reads
// afterwards.
class Writer : DocWriter<Input, Result> {
public:
    Writer(AppState& st, const Input& in, Result& r) : DocWriter(st, in, r, kStep) {}

    void run()
    {
        // Opened before the number is looked up, so that the number, the ids and the rows all
        // belong to one transaction.
        WriteTransaction tr(yr, kStep);
        const long long shown = static_cast<long long>(LibFun01::Val(h.docNo));
        r.docNo = shown;
        r.issueId = h.issueId;
        r.receiptId = h.receiptId;
        // A new transfer starts with empty links. An edited one brings the ids of its stock
        // headers and stock links, which document() uses again.
        r.issueLinks = h.newDoc ? TradeDoc::Links{} : h.issueLinks;
        r.receiptLinks = h.newDoc ? TradeDoc::Links{} : h.receiptLinks;
        if (h.newDoc) {
            r.docNo = freeNumber(shown);
            r.renumbered = r.docNo != shown;
            // The keys are read before the first take(). SP is always needed, while the line and
            // batch tables depend on whether the transfer has such rows. The first SP id goes to
            // the issue and the second to the receipt.
            keys.readAll(SaveKeys::TableKeys{{QStringLiteral("SP"), QStringLiteral("SPId")}} +
                         NewDocKeys({.lines = !in.lines.isEmpty(), .batches = AnyBatchLine(in.lines)}));
            r.issueId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
            r.receiptId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
        } else if (r.receiptId <= 0) {
            // An edited transfer without a known receipt id ends here, before anything is written.
            r.status = Status::Deleted;
            return;
        }
        probe(Probe::Numbered);
        // Both documents hold the same lines, so the base units and batches are read once and
        // serve both passes.
        m_baseUnit = baseUnits(st, in.lines, kStep);
        m_batchRows = batchRows(st, yr, in.lines);
        // False means that the header row to update no longer exists; a new document does not take
        // that path.
        if (!document(KindIssue, r.issueId, h.from, r.issueLinks)) {
            tr.rollback();
            r.status = Status::Deleted;
            return;
        }
        probe(Probe::IssueWritten);
        if (!document(KindReceipt, r.receiptId, h.to, r.receiptLinks)) {
            // The issue has been written by now, so the rollback takes it back as well and neither
            // side is left without the other.
            tr.rollback();
            r.status = Status::Deleted;
            return;
        }
        probe(Probe::ReceiptWritten);
        probe(Probe::BeforeCommit);
        tr.commit();
        r.status = Status::Saved;
    }

private:
    // The number shown when neither series holds it, else the next of both.
    long long freeNumber(long long shown)
    {
        const DocNo::Series issues{DocNo::DocTable::SP, st.gintNewId, st.gintOldId, h.docPref, KindIssue};
        const DocNo::Series receipts{DocNo::DocTable::SP, st.gintNewId, st.gintOldId, h.docPref, KindReceipt};
        // The number must be free in both series, as the two documents share it. A number box that
        // reads as 0 or less goes straight to the next free one.
        if (shown > 0 && !DocNo::IsDocNoTaken(yr, issues, shown) && !DocNo::IsDocNoTaken(yr, receipts, shown))
            return shown;
        // If the issues would continue at 41 and the receipts at 44, the transfer gets 44, the
        // first number that lies past both series.
        return std::max(DocNo::NextDocNo(yr, issues), DocNo::NextDocNo(yr, receipts));
    }

    // Writes one side in full: header row, stock header, lines and stock link. It is called once
    // for the issue and once for the receipt, and replaces links.sf1Id with the id of the stock
    // header it wrote.
    bool document(int docId, long long spId, const TransferDoc::Side& side, TradeDoc::Links& links)
    {
        const bool issue = docId == KindIssue;
        const QDate today = QDate::currentDate();
        TR::Header row = TR::HeaderOf(st);
        row.spId = spId;
        row.sManId = 0;
        row.gdnId = side.gdnId;
        row.costId = side.costId;
        row.docId = docId;
        row.docDate = h.docDate;
        // The group is looked up only when the side has an account.
        row.grp1Id = side.accountId > 0 ? TradeDoc::PartyGroup(st, side.accountId, kStep) : 0;
        row.act1Id = side.accountId;
        // Apart from the ids and the side's own values, this pair is all that tells the header of
        // an issue from that of a receipt.
        row.grp2Id = issue ? 6 : 7;
        row.act2Id = issue ? 2 : 3;
        row.cntId = 0;
        for (TR::Col<QString>* text :
             {&row.dueDays, &row.dcNo, &row.poNo, &row.dispThrough, &row.dispDocNo, &row.destination,
              &row.termsDelevary, &row.billNo, &row.docRmk, &row.vehNo, &row.lrNo, &row.tptName, &row.spExt})
            *text = QString();
        for (TR::Col<QDate>* date :
             {&row.dcDate, &row.poDate, &row.dispDocDate, &row.billDate, &row.issDate, &row.remvDate, &row.lrDate})
            *date = today;
        row.issTime = QStringLiteral("00:00");
        row.remvTime = QStringLiteral("00:00");
        for (TR::Col<double>* zero : {&row.discRate, &row.discVal, &row.sTaxRate, &row.sTaxVal, &row.surRate,
                                      &row.surVal, &row.totRate, &row.totVal, &row.addOthRate, &row.addOthVal,
                                      &row.lessOthRate, &row.lessOthVal, &row.amtRct, &row.roundUp, &row.freightVal})
            *zero = 0.0;
        row.sTaxType = QStringLiteral("0");
        row.linkId = 0;
        row.file1Id = 0;
        row.dcgrn = 0;
        row.freightType = QStringLiteral("1");
        row.upStk = QStringLiteral("1");
        if (h.newDoc) {
            // The prefix and number are given to the header row only when it is first inserted.
            row.docPref = h.docPref;
            row.docNo = r.docNo;
            TR::Insert(yr, QStringLiteral("SP"), row);
        } else {
            // The update comes before the deletes, so a header that has gone is noticed before its
            // lines are touched.
            if (!TR::Update(yr, QStringLiteral("SP"), row))
                return false;
            // The lines are written afresh.
            yr.execute(QStringLiteral("DELETE FROM SPDet WHERE SPId = ?"), {spId}, kStep);
            yr.execute(QStringLiteral("DELETE FROM PrdEntDet WHERE SPId = ?"), {spId}, kStep);
            // SF2 rows are found by their stock header, so there is nothing to delete when no such
            // header is known.
            if (links.sf1Id > 0)
                yr.execute(QStringLiteral("DELETE FROM SF2 WHERE SF1Id = ?"), {links.sf1Id}, kStep);
        }
        TR::StockHeader s = TR::StockHeaderOf(st, docId, h.docDate, side.accountId, side.gdnId, side.costId);
        s.sf1Id = links.sf1Id;
        // The stock header has to be written before the lines, because line() stamps its id on the
        // stock and batch rows.
        links.sf1Id = TR::WriteStockHeader(yr, keys, s, h.docPref, r.docNo);
        for (const Line& c : in.lines)
            line(c, docId, spId, side, links.sf1Id);
        // line() only queues its rows; they are flushed here, before the document counts as
        // written.
        flushRows();
        TradeDoc::WriteLink(st, yr, links.stkLinkId, {spId, h.docDate, h.docDate, 2, links.sf1Id}, &keys);
        return true;
    }

    void line(const Line& c, int docId, long long spId, const TransferDoc::Side& side, long long sf1Id)
    {
        const long long prdId = c.prdId();
        const DocRows::Base base = baseOf(st, c, m_baseUnit.value(prdId));
        // This id and sf2Id below tie together the rows that one line produces, so both are passed
        // on to the batch movement.
        const long long spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        TR::Line d;
        d.spDetId = spDetId;
        d.spId = spId;
        d.srNo = static_cast<int>(c.sr.value_or(0));
        d.prdId = prdId;
        d.qty = c.qty.value_or(0);
        d.unitId = c.unitId.value_or(0);
        d.rate = c.rate.value_or(0);
        d.disc1Rate = c.discRate.value_or(0);
        d.disc1Val = c.discVal.value_or(0);
        // The column names do not tell what is stored here: disc2Rate and disc2Val take the
        // stockist and retail rates, and exRate and exPUnit take the tax rate and tax value.
        d.disc2Rate = c.stockistRate.value_or(0);
        d.disc2Val = c.retailRate.value_or(0);
        d.exRate = c.taxRate.value_or(0);
        d.exPUnit = c.taxVal.value_or(0);
        // The batch number and the expiry text go into rgEntNo and rgPgNo.
        d.rgEntNo = c.batch;
        d.rgPgNo = DocRows::ExpiryText(c.expiry);
        d.prdExt3 = QString();
        d.prdExt4 = QString();
        d.prdExt5 = TradeLines::IdText(c.taxCode);
        d.mrpRate = c.mrp.value_or(0);
        d.retlCode = QString();
        d.spDetExt = QString();
        d.qty1 = 0.0;
        d.qty2 = 0.0;
        d.qty3 = 0.0;
        d.qty4 = 0.0;
        // Rounded for the line and stock rows; the batch movement below gets the unrounded base
        // figures.
        d.basQty = money(base.qty);
        d.basRate = money(base.rate);
        d.pGdnId = side.gdnId;
        m_details.add(TR::RowOf(d));
        const long long sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
        // The stock row is derived from d, so the fields of d must all be set before this call.
        m_stock.add(TR::RowOf(TR::StockLineOf(d, sf2Id, sf1Id)));
        if (!IsBatchLine(c))
            return;
        long long prdEntId = c.prdEntId.value_or(0);
        // A line that names its batch by number and expiry only gets the id from the rows read in
        // run().
        if (prdEntId <= 0)
            prdEntId = m_batchRows.find(prdId, c.batch, DocRows::ExpiryText(c.expiry));
        const TR::BatchMove b = TR::BatchMoveOf(
            st, {spId, sf1Id, docId, h.docDate, h.docPref, r.docNo, side.gdnId, side.costId},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, spDetId, sf2Id,
            {c.qty.value_or(0), c.rate.value_or(0), c.unitId.value_or(0), base.qty, base.rate, 0.0,
             c.stockistRate.value_or(0), c.retailRate.value_or(0), c.mrp.value_or(0), QString()});
        m_batches.add(TR::RowOf(b));
    }

    LibPrdEnt::Batches m_batchRows;  // the lines' batches, found as GetPrdEntId finds them
};

}  // namespace

CheckResult CheckTransfer(AppState& st, const Input& in)
{
    const Header& h = in.header;
    CheckResult c;
    // The date to use is returned in c.docDate, since the input is const here.
    c.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, h.docDate);
    const QString validation = QStringLiteral("Validation message");
    const QString message = QStringLiteral("Message");
    if (h.docNo.trimmed().isEmpty())
        return Refuse(c, DocChecks::MsgNoDocNo, validation, Focus::DocNo);
    if (h.from.costId <= 0)
        return Refuse(c, MsgNoCost, message, Focus::FrCost);
    if (h.from.gdnId <= 0)
        return Refuse(c, DocChecks::MsgNoGodown, message, Focus::FrGdn);
    if (h.to.costId <= 0)
        return Refuse(c, MsgNoCost, message, Focus::ToCost);
    if (h.to.gdnId <= 0)
        return Refuse(c, DocChecks::MsgNoGodown, message, Focus::ToGdn);
    if (h.to.gdnId == h.from.gdnId)
        return Refuse(c, MsgSameGodown, message, Focus::ToGdn);
    if (h.to.costId == h.from.costId) {
        // Starts at 2 so that a failed count leads to the general message; only a real count below
        // 2 picks MsgOneCost.
        long long costs = 2;
        try {
            costs = LibFun01::GetScalar(*st.gcnMst, QStringLiteral("SELECT count(*) FROM CostMst WHERE NewId = ?"),
                                        {st.gintNewId})
                        .toLongLong();
        } catch (const DbError&) {
            // The plain refusal then.
        }
        return Refuse(c, costs < 2 ? MsgOneCost : MsgSameCost, message, Focus::ToCost);
    }
    if (in.lines.isEmpty())
        return Refuse(c, DocChecks::MsgNoProduct, validation, Focus::Grid);
    try {
        return checkLines(st, in, c);
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Information Message"),
                   e.userText(QStringLiteral("Validating"), DbError::Form::Numbered), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        // checkLines works on its own copy of c, so nothing it set before the error shows here,
        // and the row stays unset.
        c.ok = false;
        c.focus = Focus::Grid;
        return c;
    }
}

Result Save(AppState& st, Input& in)
{
    Header& h = in.header;
    // Kept before the save for the message about a changed number.
    const QString shown = h.docNo.trimmed();
    Result w;
    if (!StockDocSave::Run<Result>(
            st, h, w, [&] { return CheckTransfer(st, in); }, [&](Result& r) { Writer(st, in, r).run(); }, kStep,
            DocChecks::MsgDeleted, true))
        return w;
    if (w.renumbered)
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Number %1 was taken meanwhile; the transfer is saved as number %2.")
                       .arg(shown)
                       .arg(w.docNo),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return w;
}

void Delete(AppState& st, const TransferDoc::Loaded& d, const std::function<void()>& between)
{
    // Without a stored issue there is nothing to delete, and the call returns quietly.
    if (d.issueId <= 0)
        return;
    Connection& yr = *st.gcnYear;
    // Commit comes only after both documents are gone. An exception from either delete or from
    // `between` leaves this scope uncommitted.
    Transaction tr(yr);
    TradeDoc::DeleteWritten(yr, d.issueId, d.issueLinks, true);
    if (between)
        between();
    TradeDoc::DeleteWritten(yr, d.receiptId, d.receiptLinks, true);
    tr.commit();
}

}  // namespace TransferSave
