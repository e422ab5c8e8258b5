// Finding and removing the products nothing uses.
#include "MastersFixture.h"
#include "masters/ProductCleanup.h"
#include "support/TestRows.h"

// Adds nothing to CompanyTest, but gives these tests a suite name of their own, which the
// instantiation at the end needs.
class ProductCleanupTest : public CompanyTest {};

TEST_P(ProductCleanupTest, OnlyUnusedProductsGo)
{
    // This product and the next two are each kept by a different kind of use: a bill line, a batch
    // and a stock line.
    const long long sold = MastersData::addProduct(st(), QStringLiteral("Sold"));
    const long long batch = MastersData::addProduct(st(), QStringLiteral("Batch Only"));
    const long long stock = MastersData::addProduct(st(), QStringLiteral("Moved"));
    // Zeta is added before Alpha, so the order by name differs from the order by id and the list
    // check can tell them apart.
    const long long unused1 = MastersData::addProduct(st(), QStringLiteral("Zeta Unused"));
    const long long unused2 = MastersData::addProduct(st(), QStringLiteral("Alpha Unused"));
    MastersData::addLine(st(), MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 4, 1), 0), 1, sold, 1);
    TestBatch(st()).id(1).prdId(batch).no(QStringLiteral("B1")).insert();
    TestStockLine(st()).id(1).sf1Id(1).prdId(stock).qty(2).insert();

    EXPECT_EQ(ProductCleanup::UnusedProducts(st()), (QList<long long>{unused2, unused1}));  // name order

    // A bill saved after the list was made keeps its product.
    MastersData::addLine(st(), MastersData::addDoc(st(), 93, QStringLiteral("A"), 2, QDate(2026, 4, 2), 0), 1, unused1,
                         1);
    // The list passed in is out of date on purpose. Remove has to test each product's use again
    // before deleting, and returns how many really went: here 1 of 2.
    EXPECT_EQ(ProductCleanup::Remove(st(), {unused1, unused2}), 1);
    EXPECT_TRUE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdId = ?"), {unused1}));
    EXPECT_FALSE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdId = ?"), {unused2}));
}

INSTANTIATE_BOTH_BACKENDS(ProductCleanupTest);
