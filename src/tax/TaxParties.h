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

// The number of ids a look-up binds for a slice of n ids (at most 500): one
// of a few sizes, the slice padded with its last id.
qsizetype BoundIds(qsizetype n);

// Calls fill(row) for each row of select with idColumn among the ids: on the
// server in one statement with the ids as one array, on the embedded file in
// slices so that no statement binds too many values. Throws DbError.
template <class Fill>
void EachById(Connection& cn, const QString& select, const QString& idColumn, const QSet<long long>& ids,
              const QString& step, Fill&& fill)
{
    const bool server = cn.isServer();
    SqlText::inSlices(QList<long long>(ids.begin(), ids.end()), server, [&](QList<long long> slice) {
        // A repeated id matches no more rows; the few statement texts stay
        // prepared on the connection.
        const qsizetype bound = server ? slice.size() : BoundIds(slice.size());
        while (slice.size() < bound)
            slice.append(slice.back());
        SqlText::Where in;
        in.addIds(idColumn, slice, server);
        QSqlQuery& r = cn.execKept(select + in.sql(), in.params, step);
        while (r.next())
            fill(std::as_const(r));
        r.finish();
    });
}

// ActName with the account's BSTNo ("LST No") and CSTNo ("CST No").
QHash<long long, Text> Accounts(Connection& mst, const QSet<long long>& ids, const QString& step);
// The counter customers' names (CntMst.FName); no tax numbers.
QHash<long long, Text> Counters(Connection& cnt, const QSet<long long>& ids, const QString& step);

}  // namespace TaxParties
