/*
 * Checks how a landing rate is worked out from purchase lines and how rate changes are recorded in
 * PrtyWRate. That table holds rows for a party under RateType 2 and general rows under RateType 1,
 * and the tests judge the two writing functions by the rows they leave. The calls within a test
 * build on each other, so the expected counts hold only in the order written. Errors are expected
 * as message boxes collected in rec; two tests provoke one by dropping a table, which therefore
 * comes last.
 */
#include "stock/LXUtil01.h"

#include "support/StockFixture.h"

namespace {

class LXUtil01Test : public StockTest {
protected:
    long long prd = 0;
    static constexpr long long PARTY = 700;

    void SetUp() override
    {
        StockTest::SetUp();
        // After a skip or failure in the base SetUp no product can be created.
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
    }

    // The default condition holds for every row, so rows() counts the whole table.
    int rows(const QString& where = QStringLiteral("1 = 1"), const QVariantList& params = {})
    {
        return mst().value("SELECT count(*) FROM PrtyWRate WHERE " + where, params).toInt();
    }
    // A column name cannot be bound as a parameter, so it is put into the text; the values are
    // bound. The lookup ignores the party, which is enough while the tests use a single one.
    QVariant at(const QString& column, const QString& rateType, const QDate& date)
    {
        return mst().value(
            QString("SELECT %1 FROM PrtyWRate WHERE PrdId = ? AND RateType = ? AND RateDate = ?").arg(column),
            {prd, rateType, date});
    }
};

TEST_P(LXUtil01Test, LandingRateOfTheEarliestLine)
{
    const long long sp = doc(92, d(2026, 5, 1), "1", 1, 5);
    Line l{prd, BOX, 1, 100, 10};
    l.disc1Rate = 10;
    l.sTaxRate = 12;
    l.addOthRate = 1;
    l.lessOthRate = 2;
    line(sp, l);
    // This later purchase must lose to the one of 1 May, as the earliest line up to the date gives
    // the rate.
    line(doc(92, d(2026, 6, 1)), {prd, BOX, 1, 200, 20});
    // An even earlier line, but of document type 93, while the calls ask for 92.
    line(doc(93, d(2026, 4, 20)), {prd, BOX, 1, 300, 30});
    // 100 less 10% less 5% plus 12% plus 1% less 2%.
    EXPECT_NEAR(LXUtil01::GetLandRate(st(), d(2026, 6, 30), prd, "92", 0, 0, BOX), 94.783248, 1e-9);
    // Unit 0 gives the rate for a strip, a tenth of the box rate. The box rate itself goes 100,
    // 90, 85.5, 95.76, 96.7176, 94.783248, each percentage taken on the result before it.
    EXPECT_NEAR(LXUtil01::GetLandRate(st(), d(2026, 6, 30), prd, "92", 0, 0, 0), 9.4783248, 1e-9);
    EXPECT_NEAR(LXUtil01::GetLandRate(st(), d(2026, 6, 30), prd, "92", 0, 0, STRIP), 9.4783248, 1e-9);
    // No purchase lies on or before 30 April, so the rate is 0, and finding none raises no
    // message.
    EXPECT_DOUBLE_EQ(LXUtil01::GetLandRate(st(), d(2026, 4, 30), prd, "92", 0, 0, BOX), 0);
    EXPECT_DOUBLE_EQ(LXUtil01::GetLandRate(st(), d(2026, 6, 30), prd, "92", 2, 0, BOX), 0);
    EXPECT_TRUE(rec.boxes.empty());
    // Makes the query fail. The function must then return 0 and show one message, not throw.
    yr().execRaw("DROP TABLE SPDet");
    EXPECT_DOUBLE_EQ(LXUtil01::GetLandRate(st(), d(2026, 6, 30), prd, "92", 0, 0, BOX), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Calculating landing rate) "));
    EXPECT_EQ(rec.boxes[0].title, "Informative message");
}

TEST_P(LXUtil01Test, SaleRateHistoryAfterASave)
{
    // Passes gen and prty on as 1 unless told otherwise, so a plain call records both the general
    // and the party's rate.
    auto up = [&](const QDate& date, long long party, int kind, double r, int gen = 1, int prty = 1) {
        LXUtil01::UpRatePrd(st(), mst(), prd, date, party, kind, r, newId, STRIP, gen, prty);
    };
    up(d(2026, 5, 1), PARTY, 1, 10);
    // One save writes two rows: the party's with its ActId, and the general one with ActId 0.
    ASSERT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(at("SalRate", "2", d(2026, 5, 1)).toDouble(), 10);
    EXPECT_EQ(mst().value("SELECT ActId FROM PrtyWRate WHERE RateType = '2'").toLongLong(), PARTY);
    EXPECT_DOUBLE_EQ(at("SalRate", "1", d(2026, 5, 1)).toDouble(), 10);
    EXPECT_EQ(at("ActId", "1", d(2026, 5, 1)).toLongLong(), 0);
    EXPECT_EQ(at("DefType", "1", d(2026, 5, 1)).toString(), "1");

    up(d(2026, 5, 10), PARTY, 1, 10);  // unchanged: nothing new
    EXPECT_EQ(rows(), 2);
    up(d(2026, 5, 1), PARTY, 1, 11);  // same date: the row changes
    EXPECT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(at("SalRate", "2", d(2026, 5, 1)).toDouble(), 11);
    EXPECT_DOUBLE_EQ(at("SalRate", "1", d(2026, 5, 1)).toDouble(), 11);

    // A new date adds rows that keep the other columns of the newest one.
    mst().exec("UPDATE PrtyWRate SET MRP = 15, TaxRate = 6 WHERE RateType = '1'");
    const long long before = mst().value("SELECT max(PrtyWRateId) FROM PrtyWRate").toLongLong();
    up(d(2026, 6, 1), PARTY, 1, 12);
    // Both rates differ from the newest rows and the date is new, so one row of each type is added
    // to the two.
    EXPECT_EQ(rows(), 4);
    EXPECT_DOUBLE_EQ(at("SalRate", "1", d(2026, 6, 1)).toDouble(), 12);
    // MRP and TaxRate were not passed in; they come from the general row of 1 May.
    EXPECT_DOUBLE_EQ(at("MRP", "1", d(2026, 6, 1)).toDouble(), 15);
    EXPECT_DOUBLE_EQ(at("TaxRate", "1", d(2026, 6, 1)).toDouble(), 6);
    EXPECT_GT(at("PrtyWRateId", "1", d(2026, 6, 1)).toLongLong(), before);

    up(d(2026, 6, 1), PARTY, 2, 7);  // a purchase records the purchase rate
    EXPECT_DOUBLE_EQ(at("PurRate", "1", d(2026, 6, 1)).toDouble(), 7);
    EXPECT_DOUBLE_EQ(at("SalRate", "1", d(2026, 6, 1)).toDouble(), 12);
    up(d(2026, 7, 1), PARTY, 3, 99);  // no such kind
    up(d(2026, 7, 1), 0, 1, 13);      // no party: the general rate only
    // With the general flag at 0 only the party's row is written.
    up(d(2026, 8, 1), PARTY, 1, 14, 0, 1);
    // The party has rows for 1 May, 1 June and 1 August, the general rate for 1 May, 1 June and 1
    // July. The call with kind 3 added none.
    EXPECT_EQ(rows("RateType = ?", {"2"}), 3);
    EXPECT_EQ(rows("RateType = ?", {"1"}), 3);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(LXUtil01Test, RatesAndTaxesOfTheGeneralHistory)
{
    auto up = [&](const QDate& date, double sal, double tax, const QString& o1, const QString& o2, int gen = 1) {
        LXUtil01::UpPrdRates(st(), mst(),
                             {.prdId = prd,
                              .date = date,
                              .newId = newId,
                              .unitId = STRIP,
                              .PurRate = 8,
                              .SalRate = sal,
                              .MRP = 15,
                              .DiscRate = 2,
                              .RateA = 12,
                              .TaxType = 4,
                              .TaxRate = tax,
                              .SGSTRate = tax,
                              .IGSTRate = 0,
                              .CESSRate = 1,
                              .genFlag = gen,
                              .rateOption = o1,
                              .taxOption = o2});
    };
    // None of these three calls may write: both options are NO, then both are empty, then both are
    // YES while the general flag is 0.
    up(d(2026, 4, 1), 10, 6, "NO", "NO");
    up(d(2026, 4, 1), 10, 6, "", "");
    up(d(2026, 4, 1), 10, 6, "YES", "YES", 0);
    EXPECT_EQ(rows(), 0);

    up(d(2026, 4, 1), 10, 6, "YES", "NO");
    ASSERT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(at("SalRate", "1", d(2026, 4, 1)).toDouble(), 10);
    EXPECT_DOUBLE_EQ(at("RateA", "1", d(2026, 4, 1)).toDouble(), 12);
    // With the tax option at NO the tax columns stay null and are not set to 0, although a rate of
    // 6 was passed.
    EXPECT_TRUE(at("TaxRate", "1", d(2026, 4, 1)).isNull());

    // The options are read without regard to case, so "yes" works like "YES".
    up(d(2026, 4, 1), 10, 6, "no", "yes");  // same date: the taxes join the row
    ASSERT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(at("TaxRate", "1", d(2026, 4, 1)).toDouble(), 6);
    EXPECT_EQ(at("TaxType", "1", d(2026, 4, 1)).toInt(), 4);

    // A later date alone does not add a row; some rate or tax has to differ from the newest one.
    up(d(2026, 5, 1), 10, 6, "YES", "YES");  // nothing differs
    EXPECT_EQ(rows(), 1);
    up(d(2026, 5, 1), 11, 6, "YES", "NO");  // a new rate keeps the taxes
    ASSERT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(at("SalRate", "1", d(2026, 5, 1)).toDouble(), 11);
    EXPECT_DOUBLE_EQ(at("TaxRate", "1", d(2026, 5, 1)).toDouble(), 6);
    EXPECT_TRUE(rec.boxes.empty());

    mst().execRaw("DROP TABLE PrtyWRate");
    up(d(2026, 6, 1), 12, 6, "YES", "NO");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Update rates) "));
    EXPECT_EQ(rec.boxes[0].title, "Information message");
}

INSTANTIATE_BOTH_BACKENDS(LXUtil01Test);

}  // namespace
