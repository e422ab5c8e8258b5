#include "stock/StockReportRun.h"

#include "core/SqlText.h"

#include <algorithm>

namespace StockReportRun {

namespace {

long long highest(Connection& cn, const QString& table, const QString& column, const QString& step)
{
    const QVariant v = cn.value(QStringLiteral("SELECT max(%1) FROM %2").arg(column, table), {}, step);
    return v.isValid() && !v.isNull() ? qRound64(v.toDouble()) : 0;
}

}  // namespace

long long Replace(Connection& datWk, const Table& table, long long lastRunId, const QList<QVariantList>& rows,
                  const Follow& follow)
{
    // Bound as they stand: the statement binds each value in its back end's form.
    return Replace(
        datWk, table, lastRunId, rows.size(), [&](qsizetype i, QVariantList& params) { params.append(rows.at(i)); },
        follow);
}

long long Replace(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                  const std::function<void(qsizetype i, QVariantList& params)>& row, const Follow& follow)
{
    const QString step = table.name;
    // A run is rebuilt from the books at will, so its commit need not wait for the disk.
    Transaction t(datWk, Connection::Durability::Lazy);
    datWk.lockForWrite(step);
    // The id is taken before the last run goes, so a new run never takes it again.
    const long long runId = highest(datWk, table.name, table.runColumn, step) + 1;
    datWk.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.name, table.runColumn), {lastRunId}, step);
    long long rowId = table.rowColumn.isEmpty() ? 0 : highest(datWk, table.name, table.rowColumn, step);
    const long long firstRowId = rowId + 1;

    QStringList columns{table.runColumn};
    if (!table.rowColumn.isEmpty())
        columns << table.rowColumn;
    columns << table.columns;
    InsertRows(
        datWk, table.name, columns, count,
        [&](qsizetype i, QVariantList& params) {
            params << runId;
            if (!table.rowColumn.isEmpty())
                params << ++rowId;
            row(i, params);
        },
        step);
    if (follow)
        follow(datWk, runId, firstRowId);
    t.commit();
    return runId;
}

void InsertRows(Connection& cn, const QString& table, const QStringList& columns, qsizetype count,
                const std::function<void(qsizetype i, QVariantList& params)>& row, const QString& step)
{
    // Rows go many to a statement: a run of thousands of rows costs a few
    // round trips on the server, and stays under every back end's limit of
    // bound values.
    const qsizetype perRow = columns.size();
    const qsizetype batch = std::max<qsizetype>(1, 900 / perRow);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    const QString marks = QLatin1Char('(') + SqlText::placeholders(perRow) + QLatin1Char(')');
    auto statement = [&](qsizetype n) { return head + QStringList(n, marks).join(QStringLiteral(", ")); };
    const QString full = statement(std::min(batch, count));
    QVariantList params;
    for (qsizetype from = 0; from < count; from += batch) {
        const qsizetype n = std::min(batch, count - from);
        params.clear();
        params.reserve(n * perRow);
        for (qsizetype i = from; i < from + n; ++i)
            row(i, params);
        cn.execute(n == std::min(batch, count) ? full : statement(n), params, step);
    }
}

void Delete(Connection& datWk, const Table& table, long long runId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.name, table.runColumn), {runId}, table.name);
    t.commit();
}

QString Selection(const Table& table, long long runId)
{
    return QStringLiteral("{%1.%2} = %3").arg(table.name, table.runColumn).arg(runId);
}

}  // namespace StockReportRun
