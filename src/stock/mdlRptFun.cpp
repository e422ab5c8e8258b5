/*
 * Looks up rates and stock values with SQL whose dated filters are built from Where conditions,
 * the newest fitting row winning. GetPrdRate gathers candidate rows source by source and lets
 * StockMath::pickRate choose among them, while the other rate look-ups leave the choice to ORDER
 * BY with LIMIT 1. Rates are then brought to the asked unit where the look-up takes one. GetStkVal
 * sums the opening stock itself or hands stock positions to StockValuation. GetPrdRate and
 * PrdCurRateNo report a DbError and return 0; the other functions let it reach the caller. Kept
 * statements stay on the connection, so their rows must be read and finished before it is used
 * again.
 */
#include "stock/mdlRptFun.h"

#include "core/FileStatement.h"
#include "stock/LibStk01.h"
#include "stock/StockMath.h"
#include "stock/StockSql.h"
#include "stock/StockValuation.h"

#include <QSqlQuery>
#include <algorithm>

using SqlText::Where;
using StockMath::RateRow;
using StockMath::RateSource;

namespace mdlRptFun {

namespace {

const QString kInfoTitle = QStringLiteral("Information Message");

// Rows of a sub group or main group (DefType 2, 3) carry a group id in PrdId;
// a product's look-up must not take them for the product of the same id.
void productRowsOnly(Where& w)
{
    // The IS NULL test is needed because NULL NOT IN (...) is not true in SQL, so rows without a
    // DefType would drop out. Two placeholders go in here and two values below: parameters bind by
    // position, so both lists must grow together.
    w.conds << QStringLiteral("(PrtyWRate.DefType IS NULL OR trim(PrtyWRate.DefType) NOT IN (?, ?))");
    w.params << QStringLiteral("2") << QStringLiteral("3");
}

// The column name is spliced into the SQL text, since a name cannot be bound as a parameter;
// taking it from this fixed list keeps caller text out of the statement. An unknown kind gives an
// empty string, on which GetPrdRate returns 0 before any query.
QString prtyColumn(long kind)
{
    switch (kind) {
    case PurchaseRate: return QStringLiteral("PurRate");
    case SalesRate: return QStringLiteral("SalRate");
    case MrpRate: return QStringLiteral("MRP");
    case RateA: return QStringLiteral("RateA");
    default: return QString();
    }
}

// PrdGdnRate keeps no RateA: rate kind 4 has no godown rate.
QString gdnColumn(long kind)
{
    switch (kind) {
    case PurchaseRate: return QStringLiteral("PurRate");
    case SalesRate: return QStringLiteral("SalRate");
    case MrpRate: return QStringLiteral("MRP");
    default: return QString();
    }
}

// A fill asks these for every line picked: kept prepared on the connection,
// read to their end.
std::vector<RateRow> readRows(QSqlQuery& q, RateSource source)
{
    // Columns are read by position, so a SELECT passed here must list row id, date, unit and rate
    // in that order.
    std::vector<RateRow> rows;
    while (q.next())
        rows.push_back(
            {source, q.value(0).toLongLong(), toDate(q.value(1)), q.value(2).toInt(), StockSql::num(q.value(3))});
    // The statement outlives this call, so it is reset here; otherwise it would keep its cursor
    // open on the connection.
    q.finish();
    return rows;
}

// Candidate rows of PrtyWRate (index PrtyWRate (PrdId)): rows of the type
// and, for party rows, the party, dated on or before the date, rate above 0.
std::vector<RateRow> historyRows(Connection& cnMst, const QString& column, int newId, long long prdId,
                                 const QString& rateType, long long actId, const QDate& date, RateSource source)
{
    Where w;
    w.add(QStringLiteral("PrdId = ?"), prdId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("trim(RateType) = ?"), rateType);
    // Only party rows (type 2) are tied to an account. The general look-up passes type 1 with
    // actId 0, which is ignored here.
    if (rateType == QLatin1String("2"))
        w.add(QStringLiteral("ActId = ?"), actId);
    // Comparing with the following day keeps rows that carry a time: for 5 March, a row of 5 March
    // 14:00 is below 6 March and counts.
    w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(date));
    w.add(column + QStringLiteral(" > 0"));
    productRowsOnly(w);
    return readRows(
        cnMst.execKept(QStringLiteral("SELECT PrtyWRateId, RateDate, UnitId, %1 FROM PrtyWRate").arg(column) + w.sql(),
                       w.params, QStringLiteral("Rate history")),
        source);
}

// Candidate rows of PrdGdnRate (index PrdGdnRate (PrdId)).
std::vector<RateRow> godownRows(Connection& cnMst, const QString& column, int newId, long long prdId, int gdnId,
                                const QDate& date)
{
    Where w;
    w.add(QStringLiteral("PrdId = ?"), prdId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("GdnId = ?"), gdnId);
    w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(date));
    w.add(column + QStringLiteral(" > 0"));
    return readRows(
        cnMst.execKept(QStringLiteral("SELECT PGRId, RateDate, UnitId, %1 FROM PrdGdnRate").arg(column) + w.sql(),
                       w.params, QStringLiteral("Godown rates")),
        RateSource::Godown);
}

// A rate per the row's unit as a rate per the asked unit. A conversion of 0
// (no chain, already reported) leaves the rate as it is, as ConvertRate does.
double perUnit(Connection& cnMst, int newId, long long prdId, int rowUnit, int unitId, double rate)
{
    // f is how many asked units one row unit makes, so the rate is divided by it: 120 per box with
    // 12 pieces to the box gives 120 / 12 = 10 per piece.
    const double f = LibStk01::GetCnvQty(cnMst, newId, prdId, rowUnit, unitId, 1);
    return f == 0 ? rate : rate / f;
}

}  // namespace

// The conditions name SP and SPDet, so the filter fits only a statement that joins both tables, as
// LatestLineText does.
Where ProductLinesUpTo(long long prdId, int newId, int oldId, const QString& docIds, const QDate& date, int gdnId,
                       int locId)
{
    Where w;
    w.add(QStringLiteral("SPDet.PrdId = ?"), prdId);
    w.add(QStringLiteral("SP.NewId = ?"), newId);
    w.add(QStringLiteral("SP.OldId = ?"), oldId);
    w.add(QStringLiteral("SP.DocDate < ?"), StockSql::dayAfter(date));
    w.addIn(QStringLiteral("SP.DocId"), StockSql::parseIds(docIds));
    w.addIfPositive(QStringLiteral("SP.LocId"), locId);
    w.addIfPositive(QStringLiteral("SPDet.PGdnId"), gdnId);
    return w;
}

namespace {

// Whether fewer bills of the kinds are dated up to the date than the product
// has lines, each counted by its index alone (the lines no further than the
// bills).
bool kindBillsFewer(Connection& cn, long long prdId, int newId, int oldId, const QString& docIds, const QDate& date)
{
    const QList<int> kinds = StockSql::parseIds(docIds);
    // With no kinds listed there is nothing to compare, and the look-up stays on the product
    // index.
    if (kinds.isEmpty())
        return false;
    Where b;
    b.add(QStringLiteral("NewId = ?"), newId);
    b.add(QStringLiteral("OldId = ?"), oldId);
    b.addIn(QStringLiteral("DocId"), kinds);
    b.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(date));
    // Godown and location are left out of this count, so it can exceed the bills the final filter
    // accepts. It only steers the choice of index, not the result.
    const long long bills =
        cn.value(QStringLiteral("SELECT count(*) FROM SP") + b.sql(), b.params, QStringLiteral("PrdCurRateNo"))
            .toLongLong();
    // One line more than the bills settles the comparison: with 40 bills the count stops at 41,
    // and 40 < 41 is already true however many lines the product has.
    const long long lines =
        cn.value(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM SPDet WHERE PrdId = ? LIMIT ?)"),
                 {prdId, bills + 1}, QStringLiteral("PrdCurRateNo"))
            .toLongLong();
    return bills < lines;
}

}  // namespace

QString LatestLineText(const Where& w)
{
    // Bill id and line id break ties between bills of one date and lines of one bill, so the same
    // data gives the same line each time.
    return QStringLiteral("SELECT SPDet.Rate, SPDet.BasRate, SPDet.UnitId FROM SP INNER JOIN SPDet ON SPDet.SPId = "
                          "SP.SPId") +
           w.sql() + QStringLiteral(" ORDER BY SP.DocDate DESC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1");
}

// Sources are tried in order of precedence and the first that yields a row ends the search, so an
// old party rate wins over a newer godown or general one.
double GetPrdRate(Connection& cnMst, const QDate& date, long long prdId, int unitId, long long actId, int gdnId,
                  long rateKind, int newId, int /*flag*/, long long* actIdOut)
{
    const QString column = prtyColumn(rateKind);
    if (column.isEmpty())
        return 0;
    const QString label = QStringLiteral("GetPrdRate ");
    std::optional<RateRow> best;
    // Runs a source's query only while no rate has been found. A database error is reported and
    // leaves best empty, so the next source is still tried.
    auto tryStep = [&](auto&& fetch) {
        if (best)
            return;
        try {
            best = StockMath::pickRate(fetch(), date, unitId);
        } catch (const DbError& e) {
            StockSql::report(e.userText(label, DbError::Form::Numbered), kInfoTitle);
        }
    };
    if (actId > 0) {
        tryStep([&] {
            return historyRows(cnMst, column, newId, prdId, QStringLiteral("2"), actId, date, RateSource::Party);
        });
        // Tells the caller that the rate returned is not the party's own. This also happens when
        // the party query failed, and it is settled before the other sources run. With actId 0 or
        // below the caller's value is left untouched.
        if (!best && actIdOut)
            *actIdOut = 0;
    }
    const QString gdnCol = gdnColumn(rateKind);
    if (gdnId > 0 && !gdnCol.isEmpty())
        tryStep([&] { return godownRows(cnMst, gdnCol, newId, prdId, gdnId, date); });
    tryStep(
        [&] { return historyRows(cnMst, column, newId, prdId, QStringLiteral("1"), 0, date, RateSource::General); });
    if (!best)
        return 0;
    // The conversion reads the database too, so it has its own guard: if it fails, the rate found
    // is dropped and 0 returned rather than a rate in the wrong unit.
    try {
        return perUnit(cnMst, newId, prdId, best->unitId, unitId, best->value);
    } catch (const DbError& e) {
        StockSql::report(e.userText(label, DbError::Form::Numbered), kInfoTitle);
        return 0;
    }
}

// The kind numbers differ from RateKind: here 3 is RateA and 4 is MRP, while in GetPrdRate 3 is
// MRP and 4 is RateA. Do not pass one function's kind to the other.
double GetGenSalRate(long long prdId, const QDate& date, int newId, Connection& cnMst, int unitId, int kind)
{
    QString column;
    bool positive = true;
    switch (kind) {
    case 1: column = QStringLiteral("PurRate"); break;
    case 2: column = QStringLiteral("SalRate"); break;
    case 3: column = QStringLiteral("RateA"); break;
    case 4: column = QStringLiteral("MRP"); break;
    default:
        column = QStringLiteral("SalRate");
        // Without the above-0 condition the latest row counts even when its SalRate is 0; with it,
        // such a row is skipped for an older one.
        positive = false;
        break;
    }
    Where w;
    w.add(QStringLiteral("PrdId = ?"), prdId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("trim(RateType) = ?"), QStringLiteral("1"));
    w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(date));
    if (positive)
        w.add(column + QStringLiteral(" > 0"));
    productRowsOnly(w);
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT %1, UnitId FROM PrtyWRate").arg(column) + w.sql() +
                                 QStringLiteral(" ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1"),
                             w.params, QStringLiteral("GetGenSalRate"));
    if (!q.next())
        return 0;
    return LibStk01::ConvertRate(cnMst, newId, prdId, q.value(1).toInt(), unitId, 1, StockSql::num(q.value(0)), 0);
}

// Rows are not filtered on a rate above 0, so a latest row holding 0 is not passed over for an
// older one. The row's unit is not read either.
double GetPrtySalRate(long long actId, long long prdId, const QDate& date, int newId, Connection& cnMst)
{
    Where w;
    w.add(QStringLiteral("PrdId = ?"), prdId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("trim(RateType) = ?"), QStringLiteral("2"));
    w.add(QStringLiteral("ActId = ?"), actId);
    w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(date));
    productRowsOnly(w);
    const QVariant v = cnMst.value(QStringLiteral("SELECT SalRate FROM PrtyWRate") + w.sql() +
                                       QStringLiteral(" ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1"),
                                   w.params, QStringLiteral("GetPrtySalRate"));
    return StockSql::num(v);
}

double GetGrpSalRate(long long actId, long long prdId, const QDate& date, int newId, Connection& cnMst, int kind)
{
    // The order is the meaning of kind: kind 3 reads index 2, PurRate. Inserting or moving a name
    // changes what callers get.
    static const QStringList columns{QStringLiteral("StkRate"),   QStringLiteral("RetailRate"),
                                     QStringLiteral("PurRate"),   QStringLiteral("DiscRate1"),
                                     QStringLiteral("DiscRate2"), QStringLiteral("MRPRate"),
                                     QStringLiteral("TaxType"),   QStringLiteral("TaxRate")};
    if (kind < 1 || kind > columns.size())
        return 0;
    const QVariant grp = cnMst.value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {actId},
                                     QStringLiteral("GetGrpSalRate"));
    // An invalid value means no such account, a null one an account without a group; neither can
    // have a group rate.
    if (!grp.isValid() || grp.isNull())
        return 0;
    const QVariant v = cnMst.value(
        QStringLiteral("SELECT %1 FROM ActGrpDisc WHERE NewId = ? AND PrdId = ? AND ActGrpId = ? AND AGDDate < ? "
                       "ORDER BY AGDDate DESC, AGDId DESC LIMIT 1")
            .arg(columns.at(kind - 1)),
        {newId, prdId, grp, StockSql::dayAfter(date)}, QStringLiteral("GetGrpSalRate"));
    return StockSql::num(v);
}

// The side is checked for both sources but picks a column only for "MST"; for "TNS" the document
// kinds in docIds decide which lines are read.
double PrdCurRateNo(const AppState& st, Connection& cn, int newId, int oldId, const QDate& date, long long prdId,
                    const QString& docIds, const QString& source, const QString& side, int gdnId, int locId, int unitId)
{
    const QString src = source.trimmed().toUpper();
    const QString sd = side.trimmed().toUpper();
    if ((src != QLatin1String("TNS") && src != QLatin1String("MST")) ||
        (sd != QLatin1String("PUR") && sd != QLatin1String("SAL"))) {
        Msg::validation(QStringLiteral("Enter parameters properly."));
        return 0;
    }
    try {
        if (src == QLatin1String("TNS")) {
            // The switch of index below relies on the product condition being first in this
            // filter. "+SPDet.PrdId = ?" compares the same value, but in SQLite the unary plus
            // keeps that term from using an index; the parameters stay as they are.
            Where w = ProductLinesUpTo(prdId, newId, oldId, docIds, date, gdnId, locId);
            // Index SPDet (PrdId), then SP by its key; on the file, where the
            // kinds' bills up to the date are fewer than the product's lines,
            // those bills by their kind index instead (a line carries no kind
            // or date: a product sold all year and bought rarely would seek
            // every sale's bill).
            if (FileStatement::handle(cn) && kindBillsFewer(cn, prdId, newId, oldId, docIds, date))
                w.conds.first().prepend(QLatin1Char('+'));
            // Kept: a line's fill asks it for every product picked. The row
            // is taken before anything else runs on the connection.
            QSqlQuery& q = cn.execKept(LatestLineText(w), w.params, QStringLiteral("PrdCurRateNo"));
            const bool found = q.next();
            const double rate = found ? StockSql::num(q.value(0)) : 0;
            const double basRate = found ? StockSql::num(q.value(1)) : 0;
            const int lineUnit = found ? q.value(2).toInt() : 0;
            // All values are copied out first, because the conversion below may run queries of its
            // own.
            q.finish();
            if (!found)
                return 0;
            // Tested before the unit 0 case, so a line stored with unit 0 and asked for in unit 0
            // gives Rate, not BasRate.
            if (lineUnit == unitId)
                return rate;
            if (unitId == 0)
                return basRate;
            return LibStk01::ConvertRate(st, newId, prdId, lineUnit, unitId, 1, rate, 0);
        }

        const QString column = sd == QLatin1String("PUR") ? QStringLiteral("PurRate") : QStringLiteral("SalRate");
        // Builds the same look-up with or without the unit condition. As no rate above 0 is
        // demanded, the latest row counts even if its rate is 0.
        auto last = [&](bool inUnit) {
            Where w;
            w.add(QStringLiteral("PrdId = ?"), prdId);
            w.add(QStringLiteral("NewId = ?"), newId);
            w.add(QStringLiteral("trim(RateType) = ?"), QStringLiteral("1"));
            if (inUnit)
                w.add(QStringLiteral("UnitId = ?"), unitId);
            w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(date));
            productRowsOnly(w);
            return cn.exec(QStringLiteral("SELECT %1, UnitId FROM PrtyWRate").arg(column) + w.sql() +
                               QStringLiteral(" ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1"),
                           w.params, QStringLiteral("PrdCurRateNo"));
        };
        // A row in the asked unit is preferred whatever its age: a January rate in that unit beats
        // a February rate in another. Only when there is none does the latest row of any unit
        // serve.
        QSqlQuery q = last(true);
        if (!q.next()) {
            q = last(false);
            if (!q.next())
                return 0;
        }
        const double rate = StockSql::num(q.value(0));
        // Without a real unit to convert to, the rate stays per the row's own unit.
        if (unitId <= 0)
            return rate;
        return perUnit(cn, newId, prdId, q.value(1).toInt(), unitId, rate);
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("PrdCurRateNo "), DbError::Form::Numbered), kInfoTitle);
        return 0;
    }
}

double GetStkVal(const AppState& st, Connection& /*cnMst*/, Connection& cnYear, const QDate& date, int rateKind,
                 long long prdGrpId, int gdnId, int locId, int unitKind, int costId, const QString& kind,
                 const Progress& progress)
{
    const QString k = kind.trimmed().toUpper();
    // This shortcut stands before the rate kind test, so the opening stock is valued whatever
    // rateKind is. A product group or another date needs the full valuation below, as this sum
    // filters on neither.
    if (k == QLatin1String("OP") && prdGrpId == 0 && date == st.gdtFrDate) {
        Where w;
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
        w.add(QStringLiteral("OldId = ?"), st.gintOldId);
        if (gdnId != 0)
            w.add(QStringLiteral("GdnId = ?"), gdnId);
        if (costId != 0)
            w.add(QStringLiteral("CostId = ?"), costId);
        // A missing Qty or Rate counts as 0, so such a row adds nothing to the sum. The progress
        // callback is not used on this path.
        return StockSql::num(
            cnYear.value(QStringLiteral("SELECT sum(coalesce(Qty, 0) * coalesce(Rate, 0)) FROM OpStk") + w.sql(),
                         w.params, QStringLiteral("GetStkVal")));
    }

    // Other rate kinds value nothing.
    if (rateKind != 1)
        return 0;
    // One valuation with the stock valuation report: a few queries over all
    // products, whatever their number.
    StockValuation::Choice c;
    c.date = date;
    c.prdGrpId = prdGrpId;
    c.gdnId = gdnId;
    c.unitChoice = unitKind;
    c.basis = StockValuation::Basis::ClosingStock;
    // StockPositions supplies the quantities for the normalised kind and StockValuation prices
    // them. The godown and unit choice go to both, and must agree so that quantities and rates
    // refer to the same stock and unit.
    return StockValuation::Value(
        st, c,
        LibStk01::StockPositions(st, date, date, cnYear, k, st.gintNewId, st.gintOldId, gdnId, locId, unitKind, 0),
        progress);
}

}  // namespace mdlRptFun
