// The small lists products are built from: main and sub groups, the five
// name-part lists, units and each product's unit conversions. Names are
// unique per company (units: per database), compared trimmed without regard
// to case in the form they are stored (cut to the column's width); a row
// that a product or document uses cannot be removed.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>

struct NamedRow {
    long long id = 0;
    QString name;
    QString code;            // groups: code; units: short name
    QString remark;          // groups: remark; units: GST quantity code
    long long parentId = 0;  // sub groups: the main group
};

class QSqlQuery;

namespace ProductLists {

// --- groups
QList<NamedRow> MainGroups(Connection& cnMst, int newId);
// Sub groups of one main group, or all for 0.
QList<NamedRow> SubGroups(Connection& cnMst, int newId, long long mainGroupId = 0);
// Id of the main group of that name, added when missing; an empty name takes "Undefined Main Group".
long long GetOrAddMainGroup(AppState& st, const QString& name);
// Id of the sub group of that name, added under the main group when missing
// (a sub group found by name keeps its own main group); an empty name takes
// "Undefined Sub Group" of "Undefined Main Group".
long long GetOrAddSubGroup(AppState& st, const QString& name, long long mainGroupId);
// Saves a main group (id 0 adds). Returns the refusal or "".
QString SaveMainGroup(AppState& st, NamedRow& row);
QString SaveSubGroup(AppState& st, NamedRow& row);
QString DeleteMainGroup(AppState& st, long long id);
QString DeleteSubGroup(AppState& st, long long id);
// The main group of a sub group; 0 when there is none.
long long MainGroupOf(Connection& cnMst, long long subGroupId);

// Rows of a query that reads an id and a name, the names trimmed.
QList<NamedRow> IdNameRows(QSqlQuery& q);

// --- products of the group tree
// The company's products of a sub group by name (case ignored), then id.
QList<NamedRow> ProductsOfGroup(Connection& cnMst, int newId, long long subGroupId);
// The sub group of a product; 0 when there is none.
long long SubGroupOf(Connection& cnMst, long long prdId);

// --- name parts 1 to 5 (PrdMst1 ... PrdMst5)
QList<NamedRow> Parts(Connection& cnMst, int newId, int part);
QString PartName(Connection& cnMst, int part, long long id);
// Id of the part of that name (first 40 characters), added when missing; 0 for an empty name.
long long GetOrAddPart(AppState& st, int part, const QString& name);
QString RenamePart(AppState& st, int part, long long id, const QString& name);
QString DeletePart(AppState& st, int part, long long id);

// --- units (no company column)
QList<NamedRow> Units(Connection& cnMst);
QString UnitShortName(Connection& cnMst, int unitId);
// Id of the unit whose name or short name is that text, added (both names
// set to it) when missing; 0 for an empty name.
int GetOrAddUnit(AppState& st, const QString& name);
QString SaveUnit(AppState& st, NamedRow& row);
QString DeleteUnit(AppState& st, int unitId);

// --- conversions of one product (UnitCnv)
struct Conversion {
    long long id = 0;
    int frUnitId = 0;
    double factor = 0;
    int toUnitId = 0;
};
QList<Conversion> Conversions(Connection& cnMst, int newId, long long prdId);
// Adds a conversion dated today. Returns the refusal or "".
QString AddConversion(AppState& st, long long prdId, int frUnitId, double factor, int toUnitId);
void DeleteConversion(AppState& st, long long unitCnvId);

inline const QString UndefinedMainGroup = QStringLiteral("Undefined Main Group");
inline const QString UndefinedSubGroup = QStringLiteral("Undefined Sub Group");

inline const QString MsgNameEmpty = QStringLiteral("Please enter the name.");
inline const QString MsgNameExists = QStringLiteral("This name already exists.");
inline const QString MsgMainGroupEmpty = QStringLiteral("Please select the main group.");
inline const QString MsgMainGroupInUse = QStringLiteral("This main group has sub groups, so it cannot be deleted.");
inline const QString MsgSubGroupInUse = QStringLiteral("This sub group has products, so it cannot be deleted.");
inline const QString MsgPartInUse = QStringLiteral("Products use this name, so it cannot be deleted.");
inline const QString MsgUnitInUse = QStringLiteral("This unit is used, so it cannot be deleted.");
inline const QString MsgFactor = QStringLiteral("Please enter a factor above 0.");
inline const QString MsgSameUnits = QStringLiteral("Please select two different units.");
inline const QString MsgUnitsMissing = QStringLiteral("Please select both units.");
inline const QString MsgConversionExists = QStringLiteral("A conversion between these units already exists.");

}  // namespace ProductLists
