// The data repair run of "Update Database" over a year broken by hand:
// orphan and missing batch rows, repeated links and opening movements,
// engine rows without a document, missing reserved masters.
#include "admin/DataRepair.h"
#include "admin/LXUtil04.h"
#include "admin/ui/frmUpDatPhrm.h"
#include "core/DbError.h"
#include "core/PendingRun.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QProgressBar>
#include <QSqlQuery>

namespace {

// Vouchers, links and the counts the repair tests read.
class RepairRows : public StockTest {
protected:
    // Writes one File1 header with a single File2 line and no link. A voucher counts as linked
    // only once the caller passes the returned id to link(), so leaving that call out is how the
    // tests make an unlinked voucher.
    long long voucher(const QString& docId)
    {
        // The id is fetched before the insert because the File2 line has to carry it as its
        // File1Id.
        const long long id = nextId(yr(), "File1", "File1Id");
        TestVoucher(yr()).id(id).newId(newId).oldId(oldId).docId(docId).date(d(2026, 6, 1)).costId(1).insert();
        TestVoucherLine(yr()).id(nextId(yr(), "File2", "File2Id")).file1Id(id).actId(1).costId(1).insert();
        return id;
    }

    // Ties a document to an engine row. The callers pass a File1 id with engine 1 and an SF1 id
    // with engine 2. Nothing here looks for an existing link, so calling it again with the same
    // arguments makes the repeats the repair has to find.
    long long link(int module, long long spId, int engine, long long engineId)
    {
        const long long id = nextId(yr(), "MdlsDefM", "MdlDefMId");
        TestDocLink(st()).id(id).module(module).engine(engine).span(spId, engineId).insert();
        return id;
    }

    // Reads the first value of a query as a number, so it also serves to fetch an id or a computed
    // column. A Null comes out as 0.
    long long count(Connection& cn, const QString& sql, const QVariantList& params = {})
    {
        return cn.value(sql, params).toLongLong();
    }
    // Looks in the year database; master tables are checked with count(mst(), ...). Table and
    // column names cannot be bound as parameters, so they are put into the SQL text and must be
    // literals from the tests. The id is bound.
    bool has(const char* table, const char* key, long long id)
    {
        return count(
                   yr(),
                   QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                   {id}) > 0;
    }
};

// Builds one damaged year in SetUp and keeps the ids of its rows, so each test can ask afterwards
// which of them the repair removed, completed or left. Every test in this group starts from the
// same damage, including those that add rows of their own.
class DataRepairTest : public RepairRows {
protected:
    // B1 is the batch the purchase line should be matched to. The orphan batch has a single
    // movement, and that movement's line is missing.
    long long prd = 0, b1 = 0, orphanBatch = 0;
    long long pur = 0, purLine = 0, sale = 0, saleLine = 0, empty = 0;
    // Movements are named by what should happen to them: opFirst stays and opRepeat goes, while
    // opNoMove is an opening row that has to be given a movement.
    long long orphanMove = 0, shortage = 0, excess = 0, opTwice = 0, opFirst = 0, opRepeat = 0, opNoMove = 0;
    long long zeroA = 0, zeroB = 0;
    // The first three are link ids in MdlsDefM; the sf1 ones are journal headers in SF1.
    long long kept = 0, repeatSame = 0, repeatOther = 0, sf1Kept = 0, sf1Other = 0, sf1Unlinked = 0;
    long long voucherUnlinked = 0, receipt = 0;

    void SetUp() override
    {
        RepairRows::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested again here before any row is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
        b1 = batch(prd, QStringLiteral("B1"), QStringLiteral("31/Mar/2028"));
        orphanBatch = batch(prd, QStringLiteral("GONE"));

        // A purchase line whose batch number carries blanks and whose
        // expiry is written another way, without its movement.
        pur = doc(92, d(2026, 5, 1));
        // The line is entered with 10 and then changed to 2 in Qty1 and 12 in BasQty. The movement
        // the repair writes must therefore hold 12, not the 10 first given.
        purLine = line(pur, {.prdId = prd, .qty = 10, .rate = 4});
        yr().exec("UPDATE SPDet SET RgEntNo = ' b1 ', RgPgNo = '31/03/2028', Qty1 = 2, BasQty = 12 WHERE SPDetId = ?",
                  {purLine});
        // A sales line without expiry whose batch is not there at all.
        sale = doc(93, d(2026, 6, 1));
        saleLine = line(sale, {.prdId = prd, .qty = 3, .rate = 6});
        // With an empty expiry and an unknown number B2, the repair cannot match a batch and has
        // to add one.
        yr().exec("UPDATE SPDet SET RgEntNo = 'B2', RgPgNo = '' WHERE SPDetId = ?", {saleLine});

        // A movement whose line is gone; the adjustments' movements have none.
        orphanMove = move(orphanBatch, 93, d(2026, 6, 2), 1, Move(), sale);
        // The movement still names the existing sale, and just its line id is pointed away.
        // Checking that the document exists is therefore not enough to find this orphan.
        yr().exec("UPDATE PrdEntDet SET SPDetId = 999 WHERE PrdEntDetId = ?", {orphanMove});
        // Documents 100 and 101 carry 0 as their document id. They must survive, so a missing
        // document alone is no ground for deleting a movement.
        shortage = move(b1, 100, d(2026, 7, 1), 1, Move(), 0);
        excess = move(b1, 101, d(2026, 7, 2), 1, Move(), 0);

        // Opening stock: one row moved twice, one not at all, and two
        // movements written without their row's id.
        opTwice = opening(prd, STRIP, 5, 5);
        // Besides the batch details, this row gets godown 0 and cost centre -1, and the repair
        // should set both to 1.
        yr().exec("UPDATE OpStk SET PrdExt1 = 'B1', PrdExt2 = '31/Mar/2028', GdnId = 0, CostId = -1 WHERE OpStkId = ?",
                  {opTwice});
        // Both movements name the same OpStk row and agree in date and quantity. The one written
        // first is expected to stay.
        opFirst = move(b1, 99, d(2026, 4, 1), 5, Move(), opTwice);
        opRepeat = move(b1, 99, d(2026, 4, 1), 5, Move(), opTwice);
        opNoMove = opening(prd, STRIP, 7, 7);
        yr().exec("UPDATE OpStk SET PrdExt1 = 'B1', PrdExt2 = '31/Mar/2028' WHERE OpStkId = ?", {opNoMove});
        // Both have 0 where the OpStk id belongs. Grouping opening movements by that id without
        // leaving out 0 would take the second for a repeat of the first and lose its stock.
        zeroA = move(b1, 99, d(2026, 4, 1), 1, Move(), 0);
        zeroB = move(b1, 99, d(2026, 4, 1), 2, Move(), 0);

        // A document without lines, with its voucher, journal and links.
        empty = doc(92, d(2026, 8, 1));
        const long long emptyVoucher = voucher(QStringLiteral("92"));
        const long long emptyJournal = journal(92, d(2026, 8, 1), prd, STRIP, 1, 1);
        // One link for each engine, so removing the document has to reach both the voucher and the
        // journal.
        link(2, empty, 1, emptyVoucher);
        link(2, empty, 2, emptyJournal);

        // The sale's journal linked three times: twice to the same header,
        // once to another.
        sf1Kept = journal(93, d(2026, 6, 1), prd, STRIP, 3, 3);
        sf1Other = journal(93, d(2026, 6, 1), prd, STRIP, 3, 3);
        for (long long sf1 : {sf1Kept, sf1Other})
            yr().exec("UPDATE SF1 SET DocNo = ? WHERE SF1Id = ?", {sale, sf1});
        // The order matters: the first link is the one expected to be kept. The second names the
        // same journal, so deleting a repeat together with its journal would destroy the kept
        // link's entry. The third names a different journal, which should go.
        kept = link(2, sale, 2, sf1Kept);
        repeatSame = link(2, sale, 2, sf1Kept);
        repeatOther = link(2, sale, 2, sf1Other);
        // A journal and a voucher without any link, both expected to be deleted by the full run.
        // The window's accounts check treats an unlinked journal of document 95 differently and
        // leaves it.
        sf1Unlinked = journal(95, d(2026, 9, 1), prd, STRIP, 1, 1);
        voucherUnlinked = voucher(QStringLiteral("93"));
        // Also unlinked, but of document 69, which is expected to stand without a link.
        receipt = voucher(QStringLiteral("69"));

        // Reserved masters: group 24 and accounts 27, 28 missing, 26 renamed.
        mst().exec("DELETE FROM ActGrpMst WHERE ActGrpId = 24");
        mst().exec("DELETE FROM ActMst WHERE ActId IN (27, 28)");
        // The account exists under another name. The repair must go by the id and leave the name
        // the user gave it.
        mst().exec("UPDATE ActMst SET ActName = 'Round Off' WHERE ActId = 26");
        // The godown carries a company id 50 above the open one, which the two back ends handle
        // differently.
        TestGodown(mst())
            .id(9)
            .newId(newId + 50)
            .locId(1)
            .code(QStringLiteral("X"))
            .name(QStringLiteral("Other"))
            .insert();
    }
};

TEST_P(DataRepairTest, RepairsTheBrokenYearAndASecondRunChangesNothing)
{
    // An open item of a bill of the year before.
    insertRow(yr(), QStringLiteral("AgA1"),
              {{"AgA1Id", 1},
               {"NewId", newId},
               {"OldId", oldId},
               {"LocId", st().gintLocId},
               {"DocId", 93},
               {"DocDate", d(2026, 3, 31)},
               {"DocAmt", 10.0},
               {"ActId", 101}});
    DataRepair::Run(st());
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM AgA1"), 0);

    // Batches: the purchase line found B1 despite blanks and case; the
    // sales line got one batch B2; the orphan and its unused batch went.
    EXPECT_FALSE(has("PrdEntDet", "PrdEntDetId", orphanMove));
    // The batch goes because its one movement was deleted, so orphan movements have to be dealt
    // with before unused batches.
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM PrdEnt WHERE RgEntNo = 'GONE'"), 0);
    QSqlQuery m = yr().exec("SELECT PrdEntId, PrdQty, DocId, DocDate FROM PrdEntDet WHERE SPId = ? AND SPDetId = ?",
                            {pur, purLine});
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toLongLong(), b1);
    EXPECT_DOUBLE_EQ(m.value(1).toDouble(), 12);  // billed and free
    EXPECT_EQ(m.value(2).toInt(), 92);
    EXPECT_EQ(toDate(m.value(3)), d(2026, 5, 1));
    // Exactly one movement for the line; a second would count the purchase twice in stock.
    EXPECT_FALSE(m.next());
    // Here count() fetches the batch id itself. The check above 0 confirms that one was found
    // before its number is read.
    const long long b2 = count(yr(), "SELECT PrdEntId FROM PrdEntDet WHERE SPId = ? AND SPDetId = ?", {sale, saleLine});
    EXPECT_GT(b2, 0);
    EXPECT_EQ(yr().value("SELECT RgEntNo FROM PrdEnt WHERE PrdEntId = ?", {b2}).toString(), QStringLiteral("B2"));
    // B1 and B2 are left. A third batch would mean that ' b1 ' with 31/03/2028 was not recognised
    // as B1 with 31/Mar/2028, or that GONE remained.
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM PrdEnt"), 2);

    // The adjustments' and the id-less opening movements stay; the repeat
    // of an opening row goes; the row without one gets it.
    for (long long id : {shortage, excess, opFirst, zeroA, zeroB})
        EXPECT_TRUE(has("PrdEntDet", "PrdEntDetId", id)) << id;
    EXPECT_FALSE(has("PrdEntDet", "PrdEntDetId", opRepeat));
    // For document 99, SPId holds an OpStk id instead of a document's id. The DocId condition is
    // needed because a purchase or sale could have the same number.
    QSqlQuery o =
        yr().exec("SELECT PrdEntId, PrdQty, DocDate FROM PrdEntDet WHERE DocId = 99 AND SPId = ?", {opNoMove});
    ASSERT_TRUE(o.next());
    EXPECT_EQ(o.value(0).toLongLong(), b1);
    EXPECT_DOUBLE_EQ(o.value(1).toDouble(), 7);
    // The added opening movement is dated at the start of the open year, st().gdtFrDate.
    EXPECT_EQ(toDate(o.value(2)), st().gdtFrDate);

    // The empty document went with everything it owned.
    EXPECT_FALSE(has("SP", "SPId", empty));
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?", {empty}), 0);
    // DocId is text in File1. The other purchase has no voucher, so the count can be expected to
    // be 0.
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM File1 WHERE DocId = '92'"), 0);

    // Repeated links: the kept link's journal stays though a repeat named it.
    EXPECT_TRUE(has("MdlsDefM", "MdlDefMId", kept));
    EXPECT_FALSE(has("MdlsDefM", "MdlDefMId", repeatSame));
    EXPECT_FALSE(has("MdlsDefM", "MdlDefMId", repeatOther));
    EXPECT_TRUE(has("SF1", "SF1Id", sf1Kept));
    // The header alone would not prove the entry survived, so its SF2 line is counted too.
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM SF2 WHERE SF1Id = ?", {sf1Kept}), 1);
    EXPECT_FALSE(has("SF1", "SF1Id", sf1Other));
    EXPECT_FALSE(has("SF2", "SF1Id", sf1Other));
    EXPECT_FALSE(has("SF1", "SF1Id", sf1Unlinked));
    EXPECT_FALSE(has("File1", "File1Id", voucherUnlinked));
    EXPECT_FALSE(has("File2", "File1Id", voucherUnlinked));
    EXPECT_TRUE(has("File1", "File1Id", receipt));

    // Reserved masters added, the renamed one kept; godown and cost centre 1.
    EXPECT_EQ(mst().value("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = 24").toString(),
              QStringLiteral("Duties & Taxes"));
    // Accounts 27 and 28 must come back under group 24, which was itself missing and has to be
    // added as well.
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM ActMst WHERE ActId IN (27, 28) AND ActGrpId = 24"), 2);
    EXPECT_EQ(mst().value("SELECT ActName FROM ActMst WHERE ActId = 28").toString(), QStringLiteral("Excise"));
    EXPECT_EQ(mst().value("SELECT ActName FROM ActMst WHERE ActId = 26").toString(), QStringLiteral("Round Off"));
    // One number checks both columns: 1 * 10 + 1 = 11. Before the repair it was 0 * 10 - 1 = -1.
    EXPECT_EQ(count(yr(), "SELECT GdnId * 10 + CostId FROM OpStk WHERE OpStkId = ?", {opTwice}), 11);
    // A godown of another company's id: the embedded repair removes it, the
    // server's takes it into the open company.
    const bool server = st().backEnd() == BackEnd::Server;
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM GdnMst WHERE GdnId = 9"), server ? 1 : 0);
    if (server) {
        EXPECT_EQ(count(mst(), "SELECT NewId FROM GdnMst WHERE GdnId = 9"), newId);
    }

    // The dumps are taken after the first run, so the second must leave the rows exactly as they
    // are. Deleting a repaired row and writing it again under a new id would show up as a
    // difference.
    const QStringList year = dumpDatabase(yr());
    const QStringList masters = dumpDatabase(mst());
    DataRepair::Run(st());
    EXPECT_EQ(dumpDatabase(yr()), year);
    EXPECT_EQ(dumpDatabase(mst()), masters);
}

// Turns batch keeping off for one product and gives it a sale and an opening row, both without
// movements. The damage from SetUp is repaired in the same run, which shows that the product is
// what decides.
TEST_P(DataRepairTest, AProductNotKeptByBatchGetsNoBatchRows)
{
    const long long plain = product(QStringLiteral("PLAIN"));
    mst().exec("UPDATE PrdMst SET PrdNoCtrl = '0' WHERE PrdId = ?", {plain});
    const long long bill = doc(93, d(2026, 6, 5));
    line(bill, {.prdId = plain, .qty = 2, .rate = 5});
    opening(plain, STRIP, 4, 4);
    DataRepair::Run(st());
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM PrdEnt WHERE PrdId = ?", {plain}), 0);
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM PrdEntDet WHERE SPId = ?", {bill}), 0);
    // The movement has no product condition to filter on here, so the product is reached through
    // the OpStk row that SPId names.
    EXPECT_EQ(count(yr(),
                    "SELECT count(*) FROM PrdEntDet d JOIN OpStk o ON o.OpStkId = d.SPId WHERE d.DocId = 99 "
                    "AND o.PrdId = ?",
                    {plain}),
              0);
    // The product kept by batch still gets its rows.
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM PrdEntDet WHERE SPId = ? AND SPDetId = ?", {sale, saleLine}), 1);
}

// Stops the repair twice, once through the progress callback and once through a database error,
// and compares full dumps to show that partial work is rolled back.
TEST_P(DataRepairTest, AFailureOrACancelKeepsNothing)
{
    const QStringList year = dumpDatabase(yr());
    const QStringList masters = dumpDatabase(mst());
    // Cancelled in the last progress step, after every other step wrote.
    int calls = 0;
    // A trial run counts the progress calls, its callback always answering true. Both outer
    // transactions end uncommitted, so the real run starts from the same rows and makes the same
    // number of calls.
    const int total = [&] {
        int n = 0;
        Transaction y(yr());
        Transaction m(mst());
        DataRepair::Run(st(), [&](int, int) { return ++n > 0; });
        return n;  // both roll back
    }();
    // The callback answers false exactly on the last call. With a total of 12, calls 1 to 11
    // continue and call 12 cancels.
    EXPECT_THROW(DataRepair::Run(st(), [&](int, int) { return ++calls < total; }), DataRepair::Cancelled);
    EXPECT_EQ(dumpDatabase(yr()), year);
    EXPECT_EQ(dumpDatabase(mst()), masters);

    // A database failure part-way (after the orphans were deleted).
    mst().execRaw(QStringLiteral("DROP TABLE ActGrpMst"));
    EXPECT_THROW(DataRepair::Run(st()), DbError);
    EXPECT_EQ(dumpDatabase(yr()), year);
}

// Year and masters are committed one after the other, so a stop in between leaves one saved and
// the other not. The RunMark row in the year database records that state for the next run.
TEST_P(DataRepairTest, ARunStoppedBetweenItsTwoCommitsIsCompletedByTheNext)
{
    const QStringList masters = dumpDatabase(mst());
    // The hook throws once the year is committed and before the masters are, which stands in for a
    // crash at that point.
    PendingRun::SetBetweenCommits([](const QString&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Updating data"), QString(), QStringLiteral("cut"));
    });
    EXPECT_THROW(DataRepair::Run(st()), DbError);
    // The hook outlasts the call, so it must be cleared or the completing run below would be cut
    // off too.
    PendingRun::SetBetweenCommits({});
    // The year is repaired, the masters are not yet: the note says so.
    EXPECT_FALSE(has("PrdEntDet", "PrdEntDetId", orphanMove));
    EXPECT_EQ(dumpDatabase(mst()), masters);
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM RunMark"), 1);
    // The failed run shows no box of its own; it reports through the exception.
    EXPECT_TRUE(rec.boxes.empty());

    DataRepair::Run(st());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The last data repair stopped after the year was saved and before "
                                                "the masters were saved.\nThis run completes it."));
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM ActMst WHERE ActId IN (27, 28) AND ActGrpId = 24"), 2);
    EXPECT_EQ(count(yr(), "SELECT count(*) FROM RunMark"), 0);
    // The recorded boxes are cleared so that the third run can be shown to say nothing: with the
    // mark gone there is nothing left to complete.
    rec.clear();
    DataRepair::Run(st());
    EXPECT_TRUE(rec.boxes.empty());
}

// Drives the window through its click handlers. Answers are queued in rec before a click, and the
// boxes shown are read back from it.
TEST_P(DataRepairTest, WindowAsksFirstAndRunsBothButtons)
{
    frmUpDatPhrm w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Update Database"));
    EXPECT_EQ(w.cmdUpdate->text(), QStringLiteral("1. &Update Database Structure"));
    EXPECT_EQ(w.cmdUpDat->text(), QStringLiteral("2. &Update Database"));

    rec.answers.push_back(Msg::No);
    EXPECT_FALSE(w.cmdUpDat_Click());
    EXPECT_TRUE(has("PrdEntDet", "PrdEntDetId", orphanMove));
    ASSERT_EQ(rec.boxes.size(), 1u);
    // No is the default button, so pressing Enter by habit does not start the repair.
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    rec.clear();

    rec.answers.push_back(Msg::Yes);
    EXPECT_TRUE(w.cmdUpDat_Click());
    EXPECT_FALSE(has("PrdEntDet", "PrdEntDetId", orphanMove));
    // The texts are copied before clearing, because they are compared at the end with those of the
    // structure update.
    const QStringList after = rec.texts();
    rec.clear();

    // The structure update: a database that lacks a table gets it back.
    yr().execRaw(QStringLiteral("DROP TABLE TmpH1"));
    ASSERT_FALSE(yr().tableExists(QStringLiteral("TmpH1")));
    EXPECT_TRUE(w.cmdUpdate_Click());
    EXPECT_TRUE(yr().tableExists(QStringLiteral("TmpH1")));
    // The server back end ends with a completion message and the embedded one does not. The same
    // list is used for both buttons.
    const QStringList expected =
        GetParam() == BackEnd::Server ? QStringList{QStringLiteral("Data upate complete")} : QStringList{};
    // mid(1) skips the question. What follows is the notice about last year, then the back end's
    // own ending.
    EXPECT_EQ(after.mid(1), QStringList{LXUtil04::MsgLastYearRemoved} + expected);
    EXPECT_EQ(rec.texts(), expected);
}

INSTANTIATE_BOTH_BACKENDS(DataRepairTest);

// The smaller checks of the window over a few rows broken by hand, beside
// sound ones of the same kind.
class UpdateChecksTest : public RepairRows {
protected:
    // Voucher ids, of which saleLinked, receipt and otherCompany should survive the accounts check
    // and the other three should go.
    long long saleLinked = 0, saleUnlinked = 0, return210 = 0, receipt = 0, bare = 0, otherCompany = 0;
    long long sf1Linked = 0, sf1Unlinked = 0, sf1Transfer = 0;
    long long oneUnit = 0, twoUnits = 0, threeUnits = 0, unsetUnit = 0;

    void SetUp() override
    {
        RepairRows::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const long long sale = doc(93, d(2026, 6, 1));
        saleLinked = voucher(QStringLiteral("93"));
        link(2, sale, 1, saleLinked);
        saleUnlinked = voucher(QStringLiteral("93"));
        // The document id has a trailing blank. It must still be read as 210, which needs a link,
        // or this unlinked voucher would be left behind.
        return210 = voucher(QStringLiteral("210 "));
        receipt = voucher(QStringLiteral("69"));
        // Same document id as the receipt, but its File2 line is deleted. That missing line, not
        // the missing link, is the reason for it to go.
        bare = voucher(QStringLiteral("69"));
        yr().exec("DELETE FROM File2 WHERE File1Id = ?", {bare});
        // As unlinked as saleUnlinked, but moved to another company, so the check must leave it
        // alone.
        otherCompany = voucher(QStringLiteral("93"));
        yr().exec("UPDATE File1 SET NewId = ? WHERE File1Id = ?", {newId + 50, otherCompany});
        const long long prd = product();
        sf1Linked = journal(93, d(2026, 6, 1), prd, STRIP, 1, 1);
        link(2, sale, 2, sf1Linked);
        sf1Unlinked = journal(210, d(2026, 6, 1), prd, STRIP, 1, 1);
        // Unlinked like the 210 journal above, yet expected to stay, so the journal check has to
        // look at the document id as well as the link.
        sf1Transfer = journal(95, d(2026, 6, 1), prd, STRIP, 1, 1);

        // Every text is padded with blanks. The second address line is the control: it is not
        // among the columns the check trims. The apostrophe in the doctor's name would break an
        // update that pasted the name into its SQL.
        TestPatient(st())
            .id(1)
            .spId(sale)
            .customer("  RAMESH ")
            .name(" SITA")
            .add1("MG ROAD  ")
            .add2(" KEPT ")
            .city(" PUNE ")
            .doctor(QStringLiteral(" DR. D'SOUZA "))
            .insert();
        // A row with nothing to trim. Its doctor is Null and must not turn into an empty text.
        TestPatient(st())
            .id(2)
            .spId(sale)
            .customer("ASHA")
            .name("ASHA")
            .add1("")
            .city("PUNE")
            .doctor(QVariant())
            .insert();

        // Units 5, 0, 0; 5, 7, 0; 5, 7, 9; 5, unset, 0 (ids as units).
        const QList<QVariantList> units = {{5, 0, 0}, {5, 7, 0}, {5, 7, 9}, {5, QVariant(), 0}};
        // The pointers run parallel to the unit rows, so a new case needs an entry at the same
        // position in both lists.
        long long* ids[] = {&oneUnit, &twoUnits, &threeUnits, &unsetUnit};
        for (qsizetype i = 0; i < units.size(); ++i) {
            *ids[i] = product(QStringLiteral("PRODUCT %1").arg(i));
            mst().exec("UPDATE PrdMst SET PrdUnit1Id = ?, PrdUnit1Id2 = ?, PrdUnit1Id3 = ? WHERE PrdId = ?",
                       {units[i][0], units[i][1], units[i][2], *ids[i]});
            // Each product gets a rate for all three units, so what remains afterwards shows which
            // units the check accepted. For 5, 7, 0 the rate for 9 should go.
            for (int unit : {5, 7, 9}) {
                Rate r;
                r.date = d(2026, 4, 1);
                r.unitId = unit;
                rate(*ids[i], r);
            }
        }
        // Another company's rates of the product stay whatever its units.
        Rate other;
        other.unitId = 9;
        other.date = d(2026, 4, 1);
        // The product has unit 5 alone, so this rate for unit 9 would be deleted if the check did
        // not also compare the company.
        const long long otherRate = rate(oneUnit, other);
        mst().exec("UPDATE PrtyWRate SET NewId = ? WHERE PrtyWRateId = ?", {newId + 50, otherRate});
    }

    // Collects the first column in the order the query gives. Comparing whole lists catches a row
    // wrongly kept as well as one wrongly deleted.
    QList<long long> ids(Connection& cn, const QString& sql, const QVariantList& params = {})
    {
        QList<long long> out;
        QSqlQuery q = cn.exec(sql, params);
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }
    // Lists the units that still have a rate in the open company, sorted and joined, such as
    // "5,7". The other company's rate is left out and is counted separately.
    QString units(long long prdId)
    {
        QStringList out;
        QSqlQuery q =
            mst().exec("SELECT UnitId FROM PrtyWRate WHERE PrdId = ? AND NewId = ? ORDER BY UnitId", {prdId, newId});
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    }
};

TEST_P(UpdateChecksTest, EachButtonRepairsItsCaseAndLeavesSoundRowsAlone)
{
    frmUpDatPhrm w(st());
    EXPECT_EQ(w.cmdChkActEnt->text(), QStringLiteral("3. &Check Accounts Entries"));
    EXPECT_EQ(w.cmdChkDrName->text(), QStringLiteral("&Check and Correct Dr Name, Patient Name"));
    EXPECT_EQ(w.cmdChkUnits->text(), QStringLiteral("Check and correct Product rates"));
    // The window is shown before its height is read, so that the layout has been applied. It has
    // to fit a screen 768 pixels high.
    w.show();
    EXPECT_LE(w.minimumSizeHint().height(), 768);
    EXPECT_LE(w.height(), 768);

    // Accounts: No changes nothing and says nothing more.
    const QStringList year = dumpDatabase(yr());
    rec.answers.push_back(Msg::No);
    EXPECT_FALSE(w.cmdChkActEnt_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("This will check and correct accounts entries.\nDo you want to proceed?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confrimation question"));
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_EQ(dumpDatabase(yr()), year);
    rec.clear();

    rec.answers.push_back(Msg::Yes);
    EXPECT_TRUE(w.cmdChkActEnt_Click());
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Completed checking accounts entries."));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information message'"));
    rec.clear();
    // Of six vouchers three remain. The expected list relies on ids rising in the order SetUp made
    // the rows.
    EXPECT_EQ(ids(yr(), "SELECT File1Id FROM File1 ORDER BY File1Id"),
              (QList<long long>{saleLinked, receipt, otherCompany}));
    // The lines must go together with their headers; a File2 row left behind would add its id to
    // this list.
    EXPECT_EQ(ids(yr(), "SELECT DISTINCT File1Id FROM File2 ORDER BY File1Id"),
              (QList<long long>{saleLinked, receipt, otherCompany}));
    EXPECT_EQ(ids(yr(), "SELECT SF1Id FROM SF1 ORDER BY SF1Id"), (QList<long long>{sf1Linked, sf1Transfer}));
    EXPECT_EQ(ids(yr(), "SELECT DISTINCT SF1Id FROM SF2 ORDER BY SF1Id"), (QList<long long>{sf1Linked, sf1Transfer}));

    // Names: blanks around them go; other columns and Nulls stay.
    EXPECT_TRUE(w.cmdChkDrName_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Doctor and Patient names checked and corrected."));
    EXPECT_EQ(rec.boxes[0].title, QString());
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::None);
    rec.clear();
    QSqlQuery p =
        yr().exec("SELECT CustName, PatName, PatAdd1, PatAdd2, PatCity, DrName FROM PatInfo ORDER BY PatInfoId");
    ASSERT_TRUE(p.next());
    EXPECT_EQ(QStringList({p.value(0).toString(), p.value(1).toString(), p.value(2).toString(), p.value(3).toString(),
                           p.value(4).toString(), p.value(5).toString()}),
              QStringList({"RAMESH", "SITA", "MG ROAD", " KEPT ", "PUNE", "DR. D'SOUZA"}));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), QStringLiteral("ASHA"));
    // isNull is tested because toString() would give an empty text for a Null and for an empty
    // name alike.
    EXPECT_TRUE(p.value(5).isNull());

    // Product rates: only the units a product has stay.
    EXPECT_TRUE(w.cmdChkUnits_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Completed checking and correction of product rates."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    rec.clear();
    EXPECT_EQ(units(oneUnit), QStringLiteral("5"));
    EXPECT_EQ(units(twoUnits), QStringLiteral("5,7"));
    EXPECT_EQ(units(threeUnits), QStringLiteral("5,7,9"));
    // The second unit is Null, not 0, and this product keeps all three rates. A 0 means that there
    // is no such unit, while a Null leads to no deletion.
    EXPECT_EQ(units(unsetUnit), QStringLiteral("5,7,9"));
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrtyWRate WHERE NewId = ?", {newId + 50}), 1);
    // The bar counts the open company's products, and its value must reach the maximum by the end.
    const int products = int(count(mst(), "SELECT count(*) FROM PrdMst WHERE NewId = ?", {newId}));
    EXPECT_EQ(w.pg->maximum(), products);
    EXPECT_EQ(w.pg->value(), products);

    // A second press finds nothing more to do.
    const QStringList yearAfter = dumpDatabase(yr());
    const QStringList mastersAfter = dumpDatabase(mst());
    // One answer is enough for the three presses, as the accounts check is the one that asks.
    rec.answers.push_back(Msg::Yes);
    EXPECT_TRUE(w.cmdChkActEnt_Click());
    EXPECT_TRUE(w.cmdChkDrName_Click());
    EXPECT_TRUE(w.cmdChkUnits_Click());
    EXPECT_EQ(dumpDatabase(yr()), yearAfter);
    EXPECT_EQ(dumpDatabase(mst()), mastersAfter);
}

// Each handler must return false, show its own error text and undo what its earlier statements
// did.
TEST_P(UpdateChecksTest, AFailureSaysSoAndKeepsEveryRow)
{
    frmUpDatPhrm w(st());
    // Each check fails at its last statement, after the others wrote.
    yr().execRaw(QStringLiteral("DROP TABLE SF2"));
    yr().execRaw(QStringLiteral("DROP TABLE PatInfo"));
    mst().execRaw(QStringLiteral("DROP TABLE PrtyWRate"));
    // The dump is taken after the tables are dropped, so a later difference can come only from the
    // checks.
    const QStringList yearBroken = dumpDatabase(yr());
    rec.answers.push_back(Msg::Yes);
    EXPECT_FALSE(w.cmdChkActEnt_Click());
    EXPECT_FALSE(w.cmdChkDrName_Click());
    EXPECT_FALSE(w.cmdChkUnits_Click());
    // One question and three error boxes; no completion message may appear among them.
    ASSERT_EQ(rec.boxes.size(), 4u);
    EXPECT_TRUE(rec.boxes[1].text.startsWith(QStringLiteral("(CheckFile1-2) "))) << rec.boxes[1].text.toStdString();
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information message"));
    EXPECT_TRUE(rec.boxes[2].text.startsWith(QStringLiteral("(Checking doctor) "))) << rec.boxes[2].text.toStdString();
    EXPECT_EQ(rec.boxes[2].title, QStringLiteral("Checking doctor"));
    EXPECT_TRUE(rec.boxes[3].text.startsWith(QStringLiteral("(Checking product rates) ")))
        << rec.boxes[3].text.toStdString();
    EXPECT_EQ(dumpDatabase(yr()), yearBroken);
    // A successful run deletes these two vouchers, so finding them here shows that their deletion
    // was rolled back.
    EXPECT_TRUE(has("File1", "File1Id", saleUnlinked));
    EXPECT_TRUE(has("File1", "File1Id", bare));
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdMst WHERE PrdId = ?", {oneUnit}), 1);
}

INSTANTIATE_BOTH_BACKENDS(UpdateChecksTest);

}  // namespace
