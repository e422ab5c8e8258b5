#include "core/LibSMS.h"

#include "core/Msg.h"

namespace LibSMS {

namespace {

void showFailure(const DbError& e) { Msg::error(e.userText(QStringLiteral("SaveSMS"))); }

}  // namespace

bool SaveSMS(AppState& st, int hours, int minutes, const QString& mobile, const QString& partyName, long long contactId,
             long long smsId, QString* label, const QString& text, const QDateTime& now)
{
    if (mobile.size() != 10) {
        if (label)
            *label = QStringLiteral("Mobile number '") + mobile + QStringLiteral("' of ") + partyName +
                     QStringLiteral(" is not correct therefore SMS can not be sent.");
        return false;
    }
    if (!st.gcnCnt || !st.gcnCnt->isOpen()) {
        showFailure(DbError(DbError::Kind::NotOpen, QStringLiteral("SaveSMS"), QString(),
                            QStringLiteral("The contacts database is not open.")));
        return false;
    }
    Connection& cn = *st.gcnCnt;
    const QDateTime stamp = now.isValid() ? now : QDateTime::currentDateTime();
    const QDateTime due = stamp.addSecs(qint64(hours) * 3600 + qint64(minutes) * 60);
    try {
        Transaction tx(cn);
        const QVariant top = cn.value(QStringLiteral("Select max(SMSTOId) from SMSTo"), {}, QStringLiteral("SaveSMS"));
        const long long id = (top.isNull() || !top.isValid()) ? 1 : top.toLongLong() + 1;
        cn.exec(QStringLiteral("Insert into SMSTo (SMSTOId, SMSId, SentDate, CNTId, CNTName, CNTMobNo, Status, "
                               "SchDate, SchTime, SMSText) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, smsId, stamp.date(), contactId, partyName.left(150), mobile.left(10), 1,
                 due.date().toString(QStringLiteral("yyyy-MM-dd")), due.time().toString(QStringLiteral("HH:mm")),
                 text.left(160)},
                QStringLiteral("SaveSMS"));
        tx.commit();
        return true;
    } catch (const DbError& e) {
        showFailure(e);
        return false;
    }
}

}  // namespace LibSMS
