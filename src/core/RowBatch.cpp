/*
 * Gathers rows given as column and value pairs and writes them with few statements, RowBatch for
 * inserts and RowUpdates for rewrites by key. Each gathers rows of one column list and sends them
 * when a row with a different list arrives. RowBatch also sends once its row limit is reached,
 * while RowUpdates otherwise waits for flush(). Neither sends on destruction, so the caller must
 * end with flush() or the last rows are never written.
 */
#include "core/RowBatch.h"

#include "core/BulkInsert.h"
#include "core/SqlText.h"

#include <algorithm>

#include <utility>

void ColumnRow::set(const QString& col, const QVariant& v)
{
    // Names and values grow in step and are matched by position. Setting a column twice adds it
    // twice; it does not replace the first value.
    cols << col;
    // An empty text is stored as an empty text, never as a null.
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        vals << QVariant(QStringLiteral(""));
    else
        vals << v;
}

void ColumnRow::insert(Connection& cn, const QString& table, const QString& step) const
{
    cn.executeAhead(SqlText::insert(table, cols), vals, step);
}

int ColumnRow::update(Connection& cn, const QString& table, const QString& key, long long id, const QString& step) const
{
    // The key's value is bound after the column values, on a copy, so the row itself can be used
    // again.
    return cn.execute(SqlText::update(table, cols, key), QVariantList(vals) << id, step);
}

// The limit is at least 1, since add() tests for equality after counting a row and would never
// meet a limit of 0.
RowBatch::RowBatch(Connection& cn, QString table, QString step, qsizetype rows)
    : m_cn(cn), m_table(std::move(table)), m_step(std::move(step)), m_perStatement(std::max<qsizetype>(1, rows))
{
}

void RowBatch::add(const ColumnRow& r)
{
    // The lists must agree in order too: the same columns set in another order start a new batch.
    if (m_rows > 0 && r.cols != m_cols)
        flush();
    if (m_rows == 0)
        m_cols = r.cols;
    m_vals += r.vals;
    if (++m_rows == m_perStatement)
        flush();
}

void RowBatch::flush()
{
    if (m_rows == 0)
        return;
    // A few rows on the server go as one statement of bound values, kept
    // prepared: COPY waits for the server's answer before its rows are sent,
    // a round trip more.
    if (m_cn.isServer() && m_rows <= kFewServerRows) {
        m_cn.executeAhead(SqlText::insert(m_table, m_cols, m_rows), m_vals, m_step);
        m_vals.clear();
        m_rows = 0;
        return;
    }
    // The values lie in one flat list, row after row. With three columns, row 2 takes the values
    // at 6 to 8, so every row must bring exactly one value per column.
    const qsizetype width = m_cols.size();
    BulkInsert::InsertValues(
        m_cn, m_table, m_cols, m_rows,
        [&](qsizetype i, QVariantList& params) { params.append(m_vals.mid(i * width, width)); }, m_step);
    m_vals.clear();
    m_rows = 0;
}

RowUpdates::RowUpdates(Connection& cn, QString table, QString key, QString step, RowUpdateOptions options)
    : m_cn(cn), m_table(std::move(table)), m_key(std::move(key)), m_step(std::move(step)), m_options(options)
{
}

void RowUpdates::add(long long id, const ColumnRow& r)
{
    // Nothing is gathered on this path, so the added rows must be sent here, before each rewrite,
    // and a later flush() finds nothing to do.
    if (m_options.fileRowByRow && !m_cn.isServer()) {
        if (m_options.added)
            m_options.added->flush();
        r.update(m_cn, m_table, m_key, id, m_step);
        return;
    }
    if (!m_rows.isEmpty() && r.cols != m_cols)
        flush();
    if (m_rows.isEmpty())
        m_cols = r.cols;
    QVariantList row = QVariantList{id} + r.vals;
    // An id appears once in a batch, because an UPDATE joined to two rows of the same key would
    // not say which one wins. Replacing the whole row loses nothing, as both have the same
    // columns.
    if (const auto it = m_index.constFind(id); it != m_index.cend()) {
        m_rows[*it] = std::move(row);
        return;
    }
    m_index.insert(id, m_rows.size());
    m_rows.append(std::move(row));
}

void RowUpdates::flush()
{
    if (m_rows.isEmpty())
        return;
    if (m_options.added)
        m_options.added->flush();
    if (m_cn.isServer()) {
        for (qsizetype i = 0; i < m_rows.size(); i += BulkInsert::kServerRows)
            send(i, std::min<qsizetype>(BulkInsert::kServerRows, m_rows.size() - i));
    } else {
        // 250 gathered rows go as 100, 100 and 50, which bounds the values bound to one statement.
        for (qsizetype i = 0; i < m_rows.size(); i += kFileRowsPerStatement)
            send(i, std::min<qsizetype>(kFileRowsPerStatement, m_rows.size() - i));
    }
    m_rows.clear();
    m_index.clear();
}

void RowUpdates::send(qsizetype from, qsizetype count)
{
    // The gathered rows become a joined table v, with the key as k and the columns as c0, c1 and
    // so on. For columns Qty and Rate the SET part reads "Qty = v.c0, Rate = v.c1".
    QStringList names{QStringLiteral("k")}, sets, olds, news;
    for (qsizetype i = 0; i < m_cols.size(); ++i) {
        names << QStringLiteral("c%1").arg(i);
        sets << QStringLiteral("%1 = v.c%2").arg(m_cols[i]).arg(i);
        olds << m_table + QLatin1Char('.') + m_cols[i];
        news << QStringLiteral("v.c%1").arg(i);
    }
    const QString set = sets.join(QStringLiteral(", "));
    QString where = QStringLiteral("%1.%2 = v.k").arg(m_table, m_key);
    QVariantList params;
    if (m_cn.isServer()) {
        // IS DISTINCT FROM counts a change to or from null as a difference; with <> the comparison
        // could yield null and the row would be missed.
        if (m_options.skipUnchanged)
            where += QStringLiteral(" AND (%1) IS DISTINCT FROM (%2)")
                         .arg(olds.join(QStringLiteral(", ")), news.join(QStringLiteral(", ")));
        QStringList casts;
        BulkInsert::Arrays(m_rows.mid(from, count), {}, casts, params);
        m_cn.execute(QStringLiteral("UPDATE %1 SET %2 FROM unnest(%3) AS v(%4) WHERE %5")
                         .arg(m_table, set, casts.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")), where),
                     params, m_step);
        return;
    }
    // One placeholder more than the columns, for the key that stands first in each gathered row.
    const QString one = QLatin1Char('(') + SqlText::placeholders(m_cols.size() + 1) + QLatin1Char(')');
    QStringList values;
    for (qsizetype i = from; i < from + count; ++i) {
        values << one;
        params += m_rows[i];
    }
    m_cn.execute(QStringLiteral("WITH v(%1) AS (VALUES %2) UPDATE %3 SET %4 FROM v WHERE %5")
                     .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), m_table, set, where),
                 params, m_step);
}
