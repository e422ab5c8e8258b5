#include "inventory/OpeningStockSave.h"

#include "core/BulkInsert.h"
#include "core/DbError.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "stock/LXUtil01.h"
#include "stock/LibStk01.h"
#include "trade/DocRows.h"
#include "trade/DocWriter.h"
#include "core/RowBatch.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSqlQuery>

namespace OpeningStockSave {

using OpStkLines::Line;

namespace {

const QString kStep = QStringLiteral("Saving");
QString batchKey(long long prdId, const QString& batchNo) { return DocRows::BatchKey(prdId, batchNo); }

// What the save finds already stored for the grid's products.
struct Stored {
    QHash<long long, long long> baseUnit;                     // PrdId -> PrdUnit1Id
    QHash<QString, QList<long long>> opStk;                   // product, batch and godown -> OpStkIds
    QHash<QString, long long> batch;                          // product and batch -> PrdEntId
    QHash<long long, std::pair<QString, QString>> batchText;  // PrdEntId -> RgEntNo, RgPgNo as stored
    QHash<QPair<long long, long long>, long long> opening;    // PrdEntId and godown -> its opening PrdEntDetId
};

// A batch keeps one opening row and one opening movement in each godown.
QString godownKey(long long prdId, const QString& batchNo, long long gdnId)
{
    return batchKey(prdId, batchNo) + QLatin1Char('\x1f') + QString::number(gdnId);
}

Stored readStored(AppState& st, const QList<long long>& prdIds)
{
    Stored s;
    Connection& yr = *st.gcnYear;
    SqlText::inSlices(prdIds, yr.isServer(), [&](const QList<long long>& ids) {
        SqlText::Where w;
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
        w.addIds(QStringLiteral("PrdId"), ids, yr.isServer());
        QSqlQuery u =
            st.gcnMst->exec(QStringLiteral("Select PrdId, PrdUnit1Id from PrdMst") + w.sql(), w.params, kStep);
        while (u.next())
            s.baseUnit.insert(u.value(0).toLongLong(), u.value(1).toLongLong());
        QSqlQuery o = yr.exec(QStringLiteral("Select OpStkId, PrdId, PrdExt1, GdnId from OpStk") + w.sql() +
                                  QStringLiteral(" order by OpStkId"),
                              w.params, kStep);
        while (o.next())
            s.opStk[godownKey(o.value(1).toLongLong(), o.value(2).toString(), o.value(3).toLongLong())]
                << o.value(0).toLongLong();
        QSqlQuery b = yr.exec(QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt") + w.sql() +
                                  QStringLiteral(" order by PrdEntId"),
                              w.params, kStep);
        QList<long long> batchIds;
        while (b.next()) {
            const QString k = batchKey(b.value(1).toLongLong(), b.value(2).toString());
            if (!s.batch.contains(k)) {
                s.batch.insert(k, b.value(0).toLongLong());
                s.batchText.insert(b.value(0).toLongLong(), {b.value(2).toString(), b.value(3).toString()});
            }
            batchIds << b.value(0).toLongLong();
        }
        SqlText::inSlices(batchIds, yr.isServer(), [&](const QList<long long>& bids) {
            SqlText::Where m;
            m.add(QStringLiteral("DocId = 99"));
            m.addIds(QStringLiteral("PrdEntId"), bids, yr.isServer());
            QSqlQuery q = yr.exec(QStringLiteral("Select PrdEntDetId, PrdEntId, GdnId from PrdEntDet") + m.sql() +
                                      QStringLiteral(" order by PrdEntDetId"),
                                  m.params, kStep);
            while (q.next()) {
                const QPair<long long, long long> k{q.value(1).toLongLong(), q.value(2).toLongLong()};
                if (!s.opening.contains(k))
                    s.opening.insert(k, q.value(0).toLongLong());
            }
        });
    });
    return s;
}

// The columns every write of a line sets, in the order of the rewrite.
DocRows::Row lineColumns(AppState& st, const Input& in, const Line& l, int srNo, double basQty, double basRate)
{
    DocRows::Row r;
    r.set("NewId", st.gintNewId);
    r.set("OldId", st.gintOldId);
    r.set("GdnId", in.gdnId);
    r.set("LocId", st.gintLocId);
    r.set("DocId", 99);
    r.set("SrNo", srNo);
    r.set("PrdId", l.prdId);
    r.set("PrdExt1", l.batchNo.trimmed());
    r.set("PrdExt2", l.expiry);
    r.set("Qty", l.qty);
    r.set("UnitId", l.unitId);
    r.set("Rate", l.rate);
    r.set("BasQty", basQty);
    r.set("BasRate", basRate);
    r.set("RefId", QStringLiteral("1"));
    r.set("CostId", in.costId);
    r.set("UserId", st.gintUserId);
    r.set("Rate1", l.rate1);
    r.set("Rate2", l.rate2);
    r.set("Rate3", l.mrp);
    r.set("TaxRate", l.taxRate);
    r.set("TaxVal", l.taxVal);
    r.set("SGSTRate", l.sgstRate);
    r.set("SGSTVal", l.sgstVal);
    r.set("IGSTRate", l.igstRate);
    r.set("IGSTVal", l.igstVal);
    r.set("CESSRate", l.cessRate);
    r.set("CESSVal", l.cessVal);
    return r;
}

// The rest of a row written whole.
void wholeRow(DocRows::Row& r, const Line& l)
{
    r.set("TaxType", l.taxType > 0 ? QString::number(l.taxType) : QStringLiteral(" "));
    r.set("PrdExt3", QString());
    r.set("PrdExt4", QString());
    r.set("PrdExt5", QString());
    r.set("Rmk", QString());
    r.set("Rate4", 0.0);
    r.set("Rate5", 0.0);
    r.set("Qty1", l.freeQty);
}

// A table's added and rewritten rows, many to a statement (the file's
// rewrites a row at a time): on the server a godown of thousands of lines
// costs a statement or two per table. The added rows go first, so that a
// line's rewrite of a row an earlier line added finds it.
struct TableRows {
    TableRows(Connection& cn, const QString& table, const QString& key)
        : added(cn, table, kStep, BulkInsert::kServerRows),
          rewritten(cn, table, key, kStep, {.skipUnchanged = true, .added = &added, .fileRowByRow = true})
    {
    }
    void flush()
    {
        added.flush();
        rewritten.flush();
    }
    RowBatch added;
    RowUpdates rewritten;
};
}  // namespace

QString ValidateOpStkHeader(const Input& in)
{
    if (in.gdnId <= 0)
        return MsgNoGodown;
    if (in.costId <= 0)
        return MsgNoCost;
    return {};
}

double OpeningStockValue(AppState& st)
{
    const QVariant v =
        st.gcnYear->value(QStringLiteral("Select Sum(Qty * Rate) from OpStk where NewId = ? and OldId = ?"),
                          {st.gintNewId, st.gintOldId}, kStep);
    return v.isNull() ? 0.0 : v.toDouble();
}

namespace {

// The rows of the save under the year's write lock: the OpStk rows, the
// batches and their opening movements. A stored row is rewritten where it
// stands, so the three tables gather their rewrites beside their added rows
// rather than in the writer's insert-only batches.
class Writer : DocRowsWriter {
public:
    Writer(AppState& st, const Input& in)
        : DocRowsWriter(st, kStep), in(in), opStkRows(yr, QStringLiteral("OpStk"), QStringLiteral("OpStkId")),
          batchRows(yr, QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId")),
          moveRows(yr, QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"))
    {
    }

    void write(const QList<long long>& prdIds)
    {
        if (in.shown)
            for (const Removed& r : in.removed) {
                if (r.opStkId > 0 && in.shownIds.contains(r.opStkId))
                    yr.execute(QStringLiteral("Delete from OpStk where OpStkId = ?"), {r.opStkId}, kStep);
                if (r.prdEntDetId > 0)
                    yr.execute(QStringLiteral("Delete from PrdEntDet where PrdEntDetId = ?"), {r.prdEntDetId}, kStep);
            }

        Stored stored = readStored(st, prdIds);
        QSet<long long> stillThere;  // rows of the shown selection that stand yet
        if (in.shown)
            SqlText::inSlices(QList<long long>(in.shownIds.begin(), in.shownIds.end()), yr.isServer(),
                              [&](const QList<long long>& ids) {
                                  SqlText::Where w;
                                  w.addIds(QStringLiteral("OpStkId"), ids, yr.isServer());
                                  QSqlQuery q =
                                      yr.exec(QStringLiteral("Select OpStkId from OpStk") + w.sql(), w.params, kStep);
                                  while (q.next())
                                      stillThere.insert(q.value(0).toLongLong());
                              });
        // The batch and movement rows without their keys, for a rewrite.
        const auto unkeyed = [](DocRows::Row row) {
            row.cols.removeFirst();
            row.vals.removeFirst();
            return row;
        };
        for (int i = 0; i < in.lines.size(); ++i) {
            const Line& l = in.lines[i];
            const int srNo = i + 1;
            const DocRows::Base base =
                DocRows::InBaseUnit(st, l.prdId, int(l.unitId), int(stored.baseUnit.value(l.prdId)), l.qty, l.rate, 0);
            const double basQty = base.qty, basRate = base.rate;
            const QString key = batchKey(l.prdId, l.batchNo);
            DocRows::Row cols = lineColumns(st, in, l, srNo, basQty, basRate);

            long long opStkId = 0;
            bool written = false;
            if (in.shown && l.opStkId > 0 && in.shownIds.contains(l.opStkId) && stillThere.contains(l.opStkId)) {
                wholeRow(cols, l);
                opStkRows.rewritten.add(l.opStkId, cols);
                opStkId = l.opStkId;
                written = true;
            }
            if (!written) {
                // Matched in the chosen godown: the batch's rows in other
                // godowns keep their stock.
                QList<long long>& ids = stored.opStk[godownKey(l.prdId, l.batchNo, in.gdnId)];
                if (ids.size() >= 2) {
                    // What waits is written first: a shown row this save
                    // moves out of the batch must not go with its rows.
                    opStkRows.flush();
                    yr.execute(QStringLiteral("Delete from OpStk where PrdId = ? And NewId = ? And "
                                              "upper(trim(PrdExt1)) = ? And GdnId = ?"),
                               {l.prdId, st.gintNewId, l.batchNo.trimmed().toUpper(), in.gdnId}, kStep);
                    ids.clear();
                }
                if (ids.size() == 1) {
                    // The row of this product and batch in this godown is
                    // rewritten; it keeps its tax type and free quantity.
                    opStkId = ids.first();
                    opStkRows.rewritten.add(opStkId, cols);
                } else {
                    opStkId = keys.take(QStringLiteral("OpStk"), QStringLiteral("OpStkId"));
                    wholeRow(cols, l);
                    DocRows::Row row;
                    row.set("OpStkId", opStkId);
                    row.cols += cols.cols;
                    row.vals += cols.vals;
                    opStkRows.added.add(row);
                    ids = {opStkId};
                    written = true;
                }
            }
            if (written && (in.updateRate || in.updateTax)) {
                rates << LXUtil01::PrdRates{.prdId = l.prdId,
                                            .date = st.gdtFrDate,
                                            .newId = st.gintNewId,
                                            .unitId = int(l.unitId),
                                            .PurRate = l.rate,
                                            .SalRate = l.rate1,
                                            .MRP = l.mrp,
                                            .RateA = l.rate2,
                                            .TaxType = l.taxType,
                                            .TaxRate = l.taxRate,
                                            .SGSTRate = l.sgstRate,
                                            .IGSTRate = l.igstRate,
                                            .CESSRate = l.cessRate,
                                            .genFlag = 1,
                                            .rateOption = in.updateRate ? QStringLiteral("YES") : QStringLiteral("NO"),
                                            .taxOption = in.updateTax ? QStringLiteral("YES") : QStringLiteral("NO")};
            }

            const QDate expiry = DocRows::CellDate(l.expiry);
            TradeRecords::Batch b{.prdEntId = {},
                                  .newId = st.gintNewId,
                                  .prdId = l.prdId,
                                  .rgEntNo = l.batchNo,
                                  .rgPgNo =
                                      expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString(),
                                  .mfgDate = {},
                                  .prdExt3 = QString(),
                                  .prdExt4 = QString(),
                                  .prdExt5 = QString(),
                                  .bestBfr = {}};
            long long prdEntId = stored.batch.value(key);
            if (prdEntId > 0) {
                // A batch that stands as the line has it is left alone.
                if (stored.batchText.value(prdEntId) != std::pair{*b.rgEntNo, *b.rgPgNo}) {
                    b.prdEntId = prdEntId;
                    batchRows.rewritten.add(prdEntId, unkeyed(TradeRecords::RowOf(b)));
                    stored.batchText.insert(prdEntId, {*b.rgEntNo, *b.rgPgNo});
                }
            } else {
                prdEntId = keys.take(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
                b.prdEntId = prdEntId;
                batchRows.added.add(TradeRecords::RowOf(b));
                stored.batch.insert(key, prdEntId);
                stored.batchText.insert(prdEntId, {*b.rgEntNo, *b.rgPgNo});
            }

            TradeRecords::BatchMove m{.prdEntDetId = {},
                                      .prdEntId = prdEntId,
                                      .newId = st.gintNewId,
                                      .oldId = st.gintOldId,
                                      .gdnId = in.gdnId,
                                      .locId = st.gintLocId,
                                      .spId = opStkId,
                                      .spDetId = 0,
                                      .sf1Id = 0,
                                      .sf2Id = 0,
                                      .docId = 99,
                                      .docDate = st.gdtFrDate,
                                      .docPref = QString(),
                                      .docNo = 0,
                                      .prdQty = l.qty,
                                      .prdRate = l.rate,
                                      .unitId = l.unitId,
                                      .basQty = basQty,
                                      .basRate = basRate,
                                      .qty1 = 0.0,
                                      .qty2 = 0.0,
                                      .qty3 = 0.0,
                                      .rate1 = l.rate1,
                                      .rate2 = l.rate2,
                                      .mrpRate = l.mrp,
                                      .costId = in.costId,
                                      .userId = st.gintUserId,
                                      .ext = QString()};
            const long long moveId = stored.opening.value({prdEntId, in.gdnId});
            if (moveId > 0) {
                // Found by its batch and kind: the keys it is indexed by stay.
                m.prdEntDetId = moveId;
                m.prdEntId.reset();
                m.docId.reset();
                m.spDetId.reset();
                m.sf1Id.reset();
                m.sf2Id.reset();
                moveRows.rewritten.add(moveId, unkeyed(TradeRecords::RowOf(m)));
            } else {
                m.prdEntDetId = keys.take(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
                moveRows.added.add(TradeRecords::RowOf(m));
                stored.opening.insert({prdEntId, in.gdnId}, *m.prdEntDetId);
            }
        }

        opStkRows.flush();
        batchRows.flush();
        moveRows.flush();
        yr.execute(QStringLiteral("update OpStk set CostId = 1 where CostId = 0"), {}, kStep);
    }

    QList<LXUtil01::PrdRates> rates;  // the masters' rates to update after the commit

private:
    const Input& in;
    TableRows opStkRows, batchRows, moveRows;
};

}  // namespace

namespace {

// The save's reads and writes, whole or not at all; gives the rates for the master.
QList<LXUtil01::PrdRates> WriteAll(AppState& st, const Input& in)
{
    Connection& yr = *st.gcnYear;
    QList<long long> prdIds;
    {
        QSet<long long> seen;
        for (const Line& l : in.lines)
            if (l.prdId > 0 && !seen.contains(l.prdId)) {
                seen.insert(l.prdId);
                prdIds << l.prdId;
            }
    }

    Transaction ty(yr);
    yr.lockForWrite(kStep);
    Writer w(st, in);
    w.write(prdIds);
    ty.commit();
    return w.rates;
}

// The opening stock's value in the settings, derived from the saved rows: a
// failure here leaves the stock saved, and the next save puts the value right.
void WriteStockValue(AppState& st)
{
    Connection& set = *st.gcnSet;
    const double value = OpeningStockValue(st);
    Transaction ts(set);
    const QVariant setId = set.value(QStringLiteral("Select StkSetId from StkSet where NewId = ? And OldId = ?"),
                                     {st.gintNewId, st.gintOldId}, kStep);
    if (setId.isValid() && !setId.isNull())
        set.execute(QStringLiteral("Update StkSet set OpStkValBS = ?, OpStkVal = 0, ClStkVal = 0 where StkSetId = ?"),
                    {value, setId}, kStep);
    else
        set.execute(QStringLiteral("Insert into StkSet (StkSetId, NewId, OldId, OpStkValBS, OpStkVal, ClStkVal) "
                                   "values (?, ?, ?, ?, 0, 0)"),
                    {set.nextKey(QStringLiteral("StkSet"), QStringLiteral("StkSetId"), kStep), st.gintNewId,
                     st.gintOldId, value},
                    kStep);
    ts.commit();
}

SavePolicy::Boxes Boxes()
{
    const auto box = [](const DbError& e) { return SaveFailureBox(kStep, e); };
    return {box, box};
}

}  // namespace

Result SaveOpeningStock(AppState& st, const Input& in)
{
    Result r;
    QList<LXUtil01::PrdRates> rates;
    if (!SavePolicy::RunFor(
            r, [&] { rates = WriteAll(st, in); }, Boxes()))
        return r;
    r.status = Status::Saved;
    // The stock is saved: a stock value or rate history that fails says so
    // and is not worth saving the stock again.
    SavePolicy::Run([&] { WriteStockValue(st); }, Boxes());
    SavePolicy::Run(
        [&] {
            for (const LXUtil01::PrdRates& p : rates)
                LXUtil01::UpPrdRates(st, *st.gcnMst, p);
        },
        Boxes());
    return r;
}

int CheckNDel(AppState& st)
{
    Connection& yr = *st.gcnYear;
    const QString step = QStringLiteral("(CheckNDel) ");
    Transaction t(yr);
    // A batch has one opening movement in each godown it is kept in: only
    // a godown holding two or more of them is doubled.
    QSqlQuery q = yr.exec(QStringLiteral("Select PrdEntDet.PrdEntId, PrdEntDet.GdnId from PrdEntDet, PrdEnt where "
                                         "PrdEntDet.PrdEntId = PrdEnt.PrdEntId And PrdEnt.NewId = ? And "
                                         "PrdEntDet.DocId = 99 group by PrdEntDet.PrdEntId, PrdEntDet.GdnId having "
                                         "count(PrdEntDet.PrdEntDetId) > 1"),
                          {st.gintNewId}, step);
    QList<std::pair<long long, long long>> doubled;
    while (q.next())
        doubled.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    for (const auto& [prdEntId, gdnId] : std::as_const(doubled))
        yr.execute(QStringLiteral("Delete from PrdEntDet where DocId = 99 And PrdEntId = ? And GdnId = ?"),
                   {prdEntId, gdnId}, step);
    t.commit();
    QSet<long long> batches;
    for (const auto& d : std::as_const(doubled))
        batches.insert(d.first);
    return int(batches.size());
}

}  // namespace OpeningStockSave
