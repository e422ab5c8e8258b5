// The names and tax numbers of the parties of a register run, read in a few
// grouped look-ups once the walk knows which accounts it needs.
#pragma once

#include "core/Connection.h"
#include "core/SqlText.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>

namespace TaxParties {

struct Text {
    QString name, lst, cst;
};

// Calls fill(row) for each row of select with idColumn among the ids, the ids
// in slices so that no statement binds too many values. Throws DbError.
template <class Fill>
void EachById(Connection& cn, const QString& select, const QString& idColumn, const QSet<long long>& ids,
              const QString& step, Fill&& fill)
{
    const QList<long long> all(ids.begin(), ids.end());
    for (qsizetype i = 0; i < all.size(); i += 500) {
        SqlText::Where in;
        in.addIn(idColumn, all.mid(i, 500));
        QSqlQuery r = cn.exec(select + in.sql(), in.params, step);
        while (r.next())
            fill(std::as_const(r));
    }
}

// ActName with the account's BSTNo ("LST No") and CSTNo ("CST No").
QHash<long long, Text> Accounts(Connection& mst, const QSet<long long>& ids, const QString& step);
// The counter customers' names (CntMst.FName); no tax numbers.
QHash<long long, Text> Counters(Connection& cnt, const QSet<long long>& ids, const QString& step);

}  // namespace TaxParties
