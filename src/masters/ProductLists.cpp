/*
 * Keeps the lists that products are put together from: reading them, finding or adding an entry by
 * name, and refusing deletes while an entry is in use. The readers take a connection and, where
 * rows belong to a company, its id, while the writers work on st.gcnMst with the company and user
 * ids in st. Typed text passes through clean and then a lookup ignoring case, so a name is
 * compared in the form it would be stored in. Save, rename and delete calls answer with a refusal
 * message before anything is written, or with an empty string once the work is done.
 */
#include "masters/ProductLists.h"

#include "core/LXUtil01.h"
#include "core/SqlText.h"
#include "masters/CompanyRows.h"
#include "masters/CompanyYears.h"
#include "masters/ProductIndex.h"

#include <QDate>
#include <QSqlQuery>

namespace ProductLists {

namespace {

// Cuts before trimming, so a cut that lands just after a word leaves no trailing blank: with width
// 4, "abc def" becomes "abc " and then "abc". The result may be empty even when the input was not,
// so callers test the result and not the raw text.
QString clean(const QString& name, int width) { return LXUtil01::RemApos(name).left(width).trimmed(); }

// Id of the row of the company whose name column equals the name (trimmed, any case); 0 when none.
long long findByName(Connection& cn, const QString& table, const QString& key, const QString& nameCol, int newId,
                     const QString& name, long long exceptId = 0)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // come from fixed strings in code, never from typed input. Sorting by id makes the lowest id
    // come first should several rows share the name.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE NewId = ? AND upper(trim(%3)) = ? AND %1 <> ? "
                                       "ORDER BY %1")
                            .arg(key, table, nameCol);
    // Only the column is trimmed in the SQL, so the name has to arrive trimmed already, as clean
    // leaves it. With exceptId 0 no saved row is left out, as 0 stands for "no row"; a row being
    // edited passes its own id so that it does not clash with itself.
    return cn.value(sql, {newId, name.toUpper(), exceptId}, QStringLiteral("Find name")).toLongLong();
}

// The two levels of product groups: the main groups, and the sub groups that
// name their main group. Their columns are named after the stem.
struct GroupTable {
    // The table name and the stem are kept apart because they differ for sub groups: the table is
    // PrdGrpMst, but col("Id") gives PrdGrpId. For main groups both are the same, and col("Id")
    // gives PrdGrpMnId.
    QString table, stem;
    bool sub = false;
    QString col(const char* suffix) const { return stem + QLatin1String(suffix); }
};
const GroupTable kMainGroups{QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMn")};
const GroupTable kSubGroups{QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrp"), true};

// Sub group names are looked up across the whole company and not within one main group, so two
// main groups cannot each get a sub group of the same name through these methods.
long long groupByName(Connection& cn, const GroupTable& g, int newId, const QString& name, long long exceptId = 0)
{
    return findByName(cn, g.table, g.col("Id"), g.col("Name"), newId, name, exceptId);
}

// The group's name, its main group (sub groups), code and remark columns
// with their values, for an insert or an update.
void groupColumns(const GroupTable& g, const QString& name, long long mainGroupId, const QString& code,
                  const QString& remark, QStringList& cols, QVariantList& vals)
{
    // Appends to both lists in step, since the placeholders are filled by position: a column added
    // here needs its value at the same place in vals. Whatever the caller has already put in the
    // lists stays in front.
    cols << g.col("Name");
    vals << name;
    if (g.sub) {
        cols << QStringLiteral("PrdGrpMnId");
        vals << mainGroupId;
    }
    cols << g.col("Code") << g.col("Rmk");
    vals << code << remark;
}

// A new group row of the open company; its id.
long long insertGroup(AppState& st, const GroupTable& g, const QString& name, long long mainGroupId,
                      const QString& code, const QString& remark, const QString& step)
{
    // Takes the name as final: it neither cleans it nor looks for duplicates. Callers do both
    // first and hold a Transaction open around the lookup and this insert.
    Connection& cn = *st.gcnMst;
    const long long id = cn.nextKey(g.table, g.col("Id"));
    QStringList cols{g.col("Id"), QStringLiteral("NewId"), QStringLiteral("LocId")};
    QVariantList vals{id, st.gintNewId, st.gintLocId};
    groupColumns(g, name, mainGroupId, code, remark, cols, vals);
    cols << g.col("Ext") << QStringLiteral("UserId");
    vals << QStringLiteral("") << st.gintUserId;
    cn.execute(SqlText::insert(g.table, cols), vals, step);
    return id;
}

// The group row added or changed as typed; a refusal's message, or empty.
QString saveGroup(AppState& st, const GroupTable& g, NamedRow& row, const QString& step)
{
    // Shared by both group levels; g.sub decides whether a main group is demanded and written. An
    // id of 0 or less adds a row, and the new id is handed back in row.id.
    Connection& cn = *st.gcnMst;
    const QString n = clean(row.name, 100);
    if (n.isEmpty())
        return MsgNameEmpty;
    if (g.sub && row.parentId <= 0)
        return MsgMainGroupEmpty;
    Transaction tr(cn);
    // For a new row the id is 0, so any row of that name counts as a clash. For an edited row its
    // own id is left out, so changing "paints" to "Paints" is accepted.
    if (groupByName(cn, g, st.gintNewId, n, row.id) != 0)
        return MsgNameExists;
    // Set only after the checks have passed, so after a refusal the caller still holds the name as
    // it was typed. Code and remark are cut for storage but not written back to the row.
    row.name = n;
    const QString code = row.code.trimmed().left(20);
    const QString remark = row.remark.trimmed().left(50);
    if (row.id <= 0) {
        row.id = insertGroup(st, g, n, row.parentId, code, remark, step);
    } else {
        QStringList cols;
        QVariantList vals;
        groupColumns(g, n, row.parentId, code, remark, cols, vals);
        cols << QStringLiteral("UserId") << QStringLiteral("MDT");
        // The order follows the finished statement: the values of the SET columns first, then the
        // row id for the key, then the company for the condition added at the end. That condition
        // keeps the update from touching a row of another company.
        vals << st.gintUserId << QDate::currentDate() << row.id << st.gintNewId;
        cn.execute(SqlText::update(g.table, cols, g.col("Id")) + QStringLiteral(" AND NewId = ?"), vals, step);
    }
    tr.commit();
    return {};
}

// The part number completes the table and column names: part 3 means table PrdMst3 with the
// columns PrdId3 and PrdName3. PrdMst refers to a part through a column with the same name as the
// part's key, which DeletePart relies on.
QString partTable(int part) { return QStringLiteral("PrdMst%1").arg(part); }
QString partKey(int part) { return QStringLiteral("PrdId%1").arg(part); }
QString partName(int part) { return QStringLiteral("PrdName%1").arg(part); }

// Guards the numbers that become part of a table name; 0 or 6 would name a list outside the five.
bool validPart(int part) { return part >= 1 && part <= 5; }

// Has no WHERE clause, so the flag is set in every row of PrdUpd, and nothing happens if the table
// is empty.
void markMastersChanged(Connection& cn) { cn.execute(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 1"), {}, {}); }

}  // namespace

// ------------------------------------------------------------------ groups

QList<NamedRow> MainGroups(Connection& cnMst, int newId)
{
    QList<NamedRow> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT PrdGrpMnId, PrdGrpMnName, PrdGrpMnCode, PrdGrpMnRmk FROM PrdGrpMn "
                                            "WHERE NewId = ? ORDER BY upper(PrdGrpMnName), PrdGrpMnId"),
                             {newId}, QStringLiteral("Main groups"));
    // The values are taken by position in the order of the SELECT, and the closing 0 is the parent
    // id, which a main group does not have.
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString(),
                    q.value(3).toString(), 0});
    return out;
}

QList<NamedRow> SubGroups(Connection& cnMst, int newId, long long mainGroupId)
{
    QList<NamedRow> out;
    QString sql = QStringLiteral("SELECT PrdGrpId, PrdGrpName, PrdGrpCode, PrdGrpRmk, PrdGrpMnId FROM PrdGrpMst "
                                 "WHERE NewId = ?");
    QVariantList params{newId};
    // The condition and its value are added together, so the placeholders and params stay equal in
    // number. Any id of 0 or less leaves both out and lists the sub groups of all main groups.
    if (mainGroupId > 0) {
        sql += QStringLiteral(" AND PrdGrpMnId = ?");
        params << mainGroupId;
    }
    sql += QStringLiteral(" ORDER BY upper(PrdGrpName), PrdGrpId");
    QSqlQuery q = cnMst.exec(sql, params, QStringLiteral("Sub groups"));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toLongLong()});
    return out;
}

long long GetOrAddMainGroup(AppState& st, const QString& name)
{
    Connection& cn = *st.gcnMst;
    QString n = clean(name, 100);
    // The default name is set before the lookup, so repeated calls with an empty name find the
    // same row again instead of adding one each time.
    if (n.isEmpty())
        n = UndefinedMainGroup;
    Transaction tr(cn);
    // The lookup and the insert share one Transaction, so the decision that the name is missing
    // and the new row belong to the same unit of work.
    long long id = groupByName(cn, kMainGroups, st.gintNewId, n);
    if (id == 0)
        id = insertGroup(st, kMainGroups, n, 0, QStringLiteral(""), QStringLiteral(""),
                         QStringLiteral("Add main group"));
    tr.commit();
    return id;
}

// An existing name wins over the main group passed in: if "Paints" is stored under main group 3, a
// call with main group 7 returns that row's id and the 7 is not used.
long long GetOrAddSubGroup(AppState& st, const QString& name, long long mainGroupId)
{
    Connection& cn = *st.gcnMst;
    QString n = clean(name, 100);
    Transaction tr(cn);
    // An empty name also replaces the main group the caller gave, so the default sub group is not
    // created under an arbitrary main group. The default main group is fetched, or added, even
    // when the default sub group already exists.
    if (n.isEmpty()) {
        n = UndefinedSubGroup;
        mainGroupId = GetOrAddMainGroup(st, UndefinedMainGroup);
    }
    long long id = groupByName(cn, kSubGroups, st.gintNewId, n);
    if (id == 0) {
        // Reached when a named sub group is new but no main group was given. It falls back to the
        // default main group, so a sub group added here still gets a parent.
        if (mainGroupId <= 0)
            mainGroupId = GetOrAddMainGroup(st, UndefinedMainGroup);
        id = insertGroup(st, kSubGroups, n, mainGroupId, QStringLiteral(""), QStringLiteral(""),
                         QStringLiteral("Add sub group"));
    }
    tr.commit();
    return id;
}

QString SaveMainGroup(AppState& st, NamedRow& row)
{
    return saveGroup(st, kMainGroups, row, QStringLiteral("Save main group"));
}

QString SaveSubGroup(AppState& st, NamedRow& row)
{
    return saveGroup(st, kSubGroups, row, QStringLiteral("Save sub group"));
}

// Refused while any sub group names this main group, since those rows would otherwise point to a
// parent that is gone. The sub groups have to be moved or deleted first.
QString DeleteMainGroup(AppState& st, long long id)
{
    Connection& cn = *st.gcnMst;
    if (cn.exists(QStringLiteral("SELECT 1 FROM PrdGrpMst WHERE PrdGrpMnId = ?"), {id},
                  QStringLiteral("Delete main group")))
        return MsgMainGroupInUse;
    CompanyRows::Delete(st, QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), id,
                        QStringLiteral("Delete main group"));
    return {};
}

// The same rule one level down: products hold the sub group's id in PrdMst, so a single product is
// enough to refuse.
QString DeleteSubGroup(AppState& st, long long id)
{
    Connection& cn = *st.gcnMst;
    if (cn.exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdGrpId = ?"), {id}, QStringLiteral("Delete sub group")))
        return MsgSubGroupInUse;
    CompanyRows::Delete(st, QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), id,
                        QStringLiteral("Delete sub group"));
    return {};
}

// ------------------------------------------------------------------- parts

QList<NamedRow> Parts(Connection& cnMst, int newId, int part)
{
    QList<NamedRow> out;
    // An unknown part number gives an empty list without running a query, because the number would
    // become part of the table name.
    if (!validPart(part))
        return out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE NewId = ? ORDER BY upper(%2), %1")
                                 .arg(partKey(part), partName(part), partTable(part)),
                             {newId}, QStringLiteral("Product parts"));
    while (q.next()) {
        NamedRow r;
        r.id = q.value(0).toLongLong();
        r.name = q.value(1).toString().trimmed();
        out.append(r);
    }
    return out;
}

// An id of 0 or less means that no part is chosen and gives an empty name without asking the
// database.
QString PartName(Connection& cnMst, int part, long long id)
{
    if (!validPart(part) || id <= 0)
        return {};
    return cnMst
        .value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(partName(part), partTable(part), partKey(part)),
               {id}, QStringLiteral("Product part"))
        .toString()
        .trimmed();
}

// Looks the row up by id alone. When no row is found, the missing value converts to 0, which
// callers can treat as "no main group".
long long MainGroupOf(Connection& cnMst, long long subGroupId)
{
    return cnMst
        .value(QStringLiteral("SELECT PrdGrpMnId FROM PrdGrpMst WHERE PrdGrpId = ?"), {subGroupId},
               QStringLiteral("Product Master"))
        .toLongLong();
}

QList<NamedRow> ProductsOfGroup(Connection& cnMst, int newId, long long subGroupId)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? AND PrdGrpId = ? "
                                            "ORDER BY upper(PrdName), PrdId"),
                             {newId, subGroupId}, QStringLiteral("Product Master"));
    return IdNameRows(q);
}

// Expects a query that has already been run, with the id in its first column and the name in its
// second. It reads from the current position to the end, so the query has no rows left afterwards.
// Code, remark and parent id keep their defaults.
QList<NamedRow> IdNameRows(QSqlQuery& q)
{
    QList<NamedRow> rows;
    while (q.next()) {
        NamedRow r;
        r.id = q.value(0).toLongLong();
        r.name = q.value(1).toString().trimmed();
        rows << r;
    }
    return rows;
}

long long SubGroupOf(Connection& cnMst, long long prdId)
{
    return cnMst
        .value(QStringLiteral("SELECT PrdGrpId FROM PrdMst WHERE PrdId = ?"), {prdId}, QStringLiteral("Product Master"))
        .toLongLong();
}

// Returns 0 both for a name that is empty after cleaning and for a part number outside 1 to 5, so
// 0 can be stored as "no part". The same 40 character cut applies in RenamePart; the two must
// agree, or a long name would be compared in a different form from the stored one.
long long GetOrAddPart(AppState& st, int part, const QString& name)
{
    const QString n = clean(name, 40);
    if (n.isEmpty() || !validPart(part))
        return 0;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    long long id = findByName(cn, partTable(part), partKey(part), partName(part), st.gintNewId, n);
    if (id == 0) {
        id = cn.nextKey(partTable(part), partKey(part));
        cn.execute(QStringLiteral("INSERT INTO %1 (%2, NewId, %3) VALUES (?, ?, ?)")
                       .arg(partTable(part), partKey(part), partName(part)),
                   {id, st.gintNewId, n}, QStringLiteral("Add product part"));
    }
    tr.commit();
    return id;
}

QString RenamePart(AppState& st, int part, long long id, const QString& name)
{
    const QString n = clean(name, 40);
    if (n.isEmpty())
        return MsgNameEmpty;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // The part's own id is left out of the search, so a change of upper and lower case alone, such
    // as "steel" to "Steel", goes through.
    if (findByName(cn, partTable(part), partKey(part), partName(part), st.gintNewId, n, id) != 0)
        return MsgNameExists;
    cn.execute(QStringLiteral("UPDATE %1 SET %2 = ?, MDT = ? WHERE %3 = ? AND NewId = ?")
                   .arg(partTable(part), partName(part), partKey(part)),
               {n, QDate::currentDate(), id, st.gintNewId}, QStringLiteral("Rename product part"));
    tr.commit();
    // Runs after the commit, so product lookups are dropped only once the new name is in the
    // database; a refused rename returns earlier and leaves them alone.
    ProductLookup::invalidate();
    return {};
}

QString DeletePart(AppState& st, int part, long long id)
{
    // Searches the PrdMst column named after the part's key, for example PrdId2 for part 2, so the
    // same id used in a different part's column does not block the delete.
    Connection& cn = *st.gcnMst;
    if (cn.exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE %1 = ?").arg(partKey(part)), {id},
                  QStringLiteral("Delete product part")))
        return MsgPartInUse;
    CompanyRows::Delete(st, partTable(part), partKey(part), id, QStringLiteral("Delete product part"));
    return {};
}

// ------------------------------------------------------------------- units

QList<NamedRow> Units(Connection& cnMst)
{
    QList<NamedRow> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT UnitId, UnitName, UnitSName, GSTUQC FROM UnitMst "
                                            "ORDER BY upper(UnitSName), UnitId"),
                             {}, QStringLiteral("Units"));
    // NamedRow is reused for units: the short name goes into code and GSTUQC into remark, the same
    // places SaveUnit reads them from.
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                    q.value(3).toString().trimmed(), 0});
    return out;
}

QString UnitShortName(Connection& cnMst, int unitId)
{
    if (unitId <= 0)
        return {};
    return cnMst
        .value(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, QStringLiteral("Unit"))
        .toString()
        .trimmed();
}

// One text is matched against both columns, so a unit's short name also blocks that text as
// another unit's full name. There is no company condition, because units are shared by all
// companies of the database.
static int findUnit(Connection& cn, const QString& name, long long exceptId = 0)
{
    return cn
        .value(QStringLiteral("SELECT UnitId FROM UnitMst WHERE (upper(trim(UnitName)) = ? OR "
                              "upper(trim(UnitSName)) = ?) AND UnitId <> ? ORDER BY UnitId"),
               {name.toUpper(), name.toUpper(), exceptId}, QStringLiteral("Find unit"))
        .toInt();
}

int GetOrAddUnit(AppState& st, const QString& name)
{
    const QString n = clean(name, 50);
    if (n.isEmpty())
        return 0;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // Text that matches either name of a unit yields that unit: with "Kilogram" stored under the
    // short name "KG", both "kg" and "KILOGRAM" return its id.
    int id = findUnit(cn, n);
    if (id == 0) {
        id = static_cast<int>(cn.nextKey(QStringLiteral("UnitMst"), QStringLiteral("UnitId")));
        cn.execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName, UnitExt, UserId, GSTUQC) "
                                  "VALUES (?, ?, ?, '', ?, '')"),
                   {id, n, n, st.gintUserId}, QStringLiteral("Add unit"));
    }
    tr.commit();
    return id;
}

QString SaveUnit(AppState& st, NamedRow& row)
{
    const QString n = clean(row.name, 50);
    // A blank short name falls back to the full name, so a unit entered as "Box" alone is stored
    // with "Box" in both columns.
    const QString s = clean(row.code.trimmed().isEmpty() ? row.name : row.code, 50);
    if (n.isEmpty())
        return MsgNameEmpty;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // Both texts are checked, each against both columns, which also catches a new short name equal
    // to another unit's full name. The unit's own id is left out, so its two names may be the
    // same.
    if (findUnit(cn, n, row.id) != 0 || findUnit(cn, s, row.id) != 0)
        return MsgNameExists;
    row.name = n;
    row.code = s;
    // Stored in upper case and cut to 30 characters, so " kgs " becomes "KGS". It may stay empty,
    // and it is not checked against a list.
    const QString uqc = row.remark.trimmed().toUpper().left(30);
    if (row.id <= 0) {
        row.id = cn.nextKey(QStringLiteral("UnitMst"), QStringLiteral("UnitId"));
        cn.execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName, UnitExt, UserId, GSTUQC) "
                                  "VALUES (?, ?, ?, '', ?, ?)"),
                   {row.id, n, s, st.gintUserId, uqc}, QStringLiteral("Save unit"));
    } else {
        cn.execute(QStringLiteral("UPDATE UnitMst SET UnitName = ?, UnitSName = ?, GSTUQC = ?, UserId = ?, MDT = ? "
                                  "WHERE UnitId = ?"),
                   {n, s, uqc, st.gintUserId, QDate::currentDate(), row.id}, QStringLiteral("Save unit"));
    }
    // Part of the same Transaction as the unit's row, so the flag and the change are committed
    // together.
    markMastersChanged(cn);
    tr.commit();
    ProductLookup::invalidate();
    return {};
}

QString DeleteUnit(AppState& st, int unitId)
{
    Connection& cn = *st.gcnMst;
    // A product can name a unit in three columns, and a hit in one of them is enough to refuse.
    for (const QString& col :
         {QStringLiteral("PrdUnit1Id"), QStringLiteral("PrdUnit1Id2"), QStringLiteral("PrdUnit1Id3")}) {
        if (CompanyYears::UsedInMasters(cn, {QStringLiteral("PrdMst")}, col, unitId))
            return MsgUnitInUse;
    }
    // The search goes on through both sides of the conversions, the other master tables with a
    // UnitId, and then the document tables through UsedInYears. A new table that stores a unit id
    // has to be added to these lists, or its rows would not stop the delete.
    if (CompanyYears::UsedInMasters(cn, {QStringLiteral("UnitCnv")}, QStringLiteral("FrUnitId"), unitId) ||
        CompanyYears::UsedInMasters(cn, {QStringLiteral("UnitCnv")}, QStringLiteral("ToUnitId"), unitId) ||
        CompanyYears::UsedInMasters(
            cn, {QStringLiteral("PrtyWRate"), QStringLiteral("PrdGdnRate"), QStringLiteral("PrdSetDet")},
            QStringLiteral("UnitId"), unitId) ||
        CompanyYears::UsedInYears(st,
                                  {QStringLiteral("SPDet"), QStringLiteral("SF2"), QStringLiteral("OpStk"),
                                   QStringLiteral("PrdEntDet"), QStringLiteral("SPOrdDet"), QStringLiteral("comDet")},
                                  QStringLiteral("UnitId"), unitId))
        return MsgUnitInUse;
    Transaction tr(cn);
    // Deleted by id alone, as a unit has no company to check; the delete therefore takes the unit
    // away from all companies.
    cn.execute(QStringLiteral("DELETE FROM UnitMst WHERE UnitId = ?"), {unitId}, QStringLiteral("Delete unit"));
    tr.commit();
    return {};
}

// ------------------------------------------------------------- conversions

QList<Conversion> Conversions(Connection& cnMst, int newId, long long prdId)
{
    QList<Conversion> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT UnitCnvId, FrUnitId, Factor, ToUnitId FROM UnitCnv "
                                            "WHERE NewId = ? AND PrdId = ? ORDER BY UnitCnvId"),
                             {newId, prdId}, QStringLiteral("Unit conversions"));
    // Filled by position, with the factor between the two units as in the SELECT; changing the
    // order in one place means changing it in the other and in Conversion.
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toInt()});
    return out;
}

QString AddConversion(AppState& st, long long prdId, int frUnitId, double factor, int toUnitId)
{
    if (frUnitId <= 0 || toUnitId <= 0)
        return MsgUnitsMissing;
    if (frUnitId == toUnitId)
        return MsgSameUnits;
    // Written as a negated comparison so that a factor that is not a number is refused too, as it
    // would pass a test for "factor <= 0".
    if (!(factor > 0))
        return MsgFactor;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // One row per pair: the reverse row would give the same factor or a conflicting one.
    if (cn.exists(QStringLiteral("SELECT 1 FROM UnitCnv WHERE NewId = ? AND PrdId = ? AND ((FrUnitId = ? AND "
                                 "ToUnitId = ?) OR (FrUnitId = ? AND ToUnitId = ?))"),
                  {st.gintNewId, prdId, frUnitId, toUnitId, toUnitId, frUnitId}, QStringLiteral("Unit conversion")))
        return MsgConversionExists;
    // The id is taken only after the checks have passed and inside the Transaction, so a refused
    // pair does not reach the key lookup.
    const long long id = cn.nextKey(QStringLiteral("UnitCnv"), QStringLiteral("UnitCnvId"));
    cn.execute(QStringLiteral("INSERT INTO UnitCnv (UnitCnvId, DocDate, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {id, QDate::currentDate(), st.gintNewId, prdId, frUnitId, toUnitId, factor},
               QStringLiteral("Unit conversion"));
    tr.commit();
    return {};
}

void DeleteConversion(AppState& st, long long unitCnvId)
{
    CompanyRows::Delete(st, QStringLiteral("UnitCnv"), QStringLiteral("UnitCnvId"), unitCnvId,
                        QStringLiteral("Unit conversion"));
}

}  // namespace ProductLists
