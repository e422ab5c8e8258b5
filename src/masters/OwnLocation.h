// The company's own location: the LocMst row with LocPk 1, its checks and
// its save, and the country, state and city lists the location window uses.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace OwnLocation {

inline const QString MsgEnterName = QStringLiteral("Enter name of the Location");
inline const QString MsgCodeExists = QStringLiteral("Location Code already exist.");
inline const QString MsgNameExists = QStringLiteral("Location Name already exist.");
inline const QString MsgSaved = QStringLiteral("Location Saved.");

// One LocMst row, columns in table order.
struct Location {
    long long LocPk = 0;
    int LocId = 0;  // 0 when empty: not registered
    int NewId = 0;
    QString LocCode, LocName, LocAdd1, LocAdd2, LocAdd3;
    long long LocCityId = 0, LocStateId = 0, LocCountryId = 0;
    QString LocPin, LocPhone1, LocPhone2, LocFax, LocEmail, LocHead1, LocHead2, LocRmk;
};

// The own row; with newId above 0 only when it belongs to that company.
std::optional<Location> Load(Connection& mst, int newId = 0);
// LocMst's columns in table order, as FromRow reads them.
const QString& Columns();
// The row of a query whose columns are LocMst's in table order.
Location FromRow(const QSqlQuery& q);
// The row's values from LocCode to LocRmk in table order, the texts after
// the name with the tail appended.
QVariantList DetailValues(const Location& l, const QString& tail = {});

enum class Place { City, State, Country };
struct PlaceItem {
    long long id = 0;
    QString name;
};
// Every name of the place table, ordered by name.
QList<PlaceItem> PlaceItems(Connection& mst, Place place);
// Name of a place id; empty when there is none.
QString PlaceName(Connection& mst, Place place, long long id);
// Id of a typed name (compared trimmed, without regard to case); 0 when none.
long long PlaceId(Connection& mst, Place place, const QString& text);
// "Country Name not found in the master." and its state and city twins.
QString NotFoundMessage(Place place);

enum class Field { Name, Code };
struct Refusal {
    QString message;
    Field field;
};
// Name required; no other registered location of the company with the same
// code or name (trimmed, without regard to case).
std::optional<Refusal> Validate(Connection& mst, int newId, const Location& loc);

// Writes the own row (making it with LocPk 1 when missing) in one
// transaction. LocId is never written here: only the registration sets it.
void Save(Connection& mst, int newId, const Location& loc);

}  // namespace OwnLocation
