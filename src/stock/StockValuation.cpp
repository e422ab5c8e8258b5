#include "stock/StockValuation.h"

#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/RunRows.h"
#include "stock/StockMath.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/UnitGraph.h"

#include <QSqlQuery>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

using SqlText::Where;

namespace StockValuation {

namespace {

const QString kStep = QStringLiteral("PopTempTbl");

struct Product {
    long long prdId = 0;
    long long prdGrpId = 0;
    int base = 0;
    int unitId = 0;  // the report unit
};

QList<Product> products(const AppState& st, const Choice& c)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.addIfPositive(QStringLiteral("PrdGrpId"), c.prdGrpId);
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdId, PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst") + w.sql() +
            QStringLiteral(" ORDER BY PrdName, PrdId"),
        w.params, kStep);
    QList<Product> out;
    while (q.next()) {
        const int second = q.value(3).toInt();
        const int third = q.value(4).toInt();
        const int u = c.unitChoice == 1 ? second : c.unitChoice == 2 ? third : 0;
        out.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(), u > 0 ? u : 0});
    }
    return out;
}

struct LineRate {
    double rate = 0;
    double basRate = 0;
    int unitId = 0;
    double disc1 = 0, disc = 0, tax = 0, addOth = 0, lessOth = 0;
    double qty = 0, basQty = 0, disc1Val = 0, disc2 = 0, disc2Val = 0, duty = 0;
};

// `p(col, ...) AS (...)`: rows of n bound whole numbers, typed so that the
// server compares them with the year's ids; with asArray (the server's form)
// one bound array a column, whatever the number of rows.
QString rowsOf(const QString& name, qsizetype rows, qsizetype n, bool asArray)
{
    if (asArray) {
        const QStringList arrays(n, QStringLiteral("CAST(? AS bigint[])"));
        return name + QStringLiteral(" AS (SELECT * FROM unnest(") + arrays.join(QStringLiteral(", ")) +
               QStringLiteral("))");
    }
    QStringList row(n, QStringLiteral("CAST(? AS BIGINT)"));
    const QString one = QStringLiteral("(") + row.join(QStringLiteral(", ")) + QStringLiteral(")");
    return name + QStringLiteral(" AS (VALUES ") + QStringList(rows, one).join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

}  // namespace

QString BillsOfDaysText(bool asArray)
{
    if (!asArray)
        return QStringLiteral("SELECT DocDate, min(SPId), max(SPId) FROM SP WHERE DocDate < ? GROUP BY DocDate");
    // The server steps from day to day and to each day's lowest and highest
    // bill in the dates' and ids' index, where grouping read every bill.
    return QStringLiteral(
        "WITH RECURSIVE d(Day) AS (SELECT min(DocDate) FROM SP WHERE DocDate < ? UNION ALL SELECT (SELECT "
        "min(DocDate) FROM SP WHERE DocDate > d.Day AND DocDate < ?) FROM d WHERE d.Day IS NOT NULL) SELECT d.Day, "
        "(SELECT min(SPId) FROM SP WHERE DocDate = d.Day), (SELECT max(SPId) FROM SP WHERE DocDate = d.Day) FROM d "
        "WHERE d.Day IS NOT NULL");
}

QString FirstBillFromText()
{
    // The dates' index holds each day's bills in id order: a step to each
    // later day and one to its lowest bill, not every bill of the days.
    return QStringLiteral(
        "WITH RECURSIVE d(Day) AS (SELECT min(DocDate) FROM SP WHERE DocDate >= ? UNION ALL SELECT (SELECT "
        "min(DocDate) FROM SP WHERE DocDate > d.Day) FROM d WHERE d.Day IS NOT NULL) SELECT min((SELECT min(SPId) "
        "FROM SP WHERE DocDate = d.Day)) FROM d");
}

QString HighestBillText(const QString& conditions, qsizetype n, bool asArray, const QString& columns)
{
    // On the server the look-up gives the line itself with its bill's date:
    // one step for each product, and no second read of the bills, nor of
    // the line where no later-dated bill lies below it.
    if (asArray)
        return QStringLiteral("WITH ") + rowsOf(QStringLiteral("p(PrdId)"), n, 1, asArray) +
               QStringLiteral(" SELECT x.* FROM p CROSS JOIN LATERAL (SELECT ") + columns +
               QStringLiteral(", SP.DocDate, SP.SPId, SPDet.SPDetId FROM SPDet INNER JOIN SP ON SP.SPId = SPDet.SPId "
                              "WHERE SPDet.PrdId = p.PrdId AND SPDet.SPId < ? AND ") +
               conditions + QStringLiteral(" ORDER BY SPDet.SPId DESC, SPDet.SPDetId DESC LIMIT 1) x");
    // Materialised, so each product is looked up once, not once for the join
    // and again for the columns.
    return QStringLiteral("WITH ") + rowsOf(QStringLiteral("p(PrdId)"), n, 1, asArray) +
           QStringLiteral(", x AS MATERIALIZED (SELECT p.PrdId, (SELECT SPDet.SPId FROM SPDet INNER JOIN SP ON "
                          "SP.SPId = SPDet.SPId WHERE SPDet.PrdId = p.PrdId AND SPDet.SPId < ? AND ") +
           conditions +
           QStringLiteral(" ORDER BY SPDet.SPId DESC LIMIT 1) AS Last FROM p) SELECT x.PrdId, x.Last, SP.DocDate FROM "
                          "x INNER JOIN SP ON SP.SPId = x.Last");
}

QString LinesBetweenText(const QString& columns, const QString& where, qsizetype n, bool asArray)
{
    if (asArray) {
        // Each product's few lines by the index, kept apart (OFFSET 0) so the
        // server cannot join them as one: it took a range per product for a
        // tenth of the lines and hashed every line of the year instead.
        return QStringLiteral("WITH ") + rowsOf(QStringLiteral("p(PrdId, Lo, Hi)"), n, 3, asArray) +
               QStringLiteral(" SELECT ") + columns +
               QStringLiteral(", SP.DocDate, SP.SPId, SPDet.SPDetId FROM p CROSS JOIN LATERAL (SELECT * FROM SPDet "
                              "WHERE SPDet.PrdId = p.PrdId AND SPDet.SPId BETWEEN p.Lo AND p.Hi OFFSET 0) SPDet "
                              "INNER JOIN SP ON SP.SPId = SPDet.SPId") +
               where;
    }
    return QStringLiteral("WITH ") + rowsOf(QStringLiteral("p(PrdId, Lo, Hi)"), n, 3, asArray) +
           QStringLiteral(" SELECT ") + columns +
           QStringLiteral(", SP.DocDate, SP.SPId, SPDet.SPDetId FROM p INNER JOIN SPDet ON SPDet.PrdId = p.PrdId AND "
                          "SPDet.SPId BETWEEN p.Lo AND p.Hi INNER JOIN SP ON SP.SPId = SPDet.SPId") +
           where;
}

QString LateBillsText(qsizetype days, bool asArray)
{
    return QStringLiteral("SELECT SPId FROM SP WHERE SPId >= ? AND ") +
           (asArray ? QStringLiteral("DocDate = ANY(CAST(? AS date[]))")
                    : QStringLiteral("DocDate IN (") + SqlText::placeholders(days) + QStringLiteral(")"));
}

QString LinesOfBillsText(const QString& columns, const QString& conditions, qsizetype n, bool asArray)
{
    // Each bill by its key, then its lines: the server's plan kept for any
    // values would hash the bills of every day up to the date, and the
    // file's planner takes the kinds' dates index over them.
    const QString from = asArray ? QStringLiteral(" FROM b CROSS JOIN LATERAL (SELECT * FROM SP WHERE SP.SPId = b.SPId "
                                                  "OFFSET 0) SP CROSS JOIN LATERAL (SELECT * FROM SPDet WHERE "
                                                  "SPDet.SPId = SP.SPId OFFSET 0) SPDet WHERE ")
                                 : QStringLiteral(" FROM b CROSS JOIN SP CROSS JOIN SPDet WHERE SP.SPId = b.SPId AND "
                                                  "SPDet.SPId = SP.SPId AND ");
    return QStringLiteral("WITH ") + rowsOf(QStringLiteral("b(SPId)"), n, 1, asArray) + QStringLiteral(" SELECT ") +
           columns + QStringLiteral(", SP.DocDate, SP.SPId, SPDet.SPDetId") + from + conditions;
}

QString FirstLinesText(const QString& columns, const QString& where, bool latest)
{
    return QStringLiteral("SELECT DISTINCT ON (SPDet.PrdId) ") + columns +
           QStringLiteral(" FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") + where +
           QStringLiteral(" ORDER BY SPDet.PrdId, SP.DocDate") + (latest ? QStringLiteral(" DESC") : QString()) +
           QStringLiteral(", SP.SPId DESC, SPDet.SPDetId DESC");
}

namespace {

// Each product's latest line by the bill's date, then bill, then line,
// through the products' index (PrdId, SPId, SPDetId) rather than every line
// of the year. Bill ids do not follow dates (a back-dated bill takes the next
// id), but every bill below the lowest id dated after the date (the cut) is
// dated by it: a product's highest bill M of the kinds below the cut is a
// step or two down its lines from there, never past the lines of the later
// days. The latest of those lines is dated on or after M's day and is not
// above M, so it lies between the lowest bill id dated from that day on and
// M, which in a year of bills in date order is a day's bills. The bills from
// the cut on that are dated by the date (entered late) are few: they are
// found by their days, and their lines read by their keys.
template <typename LineOf>
QHash<long long, LineRate> latestLines(Connection& year, const Where& w, const QString& columns,
                                       const QList<long long>& prdIds, const QDate& before, LineOf&& lineOf)
{
    // The lowest and highest bill id of each day up to the date, from the
    // dates' index alone, and the lowest dated after it; every bill counts,
    // so the bounds hold for any kinds.
    const bool asArray = !FileStatement::handle(year);
    QMap<QDate, std::pair<long long, long long>> days;
    FileStatement::eachRow(year, BillsOfDaysText(asArray),
                           asArray ? QVariantList{before, before} : QVariantList{before}, kStep, [&](const auto& q) {
                               days.insert(q.date(0), {q.integer(1), q.integer(2)});
                           });
    long long cut = std::numeric_limits<long long>::max();
    FileStatement::eachRow(year, FirstBillFromText(), {before}, kStep, [&](const auto& q) {
        if (!q.isNull(0))
            cut = q.integer(0);
    });
    QHash<QDate, long long> fromDay;   // the lowest bill id dated on the day or later
    QHash<QDate, long long> afterDay;  // the lowest dated after the day, by the date
    QList<QDate> lateDays;
    long long low = std::numeric_limits<long long>::max();
    long long highest = 0;
    for (auto it = days.cend(); it != days.cbegin();) {
        --it;
        afterDay.insert(it.key(), low);
        low = std::min(low, it.value().first);
        fromDay.insert(it.key(), low);
        highest = std::max(highest, it.value().second);
        if (it.value().second >= cut)
            lateDays.prepend(it.key());
    }
    QHash<long long, LineRate> out;
    if (fromDay.isEmpty())
        return out;
    cut = std::min(cut, highest + 1);
    struct Key {
        QDate date;
        long long spId = 0;
        long long spDetId = 0;
    };
    QHash<long long, Key> best;
    const auto take = [&](const auto& q) {
        const long long prdId = q.integer(0);
        const Key k{q.date(15), q.integer(16), q.integer(17)};
        auto it = best.find(prdId);
        if (it != best.end()) {
            const Key& was = it.value();
            const bool later = k.date != was.date   ? k.date > was.date
                               : k.spId != was.spId ? k.spId > was.spId
                                                    : k.spDetId > was.spDetId;
            if (!later)
                return;
        }
        best.insert(prdId, k);
        out.insert(prdId, lineOf(q));
    };
    // The ids of a piece as its statement takes them: one array on the server.
    const auto idsOf = [asArray](const QList<long long>& piece) {
        QVariantList params;
        if (asArray)
            params << SqlText::idArray(piece);
        else
            for (long long id : piece)
                params << id;
        return params;
    };
    if (!lateDays.isEmpty()) {
        QVariantList onDays{cut};
        if (asArray) {
            QStringList list;
            for (const QDate& day : std::as_const(lateDays))
                list << day.toString(Qt::ISODate);
            onDays << QStringLiteral("{") + list.join(QLatin1Char(',')) + QStringLiteral("}");
        } else {
            for (const QDate& day : std::as_const(lateDays))
                onDays << day;
        }
        QList<long long> bills;
        FileStatement::eachRow(year, LateBillsText(lateDays.size(), asArray), onDays, kStep,
                               [&](const auto& q) { bills << q.integer(0); });
        const QSet<long long> wanted(prdIds.cbegin(), prdIds.cend());
        SqlText::inSlices(bills, asArray, [&](const QList<long long>& piece) {
            QVariantList params = idsOf(piece);
            params << w.params;
            FileStatement::eachRow(year, LinesOfBillsText(columns, w.conditions(), piece.size(), asArray), params,
                                   kStep, [&](const auto& q) {
                                       if (wanted.contains(q.integer(0)))
                                           take(q);
                                   });
        });
    }
    SqlText::inSlices(prdIds, asArray, [&](const QList<long long>& piece) {
        QVariantList params = idsOf(piece);
        params << cut;
        params << w.params;
        QList<long long> prds, lows, highs;
        // The lines between are asked for where a bill below the highest
        // may be dated after it; the server's look-up gives that line too.
        const auto between = [&](long long prdId, const QDate& day, long long bill) {
            prds << prdId;
            lows << fromDay.value(day, bill);
            highs << bill;
        };
        FileStatement::eachRow(year, HighestBillText(w.conditions(), piece.size(), asArray, columns), params, kStep,
                               [&](const auto& q) {
                                   if (!asArray) {
                                       between(q.integer(0), q.date(2), q.integer(1));
                                       return;
                                   }
                                   take(q);
                                   const long long bill = q.integer(16);
                                   const auto after = afterDay.constFind(q.date(15));
                                   if (after == afterDay.cend() || *after <= bill)
                                       between(q.integer(0), q.date(15), bill);
                               });
        if (prds.isEmpty())
            return;
        QVariantList range;
        if (asArray)
            range << SqlText::idArray(prds) << SqlText::idArray(lows) << SqlText::idArray(highs);
        else
            for (qsizetype k = 0; k < prds.size(); ++k)
                range << prds.at(k) << lows.at(k) << highs.at(k);
        range << w.params;
        FileStatement::eachRow(year, LinesBetweenText(columns, w.sql(), prds.size(), asArray), range, kStep, take);
    });
    return out;
}

// Per product the first line of the kinds up to the date in the order given:
// the latest ("DESC") or, for the landing rate, the earliest line. The sales
// lines, most of the year's, are looked up by product; the other kinds are
// read from their own bills, fewer than a product's lines.
QHash<long long, LineRate> firstLines(const AppState& st, const Choice& c, const QList<int>& kinds, bool latest,
                                      const QList<long long>& prdIds = {})
{
    // The final accounts value the stock of every location.
    const int locId = c.basis == Basis::ClosingStock ? 0 : st.gintLocId;
    Where w;
    w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SP.DocDate < ?"), StockSql::dayAfter(c.date));
    w.addIn(QStringLiteral("SP.DocId"), kinds);
    w.addIfPositive(QStringLiteral("SP.LocId"), locId);
    w.addIfPositive(QStringLiteral("SPDet.PGdnId"), c.gdnId);
    const QString columns = QStringLiteral(
        "SPDet.PrdId, SPDet.Rate, SPDet.BasRate, SPDet.UnitId, SPDet.Disc1Rate, SP.DiscRate, SPDet.STaxRate, "
        "SPDet.AddOthRate, SPDet.LessOthRate, SPDet.Qty, SPDet.BasQty, SPDet.Disc1Val, SPDet.Disc2Rate, "
        "SPDet.Disc2Val, SPDet.ExRate");
    const auto lineOf = [](const auto& q) {
        LineRate l{q.real(1), q.real(2), int(q.integer(3)), q.real(4), q.real(5), q.real(6), q.real(7), q.real(8)};
        l.qty = q.real(9);
        l.basQty = q.real(10);
        l.disc1Val = q.real(11);
        l.disc2 = q.real(12);
        l.disc2Val = q.real(13);
        l.duty = q.real(14);
        return l;
    };
    Connection& year = StockSql::year(st);
    if (latest && !prdIds.isEmpty())
        return latestLines(year, w, columns, prdIds, StockSql::dayAfter(c.date), lineOf);
    QHash<long long, LineRate> out;
    if (FileStatement::handle(year)) {
        // The embedded file sorts every line of the year to number them; one
        // unordered pass keeping each product's first line by the same order
        // reads them a tenth as long.
        struct Key {
            QDate date;
            long long spId = 0;
            long long spDetId = 0;
        };
        std::unordered_map<long long, Key> keys;
        // The keys alone first: the columns of every line cost more than the
        // pass itself, and only one line a product is kept.
        FileStatement::eachRow(
            year,
            QStringLiteral("SELECT SPDet.PrdId, SP.DocDate, SP.SPId, SPDet.SPDetId FROM SP INNER JOIN SPDet ON "
                           "SPDet.SPId = SP.SPId") +
                w.sql(),
            w.params, kStep, [&](const auto& q) {
                const Key k{q.date(1), q.integer(2), q.integer(3)};
                auto [it, added] = keys.try_emplace(q.integer(0), k);
                if (added)
                    return;
                const Key& was = it->second;
                // Latest: date, bill and line descending; earliest: date
                // ascending, then bill and line descending.
                const bool first = k.date != was.date
                                       ? (latest ? k.date > was.date : k.date < was.date)
                                       : (k.spId != was.spId ? k.spId > was.spId : k.spDetId > was.spDetId);
                if (first)
                    it->second = k;
            });
        // Then the kept lines by their keys.
        QList<long long> lines;
        lines.reserve(qsizetype(keys.size()));
        for (const auto& [prdId, k] : keys)
            lines << k.spDetId;
        constexpr qsizetype kPiece = 500;
        for (qsizetype i = 0; i < lines.size(); i += kPiece) {
            Where piece;
            piece.addIn(QStringLiteral("SPDet.SPDetId"), lines.mid(i, kPiece));
            FileStatement::eachRow(year,
                                   QStringLiteral("SELECT ") + columns +
                                       QStringLiteral(" FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") +
                                       piece.sql(),
                                   piece.params, kStep, [&](const auto& q) { out.insert(q.integer(0), lineOf(q)); });
        }
        return out;
    }
    // The server keeps each product's first line by the same order from the
    // lines in that order (DISTINCT ON), never building a key for each line.
    FileStatement::eachRow(year, FirstLinesText(columns, w.sql(), latest), w.params, kStep,
                           [&](const auto& q) { out.insert(q.integer(0), lineOf(q)); });
    return out;
}

// The product's first opening-stock row, as the opening-stock rate reads it;
// for the final accounts the first row of any kind with a rate above 0.
QHash<long long, LineRate> openingRows(const AppState& st, bool withRate = false)
{
    Connection& year = StockSql::year(st);
    // The server sends each product's first row alone, not all its batches' rows.
    const QString first = year.isServer() ? QStringLiteral("DISTINCT ON (PrdId) ") : QString();
    QHash<long long, LineRate> out;
    FileStatement::eachRow(
        year,
        QStringLiteral("SELECT %1PrdId, Rate, BasRate, UnitId FROM OpStk WHERE %2 AND NewId = ? AND OldId = ? ORDER BY "
                       "PrdId, OpStkId")
            .arg(first, withRate ? QStringLiteral("Rate > 0") : QStringLiteral("DocId IN (84, 85, 98, 99)")),
        {st.gintNewId, st.gintOldId}, kStep, [&](const auto& q) {
            const long long prdId = q.integer(0);
            if (!out.contains(prdId))
                out.insert(prdId, {q.real(1), q.real(2), int(q.integer(3))});
        });
    return out;
}

struct MasterRow {
    double rate = 0;
    int unitId = 0;
};

// The latest general rate row up to the date: the latest in the product's
// report unit when there is one, else the latest of any unit.
QHash<long long, MasterRow> masterRows(const AppState& st, const Choice& c, const QHash<long long, Product>& products,
                                       bool purchase)
{
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.add(QStringLiteral("trim(RateType) = ?"), QStringLiteral("1"));
    w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(c.date));
    w.conds << QStringLiteral("(PrtyWRate.DefType IS NULL OR trim(PrtyWRate.DefType) NOT IN (?, ?))");
    w.params << QStringLiteral("2") << QStringLiteral("3");
    QSqlQuery q =
        StockSql::masters(st).exec(QStringLiteral("SELECT PrdId, %1, UnitId FROM PrtyWRate")
                                           .arg(purchase ? QStringLiteral("PurRate") : QStringLiteral("SalRate")) +
                                       w.sql() + QStringLiteral(" ORDER BY PrdId, RateDate, PrtyWRateId"),
                                   w.params, kStep);
    QHash<long long, MasterRow> inUnit;
    QHash<long long, MasterRow> any;
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        const MasterRow r{StockSql::num(q.value(1)), q.value(2).toInt()};
        any.insert(prdId, r);
        if (r.unitId == products.value(prdId).unitId)
            inUnit.insert(prdId, r);
    }
    for (auto it = inUnit.cbegin(); it != inUnit.cend(); ++it)
        any.insert(it.key(), it.value());
    return any;
}

}  // namespace

const QList<int>& PurchaseKinds()
{
    static const QList<int> k{1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170};
    return k;
}

const QList<int>& SalesKinds()
{
    static const QList<int> k{2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116,
                              118, 120, 122, 124, 135, 141, 146, 148, 161, 165};
    return k;
}

QList<QPair<long long, QString>> SubGroups(const AppState& st)
{
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE NewId = ? ORDER BY PrdGrpName"),
        {st.gintNewId}, QStringLiteral("Populating"));
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

long long SubGroupByName(const AppState& st, const QString& name)
{
    return StockSql::masters(st)
        .value(QStringLiteral("SELECT PrdGrpId FROM PrdGrpMst WHERE NewId = ? AND upper(trim(PrdGrpName)) = ? "
                              "ORDER BY PrdGrpId"),
               {st.gintNewId, name.trimmed().toUpper()}, QStringLiteral("PrdGrp Validating"))
        .toLongLong();
}

QHash<long long, double> Rates(const AppState& st, const Choice& c)
{
    QHash<long long, Product> byId;
    for (const Product& p : products(st, c))
        byId.insert(p.prdId, p);
    QList<long long> ids = byId.keys();
    std::sort(ids.begin(), ids.end());
    StockQuery::Conversions conversions(StockSql::masters(st), st.gintNewId);

    // A line's rate in the report unit, as the current-rate look-up gives it.
    auto lineRate = [&](long long prdId, const LineRate& l) {
        const int u = byId.value(prdId).unitId;
        if (l.unitId == u)
            return l.rate;
        if (u == 0)
            return l.basRate;
        StockQuery::Converter conv = conversions.converter(prdId, byId.value(prdId).base);
        return LibStk01::ConvertRate(conv, l.unitId, u, 1, l.rate, 0);
    };
    auto landingRate = [&](long long prdId, const LineRate& l) {
        return StockMath::landingRate(lineRate(prdId, l), l.disc1, l.disc, l.tax, l.addOth, l.lessOth);
    };
    // The latest line's rate after its discounts, less the bill discount plus
    // tax and charges, per unit. Its quantity divides the line's amount; a
    // line without quantity gives the same from its rate and percentages.
    auto latestLandingRate = [&](long long prdId, const LineRate& l) {
        const int u = byId.value(prdId).unitId;
        double q = l.qty;
        double r = l.rate;
        double a = 0;
        if (l.unitId == u) {
            a = q != 0 ? r * q - l.disc1Val - l.disc2Val : r - r * l.disc1 / 100 - r * l.disc2 / 100;
        } else {
            if (u == 0) {
                q = l.basQty;
                r = l.basRate;
            } else {
                StockQuery::Converter conv = conversions.converter(prdId, byId.value(prdId).base);
                q = conv.convertOrThrow(l.unitId, u, l.qty);
                r = LibStk01::ConvertRate(conv, l.unitId, u, 1, l.rate, 0);
            }
            const double per = r - r * l.disc1 / 100 - r * l.disc2 / 100;
            a = q != 0 ? per * q : per;
        }
        const double landed = a - a * l.disc / 100 + a * l.tax / 100 + a * l.addOth / 100 - a * l.lessOth / 100;
        return q != 0 ? landed / q : landed;
    };
    auto landedRate = [](long long, const LineRate& l) {
        if (l.basQty == 0)
            return 0.0;
        const double gross = l.basQty * l.basRate;
        const double d1 = gross * l.disc1 / 100;
        const double d2 = (gross - d1) * l.disc2 / 100;
        const double net = gross - d1 - d2 + (gross - d1 - d2) * l.duty / 100;
        return (net - net * l.disc / 100 + net * l.tax / 100 + net * l.addOth / 100 - net * l.lessOth / 100) / l.basQty;
    };
    auto openingRate = [&](long long prdId, const LineRate& l) {
        const int u = byId.value(prdId).unitId;
        if (u == 0)
            return l.basRate;
        StockQuery::Converter conv = conversions.converter(prdId, byId.value(prdId).base);
        return LibStk01::ConvertRate(conv, l.unitId, u, 1, l.rate, 0);
    };
    auto masterRate = [&](long long prdId, const MasterRow& r) {
        const int u = byId.value(prdId).unitId;
        if (u <= 0)
            return r.rate;
        StockQuery::Converter conv = conversions.converter(prdId, byId.value(prdId).base);
        const double f = conv.convertOrThrow(r.unitId, u, 1);
        return f == 0 ? r.rate : r.rate / f;
    };

    using RateOf = std::function<double(long long)>;
    auto source = [&](const auto& rows, auto rateOf) -> RateOf {
        return [rows, rateOf](long long prdId) {
            auto it = rows.find(prdId);
            return it == rows.end() ? 0.0 : rateOf(prdId, it.value());
        };
    };

    QList<int> sales = SalesKinds();
    if (c.retailSales)
        sales << 210;
    QList<RateOf> chain;
    const bool purchase = c.basis == Basis::ClosingStock || c.basis == Basis::LastPurchase ||
                          c.basis == Basis::MasterPurchase || c.basis == Basis::LastRevisedPurchase ||
                          c.basis == Basis::LatestLandingPurchase || c.basis == Basis::LandedPurchase;
    switch (c.basis) {
    case Basis::LastPurchase: chain << source(firstLines(st, c, PurchaseKinds(), true), lineRate); break;
    case Basis::LastSales: chain << source(firstLines(st, c, sales, true, ids), lineRate); break;
    case Basis::MasterPurchase: chain << source(masterRows(st, c, byId, true), masterRate); break;
    case Basis::MasterSales: chain << source(masterRows(st, c, byId, false), masterRate); break;
    case Basis::LastRevisedPurchase: chain << source(firstLines(st, c, PurchaseKinds(), false), landingRate); break;
    case Basis::LatestLandingPurchase:
        chain << source(firstLines(st, c, PurchaseKinds(), true), latestLandingRate);
        break;
    case Basis::LandedPurchase: chain << source(firstLines(st, c, PurchaseKinds(), true), landedRate); break;
    case Basis::ClosingStock:
        chain << source(firstLines(st, c, {92, 94}, true), lineRate) << source(openingRows(st, true), lineRate)
              << source(masterRows(st, c, byId, true), masterRate);
        break;
    }
    if (purchase && c.basis != Basis::ClosingStock) {
        chain << source(openingRows(st), openingRate);
        if (c.lineOf147)
            chain << source(firstLines(st, c, {147}, true), lineRate);
    }

    const bool aboveZero = c.basis == Basis::ClosingStock;
    QHash<long long, double> out;
    for (const Product& p : std::as_const(byId)) {
        for (qsizetype k = 0; k < chain.size(); ++k) {
            const double r = chain.at(k)(p.prdId);
            if (aboveZero ? r > 0 || (k == chain.size() - 1 && r != 0) : r != 0) {
                out.insert(p.prdId, r);
                break;
            }
        }
    }
    return out;
}

QList<Row> Build(const AppState& st, const Choice& c)
{
    return Build(st, c,
                 LibStk01::StockPositions(st, c.date, c.date, StockSql::year(st), QStringLiteral("CL"), st.gintNewId,
                                          st.gintOldId, c.gdnId, st.gintLocId, c.unitChoice, 0));
}

QList<Row> Build(const AppState& st, const Choice& c, const QHash<long long, double>& quantities)
{
    const QList<Product> list = products(st, c);
    const QHash<long long, double> rates = Rates(st, c);
    QList<Row> rows;
    rows.reserve(list.size());
    for (const Product& p : list)
        rows.append({p.prdGrpId, p.prdId, quantities.value(p.prdId), rates.value(p.prdId)});
    return rows;
}

double Value(const AppState& st, const Choice& c, const QHash<long long, double>& quantities,
             const std::function<void(int done, int total)>& progress)
{
    const QList<Product> list = products(st, c);
    const int total = int(list.size());
    if (progress)
        progress(0, total);
    const QHash<long long, double> rates = Rates(st, c);
    double value = 0;
    int done = 0;
    // In the products' order, so the sum is the same whatever the hash order.
    for (const Product& p : list) {
        const double q = quantities.value(p.prdId);
        if (q > 0)
            value += q * rates.value(p.prdId);
        if (progress)
            progress(++done, total);
    }
    return value;
}

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{QStringLiteral("TempTbl1"), QStringLiteral("TempTbl1Id"), QStringLiteral("SrNo"),
                                    ReportRun::Names({"PrdGrpId", "PrdId", "BalQty", "Rate", "totQty", "StkVal"})};
    return t;
}

QList<QVariantList> Rows(const QList<Row>& rows)
{
    return RunRows::Of(rows, [](const Row& r) {
        return QVariantList(
            {r.prdGrpId, r.prdId, r.balQty, r.rate, r.totQty, LibFun01::RoundAmount(r.balQty * r.rate, 2)});
    });
}

}  // namespace StockValuation
