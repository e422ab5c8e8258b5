// The retail sales list over three retail bills and a wholesale one: the
// summary and detail rows, their totals, and the patient, account and product
// choices.
#include "reports/RetailSalesFixture.h"

namespace {

TEST_P(RetailSalesTest, SummaryListsEachBillWithPatientDetailsAndTheTotal)
{
    const RetailSales::List l = list(false);
    ASSERT_EQ(l.rows.size(), 3);
    EXPECT_EQ(l.rows[0], (QStringList{"1", "05-Apr-2026", "R1", "CASH SALES", "RAM", "66.00", "Retun Amt", "66.00"}));
    EXPECT_EQ(l.rows[1], (QStringList{"2", "06-Apr-2026", "R2", "GUPTA", "SITA", "30.00", "Retun Amt", "30.00"}));
    EXPECT_EQ(l.totalRow, 2);
    EXPECT_EQ(l.rows[2], (QStringList{"", " ", " ", " ", "Total", "96.00", "0.00", "96.00"}));
    EXPECT_EQ(RetailSales::Columns(false).size(), 8);
    EXPECT_EQ(RetailSales::Columns(false)[6].width, 0);

    // A product chosen for the detail has no effect here.
    EXPECT_EQ(list(false, {}, 0, beta).rows.size(), 3);
}

TEST_P(RetailSalesTest, DetailListsEachLineAndTotalsItsColumns)
{
    const RetailSales::List l = list(true);
    ASSERT_EQ(l.rows.size(), 4);
    EXPECT_EQ(l.rows[1], (QStringList{"2", "RAM", "CASH SALES", "05-Apr-2026", "R1", "BETA SYRUP", "B7", "31-Mar-2028",
                                      "1", "50", "0", "0", "0", "5", "6", "3", "48.00"}));
    EXPECT_EQ(l.rows[0][16], QStringLiteral("18.00"));
    EXPECT_EQ(l.rows[2][16], QStringLiteral("30.00"));
    EXPECT_EQ(l.totalRow, 3);
    EXPECT_EQ(l.rows[3], (QStringList{"4", " ", " ", " ", " ", " ", " ", "Total ", "6.00", " ", " ", "2.00", " ",
                                      "5.00", " ", "3.00", "96.00"}));
    EXPECT_EQ(RetailSales::Columns(true).size(), 17);
}

TEST_P(RetailSalesTest, PatientAccountAndProductChoicesRestrictTheList)
{
    struct Case {
        bool detail;
        QString patient;
        long long actId;
        bool product;
        int rows;  // with the total row
    };
    for (const Case& c :
         {Case{false, "RAM", 0, false, 2}, Case{false, "<ALL>", 0, false, 3}, Case{true, "SITA", 0, false, 2},
          Case{false, {}, kGupta, false, 2}, Case{true, {}, 0, true, 3}, Case{true, "RAM", kCash, true, 2}}) {
        SCOPED_TRACE(c.patient.toStdString() + " " + std::to_string(c.actId) + " " + std::to_string(c.product));
        EXPECT_EQ(list(c.detail, c.patient, c.actId, c.product ? alpha : 0).rows.size(), c.rows);
    }
    // No bill in the period: nothing, not even a total.
    const RetailSales::List none = list(false, {}, 0, 0, d(2026, 4, 4));
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.totalRow, -1);
}

INSTANTIATE_BOTH_BACKENDS(RetailSalesTest);

}  // namespace
