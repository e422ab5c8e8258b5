/*
 * Reads, checks and writes the one LocMst row that holds the company's own location, and looks up
 * cities, states and countries for it. Columns, FromRow and DetailValues share one column order,
 * so Load can read by position and Save can bind by position; a column added to one has to be
 * added to the others and to both statements in Save. Validate only returns a refusal and Save
 * does not call it, so a caller runs Validate first. Place lookups go through tableOf, which turns
 * a Place into the table and column names of its master.
 */
#include "masters/OwnLocation.h"

#include "core/SqlText.h"

namespace OwnLocation {

// Gives 19 columns, LocPk at position 0 and LocRmk at 18. FromRow reads by these numbers, so a
// change of order here silently moves values into the wrong fields.
const QString& Columns()
{
    static const QString c = QStringLiteral("LocPk, LocId, NewId, LocCode, LocName, LocAdd1, LocAdd2, "
                                            "LocAdd3, LocCityId, LocStateId, LocCountryId, "
                                            "LocPin, LocPhone1, LocPhone2, LocFax, LocEmail, LocHead1, "
                                            "LocHead2, LocRmk");
    return c;
}

// Gives 16 values that line up with the placeholders after NewId in Save's two statements. Code,
// name and the three place ids never take the tail; with a tail of "x" an address "A" becomes "Ax"
// while the name stays as it is.
QVariantList DetailValues(const Location& l, const QString& tail)
{
    return {SqlText::notNull(l.LocCode),
            SqlText::notNull(l.LocName),
            SqlText::notNull(l.LocAdd1) + tail,
            SqlText::notNull(l.LocAdd2) + tail,
            SqlText::notNull(l.LocAdd3) + tail,
            l.LocCityId,
            l.LocStateId,
            l.LocCountryId,
            SqlText::notNull(l.LocPin) + tail,
            SqlText::notNull(l.LocPhone1) + tail,
            SqlText::notNull(l.LocPhone2) + tail,
            SqlText::notNull(l.LocFax) + tail,
            SqlText::notNull(l.LocEmail) + tail,
            SqlText::notNull(l.LocHead1) + tail,
            SqlText::notNull(l.LocHead2) + tail,
            SqlText::notNull(l.LocRmk) + tail};
}

namespace {

// Table, id column and name column go into SQL text, since identifiers cannot be bound as
// parameters; the label is only for messages.
struct PlaceTable {
    const char* table;
    const char* id;
    const char* name;
    const char* label;
};

// Country leaves the switch by break and is answered by the final return, so the function returns
// a value on every path.
PlaceTable tableOf(Place p)
{
    switch (p) {
    case Place::City: return {"CityMst", "CityId", "CityName", "City"};
    case Place::State: return {"StateMst", "StateId", "StateName", "State"};
    case Place::Country: break;
    }
    return {"CountryMst", "CountryId", "CountryName", "Country"};
}

using SqlText::text;

}  // namespace

// Reads the current row, so the caller must have stepped the query with next() first. Number
// columns that are NULL come out as 0, which for LocId means not registered.
Location FromRow(const QSqlQuery& q)
{
    Location l;
    l.LocPk = q.value(0).toLongLong();
    l.LocId = q.value(1).toInt();
    l.NewId = q.value(2).toInt();
    l.LocCode = text(q.value(3));
    l.LocName = text(q.value(4));
    l.LocAdd1 = text(q.value(5));
    l.LocAdd2 = text(q.value(6));
    l.LocAdd3 = text(q.value(7));
    l.LocCityId = q.value(8).toLongLong();
    l.LocStateId = q.value(9).toLongLong();
    l.LocCountryId = q.value(10).toLongLong();
    l.LocPin = text(q.value(11));
    l.LocPhone1 = text(q.value(12));
    l.LocPhone2 = text(q.value(13));
    l.LocFax = text(q.value(14));
    l.LocEmail = text(q.value(15));
    l.LocHead1 = text(q.value(16));
    l.LocHead2 = text(q.value(17));
    l.LocRmk = text(q.value(18));
    return l;
}

// With newId 0 the filter is on LocPk alone and the row is returned whatever its company. With
// newId 5, say, a row whose NewId is 3 gives nullopt, just as a missing row does.
std::optional<Location> Load(Connection& mst, int newId)
{
    QString sql = QStringLiteral("SELECT %1 FROM LocMst WHERE LocPk = 1").arg(Columns());
    QVariantList params;
    if (newId > 0) {
        sql += QStringLiteral(" AND NewId = ?");
        params << newId;
    }
    QSqlQuery q = mst.exec(sql, params, QStringLiteral("Show"));
    if (!q.next())
        return std::nullopt;
    return FromRow(q);
}

// The SELECT puts the id at position 0 and the name at 1; the name column is used twice, for
// reading and for sorting.
QList<PlaceItem> PlaceItems(Connection& mst, Place place)
{
    const PlaceTable t = tableOf(place);
    QSqlQuery q = mst.exec(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                               .arg(QLatin1String(t.id), QLatin1String(t.name), QLatin1String(t.table)),
                           {}, QStringLiteral("Fill lists"));
    QList<PlaceItem> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), text(q.value(1))});
    return out;
}

QString PlaceName(Connection& mst, Place place, long long id)
{
    const PlaceTable t = tableOf(place);
    return text(mst.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(QLatin1String(t.name), QLatin1String(t.table), QLatin1String(t.id)),
                          {id}, QStringLiteral("Show")));
}

// Both sides are trimmed and put in upper case, the typed text here and the stored name in SQL, so
// " pune " finds "Pune". A lookup without a row converts to 0.
long long PlaceId(Connection& mst, Place place, const QString& typed)
{
    const PlaceTable t = tableOf(place);
    return mst
        .value(QStringLiteral("SELECT %1 FROM %2 WHERE upper(trim(%3)) = ?")
                   .arg(QLatin1String(t.id), QLatin1String(t.table), QLatin1String(t.name)),
               {typed.trimmed().toUpper()}, QStringLiteral("Validate"))
        .toLongLong();
}

QString NotFoundMessage(Place place)
{
    return QStringLiteral("%1 Name not found in the master.").arg(QLatin1String(tableOf(place).label));
}

// Checks run in the order name given, code free, name free, and the first that fails decides the
// message and the field named in the refusal. nullopt means the location may be saved.
std::optional<Refusal> Validate(Connection& mst, int newId, const Location& loc)
{
    if (loc.LocName.trimmed().isEmpty())
        return Refusal{MsgEnterName, Field::Name};
    // Only registered locations count; the own row is never its own rival.
    const auto taken = [&](const char* column, const QString& value) {
        // The column name is put into the text because it comes from the two fixed calls below;
        // the typed value is bound.
        return mst.exists(QStringLiteral("SELECT 1 FROM LocMst WHERE NewId = ? AND upper(trim(%1)) = ? "
                                         "AND LocPk <> 1 AND LocId > 0")
                              .arg(QLatin1String(column)),
                          {newId, value.trimmed().toUpper()}, QStringLiteral("Validate"));
    };
    if (taken("LocCode", loc.LocCode))
        return Refusal{MsgCodeExists, Field::Code};
    if (taken("LocName", loc.LocName))
        return Refusal{MsgNameExists, Field::Name};
    return std::nullopt;
}

// Binds the newId argument, not loc.NewId, and ignores loc.LocPk, because the row written is the
// one with LocPk 1.
void Save(Connection& mst, int newId, const Location& loc)
{
    // NewId comes first, then the 16 details without a tail: 17 values that serve both the UPDATE
    // and the INSERT, whose column lists follow the same order.
    const QVariantList values = QVariantList{newId} + DetailValues(loc);
    Transaction tr(mst);
    // The update takes the row's lock before anything is read from it.
    const int n = mst.execute(QStringLiteral("UPDATE LocMst SET NewId = ?, LocCode = ?, LocName = ?, LocAdd1 = ?, "
                                             "LocAdd2 = ?, LocAdd3 = ?, LocCityId = ?, LocStateId = ?, "
                                             "LocCountryId = ?, LocPin = ?, LocPhone1 = ?, LocPhone2 = ?, LocFax "
                                             "= ?, "
                                             "LocEmail = ?, LocHead1 = ?, LocHead2 = ?, LocRmk = ? WHERE LocPk = "
                                             "1"),
                              values, QStringLiteral("Save"));
    // No row was updated, so the own row does not exist yet and is made with LocPk 1. LocId is
    // left out of both column lists, so an existing registration number survives a save.
    if (n == 0)
        mst.execute(QStringLiteral("INSERT INTO LocMst (LocPk, NewId, LocCode, LocName, LocAdd1, "
                                   "LocAdd2, LocAdd3, "
                                   "LocCityId, LocStateId, LocCountryId, LocPin, LocPhone1, "
                                   "LocPhone2, LocFax, "
                                   "LocEmail, LocHead1, LocHead2, LocRmk) "
                                   "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values, QStringLiteral("Save"));
    tr.commit();
}

}  // namespace OwnLocation
