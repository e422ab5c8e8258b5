#include "core/ReportRun.h"

#include "core/BulkInsert.h"

#include <optional>

namespace ReportRun {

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

namespace {

// The run's transaction around insert(columns, runId, next row id), which
// writes its rows.
long long replace(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                  const std::function<void(const QStringList& columns, long long runId, long long& rowId)>& insert,
                  const Follow& follow)
{
    const QString step = table.name;
    // A long run's pages stay in memory rather than spill to the log and be
    // read back; its last run's delete as well.
    std::optional<LargePageCache> pages;
    if (count >= kLargeRun && datWk.transactionDepth() == 0)
        pages.emplace(datWk, 512);
    // A run is rebuilt from the books at will, so its commit need not wait for the disk.
    Transaction t(datWk, Connection::Durability::Lazy);
    datWk.lockForWrite(step);
    // The id is taken before the last run goes, so a new run never takes it
    // again, unless the table reuses it.
    long long runId = table.idAfterDelete ? 0 : highest(datWk, table.name, table.runColumn, step) + 1;
    for (const QString& name : QStringList{table.name} + table.companions)
        datWk.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name, table.runColumn), {lastRunId}, step);
    if (table.idAfterDelete)
        runId = highest(datWk, table.name, table.runColumn, step) + 1;
    long long rowId = table.rowColumn.isEmpty() ? 0 : highest(datWk, table.name, table.rowColumn, step);
    const long long firstRowId = rowId + 1;

    QStringList columns{table.runColumn};
    if (!table.rowColumn.isEmpty())
        columns << table.rowColumn;
    columns << table.columns;
    insert(columns, runId, rowId);
    if (follow)
        follow(datWk, runId, firstRowId);
    t.commit();
    return runId;
}

bool typed(const Table& table) { return table.types.size() == table.columns.size(); }

// The run's columns with their types: the run and row ids whole numbers, the
// table's own as it gives them.
QList<BulkInsert::Column> typedColumns(const Table& table, const QStringList& columns)
{
    QList<BulkInsert::Column> out;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const qsizetype own = c - (columns.size() - table.columns.size());
        out.append({columns.at(c), own < 0 ? int(QMetaType::LongLong) : table.types.at(own)});
    }
    return out;
}

}  // namespace

long long Replace(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                  const std::function<void(qsizetype i, QVariantList& params)>& row, const Follow& follow)
{
    return replace(
        datWk, table, lastRunId, count,
        [&](const QStringList& columns, long long runId, long long& rowId) {
            const BulkInsert::RowValues values = [&](qsizetype i, QVariantList& params) {
                params << runId;
                if (!table.rowColumn.isEmpty())
                    params << ++rowId;
                row(i, params);
            };
            if (typed(table))
                BulkInsert::Insert(datWk, table.name, typedColumns(table, columns), count, values, table.name);
            else
                BulkInsert::InsertValues(datWk, table.name, columns, count, values, table.name);
        },
        follow);
}

long long ReplaceTyped(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                       const BulkInsert::TypedRowValues& row, const Follow& follow)
{
    return replace(
        datWk, table, lastRunId, count,
        [&](const QStringList& columns, long long runId, long long& rowId) {
            const BulkInsert::TypedRowValues values = [&](qsizetype i, BulkInsert::Values& v) {
                v.integer(runId);
                if (!table.rowColumn.isEmpty())
                    v.integer(++rowId);
                row(i, v);
            };
            if (typed(table))
                BulkInsert::Insert(datWk, table.name, typedColumns(table, columns), count, values, table.name);
            else
                BulkInsert::InsertValues(datWk, table.name, columns, count, values, table.name);
        },
        follow);
}

void Delete(Connection& datWk, const Table& table, long long runId)
{
    Transaction t(datWk);
    for (const QString& name : QStringList{table.name} + table.companions)
        datWk.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name, table.runColumn), {runId}, table.name);
    t.commit();
}

QString Selection(const Table& table, long long runId)
{
    return QStringLiteral("{%1.%2} = %3").arg(table.name, table.runColumn).arg(runId);
}

}  // namespace ReportRun
