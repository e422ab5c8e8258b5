// Whether an account is used anywhere in its company: documents, vouchers,
// stock headers, book rows, opening balances and bill-wise items of every year
// database of the company, the by-down definitions, product sources and party
// rates of the masters, and the accounts posting definitions.
// Only an unused account may be removed.
#pragma once

#include "core/AppState.h"

#include <QString>

namespace AccountInUse {

inline const QString MsgUsed = QStringLiteral(" There are some transactions posted to this account, "
                                              "therefore it can't be delete");
inline const QString MsgUsedTitle = QStringLiteral("Deletion Message");
inline const QString MsgMissingTitle = QStringLiteral("validation Message");
// "File " + the year's database name + " not found"
QString MsgMissing(const QString& dbName);

enum class Result {
    Free,         // no use found: the account may go
    Used,         // a row uses it
    YearMissing,  // a year's database could not be opened (dbName says which)
    Failed,       // a query failed; nothing is known
};

struct Scan {
    Result result = Result::Free;
    QString dbName;
    QString error;
};

// Scans every year of the company (OldMst) in turn; the masters tables are
// examined with each year. A company without years is not scanned at all.
// A table missing from an older database is passed over.
Scan Check(AppState& st, long long actId);

}  // namespace AccountInUse
