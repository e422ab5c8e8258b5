// The dated taxes of a product: a day's entries per tax kind, their
// replacement in one go, the days listed for the search, and a deleted day.
#include "tax/ProductTaxHistory.h"

#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using ProductTaxHistory::TaxLine;

class ProductTaxHistoryTest : public CompanyTest {
protected:
    static constexpr long long kPrd = 501;
    const QDate jul{2026, 7, 1};
    const QDate oct{2026, 10, 1};

    QList<TaxLine> day(const QDate& d) { return ProductTaxHistory::LoadDay(mst(), datSet(), st().gintNewId, kPrd, d); }
    void save(const QDate& d, const QList<TaxLine>& lines)
    {
        ProductTaxHistory::SaveDay(mst(), st().gintNewId, st().gintLocId, kPrd, d, lines);
    }
    // The four tax kinds with a rate or value each.
    static QList<TaxLine> lines(double cgst, double sgst, double igst, double cessValue)
    {
        return {{1, QStringLiteral("CGST"), cgst, 0, false},
                {2, QStringLiteral("SGST"), sgst, 0, false},
                {3, QStringLiteral("IGST"), igst, 0, false},
                {4, QStringLiteral("Cess"), 0, cessValue, false}};
    }
    static QStringList texts(const QList<TaxLine>& ls)
    {
        QStringList out;
        for (const TaxLine& l : ls)
            out << QStringLiteral("%1 %2 %3 %4").arg(l.taxId).arg(l.taxName).arg(l.rate).arg(l.value);
        return out;
    }
    int rows() { return mst().value(QStringLiteral("SELECT count(*) FROM PrdTax")).toInt(); }
};

TEST_P(ProductTaxHistoryTest, ADayWithoutEntriesShowsEveryTaxKindAtZero)
{
    EXPECT_EQ(texts(day(jul)), (QStringList{"1 CGST 0 0", "2 SGST 0 0", "3 IGST 0 0", "4 Cess 0 0"}));
    EXPECT_FALSE(ProductTaxHistory::HasEntries(mst(), st().gintNewId, kPrd, jul));
    save(jul, lines(0, 0, 0, 0));
    EXPECT_EQ(rows(), 0);
}

TEST_P(ProductTaxHistoryTest, TheRateHistoryOfAProductAcrossChanges)
{
    save(jul, lines(6, 6, 0, 0));
    save(oct, lines(9, 9, 18, 1.5));
    // A change of July's rates replaces that day's rows only.
    save(jul, lines(2.5, 2.5, 0, 0));
    EXPECT_EQ(texts(day(jul)), (QStringList{"1 CGST 2.5 0", "2 SGST 2.5 0", "3 IGST 0 0", "4 Cess 0 0"}));
    EXPECT_EQ(texts(day(oct)), (QStringList{"1 CGST 9 0", "2 SGST 9 0", "3 IGST 18 0", "4 Cess 0 1.5"}));
    EXPECT_EQ(ProductTaxHistory::EntryDays(mst(), st().gintNewId, kPrd), (QList<QDate>{jul, oct}));
    EXPECT_EQ(rows(), 6);
    // Each row carries the company, the location and a key of its own.
    EXPECT_EQ(mst()
                  .value(QStringLiteral("SELECT count(DISTINCT PrdTaxId) FROM PrdTax WHERE NewId = ? AND LocId = ?"),
                         {st().gintNewId, st().gintLocId})
                  .toInt(),
              6);
    // Another product and another company keep their own history.
    EXPECT_TRUE(ProductTaxHistory::EntryDays(mst(), st().gintNewId, kPrd + 1).isEmpty());
    EXPECT_TRUE(ProductTaxHistory::EntryDays(mst(), st().gintNewId + 1, kPrd).isEmpty());

    // All zero: the day goes, and the search no longer lists it.
    save(jul, lines(0, 0, 0, 0));
    EXPECT_EQ(ProductTaxHistory::EntryDays(mst(), st().gintNewId, kPrd), (QList<QDate>{oct}));
    ProductTaxHistory::DeleteDay(mst(), st().gintNewId, kPrd, oct);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(texts(day(oct)), (QStringList{"1 CGST 0 0", "2 SGST 0 0", "3 IGST 0 0", "4 Cess 0 0"}));
}

TEST_P(ProductTaxHistoryTest, TwoEntriesOfOneKindShowTheFirstSaved)
{
    for (auto [id, rate] : {std::pair{7LL, 5.0}, std::pair{8LL, 12.0}})
        insertRow(mst(), QStringLiteral("PrdTax"),
                  {{"PrdTaxId", id},
                   {"NewId", st().gintNewId},
                   {"LocId", 1},
                   {"PrdId", kPrd},
                   {"PrdTaxDate", jul},
                   {"TaxId", 1},
                   {"PrdTaxRate", rate},
                   {"PrdTaxVal", 0}});
    EXPECT_EQ(day(jul).value(0).rate, 5.0);
}

INSTANTIATE_BOTH_BACKENDS(ProductTaxHistoryTest);

}  // namespace
