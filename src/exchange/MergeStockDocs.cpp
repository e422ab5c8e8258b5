// The copiers of the documents that carry no voucher: delivery challans and
// goods received notes, quotations, excess and shortage of stock, and the
// opening stock. Each reads its source tables once for the family, finds the
// masters by name through the run, and writes the rows the entry windows
// write, through the trade records, inside one transaction.
#include "exchange/MergeRun.h"

#include "trade/DocRows.h"
#include "core/RowBatch.h"
#include "trade/TradeDoc.h"
#include "trade/TradeRecords.h"

#include <QSet>
#include <QSqlQuery>

namespace CompanyMerge {

// Named, so that the neighbouring copiers' helpers in one unity batch do not clash.
namespace StockDocs {

namespace TR = TradeRecords;

// The three step names label database calls and key or row writers, so the step a function takes
// tells which copier is at work. Quotations and stock adjustments share kStockStep; challans and
// transfers use kChallanStep.
const QString kChallanStep = QStringLiteral("Merging DC");
const QString kStockStep = QStringLiteral("Validating 4th Part");
const QString kOpStkStep = QStringLiteral("Op Stk");
constexpr int KindQuotation = 77;
constexpr int KindOpeningStock = 99;
constexpr int KindShortage = 100;
constexpr int KindTransferIssue = 191, KindTransferReceipt = 192;
constexpr int KindOlderOpeningStock = 85;

// A number of the source row; Null stays Null.
QVariant number(const QSqlRecord& s, const QString& column)
{
    const QVariant v = field(s, column);
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

// Groups detail rows under the source id of their document, so that each table is read once
// instead of once per document. Rows of one owner keep the order of the query, and the copiers
// number lines from that order; the queries therefore sort by SrNo within the owner.
QHash<long long, Rows> byOwner(const Rows& rows, const QString& column)
{
    QHash<long long, Rows> by;
    for (const QSqlRecord& x : rows)
        by[idOf(field(x, column))] << x;
    return by;
}

// The source company's documents of the kinds dated within the open year.
SqlText::Where sourceDocs(const Run& r, const QList<int>& docIds)
{
    // The parameters are bound in the order the conditions are added. Callers also place this same
    // clause inside a subselect to fetch the detail rows, which is why w.params serves both the
    // header query and the detail queries.
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), r.src.company.newId).add(QStringLiteral("OldId = ?"), r.src.company.oldId);
    w.addIn(QStringLiteral("DocId"), docIds);
    // The upper bound is the day after the year's last, exclusive. With a year ending 31 March the
    // test is below 1 April, so a document stamped 31 March 18:30 is still taken, where a test of
    // at most 31 March would drop it.
    w.add(QStringLiteral("DocDate >= ?"), r.st.gdtFrDate).add(QStringLiteral("DocDate < ?"), r.st.gdtToDate.addDays(1));
    return w;
}

// Collects the keys of the documents the open year already holds, each made of kind, prefix and
// number. The copiers test a source document against this set before writing, which makes a
// repeated run skip what an earlier one brought. The prefix column is a parameter because SP calls
// it DocPref and SF1 calls it DocPrefix.
QSet<QString> presentDocs(Run& r, const QString& table, const QString& prefixColumn, const QList<int>& docIds,
                          const QString& step)
{
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), r.st.gintNewId).add(QStringLiteral("OldId = ?"), r.st.gintOldId);
    w.addIn(QStringLiteral("DocId"), docIds);
    // Table and column names cannot be bound as parameters, so they are put into the text of the
    // statement; they must come from the code and not from data.
    QSqlQuery q = r.year().exec(QStringLiteral("Select DocId, %1, DocNo from %2").arg(prefixColumn, table) + w.sql(),
                                w.params, step);
    QSet<QString> present;
    while (q.next())
        present.insert(docKey(idOf(q.value(0)), SqlText::text(q.value(1)), idOf(q.value(2))));
    return present;
}

// Each account's group in the open company.
QHash<long long, long long> accountGroups(Run& r, const QString& step)
{
    // Groups are looked up by the open company's account id, so an account has to be translated
    // before its group is asked for. An id not in this hash yields 0 from value().
    QSqlQuery q =
        r.mst().exec(QStringLiteral("Select ActId, ActGrpId from ActMst where NewId = ?"), {r.st.gintNewId}, step);
    QHash<long long, long long> groups;
    while (q.next())
        groups.insert(idOf(q.value(0)), idOf(q.value(1)));
    return groups;
}

// The open company's products kept by batch number.
QSet<long long> batchProducts(Run& r, const QString& step)
{
    QSqlQuery q =
        r.mst().exec(QStringLiteral("Select PrdId, PrdNoCtrl from PrdMst where NewId = ?"), {r.st.gintNewId}, step);
    QSet<long long> ids;
    // The flag is compared as trimmed text, so a value padded with blanks still counts; a product
    // with any other value, Null included, is treated as not kept by batch.
    while (q.next())
        if (SqlText::text(q.value(1)).trimmed() == QLatin1String("1"))
            ids.insert(idOf(q.value(0)));
    return ids;
}

// A batch by its product, number and expiry, trimmed and without regard to
// case; an expiry that reads as a date compares as that date, however written.
QString batchKey(long long prdId, const QString& batchNo, const QVariant& expiry)
{
    // The unit separator between the parts keeps a batch number and an expiry from running
    // together into the key of another pair. Lookups and inserts must both go through this
    // function, or the same batch would be added twice.
    return DocRows::BatchKey(prdId, batchNo) + QLatin1Char('\x1f') + DocRows::ExpiryText(expiry).toUpper();
}

// Maps each batch of the open company to its PrdEntId. Rows come in ascending id and the first
// holder of a key stays: if batches 12 and 40 share product, number and expiry, movements go to
// 12. The filter is on NewId alone, so batches are not narrowed by OldId as documents are.
QHash<QString, long long> companyBatches(Run& r, const QString& step)
{
    QSqlQuery q = r.year().exec(
        QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt where NewId = ? order by PrdEntId"),
        {r.st.gintNewId}, step);
    QHash<QString, long long> batches;
    while (q.next()) {
        const QString k = batchKey(idOf(q.value(1)), SqlText::text(q.value(2)), q.value(3));
        if (!batches.contains(k))
            batches.insert(k, idOf(q.value(0)));
    }
    return batches;
}

// The open company's batch of a copied movement, found by product, number
// and expiry, or added once.
class BatchFinder {
public:
    // The known batches are read once, here, and afterwards grow through find() alone. The object
    // keeps references to the run and the keys, so both must outlive it, and the callers read the
    // PrdEnt key with readAll before the first find() takes one.
    BatchFinder(Run& r, SaveKeys& keys, const QString& step)
        : r(r), keys(keys), known(companyBatches(r, step)), added(r.year(), QStringLiteral("PrdEnt"), step)
    {
    }
    // Returns the PrdEntId for a movement, adding the batch when the company has none with that
    // key. The prdId must already be the open company's. The three extra texts are used just for a
    // new batch; one that is found keeps its own.
    long long find(long long prdId, const QString& batchNo, const QVariant& expiry, const QString& ext3 = QString(),
                   const QString& ext4 = QString(), const QString& ext5 = QString())
    {
        const QString k = batchKey(prdId, batchNo, expiry);
        // A missing key gives 0 from value(), so 0 stands for not found.
        long long prdEntId = known.value(k);
        if (prdEntId != 0)
            return prdEntId;
        TR::Batch e;
        e.prdEntId = prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        e.newId = r.st.gintNewId;
        e.prdId = prdId;
        e.rgEntNo = batchNo;
        // The expiry is stored as the source wrote it, even when it is no date. TradeDocs::move
        // differs here: it rewrites the expiry as a date.
        e.rgPgNo = SqlText::text(expiry);
        e.prdExt3 = ext3;
        e.prdExt4 = ext4;
        e.prdExt5 = ext5;
        added.add(TR::RowOf(e));
        // Remembering the new id at once lets the next movement of the same batch find it,
        // although its row may still be waiting in the row batch.
        known.insert(k, prdEntId);
        return prdEntId;
    }
    // New batch rows are handed over here; the callers do this after their loop, ahead of the
    // movements that name these batches and before the commit.
    void flush() { added.flush(); }

private:
    Run& r;
    SaveKeys& keys;
    QHash<QString, long long> known;
    RowBatch added;
};

// Text columns copied as text: an empty source value becomes the empty text.
void asText(std::initializer_list<TR::Col<QString>*> cols)
{
    // Each column ends up holding a value, which code further on relies on: move() dereferences
    // the batch number and expiry of a line without testing them.
    for (TR::Col<QString>* c : cols)
        *c = SqlText::notNull(c->value_or(QString()));
}

// Challans and goods received notes (with their stock journal, batch rows and
// stock link), or quotations (with their terms).
class TradeDocs {
public:
    enum class Family { Challans, Quotations };

    // Members are initialised in the order they are declared, not the order written here. The keys
    // and the row batches are built from yr and step, so those two must stay declared ahead of
    // them.
    TradeDocs(Run& r, Family family)
        : r(r), family(family), step(family == Family::Challans ? kChallanStep : kStockStep), yr(r.year()),
          keys(yr, step), m_headers(yr, QStringLiteral("SP"), step), m_lines(yr, QStringLiteral("SPDet"), step),
          m_stockHeaders(yr, QStringLiteral("SF1"), step), m_stockLines(yr, QStringLiteral("SF2"), step),
          m_batches(yr, QStringLiteral("PrdEnt"), step), m_moves(yr, QStringLiteral("PrdEntDet"), step),
          m_links(yr, QStringLiteral("MdlsDefM"), step), m_terms(yr, QStringLiteral("SPTerm"), step)
    {
    }

    // Copies the documents of the given kinds and returns how many were written, leaving out those
    // already present. Everything needed is read first: source headers, lines and terms, then the
    // open year's documents, groups and batches, then the next keys. copyDoc then works from
    // memory and queues rows, which are flushed before the single commit.
    int copy(const QList<int>& docIds)
    {
        Transaction t(yr);
        const SqlText::Where w = sourceDocs(r, docIds);
        // The detail rows are selected through their headers, so they obey the same company, kind
        // and date limits and need no conditions of their own.
        const QString docs = QStringLiteral(" where SPId in (Select SPId from SP") + w.sql() + QLatin1Char(')');
        const Rows headers =
            readRows(*r.srcYear, QStringLiteral("SP"), QStringLiteral("SP"),
                     QStringLiteral("from SP") + w.sql() + QStringLiteral(" order by SPId"), w.params, step);
        lines = byOwner(readRows(*r.srcYear, QStringLiteral("SPDet"), QStringLiteral("SPDet"),
                                 QStringLiteral("from SPDet") + docs + QStringLiteral(" order by SPId, SrNo, SPDetId"),
                                 w.params, step),
                        QStringLiteral("SPId"));
        // For challans the terms stay empty, and the terms loop in copyDoc then writes nothing.
        if (family == Family::Quotations)
            terms = byOwner(readRows(*r.srcYear, QStringLiteral("SPTerm"), QStringLiteral("SPTerm"),
                                     QStringLiteral("from SPTerm") + docs + QStringLiteral(" order by SPId, SPTermId"),
                                     w.params, step),
                            QStringLiteral("SPId"));
        present = presentDocs(r, QStringLiteral("SP"), QStringLiteral("DocPref"), docIds, step);
        groups = accountGroups(r, step);
        // Batches are followed in a merge of challans alone; an import leaves both sets empty and
        // makes no batch movements.
        if (family == Family::Challans && r.merge()) {
            batchControlled = batchProducts(r, step);
            batches = companyBatches(r, step);
        }
        // The next keys are read inside the transaction and then counted up in memory, so ids can
        // be put into child rows before their parent row reaches the database.
        keys.readAll({{"SP", "SPId"},
                      {"SPDet", "SPDetId"},
                      {"SF1", "SF1Id"},
                      {"SF2", "SF2Id"},
                      {"PrdEnt", "PrdEntId"},
                      {"PrdEntDet", "PrdEntDetId"},
                      {"MdlsDefM", "MdlDefMId"},
                      {"SPTerm", "SPTermId"}});

        int copied = 0, done = 0;
        const int total = int(headers.size());
        r.row(0, total);
        for (const QSqlRecord& s : headers) {
            if (copyDoc(s))
                ++copied;
            // Skipped documents count as done too, so the progress reaches the total even when
            // nothing is copied.
            r.row(++done, total);
        }
        // Rows still queued must be written before the commit, or they would fall outside the
        // transaction.
        for (RowBatch* b :
             {&m_headers, &m_lines, &m_stockHeaders, &m_stockLines, &m_batches, &m_moves, &m_links, &m_terms})
            b->flush();
        t.commit();
        return copied;
    }

private:
    // Writes one document with its lines and, as the family and the run ask, its stock journal,
    // batch movements, terms and stock link. It returns false without taking a key when the
    // document is already there.
    bool copyDoc(const QSqlRecord& s)
    {
        const long long docId = idOf(field(s, QStringLiteral("DocId")));
        const QString docPref = textOf(s, QStringLiteral("DocPref"));
        const long long docNo = idOf(field(s, QStringLiteral("DocNo")));
        const QString k = docKey(docId, docPref, docNo);
        if (present.contains(k))
            return false;
        // Adding the key at once also covers the source itself: if two headers share kind, prefix
        // and number, the one with the lower SPId is copied and the other is skipped.
        present.insert(k);

        TR::Header h = header(s);
        h.docPref = docPref;
        m_headers.add(TR::RowOf(h));

        // A document that moves no stock gets no stock journal here either.
        const bool movesStock = family == Family::Challans && TR::Value(h.upStk).trimmed() != QLatin1String("2");
        long long sf1Id = 0;
        if (movesStock) {
            // The journal is built from the translated header, so its party, godown and cost
            // centre are already the open company's. In an import the cost centre is 1 here,
            // although header() gives the challan itself 0.
            TR::StockHeader sh = TR::StockHeaderOf(r.st, int(docId), TR::Value(h.docDate), TR::Value(h.act1Id),
                                                   TR::Value(h.gdnId), r.merge() ? TR::Value(h.costId) : 1);
            sf1Id = keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id"));
            sh.sf1Id = sf1Id;
            sh.docPrefix = docPref;
            sh.docNo = docNo;
            sh.sManId = h.sManId;
            sh.linkId = h.linkId;
            m_stockHeaders.add(TR::RowOf(sh));
        }

        const long long srcId = idOf(field(s, QStringLiteral("SPId")));
        int srNo = 0;
        // Lines are looked up by the source's SPId, while the rows written carry the new one from
        // h. They are numbered afresh from 1, so source numbers 1, 2, 5 become 1, 2, 3.
        for (const QSqlRecord& x : lines.value(srcId)) {
            const TR::Line l = line(x, *h.spId, ++srNo);
            m_lines.add(TR::RowOf(l));
            long long sf2Id = 0;
            if (movesStock) {
                sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
                // The journal line starts as a copy of the document line and differs in quantity:
                // 10 billed with 2 free gives a journal quantity of 12 in a merge. move() adds the
                // same two figures for the batch movement, so a change to one sum must be made to
                // the other. An import keeps the billed quantity and leaves the free one Null.
                TR::StockLine sl = TR::StockLineOf(l, sf2Id, sf1Id);
                // The journal moves the free quantity with the billed, as the entry windows write it.
                if (r.merge())
                    sl.qty = TR::Value(l.qty) + TR::Value(l.qty1);
                else
                    sl.qty1.reset();
                m_stockLines.add(TR::RowOf(sl));
            }
            if (family == Family::Challans && r.merge() && batchControlled.contains(TR::Value(l.prdId)))
                move(h, l, sf1Id, sf2Id);
        }

        for (const QSqlRecord& x : terms.value(srcId)) {
            DocRows::Row t;
            t.set("SPTermId", keys.take(QStringLiteral("SPTerm"), QStringLiteral("SPTermId")));
            t.set("SPId", *h.spId);
            // The term's id belongs to the source's master, so it is exchanged for the open
            // company's term of the same name.
            t.set("TermId", r.namesOf(QStringLiteral("TermMst")).translate(field(x, QStringLiteral("TermId"))));
            t.set("TermVal", field(x, QStringLiteral("TermVal")));
            m_terms.add(t);
        }

        // The link ties the document to its stock journal by both new ids, so it is written just
        // when a journal was made.
        if (movesStock)
            m_links.add(TradeDoc::LinkRowOf(
                r.st, keys.take(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")),
                {*h.spId, TR::Value(h.docDate), TR::Value(h.docDate), 2, sf1Id, r.merge() ? 20 : 2}));
        return true;
    }

    // Starts from a full copy of the source row and then replaces what belongs to the source: the
    // ids, the company and user fields and the references to masters. A column not touched here
    // goes across as it stands, so a new column that holds an id has to be translated here as
    // well.
    TR::Header header(const QSqlRecord& s)
    {
        TR::Header h = TR::RecordFrom<TR::Header>(s);
        // The source row's replication stamps are not the new row's.
        h.mOut.reset();
        h.edt.reset();
        h.mdt.reset();
        h.spId = keys.take(QStringLiteral("SP"), QStringLiteral("SPId"));
        h.newId = r.st.gintNewId;
        h.oldId = r.st.gintOldId;
        h.locId = r.st.gintLocId;
        h.sttsId = r.st.gstrSttsId;
        h.userId = r.st.gintUserId;
        h.spExt = QString();
        asText({&h.dcNo, &h.poNo, &h.dispThrough, &h.dispDocNo, &h.destination, &h.termsDelevary, &h.billNo, &h.issTime,
                &h.remvTime, &h.docRmk, &h.vehNo, &h.lrNo, &h.freightType, &h.tptName});
        Names& accounts = r.namesOf(QStringLiteral("ActMst"));
        h.act1Id = accounts.translate(field(s, QStringLiteral("Act1Id")));
        // The group comes from the open company's account, not from the source row, since group
        // ids differ between the two. The account must be set on the line before; an account
        // without an entry gets group 0.
        h.grp1Id = groups.value(*h.act1Id);
        h.act2Id = accounts.translate(field(s, QStringLiteral("Act2Id")));
        h.grp2Id = groups.value(*h.act2Id);
        h.cntId = accounts.translate(field(s, QStringLiteral("CNTId")));
        if (r.merge()) {
            h.sManId = accounts.translate(field(s, QStringLiteral("SManId")));
            h.gdnId = r.namesOf(QStringLiteral("GdnMst")).translate(field(s, QStringLiteral("GdnId")));
            h.costId = r.namesOf(QStringLiteral("CostMst")).translate(field(s, QStringLiteral("CostId")));
        } else {
            // An import does not translate salesman, godown or cost centre but gives fixed values:
            // no salesman and godown 1.
            h.sManId = 0;
            h.gdnId = 1;
            h.costId = family == Family::Challans ? 0 : 1;
        }
        return h;
    }

    // Builds the new line from the source row. The product, unit and godown ids are exchanged
    // through the run's names, and the caller supplies the new document id and the running number.
    TR::Line line(const QSqlRecord& x, long long spId, int srNo)
    {
        TR::Line l = TR::RecordFrom<TR::Line>(x);
        // The links name the source's documents.
        l.lnkDocNo.reset();
        // Carried over, these ids would point at unrelated documents of the open year, so the new
        // line starts without a link.
        l.lnkTrnId.reset();
        l.spDetId = keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        l.spId = spId;
        l.srNo = srNo;
        l.prdId = r.namesOf(QStringLiteral("PrdMst")).translate(field(x, QStringLiteral("PrdId")));
        l.unitId = r.namesOf(QStringLiteral("UnitMst")).translate(field(x, QStringLiteral("UnitId")));
        asText({&l.rgEntNo, &l.rgPgNo, &l.prdExt3, &l.prdExt4, &l.prdExt5});
        l.spDetExt = QString();
        if (r.merge()) {
            l.pGdnId = r.namesOf(QStringLiteral("GdnMst")).translate(field(x, QStringLiteral("PGdnId")));
        } else {
            l.pGdnId = 1;
            // An import takes the base quantity and rate from the billed ones, replacing whatever
            // the source row held in those columns.
            l.basQty = l.qty;
            l.basRate = l.rate;
        }
        return l;
    }

    // The line's batch, found by number and expiry or added, and its movement.
    void move(const TR::Header& h, const TR::Line& l, long long sf1Id, long long sf2Id)
    {
        // The product, batch number and expiry can be dereferenced because line() has given each
        // of them a value, if only an empty text.
        const long long prdId = *l.prdId;
        const QString k = batchKey(prdId, *l.rgEntNo, *l.rgPgNo);
        long long prdEntId = batches.value(k);
        if (prdEntId == 0) {
            // An expiry that is no date gives the batch the day of the copy.
            const QDate expiry = DocRows::CellDate(*l.rgPgNo);
            TR::Batch e;
            e.prdEntId = prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
            e.newId = r.st.gintNewId;
            e.prdId = prdId;
            e.rgEntNo = l.rgEntNo;
            // The stored expiry is put into one written form. A text such as N/A cannot be read as
            // a date, so the new batch gets the current day instead.
            e.rgPgNo = (expiry.isValid() ? expiry : QDate::currentDate()).toString(QStringLiteral("dd/MMM/yyyy"));
            e.prdExt3 = l.prdExt3;
            e.prdExt4 = l.prdExt4;
            e.prdExt5 = l.prdExt5;
            m_batches.add(TR::RowOf(e));
            // The batch is remembered under the expiry as the line wrote it, so that a later line
            // with N/A finds it instead of adding another.
            batches.insert(k, prdEntId);
            // It is remembered under the stored expiry too, for a line that gives that date
            // outright. If the company already has a batch under this second key, that batch keeps
            // it.
            const QString stored = batchKey(prdId, *l.rgEntNo, *e.rgPgNo);
            if (!batches.contains(stored))
                batches.insert(stored, prdEntId);
        }
        // Rate1 and Rate2 take the second discount columns, where a goods received note keeps the
        // stockist and retail rates.
        const TR::MoveValues v{TR::Value(l.qty) + TR::Value(l.qty1),
                               l.rate,
                               l.unitId,
                               l.basQty,
                               l.basRate,
                               l.qty1,
                               l.disc2Rate,
                               l.disc2Val,
                               l.mrpRate,
                               QString()};
        // The movement names the document, its line, the journal and the journal line by their new
        // ids, so each of those keys must be taken before this point.
        TR::BatchMove b = TR::BatchMoveOf(
            r.st,
            {*h.spId, sf1Id, TR::Value(h.docId), TR::Value(h.docDate), TR::Value(h.docPref), TR::Value(h.docNo),
             TR::Value(h.gdnId), TR::Value(h.costId)},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, *l.spDetId, sf2Id, v);
        // The move values have no place for the second and third quantities, so they are set on
        // the finished record.
        b.qty2 = l.qty2;
        b.qty3 = l.qty3;
        m_moves.add(TR::RowOf(b));
    }

    Run& r;
    Family family;
    QString step;
    Connection& yr;
    SaveKeys keys;
    // Both are keyed by the source's SPId and must not be looked up with a new id.
    QHash<long long, Rows> lines, terms;
    QSet<QString> present;
    QHash<long long, long long> groups;
    QSet<long long> batchControlled;
    QHash<QString, long long> batches;
    RowBatch m_headers, m_lines, m_stockHeaders, m_stockLines, m_batches, m_moves, m_links, m_terms;
};

// Copies excess and shortage documents, whose header is the stock journal itself: SF1 with its SF2
// lines, and in a merge the batch movements of each line. It follows the same course as
// TradeDocs::copy, reading all first, queueing rows and committing once, and returns the number of
// documents written.
int adjustments(Run& r, const QList<int>& docIds)
{
    const QString& step = kStockStep;
    Connection& yr = r.year();
    Transaction t(yr);
    const SqlText::Where w = sourceDocs(r, docIds);
    const Rows headers =
        readRows(*r.srcYear, QStringLiteral("SF1"), QStringLiteral("SF1"),
                 QStringLiteral("from SF1") + w.sql() + QStringLiteral(" order by SF1Id"), w.params, step);
    const QHash<long long, Rows> lines =
        byOwner(readRows(*r.srcYear, QStringLiteral("SF2"), QStringLiteral("SF2"),
                         QStringLiteral("from SF2 where SF1Id in (Select SF1Id from SF1") + w.sql() +
                             QStringLiteral(") order by SF1Id, SrNo, SF2Id"),
                         w.params, step),
                QStringLiteral("SF1Id"));
    QSet<QString> present = presentDocs(r, QStringLiteral("SF1"), QStringLiteral("DocPrefix"), docIds, step);
    // The batch movements of the lines (a shortage or excess has no document
    // of its own: its movements hang on its journal lines).
    struct SourceMove {
        long long prdId = 0;
        QString batchNo;
        QVariant expiry;
        QVariant prdExt3, prdExt4, prdExt5;
        long long gdnId = 0;
        TR::MoveValues v;
    };
    // Movements wait under the source's SF2Id. In an import the hash stays empty, and the loop
    // over a line's movements does nothing.
    QHash<long long, QList<SourceMove>> sourceMoves;
    if (r.merge()) {
        // The values below are read by position: 0 is the journal line, 1 to 6 describe the batch,
        // 7 is the godown and 8 to 16 are the figures. A column added in the middle of the select
        // shifts every index after it.
        QSqlQuery q = r.srcYear->exec(
            QStringLiteral("Select d.SF2Id, e.PrdId, e.RgEntNo, e.RgPgNo, e.PrdExt3, e.PrdExt4, e.PrdExt5, d.GdnId, "
                           "d.PrdQty, d.PrdRate, d.UnitId, d.BasQty, d.BasRate, d.Qty1, d.Rate1, d.Rate2, d.MRPRate "
                           "from PrdEntDet d join PrdEnt e on e.PrdEntId = d.PrdEntId where coalesce(d.SPId, 0) = 0 "
                           "and d.SF1Id in (Select SF1Id from SF1") +
                w.sql() + QStringLiteral(") order by d.PrdEntDetId"),
            w.params, step);
        while (q.next()) {
            SourceMove m;
            m.prdId = idOf(q.value(1));
            m.batchNo = SqlText::text(q.value(2));
            m.expiry = q.value(3);
            m.prdExt3 = q.value(4);
            m.prdExt4 = q.value(5);
            m.prdExt5 = q.value(6);
            m.gdnId = idOf(q.value(7));
            const auto num = [&](int i) { return LibFun01::Val(q.value(i)); };
            // The product, godown and unit kept here are still the source's ids; they are
            // translated when the movement is written.
            m.v = {num(8), num(9), idOf(q.value(10)), num(11), num(12), num(13), num(14), num(15), num(16), QString()};
            sourceMoves[idOf(q.value(0))] << m;
        }
    }
    SaveKeys keys(yr, step);
    keys.readAll({{"SF1", "SF1Id"}, {"SF2", "SF2Id"}, {"PrdEnt", "PrdEntId"}, {"PrdEntDet", "PrdEntDetId"}});
    BatchFinder batches(r, keys, step);
    RowBatch stockHeaders(yr, QStringLiteral("SF1"), step), stockLines(yr, QStringLiteral("SF2"), step),
        moves(yr, QStringLiteral("PrdEntDet"), step);
    Names& accounts = r.namesOf(QStringLiteral("ActMst"));
    Names& godowns = r.namesOf(QStringLiteral("GdnMst"));

    int copied = 0, done = 0;
    const int total = int(headers.size());
    r.row(0, total);
    for (const QSqlRecord& s : headers) {
        const long long docId = idOf(field(s, QStringLiteral("DocId")));
        const QString docPref = textOf(s, QStringLiteral("DocPrefix"));
        const long long docNo = idOf(field(s, QStringLiteral("DocNo")));
        const QString k = docKey(docId, docPref, docNo);
        if (!present.contains(k)) {
            present.insert(k);
            TR::StockHeader h = TR::StockHeaderOf(
                r.st, int(docId), toDate(field(s, QStringLiteral("DocDate"))),
                accounts.translate(field(s, QStringLiteral("PartyId"))),
                r.merge() ? godowns.translate(field(s, QStringLiteral("GdnId"))) : 1,
                r.merge() ? r.namesOf(QStringLiteral("CostMst")).translate(field(s, QStringLiteral("CostId"))) : 1);
            h.sf1Id = keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id"));
            h.docPrefix = docPref;
            h.docNo = docNo;
            h.sManId = r.merge() ? accounts.translate(field(s, QStringLiteral("SManId"))) : 0;
            // StockHeaderOf builds a fresh header, so the source's link value has to be carried
            // over separately; it goes across unchanged.
            h.linkId = TR::RecordFrom<TR::StockHeader>(s).linkId;
            stockHeaders.add(TR::RowOf(h));
            int srNo = 0;
            for (const QSqlRecord& x : lines.value(idOf(field(s, QStringLiteral("SF1Id"))))) {
                TR::StockLine l = TR::RecordFrom<TR::StockLine>(x);
                l.sf2Id = keys.take(QStringLiteral("SF2"), QStringLiteral("SF2Id"));
                l.sf1Id = h.sf1Id;
                l.srNo = ++srNo;
                // Product and unit are exchanged for the open company's by name, while the
                // remaining figures of the line stay as RecordFrom read them.
                l.prdId = r.namesOf(QStringLiteral("PrdMst")).translate(field(x, QStringLiteral("PrdId")));
                l.unitId = r.namesOf(QStringLiteral("UnitMst")).translate(field(x, QStringLiteral("UnitId")));
                l.sf2Ext = QString();
                if (r.merge()) {
                    l.pGdnId = godowns.translate(field(x, QStringLiteral("PGdnId")));
                } else {
                    l.pGdnId = 1;
                    // As for trade lines, an import sets the base figures from the quantity and
                    // rate and drops the free quantity.
                    l.basQty = l.qty;
                    l.basRate = l.rate;
                    l.qty1.reset();
                }
                stockLines.add(TR::RowOf(l));
                for (const SourceMove& m : sourceMoves.value(idOf(field(x, QStringLiteral("SF2Id"))))) {
                    // The product is translated before the search because the known batches are
                    // keyed by the open company's product ids. Two movements of the same batch
                    // share one PrdEnt row.
                    const long long prdEntId =
                        batches.find(r.namesOf(QStringLiteral("PrdMst")).translate(m.prdId), m.batchNo, m.expiry,
                                     SqlText::text(m.prdExt3), SqlText::text(m.prdExt4), SqlText::text(m.prdExt5));
                    TR::MoveValues v = m.v;
                    v.unitId = r.namesOf(QStringLiteral("UnitMst")).translate(TR::Value(m.v.unitId));
                    // The document id and document line id are 0: the movement hangs on the new
                    // journal and journal line alone. This matches the way the source movements
                    // were picked above.
                    moves.add(
                        TR::RowOf(TR::BatchMoveOf(r.st,
                                                  {0, *h.sf1Id, int(docId), TR::Value(h.docDate), docPref, docNo,
                                                   godowns.translate(m.gdnId), TR::Value(h.costId)},
                                                  keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")),
                                                  prdEntId, 0, *l.sf2Id, v)));
                }
            }
            ++copied;
        }
        r.row(++done, total);
    }
    stockHeaders.flush();
    stockLines.flush();
    batches.flush();
    moves.flush();
    t.commit();
    return copied;
}

// Brings the source's opening stock across and returns the number of source rows added or merged
// into a held row. For each row the product is translated, a key is formed and one of three ways
// is taken: an unknown product is counted, a held row is topped up in a merge, and a new key
// becomes a new row with its batch movement.
int openingStock(Run& r)
{
    const QString& step = kOpStkStep;
    const QString countLine = QStringLiteral("Opening Stock Merged : ");
    // Only a source year that begins inside the open year brings its opening stock.
    if (!r.srcFrDate.isValid() || r.srcFrDate < r.st.gdtFrDate || r.srcFrDate > r.st.gdtToDate) {
        r.count(countLine, 0);
        return 0;
    }
    Connection& yr = r.year();
    Transaction t(yr);
    const Rows rows = readRows(*r.srcYear, QStringLiteral("OpStk"), QStringLiteral("OpStk"),
                               QStringLiteral("from OpStk where NewId = ? and OldId = ? and DocId = ? and "
                                              "RefId = ? order by OpStkId"),
                               {r.src.company.newId, r.src.company.oldId,
                                r.merge() ? KindOpeningStock : KindOlderOpeningStock, QStringLiteral("1")},
                               step);
    // A product's batch and expiry in a godown the open year holds already
    // (a batch may open in two godowns, as the opening-stock save keeps it)
    // has the source's quantity added to its row and opening movement, which
    // carry the source's mark so that a second run adds nothing; the import
    // leaves out any product that has an opening row.
    const auto rowKey = [&](long long prdId, const QVariant& batchNo, const QVariant& expiry, long long gdnId) {
        if (!r.merge())
            return QString::number(prdId);
        return QString::number(prdId) + QLatin1Char('\x1f') + SqlText::text(batchNo) + QLatin1Char('\x1f') +
               SqlText::text(expiry) + QLatin1Char('\x1f') + QString::number(gdnId);
    };
    // The mark is built from the source's two company ids: 3 and 1 give M3-1. It is written into
    // the remarks and searched for there, so changing its form would make rows from earlier runs
    // look unmerged.
    const QString mark = QStringLiteral("M%1-%2").arg(r.src.company.newId).arg(r.src.company.oldId);
    struct Held {
        long long opStkId = 0, unitId = 0;
        double qty = 0, basQty = 0;
        QString rmk;
        bool marked = false;
    };
    QHash<QString, Held> present;
    {
        QSqlQuery q = yr.exec(QStringLiteral("Select PrdId, PrdExt1, PrdExt2, GdnId, OpStkId, UnitId, Qty, BasQty, "
                                             "Rmk from OpStk where NewId = ? and OldId = ?"),
                              {r.st.gintNewId, r.st.gintOldId}, step);
        while (q.next()) {
            const QString rmk = SqlText::text(q.value(8));
            present.insert(rowKey(idOf(q.value(0)), q.value(1), q.value(2), idOf(q.value(3))),
                           {idOf(q.value(4)), idOf(q.value(5)), LibFun01::Val(q.value(6)), LibFun01::Val(q.value(7)),
                            rmk, rmk.split(QLatin1Char(' ')).contains(mark)});
        }
    }
    // A new opening row needs two running numbers from the same table: its OpStkId comes from keys
    // and its SrNo from serials.
    SaveKeys keys(yr, step), serials(yr, step);
    keys.readAll({{"OpStk", "OpStkId"}, {"PrdEnt", "PrdEntId"}, {"PrdEntDet", "PrdEntDetId"}});
    serials.readAll({{"OpStk", "SrNo"}});
    RowBatch written(yr, QStringLiteral("OpStk"), step), moves(yr, QStringLiteral("PrdEntDet"), step);
    // A batch's opening is its movement of kind 99, as the opening-stock save writes it.
    const QSet<long long> batchControlled = r.merge() ? batchProducts(r, step) : QSet<long long>{};
    BatchFinder batches(r, keys, step);
    Names& products = r.namesOf(QStringLiteral("PrdMst"));

    int copied = 0, done = 0, unknown = 0;
    const int total = int(rows.size());
    r.row(0, total);
    for (const QSqlRecord& s : rows) {
        const long long prdId = products.translate(field(s, QStringLiteral("PrdId")));
        const long long gdnId =
            r.merge() ? r.namesOf(QStringLiteral("GdnMst")).translate(field(s, QStringLiteral("GdnId"))) : 1;
        const QString k =
            rowKey(prdId, field(s, QStringLiteral("PrdExt1")), field(s, QStringLiteral("PrdExt2")), gdnId);
        // A product that has no match by name cannot be stored under a valid id, so its row is
        // left out and reported in a note after the commit.
        if (prdId <= 0) {
            ++unknown;
        } else if (r.merge() && present.contains(k)) {
            Held& held = present[k];
            // A row that bears the mark had this source's quantity added in an earlier run, and
            // adding it again would double the stock.
            if (!held.marked) {
                held.marked = true;
                // The source's base quantity in the held row's unit.
                const double basQty = number(s, QStringLiteral("BasQty")).toDouble();
                // The held row's own ratio of quantity to base quantity converts the source's
                // figure. If it holds 10 with a base of 120, a source base of 60 adds 60 * 10 /
                // 120 = 5 to the quantity and 60 to the base. With a held base of 0 there is no
                // ratio, and the base quantity is added as it is.
                const double qty = held.basQty != 0.0 ? basQty * held.qty / held.basQty : basQty;
                // The text is cut from the left to 255 characters, so the mark just appended at
                // the end survives a long remark.
                held.rmk = (held.rmk + QLatin1Char(' ') + mark).trimmed().right(255);
                yr.execute(QStringLiteral("Update OpStk set Qty = coalesce(Qty, 0) + ?, BasQty = coalesce(BasQty, 0) "
                                          "+ ?, Rmk = ? where OpStkId = ?"),
                           {qty, basQty, held.rmk, held.opStkId}, step);
                // Its opening movement, where the row has one, names it.
                yr.execute(QStringLiteral("Update PrdEntDet set PrdQty = coalesce(PrdQty, 0) + ?, BasQty = "
                                          "coalesce(BasQty, 0) + ? where DocId = ? and SPId = ?"),
                           {qty, basQty, KindOpeningStock, held.opStkId}, step);
                ++copied;
            }
        } else if (!present.contains(k)) {
            present.insert(k, Held{0, 0, 0, 0, QString(), true});
            DocRows::Row row;
            const long long opStkId = keys.take(QStringLiteral("OpStk"), QStringLiteral("OpStkId"));
            row.set("OpStkId", opStkId);
            row.set("NewId", r.st.gintNewId);
            row.set("OldId", r.st.gintOldId);
            row.set("LocId", r.st.gintLocId);
            row.set("GdnId", gdnId);
            row.set("CostId",
                    r.merge() ? r.namesOf(QStringLiteral("CostMst")).translate(field(s, QStringLiteral("CostId"))) : 1);
            row.set("DocId", idOf(field(s, QStringLiteral("DocId"))));
            row.set("SrNo", serials.take(QStringLiteral("OpStk"), QStringLiteral("SrNo")));
            row.set("PrdId", prdId);
            row.set("Qty", number(s, QStringLiteral("Qty")));
            row.set("UnitId", r.namesOf(QStringLiteral("UnitMst")).translate(field(s, QStringLiteral("UnitId"))));
            row.set("Rate", number(s, QStringLiteral("Rate")));
            // In an import the base figures repeat the quantity and rate, as they do for document
            // lines.
            row.set("BasQty", number(s, r.merge() ? QStringLiteral("BasQty") : QStringLiteral("Qty")));
            row.set("BasRate", number(s, r.merge() ? QStringLiteral("BasRate") : QStringLiteral("Rate")));
            row.set("RefId", QStringLiteral("1"));
            // As with a held row, the mark goes last and the cut is made from the left, so a later
            // run can find it.
            row.set("Rmk", (textOf(s, QStringLiteral("Rmk")) + QLatin1Char(' ') + mark).trimmed().right(255));
            for (int n = 1; n <= 5; ++n)
                row.set(QStringLiteral("PrdExt%1").arg(n), textOf(s, QStringLiteral("PrdExt%1").arg(n)));
            row.set("UserId", r.st.gintUserId);
            if (r.merge()) {
                for (int n = 1; n <= 5; ++n)
                    row.set(QStringLiteral("Rate%1").arg(n), number(s, QStringLiteral("Rate%1").arg(n)));
                row.set("TaxType", field(s, QStringLiteral("TaxType")));
                // The free quantity and the GST figures travel with the row the entry window wrote.
                for (const char* c :
                     {"TaxRate", "TaxVal", "Qty1", "SGSTRate", "SGSTVal", "IGSTRate", "IGSTVal", "CESSRate", "CESSVal"})
                    if (!field(s, QString::fromLatin1(c)).isNull())
                        row.set(c, number(s, QString::fromLatin1(c)));
            }
            written.add(row);
            // The product's batch number is taken from PrdExt1 and its expiry from PrdExt2, the
            // columns that also form the row key.
            if (batchControlled.contains(prdId)) {
                const QString batchNo = textOf(s, QStringLiteral("PrdExt1"));
                const long long costId =
                    r.namesOf(QStringLiteral("CostMst")).translate(field(s, QStringLiteral("CostId")));
                // The movement carries opStkId in the place of the document id, which is how the
                // update above finds it again. It is dated the first day of the open year, has no
                // prefix or number and names no journal or line.
                TR::BatchMove m = TR::BatchMoveOf(
                    r.st, {opStkId, 0, KindOpeningStock, r.st.gdtFrDate, QString(), 0, gdnId, costId},
                    keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")),
                    batches.find(prdId, batchNo, field(s, QStringLiteral("PrdExt2"))), 0, 0,
                    {number(s, QStringLiteral("Qty")).toDouble(), number(s, QStringLiteral("Rate")).toDouble(),
                     r.namesOf(QStringLiteral("UnitMst")).translate(field(s, QStringLiteral("UnitId"))),
                     number(s, QStringLiteral("BasQty")).toDouble(), number(s, QStringLiteral("BasRate")).toDouble(),
                     0.0, number(s, QStringLiteral("Rate1")).toDouble(), number(s, QStringLiteral("Rate2")).toDouble(),
                     number(s, QStringLiteral("Rate3")).toDouble(), QString()});
                moves.add(TR::RowOf(m));
            }
            ++copied;
        }
        r.row(++done, total);
    }
    // The rows and batches go out ahead of the movements that refer to them, and all three before
    // the commit.
    written.flush();
    batches.flush();
    moves.flush();
    t.commit();
    if (unknown > 0)
        r.note(QStringLiteral("Opening Stock: %1 rows left out: their products are not in the open company.")
                   .arg(unknown));
    r.count(countLine, copied);
    return copied;
}

}  // namespace StockDocs

// An empty list of kinds returns at once, before a transaction is begun or a table is read.
int copyChallans(Run& r, const DocFamily& f)
{
    if (f.docIds.isEmpty())
        return 0;
    return StockDocs::TradeDocs(r, StockDocs::TradeDocs::Family::Challans).copy(f.docIds);
}

// Quotations have a single kind, so the family's own list is not consulted.
int copyQuotations(Run& r, const DocFamily&)
{
    const int n = StockDocs::TradeDocs(r, StockDocs::TradeDocs::Family::Quotations).copy({StockDocs::KindQuotation});
    r.count(QStringLiteral("Quotation Stock Merged : "), n);
    return n;
}

// Copies the adjustments and, in a merge that includes shortages, the godown transfers after them.
// The transfers run in a transaction of their own, begun once the adjustments have been committed.
int copyStockAdjustments(Run& r, const DocFamily& f)
{
    if (f.docIds.isEmpty())
        return 0;
    const int n = StockDocs::adjustments(r, f.docIds);
    // Godown transfers have no family of their own: they come with the
    // shortages, as documents with their journals and batch movements.
    if (r.merge() && f.docIds.contains(StockDocs::KindShortage)) {
        // Transfers go through the challan family because they are SP documents with lines, which
        // adjustments() does not read. Their number gets its own count line and is not part of the
        // value returned.
        const int moved = StockDocs::TradeDocs(r, StockDocs::TradeDocs::Family::Challans)
                              .copy({StockDocs::KindTransferIssue, StockDocs::KindTransferReceipt});
        r.count(QStringLiteral("Godown Transfer Merged : "), moved);
    }
    return n;
}

// The family's list is not used, since the kind to read depends on whether the run is a merge or
// an import.
int copyOpeningStock(Run& r, const DocFamily&) { return StockDocs::openingStock(r); }

}  // namespace CompanyMerge
