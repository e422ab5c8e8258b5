// The counter's day slips in the shared work database: customer numbers,
// the patient save, lines stored and deleted, the open list and the day
// total, the batches a line may take, and the line and footer arithmetic.
#include "CounterFixture.h"

#include <gtest/gtest.h>

namespace {

using CounterSlips::Batches;
using CounterSlips::Footer;
using CounterSlips::LineFigures;
using CounterSlips::MadeSlip;
using CounterSlips::OpenItem;

// Builds on the stock CounterFixture sets up: batch A1 (b1) with 100 strips at MRP 12 and B2 (b2)
// with 50 at 15, both opened before the day. Tests may move day on or alter masters, as gtest
// makes a new fixture object for each test.
class CounterSlipsTest : public CounterFixture {
protected:
    // Marks a slip billed by its flag and amount alone. No bill or stock movement reaches the year
    // database, so batch balances stay as they were; the pop-up test's figures depend on that.
    void bill(long long salCntId, double amount)
    {
        datWk().execute(QStringLiteral("Update SalCnt set Billed = '1', BillAmt = ? where SalCntId = ?"),
                        {amount, salCntId});
    }
};

TEST_P(CounterSlipsTest, CustomerNumbersTakeTheLowestFreeAndDayNumbersKeepCounting)
{
    const MadeSlip first = slip(st());
    EXPECT_EQ(first.custNo, 1);
    EXPECT_EQ(first.dayNo, 1);
    const MadeSlip second = slip(st());
    const MadeSlip third = slip(st());
    const MadeSlip fourth = slip(st());
    EXPECT_EQ(fourth.custNo, 4);
    bill(third.salCntId, 10);  // open: 1, 2 and 4
    // Slip 3 is billed, so its number is free again and comes before 5. Asking does not reserve
    // it: the slip made next still gets 3.
    EXPECT_EQ(CounterSlips::CustomerNo(datWk(), day), 3);
    EXPECT_EQ(slip(st()).custNo, 3);
    bill(first.salCntId, 20);
    const MadeSlip again = slip(st());
    EXPECT_EQ(again.custNo, 1);
    // The sixth slip of the day, after four and the reused 3. The day number counts billed slips
    // too, so it goes on to 6 while the customer number falls back to 1.
    EXPECT_EQ(again.dayNo, 6);
    EXPECT_EQ(second.custNo, 2);
}

TEST_P(CounterSlipsTest, ThePatientSaveWritesThePatientAndTheSlipTogether)
{
    // The caller chooses the customer number. Here 7 is passed although 1 is free, and it is
    // stored as given, while the slip's SrNo is still 1.
    const MadeSlip s = CounterSlips::MakeSlip(
        st(), day, {QStringLiteral(" Walk In "), QStringLiteral("DR RAO "), QString(), QString(), QString(), QString()},
        7);
    QSqlQuery p = yr().exec(QStringLiteral("Select SPId, CustNo, PatName, DrName, PatAdd1, PatCity, CustName, MedDate "
                                           "from PatInfo where PatInfoId = ?"),
                            {s.patInfoId});
    ASSERT_TRUE(p.next());
    // No bill exists yet, so the patient row is not tied to one.
    EXPECT_EQ(p.value(0).toLongLong(), 0);
    EXPECT_EQ(p.value(1).toLongLong(), 7);
    // The year database gets each text with one blank put in front and its own blanks kept, so "
    // Walk In " gains a second leading blank and an empty address becomes a single blank. The slip
    // in the work database holds the trimmed text; comparing the two needs a trim.
    EXPECT_EQ(p.value(2).toString(), QStringLiteral("  Walk In "));
    EXPECT_EQ(p.value(3).toString(), QStringLiteral(" DR RAO "));
    EXPECT_EQ(p.value(4).toString(), QStringLiteral(" "));
    EXPECT_EQ(p.value(5).toString(), QStringLiteral(" "));
    EXPECT_EQ(toDate(p.value(7)), day);
    QSqlQuery c = datWk().exec(
        QStringLiteral("Select SrNo, PatName, DrName, Billed, PatInfoId, DayNo from SalCnt where SalCntId = ?"),
        {s.salCntId});
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toLongLong(), 1);
    EXPECT_EQ(c.value(1).toString(), QStringLiteral("Walk In"));
    EXPECT_EQ(c.value(2).toString(), QStringLiteral("DR RAO"));
    // An open slip carries '2' here; bill() turns it to '1'.
    EXPECT_EQ(c.value(3).toString(), QStringLiteral("2"));
    EXPECT_EQ(c.value(4).toLongLong(), s.patInfoId);
}

// The work tables hold one date at a time. Both kinds of old slip are tried, an open one with a
// line and a billed one, since neither may survive the change of date.
TEST_P(CounterSlipsTest, ASlipOnANewDateRemovesEveryOtherDatesSlipsAndLines)
{
    const MadeSlip old = slip(st());
    CounterSlips::Line l = batchLine(old.salCntId, b1, 2);
    CounterSlips::SaveLine(st(), l);
    const MadeSlip billed = slip(st());
    bill(billed.salCntId, 5);
    day = day.addDays(1);
    const MadeSlip fresh = slip(st());
    // slip() asks for the customer number before MakeSlip runs, so yesterday's open number 1 must
    // not count against the new date.
    EXPECT_EQ(fresh.custNo, 1);
    EXPECT_EQ(fresh.dayNo, 1);
    EXPECT_EQ(count(datWk(), QStringLiteral("SalCnt")), 1);
    EXPECT_EQ(count(datWk(), QStringLiteral("SalCntDet")), 0);
}

TEST_P(CounterSlipsTest, LinesAreStoredInTheFirstUnitAndKeepTheirNumberWhenSavedAgain)
{
    const MadeSlip s = slip(st());
    CounterSlips::Line strips = batchLine(s.salCntId, b1, 3);
    strips.qty1 = 1;
    CounterSlips::SaveLine(st(), strips);
    EXPECT_EQ(strips.srNo, 1);
    // SaveLine writes its results back into the line passed to it. Both quantities count towards
    // the base: 3 + 1 = 4 strips.
    EXPECT_DOUBLE_EQ(strips.basQty, 4);
    CounterSlips::Line boxes = batchLine(s.salCntId, b2, 2, 150);
    boxes.unitId = BOX;
    CounterSlips::SaveLine(st(), boxes);
    EXPECT_EQ(boxes.srNo, 2);
    // A box is 10 strips, so 2 boxes are stored as 20, and the rate is divided by the same factor:
    // 150 / 10 = 15 a strip.
    EXPECT_DOUBLE_EQ(boxes.basQty, 20);
    EXPECT_DOUBLE_EQ(boxes.basRate, 15);

    // The line still carries the row id from its first save, so saving it again updates that row:
    // two lines remain, its number stays 1, and the base becomes 5 + 1 = 6.
    strips.qty = 5;
    CounterSlips::SaveLine(st(), strips);
    const QList<CounterSlips::Line> lines = CounterSlips::SlipLines(datWk(), s.salCntId);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].srNo, 1);
    EXPECT_DOUBLE_EQ(lines[0].qty, 5);
    EXPECT_DOUBLE_EQ(lines[0].qty1, 1);
    EXPECT_DOUBLE_EQ(lines[0].basQty, 6);
    EXPECT_EQ(lines[0].custNo, 1);

    // A line with no slip is passed over without an error; the id left at 0 is the sign that
    // nothing was stored.
    CounterSlips::Line unbound = batchLine(0, b1, 1);
    CounterSlips::SaveLine(st(), unbound);
    EXPECT_EQ(unbound.salCntDetId, 0);
    CounterSlips::DeleteLine(datWk(), lines[1].salCntDetId);
    EXPECT_EQ(CounterSlips::SlipLines(datWk(), s.salCntId).size(), 1);
}

TEST_P(CounterSlipsTest, ANewLineTakesTheProductsNamesFirstUnitAndBatchControl)
{
    const CounterSlips::Product p = CounterSlips::ProductForLine(st(), prd);
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.name, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(p.unitId, STRIP);
    EXPECT_EQ(p.unitName, QStringLiteral("STRIP"));
    EXPECT_EQ(p.noCtrl, QStringLiteral("1"));
    EXPECT_EQ(CounterSlips::FirstUnit(st(), prd), STRIP);
    EXPECT_EQ(CounterSlips::ProductForLine(st(), loose).noCtrl, QStringLiteral("0"));

    // A first unit gone from the masters leaves the unit's name empty.
    mst().execute(QStringLiteral("Update PrdMst set PrdUnit1Id = 9999 where PrdId = ?"), {loose});
    // found speaks for the product row alone. A missing unit still gives found with the unit's id,
    // so a caller cannot take the name as filled.
    const CounterSlips::Product gone = CounterSlips::ProductForLine(st(), loose);
    EXPECT_TRUE(gone.found);
    EXPECT_EQ(gone.unitId, 9999);
    EXPECT_EQ(gone.unitName, QString());

    // For an unknown product the two calls answer differently: one by the found flag, the other by
    // unit 0.
    EXPECT_FALSE(CounterSlips::ProductForLine(st(), 999999).found);
    EXPECT_EQ(CounterSlips::FirstUnit(st(), 999999), 0);
}

TEST_P(CounterSlipsTest, ASlipMadeAtOneCounterShowsAtTheOther)
{
    // The second station has its own connections, so whatever it sees of the first must have come
    // through the stored rows, not through shared objects.
    auto other = otherStation();
    const MadeSlip mine = slip(st(), QStringLiteral("ASHA"));
    const MadeSlip theirs = slip(*other, QStringLiteral("RAVI"));
    // Number 1 is already taken by the slip made over the other connection.
    EXPECT_EQ(theirs.custNo, 2);
    CounterSlips::Line l = looseLine(theirs.salCntId, 2, 30);
    l.taxVal = 1.5;
    CounterSlips::SaveLine(*other, l);
    CounterSlips::Line m = batchLine(mine.salCntId, b1, 1);
    CounterSlips::SaveLine(st(), m);
    const QList<OpenItem> open = CounterSlips::OpenSlips(datWk(), day);
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].patName, QStringLiteral("ASHA"));
    EXPECT_DOUBLE_EQ(open[0].amount, 12);
    EXPECT_EQ(open[1].custNo, 2);
    // The open amount includes the line's tax: 2 x 30 + 1.5 = 61.5.
    EXPECT_DOUBLE_EQ(open[1].amount, 61.5);
    EXPECT_EQ(CounterSlips::DayLines(datWk(), day).size(), 2);
    EXPECT_EQ(CounterSlips::DayLines(*other->gcnDatWk, day).size(), 2);

    bill(theirs.salCntId, 61.5);
    EXPECT_EQ(CounterSlips::OpenSlips(*other->gcnDatWk, day).size(), 1);
    EXPECT_DOUBLE_EQ(CounterSlips::DayBilledTotal(*other->gcnDatWk, day), 61.5);
    // A day without billed slips totals 0.
    EXPECT_DOUBLE_EQ(CounterSlips::DayBilledTotal(datWk(), day.addDays(1)), 0);
}

TEST_P(CounterSlipsTest, TheBatchPopUpSubtractsOtherOpenSlipsButNotItsOwnLine)
{
    auto other = otherStation();
    const MadeSlip theirs = slip(*other);
    CounterSlips::Line l = batchLine(theirs.salCntId, b1, 30);
    CounterSlips::SaveLine(*other, l);
    CounterSlips::Line all = batchLine(theirs.salCntId, b2, 50);
    CounterSlips::SaveLine(*other, all);
    const MadeSlip mine = slip(st());
    CounterSlips::Line own = batchLine(mine.salCntId, b1, 10);
    CounterSlips::SaveLine(st(), own);

    // The last argument is the id of the line being edited; 0 means none, so every open slip
    // counts, this station's too. A1 has 100 - 30 - 10 = 60 left, and B2 has 50 - 50 = 0 and drops
    // out of the list.
    Batches b = CounterSlips::BatchesFor(st(), prd, st().gdtToDate, 0);
    EXPECT_EQ(b.prdName, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(b.unitName, QStringLiteral("STRIP"));
    ASSERT_EQ(b.rows.size(), 1);  // B2 is wholly on the other slip
    EXPECT_EQ(b.rows[0].batchNo, QStringLiteral("A1"));
    EXPECT_DOUBLE_EQ(b.rows[0].remaining, 60);
    EXPECT_DOUBLE_EQ(b.rows[0].saleRate, 12);
    EXPECT_DOUBLE_EQ(b.rows[0].mrp, 12);

    // Naming the line gives its own 10 back: 100 - 30 = 70. Otherwise a line being edited would
    // compete with itself for stock.
    b = CounterSlips::BatchesFor(st(), prd, st().gdtToDate, own.salCntDetId);
    ASSERT_EQ(b.rows.size(), 1);
    EXPECT_DOUBLE_EQ(b.rows[0].remaining, 70);

    // A billed slip no longer holds its quantities.
    bill(theirs.salCntId, 960);
    // bill() moved no stock, so the batches still hold 100 and 50. Only the 10 on this station's
    // open slip is taken off A1, and B2 returns to the list whole.
    b = CounterSlips::BatchesFor(st(), prd, st().gdtToDate, 0);
    ASSERT_EQ(b.rows.size(), 2);
    EXPECT_DOUBLE_EQ(b.rows[0].remaining, 90);
    EXPECT_DOUBLE_EQ(b.rows[1].remaining, 50);
}

TEST_P(CounterSlipsTest, TheGstOfALineIsTheCompanysLatestRateMasterRowOnTheDay)
{
    struct Row {
        long long newId;
        QDate date;
        double cgst, sgst;
    };
    // Each row rules out one wrong choice: the oldest, one dated ahead, and another company's that
    // is newer than the right one. The answer is 6 + 6 = 12, the two halves added.
    const Row rows[] = {
        {newId, d(2026, 4, 1), 2.5, 2.5},
        {newId, d(2026, 6, 1), 6, 6},         // the latest on the day
        {newId, d(2026, 6, 20), 9, 9},        // after the day
        {newId + 1, d(2026, 6, 10), 14, 14},  // another company's
    };
    for (const Row& r : rows)
        masterRate(prd, r.date, r.cgst, r.sgst, r.newId);
    const MadeSlip s = slip(st());
    // One answer comes back for each line, in the order of the lines. An empty one means that no
    // rate was found, which is not the same as a rate of 0.
    const QList<std::optional<double>> gst =
        CounterSlips::GstRates(st(), {batchLine(s.salCntId, b1, 1), looseLine(s.salCntId, 1, 5)}, day);
    ASSERT_EQ(gst.size(), 2);
    EXPECT_EQ(gst[0], std::optional<double>(12));
    EXPECT_EQ(gst[1], std::nullopt);  // no rate and no batch
    // Every row of the file is the company's: the products' index serves a bill's read.
    if (GetParam() == BackEnd::Files) {
        // The values are the company, the day after as the date bound, then one id for each of the
        // three products the text was built for; prd + 100 just makes up the third.
        const QString plan =
            PlanOf(mst(), CounterSlips::MasterRatesText(3), {newId, day.addDays(1), prd, loose, prd + 100});
        EXPECT_TRUE(plan.contains(QStringLiteral("INDEX PrtyWRate_PrdId"))) << plan.toStdString();
    }
}

// A batch without a rate master row takes the GST of its latest inward
// line up to the day (purchase lines; its opening row has no line), read
// the same at the first bill and at every later one; a master row, once
// there, comes first.
TEST_P(CounterSlipsTest, ABatchWithoutARateMasterRowTakesItsLatestInwardLinesGst)
{
    struct Inward {
        long long batch;
        QDate date;
        double cgst, sgst;
    };
    const Inward rows[] = {
        {b1, d(2026, 5, 1), 2.5, 2.5},
        {b1, d(2026, 6, 15), 6, 6},  // the latest on the day
        {b1, d(2026, 6, 20), 9, 9},  // after the day
        {b2, d(2026, 6, 16), 14, 14},
    };
    long long line = 500;
    for (const Inward& r : rows) {
        const long long spId = doc(92, r.date);
        TestBillLine(st())
            .id(++line)
            .spId(spId)
            .srNo(1)
            .prdId(prd)
            .qty(1)
            .taxRate(r.cgst)
            .set(QStringLiteral("SGSTRate"), r.sgst)
            .insert();
        move(r.batch, 92, r.date, 1, Move{.mrp = 12}, spId);
        // The batch movement has to point at its bill line, as the GST is held on that line. Each
        // document here has a single movement, so SPId alone picks the right row.
        yr().execute(QStringLiteral("Update PrdEntDet set SPDetId = ? where SPId = ?"), {line, spId});
    }
    const MadeSlip s = slip(st());
    // The lines are not in batch order and the one without a batch stands between them, so an
    // answer put in the wrong place would show.
    const QList<CounterSlips::Line> lines{batchLine(s.salCntId, b2, 1), looseLine(s.salCntId, 1, 5),
                                          batchLine(s.salCntId, b1, 1)};
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const QList<std::optional<double>> gst = CounterSlips::GstRates(st(), lines, day);
        ASSERT_EQ(gst.size(), 3);
        EXPECT_EQ(gst[0], std::nullopt);  // its only purchase after the day
        EXPECT_EQ(gst[1], std::nullopt);  // no rate and no batch
        // The purchase of 15 June counts, being on the day itself: 6 + 6 = 12.
        EXPECT_EQ(gst[2], std::optional<double>(12));
    }
    // This master row is older than every purchase and still wins. It belongs to the product, so
    // both batches now give 2.5 + 2.5 = 5, B2 included, which had no rate before.
    masterRate(prd, d(2026, 4, 1), 2.5, 2.5);
    const QList<std::optional<double>> gst = CounterSlips::GstRates(st(), lines, day);
    EXPECT_EQ(gst, (QList<std::optional<double>>{5.0, std::nullopt, 5.0}));
    // Just the four inward documents made above: reading the rates added none.
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from SP")).toInt(), 4);
}

// changed is the position of the field typed, counting rate and value in turn from discRate at 0,
// so in these cases an even number is a rate and an odd one a value. in is the footer as typed and
// out is what it must become.
struct FooterCase {
    int changed;
    Footer in;
    double gross;
    Footer out;
    double net;
};

TEST(CounterFooter, EachTypedFieldDerivesItsPartnerAndTheNet)
{
    // Tax is reckoned on what the discount leaves. In the first case 10% of 200 is 20, 5% of 180
    // is 9, and the net is 200 - 20 + 9 = 189. In the third the value is typed, so the rate is
    // 22.5 / (500 - 50) = 5%, while the discount's rate stays 0 because that field was not the one
    // changed. With nothing left to divide by, the value stands and its rate stays 0. The last
    // net, -3, is not raised to 0.
    const FooterCase cases[] = {
        {0, {.discRate = 10, .taxRate = 5}, 200, {.discRate = 10, .discVal = 20, .taxRate = 5, .taxVal = 9}, 189},
        {1, {.discVal = 10, .taxRate = 5}, 200, {.discRate = 5, .discVal = 10, .taxRate = 5, .taxVal = 9.5}, 199.5},
        {3, {.discVal = 50, .taxVal = 22.5}, 500, {.discVal = 50, .taxRate = 5, .taxVal = 22.5}, 472.5},
        {5, {.aoVal = 10}, 100, {.aoRate = 10, .aoVal = 10}, 110},
        {6, {.loRate = 2}, 100, {.loRate = 2, .loVal = 2}, 98},
        // Nothing left after the discount: no rate is derived from a value.
        {3, {.discRate = 100, .discVal = 100, .taxVal = 4}, 100, {.discRate = 100, .discVal = 100, .taxVal = 4}, 4},
        {5, {.discVal = 100, .aoVal = 3}, 100, {.discVal = 100, .aoVal = 3}, 3},
        {7, {.discVal = 0, .loVal = 3}, 0, {.loVal = 3}, -3},
    };
    for (const FooterCase& c : cases) {
        Footer f = c.in;
        // Works on the copy in place; Net then only adds up the values already derived.
        CounterSlips::ApplyFooter(f, c.gross, c.changed);
        SCOPED_TRACE(c.changed);
        EXPECT_DOUBLE_EQ(f.discRate, c.out.discRate);
        EXPECT_DOUBLE_EQ(f.discVal, c.out.discVal);
        EXPECT_DOUBLE_EQ(f.taxRate, c.out.taxRate);
        EXPECT_DOUBLE_EQ(f.taxVal, c.out.taxVal);
        EXPECT_DOUBLE_EQ(f.aoRate, c.out.aoRate);
        EXPECT_DOUBLE_EQ(f.aoVal, c.out.aoVal);
        EXPECT_DOUBLE_EQ(f.loRate, c.out.loRate);
        EXPECT_DOUBLE_EQ(f.loVal, c.out.loVal);
        EXPECT_DOUBLE_EQ(CounterSlips::Net(f, c.gross), c.net);
    }
}

TEST(CounterLine, TaxOnTheMrpOrOnTheRateAddedOrContained)
{
    // With false the tax comes from the MRP: 2 x 50 x 5% = 5, where the rate would have given 4.
    // The amount still uses the rate, 2 x 40 = 80.
    LineFigures onMrp{.qty = 2, .rate = 40, .mrp = 50, .taxType = 1, .taxRate = 5};
    CounterSlips::Recompute(onMrp, false);
    EXPECT_DOUBLE_EQ(onMrp.amount, 80);
    EXPECT_DOUBLE_EQ(onMrp.taxVal, 5);
    EXPECT_DOUBLE_EQ(onMrp.total, 85);

    // Here the tax is worked out from within the amount, 105 x 5 / 105 = 5, where 5% on top would
    // be 5.25. The total is still amount plus tax, 110.
    LineFigures included{.qty = 1, .rate = 105, .mrp = 0, .taxType = 6, .taxRate = 5};
    CounterSlips::Recompute(included, true);
    EXPECT_DOUBLE_EQ(included.taxVal, 5);
    EXPECT_DOUBLE_EQ(included.total, 110);

    // With true and no MRP the rate is the base, and the discount goes first: 300 - 30 = 270, tax
    // 13.5, total 283.5.
    LineFigures discounted{.qty = 3, .rate = 100, .mrp = 0, .discRate = 10, .taxType = 1, .taxRate = 5};
    CounterSlips::Recompute(discounted, true);
    EXPECT_DOUBLE_EQ(discounted.discVal, 30);
    EXPECT_DOUBLE_EQ(discounted.taxVal, 13.5);
    EXPECT_DOUBLE_EQ(discounted.total, 283.5);
}

// Gives the TEST_P cases above their back ends. The footer and line tests are plain TEST cases
// without a database, so they run once.
INSTANTIATE_BOTH_BACKENDS(CounterSlipsTest);

}  // namespace
