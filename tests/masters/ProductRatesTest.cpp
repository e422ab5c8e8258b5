// A product's dated rates as the product-rate window keeps them.
#include "MastersFixture.h"
#include "masters/ProductRates.h"
#include "MastersTexts.h"

// Each test gets a fresh product and party from SetUp, builds rows with rate(), changes what it
// needs and passes them to ProductRates::Save. Save answers with a message, empty when the row was
// accepted, and fills in the row's id, which the tests use to read or delete it again.
class ProductRatesTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        prd = MastersData::addProduct(env->st, QStringLiteral("Dolo 650"));
        party = MastersData::addParty(env->st, QStringLiteral("City Hospital"));
    }
    // Gives a row that Save accepts as it stands: a general rate with no party and SalRate as its
    // one rate.
    PrdRateRow rate(const QDate& d, double sal)
    {
        PrdRateRow r;
        r.PrdId = prd;
        r.UnitId = 1;
        r.RateDate = d;
        r.SalRate = sal;
        return r;
    }
    long long prd = 0;
    long long party = 0;
};

TEST_P(ProductRatesTest, RefusesIncompleteRates)
{
    struct Case {
        const char* name;
        // Breaks one thing in an otherwise good row. Zeroing SalRate is enough for "no rate at
        // all", since rate() sets no other rate.
        std::function<void(PrdRateRow&)> change;
        QString message;
    } cases[] = {
        {"no product", [](PrdRateRow& r) { r.PrdId = 0; }, Shown::ProductRates::MsgNoProduct},
        {"no unit", [](PrdRateRow& r) { r.UnitId = 0; }, Shown::ProductRates::MsgNoUnit},
        {"party rate without party", [](PrdRateRow& r) { r.RateType = QStringLiteral("2"); },
         Shown::ProductRates::MsgNoParty},
        {"no rate at all", [](PrdRateRow& r) { r.SalRate = 0; }, Shown::ProductRates::MsgNoRate},
        {"negative tax", [](PrdRateRow& r) { r.TaxRate = -5; }, Shown::ProductRates::MsgNegative},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the change made by one case does not carry over to the
        // next.
        PrdRateRow r = rate(QDate(2026, 4, 1), 10);
        c.change(r);
        EXPECT_EQ(ProductRates::Save(st(), r), c.message) << c.name;
    }
    // A message alone would not show whether a row had been written before the refusal.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM PrtyWRate")).toInt(), 0);
}

TEST_P(ProductRatesTest, OneRowPerDayKindAndParty)
{
    PrdRateRow a = rate(QDate(2026, 4, 1), 10);
    ASSERT_EQ(ProductRates::Save(st(), a), QString());
    PrdRateRow sameDay = rate(QDate(2026, 4, 1), 12);
    ASSERT_EQ(ProductRates::Save(st(), sameDay), QString());
    // sameDay went in without an id and comes back with the id of the first row, so Save updated
    // that row.
    EXPECT_EQ(sameDay.PrtyWRateId, a.PrtyWRateId);  // the day's later entry replaces it
    PrdRateRow later = rate(QDate(2026, 5, 1), 13);
    ASSERT_EQ(ProductRates::Save(st(), later), QString());
    // Same product and day as the first rate, but of kind 2 and with a party, so it gets its own
    // row.
    PrdRateRow partyRate = rate(QDate(2026, 4, 1), 9);
    partyRate.RateType = QStringLiteral("2");
    partyRate.ActId = party;
    ASSERT_EQ(ProductRates::Save(st(), partyRate), QString());
    PrdRateRow generalWithParty = rate(QDate(2026, 6, 1), 14);
    generalWithParty.ActId = party;  // a general rate names no party
    ASSERT_EQ(ProductRates::Save(st(), generalWithParty), QString());

    const QList<PrdRateRow> rows = ProductRates::Rates(*st().gcnMst, st().gintNewId, prd);
    // Five saves leave four rows: 12 and the party's 9 for 1 April, 13 for 1 May and 14 for 1
    // June.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].RateDate, QDate(2026, 6, 1));  // newest first
    // The party set on the general rate was dropped when it was saved.
    EXPECT_EQ(rows[0].ActId, 0);
    EXPECT_EQ(rows.last().RateDate, QDate(2026, 4, 1));
    const auto stored = ProductRates::Rate(*st().gcnMst, a.PrtyWRateId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->SalRate, 12);
    // rate() left RateType alone, and the row is stored as kind 1. The trim lets a value padded
    // with blanks compare equal.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT DefType FROM PrtyWRate WHERE PrtyWRateId = ?"), {a.PrtyWRateId})
                  .toString()
                  .trimmed(),
              QStringLiteral("1"));
    ProductRates::Delete(st(), a.PrtyWRateId);
    EXPECT_FALSE(ProductRates::Rate(*st().gcnMst, a.PrtyWRateId));
}

TEST_P(ProductRatesTest, PartiesAreTheCompanysPartyAccountsByName)
{
    MastersData::addParty(st(), QStringLiteral("  apollo clinic "));
    const long long other = MastersData::addParty(st(), QStringLiteral("Other Company Party"));
    // Moves the account to another company number, which must take it off the list.
    st().gcnMst->execute(QStringLiteral("UPDATE ActMst SET NewId = ? WHERE ActId = ?"), {st().gintNewId + 1, other});
    QStringList names;
    for (const NamedRow& p : ProductRates::Parties(*st().gcnMst, st().gintNewId))
        names << p.name;
    // Trimmed, case ignored in the order, and no cash or bank account of the
    // installed company.
    EXPECT_EQ(names, (QStringList{QStringLiteral("apollo clinic"), QStringLiteral("City Hospital")}));
}

INSTANTIATE_BOTH_BACKENDS(ProductRatesTest);
