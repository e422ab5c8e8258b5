/*
 * Reads the id and name lists for the register windows and turns a typed name back into an id.
 * Most lists and all name look-ups share two query templates, filled from small descriptions of
 * the master tables, so list and look-up address the same columns. Lists with another condition or
 * source have their own query or pass the call on. Every read goes to the masters database except
 * the patients, who are kept in the year database.
 */
#include "reports/RegisterLists.h"

#include "masters/MasterLookups.h"
#include "core/Connection.h"
#include "stock/PartyLedger.h"

namespace RegisterLists {

namespace {

// The query must select the id first and the name second; the rows keep the order the query gives
// them.
Items items(const AppState& st, const QString& sql, const QVariantList& params, const QString& step)
{
    QSqlQuery q = st.gcnMst->exec(sql, params, step);
    Items out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

// A master of the company: its table, id and name columns and what else
// picks its rows.
struct Master {
    // These texts are put into the SQL as they stand, so they must be constants; values such as
    // the company and the typed name are bound as parameters instead.
    const char* table;
    const char* id;
    const char* name;
    // Appended straight after the company test, so it must begin with a space and AND.
    const char* also = "";
};

const Master kProducts{"PrdMst", "PrdId", "PrdName"};
const Master kAccountGroups{"ActGrpMst", "ActGrpId", "ActGrpName"};
const Master kMainGroups{"PrdGrpMn", "PrdGrpMnId", "PrdGrpMnName"};
const Master kSubGroups{"PrdGrpMst", "PrdGrpId", "PrdGrpName"};
const Master kAreas{"AreaMst", "AreaId", "AreaName"};
const Master kAccounts{"ActMst", "ActId", "ActName"};
// The same table and columns as kAccounts, narrowed to group 23. A name that belongs only to an
// account of another group is therefore not found as a salesman.
const Master kSalesmen{"ActMst", "ActId", "ActName", " AND ActGrpId = 23"};

// Its ids and names in name order.
Items listOf(const AppState& st, const Master& m, const QString& step)
{
    // For kAreas this becomes SELECT AreaId, AreaName FROM AreaMst WHERE NewId = ? ORDER BY
    // AreaName, AreaId. The id as second sort key keeps equal names in a fixed order.
    return items(st,
                 QStringLiteral("SELECT %2, %3 FROM %1 WHERE NewId = ?%4 ORDER BY %3, %2")
                     .arg(QLatin1String(m.table), QLatin1String(m.id), QLatin1String(m.name), QLatin1String(m.also)),
                 {st.gintNewId}, step);
}

// The first id of the name, matched trimmed and in any case; 0 for none.
long long idByName(const AppState& st, const Master& m, const QString& name)
{
    // The typed name is trimmed and upper-cased here and the stored one in the query, so " north "
    // finds "North". When several rows share the name, the order by id makes the lowest id win.
    return st.gcnMst
        ->value(QStringLiteral("SELECT %2 FROM %1 WHERE NewId = ?%4 AND upper(trim(%3)) = ? ORDER BY %2")
                    .arg(QLatin1String(m.table), QLatin1String(m.id), QLatin1String(m.name), QLatin1String(m.also)),
                {st.gintNewId, name.trimmed().toUpper()}, QStringLiteral("(Validating) "))
        .toLongLong();
}

}  // namespace

Items Parties(const AppState& st) { return PartyLedger::Parties(st); }

Items Products(const AppState& st) { return listOf(st, kProducts, QStringLiteral("(PopCombo) ")); }

Items AccountGroups(const AppState& st) { return listOf(st, kAccountGroups, QStringLiteral("(PopComboActGrp) ")); }

Items Salesmen(const AppState& st) { return MasterLookups::Salesmen(st, QStringLiteral("(Loding Salseman) ")); }

Items MainGroups(const AppState& st) { return listOf(st, kMainGroups, QStringLiteral("(PopComboPrdMn) ")); }

Items SubGroups(const AppState& st, long long mainGroupId)
{
    // Without a main group the general list serves, which leaves out the main group test
    // altogether.
    if (mainGroupId <= 0)
        return listOf(st, kSubGroups, QStringLiteral("(PopComboPrdSub) "));
    return items(
        st,
        QStringLiteral("SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE PrdGrpMnId = ? AND NewId = ? ORDER BY "
                       "PrdGrpName, PrdGrpId"),
        {mainGroupId, st.gintNewId}, QStringLiteral("(PopComboPrdSub) "));
}

Items Areas(const AppState& st) { return listOf(st, kAreas, QStringLiteral("(PopCombo) ")); }

Items AccountsOfType(const AppState& st, const QString& groupType)
{
    // The type is stored on the group, not on the account, hence the join; an account whose group
    // is missing does not appear.
    return items(
        st,
        QStringLiteral("SELECT ActMst.ActId, ActMst.ActName FROM ActMst INNER JOIN ActGrpMst ON "
                       "ActGrpMst.ActGrpId = ActMst.ActGrpId WHERE ActMst.NewId = ? AND ActGrpMst.ActGrpType = "
                       "? ORDER BY ActMst.ActName, ActMst.ActId"),
        {st.gintNewId, groupType}, QStringLiteral("(Populate list) "));
}

QStringList Patients(const AppState& st)
{
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT DISTINCT PatName FROM PatInfo ORDER BY PatName"), {},
                                   QStringLiteral("(PopCombo) "));
    QStringList out;
    // The name is trimmed only for the test, and a null name reads as empty and is dropped too.
    // What is added is the stored text, so it can be compared with the table again.
    while (q.next())
        if (const QString name = q.value(0).toString(); !name.trimmed().isEmpty())
            out << name;
    return out;
}

long long AreaByName(const AppState& st, const QString& name) { return idByName(st, kAreas, name); }

long long SalesmanByName(const AppState& st, const QString& name) { return idByName(st, kSalesmen, name); }

// kAccounts has no group condition, so this also finds salesmen and the accounts of every other
// group.
long long AccountByName(const AppState& st, const QString& name) { return idByName(st, kAccounts, name); }

long long ProductByName(const AppState& st, const QString& name) { return idByName(st, kProducts, name); }

}  // namespace RegisterLists
