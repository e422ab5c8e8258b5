// Account balances, always computed from the opening balances and the
// vouchers (nothing is stored): debits count positive. The routines every
// window, print and report calls; the figures come from the balance engine
// (ActBal), one query per call.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QString>

namespace LibActBal02 {

// The account's balance: its opening balance plus its voucher headers and
// lines of effect "1" less those of effect "2", rounded to two decimals.
// Mode "OP" (any case) counts vouchers dated before the date, "CL" up to and
// including it, any other text every voucher of the year. Cost centre 0
// counts every cost centre. The masters connection is not read. Throws
// DbError.
double LXActBal(long long actId, const QDate& date, const QString& mode, Connection& year, Connection& mst, int newId,
                int oldId, const QString& sttsId, long long costId);

// The debit ("DR") or credit ("CR") total of the account in a period: mode 1
// from the from date to the to date, mode 2 the month of the from date, any
// other mode the whole year; the opening's debit (or credit) part counts when
// the from date is the year's first day (yearStart). Positive, not rounded. A
// failing read shows "LXActOrCr " with the error in a box and gives 0.
double LXActOrCr(long long actId, const QDate& from, const QDate& to, const QString& side, Connection& year,
                 Connection& mst, int newId, int oldId, const QString& sttsId, int mode, long long costId,
                 const QDate& yearStart);

// The period total of a side without the opening, over every cost centre.
// Throws DbError.
double LXActDrCr(long long actId, const QDate& from, const QDate& to, const QString& side, Connection& year,
                 Connection& mst, int newId, int oldId, const QString& sttsId, int mode);

}  // namespace LibActBal02
