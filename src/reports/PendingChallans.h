// The pending-challan report: the delivery challans of a period with the
// sales bill made from each, read in one grouped query (net amounts from the
// stored lines), written under a fresh run id into the work table the report
// file prints.
#pragma once

#include "core/AppState.h"
#include "reports/RegisterReport.h"

#include <QDate>
#include <QList>
#include <QString>

namespace PendingChallans {

enum class Mode { Pending = 1, Billed = 2 };

struct Row {
    long long challanId = 0;
    QString challanNo;  // prefix trimmed, then the number
    QDate challanDate;
    QString party;
    double amount = 0;
    QString remark;  // first 150 characters
    bool billed = false;
    // The bill; a link to no stored document leaves these empty.
    long long billId = 0;
    int billKind = 0;
    QString billNo;
    QDate billDate;
    QString billParty;
    double billAmount = 0;
    QString billRemark;
};

// The document kinds of the opener's comma list ("95"); what is not a
// number is left out.
QList<int> KindsOf(const QString& list);

// The challans of the kinds dated in the period, in date order: the pending
// ones (no bill made from them) or the billed ones. A challan is billed when
// its LinkId names a bill, or a bill of its kind's sales document names it
// in DCGRN. Throws DbError.
QList<Row> Read(AppState& st, const QList<int>& kinds, const QDate& from, const QDate& to, Mode mode);

// The rows under a new run id in one transaction on the work database, the
// previous run's rows deleted first; the new run id. No rows: nothing
// written, the previous run's rows deleted, the run id kept. Throws DbError
// after rolling back.
long long Write(AppState& st, long long previousRun, const QList<Row>& rows);
// The run's rows deleted. Throws DbError.
void Drop(AppState& st, long long run);

// What the report file is handed: the file, the run's selection, the
// company's formulas and the heading.
RegisterReport::Job JobFor(const AppState& st, long long run, Mode mode, const QDate& from, const QDate& to);

inline const QString MsgNoRecords = QStringLiteral("There is no such records");

}  // namespace PendingChallans
