/*
 * Looks up account groups and accounts by id, code, name or group type, and reads and writes the
 * by-down definitions kept in ActDef1. The lookups put a query together from shared column and
 * join fragments and pass it through readAll or first, which turn rows into id, code and name. In
 * ActDef1 type '1' holds the company's own by-down account and type '2' the account for a
 * supplier; OwnAccount and SupplierAccount read the row with the lowest id, which is also the one
 * the save functions update. CheckField applies the lookups to the text of a field and answers
 * with an id or a message.
 */
#include "masters/ByDownDefs.h"

namespace ByDownDefs {

// The entries of these type lists are bound as they stand and compared with the trimmed column in
// capitals, so a type written in small letters would match nothing.
QStringList SupplierGroupTypes()
{
    return {QStringLiteral("ASST"), QStringLiteral("LIAB"), QStringLiteral("EMPY"), QStringLiteral("PERS")};
}
QStringList OwnAccountGroupTypes() { return {QStringLiteral("EXPN")}; }
QStringList ByDownAccountGroupTypes()
{
    return {QStringLiteral("INCO"), QStringLiteral("ASST"), QStringLiteral("EXPN"), QStringLiteral("LIAB")};
}

namespace {

const QString kStep = QStringLiteral("Account Definition");

// " IN (?, ?, ...)" over the types, which are appended to params.
QString typeList(const QStringList& types, QVariantList& params)
{
    // The types are bound, not written into the SQL, so the moment of this call among the caller's
    // other appends must match the place of the clause in the query. Two types give " IN (?, ?)"
    // and two more params.
    QStringList marks;
    for (const QString& t : types) {
        marks.append(QStringLiteral("?"));
        params.append(t);
    }
    return QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Columns are taken by position: the query must select id, code and name in that order. The code
// is trimmed, the name is kept as stored.
QList<Named> readAll(Connection& cn, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = cn.exec(sql, params, kStep);
    QList<Named> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString()});
    return rows;
}

// Reads the whole result and keeps its first row, so among duplicates the ORDER BY of the query
// decides which one is returned.
std::optional<Named> first(Connection& cn, const QString& sql, const QVariantList& params)
{
    QList<Named> rows = readAll(cn, sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

const QString kAccountCols = QStringLiteral("SELECT ActMst.ActId, ActMst.ActUsrCode1, ActMst.ActName FROM ActMst ");
// Ends in the middle of a condition: an IN list from typeList has to follow directly. The inner
// join drops accounts whose group row does not exist.
const QString kGroupJoin = QStringLiteral("INNER JOIN ActGrpMst ON ActGrpMst.ActGrpId = "
                                          "ActMst.ActGrpId WHERE upper(trim(ActGrpMst.ActGrpType))");
const QString kGroupCols = QStringLiteral("SELECT ActGrpId, ActGrpCode, ActGrpName FROM ActGrpMst ");

}  // namespace

QList<Named> SupplierGroups(Connection& cnMst, int newId)
{
    QVariantList params;
    const QString in = typeList(SupplierGroupTypes(), params);
    // The company mark stands after the IN list in the SQL, so newId may only be appended once
    // typeList has added the types.
    params.append(newId);
    return readAll(cnMst,
                   kGroupCols + QStringLiteral("WHERE upper(trim(ActGrpType))") + in +
                       QStringLiteral(" AND NewId = ? ORDER BY upper(ActGrpName), ActGrpId"),
                   params);
}

QList<Named> AccountsOfTypes(Connection& cnMst, int newId, const QStringList& types)
{
    QVariantList params;
    const QString in = typeList(types, params);
    params.append(newId);
    return readAll(cnMst,
                   kAccountCols + kGroupJoin + in +
                       QStringLiteral(" AND ActMst.NewId = ? ORDER BY "
                                      "upper(ActMst.ActName), ActMst.ActId"),
                   params);
}

// Goes by the ActGrpId of the account row alone, without the join, so the type of the group plays
// no part.
QList<Named> AccountsOfGroup(Connection& cnMst, int newId, long long grpId)
{
    return readAll(cnMst,
                   kAccountCols + QStringLiteral("WHERE ActGrpId = ? AND NewId = ? ORDER BY "
                                                 "upper(ActName), ActId"),
                   {grpId, newId});
}

namespace {

// The text is compared trimmed and in capitals on both sides, so " ab1 " finds a stored "Ab1";
// among several matches the lowest group id wins. The column is written into the SQL as it is and
// must be a fixed name, as the callers here pass. With no types given, groups of every type match.
std::optional<Named> groupBy(Connection& cnMst, int newId, const QString& column, const QString& text,
                             const QStringList& types)
{
    // Text and company come before the IN list here, so typeList appends last; accountOfTypesBy
    // has the types first.
    QVariantList params{text.trimmed().toUpper(), newId};
    QString sql = kGroupCols + QStringLiteral("WHERE upper(trim(%1)) = ? AND NewId = ?").arg(column);
    if (!types.isEmpty())
        sql += QStringLiteral(" AND upper(trim(ActGrpType))") + typeList(types, params);
    return first(cnMst, sql + QStringLiteral(" ORDER BY ActGrpId"), params);
}

// The first account of a group of the types whose column is text, in any case.
std::optional<Named> accountOfTypesBy(Connection& cnMst, int newId, const QString& column, const QString& text,
                                      const QStringList& types)
{
    QVariantList params;
    const QString in = typeList(types, params);
    params.append(text.trimmed().toUpper());
    params.append(newId);
    return first(
        cnMst,
        kAccountCols + kGroupJoin + in +
            QStringLiteral(" AND upper(trim(ActMst.%1)) = ? AND ActMst.NewId = ? ORDER BY ActMst.ActId").arg(column),
        params);
}

}  // namespace

std::optional<Named> GroupByCode(Connection& cnMst, int newId, const QString& code, const QStringList& types)
{
    return groupBy(cnMst, newId, QStringLiteral("ActGrpCode"), code, types);
}

std::optional<Named> GroupByName(Connection& cnMst, int newId, const QString& name, const QStringList& types)
{
    return groupBy(cnMst, newId, QStringLiteral("ActGrpName"), name, types);
}

std::optional<Named> AccountByCode(Connection& cnMst, int newId, const QString& code, const QStringList& types)
{
    // Without types the group join is left out altogether, so an account that has no group row can
    // be found too.
    if (types.isEmpty())
        return first(cnMst,
                     kAccountCols + QStringLiteral("WHERE upper(trim(ActUsrCode1)) = ? AND "
                                                   "NewId = ? ORDER BY ActId"),
                     {code.trimmed().toUpper(), newId});
    return accountOfTypesBy(cnMst, newId, QStringLiteral("ActUsrCode1"), code, types);
}

std::optional<Named> AccountByName(Connection& cnMst, int newId, const QString& name, const QStringList& types)
{
    return accountOfTypesBy(cnMst, newId, QStringLiteral("ActName"), name, types);
}

// The company is part of the condition, so the id of another company's account gives nullopt.
std::optional<Named> Account(Connection& cnMst, int newId, long long actId)
{
    return first(cnMst, kAccountCols + QStringLiteral("WHERE ActId = ? AND NewId = ?"), {actId, newId});
}

std::optional<Named> Group(Connection& cnMst, int newId, long long grpId)
{
    return first(cnMst, kGroupCols + QStringLiteral("WHERE ActGrpId = ? AND NewId = ?"), {grpId, newId});
}

// Also false for an account without a group row, since the join yields nothing for it, and for an
// account of another company.
bool IsOfGroupType(Connection& cnMst, int newId, long long actId, const QStringList& types)
{
    QVariantList params;
    const QString in = typeList(types, params);
    params.append(actId);
    params.append(newId);
    return cnMst.exists(QStringLiteral("SELECT ActGrpMst.ActGrpId FROM ActMst ") + kGroupJoin + in +
                            QStringLiteral(" AND ActMst.ActId = ? AND ActMst.NewId = ?"),
                        params, kStep);
}

// A null ActGrpId converts to 0.
long long GroupOf(Connection& cnMst, long long actId)
{
    return cnMst.value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {actId}, kStep).toLongLong();
}

// Should several type '1' rows exist, the lowest ActDef1Id counts, which is the row SaveOwn
// changes.
long long OwnAccount(Connection& cnMst, int newId)
{
    return cnMst
        .value(QStringLiteral("SELECT ByDnActId FROM ActDef1 WHERE ByDnType = "
                              "'1' AND NewId = ? ORDER BY ActDef1Id"),
               {newId}, kStep)
        .toLongLong();
}

long long SupplierAccount(Connection& cnMst, int newId, long long supActId)
{
    return cnMst
        .value(QStringLiteral("SELECT ByDnActId FROM ActDef1 WHERE ByDnType = "
                              "'2' AND SupActId = ? AND NewId = ? "
                              "ORDER BY ActDef1Id"),
               {supActId, newId}, kStep)
        .toLongLong();
}

// Goes by the highest ActDef1Id, not by the latest change: saveRow keeps the id of a row it
// updates, so changing an older definition does not bring it here. The pair is the supplier, then
// its by-down account; nullopt when the company has no type '2' row.
std::optional<std::pair<long long, long long>> LastSupplierDefinition(Connection& cnMst, int newId)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT SupActId, ByDnActId FROM ActDef1 WHERE "
                                            "ByDnType = '2' AND NewId = ? "
                                            "ORDER BY ActDef1Id DESC LIMIT 1"),
                             {newId}, kStep);
    if (!q.next())
        return std::nullopt;
    return std::make_pair(q.value(0).toLongLong(), q.value(1).toLongLong());
}

namespace {

// Updates the definition's row, or adds it under the next id.
void saveRow(Connection& cn, int newId, const QString& type, long long supActId, long long byDnActId)
{
    const QString step = QStringLiteral("Saving");
    // The search for an existing row, the choice of the next id and the write belong to one
    // transaction, committed after the write.
    Transaction tr(cn);
    const QVariant id = cn.value(QStringLiteral("SELECT min(ActDef1Id) FROM ActDef1 WHERE "
                                                "ByDnType = ? AND SupActId = ? "
                                                "AND NewId = ?"),
                                 {type, supActId, newId}, step);
    // min() over no rows still returns one row, holding NULL, so a valid result alone does not
    // show that a definition exists; the null test is what leads to the insert.
    if (id.isValid() && !id.isNull()) {
        cn.execute(QStringLiteral("UPDATE ActDef1 SET NewId = ?, ByDnType = ?, "
                                  "SupActId = ?, ByDnActId = ? "
                                  "WHERE ActDef1Id = ?"),
                   {newId, type, supActId, byDnActId, id}, step);
    } else {
        const long long next = cn.nextKey(QStringLiteral("ActDef1"), QStringLiteral("ActDef1Id"), step);
        cn.execute(QStringLiteral("INSERT INTO ActDef1 (ActDef1Id, NewId, "
                                  "ByDnType, SupActId, ByDnActId) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {next, newId, type, supActId, byDnActId}, step);
    }
    tr.commit();
}

}  // namespace

void SaveOwn(Connection& cnMst, int newId, long long byDnActId)
{
    // One own row per company, whatever supplier id an older row carries.
    const QString step = QStringLiteral("Saving");
    Transaction tr(cnMst);
    const QVariant id = cnMst.value(QStringLiteral("SELECT min(ActDef1Id) FROM ActDef1 WHERE "
                                                   "ByDnType = '1' AND NewId = ?"),
                                    {newId}, step);
    if (id.isValid() && !id.isNull()) {
        // The supplier is set to 0 as well, which gives an older row the same form as an own row
        // newly added through saveRow.
        cnMst.execute(QStringLiteral("UPDATE ActDef1 SET SupActId = 0, ByDnActId = "
                                     "? WHERE ActDef1Id = ?"),
                      {byDnActId, id}, step);
        tr.commit();
        return;
    }
    // Reached only when the company has no type '1' row, so the search in saveRow finds none
    // either and it inserts one with supplier 0.
    saveRow(cnMst, newId, QStringLiteral("1"), 0, byDnActId);
    tr.commit();
}

// Saving the same supplier again changes its row instead of adding one: supplier 40 saved with
// account 50 and then with 60 leaves a single row, 40 with 60.
void SaveSupplier(Connection& cnMst, int newId, long long supActId, long long byDnActId)
{
    saveRow(cnMst, newId, QStringLiteral("2"), supActId, byDnActId);
}

FieldCheck CheckField(Connection& cnMst, int newId, Field field, const QString& text)
{
    using Outcome = FieldCheck::Outcome;
    // Empty text is answered with a default FieldCheck before any query runs, so a blank field is
    // not refused as not found.
    if (text.isEmpty())
        return {};
    const auto refused = [](const QString& t) { return FieldCheck{Outcome::Refused, 0, t}; };
    // Dereferences the optional, so it may be called only after the lookup is known to have found
    // something.
    const auto found = [](const std::optional<Named>& n) { return FieldCheck{Outcome::Found, n->id, {}}; };
    switch (field) {
    case Field::GroupCode: {
        const auto g = GroupByCode(cnMst, newId, text);
        return g ? found(g) : refused(QStringLiteral("Account Group Code not found."));
    }
    case Field::GroupName: {
        const auto g = GroupByName(cnMst, newId, text);
        return g ? found(g) : refused(QStringLiteral("Account Group Name not found."));
    }
    case Field::OwnCode: {
        const auto a = AccountByCode(cnMst, newId, text);
        if (!a)
            return refused(QStringLiteral("Own Bye Down Account Codee not found."));
        // The type is tested in a second query, on the account the code has already settled;
        // ByDownCode below makes the types part of the lookup itself.
        if (!IsOfGroupType(cnMst, newId, a->id, OwnAccountGroupTypes()))
            return refused(QStringLiteral("Own Bye Down Account Code not found."));
        return found(a);
    }
    case Field::OwnName: {
        const auto a = AccountByName(cnMst, newId, text, OwnAccountGroupTypes());
        return a ? found(a) : refused(QStringLiteral("Own Bye Down Account Name not found."));
    }
    case Field::ByDownCode: {
        const auto a = AccountByCode(cnMst, newId, text, ByDownAccountGroupTypes());
        return a ? found(a) : refused(QStringLiteral("Bye Down Account Code not found."));
    }
    // Handled by the lookup after the switch, which also gives the function a return value on the
    // path that leaves the switch.
    case Field::ByDownName: break;
    }
    const auto a = AccountByName(cnMst, newId, text, ByDownAccountGroupTypes());
    return a ? found(a) : refused(QStringLiteral("Bye Down Account Name not found."));
}

}  // namespace ByDownDefs
