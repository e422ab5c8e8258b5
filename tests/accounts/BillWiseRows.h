// Short texts of a party's stored bill-wise items and adjustments, for the
// bill-wise and account-wise adjustment tests.
#pragma once

#include "core/Connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace BillWiseRows {

// "S1/1:1000.00" per item of the party: prefix and number, side, amount; in
// id order.
inline QStringList items(Connection& yr, long long actId)
{
    QStringList out;
    QSqlQuery q = yr.exec(QStringLiteral("SELECT DocPref, DocNo, ActEffect, DocAmt FROM AgA1 WHERE ActId = ? "
                                         "ORDER BY AgA1Id"),
                          {actId});
    while (q.next())
        out << QStringLiteral("%1%2/%3:%4")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        QString::number(q.value(3).toDouble(), 'f', 2));
    return out;
}

// "R1>S1:600.00" per adjustment of the party: the document that made it, the
// item it settles and the amount ("R1>S1/2:600.00" with the adjustment's
// side); in id order.
inline QStringList adjustments(Connection& yr, long long actId, bool withSide)
{
    QStringList out;
    QSqlQuery q = yr.exec(QStringLiteral("SELECT b.DocPref, b.DocNo, a.DocPref, a.DocNo, b.ActEffect, b.AdjAmt "
                                         "FROM AgA2 b LEFT JOIN AgA1 a ON a.AgA1Id = b.AgA1Id WHERE b.ActId = ? "
                                         "ORDER BY b.AgA2Id"),
                          {actId});
    while (q.next())
        out << QStringLiteral("%1%2>%3%4%5:%6")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        withSide ? QLatin1Char('/') + q.value(4).toString() : QString(),
                        QString::number(q.value(5).toDouble(), 'f', 2));
    return out;
}

}  // namespace BillWiseRows
