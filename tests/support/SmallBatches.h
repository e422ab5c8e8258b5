// A read in batches on the server comes a few rows a batch while one lives:
// a small fixture's long reads then cross many batches.
#pragma once

#include "core/ServerStatement.h"

class SmallBatches {
public:
    explicit SmallBatches(int rows) : m_before(ServerStatement::firstBatchRows())
    {
        ServerStatement::setFirstBatchRows(rows);
    }
    ~SmallBatches() { ServerStatement::setFirstBatchRows(m_before); }
    SmallBatches(const SmallBatches&) = delete;
    SmallBatches& operator=(const SmallBatches&) = delete;

private:
    int m_before;
};
