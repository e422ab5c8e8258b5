// Rows for the tax tests: a table row from column names and values.
#pragma once

#include "core/Connection.h"

#include <QStringList>
#include <QVariantMap>

inline void insertRow(Connection& cn, const QString& table, const QVariantMap& values)
{
    const QStringList cols = values.keys();
    cn.execute(QStringLiteral("Insert into %1 (%2) values (%3)")
                   .arg(table, cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u',')),
               values.values());
}
