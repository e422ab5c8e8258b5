// The traditional day book of one date as a run of the work table DayBook:
// the sales and purchase accounts as the day's debit and credit totals, every
// other account posting by posting (voucher headers, then voucher lines),
// each row carrying the cash account's balance before the date and at its
// end from the balance engine.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace TraditionalDayBook {

struct Row {
    long long ActId = 0;
    QString DocNo;
    QString DocType;
    double DbtAmt = 0;
    double CdtAmt = 0;
    double OpBal = 0;
    double ClBal = 0;
};

// The stage being built (1 to 3) and its progress.
using Progress = std::function<void(int stage, int done, int total)>;

// The live postings of the date of the open company and year. Three queries
// (the cash balances apart), whatever the day holds. Throws DbError.
QList<Row> Rows(AppState& st, const QDate& date, const Progress& progress = {});

// Deletes lastRunId's rows and writes the date's run in one transaction;
// gives the new run id (also for a date without postings). Throws DbError.
long long Fill(AppState& st, const QDate& date, long long lastRunId, const Progress& progress = {});
void DeleteRun(Connection& datWk, long long runId);
QList<Row> ReadRun(Connection& datWk, long long runId);

}  // namespace TraditionalDayBook
