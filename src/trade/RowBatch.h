// Rows of one table added together inside a save, sent through the bulk
// insert when enough have gathered and when flushed.
#pragma once

#include "core/Connection.h"
#include "trade/DocRows.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class RowBatch {
public:
    RowBatch(Connection& cn, QString table, QString step);
    // A row with other columns than the rows gathered sends those first.
    void add(const DocRows::Row& r);
    void flush();

private:
    static constexpr int kRowsPerStatement = 100;
    Connection& m_cn;
    QString m_table;
    QString m_step;
    QStringList m_cols;
    QVariantList m_vals;
    int m_rows = 0;
};
