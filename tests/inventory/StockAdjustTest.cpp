#include "inventory/StockAdjust.h"
#include "printing/ReportRequest.h"
#include "printing/StockReports.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"
#include "support/StockFixture.h"

#include <gtest/gtest.h>

namespace SA = StockAdjust;

namespace {

struct ProbeStop {};

}  // namespace

class StockAdjustTest : public StockTest {
protected:
    const QDate day = QDate(2026, 5, 10);

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99,83");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210,82");
    }

    // A product with 100 strips in stock, as batch B1 when batches count.
    long long stocked(const QString& name, double qty = 100)
    {
        const long long prdId = product(name);
        opening(prdId, STRIP, qty, qty);
        const long long b = batch(prdId);
        move(b, 99, QDate(2026, 4, 1), qty);
        return prdId;
    }

    TradeLine line(int sr, long long prdId, double qty, int unitId = STRIP, double rate = 5,
                   const QString& batchNo = QStringLiteral("B1"))
    {
        TradeLine l;
        l.sr = sr;
        l.productId = prdId;
        l.qty = qty;
        l.unitId = unitId;
        l.rate = rate;
        l.batch = batchNo;
        l.expiry = QStringLiteral("31/Mar/2028");
        return l;
    }

    SA::Input input(const SA::Kind& k, QList<TradeLine> lines)
    {
        SA::Input in;
        in.kind = &k;
        in.header.docPref = QStringLiteral("ST");
        in.header.docNo = QString::number(SA::NextDocNo(st(), k, QStringLiteral("ST")));
        in.header.docDate = day;
        in.header.gdnId = 1;
        in.header.costId = 1;
        in.lines = std::move(lines);
        return in;
    }

    // The edit of a loaded document with new lines.
    SA::Input editOf(const SA::Kind& k, const SA::Loaded& d, QList<TradeLine> lines)
    {
        SA::Input in = input(k, std::move(lines));
        in.header.newDoc = false;
        in.header.sf1Id = d.sf1Id;
        in.header.lineIds = d.lineIds;
        in.header.docPref = d.docPref;
        in.header.docNo = QString::number(d.docNo);
        return in;
    }

    double stock(long long prdId)
    {
        return LibStk01::GetPos(st(), yr(), LibStk01::Position::of(st(), prdId, st().gdtToDate));
    }
    double batchStock(long long prdId)
    {
        const long long b =
            yr().value(QStringLiteral("SELECT min(PrdEntId) FROM PrdEnt WHERE PrdId = ?"), {prdId}).toLongLong();
        return mdlPhrmTmp::BalanceOfBatch(yr(), newId, oldId, b, st().gdtToDate, 0, 0, QStringLiteral("CL")).balance();
    }
    // The stock of a product, or of its first batch, in one godown.
    double stockIn(long long prdId, int gdnId)
    {
        LibStk01::Position p = LibStk01::Position::of(st(), prdId, st().gdtToDate);
        p.gdnId = gdnId;
        return LibStk01::GetPos(st(), yr(), p);
    }
    double batchStockIn(long long prdId, int gdnId)
    {
        const long long b =
            yr().value(QStringLiteral("SELECT min(PrdEntId) FROM PrdEnt WHERE PrdId = ?"), {prdId}).toLongLong();
        return mdlPhrmTmp::BalanceOfBatch(yr(), newId, oldId, b, st().gdtToDate, gdnId, 0, QStringLiteral("CL"))
            .balance();
    }
    // The books hold, and no stock row is in godown 0. With the fixture's
    // bare sales (a header without lines) only the batches are checked.
    void booksHold(bool bareSales = false)
    {
        EXPECT_EQ(bareSales ? BooksCheck::BatchFaults(yr()) : BooksCheck::Faults(st()), QStringList{});
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF2 WHERE PGdnId = 0 OR PGdnId IS NULL")).toInt(), 0);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE GdnId = 0 OR GdnId IS NULL")).toInt(), 0);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE GdnId = 0 OR GdnId IS NULL")).toInt(),
                  0);
    }
    int count(const QString& table, long long sf1Id)
    {
        return yr().value(QStringLiteral("SELECT count(*) FROM %1 WHERE SF1Id = ?").arg(table), {sf1Id}).toInt();
    }
};

// One table over the four kinds: a save moves the product's and the batch's
// stock by the kind's direction, the document reads back, an edit and a
// delete move it again, and the viewer prints the saved document.
TEST_P(StockAdjustTest, SavesLoadsEditsDeletesAndPrintsEachKind)
{
    for (const SA::Kind& k : SA::Kinds()) {
        SCOPED_TRACE(k.window.toStdString());
        const long long prdId = stocked(k.window);
        const double sign = k.out ? -1 : 1;
        ASSERT_DOUBLE_EQ(stock(prdId), 100);

        // A box is ten strips.
        SA::Input in = input(k, {line(1, prdId, 2, BOX, 50)});
        const SA::Result r = SA::Save(st(), in);
        ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.docNo, 1);
        EXPECT_DOUBLE_EQ(stock(prdId), 100 + sign * 20);
        if (k.batches) {
            EXPECT_DOUBLE_EQ(batchStock(prdId), 100 + sign * 20);
        }
        EXPECT_EQ(
            queryRows(yr(), QStringLiteral("SELECT DocId, DocPrefix, DocNo, GdnId, CostId FROM SF1 WHERE SF1Id = ?")
                                .replace(QLatin1Char('?'), QString::number(r.sf1Id))),
            QStringList{QStringLiteral("%1|ST|1|1|1").arg(k.docId)});
        EXPECT_EQ(count(QStringLiteral("SF2"), r.sf1Id), 1);
        EXPECT_EQ(count(QStringLiteral("PrdEntDet"), r.sf1Id), k.batches ? 1 : 0);
        if (k.batches) {
            EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdRate FROM PrdEntDet WHERE SF1Id = ?"), {r.sf1Id}).toDouble(),
                      k.out ? 0.0 : 50.0);
        }

        SA::Loaded d = SA::Load(st(), r.sf1Id);
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d.docPref, QStringLiteral("ST"));
        EXPECT_EQ(d.docDate, day);
        ASSERT_EQ(d.lines.size(), 1);
        const TradeLine& l = d.lines[0];
        EXPECT_EQ(l.name, k.window);
        EXPECT_EQ(l.unit, QStringLiteral("BOX"));
        EXPECT_DOUBLE_EQ(l.qty.value_or(0), 2);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), 100);
        EXPECT_EQ(l.batch, k.batches ? QStringLiteral("B1") : QString());
        EXPECT_EQ(l.expiry.text(), k.batches ? QStringLiteral("31/Mar/2028") : QString());

        SA::Input edit = editOf(k, d, {line(1, prdId, 4)});
        ASSERT_TRUE(SA::Save(st(), edit).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(stock(prdId), 100 + sign * 4);
        if (k.batches) {
            EXPECT_DOUBLE_EQ(batchStock(prdId), 100 + sign * 4);
        }
        EXPECT_EQ(count(QStringLiteral("SF2"), r.sf1Id), 1);

        ReportRequest print(st());
        StockReports::setUpDocument(
            print, st(), k.batches ? StockReports::Viewer::Batches : StockReports::Viewer::Plain, k.docId, {r.sf1Id});
        EXPECT_EQ(print.selectionFormula(), QStringLiteral("{SF1.SF1Id} = %1").arg(r.sf1Id));

        d = SA::Load(st(), r.sf1Id);
        ASSERT_TRUE(SA::CanDelete(st(), k, d));
        EXPECT_TRUE(SA::Delete(st(), k, r.sf1Id));
        EXPECT_DOUBLE_EQ(stock(prdId), 100);
        if (k.batches) {
            EXPECT_DOUBLE_EQ(batchStock(prdId), 100);
        }
        EXPECT_EQ(count(QStringLiteral("SF1"), r.sf1Id), 0);
        EXPECT_EQ(count(QStringLiteral("SF2"), r.sf1Id), 0);
        EXPECT_EQ(count(QStringLiteral("PrdEntDet"), r.sf1Id), 0);
        EXPECT_FALSE(SA::Load(st(), r.sf1Id).found);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt WHERE PrdId = ?"), {prdId}).toInt(), 1);
        rec.clear();
    }
}

// A shortage takes no more than the product and its batch hold; an edit
// counts its own stored quantity as available again.
TEST_P(StockAdjustTest, AShortageOverTheBalanceIsRefused)
{
    for (const SA::Kind& k : SA::Kinds()) {
        if (!k.out)
            continue;
        SCOPED_TRACE(k.window.toStdString());
        const long long prdId = stocked(k.window, 30);
        SA::Input over = input(k, {line(1, prdId, 31)});
        const SA::Result r = SA::Save(st(), over);
        EXPECT_EQ(r.status, SA::Status::Refused);
        EXPECT_EQ(r.check.row, 0);
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.back().text, SA::MsgOverBalance);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = ?"), {k.docId}).toInt(), 0);

        SA::Input all = input(k, {line(1, prdId, 30)});
        const SA::Result saved = SA::Save(st(), all);
        ASSERT_TRUE(saved.saved());
        EXPECT_DOUBLE_EQ(stock(prdId), 0);
        // The edit may take the same 30 again, not 31.
        const SA::Loaded d = SA::Load(st(), saved.sf1Id);
        SA::Input same = editOf(k, d, {line(1, prdId, 30)});
        EXPECT_TRUE(SA::Save(st(), same).saved());
        SA::Input more = editOf(k, SA::Load(st(), saved.sf1Id), {line(1, prdId, 31)});
        EXPECT_EQ(SA::Save(st(), more).status, SA::Status::Refused);
        if (k.batches) {
            // A batch the product does not have holds nothing.
            SA::Input none =
                input(k, {line(1, stocked(k.window + QStringLiteral(" 2")), 1, STRIP, 5, QStringLiteral("B9"))});
            EXPECT_EQ(SA::Save(st(), none).status, SA::Status::Refused);
        }
        rec.clear();

        // A sale saved after the check took part of what the shortage issues:
        // the save tests the stock again under the write lock.
        const long long sold = stocked(k.window + QStringLiteral(" 3"), 30);
        SA::Input late = input(k, {line(1, sold, 30)});
        ASSERT_TRUE(SA::Check(st(), late).ok);
        const QDate day(2026, 6, 1);
        journal(93, day, sold, STRIP, 5, 5);
        if (k.batches)
            move(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ?"), {sold}).toLongLong(), 93,
                 day, 5);
        const int before = yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = ?"), {k.docId}).toInt();
        EXPECT_EQ(SA::Write(st(), late).status, SA::Status::Refused);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = ?"), {k.docId}).toInt(), before);
        EXPECT_DOUBLE_EQ(stock(sold), 25);
        rec.clear();
    }
}

// An excess whose stock a later sale used can neither be deleted nor cut
// below what is left of it; a sale saved after the Delete button's check
// and before the deletion is caught inside the deletion.
TEST_P(StockAdjustTest, AnExcessWhoseStockWasSoldIsRefusedOnDelete)
{
    for (const SA::Kind& k : SA::Kinds()) {
        if (k.out)
            continue;
        SCOPED_TRACE(k.window.toStdString());
        const long long prdId = product(k.window);
        SA::Input in = input(k, {line(1, prdId, 50)});
        const SA::Result r = SA::Save(st(), in);
        ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(SA::CanDelete(st(), k, SA::Load(st(), r.sf1Id)));
        // Thirty strips sold on a later day.
        const QDate later(2026, 6, 1);
        journal(93, later, prdId, STRIP, 30, 30);
        if (k.batches)
            move(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ?"), {prdId}).toLongLong(), 93,
                 later, 30);
        EXPECT_DOUBLE_EQ(stock(prdId), 20);
        rec.clear();
        EXPECT_FALSE(SA::Delete(st(), k, r.sf1Id));
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.back().text, SA::MsgBatchUsed);
        EXPECT_EQ(count(QStringLiteral("SF1"), r.sf1Id), 1);
        EXPECT_EQ(count(QStringLiteral("SF2"), r.sf1Id), 1);
        EXPECT_EQ(count(QStringLiteral("PrdEntDet"), r.sf1Id), k.batches ? 1 : 0);
        EXPECT_DOUBLE_EQ(stock(prdId), 20);

        const SA::Loaded d = SA::Load(st(), r.sf1Id);
        rec.clear();
        EXPECT_FALSE(SA::CanDelete(st(), k, d));
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.back().text, SA::MsgBatchUsed);
        SA::Input cut = editOf(k, d, {line(1, prdId, 29)});
        EXPECT_EQ(SA::Save(st(), cut).status, SA::Status::Refused);
        SA::Input keep = editOf(k, d, {line(1, prdId, 30)});
        EXPECT_TRUE(SA::Save(st(), keep).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(stock(prdId), 0);
        rec.clear();
    }
}

// A batch found by its number and expiry is used as it stands: its number,
// expiry and extra columns stay.
TEST_P(StockAdjustTest, AnExistingBatchRowIsLeftAsItIs)
{
    const SA::Kind& k = *SA::KindOf(SA::ExcsBatch);
    const long long prdId = product();
    const long long b = batch(prdId, QStringLiteral("b1 "), QStringLiteral("31/Mar/2028"));
    yr().execute(QStringLiteral("UPDATE PrdEnt SET PrdExt5 = '3', PrdExt3 = 'X' WHERE PrdEntId = ?"), {b});
    const QStringList before = queryRows(yr(), QStringLiteral("SELECT * FROM PrdEnt"));
    SA::Input in = input(k, {line(1, prdId, 5)});
    const SA::Result r = SA::Save(st(), in);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT * FROM PrdEnt")), before);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE SF1Id = ?"), {r.sf1Id}).toLongLong(), b);
}

// Of two workstations editing one document, the later save is refused and
// says why; a document deleted meanwhile says so; nothing is written.
TEST_P(StockAdjustTest, AnEditOfADocumentChangedOrDeletedMeanwhileIsRefused)
{
    const SA::Kind& k = *SA::KindOf(SA::ShortPlain);
    const long long prdId = stocked(QStringLiteral("P"));
    SA::Input in = input(k, {line(1, prdId, 5)});
    const SA::Result r = SA::Save(st(), in);
    ASSERT_TRUE(r.saved());
    const SA::Loaded first = SA::Load(st(), r.sf1Id);
    const SA::Loaded second = SA::Load(st(), r.sf1Id);
    SA::Input a = editOf(k, first, {line(1, prdId, 6)});
    ASSERT_TRUE(SA::Save(st(), a).saved());
    rec.clear();
    SA::Input b = editOf(k, second, {line(1, prdId, 7)});
    const SA::Result late = SA::Save(st(), b);
    EXPECT_FALSE(late.saved());
    EXPECT_TRUE(late.changed);
    EXPECT_EQ(rec.texts(), QStringList{SA::MsgChanged});
    EXPECT_DOUBLE_EQ(stock(prdId), 94);

    SA::Delete(st(), k, r.sf1Id);
    rec.clear();
    SA::Input gone = editOf(k, SA::Loaded{.sf1Id = r.sf1Id}, {line(1, prdId, 7)});
    EXPECT_EQ(SA::Save(st(), gone).status, SA::Status::Deleted);
    EXPECT_EQ(rec.texts(), QStringList{DocChecks::MsgDeleted});
    EXPECT_DOUBLE_EQ(stock(prdId), 100);
}

// A save stopped before its commit leaves nothing; a stopped edit leaves the
// document as it was.
TEST_P(StockAdjustTest, AStoppedSaveLeavesTheDocumentWholeOrAbsent)
{
    const SA::Kind& k = *SA::KindOf(SA::ShortBatch);
    const long long prdId = stocked(QStringLiteral("P"));
    SA::Input in = input(k, {line(1, prdId, 5), line(2, prdId, 3)});
    in.probe = [](SA::Probe p) {
        if (p == SA::Probe::BeforeCommit)
            throw ProbeStop();
    };
    EXPECT_THROW(SA::Write(st(), in), ProbeStop);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1")).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF2")).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE SF1Id > 0")).toInt(), 0);

    in.probe = {};
    const SA::Result r = SA::Save(st(), in);
    ASSERT_TRUE(r.saved());
    SA::Input edit = editOf(k, SA::Load(st(), r.sf1Id), {line(1, prdId, 1)});
    edit.probe = [](SA::Probe p) {
        if (p == SA::Probe::LinesWritten)
            throw ProbeStop();
    };
    EXPECT_THROW(SA::Write(st(), edit), ProbeStop);
    EXPECT_EQ(count(QStringLiteral("SF2"), r.sf1Id), 2);
    EXPECT_EQ(count(QStringLiteral("PrdEntDet"), r.sf1Id), 2);
    EXPECT_DOUBLE_EQ(stock(prdId), 92);
}

// Each window lists its own kind; an empty series proposes number 1.
TEST_P(StockAdjustTest, NumbersAndBrowsesTheSeriesOfEachKind)
{
    const long long prdId = stocked(QStringLiteral("P"));
    for (const SA::Kind& k : SA::Kinds()) {
        SCOPED_TRACE(k.window.toStdString());
        EXPECT_EQ(SA::NextDocNo(st(), k, QStringLiteral(" st ")), 1);
        SA::Input in = input(k, {line(1, prdId, 1)});
        const SA::Result r = SA::Save(st(), in);
        ASSERT_TRUE(r.saved());
        EXPECT_EQ(SA::NextDocNo(st(), k, QStringLiteral(" st ")), 2);
        EXPECT_EQ(SA::FindDoc(st(), k, QStringLiteral("st"), 1), r.sf1Id);
        EXPECT_EQ(SA::Series(st(), k, QString()).size(), 1);
        EXPECT_EQ(SA::DefaultPrefix(st(), k), QStringLiteral("ST"));
    }
}

// Every kind names its godown: a save without one is refused with its box
// before anything is read or written.
TEST_P(StockAdjustTest, EveryKindRefusesASaveWithoutAGodown)
{
    const long long prdId = stocked(QStringLiteral("P"));
    for (const SA::Kind& k : SA::Kinds()) {
        SCOPED_TRACE(k.window.toStdString());
        rec.clear();
        SA::Input in = input(k, {line(1, prdId, 10)});
        in.header.gdnId = 0;
        const SA::Result r = SA::Save(st(), in);
        EXPECT_EQ(r.status, SA::Status::Refused);
        EXPECT_EQ(r.check.focus, DocChecks::Focus::Godown);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please select Godown."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1")).toInt(), 0);
        EXPECT_DOUBLE_EQ(stock(prdId), 100);
        booksHold();
    }
}

// The save checks its own lines, whatever filled them: a quantity of 0 or
// below, or a product that is not in the master, is refused with the grid's
// text at that line, and nothing is written.
TEST_P(StockAdjustTest, EveryKindRefusesALineTheGridWouldRefuse)
{
    const long long prdId = stocked(QStringLiteral("P"));
    const struct {
        const char* what;
        long long prdId;
        double qty;
        QString text;
        QString title;
    } cases[] = {
        {"quantity 0", prdId, 0, QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message")},
        {"quantity -4", prdId, -4, QStringLiteral("Quantity can not be zero."), QStringLiteral("Validation Message")},
        {"product not in the master", 987654, 5, QStringLiteral("The following product not found in master.\nGHOST"),
         QStringLiteral("Informative message")},
        {"no product", 0, 5, QStringLiteral("The following product not found in master.\nGHOST"),
         QStringLiteral("Informative message")},
    };
    for (const SA::Kind& k : SA::Kinds()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(k.window.toStdString() + " " + c.what);
            rec.clear();
            TradeLine bad = line(2, c.prdId, c.qty);
            bad.name = QStringLiteral("GHOST");
            SA::Input in = input(k, {line(1, prdId, 1), bad});
            const SA::Result r = SA::Save(st(), in);
            EXPECT_EQ(r.status, SA::Status::Refused);
            EXPECT_EQ(r.check.row, 1);
            ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(rec.boxes[0].text, c.text);
            EXPECT_EQ(rec.boxes[0].title, c.title);
            EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1")).toInt(), 0);
            EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF2")).toInt(), 0);
            EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE SF1Id > 0")).toInt(), 0);
            EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEnt")).toInt(), 1);
            EXPECT_DOUBLE_EQ(stock(prdId), 100);
            booksHold();
        }
    }
}

// A shortage takes from its own godown only what that godown holds of the
// product and of the batch; an edit counts back only what the document took
// from that godown, so moving a saved shortage to an empty godown is refused.
TEST_P(StockAdjustTest, AShortageIsCheckedInItsOwnGodown)
{
    TestGodown(st()).id(2).newId(newId).locId(1).name(QStringLiteral("SECOND")).insert();
    for (const SA::Kind& k : SA::Kinds()) {
        if (!k.out)
            continue;
        SCOPED_TRACE(k.window.toStdString());
        rec.clear();
        // 100 in godown 1 (batch B1); godown 2 empty.
        const long long prdId = stocked(k.window);
        SA::Input far = input(k, {line(1, prdId, 50)});
        far.header.gdnId = 2;
        const SA::Result refused = SA::Save(st(), far);
        EXPECT_EQ(refused.status, SA::Status::Refused);
        EXPECT_EQ(refused.check.row, 0);
        EXPECT_EQ(rec.texts(), QStringList{SA::MsgOverBalance});
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = ?"), {k.docId}).toInt(), 0);

        SA::Input in = input(k, {line(1, prdId, 50)});
        const SA::Result r = SA::Save(st(), in);
        ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(stockIn(prdId, 1), 50);
        booksHold();

        // The same 50 moved to godown 2: what it took from godown 1 does not count there.
        rec.clear();
        SA::Input moved = editOf(k, SA::Load(st(), r.sf1Id), {line(1, prdId, 50)});
        moved.header.gdnId = 2;
        EXPECT_EQ(SA::Save(st(), moved).status, SA::Status::Refused);
        EXPECT_EQ(rec.texts(), QStringList{SA::MsgOverBalance});
        EXPECT_EQ(yr().value(QStringLiteral("SELECT GdnId FROM SF1 WHERE SF1Id = ?"), {r.sf1Id}).toInt(), 1);
        EXPECT_DOUBLE_EQ(stockIn(prdId, 1), 50);
        EXPECT_DOUBLE_EQ(stockIn(prdId, 2), 0);
        if (k.batches) {
            EXPECT_DOUBLE_EQ(batchStockIn(prdId, 1), 50);
            EXPECT_DOUBLE_EQ(batchStockIn(prdId, 2), 0);
        }
        booksHold();
        // In its own godown the edit may take all 100.
        SA::Input all = editOf(k, SA::Load(st(), r.sf1Id), {line(1, prdId, 100)});
        ASSERT_TRUE(SA::Save(st(), all).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(stockIn(prdId, 1), 0);
        booksHold();

        if (k.batches) {
            // Godown 2 holds 40 of the product, all of batch B2: batch B1 has nothing there.
            rec.clear();
            const long long other = stocked(k.window + QStringLiteral(" 2"));
            opening(other, STRIP, 40, 40, 0, 2);
            Move there;
            there.gdnId = 2;
            move(batch(other, QStringLiteral("B2")), 99, QDate(2026, 4, 1), 40, there);
            SA::Input b1 = input(k, {line(1, other, 40)});
            b1.header.gdnId = 2;
            EXPECT_EQ(SA::Save(st(), b1).status, SA::Status::Refused);
            EXPECT_EQ(rec.texts(), QStringList{SA::MsgOverBalance});
            EXPECT_DOUBLE_EQ(batchStockIn(other, 2), 0);
            SA::Input b2 = input(k, {line(1, other, 40, STRIP, 5, QStringLiteral("B2"))});
            b2.header.gdnId = 2;
            ASSERT_TRUE(SA::Save(st(), b2).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_DOUBLE_EQ(stockIn(other, 2), 0);
            EXPECT_DOUBLE_EQ(stockIn(other, 1), 100);
            booksHold();
        }
    }
}

// An excess whose stock was sold in its godown cannot be moved to another
// godown: what it gives back there is counted against what is left.
TEST_P(StockAdjustTest, AnExcessMovedOutOfAGodownThatUsedItIsRefused)
{
    TestGodown(st()).id(2).newId(newId).locId(1).name(QStringLiteral("SECOND")).insert();
    for (const SA::Kind& k : SA::Kinds()) {
        if (k.out)
            continue;
        SCOPED_TRACE(k.window.toStdString());
        rec.clear();
        const long long prdId = product(k.window);
        SA::Input in = input(k, {line(1, prdId, 50)});
        const SA::Result r = SA::Save(st(), in);
        ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        const QDate later(2026, 6, 1);
        journal(93, later, prdId, STRIP, 30, 30);
        if (k.batches)
            move(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = ?"), {prdId}).toLongLong(), 93,
                 later, 30);
        SA::Input moved = editOf(k, SA::Load(st(), r.sf1Id), {line(1, prdId, 50)});
        moved.header.gdnId = 2;
        EXPECT_EQ(SA::Save(st(), moved).status, SA::Status::Refused);
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.back().text, SA::MsgBatchUsed);
        EXPECT_DOUBLE_EQ(stockIn(prdId, 1), 20);
        EXPECT_DOUBLE_EQ(stockIn(prdId, 2), 0);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT GdnId FROM SF1 WHERE SF1Id = ?"), {r.sf1Id}).toInt(), 1);
        booksHold(true);
    }
}

INSTANTIATE_BOTH_BACKENDS(StockAdjustTest);
