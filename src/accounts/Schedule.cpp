#include "accounts/Schedule.h"

#include "core/ActBal.h"
#include "masters/ByDownDefs.h"

#include <QHash>

namespace Schedule {

QList<FinalAccounts::TBRow> ScheduleRows(AppState& st, long long grpId, const QDate& asOn)
{
    const QList<ByDownDefs::Named> accounts = ByDownDefs::AccountsOfGroup(*st.gcnMst, st.gintNewId, grpId);
    if (accounts.isEmpty())
        return {};
    QHash<long long, double> balance;
    for (const ActBal::AccountBalance& b :
         ActBal::Balances(*st.gcnYear, asOn, ActBal::Upto::Through, FinalAccounts::YearBooks(st, 0)))
        balance.insert(b.actId, b.balance);
    QList<FinalAccounts::TBRow> rows;
    for (const ByDownDefs::Named& a : accounts) {
        const double amt = balance.value(a.id);
        if (amt != 0)
            rows.append({rows.size() + 1, a.id, grpId, amt});
    }
    return rows;
}

}  // namespace Schedule
