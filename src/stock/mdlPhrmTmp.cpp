#include "stock/mdlPhrmTmp.h"

#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/Options.h"
#include "stock/LibStk01.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "stock/mdlRptFun.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using Balance = StockMath::BatchBalance;
using SqlText::Where;
using StockMath::BatchDay;

namespace mdlPhrmTmp {

namespace {

const QString kInfoTitle = QStringLiteral("Information message");

enum class Part { Opening, Inward, Outward, None };

// Which part of a batch balance a movement row belongs to. Opening rows
// count whatever their document; the others only when it moves stock.
Part partOf(int docId, const QVariant& upStk)
{
    if (kBatchOpening.contains(docId))
        return Part::Opening;
    // The stock adjustments have no document row: their movements always count.
    if (upStk.isNull() ? !kBatchJournalOnly.contains(docId) : upStk.toString().trimmed() != QLatin1String("1"))
        return Part::None;
    if (kBatchInward.contains(docId))
        return Part::Inward;
    if (kBatchOutward.contains(docId))
        return Part::Outward;
    return Part::None;
}

void addTo(Balance& b, Part p, double qty)
{
    if (p == Part::Opening)
        b.opening += qty;
    else if (p == Part::Inward)
        b.inward += qty;
    else if (p == Part::Outward)
        b.outward += qty;
}

// A movement's stock flag as a LEFT JOIN of its document would give SP.UpStk:
// NULL without a document (SPId 0, or above the last document: gone) or with
// a Null flag, '0' for a document that moves no stock, else '1'. Only the few
// documents whose flag is not '1' are read (index SP (UpStk, SPId)), once a
// statement, never each movement's document.
const QString kNoDocument = QStringLiteral(
    "(coalesce(PrdEntDet.SPId, 0) <= 0 OR PrdEntDet.SPId > (SELECT max(SPId) FROM SP) OR PrdEntDet.SPId IN "
    "(SELECT SPId FROM SP WHERE UpStk IS NULL))");
// The documents whose flag is not '1'.
const QString kNotMovingDocuments = QStringLiteral(
    "(SELECT SPId FROM SP WHERE (UpStk IS NULL OR UpStk < '1' OR UpStk > '1') AND coalesce(trim(UpStk), '') <> '1')");
const QString kNotMoving = QStringLiteral("(coalesce(PrdEntDet.SPId, 0) <= 0 OR PrdEntDet.SPId > (SELECT max(SPId) "
                                          "FROM SP) OR PrdEntDet.SPId IN ") +
                           kNotMovingDocuments + QLatin1Char(')');
const QString kStockFlag = QStringLiteral("CASE WHEN ") + kNoDocument + QStringLiteral(" THEN NULL WHEN ") +
                           kNotMoving + QStringLiteral(" THEN '0' ELSE '1' END");

// One batch's movement rows in the company and year, of a godown and a
// location when given.
Where batchWhere(int newId, int oldId, long long prdEntId, int gdnId, int locId)
{
    Where w;
    w.add(QStringLiteral("PrdEntDet.PrdEntId = ?"), prdEntId);
    w.add(QStringLiteral("PrdEntDet.NewId = ?"), newId);
    w.add(QStringLiteral("PrdEntDet.OldId = ?"), oldId);
    w.addIfPositive(QStringLiteral("PrdEntDet.GdnId"), gdnId);
    w.addIfPositive(QStringLiteral("PrdEntDet.LocId"), locId);
    return w;
}

// The batch's movements summed by kind and stock flag, in one query (index
// PrdEntDet (PrdEntId, DocDate), the stock flag as kStockFlag reads it). The opening rows come
// whatever their date; the others from `from` (when valid) and before
// `before` (when valid). With byDate the sums are also split by date.
struct MovementSums {
    QDate date;
    int docId;
    QVariant upStk;
    double qty;
};
std::vector<MovementSums> movementSums(Connection& cnYear, int newId, int oldId, long long prdEntId, int gdnId,
                                       int locId, const QDate& from, const QDate& before, bool byDate,
                                       const QList<long long>& spIds = {}, bool onlyListed = false,
                                       const QString& listColumn = QStringLiteral("PrdEntDet.SPId"))
{
    Where w = batchWhere(newId, oldId, prdEntId, gdnId, locId);
    // Opening rows whatever their date, the others in the range; the kinds
    // are told apart over the sums (a kind list here would cost a temporary
    // table at every call).
    QStringList range;
    QVariantList rangeParams;
    if (from.isValid()) {
        range << QStringLiteral("PrdEntDet.DocDate >= ?");
        rangeParams << from;
    }
    if (before.isValid()) {
        range << QStringLiteral("PrdEntDet.DocDate < ?");
        rangeParams << before;
    }
    if (!range.isEmpty()) {
        w.conds << QStringLiteral("(PrdEntDet.DocId = ? OR (") + range.join(QStringLiteral(" AND ")) +
                       QStringLiteral("))");
        w.params << kBatchOpening.first() << rangeParams;
    }
    if (onlyListed) {
        if (spIds.isEmpty())
            return {};
        w.conds << listColumn + QStringLiteral(" IN (") + SqlText::placeholders(spIds.size()) + QLatin1Char(')');
        for (long long id : spIds)
            w.params << id;
    }
    const QString keys = byDate ? QStringLiteral("PrdEntDet.DocDate, PrdEntDet.DocId, ") + kStockFlag
                                : QStringLiteral("PrdEntDet.DocId, ") + kStockFlag;
    QSqlQuery q =
        cnYear.exec(QStringLiteral("SELECT %1, sum(coalesce(PrdEntDet.BasQty, 0)) FROM PrdEntDet").arg(keys) + w.sql() +
                        (byDate ? QStringLiteral(" GROUP BY 1, 2, 3") : QStringLiteral(" GROUP BY 1, 2")),
                    w.params, QStringLiteral("Batch movements"));
    std::vector<MovementSums> out;
    const int c = byDate ? 1 : 0;
    while (q.next())
        out.push_back(
            {byDate ? toDate(q.value(0)) : QDate(), q.value(c).toInt(), q.value(c + 1), StockSql::num(q.value(c + 2))});
    return out;
}

Balance sumsToBalance(const std::vector<MovementSums>& rows)
{
    Balance b;
    for (const MovementSums& r : rows)
        addTo(b, partOf(r.docId, r.upStk), r.qty);
    return b;
}

QDate boundFor(const QString& kind, const QDate& date)
{
    return kind == QLatin1String("OP") ? date : StockSql::dayAfter(date);
}

long long productOfBatch(Connection& cnYear, long long prdEntId)
{
    return cnYear
        .value(QStringLiteral("SELECT PrdId FROM PrdEnt WHERE PrdEntId = ?"), {prdEntId}, QStringLiteral("Batch"))
        .toLongLong();
}

// A base-unit quantity of the batch's product in the unit (unit 0: as it is).
double fromBase(const AppState& st, Connection& cnYear, int newId, long long prdEntId, int unitId, double qty)
{
    if (unitId <= 0 || qty == 0)
        return qty;
    StockQuery::Converter conv(st.gcnMst.get(), newId, productOfBatch(cnYear, prdEntId));
    return conv.convert(conv.baseUnit(), unitId, qty);
}

QList<long long> idList(const QString& csv)
{
    QList<long long> out;
    for (const QString& part : csv.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long long id = part.trimmed().toLongLong(&ok);
        if (ok)
            out << id;
    }
    return out;
}

// The batch's days of movement and its opening quantity, for the forward walks.
void batchDays(Connection& cnYear, int newId, int oldId, long long prdEntId, int gdnId, int locId, double& opening,
               std::vector<BatchDay>& days)
{
    opening = 0;
    days.clear();
    for (const MovementSums& r : movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, QDate(), QDate(), true)) {
        const Part p = partOf(r.docId, r.upStk);
        if (p == Part::Opening)
            opening += r.qty;
        else if (p == Part::Inward)
            days.push_back({r.date, r.qty, 0});
        else if (p == Part::Outward)
            days.push_back({r.date, 0, r.qty});
    }
}

// Dates on which the batch went out, on or after `from` (any stock flag, as
// the walks ask them).
std::vector<QDate> outwardDates(Connection& cnYear, int newId, int oldId, long long prdEntId, int gdnId, int locId,
                                const QDate& from)
{
    Where w = batchWhere(newId, oldId, prdEntId, gdnId, locId);
    w.addIn(QStringLiteral("PrdEntDet.DocId"), kBatchOutward);
    w.add(QStringLiteral("PrdEntDet.DocDate >= ?"), from);
    QSqlQuery q = cnYear.exec(QStringLiteral("SELECT DISTINCT PrdEntDet.DocDate FROM PrdEntDet") + w.sql() +
                                  QStringLiteral(" ORDER BY PrdEntDet.DocDate"),
                              w.params, QStringLiteral("Batch outward dates"));
    std::vector<QDate> out;
    while (q.next())
        out.push_back(toDate(q.value(0)));
    return out;
}

QString expiryText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MMM/yyyy"));
    return v.isNull() ? QString() : v.toString();
}

void taxError()
{
    Msg::show({QStringLiteral("Calculation Error"),
               QStringLiteral("Error while calculating tax.") + QLatin1Char('\n') + QStringLiteral("Division by zero"),
               Msg::Icon::Critical, Msg::Ok, Msg::Ok});
}

}  // namespace

double GetBatchBalQty(const AppState& st, Connection& cnYear, int part, int newId, int oldId, long long prdEntId,
                      const QDate& date, int gdnId, int locId, int unitId, const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    if ((k != QLatin1String("OP") && k != QLatin1String("CL")) || part < 1 || part > 3)
        return 0;
    try {
        const Balance b = BalanceOfBatch(cnYear, newId, oldId, prdEntId, date, gdnId, locId, k);
        const double qty = part == 1 ? b.opening : part == 2 ? b.inward : b.outward;
        return fromBase(st, cnYear, newId, prdEntId, unitId, qty);
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("(Bal Qty) "), DbError::Form::Described), kInfoTitle);
        return 0;
    }
}

StockMath::BatchBalance BalanceOfBatch(Connection& cnYear, int newId, int oldId, long long prdEntId, const QDate& date,
                                       int gdnId, int locId, const QString& kind)
{
    const QString k = kind.trimmed().toUpper();
    if (k != QLatin1String("OP") && k != QLatin1String("CL"))
        return {};
    return sumsToBalance(movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, QDate(), boundFor(k, date), false));
}

namespace {

// Which rows of the batches a statement sums: those a balance to the bound
// counts (the opening kinds whatever their date), or only the others, dated
// on or after it, that the kept sums hold but the balance leaves out.
enum class Rows { ToBound, FromBound };

// How a statement finds the rows it sums: by the batch and godown index
// (PrdEntDet (PrdEntId, GdnId, DocId, ...)), or by the batch and date
// (PrdEntDet (PrdEntId, DocDate, ...)), the godown and location then only
// checked: SQLite takes the two equalities over the date's range and would
// read every row of the batch in the godown to find the few after a bound.
enum class Find { ByGodown, ByDate };

// The statement of the batches the condition picks: by batch and kind, the
// whole quantity (the opening kinds count whatever their document), that of
// documents moving stock, and that of movements without a document of the
// kinds that have none; in the order of the index PrdEntDet (PrdEntId, GdnId,
// DocId, ...), so that nothing is sorted. Empty for a kind other than OP and CL.
QString balancesText(int newId, int oldId, Where w, const QString& from, const QDate& date, int gdnId, int locId,
                     const QString& kind, QVariantList& params, Rows rows = Rows::ToBound, Find find = Find::ByGodown,
                     const QDate& until = {})
{
    const QString k = kind.trimmed().toUpper();
    if (k != QLatin1String("OP") && k != QLatin1String("CL"))
        return {};
    const QString checked = find == Find::ByDate ? QStringLiteral("+") : QString();
    w.add(QStringLiteral("PrdEntDet.NewId = ?"), newId);
    w.add(QStringLiteral("PrdEntDet.OldId = ?"), oldId);
    w.addIfPositive(checked + QStringLiteral("PrdEntDet.GdnId"), gdnId);
    w.addIfPositive(checked + QStringLiteral("PrdEntDet.LocId"), locId);
    w.conds << (rows == Rows::ToBound ? QStringLiteral("(PrdEntDet.DocId = ? OR PrdEntDet.DocDate < ?)")
                                      : QStringLiteral("PrdEntDet.DocId <> ? AND PrdEntDet.DocDate >= ?"));
    w.params << kBatchOpening.first() << boundFor(k, date);
    if (until.isValid())
        w.add(QStringLiteral("PrdEntDet.DocDate < ?"), until);
    QVariantList kinds;
    for (int id : kBatchJournalOnly)
        kinds << id;
    params = kinds + w.params;
    return QStringLiteral("SELECT PrdEntDet.PrdEntId, PrdEntDet.DocId, sum(coalesce(PrdEntDet.BasQty, 0)), "
                          "sum(CASE WHEN ") +
           kNotMoving +
           QStringLiteral(" THEN 0 ELSE coalesce(PrdEntDet.BasQty, 0) END), sum(CASE WHEN PrdEntDet.DocId IN (") +
           SqlText::placeholders(kinds.size()) + QStringLiteral(") AND ") + kNoDocument +
           QStringLiteral(" THEN coalesce(PrdEntDet.BasQty, 0) ELSE 0 END) FROM ") + from + w.sql() +
           QStringLiteral(" GROUP BY PrdEntDet.PrdEntId, PrdEntDet.DocId");
}

// A batch's sums of one kind, as balancesText gives them.
struct KindSums {
    double all = 0;     // every row
    double moving = 0;  // rows of documents moving stock
    double noDoc = 0;   // rows without a document, of the kinds that have none
};

// Adds one kind's sums to its batch's balance. A document that moves no
// stock ('0') moves nothing of any kind but the opening.
void addKind(QHash<long long, Balance>& out, long long prdEntId, int docId, const KindSums& s)
{
    static const QVariant moving(QStringLiteral("1")), none;
    Balance& b = out[prdEntId];
    if (partOf(docId, none) == Part::Opening) {
        addTo(b, Part::Opening, s.all);
        return;
    }
    addTo(b, partOf(docId, moving), s.moving);
    addTo(b, partOf(docId, none), s.noDoc);
}

// The balances of the batches the condition picks, keyed by PrdEntId.
QHash<long long, Balance> balancesWhere(Connection& cnYear, int newId, int oldId, const Where& w, const QString& from,
                                        const QDate& date, int gdnId, int locId, const QString& kind)
{
    QHash<long long, Balance> out;
    QVariantList params;
    const QString sql = balancesText(newId, oldId, w, from, date, gdnId, locId, kind, params);
    if (sql.isEmpty())
        return out;
    // Kept prepared: on the server a fresh statement costs two more round
    // trips, and every pop-up, load and save asks for balances.
    QSqlQuery& q = cnYear.execKept(sql, params, QStringLiteral("Batch balances"));
    while (q.next())
        addKind(out, q.value(0).toLongLong(), q.value(1).toInt(),
                {StockSql::num(q.value(2)), StockSql::num(q.value(3)), StockSql::num(q.value(4))});
    return out;
}

// Which batches a kept read takes: a condition on a PrdEntId column (%1).
struct Batches {
    QString cond;
    QVariantList params;
    Where on(const QString& column) const
    {
        Where w;
        w.conds << cond.arg(column);
        w.params = params;
        return w;
    }
};

// Where a kept read parts the kept months from the movements: the bound
// itself on a month's first day, else the next month's first day.
QDate keptMonthsFrom(const QDate& bound)
{
    return bound.day() == 1 ? bound : QDate(bound.year(), bound.month(), 1).addMonths(1);
}

// The statements of a kept read, for a look at their plans: the kept sums
// (BatchBal by its key) less the months kept from the bound's next month on
// (BatchMon by its key), the movements of documents that move no stock or
// are gone dated before those months (PrdEntDet SPKind (SPId, DocId);
// usually none), and those dated from the bound to those months
// (PrdEntDet (PrdEntId, DocDate); at most a month's). The file reads the
// kept months alone (months), each statement in its index's order; the
// server's kept statement takes them with the kept sums.
struct KeptStatements {
    QString kept, notMoving, late, months;
    QVariantList keptParams, notMovingParams, lateParams, monthsParams;
};

KeptStatements keptStatements(int newId, int oldId, const Batches& batches, const QDate& date, int gdnId, int locId,
                              const QString& kind, Find late)
{
    KeptStatements out;
    const QDate months = keptMonthsFrom(boundFor(kind.trimmed().toUpper(), date));
    out.late = balancesText(newId, oldId, batches.on(QStringLiteral("PrdEntDet.PrdEntId")), QStringLiteral("PrdEntDet"),
                            date, gdnId, locId, kind, out.lateParams, Rows::FromBound, late, months);
    if (out.late.isEmpty())
        return out;
    Where k = batches.on(QStringLiteral("PrdEntId"));
    k.add(QStringLiteral("NewId = ?"), newId);
    k.add(QStringLiteral("OldId = ?"), oldId);
    k.addIfPositive(QStringLiteral("GdnId"), gdnId);
    k.addIfPositive(QStringLiteral("LocId"), locId);
    Where m = k;
    m.add(QStringLiteral("MonDate >= ?"), months);
    if (late == Find::ByGodown) {
        out.kept = QStringLiteral("SELECT s.PrdEntId, s.DocId, s.NoDoc, sum(s.BasQty) FROM (SELECT PrdEntId, DocId, "
                                  "NoDoc, BasQty FROM BatchBal") +
                   k.sql() + QStringLiteral(" UNION ALL SELECT PrdEntId, DocId, NoDoc, -BasQty FROM BatchMon") +
                   m.sql() + QStringLiteral(") AS s GROUP BY s.PrdEntId, s.DocId, s.NoDoc");
        out.keptParams = k.params + m.params;
    } else {
        out.kept = QStringLiteral("SELECT PrdEntId, DocId, NoDoc, sum(BasQty) FROM BatchBal") + k.sql() +
                   QStringLiteral(" GROUP BY PrdEntId, DocId, NoDoc");
        out.keptParams = k.params;
        out.months = QStringLiteral("SELECT PrdEntId, DocId, NoDoc, -sum(BasQty) FROM BatchMon") + m.sql() +
                     QStringLiteral(" GROUP BY PrdEntId, DocId, NoDoc");
        out.monthsParams = m.params;
    }
    // Found from the few documents (index PrdEntDet SPKind), never from the
    // batches' rows (unary plus): those of documents not moving stock, and
    // those above the last document. No row is both.
    Where x = batches.on(QStringLiteral("+PrdEntDet.PrdEntId"));
    x.add(QStringLiteral("PrdEntDet.SPId > 0"));
    x.add(QStringLiteral("PrdEntDet.NewId = ?"), newId);
    x.add(QStringLiteral("PrdEntDet.OldId = ?"), oldId);
    if (gdnId > 0)
        x.add(QStringLiteral("+PrdEntDet.GdnId = ?"), gdnId);
    if (locId > 0)
        x.add(QStringLiteral("+PrdEntDet.LocId = ?"), locId);
    if (months.isValid())
        x.add(QStringLiteral("PrdEntDet.DocDate < ?"), months);
    else
        x.add(QStringLiteral("PrdEntDet.DocDate IS NOT NULL"));
    const QString rows = QStringLiteral("SELECT PrdEntDet.PrdEntId, PrdEntDet.DocId, coalesce(PrdEntDet.BasQty, 0) AS "
                                        "q, CASE WHEN ") +
                         kNoDocument +
                         QStringLiteral(" THEN coalesce(PrdEntDet.BasQty, 0) ELSE 0 END AS n FROM PrdEntDet WHERE ");
    // Above the last document the openings' rows (their SPId is the opening's
    // id) are passed over in the index PrdEntDet (SPId, DocId) itself: the
    // kinds below the opening's and those above it, each a range there.
    const QString gone = QStringLiteral("PrdEntDet.SPId > (SELECT max(SPId) FROM SP) AND PrdEntDet.DocId ");
    out.notMoving = QStringLiteral("SELECT r.PrdEntId, r.DocId, sum(r.q), sum(r.n) FROM (") + rows +
                    QStringLiteral("PrdEntDet.SPId IN ") + kNotMovingDocuments +
                    QStringLiteral(" AND PrdEntDet.DocId <> ? AND ") + x.conditions() + QStringLiteral(" UNION ALL ") +
                    rows + gone + QStringLiteral("< ? AND ") + x.conditions() + QStringLiteral(" UNION ALL ") + rows +
                    gone + QStringLiteral("> ? AND ") + x.conditions() +
                    QStringLiteral(") AS r GROUP BY r.PrdEntId, r.DocId");
    const QVariantList opening{kBatchOpening.first()};
    out.notMovingParams = opening + x.params + opening + x.params + opening + x.params;
    return out;
}

// The server's one statement of a kept read, each row tagged with its part
// (4: the read along with it, if any).
QString joinedText(const KeptStatements& sql, const AlongRead& with, QVariantList& params)
{
    QString all = QStringLiteral("SELECT 1, k.*, 0 FROM (") + sql.kept +
                  QStringLiteral(") AS k UNION ALL SELECT 2, m.*, 0 FROM (") + sql.notMoving +
                  QStringLiteral(") AS m UNION ALL SELECT 3, l.* FROM (") + sql.late + QStringLiteral(") AS l");
    params = sql.keptParams + sql.notMovingParams + sql.lateParams;
    if (!with.sql.isEmpty()) {
        all += QStringLiteral(" UNION ALL SELECT 4, w.* FROM (") + with.sql + QStringLiteral(") AS w");
        params += with.params;
    }
    return all;
}

// The balances from the kept sums (tables BatchBal and BatchMon, kept by the
// year's triggers): every row of the batches less the months kept from the
// bound's next month on, less the rows before those months of documents that
// move no stock or are gone, less the rows from the bound to those months.
// Each of the three reads only what it needs, however many rows the batches
// have.
QHash<long long, Balance> keptBalances(Connection& cnYear, int newId, int oldId, const Batches& batches,
                                       const QDate& date, int gdnId, int locId, const QString& kind,
                                       const AlongRead& with = {})
{
    const KeptStatements sql = keptStatements(newId, oldId, batches, date, gdnId, locId, kind,
                                              cnYear.isServer() ? Find::ByGodown : Find::ByDate);
    QHash<long long, Balance> out;
    if (sql.late.isEmpty())
        return out;
    struct Part {
        int part;
        long long prdEntId;
        int docId;
        double a = 0, b = 0, c = 0;
    };
    std::vector<Part> rows;
    // Each row's batch, kind and sums; part 0: the part is the first column.
    auto take = [&rows](auto& q, int part, int sums) {
        const int first = part == 0 ? 1 : 0;
        while (q.next()) {
            Part r{part == 0 ? q.value(0).toInt() : part, q.value(first).toLongLong(), q.value(first + 1).toInt()};
            double* to[] = {&r.a, &r.b, &r.c};
            for (int i = 0; i < sums; ++i)
                *to[i] = StockSql::num(q.value(first + 2 + i));
            rows.push_back(r);
        }
    };
    const QString step = QStringLiteral("Batch balances");
    if (cnYear.isServer()) {
        // The three reads go as one statement, each row tagged with its part:
        // a round trip each was most of a balance's time on the server.
        QVariantList params;
        const QString all = joinedText(sql, with.row ? with : AlongRead(), params);
        // Planned once for any values: planning it for each run's values cost
        // more than running it. Each part still reaches the batches' rows by
        // their index (the batches a bound array), a busy batch's included.
        // In one server process (as every read planned once): the rows above
        // the last document are a third of a year's lines to the planner,
        // which then started workers that took twenty times as long as
        // finding the few rows. Joined by index, as a long read; outside a
        // save one round trip, with no transaction of its own.
        QSqlQuery& q = cnYear.execKeptLongRead(all, params, step, LongRead::Settings());
        take(q, 0, 3);
        q.finish();
    } else {
        // Kept on the file's own handle: the driver's binding of each value
        // cost as much as these few index steps.
        sqlite3* db = FileStatement::handle(cnYear);
        const auto read = [&](const QString& text, const QVariantList& params, int part, int sums) {
            KeptFileStatement s(db, cnYear, text, step);
            s->bind(params);
            take(*s, part, sums);
        };
        read(sql.kept, sql.keptParams, 1, 2);
        read(sql.months, sql.monthsParams, 1, 2);
        read(sql.notMoving, sql.notMovingParams, 2, 2);
        read(sql.late, sql.lateParams, 3, 3);
        if (with.row && !with.sql.isEmpty())
            read(with.sql, with.params, 4, 3);
    }
    // Summed part by part as the reads were, whatever order the rows came in.
    std::stable_sort(rows.begin(), rows.end(), [](const Part& x, const Part& y) { return x.part < y.part; });
    std::map<std::pair<long long, int>, KindSums> sums;
    for (const Part& r : rows) {
        if (r.part == 4) {
            with.row(r.prdEntId, r.docId, r.a, r.b, r.c);
            continue;
        }
        KindSums& s = sums[{r.prdEntId, r.docId}];
        if (r.part == 1) {
            // a: NoDoc, b: the quantity.
            s.all += r.b;
            (int(r.a) == 1 ? s.noDoc : s.moving) += r.b;
        } else if (r.part == 2) {
            s.moving -= r.a;
            s.noDoc += r.b;
        } else {
            s.all -= r.a;
            s.moving -= r.b;
            s.noDoc -= r.c;
        }
    }
    for (const auto& [key, s] : sums) {
        KindSums k = s;
        // Only the kinds that have no document count the rows without one.
        if (!kBatchJournalOnly.contains(key.second))
            k.noDoc = 0;
        addKind(out, key.first, key.second, k);
    }
    for (Balance& b : out) {
        b.opening = StockMath::keptRounded(b.opening);
        b.inward = StockMath::keptRounded(b.inward);
        b.outward = StockMath::keptRounded(b.outward);
    }
    return out;
}

// On the server the list goes as one bound array: planning a statement of
// several hundred bound values cost as much as running it.
Batches listedBatches(const QList<long long>& prdEntIds, bool server)
{
    Batches b;
    Where w;
    w.addIds(QStringLiteral("%1"), prdEntIds, server);
    b.cond = w.conds.value(0);
    b.params = w.params;
    return b;
}

Batches batchesOfProduct(long long prdId)
{
    return {QStringLiteral("%1 IN (SELECT PrdEntId FROM PrdEnt WHERE PrdId = ?)"), {prdId}};
}

}  // namespace

QHash<long long, StockMath::BatchBalance> BatchBalances(Connection& cnYear, int newId, int oldId, long long prdId,
                                                        const QDate& date, int gdnId, int locId, const QString& kind,
                                                        Read read)
{
    if (read == Read::Kept && prdId > 0)
        return keptBalances(cnYear, newId, oldId, batchesOfProduct(prdId), date, gdnId, locId, kind);
    Where w;
    if (prdId > 0)
        w.add(QStringLiteral("PrdEnt.PrdId = ?"), prdId);
    // One product: index PrdEnt (PrdId), then PrdEntDet (PrdEntId, DocDate).
    return balancesWhere(cnYear, newId, oldId, w,
                         QStringLiteral("PrdEnt INNER JOIN PrdEntDet ON PrdEntDet.PrdEntId = PrdEnt.PrdEntId"), date,
                         gdnId, locId, kind);
}

QHash<long long, StockMath::BatchBalance> BatchBalances(Connection& cnYear, int newId, int oldId,
                                                        const QList<long long>& prdEntIds, const QDate& date, int gdnId,
                                                        int locId, const QString& kind, Read read)
{
    if (prdEntIds.isEmpty())
        return {};
    if (read == Read::Kept)
        return keptBalances(cnYear, newId, oldId, listedBatches(prdEntIds, cnYear.isServer()), date, gdnId, locId,
                            kind);
    Where w;
    w.addIn(QStringLiteral("PrdEntDet.PrdEntId"), prdEntIds);
    return balancesWhere(cnYear, newId, oldId, w, QStringLiteral("PrdEntDet"), date, gdnId, locId, kind);
}

QStringList KeptBatchBalancesText(int newId, int oldId, const QList<long long>& prdEntIds, long long prdId,
                                  const QDate& date, int gdnId, int locId, const QString& kind,
                                  QList<QVariantList>& params, bool server)
{
    const KeptStatements k =
        keptStatements(newId, oldId, prdId > 0 ? batchesOfProduct(prdId) : listedBatches(prdEntIds, server), date,
                       gdnId, locId, kind, server ? Find::ByGodown : Find::ByDate);
    params = {k.keptParams, k.notMovingParams, k.lateParams};
    if (server)
        return {k.kept, k.notMoving, k.late};
    params << k.monthsParams;
    return {k.kept, k.notMoving, k.late, k.months};
}

QString KeptBatchBalancesServerText(int newId, int oldId, const QList<long long>& prdEntIds, const QDate& date,
                                    int gdnId, int locId, const QString& kind, QVariantList& params)
{
    const KeptStatements k =
        keptStatements(newId, oldId, listedBatches(prdEntIds, true), date, gdnId, locId, kind, Find::ByGodown);
    params.clear();
    return k.late.isEmpty() ? QString() : joinedText(k, AlongRead(), params);
}

QString BatchBalancesText(int newId, int oldId, const QList<long long>& prdEntIds, const QDate& date, int gdnId,
                          int locId, const QString& kind, QVariantList& params)
{
    Where w;
    w.addIn(QStringLiteral("PrdEntDet.PrdEntId"), prdEntIds);
    return balancesText(newId, oldId, w, QStringLiteral("PrdEntDet"), date, gdnId, locId, kind, params);
}

namespace {

Where docMovesWhere(const QList<long long>& prdEntIds, long long spId, const QList<int>& docKinds, bool server)
{
    Where w;
    w.addIds(QStringLiteral("PrdEntDet.PrdEntId"), prdEntIds, server);
    w.add(QStringLiteral("PrdEntDet.SPId = ?"), spId);
    w.addIn(QStringLiteral("PrdEntDet.DocId"), docKinds);
    return w;
}

}  // namespace

QHash<long long, StockMath::BatchBalance> DocBatchMoves(Connection& cnYear, int newId, int oldId,
                                                        const QList<long long>& prdEntIds, long long spId,
                                                        const QList<int>& docKinds, const QDate& date, int gdnId,
                                                        int locId, const QString& kind)
{
    if (prdEntIds.isEmpty() || spId <= 0 || docKinds.isEmpty())
        return {};
    return balancesWhere(cnYear, newId, oldId, docMovesWhere(prdEntIds, spId, docKinds, cnYear.isServer()),
                         QStringLiteral("PrdEntDet"), date, gdnId, locId, kind);
}

KeptWithDoc KeptBalancesWithDocMoves(Connection& cnYear, int newId, int oldId, const QList<long long>& prdEntIds,
                                     long long spId, const QList<int>& docKinds, const QDate& date, int gdnId,
                                     int locId, const QString& kind)
{
    KeptWithDoc out;
    if (prdEntIds.isEmpty())
        return out;
    AlongRead with;
    if (spId > 0 && !docKinds.isEmpty()) {
        with.sql = balancesText(newId, oldId, docMovesWhere(prdEntIds, spId, docKinds, cnYear.isServer()),
                                QStringLiteral("PrdEntDet"), date, gdnId, locId, kind, with.params);
        with.row = [&out](long long prdEntId, int docId, double all, double moving, double noDoc) {
            addKind(out.docMoves, prdEntId, docId, {all, moving, noDoc});
        };
    }
    out.balances =
        keptBalances(cnYear, newId, oldId, listedBatches(prdEntIds, cnYear.isServer()), date, gdnId, locId, kind, with);
    return out;
}

QHash<long long, StockMath::BatchBalance> KeptBalancesOfProduct(Connection& cnYear, int newId, int oldId,
                                                                long long prdId, const QDate& date, int gdnId,
                                                                int locId, const QString& kind, const AlongRead& along)
{
    if (prdId <= 0)
        return {};
    return keptBalances(cnYear, newId, oldId, batchesOfProduct(prdId), date, gdnId, locId, kind, along);
}

double GetBatchRecIss(const AppState& st, Connection& cnYear, int newId, int oldId, int gdnId, int locId,
                      long long /*prdId*/, const QDate& frDate, const QDate& toDate, long long prdEntId, int part,
                      int unitId)
{
    if (part < 1 || part > 3)
        return 0;
    try {
        double qty = 0;
        if (part == 3) {
            // Nothing moves before the year's first day but the opening rows.
            const QDate before = frDate == st.gdtFrDate ? QDate() : frDate;
            const Balance b =
                sumsToBalance(movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, QDate(), before, false));
            qty = before.isValid() ? b.balance() : b.opening;
        } else {
            const Balance b = sumsToBalance(
                movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, frDate, StockSql::dayAfter(toDate), false));
            qty = part == 1 ? b.inward : b.outward;
        }
        return fromBase(st, cnYear, newId, prdEntId, unitId, qty);
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("(Receive/Issue Qty) "), DbError::Form::Described), kInfoTitle);
        return 0;
    }
}

namespace {

// Why the batch may not hold newQty (in unitId) in place of what the listed
// documents (by listColumn) hold of it now; empty when it may.
QString editDelRefusalOf(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& date, int gdnId,
                         int locId, int unitId, long long prdId, long long prdEntId, const QList<long long>& ids,
                         const QString& listColumn, int docId, double qty)
{
    // What the listed documents hold of the batch now; all their rows count,
    // a document may carry the batch on more than one line.
    double present = 0;
    if (kBatchOpening.contains(docId)) {
        present =
            sumsToBalance(movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, QDate(), QDate(), false)).opening;
    } else {
        const Balance b = sumsToBalance(
            movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, QDate(), QDate(), false, ids, true, listColumn));
        present = b.inward + b.outward;
    }
    // The balance is in base units; GetCnvQty answers unit 0 unchanged, so
    // the line's quantity is converted into the product's first unit itself.
    StockQuery::Converter conv(st.gcnMst.get(), newId, prdId);
    const double newQty = unitId > 0 ? conv.convert(unitId, conv.baseUnit(), qty) : qty;

    double opening = 0;
    std::vector<BatchDay> days;
    batchDays(cnYear, newId, oldId, prdEntId, gdnId, locId, opening, days);
    const std::optional<QDate> bad = StockMath::firstNegativeDate(
        opening, days, outwardDates(cnYear, newId, oldId, prdEntId, gdnId, locId, date), date, present, newQty);
    if (!bad)
        return QString();
    return NegativeBatchText(cnYear, prdEntId);
}

// What the walks of one batch in one godown read: its opening, its days,
// its outward dates and what the document itself holds of it.
struct BatchWalk {
    double opening = 0;
    std::vector<BatchDay> days;
    std::vector<QDate> outDates;
    Balance own;
};

// The walks of the document's batches in their godowns, from one query.
QHash<QString, BatchWalk> batchWalks(Connection& cnYear, int newId, int oldId, int locId, long long spId,
                                     const QList<DocBatch>& batches)
{
    auto key = [](long long prdEntId, int gdnId) { return QString::number(prdEntId) + u'|' + QString::number(gdnId); };
    QHash<QString, BatchWalk> out;
    QList<long long> ids;
    for (const DocBatch& b : batches) {
        out.insert(key(b.prdEntId, b.gdnId), {});
        if (!ids.contains(b.prdEntId))
            ids << b.prdEntId;
    }
    if (ids.isEmpty())
        return out;
    Where w;
    w.addIn(QStringLiteral("PrdEntDet.PrdEntId"), ids);
    w.add(QStringLiteral("PrdEntDet.NewId = ?"), newId);
    w.add(QStringLiteral("PrdEntDet.OldId = ?"), oldId);
    w.addIfPositive(QStringLiteral("PrdEntDet.LocId"), locId);
    const QString keys = QStringLiteral("PrdEntDet.PrdEntId, PrdEntDet.GdnId, PrdEntDet.DocDate, PrdEntDet.DocId, ") +
                         kStockFlag + QStringLiteral(", CASE WHEN PrdEntDet.SPId = ? THEN 1 ELSE 0 END");
    QSqlQuery q = cnYear.exec(QStringLiteral("SELECT %1, sum(coalesce(PrdEntDet.BasQty, 0)) FROM PrdEntDet").arg(keys) +
                                  w.sql() + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6"),
                              QVariantList{spId} + w.params, QStringLiteral("Batch movements"));
    while (q.next()) {
        auto it = out.find(key(q.value(0).toLongLong(), q.value(1).toInt()));
        if (it == out.end())
            continue;
        const QDate date = toDate(q.value(2));
        const int docId = q.value(3).toInt();
        const Part p = partOf(docId, q.value(4));
        const double qty = StockSql::num(q.value(6));
        if (q.value(5).toInt() == 1)
            addTo(it->own, p, qty);
        if (p == Part::Opening)
            it->opening += qty;
        else if (p == Part::Inward)
            it->days.push_back({date, qty, 0});
        else if (p == Part::Outward)
            it->days.push_back({date, 0, qty});
        if (kBatchOutward.contains(docId))
            it->outDates.push_back(date);
    }
    return out;
}

QString walkKey(const DocBatch& b) { return QString::number(b.prdEntId) + u'|' + QString::number(b.gdnId); }

bool allowEditDelOf(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& date, int gdnId,
                    int locId, int unitId, long long prdId, long long prdEntId, const QList<long long>& ids,
                    const QString& listColumn, int docId, double qty)
{
    const QString refusal = editDelRefusalOf(st, cnYear, newId, oldId, date, gdnId, locId, unitId, prdId, prdEntId, ids,
                                             listColumn, docId, qty);
    if (refusal.isEmpty())
        return true;
    Msg::info(refusal, kInfoTitle);
    return false;
}

}  // namespace

bool AllowEditDel(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& date, int gdnId, int locId,
                  int unitId, long long prdId, long long prdEntId, const QString& spIds, int docId, double qty)
{
    return allowEditDelOf(st, cnYear, newId, oldId, date, gdnId, locId, unitId, prdId, prdEntId, idList(spIds),
                          QStringLiteral("PrdEntDet.SPId"), docId, qty);
}

QString EditDelJournalRefusal(const AppState& st, Connection& cnYear, int newId, int oldId, const QDate& date,
                              int gdnId, int locId, int unitId, long long prdId, long long prdEntId, long long sf1Id,
                              int docId, double qty)
{
    return editDelRefusalOf(st, cnYear, newId, oldId, date, gdnId, locId, unitId, prdId, prdEntId, {sf1Id},
                            QStringLiteral("PrdEntDet.SF1Id"), docId, qty);
}

QString NegativeBatchText(Connection& cnYear, long long prdEntId)
{
    QSqlQuery q = cnYear.exec(QStringLiteral("SELECT RgEntNo, RgPgNo FROM PrdEnt WHERE PrdEntId = ?"), {prdEntId},
                              QStringLiteral("Batch"));
    const bool found = q.next();
    const QString batchNo = found && !q.value(0).isNull() ? q.value(0).toString() : QString();
    const QString expiry = found ? expiryText(q.value(1)) : QString();
    return QStringLiteral("Stock of batch No. ") + batchNo + QLatin1Char(' ') + expiry +
           QStringLiteral(" will go negative.");
}

int FirstRefusedEdit(Connection& cnYear, int newId, int oldId, int locId, long long spId, const QDate& date,
                     const QList<DocBatch>& batches)
{
    const QHash<QString, BatchWalk> walks = batchWalks(cnYear, newId, oldId, locId, spId, batches);
    for (int i = 0; i < batches.size(); ++i) {
        const BatchWalk& w = walks[walkKey(batches[i])];
        if (StockMath::firstNegativeDate(w.opening, w.days, w.outDates, date, w.own.inward + w.own.outward,
                                         batches[i].newQty))
            return i;
    }
    return -1;
}

int FirstRefusedDateChange(Connection& cnYear, int newId, int oldId, int locId, long long spId, const QDate& oldDate,
                           const QDate& newDate, const QList<DocBatch>& batches)
{
    if (newDate < oldDate)
        return -1;
    const QHash<QString, BatchWalk> walks = batchWalks(cnYear, newId, oldId, locId, spId, batches);
    for (int i = 0; i < batches.size(); ++i) {
        const BatchWalk& w = walks[walkKey(batches[i])];
        if (!StockMath::dateChangeAllowed(w.opening, w.days, w.outDates, oldDate, newDate,
                                          w.own.inward + w.own.outward))
            return i;
    }
    return -1;
}

bool AllowDateChange(const AppState& /*st*/, Connection& cnYear, int newId, int oldId, const QDate& oldDate,
                     const QDate& newDate, int gdnId, int locId, int /*unitId*/, long long /*prdId*/,
                     long long prdEntId, const QString& spId, int /*docId*/)
{
    if (newDate < oldDate)
        return true;
    const Balance own = sumsToBalance(
        movementSums(cnYear, newId, oldId, prdEntId, gdnId, locId, QDate(), QDate(), false, idList(spId), true));
    double opening = 0;
    std::vector<BatchDay> days;
    batchDays(cnYear, newId, oldId, prdEntId, gdnId, locId, opening, days);
    return StockMath::dateChangeAllowed(opening, days,
                                        outwardDates(cnYear, newId, oldId, prdEntId, gdnId, locId, oldDate), oldDate,
                                        newDate, own.inward + own.outward);
}

double GetBatchRate(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId, const QDate& date,
                    int unitId, int gdnId, int locId, int selector)
{
    return GetBatchRates(st, cnYear, newId, oldId, prdEntId, date, unitId, gdnId, locId, {selector}).value(0);
}

namespace {

// The movements of a batch of these kinds up to the end of a day, in the
// godown and location when they are set.
Where batchMoves(long long prdEntId, int newId, int oldId, int gdnId, int locId, const QDate& date,
                 const QList<int>& kinds)
{
    Where w = batchWhere(newId, oldId, prdEntId, gdnId, locId);
    w.addIn(QStringLiteral("PrdEntDet.DocId"), kinds);
    w.add(QStringLiteral("PrdEntDet.DocDate < ?"), StockSql::dayAfter(date));
    return w;
}

const QStringList kRateColumns{QStringLiteral("PrdRate"), QStringLiteral("MRPRate"), QStringLiteral("Rate1"),
                               QStringLiteral("Rate2")};

// The columns of the selectors that name one, in their order.
QStringList rateColumns(const QList<int>& selectors)
{
    QStringList wanted;
    for (int selector : selectors)
        if (selector >= 1 && selector <= kRateColumns.size())
            wanted << kRateColumns.at(selector - 1);
    return wanted;
}

// The rates read from a movement row (one per selector naming a column) in
// the order of the selectors, converted from the row's unit into unitId.
template <class ProductOf>
QList<double> inUnit(const AppState& st, int newId, const QList<int>& selectors, int rowUnit, const QList<double>& read,
                     int unitId, ProductOf productOf, bool strict)
{
    QList<double> rates(selectors.size(), 0.0);
    int at = 0;
    for (int i = 0; i < selectors.size(); ++i) {
        if (selectors[i] < 1 || selectors[i] > kRateColumns.size())
            continue;
        const double rate = read.value(at++);
        if (rate <= 0 || rowUnit == unitId) {
            rates[i] = rate;
            continue;
        }
        const long long prdId = productOf();
        rates[i] = strict ? LibStk01::ReadConvertRate(st, newId, prdId, rowUnit, unitId, 1, rate, 0)
                          : LibStk01::ConvertRate(st, newId, prdId, rowUnit, unitId, 1, rate, 0);
    }
    return rates;
}

// The rates of GetBatchRates; a failed read throws. A save converts
// strictly (a failed conversion throws too); elsewhere a conversion that
// fails shows its box and gives 0.
QList<double> batchRates(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId,
                         const QDate& date, int unitId, int gdnId, int locId, const QList<int>& selectors, bool strict)
{
    const QList<double> rates(selectors.size(), 0.0);
    const QStringList wanted = rateColumns(selectors);
    if (wanted.isEmpty())
        return rates;
    const Where w = batchMoves(prdEntId, newId, oldId, gdnId, locId, date, kBatchRateKinds);
    QSqlQuery q =
        cnYear.exec(QStringLiteral("SELECT UnitId, %1 FROM PrdEntDet").arg(wanted.join(QStringLiteral(", "))) +
                        w.sql() + QStringLiteral(" ORDER BY ") + LatestMoveOrder() + QStringLiteral(" LIMIT 1"),
                    w.params, QStringLiteral("Reading batch rate"));
    if (!q.next())
        return rates;
    QList<double> read;
    for (int i = 1; i <= wanted.size(); ++i)
        read << StockSql::num(q.value(i));
    return inUnit(
        st, newId, selectors, q.value(0).toInt(), read, unitId, [&] { return productOfBatch(cnYear, prdEntId); },
        strict);
}

}  // namespace

QList<double> GetBatchRates(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId,
                            const QDate& date, int unitId, int gdnId, int locId, const QList<int>& selectors)
{
    try {
        return batchRates(st, cnYear, newId, oldId, prdEntId, date, unitId, gdnId, locId, selectors, false);
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("(Reading batch rate) "), DbError::Form::Plain), kInfoTitle);
        return QList<double>(selectors.size(), 0.0);
    }
}

QList<double> ReadBatchRates(const AppState& st, Connection& cnYear, int newId, int oldId, long long prdEntId,
                             const QDate& date, int unitId, int gdnId, int locId, const QList<int>& selectors)
{
    return batchRates(st, cnYear, newId, oldId, prdEntId, date, unitId, gdnId, locId, selectors, true);
}

QString MovesByKindText(const QString& columns, const QList<long long>& batches, const QList<int>& kinds,
                        const SqlText::Where& rest, bool server, QVariantList& params)
{
    QStringList branches;
    params.clear();
    // The file steps through both lists in the index by itself: one branch;
    // so does the server through the inward kinds' own index.
    const bool inward = server && kinds == kBatchRateKinds;
    QList<QList<int>> parts;
    if (server && !inward)
        for (int kind : kinds)
            parts << QList<int>{kind};
    else
        parts << kinds;
    for (const QList<int>& part : parts) {
        Where w;
        w.addIds(QStringLiteral("PrdEntId"), batches, server);
        if (inward)
            w.add(BatchInwardCondition());
        else if (part.size() == 1)
            w.add(QStringLiteral("DocId = ?"), part.first());
        else
            w.addIn(QStringLiteral("DocId"), part);
        w.conds << rest.conds;
        w.params << rest.params;
        branches << QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PrdEntDet") + w.sql();
        params << w.params;
    }
    return branches.join(QStringLiteral(" UNION ALL "));
}

QString FirstMoveBasRatesText(const QList<long long>& batches, const QList<int>& kinds, const SqlText::Where& rest,
                              bool server, QVariantList& params)
{
    return MovesByKindText(QStringLiteral("PrdEntId, BasRate, PrdEntDetId"), batches, kinds, rest, server, params);
}

QHash<long long, double> FirstMoveBasRates(Connection& cnYear, const QList<long long>& batches, const QList<int>& kinds,
                                           const SqlText::Where& rest, const QString& step)
{
    QHash<long long, double> out;
    if (batches.isEmpty() || kinds.isEmpty())
        return out;
    QVariantList params;
    const QString sql = FirstMoveBasRatesText(batches, kinds, rest, cnYear.isServer(), params);
    // The first row of each batch picked here: an ORDER BY on the row id
    // would have the file walk the whole table instead of the batch index.
    QHash<long long, long long> firstRow;
    auto take = [&](QSqlQuery& q) {
        while (q.next()) {
            const long long id = q.value(0).toLongLong();
            const long long row = q.value(2).toLongLong();
            const auto it = firstRow.constFind(id);
            if (it == firstRow.cend() || row < *it) {
                firstRow.insert(id, row);
                out.insert(id, LibFun01::Val(q.value(1)));
            }
        }
        q.finish();
    };
    if (cnYear.isServer()) {
        // Planned for the values, a list of a hundred batches in seven
        // branches was priced high enough for parallel workers, whose start
        // cost more than the read.
        take(cnYear.execKept(sql, params, step, Connection::Plan::Once));
    } else {
        QSqlQuery q = cnYear.exec(sql, params, step);
        take(q);
    }
    return out;
}

QString BatchRatesOfText(int newId, int oldId, const QDate& date, int gdnId, int locId, const QList<int>& selectors,
                         const QList<long long>& batches, bool server, QVariantList& params)
{
    // Each batch's newest inward movement in the order GetBatchRates takes
    // it, the product read with it for a conversion.
    const QStringList wanted = rateColumns(selectors);
    QStringList cols, picked;
    for (int i = 0; i < wanted.size(); ++i) {
        cols << QStringLiteral("%1 AS Wanted%2").arg(wanted[i]).arg(i);
        picked << QStringLiteral("t.Wanted%1").arg(i);
    }
    Where rest;
    rest.add(QStringLiteral("NewId = ?"), newId);
    rest.add(QStringLiteral("OldId = ?"), oldId);
    rest.addIfPositive(QStringLiteral("GdnId"), gdnId);
    rest.addIfPositive(QStringLiteral("LocId"), locId);
    rest.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    const QString moves = MovesByKindText(QStringLiteral("PrdEntId, DocDate, PrdEntDetId, UnitId, Rate1 AS ByRate1, "
                                                         "Rate2 AS ByRate2, ") +
                                              cols.join(QStringLiteral(", ")),
                                          batches, kBatchRateKinds, rest, server, params);
    return QStringLiteral("SELECT t.PrdEntId, (SELECT PrdEnt.PrdId FROM PrdEnt WHERE PrdEnt.PrdEntId = t.PrdEntId), "
                          "t.UnitId, %1 FROM (SELECT m.*, row_number() OVER (PARTITION BY m.PrdEntId ORDER BY %2) "
                          "AS Nth FROM (")
               .arg(picked.join(QStringLiteral(", ")),
                    LatestMoveOrder(QStringLiteral("m."), QStringLiteral("ByRate"))) +
           moves + QStringLiteral(") m) t WHERE t.Nth = 1");
}

QHash<BatchUnit, QList<double>> ReadBatchRatesOf(const AppState& st, Connection& cnYear, int newId, int oldId,
                                                 const QDate& date, int gdnId, int locId, const QList<int>& selectors,
                                                 const QList<BatchUnit>& lines)
{
    QHash<BatchUnit, QList<double>> out;
    QList<long long> batches;
    for (const BatchUnit& l : lines)
        if (l.first > 0 && !batches.contains(l.first))
            batches << l.first;
    const QStringList wanted = rateColumns(selectors);
    if (batches.isEmpty() || wanted.isEmpty()) {
        for (const BatchUnit& l : lines)
            out.insert(l, QList<double>(selectors.size(), 0.0));
        return out;
    }
    QVariantList params;
    const QString text =
        BatchRatesOfText(newId, oldId, date, gdnId, locId, selectors, batches, cnYear.isServer(), params);
    const QString step = QStringLiteral("Reading batch rate");
    // Kept and planned once on the server: it binds the batches as one
    // array, so every save asks the same text, and planning its branch of
    // each kind for the values cost the server more than reading them. The
    // file's text lists its batches, one text a count: not kept.
    QSqlQuery fresh;
    if (!cnYear.isServer())
        fresh = cnYear.exec(text, params, step);
    QSqlQuery& q = cnYear.isServer() ? cnYear.execKept(text, params, step, Connection::Plan::Once) : fresh;
    struct Newest {
        long long prdId;
        int unitId;
        QList<double> read;
    };
    QHash<long long, Newest> newest;
    while (q.next()) {
        Newest n{q.value(1).toLongLong(), q.value(2).toInt(), {}};
        for (int i = 0; i < wanted.size(); ++i)
            n.read << StockSql::num(q.value(3 + i));
        newest.insert(q.value(0).toLongLong(), n);
    }
    for (const BatchUnit& l : lines) {
        if (out.contains(l))
            continue;
        const auto it = newest.constFind(l.first);
        out.insert(l, it == newest.constEnd()
                          ? QList<double>(selectors.size(), 0.0)
                          : inUnit(
                                st, newId, selectors, it->unitId, it->read, l.second, [&] { return it->prdId; }, true));
    }
    return out;
}

double GetBatchInRate(Connection& cnYear, int newId, int oldId, long long /*prdId*/, long long prdEntId,
                      const QDate& date, int gdnId, int locId, int kind)
{
    static const QStringList columns{QStringLiteral("MRPRate"), QStringLiteral("Rate1"), QStringLiteral("Rate2")};
    if (kind < 1 || kind > columns.size())
        return 0;
    const Where w = batchMoves(prdEntId, newId, oldId, gdnId, locId, date, kBatchInRateKinds);
    // The latest inward movement: the batch's current rates are those it came
    // in with last.
    const QVariant v = cnYear.value(QStringLiteral("SELECT %1 FROM PrdEntDet").arg(columns.at(kind - 1)) + w.sql() +
                                        QStringLiteral(" ORDER BY DocDate DESC, PrdEntDetId DESC LIMIT 1"),
                                    w.params, QStringLiteral("GetBatchInRate"));
    const double rate = StockSql::num(v);
    return rate > 0 ? LibFun01::RoundAmount(rate, 2) : rate;
}

namespace {

// BasRate of the batch's first movement of the kinds up to the date, in the
// order the rows were written.
double firstBatchBasRate(Connection& cnYear, int newId, int oldId, long long prdEntId, const QDate& date, int gdnId,
                         int locId, const QList<int>& kinds)
{
    Where w;
    w.add(QStringLiteral("PrdEntId = ?"), prdEntId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("OldId = ?"), oldId);
    w.addIn(QStringLiteral("DocId"), kinds);
    w.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    w.addIfPositive(QStringLiteral("GdnId"), gdnId);
    w.addIfPositive(QStringLiteral("LocId"), locId);
    return StockSql::num(cnYear.value(QStringLiteral("SELECT BasRate FROM PrdEntDet") + w.sql() +
                                          QStringLiteral(" ORDER BY PrdEntDetId LIMIT 1"),
                                      w.params, QStringLiteral("Batch rate")));
}

}  // namespace

double GetBatchPurRate(Connection& cnYear, int newId, int oldId, long long prdId, long long prdEntId, const QDate& date,
                       int gdnId, int locId)
{
    if (prdEntId > 0)
        return firstBatchBasRate(cnYear, newId, oldId, prdEntId, date, gdnId, locId, kBatchPurKinds);
    Where w;
    w.add(QStringLiteral("SPDet.PrdId = ?"), prdId);
    w.add(QStringLiteral("SP.NewId = ?"), newId);
    w.add(QStringLiteral("SP.OldId = ?"), oldId);
    w.addIn(QStringLiteral("SP.DocId"), kBatchPurKinds);
    w.add(QStringLiteral("SP.DocDate < ?"), StockSql::dayAfter(date));
    return StockSql::num(
        cnYear.value(QStringLiteral("SELECT SPDet.BasRate FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") + w.sql() +
                         QStringLiteral(" ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1"),
                     w.params, QStringLiteral("Batch rate")));
}

double GetBatchSalRate(Connection& cnYear, int newId, int oldId, long long /*prdId*/, long long prdEntId,
                       const QDate& date, int gdnId, int locId)
{
    return firstBatchBasRate(cnYear, newId, oldId, prdEntId, date, gdnId, locId, kBatchSalKinds);
}

double GetMRPfrPur(Connection& /*cnSys*/, Connection& cnMst, Connection& cnYear, int newId, int oldId,
                   const QDate& date, long long prdId, long long /*prtyId*/, int gdnId, int locId, int unitId)
{
    Where w;
    w.add(QStringLiteral("SPDet.PrdId = ?"), prdId);
    w.add(QStringLiteral("SP.NewId = ?"), newId);
    w.add(QStringLiteral("SP.OldId = ?"), oldId);
    w.add(QStringLiteral("SP.DocId = ?"), 92);
    w.add(QStringLiteral("SP.DocDate < ?"), StockSql::dayAfter(date));
    w.addIfPositive(QStringLiteral("SPDet.PGdnId"), gdnId);
    w.addIfPositive(QStringLiteral("SP.LocId"), locId);
    QSqlQuery q =
        cnYear.exec(QStringLiteral("SELECT SPDet.MRPRate, SPDet.UnitId FROM SP INNER JOIN SPDet ON "
                                   "SPDet.SPId = SP.SPId") +
                        w.sql() + QStringLiteral(" ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1"),
                    w.params, QStringLiteral("GetMRPfrPur"));
    double mrp = 0;
    if (q.next())
        mrp = LibStk01::ConvertRate(cnMst, newId, prdId, q.value(1).toInt(), unitId, 1, StockSql::num(q.value(0)), 0);
    if (mrp > 0)
        return mrp;
    return StockSql::num(cnYear.value(QStringLiteral("SELECT Rate3 FROM OpStk WHERE NewId = ? AND OldId = ? AND "
                                                     "PrdId = ? ORDER BY OpStkId LIMIT 1"),
                                      {newId, oldId, prdId}, QStringLiteral("GetMRPfrPur")));
}

namespace {

// The company's type, from its first company string.
int companyType(const QString& company) { return Options::OptNum(company, 10); }

}  // namespace

double GetPrtyLstRate(Connection& cnSys, Connection& cnMst, Connection& cnYear, int newId, int oldId, const QDate& date,
                      long long prdId, const QString& docIds, long long prtyId, int gdnId, int locId, int unitId,
                      int kind)
{
    if (kind != 1 && kind != 2)
        return 0;
    const PartyLastRates r = GetPrtyLstRates(cnSys, cnMst, cnYear, newId, oldId, date, prdId, docIds, prtyId, gdnId,
                                             locId, unitId, kind == 1 ? LastRateParts::Rate : LastRateParts::Mrp);
    return kind == 1 ? r.rate : r.mrp;
}

PartyLastRates GetPrtyLstRates(Connection& cnSys, Connection& cnMst, Connection& cnYear, int newId, int oldId,
                               const QDate& date, long long prdId, const QString& docIds, long long prtyId, int gdnId,
                               int locId, int unitId, LastRateParts parts)
{
    const bool wantRate = parts != LastRateParts::Mrp;
    const bool wantMrp = parts != LastRateParts::Rate;
    PartyLastRates out;
    const QString company = Options::ReadCompanyString(cnSys, newId, 1);
    if (Options::OptNum(company, 11) == 2) {
        if (wantRate)
            out.rate = mdlRptFun::GetPrdRate(cnMst, date, prdId, unitId, prtyId, gdnId, mdlRptFun::SalesRate, newId, 0);
        if (wantMrp)
            out.mrp = mdlRptFun::GetPrdRate(cnMst, date, prdId, unitId, prtyId, gdnId, mdlRptFun::MrpRate, newId, 0);
        return out;
    }

    const Where w = mdlRptFun::ProductLinesUpTo(prdId, newId, oldId, docIds, date, gdnId, locId);
    // Kept: a line's fill asks it for every product picked. Its row is taken
    // whole before the other look-ups run.
    QSqlQuery& q = cnYear.execKept(
        QStringLiteral("SELECT SPDet.Rate, SPDet.BasRate, SPDet.MRPRate, SPDet.Disc2Rate, "
                       "SPDet.Disc2Val, SPDet.UnitId FROM SP INNER JOIN SPDet ON SPDet.SPId = "
                       "SP.SPId") +
            w.sql() + QStringLiteral(" ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1"),
        w.params, QStringLiteral("GetPrtyLstRate"));
    if (!q.next()) {
        q.finish();
        return out;
    }
    double line[5];
    for (int i = 0; i < 5; ++i)
        line[i] = StockSql::num(q.value(i));
    const int lineUnit = q.value(5).toInt();
    q.finish();
    // One converter: the product's units are read once for both rates.
    StockQuery::Converter conv(&cnMst, newId, prdId);
    // The caller asks in a unit and gets the rates in it.
    if (wantRate) {
        double value = 0;
        int valueUnit = lineUnit;
        const int partyType = GetPartyType(cnMst, prtyId);
        if (partyType == companyType(company)) {
            if (lineUnit == unitId) {
                value = line[0];
            } else {
                // BasRate is a rate per base unit, so it converts from there.
                value = line[1];
                valueUnit = conv.baseUnit();
            }
        } else if (partyType == 2) {
            value = line[3];
        } else if (partyType == 3) {
            value = line[4];
        } else if (partyType == 0 || partyType == 4) {
            value = line[2];
        }
        out.rate = LibStk01::ShownConvertRate(conv, valueUnit, unitId, 1, value, 0);
    }
    if (wantMrp)
        out.mrp = LibStk01::ShownConvertRate(conv, lineUnit, unitId, 1, line[2], 0);
    return out;
}

int GetPartyType(Connection& cnMst, long long actId)
{
    const QVariant v =
        cnMst.value(QStringLiteral("SELECT MWLL FROM ActDet WHERE ActId = ?"), {actId}, QStringLiteral("GetPartyType"));
    if (!v.isValid() || v.isNull())
        return 0;
    return Options::OptNum(v.toString(), 1);
}

int GetCompType(Connection& cnSys, int newId) { return companyType(Options::ReadCompanyString(cnSys, newId, 1)); }

double CalTaxAmt(double amount, double taxRate, double taxVal, int taxType)
{
    if (taxRate > 0)
        return taxType == 6 ? amount - amount / (1 + taxRate / 100) : amount * taxRate / 100;
    if (taxVal > 0 && amount > 0) {
        if (taxType == 6) {
            if (amount - taxVal == 0) {
                taxError();
                return 0;
            }
            return (amount / (amount - taxVal) - 1) * 100;
        }
        return taxVal * 100 / amount;
    }
    return 0;
}

double CalRateExTax(double rate, double qty, double taxRate, double taxVal, int taxType)
{
    if (taxType != 6 || (taxRate <= 0 && taxVal <= 0))
        return rate;
    if (qty == 0) {
        taxError();
        return 0;
    }
    if (taxRate > 0)
        return (qty * rate) / (1 + taxRate / 100) / qty;
    return (qty * rate - taxVal) / qty;
}

QString TaxTypeName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("VATE");
    case 2: return QStringLiteral("CST");
    case 3: return QStringLiteral("LST");
    case 4: return QStringLiteral("RST");
    case 5: return QStringLiteral("Service Tax");
    case 6: return QStringLiteral("RSTI");
    default: return QString();
    }
}

}  // namespace mdlPhrmTmp
