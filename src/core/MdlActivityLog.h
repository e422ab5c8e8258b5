// The activity log: one ActivityLog row in Changes.mdb per logged action.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace MdlActivityLog {

// Appends a row for the open company and user; now stamps the row (default:
// the clock). A failure is shown and the caller goes on; returns whether the
// row was written.
bool SaveActivityLog(AppState& st, const QString& text1, const QString& action, const QString& text3, long long number,
                     const QString& text4, const QDate& date, double oldAmount, double newAmount,
                     const QDateTime& now = QDateTime());

}  // namespace MdlActivityLog
