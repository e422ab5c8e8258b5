// The 80-column text prints of the final accounts for the dot-matrix
// printer: the trial balance ("TotBal.txt"), the schedules ("Schedule.txt"), the profit and loss account
// ("PNL.txt") and the balance sheet ("BS.txt"). Lines end in CR LF; the
// printer's control characters 14, 15 and 18 stand inside the lines.
#pragma once

#include "accounts/FinalAccounts.h"

namespace FinalAccountsText {

struct Pages {
    int length = 65;    // 65 "A4 Size", 69 "12 inch"
    int firstPage = 1;  // "Selected Pages": pages before it are counted, not written
};

// The trial balance of a run's rows in group, account-id order; empty
// without rows. Throws DbError (names).
QString TrialBalance(AppState& st, const QList<FinalAccounts::TBRow>& rows, const QDate& asOn, const Pages& pages);
// A schedule ("Schedule.txt") of a run's rows in group, account-id order,
// headed "Schedule of " and the group's text; empty without rows. Throws
// DbError (names).
QString Schedule(AppState& st, const QList<FinalAccounts::TBRow>& rows, const QString& groupText, const QDate& asOn,
                 const Pages& pages);
// The profit and loss account of a run's rows in SrNo, Sec order; empty
// without rows.
QString ProfitLoss(const AppState& st, const QList<FinalAccounts::PLRow>& rows, const QDate& from, const QDate& to,
                   const Pages& pages);
// The balance sheet of a run's rows in SrNo order; empty without rows.
QString BalanceSheet(const AppState& st, const QList<FinalAccounts::PLRow>& rows, const QDate& asOn,
                     const Pages& pages);

// The amount texts of an entry: side 1 or 2 of the profit and loss account
// (balanceSheet false) or of the balance sheet.
QString EntryAmount(bool balanceSheet, int side, double amount);

}  // namespace FinalAccountsText
