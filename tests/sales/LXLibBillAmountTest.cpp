/*
 * Checks the bill totals and taxable amounts of LXLibBillAmount against bills written straight
 * into the year database. The tests write a header with its lines, call the per-model functions or
 * LXGetBillAmt, which picks a formula from the model number, the document kind and the tax
 * systems, and compare the result with a sum worked out by hand. Header values enter a total once,
 * while line values are summed over the bill's lines. Bill ids differ between the tests, and line
 * ids are derived from them.
 */
#include "sales/LXLibBillAmount.h"

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

class BillAmountTest : public CompanyTest {
protected:
    // One bill: the header's footer values, then its lines.
    void bill(long long spId, const QVariantMap& footer, const QList<QVariantMap>& lines)
    {
        TestBill row(yr());
        row.id(spId).docId(93).newId(st().gintNewId);
        for (auto it = footer.begin(); it != footer.end(); ++it)
            row.set(it.key(), it.value());
        row.insert();
        long long detId = spId * 100;
        // Each line is copied because two keys are added to it and the caller's list is const. Ids
        // start at spId * 100 + 1, so bill 2's first line is 201, the id the per-line cases below
        // ask for. A bill of more than 100 lines would run into the ids of the next bill.
        for (QVariantMap line : lines) {
            line.insert(QStringLiteral("SPDetId"), ++detId);
            line.insert(QStringLiteral("SPId"), spId);
            insertRow(yr(), QStringLiteral("SPDet"), line);
        }
    }
};

TEST_P(BillAmountTest, AmberBillAndItsTaxableAmount)
{
    // The line gives 10 * 12.5 = 125, less Disc1Val 5, plus SGSTVal 3, so 123. The footer takes
    // off 2 and another 0.5, which makes the bill 120.50. The taxable amount leaves out the 3 of
    // tax: 120 - 2.5 = 117.50.
    bill(1, {{"DiscVal", 2}, {"RoundUp", -0.5}},
         {{{"Qty", 10}, {"Rate", 12.5}, {"Disc1Val", 5}, {"Disc3Val", 0}, {"ExPUnit", 0}, {"SGSTVal", 3}}});
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmtAmberRetail(yr(), 1), 120.50);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetTaxBasicAmtAmberRetailBill(yr(), 1), 117.50);
    // The installation's model number picks the formula; an unknown one gives 0.
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 1, 57, 93, 0, 0), 120.50);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 1, 100, 93, 0, 0), 0);
}

TEST_P(BillAmountTest, EachModelSumsItsOwnColumns)
{
    // Every column that some model reads holds a distinct power of two, so a
    // formula that reads a wrong column or sign gives a different total.
    bill(2,
         {{"DiscVal", 1},
          {"SurVal", 2},
          {"STaxVal", 4},
          {"TOTVal", 8},
          {"AddOthVal", 16},
          {"LessOthVal", 32},
          {"RoundUp", 64},
          {"Add1Val", 128},
          {"Add2Val", 256},
          {"PackChrgVal", 512},
          {"TransIns", 1024},
          {"AOVal2", 2048},
          {"LOVal2", 4096}},
         {{{"Qty", 2},           {"Rate", 50000},     {"Disc1Val", 1},      {"Disc2Val", 2},       {"Disc3Val", 4},
           {"DiscVal3", 8},      {"EduVal", 16},      {"ExVal", 32},        {"HECessVal", 64},     {"InsVal", 128},
           {"Col1Val", 256},     {"ExPUnit", 512},    {"Add1Val", 1024},    {"PackChrgVal", 2048}, {"ECessVal", 4096},
           {"EDVal", 8192},      {"AdlDuty", 16384},  {"STax1Val", 32768},  {"STVal", 65536},      {"AddVal1", 131072},
           {"LessVal1", 262144}, {"SGSTVal", 524288}, {"IGSTVal", 1048576}, {"CESSVal", 2097152}}});
    // Qty 2 * Rate 50000 of the bill's single line.
    const double gross = 100000;
    struct Case {
        const char* name;
        double got;
        double want;
    };
    // The bracketed part of a bill's sum is the footer's share, the rest is the line's. For "basic
    // AMBER" the line gives 100000 - 1 - 4 = 99995 and the footer 59, together 100054. The checks
    // after the loop use these rows again by index, so a new case belongs at the end.
    const Case cases[] = {
        {"WIP", LXLibBillAmount::LXGetBillAmtWIP(yr(), 2),
         gross - 1 + 1024 + 2048 + 4096 + 64 + 8192 + 16384 + 32768 + 524288 + 1048576 + 2097152 +
             (-1 + 2 + 4 + 8 + 16 - 32 + 512 + 1024 + 64)},
        {"AMBER", LXLibBillAmount::LXGetBillAmtAmberRetail(yr(), 2),
         gross - 1 - 4 + 512 + 524288 + 1048576 + 2097152 + (-1 + 4 + 8 + 16 - 32 + 64)},
        {"STD", LXLibBillAmount::LXGetBillAmtStd(yr(), 2),
         gross - 1 - 4 - 8 + 16 + 32 + 64 + 128 + 256 + 2 + 524288 + 1048576 + 2097152 +
             (-1 + 2 + 4 + 8 + 16 - 32 + 64 + 128 + 256)},
        {"RETAIL I", LXLibBillAmount::LXGetBillAmtRetail(yr(), 2, QStringLiteral("I")),
         gross - 1 - 2 + 131072 - 262144 + (-1 + 4 + 16 - 32 + 64)},
        {"RETAIL E", LXLibBillAmount::LXGetBillAmtRetail(yr(), 2, QStringLiteral("E")),
         gross - 1 - 2 + 65536 + 131072 - 262144 + 524288 + 1048576 + 2097152 + (-1 + 4 + 16 - 32 + 64)},
        {"basic WIP", LXLibBillAmount::LXGetTaxBasicAmtWIP(yr(), 2),
         gross - 1 + 1024 + 2048 + (-1 + 2 + 4 + 8 + 16 - 32 + 64 + 2048 + 4096)},
        {"basic AMBER", LXLibBillAmount::LXGetTaxBasicAmtAmberRetailBill(yr(), 2),
         gross - 1 - 4 + (-1 + 4 + 8 + 16 - 32 + 64)},
        {"basic STD", LXLibBillAmount::LXGetTaxBasicAmtStd(yr(), 2),
         gross - 1 - 4 - 8 + 128 + 256 + (-1 + 2 + 4 + 8 + 16 - 32 + 64 + 128 + 256)},
        {"line I", LXLibBillAmount::Get_TaxBasicAmt_RetailPrd(yr(), 201, QStringLiteral("I")),
         gross - 1 - 2 + 131072 - 262144 - (65536 + 524288 + 1048576 + 2097152)},
        {"line E", LXLibBillAmount::Get_TaxBasicAmt_RetailPrd(yr(), 201, QStringLiteral("E")),
         gross - 1 - 2 + 131072 - 262144},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.want) << c.name;
    // Retail bills of kind 135 with tax system 3 (or 141 with the second) are tax-inclusive.
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 2, 9, 135, 3, 0), cases[3].want);
    // Kind 141 looks at the second tax system. Kind 135 with the 3 in that place is not
    // tax-inclusive and gets the "RETAIL E" sum.
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 2, 9, 141, 0, 3), cases[3].want);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 2, 9, 135, 0, 3), cases[4].want);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 2, 58, 93, 0, 0), cases[0].want);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmt(yr(), yr(), 2, 1, 93, 0, 0), cases[2].want);
}

TEST_P(BillAmountTest, MissingDocumentLinesAndValues)
{
    // No lines: the footer alone. A Null line value counts as 0 and keeps the line.
    bill(3, {{"DiscVal", 10}, {"RoundUp", 0.25}}, {});
    // The first line has no Disc1Val. Null in SQL arithmetic makes the whole expression Null, so
    // without a guard its 30 would drop out of the sum and leave 4 instead of 30 + 5 - 1 = 34.
    bill(4, {}, {{{"Qty", 3}, {"Rate", 10}}, {{"Qty", 1}, {"Rate", 5}, {"Disc1Val", 1}}});
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmtAmberRetail(yr(), 3), -9.75);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmtAmberRetail(yr(), 4), 34);
    // An unknown bill, like an unknown line id below, gives a plain 0, and the recorder shows that
    // no message came up for it.
    EXPECT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmtAmberRetail(yr(), 999), 0);
    EXPECT_DOUBLE_EQ(LXLibBillAmount::Get_TaxBasicAmt_RetailPrd(yr(), 99999, QStringLiteral("E")), 0);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

INSTANTIATE_BOTH_BACKENDS(BillAmountTest);

}  // namespace
