// The rows of a query with its values bound, as queryRows gives them.
#pragma once

#include "core/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

inline QStringList boundRows(Connection& cn, const QString& sql, const QVariantList& args)
{
    QStringList out;
    QSqlQuery q = cn.exec(sql, args);
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << (q.value(i).typeId() == QMetaType::Double ? QString::number(q.value(i).toDouble(), 'f', 2)
                                                           : q.value(i).toString());
        out << r.join(QLatin1Char('|'));
    }
    return out;
}
