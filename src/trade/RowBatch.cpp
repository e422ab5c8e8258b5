#include "trade/RowBatch.h"

#include "core/SqlText.h"

#include <utility>

RowBatch::RowBatch(Connection& cn, QString table, QString step)
    : m_cn(cn), m_table(std::move(table)), m_step(std::move(step))
{
}

void RowBatch::add(const DocRows::Row& r)
{
    if (m_rows > 0 && r.cols != m_cols)
        flush();
    if (m_rows == 0)
        m_cols = r.cols;
    m_vals += r.vals;
    if (++m_rows == kRowsPerStatement)
        flush();
}

void RowBatch::flush()
{
    if (m_rows == 0)
        return;
    const QString one = QLatin1Char('(') + SqlText::placeholders(m_cols.size()) + QLatin1Char(')');
    m_cn.execute(
        QStringLiteral("Insert into %1 (%2) values %3")
            .arg(m_table, m_cols.join(QStringLiteral(", ")), QStringList(m_rows, one).join(QStringLiteral(", "))),
        m_vals, m_step);
    m_vals.clear();
    m_rows = 0;
}
