/*
 * Answers short questions about master rows: a name for an id, an id for a name or code, and lists
 * to choose from. Nearly all of it runs through two helpers, one fetching a single value and one
 * reading id and name pairs. The step text goes along to the connection with each query. Nothing
 * is cached, so a lookup inside a loop costs a query per turn. Whether a query is limited to the
 * open company by NewId differs from one to the next and has to be checked before swapping one for
 * another.
 */
#include "masters/MasterLookups.h"

#include "core/Connection.h"
#include "core/SqlText.h"

#include <QSqlQuery>

namespace MasterLookups {

namespace {

// Reads from the masters database only. Callers convert the result with toString or toLongLong, so
// a null value turns into an empty text or 0 and cannot be told from a stored one.
QVariant one(const AppState& st, const QString& sql, const QVariantList& params, const QString& step)
{
    return st.gcnMst->value(sql, params, step);
}

// The statement must select the id first and the text second, since columns are read by position.
// Rows keep the order of the statement, and without any the list is empty.
Items items(Connection& cn, const QString& sql, const QVariantList& params, const QString& step)
{
    QSqlQuery q = cn.exec(sql, params, step);
    Items out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

}  // namespace

// Takes the id as a QVariant, so a value read from another query can be passed on without
// converting it.
QString AccountName(const AppState& st, const QVariant& actId, const QString& step)
{
    return one(st, QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"), {actId}, step).toString();
}

QString AccountGroupName(const AppState& st, long long grpId, const QString& step)
{
    return one(st, QStringLiteral("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = ?"), {grpId}, step).toString();
}

QString CostCentreName(const AppState& st, long long costId, const QString& step)
{
    return one(st, QStringLiteral("SELECT CostName FROM CostMst WHERE CostId = ?"), {costId}, step).toString();
}

QString GodownName(const AppState& st, long long gdnId, const QString& step)
{
    return one(st, QStringLiteral("SELECT GdnName FROM GdnMst WHERE GdnId = ?"), {gdnId}, step).toString();
}

QString ProductName(const AppState& st, long long prdId, const QString& step)
{
    return one(st, QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), {prdId}, step).toString();
}

QString ProductCode(const AppState& st, long long prdId, const QString& step)
{
    return one(st, QStringLiteral("SELECT PrdCode FROM PrdMst WHERE PrdId = ?"), {prdId}, step).toString();
}

// A result of 0 means that no group was found or that none is stored.
long long AccountGroupOf(const AppState& st, long long actId, const QString& step)
{
    return one(st, QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {actId}, step).toLongLong();
}

// Hands back the raw value, so the caller can still tell null from an empty text. Unlike the name
// lookups by id, it finds the product only within the open company.
QVariant ProductColourMark(const AppState& st, long long prdId, const QString& step)
{
    return one(st, QStringLiteral("SELECT PrdExt2 FROM PrdMst WHERE PrdId = ? AND NewId = ?"), {prdId, st.gintNewId},
               step);
}

Items Godowns(const AppState& st, const QString& step)
{
    return items(*st.gcnMst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? ORDER BY GdnName"),
                 {st.gintNewId}, step);
}

// Leaves out the company filter, so godowns of different companies may appear under the same name.
Items AllGodowns(const AppState& st, const QString& step)
{
    return items(*st.gcnMst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst ORDER BY GdnName"), {}, step);
}

Items CostCentres(const AppState& st, const QString& step)
{
    return items(*st.gcnMst, QStringLiteral("SELECT CostId, CostName FROM CostMst WHERE NewId = ? ORDER BY CostName"),
                 {st.gintNewId}, step);
}

Items Products(const AppState& st, const QString& step)
{
    return items(*st.gcnMst, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName"),
                 {st.gintNewId}, step);
}

Items AccountsOfTypes(const AppState& st, const QStringList& groupTypes, const QString& step)
{
    // The company fills the first mark and the types fill those of the IN list, in that order: two
    // types make three values.
    QVariantList params{st.gintNewId};
    for (const QString& type : groupTypes)
        params << type;
    return items(*st.gcnMst,
                 QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst JOIN ActGrpMst ON ActMst.ActGrpId = "
                                "ActGrpMst.ActGrpId WHERE ActMst.NewId = ? AND ActGrpMst.ActGrpType IN (%1) ORDER BY "
                                "ActMst.ActName")
                     .arg(SqlText::placeholders(groupTypes.size())),
                 params, step);
}

// Salesmen are recognised by the fixed account group 23, not by a group type as in
// AccountsOfTypes.
Items Salesmen(const AppState& st, const QString& step)
{
    return items(*st.gcnMst,
                 QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE NewId = ? AND ActGrpId = 23 ORDER BY ActName"),
                 {st.gintNewId}, step);
}

// Gives names without ids and, having no ORDER BY, in no promised order; sort them before showing
// them if order matters.
QStringList AccountNamesOfType(const AppState& st, const QString& groupType, const QString& step)
{
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT ActName FROM ActMst JOIN ActGrpMst ON "
                                                 "ActMst.ActGrpId = ActGrpMst.ActGrpId WHERE ActMst.NewId = ? "
                                                 "AND ActGrpType = ?"),
                                  {st.gintNewId, groupType}, step);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Reads the separate database behind gcnCnt, not the masters, and does not filter by company.
Items Customers(const AppState& st, const QString& step)
{
    return items(*st.gcnCnt, QStringLiteral("SELECT CNTId, FName FROM CntMst ORDER BY FName"), {}, step);
}

// Both sides are trimmed and put in capitals, so " Cash " finds "CASH". No match gives 0, and
// nothing here settles which id comes back when two accounts share a name.
long long AccountByName(const AppState& st, const QString& name, const QString& step)
{
    return one(st, QStringLiteral("SELECT ActId FROM ActMst WHERE NewId = ? AND upper(trim(ActName)) = ?"),
               {st.gintNewId, name.trimmed().toUpper()}, step)
        .toLongLong();
}

long long CostCentreByName(const AppState& st, const QString& name, const QString& step)
{
    return one(st, QStringLiteral("SELECT CostId FROM CostMst WHERE NewId = ? AND upper(trim(CostName)) = ?"),
               {st.gintNewId, name.trimmed().toUpper()}, step)
        .toLongLong();
}

// Fetches id and name in one query, so the caller needs no second lookup. Only the first row is
// used if a code occurs twice; id 0 with an empty name means no match.
QPair<long long, QString> ProductByCode(const AppState& st, const QString& code, const QString& step)
{
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? AND upper(trim(PrdCode)) = ?"),
        {st.gintNewId, code.trimmed().toUpper()}, step);
    if (q.next())
        return {q.value(0).toLongLong(), q.value(1).toString()};
    return {0, QString()};
}

long long ProductByName(const AppState& st, const QString& name, const QString& step)
{
    return one(st, QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdName)) = ?"),
               {st.gintNewId, name.trimmed().toUpper()}, step)
        .toLongLong();
}

// Reads many products with one query instead of two per product. Ids without a PrdMst row are
// missing from the result, so test with contains before relying on an entry.
QHash<long long, CodeName> ProductCodesNames(const AppState& st, const QList<long long>& prdIds, const QString& step)
{
    QHash<long long, CodeName> out;
    // An empty list would leave IN with nothing between its brackets, which is not valid SQL in
    // common databases.
    if (prdIds.isEmpty())
        return out;
    QVariantList params;
    for (long long id : prdIds)
        params << id;
    // One mark is made per id, repeated ids included; a repeated id still yields a single entry.
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdCode, PrdName FROM PrdMst WHERE PrdId IN (%1)")
                                      .arg(SqlText::placeholders(prdIds.size())),
                                  params, step);
    while (q.next())
        out.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()});
    return out;
}

// Meant for showing many lines: one read of the whole table replaces a UnitShortName query per
// line.
QHash<long long, QString> UnitShortNames(const AppState& st, const QString& step)
{
    QHash<long long, QString> out;
    for (const auto& [id, name] : items(*st.gcnMst, QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst"), {}, step))
        out.insert(id, name);
    return out;
}

QString UnitShortName(const AppState& st, long long unitId, const QString& step)
{
    return one(st, QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, step).toString();
}

// Units are listed across companies, as no NewId filter applies here.
Items Units(const AppState& st, const QString& step)
{
    return items(*st.gcnMst, QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst ORDER BY UnitSName"), {}, step);
}

}  // namespace MasterLookups
