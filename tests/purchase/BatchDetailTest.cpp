// The batch terms of a purchase line: the figures derived from the boxes,
// and the work rows each workstation's document keeps apart.
#include "PurchaseSaveFixture.h"

#include "purchase/BatchDetail.h"

#include <gtest/gtest.h>

namespace {

namespace BD = BatchDetail;

class BatchDetailTest : public PurchaseSaveFixture {
protected:
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        if (IsSkipped())
            return;
        // A pack of three strips, sold by the pack first.
        mst().execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (4, 'Pack', 'Pck')"));
        product(103, QStringLiteral("CTZ"), QStringLiteral("CETIRIZINE"), QStringLiteral("3004"))
            .units(4, 2, 0)
            .insert();
        mst().execute(QStringLiteral("INSERT INTO UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) "
                                     "VALUES (2, ?, 103, 4, 2, 3)"),
                      {st().gintNewId});
    }

    BD::Terms typed()
    {
        BD::Terms t;
        t.prdCode = QStringLiteral("CTZ");
        t.prdName = QStringLiteral("CETIRIZINE");
        t.batchNo = QStringLiteral(" C1 ");
        t.expDate = QStringLiteral("03/Apr/2028");
        t.mrp = QStringLiteral("112");
        t.qtyPur = QStringLiteral("10");
        t.qtyFreePur = QStringLiteral("2");
        t.ratePur[0] = QStringLiteral("100");
        t.taxId = 6;
        t.taxRate = QStringLiteral("5.00");
        return t;
    }
};

TEST_P(BatchDetailTest, RatesOfTheOtherUnitsFollowTheOneTyped)
{
    const BD::Product p = BD::ReadProduct(st(), 103);
    EXPECT_EQ(p.units, (std::array<int, 3>{4, 2, 0}));
    BD::Terms t;
    t.ratePur[0] = QStringLiteral("100");
    BD::PurRateLeft(st(), p, t, 0);
    EXPECT_EQ(t.ratePur[0], QStringLiteral("100.00"));
    EXPECT_EQ(t.ratePur[1], QStringLiteral("33.33000"));
    EXPECT_EQ(t.ratePur[2], QString());
    t.ratePur[1] = QStringLiteral("30");
    BD::PurRateLeft(st(), p, t, 1);
    EXPECT_EQ(t.ratePur[0], QStringLiteral("90.00000"));
    EXPECT_EQ(t.ratePur[1], QStringLiteral("30.00"));
    // A unit the product lacks is emptied and derives nothing.
    t.ratePur[2] = QStringLiteral("7");
    BD::PurRateLeft(st(), p, t, 2);
    EXPECT_EQ(t.ratePur[2], QString());
    EXPECT_EQ(t.ratePur[0], QStringLiteral("90.00000"));
}

TEST_P(BatchDetailTest, SchemesTaxNetAndLandingRates)
{
    struct Case {
        const char* what;
        QString qty, free, rate, amt, s1, s2, cd, tax;
        double aftAmt, aftSch1, aftSch2;
        QString net, taxVal, landing;
    };
    const Case cases[] = {
        {"the worked example", "10", "2", "100", "60", "10", "0", "2", "5", 95, 85.5, 85.5, "74.81", "41.454", "73.31"},
        {"no schemes", "8", "0", "10.5", "0", "0", "0", "0", "0", 10.5, 10.5, 10.5, "10.5", "0", "10.5"},
        // Neither quantity: no spreading over them, and no division by zero.
        {"no quantity", "", "", "100", "60", "0", "0", "0", "5", 100, 100, 100, "0", "-3", "0"},
        // A large rate keeps its digits, with two decimals.
        {"large rate", "1", "0", "1234567", "0", "0", "0", "0", "0", 1234567, 1234567, 1234567, "1234567.00", "0",
         "1234567.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BD::Terms t;
        t.qtyPur = c.qty;
        t.qtyFreePur = c.free;
        t.ratePur[0] = c.rate;
        t.schemeDiscAmt = c.amt;
        t.schemeDiscRate1 = c.s1;
        t.schemeDiscRate2 = c.s2;
        t.cdDisc = c.cd;
        t.taxRate = c.tax;
        BD::Work w;
        BD::SchemeAmtLeft(t, w);
        BD::SchemeRate1Left(t, w);
        BD::SchemeRate2Left(t, w);
        EXPECT_DOUBLE_EQ(w.rateAftAmt, c.aftAmt);
        EXPECT_DOUBLE_EQ(w.rateAftSch1, c.aftSch1);
        EXPECT_DOUBLE_EQ(w.rateAftSch2, c.aftSch2);
        BD::TaxRateLeft(t, w);
        EXPECT_EQ(t.netWCD, c.net);
        EXPECT_EQ(t.taxVal, c.taxVal);
        EXPECT_EQ(t.lRate, c.landing);
        EXPECT_EQ(t.taxRate, BD::Format2(BD::Val(c.tax)));
    }
    // An empty scheme amount leaves the working rates as they were.
    BD::Work w{7, 6, 5, 0};
    BD::Terms t;
    t.ratePur[0] = QStringLiteral("100");
    BD::SchemeAmtLeft(t, w);
    EXPECT_DOUBLE_EQ(w.rateAftAmt, 7);
    EXPECT_EQ(t.schemeDiscAmt, QString());
    EXPECT_EQ(BD::ShortRate(105.272727), QStringLiteral("105.2"));
    EXPECT_EQ(BD::ShortRate(8.5), QStringLiteral("8.5"));
}

TEST_P(BatchDetailTest, RetailAndWholesaleRatesFromTheirMargins)
{
    const BD::Product p = BD::ReadProduct(st(), 103);
    struct Case {
        const char* what;
        QString margin;
        bool taken;
        QString unit1, unit2;
    };
    const Case retail[] = {
        {"margin 12", "12", true, "100.00000", "33.33000"},
        {"margin 0.00", "0.00", true, "112.00000", "37.33000"},
        {"the text 0", "0", false, "", ""},
        // Only pasted: it would divide by zero.
        {"margin -100", "-100", false, "", ""},
    };
    for (const Case& c : retail) {
        SCOPED_TRACE(c.what);
        BD::Terms t;
        t.mrp = QStringLiteral("112");
        t.rMargine = c.margin;
        EXPECT_EQ(BD::RetailMarginLeft(st(), p, t), c.taken);
        EXPECT_EQ(t.rateSal[0], c.unit1);
        EXPECT_EQ(t.rateSal[1], c.unit2);
        EXPECT_EQ(t.rateSal[2], QString());
        EXPECT_EQ(t.rMargine, c.taken ? BD::Format2(BD::Val(c.margin)) : c.margin);
    }
    BD::Terms t;
    t.ratePur[0] = QStringLiteral("80");
    t.taxRate = QStringLiteral("5");
    t.wMargine = QStringLiteral("10");
    BD::WholesaleMarginLeft(st(), p, t);
    EXPECT_EQ(t.rateSalWS[0], QStringLiteral("92.40000"));
    EXPECT_EQ(t.rateSalWS[1], QStringLiteral("30.80000"));
    EXPECT_EQ(t.rateSalWS[2], QString());
    EXPECT_EQ(t.wMargine, QStringLiteral("10.00"));
}

TEST_P(BatchDetailTest, WorkRowsAreEachWorkstationsAndDocumentsOwn)
{
    const BD::RowKey mine{QStringLiteral("DESK-1"), 7, 1};
    const BD::RowKey other{QStringLiteral("DESK-2"), 7, 1};
    const BD::RowKey otherDoc{QStringLiteral("DESK-1"), 8, 1};
    BD::Terms a = typed();
    BD::SaveRow(st(), mine, a);
    BD::Terms b = typed();
    b.batchNo = QStringLiteral("D2");
    b.mrp = QStringLiteral("50.5");
    BD::SaveRow(st(), other, b);
    EXPECT_FALSE(BD::ReadRow(st(), otherDoc).has_value());

    // A second save of the same line replaces its row.
    a.qtyPur = QStringLiteral("12");
    BD::SaveRow(st(), mine, a);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM TempBatchDetail")).toInt(), 2);
    const std::optional<BD::Terms> back = BD::ReadRow(st(), mine);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->batchNo, QStringLiteral("C1"));
    EXPECT_EQ(back->expDate, QStringLiteral("03/Apr/2028"));
    EXPECT_EQ(back->qtyPur, QStringLiteral("12"));
    EXPECT_EQ(back->mrp, QStringLiteral("112"));
    EXPECT_EQ(back->taxId, 6);
    EXPECT_EQ(back->ratePur[0], QStringLiteral("100"));
    EXPECT_EQ(back->rateSal[1], QStringLiteral("0"));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT CompName, TempId, SrNo, ExpDate, TaxType FROM TempBatchDetail ORDER BY "
                                        "CompName")),
              (QStringList{"compname=DESK-1 tempid=7 srno=1 expdate=04/03/2028 taxtype=VATI",
                           "compname=DESK-2 tempid=7 srno=1 expdate=04/03/2028 taxtype=VATI"}));
    const std::optional<BD::Terms> theirs = BD::ReadRow(st(), other);
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(theirs->mrp, QStringLiteral("50.5"));

    // Text with an apostrophe is bound, not pasted.
    a.prdName = QStringLiteral("O'NEIL'S TABS");
    BD::SaveRow(st(), mine, a);
    EXPECT_EQ(BD::ReadRow(st(), mine)->prdName, QStringLiteral("O'NEIL'S TABS"));

    BD::DropRows(st(), QStringLiteral("DESK-1"), 7);
    EXPECT_FALSE(BD::ReadRow(st(), mine).has_value());
    EXPECT_TRUE(BD::ReadRow(st(), other).has_value());
}

TEST_P(BatchDetailTest, ExpiryIsReadAsADateOrNotAtAll)
{
    EXPECT_EQ(BD::ExpiryOf(QStringLiteral("03/Apr/2028")), QDate(2028, 4, 3));
    EXPECT_EQ(BD::ExpiryOf(QStringLiteral(" 03/04/2028 ")), QDate(2028, 4, 3));
    EXPECT_FALSE(BD::ExpiryOf(QString()).has_value());
    EXPECT_FALSE(BD::ExpiryOf(QStringLiteral("soon")).has_value());
}

INSTANTIATE_BOTH_BACKENDS(BatchDetailTest);

}  // namespace
