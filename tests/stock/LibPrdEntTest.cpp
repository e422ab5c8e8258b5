/*
 * Checks how a batch is found by product, number and expiry, how an unused one is removed, and how
 * expiry texts become dates. The lookups come first, while all the batches still exist; the
 * removals follow. The texts are tested without a database.
 */
#include "stock/LibPrdEnt.h"

#include "support/StockFixture.h"
#include "support/TestRows.h"

namespace {

class LibPrdEntTest : public StockTest {};

TEST_P(LibPrdEntTest, FindAndRemoveBatches)
{
    const long long prd = product();
    const long long other = product("OTHER");
    const long long b = batch(prd, "B-1", "31/Mar/2028");
    const long long noExpiry = batch(prd, "B-2", "");
    const long long later = batch(prd, "B-1", "30/Apr/2028");
    // Same number and expiry under another product, which no lookup below may return.
    batch(other, "B-1", "31/Mar/2028");

    struct Case {
        const char* batchNo;
        const char* expiry;
        long long id;
    };
    // The number is matched without outer spaces or case, the expiry as a date in several
    // spellings. An empty expiry finds only a batch stored without one, and 0 means not found.
    for (const Case& c : std::vector<Case>{{"B-1", "31/Mar/2028", b},
                                           {" b-1 ", "31/03/2028", b},
                                           {"B-1", "2028-03-31", b},
                                           {"B-1", "31-Mar-2028", b},
                                           {"B-1", "30/Apr/2028", later},
                                           {"B-1", "30/Mar/2028", 0},
                                           {"B-1", "", 0},
                                           {"B-2", "", noExpiry},
                                           {"B-3", "31/Mar/2028", 0}}) {
        SCOPED_TRACE(std::string(c.batchNo) + " " + c.expiry);
        EXPECT_EQ(LibPrdEnt::GetPrdEntId(prd, newId, c.batchNo, c.expiry, yr()), c.id);
    }
    EXPECT_EQ(LibPrdEnt::GetPrdEntId(prd, newId + 1, "B-1", "31/Mar/2028", yr()), 0);

    move(b, 92, d(2026, 5, 1), 10);
    // A movement without a batch must not keep unused batches.
    TestBatchMove(yr()).id(999).batchId(QVariant()).newId(newId).oldId(oldId).docId(93).insert();
    // This batch has a movement and must stay. The null batch id above matters because in SQL a
    // NOT IN over a list with a null is never true, so a check written that way would remove
    // nothing.
    LibPrdEnt::DelPrdEntRec(b, yr());
    LibPrdEnt::DelPrdEntRec(noExpiry, yr());
    EXPECT_TRUE(yr().exists("SELECT 1 FROM PrdEnt WHERE PrdEntId = ?", {b}));
    EXPECT_FALSE(yr().exists("SELECT 1 FROM PrdEnt WHERE PrdEntId = ?", {noExpiry}));
}

INSTANTIATE_BOTH_BACKENDS(LibPrdEntTest);

TEST(LibPrdEnt, ExpiryTexts)
{
    EXPECT_EQ(LibPrdEnt::ExpiryDate("31/Mar/2028"), QDate(2028, 3, 31));
    // The day comes first: 5/3/2028 is 5 March.
    EXPECT_EQ(LibPrdEnt::ExpiryDate(" 5/3/2028 "), QDate(2028, 3, 5));
    // A text with month and year only gives the first day of that month.
    EXPECT_EQ(LibPrdEnt::ExpiryDate("03/2028"), QDate(2028, 3, 1));
    EXPECT_EQ(LibPrdEnt::ExpiryDate("2028-03-31T00:00:00"), QDate(2028, 3, 31));
    EXPECT_FALSE(LibPrdEnt::ExpiryDate("").isValid());
    EXPECT_FALSE(LibPrdEnt::ExpiryDate("soon").isValid());
}

}  // namespace
