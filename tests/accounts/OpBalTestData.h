// Accounts, cost centres and stored opening balances for the opening-balance
// tests.
#pragma once

#include "core/AppState.h"
#include "support/TestRows.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace OpBalTestData {

// Adds an account of the group; returns its id.
inline long long addAccount(AppState& st, long long actId, const QString& name, const QString& code, long long grpId)
{
    return TestAccount(st).id(actId).oldId(st.gintOldId).name(name).grpId(grpId).code(code).asEntered().insert();
}

inline long long addCost(AppState& st, long long costId, const QString& name)
{
    return TestCostCentre(st).id(costId).locId(st.gintLocId).code(name.left(3)).name(name).insert();
}

inline void addOpBal(AppState& st, long long id, long long costId, long long actId, double amt,
                     const QString& remark = {})
{
    TestOpeningBalance(st)
        .id(id)
        .locId(1)
        .costId(costId)
        .userId(0)
        .sttsId(QStringLiteral("1"))
        .pref(QStringLiteral(""))
        .no(0)
        .date(st.gdtFrDate)
        .actId(actId)
        .amount(amt)
        .remark(remark)
        .insert();
}

// "actId:amount:costId" of every OpBal row of the company and year, by id.
inline QStringList opBalRows(AppState& st)
{
    QStringList out;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT ActId, OpAmt, CostId FROM OpBal WHERE NewId = ? "
                                                  "AND OldId = ? ORDER BY OpBalId"),
                                   {st.gintNewId, st.gintOldId});
    while (q.next())
        out << QStringLiteral("%1:%2:%3")
                   .arg(q.value(0).toLongLong())
                   .arg(q.value(1).toDouble())
                   .arg(q.value(2).toLongLong());
    return out;
}

}  // namespace OpBalTestData
