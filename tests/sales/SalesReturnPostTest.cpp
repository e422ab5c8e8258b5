/*
 * Checks how a sales return taken within a bill goes from its pending rows in the work database
 * (SPT and SPDetT) to saved rows in the year database. Some tests save the bill first, since the
 * return needs its SPId, and then call SalesReturnPost::Post with a Bill built by billOf. Others
 * set inBillReturn.spIdTemp, and SaveSalesDoc posts the return as part of its own save. A posted
 * return and its bill point at each other through LinkId, and the pending rows are gone; a return
 * that fails with an error leaves them in place for another try.
 */
#include "SalesSaveFixture.h"
#include "SavedRows.h"
#include "sales/SalesDelete.h"
#include "sales/SalesReturnPost.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

using SalesReturnPost::Probe;

// The columns a return line takes over from its pending line.
const QString kCopied = QStringLiteral(
    "SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, RetlCode, Disc1Rate, Disc1Val, Disc2Rate, Disc2Val, "
    "ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5, Qty1, Qty2, Qty3, Qty4, Qty5, SPDetExt, PGdnId, "
    "ExumRate, SalRate, LnkDocNo, LnkTrnId, AddOnFG, AddOth, LessOth, DateMfg, BestBefore, Disc3Rate, Disc3Val, "
    "SGSTRate, SGSTVal, IGSTRate, IGSTVal, CESSRate, CESSVal");

// Adds the return's side to the fixture for saved bills: pending writes what the pop-up would
// leave, saveBill and billOf prepare the call to Post, and the counting helpers look at what is
// left in both databases afterwards.
class SalesReturnPostTest : public SalesSaveFixture {
protected:
    // The bill date when the return pop-up was last opened.
    const QDate popupDate{2026, 5, 8};

    // One line of a pending return. The defaults give product 101, batch b2, quantity 2 at rate 9;
    // a test names only what it needs to differ.
    struct Taken {
        long long prdId = 101;
        QString batch = QStringLiteral("b2 ");  // as typed: matched trimmed, in capitals
        double qty = 2, rate = 9;
    };

    // A pending return as the pop-up leaves it; gives its id.
    long long pending(const QList<Taken>& lines)
    {
        const QDate today = QDate::currentDate();
        TestBill header = TestBill::workCopy(st());
        header.sttsId(QStringLiteral("1"))
            .locId(1)
            .docId(96)
            .pref(QStringLiteral("WS"))
            .no(1)
            .date(popupDate)
            .act1Id(rama)
            .cntId(rama)
            .gdnId(1)
            .linkId(0)
            .upStk(QStringLiteral(""))
            .set(QStringLiteral("Grp1Id"), 4)
            .set(QStringLiteral("Grp2Id"), 6)
            .set(QStringLiteral("Act2Id"), 2)
            .set(QStringLiteral("CostId"), 1)
            .set(QStringLiteral("UserId"), -1);
        // The pop-up writes every other column zero, empty or today.
        for (const char* column : {"SManId", "File1Id", "DCGRN", "MOut", "DiscRate", "DiscVal", "LessOthVal"})
            header.set(QString::fromLatin1(column), 0);
        for (const char* column : {"DocRmk", "VehNo", "TPTName"})
            header.set(QString::fromLatin1(column), QStringLiteral(""));
        for (const char* column : {"EDT", "IssDate", "RemvDate", "LRDate"})
            header.set(QString::fromLatin1(column), today);
        // The header goes in first because its id is the SPId that ties the lines below to it.
        const long long id = header.insert();
        for (int i = 0; i < lines.size(); ++i) {
            const Taken& t = lines[i];
            // Only product 101 gets a batch number; other products are stored with an empty one,
            // whatever the Taken says. That is why a return of 101 and 102 is expected to write a
            // single batch row.
            TestBillLine line = TestBillLine::workCopy(st());
            line.spId(id)
                .srNo(i + 1)
                .prdId(t.prdId)
                .qty(t.qty)
                .unitId(2)
                .rate(t.rate)
                .basQty(t.qty)
                .basRate(t.rate)
                .mrp(30)
                .disc1Rate(5)
                .disc1Val(0.9)
                .batchNo(t.prdId == 101 ? t.batch : QStringLiteral(""))
                .expiry(QStringLiteral("31/Mar/2028"))
                .set(QStringLiteral("PrdExt5"), QStringLiteral("4"))
                .qty1(1)
                .gdnId(1)
                .set(QStringLiteral("DateMfg"), QDate(2026, 1, 1))
                .set(QStringLiteral("SGSTRate"), 6)
                .set(QStringLiteral("SGSTVal"), 1.08);
            // These columns and the text ones below are filled in explicitly, as kCopied compares
            // them one by one between the pending line and the posted line.
            for (const char* column :
                 {"Disc2Rate",  "Disc2Val",  "ExRate",   "ExPUnit",  "Qty2",    "Qty3",     "Qty4",
                  "Qty5",       "ExumRate",  "SalRate",  "LnkTrnId", "AddOnFG", "AddOth",   "LessOth",
                  "BestBefore", "Disc3Rate", "Disc3Val", "IGSTRate", "IGSTVal", "CESSRate", "CESSVal"})
                line.set(QString::fromLatin1(column), 0);
            for (const char* column : {"RetlCode", "PrdExt3", "PrdExt4", "SPDetExt", "LnkDocNo"})
                line.set(QString::fromLatin1(column), QStringLiteral(""));
            line.insert();
        }
        return id;
    }

    // A saved bill of one line.
    SalesSave::Result saveBill(SalesSave::Input& in)
    {
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed save is only
        // recorded here and the test runs on with that result.
        EXPECT_TRUE(r.saved());
        return r;
    }

    // Left out, tied is an empty result and Post makes a new return. Given the result of an
    // earlier Post, its SPId and links go along, and Post rewrites that return in place.
    SalesReturnPost::Bill billOf(const SalesSave::Input& in, const SalesSave::Result& saved, long long spIdTemp,
                                 const SalesReturnPost::Result& tied = {})
    {
        return SalesReturnPost::BillOf(in.header, spIdTemp, saved.spId, tied.spId, tied.links);
    }

    // Puts one row on each line of a single string, so that a failed comparison or message can be
    // read row by row.
    static std::string text(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }
    long long count(const QString& sql, const QVariantList& params = {})
    {
        return yr().value(sql, params).toLongLong();
    }
    long long linkOf(long long spId)
    {
        return yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {spId}).toLongLong();
    }
    // Counts the header and its lines together: a pending return of two lines gives 1 + 2 = 3, and
    // 0 means that neither part is left.
    long long pendingRows(long long id)
    {
        return datWk().value(QStringLiteral("SELECT count(*) FROM SPT WHERE SPId = ?"), {id}).toLongLong() +
               datWk().value(QStringLiteral("SELECT count(*) FROM SPDetT WHERE SPId = ?"), {id}).toLongLong();
    }
    // Every row a return may leave in the year database.
    long long returnRows()
    {
        // Besides the rows of kind 96, this counts rows that lost their parent: bill lines without
        // a header, SF2 rows without an SF1 row, and links whose MdlFrTrnId is not a bill of
        // another kind. A result of 0 therefore also rules out leftovers of a return whose header
        // is gone.
        return count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 96")) +
               count(QStringLiteral("SELECT count(*) FROM SPDet WHERE SPId IN (SELECT SPId FROM SP WHERE DocId = 96) "
                                    "OR SPId NOT IN (SELECT SPId FROM SP)")) +
               count(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = 96")) +
               count(QStringLiteral("SELECT count(*) FROM SF2 WHERE SF1Id IN (SELECT SF1Id FROM SF1 WHERE DocId = "
                                    "96) OR SF1Id NOT IN (SELECT SF1Id FROM SF1)")) +
               count(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 96")) +
               count(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId NOT IN (SELECT SPId FROM SP WHERE "
                                    "DocId <> 96)"));
    }
};

TEST_P(SalesReturnPostTest, NewBillWritesTheReturnWithItsRowsAndBothLinks)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result saved = saveBill(in);
    const long long temp = pending({Taken{}, Taken{102, QString(), 3, 20}});
    // Read before Post is called, because posting removes the pending rows and there would be
    // nothing left to compare with.
    const QStringList copied =
        rows(datWk(), QStringLiteral("SELECT %1 FROM SPDetT WHERE SPId = ? ORDER BY SrNo").arg(kCopied), {temp});

    const SalesReturnPost::Result r = SalesReturnPost::Post(st(), billOf(in, saved, temp));

    ASSERT_TRUE(r.posted);
    EXPECT_NE(r.spId, saved.spId);
    EXPECT_EQ(r.docNo, 1);
    EXPECT_EQ(linkOf(saved.spId), r.spId);
    EXPECT_EQ(linkOf(r.spId), saved.spId);
    // The return's own header keeps the pop-up's date, 8 May, while the stock journal and the
    // batch row checked below carry the bill's date, 10 May.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT DocId, DocPref, DocNo, DocDate, Act1Id, CNTId, Grp2Id, Act2Id, GdnId, "
                                  "CostId, UpStk, File1Id, SttsId, LocId FROM SP WHERE SPId = ?"),
                   {r.spId}),
              QStringList{QStringLiteral("docid=96 docpref=WS docno=1 docdate=2026-05-08 act1id=%1 cntid=%1 grp2id=6 "
                                         "act2id=2 gdnid=1 costid=1 upstk= file1id=0 sttsid=1 locid=1")
                              .arg(rama)});
    EXPECT_EQ(
        text(rows(yr(), QStringLiteral("SELECT %1 FROM SPDet WHERE SPId = ? ORDER BY SrNo").arg(kCopied), {r.spId})),
        text(copied));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, DocPrefix, DocNo, DocId, DocDate, PartyId, GdnId, LinkId FROM "
                                        "SF1 WHERE DocId = 96")),
              QStringList{QStringLiteral("sf1id=%1 docprefix=WS docno=1 docid=96 docdate=2026-05-10 partyid=%2 "
                                         "gdnid=1 linkid=0")
                              .arg(r.links.sf1Id)
                              .arg(rama)});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, PrdId, Qty, Rate FROM SF2 WHERE SF1Id = ? ORDER BY SrNo"),
                   {r.links.sf1Id}),
              (QStringList{QStringLiteral("srno=1 prdid=101 qty=2 rate=9"),
                           QStringLiteral("srno=2 prdid=102 qty=3 rate=20")}));
    // Only the batch line has a batch row: the batch typed "b2 ", dated as the bill.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, SPId, SF1Id, DocPref, DocNo, DocDate, PrdQty, Rate1, Rate2, "
                                        "GdnId, CostId FROM PrdEntDet WHERE DocId = 96")),
              QStringList{QStringLiteral("prdentid=%1 spid=%2 sf1id=%3 docpref=WS docno=1 docdate=2026-05-10 prdqty=2 "
                                         "rate1=9 rate2=9.5 gdnid=1 costid=1")
                              .arg(b2)
                              .arg(r.spId)
                              .arg(r.links.sf1Id)});
    // The join shows that the batch row's SF2Id points at the journal line of the same product:
    // one match for 101, and none would be found if it held another line's id.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEntDet p, SF2 s WHERE p.DocId = 96 AND p.SF2Id = s.SF2Id "
                                   "AND s.PrdId = 101")),
              1);
    // The link row starts and ends at the return itself, with the stock journal's id in both
    // engine columns. Its own id must equal the stkLinkId that Post gives back, as a later rewrite
    // is handed that id.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT MdlDefMId, MdlId, EngnId, MdlToTrnId, EngnFrTrnId, EngnToTrnId FROM "
                                  "MdlsDefM WHERE MdlFrTrnId = ?"),
                   {r.spId}),
              QStringList{QStringLiteral("mdldefmid=%1 mdlid=20 engnid=2 mdltotrnid=%2 engnfrtrnid=%3 engntotrnid=%3")
                              .arg(r.links.stkLinkId)
                              .arg(r.spId)
                              .arg(r.links.sf1Id)});
    EXPECT_EQ(pendingRows(temp), 0);
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

// Every column of every row a posted return writes, new and rewritten, stays as it is.
TEST_P(SalesReturnPostTest, TheReturnsRowsAreWrittenColumnByColumnAsBefore)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result saved = saveBill(in);
    const SalesReturnPost::Result first =
        SalesReturnPost::Post(st(), billOf(in, saved, pending({Taken{}, Taken{102, QString(), 3, 20}})));
    ASSERT_TRUE(first.posted);
    // The second Post ties to the first result, so the golden rows cover a rewritten return as
    // well. It goes from two lines to one and from batch b2 to B1.
    const long long temp = pending({Taken{101, QStringLiteral("B1"), 4, 14}});
    ASSERT_TRUE(SalesReturnPost::Post(st(), billOf(in, saved, temp, first)).posted);
    EXPECT_TRUE(rowsAsGolden(yr(), QStringLiteral("return-post-rows"), GetParam()));
}

TEST_P(SalesReturnPostTest, ReturnIsNumberedInTheBillPrefixSeriesOfReturns)
{
    // A null existingPref means that no earlier document is inserted. existingKind is the DocId of
    // that document: 96 for a return, 93 for a bill.
    struct Case {
        const char* existingPref;
        int existingKind;
        long long existingNo;
        const char* billPref;
        long long expected;
    };
    const Case cases[] = {
        {nullptr, 0, 0, "WS", 1},  // the first return of the prefix
        {"WS", 96, 7, "WS", 8},    // returns of other windows share the series
        {"CR", 96, 7, "WS", 1},    // another prefix has its own
        {"WS", 93, 9, "WS", 1},    // bills are another series
        {"WS", 96, 4, " WS ", 5},  // the prefix box is taken trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Clears the returns and the row 9000 left by the case before, so that the number found
        // depends only on the document this case inserts.
        yr().execute(QStringLiteral("DELETE FROM SP WHERE DocId = 96 OR SPId >= 9000"));
        if (c.existingPref)
            TestBill(st())
                .id(9000)
                .docId(c.existingKind)
                .pref(QString::fromLatin1(c.existingPref))
                .no(c.existingNo)
                .insert();
        SalesSave::Input in = bill({LineSpec{}});
        // Keeps the bill's number well away from the return's: with 8 expected the bill is 108, so
        // a return that took over the bill's number would not pass.
        in.header.docNo = QString::number(100 + c.expected);
        const SalesSave::Result saved = saveBill(in);
        // Changed after the bill is saved, so the untrimmed prefix reaches only Post. With number
        // 4 already in WS, " WS " must give WS 5 and not start a series of its own at 1.
        in.header.docPref = QString::fromLatin1(c.billPref);
        const SalesReturnPost::Result r =
            SalesReturnPost::Post(st(), billOf(in, saved, pending({Taken{102, QString(), 1, 20}})));
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocPref, DocNo FROM SP WHERE SPId = ?"), {r.spId}),
                  QStringList{QStringLiteral("docpref=WS docno=%1").arg(c.expected)});
    }
}

TEST_P(SalesReturnPostTest, DontUpdateStockWritesNoStockJournal)
{
    SalesSave::Input in = bill({LineSpec{}});
    in.header.dontUpdateStock = true;
    const SalesSave::Result saved = saveBill(in);
    const SalesReturnPost::Result r = SalesReturnPost::Post(st(), billOf(in, saved, pending({Taken{}})));
    EXPECT_EQ(r.links.sf1Id, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = 96")), 0);
    // Counts the whole table and not just the return's rows, so it also shows that the bill wrote
    // no stock journal lines.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF2")), 0);
    // The batch row is still written without a journal, with zero in both journal ids. The link
    // row checked next is kept in the same way, with zero engine ids.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, SF2Id FROM PrdEntDet WHERE DocId = 96")),
              QStringList{QStringLiteral("sf1id=0 sf2id=0")});
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT EngnFrTrnId, EngnToTrnId FROM MdlsDefM WHERE MdlFrTrnId = ?"), {r.spId}),
        QStringList{QStringLiteral("engnfrtrnid=0 engntotrnid=0")});
}

TEST_P(SalesReturnPostTest, EditedBillRewritesTheTiedReturnWithoutOrphans)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result saved = saveBill(in);
    const SalesReturnPost::Result first =
        SalesReturnPost::Post(st(), billOf(in, saved, pending({Taken{}, Taken{102, QString(), 3, 20}})));

    // The bill is loaded, its return changed to one line of another batch, and saved again.
    SalesSave::Input edit = bill({LineSpec{}});
    // The input comes as a new bill. To save over the stored one it needs add mode off, the stored
    // SPId and the stored links, all three taken from the first save.
    edit.header.addMode = false;
    edit.header.spId = saved.spId;
    edit.header.links = saved.links;
    const SalesSave::Result again = saveBill(edit);
    const long long temp = pending({Taken{101, QStringLiteral("B1"), 4, 14}});
    // Passing first as the tied return is what makes this a rewrite. The bill part comes from the
    // second save, whose SPId must still be the one the return links back to.
    const SalesReturnPost::Result r = SalesReturnPost::Post(st(), billOf(edit, again, temp, first));

    // The ids and the number stay the same, so whatever refers to the return, such as the bill's
    // LinkId, remains valid after the edit.
    EXPECT_EQ(r.spId, first.spId);
    EXPECT_EQ(r.docNo, first.docNo);
    EXPECT_EQ(r.links.sf1Id, first.links.sf1Id);
    EXPECT_EQ(r.links.stkLinkId, first.links.stkLinkId);
    EXPECT_EQ(linkOf(saved.spId), r.spId);
    EXPECT_EQ(linkOf(r.spId), saved.spId);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 96")), 1);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId, Qty FROM SPDet WHERE SPId = ?"), {r.spId}),
              QStringList{QStringLiteral("prdid=101 qty=4")});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId, Qty FROM SF2 WHERE SF1Id = ?"), {r.links.sf1Id}),
              QStringList{QStringLiteral("prdid=101 qty=4")});
    // The earlier row for b2 with quantity 2 must be gone: if it stayed beside the new one for b1,
    // the returned stock would be counted twice.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, PrdQty FROM PrdEntDet WHERE DocId = 96")),
              QStringList{QStringLiteral("prdentid=%1 prdqty=4").arg(b1)});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = 96")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?"), {r.spId}), 1);
    EXPECT_EQ(pendingRows(temp), 0);
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

TEST_P(SalesReturnPostTest, MissingPendingHeaderWritesNothingAndDropsItsLines)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result saved = saveBill(in);
    const long long temp = pending({Taken{}});
    // Leaves a pending line without its header. Post must not throw on this: it reports posted as
    // false, leaves the bill's LinkId at 0 and still removes the stray line.
    datWk().execute(QStringLiteral("DELETE FROM SPT WHERE SPId = ?"), {temp});

    const SalesReturnPost::Result r = SalesReturnPost::Post(st(), billOf(in, saved, temp));

    EXPECT_FALSE(r.posted);
    EXPECT_EQ(returnRows(), 0);
    EXPECT_EQ(linkOf(saved.spId), 0);
    EXPECT_EQ(pendingRows(temp), 0);
}

TEST_P(SalesReturnPostTest, FailureHalfWayLeavesNoReturnAndKeepsThePendingReturn)
{
    for (Probe at : {Probe::HeaderWritten, Probe::LinesWritten, Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(at));
        SalesSave::Input in = bill({LineSpec{}});
        // Bills saved in earlier rounds stay in the database, so each round takes its own number,
        // 10 plus the value of the probe.
        in.header.docNo = QString::number(10 + static_cast<int>(at));
        const SalesSave::Result saved = saveBill(in);
        const long long temp = pending({Taken{}, Taken{102, QString(), 3, 20}});
        // Throws only at the step under test; at the other probes it does nothing, so the writes
        // up to that step have really been made when the error comes.
        const auto stop = [at](Probe p) {
            if (p == at)
                throw DbError(DbError::Kind::Other, QStringLiteral("SaveRFS"), QStringLiteral("1"),
                              QStringLiteral("stopped"));
        };
        // Taken after the bill is saved and before Post, so the comparison shows that undoing the
        // return leaves the saved bill exactly as it was, its LinkId included.
        const QString before = savedRows(yr());
        // Post passes the error on to its caller and does not report it through posted, so a
        // caller has to be ready for a DbError.
        EXPECT_THROW(SalesReturnPost::Post(st(), billOf(in, saved, temp), stop), DbError);
        EXPECT_EQ(savedRows(yr()), before);
        EXPECT_EQ(returnRows(), 0);
        EXPECT_EQ(linkOf(saved.spId), 0);
        // One header and two lines are still there, so the same return can be posted again later.
        EXPECT_EQ(pendingRows(temp), 3);
    }
}

TEST_P(SalesReturnPostTest, AFailingReturnUndoesTheWholeSaveAndKeepsThePendingReturn)
{
    // The bill moves no batch; only its return writes batch rows, and those cannot be written.
    LineSpec amox;
    amox.prdId = 102;
    amox.batch.clear();
    SalesSave::Input in = bill({amox});
    // The line of 102 has no batch and the line of 101 has one, so the return must write to
    // PrdEntDet once. That single write is what fails after the rename below.
    const long long temp = pending({Taken{102, QString(), 3, 20}, Taken{101, QStringLiteral("NOSUCH"), 1, 9}});
    // With this id set, SaveSalesDoc posts the return itself, within the same save as the bill. No
    // separate call to Post follows.
    in.inBillReturn.spIdTemp = temp;
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntDet RENAME TO PrdEntDetAway"));

    const SalesSave::Result failed = SalesSave::SaveSalesDoc(st(), in);

    EXPECT_FALSE(failed.saved());
    ASSERT_EQ(rec.boxes.size(), 1u) << text(rec.texts());
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving): "))) << rec.boxes[0].text.toStdString();
    // SaveRFS in the message shows that the error came from the return's part of the save and not
    // from the bill's.
    EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("SaveRFS"))) << rec.boxes[0].text.toStdString();
    // These tables hold the bill's own rows too. Zero in each shows that the bill was undone
    // together with its return, so no bill is left without the return it was netted against.
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    EXPECT_EQ(pendingRows(temp), 3);

    // Saved again once the table is back: bill and return together, the pending return gone.
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntDetAway RENAME TO PrdEntDet"));
    rec.clear();
    // The same input is used again unchanged, so the failed save must not have left anything in
    // it, such as an id, that would spoil a second try.
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(r.saved());
    EXPECT_TRUE(rec.boxes.empty()) << text(rec.texts());
    ASSERT_TRUE(r.inBillReturn.posted);
    EXPECT_EQ(linkOf(r.spId), r.inBillReturn.spId);
    EXPECT_EQ(linkOf(r.inBillReturn.spId), r.spId);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SPDet WHERE SPId = ?"), {r.inBillReturn.spId}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 96")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM File1")), 1);
    EXPECT_EQ(pendingRows(temp), 0);
    EXPECT_TRUE(orphans().isEmpty()) << text(orphans());
}

TEST_P(SalesReturnPostTest, ASaveRunAgainWritesBillAndReturnOnce)
{
    SalesSave::Input in = bill({LineSpec{}});
    const long long temp = pending({Taken{}, Taken{102, QString(), 3, 20}});
    in.inBillReturn.spIdTemp = temp;
    // Another workstation holds the year once, after both were written.
    int busy = 1;
    // The count drops only at BeforeCommit. The first time busy is 1, so the error is thrown and
    // busy becomes 0; the second time 0 > 0 is false and the save goes through.
    in.probe = [&busy](SalesSave::Probe p) {
        if (p == SalesSave::Probe::BeforeCommit && busy-- > 0)
            throw DbError(DbError::Kind::Concurrency, QStringLiteral("Saving"), QStringLiteral("5"),
                          QStringLiteral("database is locked"));
    };

    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);

    ASSERT_TRUE(r.saved());
    EXPECT_TRUE(rec.boxes.empty()) << text(rec.texts());
    // Ids 1 and 2 with crossed links are the only headers: the first try's bill and return were
    // both undone before the second try wrote them again.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, DocId, LinkId FROM SP ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=1 docid=93 linkid=2"), QStringLiteral("spid=2 docid=96 linkid=1")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SPDet WHERE SPId = 2")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = 96")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = 2")), 1);
    EXPECT_EQ(pendingRows(temp), 0);
    EXPECT_TRUE(orphans().isEmpty()) << text(orphans());
}

TEST_P(SalesReturnPostTest, DeletingTheBillRemovesItsReturn)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result saved = saveBill(in);
    const SalesReturnPost::Result r =
        SalesReturnPost::Post(st(), billOf(in, saved, pending({Taken{}, Taken{102, QString(), 3, 20}})));
    ASSERT_TRUE(r.posted);

    SalesDelete::Doc d;
    d.docId = 93;
    // Carries the ids of everything the bill owns, taken from its save. The return's ids are
    // gathered separately below, as it has a journal and links of its own.
    d.own = {saved.spId, saved.links.sf1Id, saved.links.file1Id, saved.links.vchLinkId, saved.links.stkLinkId};
    const SalesDoc::Links rl = SalesDoc::LinksOf(st(), r.spId);
    // The return's id is read from the bill's LinkId and not taken from r, so the deletion also
    // depends on Post having stored that link.
    d.salesReturn = {linkOf(saved.spId), rl.sf1Id, rl.file1Id, rl.vchLinkId, rl.stkLinkId};
    d.partyId = rama;
    d.docPref = in.header.docPref;
    d.docNo = 1;
    d.docDate = in.header.docDate;
    d.costId = 1;
    d.gdnId = 1;
    d.net = in.footer.net;
    d.roundedNet = in.footer.roundedNet;
    SalesDelete::DeleteSalesDoc(st(), d);

    EXPECT_EQ(returnRows(), 0);
    // Counts headers of every kind: the bill's row must be gone as well, as returnRows above looks
    // only for the return.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MdlsDefM")), 0);
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_BOTH_BACKENDS(SalesReturnPostTest);

}  // namespace
