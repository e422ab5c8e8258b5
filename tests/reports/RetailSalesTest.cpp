// The retail sales list over three retail bills and a wholesale one: the
// summary and detail rows, their totals, and the patient, account and product
// choices.
//   5 Apr, CASH SALES, patient RAM: ALPHA 2 at 10 less 2 (18), BETA 1 at 50
//     less 5 plus excise 3 (48): 66
//   6 Apr, GUPTA, patient SITA: ALPHA 3 at 10 (30)
//   7 Apr, retail bill without patient details; 8 Apr, a wholesale bill with
//   them: neither is listed.
#include "reports/RetailSales.h"

#include "support/StockFixture.h"

namespace {

class RetailSalesTest : public StockTest {
protected:
    static constexpr long long kCash = 201, kGupta = 202;
    long long alpha = 0, beta = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{kCash, "CASH SALES"}, {kGupta, "GUPTA"}});
        alpha = product(QStringLiteral("ALPHA TAB"), 1, false);
        beta = product(QStringLiteral("BETA SYRUP"), 1, false);
        const long long b1 = bill(210, d(2026, 4, 5), kCash, "RAM");
        item(b1, alpha, 2, 10, 2, 0, 0);
        item(b1, beta, 1, 50, 0, 5, 3);
        item(bill(210, d(2026, 4, 6), kGupta, "SITA"), alpha, 3, 10, 0, 0, 0);
        item(bill(210, d(2026, 4, 7), kCash, nullptr), alpha, 1, 10, 0, 0, 0);
        item(bill(93, d(2026, 4, 8), kCash, "RAM"), alpha, 1, 10, 0, 0, 0);
    }

    long long bill(int docId, const QDate& date, long long actId, const char* patient)
    {
        const long long sp = doc(docId, date);
        yr().exec("UPDATE SP SET Act1Id = ?, DocPref = 'R' WHERE SPId = ?", {actId, sp});
        if (patient)
            yr().exec("INSERT INTO PatInfo (PatInfoId, SPId, PatName) VALUES (?, ?, ?)",
                      {sp, sp, QString::fromLatin1(patient)});
        return sp;
    }

    void item(long long sp, long long prdId, double qty, double rate, double disc1Val, double disc3Val, double ex)
    {
        const long long det = line(sp, {.prdId = prdId, .qty = qty, .rate = rate});
        yr().exec("UPDATE SPDet SET Disc1Val = ?, Disc3Val = ?, ExPUnit = ?, ExRate = ?, Disc1Rate = ?, Disc3Rate = "
                  "0, RgEntNo = 'B7', RgPgNo = '31/Mar/2028' WHERE SPDetId = ?",
                  {disc1Val, disc3Val, ex, ex > 0 ? 6.0 : 0.0, disc1Val > 0 ? 10.0 : 0.0, det});
    }

    RetailSales::List list(bool detail, const QString& patient = {}, long long actId = 0, long long prdId = 0,
                           const QDate& to = QDate(2027, 3, 31))
    {
        return RetailSales::Build(st(), {.frDate = d(2026, 4, 1),
                                         .toDate = to,
                                         .patient = patient,
                                         .actId = actId,
                                         .prdId = prdId,
                                         .detail = detail});
    }
};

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
