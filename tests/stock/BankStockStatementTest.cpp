// The bank stock statement over the small year of
// support/StockReportFixture.h. PARACIP 500 over the year, in strips, all
// godowns: closing 40, received 30 + 2 + 10 + the transfer's 5 = 47, issued
// 12 + 10 + the transfer's 5 = 27, so the opening worked back is 20. ZINCO
// holds its opening 4; YEAST TAB nothing.
#include "stock/BankStockStatement.h"
#include "core/ReportRun.h"

#include "support/StockReportFixture.h"

namespace {

using B = StockValuation::Basis;
using F = BankStockStatement::StockFilter;

class BankStockStatementTest : public StockReportTest {
protected:
    // Fills in only what a test leaves out: an invalid date becomes the first or last day of the
    // year, and an empty list of sub-groups becomes both 1 and 2. A test of a choice without
    // sub-groups must therefore call Build itself.
    QList<BankStockStatement::Row> build(BankStockStatement::Choice c)
    {
        if (!c.frDate.isValid())
            c.frDate = d(2026, 4, 1);
        if (!c.toDate.isValid())
            c.toDate = d(2027, 3, 31);
        if (c.subGroups.isEmpty())
            c.subGroups = {1, 2};
        return BankStockStatement::Build(st(), c);
    }
    struct Want {
        long long prdId;
        double op, rct, isu, cl;
    };
    // Compares by position, so the order of the rows is checked along with their figures.
    static void expectRows(const QList<BankStockStatement::Row>& rows, const QList<Want>& want)
    {
        // The loop below indexes rows by the length of want, so a different size has to stop the
        // helper first. An ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(rows.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].prdId, want[i].prdId);
            // A tolerance is used because quantities in boxes, such as 4.7, have no exact binary
            // form.
            EXPECT_NEAR(rows[i].opQty, want[i].op, 1e-9);
            EXPECT_NEAR(rows[i].rctQty, want[i].rct, 1e-9);
            EXPECT_NEAR(rows[i].isuQty, want[i].isu, 1e-9);
            EXPECT_NEAR(rows[i].clStk, want[i].cl, 1e-9);
        }
    }
};

TEST_P(BankStockStatementTest, QuantitiesWorkedBackFromTheClosing)
{
    // With no stock filter, a product without stock or movement still gets its row of zeros. For
    // PARACIP 500 the opening is 40 - 47 + 27 = 20.
    expectRows(build({}), {{paracip, 20, 47, 27, 40}, {yeast, 0, 0, 0, 0}, {zinco, 4, 0, 0, 4}});
    // May only: the opening is what the movements leave, not a position.
    expectRows(build({.frDate = d(2026, 5, 1), .toDate = d(2026, 5, 31), .subGroups = {1}}),
               {{paracip, 40, 10, 10, 40}});
    // Godown 2 holds only the transfer's 5.
    expectRows(build({.subGroups = {1}, .gdnId = 2}), {{paracip, 0, 5, 0, 5}});
    // In boxes of 10 strips.
    expectRows(build({.subGroups = {1}, .unitChoice = 1}), {{paracip, 2, 4.7, 2.7, 4}});
    // Calls Build directly, because the helper would fill in sub-groups 1 and 2. With none chosen
    // the statement is empty, not a list of all products.
    EXPECT_TRUE(BankStockStatement::Build(st(), {.frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)}).isEmpty());
}

TEST_P(BankStockStatementTest, ClosingStockFilter)
{
    // The filter looks at the closing alone: 40 and 4 stay, the 0 of YEAST TAB goes.
    expectRows(build({.stock = F::NonZero}), {{paracip, 20, 47, 27, 40}, {zinco, 4, 0, 0, 4}});
    expectRows(build({.stock = F::Zero}), {{yeast, 0, 0, 0, 0}});
    // A negative closing counts as no stock.
    journal(93, d(2026, 6, 1), zinco, STRIP, 6, 6);
    // Issuing 6 of the 4 strips leaves -2, and working back gives -2 - 0 + 6 = 4 as the opening.
    // The row passes the Zero filter although its closing is not 0.
    expectRows(build({.subGroups = {2}, .stock = F::Zero}), {{yeast, 0, 0, 0, 0}, {zinco, 4, 0, 6, -2}});
}

TEST_P(BankStockStatementTest, RatesRaisedByThePercentage)
{
    // The closing date is part of a case because it decides which purchase is the latest one.
    struct Case {
        const char* name;
        B basis;
        double percent;
        QDate to;
        double paracip, yeast, zinco;
    };
    // The percentage is applied to the rate found: 7 less a tenth is 6.3, and 8 raised by 10 is
    // 8.8. A product for which no rate is found stays at 0 whatever the percentage.
    const Case cases[] = {
        {"last purchase", B::LastPurchase, 0, d(2027, 3, 31), 7, 0, 3},
        {"last purchase less a tenth", B::LastPurchase, -10, d(2027, 3, 31), 6.3, 0, 2.7},
        {"last sales", B::LastSales, 10, d(2027, 3, 31), 8.8, 0, 0},
        {"master purchase", B::MasterPurchase, 0, d(2027, 3, 31), 5.5, 0, 3},
        // The 20 May line: 10 strips at 7 with 12% tax.
        {"landing rate of the latest purchase", B::LatestLandingPurchase, 0, d(2027, 3, 31), 7.84, 0, 3},
        // On 15 May the 10 Apr line: 6 a strip less 10%.
        {"landing rate before the May purchase", B::LatestLandingPurchase, 0, d(2026, 5, 15), 5.4, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<BankStockStatement::Row> rows =
            build({.toDate = c.to, .withRate = true, .basis = c.basis, .percent = c.percent});
        ASSERT_EQ(rows.size(), 3);
        EXPECT_NEAR(rows[0].rate, c.paracip, 1e-9);
        EXPECT_NEAR(rows[1].rate, c.yeast, 1e-9);
        EXPECT_NEAR(rows[2].rate, c.zinco, 1e-9);
    }
    // Without withRate the rate stays 0, even for a product that has one.
    EXPECT_DOUBLE_EQ(build({})[0].rate, 0);
}

TEST_P(BankStockStatementTest, ALineWithoutQuantityStillGivesItsLandingRate)
{
    // Empties the last entered purchase line, the one behind the 7.84. The rate must still come
    // out, so it cannot depend on dividing by the line's quantity.
    yr().exec("UPDATE SPDet SET Qty = 0, BasQty = 0 WHERE SPDetId = (SELECT max(SPDetId) FROM SPDet WHERE SPId IN "
              "(SELECT SPId FROM SP WHERE DocId = 92))");
    const QList<BankStockStatement::Row> rows =
        build({.subGroups = {1}, .withRate = true, .basis = B::LatestLandingPurchase});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NEAR(rows[0].rate, 7.84, 1e-9);
}

TEST_P(BankStockStatementTest, RunsOfTwoWorkstationsStayApart)
{
    const QList<QVariantList> rows = BankStockStatement::Rows(build({.withRate = true}));
    const ReportRun::Table& t = BankStockStatement::Table();
    // Run id 0 means there is no earlier run to replace. Both calls store the same rows, each
    // under an id of its own.
    const long long theirs = ReportRun::Replace(datWk(), t, 0, rows);
    const long long mine = ReportRun::Replace(datWk(), t, 0, rows);
    // Passing the earlier id removes that run's rows and stores the new ones under another id, so
    // mine ends with 0 rows while theirs keeps its 3.
    ReportRun::Replace(datWk(), t, mine, rows);
    EXPECT_EQ(datWk().value("SELECT count(*) FROM StkMnt WHERE StkId = ?", {mine}).toInt(), 0);
    EXPECT_EQ(datWk().value("SELECT count(*) FROM StkMnt WHERE StkId = ?", {theirs}).toInt(), 3);
    EXPECT_DOUBLE_EQ(
        datWk().value("SELECT OpQty FROM StkMnt WHERE StkId = ? AND PrdId = ?", {theirs, paracip}).toDouble(), 20);
    EXPECT_DOUBLE_EQ(
        datWk().value("SELECT Rate FROM StkMnt WHERE StkId = ? AND PrdId = ?", {theirs, paracip}).toDouble(), 7);
}

// The TEST_P bodies above run only when their suite is instantiated, so this line must stay.
INSTANTIATE_BOTH_BACKENDS(BankStockStatementTest);

}  // namespace
