// The names and tax numbers of the parties of a register run, read in a few
// grouped look-ups once the walk knows which accounts it needs.
#pragma once

#include "core/Connection.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace TaxParties {

struct Text {
    QString name, lst, cst;
};

// ActName with the account's BSTNo ("LST No") and CSTNo ("CST No").
QHash<long long, Text> Accounts(Connection& mst, const QSet<long long>& ids, const QString& step);
// The counter customers' names (CntMst.FName); no tax numbers.
QHash<long long, Text> Counters(Connection& cnt, const QSet<long long>& ids, const QString& step);

}  // namespace TaxParties
