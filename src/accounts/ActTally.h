// The figures of the account drill-down, level by level: the accounts of a
// group over the year, the twelve months of an account, the days of a month
// that moved it and the voucher lines of a day. Each level is one or two
// queries of the balance engine (ActBal::Movements, ActBal::Postings) for all
// its rows, never a computation per account, month or day.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ActTally {

struct AccountRow {
    long long actId = 0;
    QString name;
    double debit = 0;    // the year's debits with the debit openings
    double credit = 0;   // the year's credits with the credit openings
    double balance = 0;  // at the year's last day
};
struct AccountsLevel {
    QString groupName;
    int read = 0;            // accounts of the group
    QList<AccountRow> rows;  // those with a debit, credit or balance, by name
};
// The accounts of the group for the cost centre (0 all). Throws DbError.
AccountsLevel Accounts(AppState& st, long long grpId, long long costId);

struct MonthRow {
    QString monthName;  // "April"
    int month = 0;
    int year = 0;
    double debit = 0;
    double credit = 0;
    double balance = 0;  // at the month's last day
};
// The twelve months of the year from the month of its first day, the first
// with the openings in its debit and credit. Throws DbError.
QList<MonthRow> Months(AppState& st, long long actId, long long costId);

struct DayRow {
    QDate date;
    double debit = 0;
    double credit = 0;
    double balance = 0;  // at the day's end
};
// The days of the month that moved the account (the year's first day with
// its openings). Throws DbError.
QList<DayRow> Days(AppState& st, long long actId, int month, int year, long long costId);

struct VoucherRow {
    QDate date;
    QString docNo;     // prefix and number
    QString type;      // FurModTemp::DocTypeCode of the kind
    QString account;   // the other account of the line
    double debit = 0;  // the line amount when it debits the account
    double credit = 0;
    long long file1Id = 0;
    long long file2Id = 0;
};
// The voucher lines of the day that touch the account, by voucher: a line
// of a voucher whose header is the account names the line's account, a line
// naming the account names the header's. Throws DbError.
QList<VoucherRow> Vouchers(AppState& st, long long actId, const QDate& day, long long costId);

}  // namespace ActTally
