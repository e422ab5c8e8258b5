/*
 * Checks SalesStockCheck on plain rows, without a database. One function weighs the quantities
 * issued per product and batch against the available stock and answers with a refusal text, empty
 * when the issue fits. The other adds a loaded bill's own quantities back to that stock.
 */
#include "sales/SalesStockCheck.h"

#include <gtest/gtest.h>

namespace {

using Row = SalesStockCheck::Row;

TEST(SalesStockCheck, IssuesBeyondTheBatchStockAreRefused)
{
    struct Case {
        const char* name;
        QList<Row> rows;
        bool editing;
        const char* want;
    };
    // Batch texts match without regard to case or outer blanks, so 6 + 5 = 11 exceeds 10. Free
    // goods weigh in the check but not in the message: 8 + 3 = 11 is refused, yet the text says 8.
    const Case cases[] = {
        {"two rows of one batch over the stock",
         {{1, "B1", 6, 0, 10, 1, false}, {1, " b1 ", 5, 0, 10, 1, false}},
         false,
         "Available stock for Batch B1 in 10 and you are issue 11"},
        {"free quantity counts, the message shows the quantity",
         {{1, "B1", 8, 3, 10, 1, false}},
         false,
         "Available stock for Batch B1 in 10 and you are issue 8"},
        {"within the stock", {{1, "B1", 6, 0, 10, 1, false}, {1, "B1", 4, 0, 10, 1, false}}, false, ""},
        {"another product's batch of the same number",
         {{1, "B1", 6, 0, 10, 1, false}, {2, "B1", 6, 0, 10, 1, false}},
         false,
         ""},
        {"rows without the marker do not count",
         {{1, "B1", 6, 0, 10, 1, false}, {1, "B1", 6, 0, 10, 0, false}},
         false,
         ""},
        {"in an edit only changed rows count", {{1, "B1", 6, 0, 10, 1, true}, {1, "B1", 6, 0, 10, 1, false}}, true, ""},
        {"in an edit changed rows over the stock",
         {{1, "B1", 6, 0, 10, 1, true}, {1, "B1", 6, 0, 10, 1, true}},
         true,
         "Available stock for Batch B1 in 10 and you are issue 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SalesStockCheck::CheckBatchStock(c.rows, c.editing), QString::fromLatin1(c.want)) << c.name;
}

TEST(SalesStockCheck, ALoadedBillGivesItsQuantitiesBackToTheAvailableStock)
{
    // Both spellings of B1 get 20 + 4 + 3 = 27; B2 gets 5 + 2 + 1 = 8, its free quantity included.
    QList<Row> rows{{1, "B1", 4, 0, 20}, {1, "b1", 3, 0, 20}, {1, "B2", 2, 1, 5}};
    SalesStockCheck::PopBalQty(rows);
    EXPECT_EQ(rows[0].available, 27);
    EXPECT_EQ(rows[1].available, 27);
    EXPECT_EQ(rows[2].available, 8);
}

}  // namespace
