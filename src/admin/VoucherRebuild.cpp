/*
 * Rewrites the accounting vouchers of saved trade documents inside one transaction.
 * RebuildVouchers picks the documents, lets the voucher named by a link override the one in the
 * document's header, and clears the lines of the non-counter vouchers before anything is posted.
 * Counter bills then go through vrCounterVoucher, which matches existing lines by payment tag,
 * while the other kinds go through Recalc::PostVoucher and get their bill-wise item. Items left
 * with a negative amount are dealt with last, once every voucher is written, and only then is the
 * transaction committed.
 */
#include "accounts/BillWise.h"
#include "accounts/VoucherRecords.h"
#include "admin/Recalc.h"
#include "admin/Reprocess.h"
#include "core/DocRef.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"
#include "counter/CounterBill.h"
#include "trade/TradeDoc.h"

#include <QHash>
#include <QSqlQuery>

namespace Reprocess {

namespace {

const QString kVrStep = QStringLiteral("Rebuild vouchers");
constexpr int kVrCounterKind = 135;
// MdlId and EngnId of the MdlsDefM rows that tie a document (MdlFrTrnId) to its voucher
// (EngnFrTrnId). The lookups and the link write share the engine id, so a link written here is
// found by the next run.
constexpr int kVrTradeLink = 20;
constexpr int kVrVoucherEngine = 1;
constexpr long long kVrSalesGroup = 6, kVrSalesAccount = 2;
constexpr long long kVrCashGroup = 2, kVrCashAccount = 1;

double vrVal(const QVariant& v) { return LibFun01::Val(v); }
// Goes through the formatted text and back, so the amount carries the rounding of FormatAmount
// instead of the residue of floating-point sums.
double vrMoney(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// A document of the run with what its counter voucher needs; its voucher
// (file1Id) is the link's, else the header's.
struct VrDoc : VoucherRef {
    long long spId = 0;
    // MdlDefMId of the document's voucher link, 0 when it has none.
    long long linkId = 0;
    long long partyId = 0;
    int locId = 0;
    QString docRmk;
    double amount = 0;  // the counter bill's document amount
    // What was paid each way. Credit is counted in cheque, and points and gift vouchers in other,
    // so each field ends up as at most one new debit line.
    double cash = 0, card = 0, cheque = 0, other = 0;
};

// The counter bill's voucher: the sales account credited with the bill, in
// place under the bill's voucher id, then one debit line per way of payment.
long long vrCounterVoucher(AppState& st, const VrDoc& d, const CounterAccounts& acc)
{
    Connection& yr = *st.gcnYear;
    Voucher::Header h = Voucher::DocHeader(st, kVrCounterKind, d.docPref, d.docNo, d.docDate);
    h.locId = d.locId;  // the bill's own location
    h.grpId = kVrSalesGroup;
    h.actId = kVrSalesAccount;
    h.actEffect = Voucher::Credit;
    h.docAmt = d.amount;
    h.docRmk = d.docRmk;
    h.chqNo = QStringLiteral("");
    // The id alone is not enough: it can name a voucher whose header row is gone, and an update
    // would then change nothing. Such a bill gets a new voucher.
    const bool stands =
        d.file1Id > 0 && yr.exists(QStringLiteral("Select 1 from File1 where File1Id = ?"), {d.file1Id});
    if (stands) {
        h.file1Id = d.file1Id;
        Voucher::UpdateHeader(yr, h, false);
    } else {
        h.file1Id = yr.nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"), kVrStep);
        Voucher::InsertHeader(yr, h, false);
    }
    // Also done when the voucher stands, because its id may have come from the link while the
    // bill's header held another.
    yr.execute(QStringLiteral("Update SP set File1Id = ? where SPId = ?"), {h.file1Id, d.spId}, kVrStep);

    // One way of payment. The tag is matched against the first two characters of a line's ChqNo,
    // and group 0 means the account's group is still to be looked up, which is done only when
    // there is an amount to post.
    struct Kind {
        QString tag;
        double amount;
        long long account;
        long long group;
        bool found = false;
    };
    // The cheque amount is debited to the bill's own party; card and other go to the accounts read
    // by ReadCounterAccounts.
    Kind kinds[] = {{QStringLiteral("12"), d.cash, kVrCashAccount, kVrCashGroup},
                    {QStringLiteral("13"), d.card, acc.card, 0},
                    {QStringLiteral("14"), d.cheque, d.partyId, 0},
                    {QStringLiteral("16"), d.other, acc.other, 0}};
    for (Kind& k : kinds)
        if (k.amount > 0 && k.group == 0)
            k.group = TradeDoc::PartyGroup(st, k.account, kVrStep);
    // Lines of another kind (15, or none) stay as they are.
    QList<std::pair<long long, QString>> lines;
    // The lines are read into a list and the query finished first, so none is updated or deleted
    // while the result is still being walked.
    QSqlQuery q = yr.exec(QStringLiteral("Select File2Id, ChqNo from File2 where File1Id = ? order by File2Id"),
                          {h.file1Id}, kVrStep);
    while (q.next())
        lines.append({q.value(0).toLongLong(), SqlText::text(q.value(1)).trimmed().left(2)});
    q.finish();
    for (const auto& [id, tag] : lines)
        for (Kind& k : kinds) {
            if (k.tag != tag)
                continue;
            // Marks the tag as handled so the loop below adds no second line for it. For a bill of
            // 500 cash whose voucher holds only a 13 line, that line is deleted and a 12 line of
            // 500 is inserted.
            k.found = true;
            if (k.amount > 0)
                yr.execute(QStringLiteral("Update File2 set Amt = ?, GrpId = ?, ActId = ? where File2Id = ?"),
                           {k.amount, k.group, k.account, id}, kVrStep);
            else
                yr.execute(QStringLiteral("Delete from File2 where File2Id = ?"), {id}, kVrStep);
        }
    for (const Kind& k : kinds) {
        if (k.found || k.amount <= 0)
            continue;
        Voucher::Line l;
        l.grpId = k.group;
        l.actId = k.account;
        l.actEffect = Voucher::Debit;
        l.amt = k.amount;
        l.chqNo = k.tag;
        l.chqDate = QDate::currentDate();
        Voucher::InsertLine(yr, h.file1Id, l, QDate::currentDate());
    }
    // Written last, when the voucher id is settled, and under the link id found by
    // RebuildVouchers.
    long long linkId = d.linkId;
    TradeDoc::WriteLink(st, yr, linkId, {d.spId, d.docDate, d.docDate, kVrVoucherEngine, h.file1Id});
    return h.file1Id;
}

}  // namespace

CounterAccounts ReadCounterAccounts(AppState& st)
{
    Connection& mst = *st.gcnMst;
    CounterAccounts a;
    // The row with the latest CrdDate comes first and supplies the card account.
    a.card = static_cast<long long>(
        vrVal(mst.value(QStringLiteral("Select CrdActId1 from ActDef2 order by CrdDate desc"), {}, kVrStep)));
    a.other = static_cast<long long>(vrVal(mst.value(
        QStringLiteral("Select ActId1 from ActDef3 where NewId = ? and TypeId = 1"), {st.gintNewId}, kVrStep)));
    return a;
}

int RebuildVouchers(AppState& st, const Range& r, const Progress& pg)
{
    // Kinds that have no voucher here are dropped silently: 93 and 94 leave 93, while 94 alone
    // returns 0 before a transaction is opened.
    QList<int> kinds;
    for (int k : r.docIds)
        if (kVoucherKinds.contains(k))
            kinds << k;
    if (kinds.isEmpty())
        return 0;
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    // Taken before the documents are read, so the list and the writes rest on the same state of
    // the year.
    yr.lockForWrite(kVrStep);
    const CounterAccounts accounts = ReadCounterAccounts(st);

    // The documents, without the counter's own bills, whose voucher the
    // counter writes in its own form.
    SqlText::Where w;
    w.addIn(QStringLiteral("SP.DocId"), kinds);
    w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SP.DocDate >= ?"), r.from);
    w.add(QStringLiteral("SP.DocDate <= ?"), r.to);
    // Added by hand because it holds two placeholders; its two values must follow in the same
    // order. Without the coalesce, a null RemvTime would make the whole condition null and drop
    // the bill from the run.
    w.conds << QStringLiteral("not (SP.DocId = ? and coalesce(SP.RemvTime, '') = ?)");
    w.params << CounterBill::kDocId << CounterBill::kSavedMark;
    const QString docSet = QStringLiteral("(Select SP.SPId from SP") + w.sql() + QLatin1Char(')');

    // A counter bill's amount: its lines less their discounts, then the footer.
    QList<VrDoc> docs;
    // Position in docs by SPId, for attaching the links read next.
    QHash<long long, int> docAt;
    {
        // The left join keeps documents without lines, with a line total of 0. For example, 2 at
        // 100 with a line discount of 10 gives 190; a footer discount of 5 and tax of 9 make it
        // 194.
        QSqlQuery q = yr.exec(
            QStringLiteral(
                "Select SP.SPId, SP.DocId, SP.File1Id, SP.DocPref, SP.DocNo, SP.DocDate, SP.Act1Id, SP.LocId, "
                "SP.DocRmk, coalesce(l.total, 0) - coalesce(SP.DiscVal, 0) + coalesce(SP.STaxVal, 0) + "
                "coalesce(SP.SurVal, 0) + coalesce(SP.TOTVal, 0) + coalesce(SP.AddOthVal, 0) - "
                "coalesce(SP.LessOthVal, 0) + coalesce(SP.RoundUp, 0), coalesce(SP.PayCash, 0), "
                "coalesce(SP.PayCard, 0), coalesce(SP.PayCheque, 0) + coalesce(SP.PayCredit, 0), "
                "coalesce(SP.SPPntsVal, 0) + coalesce(SP.PayOther, 0) + coalesce(SP.PayGV, 0) from SP left join "
                "(Select SPId, sum(coalesce(Rate, 0) * coalesce(Qty, 0) - coalesce(Disc1Val, 0) - "
                "coalesce(Disc2Val, 0)) as total from SPDet group by SPId) l on l.SPId = SP.SPId") +
                w.sql() + QStringLiteral(" order by SP.SPId"),
            w.params, kVrStep);
        while (q.next()) {
            VrDoc d;
            d.spId = q.value(0).toLongLong();
            d.docId = static_cast<int>(vrVal(q.value(1)));
            d.file1Id = static_cast<long long>(vrVal(q.value(2)));
            d.docPref = SqlText::text(q.value(3));
            d.docNo = static_cast<long long>(vrVal(q.value(4)));
            d.docDate = toDate(q.value(5));
            d.partyId = static_cast<long long>(vrVal(q.value(6)));
            d.locId = static_cast<int>(vrVal(q.value(7)));
            d.docRmk = SqlText::text(q.value(8));
            d.amount = vrMoney(vrVal(q.value(9)));
            d.cash = vrVal(q.value(10));
            d.card = vrVal(q.value(11));
            d.cheque = vrVal(q.value(12));
            d.other = vrVal(q.value(13));
            docAt.insert(d.spId, int(docs.size()));
            docs << d;
        }
    }
    {
        // Descending order lets the lowest link id win when a document has several: with link 55
        // to voucher 9 and link 40 to voucher 7, 40 is read last, leaving link 40 and voucher 7.
        QSqlQuery q = yr.exec(QStringLiteral("Select MdlFrTrnId, MdlDefMId, EngnFrTrnId from MdlsDefM where MdlId = "
                                             "%1 and EngnId = %2 and MdlFrTrnId in ")
                                      .arg(kVrTradeLink)
                                      .arg(kVrVoucherEngine) +
                                  docSet + QStringLiteral(" order by MdlDefMId desc"),
                              w.params, kVrStep);
        while (q.next()) {
            // The subquery uses the same conditions as the document query, so the SPId is always
            // in docAt. Were the two to differ, a missing id would give position 0 and alter the
            // first document.
            VrDoc& d = docs[docAt.value(q.value(0).toLongLong())];
            d.linkId = q.value(1).toLongLong();
            // A link without a voucher id leaves the one already held.
            if (const long long id = static_cast<long long>(vrVal(q.value(2))); id > 0)
                d.file1Id = id;
        }
    }

    // The sales and purchase vouchers lose their lines and are written
    // again whole; a counter bill's lines are rewritten by kind.
    SqlText::Where trade = w;
    trade.add(QStringLiteral("SP.DocId <> ?"), kVrCounterKind);
    const QString tradeSet = QStringLiteral("(Select SP.SPId from SP") + trade.sql() + QLatin1Char(')');
    // Vouchers are reached both through the link and through the header, so both are emptied when
    // the two disagree. The document set appears twice, hence the doubled parameters. This must
    // stay ahead of the posting loop, which would otherwise lose the lines it had just written.
    yr.execute(QStringLiteral("Delete from File2 where File1Id > 0 and (File1Id in (Select EngnFrTrnId from MdlsDefM "
                              "where MdlId = %1 and EngnId = %2 and MdlFrTrnId in ")
                       .arg(kVrTradeLink)
                       .arg(kVrVoucherEngine) +
                   tradeSet + QStringLiteral(") or File1Id in (Select File1Id from SP where SPId in ") + tradeSet +
                   QStringLiteral("))"),
               trade.params + trade.params, kVrStep);

    const int total = int(docs.size());
    if (pg && !pg(0, total))
        throw Cancelled{};
    // Kept for the negative pass, which needs the whole item again and must touch only vouchers of
    // this run.
    QHash<long long, BillWise::BillDoc> items;  // by voucher
    int done = 0;
    for (const VrDoc& d : docs) {
        if (d.docId == kVrCounterKind) {
            vrCounterVoucher(st, d, accounts);
        } else if (const std::optional<Recalc::Posted> p = Recalc::PostVoucher(st, d.spId, d.docId)) {
            // The party's item as the save writes it; a cash or bank party has none.
            const BillWise::BillDoc item = BillWise::TradeItem(
                st, p->partyId, {d.docId, p->docPref, p->docNo, p->docDate, p->dueDate, p->file1Id, p->amount},
                p->inward);
            BillWise::WriteTradeItems(st, yr, item, 0);
            items.insert(p->file1Id, item);
        }
        // Asked after each document, the last included; the exception leaves before the commit, so
        // the deletions above are undone too.
        if (pg && !pg(++done, total))
            throw Cancelled{};
    }

    // An item whose adjustments now exceed its bill: rewritten as the
    // dialog's negative save does, never auto-adjusted against other bills.
    if (!items.isEmpty()) {
        // Ids are gathered before SaveNegative runs, so the query is closed by then. Negative
        // items of vouchers outside this run are skipped.
        QList<long long> negative;
        QSqlQuery q = yr.exec(QStringLiteral("Select File1Id from AgA1 where DocAmt < 0 and NewId = ? and OldId = ?"),
                              {st.gintNewId, st.gintOldId}, kVrStep);
        while (q.next())
            if (items.contains(q.value(0).toLongLong()))
                negative << q.value(0).toLongLong();
        q.finish();
        for (long long id : std::as_const(negative))
            BillWise::SaveNegative(*st.gcnMst, yr, items.value(id));
    }
    tr.commit();
    // Counts every document selected, including those for which PostVoucher gave no result.
    return total;
}

}  // namespace Reprocess
