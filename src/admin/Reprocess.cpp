/*
 * Rebuilds the stock records from the saved documents. ReprocessDocuments deletes the journal (SF1
 * headers, SF2 lines) and the stock links of a range and writes them again from SP and SPDet,
 * giving back the old ids where it can; ResetStockJournal does the deletion alone.
 * ReprocessBatchStock does the same for the batch register PrdEnt and its movements PrdEntDet,
 * over the whole open year. It takes header and line ids from the journal as it finds it, so a
 * journal in need of rebuilding should be done first. Each of the three works in one transaction,
 * and a cancel is an exception that leaves before the commit.
 */
#include "admin/Reprocess.h"

#include "core/DocRef.h"
#include "core/LibFun01.h"
#include "core/Schema.h"
#include "core/SqlText.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "core/RowBatch.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Reprocess {

namespace {

namespace TR = TradeRecords;

const QString kDocStep = QStringLiteral("Reprocess transactions");
const QString kBatchStep = QStringLiteral("Reprocess Batch Wise Stock");
// From this many documents a reprocess rebuilds the kept positions once
// instead of keeping them line by line.
constexpr qsizetype kBulkDocuments = 2000;
// The MdlId and, below it, the EngnId that mark a link from a trade document to its stock journal
// in MdlsDefM. Both are part of each search here, so a document's links to other engines are left
// alone.
constexpr int kTradeLink = 20;
constexpr int kStockEngine = 2;

// Turns a false answer of the callback into Cancelled, which skips the commit of the caller.
// Without a callback the work cannot be cancelled.
void advance(const Progress& pg, int value, int maximum)
{
    if (pg && !pg(value, maximum))
        throw Cancelled{};
}

// Null counts as 0 and fractions are cut off, so 12.9 gives 12. Used for ids and codes; quantities
// and rates go through val.
long long num(const QVariant& v) { return v.isNull() ? 0 : static_cast<long long>(LibFun01::Val(v)); }
double val(const QVariant& v) { return LibFun01::Val(v); }

// The documents of the kinds in the range, as a condition on SP.
SqlText::Where docsOf(AppState& st, const Range& r, const QString& table)
{
    SqlText::Where w;
    w.addIn(table + QStringLiteral(".DocId"), r.docIds);
    w.add(table + QStringLiteral(".NewId = ?"), st.gintNewId);
    w.add(table + QStringLiteral(".OldId = ?"), st.gintOldId);
    w.add(table + QStringLiteral(".DocDate >= ?"), r.from);
    w.add(table + QStringLiteral(".DocDate <= ?"), r.to);
    return w;
}

// Lines go first because they are found through their headers. The result is that of the header
// deletion. The range is tested on the header's own kind and date, so a header also goes when no
// document names it any more.
int deleteJournal(Connection& yr, AppState& st, const Range& r)
{
    const SqlText::Where w = docsOf(st, r, QStringLiteral("SF1"));
    yr.execute(QStringLiteral("Delete from SF2 where SF1Id in (Select SF1Id from SF1") + w.sql() + QLatin1Char(')'),
               w.params, kDocStep);
    return yr.execute(QStringLiteral("Delete from SF1") + w.sql(), w.params, kDocStep);
}

// A document of the run, with the ids its journal and link had.
struct Doc : DocRef {
    long long spId = 0;
    long long partyId = 0, gdnId = 0, costId = 0;
    int locId = 0, userId = 0, sttsId = 0;
    bool movesStock = true;
    long long linkId = 0, sf1Id = 0;
    QList<long long> sf2Ids;  // the old header's lines, in order
};

// Keys taken from the highest before the deletion, so that a kept id is never taken again.
class Keys {
public:
    Keys(Connection& yr)
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select (Select max(SF1Id) from SF1), (Select max(SF2Id) from SF2), "
                                             "(Select max(MdlDefMId) from MdlsDefM)"),
                              {}, kDocStep);
        if (q.next()) {
            sf1 = q.value(0).toLongLong() + 1;
            sf2 = q.value(1).toLongLong() + 1;
            link = q.value(2).toLongLong() + 1;
        }
    }
    long long sf1 = 1, sf2 = 1, link = 1;
};

}  // namespace

QString DocIdList(const QList<int>& docIds)
{
    QStringList out;
    for (int id : docIds)
        out << QString::number(id);
    return out.join(QStringLiteral(", "));
}

// Removes the journal but not the links in MdlsDefM. A later reprocess finds a link whose header
// is gone, keeps the link's id and gives the document a new header. An empty list of kinds deletes
// nothing and gives 0.
int ResetStockJournal(AppState& st, const Range& r)
{
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    const int n = r.docIds.isEmpty() ? 0 : deleteJournal(yr, st, r);
    tr.commit();
    return n;
}

// Runs in a fixed order: read the documents, links and old ids, delete, write again, then repair
// the batch movements. What has to survive the deletion must be read before it. The result is the
// number of documents with lines, including those that do not move stock.
int ReprocessDocuments(AppState& st, const Range& r, const Progress& pg)
{
    if (r.docIds.isEmpty())
        return 0;
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    // Taken before the keys and documents are read, as everything written later rests on what is
    // read from here on.
    yr.lockForWrite(kDocStep);
    const Keys fresh(yr);

    // The documents with lines, their stock links and the lines of the headers they name.
    const SqlText::Where w = docsOf(st, r, QStringLiteral("SP"));
    // A document without lines is not written again, though its journal rows still go with the
    // deletion.
    const QString withLines = QStringLiteral(" and exists (Select 1 from SPDet where SPDet.SPId = SP.SPId)");
    QList<Doc> docs;
    QHash<long long, int> docAt;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select SPId, DocId, DocPref, DocNo, DocDate, CntId, GdnId, CostId, "
                                             "LocId, UserId, SttsId, UpStk from SP") +
                                  w.sql() + withLines + QStringLiteral(" order by SPId"),
                              w.params, kDocStep);
        while (q.next()) {
            Doc d;
            d.spId = q.value(0).toLongLong();
            d.docId = static_cast<int>(num(q.value(1)));
            d.docPref = SqlText::text(q.value(2));
            d.docNo = num(q.value(3));
            d.docDate = toDate(q.value(4));
            d.partyId = num(q.value(5));
            d.gdnId = num(q.value(6));
            d.costId = num(q.value(7));
            d.locId = static_cast<int>(num(q.value(8)));
            d.userId = static_cast<int>(num(q.value(9)));
            d.sttsId = static_cast<int>(num(q.value(10)));
            // Just a stored "2" keeps the document out of stock; a blank or any other value lets
            // it move.
            d.movesStock = SqlText::text(q.value(11)).trimmed() != QLatin1String("2");
            // Remembers the place in the list, so that the link rows, which come in another order,
            // can find their document directly.
            docAt.insert(d.spId, int(docs.size()));
            docs << d;
        }
    }
    // Contains the question marks of w, so each statement built with it binds w.params.
    const QString docSet = QStringLiteral("(Select SPId from SP") + w.sql() + withLines + QLatin1Char(')');
    const QString linkOf = QStringLiteral("MdlsDefM.MdlId = %1 and MdlsDefM.EngnId = %2 and MdlsDefM.MdlFrTrnId in ")
                               .arg(kTradeLink)
                               .arg(kStockEngine) +
                           docSet;
    // Of repeated links the first stays.
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select MdlFrTrnId, MdlDefMId, EngnFrTrnId from MdlsDefM where ") +
                                  linkOf + QStringLiteral(" order by MdlDefMId desc"),
                              w.params, kDocStep);
        // Later rows overwrite earlier ones, and the order is descending. Of links 55 and 40 for
        // one document, 55 is read first and 40 ends up kept. The lookup relies on the links being
        // limited to the same set of documents as the list.
        while (q.next()) {
            Doc& d = docs[docAt.value(q.value(0).toLongLong())];
            d.linkId = q.value(1).toLongLong();
            d.sf1Id = num(q.value(2));
        }
    }
    // The headers the deletion takes; a linked header outside it stays and
    // its document gets another.
    QHash<long long, QList<long long>> deletedLines;
    {
        const SqlText::Where j = docsOf(st, r, QStringLiteral("SF1"));
        QSqlQuery q = yr.exec(QStringLiteral("Select SF1.SF1Id, SF2.SF2Id from SF1 left join SF2 on SF2.SF1Id = "
                                             "SF1.SF1Id") +
                                  j.sql() + QStringLiteral(" order by SF1.SF1Id, SF2.SF2Id"),
                              j.params, kDocStep);
        while (q.next()) {
            // Looking the header up already makes its entry, so a header without lines is known
            // here with an empty list and its id can still be given back.
            QList<long long>& lines = deletedLines[q.value(0).toLongLong()];
            if (!q.value(1).isNull())
                lines << q.value(1).toLongLong();
        }
    }
    QSet<long long> usedHeader;
    for (Doc& d : docs) {
        // The old id is given back just when the header is among those deleted and no earlier
        // document has taken it. If two documents name header 300, the first keeps 300 and the
        // second gets a new one; otherwise the insert would meet an id already in use.
        if (d.sf1Id > 0 && deletedLines.contains(d.sf1Id) && !usedHeader.contains(d.sf1Id)) {
            usedHeader.insert(d.sf1Id);
            d.sf2Ids = deletedLines.value(d.sf1Id);
        } else {
            d.sf1Id = 0;
        }
    }

    // Many documents: the kept positions are built afresh once, not line by line.
    const QStringList journal{QStringLiteral("SF1"), QStringLiteral("SF2")};
    // 1999 documents are kept line by line, 2000 take the single rebuild. The pause has to come
    // before the deletion, since that changes the same tables, and the triggers are resumed before
    // the commit.
    const bool bulk = docs.size() >= kBulkDocuments;
    if (bulk)
        Schema::pauseTriggers(yr, QStringLiteral("year"), journal);
    deleteJournal(yr, st, r);
    // All stock links of the documents go, repeated ones included, and one for each document is
    // written again below.
    yr.execute(QStringLiteral("Delete from MdlsDefM where ") + linkOf, w.params, kDocStep);
    // The deletion still counts when no document is left to write: it is committed, and the result
    // is 0.
    if (docs.isEmpty()) {
        if (bulk)
            Schema::resumeTriggers(yr, QStringLiteral("year"), journal);
        tr.commit();
        return 0;
    }

    struct LineIds {
        long long sf1Id, sf2Id;
    };
    // Filled while the lines are written and read at the end, where the batch movements look up
    // their new header and line ids.
    QHash<long long, LineIds> journalOf;  // by SPDetId
    Keys keys = fresh;
    RowBatch headers(yr, QStringLiteral("SF1"), kDocStep);
    RowBatch lines(yr, QStringLiteral("SF2"), kDocStep);
    RowBatch links(yr, QStringLiteral("MdlsDefM"), kDocStep);

    QSqlQuery q = yr.exec(QStringLiteral("Select SPDet.SPId, SPDet.SPDetId, SPDet.SrNo, SPDet.PrdId, SPDet.Qty, "
                                         "SPDet.Qty1, SPDet.UnitId, SPDet.Rate, SPDet.BasQty, SPDet.BasRate, "
                                         "SPDet.PGdnId from SP inner join SPDet on SPDet.SPId = SP.SPId") +
                              w.sql() + QStringLiteral(" order by SPDet.SPId, SPDet.SPDetId"),
                          w.params, kDocStep);
    // The lines are read whole first: the server driver drops an open result on the next statement.
    // Only the columns the journal row takes, as plain values: a year's
    // lines are held here at once.
    struct Read {
        long long spId, spDetId, prdId, unitId, pGdnId;
        int srNo;
        double qty, qty1, rate, basQty, basRate;
    };
    QList<Read> read;
    // The values follow the order of the struct's members, not that of the select: the three ids
    // come before the serial number. A change to either has to be made in both.
    while (q.next())
        read.append({q.value(0).toLongLong(), q.value(1).toLongLong(), num(q.value(3)), num(q.value(6)),
                     num(q.value(10)), static_cast<int>(num(q.value(2))), val(q.value(4)), val(q.value(5)),
                     val(q.value(7)), val(q.value(8)), val(q.value(9))});
    q.finish();

    const int total = int(docs.size());
    advance(pg, 0, total);
    int done = 0;
    // Documents and lines are both sorted by SPId, so one walk through each is enough and this
    // position does not go back. It works because both queries cover the same documents; a line
    // without its document would hold up all those after it.
    qsizetype at = 0;
    for (Doc& d : docs) {
        // The header as the document's save writes it, under the workstation
        // values the document carries.
        long long sf1Id = 0;
        // A document that does not move stock gets no header, but still gets a link, which then
        // names header 0.
        if (d.movesStock) {
            sf1Id = d.sf1Id > 0 ? d.sf1Id : keys.sf1++;
            TR::StockHeader h = TR::StockHeaderOf(st, d.docId, d.docDate, d.partyId, d.gdnId, d.costId);
            h.sf1Id = sf1Id;
            h.docPrefix = d.docPref;
            h.docNo = d.docNo;
            h.locId = d.locId;
            h.userId = d.userId;
            h.sttsId = d.sttsId;
            headers.add(TR::RowOf(h));
        }
        int k = 0;
        // Takes the lines of the current document and stops at the first line of the next one,
        // which is then where that document starts.
        for (; at < read.size() && read[at].spId == d.spId; ++at) {
            const Read& ln = read[at];
            if (!d.movesStock) {
                // The zeros are recorded on purpose: the repair at the end then clears journal ids
                // that a batch movement of this document may still carry.
                journalOf.insert(ln.spDetId, {0, 0});
                continue;
            }
            const long long sf2Id = k < d.sf2Ids.size() ? d.sf2Ids[k] : keys.sf2++;
            ++k;
            TR::Line l;
            l.srNo = ln.srNo;
            l.prdId = ln.prdId;
            l.qty = ln.qty;
            l.qty1 = ln.qty1;
            l.unitId = ln.unitId;
            l.rate = ln.rate;
            l.basQty = ln.basQty;
            l.basRate = ln.basRate;
            l.pGdnId = ln.pGdnId;
            TR::StockLine s = TR::StockLineOf(l, sf2Id, sf1Id);
            // The journal moves the free quantity together with the billed one: 10 and 2 free give
            // 12.
            s.qty = ln.qty + ln.qty1;
            lines.add(TR::RowOf(s));
            journalOf.insert(ln.spDetId, {sf1Id, sf2Id});
        }
        const long long linkId = d.linkId > 0 ? d.linkId : keys.link++;
        links.add(TradeDoc::LinkRowOf(st, linkId, {d.spId, d.docDate, d.docDate, kStockEngine, sf1Id}));
        advance(pg, ++done, total);
    }
    // Written out before the movements are compared, so the journal rows are there when the
    // movements are pointed at them.
    headers.flush();
    lines.flush();
    links.flush();

    // The batch movements of the lines name their journal rows, as the saves write them.
    {
        QSqlQuery m =
            yr.exec(QStringLiteral("Select PrdEntDetId, SPDetId, SF1Id, SF2Id from PrdEntDet where SPId in ") + docSet,
                    w.params, kDocStep);
        QList<QVariantList> changed;
        while (m.next()) {
            const auto it = journalOf.constFind(m.value(1).toLongLong());
            if (it == journalOf.constEnd())
                continue;
            // Just the movements whose ids really differ are updated. Where documents got their
            // old ids back, little or nothing is left to write.
            if (num(m.value(2)) != it->sf1Id || num(m.value(3)) != it->sf2Id)
                changed.append({it->sf1Id, it->sf2Id, m.value(0)});
        }
        m.finish();
        for (const QVariantList& c : std::as_const(changed))
            yr.execute(QStringLiteral("Update PrdEntDet set SF1Id = ?, SF2Id = ? where PrdEntDetId = ?"), c, kDocStep);
    }
    // Has to follow the last journal write and precede the commit, so that the rebuilt positions
    // belong to the same transaction.
    if (bulk)
        Schema::resumeTriggers(yr, QStringLiteral("year"), journal);
    tr.commit();
    return total;
}

namespace {

// A source of the batch register: its kinds and the text the window shows.
struct Source {
    QList<int> docIds;
    const char* label;
    bool outward;  // its rates are the batch's, read from the inward movements before it
};
// The order is part of the calculation. The three inward sources come first, because the outward
// ones read their rates from the movements already written. The last source is not marked outward,
// so it takes the rates from its own lines.
const Source kSources[] = {{{92}, "Purchase", false},          {{94}, "GRN", false}, {{96}, "Sales return", false},
                           {{93, 210}, "Sales", true},         {{95}, "DC", true},   {{97}, "Purchase return", true},
                           {{100}, "Shortage of stock", false}};

// The batches of the company by their key (product, number trimmed and in
// capitals); a new one is written under the next id. A line of the purchase
// entry (purchases, goods received, sales returns) writes its number, expiry
// and dates over its batch, as that save does.
class Register {
public:
    Register(AppState& st, Connection& yr) : m_st(st), m_yr(yr)
    {
        QSqlQuery q =
            yr.exec(QStringLiteral("Select PrdEntId, PrdId, RgEntNo from PrdEnt where NewId = ? order by PrdEntId"),
                    {st.gintNewId}, kBatchStep);
        while (q.next()) {
            const QString k = DocRows::BatchKey(q.value(1).toLongLong(), SqlText::text(q.value(2)));
            // Rows come by ascending id, so if two stored batches share a key, the older id is
            // used for both.
            if (!m_ids.contains(k))
                m_ids.insert(k, q.value(0).toLongLong());
        }
        m_next = yr.nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"), kBatchStep);
    }
    // Product and number must be set in b, as the key is made from them. A known key returns its
    // id and, without overwrite, leaves the stored batch untouched. The company and the three
    // extra fields are set here, whatever the caller passed.
    long long find(TR::Batch b, bool overwrite)
    {
        const QString k = DocRows::BatchKey(*b.prdId, *b.rgEntNo);
        b.newId = m_st.gintNewId;
        b.prdExt3 = QString();
        b.prdExt4 = QString();
        b.prdExt5 = QString();
        const auto it = m_ids.constFind(k);
        if (it != m_ids.constEnd()) {
            if (overwrite) {
                b.prdEntId = *it;
                (m_new.contains(*it) ? m_new : m_changed).insert(*it, b);
            }
            return *it;
        }
        b.prdEntId = m_next++;
        m_new.insert(*b.prdEntId, b);
        m_ids.insert(k, *b.prdEntId);
        return *b.prdEntId;
    }
    // Can be called repeatedly: both maps are emptied, so nothing is written twice, and a batch
    // inserted here is treated as changed if a later line overwrites it.
    void flush()
    {
        RowBatch rows(m_yr, QStringLiteral("PrdEnt"), kBatchStep);
        for (const TR::Batch& b : std::as_const(m_new))
            rows.add(TR::RowOf(b));
        rows.flush();
        for (const TR::Batch& b : std::as_const(m_changed))
            TR::Update(m_yr, QStringLiteral("PrdEnt"), b, kBatchStep);
        m_new.clear();
        m_changed.clear();
    }

private:
    AppState& m_st;
    Connection& m_yr;
    QHash<QString, long long> m_ids;
    QMap<long long, TR::Batch> m_new, m_changed;
    long long m_next = 1;
};

// Reads the result to its end, so that the loops over it are free to run other statements on the
// connection.
QList<QVariantList> rows(QSqlQuery q)
{
    QList<QVariantList> out;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

}  // namespace

// Works in this order: delete the year's movements, drop the batches left without any, write the
// opening stock, then the sources in the order of kSources. The result counts the movements
// written, opening stock included, not the batches.
int ReprocessBatchStock(AppState& st, const BatchProgress& pg)
{
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    yr.lockForWrite(kBatchStep);
    const auto show = [&](const char* label) {
        if (pg.step)
            pg.step(QString::fromLatin1(label));
    };

    // The kinds whose movements are deleted: these four and those of all sources. A kind added to
    // kSources joins the deletion by itself, so its movements are not written a second time on the
    // next run.
    QList<int> rebuilt{99, 84, 85, 98};
    for (const Source& s : kSources)
        rebuilt += s.docIds;
    SqlText::Where moves;
    moves.add(QStringLiteral("NewId = ?"), st.gintNewId).add(QStringLiteral("OldId = ?"), st.gintOldId);
    moves.addIn(QStringLiteral("DocId"), rebuilt);
    // A stock adjustment's batch rows are its own record, kept beside its
    // journal and read from no document line: they stay as saved.
    SqlText::Where own;
    own.addIn(QStringLiteral("DocId"), mdlPhrmTmp::kBatchJournalOnly);
    // The added text brings its own question marks at the end of the condition, so its parameters
    // are appended last, on the line below.
    moves.add(QStringLiteral("NOT (coalesce(SPId, 0) = 0 AND ") + own.conditions() + QLatin1Char(')'));
    moves.params += own.params;
    // Every batch movement of the year is written again: the kept balances
    // are built afresh once at the end, not row by row.
    const QStringList movements{QStringLiteral("PrdEntDet")};
    Schema::pauseTriggers(yr, QStringLiteral("year"), movements);
    yr.execute(QStringLiteral("Delete from PrdEntDet") + moves.sql(), moves.params, kBatchStep);
    // Has to follow the deletion of the movements, as it looks for batches that none refers to any
    // more. Batches still named by a remaining movement keep their id.
    yr.execute(QStringLiteral("Delete from PrdEnt where NewId = ? and not exists (Select 1 from PrdEntDet where "
                              "PrdEntDet.PrdEntId = PrdEnt.PrdEntId)"),
               {st.gintNewId}, kBatchStep);

    // Made after the deletions, so that it does not hand out the id of a batch that has just been
    // removed.
    Register batches(st, yr);
    RowBatch out(yr, QStringLiteral("PrdEntDet"), kBatchStep);
    long long nextMove = yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"), kBatchStep);
    int written = 0;

    // Opening stock: each movement names its OpStk row and moves its
    // quantity without the free one, as the opening-stock entry writes it.
    show("Opening stock");
    const QList<QVariantList> opening =
        rows(yr.exec(QStringLiteral("Select OpStkId, PrdId, PrdExt1, PrdExt2, GdnId, LocId, DocId, Qty, Qty1, UnitId, "
                                    "Rate, BasQty, BasRate, Rate1, Rate2, Rate3, CostId, UserId from OpStk where "
                                    "NewId = ? and OldId = ? order by OpStkId"),
                     {st.gintNewId, st.gintOldId}, kBatchStep));
    int done = 0;
    advance(pg.advance, 0, int(opening.size()));
    for (const QVariantList& o : opening) {
        TR::Batch b;
        b.prdId = num(o[1]);
        b.rgEntNo = SqlText::text(o[2]);
        b.rgPgNo = DocRows::ExpiryText(o[3]);
        const long long prdEntId = batches.find(b, false);
        // The OpStk id stands where a document's id would, and the journal ids and the document
        // line are 0. The movement is dated with the first day of the open year. A stock row of 50
        // with 5 free moves 50.
        TR::BatchMove m = TR::BatchMoveOf(
            st, {o[0].toLongLong(), 0, static_cast<int>(num(o[6])), st.gdtFrDate, QString(), 0, num(o[4]), num(o[16])},
            nextMove++, prdEntId, 0, 0,
            {val(o[7]), val(o[10]), num(o[9]), val(o[11]), val(o[12]), 0.0, val(o[13]), val(o[14]), val(o[15]),
             QString()});
        // Location and user come from the stored row, not from the session that runs the rebuild;
        // the same is done for the document lines below.
        m.locId = static_cast<int>(num(o[5]));
        m.userId = static_cast<int>(num(o[17]));
        out.add(TR::RowOf(m));
        ++written;
        advance(pg.advance, ++done, int(opening.size()));
    }

    // The products whose lines move batches, the documents' journal headers
    // and each header's lines in order.
    const QSet<long long> batchProducts = DocRows::BatchProducts(*st.gcnMst, kBatchStep);
    QHash<long long, long long> headerOf;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select MdlFrTrnId, EngnFrTrnId from MdlsDefM where MdlId = ? and "
                                             "EngnId = ? order by MdlDefMId desc"),
                              {kTradeLink, kStockEngine}, kBatchStep);
        // Descending order makes the link with the lowest MdlDefMId the last one stored, the same
        // choice that ReprocessDocuments makes among repeated links.
        while (q.next())
            headerOf.insert(q.value(0).toLongLong(), num(q.value(1)));
    }
    QHash<long long, QList<long long>> journalLines;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select SF1Id, SF2Id from SF2 order by SF1Id, SF2Id"), {}, kBatchStep);
        while (q.next())
            journalLines[q.value(0).toLongLong()] << q.value(1).toLongLong();
    }

    for (const Source& s : kSources) {
        show(s.label);
        if (s.outward) {
            // The rates of an outward line come from the inward movements written so far.
            batches.flush();
            out.flush();
        }
        SqlText::Where w;
        w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId).add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
        w.addIn(QStringLiteral("SP.DocId"), s.docIds);
        const QList<QVariantList> lines = rows(yr.exec(
            QStringLiteral("Select SP.SPId, SP.DocId, SP.GdnId, SP.LocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CostId, "
                           "SP.UserId, SPDet.SPDetId, SPDet.PrdId, SPDet.RgEntNo, SPDet.RgPgNo, SPDet.Qty, "
                           "SPDet.Qty1, SPDet.UnitId, SPDet.Rate, SPDet.BasQty, SPDet.BasRate, SPDet.MRPRate, "
                           "SPDet.Disc2Rate, SPDet.Disc2Val, SPDet.RetlCode, SPDet.DateMfg, SPDet.BestBefore from SP "
                           "inner join SPDet on SPDet.SPId = SP.SPId") +
                w.sql() + QStringLiteral(" order by SP.SPId, SPDet.SPDetId"),
            w.params, kBatchStep));
        done = 0;
        advance(pg.advance, 0, int(lines.size()));
        long long lastDoc = 0;
        int lineNo = 0;
        for (const QVariantList& l : lines) {
            const long long spId = l[0].toLongLong();
            // Counts all lines of a document from 0, including those skipped below, because the
            // journal has a row for them too. If the first line is no batch product and the second
            // is, the second has number 1 and takes the second journal line.
            lineNo = spId == lastDoc ? lineNo + 1 : 0;
            lastDoc = spId;
            const long long prdId = num(l[10]);
            if (!batchProducts.contains(prdId)) {
                // Skipped lines are counted as well, so the progress reaches its total.
                advance(pg.advance, ++done, int(lines.size()));
                continue;
            }
            const int docId = static_cast<int>(num(l[1]));
            const QDate docDate = toDate(l[4]);
            TR::Batch b;
            b.prdId = prdId;
            b.rgEntNo = SqlText::text(l[11]);
            const QString expiry = DocRows::ExpiryText(l[12]);
            // A line without an expiry gets today's date in its place, so the text written depends
            // on the day of the run.
            b.rgPgNo = expiry.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy")) : expiry;
            if (!l[23].isNull())
                b.mfgDate = toDate(l[23]);
            if (!l[24].isNull())
                b.bestBfr = val(l[24]);
            // The purchase entry keeps the free quantity apart and writes
            // its batch again; the sales entry writes 0 and leaves the batch.
            const bool purchaseEntry = docId == 92 || docId == 94 || docId == 96;
            // For the three purchase kinds the line's number, expiry and dates replace those of
            // the batch. For the other kinds an existing batch is just looked up, and a new one is
            // made if the key is unknown.
            const long long prdEntId = batches.find(b, purchaseEntry);
            const long long sf1Id = headerOf.value(spId);
            const QList<long long> sf2 = journalLines.value(sf1Id);
            const int unitId = static_cast<int>(num(l[15]));
            const long long gdnId = num(l[2]);
            double rate1 = val(l[20]);
            double rate2 = val(l[21]);
            if (s.outward) {
                // Replaces the two rates read from the line with those of the batch as of the
                // document's date. A rate missing from the answer becomes 0.
                const QList<double> r =
                    mdlPhrmTmp::ReadBatchRates(st, yr, st.gintNewId, st.gintOldId, prdEntId, docDate, unitId,
                                               static_cast<int>(gdnId), static_cast<int>(num(l[3])), {3, 4});
                rate1 = r.value(0);
                rate2 = r.value(1);
            }
            const double free = purchaseEntry ? val(l[14]) : 0.0;
            // The moved quantity is billed plus free in either case. A purchase of 10 with 2 free
            // moves 12 and records 2 as free; a sale of the same quantities moves 12 and records
            // 0.
            TR::BatchMove m =
                TR::BatchMoveOf(st, {spId, sf1Id, docId, docDate, SqlText::text(l[5]), num(l[6]), gdnId, num(l[7])},
                                nextMove++, prdEntId, l[9].toLongLong(), lineNo < sf2.size() ? sf2[lineNo] : 0,
                                {val(l[13]) + val(l[14]), val(l[16]), unitId, val(l[17]), val(l[18]), free,
                                 LibFun01::RoundAmount(rate1, 2), LibFun01::RoundAmount(rate2, 2), val(l[19]),
                                 SqlText::notNull(SqlText::text(l[22]))});
            m.locId = static_cast<int>(num(l[3]));
            m.userId = static_cast<int>(num(l[8]));
            out.add(TR::RowOf(m));
            ++written;
            advance(pg.advance, ++done, int(lines.size()));
        }
    }
    // Batches go first, so that the movements written next refer to rows that exist. The kept
    // balances are rebuilt after both, still inside the transaction.
    batches.flush();
    out.flush();
    Schema::resumeTriggers(yr, QStringLiteral("year"), movements);
    tr.commit();
    return written;
}

}  // namespace Reprocess
