/*
 * Lists, reads, saves and deletes the dated rates of products in PrtyWRate. Rates and Rate share
 * one column list and one row reader, so both fill a PrdRateRow alike. Save checks the entry,
 * looks for a row with the same product, unit, kind, party and day, and then updates that row or
 * inserts a new one. The caller's row is changed along the way and ends up holding the stored id
 * and kind.
 */
#include "masters/ProductRates.h"

#include "masters/CompanyRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ProductRates {

// The group type sits on the account's group and not on the account, hence the join. The query
// returns id and name in the order that IdNameRows expects.
QList<NamedRow> Parties(Connection& cnMst, int newId)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT ActId, ActName FROM ActMst, ActGrpMst WHERE ActMst.NewId = ? "
                                            "AND ActMst.ActGrpId = ActGrpMst.ActGrpId AND ActGrpType = 'PRTY' "
                                            "ORDER BY upper(ActName)"),
                             {newId}, QStringLiteral("Product Rate"));
    return ProductLists::IdNameRows(q);
}

namespace {

// The order is fixed by fromQuery, which reads by position from 0 to 15. A column put in the
// middle would shift the later values into the wrong fields without any error.
const QString kColumns = QStringLiteral(
    "PrtyWRateId, PrdId, UnitId, RateType, RateDate, ActId, PurRate, SalRate, MRP, RateA, DiscRate, TaxType, "
    "TaxRate, SGSTRate, IGSTRate, CESSRate");

PrdRateRow fromQuery(const QSqlQuery& q)
{
    PrdRateRow r;
    r.PrtyWRateId = q.value(0).toLongLong();
    r.PrdId = q.value(1).toLongLong();
    r.UnitId = q.value(2).toInt();
    r.RateType = q.value(3).toString().trimmed();
    r.RateDate = toDate(q.value(4));
    r.ActId = q.value(5).toLongLong();
    r.PurRate = q.value(6).toDouble();
    r.SalRate = q.value(7).toDouble();
    r.MRP = q.value(8).toDouble();
    r.RateA = q.value(9).toDouble();
    r.DiscRate = q.value(10).toDouble();
    r.TaxType = q.value(11).toInt();
    r.TaxRate = q.value(12).toDouble();
    r.SGSTRate = q.value(13).toDouble();
    r.IGSTRate = q.value(14).toDouble();
    r.CESSRate = q.value(15).toDouble();
    return r;
}

}  // namespace

QList<PrdRateRow> Rates(Connection& cnMst, int newId, long long prdId)
{
    QList<PrdRateRow> out;
    // Rows with an empty or missing DefType count the same as '1'; Save uses the same condition,
    // so it replaces only rows that this list would show. For equal dates the higher id comes
    // first.
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT %1 FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND (DefType = '1' "
                                            "OR DefType IS NULL OR trim(DefType) = '') "
                                            "ORDER BY RateDate DESC, PrtyWRateId DESC")
                                 .arg(kColumns),
                             {newId, prdId}, QStringLiteral("Product rates"));
    while (q.next())
        out.append(fromQuery(q));
    return out;
}

// Finds the row by id alone, whatever its company or DefType, and returns nullopt when there is no
// such row.
std::optional<PrdRateRow> Rate(Connection& cnMst, long long prtyWRateId)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT %1 FROM PrtyWRate WHERE PrtyWRateId = ?").arg(kColumns),
                             {prtyWRateId}, QStringLiteral("Product rate"));
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

// The id in r is not used to find the row; product, unit, kind, party and day decide. Saving a
// listed rate under another date therefore leaves the old row in place and adds or rewrites the
// row of the new date.
QString Save(AppState& st, PrdRateRow& r)
{
    if (r.PrdId <= 0)
        return MsgNoProduct;
    if (r.UnitId <= 0)
        return MsgNoUnit;
    // Only "2" means a party rate; any other kind, an empty one included, is handled as general
    // and stored as "1".
    const bool party = r.RateType.trimmed() == QLatin1String("2");
    if (party && r.ActId <= 0)
        return MsgNoParty;
    // Clears a party left over from an earlier choice. ActId is part of the search below, so a
    // leftover would keep the general rate of that day from being found.
    if (!party)
        r.ActId = 0;
    for (double v : {r.PurRate, r.SalRate, r.MRP, r.RateA, r.DiscRate, r.TaxRate, r.SGSTRate, r.IGSTRate, r.CESSRate}) {
        if (v < 0)
            return MsgNegative;
    }
    // One of the four prices must be above 0. A discount or tax rate alone is not enough, as
    // neither says what the product costs.
    if (r.PurRate <= 0 && r.SalRate <= 0 && r.MRP <= 0 && r.RateA <= 0)
        return MsgNoRate;
    if (!r.RateDate.isValid())
        r.RateDate = QDate::currentDate();
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // One row per product, unit, kind, party and day: the day's later entry replaces it.
    const QDate day = r.RateDate;
    // The day is searched as a range that leaves out the next day, so a RateDate stored with a
    // time is found as well: 5 March matches from 5 March up to, but not including, 6 March. If
    // several rows match, max picks the newest id.
    const QVariant existing = cn.value(
        QStringLiteral("SELECT max(PrtyWRateId) FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND UnitId = ? AND "
                       "RateType = ? AND ActId = ? AND RateDate >= ? AND RateDate < ? AND (DefType = '1' OR "
                       "DefType IS NULL OR trim(DefType) = '')"),
        {st.gintNewId, r.PrdId, r.UnitId, party ? QStringLiteral("2") : QStringLiteral("1"), r.ActId, day,
         day.addDays(1)},
        QStringLiteral("Save rate"));
    // Shared by both statements below, so its order must match the column order in the UPDATE and
    // in the INSERT.
    const QVariantList values = {r.PurRate, r.SalRate,  r.MRP,      r.RateA,    r.DiscRate,    r.TaxType,
                                 r.TaxRate, r.SGSTRate, r.IGSTRate, r.CESSRate, st.gintUserId, QDate::currentDate()};
    // max always returns one row, holding null when nothing matched, so a null has to be treated
    // as "no row yet".
    if (existing.isValid() && !existing.isNull() && existing.toLongLong() > 0) {
        r.PrtyWRateId = existing.toLongLong();
        cn.execute(
            QStringLiteral("UPDATE PrtyWRate SET PurRate = ?, SalRate = ?, MRP = ?, RateA = ?, DiscRate = ?, "
                           "TaxType = ?, TaxRate = ?, SGSTRate = ?, IGSTRate = ?, CESSRate = ?, UserId = ?, MDT = ? "
                           "WHERE PrtyWRateId = ?"),
            values + QVariantList{r.PrtyWRateId}, QStringLiteral("Save rate"));
    } else {
        r.PrtyWRateId =
            cn.nextKey(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), QStringLiteral("Save rate"));
        // Built in three pieces to match the INSERT: 7 key values, the 12 shared ones, then the
        // entry date and location, which makes 21 placeholders. The remaining 7 columns are
        // constants in the SQL, among them DefType '1', which makes the row visible to Rates.
        QVariantList row = {
            r.PrtyWRateId, st.gintNewId, r.PrdId, r.UnitId, party ? QStringLiteral("2") : QStringLiteral("1"),
            r.RateDate,    r.ActId};
        row += values;
        row << QDate::currentDate() << st.gintLocId;
        cn.execute(
            QStringLiteral("INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, RateDate, ActId, "
                           "PurRate, SalRate, MRP, RateA, DiscRate, TaxType, TaxRate, SGSTRate, IGSTRate, CESSRate, "
                           "UserId, MDT, EDT, LocId, DefType, RateB, DiscRateA, MOut, WID, LocIdD, LocIdS) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', 0, 0, 0, 0, "
                           "0, 0)"),
            row, QStringLiteral("Save rate"));
    }
    // Gives the caller the kind as it was stored, so " 2 " comes back as "2" and an empty kind as
    // "1".
    r.RateType = party ? QStringLiteral("2") : QStringLiteral("1");
    tr.commit();
    return {};
}

void Delete(AppState& st, long long prtyWRateId)
{
    CompanyRows::Delete(st, QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), prtyWRateId,
                        QStringLiteral("Delete rate"));
}

}  // namespace ProductRates
