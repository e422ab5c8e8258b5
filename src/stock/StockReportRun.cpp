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

long long Replace(Connection& datWk, const Table& table, long long lastRunId, const QList<QVariantList>& rows)
{
    const QString step = table.name;
    Transaction t(datWk);
    datWk.lockForWrite(step);
    // The id is taken before the last run goes, so a new run never takes it again.
    const long long runId = highest(datWk, table.name, table.runColumn, step) + 1;
    datWk.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.name, table.runColumn), {lastRunId}, step);
    long long rowId = table.rowColumn.isEmpty() ? 0 : highest(datWk, table.name, table.rowColumn, step);

    QStringList columns{table.runColumn};
    if (!table.rowColumn.isEmpty())
        columns << table.rowColumn;
    columns << table.columns;
    // Rows go many to a statement: a run of thousands of rows costs a few
    // round trips on the server, and stays under every back end's limit of
    // bound values.
    const qsizetype perRow = columns.size();
    const qsizetype batch = std::max<qsizetype>(1, 900 / perRow);
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table.name, columns.join(QStringLiteral(", ")));
    const QString marks = QLatin1Char('(') + SqlText::placeholders(perRow) + QLatin1Char(')');
    for (qsizetype from = 0; from < rows.size(); from += batch) {
        const qsizetype n = std::min(batch, rows.size() - from);
        QStringList values;
        QVariantList params;
        params.reserve(n * perRow);
        for (qsizetype i = from; i < from + n; ++i) {
            values << marks;
            params << runId;
            if (!table.rowColumn.isEmpty())
                params << ++rowId;
            for (const QVariant& v : rows.at(i))
                params << datWk.bindable(v);
        }
        datWk.execute(head + values.join(QStringLiteral(", ")), params, step);
    }
    t.commit();
    return runId;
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
