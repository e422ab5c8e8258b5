// The H1-schedule register: the purchases (kind 92) or the wholesale and
// retail sales (93, 210) of the drugs whose PrdExt2 begins with "1" in a
// period, line by line, with the doctor and patient of a retail bill or the
// party, and the total quantity. The run's drugs lie in TmpH1 under the run's
// own id, so two workstations never empty each other's list.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace H1Schedule {

enum class Kind { Purchase, Sale };

struct Result {
    long long runId = 0;
    // One row per line: "Sr", "Date", "Doctor Name", "Patient Name/Customer"
    // (or "Party Name"), "Bill No", "Medicine", "Batch No", "Qty".
    QList<QStringList> rows;
    double total = 0;  // billed plus free, as entered
};

// TmpH1 and its column after the run id.
const ReportRun::Table& Table();

// Replaces run lastRunId of TmpH1 by the company's H1 drugs and reads their
// lines of the period in date and document order; without drugs the run is
// 0, which no run takes. Throws DbError.
Result Run(const AppState& st, const QDate& frDate, const QDate& toDate, Kind kind, long long lastRunId);

// The total row under the lines: five blanks, "Total" and the total.
QStringList TotalRow(double total);

// Deletes a run's drugs. Throws DbError.
void DeleteRun(const AppState& st, long long runId);

}  // namespace H1Schedule
