/*
 * Builds one ActivityLog row from the caller's texts and amounts and the open company and user in
 * AppState, then passes it to SideLog::Append. Most texts are cut to a fixed length first.
 */
#include "core/MdlActivityLog.h"

#include "core/SideLog.h"

namespace MdlActivityLog {

// The amount columns OldAmt and NewAmt are part of the table's structure
// (changes.schema), so the row never has to add them before inserting.
bool SaveActivityLog(AppState& st, const QString& text1, const QString& action, const QString& text3, long long number,
                     const QString& text4, const QDate& date, double oldAmount, double newAmount, const QDateTime& now)
{
    // One stamp feeds both EntryDate and EntryTime, so the two cannot fall on either side of
    // midnight.
    const QDateTime stamp = now.isValid() ? now : QDateTime::currentDateTime();
    const QString user = st.gintUserId == -1 ? QStringLiteral("Admin/su") : st.gstrUserName;
    // The values start at NewId, as ActivityId is left to Append. text4 comes after the date here,
    // unlike in the parameters, because LogText4 follows LogDate in the column list.
    return SideLog::Append(
        st.gcnChanges, QStringLiteral("The change log database is not open."), QStringLiteral("ActivityLog"),
        QStringLiteral("ActivityId"),
        QStringLiteral("Insert into ActivityLog (ActivityId, NewId, CompName, LogText1, LogAction, LogText3, LogNo, "
                       "LogDate, LogText4, EntryDate, EntryTime, UserName, OldAmt, NewAmt) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {st.gintNewId, st.gstrCompName.left(100), text1.left(255), action, text3.left(255), number,
         date.toString(QStringLiteral("dd-MM-yyyy")), text4.left(255),
         stamp.date().toString(QStringLiteral("dd-MM-yyyy")), stamp.time().toString(QStringLiteral("HH:mm")),
         user.left(50), oldAmount, newAmount},
        QStringLiteral("SaveActivityLog"));
}

}  // namespace MdlActivityLog
