/*
 * Saves opening stock lines, loads them back in pages and clears doubled movements, then checks
 * the tables and balances that result. A line leaves an OpStk row, a batch in PrdEnt and a
 * movement in PrdEntDet under DocId 99, and the save brings the stock value in StkSet up to date.
 * A line without a row id is matched by product, batch and godown, while an edited selection also
 * hands over the ids shown and the rows removed. Those ids come from OpenSelection and NextPage,
 * so an edit has to load before it saves.
 */
#include "inventory/OpeningStockLoad.h"
#include "inventory/OpeningStockSave.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"
#include "support/StockFixture.h"

#include <QSqlQuery>

using OpLine = OpStkLines::Line;
using OpeningStockSave::Input;

namespace {

class OpeningStockSaveTest : public StockTest {
protected:
    // Neither is 1, so a row written to godown 1, or given the cost centre 1 that stray rows get,
    // would be noticed.
    static constexpr int GDN = 2, COST = 3;

    // A new line, with no row, batch or movement id set. The other rates are derived from rate so
    // that each column holds its own number: a rate of 2.5 gives 3.5, 4.5 and an MRP of 5.
    OpLine line(long long prdId, const QString& batch, double qty, int unitId, double rate, const QString& expiry = {})
    {
        OpLine l;
        l.prdId = prdId;
        l.batchNo = batch;
        l.expiry = expiry;
        l.qty = qty;
        l.unitId = unitId;
        l.rate = rate;
        l.rate1 = rate + 1;
        l.rate2 = rate + 2;
        l.mrp = rate * 2;
        l.taxType = 1;
        l.taxRate = 5;
        // The tax at the 5% set above: 10 at 2.5 gives 1.25.
        l.taxVal = qty * rate * 0.05;
        l.freeQty = 1;
        return l;
    }

    // Leaves shown unset, which makes the save a new entry; tests that edit a loaded selection set
    // it and shownIds themselves.
    Input input(QList<OpLine> lines)
    {
        Input in;
        in.gdnId = GDN;
        in.costId = COST;
        in.lines = std::move(lines);
        return in;
    }

    // Finds the batch as the save does, without regard to case or outer spaces in the stored
    // number. The argument itself is not trimmed, so pass it without spaces around it. The balance
    // is in base units: 2 boxes of 10 strips count as 20.
    double batchBalance(long long prdId, const QString& batch, int gdnId = GDN)
    {
        const long long id = yr().value("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ? AND upper(trim(RgEntNo)) = ?",
                                        {prdId, batch.toUpper()})
                                 .toLongLong();
        return mdlPhrmTmp::BalanceOfBatch(yr(), newId, oldId, id, st().gdtToDate, gdnId, 1, QStringLiteral("CL"))
            .balance();
    }

    // The stock of the product over all its batches in one godown, where batchBalance reads a
    // single batch. Checking both shows that rows and movements agree.
    double position(long long prdId, int gdnId = GDN)
    {
        LibStk01::Position p = LibStk01::Position::of(st(), prdId, st().gdtToDate);
        p.gdnId = gdnId;
        p.locId = 1;
        p.mode = 0;  // the library counts BasQty as billed and free
        return LibStk01::GetPos(st(), yr(), p);
    }

    int count(const QString& sql, const QVariantList& params = {}) { return yr().value(sql, params).toInt(); }
    double stockValue()
    {
        return set().value("SELECT OpStkValBS FROM StkSet WHERE NewId = ? AND OldId = ?", {newId, oldId}).toDouble();
    }
};

TEST_P(OpeningStockSaveTest, NewLinesWriteRowsBatchesMovementsAndTheStockValue)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    const long long amx = product(QStringLiteral("AMOXY 250"));
    // The second line has a unit other than the base one and an expiry that is no date, to show
    // how each is converted or dropped.
    Input in = input({line(pcm, QStringLiteral("B1"), 10, STRIP, 2.5, QStringLiteral("31/Dec/2027")),
                      line(amx, QStringLiteral("A7"), 2, BOX, 100, QStringLiteral("not a date"))});
    OpeningStockSave::SaveOpeningStock(st(), in);

    QSqlQuery q = yr().exec("SELECT PrdId, GdnId, CostId, LocId, DocId, RefId, SrNo, PrdExt1, PrdExt2, Qty, Qty1, "
                            "UnitId, Rate, BasQty, BasRate, TaxType, Rate1, Rate2, Rate3 FROM OpStk ORDER BY SrNo");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), pcm);
    EXPECT_EQ(q.value(1).toInt(), GDN);
    EXPECT_EQ(q.value(2).toInt(), COST);
    EXPECT_EQ(q.value(4).toInt(), 99);
    EXPECT_EQ(q.value(5).toString(), "1");
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toString(), "B1");
    EXPECT_EQ(q.value(8).toString(), "31/Dec/2027");
    // Qty1 holds the free quantity.
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 1);
    EXPECT_EQ(q.value(15).toString().trimmed(), "1");
    // Rate3 holds the MRP, 2.5 x 2.
    EXPECT_DOUBLE_EQ(q.value(18).toDouble(), 5);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(6).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(13).toDouble(), 20);  // 2 boxes of 10 strips
    EXPECT_DOUBLE_EQ(q.value(14).toDouble(), 10);  // 100 a box, 10 a strip
    EXPECT_FALSE(q.next());

    EXPECT_EQ(yr().value("SELECT RgPgNo FROM PrdEnt WHERE PrdId = ?", {pcm}).toString(), "31/Dec/2027");
    // An expiry that is not a date leaves the batch's own expiry empty; the line is saved all the
    // same.
    EXPECT_EQ(yr().value("SELECT RgPgNo FROM PrdEnt WHERE PrdId = ?", {amx}).toString(), "");
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE DocId = 99"), 2);
    // Each movement carries the id of its OpStk row in SPId and is dated the first day of the
    // year.
    EXPECT_EQ(
        count("SELECT count(*) FROM PrdEntDet d, OpStk o WHERE d.SPId = o.OpStkId AND d.DocDate = ?", {st().gdtFrDate}),
        2);
    // The free quantity of 1 on each line is not in these balances, which are 10 and 2 x 10.
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1"), 10);
    EXPECT_DOUBLE_EQ(batchBalance(amx, "A7"), 20);
    EXPECT_DOUBLE_EQ(position(pcm), 10);
    EXPECT_DOUBLE_EQ(position(amx), 20);
    EXPECT_DOUBLE_EQ(position(amx, 1), 0);
    // 10 x 2.5 + 2 x 100 = 225; neither tax nor free quantity enters the value.
    EXPECT_DOUBLE_EQ(stockValue(), 225);
}

TEST_P(OpeningStockSaveTest, ShownLinesAreRewrittenAndRemovedLinesLeave)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    const long long amx = product(QStringLiteral("AMOXY 250"));
    OpeningStockSave::SaveOpeningStock(
        st(), input({line(pcm, "B1", 10, STRIP, 2.5), line(amx, "A7", 2, BOX, 100), line(pcm, "B2", 4, STRIP, 3)}));

    OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(st(), GDN, COST, 0);
    QList<OpLine> shown = OpeningStockLoad::NextPage(st(), sel);
    ASSERT_EQ(shown.size(), 3);
    // The total adds quantities as entered, not in base units: 10 + 2 boxes + 4 = 16. The amount
    // is 25 + 200 + 12 = 237.
    EXPECT_DOUBLE_EQ(sel.totalQty, 16);
    EXPECT_DOUBLE_EQ(sel.totalAmount, 237);
    for (const OpLine& l : shown) {
        EXPECT_GT(l.prdEntId, 0);
        EXPECT_GT(l.prdEntDetId, 0);
    }
    Input in = input({});
    // The save is told which rows the window held, so that it can tell lines edited from lines
    // newly typed.
    in.shown = true;
    in.shownIds = QSet<long long>(sel.ids.begin(), sel.ids.end());
    // A removed line is named by both its row and its movement, since both have to go.
    in.removed << OpeningStockSave::Removed{shown[1].opStkId, shown[1].prdEntDetId};
    shown[0].qty = 7;
    in.lines = {shown[0], shown[2]};
    OpeningStockSave::SaveOpeningStock(st(), in);

    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE PrdId = ?", {amx}), 0);
    EXPECT_EQ(count("SELECT SrNo FROM OpStk WHERE PrdExt1 = 'B2'"), 2);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1"), 7);
    EXPECT_DOUBLE_EQ(batchBalance(amx, "A7"), 0);
    // 7 of B1 and 4 of B2.
    EXPECT_DOUBLE_EQ(position(pcm), 11);
    EXPECT_DOUBLE_EQ(position(amx), 0);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE DocId = 99"), 2);
    EXPECT_DOUBLE_EQ(stockValue(), 7 * 2.5 + 12);
}

// A row a line adds and a later line of the same batch rewrites holds the
// later line, whatever the lines after it rewrite, on both back ends.
TEST_P(OpeningStockSaveTest, ARowAnEarlierLineAddedTakesTheLaterLineOfItsBatch)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    const long long amx = product(QStringLiteral("AMOXY 250"));
    OpeningStockSave::SaveOpeningStock(st(), input({line(pcm, "B1", 10, STRIP, 2.5)}));
    OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(st(), GDN, COST, 0);
    QList<OpLine> shown = OpeningStockLoad::NextPage(st(), sel);
    ASSERT_EQ(shown.size(), 1);
    shown[0].qty = 7;

    // "a7 " is the batch of "A7" once trimmed and upper-cased, so the second line has to find the
    // row that the first one adds in the same save. The shown line after it is a rewrite of a
    // stored row, which must not disturb that.
    Input in = input({line(amx, "A7", 2, STRIP, 4), line(amx, "a7 ", 5, STRIP, 4), shown[0]});
    in.shown = true;
    in.shownIds = QSet<long long>(sel.ids.begin(), sel.ids.end());
    ASSERT_TRUE(OpeningStockSave::SaveOpeningStock(st(), in).saved()) << rec.texts().join(u'|').toStdString();

    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE PrdId = ?", {amx}), 1);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdId = ?", {amx}).toDouble(), 5);
    // The row takes the later line's serial number along with its quantity.
    EXPECT_EQ(count("SELECT SrNo FROM OpStk WHERE PrdId = ?", {amx}), 2);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdId = ?", {pcm}).toDouble(), 7);
    EXPECT_DOUBLE_EQ(batchBalance(amx, "A7"), 5);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1"), 7);
    EXPECT_DOUBLE_EQ(stockValue(), 5 * 4 + 7 * 2.5);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(OpeningStockSaveTest, ANewLineTakesOverTheRowOfItsBatchInItsGodownAndTwoRowsOfABatchMakeOne)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    const long long amx = product(QStringLiteral("AMOXY 250"));
    // B1 kept in godown 1 and in the window's godown: each keeps its row.
    Input first = input({line(pcm, "B1", 3, STRIP, 2)});
    first.gdnId = 1;
    OpeningStockSave::SaveOpeningStock(st(), first);
    OpLine here = line(pcm, "B1", 4, STRIP, 2);
    // Set apart from the 1 and 1 that line() gives, so that the check below can tell the stored
    // values from those of the line that takes the row over.
    here.taxType = 4;
    here.freeQty = 9;
    OpeningStockSave::SaveOpeningStock(st(), input({here}));
    // Two rows of one batch in the window's godown and one in godown 1, put in without movements.
    // The save has to make the first two one and leave the third alone.
    opening(amx, STRIP, 1, 1, 0, GDN);
    opening(amx, STRIP, 1, 1, 0, GDN);
    opening(amx, STRIP, 2, 2, 0, 1);
    // Stored in lower case with spaces around it, so matching has to trim and fold the stored side
    // too, not only the typed one.
    yr().execute("UPDATE OpStk SET PrdExt1 = ' a7 ' WHERE PrdId = ?", {amx});

    OpeningStockSave::SaveOpeningStock(
        st(), input({line(pcm, " b1 ", 6, STRIP, 2), line(amx, "A7", 5, STRIP, 4), line(amx, "a7", 8, STRIP, 4)}));

    QSqlQuery q = yr().exec("SELECT GdnId, Qty, TaxType, Qty1 FROM OpStk WHERE PrdId = ? ORDER BY GdnId", {pcm});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), GDN);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 6);
    // The row keeps its tax type 4 and free quantity 9, though the new line came with 1 and 1;
    // only the quantity checked above is the line's.
    EXPECT_EQ(q.value(2).toString().trimmed(), "4");
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 9);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE PrdId = ? AND GdnId = ?", {amx, GDN}), 1);
    // Of the two lines for A7 the last one stands: 8, not 5 and not 13.
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdId = ? AND GdnId = ?", {amx, GDN}).toDouble(), 8);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdId = ? AND GdnId = 1", {amx}).toDouble(), 2);
    // B1 in each of the two godowns and A7 in the window's godown. The A7 row of godown 1 was put
    // in without a movement and was not part of this save.
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE DocId = 99"), 3);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1"), 6);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1", 1), 3);
    EXPECT_DOUBLE_EQ(position(amx), 8);
}

// A shown row whose line takes another batch keeps its line when a later
// line makes the two rows of its old batch one, on both back ends.
TEST_P(OpeningStockSaveTest, AShownRowMovedToAnotherBatchOutlivesTheMergeOfItsOldBatchsRows)
{
    const long long amx = product(QStringLiteral("AMOXY 250"));
    OpeningStockSave::SaveOpeningStock(st(), input({line(amx, "A7", 2, STRIP, 4), line(amx, "X1", 3, STRIP, 4)}));
    // Gives two rows the same batch, a state the save itself would have merged.
    yr().execute("UPDATE OpStk SET PrdExt1 = 'A7' WHERE PrdExt1 = 'X1'");
    OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(st(), GDN, COST, 0);
    QList<OpLine> shown = OpeningStockLoad::NextPage(st(), sel);
    ASSERT_EQ(shown.size(), 2);
    OpLine moved = shown[0];
    moved.batchNo = QStringLiteral("C9");
    // Clears the old batch's id, so that the batch is looked up by the new number; the line keeps
    // its row id and so still rewrites the shown row.
    moved.prdEntId = 0;
    moved.qty = 6;

    // The order matters: the first line has moved its row to C9 by the time the second gathers the
    // rows of A7. A merge working from the batches as they were before the save would delete the
    // moved row.
    Input in = input({moved, line(amx, "A7", 8, STRIP, 4)});
    in.shown = true;
    in.shownIds = QSet<long long>(sel.ids.begin(), sel.ids.end());
    ASSERT_TRUE(OpeningStockSave::SaveOpeningStock(st(), in).saved()) << rec.texts().join(u'|').toStdString();

    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdExt1 = 'C9'").toDouble(), 6);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE PrdExt1 = 'A7'"), 1);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdExt1 = 'A7'").toDouble(), 8);
    EXPECT_DOUBLE_EQ(batchBalance(amx, "C9"), 6);
}

TEST_P(OpeningStockSaveTest, AFailingSaveLeavesEverythingAsItWas)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    OpeningStockSave::SaveOpeningStock(st(), input({line(pcm, "B1", 10, STRIP, 2)}));
    const double before = stockValue();
    // With the table out of reach the save cannot write its movements and has to fail.
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntDet RENAME TO PrdEntDetAway"));
    // One line rewrites the B1 row and the other adds a batch, so both a change and an addition
    // have to be undone.
    const Input again = input({line(pcm, "B1", 4, STRIP, 2), line(pcm, "B9", 4, STRIP, 2)});
    rec.clear();
    OpeningStockSave::Result r;
    EXPECT_NO_THROW(r = OpeningStockSave::SaveOpeningStock(st(), again));
    // Put back before the first ASSERT, which would leave the test at once, and before the
    // balances are read again.
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntDetAway RENAME TO PrdEntDet"));
    EXPECT_EQ(r.status, OpeningStockSave::Status::Failed);
    // The save's own box says what failed; the window keeps the lines.
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(rec.boxes[0].title, "Informative message");
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Saving): ")) << rec.boxes[0].text.toStdString();
    // No transaction may stay open after the failure, or the next save would run inside it.
    EXPECT_EQ(yr().transactionDepth(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 1);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk").toDouble(), 10);
    // One batch means that B9 did not stay behind without a row.
    EXPECT_EQ(count("SELECT count(*) FROM PrdEnt"), 1);
    EXPECT_DOUBLE_EQ(stockValue(), before);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1"), 10);

    // The same lines saved again go in whole.
    rec.clear();
    EXPECT_TRUE(OpeningStockSave::SaveOpeningStock(st(), again).saved());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B1"), 4);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B9"), 4);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(OpeningStockSaveTest, TheValueCountsEveryKindAndStrayCostCentresGetOne)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    opening(pcm, STRIP, 3, 3, 0, 1, 1, 10);
    // A row of another kind than 99 and without a cost centre, as the save below would not write
    // it.
    yr().execute("UPDATE OpStk SET DocId = 84, CostId = 0");
    // A save without lines still recounts the value and mends the cost centre: 3 at 10 makes 30,
    // and the 0 becomes 1.
    OpeningStockSave::SaveOpeningStock(st(), input({}));
    EXPECT_DOUBLE_EQ(stockValue(), 30);
    EXPECT_EQ(count("SELECT CostId FROM OpStk"), 1);
    // The value goes to OpStkValBS; these two columns stay at 0.
    EXPECT_DOUBLE_EQ(set().value("SELECT OpStkVal + ClStkVal FROM StkSet").toDouble(), 0);
}

// Needs no database, so it is a plain TEST that runs once. An id of 0 means not chosen, the godown
// is asked for before the cost centre, and an empty text means that the header is complete.
TEST(OpeningStockSaveRules, TheHeaderNeedsAGodownAndACostCentre)
{
    Input in;
    EXPECT_EQ(OpeningStockSave::ValidateOpStkHeader(in), "Select Godown of the product.");
    in.gdnId = 1;
    EXPECT_EQ(OpeningStockSave::ValidateOpStkHeader(in), "Select cost enter.");
    in.costId = 1;
    EXPECT_EQ(OpeningStockSave::ValidateOpStkHeader(in), "");
}

TEST_P(OpeningStockSaveTest, CheckAndCorrectRemovesDoubledOpeningMovementsOfAGodown)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    const long long once = batch(pcm, "B1");
    const long long twice = batch(pcm, "B2");
    const long long twoGodowns = batch(pcm, "B3");
    move(once, 99, st().gdtFrDate, 5);
    move(twice, 99, st().gdtFrDate, 5);
    move(twice, 99, st().gdtFrDate, 5);
    Move other;
    other.gdnId = GDN;
    move(twice, 99, st().gdtFrDate, 7, other);
    // One opening movement in each of two godowns, as the carry-forward writes them.
    move(twoGodowns, 99, st().gdtFrDate, 4);
    move(twoGodowns, 99, st().gdtFrDate, 6, other);
    // Counts the doubled batch and godown pair, not the rows deleted. Both movements of 5 go, not
    // just the second, which is why godown 1 has none left for B2 below.
    EXPECT_EQ(OpeningStockSave::CheckNDel(st()), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE PrdEntId = ?", {once}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE PrdEntId = ? AND GdnId = 1", {twice}), 0);
    // The same batch in the other godown has a single movement and keeps it; doubling is judged
    // for each godown apart.
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE PrdEntId = ? AND GdnId = ?", {twice, GDN}), 1);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B3", 1), 4);
    EXPECT_DOUBLE_EQ(batchBalance(pcm, "B3", GDN), 6);
}

TEST_P(OpeningStockSaveTest, SelectionsPageByTwentyAndKeepTheirWorkRowsApart)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"), 7);
    const long long other = product(QStringLiteral("OTHER"), 8);
    QList<OpLine> lines;
    // One line more than a page holds, so the selection of 21 must split into 20 and 1.
    for (int i = 0; i < 21; ++i)
        lines << line(pcm, QStringLiteral("B%1").arg(i), 1, STRIP, 1);
    lines << line(other, "X", 1, STRIP, 1);
    OpeningStockSave::SaveOpeningStock(st(), input(lines));

    // Work rows of a run still under way; loading the selection below must neither read nor delete
    // them.
    const long long held = OpeningStockLoad::WriteTempProducts(st(), {other});
    OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(st(), GDN, COST, 7);
    EXPECT_EQ(sel.ids.size(), 21);
    EXPECT_EQ(OpeningStockLoad::NextPage(st(), sel).size(), 20);
    EXPECT_FALSE(sel.exhausted());
    EXPECT_EQ(OpeningStockLoad::NextPage(st(), sel).size(), 1);
    EXPECT_TRUE(sel.exhausted());
    // Asking again after the end is allowed and gives an empty page.
    EXPECT_TRUE(OpeningStockLoad::NextPage(st(), sel).isEmpty());
    // The 22 takes in the line of the other product as well, although the selection by 7 has only
    // 21 rows.
    EXPECT_DOUBLE_EQ(sel.totalQty, 22);
    // Another run's rows stay; this run's are gone.
    EXPECT_EQ(count("SELECT count(*) FROM TempOpStk WHERE TempId = ?", {held}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM TempOpStk"), 1);
    // 0 sets no limit by that number, so both products come.
    EXPECT_EQ(OpeningStockLoad::OpenSelection(st(), GDN, COST, 0).ids.size(), 22);
}

// Whatever a batch number or expiry holds is stored as typed, through every
// way a save writes (new rows, their batches and movements, and rows
// rewritten); a save of what stands changes nothing, one of a changed line
// changes that line alone.
TEST_P(OpeningStockSaveTest, TextsAreStoredAsTypedAndASaveOfWhatStandsChangesNothing)
{
    const long long pcm = product(QStringLiteral("PARACIP 500"));
    const long long amx = product(QStringLiteral("AMOXY 250"));
    // Backslash, comma, braces, quotes, apostrophe and the word NULL each have a meaning in SQL or
    // in bulk text formats, and would come back changed if a write did not escape them.
    const QStringList batches{QStringLiteral("B\\1,\"{x}\""), QStringLiteral("O'NEIL NULL"), QStringLiteral("b-1")};
    QList<OpLine> lines{line(pcm, batches[0], 3, STRIP, 2.5, QStringLiteral("a,\"b\"\\")),
                        line(pcm, batches[1], 4, BOX, 0.1, QStringLiteral("31/Dec/2027")),
                        line(amx, batches[2], 1e-3, STRIP, 1.0 / 3)};
    OpeningStockSave::SaveOpeningStock(st(), input(lines));
    // One text for each line, joining its row, batch and movement. SPId is included so that a
    // comparison also catches a row deleted and added again under a new id.
    const auto stored = [&] {
        QStringList out;
        QSqlQuery q = yr().exec("SELECT o.PrdExt1, o.PrdExt2, o.Qty, o.Rate, o.SrNo, e.RgEntNo, e.RgPgNo, d.PrdQty, "
                                "d.PrdRate, d.SPId FROM OpStk o, PrdEnt e, PrdEntDet d WHERE e.PrdId = o.PrdId AND "
                                "upper(trim(e.RgEntNo)) = upper(trim(o.PrdExt1)) AND d.PrdEntId = e.PrdEntId AND "
                                "d.DocId = 99 ORDER BY o.SrNo");
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 10; ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    };
    const QStringList first = stored();
    ASSERT_EQ(first.size(), 3);
    // Stops before SPId, which the database hands out. The expiry stays as typed in the row, but
    // is empty in the batch because it is not a date.
    EXPECT_TRUE(first[0].startsWith(QStringLiteral("B\\1,\"{x}\"|a,\"b\"\\|3|2.5|1|B\\1,\"{x}\"||3|2.5|")))
        << first[0].toStdString();
    EXPECT_TRUE(first[1].startsWith(QStringLiteral("O'NEIL NULL|31/Dec/2027|4|0.1|2|O'NEIL NULL|31/Dec/2027|4|0.1|")))
        << first[1].toStdString();
    // Compared as numbers, since 1/3 has no exact decimal text and would show a rounding on the
    // way in.
    EXPECT_DOUBLE_EQ(yr().value("SELECT Rate FROM OpStk WHERE PrdId = ?", {amx}).toDouble(), 1.0 / 3);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdId = ?", {amx}).toDouble(), 1e-3);

    // Saved again as new entry: each line finds its row, batch and movement.
    OpeningStockSave::SaveOpeningStock(st(), input(lines));
    // Equal down to the ids, so the rows were rewritten in place.
    EXPECT_EQ(stored(), first);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet"), 3);

    // A changed line, and the lines in another order.
    lines[1].qty = 7;
    // With the order reversed, a save that matched lines to rows by position would write one
    // batch's quantity into another's row.
    std::swap(lines[0], lines[2]);
    OpeningStockSave::SaveOpeningStock(st(), input(lines));
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdExt1 = ?", {batches[1]}).toDouble(), 7);
    EXPECT_DOUBLE_EQ(yr().value("SELECT d.PrdQty FROM PrdEntDet d, PrdEnt e WHERE d.PrdEntId = e.PrdEntId AND "
                                "e.RgEntNo = ?",
                                {batches[1]})
                         .toDouble(),
                     7);
    // The two swapped lines only exchange serial numbers, 3 with 1; still three rows, none added.
    EXPECT_EQ(count("SELECT SrNo FROM OpStk WHERE PrdId = ?", {amx}), 1);
    EXPECT_EQ(count("SELECT SrNo FROM OpStk WHERE PrdExt1 = ?", {batches[0]}), 3);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 3);
}

// Runs every TEST_P above on each back end; the header rules are outside it.
INSTANTIATE_BOTH_BACKENDS(OpeningStockSaveTest);

}  // namespace
