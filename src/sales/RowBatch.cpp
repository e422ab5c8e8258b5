/*
 * Gathers rows and sends them as one insert with many value groups; the caller must call flush
 * after the last add, since a partly filled batch is not sent by itself.
 */
#include "sales/RowBatch.h"

#include <utility>

RowBatch::RowBatch(Connection& cn, QString table, QString step)
    : m_cn(cn), m_table(std::move(table)), m_step(std::move(step))
{
}

void RowBatch::add(const SalesSave::Row& r)
{
    // Taken once and kept across flushes.
    if (m_cols.isEmpty())
        m_cols = r.cols;
    m_vals += r.vals;
    if (++m_rows == kRowsPerStatement)
        flush();
}

void RowBatch::flush()
{
    if (m_rows == 0)
        return;
    // Two columns and three rows give "(?, ?), (?, ?), (?, ?)".
    const QString one = QLatin1Char('(') + QStringList(m_cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QLatin1Char(')');
    m_cn.execute(
        QStringLiteral("Insert into %1 (%2) values %3")
            .arg(m_table, m_cols.join(QStringLiteral(", ")), QStringList(m_rows, one).join(QStringLiteral(", "))),
        m_vals, m_step);
    m_vals.clear();
    m_rows = 0;
}
