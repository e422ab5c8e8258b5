// Account balances, always computed from the opening balances and the
// vouchers (nothing is stored): debits count positive.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QString>

namespace LibActBal02 {

// The account's balance: its opening balance plus its voucher headers and
// lines of effect "1" less those of effect "2". Mode "OP" (any case) counts
// vouchers dated before the date, "CL" up to and including it. Cost centre
// 0 counts every cost centre. The masters connection is not read. Throws
// DbError.
double LXActBal(long long actId, const QDate& date, const QString& mode, Connection& year, Connection& mst, int newId,
                int oldId, const QString& sttsId, long long costId);

}  // namespace LibActBal02
