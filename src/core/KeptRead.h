// A read a save runs again at every save, kept prepared on the connection:
// on the server a fresh statement costs two more round trips (prepare and
// release) than the read itself.
#pragma once

#include "core/Connection.h"
#include "core/SqlText.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace KeptRead {

// Each row of the read, kept when keep (a text that stays the same from save
// to save), else prepared for this run alone. The rows are read to their end
// before anything else runs on the connection.
template <class Row>
void EachRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step, bool keep, Row row)
{
    QSqlQuery once;
    QSqlQuery& q = keep ? cn.execKept(sql, params, step) : (once = cn.exec(sql, params, step));
    while (q.next())
        row(q);
    q.finish();
}

template <class Row>
void EachRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step, Row row)
{
    EachRow(cn, sql, params, step, true, row);
}

// Each row of a read by ids of a column: on the server one statement kept
// whatever their count (the ids one bound array); the file lists them.
template <class Row>
void EachRowByIds(Connection& cn, const QString& select, SqlText::Where w, const QString& column,
                  const QList<long long>& ids, const QString& order, const QString& step, Row row)
{
    w.addIds(column, ids, cn.isServer());
    EachRow(cn, select + w.sql() + order, w.params, step, cn.isServer(), row);
}

template <class Row>
void EachRowByIds(Connection& cn, const QString& select, const SqlText::Where& w, const QString& column,
                  const QVariantList& ids, const QString& order, const QString& step, Row row)
{
    QList<long long> list;
    list.reserve(ids.size());
    for (const QVariant& v : ids)
        list << v.toLongLong();
    EachRowByIds(cn, select, w, column, list, order, step, row);
}

}  // namespace KeptRead
