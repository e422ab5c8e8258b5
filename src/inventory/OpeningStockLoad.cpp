/*
 * Loads stored opening stock for the window in two stages. OpenSelection gathers just the row ids
 * and the totals for a godown and cost centre, and NextPage then turns a slice of those ids into
 * full lines, moving the position kept in the Selection. Stock and batches are in the year
 * database while products, units and godowns are in the masters, so names are looked up separately
 * and a sub-group filter travels through a temporary table. The remaining functions fill pick
 * lists and turn typed names into ids.
 */
#include "inventory/OpeningStockLoad.h"

#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "trade/DocRows.h"

#include <QHash>
#include <QSqlQuery>

namespace OpeningStockLoad {

using OpStkLines::Line;

namespace {
const QString kStep = QStringLiteral("Displaying");

// Also covers a Sum over no rows, which SQL returns as NULL.
double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Shared by the id list and the totals, so both stay within the same company, year, location,
// godown and cost centre.
SqlText::Where selectionWhere(AppState& st, long long gdnId, long long costId)
{
    SqlText::Where w;
    w.add(QStringLiteral("DocId = 99"))
        .add(QStringLiteral("NewId = ?"), st.gintNewId)
        .add(QStringLiteral("OldId = ?"), st.gintOldId)
        .add(QStringLiteral("RefId = '1'"))
        .add(QStringLiteral("CostId = ?"), costId)
        .add(QStringLiteral("GdnId = ?"), gdnId)
        .add(QStringLiteral("LocId = ?"), st.gintLocId);
    return w;
}
}  // namespace

// Copies product ids found in the masters into the year database, where a query on OpStk can use
// them as a subquery. The returned number marks this run's rows; the caller has to pass it to
// DeleteTempProducts when finished.
long long WriteTempProducts(AppState& st, const QList<long long>& prdIds)
{
    Connection& yr = *st.gcnYear;
    // The write lock makes the highest run number plus one this run's alone.
    WriteTransaction t(yr, kStep);
    const long long tempId = yr.nextKey(QStringLiteral("TempOpStk"), QStringLiteral("TempId"), kStep);
    // Limits the bound values to 400 per statement, two for each product. 450 products go in as
    // 200, 200 and 50.
    constexpr int kBatch = 200;
    for (qsizetype from = 0; from < prdIds.size(); from += kBatch) {
        const qsizetype n = std::min<qsizetype>(kBatch, prdIds.size() - from);
        QStringList marks;
        QVariantList params;
        for (qsizetype i = from; i < from + n; ++i) {
            marks << QStringLiteral("(?, ?)");
            params << tempId << prdIds[i];
        }
        yr.execute(QStringLiteral("Insert into TempOpStk (TempId, PrdId) values ") + marks.join(QLatin1Char(',')),
                   params, kStep);
    }
    if (prdIds.isEmpty())
        // Holds the number while the run lasts, so the next run takes another.
        yr.execute(QStringLiteral("Insert into TempOpStk (TempId, PrdId) values (?, 0)"), {tempId}, kStep);
    t.commit();
    return tempId;
}

void DeleteTempProducts(AppState& st, long long tempId)
{
    Transaction t(*st.gcnYear);
    st.gcnYear->execute(QStringLiteral("Delete from TempOpStk where TempId = ?"), {tempId}, kStep);
    t.commit();
}

// Reads ids rather than rows, so a large selection opens quickly and NextPage fetches the details
// as they are needed.
Selection OpenSelection(AppState& st, long long gdnId, long long costId, long long subGroupId)
{
    Connection& yr = *st.gcnYear;
    Selection sel;
    sel.gdnId = gdnId;
    sel.costId = costId;
    {
        // The selection matches CostId exactly, so rows without a valid cost centre are moved to
        // centre 1 first; otherwise they would not be found under it. This changes the whole
        // table, not just the chosen godown.
        Transaction t(yr);
        yr.execute(QStringLiteral("Update OpStk set CostId = 1 where CostId <= 0"), {}, kStep);
        t.commit();
    }
    SqlText::Where w = selectionWhere(st, gdnId, costId);
    long long tempId = 0;
    // A sub group below 1 means no filter. A sub group without products still adds the condition,
    // so it selects nothing instead of everything.
    if (subGroupId >= 1) {
        QList<long long> prdIds;
        QSqlQuery p = st.gcnMst->exec(QStringLiteral("Select PrdId from PrdMst where NewId = ? and PrdGrpId = ?"),
                                      {st.gintNewId, subGroupId}, kStep);
        while (p.next())
            prdIds << p.value(0).toLongLong();
        tempId = WriteTempProducts(st, prdIds);
        w.add(QStringLiteral("PrdId in (select PrdId from TempOpStk where TempId = ?)"), tempId);
    }
    try {
        // The order by OpStkId fixes the order in which the pages show the rows.
        QSqlQuery q =
            yr.exec(QStringLiteral("Select OpStkId from OpStk") + w.sql() + QStringLiteral(" order by OpStkId"),
                    w.params, kStep);
        while (q.next())
            sel.ids << q.value(0).toLongLong();
    } catch (...) {
        // The temporary rows are already committed, so a failed query would leave them behind;
        // they are removed before the error goes on.
        if (tempId > 0)
            DeleteTempProducts(st, tempId);
        throw;
    }
    if (tempId > 0)
        DeleteTempProducts(st, tempId);
    // A fresh condition without the sub group: the totals cover the whole godown and cost centre
    // even when the list is filtered. The amount is quantity times rate, without taxes.
    const SqlText::Where all = selectionWhere(st, gdnId, costId);
    QSqlQuery t = yr.exec(QStringLiteral("Select Sum(Qty), Sum(Qty * Rate) from OpStk") + all.sql(), all.params, kStep);
    if (t.next()) {
        sel.totalQty = num(t.value(0));
        sel.totalAmount = num(t.value(1));
    }
    return sel;
}

// Builds the next lines in selection order and moves sel.next on. Rows, names, batches and
// movements are each fetched once for the page and joined in memory, instead of with queries per
// line.
QList<Line> NextPage(AppState& st, Selection& sel, int count)
{
    QList<Line> out;
    if (sel.exhausted())
        return out;
    // The last page may be short: 45 ids read 20 at a time give 20, 20 and 5.
    const QList<long long> ids = sel.ids.mid(sel.next, count);
    Connection& yr = *st.gcnYear;
    SqlText::Where w;
    w.addIn(QStringLiteral("OpStkId"), ids);
    QSqlQuery q = yr.exec(QStringLiteral("Select OpStkId, PrdId, PrdExt1, PrdExt2, Qty, Qty1, UnitId, Rate, Rate1, "
                                         "Rate2, Rate3, TaxType, TaxRate, TaxVal, SGSTRate, SGSTVal, IGSTRate, "
                                         "IGSTVal, CESSRate, CESSVal, GdnId from OpStk") +
                              w.sql(),
                          w.params, kStep);
    QHash<long long, Line> byId;
    QHash<long long, long long> gdnOf;
    QList<long long> prdIds, unitIds;
    while (q.next()) {
        Line l;
        l.opStkId = q.value(0).toLongLong();
        l.prdId = q.value(1).toLongLong();
        l.batchNo = q.value(2).isNull() ? QString() : q.value(2).toString();
        const QString exp = q.value(3).isNull() ? QString() : q.value(3).toString();
        const QDate d = LibPrdEnt::ExpiryDate(exp);
        // Text that cannot be read as a date is shown as stored, so nothing the user entered is
        // lost.
        l.expiry = d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : exp;
        l.qty = num(q.value(4));
        l.freeQty = num(q.value(5));
        l.unitId = q.value(6).toLongLong();
        l.rate = num(q.value(7));
        l.rate1 = num(q.value(8));
        l.rate2 = num(q.value(9));
        l.mrp = num(q.value(10));
        // The type is read as text and converted; blank or non-numeric text becomes 0, which has
        // no type name.
        l.taxType = q.value(11).toString().trimmed().toInt();
        l.taxTypeName = OpStkLines::TaxTypeName(l.taxType);
        l.taxRate = num(q.value(12));
        l.taxVal = num(q.value(13));
        l.sgstRate = num(q.value(14));
        l.sgstVal = num(q.value(15));
        l.igstRate = num(q.value(16));
        l.igstVal = num(q.value(17));
        l.cessRate = num(q.value(18));
        l.cessVal = num(q.value(19));
        // Worked out again from the loaded figures, so it must follow the quantity, rate and tax
        // fields above.
        l.value = OpStkLines::FullValue(l);
        gdnOf.insert(l.opStkId, q.value(20).toLongLong());
        prdIds << l.prdId;
        unitIds << l.unitId;
        byId.insert(l.opStkId, l);
    }

    const QHash<long long, std::pair<QString, QString>> products =
        DocRows::ProductCodesAndNames(*st.gcnMst, prdIds, kStep);
    const QHash<long long, QString> units = DocRows::UnitNames(*st.gcnMst, unitIds, kStep);
    // Batches of the page's products, matched by number and expiry.
    QHash<long long, QList<std::tuple<long long, QString, QVariant>>> batches;
    {
        SqlText::Where b;
        b.add(QStringLiteral("NewId = ?"), st.gintNewId).addIn(QStringLiteral("PrdId"), prdIds);
        QSqlQuery r = yr.exec(QStringLiteral("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt") + b.sql() +
                                  QStringLiteral(" order by PrdEntId"),
                              b.params, kStep);
        // Numbers are trimmed and upper-cased here just as the line's own batch number is below;
        // the two must stay alike or batches stop matching.
        while (r.next())
            batches[r.value(1).toLongLong()]
                << std::tuple{r.value(0).toLongLong(), r.value(2).toString().trimmed().toUpper(), r.value(3)};
    }
    QHash<std::pair<long long, long long>, long long> moves;  // (OpStkId, PrdEntId) -> PrdEntDetId
    {
        SqlText::Where m;
        m.add(QStringLiteral("DocId = 99"))
            .add(QStringLiteral("NewId = ?"), st.gintNewId)
            .add(QStringLiteral("OldId = ?"), st.gintOldId)
            .addIn(QStringLiteral("SPId"), ids);
        QSqlQuery r = yr.exec(QStringLiteral("Select PrdEntDetId, SPId, PrdEntId, GdnId from PrdEntDet") + m.sql() +
                                  QStringLiteral(" order by PrdEntDetId"),
                              m.params, kStep);
        while (r.next()) {
            const long long spId = r.value(1).toLongLong();
            // A movement in another godown than its opening-stock row is not taken as that row's
            // movement.
            if (r.value(3).toLongLong() != gdnOf.value(spId))
                continue;
            const auto k = std::pair{spId, r.value(2).toLongLong()};
            // Rows come in PrdEntDetId order, so the lowest id is kept when a row and batch have
            // several movements.
            if (!moves.contains(k))
                moves.insert(k, r.value(0).toLongLong());
        }
    }

    // Walks the ids and not the hash, because neither the hash nor the query above has an order of
    // its own.
    for (long long id : ids) {
        auto it = byId.find(id);
        if (it == byId.end())
            continue;  // gone meanwhile
        Line l = it.value();
        const auto pr = products.value(l.prdId);
        l.prdCode = pr.first.toUpper();
        l.prdName = pr.second.toUpper();
        l.unitName = units.value(l.unitId);
        const QString batch = l.batchNo.trimmed().toUpper();
        // Number and expiry must both match, since one batch number can occur with different
        // expiries. The first match wins, which is the lowest PrdEntId; with no match the line
        // keeps 0 and counts as not stored.
        for (const auto& [prdEntId, no, expiry] : batches.value(l.prdId))
            if (no == batch && LibPrdEnt::SameExpiry(expiry, l.expiry)) {
                l.prdEntId = prdEntId;
                break;
            }
        l.prdEntDetId = l.prdEntId > 0 ? moves.value({l.opStkId, l.prdEntId}) : 0;
        out << l;
    }
    // Counts the ids taken, not the lines produced. If one of 20 rows has gone, 19 lines are
    // returned but the position still moves by 20, so the next page repeats nothing.
    sel.next += int(ids.size());
    return out;
}

namespace {

// Reads an executed query to its end; the first column must be the id and the second the name.
Items itemsOf(QSqlQuery q)
{
    Items out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

}  // namespace

Items SubGroups(AppState& st, long long mainGroupId, const QString& step)
{
    return itemsOf(st.gcnMst->exec(QStringLiteral("Select PrdGrpId, PrdGrpName from PrdGrpMst where NewId = ? And "
                                                  "PrdGrpMnId = ? order by PrdGrpName"),
                                   {st.gintNewId, mainGroupId}, step));
}

// Names are given in capitals and sorted that way, so the list order does not depend on how a name
// was typed.
Items SearchNames(AppState& st, const QString& step)
{
    return itemsOf(st.gcnMst->exec(QStringLiteral("Select PrdId, upper(PrdName) from PrdMst where NewId = ? "
                                                  "Order by upper(PrdName)"),
                                   {st.gintNewId}, step));
}

// Both sides are trimmed and upper-cased, so a name picked from SearchNames finds its product. The
// lowest PrdId wins among equal names, and an empty result converts to 0.
long long ProductByName(AppState& st, const QString& name, const QString& step)
{
    return st.gcnMst
        ->value(QStringLiteral("Select PrdId from PrdMst where NewId = ? And upper(trim(PrdName)) = ? order by PrdId"),
                {st.gintNewId, name.trimmed().toUpper()}, step)
        .toLongLong();
}

// Compares names the same way within the company; 0 means no godown has that name.
long long GodownByName(AppState& st, const QString& name, const QString& step)
{
    return st.gcnMst
        ->value(QStringLiteral("Select GdnId from GdnMst where NewId = ? And upper(trim(GdnName)) = ?"),
                {st.gintNewId, name.trimmed().toUpper()}, step)
        .toLongLong();
}

}  // namespace OpeningStockLoad
