/*
 * Exercises the moving of stock from one godown to another, from a grid line's cells up to the
 * saved documents. A transfer is built as a header with lines, checked, and saved as a pair, an
 * issue and a receipt; the results are read back from the tables and from the batch and stock
 * balances. An edit follows a fixed path: load the saved pair, turn it into an input with toEdit,
 * change that, save again. Message boxes land in the shared recorder rec, which also holds the
 * answers to questions, so it is cleared wherever boxes are counted over several rounds. The
 * default line is thirty strips of B1 at 15, out of a hundred in godown 1, and many expected
 * figures start from it.
 */
#include "TransferFixture.h"

#include "inventory/TransferDoc.h"
#include "inventory/TransferSave.h"
#include "trade/OlderBatchPopups.h"

#include "support/GridCells.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

using namespace TransferDoc;

// Adds nothing to the fixture; it gives the parameterised tests a suite name of their own, which
// the instantiation at the end refers to.
class TransferSaveTest : public TransferFixture {};

TEST(TransferLineCells, EachColumnTakesItsOwnFieldAndAnEmptyCellStaysEmpty)
{
    // The walk starts one past the serial number column, so the number given to EmptyLine is not
    // part of the comparison. The remaining columns are set and read through the same Cell and
    // SetCell pair.
    GridCells::ExpectOwnFields(EmptyLine(1), ColSr + 1, int(ColCount), &Cell, &SetCell,
                               [](const Line& l, int col) { return Cell(l, col).toString(); });
}

TEST(TransferLineCells, AnIdColumnIsEmptyUntilItTakesANumberAndZeroIsANumber)
{
    // These ids are optional values, so a line with nothing chosen differs from one holding 0.
    // Each column is paired with the member it must write, which also catches two id columns that
    // are swapped.
    GridCells::ExpectIdColumns(
        EmptyLine(1),
        {{ColPrdId, &TradeLine::productId}, {ColUnitId, &TradeLine::unitId}, {ColPrdEntId, &TradeLine::prdEntId}},
        &Cell, &SetCell, [](const Line& l, int col) { return Cell(l, col).toString(); });
}

// The batch pop-up writes the transfer's line by field: each of them is the
// one the grid shows in the column the batch's value belongs in.
TEST(TransferLineCells, ThePopupWritesTheFieldsOfTheGridsColumns)
{
    using OlderBatchPopups::Field;
    // The target is a set of pointers to members of the line, picked by the pop-up's family and
    // the document kind; no line is needed to compare them.
    const OlderBatchPopups::Target t = OlderBatchPopups::TargetOf(OlderBatchPopups::Family::New, KindIssue);
    ASSERT_TRUE(t.valid());
    // Two columns appear twice on purpose: the batch balance takes both the second quantity and
    // the total quantity, and the batch entry id serves both as the value written and as the mark
    // of a duplicate.
    const std::pair<Field, int> expected[] = {{t.batchNo, ColBatch},
                                              {t.expiry, ColExpiry},
                                              {t.unitName, ColUnit},
                                              {t.qty.value(0), ColQty},
                                              {t.qty.value(1), ColBatchBal},
                                              {t.totQty, ColBatchBal},
                                              {t.unitId, ColUnitId},
                                              {t.prdEntId, ColPrdEntId},
                                              {t.duplicate, ColPrdEntId},
                                              {t.partyRate.value(0), ColRate},
                                              {t.partyRate.value(1), ColStockistRate},
                                              {t.partyRate.value(2), ColRetailRate},
                                              {t.partyRate.value(3), ColBatchRate},
                                              {t.mrp.value(0), ColMrp},
                                              {t.mrp.value(1), ColBatchMrp}};
    Line l = EmptyLine(1);
    for (const auto& [field, col] : expected) {
        // A null pointer would mean the pop-up has no place for that value, and value(i) gives
        // null past the end of a list, so a list that is too short stops here.
        ASSERT_NE(field, nullptr) << col;
        EXPECT_EQ(field, ColumnField(col)) << col;
    }
    // The pairs above cover exactly these many entries. A field appended to one of the lists would
    // go uncompared without the size checks.
    EXPECT_EQ(t.qty.size(), 2);
    EXPECT_EQ(t.partyRate.size(), 4);
    EXPECT_EQ(t.mrp.size(), 2);
}

TEST_P(TransferSaveTest, SavesAnIssueAndAReceiptThatMoveTheStock)
{
    // The second line is a product without batches, sold by the box: two boxes at 50 make 100, the
    // same as twenty strips at 5.
    XferSpec amx;
    amx.prdId = 102;
    amx.unitId = kBox;
    amx.qty = 2;
    amx.rate = 50;
    // The empty braces are a default line, thirty strips of B1 at 15.
    TransferSave::Input in = transfer({{}, amx});
    const TransferSave::Result r = saveXfer(in);
    ASSERT_TRUE(r.saved());
    // The series is empty, so the number 1 that was asked for is free and is kept.
    EXPECT_EQ(r.docNo, 1);
    EXPECT_FALSE(r.renumbered);

    // The issue leaves godown 1 and cost centre 1; the receipt enters godown 2 and cost centre 2.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocId, DocPref, DocNo, GdnId, CostId, Grp2Id, Act2Id, UpStk, LinkId, "
                                        "File1Id, Act1Id FROM SP ORDER BY DocId")),
              (QStringList{QStringLiteral("docid=191 docpref=GT docno=1 gdnid=1 costid=1 grp2id=6 act2id=2 upstk=1 "
                                          "linkid=0 file1id=0 act1id=0"),
                           QStringLiteral("docid=192 docpref=GT docno=1 gdnid=2 costid=2 grp2id=7 act2id=3 upstk=1 "
                                          "linkid=0 file1id=0 act1id=0")}));
    // Both documents carry both lines, but only the paracetamol has a batch, so each has two
    // detail rows and a single batch movement.
    for (long long spId : {r.issueId, r.receiptId}) {
        EXPECT_EQ(countWhere(QStringLiteral("SPDet"), QStringLiteral("SPId = ?"), {spId}), 2);
        EXPECT_EQ(countWhere(QStringLiteral("PrdEntDet"), QStringLiteral("SPId = ?"), {spId}), 1);
    }
    // The counts cover the pair: one SF1 row and one MdlsDefM row per document, two SF2 rows per
    // document, and no File1 row.
    EXPECT_EQ(count(QStringLiteral("SF1")), 2);
    EXPECT_EQ(count(QStringLiteral("SF2")), 4);
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 2);
    EXPECT_EQ(count(QStringLiteral("File1")), 0);
    // Two boxes are twenty strips at 5 a strip, in the line's unit and the first.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT Qty, UnitId, Rate, BasQty, BasRate, PGdnId FROM SPDet WHERE SPId = ? "
                                  "AND PrdId = 102"),
                   {r.receiptId}),
              QStringList{QStringLiteral("qty=2 unitid=3 rate=50 basqty=20 basrate=5 pgdnid=2")});
    // DocId 99 is left out because it marks opening stock here, which was in the table before the
    // transfer.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, GdnId, CostId, BasQty FROM PrdEntDet WHERE DocId <> 99 "
                                        "ORDER BY DocId")),
              (QStringList{QStringLiteral("prdentid=%1 gdnid=1 costid=1 basqty=30").arg(b1),
                           QStringLiteral("prdentid=%1 gdnid=2 costid=2 basqty=30").arg(b1)}));
    EXPECT_EQ(orphans(), QStringList());

    // B1 opens with a hundred strips in godown 1: 100 - 30 = 70 stay and 30 arrive in godown 2.
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 70);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 30);
    // The amoxycillin has no stock beforehand, and the save still goes through: a line without a
    // batch may take the godown below zero, here 0 - 20 = -20.
    EXPECT_DOUBLE_EQ(stockIn(102, 1), -20);
    EXPECT_DOUBLE_EQ(stockIn(102, 2), 20);
    // Saving also moves the session's document date to the date of the transfer.
    EXPECT_EQ(st().gdtDocDate, QDate(2026, 5, 10));
}

TEST_P(TransferSaveTest, ShowsEditsAndDeletesATransfer)
{
    TransferSave::Input in = transfer({{}});
    const TransferSave::Result r = saveXfer(in);
    ASSERT_TRUE(r.saved());
    // The search ignores case and surrounding blanks in the series, so " gt " finds GT. A series
    // with no such number gives 0 and not an error.
    EXPECT_EQ(FindIssue(st(), QStringLiteral(" gt "), 1), r.issueId);
    EXPECT_EQ(FindIssue(st(), QStringLiteral("GX"), 1), 0);

    Loaded d = Load(st(), r.issueId);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.receiptId, r.receiptId);
    EXPECT_EQ(d.from.gdnId, 1);
    EXPECT_EQ(d.to.gdnId, 2);
    EXPECT_EQ(d.to.costId, 2);
    ASSERT_EQ(d.lines.size(), 1);
    const TransferDoc::Line& c = d.lines[0];
    EXPECT_EQ(c.name, QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(c.batch, QStringLiteral("B1"));
    EXPECT_EQ(c.expiry.text(), QStringLiteral("31/Mar/2028"));
    EXPECT_EQ(c.unit, QStringLiteral("Stp"));
    EXPECT_EQ(c.taxType.text(), QStringLiteral("VATE"));
    EXPECT_EQ(c.prdEntId.value_or(0), b1);
    // What the batch holds in godown 1 with what this transfer took from it.
    EXPECT_DOUBLE_EQ(c.available.value_or(0), 100);
    // Thirty strips at 15 are 450.
    EXPECT_DOUBLE_EQ(d.net, 450);

    // Keeping the quantity passes the balance check; ten strips now go.
    toEdit(in, d);
    // The database shows only 70 strips left, yet 100 must pass: the thirty this transfer already
    // took count as available to its own edit.
    in.lines[0].qty = 100.0;
    EXPECT_TRUE(TransferSave::CheckTransfer(st(), in).ok) << rec.texts().join(QLatin1Char('|')).toStdString();
    in.lines[0].qty = 10.0;
    const TransferSave::Result e = saveXfer(in);
    ASSERT_TRUE(e.saved());
    // An edit writes over the same pair. The document ids and their links must stay as they were,
    // since a save that deleted and inserted afresh would give the right balances with new ids.
    EXPECT_EQ(e.issueId, r.issueId);
    EXPECT_EQ(e.receiptId, r.receiptId);
    EXPECT_EQ(e.issueLinks.sf1Id, r.issueLinks.sf1Id);
    EXPECT_EQ(e.receiptLinks.stkLinkId, r.receiptLinks.stkLinkId);
    EXPECT_EQ(count(QStringLiteral("SP")), 2);
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 2);
    // The edit replaces the old quantity and does not add to it: 100 - 10 = 90, where adding up
    // would give 60.
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 90);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 10);
    EXPECT_EQ(orphans(), QStringList());

    // Loaded again so that the deletion works from the transfer as the edit left it, not from the
    // earlier copy.
    d = Load(st(), r.issueId);
    TransferSave::Delete(st(), d);
    for (const char* t : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    // The movements go but the batch itself stays, because its opening stock still belongs to it.
    EXPECT_EQ(countWhere(QStringLiteral("PrdEntDet"), QStringLiteral("DocId <> 99")), 0);
    EXPECT_EQ(countWhere(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId = ?"), {b1}), 1);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 100);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 0);
}

// A failure anywhere between the number and the commit leaves neither document.
TEST_P(TransferSaveTest, AFailureBetweenTheDocumentsLeavesNeither)
{
    // The stops follow the order of a save. No round cleans up after itself, so the zero counts
    // also depend on the rounds before having been rolled back.
    for (TransferSave::Probe stop : {TransferSave::Probe::Numbered, TransferSave::Probe::IssueWritten,
                                     TransferSave::Probe::ReceiptWritten, TransferSave::Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(stop));
        rec.clear();
        TransferSave::Input in = transfer({{}});
        // The save calls the probe at each stop; throwing there stands for a database error at
        // that very point.
        in.probe = [stop](TransferSave::Probe p) {
            if (p == stop)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                              QStringLiteral("disk I/O error"));
        };
        // Called directly, since saveXfer expects the save to succeed.
        const TransferSave::Result r = TransferSave::Save(st(), in);
        EXPECT_EQ(r.status, TransferSave::Status::Failed);
        // One failure gives one box, and it carries the database's own error text.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_TRUE(rec.texts().first().contains(QStringLiteral("disk I/O error")));
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "MdlsDefM"})
            EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
        EXPECT_DOUBLE_EQ(batchIn(b1, 1), 100);
    }
    // The edit of a saved transfer that fails keeps both documents as they were.
    TransferSave::Input in = transfer({{}});
    ASSERT_TRUE(saveXfer(in).saved());
    const Loaded d = Load(st(), FindIssue(st(), QStringLiteral("GT"), 1));
    toEdit(in, d);
    in.lines[0].qty = 5.0;
    // By this stop the issue has been written with five strips but the receipt has not. Without a
    // rollback of both, godown 1 would show 95 and godown 2 still 30.
    in.probe = [](TransferSave::Probe p) {
        if (p == TransferSave::Probe::IssueWritten)
            throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                          QStringLiteral("disk I/O error"));
    };
    EXPECT_EQ(TransferSave::Save(st(), in).status, TransferSave::Status::Failed);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 70);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 30);
}

// A number another entry took meanwhile, in either series, gives the next of
// both and says so.
TEST_P(TransferSaveTest, ANumberTakenMeanwhileIsReplacedWithAMessage)
{
    // Ten strips here and one in each later round take 13 of the hundred in B1, so the balance
    // check never interferes with the numbering.
    TransferSave::Input first = transfer({{XferSpec{101, QStringLiteral("B1"), 2, 10, 15}}});
    ASSERT_TRUE(saveXfer(first).saved());
    // A receipt numbered 7 stands alone in the series.
    TestBill(st()).newId(st().gintNewId).oldId(st().gintOldId).docId(192).pref(QStringLiteral("gt")).no(7).insert();

    struct Case {
        QString shown;
        long long saved;
    };
    // The order matters, as each save uses up a number. With 1 and 7 taken, asking for 1 gives 8,
    // one past the highest in either series; asking for 7 then gives 9; 20 is free and is kept,
    // though it leaves a gap.
    for (const Case& c : {Case{QStringLiteral("1"), 8}, Case{QStringLiteral("7"), 9}, Case{QStringLiteral("20"), 20}}) {
        SCOPED_TRACE(c.shown.toStdString());
        rec.clear();
        TransferSave::Input in = transfer({{XferSpec{101, QStringLiteral("B1"), 2, 1, 15}}});
        in.header.docNo = c.shown;
        const TransferSave::Result r = saveXfer(in);
        EXPECT_EQ(r.docNo, c.saved);
        // The save writes the final number back into the input, so the caller can show it.
        EXPECT_EQ(in.header.docNo, QString::number(c.saved));
        // Issue and receipt must share the number, hence two rows.
        EXPECT_EQ(countWhere(QStringLiteral("SP"), QStringLiteral("DocNo = ? AND DocId IN (191, 192)"), {c.saved}), 2);
        if (c.saved == 20)
            EXPECT_TRUE(rec.boxes.empty());
        else
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Number %1 was taken meanwhile; the transfer is saved as "
                                                              "number %2.")
                                                   .arg(c.shown)
                                                   .arg(c.saved)});
    }
}

TEST_P(TransferSaveTest, RefusesAnIncompleteHeaderOrLines)
{
    struct Case {
        const char* name;
        std::function<void(TransferSave::Input&)> change;
        QString text;
        QString title;
        TransferSave::Focus focus;
    };
    using F = TransferSave::Focus;
    // Each case spoils one thing in an otherwise valid transfer, so the message and the focus can
    // only come from that. Both cost centre messages, and both godown messages, read alike; the
    // focus alone tells the from side from the to side.
    const QList<Case> cases{
        {"no number", [](auto& in) { in.header.docNo = QStringLiteral(" "); },
         QStringLiteral("Please enter the document number."), QStringLiteral("Validation message"), F::DocNo},
        {"no from cost", [](auto& in) { in.header.from.costId = 0; }, QStringLiteral("Please select Cost Center."),
         QStringLiteral("Message"), F::FrCost},
        {"no from godown", [](auto& in) { in.header.from.gdnId = 0; }, QStringLiteral("Please select Godown."),
         QStringLiteral("Message"), F::FrGdn},
        {"no to cost", [](auto& in) { in.header.to.costId = 0; }, QStringLiteral("Please select Cost Center."),
         QStringLiteral("Message"), F::ToCost},
        {"no to godown", [](auto& in) { in.header.to.gdnId = 0; }, QStringLiteral("Please select Godown."),
         QStringLiteral("Message"), F::ToGdn},
        {"same godown", [](auto& in) { in.header.to.gdnId = 1; },
         QStringLiteral("'To Godown' can not be same as 'From Godown'."), QStringLiteral("Message"), F::ToGdn},
        {"same cost", [](auto& in) { in.header.to.costId = 1; },
         QStringLiteral("'To Cost Center' can not be same as 'From Cost Center'."), QStringLiteral("Message"),
         F::ToCost},
        {"no line", [](auto& in) { in.lines.clear(); }, QStringLiteral("Please select at least one product."),
         QStringLiteral("Validation message"), F::Grid},
        // Last: the company is left with one cost centre.
        {"the only cost centre",
         [this](auto& in) {
             // The deletion stays in the master database for whatever follows. With a single
             // centre left the same clash gets a longer text, because choosing another centre is
             // not possible.
             mst().execute(QStringLiteral("DELETE FROM CostMst WHERE NewId = ? AND CostId <> 1"), {st().gintNewId});
             in.header.to.costId = 1;
         },
         QStringLiteral("'To Cost Center' can not be same as 'From Cost Center'.\nA transfer moves the stock to "
                        "another cost centre, and this company has only one: add a second one under Main, Cost "
                        "Center, first."),
         QStringLiteral("Message"), F::ToCost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        TransferSave::Input in = transfer({{}});
        c.change(in);
        const TransferSave::Result r = TransferSave::Save(st(), in);
        EXPECT_EQ(r.status, TransferSave::Status::Refused);
        // The focus names the field the window should return to.
        EXPECT_EQ(r.check.focus, c.focus);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, c.title);
    }
    // None of the refused saves may have left a document behind.
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
}

TEST_P(TransferSaveTest, ChecksTheLinesAgainstTheIssuingGodown)
{
    struct Case {
        const char* name;
        QList<XferSpec> lines;
        QString text;
        int row;
    };
    // The row counts from zero and names the line the check stopped at. The repeated lines take 2
    // + 2 = 4 of the five strips in B2, so it is the repetition that refuses them and not the
    // quantity. In the second case the B1 line passes and six strips of B2 fail, giving row 1.
    const QList<Case> cases{
        {"same batch twice",
         {{101, "B2", 2, 2, 9}, {101, "B2", 2, 2, 9}},
         QStringLiteral("Product with same Batch no & Expiry date."),
         0},
        {"above the batch",
         {{}, {101, "B2", 2, 6, 9}},
         QStringLiteral("Product Quantity is more than balance quantity"),
         1},
        // A carton is ten strips: more than the five B2 holds.
        {"above the batch in another unit",
         {{101, "B2", 1, 1, 90}},
         QStringLiteral("Product Quantity is more than balance quantity"),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        TransferSave::Input in = transfer(c.lines);
        // Only the check runs, so nothing is stored and every case sees the same balances.
        const TransferSave::CheckResult r = TransferSave::CheckTransfer(st(), in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(rec.texts(), QStringList{c.text});
    }
    // All five strips of B2 may go.
    rec.clear();
    // The limit itself is allowed: five out of five leaves zero.
    TransferSave::Input in = transfer({{101, "B2", 2, 5, 9}});
    EXPECT_TRUE(TransferSave::CheckTransfer(st(), in).ok);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(TransferSaveTest, AsksBeforeGoingBelowTheMinimumLevel)
{
    // The stock library counts a hundred strips of opening stock in godown 1.
    TestOpeningStock(st())
        .id(1)
        .gdnId(1)
        .costId(1)
        .locId(1)
        .docId(99)
        .prdId(101)
        .qty(100)
        .qty1(0)
        .unitId(2)
        .rate(0)
        .basQty(100)
        .basRate(0)
        .insert();

    // The level is 80 in godown 1, and thirty strips out of a hundred leave 70, which brings up
    // the question.
    TestGodownLevel(st()).id(1).gdnId(1).prdId(101).min(80).insert();
    TransferSave::Input in = transfer({{}});
    // The recorder gives this answer to the question. No refuses the transfer and points at the
    // line that asked.
    rec.answers = {Msg::No};
    TransferSave::CheckResult r = TransferSave::CheckTransfer(st(), in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.row, 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The stock of product PARACETAMOL 500 is going less than minimum level "
                                                "80\rDo you want to continue?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Question"));
    rec.clear();
    // The same transfer with Yes passes: the minimum level is a question, while the batch balance
    // is a hard limit.
    rec.answers = {Msg::Yes};
    EXPECT_TRUE(TransferSave::CheckTransfer(st(), in).ok);
    // Twenty strips leave eighty: no question.
    rec.clear();
    // 100 - 20 = 80 equals the level, and only going below it asks.
    in.lines[0].qty = 20.0;
    EXPECT_TRUE(TransferSave::CheckTransfer(st(), in).ok);
    EXPECT_TRUE(rec.boxes.empty());
}

// Saving an edit of a transfer deleted meanwhile writes nothing.
TEST_P(TransferSaveTest, AnEditOfADeletedTransferSavesNothing)
{
    TransferSave::Input in = transfer({{}});
    ASSERT_TRUE(saveXfer(in).saved());
    const Loaded d = Load(st(), FindIssue(st(), QStringLiteral("GT"), 1));
    toEdit(in, d);
    // Removes the issue's header row behind the back of the copy already loaded, as another
    // workstation would.
    yr().execute(QStringLiteral("DELETE FROM SP WHERE SPId = ?"), {d.issueId});
    rec.clear();
    in.lines[0].qty = 5.0;
    const TransferSave::Result r = TransferSave::Save(st(), in);
    // This outcome has a status of its own, apart from a database failure, and the user is told
    // once.
    EXPECT_EQ(r.status, TransferSave::Status::Deleted);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Can't save. Somebody else has deleted this record.")});
    // The receipt keeps its thirty strips.
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 30);
}

// A deletion that fails half way keeps both documents.
TEST_P(TransferSaveTest, ADeletionIsAllOrNothing)
{
    TransferSave::Input in = transfer({{}});
    ASSERT_TRUE(saveXfer(in).saved());
    const Loaded d = Load(st(), FindIssue(st(), QStringLiteral("GT"), 1));
    // The last argument is a hook that Delete runs on its way; throwing from it breaks the
    // deletion off. Unlike Save, which turns a database error into a status and a box, Delete lets
    // it through to the caller.
    EXPECT_THROW(TransferSave::Delete(st(), d,
                                      [] {
                                          throw DbError(DbError::Kind::Other, QStringLiteral("Deleting"),
                                                        QStringLiteral("7"), QStringLiteral("disk I/O error"));
                                      }),
                 DbError);
    // Rows and balances must be those from before the attempt: two documents, and 70 and 30
    // strips.
    EXPECT_EQ(count(QStringLiteral("SP")), 2);
    EXPECT_EQ(count(QStringLiteral("SF1")), 2);
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 2);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 70);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 30);
}

// A check whose read fails says so once and refuses the save; it is not run again.
TEST_P(TransferSaveTest, AFailedCheckReadStopsTheSaveWithOneBox)
{
    // Takes away a table the check reads, so that the check fails with a database error and not
    // with a finding about the transfer.
    mst().execRaw(QStringLiteral("DROP TABLE PrdGdnSet"));
    TransferSave::Input in = transfer({{}});
    const TransferSave::Result r = TransferSave::Save(st(), in);
    // Refused and not Failed: the save ended at its check, before any writing began.
    EXPECT_EQ(r.status, TransferSave::Status::Refused);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("Validating"))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
}

// A transfer saved in cartons shows its batch's balance in cartons, so the
// window checks a typed quantity in the line's own unit.
TEST_P(TransferSaveTest, ABatchBalanceIsShownInTheLinesUnit)
{
    // Three cartons at 150 are the same goods as thirty strips at 15.
    TransferSave::Input in = transfer({{101, "B1", 1, 3, 150}});
    const TransferSave::Result r = saveXfer(in);
    ASSERT_TRUE(r.saved());
    const Loaded d = Load(st(), r.issueId);
    ASSERT_EQ(d.lines.size(), 1);
    EXPECT_EQ(d.lines[0].unitId.value_or(0), 1);
    EXPECT_DOUBLE_EQ(d.lines[0].qty.value_or(0), 3);
    // The hundred strips of B1, the transfer's own thirty counted back, are ten cartons.
    EXPECT_DOUBLE_EQ(d.lines[0].available.value_or(0), 10);
}

// A line moved to another unit carries the same goods: quantity, batch
// balance, rate and MRP converted, its tax counted in the total even with
// the tax in the footer; the stock rates are read again (no purchase: 0).
TEST_P(TransferSaveTest, AnotherUnitConvertsTheLineAndCountsItsTax)
{
    struct Case {
        const char* name;
        // Empty stands for a line on which no unit was chosen.
        std::optional<qint64> fromUnit;  // the line's unit before
        int toUnit;
        double qty, balance, rate, mrp, amount, tax, total;
    };
    // A carton (unit 1) holds ten strips (unit 2); tax 5% on the rate.
    const Case cases[] = {
        {"strips to cartons", 2, 1, 3, 10, 150, 300, 450, 22.5, 472.5},
        {"the same unit again", 2, 2, 30, 100, 15, 30, 450, 22.5, 472.5},
        {"a line without a unit is in the first", std::nullopt, 1, 3, 10, 150, 300, 450, 22.5, 472.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts from thirty strips at 15 with an MRP of 30. Going to cartons divides the
        // quantities by ten and multiplies the prices by ten: 3 at 150, balance 10, MRP 300. The
        // amount stays 450, the tax is 5% of it, 22.50, and the total 472.50.
        TransferDoc::Line c = xline(1, {});
        c.unitId = k.fromUnit;
        c.available = 100.0;
        c.taxRate = 5.0;
        c.stockistRate = 14.5;
        // The unit's name is taken from the argument as given, so even the round that stays in
        // strips ends up with "Ctn".
        ChooseUnit(st(), c, k.toUnit, QStringLiteral("Ctn"), QDate(2026, 5, 10), {1, 2});
        EXPECT_EQ(c.unit, QStringLiteral("Ctn"));
        EXPECT_EQ(c.unitId.value_or(0), k.toUnit);
        EXPECT_DOUBLE_EQ(c.qty.value_or(0), k.qty);
        EXPECT_DOUBLE_EQ(c.available.value_or(0), k.balance);
        EXPECT_DOUBLE_EQ(c.rate.value_or(0), k.rate);
        EXPECT_DOUBLE_EQ(c.mrp.value_or(0), k.mrp);
        EXPECT_DOUBLE_EQ(c.amount.value_or(0), k.amount);
        EXPECT_DOUBLE_EQ(c.taxVal.value_or(0), k.tax);
        EXPECT_DOUBLE_EQ(c.totAmount.value_or(0), k.total);
        // The line held 14.5 before the call; the zero shows that the rate was read afresh and
        // neither kept nor converted.
        EXPECT_DOUBLE_EQ(c.stockistRate.value_or(0), 0);
    }

    // A tax type chosen with the tax in the footer leaves the total without it; none clears it.
    TransferDoc::Line c = xline(1, {});
    c.taxRate = 5.0;
    // With this type the tax is inside the price: 450 * 5 / 105 = 21.43, and the total stays at
    // 450.
    ChooseTaxType(c, 6, QStringLiteral("VATI"), {1, 2});
    EXPECT_EQ(c.taxCode.value_or(0), 6);
    EXPECT_EQ(c.taxType.text(), QStringLiteral("VATI"));
    EXPECT_DOUBLE_EQ(c.taxVal.value_or(0), 21.43);
    EXPECT_DOUBLE_EQ(c.totAmount.value_or(0), 450);
    // Code 0 removes the type but not the 5% rate, so the tax is reckoned on top again: 22.50, now
    // counted in the total.
    ChooseTaxType(c, 0, QString(), {2, 2});
    EXPECT_EQ(c.taxCode.value_or(0), 0);
    EXPECT_DOUBLE_EQ(c.taxVal.value_or(0), 22.5);
    EXPECT_DOUBLE_EQ(c.totAmount.value_or(0), 472.5);
}

// A product filled takes its tax rate from its last issue alone and its tax
// type from the first of the last issue, purchase and opening stock that
// gives one, the issue read once for both.
TEST_P(TransferSaveTest, AProductFilledTakesItsTaxFromTheLastIssue)
{
    // Stores a bill with a single line; PrdExt5 holds the tax type and ExRate the tax rate. The
    // bill's id serves as its number and as the line's id too, which keeps them distinct.
    const auto taxed = [&](long long spId, int docId, long long prdId, const char* type, double rate) {
        TestBill(st()).id(spId).docId(docId).date(QDate(2026, 5, 1)).pref(QStringLiteral("T/")).no(spId).insert();
        TestBillLine(st())
            .id(spId)
            .spId(spId)
            .srNo(1)
            .prdId(prdId)
            .set(QStringLiteral("PrdExt5"), QString::fromLatin1(type))
            .set(QStringLiteral("ExRate"), rate)
            .qty(1)
            .insert();
    };
    taxed(9001, KindIssue, 101, "0", 0);  // no type, no rate
    taxed(9002, 92, 101, "4", 9);         // the type; its rate is not the issue's
    // This issue gives a type as well, so the type 3 and the rate 11 of the next bill must not be
    // used.
    taxed(9003, KindIssue, 102, "2", 7);
    taxed(9004, 92, 102, "3", 11);
    struct Case {
        long long prdId;
        int type;
        double rate;
        int reads;  // of the last lines, on the server
    };
    // For 101 the issue has no type, so a second read finds type 4, while the rate stays the
    // issue's own 0 and does not become 9. For 102 the issue answers both with one read.
    const Case cases[] = {{101, 4, 0, 2}, {102, 2, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prdId);
        Line l = EmptyLine(1);
        // The counter runs on across calls, so the reads of one fill are the difference between
        // before and after.
        const int before = LastLineReads(yr());
        FillProduct(st(), l, c.prdId, {QDate(2026, 5, 10), 1, true, {2, 2}});
        // Falling back to -1 tells a field that was never filled from one filled with 0.
        EXPECT_EQ(l.taxCode.value_or(-1), c.type);
        EXPECT_DOUBLE_EQ(l.taxRate.value_or(-1), c.rate);
        if (yr().isServer())
            EXPECT_EQ(LastLineReads(yr()) - before, c.reads);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// Runs each TEST_P above once per back end. GoogleTest does not run parameterised tests without an
// instantiation; the plain TEST cases on line cells need none and run once.
INSTANTIATE_BOTH_BACKENDS(TransferSaveTest);
