// Schedules and the outstanding lists of sundry debtors and creditors: the
// accounts of one group with their closing balances on a date, for the
// schedule window's run of TBStd. The balances are the trial balance's (the
// balance engine's one grouped query), so a schedule agrees with the trial
// balance of the same date to the paisa.
#pragma once

#include "accounts/FinalAccounts.h"

namespace Schedule {

// The accounts of the group by name, each with its balance at the end of the
// date over all cost centres; an account whose balance is 0 gets no row.
// SrNo counts the rows from 1. Throws DbError.
QList<FinalAccounts::TBRow> ScheduleRows(AppState& st, long long grpId, const QDate& asOn);

}  // namespace Schedule
