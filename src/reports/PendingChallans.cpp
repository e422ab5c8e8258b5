/*
 * Reads a period's challans together with the bill each one led to, and stores them as a numbered
 * run of TmpPend for the report to print. Three connections take part: documents and their lines
 * come from the year's data, account names from the masters, and the run goes to the work
 * database. The run id ties the steps together: Write returns it, JobFor selects by it, and Drop
 * deletes by it.
 */
#include "reports/PendingChallans.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/NetAmount.h"
#include "stock/StockSql.h"
#include "core/RowBatch.h"
#include "reports/YearDocs.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace PendingChallans {

namespace {

const QString kStep = QStringLiteral("Populating");
constexpr int kRemark = 150;
constexpr int kNamesPerQuery = 500;

// A document's lines summed as its net amount sums them.
const QString kLineSum = QStringLiteral(
    "coalesce(%1.Qty, 0) * coalesce(%1.Rate, 0) - coalesce(%1.Disc1Val, 0) - coalesce(%1.Disc3Val, 0) + "
    "coalesce(%1.ExPUnit, 0) + coalesce(%1.SGSTVal, 0) + coalesce(%1.IGSTVal, 0) + coalesce(%1.CESSVal, 0)");

QString docNo(const QVariant& pref, const QVariant& no)
{
    // No separator is added and the number has no decimals: prefix " DC/ " with number 12 gives
    // "DC/12".
    return SqlText::text(pref).trimmed() + QString::number(StockSql::num(no), 'f', 0);
}

// Takes eight neighbouring columns from position at, in the order line count, line sum, discount,
// tax, total, other additions, other deductions, round-up. Read's SELECT lists them in this order
// twice, from 6 for the challan and from 22 for the bill, so a column added there shifts these
// positions.
LibStk01::NetParts netParts(const QSqlQuery& q, int at)
{
    LibStk01::NetParts p;
    p.lines = q.value(at).toLongLong();
    p.lineSum = StockSql::num(q.value(at + 1));
    p.discVal = StockSql::num(q.value(at + 2));
    p.sTaxVal = StockSql::num(q.value(at + 3));
    p.totVal = StockSql::num(q.value(at + 4));
    p.addOthVal = StockSql::num(q.value(at + 5));
    p.lessOthVal = StockSql::num(q.value(at + 6));
    p.roundUp = StockSql::num(q.value(at + 7));
    return p;
}

// The names of the accounts, read a few hundred at a time.
QHash<long long, QString> namesOf(AppState& st, const QSet<long long>& ids)
{
    QHash<long long, QString> names;
    QList<long long> all(ids.begin(), ids.end());
    // 1,200 accounts take three queries, of 500, 500 and 200 ids. An account that is not found
    // gets no entry, and its name then reads as a null string.
    for (qsizetype at = 0; at < all.size(); at += kNamesPerQuery) {
        SqlText::Where w;
        w.addIn(QStringLiteral("ActId"), all.mid(at, kNamesPerQuery));
        QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT ActId, ActName FROM ActMst") + w.sql(), w.params, kStep);
        while (q.next())
            names.insert(q.value(0).toLongLong(), SqlText::text(q.value(1)));
    }
    return names;
}

}  // namespace

// Order and repeats are kept: "95, x,,7" gives 95 and 7, and an empty text gives an empty list.
QList<int> KindsOf(const QString& list)
{
    QList<int> kinds;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int k = part.trimmed().toInt(&ok);
        if (ok)
            kinds << k;
    }
    return kinds;
}

QList<Row> Read(AppState& st, const QList<int>& kinds, const QDate& from, const QDate& to, Mode mode)
{
    // The bill of a challan: the one its LinkId names, else the first of its
    // kind's sales document (93 for the pharmacy challan, 7 for the general
    // one) whose DCGRN names it, read once for the year and joined.
    SqlText::Where w;
    YearDocs::addPeriod(w, st, QStringLiteral("c."), from, to);
    w.addIn(QStringLiteral("c.DocId"), kinds);
    // The inner query settles each challan's Link, so that the outer one can filter on it. The
    // subquery g holds one row per challan and kind, the lowest bill id, so joining it does not
    // multiply the challan's lines in the sums. It is bound to company and year but not to the
    // period, so a bill dated after the period still counts. If challan 40 has a LinkId that no
    // document carries, and bill 77 has DCGRN 40, Link is 77. The bill's own lines are summed in
    // separate subqueries, because joining them would repeat both sides.
    const QString sql =
        QStringLiteral(
            "SELECT x.SPId, x.DocPref, x.DocNo, x.DocDate, x.Act1Id, x.DocRmk, x.Lines, x.LineSum, x.DiscVal, "
            "x.STaxVal, x.TOTVal, x.AddOthVal, x.LessOthVal, x.RoundUp, x.Link, b.SPId, b.DocId, b.DocPref, "
            "b.DocNo, b.DocDate, b.CNTId, b.DocRmk, (SELECT count(*) FROM SPDet bd WHERE bd.SPId = b.SPId), "
            "(SELECT sum(%1) FROM SPDet bd WHERE bd.SPId = b.SPId), b.DiscVal, b.STaxVal, b.TOTVal, b.AddOthVal, "
            "b.LessOthVal, b.RoundUp FROM (SELECT c.SPId, c.DocPref, c.DocNo, c.DocDate, c.Act1Id, c.DocRmk, "
            "count(d.SPDetId) AS Lines, sum(%2) AS LineSum, c.DiscVal, c.STaxVal, c.TOTVal, c.AddOthVal, "
            "c.LessOthVal, c.RoundUp, CASE WHEN coalesce(c.LinkId, 0) > 0 AND EXISTS (SELECT 1 FROM SP lb WHERE "
            "lb.SPId = c.LinkId) THEN c.LinkId ELSE "
            "coalesce(min(g.BillId), 0) END AS Link FROM SP c LEFT JOIN SPDet d ON d.SPId = c.SPId LEFT JOIN "
            "(SELECT DCGRN, DocId, min(SPId) AS BillId FROM SP WHERE NewId = ? AND OldId = ? AND DocId IN (7, 93) "
            "AND DCGRN > 0 GROUP BY DCGRN, DocId) g ON g.DCGRN = c.SPId AND g.DocId = CASE WHEN c.DocId = 10 THEN "
            "7 ELSE 93 END%3 GROUP BY c.SPId, c.DocPref, c.DocNo, c.DocDate, c.Act1Id, c.DocRmk, c.DiscVal, "
            "c.STaxVal, c.TOTVal, c.AddOthVal, c.LessOthVal, c.RoundUp, c.LinkId) x LEFT JOIN SP b ON b.SPId = "
            "x.Link AND x.Link > 0 WHERE %4 ORDER BY x.DocDate, x.SPId")
            .arg(kLineSum.arg(QStringLiteral("bd")), kLineSum.arg(QStringLiteral("d")), w.sql(),
                 mode == Mode::Pending ? QStringLiteral("x.Link <= 0") : QStringLiteral("x.Link > 0"));
    // The placeholders are positional: the two in subquery g stand before the period and kind
    // conditions in the text, so their values come first.
    const QVariantList params = QVariantList{st.gintNewId, st.gintOldId} + w.params;
    QList<Row> rows;
    QSet<long long> accounts;
    QList<std::pair<long long, long long>> parties;  // challan party, bill party
    QSqlQuery q = st.gcnYear->exec(sql, params, kStep);
    while (q.next()) {
        Row r;
        r.challanId = q.value(0).toLongLong();
        r.challanNo = docNo(q.value(1), q.value(2));
        r.challanDate = q.value(3).toDate();
        r.remark = SqlText::text(q.value(5)).left(kRemark);
        r.amount = LibStk01::NetAmountOf(netParts(q, 6));
        r.billed = q.value(14).toLongLong() > 0;
        long long billParty = 0;
        if (!q.value(15).isNull() && q.value(15).toLongLong() > 0) {
            r.billId = q.value(15).toLongLong();
            r.billKind = q.value(16).toInt();
            r.billNo = docNo(q.value(17), q.value(18));
            r.billDate = q.value(19).toDate();
            // The bill's party is its CNTId, while the challan's is its Act1Id.
            billParty = q.value(20).toLongLong();
            r.billRemark = SqlText::text(q.value(21)).left(kRemark);
            r.billAmount = LibStk01::NetAmountOf(netParts(q, 22));
        }
        const long long party = q.value(4).toLongLong();
        accounts << party << billParty;
        // Kept in step with rows: entry i holds the account ids of row i until the names are
        // known.
        parties.append({party, billParty});
        rows << r;
    }
    // 0 marks a missing account, such as the bill party of a pending challan, and is not looked
    // up.
    accounts.remove(0);
    if (accounts.isEmpty())
        return rows;
    const QHash<long long, QString> names = namesOf(st, accounts);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i].party = names.value(parties[i].first);
        rows[i].billParty = names.value(parties[i].second);
    }
    return rows;
}

long long Write(AppState& st, long long previousRun, const QList<Row>& rows)
{
    Connection& wk = *st.gcnDatWk;
    Transaction tx(wk);
    if (previousRun > 0)
        wk.execute(QStringLiteral("DELETE FROM TmpPend WHERE PendId = ?"), {previousRun}, kStep);
    if (rows.isEmpty()) {
        // The commit is still needed here, to keep the deletion of the previous run.
        tx.commit();
        return previousRun;
    }
    // An empty table gives a null maximum, hence run 1. The maximum is read after the deletion, so
    // a number can return: with runs 4 and 5 stored and 5 the previous one, the new run is 5
    // again.
    const long long run = wk.value(QStringLiteral("SELECT max(PendId) FROM TmpPend"), {}, kStep).toLongLong() + 1;
    RowBatch batch(wk, QStringLiteral("TmpPend"), kStep);
    const QDate today = QDate::currentDate();
    for (const Row& r : rows) {
        ColumnRow t;
        t.set("PendId", run);
        t.set("BasDocId", r.challanId);
        t.set("BasDocNo", r.challanNo);
        t.set("BasDocDate", r.challanDate);
        t.set("BasDocParty", SqlText::notNull(r.party));
        t.set("BaseDocAmt", r.amount);
        t.set("BasDocRmk", SqlText::notNull(r.remark));
        // Holds the bill's document kind, not its id, unlike BasDocId above, which holds the
        // challan's id.
        t.set("NextDocId", r.billId > 0 ? r.billKind : 0);
        t.set("NextDocNo", SqlText::notNull(r.billNo));
        // A row without a bill gets today's date here, but a null amount below.
        t.set("NextDocDate", r.billId > 0 ? r.billDate : today);
        t.set("NextDocParty", SqlText::notNull(r.billParty));
        t.set("NextDocAmt", r.billId > 0 ? QVariant(r.billAmount) : QVariant());
        t.set("NextDocRmk", SqlText::notNull(r.billRemark));
        batch.add(t);
    }
    // Rows still waiting in the batch must be written before the commit to belong to this
    // transaction.
    batch.flush();
    tx.commit();
    return run;
}

void Drop(AppState& st, long long run)
{
    // Run ids start at 1, so 0 or less means there is nothing to delete.
    if (run <= 0)
        return;
    Transaction tx(*st.gcnDatWk);
    st.gcnDatWk->execute(QStringLiteral("DELETE FROM TmpPend WHERE PendId = ?"), {run}, kStep);
    tx.commit();
}

RegisterReport::Job JobFor(const AppState& /*st*/, long long run, Mode mode, const QDate& from, const QDate& to)
{
    RegisterReport::Job job;
    job.file = QStringLiteral("RptNonPendDC.rpt");
    // Run 12 gives "{TmpPend.PendId} = 12", which keeps other runs in the table out of the print.
    job.selection = QStringLiteral("{TmpPend.PendId} = ") + QString::number(run);
    job.titleName = QStringLiteral("RptHdng");
    job.title = (mode == Mode::Pending ? QStringLiteral("Pending DC Report from ")
                                       : QStringLiteral("Non-Pending DC Report from ")) +
                from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" to ") +
                to.toString(QStringLiteral("dd/MM/yyyy"));
    job.slotKinds = QStringLiteral("W");
    job.filesAlways = false;
    return job;
}

}  // namespace PendingChallans
