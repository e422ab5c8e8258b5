// Counter slips made into cash bills: the rows of the bill, its stock,
// batches and cash voucher; two counters at once; a failure part way; the
// checks before a bill is written.
#include "CounterFixture.h"
#include "sales/SavedRows.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"
#include "core/DbError.h"
#include "printing/layouts/TextLayouts.h"
#include "counter/CounterBill.h"
#include "counter/CounterPrint.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <optional>

namespace {

using CounterBill::Input;

class CounterBillTest : public CounterFixture {
protected:
    // The bill input of a slip as the counter shows it in billing mode.
    Input input(AppState& s, long long salCntId, const CounterSlips::Footer& footer = {})
    {
        Input in;
        in.date = day;
        in.salCntId = salCntId;
        in.lines = CounterSlips::SlipLines(*s.gcnDatWk, salCntId);
        for (int i = 0; i < in.lines.size(); ++i)
            in.lines[i].srNo = i + 1;
        in.footer = footer;
        in.patName = QStringLiteral("ASHA");
        in.drName = QStringLiteral("DR RAO");
        return in;
    }
    // Two loose strips at 25 with 5% tax.
    CounterSlips::Line taxedLoose(long long salCntId)
    {
        CounterSlips::Line l = looseLine(salCntId, 2, 25);
        l.taxType = 1;
        l.taxRate = 5;
        l.taxVal = 2.5;
        return l;
    }
    // One box of ten strips of batch b, and a strip more.
    CounterSlips::Line boxLine(long long salCntId, long long b)
    {
        CounterSlips::Line l = batchLine(salCntId, b, 1, 150);
        l.unitId = BOX;
        l.qty1 = 1;
        return l;
    }
    QString billed(long long salCntId)
    {
        return datWk().value(QStringLiteral("Select Billed from SalCnt where SalCntId = ?"), {salCntId}).toString();
    }
    QStringList rows(Connection& cn, const QString& sql)
    {
        QStringList out;
        QSqlQuery q = cn.exec(sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// Two counters fill the slips of a day; one customer's lines come from both.
TEST_P(CounterBillTest, ADayOfSlipsFromTwoCountersIsBilledWithItsStockAndCashVoucher)
{
    auto other = otherStation();
    const auto asha = slip(st(), QStringLiteral("ASHA"));
    const auto ravi = slip(*other, QStringLiteral("RAVI"));
    CounterSlips::Line a1 = batchLine(asha.salCntId, b1, 10);
    CounterSlips::SaveLine(st(), a1);
    CounterSlips::Line a2 = taxedLoose(asha.salCntId);
    CounterSlips::SaveLine(*other, a2);  // the other counter adds to ASHA's slip
    CounterSlips::Line r1 = boxLine(ravi.salCntId, b2);
    CounterSlips::SaveLine(*other, r1);

    const CounterBill::Result first =
        CounterBill::Finalise(st(), input(st(), asha.salCntId, {.discRate = 10, .discVal = 17.25}));
    ASSERT_TRUE(first.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    const CounterBill::Result second = CounterBill::Finalise(*other, input(*other, ravi.salCntId));
    ASSERT_TRUE(second.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(first.docNo, 1);
    EXPECT_EQ(second.docNo, 2);

    // 120 + 52.50 gross, less 17.25 discount.
    EXPECT_EQ(rows(yr(), QStringLiteral(
                             "Select DocId, DocPref, DocNo, Act1Id, Act2Id, GdnId, CostId, DiscVal, "
                             "case when File1Id > 0 then 1 else 0 end, TPTName, VehNo, UpStk from SP order by SPId")),
              (QStringList{QStringLiteral("93||1|1|2|1|1|17.25|1|ASHA|DR RAO|1"),
                           QStringLiteral("93||2|1|2|1|1|0|1|ASHA|DR RAO|1")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("Select SPId, SrNo, PrdId, Qty, Qty1, UnitId, BasQty, ExPUnit, PrdExt5 from "
                                        "SPDet order by SPDetId")),
              (QStringList{QStringLiteral("%1|1|%2|10|0|%3|10|0|0").arg(first.spId).arg(prd).arg(STRIP),
                           QStringLiteral("%1|2|%2|2|0|%3|2|2.5|1").arg(first.spId).arg(loose).arg(STRIP),
                           QStringLiteral("%1|1|%2|1|1|%3|20|0|0").arg(second.spId).arg(prd).arg(BOX)}));
    EXPECT_EQ(rows(yr(), QStringLiteral("Select f.Qty, f.BasQty from SF2 f order by SF2Id")),
              (QStringList{QStringLiteral("10|10"), QStringLiteral("2|2"), QStringLiteral("2|20")}));
    EXPECT_EQ(count(yr(), QStringLiteral("PrdEntDet where DocId = 93")), 2);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 90);
    EXPECT_DOUBLE_EQ(batchBalance(b2), 30);

    EXPECT_EQ(
        rows(yr(), QStringLiteral("Select h.DocId, h.DocNo, h.GrpId, h.ActId, h.ActEffect, h.DocAmt, l.GrpId, "
                                  "l.ActId, l.ActEffect, l.Amt from File1 h inner join File2 l on l.File1Id = "
                                  "h.File1Id order by h.File1Id")),
        (QStringList{QStringLiteral("93|1|2|1|1|155.25|6|2|2|155.25"), QStringLiteral("93|2|2|1|1|150|6|2|2|150")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("Select MdlFrTrnId, EngnId from MdlsDefM order by MdlDefMId")),
              (QStringList{QStringLiteral("%1|1").arg(first.spId), QStringLiteral("%1|2").arg(first.spId),
                           QStringLiteral("%1|1").arg(second.spId), QStringLiteral("%1|2").arg(second.spId)}));
    EXPECT_EQ(rows(yr(), QStringLiteral("Select SPId, BillAmt from PatInfo order by PatInfoId")),
              (QStringList{QStringLiteral("%1|155.25").arg(first.spId), QStringLiteral("%1|150").arg(second.spId)}));
    EXPECT_EQ(billed(asha.salCntId), QStringLiteral("1"));
    EXPECT_EQ(billed(ravi.salCntId), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(CounterSlips::DayBilledTotal(datWk(), day), 305.25);
    EXPECT_TRUE(CounterSlips::OpenSlips(*other->gcnDatWk, day).isEmpty());
}

// Every column of every row a bill writes stays as it is.
TEST_P(CounterBillTest, TheBillsRowsAreWrittenColumnByColumnAsBefore)
{
    const auto asha = slip(st(), QStringLiteral("ASHA"));
    CounterSlips::Line a1 = batchLine(asha.salCntId, b1, 10);
    CounterSlips::SaveLine(st(), a1);
    CounterSlips::Line a2 = taxedLoose(asha.salCntId);
    CounterSlips::SaveLine(st(), a2);
    CounterSlips::Line a3 = boxLine(asha.salCntId, b2);
    CounterSlips::SaveLine(st(), a3);
    Input in = input(st(), asha.salCntId, {.discRate = 10, .discVal = 17.25});
    in.narration = QStringLiteral("PAID");
    ASSERT_TRUE(CounterBill::Finalise(st(), in).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rowsAsGolden(yr(), QStringLiteral("counter-bill-rows"), GetParam()));
}

// On the server the bill's statements, its triggers' too, are planned once
// for any values inside its save, and the year's connection plans for each
// statement's values again after it.
TEST_P(CounterBillTest, TheBillsSaveIsPlannedOnceOnTheServerAndTheConnectionPlansAsBeforeAfterIt)
{
    if (!yr().isServer())
        GTEST_SKIP() << "the server's planner only";
    const auto mode = [&] {
        return yr().value(QStringLiteral("SELECT current_setting('plan_cache_mode')")).toString();
    };
    const QString before = mode();
    const auto asha = slip(st(), QStringLiteral("ASHA"));
    CounterSlips::Line a1 = batchLine(asha.salCntId, b1, 10);
    CounterSlips::SaveLine(st(), a1);
    Input in = input(st(), asha.salCntId);
    QString inSave;
    in.probe = [&](Input::Probe p) {
        if (p == Input::Probe::BeforeCommit)
            inSave = mode();
    };
    CounterBill::Checked checked;
    ASSERT_FALSE(CounterBill::Validate(st(), in, &checked).has_value());
    ASSERT_TRUE(CounterBill::Finalise(st(), in, &checked).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(inSave, QStringLiteral("force_generic_plan"));
    EXPECT_EQ(mode(), before);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 90);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// The second counter to bill a slip finds it billed and writes nothing.
TEST_P(CounterBillTest, ASlipIsBilledOnceWhenTwoCountersFinaliseIt)
{
    auto other = otherStation();
    const auto s = slip(st());
    CounterSlips::Line l = batchLine(s.salCntId, b1, 4);
    CounterSlips::SaveLine(st(), l);
    const Input mine = input(st(), s.salCntId);
    Input theirs = input(*other, s.salCntId);
    theirs.custNo = 1;
    ASSERT_TRUE(CounterBill::Finalise(st(), mine).saved());
    const CounterBill::Result late = CounterBill::Finalise(*other, theirs);
    EXPECT_EQ(late.status, CounterBill::Status::Taken);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Customer No. 1 has already been billed at another counter.")});
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 96);
}

// Two counters check slips of the last strips of one batch at once: the one
// that saves second finds the batch short under its save's lock, writes
// nothing and keeps its slip open; billed for what is left, it saves.
TEST_P(CounterBillTest, ABatchBilledOutByAnotherCounterSinceTheChecksStopsTheSave)
{
    auto other = otherStation();
    const auto mineSlip = slip(st());
    CounterSlips::Line l = batchLine(mineSlip.salCntId, b1, 60);
    CounterSlips::SaveLine(st(), l);
    const auto theirSlip = slip(*other);
    CounterSlips::Line t = batchLine(theirSlip.salCntId, b1, 60);
    CounterSlips::SaveLine(*other, t);
    Input mine = input(st(), mineSlip.salCntId);
    mine.custNo = mineSlip.custNo;
    const Input theirs = input(*other, theirSlip.salCntId);
    CounterBill::Checked checked;
    ASSERT_FALSE(CounterBill::Validate(st(), mine, &checked).has_value());
    ASSERT_FALSE(CounterBill::Validate(*other, theirs).has_value());
    ASSERT_TRUE(CounterBill::Finalise(*other, theirs).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();

    const CounterBill::Result late = CounterBill::Finalise(st(), mine, &checked);
    EXPECT_EQ(late.status, CounterBill::Status::Short);
    EXPECT_EQ(late.line, 0);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Quantity is more than balance quantity")});
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
    EXPECT_EQ(count(yr(), QStringLiteral("File1")), 1);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 40);
    EXPECT_EQ(billed(mineSlip.salCntId), CounterSlips::Open);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});

    mine.lines[0].qty = 40;
    ASSERT_FALSE(CounterBill::Validate(st(), mine, &checked).has_value());
    ASSERT_TRUE(CounterBill::Finalise(st(), mine, &checked).saved())
        << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(batchBalance(b1), 0);
    EXPECT_EQ(billed(mineSlip.salCntId), CounterSlips::Billed);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// A power cut took back a slip's billed mark after its bill stood: the
// patient row names the bill, so the slip is marked again, not billed
// twice, and the box says what happened.
TEST_P(CounterBillTest, ASlipWhoseBilledMarkWasLostIsNotBilledAgain)
{
    const auto s = slip(st());
    CounterSlips::Line l = batchLine(s.salCntId, b1, 4, 25);
    CounterSlips::SaveLine(st(), l);
    Input in = input(st(), s.salCntId);
    in.custNo = 1;
    ASSERT_TRUE(CounterBill::Finalise(st(), in).saved());
    datWk().execute(QStringLiteral("Update SalCnt set Billed = '2', BillAmt = 0 where SalCntId = ?"), {s.salCntId});

    const CounterBill::Result again = CounterBill::Finalise(st(), in);
    EXPECT_EQ(again.status, CounterBill::Status::Repaired);
    EXPECT_EQ(again.docNo, 1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Customer No. 1 had already been billed as bill No. 1 before the "
                                                      "counter stopped; its slip is now closed.")});
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
    EXPECT_EQ(count(yr(), QStringLiteral("File1")), 1);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 96);
    EXPECT_EQ(billed(s.salCntId), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(CounterSlips::DayBilledTotal(datWk(), day), 100);
}

// The bill commits before the slip's mark. A failure between the two takes
// the bill back; a counter killed there leaves the bill standing and its
// slip open, which CloseBilledSlips (run by Start) marks with the bill's
// net, once. A slip whose patient row names no bill stays open.
TEST_P(CounterBillTest, AStopBetweenTheBillsCommitAndTheSlipsLeavesNothingHalfDone)
{
    const auto s = slip(st());
    CounterSlips::Line l = batchLine(s.salCntId, b1, 4, 25);
    CounterSlips::SaveLine(st(), l);
    const auto other = slip(st(), QStringLiteral("RAVI"));
    CounterSlips::Line o = looseLine(other.salCntId, 1, 10);
    CounterSlips::SaveLine(st(), o);
    Input in = input(st(), s.salCntId);
    in.custNo = 1;
    in.probe = [](Input::Probe p) {
        if (p == Input::Probe::BillCommitted)
            throw DbError(DbError::Kind::Other, QStringLiteral("(Finalising bill) "), QStringLiteral("13"),
                          QStringLiteral("disk full"));
    };
    EXPECT_EQ(CounterBill::Finalise(st(), in).status, CounterBill::Status::Failed);
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM"})
        EXPECT_EQ(count(yr(), QString::fromLatin1(table)), 0) << table;
    EXPECT_DOUBLE_EQ(batchBalance(b1), 100);
    EXPECT_EQ(yr().value(QStringLiteral("Select max(SPId) from PatInfo")).toLongLong(), 0);
    EXPECT_EQ(billed(s.salCntId), QStringLiteral("2"));

    struct Killed {};
    in.probe = [](Input::Probe p) {
        if (p == Input::Probe::BillCommitted)
            throw Killed{};
    };
    EXPECT_THROW(CounterBill::Finalise(st(), in), Killed);
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
    EXPECT_EQ(billed(s.salCntId), QStringLiteral("2"));

    const QList<CounterBill::Repaired> closed = CounterBill::CloseBilledSlips(st(), day);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0].custNo, 1);
    EXPECT_EQ(closed[0].docNo, 1);
    EXPECT_DOUBLE_EQ(closed[0].net, 100);
    EXPECT_EQ(billed(s.salCntId), QStringLiteral("1"));
    EXPECT_EQ(billed(other.salCntId), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(CounterSlips::DayBilledTotal(datWk(), day), 100);
    EXPECT_TRUE(CounterBill::CloseBilledSlips(st(), day).isEmpty());
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 96);
}

// A bill saved elsewhere while this counter holds its slip: the number is
// read under the year's lock, after it, so the two never share one.
TEST_P(CounterBillTest, ANumberTakenMeanwhileGivesTheNext)
{
    auto other = otherStation();
    const auto s = slip(st());
    CounterSlips::Line l = looseLine(s.salCntId, 1, 10);
    CounterSlips::SaveLine(st(), l);
    Input in = input(st(), s.salCntId);
    in.probe = [&](Input::Probe p) {
        if (p == Input::Probe::SlipTaken)
            TestBill(*other->gcnYear)
                .id(500)
                .newId(st().gintNewId)
                .oldId(st().gintOldId)
                .docId(93)
                .pref(QStringLiteral(""))
                .no(1)
                .insertInto(*other->gcnYear);
    };
    const CounterBill::Result r = CounterBill::Finalise(st(), in);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.docNo, 2);
    EXPECT_EQ(r.spId, 501);
}

// A failure anywhere before the commit leaves the slip open and no bill.
TEST_P(CounterBillTest, AFailurePartWayLeavesTheSlipOpenAndNoBill)
{
    for (const Input::Probe at : {Input::Probe::SlipTaken, Input::Probe::LinesWritten, Input::Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(at));
        rec.clear();
        const auto s = slip(st());
        CounterSlips::Line l = batchLine(s.salCntId, b1, 5);
        CounterSlips::SaveLine(st(), l);
        Input in = input(st(), s.salCntId);
        in.probe = [at](Input::Probe p) {
            if (p == at)
                throw DbError(DbError::Kind::Other, QStringLiteral("(Finalising bill) "), QStringLiteral("13"),
                              QStringLiteral("disk full"));
        };
        const QString before = savedRows(yr());
        const CounterBill::Result r = CounterBill::Finalise(st(), in);
        EXPECT_EQ(savedRows(yr()), before);
        EXPECT_EQ(r.status, CounterBill::Status::Failed);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("disk full"))) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(billed(s.salCntId), QStringLiteral("2"));
        for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM"})
            EXPECT_EQ(count(yr(), QString::fromLatin1(table)), 0) << table;
        EXPECT_EQ(count(yr(), QStringLiteral("PrdEntDet where DocId = 93")), 0);
        EXPECT_EQ(yr().value(QStringLiteral("Select max(SPId) from PatInfo")).toLongLong(), 0);
    }
    EXPECT_EQ(CounterSlips::OpenSlips(datWk(), day).size(), 3);
}

// A row of the bill the database refuses (here its voucher line, the
// second with the same account under a unique index: taken for a key
// another counter took meanwhile, tried afresh, then told busy) fails that
// bill whole each time: on the server it is told at the commit, which goes
// with the bill's writes. Nothing of it stands, its slip stays open, and
// once the database takes the row the same slip is billed with the next
// number.
TEST_P(CounterBillTest, ARowTheDatabaseRefusesFailsTheBillWholeAndTheSlipIsBilledLater)
{
    const auto first = slip(st());
    CounterSlips::Line l = batchLine(first.salCntId, b1, 5);
    CounterSlips::SaveLine(st(), l);
    const CounterBill::Result one = CounterBill::Finalise(st(), input(st(), first.salCntId));
    ASSERT_TRUE(one.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    yr().execRaw(QStringLiteral("CREATE UNIQUE INDEX File2_OneLineAnAccount ON File2 (ActId)"));
    const auto second = slip(st());
    CounterSlips::Line m = batchLine(second.salCntId, b1, 3);
    CounterSlips::SaveLine(st(), m);
    const QString before = savedRows(yr());
    rec.clear();
    EXPECT_EQ(CounterBill::Finalise(st(), input(st(), second.salCntId)).status, CounterBill::Status::Busy);
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(savedRows(yr()), before);
    EXPECT_EQ(billed(second.salCntId), QStringLiteral("2"));
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
    EXPECT_EQ(count(yr(), QStringLiteral("PrdEntDet where DocId = 93")), 1);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 95);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    yr().execRaw(QStringLiteral("DROP INDEX File2_OneLineAnAccount"));
    const CounterBill::Result two = CounterBill::Finalise(st(), input(st(), second.salCntId));
    ASSERT_TRUE(two.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(two.docNo, one.docNo + 1);
    EXPECT_EQ(billed(second.salCntId), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(batchBalance(b1), 92);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// The statements a bill keeps for the next are sound after a save that
// failed part way: the slip left open is billed next time, once, and so is
// another slip of the same batch, and the books hold.
TEST_P(CounterBillTest, ASlipLeftOpenByAFailureIsBilledOnceAfterwards)
{
    const auto s = slip(st());
    CounterSlips::Line l = batchLine(s.salCntId, b1, 5);
    CounterSlips::SaveLine(st(), l);
    for (const Input::Probe at : {Input::Probe::SlipTaken, Input::Probe::LinesWritten, Input::Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(at));
        Input in = input(st(), s.salCntId);
        in.probe = [at](Input::Probe p) {
            if (p == at)
                throw DbError(DbError::Kind::Other, QStringLiteral("(Finalising bill) "), QStringLiteral("13"),
                              QStringLiteral("disk full"));
        };
        EXPECT_EQ(CounterBill::Finalise(st(), in).status, CounterBill::Status::Failed);
    }
    const CounterBill::Result first = CounterBill::Finalise(st(), input(st(), s.salCntId));
    ASSERT_TRUE(first.saved());
    EXPECT_EQ(CounterBill::Finalise(st(), input(st(), s.salCntId)).status, CounterBill::Status::Taken);
    const auto t = slip(st());
    CounterSlips::Line m = batchLine(t.salCntId, b1, 3);
    CounterSlips::SaveLine(st(), m);
    const CounterBill::Result second = CounterBill::Finalise(st(), input(st(), t.salCntId));
    ASSERT_TRUE(second.saved());
    EXPECT_EQ(second.docNo, first.docNo + 1);
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 2);
    EXPECT_EQ(billed(s.salCntId), QStringLiteral("1"));
    EXPECT_EQ(billed(t.salCntId), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(batchBalance(b1), 92);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// A day of bills of one product and of two, under rate master rows that
// change between bills: each bill charges the rows standing when it is
// saved, a bill that fails takes nothing with it, and the next bill of
// the same products is charged right.
TEST_P(CounterBillTest, EachBillChargesTheRateMasterAsItStandsAtItsSave)
{
    const auto rate = [&](long long prdId, const QDate& date, double half) { masterRate(prdId, date, half, half); };
    rate(prd, d(2026, 4, 1), 6);
    rate(loose, d(2026, 4, 1), 9);
    // The whole GST each line of the bill was charged, in line order.
    const auto charged = [&](long long spId) {
        QStringList out;
        QSqlQuery q = yr().exec(
            QStringLiteral("Select PrdId, ExRate + SGSTRate from SPDet where SPId = ? order by SrNo"), {spId});
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toLongLong()).arg(q.value(1).toDouble());
        return out;
    };
    const auto bill = [&](const QList<CounterSlips::Line>& lines, const std::function<void(Input::Probe)>& probe) {
        const auto s = slip(st());
        for (CounterSlips::Line l : lines) {
            l.salCntId = s.salCntId;
            CounterSlips::SaveLine(st(), l);
        }
        Input in = input(st(), s.salCntId);
        in.probe = probe;
        return std::pair{s.salCntId, CounterBill::Finalise(st(), in)};
    };
    const auto p = [&](long long b, double q) { return batchLine(0, b, q); };
    const auto c = [&](double q) { return looseLine(0, q, 20); };

    const auto one = bill({p(b1, 2)}, {});
    ASSERT_TRUE(one.second.saved());
    EXPECT_EQ(charged(one.second.spId), QStringList{QStringLiteral("%1:12").arg(prd)});
    const auto two = bill({c(1), p(b2, 1)}, {});
    ASSERT_TRUE(two.second.saved());
    EXPECT_EQ(charged(two.second.spId),
              (QStringList{QStringLiteral("%1:18").arg(loose), QStringLiteral("%1:12").arg(prd)}));

    // A newer row of one product between bills; the other keeps its own.
    rate(prd, d(2026, 6, 1), 2.5);
    const auto failed = bill({p(b1, 1), c(2)}, [](Input::Probe at) {
        if (at == Input::Probe::LinesWritten)
            throw DbError(DbError::Kind::Other, QStringLiteral("(Finalising bill) "), QStringLiteral("13"),
                          QStringLiteral("disk full"));
    });
    EXPECT_EQ(failed.second.status, CounterBill::Status::Failed);
    EXPECT_EQ(billed(failed.first), QStringLiteral("2"));
    Input again = input(st(), failed.first);
    const CounterBill::Result three = CounterBill::Finalise(st(), again);
    ASSERT_TRUE(three.saved());
    EXPECT_EQ(three.docNo, two.second.docNo + 1);
    EXPECT_EQ(charged(three.spId), (QStringList{QStringLiteral("%1:5").arg(prd), QStringLiteral("%1:18").arg(loose)}));
    const auto four = bill({p(b2, 1)}, {});
    ASSERT_TRUE(four.second.saved());
    EXPECT_EQ(charged(four.second.spId), QStringList{QStringLiteral("%1:5").arg(prd)});
    // A product whose rows carry no GST any more is charged none.
    mst().execute(QStringLiteral("Update PrtyWRate set SGSTRate = 0, TaxRate = 0 where PrdId = ?"), {loose});
    const auto five = bill({c(1), p(b1, 1)}, {});
    ASSERT_TRUE(five.second.saved());
    EXPECT_EQ(charged(five.second.spId),
              (QStringList{QStringLiteral("%1:0").arg(loose), QStringLiteral("%1:5").arg(prd)}));

    EXPECT_DOUBLE_EQ(batchBalance(b1), 96);
    EXPECT_DOUBLE_EQ(batchBalance(b2), 48);
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 5);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// Another workstation in the way: the bill is written again in a fresh
// transaction, at most three times more, and stands once; a fourth refusal
// gives up with one box and leaves the slip open.
TEST_P(CounterBillTest, ABusyDatabaseIsTriedAgainInAFreshTransactionAtMostThreeTimes)
{
    struct Case {
        int busyTries;
        CounterBill::Status status;
        long long bills;
        size_t boxes;
    };
    for (const Case c : {Case{2, CounterBill::Status::Saved, 1, 0}, Case{3, CounterBill::Status::Saved, 1, 0},
                         Case{4, CounterBill::Status::Busy, 0, 1}}) {
        SCOPED_TRACE(c.busyTries);
        rec.clear();
        const long long bills = count(yr(), QStringLiteral("SP")), lines = count(yr(), QStringLiteral("SPDet"));
        const auto s = slip(st());
        CounterSlips::Line l = batchLine(s.salCntId, b1, 2);
        CounterSlips::SaveLine(st(), l);
        Input in = input(st(), s.salCntId);
        int tries = 0;
        in.probe = [&](Input::Probe p) {
            if (p == Input::Probe::LinesWritten && ++tries <= c.busyTries)
                throw DbError(DbError::Kind::Concurrency, QStringLiteral("(Finalising bill) "), QStringLiteral("5"),
                              QStringLiteral("database is locked"));
        };
        const CounterBill::Result r = CounterBill::Finalise(st(), in);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(tries, std::min(c.busyTries + 1, 4));
        EXPECT_EQ(count(yr(), QStringLiteral("SP")) - bills, c.bills);
        EXPECT_EQ(count(yr(), QStringLiteral("SPDet")) - lines, c.bills);
        EXPECT_EQ(rec.boxes.size(), c.boxes) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(billed(s.salCntId), c.bills ? QStringLiteral("1") : QStringLiteral("2"));
    }
}

// Another workstation holding the write lock of the work or the year
// database past its timeout: the bill is told busy, nothing of it is
// written, its slip stays open and the connections are free; with the lock
// let go the same slip is billed once.
TEST_P(CounterBillTest, ABillWhoseWriteLockIsHeldElsewhereIsBusyAndLeavesTheSlipOpen)
{
    auto other = otherStation();
    for (const bool work : {true, false}) {
        SCOPED_TRACE(work ? "work" : "year");
        rec.clear();
        const long long bills = count(yr(), QStringLiteral("SP"));
        const auto s = slip(st());
        CounterSlips::Line l = batchLine(s.salCntId, b1, 2);
        CounterSlips::SaveLine(st(), l);
        const Input in = input(st(), s.salCntId);
        {
            WriteTransaction held(work ? *other->gcnDatWk : *other->gcnYear, QStringLiteral("Held"));
            EXPECT_EQ(CounterBill::Finalise(st(), in).status, CounterBill::Status::Busy);
            EXPECT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(billed(s.salCntId), CounterSlips::Open);
            held.rollback();
        }
        EXPECT_EQ(count(yr(), QStringLiteral("SP")), bills);
        EXPECT_EQ(datWk().transactionDepth(), 0);
        EXPECT_EQ(yr().transactionDepth(), 0);
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        ASSERT_TRUE(CounterBill::Finalise(st(), in).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(count(yr(), QStringLiteral("SP")), bills + 1);
        EXPECT_EQ(billed(s.salCntId), CounterSlips::Billed);
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    }
}

// On the server the year's lock, its begin, the standing-bill read and the
// batches' re-check go in one round trip. A read in the middle of it
// refused (another workstation holds the patient rows past the lock
// timeout) is told as what it is, the database busy, not as the reads
// after it that the failed transaction ignored: nothing of the bill is
// written, its slip stays open, the connections are free, and with the
// rows let go the slip is billed with the next number.
TEST_P(CounterBillTest, AReadRefusedPartWayThroughTheBillsRoundTripIsToldBusyAndWritesNothing)
{
    if (!yr().isServer())
        GTEST_SKIP() << "the server's table locks only";
    auto other = otherStation();
    const auto first = slip(st());
    CounterSlips::Line l = batchLine(first.salCntId, b1, 2);
    CounterSlips::SaveLine(st(), l);
    const CounterBill::Result one = CounterBill::Finalise(st(), input(st(), first.salCntId));
    ASSERT_TRUE(one.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    const auto s = slip(st());
    CounterSlips::Line m = batchLine(s.salCntId, b1, 3);
    CounterSlips::SaveLine(st(), m);
    Input in = input(st(), s.salCntId);
    std::optional<Transaction> held;
    in.probe = [&](Input::Probe p) {
        if (p == Input::Probe::SlipTaken && !held) {
            held.emplace(*other->gcnYear);
            other->gcnYear->execRaw(QStringLiteral("LOCK TABLE PatInfo IN ACCESS EXCLUSIVE MODE"));
        }
    };
    const QString before = savedRows(yr());
    rec.clear();
    EXPECT_EQ(CounterBill::Finalise(st(), in).status, CounterBill::Status::Busy);
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(held);
    held.reset();
    EXPECT_EQ(savedRows(yr()), before);
    EXPECT_EQ(billed(s.salCntId), CounterSlips::Open);
    EXPECT_EQ(datWk().transactionDepth(), 0);
    EXPECT_EQ(yr().transactionDepth(), 0);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});

    in.probe = nullptr;
    const CounterBill::Result two = CounterBill::Finalise(st(), in);
    ASSERT_TRUE(two.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(two.docNo, one.docNo + 1);
    EXPECT_EQ(billed(s.salCntId), CounterSlips::Billed);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 95);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// A conversion that cannot be read while the bill is written stops the
// save: no base quantity or rate of 0 is committed, the slip stays open.
TEST_P(CounterBillTest, AConversionThatCannotBeReadStopsTheBillInsteadOfWritingZero)
{
    const auto s = slip(st());
    CounterSlips::Line l = looseLine(s.salCntId, 2, 25);
    l.unitId = BOX;  // not the product's first unit: the save converts
    CounterSlips::SaveLine(st(), l);
    Input in = input(st(), s.salCntId);
    rec.clear();
    mst().execRaw(QStringLiteral("ALTER TABLE UnitCnv RENAME TO UnitCnvGone"));
    const CounterBill::Result r = CounterBill::Finalise(st(), in);
    mst().execRaw(QStringLiteral("ALTER TABLE UnitCnvGone RENAME TO UnitCnv"));
    EXPECT_EQ(r.status, CounterBill::Status::Failed);
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 0);
    EXPECT_EQ(count(yr(), QStringLiteral("SPDet")), 0);
    EXPECT_EQ(billed(s.salCntId), QStringLiteral("2"));
}

// When the counter's account settles bills, the bill's open item is written
// with the bill and goes with it: a bill that is committed has its item
// before anything else runs, and one that fails leaves none. The built-in
// cash account has none.
TEST_P(CounterBillTest, TheBillsOpenItemIsWrittenInsideItsSave)
{
    const auto item = [&] {
        return rows(yr(), QStringLiteral("Select ActId, DocId, DocNo, DocAmt from AgA1 where DocId = 93"));
    };
    const auto cash = slip(st());
    CounterSlips::Line c = looseLine(cash.salCntId, 2, 25);
    CounterSlips::SaveLine(st(), c);
    ASSERT_TRUE(CounterBill::Finalise(st(), input(st(), cash.salCntId)).saved());
    EXPECT_TRUE(item().isEmpty());

    const long long party =
        mst().value(QStringLiteral("Select min(ActGrpId) from ActGrpMst where ActGrpType = 'PRTY'")).toLongLong();
    ASSERT_GT(party, 0);
    mst().execute(QStringLiteral("Update ActMst set ActGrpId = ? where ActId = 1"), {party});

    const auto failed = slip(st());
    CounterSlips::Line f = looseLine(failed.salCntId, 1, 40);
    CounterSlips::SaveLine(st(), f);
    Input in = input(st(), failed.salCntId);
    bool written = false;
    in.probe = [&](Input::Probe p) {
        if (p == Input::Probe::OpenItemWritten)
            written = true;
        if (p == Input::Probe::BeforeCommit)
            throw DbError(DbError::Kind::Other, QStringLiteral("(Finalising bill) "), QStringLiteral("13"),
                          QStringLiteral("disk full"));
    };
    EXPECT_EQ(CounterBill::Finalise(st(), in).status, CounterBill::Status::Failed);
    EXPECT_TRUE(written);
    EXPECT_TRUE(item().isEmpty());

    in.probe = {};
    rec.clear();
    const CounterBill::Result r = CounterBill::Finalise(st(), in);
    ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(item(), QStringList{QStringLiteral("1|93|%1|40").arg(r.docNo)});
}

// The first units the checks read serve the save only while the lines are of
// the same products: a slip changed between the check and the save (its line
// now of a product counted in tablets) is billed in that product's units.
TEST_P(CounterBillTest, TheChecksFirstUnitsServeTheSaveOnlyForTheProductsTheyChecked)
{
    const long long tabs = nextId(mst(), "PrdMst", "PrdId");
    TestProduct(st())
        .id(tabs)
        .newId(newId)
        .name(QStringLiteral("DOLO 650"))
        .code(QStringLiteral("C%1").arg(tabs))
        .grpId(1)
        .units(TABLET, STRIP, BOX)
        .noCtrl(QStringLiteral("0"))
        .insert();
    conversion(tabs, STRIP, TABLET, 10);
    const auto s = slip(st());
    CounterSlips::Line box = boxLine(s.salCntId, b2);
    CounterSlips::SaveLine(st(), box);
    const Input in = input(st(), s.salCntId);
    CounterBill::Checked checked;
    ASSERT_FALSE(CounterBill::Validate(st(), in, &checked).has_value());
    EXPECT_EQ(checked.prdIds, QList<long long>{prd});

    Input changed = in;
    changed.lines[0] = looseLine(s.salCntId, 2, 20);
    changed.lines[0].prdId = tabs;
    changed.lines[0].srNo = 1;
    const CounterBill::Result r = CounterBill::Finalise(st(), changed, &checked);
    ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(yr(), QStringLiteral("Select PrdId, Qty, UnitId, BasQty from SPDet")),
              QStringList{QStringLiteral("%1|2|%2|20").arg(tabs).arg(STRIP)});
    EXPECT_EQ(rows(yr(), QStringLiteral("Select Qty, BasQty from SF2")), QStringList{QStringLiteral("2|20")});

    // Checked and saved unchanged, the box counts as ten strips and the strip more.
    const auto t = slip(st());
    CounterSlips::Line again = boxLine(t.salCntId, b2);
    CounterSlips::SaveLine(st(), again);
    const Input same = input(st(), t.salCntId);
    ASSERT_FALSE(CounterBill::Validate(st(), same, &checked).has_value());
    ASSERT_TRUE(CounterBill::Finalise(st(), same, &checked).saved())
        << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(yr(), QStringLiteral("Select Qty, Qty1, UnitId, BasQty from SPDet where PrdId = %1").arg(prd)),
              QStringList{QStringLiteral("1|1|%1|20").arg(BOX)});
    EXPECT_DOUBLE_EQ(batchBalance(b2), 30);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

struct RefusalCase {
    const char* name;
    std::function<void(Input&)> change;
    QString title;
    QString text;
    int line;
};

TEST_P(CounterBillTest, TheChecksRefuseBeforeAnythingIsWritten)
{
    const auto s = slip(st());
    CounterSlips::Line l1 = batchLine(s.salCntId, b1, 10);
    CounterSlips::SaveLine(st(), l1);
    CounterSlips::Line l2 = looseLine(s.salCntId, 1, 10);
    CounterSlips::SaveLine(st(), l2);
    const RefusalCase cases[] = {
        {"no lines", [](Input& in) { in.lines.clear(); }, QStringLiteral("Validation message"),
         QStringLiteral("Please select at least one product."), -1},
        {"zero total", [](Input& in) { in.lines[1].rate = 0; }, QStringLiteral("Validation Message"),
         QStringLiteral("Total Amount can not be zero."), 1},
        {"same batch", [](Input& in) { in.lines[1] = in.lines[0]; }, QStringLiteral("Validation Message"),
         QStringLiteral("Product with same Batch no & Expiry date."), 0},
        {"over balance", [](Input& in) { in.lines[0].qty = 101; }, QStringLiteral("Message"),
         QStringLiteral("Product Quantity is more than balance quantity"), 0},
        {"net zero", [](Input& in) { in.footer = {.discRate = 100, .discVal = 130}; },
         QStringLiteral("Validation message"), QStringLiteral("The net value is zero."), -1},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input in = input(st(), s.salCntId);
        c.change(in);
        const auto refusal = CounterBill::Validate(st(), in);
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->box.title, c.title);
        EXPECT_EQ(refusal->box.text, c.text);
        EXPECT_EQ(refusal->line, c.line);
    }
    // Free quantity is not counted against the balance; a loose product never is.
    Input in = input(st(), s.salCntId);
    in.lines[0].qty = 100;
    in.lines[0].qty1 = 5;
    in.lines[1].qty = 1000;
    EXPECT_FALSE(CounterBill::Validate(st(), in).has_value());
}

// The bill prints through the layout of the company's code; a code whose
// layout the program lacks names it, and no code at all says so.
TEST_P(CounterBillTest, TheBillPrintsThroughTheLayoutOfItsFormatCode)
{
    TextLayouts::RegisterAll();
    QStringList ran;
    const TextLayouts::Entry real = TextLayouts::Remove(QStringLiteral("mdlBill8X6"));
    ASSERT_TRUE(real);
    TextLayouts::Add(QStringLiteral("mdlBill8X6"), [&](AppState&, const PrintRequest& r, int) {
        ran << QStringLiteral("%1 %2 %3").arg(r.docId).arg(r.spId).arg(r.amtWords.left(7));
    });
    const auto setCode = [&](const QVariant& code) {
        set().execute(QStringLiteral("Delete from PrnFrmt where NewId = ? and DocId = 93 and OldId = 2"),
                      {st().gintNewId});
        if (code.isValid())
            TestPrintFormat(st()).id(900).kind(2).docId(93).set(QStringLiteral("FrmtName"), code).insert();
    };
    setCode(QStringLiteral("2"));
    EXPECT_TRUE(CounterPrint::Print(st(), 41, 12));
    EXPECT_EQ(ran, QStringList{QStringLiteral("93 41 Rupees ")});
    EXPECT_TRUE(rec.boxes.empty());

    // Every code of the counter has its layout now: one taken out of the
    // program stands for a missing one.
    const TextLayouts::Entry cashMemo = TextLayouts::Remove(QStringLiteral("mdlRavoltMedCash"));
    ASSERT_TRUE(cashMemo);
    setCode(QStringLiteral("10"));
    EXPECT_FALSE(CounterPrint::Print(st(), 41, 12));
    TextLayouts::Add(QStringLiteral("mdlRavoltMedCash"), cashMemo);
    setCode(QVariant());
    EXPECT_FALSE(CounterPrint::Print(st(), 41, 12));
    EXPECT_EQ(
        rec.texts(),
        (QStringList{QStringLiteral("The text layout mdlRavoltMedCash of print format 10 is not available in this "
                                    "program yet; the bill is saved but not printed."),
                     QStringLiteral("Either selected printing format is not valid OR format not selected.")}));
    TextLayouts::Add(QStringLiteral("mdlBill8X6"), real);
}

INSTANTIATE_BOTH_BACKENDS(CounterBillTest);

}  // namespace
