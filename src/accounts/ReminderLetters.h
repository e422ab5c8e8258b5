// Reminder letters for payment: the sundry debtors with a debit balance on
// a date, and the run of the work table RemLet that the letter layouts print.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ReminderLetters {

// The reserved group of the sundry debtors.
inline constexpr long long kDebtorsGroup = 4;

struct Debtor {
    long long actId = 0;
    QString name;
    double balance = 0;  // closing debit balance, rounded as the list shows it
};

// Accounts of the sundry-debtors group whose closing balance on the date
// (vouchers up to and including it, every cost centre) is above 0, in
// account order. Throws DbError.
QList<Debtor> Debtors(AppState& st, const QDate& date);

// Replaces run lastRunId of RemLet by a new run (highest RemLetId plus one)
// of the debtors, in their order. Throws DbError.
long long WriteRun(Connection& datWk, long long lastRunId, const QList<Debtor>& debtors);
// Deletes the run's rows in one transaction. Throws DbError.
void DeleteRun(Connection& datWk, long long runId);

// The papers of the letters: the list's text, the report file and its
// server twin.
struct Paper {
    int id = 0;
    QString text;
    QString file;
    QString serverFile;
};
const QList<Paper>& Papers();

}  // namespace ReminderLetters
