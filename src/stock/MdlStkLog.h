// The stock log: a row for every issue the user accepted beyond the batch
// balance, written at once on the stock-log database.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>

namespace MdlStkLog {

// Appends one StkLog row (the open company, the document, the party, the
// product, the balance and the issued quantity, today's date and time, the
// user) outside the caller's transaction. A failure shows "(SaveStkLog) ",
// the number, "-" and the description.
void SaveStkLog(const AppState& st, const QString& docType, const QString& docPref, long long docNo,
                const QDate& docDate, const QString& partyName, const QString& prdName, double qty1, double qty2);

}  // namespace MdlStkLog
