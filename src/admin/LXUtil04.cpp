#include "admin/LXUtil04.h"

#include "accounts/BillWise.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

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

// A document as the look-ups key it: kind, prefix trimmed in capitals, number.
QString docKey(int docId, const QString& pref, long long docNo)
{
    return QString::number(docId) + QLatin1Char('\x1f') + prefixKey(pref) + QLatin1Char('\x1f') +
           QString::number(docNo);
}

// An AgA1 or AgA2 row as the tests in C++ judge it.
struct Row {
    long long id = 0;
    QString ext;
    int docId = 0;
    QString docPref;
    long long docNo = 0;
    long long actId = 0;
    QString actEffect;
    double amt = 0;  // DocAmt of an item
    QString key() const { return docKey(docId, docPref, docNo); }
};
using Test = std::function<bool(const Row&)>;

// The company's rows of AgA1 ("AgA1") or AgA2 ("AgA2") that the condition
// picks, in id order.
QList<Row> readRows(const AppState& st, const char* table, const QString& where, const QVariantList& params)
{
    const Company c = company(st, table);
    const bool items = QLatin1String(table) == QLatin1String("AgA1");
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT %1Id, %2, DocId, DocPref, DocNo, ActId, ActEffect, %3 FROM %1 WHERE ")
                .arg(QLatin1String(table), items ? QStringLiteral("AgA1Ext") : QStringLiteral("AgA2Ext"),
                     items ? QStringLiteral("DocAmt") : QStringLiteral("AdjAmt")) +
            c.where + QStringLiteral(" AND (") + where + QStringLiteral(") ORDER BY %1Id").arg(QLatin1String(table)),
        c.params + params, kStep);
    QList<Row> out;
    while (q.next()) {
        Row r;
        r.id = q.value(0).toLongLong();
        r.ext = SqlText::text(q.value(1));
        r.docId = q.value(2).toInt();
        r.docPref = SqlText::text(q.value(3));
        r.docNo = q.value(4).toLongLong();
        r.actId = q.value(5).toLongLong();
        r.actEffect = SqlText::text(q.value(6));
        r.amt = q.value(7).toDouble();
        out << r;
    }
    return out;
}

// Adjustments of the company that the condition picks and that fail the
// test (none: all picked) go.
void deleteAdjustments(const AppState& st, const QString& where, const Progress& pg, const Test& faulty = {})
{
    const QList<Row> rows = readRows(st, "AgA2", where, {});
    int done = 0;
    for (const Row& r : rows) {
        if (!faulty || faulty(r))
            st.gcnYear->execute(QStringLiteral("DELETE FROM AgA2 WHERE AgA2Id = ?"), {r.id}, kStep);
        advance(pg, ++done, int(rows.size()));
    }
}

// Items of the company that the condition picks and that fail the test are
// released. A release may add items to the documents that had adjusted the
// released one; the step looks again until nothing fails, so a second run
// finds nothing. Each round removes at least one row of AgA1 and AgA2
// together, so it ends.
void releaseItems(const AppState& st, const QString& where, const QVariantList& params, const Progress& pg,
                  const Test& faulty = {})
{
    int done = 0;
    for (;;) {
        QList<Row> found = readRows(st, "AgA1", where, params);
        if (faulty)
            found.removeIf([&](const Row& r) { return !faulty(r); });
        if (found.isEmpty())
            break;
        const int maximum = done + int(found.size());
        for (const Row& r : found) {
            BillWise::ReleaseItem(*st.gcnYear, r.id, r.ext);
            advance(pg, ++done, maximum);
        }
    }
}

// The parties of the trade documents, by document.
QHash<QString, QList<long long>> partiesOfDocuments(Connection& cn)
{
    QHash<QString, QList<long long>> out;
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT DocId, DocPref, DocNo, Act1Id FROM SP WHERE SPId > 0 AND DocId IN (%1)")
                    .arg(kTradeKinds),
                {}, kStep);
    while (q.next())
        out[docKey(q.value(0).toInt(), SqlText::text(q.value(1)), q.value(2).toLongLong())] << q.value(3).toLongLong();
    return out;
}

// The party side of the voucher headers of the voucher kinds, by document
// and account.
QHash<QString, QStringList> sidesOfVouchers(Connection& cn)
{
    QHash<QString, QStringList> out;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT DocId, DocPref, DocNo, ActId, ActEffect FROM File1 WHERE File1Id > 0 "
                                         "AND trim(DocId) IN ('67', '68', '69', '70', '71')"),
                          {}, kStep);
    while (q.next())
        out[docKey(q.value(0).toString().trimmed().toInt(), SqlText::text(q.value(1)), q.value(2).toLongLong()) +
            QLatin1Char('\x1f') + QString::number(q.value(3).toLongLong())]
            << SqlText::text(q.value(4));
    return out;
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
// is worth beside what it keeps open.
struct Settled {
    double adjusted = 0;  // what the document set against items
    double total = 0;     // its amount, as its first adjustment gives it
};
QHash<QString, Settled> settledByDocuments(Connection& cn)
{
    QHash<QString, Settled> out;
    QSqlQuery q = cn.exec(
        QStringLiteral("SELECT DocId, DocPref, DocNo, ActId, AdjAmt, DocAmt FROM AgA2 ORDER BY AgA2Id"), {}, kStep);
    while (q.next()) {
        const QString k = docKey(q.value(0).toInt(), SqlText::text(q.value(1)), q.value(2).toLongLong()) +
                          QLatin1Char('\x1f') + QString::number(q.value(3).toLongLong());
        auto it = out.find(k);
        if (it == out.end())
            it = out.insert(k, {0, q.value(5).toDouble()});
        it->adjusted += q.value(4).toDouble();
    }
    return out;
}

bool overAdjusted(const Row& item, const QHash<QString, Settled>& settled)
{
    const Settled s = settled.value(item.key() + QLatin1Char('\x1f') + QString::number(item.actId));
    const double total = round2(s.total);
    return total > 0 && round2(item.amt + s.adjusted) > total;
}

void releaseOverAdjusted(const AppState& st, const Progress& pg)
{
    Connection& cn = *st.gcnYear;
    const QList<Row> found = [&] {
        QList<Row> rows = readRows(st, "AgA1", QStringLiteral("1 = 1"), {});
        const QHash<QString, Settled> settled = settledByDocuments(cn);
        rows.removeIf([&](const Row& r) { return !overAdjusted(r, settled); });
        return rows;
    }();
    int done = 0;
    for (const Row& r : found) {
        // Judged again as it stands now: earlier releases of the step
        // change the sums of the documents they hand amounts back to.
        const QList<Row> now = readRows(st, "AgA1", QStringLiteral("AgA1Id = ?"), {r.id});
        if (!now.isEmpty() && overAdjusted(now.first(), settledByDocuments(cn)))
            BillWise::ReleaseItem(cn, r.id, r.ext);
        advance(pg, ++done, int(found.size()));
    }
}

// Step 7: the adjustments of an item that another account's document
// adjusted go back to their documents' own items (of any account); the item
// stays.
void moveForeignAdjustments(const AppState& st, const Progress& pg)
{
    Connection& cn = *st.gcnYear;
    const QList<Row> items = readRows(st, "AgA1",
                                      QStringLiteral("DocId IN (%1) AND EXISTS (SELECT 1 FROM AgA2 WHERE AgA2.AgA1Id = "
                                                     "AgA1.AgA1Id AND AgA2.ActId <> AgA1.ActId)")
                                          .arg(kTradeKinds),
                                      {});
    int done = 0;
    for (const Row& item : items) {
        for (const BillWise::Adjustment& a : BillWise::ReadAdjustments(cn, BillWise::AdjustmentsOf::Item, item.id)) {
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
                BillWise::HandBack(cn, a, a.adjAmt, BillWise::Fit8(item.ext) + a.ext, a.newId, a.locId, kStep);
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
    struct Adj {
        BillWise::Adjustment a;
        double docAmt = 0;
    };
    QList<Adj> rows;
    {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT AgA2Id, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, GrpId, "
                                             "ActId, ActEffect, DocAmt FROM AgA2 WHERE ") +
                                  c2.where + QStringLiteral(" ORDER BY AgA2Id"),
                              c2.params, kStep);
        while (q.next()) {
            Adj r;
            r.a.agA2Id = q.value(0).toLongLong();
            r.a.oldId = st.gintOldId;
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
    for (const Adj& r : rows) {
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
                own.insert(
                    k, {BillWise::AddItem(cn, BillWise::ItemOf(r.a, remainder, QString(), st.gintNewId, st.gintLocId)),
                        remainder});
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
    static_cast<DocRef&>(i) = l;
    i.file1Id = 0;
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
    if (!BillWise::RaiseFirstItem(*st.gcnYear, ownRows("AgA1"),
                                  ownParams(st, line.actId, line.docPref, line.docNo, line.docId), shortfall, kStep))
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
    Connection& cn = *st.gcnYear;
    const QString trade = QStringLiteral("DocId IN (%1)").arg(kTradeKinds);
    const QString vouchers = QStringLiteral("DocId IN (%1)").arg(kVoucherKinds);
    // The trade documents and the voucher headers: the check changes neither.
    const QHash<QString, QList<long long>> parties = partiesOfDocuments(cn);
    const auto otherParty = [&](const Row& r) {
        const QList<long long> p = parties.value(r.key());
        return std::any_of(p.cbegin(), p.cend(), [&](long long a) { return a != r.actId; });
    };
    showStep(pg, 1);
    deleteAdjustments(st, trade, pg, [&](const Row& r) { return !parties.contains(r.key()) || otherParty(r); });
    showStep(pg, 2);
    releaseItems(st, trade, {}, pg, otherParty);
    showStep(pg, 3);
    deleteAdjustments(st, vouchers + QStringLiteral(" AND NOT (%1)").arg(accountOnVoucher("AgA2")), pg);
    showStep(pg, 4);
    releaseItems(st, vouchers + QStringLiteral(" AND NOT (%1)").arg(accountOnVoucher("AgA1")), {}, pg);
    showStep(pg, 5);
    const QHash<QString, QStringList> sides = sidesOfVouchers(cn);
    releaseItems(st, vouchers, {}, pg, [&](const Row& r) {
        const QStringList s = sides.value(r.key() + QLatin1Char('\x1f') + QString::number(r.actId));
        return std::any_of(s.cbegin(), s.cend(),
                           [&](const QString& e) { return e.trimmed() != r.actEffect.trimmed(); });
    });
    releaseItems(st, QStringLiteral("DocId = 0"), {}, pg);
    showStep(pg, 6);
    releaseOverAdjusted(st, pg);
    showStep(pg, 7);
    moveForeignAdjustments(st, pg);
    showStep(pg, 8);
    const QString noOpening =
        QStringLiteral("DocId = -1 AND NOT EXISTS (SELECT 1 FROM OpBal WHERE OpBal.OpBalId > 0 AND OpBal.ActId = "
                       "%1.ActId)");
    deleteAdjustments(st, noOpening.arg(QStringLiteral("AgA2")), pg);
    showStep(pg, 9);
    releaseItems(st, noOpening.arg(QStringLiteral("AgA1")), {}, pg);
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
