#include "admin/LXUtil04.h"

#include "accounts/BillWise.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"

#include <QHash>
#include <QSqlQuery>

namespace LXUtil04 {

namespace {

const QString kStep = QStringLiteral("Checking bill wise adjustment");
const QString kTradeKinds =
    QStringLiteral("2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,162,163,165,186,210,224,228,"
                   "259,1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170,225,229,11,80,90,96,142,"
                   "12,81,91,97");
const QString kVoucherKinds = QStringLiteral("67,68,69,70,71");
// The opening items and the sales, purchase and return kinds of every model.
const QString kLastYearKinds =
    QStringLiteral("-1,2,5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,146,148,186,1,6,8,13,86,92,107,"
                   "109,111,113,115,117,119,121,123,134,150,151,170,11,80,90,96,142,12,81,91,97");

// A document's prefix is matched trimmed and in capitals everywhere, so a
// prefix stored with blanks finds its rows instead of doubling them.
QString prefixOf(const char* table)
{
    return QStringLiteral("upper(trim(coalesce(%1.DocPref, '')))").arg(QLatin1String(table));
}
QString prefixKey(const QString& docPref) { return SqlText::notNull(docPref.trimmed().toUpper()); }

double round2(double v) { return LibFun01::RoundAmount(v); }

struct Company {
    QString where;  // of table AgA1 or AgA2, aliased as the table
    QVariantList params;
};
Company company(const AppState& st, const char* table)
{
    return {QStringLiteral("%1.NewId = ? AND %1.OldId = ? AND %1.LocId = ?").arg(QLatin1String(table)),
            {st.gintNewId, st.gintOldId, st.gintLocId}};
}

void advance(const Progress& pg, int value, int maximum)
{
    if (pg.advance && !pg.advance(value, maximum))
        throw Cancelled{};
}
void showStep(const Progress& pg, int n)
{
    if (pg.step)
        pg.step(QStringLiteral("Checking step %1 of 12...").arg(n));
}

QList<long long> ids(Connection& cn, const QString& sql, const QVariantList& params)
{
    QList<long long> out;
    QSqlQuery q = cn.exec(sql, params, kStep);
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// Adjustments of the company that fail the test go (one statement).
void deleteAdjustments(const AppState& st, const QString& kinds, const QString& faulty, const Progress& pg)
{
    const Company c = company(st, "AgA2");
    const QString where = c.where + QStringLiteral(" AND AgA2.DocId IN (%1) AND (%2)").arg(kinds, faulty);
    const int n = ids(*st.gcnYear, QStringLiteral("SELECT AgA2Id FROM AgA2 WHERE ") + where, c.params).size();
    if (n > 0)
        st.gcnYear->execute(QStringLiteral("DELETE FROM AgA2 WHERE ") + where, c.params, kStep);
    advance(pg, n, n);
}

// Items of the company that fail the test are released. A release may add
// items to the documents that had adjusted the released one; the step looks
// again until nothing fails, so a second run finds nothing. Each round
// removes at least one row of AgA1 and AgA2 together, so it ends.
void releaseItems(const AppState& st, const QString& where, const QVariantList& params, const Progress& pg)
{
    Connection& cn = *st.gcnYear;
    const Company c = company(st, "AgA1");
    const QString sql = QStringLiteral("SELECT AgA1Id, AgA1Ext FROM AgA1 WHERE ") + c.where + QStringLiteral(" AND (") +
                        where + QStringLiteral(") ORDER BY AgA1Id");
    int done = 0;
    for (;;) {
        QList<QPair<long long, QString>> items;
        QSqlQuery q = cn.exec(sql, c.params + params, kStep);
        while (q.next())
            items.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
        q.finish();
        if (items.isEmpty())
            break;
        const int maximum = done + int(items.size());
        for (const auto& [id, ext] : items) {
            BillWise::ReleaseItem(cn, id, ext);
            advance(pg, ++done, maximum);
        }
    }
}

// The document of an AgA1 or AgA2 row in SP, with the prefix matched.
QString spOf(const char* table)
{
    return QStringLiteral("SELECT 1 FROM SP WHERE SP.SPId > 0 AND SP.DocId = %1.DocId AND %2 = %3 AND SP.DocNo = "
                          "%1.DocNo")
        .arg(QLatin1String(table), prefixOf("SP"), prefixOf(table));
}

// The account stands on the voucher of the row's File1Id: among its lines
// for a receipt or payment, on either side for a journal or a note.
QString accountOnVoucher(const char* table)
{
    const QString t = QLatin1String(table);
    const QString onLines = QStringLiteral("EXISTS (SELECT 1 FROM File1, File2 WHERE File1.File1Id = File2.File1Id AND "
                                           "File1.File1Id > 0 AND File1.File1Id = %1.File1Id AND File2.ActId = "
                                           "%1.ActId)")
                                .arg(t);
    const QString onHeader = QStringLiteral("EXISTS (SELECT 1 FROM File1 WHERE File1.File1Id > 0 AND File1.File1Id = "
                                            "%1.File1Id AND File1.ActId = %1.ActId)")
                                 .arg(t);
    return QStringLiteral("%2 OR (%1.DocId IN (69, 70, 71) AND %3)").arg(t, onLines, onHeader);
}

// Step 6: an item whose document has set more against other items than it
// is worth beside what it keeps open. Gives the faulty item ids among those
// of the condition.
QList<QPair<long long, QString>> overAdjusted(const AppState& st, const QString& where, const QVariantList& params)
{
    const Company c = company(st, "AgA1");
    const auto same = [](const char* alias) {
        return QStringLiteral("%1 = %2 AND %3.DocNo = AgA1.DocNo AND %3.ActId = AgA1.ActId AND %3.DocId = AgA1.DocId")
            .arg(prefixOf(alias), prefixOf("AgA1"), QLatin1String(alias));
    };
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT AgA1Id, AgA1Ext, DocAmt, (SELECT sum(b.AdjAmt) FROM AgA2 b WHERE %1), (SELECT b.DocAmt "
                       "FROM AgA2 b WHERE b.AgA2Id = (SELECT min(c.AgA2Id) FROM AgA2 c WHERE %2)) FROM AgA1 WHERE ")
                .arg(same("b"), same("c")) +
            c.where + where + QStringLiteral(" ORDER BY AgA1Id"),
        c.params + params, kStep);
    QList<QPair<long long, QString>> out;
    while (q.next()) {
        const double total = round2(q.value(4).toDouble());
        if (total > 0 && round2(q.value(2).toDouble() + q.value(3).toDouble()) > total)
            out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    }
    return out;
}

void releaseOverAdjusted(const AppState& st, const Progress& pg)
{
    const QList<QPair<long long, QString>> found = overAdjusted(st, QString(), {});
    int done = 0;
    for (const auto& [id, ext] : found) {
        // Judged again as it stands now: earlier releases of the step
        // change the sums of the documents they hand amounts back to.
        if (!overAdjusted(st, QStringLiteral(" AND AgA1Id = ?"), {id}).isEmpty())
            BillWise::ReleaseItem(*st.gcnYear, id, ext);
        advance(pg, ++done, int(found.size()));
    }
}

// Step 7: the adjustments of an item that another account's document
// adjusted go back to their documents' own items (of any account); the item
// stays.
void moveForeignAdjustments(const AppState& st, const Progress& pg)
{
    Connection& cn = *st.gcnYear;
    const Company c = company(st, "AgA1");
    const QList<long long> items =
        ids(cn,
            QStringLiteral("SELECT AgA1Id FROM AgA1 WHERE ") + c.where +
                QStringLiteral(" AND AgA1.DocId IN (%1) AND EXISTS (SELECT 1 FROM AgA2 WHERE AgA2.AgA1Id = "
                               "AgA1.AgA1Id AND AgA2.ActId <> AgA1.ActId) ORDER BY AgA1Id")
                    .arg(kTradeKinds),
            c.params);
    int done = 0;
    for (const long long item : items) {
        const QString itemExt =
            SqlText::text(cn.value(QStringLiteral("SELECT AgA1Ext FROM AgA1 WHERE AgA1Id = ?"), {item}, kStep));
        for (const BillWise::Adjustment& a : BillWise::ReadAdjustments(cn, BillWise::AdjustmentsOf::Item, item)) {
            QSqlQuery own =
                cn.exec(QStringLiteral("SELECT AgA1Id, DocAmt FROM AgA1 WHERE NewId = ? AND OldId = ? AND "
                                       "DocId = ? AND ") +
                            prefixOf("AgA1") + QStringLiteral(" = ? AND DocNo = ? AND LocId = ? ORDER BY AgA1Id"),
                        {a.newId, a.oldId, a.docId, prefixKey(a.docPref), a.docNo, a.locId}, kStep);
            if (own.next()) {
                const long long ownId = own.value(0).toLongLong();
                const double amt = own.value(1).toDouble();
                own.finish();
                cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"),
                           {round2(amt + a.adjAmt), ownId}, kStep);
            } else {
                own.finish();
                BillWise::HandBack(cn, a, a.adjAmt, BillWise::Fit8(itemExt) + a.ext, a.newId, a.locId, kStep);
            }
            cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA2Id = ?"), {a.agA2Id}, kStep);
        }
        advance(pg, ++done, int(items.size()));
    }
}

// The closing pass: a document's own item holds what the document has not
// set against other items.
void closingPass(const AppState& st, const Progress& pg)
{
    Connection& cn = *st.gcnYear;
    const Company c2 = company(st, "AgA2");
    struct Row {
        BillWise::Adjustment a;
        double docAmt = 0;
    };
    QList<Row> rows;
    {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA2Id, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, GrpId, "
                                             "ActId, ActEffect, DocAmt FROM AgA2 WHERE ") +
                                  c2.where + QStringLiteral(" ORDER BY AgA2Id"),
                              c2.params, kStep);
        while (q.next()) {
            Row r;
            r.a.agA2Id = q.value(0).toLongLong();
            r.a.docId = q.value(1).toInt();
            r.a.docPref = SqlText::text(q.value(2));
            r.a.docNo = q.value(3).toLongLong();
            r.a.docDate = toDate(q.value(4));
            r.a.dueDate = toDate(q.value(5));
            r.a.file1Id = q.value(6).toLongLong();
            r.a.grpId = q.value(7).toLongLong();
            r.a.actId = q.value(8).toLongLong();
            r.a.actEffect = SqlText::text(q.value(9));
            r.docAmt = q.value(10).toDouble();
            rows << r;
        }
    }
    const auto docKey = [](int docId, const QString& pref, long long docNo) {
        return QString::number(docId) + QLatin1Char('\x1f') + prefixKey(pref) + QLatin1Char('\x1f') +
               QString::number(docNo);
    };
    // What each document set against items, and its first own item.
    QHash<QString, double> adjusted;
    {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT DocId, DocPref, DocNo, AdjAmt FROM AgA2 WHERE ") + c2.where,
                              c2.params, kStep);
        while (q.next())
            adjusted[docKey(q.value(0).toInt(), SqlText::text(q.value(1)), q.value(2).toLongLong())] +=
                q.value(3).toDouble();
    }
    struct Own {
        long long id = 0;
        double amt = 0;
    };
    QHash<QString, Own> own;
    {
        const Company c1 = company(st, "AgA1");
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA1Id, DocId, DocPref, DocNo, DocAmt FROM AgA1 WHERE ") +
                                  c1.where + QStringLiteral(" ORDER BY AgA1Id"),
                              c1.params, kStep);
        while (q.next()) {
            const QString k = docKey(q.value(1).toInt(), SqlText::text(q.value(2)), q.value(3).toLongLong());
            if (!own.contains(k))
                own.insert(k, {q.value(0).toLongLong(), q.value(4).toDouble()});
        }
    }
    int done = 0;
    for (const Row& r : rows) {
        const QString k = docKey(r.a.docId, r.a.docPref, r.a.docNo);
        const double remainder = round2(r.docAmt - adjusted.value(k));
        if (remainder > 0) {
            auto it = own.find(k);
            if (it != own.end()) {
                if (round2(it->amt) != remainder) {
                    cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {remainder, it->id},
                               kStep);
                    it->amt = remainder;
                }
            } else {
                BillWise::Item i;
                i.newId = st.gintNewId;
                i.oldId = st.gintOldId;
                i.locId = st.gintLocId;
                i.docId = r.a.docId;
                i.file1Id = r.a.file1Id;
                i.docPref = r.a.docPref;
                i.docNo = r.a.docNo;
                i.docDate = r.a.docDate;
                i.dueDate = r.a.dueDate;
                i.docAmt = remainder;
                i.grpId = r.a.grpId;
                i.actId = r.a.actId;
                i.actEffect = r.a.actEffect;
                own.insert(k, {BillWise::AddItem(cn, i), remainder});
            }
        }
        advance(pg, ++done, int(rows.size()));
    }
}

// The voucher lines of a kind in the company and year.
QList<VoucherLine> voucherLines(const AppState& st, int docId)
{
    QList<VoucherLine> out;
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT File1.File1Id, File1.DocPref, File1.DocNo, File1.DocDate, File1.DocAmt, File2.ActId, "
                       "File2.GrpId, File2.ActEffect, File2.Amt FROM File1, File2 WHERE File1.File1Id = File2.File1Id "
                       "AND File1.NewId = ? AND File1.OldId = ? AND trim(File1.DocId) = ? ORDER BY File2.File2Id"),
        {st.gintNewId, st.gintOldId, QString::number(docId)}, kStep);
    while (q.next()) {
        VoucherLine l;
        l.file1Id = q.value(0).toLongLong();
        l.docId = docId;
        l.docPref = SqlText::text(q.value(1));
        l.docNo = q.value(2).toLongLong();
        l.docDate = toDate(q.value(3));
        l.docAmt = q.value(4).toDouble();
        l.actId = q.value(5).toLongLong();
        l.grpId = q.value(6).toLongLong();
        l.actEffect = SqlText::text(q.value(7));
        l.amt = q.value(8).toDouble();
        out << l;
    }
    return out;
}

// The document's rows of the line's account in a table (AgA1 or AgA2),
// any year and location of the company.
QString ofLine(const char* table)
{
    return QStringLiteral("DocId = ? AND %1 = ? AND DocNo = ? AND ActId = ? AND NewId = ?").arg(prefixOf(table));
}
QVariantList lineParams(const AppState& st, int docId, const QString& docPref, long long docNo, long long actId)
{
    return {docId, prefixKey(docPref), docNo, actId, st.gintNewId};
}
double sumOf(const AppState& st, const char* column, const char* table, const VoucherLine& l)
{
    return st.gcnYear
        ->value(QStringLiteral("SELECT sum(%1) FROM %2 WHERE ").arg(QLatin1String(column), QLatin1String(table)) +
                    ofLine(table),
                lineParams(st, l.docId, l.docPref, l.docNo, l.actId), kStep)
        .toDouble();
}

// The rows the correctors change: of the open company, year and location.
QString ownRows(const char* table)
{
    return QStringLiteral("NewId = ? AND OldId = ? AND LocId = ? AND DocId = ? AND ActId = ? AND %1 = ? AND DocNo = ?")
        .arg(prefixOf(table));
}
QVariantList ownParams(const AppState& st, long long actId, const QString& docPref, long long docNo, int docId)
{
    return {st.gintNewId, st.gintOldId, st.gintLocId, docId, actId, prefixKey(docPref), docNo};
}

// A new open item of a voucher's document, due when its trade document is.
void addLineItem(const AppState& st, const VoucherLine& l, double amount)
{
    Connection& cn = *st.gcnYear;
    QDate due;
    const long long spId =
        cn.value(QStringLiteral("SELECT MdlFrTrnId FROM MdlsDefM WHERE EngnId = 1 AND EngnFrTrnId = ? ORDER BY "
                                "MdlDefMId"),
                 {l.file1Id}, kStep)
            .toLongLong();
    if (spId > 0) {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT DocDate, DueDays FROM SP WHERE SPId = ?"), {spId}, kStep);
        if (q.next() && toDate(q.value(0)).isValid())
            due = toDate(q.value(0)).addDays(qint64(LibFun01::Val(q.value(1))));
    }
    BillWise::Item i;
    i.newId = st.gintNewId;
    i.oldId = st.gintOldId;
    i.locId = st.gintLocId;
    i.docId = l.docId;
    i.file1Id = 0;
    i.docPref = l.docPref;
    i.docNo = l.docNo;
    i.docDate = l.docDate;
    i.dueDate = due.isValid() ? due : l.docDate;
    i.docAmt = amount;
    i.grpId = l.grpId;
    i.actId = l.actId;
    i.actEffect = l.actEffect;
    BillWise::AddItem(cn, i);
}

}  // namespace

void CorrectExcessAdj(const AppState& st, long long actId, double amt, const QString& docPref, long long docNo,
                      int docId)
{
    Connection& cn = *st.gcnYear;
    const QList<long long> rows = [&] {
        QList<long long> out;
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA2Id, AdjAmt FROM AgA2 WHERE ") + ownRows("AgA2") +
                                  QStringLiteral(" ORDER BY AgA2Id"),
                              ownParams(st, actId, docPref, docNo, docId), kStep);
        double running = 0;
        bool crossed = false;
        while (q.next()) {
            running = round2(running + q.value(1).toDouble());
            crossed = crossed || running > round2(amt);
            if (crossed)
                out << q.value(0).toLongLong();
        }
        return out;
    }();
    for (const long long id : rows)
        cn.execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA2Id = ?"), {id}, kStep);
}

void CorrectShortAdj(const AppState& st, const VoucherLine& line, double shortfall)
{
    Connection& cn = *st.gcnYear;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA1Id, DocAmt FROM AgA1 WHERE ") + ownRows("AgA1") +
                              QStringLiteral(" ORDER BY AgA1Id"),
                          ownParams(st, line.actId, line.docPref, line.docNo, line.docId), kStep);
    if (q.next()) {
        const long long id = q.value(0).toLongLong();
        const double amt = q.value(1).toDouble();
        q.finish();
        cn.execute(QStringLiteral("UPDATE AgA1 SET DocAmt = ? WHERE AgA1Id = ?"), {round2(amt + shortfall), id}, kStep);
        return;
    }
    q.finish();
    addLineItem(st, line, shortfall);
}

void CorrectMissingAdj(const AppState& st, const VoucherLine& line)
{
    if (st.gcnYear->exists(QStringLiteral("SELECT 1 FROM AgA1 WHERE ") + ownRows("AgA1"),
                           ownParams(st, line.actId, line.docPref, line.docNo, line.docId), kStep))
        return;
    addLineItem(st, line, line.amt);
}

namespace {

// The frame of steps 10 to 12: every line of the kind, judged as it stands
// when its turn comes.
template <class Judge>
void walkLines(const AppState& st, int docId, const Progress& pg, Judge judge)
{
    const QList<VoucherLine> lines = voucherLines(st, docId);
    int done = 0;
    for (const VoucherLine& l : lines) {
        judge(l);
        advance(pg, ++done, int(lines.size()));
    }
}

}  // namespace

void CheckExcessAdj(const AppState& st, int docId, const Progress& pg)
{
    walkLines(st, docId, pg, [&](const VoucherLine& l) {
        if (round2(sumOf(st, "AdjAmt", "AgA2", l)) > round2(l.amt))
            CorrectExcessAdj(st, l.actId, l.amt, l.docPref, l.docNo, l.docId);
    });
}

void CheckShortAdj(const AppState& st, int docId, const Progress& pg)
{
    walkLines(st, docId, pg, [&](const VoucherLine& l) {
        const double total = round2(sumOf(st, "DocAmt", "AgA1", l) + sumOf(st, "AdjAmt", "AgA2", l));
        if (total > 0 && total < round2(l.amt))
            CorrectShortAdj(st, l, round2(l.amt - total));
    });
}

void CheckMissingAdj(const AppState& st, int docId, const Progress& pg)
{
    walkLines(st, docId, pg, [&](const VoucherLine& l) {
        const QVariantList p = lineParams(st, l.docId, l.docPref, l.docNo, l.actId);
        if (!st.gcnYear->exists(QStringLiteral("SELECT 1 FROM AgA1 WHERE ") + ofLine("AgA1"), p, kStep) &&
            !st.gcnYear->exists(QStringLiteral("SELECT 1 FROM AgA2 WHERE ") + ofLine("AgA2"), p, kStep))
            CorrectMissingAdj(st, l);
    });
}

void CheckBillWiseAdjustment(const AppState& st, const Progress& pg)
{
    Transaction tr(*st.gcnYear);
    showStep(pg, 1);
    deleteAdjustments(st, kTradeKinds,
                      QStringLiteral("NOT EXISTS (%1) OR EXISTS (%1 AND SP.Act1Id <> AgA2.ActId)").arg(spOf("AgA2")),
                      pg);
    showStep(pg, 2);
    releaseItems(
        st,
        QStringLiteral("AgA1.DocId IN (%1) AND EXISTS (%2 AND SP.Act1Id <> AgA1.ActId)").arg(kTradeKinds, spOf("AgA1")),
        {}, pg);
    showStep(pg, 3);
    deleteAdjustments(st, kVoucherKinds, QStringLiteral("NOT (%1)").arg(accountOnVoucher("AgA2")), pg);
    showStep(pg, 4);
    releaseItems(st, QStringLiteral("AgA1.DocId IN (%1) AND NOT (%2)").arg(kVoucherKinds, accountOnVoucher("AgA1")), {},
                 pg);
    showStep(pg, 5);
    // File1 keeps its kind as text: one kind at a time binds both forms.
    for (const QString& kind : kVoucherKinds.split(QLatin1Char(',')))
        releaseItems(st,
                     QStringLiteral("AgA1.DocId = ? AND EXISTS (SELECT 1 FROM File1 WHERE File1.File1Id > 0 AND "
                                    "trim(File1.DocId) = ? AND %1 = %2 AND File1.DocNo = AgA1.DocNo AND File1.ActId = "
                                    "AgA1.ActId AND File1.ActEffect <> AgA1.ActEffect)")
                         .arg(prefixOf("File1"), prefixOf("AgA1")),
                     {kind.toInt(), kind}, pg);
    releaseItems(st, QStringLiteral("AgA1.DocId = 0"), {}, pg);
    showStep(pg, 6);
    releaseOverAdjusted(st, pg);
    showStep(pg, 7);
    moveForeignAdjustments(st, pg);
    showStep(pg, 8);
    const QString noOpening =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM OpBal WHERE OpBal.OpBalId > 0 AND OpBal.ActId = %1.ActId)");
    deleteAdjustments(st, QStringLiteral("-1"), noOpening.arg(QStringLiteral("AgA2")), pg);
    showStep(pg, 9);
    releaseItems(st, QStringLiteral("AgA1.DocId = -1 AND ") + noOpening.arg(QStringLiteral("AgA1")), {}, pg);
    showStep(pg, 10);
    CheckExcessAdj(st, 90, pg);
    showStep(pg, 11);
    CheckShortAdj(st, 90, pg);
    showStep(pg, 12);
    CheckMissingAdj(st, 90, pg);
    closingPass(st, pg);
    tr.commit();
}

int RemoveLastYearAdjustments(const AppState& st, const LXUtil03::Progress& pg)
{
    Connection& cn = *st.gcnYear;
    // The year id is not asked: an item of any year of the company dated
    // outside the open year goes; the bar counts the same items.
    QList<QPair<long long, QString>> items;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA1Id, AgA1Ext FROM AgA1 WHERE NewId = ? AND LocId = ? AND DocId IN "
                                         "(%1) AND (DocDate < ? OR DocDate > ?) ORDER BY AgA1Id")
                              .arg(kLastYearKinds),
                          {st.gintNewId, st.gintLocId, st.gdtFrDate, st.gdtToDate},
                          QStringLiteral("Updating bill wise adjustement last year"));
    while (q.next())
        items.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    q.finish();
    int done = 0;
    for (const auto& [id, ext] : items) {
        BillWise::ReleaseItem(cn, id, ext);
        ++done;
        if (pg && !pg(done, int(items.size())))
            throw Cancelled{};
    }
    return done;
}

}  // namespace LXUtil04
