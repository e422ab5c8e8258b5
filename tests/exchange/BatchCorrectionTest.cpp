// Correcting a batch's number and expiry: which batches are listed, the
// duplicate check, the rows rewritten and the window's messages.
#include "exchange/BatchCorrection.h"
#include "exchange/ui/FrmModPrd.h"
#include "support/StockFixture.h"

#include "core/ui/DateField.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using BatchCorrection::Change;

// The seed gives two products the same batch number, B'1, so that a correction of one can be seen
// to leave the other alone. The apostrophe would break an SQL statement that took the number as
// spliced text. Tests call BatchCorrection or the window on this seed and read the rows back
// through the helpers below as stored text.
class BatchCorrectionTest : public StockTest {
protected:
    long long pcm = 0, dolo = 0;
    long long quoted = 0, x9 = 0, never = 0, doloQuoted = 0;
    // For a correction of PARACIP's B'1 of March 2028, l1, l2 and o1 are the rows to rewrite; l3
    // has another month, l4 and o2 another product.
    long long l1 = 0, l2 = 0, l3 = 0, l4 = 0, o1 = 0, o2 = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it has to
        // be asked for here before any row is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        pcm = product(QStringLiteral("PARACIP 500"), 1, false);
        dolo = product(QStringLiteral("DOLO 650"), 1, false);
        quoted = batch(pcm, QStringLiteral("B'1"), QStringLiteral("15/Mar/2028"));
        x9 = batch(pcm, QStringLiteral("X9"), QStringLiteral("31/Dec/2027"));
        never = batch(pcm, QStringLiteral("NEVER"), QStringLiteral("30/Jun/2028"));
        doloQuoted = batch(dolo, QStringLiteral("B'1"), QStringLiteral("15/Mar/2028"));
        // NEVER gets no movement: it has to stay out of the list, yet still count in the duplicate
        // check.
        for (long long b : {quoted, x9, doloQuoted})
            move(b, 92, d(2026, 5, 2), 10);
        const long long bill = doc(93, d(2026, 6, 1));
        l1 = line(bill, pcm, QStringLiteral(" b'1 "), QStringLiteral("15/Mar/2028"));
        l2 = line(bill, pcm, QStringLiteral("B'1"), QStringLiteral("01/Mar/2028"));  // another day of the month
        l3 = line(bill, pcm, QStringLiteral("B'1"), QStringLiteral("15/Apr/2028"));  // another month
        l4 = line(bill, dolo, QStringLiteral("B'1"), QStringLiteral("15/Mar/2028"));
        o1 = openingBatch(pcm, QStringLiteral("B'1"), QStringLiteral("31/Mar/2028"));
        o2 = openingBatch(dolo, QStringLiteral("B'1"), QStringLiteral("15/Mar/2028"));
    }

    long long line(long long spId, long long prdId, const QString& no, const QString& expiry)
    {
        Line l;
        l.prdId = prdId;
        // The qualified call is needed because this overload hides the base class's line(); the
        // text columns are then set directly, so blanks and letter case reach the table as given.
        const long long id = StockTest::line(spId, l);
        yr().exec("UPDATE SPDet SET RgEntNo = ?, RgPgNo = ? WHERE SPDetId = ?", {no, expiry, id});
        return id;
    }
    long long openingBatch(long long prdId, const QString& no, const QString& expiry)
    {
        const long long id = opening(prdId, STRIP, 5, 5);
        yr().exec("UPDATE OpStk SET PrdExt1 = ?, PrdExt2 = ? WHERE OpStkId = ?", {no, expiry, id});
        return id;
    }
    QString row(const char* table, const char* key, const char* cols, long long id)
    {
        // Names are put into the statement as text and only the id is bound; cols must name two
        // columns. A missing row gives an empty string, which no expected value here matches.
        QSqlQuery q = yr().exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(QLatin1String(cols), QLatin1String(table), QLatin1String(key)),
                                {id});
        return q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QString();
    }
    QString batchRow(long long id) { return row("PrdEnt", "PrdEntId", "RgEntNo, RgPgNo", id); }
    QString lineRow(long long id) { return row("SPDet", "SPDetId", "RgEntNo, RgPgNo", id); }
    QString openingRow(long long id) { return row("OpStk", "OpStkId", "PrdExt1, PrdExt2", id); }
};

TEST_P(BatchCorrectionTest, MovedBatchesAreListedAndAnotherBatchInTheMonthIsADuplicate)
{
    const auto list = BatchCorrection::MovedBatches(st());
    ASSERT_EQ(list.size(), 3);
    // PARACIP comes before DOLO here, so the list is not in name order; the window is what sorts
    // by name.
    EXPECT_EQ(list[0].prdEntId, quoted);
    EXPECT_EQ(list[0].prdName, "PARACIP 500");
    EXPECT_EQ(list[0].batchNo, "B'1");
    EXPECT_EQ(list[0].expiry, d(2028, 3, 15));
    EXPECT_EQ(list[1].prdEntId, x9);
    EXPECT_EQ(list[2].prdEntId, doloQuoted);
    EXPECT_EQ(list[2].prdId, dolo);
    EXPECT_EQ(list[2].prdName, "DOLO 650");

    // Another batch of the product in the month is a duplicate.
    const struct {
        // prdEntId is the batch under correction, which the check leaves out; the third case would
        // otherwise find itself.
        long long prdId, prdEntId;
        const char* no;
        QDate expiry;
        bool taken;
    } cases[] = {
        {pcm, quoted, " x9 ", d(2027, 12, 1), true},      // any case, any day of the month
        {pcm, quoted, "X9", d(2028, 1, 31), false},       // another month
        {pcm, quoted, "B'1", d(2028, 3, 1), false},       // the batch itself
        {pcm, quoted, "never", d(2028, 6, 10), true},     // a batch that never moved still counts
        {dolo, doloQuoted, "X9", d(2027, 12, 31), false}  // another product's number
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchCorrection::BatchTaken(st(), c.prdId, c.prdEntId, QString::fromLatin1(c.no), c.expiry), c.taken)
            << c.no;
}

TEST_P(BatchCorrectionTest, TheBatchItsLinesAndItsOpeningStockAreRewrittenTogether)
{
    const Change first{pcm, quoted, QStringLiteral("B'1"), d(2028, 3, 15), QStringLiteral(" C'2 "), d(2028, 5, 20)};
    const auto n = BatchCorrection::Modify(st(), first);
    // l1 matches although stored as " b'1 " and l2 although dated the 1st: the number is compared
    // without outer blanks or case, the expiry by month.
    EXPECT_EQ(n.lines, 2);
    EXPECT_EQ(n.opening, 1);
    // The new number loses its outer blanks before it is stored, while the new expiry keeps its
    // day.
    EXPECT_EQ(batchRow(quoted), "C'2|20/May/2028");
    EXPECT_EQ(lineRow(l1), "C'2|20/May/2028");
    EXPECT_EQ(lineRow(l2), "C'2|20/May/2028");
    EXPECT_EQ(lineRow(l3), "B'1|15/Apr/2028");
    EXPECT_EQ(lineRow(l4), "B'1|15/Mar/2028");
    EXPECT_EQ(openingRow(o1), "C'2|20/May/2028");
    EXPECT_EQ(openingRow(o2), "B'1|15/Mar/2028");
    EXPECT_EQ(batchRow(doloQuoted), "B'1|15/Mar/2028");

    // The second correction starts from what the first one wrote.
    BatchCorrection::Modify(st(),
                            {pcm, quoted, QStringLiteral("C'2"), d(2028, 5, 20), QStringLiteral("D3"), d(2028, 5, 31)});
    EXPECT_EQ(lineRow(l1), "D3|31/May/2028");
    EXPECT_EQ(openingRow(o1), "D3|31/May/2028");
    EXPECT_EQ(lineRow(l3), "B'1|15/Apr/2028");
}

TEST_P(BatchCorrectionTest, AFailedStepWritesNothing)
{
    yr().execRaw("DROP TABLE OpStk");
    EXPECT_THROW(BatchCorrection::Modify(
                     st(), {pcm, quoted, QStringLiteral("B'1"), d(2028, 3, 15), QStringLiteral("C2"), d(2028, 5, 20)}),
                 DbError);
    // The failed call must leave no transaction open on the connection, or later writes would
    // become part of it.
    EXPECT_EQ(yr().transactionDepth(), 0);
    EXPECT_EQ(batchRow(quoted), "B'1|15/Mar/2028");
    EXPECT_EQ(lineRow(l1), " b'1 |15/Mar/2028");
}

TEST_P(BatchCorrectionTest, TheWindowChecksAsksAndCorrects)
{
    FrmModPrd w(st());
    ASSERT_EQ(w.LVWPrd->topLevelItemCount(), 3);
    // By product name; the running number keeps the load order.
    const QTreeWidgetItem* top = w.LVWPrd->topLevelItem(0);
    EXPECT_EQ(top->text(FrmModPrd::ColName), "DOLO 650");
    EXPECT_EQ(top->text(FrmModPrd::ColSrNo), "3");
    EXPECT_EQ(top->text(FrmModPrd::ColExpiry), "Mar/2028");
    QTreeWidgetItem* pick = w.LVWPrd->topLevelItem(2);
    ASSERT_EQ(pick->text(FrmModPrd::ColBatch), "X9");
    w.LVWPrd->setCurrentItem(pick);
    EXPECT_EQ(w.TxtBtchNo->text(), "X9");
    // The expiry counts as a month here, so the date field gets the first of it, not the stored
    // 31st.
    EXPECT_EQ(w.DTPExpDt->date(), d(2027, 12, 1));

    // No: nothing happens. Then an empty number, then a duplicate.
    rec.answers = {Msg::No, Msg::Yes, Msg::Ok, Msg::Yes, Msg::Ok};
    w.CmdModify->click();
    w.TxtBtchNo->setText(QStringLiteral("  "));
    w.CmdModify->click();
    w.TxtBtchNo->setText(QStringLiteral("b'1"));
    w.DTPExpDt->setDate(d(2028, 3, 9));
    w.CmdModify->click();
    // Click one asks and stops at No (box 0); click two asks and reports the empty number (1, 2);
    // click three asks and reports the duplicate (3, 4), since B'1 of 15 March 2028 is in the same
    // month as 9 March.
    ASSERT_EQ(rec.boxes.size(), 5u);
    EXPECT_EQ(rec.boxes[0].title, "Confirmation question");
    EXPECT_EQ(rec.boxes[0].text, "Are you sure you want to modify?");
    EXPECT_EQ(rec.boxes[2].text, BatchCorrection::MsgNoBatchNo);
    EXPECT_EQ(rec.boxes[4].title, "Message");
    EXPECT_EQ(rec.boxes[4].text, "Product with this Batch No & Expiry Date already exist.");
    EXPECT_EQ(batchRow(x9), "X9|31/Dec/2027");

    rec.clear();
    rec.answers = {Msg::Yes};
    w.TxtBtchNo->setText(QStringLiteral("X'10"));
    w.DTPExpDt->setDate(d(2028, 1, 31));
    w.CmdModify->click();
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].text, "Product entry modified.");
    EXPECT_EQ(rec.boxes[1].icon, Msg::Icon::Information);
    EXPECT_EQ(batchRow(x9), "X'10|31/Jan/2028");
    // pick still points into the tree, so this also needs the window to update the row in place; a
    // reload would leave the pointer dangling.
    EXPECT_EQ(pick->text(FrmModPrd::ColBatch), "X'10");
    EXPECT_EQ(pick->text(FrmModPrd::ColExpiry), "Jan/2028");
    EXPECT_TRUE(w.TxtBtchNo->text().isEmpty());
}

// GoogleTest runs a TEST_P only for a suite that is instantiated, so the tests above depend on
// this line.
INSTANTIATE_BOTH_BACKENDS(BatchCorrectionTest);

}  // namespace
