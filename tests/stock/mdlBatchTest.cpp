/*
 * Tests the search for batches whose stock ends below zero, against both back ends. Of three
 * batches, one is oversold, one sells out exactly and one has no movements; only the first may be
 * reported, and the check must leave the movements as they were.
 */
#include "stock/mdlBatch.h"

#include "support/StockFixture.h"

namespace {

class mdlBatchTest : public StockTest {};

TEST_P(mdlBatchTest, FindsBatchesBelowZeroAtTheYearEnd)
{
    const long long prd = product();
    const long long shortBatch = batch(prd, "S1", "31/Dec/2027");
    const long long fine = batch(prd, "F1", "31/Dec/2027");
    batch(prd, "UNUSED", "");
    move(shortBatch, 99, d(2026, 4, 1), 5);
    move(shortBatch, 93, d(2026, 6, 1), 8);
    move(shortBatch, 93, d(2026, 6, 2), 50, Move(), -1, "2");  // not moving stock
    move(fine, 92, d(2026, 4, 5), 10);
    move(fine, 93, d(2026, 6, 1), 10);

    std::vector<std::pair<int, int>> steps;
    const auto found = mdlBatch::ChkBatchStk(st(), [&](int v, int m) { steps.emplace_back(v, m); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].prdEntId, shortBatch);
    EXPECT_EQ(found[0].prdId, prd);
    EXPECT_EQ(found[0].batchNo, "S1");
    EXPECT_EQ(found[0].expiry, "31/Dec/2027");
    // The opening 5 less the sale of 8; counting the 50 as well would give -53.
    EXPECT_DOUBLE_EQ(found[0].balance, -3);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    // The check changes nothing.
    EXPECT_EQ(yr().value("SELECT count(*) FROM PrdEntDet").toInt(), 5);
}

INSTANTIATE_BOTH_BACKENDS(mdlBatchTest);

}  // namespace
