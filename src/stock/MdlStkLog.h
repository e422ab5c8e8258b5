// The stock log: a row for every issue the user accepted beyond the batch
// balance, written at once on the stock-log database.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace MdlStkLog {

// Appends one StkLog row (the open company, the document, the party, the
// product, the balance and the issued quantity, today's date and time, the
// user) outside the caller's transaction. A failure shows "(SaveStkLog) ",
// the number, "-" and the description.
void SaveStkLog(const AppState& st, const QString& docType, const QString& docPref, long long docNo,
                const QDate& docDate, const QString& partyName, const QString& prdName, double qty1, double qty2);

// One issue beyond the balance, as a StkLog row keeps it.
struct Row {
    QString docType, docPref;
    long long docNo = 0;
    QDate docDate;
    QString partyName, prdName;
    double qty1 = 0, qty2 = 0;
};
// Appends the rows in one transaction of their own and gives their ids; a
// document's save calls it just before its own commit and drops the rows
// again when that commit fails, so the log never misses a saved document's
// rows. Throws DbError.
QList<long long> WriteRows(const AppState& st, const QList<Row>& rows);
// Removes rows WriteRows wrote; a failure here is not reported (the save's
// own failure is).
void DropRows(const AppState& st, const QList<long long>& ids) noexcept;

}  // namespace MdlStkLog
