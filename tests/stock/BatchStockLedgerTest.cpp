// The batch-wise stock ledger over the two batches of the stock report
// fixture, worked out by hand, and its runs in the year database.
#include "stock/BatchStockLedger.h"
#include "core/ReportRun.h"
#include "stock/mdlPhrmTmp.h"

#include "support/StockReportFixture.h"

namespace {

// One expected ledger line. reIs is signed, positive for a receipt and negative for an issue, and
// 0 on an opening row; bal is the batch's balance after the line.
struct Want {
    long long batch;
    QString type;
    QString particular;
    double reIs;
    double bal;
};

class BatchStockLedgerTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The transfer lines name a godown in their particulars, so godown 2 needs a name.
        TestGodown(st()).id(2).locId(1).name(QStringLiteral("Shop Counter")).insert();
        // Purchases and sales show the party's name as their particular. The fixture's documents
        // get their party here: the supplier for 92, the chemist for 93 and 96.
        yr().exec("UPDATE SP SET Act1Id = ? WHERE SPId IN (SELECT SPId FROM PrdEntDet WHERE DocId = 92)", {kSupplier});
        yr().exec("UPDATE SP SET Act1Id = ? WHERE SPId IN (SELECT SPId FROM PrdEntDet WHERE DocId IN (93, 96))",
                  {kChemist});
    }

    // Replaces only missing dates, with the first and last day of the year; the other choices
    // reach Build as the test gave them.
    QList<BatchStockLedger::Row> build(BatchStockLedger::Choice c)
    {
        if (!c.frDate.isValid())
            c.frDate = d(2026, 4, 1);
        if (!c.toDate.isValid())
            c.toDate = d(2027, 3, 31);
        return BatchStockLedger::Build(st(), c);
    }

    // Compares batch, type, particular and the two quantities in order. Dates and document ids are
    // not covered, so the tests check those separately where they matter.
    static void expectRows(const QList<BatchStockLedger::Row>& rows, const QList<Want>& want)
    {
        ASSERT_EQ(rows.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].prdEntId, want[i].batch);
            EXPECT_EQ(rows[i].docType, want[i].type);
            EXPECT_EQ(rows[i].particular, want[i].particular);
            EXPECT_DOUBLE_EQ(rows[i].reIs, want[i].reIs);
            EXPECT_DOUBLE_EQ(rows[i].balQty, want[i].bal);
        }
    }
};

TEST_P(BatchStockLedgerTest, TheYearOfBothBatches)
{
    // A sale that does not update stock is neither listed nor counted.
    move(batch2, 93, d(2026, 5, 6), 3, Move(), -1, QStringLiteral("2"));
    const QList<BatchStockLedger::Row> rows = build({});
    // The balance starts afresh with each batch: 20 - 5 + 5 + 10 = 30 for the first, 0 + 30 - 12 +
    // 2 - 10 = 10 for the second. Had the sale of 3 been counted, the second would close at 7.
    expectRows(rows, {{batch1, "OPST", "Opening Stock", 0, 20},
                      {batch1, "TROut", "Transfer out Main Godown", -5, 15},
                      {batch1, "TRIn", "Transfer in Shop Counter", 5, 20},
                      {batch1, "PURC", "MEDI SUPPLIERS", 10, 30},
                      {batch2, "OPST", "Opening Stock", 0, 0},
                      {batch2, "PURC", "MEDI SUPPLIERS", 30, 30},
                      {batch2, "SALE", "CITY CHEMIST", -12, 18},
                      {batch2, "SLRT", "CITY CHEMIST", 2, 20},
                      {batch2, "SALE", "CITY CHEMIST", -10, 10}});
    // An opening row has no document behind it, yet it carries the year's first day and document
    // id 99.
    EXPECT_EQ(rows[0].docDate, d(2026, 4, 1));
    EXPECT_EQ(rows[0].docId, 99);
    EXPECT_EQ(rows[1].docDate, d(2026, 4, 25));
    EXPECT_EQ(rows[1].docId, 191);
}

TEST_P(BatchStockLedgerTest, FromMidYearTheOpeningCarriesTheEarlierMovements)
{
    // The second batch's purchase of 30 and sale of 12 lie before 16 April, so they move into its
    // opening of 18. The first batch has no earlier movement and still opens at 20.
    expectRows(build({.frDate = d(2026, 4, 16), .toDate = d(2026, 4, 30)}),
               {{batch1, "OPST", "Opening Stock", 0, 20},
                {batch1, "TROut", "Transfer out Main Godown", -5, 15},
                {batch1, "TRIn", "Transfer in Shop Counter", 5, 20},
                {batch2, "OPST", "Opening Stock", 0, 18},
                {batch2, "SLRT", "CITY CHEMIST", 2, 20}});
    // The opening row keeps the year's first day.
    EXPECT_EQ(build({.frDate = d(2026, 6, 1)}).value(0).docDate, d(2026, 4, 1));
}

TEST_P(BatchStockLedgerTest, FiltersAndBatchesWithoutStock)
{
    // This batch gets neither an opening nor a movement, which the zeroStock cases below rely on.
    const long long zincoBatch = batch(zinco, QStringLiteral("ZB1"));
    // One batch number typed loosely, with its expiry; a wrong expiry finds nothing.
    const QList<BatchStockLedger::Row> pb2 = build({.batchNo = QStringLiteral(" pb2 "), .expiry = d(2026, 6, 30)});
    // Five lines are the opening, the purchase, the two sales and the return of the second batch.
    ASSERT_EQ(pb2.size(), 5);
    EXPECT_EQ(pb2[0].prdEntId, batch2);
    EXPECT_TRUE(build({.batchNo = QStringLiteral("PB2"), .expiry = d(2026, 7, 31)}).isEmpty());
    EXPECT_TRUE(build({.prdId = zinco}).isEmpty());
    // Asked for, a batch with neither opening nor movement shows its opening at 0.
    expectRows(build({.prdId = zinco, .zeroStock = true}), {{zincoBatch, "OPST", "Opening Stock", 0, 0}});
    // June: both batches only carry their openings.
    expectRows(build({.frDate = d(2026, 6, 1), .toDate = d(2026, 6, 30)}),
               {{batch1, "OPST", "Opening Stock", 0, 30}, {batch2, "OPST", "Opening Stock", 0, 10}});
}

TEST_P(BatchStockLedgerTest, ShortagesAndExcessesAreListedAndTheClosingIsTheBatchStock)
{
    // The stock adjustments' movements have no document row (SPId 0).
    move(batch1, 100, d(2026, 6, 10), 4, Move(), 0);
    // The excess is booked in godown 2 but still counts, since the ledger here is not limited to
    // one godown.
    move(batch1, 101, d(2026, 7, 1), 1, {.gdnId = 2}, 0);
    const QList<BatchStockLedger::Row> rows = build({.prdId = paracip, .batchNo = QStringLiteral("PB1")});
    // The balance goes on from the purchase: 30 - 4 = 26 after the shortage, then 26 + 1 = 27
    // after the excess.
    expectRows(rows, {{batch1, "OPST", "Opening Stock", 0, 20},
                      {batch1, "TROut", "Transfer out Main Godown", -5, 15},
                      {batch1, "TRIn", "Transfer in Shop Counter", 5, 20},
                      {batch1, "PURC", "MEDI SUPPLIERS", 10, 30},
                      {batch1, "SHSTK", "Shortage of Stock", -4, 26},
                      {batch1, "EXSTK", "Excess Of Stock", 1, 27}});
    EXPECT_EQ(rows[4].docId, 100);
    EXPECT_EQ(rows[5].docDate, d(2026, 7, 1));
    // The last balance of the ledger must agree with the batch stock worked out separately by
    // BalanceOfBatch, here 27. A movement counted by only one of the two shows up as a difference.
    EXPECT_DOUBLE_EQ(
        mdlPhrmTmp::BalanceOfBatch(yr(), newId, oldId, batch1, d(2027, 3, 31), 0, 1, QStringLiteral("CL")).balance(),
        rows.last().balQty);
    // From July the opening holds the shortage.
    expectRows(build({.batchNo = QStringLiteral("PB1"), .frDate = d(2026, 6, 11)}),
               {{batch1, "OPST", "Opening Stock", 0, 26}, {batch1, "EXSTK", "Excess Of Stock", 1, 27}});
}

TEST_P(BatchStockLedgerTest, RunsOfTwoWorkstationsStayApart)
{
    const QList<QVariantList> rows = BatchStockLedger::Rows(build({}));
    const ReportRun::Table& t = BatchStockLedger::Table();
    // Id 0 stores a new run without removing one. The third call passes mine, so that run is
    // replaced and its rows come back under the id in again.
    const long long mine = ReportRun::Replace(yr(), t, 0, rows);
    const long long theirs = ReportRun::Replace(yr(), t, 0, rows);
    const long long again = ReportRun::Replace(yr(), t, mine, rows);
    auto count = [&](long long run) {
        return yr().value("SELECT count(*) FROM TempTblLedg WHERE RunId = ?", {run}).toInt();
    };
    EXPECT_EQ(count(mine), 0);
    // The nine lines of the full year: four for the first batch and five for the second.
    EXPECT_EQ(count(theirs), 9);
    EXPECT_EQ(count(again), 9);
    // The movements add up to -5 + 5 + 10 + 30 - 12 + 2 - 10 = 20, which is the closings of 30 and
    // 10 less the opening of 20. Opening rows add nothing, as their ReIs is 0.
    EXPECT_DOUBLE_EQ(yr().value("SELECT sum(ReIs) FROM TempTblLedg WHERE RunId = ?", {theirs}).toDouble(), 20);
    // Document id 192 is the incoming half of the transfer; the outgoing half has 191.
    EXPECT_EQ(yr().value("SELECT Particular FROM TempTblLedg WHERE RunId = ? AND DocId = 192", {again}).toString(),
              QStringLiteral("Transfer in Shop Counter"));
}

INSTANTIATE_BOTH_BACKENDS(BatchStockLedgerTest);

}  // namespace
