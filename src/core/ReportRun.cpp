#include "core/ReportRun.h"

#include "core/BulkInsert.h"

#include <QSqlQuery>

#include <optional>

namespace ReportRun {

QStringList Names(std::initializer_list<const char*> names)
{
    QStringList out;
    out.reserve(qsizetype(names.size()));
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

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

// On the server the last run's deletes and the ids as the head of one
// statement ("WITH ..., ids AS (...)"), each part as the embedded file takes
// it in turn: every part of the statement sees the table as it was before the
// deletes, so what is left after them is the rows of another run (or of
// none). d0 gives a row for each of the table's rows gone; ids holds kv_run,
// the new run's id, and kv_row, the highest row id left.
QString lastRunGoes(const Table& table, long long lastRunId, QVariantList& params)
{
    QStringList parts;
    for (const QString& name : QStringList{table.name} + table.companions) {
        parts << QStringLiteral("d%1 AS (DELETE FROM %2 WHERE %3 = ?%4)")
                     .arg(parts.size())
                     .arg(name, table.runColumn, parts.isEmpty() ? QStringLiteral(" RETURNING 1") : QString());
        params << lastRunId;
    }
    const QString left = QStringLiteral(" WHERE %1 IS DISTINCT FROM ?").arg(table.runColumn);
    QString ids = QStringLiteral("ids AS (SELECT coalesce((SELECT max(%1) FROM %2%3), 0) + 1 AS kv_run")
                      .arg(table.runColumn, table.name, table.idAfterDelete ? left : QString());
    if (table.idAfterDelete)
        params << lastRunId;
    if (table.rowColumn.isEmpty()) {
        ids += QStringLiteral(", 0 AS kv_row)");
    } else {
        ids += QStringLiteral(", coalesce((SELECT max(%1) FROM %2%3), 0) AS kv_row)")
                   .arg(table.rowColumn, table.name, left);
        params << lastRunId;
    }
    return QStringLiteral("WITH ") + parts.join(QStringLiteral(", ")) + QStringLiteral(", ") + ids;
}

Ids readIds(QSqlQuery& q)
{
    const auto number = [&](int c) {
        const QVariant v = q.value(c);
        return v.isValid() && !v.isNull() ? qRound64(v.toDouble()) : 0;
    };
    Ids ids{1, 0};
    if (q.next())
        ids = {number(0), number(1)};
    q.finish();
    return ids;
}

Ids deleteLastRun(Connection& datWk, const Table& table, long long lastRunId, const QString& step)
{
    QVariantList params;
    const QString sql = lastRunGoes(table, lastRunId, params) + QStringLiteral(" SELECT kv_run, kv_row FROM ids");
    return readIds(datWk.execKept(sql, params, step));
}

// On the server a run of typed columns that one statement holds goes in with
// the last run's deletes and its ids: the rows' ids are made in the insert
// from the ids the statement takes, under the write lock taken before it.
// The insert waits for the last run's delete to end (its rows counted), so
// the row ids the delete frees are free when the new rows take them.
Ids writeRun(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
             const BulkInsert::RowValues& row, const QString& step)
{
    QVariantList params;
    QString sql = lastRunGoes(table, lastRunId, params);
    QList<QVariantList> rows;
    rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        QVariantList r;
        r.reserve(table.columns.size());
        row(i, r);
        rows.append(std::move(r));
    }
    QStringList casts;
    BulkInsert::Arrays(rows, table.types, casts, params);
    QStringList names{table.runColumn};
    QStringList values{QStringLiteral("ids.kv_run")};
    if (!table.rowColumn.isEmpty()) {
        names << table.rowColumn;
        values << QStringLiteral("ids.kv_row + u.kv_n");
    }
    QStringList own;
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        own << QStringLiteral("kv_c%1").arg(c);
        values << QStringLiteral("u.kv_c%1").arg(c);
    }
    names << table.columns;
    sql += QStringLiteral(", ins AS (INSERT INTO %1 (%2) SELECT %3 FROM ids, unnest(%4) WITH ORDINALITY AS u(%5, "
                          "kv_n) WHERE (SELECT count(*) FROM d0) >= 0) SELECT kv_run, kv_row FROM ids")
               .arg(table.name, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                    casts.join(QStringLiteral(", ")), own.join(QStringLiteral(", ")));
    return readIds(datWk.execKept(sql, params, step));
}

bool typed(const Table& table) { return table.types.size() == table.columns.size(); }

// The run's transaction around insert(columns, runId, next row id), which
// writes its rows, or on the server around one statement of the run's rows
// from row (the table's own columns) where writeRun takes them.
long long replace(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                  const std::function<void(const QStringList& columns, long long runId, long long& rowId)>& insert,
                  const BulkInsert::RowValues& row, const Follow& follow)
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
    if (datWk.isServer() && row && typed(table) && count > 0 && count <= BulkInsert::kServerRows) {
        const Ids ids = writeRun(datWk, table, lastRunId, count, row, step);
        if (follow)
            follow(datWk, ids.runId, ids.rowId + 1);
        t.commit();
        return ids.runId;
    }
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
        row, follow);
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
        BulkInsert::Gathered(row), follow);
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
