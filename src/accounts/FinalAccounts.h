// The final accounts of the open company and year: the trial balance run of
// TBStd, the profit and loss and balance sheet runs of PLStd (with their
// section differences in PLStdDiff) and the stock values of StkSet. Every
// figure is a balance of the balance engine (ActBal::Balances, one grouped
// query for all accounts); nothing is summed per account here.
#pragma once

#include "core/ActBal.h"
#include "core/AppState.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace FinalAccounts {

// The live books of the open company year for the cost centre (0 all),
// with the year's days.
ActBal::Books YearBooks(const AppState& st, long long costId);

// --- trial balance (TBStd)

struct TBRow {
    long long srNo = 0;  // place of the account in group, name order
    long long actId = 0;
    long long grpId = 0;  // 0: an account without a group
    double amt = 0;       // closing balance, debit positive
    // The four-column runs only: the balance before the period and its
    // debits and credits (no opening).
    double opBal = 0;
    double drAmt = 0;
    double crAmt = 0;
};
// The accounts with a group (by group, name), then those without one (by
// name), numbered from 0 in that order, each with its closing balance at the
// end of the date for the cost centre (0 all); zero balances get no row but
// use up their number. Throws DbError.
QList<TBRow> TrialBalanceRows(AppState& st, const QDate& asOn, long long costId);

// The receipts and payments account of the period over all cost centres:
// the accounts with a group (by group, name), numbered from 0 in that order,
// each with its balance before the from date, its debits and credits from
// the from date to the to date and its balance through the to date; an
// account whose four figures are all zero gets no row but uses up its
// number. Throws DbError.
QList<TBRow> ReceiptsPaymentsRows(AppState& st, const QDate& from, const QDate& to);

// In one transaction on the work connection: deletes the rows of lastRunId,
// takes the next run id (highest TBStdId plus one) and writes the rows under
// it. Gives the run id. Throws DbError (nothing of the run is kept).
long long WriteTrialBalanceRun(Connection& datWk, long long lastRunId, const QList<TBRow>& rows);
void DeleteTrialBalanceRun(Connection& datWk, long long runId);
// The run's rows in the order given (e.g. "ActGrpId, SrNo").
QList<TBRow> ReadTrialBalanceRun(Connection& datWk, long long runId, const QString& orderBy);

// The names of every group and account, for the lists and prints of a run.
struct Names {
    QHash<long long, QString> groups;
    QHash<long long, QString> accounts;
};
Names AccountNames(AppState& st);

// --- stock values (StkSet of the settings database)

struct StockValues {
    double opening = 0;
    double closing = 0;
};
// OpStkVal and ClStkVal of the company and year; 0 and 0 without a row.
StockValues LoadStockValues(Connection& set, int newId, int oldId);
// Writes both values (and the profit when given), adding the row when the
// company year has none; one transaction. Throws DbError.
void SaveStockValues(Connection& set, int newId, int oldId, const StockValues& values, const double* profit = nullptr);
// The opening balance of account 14 "Closing Stock Value": the stock carried
// in from the year before.
double CarriedOpeningStock(Connection& yr, int newId, int oldId);

// --- profit and loss and balance sheet (PLStd)

// One two-sided row of a run. Side 1 is the debit side of the profit and
// loss account and the liabilities of the balance sheet; side 2 the credit
// side and the assets. A side with group id above 0 and account id 0 is a
// group entry, with an account id an account entry, with neither a stock,
// difference or empty entry (" ", 0).
struct PLRow {
    int srNo = 0;
    int sec = 1;
    QString part1 = QStringLiteral(" ");
    double val1 = 0;
    long long grpId1 = 0;
    long long actId1 = 0;
    QString part2 = QStringLiteral(" ");
    double val2 = 0;
    long long grpId2 = 0;
    long long actId2 = 0;
};

struct ProfitLossAsk {
    QDate from;
    QDate to;
    long long costId = 0;
    bool detail = false;  // account entries under their groups
    StockValues stock;
    // Told each step's text as the step starts ("Step 1 of 5" ...).
    std::function<void(const QString&)> step;
};
// The rows of the profit and loss account of the period: opening stock,
// purchase groups and group 8 on side 1 and the sales groups and closing
// stock on side 2 of section 1; the other expense groups on side 1 and the
// income groups on side 2 of section 2. Side 2 fills the rows of its
// section from the top, each entry on the next row whose side 2 is free.
// Throws DbError.
QList<PLRow> ProfitLossRows(AppState& st, const ProfitLossAsk& ask);

// The net profit (loss negative) of the period, as the profit and loss rows
// give it: credit less debit of the sales and income accounts, plus the
// closing stock, less the opening stock and the debit less credit of the
// purchase, group 8 and expense accounts. Rounded to two decimals.
double NetProfit(AppState& st, const QDate& from, const QDate& to, long long costId, const StockValues& stock);

struct BalanceSheetAsk {
    QDate asOn;
    long long costId = 0;
    bool detail = false;
    StockValues stock;  // opening stock of the year; closing stock at the date
    // Told each step's text as the step starts ("Step 1 of 2 ...", "Step 2 of 2 ...").
    std::function<void(const QString&)> step;
};
struct BalanceSheet {
    QList<PLRow> rows;
    double profit = 0;        // of the year up to the date, in the capital entry
    bool hasCapital = false;  // group 1 has an account
};
// The balance sheet at the end of the date: the capital group with the
// profit and each partner's share first, then every other group that is not
// a profit and loss group on the side its balance calls for, the accounts
// without a group, the closing stock and the opening balance difference.
// Throws DbError.
BalanceSheet BalanceSheetRows(AppState& st, const BalanceSheetAsk& ask);

// In one transaction on the work connection: deletes the PLStd and PLStdDiff
// rows of lastRunId, takes the next run id, writes the rows and the section
// differences under it. Gives the run id. Throws DbError.
long long WriteStatementRun(Connection& datWk, long long lastRunId, const QList<PLRow>& rows);
void DeleteStatementRun(Connection& datWk, long long runId);
// The run's rows by SrNo, Sec.
QList<PLRow> ReadStatementRun(Connection& datWk, long long runId);

// The sums a statement shows: only group, stock and empty entries count.
struct SectionSums {
    double side1 = 0;
    double side2 = 0;
};
// Callbacks of the row walk the screens and the text prints share.
struct StatementWalk {
    // An entry row of the run.
    std::function<void(const PLRow&)> entry;
    // At the change of section: the difference d (side 2 less side 1) and
    // the section's sums.
    std::function<void(double d, const SectionSums&)> gross;
    // After the last row: the net result of the last section (the carried
    // gross result included) and its sums.
    std::function<void(double n, const SectionSums&)> end;
};
void Walk(const QList<PLRow>& rows, const StatementWalk& walk);

}  // namespace FinalAccounts
