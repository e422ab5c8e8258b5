/*
 * Gathers rows with equal columns in one flat value list and sends them as multi-row inserts; the
 * last partial batch goes out only when the caller calls flush.
 */
#include "trade/RowBatch.h"

#include "core/BulkInsert.h"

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
    const qsizetype width = m_cols.size();
    // Row i starts at i * width: with 3 columns, row 2 takes values 6 to 8.
    BulkInsert::InsertValues(
        m_cn, m_table, m_cols, m_rows,
        [&](qsizetype i, QVariantList& params) { params.append(m_vals.mid(i * width, width)); }, m_step);
    m_vals.clear();
    m_rows = 0;
}
