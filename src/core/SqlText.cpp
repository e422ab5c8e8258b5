#include "core/SqlText.h"

namespace SqlText {

QString placeholders(qsizetype n)
{
    QString s;
    s.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

QString insert(const QString& table, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), placeholders(columns.size()));
}

QString update(const QString& table, const QStringList& columns, const QString& keyColumn)
{
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
        .arg(table, columns.join(QStringLiteral(" = ?, ")), keyColumn);
}

namespace {
template <class Id>
void addInList(Where& w, const QString& column, const QList<Id>& ids)
{
    if (ids.isEmpty()) {
        w.add(QStringLiteral("1 = 0"));
        return;
    }
    w.add(column + QStringLiteral(" IN (") + placeholders(ids.size()) + QLatin1Char(')'));
    for (Id id : ids)
        w.params << QVariant::fromValue(id);
}
}  // namespace

Where& Where::addIn(const QString& column, const QList<int>& ids)
{
    addInList(*this, column, ids);
    return *this;
}

Where& Where::addIn(const QString& column, const QList<long long>& ids)
{
    addInList(*this, column, ids);
    return *this;
}

QString idArray(const QList<long long>& ids)
{
    QString list;
    list.reserve(ids.size() * 6 + 2);
    list += QLatin1Char('{');
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i)
            list += QLatin1Char(',');
        list += QString::number(ids[i]);
    }
    list += QLatin1Char('}');
    return list;
}

Where& Where::addIds(const QString& column, const QList<long long>& ids, bool asArray)
{
    if (!asArray || ids.isEmpty())
        return addIn(column, ids);
    return add(column + QStringLiteral(" = ANY(CAST(? AS bigint[]))"), idArray(ids));
}

}  // namespace SqlText
