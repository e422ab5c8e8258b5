// The settlements of a merge or import: the source's bill-wise adjustments
// (AgA2) that a document this run copied made against an item this run
// wrote. Each copier wrote its document's own item at the whole amount; an
// adjustment brought across takes its amount off the adjusting document's
// item, as the bill-wise dialog does, so each party's outstanding is the
// source's. An adjustment against an item that did not come across stays
// on the adjusting document's item, on account.
#include "core/LibFun01.h"
#include "exchange/MergeRun.h"
#include "core/RowBatch.h"

#include <QSet>

#include <utility>

namespace CompanyMerge {

namespace {

const QString kSettleStep = QStringLiteral("Merging settlements");

double cents(double v) { return LibFun01::RoundAmount(v); }

}  // namespace

void copySettlements(Run& r)
{
    if (r.items.isEmpty() || r.vouchers.isEmpty() || !r.srcYear)
        return;
    Connection& src = *r.srcYear;
    if (!src.tableExists(QStringLiteral("AgA2")) || !src.tableExists(QStringLiteral("AgA1")))
        return;
    Connection& yr = r.year();
    QSqlQuery q = src.exec(
        QStringLiteral("SELECT b.DocId, b.DocPref, b.DocNo, b.DocDate, b.DueDate, b.File1Id, b.ActId, b.ActEffect, "
                       "b.DocAmt, b.AdjAmt, a.DocId, a.File1Id, a.ActId, a.ActEffect FROM AgA2 b JOIN AgA1 a ON "
                       "a.AgA1Id = b.AgA1Id WHERE b.NewId = ? ORDER BY b.AgA2Id"),
        {r.src.company.newId}, kSettleStep);
    Names& accounts = r.namesOf(QStringLiteral("ActMst"));
    QHash<long long, double> amount, against;  // by the open year's AgA1Id
    for (const Run::ItemWritten& i : std::as_const(r.items))
        amount.insert(i.agA1Id, i.amount);
    QHash<long long, long long> groups;
    QSet<long long> changed;
    RowBatch adjustments(yr, QStringLiteral("AgA2"), kSettleStep);
    long long nextId = 0;
    while (q.next()) {
        const long long srcAdjuster = idOf(q.value(5));
        const auto newFile1 = r.vouchers.constFind(srcAdjuster);
        if (srcAdjuster <= 0 || newFile1 == r.vouchers.constEnd())
            continue;
        const long long actId = accounts.translate(q.value(6));
        const QString effect = SqlText::text(q.value(7)).trimmed();
        const int itemDocId = int(idOf(q.value(10)));
        const long long itemFile1 = itemDocId == -1 ? 0 : idOf(q.value(11));
        if (actId == 0 || (itemDocId != -1 && itemFile1 <= 0))
            continue;
        const Run::ItemWritten own = r.items.value(Run::itemKey(srcAdjuster, actId, effect));
        const Run::ItemWritten item = r.items.value(
            Run::itemKey(itemFile1, accounts.translate(q.value(12)), SqlText::text(q.value(13)).trimmed()));
        if (own.agA1Id == 0 || item.agA1Id == 0 || own.agA1Id == item.agA1Id)
            continue;
        const double adj = cents(LibFun01::Val(q.value(9)));
        const QString docPref = SqlText::notNull(SqlText::text(q.value(1)));
        const long long docNo = idOf(q.value(2));
        const QDate docDate = toDate(q.value(3));
        if (adj <= 0)
            continue;
        if (cents(amount.value(item.agA1Id) - against.value(item.agA1Id) - adj) < 0 ||
            cents(amount.value(own.agA1Id) - adj - against.value(own.agA1Id)) < 0) {
            r.note(QStringLiteral("%1: the adjustment of %2 by %3%4 of %5 is more than its items hold; it stays on "
                                  "account.")
                       .arg(kSettleStep, LibFun01::FormatAmount(adj, 2), docPref, QString::number(docNo),
                            docDate.toString(QStringLiteral("dd/MM/yyyy"))));
            continue;
        }
        against[item.agA1Id] = cents(against.value(item.agA1Id) + adj);
        amount[own.agA1Id] = cents(amount.value(own.agA1Id) - adj);
        changed.insert(own.agA1Id);

        auto g = groups.constFind(actId);
        if (g == groups.constEnd())
            g = groups.insert(actId, idOf(r.mst().value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"),
                                                        {actId}, kSettleStep)));
        if (nextId == 0)
            nextId = yr.nextKey(QStringLiteral("AgA2"), QStringLiteral("AgA2Id"), kSettleStep);
        DocRows::Row row;
        row.set("AgA2Id", nextId++);
        row.set("AgA1Id", item.agA1Id);
        row.set("NewId", r.st.gintNewId);
        row.set("OldId", r.st.gintOldId);
        row.set("LocId", r.st.gintLocId);
        row.set("DocId", idOf(q.value(0)));
        row.set("DocPref", docPref);
        row.set("DocNo", docNo);
        row.set("DocDate", docDate.isValid() ? QVariant(docDate) : QVariant());
        const QDate due = toDate(q.value(4));
        row.set("DueDate", due.isValid() ? QVariant(due) : QVariant());
        row.set("File1Id", *newFile1);
        row.set("GrpId", *g);
        row.set("ActId", actId);
        row.set("ActEffect", effect);
        row.set("DocAmt", cents(LibFun01::Val(q.value(8))));
        row.set("AdjAmt", adj);
        row.set("AgA2Ext", QString(""));
        adjustments.add(row);
    }
    adjustments.flush();
    // What the adjusting documents left open; none is kept when nothing is.
    for (long long id : std::as_const(changed)) {
        if (amount.value(id) <= 0 && against.value(id) <= 0)
            yr.execute(QStringLiteral("DELETE FROM AgA1 WHERE AgA1Id = ?"), {id}, kSettleStep);
        else
            yr.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {amount.value(id), id},
                       kSettleStep);
    }
}

}  // namespace CompanyMerge
