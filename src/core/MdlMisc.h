// Rounding of a bill's net amount by the company's rule, and the group-type
// test of an account.
#pragma once

#include "core/Connection.h"

#include <QString>
#include <QStringList>

namespace MdlMisc {

// The group types for which no bill-wise settlement is asked.
inline const QString kNoBillWiseGroupTypes = QStringLiteral("'CASH', 'BANK', 'INCO', 'EXPN', 'SALE', 'PURC'");

// The amount with its paise rounded to the company's step. Code -1 takes the
// step (position 4) and style (position 5) of the company's NewRes1 on the
// system connection; another code is used as given with full rounding.
double RoundNetAmt(Connection& sys, int newId, double amount, int code = -1);

// True when the account's group has one of the types, given as a quoted list
// ("'CASH', 'BANK'") or as plain codes. A missing account or a failed read is
// false.
bool IsAccountOfGroupType(Connection& mst, long long actId, const QString& quotedTypes);
bool IsAccountOfGroupType(Connection& mst, long long actId, const QStringList& types);

}  // namespace MdlMisc
