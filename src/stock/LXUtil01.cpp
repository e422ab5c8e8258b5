#include "stock/LXUtil01.h"

#include "stock/LibStk01.h"
#include "stock/StockMath.h"
#include "stock/StockSql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

using SqlText::Where;

namespace LXUtil01 {

namespace {

bool sameValue(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

struct Latest {
    bool found = false;
    QSqlRecord row;
    long long id = 0;
    QDate date;
};

// The newest row of the type (and party) for the product and unit up to the
// date; ties on a date go to the row written last.
Latest latestRow(Connection& cnMst, int newId, long long prdId, int unitId, const QString& rateType, long long actId,
                 const QDate& date)
{
    Where w;
    w.add(QStringLiteral("PrdId = ?"), prdId);
    w.add(QStringLiteral("NewId = ?"), newId);
    w.add(QStringLiteral("UnitId = ?"), unitId);
    w.add(QStringLiteral("trim(RateType) = ?"), rateType);
    if (rateType == QLatin1String("2"))
        w.add(QStringLiteral("ActId = ?"), actId);
    w.add(QStringLiteral("RateDate < ?"), StockSql::dayAfter(date));
    w.conds << QStringLiteral("(DefType IS NULL OR trim(DefType) NOT IN (?, ?))");
    w.params << QStringLiteral("2") << QStringLiteral("3");
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT * FROM PrtyWRate") + w.sql() +
                                 QStringLiteral(" ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1"),
                             w.params, QStringLiteral("Rate history"));
    Latest l;
    if (q.next()) {
        l.found = true;
        l.row = q.record();
        l.id = l.row.value(QStringLiteral("PrtyWRateId")).toLongLong();
        l.date = toDate(l.row.value(QStringLiteral("RateDate")));
    }
    return l;
}

double field(const QSqlRecord& r, const QString& name)
{
    const int i = r.indexOf(name);
    return i < 0 ? 0 : StockSql::num(r.value(i));
}

// A new dated row: the newest row's other columns carry over, so a new sale
// rate keeps the product's MRP and taxes; the given values and the keys are
// set.
void insertRow(const AppState& st, Connection& cnMst, const Latest& base, const QList<QPair<QString, QVariant>>& set)
{
    Transaction tr(cnMst);
    const long long id =
        cnMst.value(QStringLiteral("SELECT max(PrtyWRateId) FROM PrtyWRate"), {}, QStringLiteral("Rate history"))
            .toLongLong() +
        1;
    QList<QPair<QString, QVariant>> values = set;
    values << qMakePair(QStringLiteral("PrtyWRateId"), QVariant(id))
           << qMakePair(QStringLiteral("UserId"), QVariant(st.gintUserId))
           << qMakePair(QStringLiteral("EDT"), QVariant(QDate::currentDate()))
           << qMakePair(QStringLiteral("MDT"), QVariant(QDate::currentDate()));
    auto given = [&](const QString& name) {
        for (const auto& v : values)
            if (v.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QStringList cols;
    QVariantList params;
    if (base.found) {
        for (int i = 0; i < base.row.count(); ++i) {
            const QString name = base.row.fieldName(i);
            if (given(name))
                continue;
            cols << name;
            params << base.row.value(i);
        }
    }
    for (const auto& v : values) {
        cols << v.first;
        params << v.second;
    }
    cnMst.exec(QStringLiteral("INSERT INTO PrtyWRate (%1) VALUES (%2)")
                   .arg(cols.join(QStringLiteral(", ")), SqlText::placeholders(cols.size())),
               params, QStringLiteral("Rate history"));
    tr.commit();
}

void updateRow(Connection& cnMst, long long id, const QList<QPair<QString, QVariant>>& set)
{
    QStringList assigns;
    QVariantList params;
    for (const auto& v : set) {
        assigns << v.first + QStringLiteral(" = ?");
        params << v.second;
    }
    assigns << QStringLiteral("MDT = ?");
    params << QDate::currentDate() << id;
    cnMst.exec(QStringLiteral("UPDATE PrtyWRate SET %1 WHERE PrtyWRateId = ?").arg(assigns.join(QStringLiteral(", "))),
               params, QStringLiteral("Rate history"));
}

// Records the values as of the date for one kind of row: nothing when the
// newest row already has them, the same date's row changed, else a new row.
void record(const AppState& st, Connection& cnMst, long long prdId, const QDate& date, int newId, int unitId,
            const QString& rateType, long long actId, const QList<QPair<QString, double>>& rates,
            const QList<QPair<QString, QVariant>>& others = {})
{
    const Latest l = latestRow(cnMst, newId, prdId, unitId, rateType, actId, date);
    if (l.found) {
        bool same = true;
        for (const auto& r : rates)
            same = same && sameValue(field(l.row, r.first), r.second);
        for (const auto& o : others)
            same = same && sameValue(field(l.row, o.first), o.second.toDouble());
        if (same)
            return;
    }
    QList<QPair<QString, QVariant>> set;
    for (const auto& r : rates)
        set << qMakePair(r.first, QVariant(r.second));
    set << others;
    if (l.found && l.date == date) {
        updateRow(cnMst, l.id, set);
        return;
    }
    set << qMakePair(QStringLiteral("NewId"), QVariant(newId)) << qMakePair(QStringLiteral("PrdId"), QVariant(prdId))
        << qMakePair(QStringLiteral("UnitId"), QVariant(unitId))
        << qMakePair(QStringLiteral("RateType"), QVariant(rateType))
        << qMakePair(QStringLiteral("RateDate"), QVariant(date))
        << qMakePair(QStringLiteral("ActId"), QVariant(rateType == QLatin1String("2") ? actId : 0LL))
        << qMakePair(QStringLiteral("DefType"), QVariant(QStringLiteral("1")));
    insertRow(st, cnMst, l, set);
}

}  // namespace

double GetLandRate(const AppState& st, const QDate& date, long long prdId, const QString& docIds, int gdnId, int locId,
                   int unitId)
{
    try {
        Where w;
        w.add(QStringLiteral("SPDet.PrdId = ?"), prdId);
        w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId);
        w.add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
        w.add(QStringLiteral("SP.DocDate < ?"), StockSql::dayAfter(date));
        w.addIn(QStringLiteral("SP.DocId"), StockSql::parseIds(docIds));
        w.addIfPositive(QStringLiteral("SPDet.PGdnId"), gdnId);
        w.addIfPositive(QStringLiteral("SP.LocId"), locId);
        // The last row of "newest date first, then SPId" is the earliest
        // line: the same order reversed, first row. The footer discount is
        // the document's; the other percentages are the line's.
        QSqlQuery q = StockSql::year(st).exec(
            QStringLiteral("SELECT SPDet.Rate, SPDet.BasRate, SPDet.UnitId, SPDet.Disc1Rate, SP.DiscRate, "
                           "SPDet.STaxRate, SPDet.AddOthRate, SPDet.LessOthRate FROM SP INNER JOIN SPDet ON "
                           "SPDet.SPId = SP.SPId") +
                w.sql() + QStringLiteral(" ORDER BY SP.DocDate ASC, SP.SPId DESC, SPDet.SPDetId DESC LIMIT 1"),
            w.params, QStringLiteral("Calculating landing rate"));
        if (!q.next())
            return 0;
        const int lineUnit = q.value(2).toInt();
        double rate = StockSql::num(q.value(0));
        if (lineUnit != unitId)
            rate = unitId == 0 ? StockSql::num(q.value(1))
                               : LibStk01::ConvertRate(st, st.gintNewId, prdId, lineUnit, unitId, 1, rate, 0);
        return StockMath::landingRate(rate, StockSql::num(q.value(3)), StockSql::num(q.value(4)),
                                      StockSql::num(q.value(5)), StockSql::num(q.value(6)), StockSql::num(q.value(7)));
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("(Calculating landing rate) "), DbError::Form::Described),
                         QStringLiteral("Informative message"));
        return 0;
    }
}

void UpRatePrd(const AppState& st, Connection& cnMst, long long prdId, const QDate& rateDate, long long prtyId,
               int kind, double rate, int newId, int unitId, int genFlag, int prtyFlag)
{
    QString column;
    if (kind == 1)
        column = QStringLiteral("SalRate");
    else if (kind == 2 || kind == 4 || kind == 5)
        column = QStringLiteral("PurRate");
    else
        return;
    try {
        if (prtyId > 0 && prtyFlag == 1)
            record(st, cnMst, prdId, rateDate, newId, unitId, QStringLiteral("2"), prtyId, {{column, rate}});
        if (genFlag == 1)
            record(st, cnMst, prdId, rateDate, newId, unitId, QStringLiteral("1"), 0, {{column, rate}});
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("UpRatePrd "), DbError::Form::Numbered),
                         QStringLiteral("Information Message"));
    }
}

void UpPrdRates(const AppState& st, Connection& cnMst, const PrdRates& r)
{
    const bool rates = r.rateOption.trimmed().toUpper() == QLatin1String("YES");
    const bool taxes = r.taxOption.trimmed().toUpper() == QLatin1String("YES");
    if ((!rates && !taxes) || r.genFlag != 1)
        return;
    QList<QPair<QString, double>> values;
    QList<QPair<QString, QVariant>> others;
    if (rates)
        values << qMakePair(QStringLiteral("PurRate"), r.PurRate) << qMakePair(QStringLiteral("SalRate"), r.SalRate)
               << qMakePair(QStringLiteral("MRP"), r.MRP) << qMakePair(QStringLiteral("DiscRate"), r.DiscRate)
               << qMakePair(QStringLiteral("RateA"), r.RateA);
    if (taxes) {
        others << qMakePair(QStringLiteral("TaxType"), QVariant(r.TaxType));
        values << qMakePair(QStringLiteral("TaxRate"), r.TaxRate) << qMakePair(QStringLiteral("SGSTRate"), r.SGSTRate)
               << qMakePair(QStringLiteral("IGSTRate"), r.IGSTRate)
               << qMakePair(QStringLiteral("CESSRate"), r.CESSRate);
    }
    try {
        record(st, cnMst, r.prdId, r.date, r.newId, r.unitId, QStringLiteral("1"), 0, values, others);
    } catch (const DbError& e) {
        StockSql::report(e.userText(QStringLiteral("(Update rates) "), DbError::Form::Plain),
                         QStringLiteral("Information message"));
    }
}

}  // namespace LXUtil01
