// The batch-wise stock transfer into the next year and the rebuild of the
// open year's batch rows, on a small year worked out by hand: GAMMA with
// batch B1 (7 opening, 5 bought, 2 sold: 10 left), B2 sold out, and " b1"
// of another expiry (2 opening).
#include "admin/YearEnd.h"
#include "admin/ui/frmStkNxtYr.h"
#include "core/Databases.h"
#include "core/DbError.h"
#include "core/PendingRun.h"
#include "support/BooksCheck.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QLabel>
#include <QSqlQuery>

namespace {

// Builds a small year of batch movements and checks what the year-end functions carry of it into
// the next year's database. A next year has to be generated before the batch transfer can run; the
// transfer then writes the balances there as batches in PrdEnt, opening stock in OpStk and
// movements in PrdEntDet. The static readers turn these tables into text for comparison with lists
// worked out by hand. The transfer also changes the masters, so some tests stop it midway and look
// at both databases. The rebuild tests stay within the open year and put back batch rows that its
// purchase lines call for.
class BatchCarryTest : public StockTest {
protected:
    long long gamma = 0, b1 = 0, b2 = 0, b1b = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, like a skip, so both are
        // checked before the databases are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        gamma = product(QStringLiteral("GAMMA"));
        // The 13 strips are the openings of the three batches below together: 7 + 4 + 2.
        opening(gamma, STRIP, 13, 13, 0, 1, 1, 3);
        b1 = batch(gamma, QStringLiteral("B1"), QStringLiteral("31/Mar/2028"));
        b2 = batch(gamma, QStringLiteral("B2"), QStringLiteral("30/Sep/2027"));
        // The name differs from B1 in a blank and in case. With another expiry it must stay a
        // batch of its own.
        b1b = batch(gamma, QStringLiteral(" b1"), QStringLiteral("30/Jun/2028"));
        // Kinds 99 and 92 add to a batch and 93 takes from it, so B1 comes to 7 + 5 - 2 = 10. Its
        // purchase has other rates than its opening, which lets a test see which of the two was
        // carried.
        move(b1, 99, d(2026, 4, 1), 7, {.mrp = 12, .rate1 = 4, .rate2 = 4.5});
        move(b1, 92, d(2026, 6, 1), 5, {.mrp = 15, .rate1 = 5, .rate2 = 5.5});
        move(b1, 93, d(2026, 9, 1), 2);
        move(b2, 99, d(2026, 4, 1), 4, {.mrp = 10, .rate1 = 3, .rate2 = 3.5});
        // Takes out the whole opening of 4, leaving B2 at zero.
        move(b2, 93, d(2026, 8, 1), 4);
        move(b1b, 99, d(2026, 4, 1), 2, {.mrp = 11, .rate1 = 4, .rate2 = 4});
        rate(gamma, {.date = d(2026, 4, 1), .taxRate = 12});
    }

    // Makes the next year without asking for its stock, so the batch rows a test finds there come
    // from the transfer. The result is checked with EXPECT because a fatal assertion cannot be
    // used in a function that returns a value.
    YearEnd::NextYear generate()
    {
        YearEnd::Generation g;
        g.period = YearEnd::NextPeriod(st());
        YearEnd::Generate(st(), g);
        YearEnd::NextYear ny;
        EXPECT_EQ(YearEnd::FindNextYear(st(), ny), YearEnd::Found::Ok);
        return ny;
    }

    static QStringList rows(Connection& cn, const QString& sql) { return queryRows(cn, sql); }
    // batches() and stock() select the row ids as well as sorting by them, so a second run that
    // numbered its rows anew would fail the comparison.
    static QStringList batches(Connection& cn)
    {
        return rows(cn, QStringLiteral("SELECT PrdEntId, RgEntNo, RgPgNo FROM PrdEnt ORDER BY PrdEntId"));
    }
    static QStringList stock(Connection& cn)
    {
        return rows(cn, QStringLiteral("SELECT OpStkId, DocId, GdnId, LocId, Qty, BasQty, Rate, PrdExt1, PrdExt2, "
                                       "Rate1, Rate2, Rate3, TaxRate, TaxVal, RefId FROM OpStk ORDER BY OpStkId"));
    }
    // In the expected rows SPId holds the OpStkId of the opening row that the movement belongs to.
    static QStringList movements(Connection& cn)
    {
        return rows(cn, QStringLiteral("SELECT PrdEntId, SPId, SPDetId, DocId, GdnId, PrdQty, BasRate, Rate1, Rate2, "
                                       "MRPRate FROM PrdEntDet ORDER BY PrdEntDetId"));
    }
};

TEST_P(BatchCarryTest, TransferCarriesBatchBalancesAndRunsAgainUnchanged)
{
    const YearEnd::NextYear ny = generate();
    ConnectionPtr next = Databases::openExisting(st(), ny.dbName);
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);

    // B1 and " b1" stay two batches by their expiries; sold-out B2 writes
    // nothing. The rate falls back to the opening stock's 3; B1 takes its
    // purchase's rates, " b1" its opening's; tax 12% of 10 x 3.
    EXPECT_EQ(batches(*next), (QStringList{"1|B1|31/Mar/2028", "2| b1|30/Jun/2028"}));
    // B1's row reads: 10 left at rate 3, then 5, 5.5 and 15 from its purchase and not the 4, 4.5
    // and 12 of its opening, then 12% tax on 30, which is 3.60. The row of " b1" has 12% of 2 x 3,
    // which is 0.72.
    EXPECT_EQ(stock(*next), (QStringList{"1|99|1|1|10.00|10.00|3.00|B1|31/Mar/2028|5.00|5.50|15.00|12.00|3.60|1",
                                         "2|99|1|1|2.00|2.00|3.00| b1|30/Jun/2028|4.00|4.00|11.00|12.00|0.72|1"}));
    EXPECT_EQ(movements(*next),
              (QStringList{"1|1|0|99|1|10.00|3.00|5.00|5.50|15.00", "2|2|0|99|1|2.00|3.00|4.00|4.00|11.00"}));
    // The carried movements are dated on the first day of the next year.
    EXPECT_EQ(toDate(next->value(QStringLiteral("SELECT min(DocDate) FROM PrdEntDet"))), d(2027, 4, 1));

    // The whole database is dumped, so a row added, lost or renumbered by the second run in any
    // table would show.
    const QStringList once = dumpDatabase(*next);
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);
    EXPECT_EQ(dumpDatabase(*next), once);

    // B1 sold out since: its opening rows go, its batch row stays; the
    // other batch is untouched.
    move(b1, 93, d(2027, 1, 5), 10);
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);
    EXPECT_EQ(batches(*next), (QStringList{"1|B1|31/Mar/2028", "2| b1|30/Jun/2028"}));
    // 10 sold of 10 leaves zero, so B1's row goes. The remaining row keeps its id 2 and is not
    // numbered again from 1.
    EXPECT_EQ(stock(*next), (QStringList{"2|99|1|1|2.00|2.00|3.00| b1|30/Jun/2028|4.00|4.00|11.00|12.00|0.72|1"}));
    EXPECT_EQ(movements(*next), (QStringList{"2|2|0|99|1|2.00|3.00|4.00|4.00|11.00"}));

    // An overdrawn batch carries its negative balance.
    move(b1, 93, d(2027, 1, 6), 1);
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);
    // 10 - 10 - 1 = -1. A balance is left out when it is zero, not when it is below zero, and B1
    // gets an opening row again.
    EXPECT_EQ(next->value(QStringLiteral("SELECT Qty FROM OpStk WHERE PrdExt1 = 'B1'")).toDouble(), -1.0);
}

TEST_P(BatchCarryTest, FailedOrCancelledTransferKeepsNothing)
{
    const YearEnd::NextYear ny = generate();
    ConnectionPtr next = Databases::openExisting(st(), ny.dbName);
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);
    // The dump is taken after a first full transfer, so a failed run must bring back the rows
    // already carried and not just leave an empty year.
    const QStringList before = dumpDatabase(*next);
    // A godown without location, which the run would move to location 1,
    // and a sale the run would carry.
    TestGodown(mst()).id(7).newId(newId).locId(0).code(QStringLiteral("Z")).name(QStringLiteral("Store Z")).insert();
    // Brings B1 to 7. A run that kept part of its work would leave this 7 in the next year in
    // place of 10.
    move(b1, 93, d(2027, 2, 1), 3);

    struct Case {
        const char* what;
        bool cancel;
    };
    for (const Case c : {Case{"a database error after the godown fix-up", false}, Case{"Cancel", true}}) {
        SCOPED_TRACE(c.what);
        YearEnd::Progress p;
        // Returning false from advance asks the run to stop, which it does by throwing Cancelled.
        p.advance = [&](int, int) { return !c.cancel; };
        if (c.cancel) {
            EXPECT_THROW(YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase, p), YearEnd::Cancelled);
        } else {
            // With the table renamed the run fails on a master table after it has begun its work.
            // The name has to be put back afterwards, because the next case and the closing run
            // need the table.
            mst().execRaw(QStringLiteral("ALTER TABLE PrtyWRate RENAME TO PrtyWRateGone"));
            EXPECT_THROW(YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase, p), DbError);
            mst().execRaw(QStringLiteral("ALTER TABLE PrtyWRateGone RENAME TO PrtyWRate"));
        }
        // Both databases are checked: the next year must equal its dump, and the godown in the
        // masters must still be without a location.
        EXPECT_EQ(dumpDatabase(*next), before);
        EXPECT_EQ(mst().value(QStringLiteral("SELECT LocId FROM GdnMst WHERE GdnId = 7")).toInt(), 0);
    }
    // And it goes through afterwards.
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);
    // 7 + 5 - 2 - 3 = 7, the balance the two stopped runs were to carry.
    EXPECT_EQ(next->value(QStringLiteral("SELECT Qty FROM OpStk WHERE PrdExt1 = 'B1'")).toDouble(), 7.0);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT LocId FROM GdnMst WHERE GdnId = 7")).toInt(), 1);
}

TEST_P(BatchCarryTest, ATransferStoppedBetweenItsTwoCommitsIsCompletedByTheNext)
{
    const YearEnd::NextYear ny = generate();
    ConnectionPtr next = Databases::openExisting(st(), ny.dbName);
    TestGodown(mst()).id(7).newId(newId).locId(0).code(QStringLiteral("Z")).name(QStringLiteral("Store Z")).insert();
    // The hook is called when the next year has been committed and the masters have not. Its
    // exception leaves the two databases apart, as a program cut off at that point would.
    PendingRun::SetBetweenCommits([](const QString&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Updating"), QString(), QStringLiteral("cut"));
    });
    EXPECT_THROW(YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase), DbError);
    // The hook is set without an object and outlives the throw, so it must be cleared or the next
    // run would be cut at the same place.
    PendingRun::SetBetweenCommits({});
    // The next year is carried, the godown not yet moved: the note says so.
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM OpStk")).toInt(), 2);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT LocId FROM GdnMst WHERE GdnId = 7")).toInt(), 0);
    // The note is a RunMark row in the next year's own database, where it is found after the year
    // was saved although the masters were not.
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM RunMark")).toInt(), 1);
    EXPECT_TRUE(rec.boxes.empty());

    const QStringList carried = stock(*next);
    YearEnd::UpdateBatchStock(st(), ny, YearEnd::RateBy::LastPurchase);
    // The stopped run showed no box; the next one finds the note, tells the user and carries on.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The last transfer of the batch stock to the next year stopped after "
                                                "the year was saved and before the masters were saved.\nThis run "
                                                "completes it."));
    EXPECT_EQ(mst().value(QStringLiteral("SELECT LocId FROM GdnMst WHERE GdnId = 7")).toInt(), 1);
    // The note goes once the masters are saved, so that a later run does not report the same stop
    // again.
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM RunMark")).toInt(), 0);
    // Completing the run must not carry the stock twice.
    EXPECT_EQ(stock(*next), carried);
}

TEST_P(BatchCarryTest, GeneratingWithProductStockCarriesTheBatchesAndTheTransferRunsFromEitherYear)
{
    YearEnd::Generation g;
    g.period = YearEnd::NextPeriod(st());
    // Asks for the stock within the generation, so no separate transfer is needed for the rows
    // compared below.
    g.carry.stock = true;
    const YearEnd::Generated done = YearEnd::Generate(st(), g);
    ConnectionPtr next = Databases::openExisting(st(), done.dbName);
    // As the transfer writes them (see above), in the generation itself.
    EXPECT_EQ(batches(*next), (QStringList{"1|B1|31/Mar/2028", "2| b1|30/Jun/2028"}));
    EXPECT_EQ(stock(*next), (QStringList{"1|99|1|1|10.00|10.00|3.00|B1|31/Mar/2028|5.00|5.50|15.00|12.00|3.60|1",
                                         "2|99|1|1|2.00|2.00|3.00| b1|30/Jun/2028|4.00|4.00|11.00|12.00|0.72|1"}));
    EXPECT_EQ(movements(*next),
              (QStringList{"1|1|0|99|1|10.00|3.00|5.00|5.50|15.00", "2|2|0|99|1|2.00|3.00|4.00|4.00|11.00"}));

    // The transfer run with the new year open carries from the year before.
    YearEnd::NextYear ny;
    ASSERT_EQ(YearEnd::FindNextYear(st(), ny), YearEnd::Found::Ok);
    // A copy of the state is turned to the new year. The connection, database name, year id and
    // dates have to change together, while the fixture's own state stays on the old year, where
    // the sale below is entered.
    AppState inNext = st();
    inNext.gcnYear = Databases::openExisting(st(), ny.dbName);
    inNext.gstrYearDb = ny.dbName;
    inNext.gintOldId = ny.oldId;
    inNext.gdtFrDate = ny.fr;
    inNext.gdtToDate = ny.to;
    move(b1, 93, d(2027, 1, 5), 4);
    frmStkNxtYr w(inNext);
    EXPECT_TRUE(w.cmdUpdate_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Completed process"));
    // 10 - 4 = 6: the sale was entered after the generation and reaches the new year through the
    // window's run.
    EXPECT_EQ(next->value(QStringLiteral("SELECT Qty FROM OpStk WHERE PrdExt1 = 'B1'")).toDouble(), 6.0);
    // Still two rows, so the run replaced B1's opening and did not add a second one.
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM OpStk")).toInt(), 2);
}

TEST_P(BatchCarryTest, StockMovedToASecondGodownKeepsItsBatchsRate)
{
    // The last purchase in the main godown at 8, the opening without a
    // rate, and 3 of B1 moved to the shop counter, where nothing was bought.
    line(doc(92, d(2026, 6, 1)), {.prdId = gamma, .qty = 5, .rate = 8, .basRate = 8});
    // Takes away the opening's rate of 3, which would otherwise be there to fall back on.
    yr().exec("UPDATE OpStk SET Rate = 0, BasRate = 0");
    TestGodown(mst())
        .id(2)
        .newId(newId)
        .locId(1)
        .code(QStringLiteral("S"))
        .name(QStringLiteral("Shop Counter"))
        .insert();
    // Kind 191 takes 3 out of the main godown and 192 brings them into godown 2, so B1 remains 10
    // in all, as 7 and 3.
    move(b1, 191, d(2026, 10, 1), 3);
    move(b1, 192, d(2026, 10, 1), 3, {.gdnId = 2});
    YearEnd::Generation g;
    g.period = YearEnd::NextPeriod(st());
    g.carry.stock = true;
    ConnectionPtr next = Databases::openExisting(st(), YearEnd::Generate(st(), g).dbName);
    // Each godown gets an opening row of its own for B1. All three rows take the rate of 8,
    // although it was paid in the main godown and " b1" has no purchase.
    EXPECT_EQ(rows(*next, QStringLiteral("SELECT PrdExt1, GdnId, Qty, Rate, BasRate FROM OpStk ORDER BY OpStkId")),
              (QStringList{"B1|1|7.00|8.00|8.00", "B1|2|3.00|8.00|8.00", " b1|1|2.00|8.00|8.00"}));
    EXPECT_EQ(rows(*next, QStringLiteral("SELECT GdnId, PrdQty, PrdRate, BasRate FROM PrdEntDet ORDER BY PrdEntDetId")),
              (QStringList{"1|7.00|8.00|8.00", "2|3.00|8.00|8.00", "1|2.00|8.00|8.00"}));
    AppState inNext = st();
    inNext.gcnYear = next;
    // The new year's id is read back from the rows just carried, since the books are checked under
    // that id and not under the old year's.
    inNext.gintOldId = next->value(QStringLiteral("SELECT max(OldId) FROM OpStk")).toInt();
    inNext.gdtFrDate = d(2027, 4, 1);
    inNext.gdtToDate = d(2028, 3, 31);
    // The consistency check runs on the new year as a whole and returns its findings as text,
    // which the failure message prints.
    const QStringList faults = BooksCheck::Faults(inNext);
    EXPECT_EQ(faults, QStringList{}) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_P(BatchCarryTest, RebuildLeavesAProductNotKeptByBatchWithoutBatchRows)
{
    const long long plain = product(QStringLiteral("PLAIN"));
    // A PrdNoCtrl of 0 marks the product as not kept by batch, so its purchase must not give rise
    // to batch rows.
    mst().exec("UPDATE PrdMst SET PrdNoCtrl = '0' WHERE PrdId = ?", {plain});
    const long long pur = doc(92, d(2026, 10, 1));
    line(pur, {.prdId = plain, .qty = 6, .rate = 8, .basRate = 8});
    const QStringList before = dumpDatabase(yr());
    EXPECT_EQ(YearEnd::RebuildBatchRows(st()), 0);
    // A returned zero alone would not show a changed row, so the whole year is compared too.
    EXPECT_EQ(dumpDatabase(yr()), before);
}

TEST_P(BatchCarryTest, RebuildRestoresBatchRowsRemovedByHand)
{
    // A purchase of R1 (6 and 1 free) linked to its stock journal, and a
    // line of B1 whose movement is there.
    const long long sf1 = journal(92, d(2026, 10, 1), gamma, STRIP, 7, 7);
    const long long pur = doc(92, d(2026, 10, 1));
    // The line bills 6; the free strip comes with Qty1 in the update below, which also sets BasQty
    // to 7.
    const long long r1 = line(pur, {.prdId = gamma, .qty = 6, .rate = 8, .basRate = 8, .mrp = 14});
    const long long kept = line(pur, {.prdId = gamma, .qty = 1, .rate = 8, .basRate = 8});
    yr().exec("UPDATE SPDet SET RgEntNo = 'R1', RgPgNo = '31/Dec/2027', Qty1 = 1, BasQty = 7 WHERE SPDetId = ?", {r1});
    // With a trailing blank, lower case and B1's expiry, this text must be taken as batch B1 and
    // not start a new batch.
    yr().exec("UPDATE SPDet SET RgEntNo = 'b1 ', RgPgNo = '31/Mar/2028' WHERE SPDetId = ?", {kept});
    // The link joins the purchase to its stock journal. The rebuilt movement takes its SF1Id and
    // SF2Id from that journal.
    TestDocLink(st()).id(1).module(20).engine(2).span(pur, sf1).insert();
    const long long keptMove = move(b1, 92, d(2026, 10, 1), 1, {.rate1 = 9}, pur);
    // Ties the movement to its purchase line, which is how the rebuild can see that this line
    // needs nothing.
    yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {kept, keptMove});
    const QStringList keptRow =
        rows(yr(), QStringLiteral("SELECT * FROM PrdEntDet WHERE PrdEntDetId = %1").arg(keptMove));

    // The highest batch id so far, so the one new batch is expected at before + 1.
    const int before = yr().value(QStringLiteral("SELECT max(PrdEntId) FROM PrdEnt")).toInt();
    // Two rows are added, R1's batch and its movement. The line of B1 adds none.
    EXPECT_EQ(YearEnd::RebuildBatchRows(st()), 2);
    // R1's batch and movement: billed plus free, the journal's header and
    // line, no inward rate before it.
    EXPECT_EQ(
        rows(yr(),
             QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE PrdEntId > %1").arg(before)),
        (QStringList{QStringLiteral("%1|%2|R1|31/Dec/2027").arg(before + 1).arg(gamma)}));
    const QString sf2 = yr().value(QStringLiteral("SELECT SF2Id FROM SF2 WHERE SF1Id = ?"), {sf1}).toString();
    // The quantity is 6 billed + 1 free = 7, and the rate of 8 and the MRP of 14 come from the
    // purchase line.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, SPId, SPDetId, SF1Id, SF2Id, DocId, PrdQty, BasQty, PrdRate, "
                                        "MRPRate, Rate1 FROM PrdEntDet WHERE SPDetId = %1")
                             .arg(r1)),
              (QStringList{QStringLiteral("%1|%2|%3|%4|%5|92|7.00|7.00|8.00|14.00|0.00")
                               .arg(before + 1)
                               .arg(pur)
                               .arg(r1)
                               .arg(sf1)
                               .arg(sf2)}));
    // All columns are compared, including the Rate1 of 9 set above, so a movement that is already
    // there is not rewritten.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT * FROM PrdEntDet WHERE PrdEntDetId = %1").arg(keptMove)), keptRow);

    // Removed by hand again: the batch row and the movement come back; a
    // second rebuild adds nothing.
    yr().exec("DELETE FROM PrdEntDet WHERE SPDetId = ?", {r1});
    // With R1's batch gone the highest id is the old one again, and the rebuild has to make both
    // rows anew.
    yr().exec("DELETE FROM PrdEnt WHERE PrdEntId = ?", {before + 1});
    EXPECT_EQ(YearEnd::RebuildBatchRows(st()), 2);
    EXPECT_EQ(YearEnd::RebuildBatchRows(st()), 0);
    // A single movement after three rebuilds, so the repeated runs did not double it.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE SPDetId = ?"), {r1}).toInt(), 1);
}

TEST_P(BatchCarryTest, WindowSaysWhatItDid)
{
    frmStkNxtYr w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Transfer Stock Next Year"));
    // No next year has been generated yet, so the window refuses with a message and returns false.
    EXPECT_FALSE(w.cmdUpdate_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    rec.clear();

    const YearEnd::NextYear ny = generate();
    // The same window now succeeds, so it looks for the next year at each click and not once when
    // it is opened.
    EXPECT_TRUE(w.cmdUpdate_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Completed process"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(w.lblMessage->text(), QStringLiteral("Product Stock Updated"));
    EXPECT_EQ(w.lblPrd->text(), QStringLiteral("Tota products to carry are 1"));
    // The progress counts products, not batches: GAMMA is one product although two opening rows
    // are written for it.
    EXPECT_EQ(w.lblPrd1->text(), QStringLiteral("(1 of 1) GAMMA"));
    ConnectionPtr next = Databases::openExisting(st(), ny.dbName);
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM OpStk")).toInt(), 2);
}

INSTANTIATE_BOTH_BACKENDS(BatchCarryTest);

}  // namespace
