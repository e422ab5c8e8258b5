// The purchase with a godown on each line: its save, load, edit, delete and
// checks, on both back ends.
#include "PurchaseSaveFixture.h"
#include "PurchaseTexts.h"

#include "purchase/PurchaseDelete.h"
#include "support/BooksCheck.h"
#include "stock/mdlPhrmTmp.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

namespace PD = PurchaseDoc;

// These texts are compared in full with the box a refused save shows, so a change of wording there
// must be made here too.
const QString kLineGodown = QStringLiteral("Select Godown of the product.");
const QString kLineTotal = QStringLiteral("Total Amount can not be zero.");
const QString kNoExpiry = QStringLiteral("Please enter the expiry date of the batch.");

// Adds a purchase with a godown on each line to the save fixture, with helpers for a later sale
// and for the stock of one batch in one godown. Each test saves dgDoc(), or dgDoc() with a few
// values changed, so the expected figures follow from its three lines: 200 + 100 + 100 = 400.
class PurchaseDGSaveTest : public PurchaseSaveFixture {
protected:
    // The fixture's godowns: 1 and 2, "Back Store".
    // N1 in godown 2 (10 and 2 free at 20), N1 again in godown 1 (5 at 20)
    // and amoxycillin's batch A7 in godown 1 (2 boxes at 50).
    PurchaseSave::Input dgDoc()
    {
        // Both strip lines keep the batch number, expiry and rate that PurSpec and doc() give
        // them. They therefore mean the same batch N1, and differ only in quantity and godown.
        PurSpec a;
        a.free = 2;
        PurSpec b;
        b.qty = 5;
        PurSpec amx;
        amx.prdId = 102;
        amx.unitId = kBox;
        amx.qty = 2;
        amx.rate = 50;
        PurchaseSave::Input in = doc({a, b, amx});
        in.header.variant = PD::Variant::GodownPerLine;
        // The header brings no godown of its own here; the saved header has to get one from the
        // first line.
        in.header.gdnId = 0;
        in.options.taxPos = 2;
        // In the order of the lines given to doc(). The first line's godown differs from the
        // second's, so a header or a stock move that takes the wrong line's godown shows up in the
        // rows.
        const long long gdns[] = {2, 1, 1};
        for (int i = 0; i < in.lines.size(); ++i) {
            in.lines[i].gdnId = gdns[i];
            // This variant also checks a line's total, and a line whose totAmount is 0 is refused,
            // so the total has to follow the amount.
            in.lines[i].totAmount = in.lines[i].amount;
        }
        in.lines[2].batch = QStringLiteral("A7");
        in.lines[2].expiry = QDate(2027, 6, 30);
        return in;
    }

    // Stock of one batch in one godown at the end of 2026, after every date used in these tests.
    // It counts in the basic unit: 2 boxes of amoxycillin give 20.
    double balance(long long prdEntId, int gdnId)
    {
        return mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, prdEntId, QDate(2026, 12, 31), gdnId, 1,
                                          QStringLiteral("CL"))
            .balance();
    }

    // A bill of 20 May that took qty strips of the batch in the godown.
    void sellOn20May(long long prdEntId, int gdnId, double qty)
    {
        // Bill and batch move share the id 50, by which a test can later take the move away again.
        // Quantity and basic quantity are equal because the sale is in strips.
        TestBill(st()).id(50).docId(93).date(QDate(2026, 5, 20)).upStk(QStringLiteral("1")).insert();
        TestBatchMove(st())
            .id(50)
            .batchId(prdEntId)
            .gdnId(gdnId)
            .locId(1)
            .spId(50)
            .docId(93)
            .date(QDate(2026, 5, 20))
            .qty(qty)
            .unitId(2)
            .basQty(qty)
            .insert();
    }

    long long batchOf(long long prdId, const QString& no)
    {
        // Matches the number exactly as stored, unlike the save, which ignores case and outer
        // spaces. Where several batches share the number, the one with the lowest id is returned.
        return yr()
            .value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ? AND RgEntNo = ? ORDER BY PrdEntId"),
                   {prdId, no})
            .toLongLong();
    }

    // Turns a loaded purchase into what the delete takes: the ids of the linked stock journal,
    // voucher and links, and for each line what came in and where.
    PurchaseDelete::Doc deleteDoc(const PD::LoadedDoc& d)
    {
        PurchaseDelete::Doc x;
        x.spId = d.spId;
        x.sf1Id = d.links.sf1Id;
        x.file1Id = d.links.file1Id;
        x.vchLinkId = d.links.vchLinkId;
        x.stkLinkId = d.links.stkLinkId;
        x.partyId = d.partyId;
        x.docPref = d.docPref;
        x.docNo = d.docNo;
        x.docDate = d.docDate;
        x.gdnId = d.gdnId;
        x.deleteBatches = PD::KindOf(PD::Variant::GodownPerLine).deleteBatches;
        // Free goods came into stock as well, so they count in what the delete takes out: 10 and 2
        // free make 12. Values missing from a loaded line become 0.
        for (const PD::PurLine& l : d.lines)
            x.lines.append({l.prdId(), l.qty.value_or(0) + l.freeQty.value_or(0), l.batch, l.expiry.text(), 0,
                            l.prdEntId.value_or(0), l.gdnId.value_or(0)});
        return x;
    }
};

TEST_P(PurchaseDGSaveTest, SaveMovesStockIntoEachLinesGodownWithBatchesVoucherAndOpenItem)
{
    PurchaseSave::Input in = dgDoc();
    const PurchaseSave::Result r = savePur(in);
    ASSERT_TRUE(r.saved());
    // The header and the stock journal take the first line's godown.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId, DocId FROM SP")), QStringList{"gdnid=2 docid=92"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId FROM SF1")), QStringList{"gdnid=2"});
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT SrNo, PGdnId, Qty, Qty1 FROM SPDet ORDER BY SrNo")),
        (QStringList{"srno=1 pgdnid=2 qty=10 qty1=2", "srno=2 pgdnid=1 qty=5 qty1=0", "srno=3 pgdnid=1 qty=2 qty1=0"}));
    // The stock journal joins paid and free quantity, 10 + 2 = 12, where SPDet keeps them apart.
    // The boxes stay 2 in their own unit and become 20 in the basic one, 10 strips to a box.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, PGdnId, Qty, BasQty FROM SF2 ORDER BY SrNo")),
              (QStringList{"srno=1 pgdnid=2 qty=12 basqty=12", "srno=2 pgdnid=1 qty=5 basqty=5",
                           "srno=3 pgdnid=1 qty=2 basqty=20"}));
    // Every line moves a batch, in its godown; one N1 for both of its lines.
    const long long n1 = batchOf(101, QStringLiteral("N1"));
    const long long a7 = batchOf(102, QStringLiteral("A7"));
    ASSERT_GT(n1, 0);
    ASSERT_GT(a7, 0);
    // The first two lines name the same new batch, so the second must find the one the first has
    // just made.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE RgEntNo = 'N1'")).toInt(), 1);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, GdnId, BasQty FROM PrdEntDet WHERE DocId = 92 ORDER BY "
                                        "PrdEntDetId")),
              (QStringList{QStringLiteral("prdentid=%1 gdnid=2 basqty=12").arg(n1),
                           QStringLiteral("prdentid=%1 gdnid=1 basqty=5").arg(n1),
                           QStringLiteral("prdentid=%1 gdnid=1 basqty=20").arg(a7)}));
    // The same batch is held apart by godown: 12 in godown 2 and 5 in godown 1, not 17 in either.
    EXPECT_DOUBLE_EQ(balance(n1, 2), 12);
    EXPECT_DOUBLE_EQ(balance(n1, 1), 5);
    EXPECT_DOUBLE_EQ(balance(a7, 1), 20);
    // The supplier is credited and purchases debited with the net, 400.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT ActId, ActEffect, DocAmt FROM File1")),
              QStringList{QStringLiteral("actid=%1 acteffect=2 docamt=400").arg(rama)});
    // Free goods add nothing to the value: 10 x 20, 5 x 20 and 2 x 50 make 400 on both sides of
    // the voucher.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect, Amt FROM File2")),
              QStringList{"grpid=7 actid=3 acteffect=1 amt=400"});
    EXPECT_DOUBLE_EQ(voucherBalance(r.links.file1Id), 0);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT ActId, DocId, DocAmt FROM AgA1")),
              QStringList{QStringLiteral("actid=%1 docid=92 docamt=400").arg(rama)});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?"), {r.spId}).toInt(), 2);

    // Every line moves a batch, amoxycillin's too though it keeps none.
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{}) << BooksCheck::Faults(st()).join(u'\n').toStdString();
}

TEST_P(PurchaseDGSaveTest, BatchIsFoundByNumberAndExpiryAndAFoundOneStaysAsItIs)
{
    // B1 of the fixture expires on 31 March 2028; its row carries marks of its own.
    yr().execute(QStringLiteral("UPDATE PrdEnt SET PrdExt3 = 'kept', BestBfr = 7 WHERE PrdEntId = ?"), {b1});
    // All columns are kept for comparison, so a save that wrote the line's values over the found
    // batch would show in any of them, not just in the two marked above.
    const QStringList before = rows(yr(), QStringLiteral("SELECT * FROM PrdEnt WHERE PrdEntId = %1").arg(b1));
    PurchaseSave::Input in = dgDoc();
    // Lower case and outer spaces must not hide the match. The line keeps the expiry of 31 March
    // 2028, which is that of B1.
    in.lines[0].batch = QStringLiteral(" b1 ");
    in.lines[1].batch = QStringLiteral("B1");
    in.lines[1].expiry = QDate(2029, 1, 31);
    savePur(in);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT * FROM PrdEnt WHERE PrdEntId = %1").arg(b1)), before);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE DocId = 92 AND SPId = 1 ORDER BY "
                                        "PrdEntDetId LIMIT 1")),
              QStringList{QStringLiteral("prdentid=%1").arg(b1)});
    // The same number with another expiry is another batch.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE upper(trim(RgEntNo)) = 'B1'")).toInt(), 2);
}

TEST_P(PurchaseDGSaveTest, ALineTakesTheFirstBatchOfItsNumberAndExpiryAmongTheProductsOthers)
{
    // The lines' N1 expires on 31 March 2028; ids in the order made.
    const auto batch = [&](long long id, const char* no, const char* expiry) {
        TestBatch(st()).id(id).prdId(101).no(QString::fromLatin1(no)).expiry(QString::fromLatin1(expiry)).insert();
        return id;
    };
    // Each batch tests one part of the match. C1 has the right expiry but another number, and 202
    // the right number but another expiry. 203 fits once case and the trailing space are ignored.
    // 204 fits letter for letter but was made later, so 203 has to win.
    batch(201, "C1", "31/Mar/2028");
    batch(202, "N1", "30/Jun/2027");
    const long long want = batch(203, "n1 ", "31/Mar/2028");
    batch(204, "N1", "31/Mar/2028");
    // Every line under batch control, as the books check counts batch rows.
    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdNoCtrl = '1' WHERE PrdId = 102"));
    PurchaseSave::Input in = dgDoc();
    const PurchaseSave::Result r = savePur(in);
    ASSERT_TRUE(r.saved());
    // Both N1 lines must land on 203, each in its own godown. The subquery leaves out the
    // amoxycillin line, which moves a batch of another product.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT PrdEntId, GdnId FROM PrdEntDet WHERE SPId = ? AND PrdEntId IN "
                                  "(SELECT PrdEntId FROM PrdEnt WHERE PrdId = 101) ORDER BY PrdEntDetId"),
                   {r.spId}),
              (QStringList{QStringLiteral("prdentid=%1 gdnid=2").arg(want),
                           QStringLiteral("prdentid=%1 gdnid=1").arg(want)}));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE PrdId = 101")).toInt(),
              2 + 4);  // the fixture's B1 and B2 and the four above: none new
    EXPECT_DOUBLE_EQ(balance(want, 2), 12);
    EXPECT_DOUBLE_EQ(balance(want, 1), 5);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{}) << BooksCheck::Faults(st()).join(u'\n').toStdString();
}

TEST_P(PurchaseDGSaveTest, ChecksRefuseALineWithoutGodownTotalOrExpiry)
{
    // One way to spoil a good document, with the text, the title and the line, counted from 0,
    // that the refusal must give.
    struct Case {
        const char* what;
        std::function<void(PurchaseSave::Input&)> change;
        QString text;
        int row;
        QString title = QStringLiteral("Validation Message");
    };
    // Differs from the default title only in the small m. Titles are compared exactly, so the two
    // must not be merged.
    const QString validation = QStringLiteral("Validation message");
    const Case cases[] = {
        {"no godown", [](PurchaseSave::Input& in) { in.lines[1].gdnId = 0; }, kLineGodown, 1},
        {"zero total", [](PurchaseSave::Input& in) { in.lines[2].totAmount = 0; }, kLineTotal, 2},
        {"no expiry", [](PurchaseSave::Input& in) { in.lines[0].expiry = QString(); }, kNoExpiry, 0},
        {"expiry not a date", [](PurchaseSave::Input& in) { in.lines[2].expiry = QStringLiteral("soon"); }, kNoExpiry,
         2},
        // Lines that never passed the grid, refused with the grid's own text.
        {"no quantity", [](PurchaseSave::Input& in) { in.lines[1].qty = 0; }, PurchaseDoc::MsgZeroQtyFree, 1,
         validation},
        {"less than none", [](PurchaseSave::Input& in) { in.lines[2].qty = -4; }, PurchaseDoc::MsgZeroQtyFree, 2,
         validation},
        {"free less than none", [](PurchaseSave::Input& in) { in.lines[0].freeQty = -1; }, PurchaseDoc::MsgZeroQtyFree,
         0, validation},
        {"a product not in the master", [](PurchaseSave::Input& in) { in.lines[1].productId = 999; },
         DocChecks::MsgUnknownProduct, 1, validation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes of the case before would otherwise be counted in this one, where exactly one is
        // expected.
        rec.clear();
        PurchaseSave::Input in = dgDoc();
        c.change(in);
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
        EXPECT_EQ(r.status, PurchaseSave::Status::Refused);
        EXPECT_EQ(r.check.row, c.row);
        // Must stop the test on failure, since back() on an empty list is undefined. The cases
        // after it are then not run.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes.back().text, c.text);
        EXPECT_EQ(rec.boxes.back().title, c.title);
        // A refusal leaves nothing behind, neither the document nor the batches its lines would
        // have made.
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), 0);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE RgEntNo IN ('N1', 'A7')")).toInt(), 0);
    }
}

TEST_P(PurchaseDGSaveTest, LoadShowsEachLinesGodownAndAnEditRewritesThem)
{
    PurchaseSave::Input in = dgDoc();
    const PurchaseSave::Result first = savePur(in);
    // Loading needs the same variant as the save, so that the godown is read for each line along
    // with its name.
    const PD::LoadedDoc d = PD::LoadDoc(st(), first.spId, PD::KindPurchase, 2, PD::Variant::GodownPerLine);
    ASSERT_TRUE(d.found);
    ASSERT_EQ(d.lines.size(), 3);
    EXPECT_EQ(d.lines[0].gdnId.value_or(0), 2);
    EXPECT_EQ(d.lines[0].godown, QStringLiteral("Back Store"));
    EXPECT_EQ(d.lines[1].gdnId.value_or(0), 1);
    EXPECT_EQ(d.gdnId, 2);
    EXPECT_EQ(d.lines[2].prdEntId.value_or(0), batchOf(102, QStringLiteral("A7")));

    // The first line moves to godown 1 and the second to godown 2.
    toEdit(in, first);
    in.lines[0].gdnId = 1;
    in.lines[1].gdnId = 2;
    in.lines[1].qty = 6;
    in.lines[1].amount = in.lines[1].totAmount = 120;
    // The footer is not worked out from the lines here, so it must be set by hand: 200 + 6 x 20 +
    // 100 = 420.
    in.footer.gross = in.footer.net = in.footer.roundedNet = 420;
    const PurchaseSave::Result r = savePur(in);
    // An edit keeps the ids of the purchase, its voucher and its stock journal, and rewrites what
    // they hold.
    EXPECT_EQ(r.spId, first.spId);
    EXPECT_EQ(r.links.file1Id, first.links.file1Id);
    EXPECT_EQ(r.links.sf1Id, first.links.sf1Id);
    // The header follows the first line, which is now in godown 1.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId FROM SP")), QStringList{"gdnid=1"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId FROM SF1")), QStringList{"gdnid=1"});
    const long long n1 = batchOf(101, QStringLiteral("N1"));
    // The old moves must be gone, not added to: godown 1 would otherwise hold 5 + 12 = 17 and
    // godown 2 12 + 6 = 18.
    EXPECT_DOUBLE_EQ(balance(n1, 1), 12);
    EXPECT_DOUBLE_EQ(balance(n1, 2), 6);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 92")).toInt(), 3);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocAmt FROM File1")), QStringList{"docamt=420"});
    EXPECT_DOUBLE_EQ(voucherBalance(r.links.file1Id), 0);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{}) << BooksCheck::Faults(st()).join(u'\n').toStdString();
}

TEST_P(PurchaseDGSaveTest, AnEditOrDeleteALaterSaleNeedsIsRefusedInThatGodown)
{
    PurchaseSave::Input in = dgDoc();
    const PurchaseSave::Result first = savePur(in);
    const long long n1 = batchOf(101, QStringLiteral("N1"));
    // 8 of the 12 in godown 2 were sold on the 20th.
    sellOn20May(n1, 2, 8);
    // Loaded once and used for both delete attempts below. It stays true to the books because the
    // edits in between are refused.
    const PD::LoadedDoc d = PD::LoadDoc(st(), first.spId, PD::KindPurchase, 2, PD::Variant::GodownPerLine);

    // Gives the index of the first line whose stock is needed, or -1 when none is. Without the
    // purchase, godown 2 would stand at 0 - 8 = -8.
    EXPECT_EQ(PurchaseDelete::FirstLineInUse(st(), deleteDoc(d)), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Stock of batch No. N1 31/Mar/2028 will go negative."));

    // Taking the first line down to 6 leaves godown 2 below 0 after the sale.
    rec.clear();
    toEdit(in, first);
    // With the 2 free this brings in 6, and 6 - 8 = -2 in godown 2. Both godowns together would
    // still hold 6 + 5 - 8 = 3, so only a check by godown refuses it.
    in.lines[0].qty = 4;
    in.lines[0].amount = in.lines[0].totAmount = 80;
    in.footer.gross = in.footer.net = in.footer.roundedNet = 280;
    PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
    EXPECT_EQ(r.status, PurchaseSave::Status::Refused);
    EXPECT_EQ(r.check.row, 0);
    // Moving the date past the sale is refused too; earlier is allowed.
    rec.clear();
    in = dgDoc();
    toEdit(in, first);
    // With the purchase on the 25th, the 8 sold on the 20th would have left godown 2 before
    // anything came in, though the closing balance stays positive.
    in.header.docDate = in.header.dueDate = QDate(2026, 5, 25);
    r = PurchaseSave::SavePurDoc(st(), in);
    EXPECT_EQ(r.status, PurchaseSave::Status::Refused);
    EXPECT_EQ(r.check.row, 0);
    EXPECT_EQ(rec.boxes.back().text, Shown::PurchaseSave::MsgDateChange);

    // Without the sale the delete goes, and takes everything but its batches.
    yr().execute(QStringLiteral("DELETE FROM PrdEntDet WHERE PrdEntDetId = 50"));
    rec.clear();
    EXPECT_EQ(PurchaseDelete::FirstLineInUse(st(), deleteDoc(d)), -1);
    // The check and the delete are separate calls, and the check has to come first; it only
    // reports and changes nothing.
    PurchaseDelete::DeletePurDoc(st(), deleteDoc(d));
    for (const char* t : {"SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1"})
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))).toInt(), 0) << t;
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 92")).toInt(), 0);
    // Both batches outlive the purchase that made them; only their moves are gone.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE RgEntNo IN ('N1', 'A7')")).toInt(), 2);
}

TEST_P(PurchaseDGSaveTest, AFailureRollsEverythingBack)
{
    PurchaseSave::Input in = dgDoc();
    // The probe is called at set points of the save. Throwing just before the commit is the
    // hardest moment, as the rows are written by then and only a rollback can remove them.
    in.probe = [](PurchaseSave::Probe p) {
        if (p == PurchaseSave::Probe::BeforeCommit)
            throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("13"),
                          QStringLiteral("disk full"));
    };
    const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
    // Failed, not Refused: the document passed its checks and the database gave the error, whose
    // text must reach the user.
    EXPECT_EQ(r.status, PurchaseSave::Status::Failed);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_TRUE(rec.boxes.back().text.contains(QStringLiteral("disk full")));
    for (const char* t : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1"})
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))).toInt(), 0) << t;
    // The new batches belong to the same transaction as the document, so they must vanish with it.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE RgEntNo IN ('N1', 'A7')")).toInt(), 0);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{}) << BooksCheck::Faults(st()).join(u'\n').toStdString();
}

// TEST_P bodies run only once their suite is instantiated; this line runs each of them on both
// back ends.
INSTANTIATE_BOTH_BACKENDS(PurchaseDGSaveTest);

}  // namespace
