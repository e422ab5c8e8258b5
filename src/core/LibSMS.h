// The SMS queue: rows of SMSTo in CNTDat1.mdb. Nothing here sends them.
#pragma once

#include "core/AppState.h"

#include <QDateTime>
#include <QString>

namespace LibSMS {

// Queues one message to be sent hours and minutes after now (default: the
// clock), in its own transaction. A mobile number that is not exactly 10
// characters long queues nothing and puts the reason into label. Returns
// whether a row was queued.
bool SaveSMS(AppState& st, int hours, int minutes, const QString& mobile, const QString& partyName, long long contactId,
             long long smsId, QString* label, const QString& text, const QDateTime& now = QDateTime());

}  // namespace LibSMS
