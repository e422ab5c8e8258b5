/*
 * Saves, loads, edits and deletes sales and purchase returns against a real year database, then
 * reads the tables back to check rows, voucher sides and batch stock. A test builds an input with
 * doc() and batchLine(), passes it to SaveDoc, and takes from LoadDoc the ids and links that an
 * edit or a delete needs. The fixture holds one supplier, one batch with 20 in stock and a
 * recorder of message boxes, which tests clear before they count or read messages from a later
 * step. Refused and failed saves are checked by row counts as well as by status, since a
 * half-written return would still be a fault in the books.
 */
#include "returns/PhrmReturnDoc.h"

#include "sales/BoundRows.h"
#include "sales/ChallanData.h"
#include "core/DbError.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <iterator>

namespace {

namespace RD = PhrmReturnDoc;

// Adds the supplier, the batch and the input builders for returns to the sales fixture. written(),
// balance() and unbalanced() are the three measures the tests take before and after a save: rows,
// stock and voucher.
class PhrmReturnDocTest : public ChallanData {
protected:
    void SetUp() override
    {
        // The base opens the database and its masters, so it has to run first. A skip raised
        // inside it ends only the base's SetUp, hence the IsSkipped() test before the database is
        // touched here.
        ChallanData::SetUp();
        if (IsSkipped())
            return;
        supplier = addAccount(QStringLiteral("ACME PHARMA"), QStringLiteral("ACME"), 5, 0, QString());
        // A second godown beside godown 2, which doc() puts on the header. The tests with a godown
        // per line need two places to tell apart.
        TestGodown(st()).id(3).locId(1).code(QStringLiteral("FRT")).name(QStringLiteral("Front Store")).insert();
        b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        // Puts 20 of B1 in godown 2. Quantities given to move() are positive both ways and the
        // document kind gives the direction: 99 brings stock in, 93 takes it out. Kind 99 also
        // keeps this row out of the counts in written().
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
    }

    // One line of product 103 at rate 10. Free goods add quantity but no value: 3 with 1 free
    // still totals 30. The serial is 1 on each line built, so tests that need distinct serials set
    // them afterwards.
    TradeLine batchLine(double qty, double free = 0, const QString& batchNo = QStringLiteral("B1"))
    {
        TradeLine l;
        l.sr = 1;
        l.productId = 103;
        l.code = QStringLiteral("CRO");
        l.name = QStringLiteral("CROCIN 650");
        l.batchControl = true;
        l.unitId = 2;
        l.batch = batchNo;
        l.expiry = QStringLiteral("30/Jun/2028");
        // Only the exact text "B1" gets a known batch id. Another number leaves 0, and the save
        // must then find the batch or, on a sales return, add it.
        l.prdEntId = batchNo == QLatin1String("B1") ? b1 : 0;
        l.qty = qty;
        l.freeQty = free;
        l.rate = 10.0;
        l.amount = 10.0 * qty;
        l.totAmount = 10.0 * qty;
        l.mrp = 15.0;
        l.stockistRate = 8.0;
        l.retailRate = 9.0;
        return l;
    }
    // Builds a new return of the given kind, with header godown 2 and no bill named. The number is
    // fixed at R 1, so a test that stores a second return gives it another docNo.
    RD::Input doc(int kind, QList<TradeLine> lines)
    {
        RD::Input in;
        in.header.docId = kind;
        in.header.docPref = QStringLiteral("R");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = QDate(2026, 6, 1);
        // Goods come back from a customer on a sales return and go back to the supplier on a
        // purchase return, so the party has to follow the kind.
        in.header.partyId = kind == RD::KindSalesReturn ? rama : supplier;
        in.header.gdnId = 2;
        in.header.costId = 2;
        double gross = 0;
        // The total must be taken before the lines are moved into the input, because the
        // moved-from list can no longer be relied on. Net and rounded net are equal, which leaves
        // no rounding amount to post.
        for (const TradeLine& l : lines)
            gross += l.totAmount.value_or(0);
        in.lines = std::move(lines);
        in.footer.net = gross;
        in.footer.roundedNet = gross;
        return in;
    }
    // Reads one value as a whole number, so it serves for ids and amounts as well as for counts.
    long long count(const QString& sql, const QVariantList& args = {}) { return yr().value(sql, args).toLongLong(); }
    // Every row a return's save writes, counted.
    QList<long long> written()
    {
        // The order of this list is the order of the expected lists in the tests. SP, SPDet and
        // PrdEntDet are narrowed to the return kinds because bills and stock movements share those
        // tables; the other tables are counted whole.
        return {count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId IN (96, 97)")),
                count(QStringLiteral("SELECT count(*) FROM SPDet d, SP s WHERE s.SPId = d.SPId AND s.DocId IN (96, "
                                     "97)")),
                count(QStringLiteral("SELECT count(*) FROM SF1")),
                count(QStringLiteral("SELECT count(*) FROM SF2")),
                count(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId IN (96, 97)")),
                count(QStringLiteral("SELECT count(*) FROM File1")),
                count(QStringLiteral("SELECT count(*) FROM File2")),
                count(QStringLiteral("SELECT count(*) FROM MdlsDefM")),
                count(QStringLiteral("SELECT count(*) FROM AgA1"))};
    }
    double balance()
    {
        // Looks at godown 2 only; stock of B1 lying elsewhere would not show here.
        return mdlPhrmTmp::BatchBalances(yr(), st().gintNewId, st().gintOldId, QList<long long>{b1}, st().gdtToDate, 2,
                                         1, QStringLiteral("CL"))
            .value(b1)
            .balance();
    }
    // The voucher's debits less its credits.
    double unbalanced()
    {
        // Side '1' counts as plus and the other side as minus, in the header row and in the lines
        // alike. A sales return of 30 has -30 in File1 and +30 in File2, which gives 0.
        const double h = yr().value(QStringLiteral("SELECT sum(CASE WHEN ActEffect = '1' THEN DocAmt ELSE -DocAmt END) "
                                                   "FROM File1"))
                             .toDouble();
        const double l =
            yr().value(QStringLiteral("SELECT sum(CASE WHEN ActEffect = '1' THEN Amt ELSE -Amt END) FROM File2"))
                .toDouble();
        return h + l;
    }

    // 10 of batch B1 sold.
    Line sold()
    {
        Line l;
        l.prdId = 103;
        l.qty = 10;
        l.rate = 10;
        l.mrp = 15;
        l.batchNo = QStringLiteral("B1");
        l.expiry = QStringLiteral("30/Jun/2028");
        return l;
    }
    // Wholesale bill A/17 of 1 May with that line.
    long long billA17()
    {
        // Kind 93 keeps the bill out of written(), which counts kinds 96 and 97 only.
        const long long a17 = header(93, QDate(2026, 5, 1), rama, QStringLiteral("A"), 17);
        line(a17, 1, sold());
        return a17;
    }

    long long supplier = 0;
    // Id of batch B1, filled by SetUp before a test body runs.
    long long b1 = 0;
};

// Both kinds run one after the other in the same database. The second starts from the 20 in stock
// and the empty tables that the first must leave behind when its return is deleted.
TEST_P(PhrmReturnDocTest, BothKindsSavedLoadedEditedAndDeleted)
{
    // What differs between the two kinds; the steps of the test are otherwise the same.
    struct Case {
        int kind;
        QString party;         // Act1Id, Grp2Id, Act2Id, DCGRN
        QString voucher;       // File1 side and amount, File2 account, side and amount
        double balanceAfter;   // the batch after the save of 3 + 1 free
        double balanceEdited;  // after the edit to 5
    };
    // The free unit moves stock only when goods come in: 20 + 3 + 1 = 24 for a sales return, but
    // 20 - 3 = 17 for a purchase return. The edit to 5 replaces the first quantity, so the results
    // are 25 and 15, not 29 and 12. The voucher sides are mirrored between the kinds.
    const Case cases[] = {
        {RD::KindSalesReturn, QStringLiteral("%1|6|2|0").arg(rama), QStringLiteral("2|30.00|6|2|1|30.00"), 24, 25},
        {RD::KindPurchaseReturn, QStringLiteral("%1|7|3|0").arg(supplier), QStringLiteral("1|30.00|7|3|2|30.00"), 17,
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool sales = c.kind == RD::KindSalesReturn;
        RD::Input in = doc(c.kind, {batchLine(3, 1)});
        const RD::Result r = RD::SaveDoc(st(), in);
        ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        // One line gives one row in each table except MdlsDefM, where a save leaves two.
        EXPECT_EQ(written(), (QList<long long>{1, 1, 1, 1, 1, 1, 1, 2, 1}));
        EXPECT_EQ(
            boundRows(yr(), QStringLiteral("SELECT Act1Id, Grp2Id, Act2Id, DCGRN FROM SP WHERE SPId = ?"), {r.spId}),
            QStringList{c.party});
        EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT f.ActEffect, f.DocAmt, l.GrpId, l.ActId, l.ActEffect, l.Amt "
                                                 "FROM File1 f, File2 l WHERE l.File1Id = f.File1Id")),
                  QStringList{c.voucher});
        EXPECT_DOUBLE_EQ(unbalanced(), 0);
        // The document row must carry the same voucher id that the save reported, since later
        // edits and deletes reach the voucher through these links.
        EXPECT_EQ(count(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {r.spId}), r.links.file1Id);
        // Free goods move on the sales return only.
        EXPECT_EQ(
            boundRows(yr(), QStringLiteral("SELECT PrdEntId, PrdQty, GdnId FROM PrdEntDet WHERE SPId = ?"), {r.spId}),
            QStringList{QStringLiteral("%1|%2|2").arg(b1).arg(sales ? QStringLiteral("4.00") : "3.00")});
        EXPECT_DOUBLE_EQ(balance(), c.balanceAfter);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AgA1 WHERE ActId = ? AND DocId = ?"),
                        {in.header.partyId, c.kind}),
                  1);

        RD::Loaded d = RD::LoadDoc(st(), r.spId);
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d.docId, c.kind);
        EXPECT_EQ(d.partyId, in.header.partyId);
        EXPECT_EQ(d.gdnId, 2);
        EXPECT_EQ(d.links.file1Id, r.links.file1Id);
        EXPECT_EQ(d.links.sf1Id, r.links.sf1Id);
        ASSERT_EQ(d.lines.size(), 1);
        EXPECT_EQ(d.lines[0].prdEntId.value_or(0), b1);
        EXPECT_DOUBLE_EQ(d.net, 30);

        // An edit is a full new input plus the identity of the stored return: its id, its links,
        // and the party and date it was loaded with. Without newDoc = false it would be handed in
        // as another new return.
        RD::Input edit = doc(c.kind, {batchLine(5)});
        edit.header.newDoc = false;
        edit.header.spId = r.spId;
        edit.header.links = d.links;
        edit.header.loadedPartyId = d.partyId;
        edit.header.loadedDate = d.docDate;
        const RD::Result e = RD::SaveDoc(st(), edit);
        ASSERT_TRUE(e.saved()) << rec.texts().join(u'|').toStdString();
        EXPECT_EQ(e.spId, r.spId);
        EXPECT_EQ(e.links.file1Id, r.links.file1Id);
        EXPECT_EQ(e.links.vchLinkId, r.links.vchLinkId);
        // The same counts as after the first save show that the edit replaced the rows and added
        // none beside them.
        EXPECT_EQ(written(), (QList<long long>{1, 1, 1, 1, 1, 1, 1, 2, 1}));
        EXPECT_DOUBLE_EQ(balance(), c.balanceEdited);
        // The party's outstanding amount follows the edit: 5 at rate 10 is 50, no longer 30.
        EXPECT_DOUBLE_EQ(count(QStringLiteral("SELECT DocAmt FROM AgA1")), 50);
        EXPECT_DOUBLE_EQ(unbalanced(), 0);

        // Loaded again because d still holds the return as it was before the edit.
        const RD::DeleteResult del = RD::DeleteDoc(st(), RD::LoadDoc(st(), r.spId));
        EXPECT_EQ(del.status, RD::Status::Deleted);
        EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_DOUBLE_EQ(balance(), 20);
        // The delete takes back the stock movement but leaves the batch itself in the master.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE PrdEntId = ?"), {b1}), 1);
    }
}

// The line comes with batch id 0 and a number that is not in the master, so the save has to create
// the batch. Deleting the return afterwards must not take the batch with it.
TEST_P(PhrmReturnDocTest, NewBatchOfASalesReturnIsAddedAndKept)
{
    RD::Input in = doc(RD::KindSalesReturn, {batchLine(2, 0, QStringLiteral("nb9"))});
    const RD::Result r = RD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved());
    const long long nb = count(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE RgEntNo = 'nb9'"));
    EXPECT_GT(nb, b1);
    EXPECT_EQ(count(QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE SPId = ?"), {r.spId}), nb);
    EXPECT_EQ(RD::DeleteDoc(st(), RD::LoadDoc(st(), r.spId)).status, RD::Status::Deleted);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE PrdEntId = ?"), {nb}), 1);
}

// A sales return's line finds its batch by number (spaces and case aside)
// and expiry (as a date, else as text); a batch the return adds is found
// again by its later lines, and another expiry makes another batch.
TEST_P(PhrmReturnDocTest, ASalesReturnsLinesFindTheirBatchesByNumberAndExpiry)
{
    // The same number as b1 but with an expiry that is no date, so number alone cannot decide
    // between the two.
    const long long other = batch(103, QStringLiteral("B1"), QStringLiteral("NA"));
    // One line of the return and the batch it must end up on.
    struct Case {
        const char* batch;
        const char* expiry;
        const char* found;  // the batch, or "new N" for the Nth batch the return adds
    };
    const Case cases[] = {
        {" b1 ", "30/06/2028", "B1"},    {"B1", "na ", "B1 NA"},          {"NB7", "31/Dec/2028", "new 1"},
        {" nb7", "2028-12-31", "new 1"}, {"NB7", "30/Nov/2028", "new 2"}, {"B1", "31/Jul/2028", "new 3"},
        {"nb7", "31/12/2028", "new 1"},
    };
    QList<TradeLine> lines;
    for (const Case& c : cases) {
        TradeLine l = batchLine(1, 0, QString::fromLatin1(c.batch));
        l.sr = lines.size() + 1;
        l.expiry = QString::fromLatin1(c.expiry);
        // batchLine() fills in b1 for the exact text "B1", which would hand the answer to the
        // save. Clearing it forces the lookup by number and expiry on each line.
        l.prdEntId = 0;
        lines << l;
    }
    RD::Input in = doc(RD::KindSalesReturn, lines);
    // Read before the save, so that the batches it adds can be named by position: "new 2" stands
    // for top + 2. This relies on new ids being handed out one after another in line order.
    const long long top = count(QStringLiteral("SELECT max(PrdEntId) FROM PrdEnt"));
    const RD::Result r = RD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved());
    QSqlQuery q =
        yr().exec(QStringLiteral("SELECT d.SrNo, m.PrdEntId FROM SPDet d, PrdEntDet m WHERE m.SPDetId = d.SPDetId AND "
                                 "d.SPId = ? ORDER BY d.SrNo"),
                  {r.spId});
    int i = 0;
    for (; q.next(); ++i) {
        // Stops before the read of cases[i] runs past the array if the save wrote too many
        // movements. The check on i after the loop catches too few.
        ASSERT_LT(i, static_cast<int>(std::size(cases)));
        const QString want = QString::fromLatin1(cases[i].found);
        const long long id = want == QLatin1String("B1")      ? b1
                             : want == QLatin1String("B1 NA") ? other
                                                              : top + want.mid(4).toLongLong();
        EXPECT_EQ(q.value(1).toLongLong(), id) << "line " << i + 1;
    }
    EXPECT_EQ(i, static_cast<int>(std::size(cases)));
    // Seven lines, but only three distinct new pairs of number and expiry.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE PrdEntId > ?"), {top}), 3);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PhrmReturnDocTest, PurchaseReturnBeyondTheBatchIsRefused)
{
    // Another workstation issued 15 of the 20 after the window's checks: the
    // save tests the balance again inside its transaction.
    move(b1, 93, QDate(2026, 5, 1), 15, 5);
    // 20 less 15 leaves 5, so a return of 6 is one too many.
    RD::Input in = doc(RD::KindPurchaseReturn, {batchLine(6)});
    const RD::Result r = RD::SaveDoc(st(), in);
    EXPECT_EQ(r.status, RD::Status::Short);
    // Rows are counted from 0, so this is the first line.
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, RD::MsgOverBalance);

    // Two lines on one batch are refused before the save.
    rec.clear();
    // The quantities alone would fit, 2 against the 5 left; it is the repeated batch that is
    // refused, with Refused and not Short as the status.
    RD::Input twice = doc(RD::KindPurchaseReturn, {batchLine(1), batchLine(1)});
    EXPECT_EQ(RD::SaveDoc(st(), twice).status, RD::Status::Refused);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, RD::MsgSameBatch);
}

// SaveDoc calls the probe as it reaches each stage. Throwing a database error there stands in for
// a disk failure at that point, and the whole transaction has to be undone whatever was already
// written.
TEST_P(PhrmReturnDocTest, AFailureAnywhereInTheSaveLeavesNothing)
{
    for (int kind : {RD::KindSalesReturn, RD::KindPurchaseReturn})
        for (RD::Probe stop : {RD::Probe::Numbered, RD::Probe::HeaderWritten, RD::Probe::LinesWritten,
                               RD::Probe::VoucherWritten, RD::Probe::BeforeCommit}) {
            SCOPED_TRACE(static_cast<int>(stop));
            // The recorder keeps boxes from earlier rounds, and the check below wants exactly one
            // message per failure.
            rec.clear();
            RD::Input in = doc(kind, {batchLine(2)});
            in.probe = [stop](RD::Probe p) {
                if (p == stop)
                    throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                                  QStringLiteral("disk I/O error"));
            };
            const RD::Result r = RD::SaveDoc(st(), in);
            EXPECT_EQ(r.status, RD::Status::Failed);
            EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        }
}

// The return brought in 3 of a new batch and 2 of them have since been sold. Taking the 3 back out
// would leave the batch at -2, so the delete is refused and the document, voucher and outstanding
// rows stay.
TEST_P(PhrmReturnDocTest, DeleteOfAReturnWhoseGoodsWereSoldIsRefusedWhole)
{
    RD::Input in = doc(RD::KindSalesReturn, {batchLine(3, 0, QStringLiteral("NB"))});
    const RD::Result r = RD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved());
    const long long nb = count(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE RgEntNo = 'NB'"));
    move(nb, 93, QDate(2026, 6, 10), 2, 10);
    rec.clear();
    const RD::DeleteResult del = RD::DeleteDoc(st(), RD::LoadDoc(st(), r.spId));
    EXPECT_EQ(del.status, RD::Status::Refused);
    EXPECT_EQ(del.refusal, RD::MsgInUse);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE SPId = ?"), {r.spId}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AgA1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM File2")), 1);
}

// Guards against the header's godown overwriting the lines' own on a second save. The lines go
// back in just as LoadDoc returned them, so the godown has to survive both the load and the save.
TEST_P(PhrmReturnDocTest, EachLineKeepsItsGodownWhenSavedAgain)
{
    RD::Input in = doc(RD::KindSalesReturn, {batchLine(2), batchLine(1, 0, QStringLiteral("B2"))});
    in.lines[1].sr = 2;
    // Only the second line names a godown; the first falls back to the header's 2.
    in.lines[1].gdnId = 3;
    const RD::Result r = RD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved());
    RD::Loaded d = RD::LoadDoc(st(), r.spId);
    RD::Input again;
    again.header = in.header;
    again.header.newDoc = false;
    again.header.spId = r.spId;
    again.header.links = d.links;
    again.header.loadedPartyId = d.partyId;
    again.footer = in.footer;
    again.lines = d.lines;
    ASSERT_TRUE(RD::SaveDoc(st(), again).saved());
    // The godown is held twice, on the document line and on the stock movement, and the two must
    // agree.
    EXPECT_EQ(boundRows(yr(), QStringLiteral("SELECT SrNo, PGdnId FROM SPDet WHERE SPId = ? ORDER BY SrNo"), {r.spId}),
              (QStringList{QStringLiteral("1|2"), QStringLiteral("2|3")}));
    EXPECT_EQ(
        boundRows(yr(), QStringLiteral("SELECT GdnId FROM PrdEntDet WHERE SPId = ? ORDER BY PrdEntDetId"), {r.spId}),
        (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

// A return with a godown on each line: each line leaves its own godown, the
// header takes the first line's, the line and footer taxes are both kept, a
// line is held to its batch's balance in its own godown, and a failed save
// leaves nothing.
TEST_P(PhrmReturnDocTest, GodownPerLineSavedLoadedEditedAndDeleted)
{
    const long long b2 = batch(103, QStringLiteral("B2"), QStringLiteral("31/Dec/2028"));
    {
        // Inserted by hand because move() takes no godown: 10 of B2 go into godown 3, while B1 has
        // its 20 in godown 2.
        const long long id = yr().nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
        TestBatchMove(st())
            .id(id)
            .batchId(b2)
            .gdnId(3)
            .locId(1)
            .spId(0)
            .spDetId(0)
            .docId(99)
            .date(QDate(2026, 4, 1))
            .qty(10)
            .unitId(2)
            .basQty(10)
            .basRate(5)
            .insert();
    }
    // The same reckoning as balance(), with the batch and the godown left open.
    auto balanceIn = [&](long long b, int gdnId) {
        return mdlPhrmTmp::BatchBalances(yr(), st().gintNewId, st().gintOldId, QList<long long>{b}, st().gdtToDate,
                                         gdnId, 1, QStringLiteral("CL"))
            .value(b)
            .balance();
    };
    // Hides the fixture's line() inside this test. Line tax is 5 percent on top: 4 at rate 10 is
    // 40, plus 2 tax, so 42 in total.
    auto line = [&](long long b, long long gdnId, double qty, int sr) {
        TradeLine l = batchLine(qty);
        l.sr = sr;
        l.batch = b == b1 ? QStringLiteral("B1") : QStringLiteral("B2");
        l.expiry = b == b1 ? QStringLiteral("30/Jun/2028") : QStringLiteral("31/Dec/2028");
        l.prdEntId = b;
        l.gdnId = gdnId;
        l.taxRate = 5.0;
        l.taxVal = qty * 10 * 5 / 100;
        l.totAmount = qty * 10 * 1.05;
        return l;
    };
    // A purchase return with the header godown left at 0 for the save to fill. The footer adds 10
    // percent on the taxed lines and replaces the net that doc() had set: 42 + 31.50 = 73.50, tax
    // 7.35, net 80.85.
    auto dg = [&](QList<TradeLine> lines) {
        RD::Input in = doc(RD::KindPurchaseReturn, std::move(lines));
        in.header.godownPerLine = true;
        in.header.gdnId = 0;
        in.options.taxPos = 1;
        double gross = 0;
        for (const TradeLine& l : in.lines)
            gross += l.totAmount.value_or(0);
        in.footer.sTaxRate = 10;
        in.footer.sTaxVal = gross / 10;
        in.footer.net = in.footer.roundedNet = gross * 1.1;
        return in;
    };

    // The line for godown 3 comes first on purpose, so that the header's godown 3 can only have
    // come from it and not from the usual 2.
    RD::Input in = dg({line(b2, 3, 4, 1), line(b1, 2, 3, 2)});
    const RD::Result r = RD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT s.GdnId, f.GdnId, s.STaxRate, s.STaxVal FROM SP s, SF1 f WHERE "
                                       "s.SPId = ? AND f.SF1Id = ?"),
                        {r.spId, r.links.sf1Id}),
              QStringList{QStringLiteral("3|3|10.00|7.35")});
    // ExRate and ExPUnit hold the line's tax rate and tax value: 2.00 on 40 and 1.50 on 30.
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT SrNo, PGdnId, ExRate, ExPUnit, MRPRate FROM SPDet WHERE SPId = ? "
                                       "ORDER BY SrNo"),
                        {r.spId}),
              (QStringList{QStringLiteral("1|3|5.00|2.00|0.00"), QStringLiteral("2|2|5.00|1.50|0.00")}));
    EXPECT_EQ(
        boundRows(yr(), QStringLiteral("SELECT PGdnId, Qty FROM SF2 WHERE SF1Id = ? ORDER BY SrNo"), {r.links.sf1Id}),
        (QStringList{QStringLiteral("3|4.00"), QStringLiteral("2|3.00")}));
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT PrdEntId, GdnId, BasQty FROM PrdEntDet WHERE SPId = ? ORDER BY "
                                       "PrdEntDetId"),
                        {r.spId}),
              (QStringList{QStringLiteral("%1|3|4.00").arg(b2), QStringLiteral("%1|2|3.00").arg(b1)}));
    // 10 - 4 = 6 in godown 3 and 20 - 3 = 17 in godown 2.
    EXPECT_DOUBLE_EQ(balanceIn(b2, 3), 6);
    EXPECT_DOUBLE_EQ(balanceIn(b1, 2), 17);
    EXPECT_DOUBLE_EQ(unbalanced(), 0);
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT ActId, DocAmt FROM AgA1")),
              QStringList{QStringLiteral("%1|80.85").arg(supplier)});

    // Shown with each line's godown and the batch's balance there, this
    // return's own quantity counted back.
    RD::Loaded d = RD::LoadDoc(st(), r.spId, true);
    ASSERT_TRUE(d.found);
    EXPECT_TRUE(d.oneGodown);
    EXPECT_EQ(d.gdnId, 3);
    ASSERT_EQ(d.lines.size(), 2);
    EXPECT_EQ(d.lines[0].gdnId.value_or(0), 3);
    // 6 left plus this return's own 4 is 10. Without that addition an edit could not keep or raise
    // its quantity up to what the batch really allows.
    EXPECT_DOUBLE_EQ(d.lines[0].available.value_or(0), 10);
    EXPECT_EQ(d.lines[1].gdnId.value_or(0), 2);
    EXPECT_DOUBLE_EQ(d.lines[1].available.value_or(0), 20);
    EXPECT_DOUBLE_EQ(d.net, 80.85);

    // Makes an edit of the stored return from fresh lines. Both edits below can use the links in
    // d, because the first one is refused and changes nothing.
    auto editOf = [&](QList<TradeLine> lines) {
        RD::Input e = dg(std::move(lines));
        e.header.newDoc = false;
        e.header.spId = r.spId;
        e.header.links = d.links;
        e.header.loadedPartyId = d.partyId;
        e.header.loadedDate = d.docDate;
        return e;
    };
    // B1 has 20 in godown 2 but none in godown 3.
    rec.clear();
    // The second line asks for 3 of B1 where that batch has no stock, so the save stops at row 1.
    // The stock in godown 2 must not be counted for it.
    RD::Input moved = editOf({line(b2, 3, 4, 1), line(b1, 3, 3, 2)});
    const RD::Result refused = RD::SaveDoc(st(), moved);
    EXPECT_EQ(refused.status, RD::Status::Short);
    EXPECT_EQ(refused.row, 1);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, RD::MsgOverBalance);
    // The stored return still stands as first saved: 3 of B1 out of godown 2, and both lines in
    // place.
    EXPECT_DOUBLE_EQ(balanceIn(b1, 2), 17);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SPDet WHERE SPId = ?"), {r.spId}), 2);

    // The lines' order turned: the header follows the new first line.
    RD::Input edit = editOf({line(b1, 2, 2, 1), line(b2, 3, 5, 2)});
    const RD::Result e = RD::SaveDoc(st(), edit);
    ASSERT_TRUE(e.saved()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT GdnId FROM SP WHERE SPId = ?"), {r.spId}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT GdnId FROM SF1 WHERE SF1Id = ?"), {r.links.sf1Id}), 2);
    // The edited quantities are taken from the opening stock: 10 - 5 = 5 and 20 - 2 = 18.
    EXPECT_DOUBLE_EQ(balanceIn(b2, 3), 5);
    EXPECT_DOUBLE_EQ(balanceIn(b1, 2), 18);
    // Two lines double the counts of SPDet, SF2 and PrdEntDet; the other tables keep the counts of
    // a single-line return.
    EXPECT_EQ(written(), (QList<long long>{1, 2, 1, 2, 2, 1, 1, 2, 1}));
    EXPECT_DOUBLE_EQ(unbalanced(), 0);

    const RD::DeleteResult del = RD::DeleteDoc(st(), RD::LoadDoc(st(), r.spId, true));
    EXPECT_EQ(del.status, RD::Status::Deleted);
    EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(balanceIn(b2, 3), 10);
    EXPECT_DOUBLE_EQ(balanceIn(b1, 2), 20);

    // A line without its godown is refused before the save.
    rec.clear();
    // With a godown per line there is no header godown to fall back on, so 0 on a line cannot be
    // filled in.
    RD::Input none = dg({line(b1, 0, 1, 1)});
    EXPECT_EQ(RD::SaveDoc(st(), none).status, RD::Status::Refused);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, RD::MsgLineGodown);

    for (RD::Probe stop : {RD::Probe::LinesWritten, RD::Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(stop));
        rec.clear();
        RD::Input failing = dg({line(b2, 3, 1, 1), line(b1, 2, 1, 2)});
        // Stops once with the lines written and once just before the commit, to show that the undo
        // also covers movements in two godowns.
        failing.probe = [stop](RD::Probe p) {
            if (p == stop)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                              QStringLiteral("disk I/O error"));
        };
        EXPECT_EQ(RD::SaveDoc(st(), failing).status, RD::Status::Failed);
        EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("Please save this bill after some time.")));
    }
}

TEST_P(PhrmReturnDocTest, OldBillFoundByPrefixAndNumberApartLessEarlierReturns)
{
    const long long a17 = billA17();
    // Prefix A1 with number 7 reads the same as prefix A with number 17 once joined, so a search
    // on the joined text could pick the wrong bill.
    const long long a1_7 = header(93, QDate(2026, 5, 2), rama, QStringLiteral("A1"), 7);
    line(a1_7, 1, sold());
    // Gives the bill lines a base quantity equal to the quantity sold. It runs before a return is
    // saved, so no return's line is changed by it.
    yr().execute(QStringLiteral("UPDATE SPDet SET BasQty = Qty"));

    EXPECT_EQ(RD::FindBill(st(), RD::SplitBillNo(QStringLiteral(" a17 "))), a17);
    // A space or dash fixes where the prefix ends. Without one, "a17" is read as prefix A and
    // number 17. A number that matches no bill gives 0.
    EXPECT_EQ(RD::FindBill(st(), RD::SplitBillNo(QStringLiteral("A1 7"))), a1_7);
    EXPECT_EQ(RD::FindBill(st(), RD::SplitBillNo(QStringLiteral("A1-7"))), a1_7);
    EXPECT_EQ(RD::FindBill(st(), RD::SplitBillNo(QStringLiteral("A99"))), 0);

    RD::Copied c = RD::CopyBill(st(), a17, QDate(2026, 6, 1), 0, {});
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.partyId, rama);
    ASSERT_EQ(c.lines.size(), 1);
    EXPECT_DOUBLE_EQ(c.lines[0].qty.value_or(0), 10);

    // A first return of 4 against the bill leaves 6 to copy.
    RD::Input first = doc(RD::KindSalesReturn, {batchLine(4)});
    first.header.billNo = QStringLiteral("A17");
    first.header.billSpId = a17;
    ASSERT_TRUE(RD::SaveDoc(st(), first).saved());
    c = RD::CopyBill(st(), a17, QDate(2026, 6, 1), 0, {});
    ASSERT_EQ(c.lines.size(), 1);
    EXPECT_DOUBLE_EQ(c.lines[0].qty.value_or(0), 6);

    // More than is left is refused inside the save, nothing written.
    rec.clear();
    // 7 against the 6 left. The check sits in the save itself, so it holds although this return
    // was never copied from the bill.
    RD::Input second = doc(RD::KindSalesReturn, {batchLine(7)});
    second.header.docNo = QStringLiteral("2");
    second.header.billSpId = a17;
    const RD::Result r = RD::SaveDoc(st(), second);
    EXPECT_EQ(r.status, RD::Status::OverReturn);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 96")), 1);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_TRUE(rec.boxes.back().text.startsWith(RD::MsgOverReturn));
    // Exactly what is left is allowed; the refused input can be sent again with only its lines
    // changed.
    second.lines = {batchLine(6)};
    EXPECT_TRUE(RD::SaveDoc(st(), second).saved());
}

// The bill number names the bill whether or not its lines were copied:
// every return against it counts, and none gives back more than it sold,
// free goods and all.
TEST_P(PhrmReturnDocTest, EveryReturnAgainstABillCountsCopiedOrTyped)
{
    const long long a17 = billA17();
    yr().execute(QStringLiteral("UPDATE SPDet SET BasQty = Qty"));

    RD::Input first = doc(RD::KindSalesReturn, {batchLine(6)});
    first.header.billNo = QStringLiteral("A17");
    first.header.billSpId = a17;
    ASSERT_TRUE(RD::SaveDoc(st(), first).saved());

    // Typed against "a17" without copying: 8 more of 10 sold, 6 back already.
    rec.clear();
    // Only the bill number is given and billSpId stays unset, so the save has to find the bill
    // from the text.
    RD::Input typed = doc(RD::KindSalesReturn, {batchLine(8)});
    typed.header.docNo = QStringLiteral("2");
    typed.header.billNo = QStringLiteral("a17");
    const RD::Result over = RD::SaveDoc(st(), typed);
    EXPECT_EQ(over.status, RD::Status::OverReturn);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The message names the product and what may still be returned: 10 - 6 = 4.
    EXPECT_EQ(rec.boxes[0].text, RD::MsgOverReturn + QStringLiteral("CROCIN 650 (4.00)"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 96")), 1);
    // Free goods count: 3 and 2 free is more than the 4 left.
    typed.lines = {batchLine(3, 2)};
    EXPECT_EQ(RD::SaveDoc(st(), typed).status, RD::Status::OverReturn);
    // 3 and 1 free is exactly the 4 left, so this one passes and uses up the bill.
    typed.lines = {batchLine(3, 1)};
    const RD::Result r = RD::SaveDoc(st(), typed);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    // The bill found from the typed number is stored on the return as its id.
    EXPECT_EQ(count(QStringLiteral("SELECT DCGRN FROM SP WHERE SPId = ?"), {r.spId}), a17);
    EXPECT_TRUE(RD::CopyBill(st(), a17, QDate(2026, 6, 1), 0, {}).lines.isEmpty());

    // A return stored with the bill's number only still counts.
    yr().execute(QStringLiteral("UPDATE SP SET DCGRN = 0 WHERE SPId = ?"), {r.spId});
    RD::Copied c = RD::CopyBill(st(), a17, QDate(2026, 6, 1), 0, {});
    EXPECT_TRUE(c.lines.isEmpty());
    // If the return of 4 were no longer counted, 4 would seem to be left and this 1 would be
    // accepted.
    RD::Input third = doc(RD::KindSalesReturn, {batchLine(1)});
    third.header.docNo = QStringLiteral("3");
    third.header.billSpId = a17;
    EXPECT_EQ(RD::SaveDoc(st(), third).status, RD::Status::OverReturn);
    EXPECT_EQ(BooksCheck::ReturnFaults(yr()), QStringList{});
}

// Lines that never passed the grid are refused in the save with the grid's
// text, nothing written.
TEST_P(PhrmReturnDocTest, ALineOfNoQuantityOrAnUnknownProductIsRefused)
{
    // One way to spoil a good line, with the message text and title it must bring up.
    struct Case {
        const char* what;
        std::function<void(TradeLine&)> spoil;
        QString text, title;
    };
    // A negative quantity or negative free goods gets the same text as zero. The unknown product
    // has its own text and a different title.
    const Case cases[] = {
        {"no quantity", [](TradeLine& l) { l.qty = 0.0; }, RD::MsgZeroQty, RD::TitleValidationCap},
        {"less than none", [](TradeLine& l) { l.qty = -4.0; }, RD::MsgZeroQty, RD::TitleValidationCap},
        {"free less than none", [](TradeLine& l) { l.freeQty = -1.0; }, RD::MsgZeroQty, RD::TitleValidationCap},
        {"not in the master", [](TradeLine& l) { l.productId = 999; }, RD::MsgUnknownProduct, RD::TitleValidation},
    };
    for (int kind : {RD::KindSalesReturn, RD::KindPurchaseReturn})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(kind));
            rec.clear();
            // The first line stays good and only the second is spoilt, so row 1 in the result
            // shows that the refusal points at the right line.
            RD::Input in = doc(kind, {batchLine(2), batchLine(1, 0, QStringLiteral("B2"))});
            in.lines[1].sr = 2;
            c.spoil(in.lines[1]);
            const RD::Result r = RD::SaveDoc(st(), in);
            EXPECT_EQ(r.status, RD::Status::Refused);
            EXPECT_EQ(r.check.row, 1);
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, c.text);
            EXPECT_EQ(rec.boxes[0].title, c.title);
            EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
        }
}

// Pure calculation with no database, so it is a plain TEST and runs without the fixture.
TEST(PhrmReturnDocRules, ExpiryDiscountAndNet)
{
    const QDate ret(2026, 6, 15);
    // Calendar months count, not days: 1 March is over three months before 15 June yet still gives
    // 30, while the last day of February gives -1. A missing expiry gives 30, and the October
    // date, four months ahead, gives 0.
    EXPECT_DOUBLE_EQ(RD::ExpiryDiscRate(QDate(2026, 2, 28), ret), -1);  // four months before
    EXPECT_DOUBLE_EQ(RD::ExpiryDiscRate(QDate(2026, 3, 1), ret), 30);   // three months before
    EXPECT_DOUBLE_EQ(RD::ExpiryDiscRate(QDate(2026, 8, 31), ret), 30);
    EXPECT_DOUBLE_EQ(RD::ExpiryDiscRate(QDate(2026, 10, 1), ret), 0);
    EXPECT_DOUBLE_EQ(RD::ExpiryDiscRate(QDate(), ret), 30);

    RD::Footer f;
    f.discVal = 50;
    f.sTaxVal = 38;
    f.aoVal = 9.5;
    // 1000 - 50 + 38 + 9.50 = 997.50. With tax position 2 the 38 of tax is not added, which gives
    // 959.50.
    EXPECT_DOUBLE_EQ(RD::Net(1, 1000, f), 997.5);
    EXPECT_DOUBLE_EQ(RD::Net(2, 1000, f), 959.5);
    // An unset tax position still gives a net.
    EXPECT_DOUBLE_EQ(RD::Net(0, 1000, f), 997.5);
}

// The TEST_P cases above run only through this line, once for each database backend.
INSTANTIATE_BOTH_BACKENDS(PhrmReturnDocTest);

}  // namespace
