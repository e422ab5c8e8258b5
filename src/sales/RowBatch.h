// Rows of one table added together inside a save: one insert statement for
// many rows, sent when enough have gathered and when flushed.
#pragma once

#include "core/Connection.h"
#include "sales/SalesSave.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class RowBatch {
public:
    RowBatch(Connection& cn, QString table, QString step);
    // Every row of a batch carries the same columns in the same order.
    void add(const SalesSave::Row& r);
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
