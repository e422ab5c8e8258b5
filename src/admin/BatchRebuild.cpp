// The batch rows of the open year's batch documents, added where a line has
// none: its batch (PrdEnt) and its movement (PrdEntDet). Lines, batches and
// movements are read in a few grouped queries and the missing rows written
// in bulk.
#include "admin/YearEnd.h"

#include "core/BulkInsert.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/DocRows.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace YearEnd {

namespace {

// Step text handed to each query and bulk insert of the rebuild below.
const QString kRebuildStep = QStringLiteral("Updating Entries");
const QList<int> kBatchDocs{92, 93, 94, 95, 96, 97, 210};

// One document line with the header fields its movement row repeats. The members are filled by
// position from the query in RebuildBatchRows, so their order must follow its column list.
struct Line {
    long long spId, spDetId, prdId;
    QVariant no, expiry;
    double qty, rate, basQty, basRate, mrp;
    int unitId, gdnId, docId;
    QDate date;
    QVariant pref, docNo, costId, userId;
};

}  // namespace

// Identity of a batch: product and number through BatchKey, then the expiry as ExpiryText writes
// it. The unit separator keeps number and expiry apart, so number 12 with expiry 3 differs from
// number 1 with expiry 23. CarryBatches matches the two years' batches with the same text, so a
// change here changes both.
QString BatchIdentity(long long prdId, const QVariant& no, const QVariant& expiry)
{
    return DocRows::BatchKey(prdId, SqlText::text(no)) + QLatin1Char('\x1f') + DocRows::ExpiryText(expiry);
}

// Works in one transaction on the open year. A cancel throws before the commit at the end, so
// neither new batches nor new movements are committed on their own. The result counts new batches
// and new movements together: 2 batches and 5 movements give 7.
int RebuildBatchRows(AppState& st, const Progress& progress)
{
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    SqlText::Where w;
    w.addIn(QStringLiteral("SP.DocId"), kBatchDocs);
    QList<Line> lines;
    {
        QSqlQuery q = yr.exec(
            QStringLiteral("SELECT SP.SPId, SPDet.SPDetId, SPDet.PrdId, SPDet.RgEntNo, SPDet.RgPgNo, "
                           "coalesce(SPDet.Qty, 0) + coalesce(SPDet.Qty1, 0), SPDet.Rate, SPDet.BasQty, SPDet.BasRate, "
                           "SPDet.MRPRate, SPDet.UnitId, SPDet.PGdnId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, "
                           "SP.CostId, SP.UserId FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") +
                w.sql() + QStringLiteral(" ORDER BY SP.SPId, SPDet.SPDetId"),
            w.params, kRebuildStep);
        // A Null quantity, rate or MRP is taken as 0.
        auto n = [&](int c) { return q.value(c).isNull() ? 0.0 : q.value(c).toDouble(); };
        while (q.next())
            lines.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3),
                          q.value(4), n(5), n(6), n(7), n(8), n(9), q.value(10).toInt(), q.value(11).toInt(),
                          q.value(12).toInt(), toDate(q.value(13)), q.value(14), q.value(15), q.value(16),
                          q.value(17)});
    }
    QHash<QString, long long> batches;
    {
        // Ordered by key and inserted only when absent, so of several rows with one identity the
        // lowest PrdEntId is used for new movements.
        QSqlQuery q = yr.exec(
            QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE NewId = ? ORDER BY PrdEntId"),
            {st.gintNewId}, kRebuildStep);
        while (q.next()) {
            const QString k = BatchIdentity(q.value(1).toLongLong(), q.value(2), q.value(3));
            if (!batches.contains(k))
                batches.insert(k, q.value(0).toLongLong());
        }
    }
    QSet<QPair<long long, long long>> moved;
    {
        // The condition leaves out movements not tied to a document line, such as the opening
        // ones, which CarryBatches writes with SPDetId 0.
        QSqlQuery q =
            yr.exec(QStringLiteral("SELECT DISTINCT SPId, SPDetId FROM PrdEntDet WHERE SPDetId > 0"), {}, kRebuildStep);
        while (q.next())
            moved.insert({q.value(0).toLongLong(), q.value(1).toLongLong()});
    }

    // The batch rows first, so that the rates below find them.
    const QString empty(QLatin1String(""));
    // Read once and then counted on in memory, since the new rows are not in the table until the
    // bulk insert.
    long long nextEnt = yr.nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"), kRebuildStep);
    QList<QVariantList> newBatches;
    // These pointers lead into lines, so that list must not grow or be reordered from here on.
    QList<const Line*> missing;
    const QSet<long long> byBatch = DocRows::BatchProducts(*st.gcnMst, kRebuildStep);
    for (const Line& l : std::as_const(lines)) {
        if (!byBatch.contains(l.prdId))
            continue;
        const QString k = BatchIdentity(l.prdId, l.no, l.expiry);
        // The new key goes into the hash at once, so that a second line of the same batch finds
        // it. With 501 as next key, two lines of one unknown batch both use 501 and only one batch
        // row is added.
        if (!batches.contains(k)) {
            batches.insert(k, nextEnt);
            newBatches.append(
                {nextEnt++, st.gintNewId, l.prdId, l.no, DocRows::ExpiryText(l.expiry), empty, empty, empty});
        }
        // Tested apart from the batch: a line whose batch exists may still lack its movement.
        if (!moved.contains({l.spId, l.spDetId}))
            missing << &l;
    }
    const QList<BulkInsert::Column> entColumns{
        {QStringLiteral("PrdEntId"), QMetaType::LongLong}, {QStringLiteral("NewId"), QMetaType::LongLong},
        {QStringLiteral("PrdId"), QMetaType::LongLong},    {QStringLiteral("RgEntNo"), QMetaType::QString},
        {QStringLiteral("RgPgNo"), QMetaType::QString},    {QStringLiteral("PrdExt3"), QMetaType::QString},
        {QStringLiteral("PrdExt4"), QMetaType::QString},   {QStringLiteral("PrdExt5"), QMetaType::QString}};
    if (!newBatches.isEmpty())
        BulkInsert::Insert(
            yr, QStringLiteral("PrdEnt"), entColumns, newBatches.size(),
            [&](qsizetype i, QVariantList& p) { p << newBatches[i]; }, kRebuildStep);

    // Each document's stock-journal header and that header's first line.
    QHash<long long, long long> headerOf;
    {
        // Read in descending MdlDefMId while insert overwrites, so the lowest MdlDefMId decides
        // when a document has several headers.
        QSqlQuery q = yr.exec(QStringLiteral("SELECT MdlFrTrnId, EngnFrTrnId FROM MdlsDefM WHERE MdlId = 20 AND "
                                             "EngnId = 2 ORDER BY MdlDefMId DESC"),
                              {}, kRebuildStep);
        while (q.next())
            headerOf.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    QHash<long long, long long> firstLine;
    {
        QSqlQuery q = yr.exec(QStringLiteral("SELECT SF1Id, min(SF2Id) FROM SF2 GROUP BY SF1Id"), {}, kRebuildStep);
        while (q.next())
            firstLine.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    }

    long long nextMove = yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"), kRebuildStep);
    QList<QVariantList> moves;
    int done = 0;
    for (const Line* l : std::as_const(missing)) {
        // The loop above entered the identity of every line in missing, so this look-up finds a
        // key.
        const long long prdEntId = batches.value(BatchIdentity(l->prdId, l->no, l->expiry));
        // Two rates are asked for and stored as Rate1 and Rate2 below; a missing one reads as 0.
        // The new movements are written after this loop, so these reads do not see them.
        const QList<double> r = mdlPhrmTmp::ReadBatchRates(st, yr, st.gintNewId, st.gintOldId, prdEntId, l->date,
                                                           l->unitId, l->gdnId, st.gintLocId, {3, 4});
        // Stays 0 for a document without a stock-journal header.
        const long long sf1 = headerOf.value(l->spId);
        // The values stand in the order of the names list below; a column added to one must be
        // added to the other at the same place.
        moves.append({nextMove++,
                      prdEntId,
                      st.gintNewId,
                      st.gintOldId,
                      l->gdnId,
                      st.gintLocId,
                      l->spId,
                      l->spDetId,
                      sf1,
                      firstLine.value(sf1),
                      l->docId,
                      l->date,
                      SqlText::text(l->pref),
                      l->docNo.toLongLong(),
                      l->qty,
                      l->rate,
                      l->unitId,
                      l->basQty,
                      l->basRate,
                      0.0,
                      0.0,
                      0.0,
                      LibFun01::RoundAmount(r.value(0), 2),
                      LibFun01::RoundAmount(r.value(1), 2),
                      l->mrp,
                      l->costId.toLongLong(),
                      l->userId.toLongLong(),
                      empty});
        if (progress.advance && !progress.advance(++done, int(missing.size())))
            throw Cancelled{};
    }
    static const char* names[] = {"PrdEntDetId", "PrdEntId", "NewId",  "OldId",   "GdnId",   "LocId",   "SPId",
                                  "SPDetId",     "SF1Id",    "SF2Id",  "DocId",   "DocDate", "DocPref", "DocNo",
                                  "PrdQty",      "PrdRate",  "UnitId", "BasQty",  "BasRate", "Qty1",    "Qty2",
                                  "Qty3",        "Rate1",    "Rate2",  "MRPRate", "CostId",  "UserId",  "Ext"};
    QList<BulkInsert::Column> moveColumns;
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        // Types follow from the names: DocDate is a date, DocPref and Ext are text, names
        // containing Qty or Rate are doubles, and the rest, keys and DocNo among them, are whole
        // numbers.
        int type = QMetaType::LongLong;
        if (name == QLatin1String("DocDate"))
            type = QMetaType::QDate;
        else if (name == QLatin1String("DocPref") || name == QLatin1String("Ext"))
            type = QMetaType::QString;
        else if (name.contains(QLatin1String("Qty")) || name.contains(QLatin1String("Rate")))
            type = QMetaType::Double;
        moveColumns.append({name, type});
    }
    if (!moves.isEmpty())
        BulkInsert::Insert(
            yr, QStringLiteral("PrdEntDet"), moveColumns, moves.size(),
            [&](qsizetype i, QVariantList& p) { p << moves[i]; }, kRebuildStep);
    tr.commit();
    return int(newBatches.size() + moves.size());
}

}  // namespace YearEnd
