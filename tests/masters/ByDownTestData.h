// Account groups and accounts of the by-down definition tests: an expense
// group, an income group and a group of suppliers, with coded accounts.
#pragma once

#include "core/AppState.h"
#include "support/TestRows.h"

#include <QString>

namespace ByDownTestData {

inline long long addGroup(AppState& st, long long id, const QString& name, const QString& type, const QString& code)
{
    return TestAccountGroup(st).id(id).oldId(st.gintOldId).name(name).type(type).code(code).insert();
}

inline long long addAccount(AppState& st, const QString& name, long long grpId, const QString& code)
{
    return TestAccount(st).oldId(st.gintOldId).name(name).grpId(grpId).code(code).insert();
}

struct Data {
    long long expense = 0;    // "Bye Down Expense" (EXPN, code BDE)
    long long income = 0;     // "Discount Received" (INCO, code DISR)
    long long suppliers = 0;  // group "Creditors For Goods" (LIAB, code CFG)
    long long alpha = 0;      // "Alpha Pharma" (AP)
    long long beta = 0;       // "Beta Drugs" (BD)
};

inline Data make(AppState& st)
{
    Data d;
    const long long inco =
        addGroup(st, 31, QStringLiteral("Indirect Incomes"), QStringLiteral("INCO"), QStringLiteral("II"));
    d.suppliers =
        addGroup(st, 32, QStringLiteral("Creditors For Goods"), QStringLiteral("LIAB"), QStringLiteral("CFG"));
    d.expense = addAccount(st, QStringLiteral("Bye Down Expense"), 8, QStringLiteral("BDE"));
    d.income = addAccount(st, QStringLiteral("Discount Received"), inco, QStringLiteral("DISR"));
    d.alpha = addAccount(st, QStringLiteral("Alpha Pharma"), d.suppliers, QStringLiteral("AP"));
    d.beta = addAccount(st, QStringLiteral("Beta Drugs"), d.suppliers, QStringLiteral("BD"));
    return d;
}

}  // namespace ByDownTestData
