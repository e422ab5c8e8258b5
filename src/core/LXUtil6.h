// Whether an account carries any figures in a year.
#pragma once

#include "core/Connection.h"

#include <QDate>

namespace LXUtil6 {

// True when the account has an opening balance (OpBal) of the company and
// year, or is the header (File1) or a line account (File2) of one of its
// vouchers. The dates are not read. A failed read is shown and counts as
// used, so that nothing is removed on a guess.
bool IsActUsed(long long actId, int newId, int oldId, const QDate& frDate, const QDate& toDate, Connection& cnYear);

}  // namespace LXUtil6
