// Date checks against the open financial year, for report windows.
#pragma once

#include "core/AppState.h"

#include <QDate>

namespace mdlDate {

// The date when it lies in the open year, else the year's last day (also for
// a date before the year). No message.
QDate GetRptToDate(const AppState& st, const QDate& date);
QDate GoToDate(const AppState& st, const QDate& date);
// Today kept inside the open year, saying so when it is not (as
// LibFun01::CheckFinYearDate does): where a report's period ends at first.
QDate TodayInYear(const AppState& st);

// False after "Date is out of financial year" when the date is outside the
// open year; true otherwise.
bool ValidFinDate(const AppState& st, const QDate& date);
bool IsValidDate(const AppState& st, const QDate& date);

// Inside the open year, both ends included; no message.
bool IsInFinYear(const AppState& st, const QDate& date);

// Days of the month (29 for February of a leap year); 0 for an invalid month.
int DaysInMonth(int month, int year);

}  // namespace mdlDate
