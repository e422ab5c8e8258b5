#include "core/ActBal.h"

#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace ActBal {
namespace {

const QString kBalanceStep = QStringLiteral("Account balance");

// A header's or a line's amount with its sign: debits positive.
QString signedAmount(const QString& alias, const QString& amount)
{
    return QStringLiteral("CASE WHEN %1.ActEffect = '1' THEN %1.%2 WHEN %1.ActEffect = '2' THEN -%1.%2 ELSE 0 END")
        .arg(alias, amount);
}

// The conditions a voucher header h must meet, with their values: company,
// year, status, the dates and the cost centre.
struct HeaderTest {
    QString sql;
    QVariantList params;
};

HeaderTest headerTest(const Books& b, const QString& dates, const QVariantList& dateParams)
{
    HeaderTest t;
    t.sql = QStringLiteral(" AND h.NewId = ? AND h.OldId = ? AND h.SttsId = ?") + dates;
    t.params = {b.newId, b.oldId, b.sttsId};
    t.params += dateParams;
    if (b.costId != 0) {
        t.sql += QStringLiteral(" AND h.CostId = ?");
        t.params << b.costId;
    }
    return t;
}

HeaderTest uptoTest(const Books& b, const QDate& date, Upto upto)
{
    switch (upto) {
    case Upto::Before: return headerTest(b, QStringLiteral(" AND h.DocDate < ?"), {date});
    case Upto::Through: return headerTest(b, QStringLiteral(" AND h.DocDate <= ?"), {date});
    case Upto::All:
    default: return headerTest(b, QString(), {});
    }
}

HeaderTest periodTest(const Books& b, const PeriodAsk& a)
{
    switch (a.period) {
    case Period::Range: return headerTest(b, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"), {a.from, a.to});
    case Period::Month: {
        // The year holds each calendar month once, so the month of the from
        // date is the range of its days.
        const QDate first(a.from.year(), a.from.month(), 1);
        return headerTest(b, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"),
                          {first, first.addMonths(1).addDays(-1)});
    }
    case Period::All:
    default: return headerTest(b, QString(), {});
    }
}

// Opening rows of the books (alias o).
HeaderTest openingTest(const Books& b)
{
    HeaderTest t;
    t.sql = QStringLiteral(" AND o.NewId = ? AND o.OldId = ? AND o.SttsId = ?");
    t.params = {b.newId, b.oldId, b.sttsId};
    if (b.costId != 0) {
        t.sql += QStringLiteral(" AND o.CostId = ?");
        t.params << b.costId;
    }
    return t;
}

}  // namespace

Upto UptoOf(const QString& kind)
{
    const QString k = kind.trimmed();
    if (k.compare(QLatin1String("OP"), Qt::CaseInsensitive) == 0)
        return Upto::Before;
    if (k.compare(QLatin1String("CL"), Qt::CaseInsensitive) == 0)
        return Upto::Through;
    return Upto::All;
}

double Balance(Connection& yr, long long actId, const QDate& date, Upto upto, const Books& books)
{
    const HeaderTest op = openingTest(books);
    const HeaderTest vch = uptoTest(books, date, upto);
    const QString sql =
        QStringLiteral("SELECT (SELECT COALESCE(SUM(o.OpAmt), 0) FROM OpBal o WHERE o.ActId = ?") + op.sql +
        QStringLiteral(") + (SELECT COALESCE(SUM(") + signedAmount(QStringLiteral("h"), QStringLiteral("DocAmt")) +
        QStringLiteral("), 0) FROM File1 h WHERE h.ActId = ?") + vch.sql + QStringLiteral(") + (SELECT COALESCE(SUM(") +
        signedAmount(QStringLiteral("l"), QStringLiteral("Amt")) +
        QStringLiteral("), 0) FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId = ?") + vch.sql +
        QStringLiteral(")");
    QVariantList params{actId};
    params += op.params;
    params << actId;
    params += vch.params;
    params << actId;
    params += vch.params;
    return yr.value(sql, params, kBalanceStep).toDouble();
}

QList<AccountBalance> Balances(Connection& yr, const QDate& date, Upto upto, const Books& books)
{
    const HeaderTest op = openingTest(books);
    const HeaderTest vch = uptoTest(books, date, upto);
    const QString lineAmt = signedAmount(QStringLiteral("l"), QStringLiteral("Amt"));
    // Each part is grouped by account on its own (the indexes give most rows
    // in account order), so only a few thousand partial sums are merged. The
    // lines are reached from their headers in key order, which keeps the
    // reads of both tables sequential.
    const bool early = books.yearStart.isValid() && books.yearEnd.isValid() &&
                       books.yearStart.daysTo(date) * 2 < books.yearStart.daysTo(books.yearEnd);
    const bool fewChosen = books.costId != 0 || (upto != Upto::All && early);
    QString lines;
    if (fewChosen) {
        lines = QStringLiteral(" UNION ALL SELECT l.ActId, SUM(") + lineAmt +
                QStringLiteral(") FROM File1 h CROSS JOIN File2 l WHERE l.File1Id = h.File1Id") + vch.sql +
                QStringLiteral(" GROUP BY l.ActId");
    } else {
        // Left out are the lines of every voucher not chosen or whose header
        // is gone, so a line without its header counts here no more than in
        // the joined sum above.
        lines = QStringLiteral(" UNION ALL SELECT l.ActId, SUM(") + lineAmt +
                QStringLiteral(") FROM File2 l GROUP BY l.ActId UNION ALL SELECT l.ActId, -SUM(") + lineAmt +
                QStringLiteral(") FROM (SELECT DISTINCT File1Id FROM File2) d CROSS JOIN File2 l WHERE l.File1Id = "
                               "d.File1Id AND NOT EXISTS (SELECT 1 FROM File1 h WHERE h.File1Id = d.File1Id") +
                vch.sql + QStringLiteral(") GROUP BY l.ActId");
    }
    const QString sql =
        QStringLiteral("SELECT t.ActId, SUM(t.Amt) FROM (SELECT o.ActId AS ActId, SUM(o.OpAmt) AS Amt FROM OpBal o "
                       "WHERE 1 = 1") +
        op.sql + QStringLiteral(" GROUP BY o.ActId UNION ALL SELECT h.ActId, SUM(") +
        signedAmount(QStringLiteral("h"), QStringLiteral("DocAmt")) + QStringLiteral(") FROM File1 h WHERE 1 = 1") +
        vch.sql + QStringLiteral(" GROUP BY h.ActId") + lines + QStringLiteral(") t GROUP BY t.ActId ORDER BY t.ActId");
    QVariantList params = op.params;
    params += vch.params;
    params += vch.params;
    QSqlQuery q = yr.exec(sql, params, kBalanceStep);
    QList<AccountBalance> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), LibFun01::RoundAmount(q.value(1).toDouble(), 2)});
    return out;
}

QList<PeriodBalance> PeriodBalances(Connection& yr, const QDate& from, const QDate& to, const Books& books)
{
    const HeaderTest op = openingTest(books);
    const HeaderTest vch = headerTest(books, QString(), {});
    const auto side = [](const QString& alias, const QString& amount, const char* effect) {
        return QStringLiteral("CASE WHEN %1.ActEffect = '%3' THEN %1.%2 ELSE 0 END")
            .arg(alias, amount, QLatin1String(effect));
    };
    const QString headerAmt = signedAmount(QStringLiteral("h"), QStringLiteral("DocAmt"));
    const QString lineAmt = signedAmount(QStringLiteral("l"), QStringLiteral("Amt"));
    const QString inPeriod = QStringLiteral("h.DocDate >= ? AND h.DocDate <= ?");
    // The headers by their dates; every line as if in the period and before
    // the to date; then the lines of the vouchers outside the period taken
    // back out of the period and put where their dates (or a missing header)
    // say.
    const QString sql =
        QStringLiteral("SELECT t.ActId, SUM(t.Op), SUM(t.Dr), SUM(t.Cr), SUM(t.Cl) FROM (SELECT o.ActId AS ActId, "
                       "SUM(o.OpAmt) AS Op, 0 AS Dr, 0 AS Cr, SUM(o.OpAmt) AS Cl FROM OpBal o WHERE 1 = 1") +
        op.sql + QStringLiteral(" GROUP BY o.ActId UNION ALL SELECT h.ActId, SUM(CASE WHEN h.DocDate < ? THEN ") +
        headerAmt + QStringLiteral(" ELSE 0 END), SUM(CASE WHEN ") + inPeriod + QStringLiteral(" THEN ") +
        side(QStringLiteral("h"), QStringLiteral("DocAmt"), "1") + QStringLiteral(" ELSE 0 END), SUM(CASE WHEN ") +
        inPeriod + QStringLiteral(" THEN ") + side(QStringLiteral("h"), QStringLiteral("DocAmt"), "2") +
        QStringLiteral(" ELSE 0 END), SUM(CASE WHEN h.DocDate <= ? THEN ") + headerAmt +
        QStringLiteral(" ELSE 0 END) FROM File1 h WHERE 1 = 1") + vch.sql +
        QStringLiteral(" GROUP BY h.ActId UNION ALL SELECT l.ActId, 0, SUM(") +
        side(QStringLiteral("l"), QStringLiteral("Amt"), "1") + QStringLiteral("), SUM(") +
        side(QStringLiteral("l"), QStringLiteral("Amt"), "2") + QStringLiteral("), SUM(") + lineAmt +
        QStringLiteral(") FROM File2 l GROUP BY l.ActId UNION ALL SELECT l.ActId, SUM(CASE WHEN h.DocDate < ? THEN ") +
        lineAmt + QStringLiteral(" ELSE 0 END), -SUM(") + side(QStringLiteral("l"), QStringLiteral("Amt"), "1") +
        QStringLiteral("), -SUM(") + side(QStringLiteral("l"), QStringLiteral("Amt"), "2") +
        QStringLiteral("), -SUM(CASE WHEN h.File1Id IS NULL OR h.DocDate > ? THEN ") + lineAmt +
        QStringLiteral(" ELSE 0 END) FROM (SELECT DISTINCT File1Id FROM File2) d LEFT JOIN File1 h ON h.File1Id = "
                       "d.File1Id") +
        vch.sql +
        QStringLiteral(" CROSS JOIN File2 l WHERE l.File1Id = d.File1Id AND (h.File1Id IS NULL OR h.DocDate < ? OR "
                       "h.DocDate > ?) GROUP BY l.ActId) t GROUP BY t.ActId ORDER BY t.ActId");
    QVariantList params = op.params;
    params << from << from << to << from << to << to;
    params += vch.params;
    params << from << to;
    params += vch.params;
    params << from << to;
    QSqlQuery q = yr.exec(sql, params, kBalanceStep);
    QList<PeriodBalance> out;
    const auto amount = [&q](int i) { return LibFun01::RoundAmount(q.value(i).toDouble(), 2); };
    while (q.next())
        out.append({q.value(0).toLongLong(), amount(1), amount(2), amount(3), amount(4)});
    return out;
}

double PeriodTotal(Connection& yr, long long actId, const PeriodAsk& ask, const Books& books)
{
    const QString effect = ask.side == Side::Debit ? QStringLiteral("1") : QStringLiteral("2");
    const HeaderTest vch = periodTest(books, ask);
    QString sql = QStringLiteral("SELECT ");
    QVariantList params;
    if (ask.yearStart.isValid() && ask.from == ask.yearStart) {
        const HeaderTest op = openingTest(books);
        sql += ask.side == Side::Debit
                   ? QStringLiteral("(SELECT COALESCE(SUM(o.OpAmt), 0) FROM OpBal o WHERE o.OpAmt >= 0 AND o.ActId = ?")
                   : QStringLiteral("(SELECT ABS(COALESCE(SUM(o.OpAmt), 0)) FROM OpBal o WHERE o.OpAmt < 0 AND "
                                    "o.ActId = ?");
        sql += op.sql + QStringLiteral(") + ");
        params << actId;
        params += op.params;
    }
    sql += QStringLiteral("(SELECT COALESCE(SUM(h.DocAmt), 0) FROM File1 h WHERE h.ActId = ? AND h.ActEffect = ?") +
           vch.sql +
           QStringLiteral(") + (SELECT COALESCE(SUM(l.Amt), 0) FROM File2 l INNER JOIN File1 h ON h.File1Id = "
                          "l.File1Id WHERE l.ActId = ? AND l.ActEffect = ?") +
           vch.sql + QStringLiteral(")");
    params << actId << effect;
    params += vch.params;
    params << actId << effect;
    params += vch.params;
    return yr.value(sql, params, kBalanceStep).toDouble();
}

QList<Movement> Movements(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                          bool byDay, const Books& books)
{
    if (actIds.isEmpty())
        return {};
    QStringList marks;
    QVariantList ids;
    for (long long id : actIds) {
        marks << QStringLiteral("?");
        ids << id;
    }
    const QString in = QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    const HeaderTest vch = headerTest(books, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"), {from, to});
    const auto sides = [](const QString& alias, const QString& amount, bool named = false) {
        return QStringLiteral("SUM(CASE WHEN %1.ActEffect = '1' THEN %1.%2 ELSE 0 END)%3, SUM(CASE WHEN %1.ActEffect = "
                              "'2' THEN %1.%2 ELSE 0 END)%4")
            .arg(alias, amount, named ? QStringLiteral(" AS Dr") : QString(),
                 named ? QStringLiteral(" AS Cr") : QString());
    };
    const QString day = byDay ? QStringLiteral("h.DocDate") : QStringLiteral("NULL");
    const QString dayGroup = byDay ? QStringLiteral(", h.DocDate") : QString();
    QString sql = QStringLiteral("SELECT t.ActId, t.D, SUM(t.Dr), SUM(t.Cr) FROM (SELECT h.ActId AS ActId, ") + day +
                  QStringLiteral(" AS D, ") + sides(QStringLiteral("h"), QStringLiteral("DocAmt"), true) +
                  QStringLiteral(" FROM File1 h WHERE h.ActId") + in + vch.sql + QStringLiteral(" GROUP BY h.ActId") +
                  dayGroup + QStringLiteral(" UNION ALL SELECT l.ActId, ") + day + QStringLiteral(", ") +
                  sides(QStringLiteral("l"), QStringLiteral("Amt")) +
                  QStringLiteral(" FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId") + in +
                  vch.sql + QStringLiteral(" GROUP BY l.ActId") + dayGroup;
    QVariantList params = ids;
    params += vch.params;
    params += ids;
    params += vch.params;
    const bool opening = books.yearStart.isValid() && from == books.yearStart;
    if (opening) {
        // NULL marks the opening part; it is put on the from date below.
        const HeaderTest op = openingTest(books);
        sql += QStringLiteral(" UNION ALL SELECT o.ActId, NULL, SUM(CASE WHEN o.OpAmt >= 0 THEN o.OpAmt ELSE 0 END), "
                              "SUM(CASE WHEN o.OpAmt < 0 THEN -o.OpAmt ELSE 0 END) FROM OpBal o WHERE o.ActId") +
               in + op.sql + QStringLiteral(" GROUP BY o.ActId");
        params += ids;
        params += op.params;
    }
    sql += QStringLiteral(") t GROUP BY t.ActId, t.D");
    QSqlQuery q = yr.exec(sql, params, kBalanceStep);
    QList<Movement> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), byDay ? (q.value(1).isNull() ? from : toDate(q.value(1))) : QDate(),
                     q.value(2).toDouble(), q.value(3).toDouble()});
    // The opening joins the row of its account (and day) when there is one.
    std::stable_sort(rows.begin(), rows.end(), [](const Movement& a, const Movement& b) {
        return a.actId != b.actId ? a.actId < b.actId : a.date < b.date;
    });
    QList<Movement> out;
    for (const Movement& m : rows) {
        if (!out.isEmpty() && out.last().actId == m.actId && out.last().date == m.date) {
            out.last().debit += m.debit;
            out.last().credit += m.credit;
        } else {
            out.append(m);
        }
    }
    return out;
}

namespace {

const QString kPostingColumns = QStringLiteral(
    "h.File1Id, h.DocId, h.DocPref, h.DocNo, h.DocDate, h.ActId, h.ActEffect, h.DocAmt, h.DocRmk, h.ChqNo, "
    "h.DrawnBank, l.File2Id, l.ActId, l.ActEffect, l.Amt, l.DocRmk, l.ChqNo, l.DrawnBank");

// A posting from the columns of kPostingColumns, from column at on.
template <typename Columns>
Posting postingAt(const Columns& q, int at)
{
    Posting p;
    p.file1Id = q.integer(at + 0);
    p.docId = static_cast<int>(q.integer(at + 1));
    p.docPref = q.text(at + 2);
    p.docNo = q.integer(at + 3);
    p.docDate = q.date(at + 4);
    p.headerAct = q.integer(at + 5);
    p.headerEffect = q.text(at + 6);
    p.docAmt = q.real(at + 7);
    p.rmk1 = q.text(at + 8);
    p.chq1 = q.text(at + 9);
    p.drawnBank1 = q.integer(at + 10);
    p.hasLine = !q.isNull(at + 11);
    p.file2Id = q.integer(at + 11);
    p.lineAct = q.integer(at + 12);
    p.lineEffect = q.text(at + 13);
    p.amt = q.real(at + 14);
    p.rmk2 = q.text(at + 15);
    p.chq2 = q.text(at + 16);
    p.drawnBank2 = q.integer(at + 17);
    return p;
}

// What the posting moves the account by; lastVoucher is the voucher of the
// account's previous posting, so a header counts on its voucher's first row.
void putOwn(Posting& p, long long actId, long long lastVoucher)
{
    const auto sign = [](const QString& effect, double amount) {
        return effect == QLatin1String("1") ? amount : effect == QLatin1String("2") ? -amount : 0.0;
    };
    if (p.headerAct == actId && p.file1Id != lastVoucher)
        p.own += sign(p.headerEffect, p.docAmt);
    if (p.hasLine && p.lineAct == actId)
        p.own += sign(p.lineEffect, p.amt);
}

}  // namespace

QList<Posting> Postings(Connection& yr, long long actId, const QDate& from, const QDate& to, const Books& books)
{
    const HeaderTest vch = headerTest(books, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"), {from, to});
    const QString cols = QStringLiteral("SELECT ") + kPostingColumns;
    // The two halves meet no voucher twice: the second leaves out the
    // headers of the account. Each reads its own index.
    const QString sql = cols +
                        QStringLiteral(" FROM File1 h LEFT JOIN File2 l ON l.File1Id = h.File1Id WHERE h.ActId = ?") +
                        vch.sql + QStringLiteral(" UNION ALL ") + cols +
                        QStringLiteral(" FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId = ? "
                                       "AND h.ActId <> ?") +
                        vch.sql + QStringLiteral(" ORDER BY 5, 1, 12");
    QVariantList params{actId};
    params += vch.params;
    params << actId << actId;
    params += vch.params;
    QList<Posting> out;
    long long lastVoucher = 0;
    FileStatement::eachRow(yr, sql, params, kBalanceStep, [&](const auto& q) {
        Posting p = postingAt(q, 0);
        putOwn(p, actId, lastVoucher);
        lastVoucher = p.file1Id;
        out.append(std::move(p));
    });
    return out;
}

namespace {

// The voucher condition of the postings of a period.
HeaderTest postingTest(const Books& books, const QDate& from, const QDate& to)
{
    return headerTest(books, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"), {from, to});
}

// A list of accounts this long or shorter is read by its ids.
constexpr qsizetype kBoundIds = 500;

// The postings of a short list of accounts, each account's as Postings
// reads them (every row of a voucher whose header names it, then the lines
// naming it under another header), ordered by account: each(actId,
// postings) per account and voucher, own set.
template <typename Each>
void accountsInOrder(Connection& yr, const QList<long long>& actIds, const HeaderTest& vch, Each&& each)
{
    const QString in = QStringLiteral(" IN (") + SqlText::placeholders(actIds.size()) + QLatin1Char(')');
    QVariantList ids;
    for (long long id : actIds)
        ids << id;
    const QString cols = QStringLiteral(", ") + kPostingColumns;
    const QString sql =
        QStringLiteral("SELECT h.ActId") + cols +
        QStringLiteral(" FROM File1 h LEFT JOIN File2 l ON l.File1Id = h.File1Id WHERE h.ActId") + in + vch.sql +
        QStringLiteral(" UNION ALL SELECT l.ActId") + cols +
        QStringLiteral(" FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId <> h.ActId AND "
                       "l.ActId") +
        in + vch.sql + QStringLiteral(" ORDER BY 1, 6, 2, 13");
    QVariantList params = ids;
    params += vch.params;
    params += ids;
    params += vch.params;
    QList<Posting> voucher;
    long long account = 0;
    const auto hand = [&] {
        if (!voucher.isEmpty())
            each(account, std::as_const(voucher));
        voucher.clear();
    };
    FileStatement::eachRow(yr, sql, params, kBalanceStep, [&](const auto& q) {
        const long long actId = q.integer(0);
        Posting p = postingAt(q, 1);
        if (!voucher.isEmpty() && (actId != account || p.file1Id != voucher.constFirst().file1Id))
            hand();
        account = actId;
        putOwn(p, actId, voucher.isEmpty() ? 0 : p.file1Id);
        voucher.append(std::move(p));
    });
    hand();
}

// Every voucher of the period once, in date and voucher order, its lines in
// their order (own not set); the date index gives that order unsorted.
template <typename Each>
void eachVoucherOfPeriod(Connection& yr, const HeaderTest& vch, Each&& each)
{
    const QString sql = QStringLiteral("SELECT ") + kPostingColumns +
                        QStringLiteral(" FROM File1 h LEFT JOIN File2 l ON l.File1Id = h.File1Id WHERE 1 = 1") +
                        vch.sql + QStringLiteral(" ORDER BY h.DocDate, h.File1Id, l.File2Id");
    QList<Posting> voucher;
    FileStatement::eachRow(yr, sql, vch.params, kBalanceStep, [&](const auto& q) {
        Posting p = postingAt(q, 0);
        if (!voucher.isEmpty() && p.file1Id != voucher.constFirst().file1Id) {
            each(std::as_const(voucher));
            voucher.clear();
        }
        voucher.append(std::move(p));
    });
    if (!voucher.isEmpty())
        each(std::as_const(voucher));
}

// The accounts of the voucher's postings among those wanted: its header's
// and those its lines name, each once.
template <typename Each>
void accountsOf(const QList<Posting>& voucher, const QSet<long long>& wanted, Each&& each)
{
    const long long header = voucher.constFirst().headerAct;
    if (wanted.contains(header))
        each(header);
    for (qsizetype k = 0; k < voucher.size(); ++k) {
        const Posting& p = voucher.at(k);
        if (!p.hasLine || p.lineAct == header || !wanted.contains(p.lineAct))
            continue;
        const long long actId = p.lineAct;
        if (std::none_of(voucher.cbegin(), voucher.cbegin() + k,
                         [actId](const Posting& e) { return e.hasLine && e.lineAct == actId; }))
            each(actId);
    }
}

// The account's postings of a voucher of count rows: every row when its
// header names the account, else the lines that name it (names(k)); made by
// make(k) and given their own amount.
template <typename Names, typename Make>
void postingsOf(long long actId, bool header, qsizetype count, Names&& names, Make&& make, QList<Posting>& out)
{
    out.clear();
    for (qsizetype k = 0; k < count; ++k) {
        if (!header && !names(k))
            continue;
        Posting p = make(k);
        p.own = 0;
        putOwn(p, actId, out.isEmpty() ? 0 : p.file1Id);
        out.append(std::move(p));
    }
}

}  // namespace

void EachVoucherPostings(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                         const Books& books, const VoucherPostings& each)
{
    if (actIds.isEmpty())
        return;
    const HeaderTest vch = postingTest(books, from, to);
    if (actIds.size() <= kBoundIds)
        return accountsInOrder(yr, actIds, vch, each);
    const PostingStore store(yr, actIds, from, to, books);
    for (long long actId : QSet<long long>(actIds.cbegin(), actIds.cend()))
        store.eachVoucher(actId, [&](const QList<Posting>& postings) { each(actId, postings); });
}

PostingStore::PostingStore(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                           const Books& books)
{
    if (actIds.isEmpty())
        return;
    const HeaderTest vch = postingTest(books, from, to);
    // A short list keeps each account's postings of a voucher as a voucher
    // of their own; a long one keeps every voucher of the period once.
    if (actIds.size() <= kBoundIds) {
        accountsInOrder(yr, actIds, vch, [&](long long actId, const QList<Posting>& postings) {
            m_ofAccount[actId].append(m_vouchers.size());
            add(postings);
        });
        return;
    }
    const QSet<long long> wanted(actIds.cbegin(), actIds.cend());
    eachVoucherOfPeriod(yr, vch, [&](const QList<Posting>& voucher) {
        bool kept = false;
        accountsOf(voucher, wanted, [&](long long actId) {
            m_ofAccount[actId].append(m_vouchers.size());
            kept = true;
        });
        if (kept)
            add(voucher);
    });
}

void PostingStore::add(const QList<Posting>& voucher)
{
    const Posting& f = voucher.constFirst();
    m_vouchers.append(Voucher{f.file1Id, f.docId, static_cast<int>(voucher.size()), m_lines.size(), f.docPref, f.docNo,
                              f.docDate, f.headerAct, f.headerEffect, f.docAmt, f.rmk1, f.chq1, f.drawnBank1});
    for (const Posting& p : voucher)
        m_lines.append(Line{p.hasLine, p.file2Id, p.lineAct, p.lineEffect, p.amt, p.rmk2, p.chq2, p.drawnBank2});
}

qsizetype PostingStore::postingBound(long long actId) const
{
    qsizetype n = 0;
    for (qsizetype at : m_ofAccount.value(actId))
        n += m_vouchers.at(at).lineCount;
    return n;
}

void PostingStore::eachVoucher(long long actId, const std::function<void(const QList<Posting>& postings)>& each) const
{
    const auto it = m_ofAccount.constFind(actId);
    if (it == m_ofAccount.cend())
        return;
    QList<Posting> own;
    for (qsizetype at : *it) {
        const Voucher& v = m_vouchers.at(at);
        const auto line = [&](qsizetype k) -> const Line& { return m_lines.at(v.firstLine + k); };
        postingsOf(
            actId, v.headerAct == actId, v.lineCount,
            [&](qsizetype k) { return line(k).hasLine && line(k).lineAct == actId; },
            [&](qsizetype k) {
                const Line& l = line(k);
                Posting p;
                p.file1Id = v.file1Id;
                p.docId = v.docId;
                p.docPref = v.docPref;
                p.docNo = v.docNo;
                p.docDate = v.docDate;
                p.headerAct = v.headerAct;
                p.headerEffect = v.headerEffect;
                p.docAmt = v.docAmt;
                p.rmk1 = v.rmk1;
                p.chq1 = v.chq1;
                p.drawnBank1 = v.drawnBank1;
                p.hasLine = l.hasLine;
                p.file2Id = l.file2Id;
                p.lineAct = l.lineAct;
                p.lineEffect = l.lineEffect;
                p.amt = l.amt;
                p.rmk2 = l.rmk2;
                p.chq2 = l.chq2;
                p.drawnBank2 = l.drawnBank2;
                return p;
            },
            own);
        each(own);
    }
}

}  // namespace ActBal
