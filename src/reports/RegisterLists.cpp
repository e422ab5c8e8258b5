#include "reports/RegisterLists.h"

#include "masters/MasterLookups.h"
#include "core/Connection.h"
#include "stock/PartyLedger.h"

namespace RegisterLists {

namespace {

Items items(const AppState& st, const QString& sql, const QVariantList& params, const QString& step)
{
    QSqlQuery q = st.gcnMst->exec(sql, params, step);
    Items out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

long long idByName(const AppState& st, const QString& sql, const QString& name)
{
    return st.gcnMst->value(sql, {st.gintNewId, name.trimmed().toUpper()}, QStringLiteral("(Validating) "))
        .toLongLong();
}

}  // namespace

Items Parties(const AppState& st) { return PartyLedger::Parties(st); }

Items Products(const AppState& st)
{
    return items(st, QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdName, PrdId"),
                 {st.gintNewId}, QStringLiteral("(PopCombo) "));
}

Items AccountGroups(const AppState& st)
{
    return items(
        st, QStringLiteral("SELECT ActGrpId, ActGrpName FROM ActGrpMst WHERE NewId = ? ORDER BY ActGrpName, ActGrpId"),
        {st.gintNewId}, QStringLiteral("(PopComboActGrp) "));
}

Items Salesmen(const AppState& st) { return MasterLookups::Salesmen(st, QStringLiteral("(Loding Salseman) ")); }

Items MainGroups(const AppState& st)
{
    return items(st,
                 QStringLiteral("SELECT PrdGrpMnId, PrdGrpMnName FROM PrdGrpMn WHERE NewId = ? ORDER BY PrdGrpMnName, "
                                "PrdGrpMnId"),
                 {st.gintNewId}, QStringLiteral("(PopComboPrdMn) "));
}

Items SubGroups(const AppState& st, long long mainGroupId)
{
    if (mainGroupId <= 0)
        return items(st,
                     QStringLiteral("SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE NewId = ? ORDER BY PrdGrpName, "
                                    "PrdGrpId"),
                     {st.gintNewId}, QStringLiteral("(PopComboPrdSub) "));
    return items(
        st,
        QStringLiteral("SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE PrdGrpMnId = ? AND NewId = ? ORDER BY "
                       "PrdGrpName, PrdGrpId"),
        {mainGroupId, st.gintNewId}, QStringLiteral("(PopComboPrdSub) "));
}

Items Areas(const AppState& st)
{
    return items(st, QStringLiteral("SELECT AreaId, AreaName FROM AreaMst WHERE NewId = ? ORDER BY AreaName, AreaId"),
                 {st.gintNewId}, QStringLiteral("(PopCombo) "));
}

Items AccountsOfType(const AppState& st, const QString& groupType)
{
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
    while (q.next())
        if (const QString name = q.value(0).toString(); !name.trimmed().isEmpty())
            out << name;
    return out;
}

long long AreaByName(const AppState& st, const QString& name)
{
    return idByName(
        st, QStringLiteral("SELECT AreaId FROM AreaMst WHERE NewId = ? AND upper(trim(AreaName)) = ? ORDER BY AreaId"),
        name);
}

long long SalesmanByName(const AppState& st, const QString& name)
{
    return idByName(
        st,
        QStringLiteral("SELECT ActId FROM ActMst WHERE NewId = ? AND ActGrpId = 23 AND upper(trim(ActName)) "
                       "= ? ORDER BY ActId"),
        name);
}

long long AccountByName(const AppState& st, const QString& name)
{
    return idByName(
        st, QStringLiteral("SELECT ActId FROM ActMst WHERE NewId = ? AND upper(trim(ActName)) = ? ORDER BY ActId"),
        name);
}

long long ProductByName(const AppState& st, const QString& name)
{
    return idByName(
        st, QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdName)) = ? ORDER BY PrdId"),
        name);
}

}  // namespace RegisterLists
