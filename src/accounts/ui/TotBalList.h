// The list of a TBStd run shared by the trial balance screen and the schedule
// screen: group headings, accounts, net group totals and the grand total of
// the debit and credit balances, each row keyed "G" and the group id or "A"
// and the account id in the hidden fourth column.
#pragma once

#include "accounts/FinalAccounts.h"

class QTreeWidget;

namespace TotBalList {

enum Column { Name = 0, Debit = 1, Credit = 2, Key = 3 };

// Report view, one row selected at a time, nothing editable; the four
// columns with the headings of the two amount columns given.
void SetUp(QTreeWidget* lvw, const QString& debitHeading, const QString& creditHeading);

enum class Layout {
    // Group totals keyed and followed by a blank row; the accounts without a
    // group after the groups, bold and not indented.
    TrialBalance,
    // Group totals without key or blank row; every group like the others.
    Schedule,
};
// Fills the list from the run's rows in group, SrNo order.
void Fill(QTreeWidget* lvw, const QList<FinalAccounts::TBRow>& rows, const FinalAccounts::Names& names, Layout layout);

}  // namespace TotBalList
