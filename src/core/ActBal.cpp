#include "core/ActBal.h"

#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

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

// The lines of the vouchers left out, each part grouped by account with
// the sums given (of l's lines): those whose header is not chosen, from one
// scan of the headers; those whose header is gone, from the distinct voucher
// ids found by key alone (the server merges them with the headers' keys, the
// file looks each up in the key's own list); those without a voucher id. No
// header is looked up to be tested: that would read every header again.
QString leftOutLines(const QString& sums, const HeaderTest& vch, bool server)
{
    const QString part = QStringLiteral(" UNION ALL SELECT l.ActId, ") + sums;
    return part + QStringLiteral(" FROM File1 h CROSS JOIN File2 l WHERE l.File1Id = h.File1Id AND (1 = 1") + vch.sql +
           QStringLiteral(") IS NOT TRUE GROUP BY l.ActId") + part +
           (server ? QStringLiteral(" FROM (SELECT DISTINCT File1Id FROM File2) d CROSS JOIN File2 l WHERE l.File1Id = "
                                    "d.File1Id AND NOT EXISTS (SELECT 1 FROM File1 k WHERE k.File1Id = d.File1Id) "
                                    "GROUP BY l.ActId")
                   : QStringLiteral(" FROM (SELECT DISTINCT File1Id FROM File2 WHERE File1Id NOT IN (SELECT File1Id "
                                    "FROM File1)) d CROSS JOIN File2 l WHERE l.File1Id = d.File1Id GROUP BY l.ActId")) +
           part + QStringLiteral(" FROM File2 l WHERE l.File1Id IS NULL GROUP BY l.ActId");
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

BalancesRead BalancesReadText(const QDate& date, Upto upto, const Books& books, bool server)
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
                QStringLiteral(") FROM File2 l GROUP BY l.ActId") +
                leftOutLines(QStringLiteral("-SUM(") + lineAmt + QStringLiteral(")"), vch, server);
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
    return {sql, params, !fewChosen};
}

BalancesServerRead::BalancesServerRead(Connection& yr, const BalancesRead& read)
    : LongRead(yr, LongRead::Workers::None, LongRead::Joins::InKeyOrder, LongRead::Lookups::AsPlanned,
               read.byAccountIndexes ? LongRead::Groups::InOrder : LongRead::Groups::AsPlanned)
{
}

QList<AccountBalance> Balances(Connection& yr, const QDate& date, Upto upto, const Books& books)
{
    const BalancesRead read = BalancesReadText(date, upto, books, yr.isServer());
    const BalancesServerRead onServer(yr, read);
    QSqlQuery q = yr.exec(read.sql, read.params, kBalanceStep);
    QList<AccountBalance> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), LibFun01::RoundAmount(q.value(1).toDouble(), 2)});
    return out;
}

BalancesRead PeriodBalancesReadText(const QDate& from, const QDate& to, const Books& books, bool server)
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
    QString sql =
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
        QStringLiteral("), -SUM(CASE WHEN ");
    QVariantList params = op.params;
    params << from << from << to << from << to << to;
    params += vch.params;
    params << from << to;
    params += vch.params;
    params << from << to;
    // When the period leaves out few of the year's days, the server takes
    // back the lines of the vouchers outside it from their headers, and of
    // those not chosen or without a header as the year-end list does: every
    // part read in account order, no line joined to its header.
    const bool fewLeftOut =
        server && books.yearStart.isValid() && books.yearEnd.isValid() &&
        (books.yearStart.daysTo(from) + to.daysTo(books.yearEnd)) * 4 < books.yearStart.daysTo(books.yearEnd);
    if (fewLeftOut) {
        sql += QStringLiteral("h.DocDate > ? THEN ") + lineAmt +
               QStringLiteral(" ELSE 0 END) FROM File1 h CROSS JOIN File2 l WHERE l.File1Id = h.File1Id") + vch.sql +
               QStringLiteral(" AND (h.DocDate < ? OR h.DocDate > ?) GROUP BY l.ActId") +
               leftOutLines(QStringLiteral("0, -SUM(") + side(QStringLiteral("l"), QStringLiteral("Amt"), "1") +
                                QStringLiteral("), -SUM(") + side(QStringLiteral("l"), QStringLiteral("Amt"), "2") +
                                QStringLiteral("), -SUM(") + lineAmt + QStringLiteral(")"),
                            vch, server) +
               QStringLiteral(") t GROUP BY t.ActId ORDER BY t.ActId");
        params += vch.params;
        return {sql, params, true};
    }
    sql += QStringLiteral("h.File1Id IS NULL OR h.DocDate > ? THEN ") + lineAmt +
           // Each line meets its one header (the key) or none. The server
           // joins the lines to their headers straight: through the distinct
           // voucher ids every parallel worker hashed all of them for itself.
           (server ? QStringLiteral(" ELSE 0 END) FROM File2 l LEFT JOIN File1 h ON h.File1Id = l.File1Id") + vch.sql +
                         QStringLiteral(" WHERE")
                   : QStringLiteral(" ELSE 0 END) FROM (SELECT DISTINCT File1Id FROM File2) d LEFT JOIN File1 h ON "
                                    "h.File1Id = d.File1Id") +
                         vch.sql + QStringLiteral(" CROSS JOIN File2 l WHERE l.File1Id = d.File1Id AND")) +
           QStringLiteral(" (h.File1Id IS NULL OR h.DocDate < ? OR h.DocDate > ?) GROUP BY l.ActId) t GROUP BY t.ActId "
                          "ORDER BY t.ActId");
    return {sql, params};
}

QList<PeriodBalance> PeriodBalances(Connection& yr, const QDate& from, const QDate& to, const Books& books)
{
    const BalancesRead read = PeriodBalancesReadText(from, to, books, yr.isServer());
    // Where the server joins every line to its header it merges them in the
    // voucher ids' order in one process, not hashed by each of its workers
    // for itself.
    const BalancesServerRead onServer(yr, read);
    QSqlQuery q = yr.exec(read.sql, read.params, kBalanceStep);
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

double Signed(const QString& effect, double amount)
{
    return effect == QLatin1String("1") ? amount : effect == QLatin1String("2") ? -amount : 0.0;
}

namespace {

const QString kPostingColumns = QStringLiteral(
    "h.File1Id, h.DocId, h.DocPref, h.DocNo, h.DocDate, h.ActId, h.ActEffect, h.DocAmt, h.DocRmk, h.ChqNo, "
    "h.DrawnBank, l.File2Id, l.ActId, l.ActEffect, l.Amt, l.DocRmk, l.ChqNo, l.DrawnBank");

// The header's fields from the columns of kPostingColumns, from column at
// on, into a posting or a stored voucher.
template <typename Columns>
void headerAt(const Columns& q, int at, PostingHeader& h)
{
    h.file1Id = q.integer(at + 0);
    h.docId = static_cast<int>(q.integer(at + 1));
    h.docPref = q.text(at + 2);
    h.docNo = q.integer(at + 3);
    h.docDate = q.date(at + 4);
    h.headerAct = q.integer(at + 5);
    h.headerEffect = q.text(at + 6);
    h.docAmt = q.real(at + 7);
    h.rmk1 = q.text(at + 8);
    h.chq1 = q.text(at + 9);
    h.drawnBank1 = q.integer(at + 10);
}

// Likewise the line's fields, from its first column (l.File2Id) on, into a
// posting or a stored line.
template <typename Columns>
void lineAt(const Columns& q, int first, PostingLine& l)
{
    l.hasLine = !q.isNull(first);
    l.file2Id = q.integer(first);
    l.lineAct = q.integer(first + 1);
    l.lineEffect = q.text(first + 2);
    l.amt = q.real(first + 3);
    l.rmk2 = q.text(first + 4);
    l.chq2 = q.text(first + 5);
    l.drawnBank2 = q.integer(first + 6);
}

// A posting from the columns of kPostingColumns, from column at on.
template <typename Columns>
Posting postingAt(const Columns& q, int at)
{
    Posting p;
    headerAt(q, at, p);
    lineAt(q, at + 11, p);
    return p;
}

// What the posting moves the account by; lastVoucher is the voucher of the
// account's previous posting, so a header counts on its voucher's first row.
void putOwn(Posting& p, long long actId, long long lastVoucher)
{
    if (p.headerAct == actId && p.file1Id != lastVoucher)
        p.own += Signed(p.headerEffect, p.docAmt);
    if (p.hasLine && p.lineAct == actId)
        p.own += Signed(p.lineEffect, p.amt);
}

}  // namespace

namespace {

// The statement of Postings and PostingsOfAFewDays, ordered by date, voucher
// and line. The two halves meet no voucher twice: the second leaves out the
// headers of the account. The first reads the account's headers by its
// index; the second its lines by their own (every line of the account in
// the year), or by the vouchers of the days (a few days' vouchers each
// looking up its lines of the account: the server's planner would rather
// hash all of the account's lines for them).
QString oneAccountText(long long actId, const QDate& from, const QDate& to, const Books& books, bool byDays,
                       bool server, QVariantList& params)
{
    const HeaderTest vch = headerTest(books, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"), {from, to});
    const QString cols = QStringLiteral("SELECT ") + kPostingColumns;
    QString lines;
    if (!byDays)
        lines = QStringLiteral(" FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId = ?");
    else if (server)
        lines = QStringLiteral(" FROM File1 h CROSS JOIN LATERAL (SELECT l.File2Id, l.ActId, l.ActEffect, l.Amt, "
                               "l.DocRmk, l.ChqNo, l.DrawnBank FROM File2 l WHERE l.File1Id = h.File1Id AND l.ActId = "
                               "? OFFSET 0) l WHERE 1 = 1");
    else  // the file would take the account's lines for each voucher: its lines are its own few
        lines = QStringLiteral(" FROM File1 h CROSS JOIN File2 l WHERE l.File1Id = h.File1Id AND +l.ActId = ?");
    params = {actId};
    params += vch.params;
    params << actId << actId;
    params += vch.params;
    return cols + QStringLiteral(" FROM File1 h LEFT JOIN File2 l ON l.File1Id = h.File1Id WHERE h.ActId = ?") +
           vch.sql + QStringLiteral(" UNION ALL ") + cols + lines + QStringLiteral(" AND h.ActId <> ?") + vch.sql +
           QStringLiteral(" ORDER BY 5, 1, 12");
}

QList<Posting> oneAccount(Connection& yr, long long actId, const QDate& from, const QDate& to, const Books& books,
                          bool byDays)
{
    QVariantList params;
    const QString sql = oneAccountText(actId, from, to, books, byDays, yr.isServer(), params);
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

}  // namespace

QList<Posting> Postings(Connection& yr, long long actId, const QDate& from, const QDate& to, const Books& books)
{
    return oneAccount(yr, actId, from, to, books, false);
}

QList<Posting> PostingsOfAFewDays(Connection& yr, long long actId, const QDate& from, const QDate& to,
                                  const Books& books)
{
    return oneAccount(yr, actId, from, to, books, true);
}

QString PostingsOfAFewDaysText(long long actId, const QDate& from, const QDate& to, const Books& books, bool server,
                               QVariantList& params)
{
    return oneAccountText(actId, from, to, books, true, server, params);
}

namespace {

// The voucher condition of the postings of a period.
HeaderTest postingTest(const Books& books, const QDate& from, const QDate& to)
{
    return headerTest(books, QStringLiteral(" AND h.DocDate >= ? AND h.DocDate <= ?"), {from, to});
}

// A list of accounts this long or shorter is read by its ids.
constexpr qsizetype kBoundIds = 500;

}  // namespace

namespace {

// The statement of PostingsInOrderText without its order.
QString postingsText(const QList<long long>& actIds, const QDate& from, const QDate& to, const Books& books,
                     QVariantList& params)
{
    const HeaderTest vch = postingTest(books, from, to);
    const QString in = QStringLiteral(" IN (") + SqlText::placeholders(actIds.size()) + QLatin1Char(')');
    QVariantList ids;
    for (long long id : actIds)
        ids << id;
    const QString cols = QStringLiteral(", ") + kPostingColumns;
    params = ids;
    params += vch.params;
    params += ids;
    params += vch.params;
    return QStringLiteral("SELECT h.ActId") + cols +
           QStringLiteral(" FROM File1 h LEFT JOIN File2 l ON l.File1Id = h.File1Id WHERE h.ActId") + in + vch.sql +
           QStringLiteral(" UNION ALL SELECT l.ActId") + cols +
           QStringLiteral(" FROM File2 l INNER JOIN File1 h ON h.File1Id = l.File1Id WHERE l.ActId <> h.ActId AND "
                          "l.ActId") +
           in + vch.sql;
}

}  // namespace

QString PostingsInOrderText(const QList<long long>& actIds, const QDate& from, const QDate& to, const Books& books,
                            QVariantList& params)
{
    return postingsText(actIds, from, to, books, params) + QStringLiteral(" ORDER BY 1, 6, 2, 13");
}

OneAccountRead::OneAccountRead(Connection& yr)
    : LongRead(yr, LongRead::Workers::None, LongRead::Joins::ByIndex, LongRead::Lookups::Direct)
{
}

QString PostingsAsFoundText(long long actId, const QDate& from, const QDate& to, const Books& books,
                            QVariantList& params)
{
    return postingsText({actId}, from, to, books, params);
}

namespace {

// The postings of a short list of accounts, each account's as Postings
// reads them (every row of a voucher whose header names it, then the lines
// naming it under another header), ordered by account: each(actId,
// postings) per account and voucher, own set.
template <typename Each>
void accountsInOrder(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                     const Books& books, Each&& each)
{
    QVariantList params;
    QList<Posting> voucher;
    long long account = 0;
    const auto hand = [&] {
        if (!voucher.isEmpty())
            each(account, std::as_const(voucher));
        voucher.clear();
    };
    // The next posting in order, of account actId: a voucher's group ends
    // where the account or the voucher changes.
    const auto add = [&](long long actId, Posting&& p) {
        if (!voucher.isEmpty() && (actId != account || p.file1Id != voucher.constFirst().file1Id))
            hand();
        account = actId;
        putOwn(p, actId, voucher.isEmpty() ? 0 : p.file1Id);
        voucher.append(std::move(p));
    };
    if (actIds.size() == 1 && yr.isServer()) {
        // One account's postings on the server by its headers' and lines'
        // indexes, each joined by key (not by hashing every line and header
        // of the year), taken as the server finds them and put in order
        // here: its first rows come at once and are read while it finds the
        // rest, instead of after it has sorted the account's whole period.
        const OneAccountRead read(yr);
        std::vector<Posting> found;
        FileStatement::eachRowOfALongRead(yr, PostingsAsFoundText(actIds.constFirst(), from, to, books, params), params,
                                          kBalanceStep, [&](const auto& q) { found.push_back(postingAt(q, 1)); });
        // By date, voucher and line, as the ordered read gives them; a
        // voucher's header without lines is its only row.
        struct Place {
            qint64 day;
            long long voucher, line;
            std::size_t at;
        };
        std::vector<Place> order;
        order.reserve(found.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            order.push_back({found[i].docDate.toJulianDay(), found[i].file1Id, found[i].file2Id, i});
        std::sort(order.begin(), order.end(), [](const Place& a, const Place& b) {
            return std::tie(a.day, a.voucher, a.line) < std::tie(b.day, b.voucher, b.line);
        });
        for (const Place& o : order)
            add(actIds.constFirst(), std::move(found[o.at]));
        hand();
        return;
    }
    const QString sql = PostingsInOrderText(actIds, from, to, books, params);
    FileStatement::eachRow(yr, sql, params, kBalanceStep, [&](const auto& q) { add(q.integer(0), postingAt(q, 1)); });
    hand();
}

}  // namespace

void EachVoucherPostings(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                         const Books& books, const VoucherPostings& each)
{
    if (actIds.isEmpty())
        return;
    if (actIds.size() <= kBoundIds)
        return accountsInOrder(yr, actIds, from, to, books, each);
    const PostingStore store(yr, actIds, from, to, books);
    for (long long actId : QSet<long long>(actIds.cbegin(), actIds.cend()))
        store.eachVoucher(actId, [&](const QList<Posting>& postings) { each(actId, postings); });
}

StoreReads StoreReadTexts(const QDate& from, const QDate& to, const Books& books, bool server)
{
    const HeaderTest vch = postingTest(books, from, to);
    const QString lineColumns =
        QStringLiteral("SELECT l.File1Id, ") + kPostingColumns.mid(kPostingColumns.indexOf(u"l."));
    StoreReads r;
    r.headers = QStringLiteral("SELECT ") + kPostingColumns.left(kPostingColumns.indexOf(u", l.")) +
                QStringLiteral(" FROM File1 h WHERE 1 = 1") + vch.sql +
                // The server's date index gives the days in order; a day's
                // vouchers are put in order of id by the program.
                (server ? QStringLiteral(" ORDER BY h.DocDate") : QStringLiteral(" ORDER BY h.DocDate, h.File1Id"));
    // The file's table in its own order, and each date's length: a plain
    // day sorts as its text does.
    r.yearHeaders = QStringLiteral("SELECT ") + kPostingColumns.left(kPostingColumns.indexOf(u", l.")) +
                    QStringLiteral(", length(h.DocDate) FROM File1 h NOT INDEXED WHERE 1 = 1") + vch.sql;
    // The file's lines lie in the order of their ids; the server's are read
    // as its table holds them (a plain scan, not the key's index), each
    // voucher's put in order of id by the program.
    r.allLines =
        lineColumns + (server ? QStringLiteral(" FROM File2 l") : QStringLiteral(" FROM File2 l ORDER BY l.File2Id"));
    r.periodLines = lineColumns +
                    QStringLiteral(" FROM File1 h INNER JOIN File2 l ON l.File1Id = h.File1Id WHERE 1 = 1") + vch.sql +
                    QStringLiteral(" ORDER BY h.DocDate, h.File1Id, l.File2Id");
    r.params = vch.params;
    return r;
}

long long FileVoucherCount(Connection& yr)
{
    if (yr.isServer()) {
        // Unknown (never analysed) is -1; an empty table may say 0 as well.
        const double kept = yr.value(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass('file1')"),
                                     {}, kBalanceStep)
                                .toDouble();
        if (kept > 0)
            return static_cast<long long>(kept);
    }
    return yr.value(QStringLiteral("SELECT count(*) FROM File1"), {}, kBalanceStep).toLongLong();
}

AccountPlaces::AccountPlaces(const QList<long long>& actIds)
{
    for (long long actId : actIds)
        if (!m_places.contains(actId))
            m_places.insert(actId, m_places.size());
    long long most = -1;
    for (long long actId : actIds)
        most = std::max(most, actId);
    if (std::all_of(actIds.cbegin(), actIds.cend(), [](long long id) { return id >= 0; }) &&
        most < 4 * m_places.size() + 65536) {
        m_table.assign(static_cast<std::size_t>(most) + 1, -1);
        for (auto it = m_places.cbegin(); it != m_places.cend(); ++it)
            m_table[static_cast<std::size_t>(it.key())] = *it;
    }
}

PostingStore::PostingStore(Connection& yr, const QList<long long>& actIds, const QDate& from, const QDate& to,
                           const Books& books)
{
    if (actIds.isEmpty())
        return;
    m_index = AccountPlaces(actIds);
    // (account, voucher) of each voucher kept for an account, in the order
    // kept; sorted by account (stably) at the end.
    std::vector<std::pair<qsizetype, const Voucher*>> kept;
    // A short list keeps each account's postings of a voucher as a voucher
    // of their own; a long one keeps every voucher of the period once.
    if (actIds.size() <= kBoundIds) {
        accountsInOrder(yr, actIds, from, to, books, [&](long long actId, const QList<Posting>& postings) {
            add(postings);
            kept.emplace_back(m_index.of(actId), &m_vouchers.back().back());
        });
    } else {
        const StoreReads reads = StoreReadTexts(from, to, books, yr.isServer());
        // The whole year's headers come quicker from the file's table in its
        // order than through the date index; they are put in date order here.
        const bool wholeYear = FileStatement::handle(yr) && books.yearStart.isValid() && books.yearEnd.isValid() &&
                               from <= books.yearStart && to >= books.yearEnd;
        const std::vector<const Voucher*> inOrder = readVouchers(yr, reads, wholeYear);
        // Each voucher kept for the account of its header and once for each
        // other account its lines name, in date order.
        for (const Voucher* v : inOrder) {
            if (const qsizetype at = m_index.of(v->headerAct); at >= 0)
                kept.emplace_back(at, v);
            const Line* lines = v->lines;
            for (qsizetype k = 0; k < v->lineCount; ++k) {
                const long long actId = lines[k].lineAct;
                if (!lines[k].hasLine || actId == v->headerAct)
                    continue;
                const qsizetype at = m_index.of(actId);
                if (at >= 0 &&
                    std::none_of(lines, lines + k, [actId](const Line& e) { return e.hasLine && e.lineAct == actId; }))
                    kept.emplace_back(at, v);
            }
        }
    }
    m_first.assign(static_cast<std::size_t>(m_index.size()) + 1, 0);
    // The postings' bound counted here, where the vouchers come in the order
    // they lie, rather than from each account's vouchers far apart.
    m_bound.assign(static_cast<std::size_t>(m_index.size()), 0);
    for (const auto& [account, voucher] : kept) {
        ++m_first[static_cast<std::size_t>(account) + 1];
        m_bound[static_cast<std::size_t>(account)] += voucher->lineCount;
    }
    for (std::size_t a = 1; a < m_first.size(); ++a)
        m_first[a] += m_first[a - 1];
    m_ofAccounts.resize(kept.size());
    std::vector<std::size_t> next = m_first;
    for (const auto& [account, voucher] : kept)
        m_ofAccounts[next[static_cast<std::size_t>(account)]++] = voucher;
}

namespace {

// Items a block holds (a few megabytes of vouchers or lines).
constexpr std::size_t kBlock = 16384;

}  // namespace

std::vector<const PostingStore::Voucher*> PostingStore::readVouchers(Connection& yr, const StoreReads& reads,
                                                                     bool wholeYear)
{
    // The headers in date order (the date index gives it unsorted; on the
    // server a day's come in the index's order and are put in order of id
    // here), or the whole year's in the table's order, then their lines
    // apart: joined,
    // every line would carry its header's columns and cost a look-up of its
    // own.
    std::vector<std::pair<long long, Voucher*>> byId;
    std::vector<const Voucher*> inOrder;
    PostingHeader header;
    PostingLine line;
    // A date kept as more than its day (never so from the save) sorts by its
    // text in the file: such a year is read in the index's order.
    bool plainDays = true;
    FileStatement::eachRowOfALongRead(yr, wholeYear ? reads.yearHeaders : reads.headers, reads.params, kBalanceStep,
                                      [&](const auto& q) {
                                          Voucher& v = newVoucher();
                                          headerAt(q, 0, header);
                                          putHeader(v, std::move(header));
                                          byId.emplace_back(v.file1Id, &v);
                                          inOrder.push_back(&v);
                                          if (wholeYear && (q.integer(11) != 10 || !v.docDate().isValid()))
                                              plainDays = false;
                                      });
    if (!plainDays) {
        m_vouchers.clear();
        m_texts.clear();
        m_lastHeader = nullptr;
        return readVouchers(yr, reads, false);
    }
    if (byId.empty())
        return inOrder;
    if (!std::is_sorted(byId.cbegin(), byId.cend()))
        std::sort(byId.begin(), byId.end());
    if (wholeYear || yr.isServer()) {
        const auto before = [](const Voucher* a, const Voucher* b) {
            const qint64 da = dayOf(*a), db = dayOf(*b);
            return da != db ? da < db : a->file1Id < b->file1Id;
        };
        if (!std::is_sorted(inOrder.cbegin(), inOrder.cend(), before))
            std::sort(inOrder.begin(), inOrder.end(), before);
    }
    // Most of the year's vouchers: every line read in the order kept, its
    // header found among those read; a shorter period reads its own lines.
    const long long all = FileVoucherCount(yr);
    const bool most = static_cast<long long>(byId.size()) * 2 >= all;
    // A voucher's lines lie together: those of the voucher whose lines end
    // the store are added there; a line that comes after another voucher's
    // (never so from the save) waits, and its voucher's lines are laid
    // together again at the end.
    Voucher* tail = nullptr;
    Voucher* found = nullptr;
    std::size_t next = 0;
    std::vector<std::pair<Voucher*, Line>> late;
    FileStatement::eachRowOfALongRead(
        yr, most ? reads.allLines : reads.periodLines, most ? QVariantList{} : reads.params, kBalanceStep,
        [&](const auto& q) {
            // A line without a voucher joins none, as in the join.
            if (q.isNull(0))
                return;
            const long long file1Id = q.whole(0);
            if (!found || found->file1Id != file1Id) {
                // The lines mostly come in their vouchers' order: the next voucher first.
                if (next < byId.size() && byId[next].first == file1Id) {
                    found = byId[next++].second;
                } else {
                    const auto it =
                        std::lower_bound(byId.cbegin(), byId.cend(), std::pair<long long, Voucher*>(file1Id, nullptr));
                    found = it != byId.cend() && it->first == file1Id ? it->second : nullptr;
                    next = static_cast<std::size_t>(it - byId.cbegin()) + 1;
                    if (!found)
                        return;
                }
            }
            lineAt(q, 1, line);
            if (found == tail || (found->lineCount == 0 && !found->late)) {
                tail = found;
                putLine(newLine(*found), std::move(line));
            } else {
                found->late = true;
                putLine(late.emplace_back(found, Line{}).second, std::move(line));
            }
        });
    std::stable_sort(late.begin(), late.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = late.begin(); it != late.end();) {
        Voucher* v = it->first;
        std::vector<Line> gathered(v->lines, v->lines + v->lineCount);
        for (; it != late.end() && it->first == v; ++it)
            gathered.push_back(std::move(it->second));
        v->lineCount = 0;
        for (Line& l : gathered)
            newLine(*v) = std::move(l);
    }
    // A voucher's lines in order of id (the server's table may give them in
    // any order); a header without lines has one empty line.
    const auto byLineId = [](const Line& a, const Line& b) { return a.file2Id < b.file2Id; };
    for (std::vector<Voucher>& block : m_vouchers)
        for (Voucher& v : block) {
            if (v.lineCount == 0) {
                putLine(newLine(v), PostingLine{});
                continue;
            }
            Line* lines = const_cast<Line*>(v.lines);
            if (!std::is_sorted(lines, lines + v.lineCount, byLineId))
                std::sort(lines, lines + v.lineCount, byLineId);
        }
    return inOrder;
}

PostingStore::Voucher& PostingStore::newVoucher()
{
    if (m_vouchers.empty() || m_vouchers.back().size() == m_vouchers.back().capacity())
        m_vouchers.emplace_back().reserve(kBlock);
    return m_vouchers.back().emplace_back();
}

PostingStore::Line& PostingStore::newLine(Voucher& v)
{
    if (m_lines.empty() || m_lines.back().size() == m_lines.back().capacity()) {
        // A full block: the voucher's lines so far move to the next with it.
        const std::size_t count = static_cast<std::size_t>(v.lineCount);
        m_lines.emplace_back().reserve(std::max(kBlock, 2 * count));
        if (count > 0) {
            std::vector<Line>& full = m_lines[m_lines.size() - 2];
            const auto first = full.end() - static_cast<std::ptrdiff_t>(count);
            m_lines.back().assign(std::make_move_iterator(first), std::make_move_iterator(full.end()));
            full.erase(first, full.end());
            v.lines = m_lines.back().data();
        }
    }
    std::vector<Line>& block = m_lines.back();
    if (v.lineCount++ == 0)
        v.lines = block.data() + block.size();
    return block.emplace_back();
}

void PostingStore::add(const QList<Posting>& voucher)
{
    Voucher& v = newVoucher();
    putHeader(v, PostingHeader(voucher.constFirst()));
    for (const Posting& p : voucher)
        putLine(newLine(v), PostingLine(p));
}

namespace {

// The same text: a null text is not the same as an empty one.
bool same(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

bool same(const PostingStore::Texts& a, const PostingStore::Texts& b)
{
    return a.drawnBank == b.drawnBank && a.docDate == b.docDate && same(a.docPref, b.docPref) &&
           same(a.effect, b.effect) && same(a.remark, b.remark) && same(a.cheque, b.cheque);
}

}  // namespace

PostingStore::Texts PostingStore::textsFrom(char& code, QString&& effect, QString&& remark, QString&& cheque,
                                            long long drawnBank)
{
    // The texts taken from the columns read, not copied; an effect told by
    // its code is not kept.
    code = effectCode(effect);
    Texts t;
    if (code == 0)
        t.effect = std::move(effect);
    t.remark = std::move(remark);
    t.cheque = std::move(cheque);
    t.drawnBank = drawnBank;
    return t;
}

const PostingStore::Texts* PostingStore::textsOf(Texts&& t, const Texts*& last)
{
    if (!last || !same(*last, t))
        last = &m_texts.emplace_back(std::move(t));
    return last;
}

void PostingStore::putHeader(Voucher& v, PostingHeader&& h)
{
    v.file1Id = h.file1Id;
    v.docNo = h.docNo;
    v.headerAct = h.headerAct;
    v.docAmt = h.docAmt;
    v.docId = h.docId;
    Texts t = textsFrom(v.effect, std::move(h.headerEffect), std::move(h.rmk1), std::move(h.chq1), h.drawnBank1);
    t.docPref = std::move(h.docPref);
    const qint64 day = h.docDate.toJulianDay();
    if (h.docDate.isValid() && day > Voucher::kDateApart && day <= std::numeric_limits<qint32>::max()) {
        v.day = static_cast<qint32>(day);
    } else {
        v.day = Voucher::kDateApart;
        t.docDate = h.docDate;
    }
    v.texts = textsOf(std::move(t), m_lastHeader);
}

void PostingStore::putLine(Line& l, PostingLine&& p)
{
    l.file2Id = p.file2Id;
    l.lineAct = p.lineAct;
    l.amt = p.amt;
    l.hasLine = p.hasLine;
    l.texts = textsOf(textsFrom(l.effect, std::move(p.lineEffect), std::move(p.rmk2), std::move(p.chq2), p.drawnBank2),
                      m_lastLine);
}

char PostingStore::effectCode(const QString& effect)
{
    // One character, told without a call.
    if (effect.size() != 1)
        return 0;
    const char16_t c = effect.front().unicode();
    return c == u'1' ? '1' : c == u'2' ? '2' : 0;
}

qint64 PostingStore::dayOf(const Voucher& v) { return v.docDate().toJulianDay(); }

std::pair<const PostingStore::Voucher* const*, const PostingStore::Voucher* const*>
PostingStore::vouchersOf(long long actId) const
{
    const qsizetype at = m_index.of(actId);
    if (at < 0)
        return {nullptr, nullptr};
    const Voucher* const* vouchers = m_ofAccounts.data();
    const auto a = static_cast<std::size_t>(at);
    return {vouchers + m_first[a], vouchers + m_first[a + 1]};
}

qsizetype PostingStore::voucherCount(long long actId) const
{
    const auto [begin, end] = vouchersOf(actId);
    return end - begin;
}

qsizetype PostingStore::postingBound(long long actId) const
{
    const qsizetype at = m_index.of(actId);
    return at < 0 ? 0 : m_bound[static_cast<std::size_t>(at)];
}

namespace {

// Asks for the bytes from memory ahead of their use; a hint only.
void prefetch(const void* at, std::size_t bytes)
{
#if defined(__GNUC__) || defined(__clang__)
    for (std::size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(static_cast<const char*>(at) + b);
#else
    (void)at;
    (void)bytes;
#endif
}

}  // namespace

void PostingStore::eachVoucherLines(long long actId, const EachVoucherLines& each) const
{
    const auto [begin, end] = vouchersOf(actId);
    // An account's vouchers lie far apart in a long store: each one's header
    // and first lines are asked for ahead of their turn, the header first.
    constexpr std::ptrdiff_t kHeaderAhead = 8, kLinesAhead = 4;
    for (auto v = begin; v != end; ++v) {
        if (end - v > kHeaderAhead)
            prefetch(v[kHeaderAhead], sizeof(Voucher));
        if (end - v > kLinesAhead)
            prefetch(v[kLinesAhead]->lines, 2 * sizeof(Line));
        each(**v, (*v)->lines, (*v)->lineCount);
    }
}

namespace {

const QString& effectText(char effect, const QString& apart)
{
    static const QString debit = QStringLiteral("1"), credit = QStringLiteral("2");
    return effect == '1' ? debit : effect == '2' ? credit : apart;
}

}  // namespace

void PostingStore::posting(const Voucher& v, const Line& l, Posting& p)
{
    p.file1Id = v.file1Id;
    p.docId = v.docId;
    p.docPref = v.docPref();
    p.docNo = v.docNo;
    p.docDate = v.docDate();
    p.headerAct = v.headerAct;
    p.headerEffect = effectText(v.effect, v.texts->effect);
    p.docAmt = v.docAmt;
    p.rmk1 = v.remark();
    p.chq1 = v.cheque();
    p.drawnBank1 = v.drawnBank();
    p.hasLine = l.hasLine;
    p.file2Id = l.file2Id;
    p.lineAct = l.lineAct;
    p.lineEffect = effectText(l.effect, l.texts->effect);
    p.amt = l.amt;
    p.rmk2 = l.remark();
    p.chq2 = l.cheque();
    p.drawnBank2 = l.drawnBank();
}

void PostingStore::eachVoucher(long long actId, const std::function<void(const QList<Posting>& postings)>& each) const
{
    QList<Posting> own;
    eachVoucherLines(actId, [&](const Voucher& v, const Line* lines, qsizetype count) {
        own.clear();
        const bool header = v.headerAct == actId;
        for (qsizetype k = 0; k < count; ++k) {
            const Line& l = lines[k];
            if (!header && !(l.hasLine && l.lineAct == actId))
                continue;
            Posting& p = own.emplace_back();
            posting(v, l, p);
            putOwn(p, actId, own.size() == 1 ? 0 : p.file1Id);
        }
        each(own);
    });
}

}  // namespace ActBal
