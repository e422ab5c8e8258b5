/*
 * Checks, saves, loads and deletes delivery challans of two kinds, with and without batches, and
 * fills their lines with rates and balances. SaveDoc leads a save: ValidateDoc checks the input,
 * then Writer stores header, lines and batch movements in one transaction. Writer checks the stock
 * again inside it and hands short lines back, which SaveDoc puts to the user before it runs the
 * save again. A challan that a sales bill was made from is locked, and BillOf answers that for
 * editing and deleting. LoadDoc reverses the field mapping that Writer uses, so the two must
 * change together.
 */
#include "challan/ChallanDoc.h"

#include "core/KeptRead.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "sales/ProductChoice.h"
#include "sales/SalesDelete.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/MdlStkLog.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "trade/TradeRecords.h"

#include <QSet>
#include <algorithm>
#include <QSqlQuery>

namespace ChallanDoc {
namespace {

namespace TR = TradeRecords;
using DocRows::ExpiryText;

const QString kStep = QStringLiteral("Saving");

double num(const QVariant& v) { return LibFun01::Val(v); }
// Formats the amount and reads it back, so the value kept is the same as the one shown.
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }
QString plain(double v) { return QString::number(v); }

// A line without a unit gives 0, which the conversions below take as nothing to convert.
int unitOf(const TradeLine& l) { return static_cast<int>(l.unitId.value_or(0)); }

// What a line issues, its quantity and free quantity, in the product's first
// unit: the balance is kept in that unit and the movement takes both.
double issueInBase(AppState& st, const TradeLine& l, int baseUnit)
{
    // Free goods leave the stock too. With 2 boxes sold, 1 free and a box of 10 base units, q is 3
    // and the result is 30. When either unit is unknown, or both are the same, the 3 is returned
    // as it is.
    const double q = l.qty.value_or(0) + l.freeQty.value_or(0);
    const int unit = unitOf(l);
    if (unit <= 0 || baseUnit <= 0 || unit == baseUnit)
        return q;
    return LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId(), unit, baseUnit, q);
}

// The parts are joined by a carriage return and their order matters: checkBalances cuts the first
// three out again for the short form of the refusal, without the issuing quantity and the
// question.
QString overIssueText(const QString& prdName, double balance, double issue)
{
    return QStringList{QStringLiteral("Issuing quantity is more than balance quantity"),
                       QStringLiteral("Product Name : ") + prdName,
                       QStringLiteral("Balance quantity : ") + plain(balance),
                       QStringLiteral("Issuing quantity : ") + plain(issue), QStringLiteral("Do you want to continue")}
        .join(QLatin1Char('\r'));
}

// One attempt at saving a challan. It writes its outcome into the Result it was given: Saved,
// Invoiced or Short, the last with the short lines listed. The accepted list is held by reference,
// so it must outlive the writer.
class Writer : DocWriter<Input, Result> {
public:
    Writer(AppState& st, const Input& in, Result& r, const QList<OverIssue>& accepted)
        : DocWriter(st, in, r, kStep), k(KindOf(in.header.docId)), m_accepted(accepted)
    {
    }

    // The order of steps is fixed: number, bill check, header, old lines dropped, balances
    // checked, new lines, log, commit. The early exits come before the log rows are written, so a
    // refused save leaves no log behind.
    void run()
    {
        WriteTransaction tr(yr, kStep);
        // The flags follow what this save will write: line rows if there are lines, stock unless
        // the header turns it off, and batch movements when the kind has batches and a line uses
        // one.
        takeNumber(h.docId, static_cast<long long>(num(h.docNo)),
                   {.lines = !in.lines.isEmpty(),
                    .stock = !h.dontUpdateStock,
                    .batches = k.batches && AnyBatchLine(in.lines)});
        // A bill made from the challan meanwhile keeps it as it was billed.
        if (!h.newDoc) {
            // Asked inside the transaction, as a bill can be made after the window was opened. A
            // new challan has no stored id that a bill could name, so the question is left out for
            // it.
            r.refusal = EditRefusal(st, h.spId);
            if (!r.refusal.isEmpty()) {
                tr.rollback();
                r.status = Status::Invoiced;
                return;
            }
        }
        // A false ends the run before the stock header or the lines are touched.
        if (!headerWritten(tr, Probe::Numbered, Probe::HeaderWritten, [&] { return header(); }))
            return;
        writeStockHeader(kStep, docNo());
        // The old lines must go before checkBalances reads the stock. With 10 received and 4
        // issued by this challan, the balance is then 10 and a line changed to 8 passes; with the
        // old line still there it would be 6, and the 8 would be refused.
        if (!h.newDoc)
            dropLines(k.batches, kStep);
        // Both checkBalances and writeLine convert with these units, so they are read before
        // either runs.
        m_baseUnit = DocRows::BaseUnits(*st.gcnMst, ProductIds(in.lines), kStep);
        // The batches of lines that name theirs by number and expiry alone, at
        // once, on the rows the save sees.
        if (k.batches && std::any_of(in.lines.begin(), in.lines.end(),
                                     [](const TradeLine& l) { return IsBatchLine(l) && l.prdEntId.value_or(0) <= 0; }))
            m_batchRows = LibPrdEnt::Batches(yr, st.gintNewId, ProductIds(in.lines), kStep);
        // Another workstation may have issued the batches since the checks:
        // every batch line is checked again here, on the rows this
        // transaction sees; a line the user did not accept short is refused.
        if (!checkBalances()) {
            tr.rollback();
            r.status = Status::Short;
            return;
        }
        for (const TradeLine& line : in.lines)
            writeLine(line);
        // writeLine gathers rows rather than sending them one by one; they have to be flushed
        // here, before the commit.
        flushRows();
        probe(Probe::LinesWritten);
        TradeDoc::WriteLink(st, yr, r.links.stkLinkId, {r.spId, h.docDate, h.docDate, 2, r.links.sf1Id, k.mdlId},
                            &keys);
        probe(Probe::BeforeCommit);
        // The log rows are committed before the challan: a kill between the
        // two commits cannot lose the log of a saved challan, and a commit
        // that fails takes them away again.
        const QList<long long> logged = logAccepted();
        // The log rows have their own commit, so a rollback of the challan does not reach them and
        // they are dropped by id. The exception goes on, so the caller still learns that the save
        // failed.
        try {
            probe(Probe::StockLogged);
            tr.commit();
        } catch (...) {
            MdlStkLog::DropRows(st, logged);
            throw;
        }
        // Set after the commit has returned, so a failed commit cannot be reported as saved.
        r.status = Status::Saved;
    }

private:
    // Taken from the result and not from the typed header, because the number given to the challan
    // may differ from the one typed.
    long long docNo() const { return static_cast<long long>(num(r.docNo)); }

    // Fills the header row for both kinds of challan. Several columns hold something other than
    // their name says, depending on the kind, and LoadDoc reads them back in the same way.
    bool header()
    {
        const Footer& f = in.footer;
        const bool taxInLines = in.options.taxPos == 2;
        const QDate today = QDate::currentDate();
        TR::Header row = partyHeader(h.docId, 6, 2, kStep);
        if (k.batches) {
            TR::PutFooter(row, f, taxInLines);
        } else {
            // The general challan's footer is its discount and round-off.
            TR::PutFooter(row, Footer{}, true);
            // These follow PutFooter so that the empty footer cannot overwrite them.
            row.discRate = f.discRate;
            row.discVal = f.discVal;
            row.roundUp = f.roundOff;
        }
        // The party goes into this column for the kinds that keep it there, otherwise 0. LoadDoc
        // takes a value above 0 from here and falls back to act1Id.
        row.cntId = k.partyInCnt ? h.partyId : 0;
        row.dcNo = k.batches ? QStringLiteral("0") : QString();
        row.dcDate = today;
        TR::PutDispatch(row, h);
        row.billNo = QString();
        row.billDate = today;
        row.sTaxType = k.batches ? QString::number(f.sTaxType) : QString();
        row.linkId = 0;
        // For the batch kind this column carries the doctor's id as text, which LoadDoc turns back
        // into a number. The doctor's name goes into vehNo, and is used on loading when the id is
        // 0.
        row.issTime = k.batches ? QString::number(h.doctorId) : QStringLiteral("00:00");
        row.remvTime = QStringLiteral("00:00");
        row.docRmk = h.narration;
        row.file1Id = 0;
        row.vehNo = k.batches ? h.doctorName : QString();
        row.tptName = k.batches ? QString() : h.dispThrough;
        row.upStk = QStringLiteral("1");
        row.dcgrn = 0;
        return writeHeader(row, h.newDoc, docNo());
    }

    // A batch id chosen on the line wins. Without one the batch is looked up by product, number
    // and expiry in m_batchRows, which run fills when at least one batch line lacks an id.
    long long batchOf(const TradeLine& l)
    {
        const long long shown = l.prdEntId.value_or(0);
        if (shown > 0)
            return shown;
        return m_batchRows.find(l.prdId(), l.batch, ExpiryText(l.expiry));
    }

    // Writes one row for each short line the user accepted, with the balance and the issue shown
    // when it was accepted. The ids returned let run take the rows away again if the commit fails.
    QList<long long> logAccepted()
    {
        QList<MdlStkLog::Row> rows;
        for (const OverIssue& o : m_accepted)
            rows << MdlStkLog::Row{QStringLiteral("DC"), h.docPref, docNo(),   h.docDate,
                                   h.partyName,          o.prdName, o.balance, o.issue};
        return MdlStkLog::WriteRows(st, rows);
    }

    long long godownOf(const TradeLine& l) const { return h.godownPerLine ? l.gdnId.value_or(0) : h.gdnId; }

    // Compares each batch line with the balance of its batch in its godown and gathers the lines
    // that fall short in r.shortLines. It does not stop at the first one, so SaveDoc can ask about
    // all of them. True means that no unaccepted line is short.
    bool checkBalances()
    {
        // The batches of each godown read in one query.
        QHash<long long, QList<long long>> ids;
        for (const TradeLine& l : in.lines)
            if (k.batches && IsBatchLine(l))
                ids[godownOf(l)] << batchOf(l);
        // A challan of a kind without batches ends here, as no ids were gathered for it.
        if (ids.isEmpty())
            return true;
        QHash<long long, QHash<long long, StockMath::BatchBalance>> balances;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            balances.insert(it.key(), mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, it.value(),
                                                                st.gdtToDate, static_cast<int>(it.key()), st.gintLocId,
                                                                QStringLiteral("CL"), mdlPhrmTmp::Read::Kept));
        // What this challan issued of each batch went with its old lines above.
        for (int i = 0; i < in.lines.size(); ++i) {
            const TradeLine& l = in.lines[i];
            if (!IsBatchLine(l))
                continue;
            // Rounding keeps a tiny binary remainder from refusing a line: 1.0 less 0.9 is
            // 0.09999999999999998, which becomes 0.1 and covers an issue of 0.1.
            const double balance = LibFun01::RoundAmount(balances.value(godownOf(l)).value(batchOf(l)).balance(), 2);
            const double issue = issueInBase(st, l, m_baseUnit.value(l.prdId()));
            if (balance >= issue)
                continue;
            bool accepted = false;
            // Acceptance is matched by the line's index, so the lines must keep their order
            // between the attempts that SaveDoc makes.
            for (const OverIssue& o : m_accepted)
                accepted = accepted || o.row == i;
            if (accepted)
                continue;
            // The refusal text describes the first short line; the later ones are found in
            // r.shortLines alone.
            if (r.shortLines.isEmpty())
                r.refusal = overIssueText(l.name, balance, issue).section(QLatin1Char('\r'), 0, 2);
            r.shortLines << OverIssue{i, l.name, balance, issue};
        }
        return r.shortLines.isEmpty();
    }

    // Builds the row of one line and queues it, then adds a stock movement if the line has a
    // batch. A line of a kind without batches, or a product without batch control, gets no
    // movement here.
    void writeLine(const TradeLine& c)
    {
        const int unitId = unitOf(c);
        const double qty = c.qty.value_or(0);
        const double free = k.batches ? c.freeQty.value_or(0) : 0.0;
        const double typedRate = c.rate.value_or(0);
        // Quantity and free quantity are converted together, so the movement below takes the full
        // issue in the base unit.
        const DocRows::Base base =
            DocRows::InBaseUnit(st, c.prdId(), unitId, m_baseUnit.value(c.prdId()), qty + free, typedRate, 0);
        const bool taxInLines = in.options.taxPos == 2 || in.options.lineTax;

        TR::Line d = lineRow(c, free, base, godownOf(c));
        // For the batch kind the actual rate is stored as the rate and the typed rate goes into
        // qty4. An actual rate of 90 with a typed rate of 100 gives rate 90 and qty4 100, and
        // LoadDoc sets them apart again.
        d.rate = k.batches ? c.actualRate.value_or(0) : typedRate;
        d.disc1Rate = k.batches ? c.discRate.value_or(0) : 0.0;
        d.disc1Val = k.batches ? c.discVal.value_or(0) : 0.0;
        d.disc2Rate = 0;
        d.disc2Val = 0;
        d.exRate = k.batches && taxInLines ? c.taxRate.value_or(0) : 0.0;
        d.exPUnit = k.batches && taxInLines ? c.taxVal.value_or(0) : 0.0;
        // Batch number and expiry text are kept on the line as well as in the movement, because
        // LoadDoc finds the batch by them when a line has no movement row.
        d.rgEntNo = k.batches ? c.batch : QString();
        d.rgPgNo = k.batches ? ExpiryText(c.expiry) : QString();
        d.prdExt5 = !k.batches ? QString() : taxInLines ? TradeLines::IdText(c.taxCode) : QStringLiteral("0");
        d.mrpRate = k.batches ? c.mrp.value_or(0) : 0.0;
        d.qty4 = k.batches ? typedRate : 0.0;
        // The line's rows come before the movement, which names both the line's SPDetId and the id
        // returned here.
        const long long sf2Id = addLineRows(d, k.batches);

        if (!k.batches || !IsBatchLine(c))
            return;
        const TR::BatchMove b = TR::BatchMoveOf(
            st, {r.spId, r.links.sf1Id, h.docId, h.docDate, h.docPref, docNo(), godownOf(c), h.costId},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), batchOf(c), *d.spDetId, sf2Id,
            {qty + free, c.actualRate.value_or(0), unitId, base.qty, base.rate, 0.0, 0.0, 0.0, c.mrp.value_or(0),
             QString()});
        // Queued with the other movements; flushRows in run comes after the last line.
        m_batches.add(TR::RowOf(b));
    }

    const Kind& k;
    const QList<OverIssue>& m_accepted;
    LibPrdEnt::Batches m_batchRows;  // the lines' batches, found as GetPrdEntId finds them
};

struct BillText {
    long long id = 0;
    QString text;  // prefix, number, " Dated " and date
};
// Used for the refusal messages. The text stays empty when the bill's row is not found; a prefix S
// and number 12 give S12 Dated and then the day, month and year.
BillText billText(AppState& st, long long billId)
{
    BillText b;
    b.id = billId;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select DocPref, DocNo, DocDate from SP where SPId = ?"), {billId},
                                   QStringLiteral("Reading"));
    if (q.next())
        b.text = q.value(0).toString() + q.value(1).toString() + QStringLiteral(" Dated ") +
                 q.value(2).toDate().toString(QStringLiteral("dd-MM-yyyy"));
    return b;
}

// The kind of a stored challan; the pharmacy challan's when it is missing.
const Kind& kindOfChallan(AppState& st, long long spId)
{
    return KindOf(
        st.gcnYear->value(QStringLiteral("Select DocId from SP where SPId = ?"), {spId}, QStringLiteral("Reading"))
            .toInt());
}

// A bill made from a challan keeps the challan's id in its DCGRN column. The search is held to the
// bill kind of this challan and to the open NewId and OldId; 0 means that no such bill was found.
long long billByDcgrn(AppState& st, const Kind& k, long long spId)
{
    return st.gcnYear
        ->value(QStringLiteral("Select SPId from SP where DocId = ? and DCGRN = ? and NewId = ? and OldId = ?"),
                {k.billKind, spId, st.gintNewId, st.gintOldId}, QStringLiteral("Reading"))
        .toLongLong();
}

}  // namespace

// An unknown code gives an empty string rather than a failure, and LoadDoc passes that on as it
// is.
QString TaxKindName(int code)
{
    for (const TaxKind& k : TaxKinds)
        if (k.code == code)
            return QString::fromLatin1(k.name);
    return QString();
}

namespace {

// The products of the lines that the company has, and the batches of them
// (by id, and by number and expiry as the save finds them), read once each.
struct Known {
    QSet<long long> products;
    LibPrdEnt::Batches batches;
    Known(AppState& st, const QList<TradeLine>& lines)
    {
        // Without product ids both lists stay empty and no query is sent, so every product then
        // counts as unknown.
        const QVariantList ids = ProductIds(lines);
        if (ids.isEmpty())
            return;
        const QString step = QStringLiteral("Validating");
        SqlText::Where w;
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
        KeptRead::EachRowByIds(*st.gcnMst, QStringLiteral("SELECT PrdId FROM PrdMst"), w, QStringLiteral("PrdId"), ids,
                               {}, step, [&](const QSqlQuery& p) { products << p.value(0).toLongLong(); });
        batches = LibPrdEnt::Batches(*st.gcnYear, st.gintNewId, ids, step);
    }
    // A chosen batch id must belong to the line's own product, so an id left over from another
    // product fails. Without an id the batch must be found by number and expiry, as the save does
    // it.
    bool hasBatch(const TradeLine& l) const
    {
        const long long chosen = l.prdEntId.value_or(0);
        if (chosen > 0)
            return batches.productOf(chosen) == l.prdId();
        return batches.find(l.prdId(), l.batch, ExpiryText(l.expiry)) > 0;
    }
};

}  // namespace

// Stops at the first fault, and the result tells the window which field or grid row to go to. The
// order is header, then each line in turn, then totals, and the due date last.
CheckResult ValidateDoc(AppState& st, const Input& in)
{
    const Header& h = in.header;
    CheckResult r;
    r.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, h.docDate);
    // Counted from the date that CheckFinYearDate gave, not from the typed one. A due date ten
    // days after it gives 10, and an earlier one gives a negative number.
    r.dueDays = QString::number(r.docDate.daysTo(h.dueDate));
    const Kind& k = KindOf(h.docId);
    // The header's godown is asked for when the kind needs one and the lines do not carry their
    // own; in the other case the loop below checks each line's godown.
    if (const Focus f = HeadCheck(h.partyId, h.docNo, k.godownNeeded && !h.godownPerLine, h.gdnId, in.lines.isEmpty());
        f != Focus::None)
        return Refuse(r, f);
    // What the grid refuses, refused again here: an import, a copy or another
    // workstation does not pass the grid.
    const Known known(st, in.lines);
    for (int i = 0; i < in.lines.size(); ++i) {
        const TradeLine& l = in.lines[i];
        if (!known.products.contains(l.prdId())) {
            Say(TitleValidation, DocChecks::MsgUnknownProduct);
            return Refuse(r, Focus::Grid, i);
        }
        // A missing quantity counts as 0. Free quantity does not help: a line with quantity 0 and
        // 5 free is refused.
        if (l.qty.value_or(0) <= 0) {
            Say(TitleValidationCap, MsgZeroQty, k.batches ? Msg::Icon::Warning : Msg::Icon::Information);
            return Refuse(r, Focus::Grid, i);
        }
        if (k.batches && IsBatchLine(l) && !known.hasBatch(l)) {
            Say(TitleValidationCap, MsgUnknownBatch);
            return Refuse(r, Focus::Grid, i);
        }
        if (h.positiveTotals && l.totAmount.value_or(0) <= 0) {
            Say(TitleValidationCap, MsgZeroTotal);
            return Refuse(r, Focus::Grid, i);
        }
        if (k.godownNeeded && h.godownPerLine && l.gdnId.value_or(0) <= 0) {
            Say(TitleMessage, MsgNoLineGodown);
            return Refuse(r, Focus::Grid, i);
        }
        if (!k.batches || !IsBatchLine(l))
            continue;
        const long long prdEntId = l.prdEntId.value_or(0);
        // Each batch line is compared with all the others, so of two lines with the same batch id
        // the earlier one is reported. checkBalances needs this, as it holds each line by itself
        // against the whole balance.
        for (int j = 0; j < in.lines.size(); ++j)
            if (j != i && IsBatchLine(in.lines[j]) && in.lines[j].prdEntId.value_or(0) == prdEntId) {
                Say(TitleValidationCap, MsgSameBatch);
                return Refuse(r, Focus::Grid, i);
            }
    }
    if (h.positiveTotals) {
        double gross = 0;
        // The line totals are added up here and compared with the footer's net, so a footer that
        // does not fit the lines is noticed.
        for (const TradeLine& l : in.lines)
            gross += l.totAmount.value_or(0);
        if (const Focus f = TotalsCheck(gross, in.footer.net); f != Focus::None)
            return Refuse(r, f);
    }
    return DueDateChecked(r, h.dueDate);
}

// Any id other than KindGeneral gives the batch kind, including the 0 read for a challan that is
// not there.
const Kind& KindOf(int docId) { return docId == KindGeneral ? GeneralKind : PharmaKind; }

// Gives the id of the sales bill made from the challan, or 0. The DCGRN column is asked first; for
// kinds whose link can name the bill as well, the link is asked when that finds nothing. An id of
// 0 or less, a challan not yet saved, has no bill.
long long BillOf(AppState& st, long long spId)
{
    if (spId <= 0)
        return 0;
    const Kind& k = kindOfChallan(st, spId);
    const long long bill = billByDcgrn(st, k, spId);
    if (bill > 0 || !k.linkIdNamesBill)
        return bill;
    return SalesDelete::LinkedBill(st, spId, QStringLiteral("Reading"));
}

// An empty text means the challan may be changed. Writer calls this again inside its transaction,
// so the answer given when the window opened is not relied on.
QString EditRefusal(AppState& st, long long spId)
{
    const long long bill = BillOf(st, spId);
    if (bill <= 0)
        return {};
    return QStringLiteral("Can't Edit/Update. Sales bill '") + billText(st, bill).text +
           QStringLiteral("' is prepared using this challan.");
}

// An empty text means the challan may be deleted. A kind without bill links names the bill in the
// text; the other gives a fixed message when DCGRN finds a bill, and otherwise leaves the answer
// to SalesDelete::CheckChallanFree.
Refusal DeleteRefusal(AppState& st, long long spId)
{
    const Kind& k = kindOfChallan(st, spId);
    const long long bill = billByDcgrn(st, k, spId);
    if (!k.linkIdNamesBill) {
        if (bill <= 0)
            return {};
        return {QStringLiteral("Can't Delete. Sales bill '") + billText(st, bill).text +
                    QStringLiteral("' is prepared using this challan."),
                QString()};
    }
    if (bill > 0)
        return {MsgSalesMade, TitleMessage};
    return {SalesDelete::CheckChallanFree(st, KindPharma, spId), QString()};
}

// Makes one attempt and does not ask the user anything. Lines short of stock come back in the
// result, and SaveDoc decides on them.
Result Write(AppState& st, const Input& in, const CheckResult& check)
{
    Result r;
    r.check = check;
    Writer(st, in, r, check.accepted).run();
    return r;
}

// The save as the window calls it, with the questions and messages. On success the header in the
// caller's input gets the number that was really used.
Result SaveDoc(AppState& st, Input& in)
{
    Result r;
    // The check reads the batches: it runs under the save's guard.
    const std::optional<CheckResult> read = SavePolicy::ReadFor(
        r, [&] { return ValidateDoc(st, in); }, SaveBoxes(MsgBusy));
    if (!read)
        return r;
    CheckResult check = *read;
    // The checked date replaces the typed one before the first attempt, so the rows are written
    // with it.
    in.header.docDate = check.docDate;
    // Each further round follows a round in which the user accepted at least one new line, and
    // accepted lines are not reported short again. The loop therefore ends after at most one
    // attempt more than there are lines.
    for (;;) {
        const bool ran = SavePolicy::RunChecked<Result, CheckResult>(
            r, check, [&](Result& res) { res = Write(st, in, check); }, SaveBoxes(MsgBusy), MsgDeleted);
        if (!ran || r.status != Status::Short || r.shortLines.isEmpty())
            break;
        // With a godown per line a short batch is not issued at all.
        if (in.header.godownPerLine) {
            Msg::show({TitleMessage, MsgShortInGodown, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
            r.status = Status::Refused;
            // The check is given back as refused on the first short line, so the window can go to
            // that row.
            r.check = Refuse(check, Focus::Grid, r.shortLines.first().row);
            return r;
        }
        // Each short line asked in turn; all accepted, the save runs again
        // with them (and asks about any line another save has made short
        // meanwhile).
        for (const OverIssue& o : r.shortLines) {
            // The first No ends the save. Nothing has to be undone, as the attempt that found the
            // short lines was rolled back.
            if (Msg::show({TitleMessage, overIssueText(o.prdName, o.balance, o.issue), Msg::Icon::Question,
                           Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes) {
                r.status = Status::Refused;
                r.check = Refuse(check, Focus::Grid, o.row);
                return r;
            }
            // The next attempt reads the accepted lines from check, which the lambda above holds
            // by reference.
            check.accepted << o;
        }
    }
    if (!r.saved()) {
        if (r.status == Status::Invoiced)
            Msg::show({QString(), r.refusal, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        else if (r.status == Status::Short)
            Say(TitleValidation, r.refusal);
        return r;
    }
    in.header.docNo = r.docNo;
    // Kept in the shared state after a successful save, so a failed one does not move the document
    // date.
    st.gdtDocDate = check.docDate;
    return r;
}

Status DeleteDoc(AppState& st, long long spId, const TradeDoc::Links& links)
{
    try {
        Connection& yr = *st.gcnYear;
        Transaction tr(yr);
        // The lock is taken before the bill is looked for, so no other workstation can make a bill
        // between that answer and the delete.
        yr.lockForWrite(QStringLiteral("Deleting"));
        if (BillOf(st, spId) > 0) {
            tr.rollback();
            return Status::Invoiced;
        }
        // The stock link and the sf1Id come from the caller, so links has to belong to this same
        // spId, as LoadDoc returns them.
        TradeDoc::DeleteWritten(yr, spId, {0, 0, links.stkLinkId, links.sf1Id}, true);
        tr.commit();
        return Status::Deleted;
    } catch (const DbError& e) {
        DeleteFailed(e, QStringLiteral("challan"));
        return Status::Failed;
    }
}

// Reads a stored challan back into the form the window edits. It takes the header, then the lines,
// then finds each line's batch and what may still be issued of it. A challan that is not found
// gives an empty Loaded.
Loaded LoadDoc(AppState& st, long long spId, const Options& o)
{
    Loaded d;
    Connection& yr = *st.gcnYear;
    const auto doc = TR::ReadDoc(yr, spId, 0, QStringLiteral("Reading"));
    if (!doc)
        return d;
    const TR::Header& h = doc->header;
    TR::TakeIdentity(d, h);
    TR::TakeFooter(d, h);
    const long long cnt = TR::Value(h.cntId);
    d.partyId = cnt > 0 ? cnt : TR::Value(h.act1Id);
    d.gdnId = TR::Value(h.gdnId);
    d.costId = TR::Value(h.costId);
    TR::TakeDispatch(d, h);
    d.narration = TR::Value(h.docRmk);
    // Writer kept the doctor's id in this text column. With an id the name is read fresh from the
    // accounts; without one the name stored in vehNo is used.
    d.doctorId = static_cast<long long>(num(TR::Value(h.issTime)));
    d.doctorName = d.doctorId != 0 ? st.gcnMst
                                         ->value(QStringLiteral("Select ActName from ActMst where ActId = ?"),
                                                 {d.doctorId}, QStringLiteral("Reading"))
                                         .toString()
                                   : TR::Value(h.vehNo);
    d.links = TradeDoc::LinksOf(st, spId, KindOf(d.docId).mdlId);

    const TR::LineMasters masters = TR::ReadLineMasters(st, QStringLiteral("Reading"));
    // The batches of each line's godown (the header's when a line names none).
    QHash<long long, QList<long long>> batchIds;
    for (const TR::Line& l : doc->lines) {
        TradeLine t = TR::LoadedLine(l, masters);
        // Undoes the swap made in writeLine: with rate 90 and qty4 100, the actual rate becomes 90
        // and the rate 100. A qty4 of 0 means that no typed rate was kept, and both stay at 90.
        const double typed = TR::Value(l.qty4);
        t.actualRate = t.rate;
        if (typed != 0)
            t.rate = typed;
        t.taxType = LineTaxKind::Of(TaxKindName(static_cast<int>(t.taxCode.value_or(0))));
        if (t.gdnId.value_or(0) <= 0)
            t.gdnId = d.gdnId;
        d.lines << t;
    }
    // Each batch line's batch as its own movement row names it (two batches
    // may share a number and expiry), and what this challan issued of each.
    QHash<long long, long long> moved;  // SPDetId -> PrdEntId
    QHash<long long, double> own;       // PrdEntId -> base quantity issued
    if (std::any_of(d.lines.cbegin(), d.lines.cend(), IsBatchLine)) {
        QSqlQuery q =
            yr.exec(QStringLiteral("Select SPDetId, PrdEntId, BasQty from PrdEntDet where SPId = ? and DocId = ?"),
                    {spId, KindPharma}, QStringLiteral("Reading"));
        while (q.next()) {
            moved.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
            // Added up and not just set, because several movement rows of the challan may name the
            // same batch.
            own[q.value(1).toLongLong()] += num(q.value(2));
        }
    }
    // A line without a movement row is found by its number and expiry, the
    // products' batches read at once.
    QVariantList batchProducts;
    // d.lines and doc->lines run side by side, one entry each in the same order, so an index
    // serves both. Nothing may be added to or taken from either before the loops below are done.
    for (qsizetype i = 0; i < d.lines.size(); ++i)
        if (IsBatchLine(d.lines[i]) && !moved.contains(TR::Value(doc->lines[i].spDetId)) &&
            !batchProducts.contains(d.lines[i].prdId()))
            batchProducts << d.lines[i].prdId();
    LibPrdEnt::Batches batches;
    if (!batchProducts.isEmpty())
        batches = LibPrdEnt::Batches(yr, st.gintNewId, batchProducts, QStringLiteral("Reading"));
    for (qsizetype i = 0; i < d.lines.size(); ++i) {
        TradeLine& t = d.lines[i];
        const TR::Line& l = doc->lines[i];
        // Stays 0 for a line without batch control, and such a line is left out of the balance
        // read below.
        long long prdEntId = 0;
        if (IsBatchLine(t))
            prdEntId = moved.contains(TR::Value(l.spDetId))
                           ? moved.value(TR::Value(l.spDetId))
                           : batches.find(t.prdId(), TR::Value(l.rgEntNo), TR::Value(l.rgPgNo));
        t.prdEntId = prdEntId;
        if (prdEntId > 0)
            batchIds[t.gdnId.value_or(0)] << prdEntId;
    }
    // The balance a loaded line may issue: the batch's, with what this
    // challan issued of it given back.
    if (!batchIds.isEmpty()) {
        QHash<long long, QHash<long long, StockMath::BatchBalance>> balances;
        for (auto it = batchIds.cbegin(); it != batchIds.cend(); ++it)
            balances.insert(it.key(), mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, it.value(),
                                                                st.gdtToDate, static_cast<int>(it.key()), st.gintLocId,
                                                                QStringLiteral("CL"), mdlPhrmTmp::Read::Kept));
        for (TradeLine& t : d.lines) {
            const long long id = t.prdEntId.value_or(0);
            // The stored balance already has this challan's issue taken off. With 6 left and 4
            // issued here, the line may issue up to 10.
            if (id > 0)
                t.available =
                    LibFun01::RoundAmount(balances.value(t.gdnId.value_or(0)).value(id).balance() + own.value(id), 2);
        }
    }
    // The base unit of each line, for the balance check of an edited line.
    const QHash<long long, int> base = DocRows::BaseUnits(*st.gcnMst, ProductIds(d.lines), QStringLiteral("Reading"));
    for (TradeLine& t : d.lines)
        t.baseUnitId = base.value(t.prdId());
    Q_UNUSED(o);
    return d;
}

// Fills a line of the batch kind after a product was picked: names and unit from the product
// master, rates from what the party was last given. If the product is not found, the line stays as
// it was.
void FillProduct(AppState& st, TradeLine& l, long long prdId, const QDate& date, long long partyId, long long gdnId)
{
    const QString step = QStringLiteral("Validating");
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT p.PrdName, p.PrdUnit1Id, u.UnitSName, p.PrdNoCtrl, p.PrdCode FROM PrdMst p LEFT JOIN "
                       "UnitMst u ON u.UnitId = p.PrdUnit1Id WHERE p.PrdId = ?"),
        {prdId}, step);
    if (!q.next())
        return;
    l.productId = prdId;
    l.name = q.value(0).toString();
    // A code already on the line is kept; the master's code fills an empty one.
    if (l.code.isEmpty())
        l.code = q.value(4).toString();
    const int unitId = q.value(1).toInt();
    l.unitId = unitId;
    l.baseUnitId = unitId;
    l.unit = q.value(2).toString();
    l.batchControl = TradeLines::KeepsBatches(q.value(3));
    const bool batches = l.keepsBatches();
    // A batch product starts at 0, which ValidateDoc refuses until a quantity is entered; other
    // products start at 1.
    l.qty = batches ? 0.0 : 1.0;
    l.freeQty.reset();
    l.available = 0.0;
    const mdlPhrmTmp::PartyLastRates last =
        mdlPhrmTmp::GetPrtyLstRates(*st.gcnSys, *st.gcnMst, *st.gcnYear, st.gintNewId, st.gintOldId, date, prdId,
                                    QStringLiteral("92"), partyId, int(gdnId), st.gintLocId, unitId);
    l.rate = LibFun01::RoundAmount(last.rate, 0);
    l.mrp = LibFun01::RoundAmount(last.mrp, 0);
    // The line starts in the product's first unit, so the rate per base unit is the same as the
    // rate itself.
    l.basRate = l.rate;
    l.mrpPerBase = l.mrp;
    l.purRate =
        LibFun01::RoundAmount(mdlRptFun::PrdCurRateNo(st, *st.gcnYear, st.gintNewId, st.gintOldId, date, prdId,
                                                      QStringLiteral("92,94,96,99,101,117,119"), QStringLiteral("Tns"),
                                                      QStringLiteral("Pur"), int(gdnId), st.gintLocId, 0),
                              0);
}

// The sales rate in the line's own unit, so the product and the unit must be on the line before
// the call.
double GeneralRate(AppState& st, const TradeLine& l, const QDate& date, long long partyId, long long gdnId)
{
    return mdlRptFun::GetPrdRate(*st.gcnMst, date, l.prdId(), unitOf(l), partyId, static_cast<int>(gdnId),
                                 mdlRptFun::SalesRate, st.gintNewId);
}

// Sets the balance and its text on each product line and leaves the other lines untouched. A gdnId
// of 0 or more holds for all lines; a negative one means that each line's own godown is used.
void GeneralBalances(AppState& st, QList<TradeLine>& lines, const QDate& date, long long gdnId)
{
    // One read of the positions per godown of the lines.
    QHash<long long, QList<long long>> byGodown;
    for (const TradeLine& l : lines)
        if (l.isProduct())
            byGodown[gdnId >= 0 ? gdnId : l.gdnId.value_or(0)] << l.prdId();
    QHash<long long, QHash<long long, double>> pos;
    for (auto it = byGodown.cbegin(); it != byGodown.cend(); ++it) {
        LibStk01::Position p = LibStk01::Position::of(st, 0, date);
        p.gdnId = static_cast<int>(it.key());
        p.locId = st.gintLocId;
        pos.insert(it.key(), LibStk01::GetPositions(st, *st.gcnYear, p, it.value()));
    }
    QHash<long long, QString> unitNames;
    for (TradeLine& l : lines) {
        if (!l.isProduct())
            continue;
        // The unit name is read once per product, as the same product may stand on many lines.
        if (!unitNames.contains(l.prdId()))
            unitNames.insert(l.prdId(), LibStk01::GetUnit(st, l.prdId(), 1));
        // The same choice as in the grouping above; if the two differed, the balance would be
        // looked up under a godown that was not read.
        const long long g = gdnId >= 0 ? gdnId : l.gdnId.value_or(0);
        l.available = pos.value(g).value(l.prdId());
        l.stock = LibFun01::FormatAmount(l.available.value_or(0)) + QLatin1Char(' ') + unitNames.value(l.prdId());
    }
}

void FillGeneral(AppState& st, TradeLine& l, long long prdId, const QDate& date, long long partyId, long long gdnId)
{
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT p.PrdCode, p.PrdName, p.PrdUnit1Id, u.UnitSName FROM PrdMst p LEFT JOIN UnitMst u ON "
                       "u.UnitId = p.PrdUnit1Id WHERE p.PrdId = ?"),
        {prdId}, QStringLiteral("Validating"));
    if (!q.next())
        return;
    l.productId = prdId;
    if (l.code.isEmpty())
        l.code = q.value(0).toString();
    l.name = q.value(1).toString();
    l.unitId = q.value(2).toInt();
    l.baseUnitId = l.unitId;
    l.unit = q.value(3).toString();
    l.batchControl = false;
    l.qty = 1.0;
    // GeneralRate reads the product and unit from the line, so both are set above.
    l.rate = money(GeneralRate(st, l, date, partyId, gdnId));
    l.amount = money(l.qty.value_or(0) * l.rate.value_or(0));
    // GeneralBalances works on a list, so a copy of the line goes in and the two stock fields are
    // taken back from it.
    QList<TradeLine> one{l};
    GeneralBalances(st, one, date, gdnId);
    l.stock = one[0].stock;
    l.available = one[0].available;
}

// Lists the godowns of the location by name, each with the balance the line's product has there.
// Without a product the names come back with empty balances.
QList<GodownBalance> LineGodowns(AppState& st, const TradeLine& l, const QDate& date)
{
    QList<GodownBalance> out;
    QList<TradeLine> probe;
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? AND LocId = ? ORDER BY GdnName"),
        {st.gintNewId, st.gintLocId}, QStringLiteral("Populating"));
    while (q.next()) {
        out << GodownBalance{q.value(0).toLongLong(), q.value(1).toString(), QString()};
        // A copy of the line for each godown, in the same order as out, so that one index joins a
        // balance to its godown.
        TradeLine p = l;
        p.gdnId = out.last().id;
        probe << p;
    }
    if (!l.isProduct())
        return out;
    if (!IsBatchLine(l)) {
        // The -1 makes GeneralBalances use the godown set on each copy.
        GeneralBalances(st, probe, date, -1);
        for (int i = 0; i < out.size(); ++i)
            out[i].balance = probe[i].stock;
        return out;
    }
    // A batch product's balance is what its batches hold there, counted as
    // the batch pop-up and the save's check count them: from the kept sums,
    // so the list costs the same however many movements the year holds.
    const QString unit = LibStk01::GetUnit(st, l.prdId(), 1);
    for (GodownBalance& g : out) {
        double sum = 0;
        const auto batches = mdlPhrmTmp::BatchBalances(*st.gcnYear, st.gintNewId, st.gintOldId, l.prdId(), st.gdtToDate,
                                                       static_cast<int>(g.id), st.gintLocId, QStringLiteral("CL"),
                                                       mdlPhrmTmp::Read::Kept);
        for (const StockMath::BatchBalance& b : batches)
            sum += b.balance();
        g.balance = LibFun01::FormatAmount(sum) + QLatin1Char(' ') + unit;
    }
    return out;
}

// Uses the base unit kept on the line, which LoadDoc and the fill functions set, so no product
// read is needed first. When either unit is missing, or both are the same, the quantity comes back
// as it is.
double QtyInBase(AppState& st, const TradeLine& l, double qty)
{
    const int unit = static_cast<int>(l.unitId.value_or(0));
    const int base = int(l.baseUnitId.value_or(0));
    if (unit <= 0 || base <= 0 || unit == base)
        return qty;
    return LibStk01::ReadCnvQty(st, st.gintNewId, l.prdId(), unit, base, qty);
}

// Goes the other way round from QtyInBase, from the base unit to the line's unit, under the same
// rule for missing or equal units.
double RateInUnit(AppState& st, const TradeLine& l, double baseRate)
{
    const int unit = static_cast<int>(l.unitId.value_or(0));
    const int base = int(l.baseUnitId.value_or(0));
    if (unit <= 0 || base <= 0 || unit == base)
        return baseRate;
    return LibStk01::ReadConvertRate(st, st.gintNewId, l.prdId(), base, unit, 1, baseRate, 0);
}

}  // namespace ChallanDoc
