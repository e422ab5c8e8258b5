// Accounts-posting hook that bill, voucher and opening-balance saves and
// deletes call. Balances are always computed from OpBal, File1 and File2, so
// nothing is stored here; callers rely on no effect.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QString>

namespace LibFin01 {

// op "1" add, "2" edit, "3" delete; side "1" Dr, "2" Cr. A godown above 0
// (which no caller passes) is shown in a box, as it always was.
void UpdateAccount(long long actId, long long docId, long long vchId, const QDate& date, int newId, int oldId,
                   long long costId, long long gdnId, int locId, const QString& op, Connection& cn, double amount,
                   const QString& side);

}  // namespace LibFin01
