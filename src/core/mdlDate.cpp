/*
 * Compares dates with the year bounds held in AppState; the report helpers replace an unsuitable
 * date silently, while ValidFinDate reports it in a message box.
 */
#include "core/mdlDate.h"

#include "core/LibFun01.h"
#include "core/Msg.h"

namespace mdlDate {

bool IsInFinYear(const AppState& st, const QDate& date)
{
    // Null dates compare equal, so without isValid a null date would pass while both year ends are
    // unset.
    return date.isValid() && date >= st.gdtFrDate && date <= st.gdtToDate;
}

QDate GetRptToDate(const AppState& st, const QDate& date) { return IsInFinYear(st, date) ? date : st.gdtToDate; }

QDate GoToDate(const AppState& st, const QDate& date) { return GetRptToDate(st, date); }

QDate TodayInYear(const AppState& st)
{
    return LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, QDate::currentDate());
}

bool ValidFinDate(const AppState& st, const QDate& date)
{
    if (IsInFinYear(st, date))
        return true;
    Msg::show({QStringLiteral("Validation Message"), QStringLiteral("Date is out of financial year"),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return false;
}

bool IsValidDate(const AppState& st, const QDate& date) { return ValidFinDate(st, date); }

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    // A year 0 gives 0 as well, since QDate has no such year and the date is invalid.
    return QDate(year, month, 1).daysInMonth();
}

}  // namespace mdlDate
