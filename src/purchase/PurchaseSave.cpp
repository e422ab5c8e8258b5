/*
 * Checks a purchase document against the masters and its batches, then writes it with its lines,
 * stock, batches and voucher in one transaction on the year connection. SavePurDoc runs check and
 * Writer under SavePolicy and, after success, updates rates and suppliers on the masters; Write
 * runs the Writer alone. The Writer puts the header first, clears an edited document's old
 * movements, queues rows line by line, flushes them, and then posts the voucher and links, because
 * later steps use ids that earlier ones set. The document's variant decides, through kindOf, how
 * godowns and batches are treated.
 */
#include "purchase/PurchaseSave.h"

#include "accounts/BillWise.h"
#include "core/KeptRead.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "purchase/PurchasePost.h"
#include "stock/LXUtil01.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "core/RowBatch.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace PurchaseSave {
namespace {

namespace PD = PurchaseDoc;
using DocRows::BatchKey;
using DocRows::CellDate;
using DocRows::ExpiryText;
namespace TR = TradeRecords;

const QString kStep = QStringLiteral("Saving");
constexpr long long kCashGroup = 2;
constexpr long long kCashAccount = 1;

double num(const QVariant& v) { return LibFun01::Val(v); }
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }
bool isOrder(int docId) { return docId == PD::KindOrder; }
// Goods received notes and orders fall outside this test: a note moves stock but posts nothing to
// the accounts, and an order does neither.
bool hasVoucher(int docId) { return docId == PD::KindPurchase || docId == PD::KindSalesReturn; }
QDate today() { return QDate::currentDate(); }

bool isBatchLine(const PD::PurLine& l) { return l.keepsBatches(); }
const PD::Kind& kindOf(const Header& h) { return PD::KindOf(h.variant); }
// Whether the line moves a batch: batch-controlled products, or every line
// where each names its batch.
bool movesBatch(const Header& h, const PD::PurLine& l) { return kindOf(h).everyLineBatch || isBatchLine(l); }
// The godown a line's stock enters.
long long lineGodown(const Header& h, const PD::PurLine& l)
{
    return kindOf(h).lineGodown ? l.gdnId.value_or(0) : h.gdnId;
}
// A batch by its number and its expiry (yyyyMMdd, or the text as stored when it is no date).
QString expiryKey(const QVariant& v)
{
    // A date of 31 March 2026 gives "20260331" whether it arrives as a QDate or as text that
    // ExpiryDate can read. Without a valid date the trimmed upper-case text is compared instead,
    // so " n/a " and "N/A" are the same expiry.
    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : LibPrdEnt::ExpiryDate(v.toString());
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : v.toString().trimmed().toUpper();
}
// A batch's number key (BatchKey) with its expiry.
QString withExpiry(const QString& numberKey, const QVariant& expiry)
{
    return numberKey + QLatin1Char('|') + expiryKey(expiry);
}
// Must build the same key as batchesByExpiry does from the stored rows; if the two differ, a batch
// on file is not found and a second one is added.
QString batchExpiryKey(long long prdId, const QString& batchNo, const QVariant& expiry)
{
    return withExpiry(BatchKey(prdId, batchNo), expiry);
}
// The products' batches by number and expiry (the first of each), read at
// once. Only the numbers the lines name are kept: a product's other batches,
// many in a long year, are passed over before their expiry is read.
QHash<QString, long long> batchesByExpiry(Connection& yr, long long newId, const QVariantList& prdIds,
                                          const QSet<QString>& named)
{
    QHash<QString, long long> out;
    if (prdIds.isEmpty())
        return out;
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), newId);
    KeptRead::EachRowByIds(yr, QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt"), w,
                           QStringLiteral("PrdId"), prdIds, QStringLiteral(" order by PrdEntId"), kStep,
                           [&](const QSqlQuery& b) {
                               const QString number = BatchKey(b.value(1).toLongLong(), SqlText::text(b.value(2)));
                               if (!named.contains(number))
                                   return;
                               const QString k = withExpiry(number, b.value(3));
                               // The first row read for a key wins, and the order by PrdEntId
                               // makes that the lowest id when number and expiry occur twice.
                               if (!out.contains(k))
                                   out.insert(k, b.value(0).toLongLong());
                           });
    return out;
}

// Billed plus free quantity of a line in the product's base unit.
double baseQty(AppState& st, const PD::PurLine& l, int baseUnit)
{
    // Free goods enter stock like billed ones: 10 billed and 2 free count as 12. The conversion is
    // skipped when the line is already in the base unit.
    const double qty = l.qty.value_or(0) + l.freeQty.value_or(0);
    const int unitId = static_cast<int>(l.unitId.value_or(0));
    if (unitId == baseUnit)
        return qty;
    return LibStk01::GetCnvQty(st, st.gintNewId, l.prdId(), unitId, baseUnit, qty);
}

// Gives each product once, in line order, however many lines carry it. With batchesOnly set,
// products without batch control are left out unless everyLine is set too.
QVariantList productIds(const QList<PD::PurLine>& lines, bool batchesOnly, bool everyLine = false)
{
    QVariantList ids;
    for (const PD::PurLine& l : lines)
        if ((!batchesOnly || everyLine || isBatchLine(l)) && !ids.contains(l.prdId()))
            ids << l.prdId();
    return ids;
}

QHash<long long, int> baseUnits(AppState& st, const QList<PD::PurLine>& lines)
{
    return DocRows::BaseUnits(*st.gcnMst, productIds(lines, false), kStep);
}

// Batch ids of the lines' batches: by number and expiry where the kind
// finds them so, else the first of a number, whatever its expiry.
QHash<QString, long long> batchIds(AppState& st, Connection& yr, const Header& h, const QList<PD::PurLine>& lines)
{
    const QVariantList ids = productIds(lines, true, kindOf(h).everyLineBatch);
    if (kindOf(h).batchByExpiry) {
        QSet<QString> named;
        for (const PD::PurLine& l : lines)
            named.insert(BatchKey(l.prdId(), l.batch));
        return batchesByExpiry(yr, st.gintNewId, ids, named);
    }
    return DocRows::FirstBatches(yr, st.gintNewId, ids, kStep);
}
// Has to follow the same batchByExpiry choice as batchIds, or lookups in its result miss.
QString lineBatchKey(const Header& h, const PD::PurLine& l)
{
    if (kindOf(h).batchByExpiry)
        return batchExpiryKey(l.prdId(), l.batch, TradeLines::ToCell(l.expiry));
    return BatchKey(l.prdId(), l.batch);
}

// A saved line as stored: what its rewrite keeps.
struct StoredLine {
    QString prdExt4;
    QString prdExt5;
};

// One Writer serves one save: it gathers rows, ids and the serial in its members while run() goes
// through the lines. The connection, the key source and the row queues not declared here come from
// DocWriter, which is inherited privately, so run() is the only way in.
class Writer : DocWriter<Input, Result> {
public:
    Writer(AppState& st, const Input& in, Result& r) : DocWriter(st, in, r, kStep) {}

    void run()
    {
        // Numbers and ids are read under the year's write lock, as the sales save's.
        WriteTransaction tr(yr, kStep);
        const bool batches =
            !isOrder(h.docId) &&
            std::any_of(in.lines.begin(), in.lines.end(), [this](const PD::PurLine& l) { return movesBatch(h, l); });
        // The flags say which kinds of row this save will need. A goods received note, for
        // example, has lines, stock and links but no voucher or bill item, and one saved without
        // stock updating still counts its batches.
        takeNumber(h.docId, static_cast<long long>(num(h.docNo)),
                   {.lines = !in.lines.isEmpty(),
                    .stock = !isOrder(h.docId) && !h.dontUpdateStock,
                    .batches = batches,
                    .newBatches = batches,
                    .voucher = hasVoucher(h.docId),
                    .item = hasVoucher(h.docId),
                    .links = !isOrder(h.docId) || hasVoucher(h.docId)});
        // Comes before the header is written, because header() stores links.file1Id in the
        // document's row. Post is later told through m_freshVoucher whether that key is new.
        if (hasVoucher(h.docId))
            takeVoucherKey();
        // When the header is not written, run() ends here, before any line is touched and without
        // reaching commitSaved. The code settings are read in the same step because the result
        // carries their widths.
        if (!headerWritten(tr, Probe::Numbered, Probe::HeaderWritten, [&] {
                m_codes = RetailCodes::ReadSettings(st, in.options.codeWidths);
                r.codeWidths = m_codes.widths;
                return header();
            }))
            return;
        if (!isOrder(h.docId))
            stockHeader();
        // The SPId condition keeps an id that belongs to another document from being deleted. This
        // runs before lookUp() reads the stored lines, so a deleted id can no longer count as
        // stored.
        for (long long id : h.delDetIds)
            if (id > 0)
                yr.execute(QStringLiteral("Delete from SPDet where SPDetId = ? and SPId = ?"), {id, r.spId}, kStep);
        if (!h.newDoc)
            cleanUp();
        lookUp();
        for (const PD::PurLine& line : in.lines)
            writeLine(line);
        // Lines are done by now, so the set of notes is complete and the queued updates can go
        // out. Leaving out one of these flushes would lose the rows still waiting in that queue.
        linkGrns();
        m_storedLines.flush();
        writeBatches();
        flushRows();
        probe(Probe::LinesWritten);
        // The voucher's and the stock journal's links go together.
        QList<std::pair<long long*, TradeDoc::LinkRow>> links;
        if (hasVoucher(h.docId)) {
            // Post returns the voucher's id, which both the open bill item and the link need, so
            // it has to run before them.
            r.links.file1Id = PurchasePost::Post(st, in, r.spId, docNo(), r.links.file1Id, &keys, m_freshVoucher);
            openItem();
            links.append({&r.links.vchLinkId, link(1, r.links.file1Id)});
        }
        // A purchase ends with two links, voucher and stock journal, a goods received note with
        // the stock journal's only, and an order with none.
        if (!isOrder(h.docId))
            links.append({&r.links.stkLinkId, link(2, r.links.sf1Id)});
        TradeDoc::WriteLinks(st, yr, links, keys);
        commitSaved(tr, Probe::BeforeCommit);
    }

private:
    long long docNo() const { return static_cast<long long>(num(r.docNo)); }

    bool header()
    {
        const Footer& f = in.footer;
        long long grp = kCashGroup;
        long long act = kCashAccount;
        // A cash document is booked on the cash account (group 2, account 1) and a credit one on
        // the party's own account and group. The party is still kept in cntId either way, and
        // partyActId hands the chosen account on to openItem().
        if (!h.cash) {
            act = h.partyId;
            grp = partyGroup(h.partyId, kStep);
        }
        r.partyActId = act;
        const bool salesReturn = h.docId == PD::KindSalesReturn;
        const bool taxInLines = in.options.taxPos == 2;
        TR::Header row = TR::HeaderOf(st);
        TR::PutFooter(row, f, taxInLines);
        row.sManId = 0;
        row.gdnId = h.gdnId;
        row.costId = h.costId;
        row.docId = h.docId;
        row.docDate = h.docDate;
        row.grp1Id = grp;
        row.act1Id = act;
        // The same pair that PurchasePost::VoucherOf puts in the voucher, 6 and 2 for a return and
        // 7 and 3 otherwise. Change both places together, or document and voucher name different
        // accounts.
        row.grp2Id = salesReturn ? 6 : 7;
        row.act2Id = salesReturn ? 2 : 3;
        row.cntId = h.partyId;
        // Counted from the dates and not taken from the window's text: 1 April to 1 May gives
        // "30".
        row.dueDays = QString::number(h.docDate.daysTo(h.dueDate));
        row.dcNo = h.grnNo;
        row.dcDate = h.grnDate;
        row.poNo = h.orderNo;
        row.poDate = h.orderDate;
        row.billNo = h.billNo;
        row.billDate = h.billDate;
        row.dispThrough = QString();
        row.dispDocNo = QString();
        row.dispDocDate = today();
        row.destination = QString();
        row.termsDelevary = QString();
        row.sTaxType = QString::number(f.sTaxType);
        row.linkId = 0;
        row.issTime = QStringLiteral("00:00");
        row.remvTime = QStringLiteral("00:00");
        row.docRmk = h.narration;
        row.file1Id = r.links.file1Id;
        row.vehNo = QString();
        row.freightType = QString();
        row.freightVal = 0;
        row.tptName = QString();
        // batchesStayPositive() reads this mark at the next edit: only a document stored with "1"
        // is taken to have moved its batches.
        row.upStk = h.dontUpdateStock ? QStringLiteral("2") : QStringLiteral("1");
        row.dcgrn = h.grnId;
        return writeHeader(row, h.newDoc, docNo());
    }

    // The stock header is written even when stock is not to be updated; the id in the links is
    // then set to 0, so the batch movements and the link carry 0.
    void stockHeader()
    {
        writeStockHeader(kStep, docNo());
        if (h.dontUpdateStock)
            r.links.sf1Id = 0;
    }

    // The stock rows and batch movements of the earlier save go; the lines
    // stay and are rewritten in place. Goods received notes it took are
    // released, to be linked again line by line.
    void cleanUp()
    {
        // Taken from the loaded header and not from the result, since stockHeader() has already
        // run and may have set the result's id to 0. The old stock rows have to go in that case
        // too.
        const long long oldSf1 = h.links.sf1Id;
        // Each line below adds its movements afresh, so rows left from the earlier save would
        // count the same goods twice.
        yr.execute(QStringLiteral("Delete from PrdEntDet where SPId = ?"), {r.spId}, kStep);
        if (oldSf1 > 0)
            yr.execute(QStringLiteral("Delete from SF2 where SF1Id = ?"), {oldSf1}, kStep);
        yr.execute(QStringLiteral("Update SP set LinkId = 0 where DocId = ? and LinkId = ?"), {PD::KindGrn, r.spId},
                   kStep);
    }

    // What every line needs from the masters and the stored document, read once.
    void lookUp()
    {
        // Reading for all lines at once spares a query per line. The stored lines are read only
        // for an edit; for a new document m_stored stays empty and every line is inserted.
        m_baseUnit = baseUnits(st, in.lines);
        if (!isOrder(h.docId))
            m_batch = batchIds(st, yr, h, in.lines);
        m_serial = RetailCodes::LastSerial(st, yr);
        if (h.newDoc)
            return;
        QSqlQuery q =
            yr.exec(QStringLiteral("Select SPDetId, PrdExt4, PrdExt5 from SPDet where SPId = ?"), {r.spId}, kStep);
        while (q.next())
            m_stored.insert(q.value(0).toLongLong(), {SqlText::text(q.value(1)), SqlText::text(q.value(2))});
    }

    void writeLine(const PD::PurLine& line)
    {
        const auto& c = line;
        const long long prdId = line.prdId();
        const int unitId = static_cast<int>(c.unitId.value_or(0));
        const double qty = c.qty.value_or(0);
        const double free = c.freeQty.value_or(0);
        const double actualRate = c.actualRate.value_or(0);
        const int srNo = static_cast<int>(c.sr.value_or(0));

        // Several lines may come from one goods received note; its id is collected once for
        // linkGrns().
        const long long grnId = c.grnId.value_or(0);
        if (grnId > 0 && !m_grnIds.contains(grnId))
            m_grnIds << grnId;

        // Billed and free quantity are converted together, so 10 billed and 2 free go in as 12.
        // The line row still keeps them apart, 10 in qty and 2 in qty1, while stock and batch
        // movement take the sum.
        const DocRows::Base inBase = DocRows::InBaseUnit(st, prdId, unitId, m_baseUnit.value(prdId), qty + free,
                                                         actualRate, in.options.decInRate);
        const double basQty = inBase.qty;
        const double basRate = inBase.rate;

        // The line row: a saved line keeps its id and is rewritten in place.
        const long long shownId = c.spDetId.value_or(0);
        // An id the window shows counts only if the row is still in SPDet under this document.
        // Otherwise the line gets a new key and is inserted, as an update would find no row to
        // change.
        const bool stored = shownId > 0 && m_stored.contains(shownId);
        const StoredLine old = stored ? m_stored.value(shownId) : StoredLine{};
        const long long spDetId = stored ? shownId : keys.take(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        // Filled in the order of the lines, so the caller can match the ids to its rows by
        // position.
        r.spDetIds << spDetId;
        // Counts on from the last serial read in lookUp(): if that was 120, the first line takes
        // 121 and the next 122. The write lock held since the start of run() covers both the read
        // and the use.
        const long long serial = ++m_serial;
        const QDate expiry = c.expiry.date;
        const QString batchNo = c.batch;
        // The party's codes are counted over its saved lines as they now stand.
        if (m_codes.mode == QLatin1String("2"))
            m_storedLines.flush();
        const QString retlCode = RetailCodes::GenRetlCode(
            st, yr, m_codes, {h.partyId, prdId, actualRate, c.mrp.value_or(0), spDetId, serial, batchNo, expiry});
        const QDate mfgDate = c.mfgDate.isValid() ? c.mfgDate : today();
        const double bestBefore = c.bestBefore.value_or(0);

        TR::Line d;
        d.srNo = srNo;
        d.prdId = prdId;
        d.qty = qty;
        d.unitId = unitId;
        d.rate = actualRate;
        PutLineValues(d, line, in.options.taxPos);
        d.rgEntNo = batchNo;
        d.rgPgNo = ExpiryText(c.expiry);
        d.prdExt3 = QString();
        d.prdExt4 = RetailCodes::SerialText(serial, old.prdExt4);
        d.prdExt5 = prdExt5(c, old.prdExt5, stored);
        d.mrpRate = c.mrp.value_or(0);
        d.retlCode = retlCode;
        d.qty1 = free;
        d.qty2 = 0;
        d.qty3 = 0;
        // The line has two rates: actualRate went into rate above, and the rate as entered is kept
        // here in qty4.
        d.qty4 = c.rate.value_or(0);
        d.dateMfg = mfgDate;
        d.bestBefore = bestBefore;
        d.spDetExt = QString();
        d.basQty = money(basQty);
        d.basRate = money(basRate);
        const long long gdnId = lineGodown(h, line);
        d.pGdnId = gdnId;
        d.lnkDocNo = c.grnNo;
        d.lnkTrnId = grnId;
        d.spDetId = spDetId;
        // A stored line is queued as an update by its SPDetId, a new one as an insert. Only the
        // insert needs the document's id, since a stored row was matched by it in lookUp().
        if (stored) {
            m_storedLines.add(spDetId, rowWithoutKey(d));
        } else {
            d.spId = r.spId;
            m_details.add(TR::RowOf(d));
        }
        if (isOrder(h.docId))
            return;

        // Stays 0 when stock is not updated. A batch line then still writes its batch movement,
        // with no stock row named in it.
        long long sf2Id = 0;
        if (!h.dontUpdateStock) {
            sf2Id = addStockRow(d, qty + free);
            LibStk01::UpdateStock(prdId, h.docDate, st.gintNewId, st.gintOldId, static_cast<int>(h.costId),
                                  static_cast<int>(gdnId), st.gintLocId, QStringLiteral("1"), yr, qty + free,
                                  QStringLiteral("I"));
        }

        if (!movesBatch(h, line))
            return;
        // The batch number names the batch: a later purchase of it sets its
        // expiry and dates. Where number and expiry name it, a batch found
        // stays as it stands.
        const QString key = lineBatchKey(h, line);
        // Gives 0 for a batch not on file. Batches added by earlier lines of this save are found
        // as well, because writeBatch() puts them into m_batch.
        long long prdEntId = m_batch.value(key);
        TR::Batch e;
        e.newId = st.gintNewId;
        e.prdId = prdId;
        e.rgEntNo = batchNo;
        e.rgPgNo = ExpiryText(c.expiry);
        e.mfgDate = mfgDate;
        e.prdExt3 = QString();
        e.prdExt4 = QString();
        e.prdExt5 = QString();
        e.bestBfr = bestBefore;
        e.prdEntId = prdEntId;
        // With number and expiry both in the key, a match already has the right expiry and nothing
        // is rewritten. Without the expiry in the key, writeBatch() has to bring the found batch
        // up to date.
        const bool keep = prdEntId > 0 && kindOf(h).batchByExpiry;
        if (!keep)
            prdEntId = writeBatch(key, e);
        const TR::BatchMove b = TR::BatchMoveOf(
            st, {r.spId, r.links.sf1Id, h.docId, h.docDate, h.docPref, docNo(), gdnId, h.costId},
            keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), prdEntId, spDetId, sf2Id,
            {qty + free, actualRate, unitId, basQty, basRate, free, c.stockistRate.value_or(0),
             c.retailRate.value_or(0), c.mrp.value_or(0), retlCode});
        m_batches.add(TR::RowOf(b));
    }

    // The line's batch row: a batch found takes the line's number, expiry and
    // dates, else a new one is added under the next id. A batch named by
    // several lines keeps the last line's. Its id.
    long long writeBatch(const QString& key, TR::Batch& e)
    {
        // Suppose two lines name batch B7, which is not on file. The first takes a key, say 501,
        // and appends the row; the second finds 501 in m_batch and in m_newBatchAt and replaces
        // the waiting row. An update queued for 501 instead would look for a row that has not been
        // inserted yet. A batch already on file is in m_batch but not in m_newBatchAt and is
        // queued as an update.
        const long long found = e.prdEntId.value_or(0);
        if (found > 0 && !m_newBatchAt.contains(found)) {
            m_batchUpdates.add(found, rowWithoutKey(e));
            return found;
        }
        if (found > 0) {
            m_newBatches[m_newBatchAt.value(found)] = e;
            return found;
        }
        const long long prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        e.prdEntId = prdEntId;
        m_newBatchAt.insert(prdEntId, m_newBatches.size());
        m_newBatches << e;
        m_batch.insert(key, prdEntId);
        return prdEntId;
    }
    void writeBatches()
    {
        m_batchUpdates.flush();
        // New batches are inserted only now, after the last line, because until then a later line
        // may still replace an entry.
        RowBatch rows(yr, QStringLiteral("PrdEnt"), kStep);
        for (const TR::Batch& e : std::as_const(m_newBatches))
            rows.add(TR::RowOf(e));
        rows.flush();
    }
    // The goods received notes the lines took, linked to the document.
    void linkGrns()
    {
        // An empty list would make the condition "in ()", which is no valid SQL.
        if (m_grnIds.isEmpty())
            return;
        yr.execute(
            QStringLiteral("Update SP set LinkId = ? where SPId in (%1)").arg(SqlText::placeholders(m_grnIds.size())),
            QVariantList{r.spId} + m_grnIds, kStep);
    }
    // A record's columns to rewrite its row by its key: all but the key.
    template <class R>
    static DocRows::Row rowWithoutKey(const R& rec)
    {
        // Works only while RowOf puts the key as the first column. If another column came first,
        // that one would be dropped and the key would be written as an ordinary value.
        DocRows::Row row = TR::RowOf(rec);
        row.cols.removeFirst();
        row.vals.removeFirst();
        return row;
    }

    // The line's tax type code heads PrdExt5; the rest of the stored text follows.
    QString prdExt5(const PD::PurLine& c, const QString& stored, bool isStored) const
    {
        // Only the first character is replaced. With stored text "3AB", tax position 1 gives
        // "0AB", and a line with a tax rate but no tax code gives "1AB". A new line at position 1
        // gets an empty text.
        const QString rest = stored.mid(1);
        if (in.options.taxPos == 1)
            return isStored && !stored.isEmpty() ? QStringLiteral("0") + rest : QString();
        if (c.taxRate.value_or(0) > 0 && c.taxCode.value_or(0) <= 0)
            return QStringLiteral("1") + rest;
        return TradeLines::IdText(c.taxCode) + rest;
    }

    // The party's bill stands open from its commit on; the bill-wise dialog
    // after it only adjusts the item.
    void openItem()
    {
        // Relies on partyActId from header() and on the voucher id from Post. For an edit the
        // party it was loaded with is passed as well, since it may no longer be the party of the
        // document.
        BillWise::WriteTradeItems(st, yr,
                                  BillWise::TradeItem(st, r.partyActId,
                                                      {h.docId, h.docPref, docNo(), h.docDate, h.dueDate,
                                                       r.links.file1Id, in.footer.roundedNet},
                                                      true),
                                  h.newDoc ? 0 : h.loadedPartyId, &keys, &m_partyRead);
    }

    // The document's link to its voucher (engine 1) or stock journal (2).
    TradeDoc::LinkRow link(int engine, long long engineId) const
    {
        return {r.spId, h.docDate, h.docDate, engine, engineId};
    }

    RetailCodes::Settings m_codes;
    long long m_serial = 0;
    // Lines in the database when lookUp() ran, by SPDetId; this decides between update and insert.
    QHash<long long, StoredLine> m_stored;
    RowUpdates m_storedLines{yr, QStringLiteral("SPDet"), QStringLiteral("SPDetId"), kStep};
    RowUpdates m_batchUpdates{yr, QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"), kStep};
    QList<TR::Batch> m_newBatches;
    // The places stay valid because m_newBatches only grows or has an entry replaced; removing an
    // entry would shift them.
    QHash<long long, qsizetype> m_newBatchAt;  // a new batch's place among them
    QVariantList m_grnIds;
};

// The product's supplier, once per product and party, on the masters.
void upPrdSource(AppState& st, long long prdId, long long partyId, const QDate& date)
{
    Connection& mst = *st.gcnMst;
    try {
        // The test makes repeated purchases harmless: a product already noted for this party is
        // left as it is, and so is the second line of one product in the same document.
        if (mst.exists(QStringLiteral("Select PrdSourceId from PrdSource where PrdId = ? and ActId = ?"),
                       {prdId, partyId}, QStringLiteral("Updating source")))
            return;
        mst.execute(QStringLiteral("Insert into PrdSource (PrdSourceId, PrdSourceDt, PrdId, ActId, SupplCode, "
                                   "PrdSourceExt) values (?, ?, ?, ?, '', '')"),
                    {mst.nextKey(QStringLiteral("PrdSource"), QStringLiteral("PrdSourceId")), date, prdId, partyId},
                    QStringLiteral("Updating source"));
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("Updating source: ") + e.description() + QLatin1Char(' ') +
                       QString::number(e.number()) + QLatin1Char(' ') + e.step(),
                   Msg::Icon::Warning, Msg::Ok, Msg::Ok});
    }
}

// After the commit, on the masters: the general rate history and the
// product's supplier. They follow a committed document only, so a save
// that rolls back leaves none behind.
void afterCommit(AppState& st, const Input& in)
{
    const Header& h = in.header;
    const Options& o = in.options;
    if (isOrder(h.docId))
        return;
    for (const PD::PurLine& line : in.lines) {
        const auto& c = line;
        if (o.autoUpGenRate == 1) {
            LXUtil01::PrdRates p;
            p.prdId = line.prdId();
            p.date = h.docDate;
            p.newId = st.gintNewId;
            // The rates go out per unit of the line, as entered, without conversion to the base
            // unit.
            p.unitId = static_cast<int>(c.unitId.value_or(0));
            p.PurRate = c.rate.value_or(0);
            p.SalRate = c.stockistRate.value_or(0);
            p.MRP = c.mrp.value_or(0);
            p.DiscRate = c.discRate.value_or(0);
            p.RateA = c.retailRate.value_or(0);
            p.TaxType = static_cast<int>(c.taxCode.value_or(0));
            p.TaxRate = c.taxRate.value_or(0);
            p.SGSTRate = c.sgstRate.value_or(0);
            p.IGSTRate = c.igstRate.value_or(0);
            p.CESSRate = c.cessRate.value_or(0);
            p.genFlag = o.autoUpGenRate;
            // A cash document asks with empty options, which write nothing.
            if (!h.cash) {
                p.rateOption = QStringLiteral("YES");
                p.taxOption = QStringLiteral("YES");
            }
            LXUtil01::UpPrdRates(st, *st.gcnMst, p);
        }
        if (o.autoUpPurRate == 1)
            upPrdSource(st, line.prdId(), h.partyId, h.docDate);
    }
}

Msg::Box concurrentBox(const DbError& e, long long spId)
{
    return {TitleConcurrent,
            e.description() +
                QStringLiteral(" - Someone else on network is working on same bill OR same data. Please save this "
                               "bill after some time. Id:\r\n") +
                QString::number(spId),
            Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

using DocChecks::Refuse;

// An edit may not take from a batch more than its later issues leave: each
// batch the stored document moved (in each godown) is tested with what the
// lines now hold, all batches read at once.
bool batchesStayPositive(AppState& st, const Input& in, const QDate& docDate, int& row)
{
    const Header& h = in.header;
    // New documents and orders have no earlier batch movement that an edit could reduce.
    if (h.newDoc || isOrder(h.docId))
        return true;
    const bool perLine = kindOf(h).lineGodown;
    Connection& yr = *st.gcnYear;
    auto key = [](long long prdEntId, long long gdnId) {
        return QString::number(prdEntId) + u'|' + QString::number(gdnId);
    };
    struct Held {
        long long prdEntId = 0;
        long long gdnId = 0;
        double qty = 0;
    };
    QHash<QString, Held> before;
    // A document stored without stock updating fails the UpStk condition, so nothing is held and
    // the check passes at once.
    QSqlQuery q = yr.exec(QStringLiteral("Select d.PrdEntId, d.GdnId, sum(d.BasQty) from PrdEntDet d, SP s "
                                         "where d.SPId = ? and s.SPId = d.SPId and s.UpStk = '1' "
                                         "group by d.PrdEntId, d.GdnId"),
                          {h.spId}, kStep);
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        const long long gdn = perLine ? q.value(1).toLongLong() : h.gdnId;
        Held& held = before[key(id, gdn)];
        held.prdEntId = id;
        held.gdnId = gdn;
        // Adds up instead of assigning, because without line godowns several result rows of one
        // batch fall under the same key.
        held.qty += num(q.value(2));
    }
    if (before.isEmpty())
        return true;
    const QHash<long long, int> units = baseUnits(st, in.lines);
    const QHash<QString, long long> ids = batchIds(st, yr, h, in.lines);
    QHash<QString, double> after;
    QHash<QString, int> rowOf;
    for (int i = 0; i < in.lines.size(); ++i) {
        const PD::PurLine& l = in.lines[i];
        if (!movesBatch(h, l))
            continue;
        const long long id = ids.value(lineBatchKey(h, l));
        // A batch not yet on file cannot be among those the stored document moved, so there is
        // nothing to compare.
        if (id <= 0)
            continue;
        const QString k = key(id, lineGodown(h, l));
        // When several lines share a batch, the last of them is the one shown to the user.
        rowOf.insert(k, i);
        if (!h.dontUpdateStock)
            after[k] += baseQty(st, l, units.value(l.prdId()));
    }
    QList<mdlPhrmTmp::DocBatch> tests;
    QStringList keys;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // If the document brought in 12 and the lines now hold 15, nothing needs testing; with 8
        // the batch is tested at 8. A batch gone from the lines, or a document now set not to
        // update stock, gives 0. The margin of 1e-9 keeps rounding in the sums from passing for a
        // reduction.
        const double now = after.value(it.key());
        if (now >= it->qty - 1e-9)
            continue;
        tests.append({it->prdEntId, static_cast<int>(it->gdnId), now});
        keys << it.key();
    }
    // Tests from the earlier of the two dates, so the days between the old and the new date are
    // covered. The index returned fits tests and keys alike, as both grow together.
    const int bad = mdlPhrmTmp::FirstRefusedEdit(yr, st.gintNewId, st.gintOldId, st.gintLocId, h.spId,
                                                 std::min(h.loadedDate, docDate), tests);
    if (bad < 0)
        return true;
    Msg::info(mdlPhrmTmp::NegativeBatchText(yr, tests[bad].prdEntId), QStringLiteral("Information message"));
    // Stays -1 when the batch is no longer on any line, so no row can be pointed to.
    row = rowOf.value(keys[bad], -1);
    return false;
}

// Whether a saved document may move to a later date: no batch of it in its
// godown may go below 0 on a day in between (all batches read at once).
// The line refused, else -1.
int dateChangeRefused(AppState& st, const Input& in, const QDate& docDate)
{
    const Header& h = in.header;
    QList<mdlPhrmTmp::DocBatch> tests;
    QList<int> rows;
    for (int i = 0; i < in.lines.size(); ++i) {
        const long long id = in.lines[i].prdEntId.value_or(0);
        if (id <= 0)
            continue;
        tests.append({id, static_cast<int>(lineGodown(h, in.lines[i])), 0});
        rows << i;
    }
    const int bad = mdlPhrmTmp::FirstRefusedDateChange(*st.gcnYear, st.gintNewId, st.gintOldId, st.gintLocId, h.spId,
                                                       h.loadedDate, docDate, tests);
    return bad < 0 ? -1 : rows[bad];
}

}  // namespace

void PutLineValues(TradeRecords::Line& d, const PurchaseDoc::PurLine& line, int taxPos)
{
    const auto& c = line;
    d.disc1Rate = c.discRate.value_or(0);
    d.disc1Val = c.discVal.value_or(0);
    d.disc3Rate = c.disc2Rate.value_or(0);
    d.disc3Val = c.disc2Val.value_or(0);
    // The disc2 fields hold the stockist and retail rates and not a discount; the line's second
    // discount is in disc3. Code that reads SPDet has to keep to this.
    d.disc2Rate = c.stockistRate.value_or(0);
    d.disc2Val = c.retailRate.value_or(0);
    // Position 1 clears the line's tax and position 2 stores it. For any other value both fields
    // stay as the caller had them.
    if (taxPos == 1) {
        d.exRate = 0;
        d.exPUnit = 0;
    } else if (taxPos == 2) {
        d.exRate = c.taxRate.value_or(0);
        d.exPUnit = c.taxVal.value_or(0);
    }
    d.exVal = c.addLess.value_or(0);
    d.sgstRate = c.sgstRate.value_or(0);
    d.sgstVal = c.sgstVal.value_or(0);
    d.igstRate = c.igstRate.value_or(0);
    d.igstVal = c.igstVal.value_or(0);
    d.cessRate = c.cessRate.value_or(0);
    d.cessVal = c.cessVal.value_or(0);
}

void PutTotals(Footer& f, const PurFooter::Totals& t)
{
    // These four are rounded as money, while discounts, line tax and GST are copied as they come.
    // Footer fields not set here, such as other additions and deductions, keep their values.
    f.gross = money(t.gross);
    f.net = money(t.net);
    f.roundOff = money(t.roundOff);
    f.roundedNet = money(t.roundedNet);
    f.disc1 = t.disc1;
    f.disc2 = t.disc2;
    f.lineTax = t.tax;
    f.gst = t.gst;
}

void TakeLineGodown(Header& h, const QList<PurchaseDoc::PurLine>& lines)
{
    // Where each line has its own godown, the first line's stands for the document in the header,
    // or 0 when there are no lines. Running it twice changes nothing.
    if (kindOf(h).lineGodown)
        h.gdnId = lines.isEmpty() ? 0 : lines.first().gdnId.value_or(0);
}

CheckResult ValidatePurDoc(AppState& st, const Input& in)
{
    const Header& h = in.header;
    const Footer& f = in.footer;
    CheckResult c;
    // The date may come back different from the one entered, so the tests below use c.docDate and
    // not h.docDate, and the due days are counted from it.
    c.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, h.docDate);
    c.dueDays = QString::number(c.docDate.daysTo(h.dueDate));
    const QString validation = QStringLiteral("Validation message");
    const QString validationCap = QStringLiteral("Validation Message");
    const PD::Kind& kind = kindOf(h);
    if (h.partyId <= 0)
        return Refuse(c, MsgNoParty, validation, Focus::Party);
    if (h.docNo.trimmed().isEmpty())
        return Refuse(c, MsgNoDocNo, validation, Focus::DocNo);
    // A godown the master no longer has counts as none chosen.
    if (!kind.lineGodown &&
        (h.gdnId <= 0 ||
         !st.gcnMst->exists(QStringLiteral("Select GdnId from GdnMst where GdnId = ?"), {h.gdnId}, kStep)))
        return Refuse(c, MsgNoGodown, QStringLiteral("Message"), Focus::Godown);
    if (in.lines.isEmpty())
        return Refuse(c, MsgNoProduct, validation, Focus::Grid);
    // What the grid refuses, refused here too for lines that never passed it.
    if (const DocChecks::LineFaultAt bad = DocChecks::FirstLineFault(*st.gcnMst, in.lines, true, kStep); bad.row >= 0)
        return Refuse(c,
                      bad.fault == DocChecks::LineFault::Quantity ? PD::MsgZeroQtyFree : DocChecks::MsgUnknownProduct,
                      validation, Focus::Grid, bad.row);
    // The first fault ends the check, with its row for the grid. The godown and total tests apply
    // only to kinds with a godown per line, the expiry test only to lines that move a batch.
    for (int i = 0; i < in.lines.size(); ++i) {
        const auto& line = in.lines[i];
        if (kind.lineGodown && line.gdnId.value_or(0) <= 0)
            return Refuse(c, PD::MsgLineGodown, validationCap, Focus::Grid, i);
        if (kind.lineGodown && line.totAmount.value_or(0) <= 0)
            return Refuse(c, PD::MsgLineTotal, validationCap, Focus::Grid, i);
        if (kind.needsExpiry && movesBatch(h, line) && !line.expiry.date.isValid())
            return Refuse(c, PD::MsgNoExpiry, validationCap, Focus::Grid, i);
        if (line.unitId.value_or(0) == 0)
            return Refuse(c, MsgNoUnit + line.name, validationCap, Focus::Grid, i);
    }
    // Only a move to a later day is tested here: from 5 May to 9 May the goods would be missing in
    // between, whereas a move to 2 May only brings them in sooner.
    if (!h.newDoc && h.loadedDate.isValid() && c.docDate > h.loadedDate) {
        if (const int i = dateChangeRefused(st, in, c.docDate); i >= 0)
            return Refuse(c, MsgDateChange, QStringLiteral("Message"), Focus::Grid, i, Msg::Icon::Critical);
    }
    if (f.gross <= 0)
        return Refuse(c, MsgZeroGross, validation, Focus::Grid);
    if (f.net <= 0)
        return Refuse(c, MsgZeroNet, validation, Focus::Grid);
    // A due date on the document's own day is accepted and gives 0 due days.
    if (h.dueDate < c.docDate)
        return Refuse(c, MsgDueDate, validation, Focus::DueDate);
    if (!LibFun01::DueDaysFit(c.docDate, h.dueDate))
        return Refuse(c, LibFun01::MsgDueDaysTooFar, validation, Focus::DueDate);
    int row = -1;
    // Comes last and has already shown its own message, so only the place to go to is set and ok
    // stays false.
    if (!batchesStayPositive(st, in, c.docDate, row)) {
        c.focus = Focus::Grid;
        c.row = row;
        return c;
    }
    c.ok = true;
    return c;
}

Result Write(AppState& st, const Input& in)
{
    Result r;
    // Works on a copy, so the caller's input keeps its godown. Nothing is validated here and the
    // masters are not updated; a DbError goes through to the caller.
    Input taken = in;
    TakeLineGodown(taken.header, taken.lines);
    Writer(st, taken, r).run();
    return r;
}

Result SavePurDoc(AppState& st, Input& in)
{
    Header& h = in.header;
    TakeLineGodown(h, in.lines);
    // The check reads the masters and batches: it runs under the save's guard.
    const auto check = [&] {
        const CheckResult c = ValidatePurDoc(st, in);
        // The checked date is put into the header before the Writer runs, so the document is
        // stored under it.
        h.docDate = c.docDate;
        return c;
    };
    Result w;
    // Holds w by reference, so the id in the message is the one known when the box is made and not
    // when this line runs.
    const SavePolicy::Boxes boxes{[&](const DbError& e) { return concurrentBox(e, w.spId); },
                                  [](const DbError& e) { return SaveFailureBox(kStep, e); }};
    if (!SavePolicy::RunChecked<Result>(
            w, check, [&](Result& r) { Writer(st, in, r).run(); }, boxes, MsgDeleted)) {
        // A document deleted meanwhile still passes its date on to the session; any other failure
        // leaves that date alone.
        if (w.status == Status::Deleted)
            st.gdtDocDate = h.docDate;
        return w;
    }
    // The number is settled only within the save, so it is handed back to the caller's header. It
    // has to stand there before the rates and suppliers, which follow a successful save only.
    h.docNo = w.docNo;
    afterCommit(st, in);
    st.gdtDocDate = h.docDate;
    return w;
}

}  // namespace PurchaseSave
