/*
 * Checks the mobile number, works out the due time and hands one SMSTo row to SideLog::Append,
 * whose result is returned.
 */
#include "core/LibSMS.h"

#include "core/SideLog.h"

namespace LibSMS {

bool SaveSMS(AppState& st, int hours, int minutes, const QString& mobile, const QString& partyName, long long contactId,
             long long smsId, QString* label, const QString& text, const QDateTime& now)
{
    if (mobile.size() != 10) {
        if (label)
            *label = QStringLiteral("Mobile number '") + mobile + QStringLiteral("' of ") + partyName +
                     QStringLiteral(" is not correct therefore SMS can not be sent.");
        return false;
    }
    const QDateTime stamp = now.isValid() ? now : QDateTime::currentDateTime();
    // Date and time are both taken from this one sum, so 23:30 plus one hour is stored as 00:30 of
    // the next day.
    const QDateTime due = stamp.addSecs(qint64(hours) * 3600 + qint64(minutes) * 60);
    // Nine values stand for ten placeholders: SMSTOId, the first, is left to Append, so the list
    // must follow the columns from SMSId on.
    return SideLog::Append(
        st.gcnCnt, QStringLiteral("The contacts database is not open."), QStringLiteral("SMSTo"),
        QStringLiteral("SMSTOId"),
        QStringLiteral("Insert into SMSTo (SMSTOId, SMSId, SentDate, CNTId, CNTName, CNTMobNo, Status, SchDate, "
                       "SchTime, SMSText) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {smsId, stamp.date(), contactId, partyName.left(150), mobile.left(10), 1,
         due.date().toString(QStringLiteral("yyyy-MM-dd")), due.time().toString(QStringLiteral("HH:mm")),
         text.left(160)},
        QStringLiteral("SaveSMS"));
}

}  // namespace LibSMS
