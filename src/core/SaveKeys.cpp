/*
 * Hands out row keys from m_next, which holds the next key to give for each table. An entry is
 * filled on the first take, or for several tables at once by readAll, after which takes need no
 * query.
 */
#include "core/SaveKeys.h"

#include "core/DbError.h"

#include <QSqlQuery>
#include <QStringList>

long long SaveKeys::take(const QString& table, const QString& key)
{
    auto it = m_next.find(table);
    if (it == m_next.end())
        it = m_next.insert(table, m_cn.nextKey(table, key, m_step));
    return it.value()++;
}

void SaveKeys::readAll(const TableKeys& tableKeys) { readAll(tableKeys, {}, {}); }

QVariant SaveKeys::readAll(const TableKeys& tableKeys, const QString& along, const QVariantList& params)
{
    TableKeys wanted;
    QStringList reads;
    for (const auto& tk : tableKeys)
        if (!m_next.contains(tk.first)) {
            wanted << tk;
            reads << QStringLiteral("(SELECT max(%1) FROM %2)").arg(tk.second, tk.first);
        }
    if (!along.isEmpty())
        reads << QLatin1Char('(') + along + QLatin1Char(')');
    if (reads.isEmpty())
        return {};
    // Kept: on the server, planning the reads of a dozen indexes cost more
    // than reading them, at every save; without values it is planned once.
    QSqlQuery& q = m_cn.execKept(QStringLiteral("SELECT ") + reads.join(QStringLiteral(", ")), params, m_step);
    if (!q.next()) {
        q.finish();
        throw DbError(DbError::Kind::Other, m_step, QString(), QStringLiteral("No highest keys were read."));
    }
    // Results come in the order of wanted. A highest key of 41 stores 42; an empty table's NULL
    // reads as 0, so its keys start at 1.
    for (int i = 0; i < wanted.size(); ++i)
        m_next.insert(wanted[i].first, q.value(i).toLongLong() + 1);
    // The extra read was appended last, and its value must be taken before finish ends the result.
    const QVariant value = along.isEmpty() ? QVariant() : q.value(int(wanted.size()));
    q.finish();
    return value;
}
