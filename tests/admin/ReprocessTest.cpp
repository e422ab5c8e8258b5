// The reprocess of entries over a small year saved through the real saves:
// the rebuilt stock journal and batch register hold what the saves wrote, a
// cancel or a failure leaves the year as it was, and the window's options,
// refusals and messages.
#include "admin/Reprocess.h"
#include "admin/YearEnd.h"
#include "admin/ui/frmReproc.h"
#include "core/ActBal.h"
#include "core/DbError.h"
#include "core/ui/DateField.h"
#include "inventory/OpeningStockSave.h"
#include "inventory/StockAdjust.h"
#include "inventory/TransferSave.h"
#include "purchase/PurchaseSaveFixture.h"
#include "stock/mdlPhrmTmp.h"
#include "support/AdjustmentInput.h"
#include "support/BooksCheck.h"
#include "support/TransferCells.h"

#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Rebuilds the stock journal, the batch register and the vouchers of a small saved year, and
// compares snapshots of the tables taken before and after. SetUp enters the opening stock and
// saves eight documents; the tests then rebuild the year untouched, after damage, with stock
// adjustments added, or with a stop part way. The journal is compared with its row ids, the batch
// register by content, and the adjustment test by balances. The last test drives the same work
// through the window and reads its messages from the recorder. Counts expected in the tests rest
// on the documents SetUp saves.
const QList<int> kAllKinds{93, 210, 96, 95, 92, 97};

// Holds the saved year and the snapshot helpers the tests share. The tests work on what SetUp
// wrote, so a document added there shifts the counts they expect, such as 8 documents and 6
// journal headers.
class ReprocessTest : public PurchaseSaveFixture {
protected:
    // Stock comes in before it goes out: opening stock, then purchases and the sales return, then
    // the outward bills. Later steps need earlier ones, as the return of N1 looks up a batch that
    // the first purchase creates.
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        // A skip or fatal failure in the base SetUp leaves just that function, so it has to be
        // tested here before the year's tables are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixture's batches stand without opening-stock rows: the
        // opening stock is entered through its own save instead.
        yr().execute(QStringLiteral("DELETE FROM PrdEntDet"));
        // The movements went first because they refer to these batches through PrdEntId.
        yr().execute(QStringLiteral("DELETE FROM PrdEnt"));
        OpeningStockSave::Input op;
        op.gdnId = 1;
        op.costId = 1;
        op.lines = {opening(QStringLiteral("B1"), 100, 14.5), opening(QStringLiteral("B2"), 5, 9)};
        OpeningStockSave::SaveOpeningStock(st(), op);
        // The fixture's own batch rows are gone, so the ids have to be read again from those the
        // opening stock save wrote.
        b1 = batchId(QStringLiteral("B1"));
        b2 = batchId(QStringLiteral("B2"));

        // Inward on 10 and 12 May, outward on 20 May.
        PurchaseSave::Input pur = doc(smallSpecs());
        savePur(pur);
        PurSpec kept;
        kept.batch = QStringLiteral("N2");
        PurchaseSave::Input noStock = doc({kept});
        noStock.header.docNo = QStringLiteral("2");
        // This purchase gets a link to header 0 in place of a journal header, so it counts as a
        // document but not as a journal.
        noStock.header.dontUpdateStock = true;
        savePur(noStock);
        PurSpec back;
        back.batch = QStringLiteral("B1");
        back.qty = 1;
        PurchaseSave::Input ret = doc({back}, PurchaseDoc::KindSalesReturn);
        ret.header.docDate = QDate(2026, 5, 12);
        savePur(ret);

        LineSpec sold;
        // The free strips leave stock too: 10 sold and 2 free take 12 from the batch.
        sold.free = 2;
        saveSale(outward({sold, twoBoxes()}, 93, "1"));
        SalesSave::Input unstocked = outward({LineSpec{}}, 93, "2");
        // The sales counterpart of the second purchase: a bill that a run has to count without
        // giving it stock movements.
        unstocked.header.dontUpdateStock = true;
        saveSale(unstocked);
        LineSpec challan;
        challan.batch = QStringLiteral("B2");
        challan.qty = 1;
        saveSale(outward({challan}, 95, "1"));
        LineSpec returned;
        returned.batch = QStringLiteral("N1");
        // The id can be looked up only now, since N1 comes from the first purchase and is not part
        // of the opening stock.
        returned.prdEntId = batchId(QStringLiteral("N1"));
        returned.qty = 3;
        saveSale(outward({returned}, 97, "1"));
        saveSale(outward({twoBoxes()}, 210, "1"));
        // Three inward and five outward documents. The helpers report a failed save without
        // stopping, so this check keeps a test from running on an incomplete year.
        ASSERT_EQ(count(QStringLiteral("SP")), 8);
    }

    // An opening line of product 101 in unit 2. The third rate is one above the others, 15.5 for a
    // rate of 14.5, so that the rates are not all alike.
    OpStkLines::Line opening(const QString& batch, double qty, double rate)
    {
        OpStkLines::Line l;
        l.prdId = 101;
        l.batchNo = batch;
        l.expiry = QStringLiteral("31/Mar/2028");
        l.qty = qty;
        l.unitId = 2;
        l.rate = rate;
        l.rate1 = rate;
        l.rate2 = rate + 1;
        l.mrp = 30;
        return l;
    }

    // Dates the bill 20 May, one day after the range end of 19 May with which two tests leave the
    // outward bills out. The number need not differ between kinds: 93, 95, 97 and 210 each have a
    // bill 1.
    SalesSave::Input outward(const QList<LineSpec>& specs, int docId, const char* no)
    {
        SalesSave::Input in = bill(specs, docId);
        in.header.docNo = QString::fromLatin1(no);
        in.header.docDate = QDate(2026, 5, 20);
        return in;
    }

    // Takes the input by value so that the temporary from outward() can be passed straight in. A
    // failed save shows the recorded message texts.
    void saveSale(SalesSave::Input in)
    {
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_EQ(r.status, SalesSave::Status::Saved) << rec.texts().join(QLatin1Char('|')).toStdString();
    }

    // The stock journal and its links, ids included.
    std::string journal()
    {
        QStringList out;
        // Selecting whole rows in key order makes a changed column, a new id or a lost row show up
        // as a difference.
        for (const auto& [table, key] : {std::pair{"SF1", "SF1Id"}, {"SF2", "SF2Id"}, {"MdlsDefM", "MdlDefMId"}})
            for (const QString& r :
                 rows(yr(),
                      QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(key))))
                out << QLatin1String(table) + QLatin1Char(':') + r;
        // One line break stands between two rows, which lets the damage test compare row counts by
        // counting line breaks.
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // The batch register by content: each movement with its batch, the register's own ids aside.
    std::string batchRegister()
    {
        // PrdEntId and the movement's own key are left out because a rebuild may number them anew.
        // SF1Id and SF2Id stay in, so a movement that points to the wrong journal row still shows.
        QStringList out = rows(
            yr(), QStringLiteral("SELECT e.PrdId, e.RgEntNo, e.RgPgNo, e.MfgDate, e.BestBfr, e.PrdExt3, e.PrdExt4, "
                                 "e.PrdExt5, d.NewId, d.OldId, d.GdnId, d.LocId, d.DocId, d.SPId, d.SPDetId, d.SF1Id, "
                                 "d.SF2Id, d.DocDate, d.DocPref, d.DocNo, d.PrdQty, d.UnitId, d.PrdRate, d.BasQty, "
                                 "d.BasRate, d.Qty1, d.Qty2, d.Qty3, d.Rate1, d.Rate2, d.MRPRate, d.CostId, d.UserId, "
                                 "d.Ext FROM PrdEntDet d JOIN PrdEnt e ON e.PrdEntId = d.PrdEntId"));
        // The join above misses a batch without movements; this list adds each batch once more, so
        // a lost or doubled one is seen.
        out += rows(yr(), QStringLiteral("SELECT PrdId, RgEntNo FROM PrdEnt"));
        // The queries set no order, so the rows are sorted to make two snapshots comparable.
        std::sort(out.begin(), out.end());
        return out.join(QLatin1Char('\n')).toStdString();
    }

    // The range covers the financial year of the open books; an empty list of kinds selects no
    // documents.
    Reprocess::Range wholeYear(QList<int> kinds = kAllKinds)
    {
        return {std::move(kinds), st().gdtFrDate, st().gdtToDate};
    }
};

// The journal is rebuilt before the batch register because the register's movements carry journal
// ids. Comparing the journal again after the second run shows that the batch rebuild leaves it
// alone.
TEST_P(ReprocessTest, RebuildOfAnUntouchedYearWritesWhatTheSavesWrote)
{
    const std::string journalBefore = journal();
    const std::string registerBefore = batchRegister();
    // Seven documents move stock; the two saved with "Don't Update Stock" have a link to header 0.
    EXPECT_EQ(count(QStringLiteral("SF1")), 6);
    // These are the second purchase and the second sale: 8 documents less 2 leave the 6 headers
    // counted above.
    EXPECT_EQ(
        yr().value(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE EngnId = 2 AND EngnFrTrnId = 0")).toLongLong(),
        2);

    std::vector<std::pair<int, int>> steps;
    // The result counts documents, not journals, so the two without stock are included. Progress
    // begins at 0 of 8, before the first document, and ends at 8 of 8.
    EXPECT_EQ(Reprocess::ReprocessDocuments(st(), wholeYear(),
                                            [&](int v, int m) {
                                                steps.emplace_back(v, m);
                                                return true;
                                            }),
              8);
    EXPECT_EQ(journal(), journalBefore);
    EXPECT_EQ(steps.front(), std::make_pair(0, 8));
    EXPECT_EQ(steps.back(), std::make_pair(8, 8));

    QStringList shown;
    EXPECT_EQ(Reprocess::ReprocessBatchStock(st(), {[&](const QString& s) { shown << s; }, {}}), 9);
    EXPECT_EQ(batchRegister(), registerBefore);
    EXPECT_EQ(journal(), journalBefore);
    // Stock coming in is taken before stock going out. A caption appears even when its group is
    // empty: SetUp saves no shortage, yet the last one is shown.
    EXPECT_EQ(shown, (QStringList{"Opening stock", "Purchase", "GRN", "Sales return", "Sales", "DC", "Purchase return",
                                  "Shortage of stock"}));
    // Opening-stock movements name their OpStk rows.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT count(*) AS n FROM PrdEntDet d WHERE DocId = 99 AND NOT EXISTS "
                                        "(SELECT 1 FROM OpStk o WHERE o.OpStkId = d.SPId AND o.PrdId = 101)")),
              QStringList{QStringLiteral("n=0")});
    EXPECT_TRUE(orphans().isEmpty());
}

// Four rebuilds run one after another on the same year with nothing restored between them, so each
// one starts from what the one before wrote and must still give the first figures.
TEST_P(ReprocessTest, EachRebuildKeepsTheStockAdjustmentsAndEveryFigure)
{
    namespace SA = StockAdjust;
    // A shortage and an excess of B1 in the main godown, and an excess of
    // the product kept without batches, through their own save.
    const auto adjust = [&](int docId, long long prdId, double qty, int unitId) {
        StockAdjust::Input in = AdjustmentInput(st(), docId, QStringLiteral("ST"), prdId, qty, unitId);
        EXPECT_TRUE(SA::Save(st(), in).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    };
    // 30 strips of B1 moved to godown 2 first.
    {
        TransferSave::Input in = TransferToSecondGodown(b1, QStringLiteral("B1"), 30);
        EXPECT_TRUE(TransferSave::Save(st(), in).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    }
    adjust(SA::ShortBatch, 101, 1, 2);
    adjust(SA::ExcsBatch, 101, 3, 2);
    adjust(SA::ExcsPlain, 102, 1, kBox);

    // Every account's balance, every batch's stock in each godown, the
    // stock journal by kind, product and godown, and every open item.
    const auto figures = [&] {
        // Collects balances and sums instead of rows, so that a rebuild may renumber its rows
        // without failing the comparison.
        QStringList out;
        const ActBal::Books books{.newId = st().gintNewId,
                                  .oldId = st().gintOldId,
                                  .sttsId = st().gstrSttsId,
                                  .costId = 0,
                                  .yearStart = st().gdtFrDate,
                                  .yearEnd = st().gdtToDate};
        for (const ActBal::AccountBalance& a : ActBal::Balances(yr(), st().gdtToDate, ActBal::Upto::Through, books))
            if (a.balance != 0)
                out << QStringLiteral("account %1 %2").arg(a.actId).arg(a.balance, 0, 'f', 2);
        // Batches are named by product and batch number, read afresh on each call, because their
        // ids may differ after a rebuild.
        QHash<long long, QString> names;
        QSqlQuery n = yr().exec(QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo FROM PrdEnt"));
        while (n.next())
            names.insert(n.value(0).toLongLong(), n.value(1).toString() + QLatin1Char('/') + n.value(2).toString());
        for (int gdnId : {1, 2}) {
            const auto b = mdlPhrmTmp::BatchBalances(yr(), st().gintNewId, st().gintOldId, 0, st().gdtToDate, gdnId, 0,
                                                     QStringLiteral("CL"));
            for (auto it = b.cbegin(); it != b.cend(); ++it)
                out << QStringLiteral("batch %1 in %2: %3")
                           .arg(names.value(it.key()))
                           .arg(gdnId)
                           .arg(it.value().balance(), 0, 'f', 3);
        }
        out += rows(yr(), QStringLiteral("SELECT h.DocId, s.PrdId, s.PGdnId, sum(s.BasQty) AS q FROM SF2 s JOIN SF1 h "
                                         "ON h.SF1Id = s.SF1Id GROUP BY h.DocId, s.PrdId, s.PGdnId"));
        // The open amount is the item less its adjustments: 200 with 50 adjusted leaves 150. An
        // item without adjustments would give a null sum, which coalesce turns into 0.
        out += rows(yr(), QStringLiteral("SELECT a.ActId, a.DocId, a.DocPref, a.DocNo, a.ActEffect, a.DocAmt - "
                                         "coalesce((SELECT sum(b.AdjAmt) FROM AgA2 b WHERE b.AgA1Id = a.AgA1Id), 0) "
                                         "AS open FROM AgA1 a"));
        std::sort(out.begin(), out.end());
        return out;
    };
    const QStringList before = figures();
    // Godown 1: 100 opening, plus 1 returned, less 12 sold with the free strips, less 30 moved,
    // less 1 short, plus 3 excess makes 61. The bill saved without stock takes nothing. Checking
    // this first keeps the comparison from passing on wrong or empty figures.
    ASSERT_TRUE(before.contains(QStringLiteral("batch 101/B1 in 1: 61.000")) &&
                before.contains(QStringLiteral("batch 101/B1 in 2: 30.000")))
        << before.join(QLatin1Char('\n')).toStdString();
    // The books check finds after each run what it found before (the
    // fixture's documents saved without stock have a link to no journal).
    const QStringList faults = BooksCheck::Faults(st());

    struct Run {
        const char* name;
        std::function<void()> run;
    };
    // The voucher rebuild has its own list of kinds, kVoucherKinds, in place of the stock kinds
    // used for the journal.
    const Run runs[] = {
        {"stock journal", [&] { Reprocess::ReprocessDocuments(st(), wholeYear()); }},
        {"batch register", [&] { Reprocess::ReprocessBatchStock(st()); }},
        {"vouchers", [&] { Reprocess::RebuildVouchers(st(), wholeYear(Reprocess::kVoucherKinds)); }},
        {"batch rows", [&] { YearEnd::RebuildBatchRows(st()); }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        r.run();
        EXPECT_EQ(figures(), before);
        EXPECT_EQ(BooksCheck::Faults(st()), faults);
    }
}

// Damages the journal of a 93 sale and the link of the 210 bill, then narrows the run by kind and
// by date to show what stays untouched before the right range repairs it.
TEST_P(ReprocessTest, DamagedJournalIsRebuiltAndOnlyTheChosenKindsAndDatesChange)
{
    const std::string before = journal();
    // Just one 93 bill has a header, as the other was saved without stock, so the minimum finds
    // the journal of bill 1.
    const long long saleHeader = yr().value(QStringLiteral("SELECT min(SF1Id) FROM SF1 WHERE DocId = 93")).toLongLong();
    // A lost header with its lines, a repeated link and a stray journal of a purchase.
    yr().execute(QStringLiteral("DELETE FROM SF2 WHERE SF1Id = ?"), {saleHeader});
    yr().execute(QStringLiteral("DELETE FROM SF1 WHERE SF1Id = ?"), {saleHeader});
    // Gives the 210 bill a second link under id 900 that points to 77, beside the link its save
    // wrote.
    yr().execute(QStringLiteral("INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, MdlToTrnId, EngnId, EngnFrTrnId, "
                                "EngnToTrnId) SELECT 900, MdlId, MdlFrTrnId, MdlToTrnId, EngnId, 77, 77 FROM MdlsDefM "
                                "WHERE EngnId = 2 AND MdlFrTrnId = (SELECT min(SPId) FROM SP WHERE DocId = 210)"));
    const std::string damaged = journal();

    // Purchases only, or sales before the bills' date: nothing of the sales changes.
    EXPECT_EQ(Reprocess::ReprocessDocuments(st(), wholeYear({92})), 2);
    // The range ends one day before the bills of 20 May, so no document is found and the damage
    // remains.
    EXPECT_EQ(Reprocess::ReprocessDocuments(st(), {{93, 210}, st().gdtFrDate, QDate(2026, 5, 19)}), 0);
    EXPECT_EQ(journal(), damaged);

    // Two bills of kind 93 and one of 210; the one without stock counts as well.
    EXPECT_EQ(Reprocess::ReprocessDocuments(st(), wholeYear({93, 210})), 3);
    const std::string after = journal();
    // The lost header comes back under a new id; everything else is as saved.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), std::count(before.begin(), before.end(), '\n'));
    EXPECT_FALSE(yr().exists(QStringLiteral("SELECT 1 FROM MdlsDefM WHERE MdlDefMId = 900")));
    const long long newHeader =
        yr().value(QStringLiteral("SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 2 AND MdlFrTrnId = (SELECT "
                                  "min(SPId) FROM SP WHERE DocId = 93)"))
            .toLongLong();
    // The deleted number is not used again, which is why the whole journal text can't be compared
    // with the first snapshot here.
    EXPECT_GT(newHeader, saleHeader);
    // The sale's batch movements follow its new journal rows.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT count(*) AS n FROM PrdEntDet d WHERE d.SPId = (SELECT min(SPId) FROM "
                                  "SP WHERE DocId = 93) AND (d.SF1Id <> ? OR d.SF2Id NOT IN (SELECT SF2Id FROM "
                                  "SF2 WHERE SF1Id = ?))"),
                   {newHeader, newHeader}),
              QStringList{QStringLiteral("n=0")});
    EXPECT_TRUE(orphans().isEmpty());

    // Reset on its own deletes the kinds' journal in the range and leaves their links.
    EXPECT_EQ(Reprocess::ResetStockJournal(st(), wholeYear({95, 97})), 2);
    EXPECT_EQ(count(QStringLiteral("SF1")), 4);
    EXPECT_EQ(Reprocess::ResetStockJournal(st(), wholeYear({})), 0);
    EXPECT_EQ(Reprocess::ReprocessDocuments(st(), wholeYear({95, 97})), 2);
    EXPECT_EQ(count(QStringLiteral("SF1")), 6);
}

// Covers both rebuilds, each ended once by a cancel and once by an error, against the same two
// snapshots. Because nothing is restored between cases, a change left by one would also fail those
// after it.
TEST_P(ReprocessTest, CancelOrFailurePartWayLeavesTheYearAsItWas)
{
    // An untouched year is rebuilt to the same rows, so a run that was not rolled back would go
    // unnoticed. With 999 in the lines, a journal rebuilt from the documents would differ from the
    // snapshot.
    yr().execute(QStringLiteral("UPDATE SF2 SET Qty = 999"));
    const std::string journalBefore = journal();
    const std::string registerBefore = batchRegister();
    struct Case {
        const char* name;
        bool batches;
        bool fail;  // else cancel
    };
    for (const Case c : {Case{"cancel documents", false, false}, Case{"fail documents", false, true},
                         Case{"cancel batches", true, false}, Case{"fail batches", true, true}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const Reprocess::Progress stop = [&](int, int) {
            // Three calls let the run go on and the fourth ends it, by returning false for a
            // cancel or by throwing for a failure.
            if (++calls < 4)
                return true;
            if (c.fail)
                throw DbError(DbError::Kind::Other, QStringLiteral("test"), QString(), QStringLiteral("disk full"));
            return false;
        };
        const auto run = [&] {
            if (c.batches)
                Reprocess::ReprocessBatchStock(st(), {{}, stop});
            else
                Reprocess::ReprocessDocuments(st(), wholeYear(), stop);
        };
        if (c.fail)
            EXPECT_THROW(run(), DbError);
        else
            EXPECT_THROW(run(), Reprocess::Cancelled);
        // Exactly four calls show that the run neither went on nor started again after the stop.
        EXPECT_EQ(calls, 4);
        EXPECT_EQ(journal(), journalBefore);
        EXPECT_EQ(batchRegister(), registerBefore);
    }
}

// Goes through the window's refusals first and its runs after them. Box 0 of a processing run is
// the start question, so the outcome is read at index 1.
TEST_P(ReprocessTest, WindowOptionsRefusalsAndRuns)
{
    frmReproc w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reprocess Entries"));
    EXPECT_EQ(w.DTPFrDt->date(), st().gdtFrDate);
    EXPECT_TRUE(w.chkCounter->isHidden());
    EXPECT_TRUE(w.chkSalStd->isHidden());
    EXPECT_TRUE(w.chkPurRet->isHidden());
    w.chkSalPhrm->setChecked(true);
    w.chkDCPhrm->setChecked(true);
    w.chkPurPhrm->setChecked(true);
    w.chkCounter->setChecked(true);  // hidden: never in the list
    // The ids follow the window's own order, and the ticked but hidden counter box adds none.
    EXPECT_EQ(Reprocess::DocIdList(w.DocIds()), QStringLiteral("93, 95, 92"));
    // The hidden counter box stays ticked, so the refusal below also shows that it does not count
    // as a chosen type.
    for (QCheckBox* b : {w.chkSalPhrm, w.chkDCPhrm, w.chkPurPhrm})
        b->setChecked(false);

    // Nothing ticked; then To before From; Reset asks nothing of the dates.
    rec.answers = {Msg::Yes};
    // The question comes before the checks, so it has to be answered Yes even for a run that is
    // then refused.
    EXPECT_FALSE(w.cmdProc_Click());
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("This will start reprocessing of transactions as you selected. "
                                                       "This may take some time depending on the volume of data. You "
                                                       "shold take back up before proceding.\n\nAre you sure you want "
                                                       "to start process?"),
                                        QStringLiteral("Please select at least one transaction type.")}));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Transaction not selected"));
    rec.clear();
    // No answer is queued because Reset refuses an empty choice before asking anything.
    EXPECT_FALSE(w.cmdReset_Click());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select document option")});
    rec.clear();
    // Ticking the batch option satisfies the check for a chosen type, which lets the run get as
    // far as the date check.
    w.chkRepBatch->setChecked(true);
    w.DTPFrDt->setDate(QDate(2026, 6, 1));
    w.DTPToDt->setDate(QDate(2026, 5, 1));
    rec.answers = {Msg::Yes};
    EXPECT_FALSE(w.cmdProc_Click());
    EXPECT_EQ(rec.texts().value(1), QStringLiteral("To date should be either more than or equal to from date."));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Date are wrong"));
    rec.clear();

    // The batch option runs the batch register alone, whatever else is ticked.
    w.chkSalPhrm->setChecked(true);
    w.DTPFrDt->setDate(st().gdtFrDate);
    w.DTPToDt->setDate(st().gdtToDate);
    // Emptied as a marker: had the ticked sales been reprocessed too, their journal lines would be
    // back and the count below would not be 0.
    yr().execute(QStringLiteral("DELETE FROM SF2"));
    rec.answers = {Msg::Yes};
    EXPECT_TRUE(w.cmdProc_Click());
    EXPECT_EQ(rec.texts().value(1), QStringLiteral("Batch wise stock reporcess completed successfully"));
    EXPECT_EQ(count(QStringLiteral("SF2")), 0);
    // One movement for each opening line, B1 and B2, with SPId holding the id of its opening-stock
    // row.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 99 AND SPId > 0")).toLongLong(),
              2);
    rec.clear();

    // A range without documents of the kind: its journal goes, and the window says so.
    w.chkRepBatch->setChecked(false);
    w.DTPToDt->setDate(QDate(2026, 5, 19));
    rec.answers = {Msg::Yes};
    // Finding no documents still counts as a completed run: the click returns true and just the
    // message differs.
    EXPECT_TRUE(w.cmdProc_Click());
    EXPECT_EQ(rec.texts().value(1), QStringLiteral("Not found any transaction from your selected options."));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Not found any transaction"));
    rec.clear();
    w.DTPToDt->setDate(st().gdtToDate);
    rec.answers = {Msg::Yes};
    EXPECT_TRUE(w.cmdProc_Click());
    EXPECT_EQ(rec.texts().value(1), QStringLiteral("Reprocess of data completed."));
    // The first sale has two lines and gives one journal line for each, as free strips get no line
    // of their own. The sale saved without stock adds none.
    EXPECT_EQ(
        yr().value(QStringLiteral("SELECT count(*) FROM SF2 s JOIN SF1 h ON h.SF1Id = s.SF1Id WHERE h.DocId = 93"))
            .toLongLong(),
        2);
}

// The TEST_P bodies above run only through an instantiation, so this line has to stay for the
// tests to be executed.
INSTANTIATE_BOTH_BACKENDS(ReprocessTest);

}  // namespace
