#include "core/ReportRun.h"

#include "core/BulkInsert.h"

#include <QSqlQuery>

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

struct Ids {
    long long runId = 0;
    long long rowId = 0;  // the highest row id left
};

// On the server the last run's deletes and the ids in one statement, each
// part as the embedded file takes it in turn: every part of the statement
// sees the table as it was before the deletes, so what is left after them
// is the rows of another run (or of none).
Ids deleteLastRun(Connection& datWk, const Table& table, long long lastRunId, const QString& step)
{
    QStringList deletes;
    QVariantList params;
    for (const QString& name : QStringList{table.name} + table.companions) {
        deletes
            << QStringLiteral("d%1 AS (DELETE FROM %2 WHERE %3 = ?)").arg(deletes.size()).arg(name, table.runColumn);
        params << lastRunId;
    }
    const QString left = QStringLiteral(" WHERE %1 IS DISTINCT FROM ?").arg(table.runColumn);
    QString sql = QStringLiteral("WITH ") + deletes.join(QStringLiteral(", ")) +
                  QStringLiteral(" SELECT (SELECT max(%1) FROM %2%3)")
                      .arg(table.runColumn, table.name, table.idAfterDelete ? left : QString());
    if (table.idAfterDelete)
        params << lastRunId;
    if (!table.rowColumn.isEmpty()) {
        sql += QStringLiteral(", (SELECT max(%1) FROM %2%3)").arg(table.rowColumn, table.name, left);
        params << lastRunId;
    }
    QSqlQuery& q = datWk.execKept(sql, params, step);
    const auto number = [&](int c) {
        const QVariant v = q.value(c);
        return v.isValid() && !v.isNull() ? qRound64(v.toDouble()) : 0;
    };
    Ids ids{1, 0};
    if (q.next()) {
        ids.runId = number(0) + 1;
        ids.rowId = table.rowColumn.isEmpty() ? 0 : number(1);
    }
    q.finish();
    return ids;
}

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
    WriteTransaction t(datWk, step, Connection::Durability::Lazy);
    // The id is taken before the last run goes, so a new run never takes it
    // again, unless the table reuses it.
    long long runId = 0;
    long long rowId = 0;
    if (datWk.isServer()) {
        const Ids ids = deleteLastRun(datWk, table, lastRunId, step);
        runId = ids.runId;
        rowId = ids.rowId;
    } else {
        runId = table.idAfterDelete ? 0 : highest(datWk, table.name, table.runColumn, step) + 1;
        for (const QString& name : QStringList{table.name} + table.companions)
            datWk.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name, table.runColumn), {lastRunId}, step);
        if (table.idAfterDelete)
            runId = highest(datWk, table.name, table.runColumn, step) + 1;
        rowId = table.rowColumn.isEmpty() ? 0 : highest(datWk, table.name, table.rowColumn, step);
    }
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
