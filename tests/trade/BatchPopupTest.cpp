/*
 * Checks the batch list offered for a product on a trade document, from the stored movements to
 * the document lines a choice fills. The first part runs on a database: tests store openings,
 * purchases and issues through the fixture, call Load and compare the rows, totals and rates it
 * returns. Some of them also call LatestInward directly or read the query plans of its SQL. The
 * second part needs no database: it builds a Data by hand and passes it to LimitQty and Ok with
 * simple unit conversions, while MessageRecorder collects the messages shown. Cancel is checked
 * there on the lines alone.
 */
#include "trade/BatchPopup.h"
#include "trade/TradeDoc.h"
#include "stock/mdlPhrmTmp.h"

#include "support/BatchRows.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>

using namespace BatchPopup;
using namespace TradeDoc;
using BatchLines::Num;

namespace {

// Each test starts with one new product and the fixed bill date of 15 June 2026. A batch that
// expires before that day counts as expired, which is why several tests use 28/May/2026.
class BatchPopupTest : public StockTest {
protected:
    long long prd = 0;
    const QDate billDate{2026, 6, 15};

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before product() uses a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
    }

    // The type is the last of ten characters, so 3 is stored as "0000000003". A type of two digits
    // would make the text longer and move the digit.
    void companyType(int type)
    {
        env->st.gcnSys->exec("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?",
                             {QString("000000000%1").arg(type), newId});
    }
    // Stores the detail row that gives an account its type. An account without such a row is a
    // case of its own, and the rates test relies on leaving it out.
    void partyType(long long actId, const QString& mwll)
    {
        TestAccountDetail(st()).actId(actId).wholesaleRetail(mwll).insert();
    }

    // An spId of 0 stands for a new document, with no issues of its own to give back. A party of 0
    // means no account. Expiry is judged by docDate, not by date.
    Params params(long long spId = 0, long long party = 0)
    {
        Params p;
        p.prdId = prd;
        p.date = st().gdtToDate;
        p.spId = spId;
        p.newId = newId;
        p.oldId = oldId;
        p.gdnId = 1;
        p.locId = 1;
        p.partyId = party;
        p.docKind = KindWholesale;
        p.docDate = billDate;
        p.decRate = 2;
        return p;
    }

    // Keeps the order of the rows and any repeated number, so one comparison checks which batches
    // are listed, how often and in what order.
    QStringList batchNos(const Data& d)
    {
        QStringList l;
        for (const Row& r : d.rows)
            l << r.batch.batchNo;
        return l;
    }
};

TEST_P(BatchPopupTest, AProductWithoutBatchesListsNothing)
{
    // The opening gives the product a ledger stock of 25 but no batch. The list stays empty, while
    // the product, unit and location texts are still filled in.
    opening(prd, STRIP, 25, 25);
    const Data d = Load(st(), params());
    EXPECT_FALSE(d.hasRows());
    EXPECT_EQ(d.prdName, "PARACIP 500");
    EXPECT_EQ(d.unitName, "STRIP");
    EXPECT_EQ(d.unitId, STRIP);
    EXPECT_EQ(d.location, "Not defined");
    EXPECT_DOUBLE_EQ(d.ledgerStock, 25);
}

TEST_P(BatchPopupTest, BatchesWithStockInExpiryOrder)
{
    // The ledger stock comes from this opening and stays 40, though the batch movements below
    // leave 10 + 20 + 4 = 34. The two figures are kept apart.
    opening(prd, STRIP, 40, 40);
    const long long b1 = batch(prd, "B1", "31/Mar/2028");
    const long long b2 = batch(prd, "B2", "15/Jan/2027");
    const long long b3 = batch(prd, "B3", "10/Oct/2027");
    const long long b4 = batch(prd, "B4", "28/May/2026");  // expired at the bill date
    move(b1, 99, d(2026, 4, 1), 10);
    move(b2, 92, d(2026, 4, 10), 20);
    move(b3, 92, d(2026, 4, 10), 5);
    // Issues all 5 that came in, so B3 is left with 0 and drops out of the list.
    move(b3, 93, d(2026, 5, 10), 5);
    move(b4, 92, d(2026, 4, 10), 4);
    // A document that does not move stock leaves the balance alone.
    move(b2, 93, d(2026, 5, 1), 3, Move(), -1, "2");

    const Data d = Load(st(), params());
    EXPECT_EQ(batchNos(d), QStringList({"B4", "B2", "B1"}));
    ASSERT_EQ(d.rows.size(), 3);
    EXPECT_DOUBLE_EQ(d.rows[1].batch.available, 20);
    EXPECT_EQ(d.rows[1].texts.value(3), "15/Jan/2027");
    EXPECT_EQ(d.rows[1].texts.value(4), "20");
    EXPECT_DOUBLE_EQ(d.totalAvailable, 30) << "the expired batch is listed, not counted";
    EXPECT_DOUBLE_EQ(d.ledgerStock, 40);

    // The same movements are read for a purchase return, where an expired batch may still go back:
    // 10 + 20 + 4 = 34 instead of 30.
    Params challan = params();
    challan.docKind = KindPurchaseReturn;
    EXPECT_DOUBLE_EQ(Load(st(), challan).totalAvailable, 34) << "a purchase return counts every batch";
}

TEST_P(BatchPopupTest, TheEditedDocumentsOwnIssuesAreAvailableAgain)
{
    // The batch receives 12, and the two bills take 5 and 7, which leaves 0. A new document
    // therefore finds nothing, while the first bill, when edited, gets back its own 5 and not the
    // other bill's 7.
    const long long b = batch(prd, "B1", "31/Mar/2028");
    move(b, 92, d(2026, 4, 10), 12);
    const long long bill = doc(93, d(2026, 5, 1));
    move(b, 93, d(2026, 5, 1), 5, Move(), bill);
    move(b, 93, d(2026, 5, 2), 7);  // another bill takes the rest
    EXPECT_FALSE(Load(st(), params()).hasRows());
    const Data d = Load(st(), params(bill));
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_DOUBLE_EQ(d.rows[0].batch.available, 5);
}

// The edited bill's issues come back to each batch it took from: one it
// emptied, two of one number, an expired one; a batch another bill emptied
// stays out.
TEST_P(BatchPopupTest, TheEditedBillsIssuesComeBackToEachBatchItTookFrom)
{
    const long long b1 = batch(prd, "B1", "31/Mar/2028");
    // Has the same number as b1 and differs only in expiry, so the rows have to be told apart by
    // prdEntId. Adding up by batch number would mix the two.
    const long long b2 = batch(prd, "B1", "30/Apr/2028");
    const long long b3 = batch(prd, "B3", "28/May/2026");  // expired at the bill date
    const long long b4 = batch(prd, "B4", "31/Dec/2027");
    move(b1, 92, d(2026, 4, 10), 10);
    move(b2, 92, d(2026, 4, 10), 5);
    move(b3, 92, d(2026, 4, 10), 3);
    move(b4, 92, d(2026, 4, 10), 2);
    const long long bill = doc(93, d(2026, 5, 1));
    move(b1, 93, d(2026, 5, 1), 4, Move(), bill);
    move(b2, 93, d(2026, 5, 1), 5, Move(), bill);
    move(b3, 93, d(2026, 5, 1), 1, Move(), bill);
    move(b4, 93, d(2026, 5, 2), 2);

    // What is left plus what the bill took: b3 has 2 + 1 = 3, b1 has 6 + 4 = 10 and b2 has 0 + 5 =
    // 5. b4 was emptied by a movement outside this bill, so nothing comes back to it.
    const Data edited = Load(st(), params(bill));
    ASSERT_EQ(batchNos(edited), QStringList({"B3", "B1", "B1"}));
    EXPECT_EQ(edited.rows[1].batch.prdEntId, b1);
    EXPECT_EQ(edited.rows[2].batch.prdEntId, b2);
    EXPECT_DOUBLE_EQ(edited.rows[0].batch.available, 3);
    EXPECT_DOUBLE_EQ(edited.rows[1].batch.available, 10);
    EXPECT_DOUBLE_EQ(edited.rows[2].batch.available, 5) << "emptied by the bill itself";
    EXPECT_DOUBLE_EQ(edited.totalAvailable, 15) << "the expired batch is listed, not counted";

    // Read as a new document, the same batches show only what is left: b3 has 2, b1 has 6, and b2
    // has nothing and is not listed.
    const Data fresh = Load(st(), params());
    ASSERT_EQ(batchNos(fresh), QStringList({"B3", "B1"}));
    EXPECT_DOUBLE_EQ(fresh.rows[0].batch.available, 2);
    EXPECT_DOUBLE_EQ(fresh.rows[1].batch.available, 6);
}

TEST_P(BatchPopupTest, RatesOfTheLatestInwardMovement)
{
    // The company is given type 3, so the party with "3" below is of the company's own type and
    // the one with "2" is not.
    companyType(3);
    struct Case {
        const char* name;
        QString mwll;
        QString header;
        int width;
        double rate;
    };
    const Case cases[] = {
        {"no account details: the MRP", "", "MRP", 0, 12},
        {"end customer: the MRP", "4", "MRP", 0, 12},
        {"super stockist: the purchase rate", "1", "Pur Rate", 0, 60},
        {"the company's own type: the purchase rate", "3", "Pur Rate", 0, 60},
        {"stockist: Rate1 per strip", "2", "Stockist Rate", 1400, 8},
    };
    const long long b = batch(prd, "B1", "31/Mar/2028");
    // The prices are per box of ten strips while the list is in strips: the MRP of 120 becomes 12,
    // rate1 of 80 becomes 8 and rate2 of 100 becomes 10. The purchase rate of 60 is shown
    // undivided.
    Move m;
    m.unitId = BOX;
    m.basRate = 60;
    m.rate1 = 80;
    m.rate2 = 100;
    m.mrp = 120;
    const long long latest = move(b, 92, d(2026, 4, 10), 50, m);
    // Written after the latest movement but dated five days before it. If the order of writing
    // decided, the MRP would be 99.9 instead of 12.
    Move older = m;
    older.mrp = 999;
    move(b, 92, d(2026, 4, 5), 10, older);
    // Column 5 sets the free quantity against the paid one: 10 x 100 / (50 - 10) = 25.00. Measured
    // against all 50 it would be 20.00.
    yr().exec("UPDATE PrdEntDet SET Qty1 = 10 WHERE PrdEntDetId = ?", {latest});
    long long party = 700;
    for (const Case& c : cases) {
        // Each case has an account of its own, from 701 up, so the detail row stored for one case
        // cannot decide the rate of the next.
        ++party;
        if (!c.mwll.isEmpty())
            partyType(party, c.mwll);
        const Data d = Load(st(), params(0, party));
        ASSERT_EQ(d.rows.size(), 1) << c.name;
        EXPECT_EQ(d.columns.value(8).header, c.header) << c.name;
        EXPECT_EQ(d.columns.value(8).width, c.width) << c.name;
        const BatchLines::BatchRow& r = d.rows[0].batch;
        EXPECT_DOUBLE_EQ(r.partyRate, c.rate) << c.name;
        EXPECT_DOUBLE_EQ(r.mrp, 12) << c.name;
        EXPECT_DOUBLE_EQ(r.retailRate, 10) << c.name;
        EXPECT_DOUBLE_EQ(r.purRate, 60) << c.name;
        EXPECT_EQ(d.rows[0].texts.value(5), "25.00") << c.name << ": 10 free of 50";
    }
}

TEST_P(BatchPopupTest, LandingRates)
{
    // Opening stock: (Qty x Rate + TaxVal) / Qty.
    const long long op = opening(prd, STRIP, 10, 10, 0, 1, 1, 9);
    // With the opening's rate of 9 this gives (10 x 9 + 5) / 10 = 9.5, the landing rate expected
    // of B1.
    yr().exec("UPDATE OpStk SET TaxVal = 5 WHERE OpStkId = ?", {op});
    const long long b1 = batch(prd, "B1", "31/Mar/2028");
    move(b1, 99, d(2026, 4, 1), 10, Move(), op);
    // A purchase line: (Qty x Rate - Disc1Val - Disc3Val + ExPUnit) / Qty.
    const long long pur = doc(92, d(2026, 4, 10));
    const long long det = line(pur, {prd, STRIP, 4, 10});
    // The line works out at (4 x 10 - 2 - 1 + 3) / 4 = 10, the landing rate expected of B2.
    yr().exec("UPDATE SPDet SET Disc1Val = 2, Disc3Val = 1, ExPUnit = 3 WHERE SPDetId = ?", {det});
    const long long b2 = batch(prd, "B2", "30/Apr/2028");
    const long long mv = move(b2, 92, d(2026, 4, 10), 4, Move(), pur);
    // The landing rate is read from the purchase line, so the movement has to name its line as
    // well as its document.
    yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {det, mv});
    // A line of quantity 0.
    const long long pur0 = doc(92, d(2026, 4, 11));
    // The formula divides by the quantity of the line, so a line of 0 must give a landing rate of
    // 0 and not a failed read. The movement itself still brings in 4, which keeps B3 in the list.
    const long long det0 = line(pur0, {prd, STRIP, 0, 10});
    const long long b3 = batch(prd, "B3", "31/May/2028");
    const long long mv0 = move(b3, 92, d(2026, 4, 11), 4, Move(), pur0);
    yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {det0, mv0});

    const Data d = Load(st(), params());
    ASSERT_EQ(batchNos(d), QStringList({"B1", "B2", "B3"}));
    EXPECT_DOUBLE_EQ(d.rows[0].batch.landRate, 9.5);
    EXPECT_DOUBLE_EQ(d.rows[1].batch.landRate, 10);
    EXPECT_DOUBLE_EQ(d.rows[2].batch.landRate, 0);
}

// Two batches of one number: one's latest inward is an opening whose id is
// also a purchase line's, the other's that purchase line, bought after an
// older line at another rate. Each takes the landing rate of its own row.
TEST_P(BatchPopupTest, TwoBatchesOfOneNumberTakeTheLandingRateOfTheirOwnLatestInward)
{
    const long long pur = doc(92, d(2026, 4, 10));
    const long long det = line(pur, {prd, STRIP, 4, 10});
    yr().exec("UPDATE SPDet SET Disc1Val = 2, Disc3Val = 1, ExPUnit = 7 WHERE SPDetId = ?", {det});
    const long long older = doc(92, d(2026, 4, 5));
    // At 50 a unit this older line would give a landing rate of 50, so it shows at once if the
    // wrong purchase is taken.
    const long long olderDet = line(older, {prd, STRIP, 4, 50});
    // The opening's id is the purchase line's: only the kind tells them apart.
    const long long op = opening(prd, STRIP, 10, 10, 0, 1, 1, 10);
    // Moves the opening to the id of the purchase line, so a lookup by id alone would find a row
    // in both tables. The rates, 10.5 and 11, differ so that a mix-up is seen.
    yr().exec("UPDATE OpStk SET OpStkId = ?, TaxVal = 5 WHERE OpStkId = ?", {det, op});
    const long long early = batch(prd, "B1", "31/Mar/2028");
    const long long opMove = move(early, 99, d(2026, 4, 1), 10, Move(), det);
    // The opening's movement also carries the number of the purchase line, so a filled SPDetId
    // does not prove that the movement is a purchase.
    yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {det, opMove});
    const long long late = batch(prd, "B1", "30/Apr/2028");
    const long long olderMove = move(late, 92, d(2026, 4, 5), 4, Move(), older);
    const long long lastMove = move(late, 92, d(2026, 4, 10), 4, Move(), pur);
    yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {olderDet, olderMove});
    yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {det, lastMove});
    // A third batch of the same number, received and issued in full. It must neither be listed nor
    // lend its rate to the other two.
    const long long empty = batch(prd, "B1", "31/May/2028");
    move(empty, 92, d(2026, 4, 10), 2, Move(), pur);
    move(empty, 93, d(2026, 5, 10), 2);

    const Data d = Load(st(), params());
    ASSERT_EQ(batchNos(d), QStringList({"B1", "B1"})) << "the batch with nothing left is not listed";
    EXPECT_EQ(d.rows[0].batch.prdEntId, early);
    EXPECT_EQ(d.rows[1].batch.prdEntId, late);
    EXPECT_DOUBLE_EQ(d.rows[0].batch.landRate, 10.5) << "(10 x 10 + 5) / 10 from the opening";
    EXPECT_DOUBLE_EQ(d.rows[1].batch.landRate, 11) << "(4 x 10 - 3 + 7) / 4 from the latest line";
    EXPECT_DOUBLE_EQ(d.rows[0].batch.available, 10);
    EXPECT_DOUBLE_EQ(d.rows[1].batch.available, 8);
    EXPECT_DOUBLE_EQ(d.totalAvailable, 18);
    EXPECT_EQ(d.rows[1].texts.value(11), "11.00");
}

// Of a batch's inward rows the latest by date, then the highest Rate1 and
// Rate2, then the last written gives the rates, and its own line the landing
// rate; rows of another godown, outward rows and a batch of the same number
// bought later at another rate change nothing.
TEST_P(BatchPopupTest, TheLatestInwardOfADayIsItsHighestRateThenItsLastRow)
{
    const long long b = batch(prd, "B1", "31/Mar/2028");
    const long long twin = batch(prd, "B1", "30/Jun/2028");
    // Stores a whole purchase: document, line, movement and the link between the last two. The
    // callers give each purchase its own MRP and line rate, so a wrong result tells which row was
    // taken.
    auto bought = [&](long long batchId, const QDate& date, double rate1, double mrp, double lineRate, int gdn = 1) {
        const long long pur = doc(92, date);
        const long long det = line(pur, {prd, STRIP, 5, lineRate});
        Move m;
        m.rate1 = rate1;
        m.mrp = mrp;
        m.gdnId = gdn;
        const long long mv = move(batchId, 92, date, 5, m, pur);
        yr().exec("UPDATE PrdEntDet SET SPDetId = ? WHERE PrdEntDetId = ?", {det, mv});
    };
    // Has the highest Rate1 of the batch in this godown, but an earlier date. The date is compared
    // first, so the 99 must not win.
    bought(b, d(2026, 4, 5), 99, 50, 1);
    bought(b, d(2026, 4, 10), 80, 11, 2);
    // On 10 April the two rows at 90 beat those at 80 and 85. Between the two, the one written
    // last wins, which gives MRP 13 and landing rate 4. The row at 85 is written later still and
    // loses on its rate.
    bought(b, d(2026, 4, 10), 90, 12, 3);
    bought(b, d(2026, 4, 10), 90, 13, 4);  // the same rates, written last
    bought(b, d(2026, 4, 10), 85, 14, 5);
    bought(b, d(2026, 5, 1), 95, 15, 6, 2);  // another godown
    move(b, 93, d(2026, 5, 2), 1);
    bought(twin, d(2026, 5, 3), 70, 16, 7);

    const Data data = Load(st(), params());
    ASSERT_EQ(batchNos(data), QStringList({"B1", "B1"}));
    EXPECT_EQ(data.rows[0].batch.prdEntId, b);
    EXPECT_DOUBLE_EQ(data.rows[0].batch.mrp, 13);
    EXPECT_DOUBLE_EQ(data.rows[0].batch.landRate, 4);
    // Five purchases of 5 less the 1 issued leave 24. The 5 received in godown 2 are not counted.
    EXPECT_DOUBLE_EQ(data.rows[0].batch.available, 24);
    EXPECT_DOUBLE_EQ(data.rows[1].batch.mrp, 16);
    EXPECT_DOUBLE_EQ(data.rows[1].batch.landRate, 7);

    // Asks for both batches at once without going through Load. The answer is keyed by batch id,
    // so the shared number B1 does not join them.
    const QHash<long long, Inward> latest = LatestInward(yr(), params(), {b, twin});
    EXPECT_DOUBLE_EQ(latest.value(b).rate1, 90);
    EXPECT_DOUBLE_EQ(latest.value(b).mrp, 13);
    EXPECT_DOUBLE_EQ(latest.value(twin).mrp, 16);

    // A row without its rate ranks below every rate, as the file sorts a
    // Null: the server takes the same row.
    const long long later = move(b, 92, d(2026, 5, 20), 5, [] {
        Move m;
        m.rate1 = 1;
        m.mrp = 30;
        return m;
    }());
    // Same day as the row before and written after it, so only the missing rate can put it behind.
    // PostgreSQL puts nulls first in a descending sort unless told otherwise, which would give 31
    // here.
    const long long unrated = move(b, 92, d(2026, 5, 20), 5, [] {
        Move m;
        m.rate1 = 1;
        m.mrp = 31;
        return m;
    }());
    yr().exec("UPDATE PrdEntDet SET Rate1 = NULL WHERE PrdEntDetId = ?", {unrated});
    EXPECT_DOUBLE_EQ(LatestInward(yr(), params(), {b, twin}).value(b).mrp, 30) << later;
}

// Whatever kinds a batch came in by, its latest inward row gives the rates:
// across kinds by date, then the highest Rate1, then the last written; an
// outward row after it changes nothing, a return after a sale is the latest.
TEST_P(BatchPopupTest, TheLatestInwardIsTakenAcrossItsKinds)
{
    // One movement of a case. The sale rows carry 999 for both rate and MRP, so an outward row
    // taken by mistake shows in the result.
    struct In {
        int kind;
        QDate date;
        double rate1, mrp;
    };
    struct Case {
        const char* name;
        QList<In> rows;
        double mrp;
    };
    const Case cases[] = {
        {"two kinds on one day: the higher Rate1", {{192, d(2026, 4, 10), 90, 12}, {92, d(2026, 4, 10), 80, 11}}, 12},
        {"two kinds on one day at one rate: the last written",
         {{92, d(2026, 4, 1), 0, 21}, {99, d(2026, 4, 1), 0, 22}},
         22},
        {"a return after a sale",
         {{92, d(2026, 4, 5), 0, 31}, {93, d(2026, 4, 10), 999, 999}, {96, d(2026, 4, 12), 0, 32}},
         32},
        {"an opening alone", {{99, d(2026, 4, 1), 0, 41}}, 41},
        {"a purchase after a return", {{96, d(2026, 4, 15), 0, 52}, {92, d(2026, 4, 20), 0, 51}}, 51},
        {"a sale after the purchase", {{92, d(2026, 4, 20), 0, 61}, {93, d(2026, 5, 1), 999, 999}}, 61},
    };
    QList<long long> batches;
    for (const Case& c : cases) {
        // Each case has its own batch, all with one expiry, and the rows are expected in the order
        // the batches were made. That lets the index i join case, batch and row below.
        const long long b = batch(prd, QString("B%1").arg(batches.size() + 1), "31/Mar/2028");
        batches << b;
        for (const In& r : c.rows) {
            Move m;
            m.rate1 = r.rate1;
            m.mrp = r.mrp;
            // A sale takes 1 and an inward row brings 5, so each batch keeps some stock. An
            // emptied batch would be missing from the list and shift the rows after it.
            move(b, r.kind, r.date, r.kind == 93 ? 1 : 5, m);
        }
    }
    const Data data = Load(st(), params());
    ASSERT_EQ(data.rows.size(), std::size(cases));
    const QHash<long long, Inward> latest = LatestInward(yr(), params(), batches);
    for (qsizetype i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(data.rows[i].batch.prdEntId, batches[i]) << cases[i].name;
        EXPECT_DOUBLE_EQ(data.rows[i].batch.mrp, cases[i].mrp) << cases[i].name;
        EXPECT_DOUBLE_EQ(latest.value(batches[i]).mrp, cases[i].mrp) << cases[i].name;
    }
}

// The latest-inward read reaches each batch's inward movements alone, as
// the planner takes it for a year's statistics, once for any values: on the
// server in one descent a batch of the inward rows' own index, never a
// batch's sales; the file steps through the kinds in its index.
TEST_P(BatchPopupTest, TheLatestInwardReadsOnlyTheInwardRowsByIndex)
{
    const bool server = GetParam() != BackEnd::Files;
    const long long b1 = batch(prd, "B1", "31/Mar/2028");
    const long long b2 = batch(prd, "B2", "31/Mar/2028");
    // PostgreSQL prefers to scan a small table whole, so the table needs many other rows before
    // the plan says anything about a full year.
    if (server)
        manyOtherMovements();
    QVariantList values;
    const QString sql = LatestInwardText(params(), {b1, b2}, server, true, values);
    // On the server the plan is the one made for any values, so it shows placeholders such as $1.
    // The patterns below look for those and not for the batch ids.
    const QString plan = server ? GenericPlanOf(yr(), sql, values) : PlanOf(yr(), sql, values);
    const QStringList lines = plan.split('\n');
    // Counts the plan lines that show the wanted index search. On the server it is bounded by the
    // list of batches and the date; in the file by batch, if need be godown, and kind. Exactly one
    // may match, since a second would mean the movements are read twice.
    const qsizetype byIndex = std::count_if(lines.begin(), lines.end(), [&](const QString& l) {
        return server ? l.contains(QRegularExpression("Index Cond: \\(\\(prdentid = ANY \\(\\$\\d+\\)\\) AND "
                                                      "\\(docdate < \\$\\d+\\)\\)"))
                      : l.contains(QRegularExpression("SEARCH d USING INDEX PrdEntDet_Batch\\w+ \\(PrdEntId=\\?( AND "
                                                      "GdnId=\\?)? AND DocId=\\?"));
    });
    EXPECT_EQ(byIndex, 1) << plan.toStdString();
    if (server) {
        EXPECT_TRUE(plan.contains(QRegularExpression("Index Scan (using|on) prdentdet_batchinward")))
            << plan.toStdString();
        // The server's index holds the inward rows alone, so the kind must not come back as a
        // condition with a parameter.
        EXPECT_FALSE(plan.contains("docid = $")) << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains("SEARCH o USING INTEGER PRIMARY KEY")) << plan.toStdString();
        EXPECT_TRUE(plan.contains("SEARCH s USING INTEGER PRIMARY KEY")) << plan.toStdString();
    }
    // Rules out a read of the whole movement table on either back end, and a read that fetches
    // other kinds and filters them out afterwards.
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains("SCAN d") || l.contains("SCAN PrdEntDet") || l.contains("Seq Scan on prdentdet") ||
                     l.contains(QRegularExpression("Filter: .*docid = ANY")))
            << plan.toStdString();
}

// What the edited document already takes is found from its own few rows,
// never from its batches' movements (a busy batch's sales).
TEST_P(BatchPopupTest, TheDocumentsOwnIssuesAreFoundFromItsRows)
{
    const bool server = GetParam() != BackEnd::Files;
    if (server)
        manyOtherMovements();
    QVariantList values;
    // Only the text and its plan are looked at, so no document with this id has to be stored here.
    const QString sql = OwnIssuesText(params(100001), {93, 95, 97, 118, 120, 191, 210}, values);
    const QString plan = server ? GenericPlanOf(yr(), sql, values) : PlanOf(yr(), sql, values);
    EXPECT_TRUE(server ? plan.contains(QRegularExpression("Index Scan (using|on) prdentdet_spkind"))
                       : plan.contains("SEARCH d USING INDEX PrdEntDet_SPKind (SPId=? AND DocId=?)"))
        << plan.toStdString();
    // A batch index here would mean walking through each batch's whole history. Case is ignored
    // because PostgreSQL shows the name in small letters and the file in mixed case.
    EXPECT_FALSE(plan.contains("prdentdet_batch", Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_FALSE(plan.contains("SCAN d") || plan.contains("Seq Scan on prdentdet")) << plan.toStdString();
    // A new document has no rows of its own, so the text is empty and there is no query to run.
    EXPECT_TRUE(OwnIssuesText(params(), {93}, values).isEmpty());
}

TEST_P(BatchPopupTest, TheLinesLookUpTheMasters)
{
    // The rate is stored as 95 a box, and a box holds ten strips, so genSalRate has to answer 9.5
    // for a strip.
    rate(prd, {"1", 0, d(2026, 4, 1), BOX, 0, 95});
    // The account and the group rate below share group 41, and that is how account 910 gets its
    // rates. No rate of its own is stored, so prtySalRate answers 0.
    TestAccount(st()).id(910).newId(newId).grpId(41).name(QStringLiteral("RAMA")).insert();
    TestGroupRate(mst()).id(1).newId(newId).date(d(2026, 4, 1)).grpId(41).prdId(prd).stkRate(44).mrp(66).insert();
    opening(prd, STRIP, 1, 1, 0, 1, 1, 9, 14.5);
    const BatchLines::Services sv = BatchLines::DbServices(st(), 1, 1);
    EXPECT_DOUBLE_EQ(sv.cnvQty(prd, BOX, STRIP, 3), 30);
    EXPECT_DOUBLE_EQ(sv.convertRate(prd, BOX, STRIP, 95, 2), 9.5);
    // With a unit of 0 there is nothing to convert, and the rate is only rounded to the two
    // decimals asked for.
    EXPECT_DOUBLE_EQ(sv.convertRate(prd, 0, STRIP, 9.456, 2), 9.46);
    EXPECT_DOUBLE_EQ(sv.genSalRate(prd, billDate, STRIP), 9.5);
    // The last argument chooses the price within the same group rate row: 1 gives stkRate, 44, and
    // 6 gives the MRP, 66.
    EXPECT_DOUBLE_EQ(sv.grpSalRate(910, prd, billDate, 1), 44);
    EXPECT_DOUBLE_EQ(sv.grpSalRate(910, prd, billDate, 6), 66);
    EXPECT_DOUBLE_EQ(sv.prtySalRate(910, prd, billDate), 0);
    EXPECT_DOUBLE_EQ(sv.mrpFromPurchase(prd, billDate, STRIP), 14.5);
}

// The MRP a purchase gave a batch is the MRP of every wholesale line the
// batch goes into, whether the batch is only chosen or a quantity is spread
// over the batches, whatever rate the lines take.
TEST_P(BatchPopupTest, AWholesaleLineTakesTheMrpItsBatchWasBoughtAt)
{
    // The ledger stock matches the 10 and 20 received in the batches, so it does not cut the
    // quantity of 15 typed below.
    opening(prd, STRIP, 30, 30);
    const long long b1 = batch(prd, "B1", "31/Mar/2027");
    const long long b2 = batch(prd, "B2", "31/Mar/2028");
    Move m;
    m.unitId = BOX;
    m.basRate = 60;
    m.rate1 = 80;
    m.mrp = 120;
    move(b1, 92, d(2026, 4, 10), 10, m);
    // The same Move is used again with another MRP. Per strip the batches are worth 12 and 15, so
    // each written line shows which batch it came from.
    m.mrp = 150;
    move(b2, 92, d(2026, 4, 12), 20, m);
    const Data data = Load(st(), params());
    ASSERT_EQ(batchNos(data), QStringList({"B1", "B2"}));

    struct Case {
        const char* name;
        QString rateSys;
        double typed;
        QList<double> mrps;
    };
    // With 0 typed, the chosen batch fills one line. With 15 typed, B1 can give only 10 and B2 has
    // to supply the other 5, so two lines are expected, each with the MRP of its own batch.
    const Case cases[] = {
        {"batch chosen, general rates", "9", 0, {12}},
        {"batch chosen, party rates", "A", 0, {12}},
        {"15 spread, general rates", "9", 15, {12, 15}},
        {"15 spread, party rates", "A", 15, {12, 15}},
    };
    const BatchLines::Services sv = BatchLines::DbServices(st(), 1, 1);
    for (const Case& c : cases) {
        QList<TradeLine> lines{BatchTestLine(1)};
        lines[0].productId = prd;
        // What the line fill put in before the pop-up: no sale yet, no MRP.
        lines[0].mrp = 0;
        const Caller caller{KindWholesale, c.rateSys, billDate, 0, 2};
        const OkResult r = Ok(data, lines, 0, 0, c.typed, KindWholesale, caller, sv);
        // Stops the test if fewer lines were written than expected, because the loop below reads
        // lines by index.
        ASSERT_EQ(r.rowsWritten, c.mrps.size()) << c.name;
        for (int i = 0; i < c.mrps.size(); ++i)
            EXPECT_DOUBLE_EQ(lines[i].mrp.value_or(0), c.mrps[i]) << c.name << ", line " << i + 1;
    }
}

INSTANTIATE_BOTH_BACKENDS(BatchPopupTest);

// --- the quantity box and OK, over a list made by hand

Data listOf(QList<BatchLines::BatchRow> rows, double ledger)
{
    Data d;
    d.prdId = 5;
    d.prdName = QStringLiteral("PARACIP 500");
    d.unitId = 11;
    d.unitName = QStringLiteral("STRIP");
    d.ledgerStock = ledger;
    for (const auto& b : rows) {
        // The total counts each row given, even an expired one, unlike Load for a sale. The column
        // texts stay empty, since these tests work from the batch values.
        d.rows << Row{b, {}};
        d.totalAvailable += b.available;
    }
    return d;
}

// Conversions that hand back what they get, so a changed quantity or rate in a result comes from
// the code under test. In particular convertRate ignores the decimals and does not round. The
// other services are left as built, and a test that needs one has to set it.
BatchLines::Services sameUnits()
{
    BatchLines::Services sv;
    sv.cnvQty = [](long long, int, int, double q) { return q; };
    sv.convertRate = [](long long, int, int, double r, int) { return r; };
    return sv;
}

// The product matches the one in listOf. Without an id the line has no batch yet; with one it
// stands for a line that already holds that batch.
TradeLine lineOf(long long prdEntId = 0)
{
    TradeLine l = BatchTestLine(1);
    l.productId = 5;
    if (prdEntId)
        l.prdEntId = prdEntId;
    return l;
}

TEST(BatchPopup, TheQuantityBoxIsCutToWhatCanBeSold)
{
    struct Case {
        const char* name;
        double total, ledger, typed, want;
        QStringList texts;
    };
    // The typed quantity is cut first to the total and then to the ledger stock, with a message
    // for each cut: 15 becomes 12 and then 10. A ledger stock below zero gives 0, never a negative
    // quantity.
    const Case cases[] = {
        {"within both", 12, 20, 5, 5, {}},
        {"beyond the total", 12, 20, 15, 12, {"Total quantity of product PARACIP 500 available for sale is 12."}},
        {"beyond the total and the ledger",
         12,
         10,
         15,
         10,
         {"Total quantity of product PARACIP 500 available for sale is 12.",
          "Ledger stock of product PARACIP 500 is 10."}},
        {"negative ledger stock", 12, -3, 4, 0, {"Ledger stock of product PARACIP 500 is -3."}},
        {"two batches of 30, 80 typed",
         60,
         100,
         80,
         60,
         {"Total quantity of product PARACIP 500 available for sale is 60."}},
    };
    for (const Case& c : cases) {
        MessageRecorder rec;
        // The list has no rows and its total is set by hand, so the limit has to come from the two
        // totals and the typed quantity.
        Data d = listOf({}, c.ledger);
        d.totalAvailable = c.total;
        EXPECT_DOUBLE_EQ(LimitQty(d, c.typed), c.want) << c.name;
        EXPECT_EQ(rec.texts(), c.texts) << c.name;
        for (const auto& b : rec.boxes)
            EXPECT_EQ(b.title, "Information Message") << c.name;
    }
}

TEST(BatchPopup, OkWithOneBatch)
{
    const QDate march(2026, 3, 10);
    // The three flags describe the outcome: close is whether the pop-up may go away, written
    // whether the batch went into the line, and cancelled whether the line was given up. A
    // duplicate sets none of them, so the user can choose again.
    struct Case {
        const char* name;
        int kind;
        QString expiry;
        QList<TradeLine> lines;
        bool close;
        bool written;
        bool cancelled;
        QStringList texts;
        QString title;
    };
    const QString good = QStringLiteral("31/Dec/2027");
    // Expiry is judged against 10 March 2026. A batch that ended in February is refused on a bill,
    // while one ending on 31 March or 1 June brings a warning and is still written. A purchase
    // return skips the expiry test but not the duplicate test; a retail bill skips the duplicate
    // test.
    const Case cases[] = {
        {"a good batch", KindWholesale, good, {lineOf(), BatchTestLine(2)}, true, true, false, {}, ""},
        {"expired",
         KindWholesale,
         "28/Feb/2026",
         {lineOf(), BatchTestLine(2)},
         true,
         false,
         true,
         {"This Product is expird."},
         "Validation Message"},
        {"expiring this month",
         KindChallan,
         "31/Mar/2026",
         {lineOf(), BatchTestLine(2)},
         true,
         true,
         false,
         {"This product is expiring this month"},
         "Message"},
        {"expiring in three months",
         KindRetail,
         "01/Jun/2026",
         {lineOf(), BatchTestLine(2)},
         true,
         true,
         false,
         {"This product is expiring in next 3 month"},
         "Message"},
        {"a purchase return takes an expired batch",
         KindPurchaseReturn,
         "28/Feb/2026",
         {lineOf(), BatchTestLine(2)},
         true,
         true,
         false,
         {},
         ""},
        {"duplicate on a bill",
         KindWholesale,
         good,
         {lineOf(77), lineOf(), BatchTestLine(3)},
         false,
         false,
         false,
         {"Product with same Batch No & expiry date already selected."},
         "Message"},
        {"duplicate on a purchase return",
         KindPurchaseReturn,
         good,
         {lineOf(77), lineOf(), BatchTestLine(3)},
         false,
         false,
         false,
         {"Product with same Batch No & expiry date already selected."},
         "Message"},
        {"a retail bill takes one batch twice",
         KindRetail,
         good,
         {lineOf(77), lineOf(), BatchTestLine(3)},
         true,
         true,
         false,
         {},
         ""},
        {"another kind only closes", 118, good, {lineOf(), BatchTestLine(2)}, true, false, false, {}, ""},
    };
    for (const Case& c : cases) {
        MessageRecorder rec;
        const Data d = listOf({batchRow("A", c.expiry, 30, 77)}, 100);
        QList<TradeLine> lines = c.lines;
        // The last line of each case is the empty one that follows, so the line being filled is
        // the one before it. In the duplicate cases that is index 1, with batch 77 already at
        // index 0.
        const int current = int(lines.size()) - 2;
        // A mark that tells the three outcomes apart afterwards: 30 if the batch was written, 0 if
        // the line was given up, and still 1 if it was not touched.
        lines[current].available = 1;
        Caller caller;
        caller.localDocId = c.kind;
        caller.docDate = march;
        caller.decRate = 2;
        // A typed quantity of 0 means that the batch itself was chosen, so nothing is spread over
        // the list.
        const OkResult r = Ok(d, lines, current, 0, 0, c.kind, caller, sameUnits());
        EXPECT_EQ(r.close, c.close) << c.name;
        EXPECT_EQ(rec.texts(), c.texts) << c.name;
        if (!rec.boxes.empty()) {
            EXPECT_EQ(rec.boxes.front().title, c.title) << c.name;
        }
        const TradeLine& l = lines[current];
        EXPECT_EQ(l.batch == QLatin1String("A"), c.written) << c.name;
        EXPECT_EQ(l.available, c.cancelled ? 0 : c.written ? 30 : 1) << c.name;
    }
}

TEST(BatchPopup, OneBatchWrittenIntoTheLine)
{
    MessageRecorder rec;
    BatchLines::BatchRow b = batchRow("A", "31/Dec/2027", 30, 77, 6.456, 12.345);
    b.mfgDate = QStringLiteral("01/Jan/2026");
    b.bestBefore = 24;
    QList<TradeLine> lines{lineOf(), BatchTestLine(2)};
    const Data d = listOf({b}, 100);
    Caller caller;
    // Three decimals let the party rate of 6.456 through unchanged. The MRP is still rounded to
    // two, from 12.345 to 12.35.
    caller.decRate = 3;
    Ok(d, lines, 0, 0, 0, KindWholesale, caller, sameUnits());
    const TradeLine& l = lines[0];
    EXPECT_EQ(l.batch, QStringLiteral("A"));
    EXPECT_EQ(l.mfgDate, QDate(2026, 1, 1));
    EXPECT_EQ(l.bestBefore, 24);
    EXPECT_EQ(l.expiry.text(), QStringLiteral("31/Dec/2027"));
    EXPECT_EQ(l.unit, QStringLiteral("STRIP"));
    EXPECT_EQ(l.qty2.value_or(0), 0);
    EXPECT_DOUBLE_EQ(l.rate.value_or(0), 6.456);
    EXPECT_DOUBLE_EQ(l.basRate.value_or(0), 6.456);
    EXPECT_EQ(l.available, 30);
    EXPECT_EQ(l.unitId.value_or(0), 11);
    EXPECT_EQ(l.prdEntId.value_or(0), 77);
    EXPECT_DOUBLE_EQ(l.mrp.value_or(0), 12.35);
    EXPECT_DOUBLE_EQ(l.mrpPerBase.value_or(0), 12.35);
    EXPECT_DOUBLE_EQ(l.purRate.value_or(0), 4);
    EXPECT_DOUBLE_EQ(l.retailRate.value_or(0), 10);
    EXPECT_DOUBLE_EQ(l.landRate.value_or(0), 4.5);
    EXPECT_TRUE(!l.qty.has_value()) << "the user enters the quantity";

    // Without a party rate the MRP is the rate.
    QList<TradeLine> mrpLines{lineOf(), BatchTestLine(2)};
    Ok(listOf({batchRow("A", "31/Dec/2027", 30, 77, 0, 12.345)}, 100), mrpLines, 0, 0, 0, KindWholesale, caller,
       sameUnits());
    EXPECT_DOUBLE_EQ(mrpLines[0].rate.value_or(0), 12.35);
    // Here the two rates part: the rate shown is the rounded MRP, while basRate keeps the 12.345.
    EXPECT_DOUBLE_EQ(mrpLines[0].basRate.value_or(0), 12.345);
}

TEST(BatchPopup, OkWithATypedQuantitySpreadsIt)
{
    MessageRecorder rec;
    QList<TradeLine> lines{lineOf(), BatchTestLine(2)};
    // Two batches of 30 with a ledger stock of 100, so only the batches limit what can be issued.
    // 50 typed takes all of the first and 20 of the second.
    const Data d = listOf({batchRow("A", "31/Dec/2027", 30, 1), batchRow("B", "31/Dec/2027", 30, 2)}, 100);
    Caller caller;
    caller.localDocId = KindWholesale;
    caller.docDate = QDate(2026, 3, 10);
    const OkResult r = Ok(d, lines, 0, 0, 50, KindWholesale, caller, sameUnits());
    EXPECT_TRUE(r.close);
    EXPECT_EQ(r.rowsWritten, 2);
    // Two lines were handed in and both are now filled, so the list has grown by one.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].qty.value_or(0), 30);
    EXPECT_EQ(lines[1].qty.value_or(0), 20);
    EXPECT_TRUE(rec.boxes.empty());

    QList<TradeLine> short_{lineOf(), BatchTestLine(2)};
    // Ok has a check of its own on the typed quantity: 70 is more than the 30 + 30 in the list,
    // and the message names the 60.
    Ok(d, short_, 0, 0, 70, KindWholesale, caller, sameUnits());
    EXPECT_EQ(rec.texts(), QStringList({"Qty avalable for issue are 60"}));
}

TEST(BatchPopup, TheLedgerTestComesFirst)
{
    MessageRecorder rec;
    QList<TradeLine> lines{lineOf(), BatchTestLine(2)};
    lines[0].available = 5;
    // The batch has 30 in stock, but the ledger stands at -2. The ledger decides: the line is
    // given up and its available quantity goes from 5 to 0.
    const Data d = listOf({batchRow("A", "31/Dec/2027", 30, 1)}, -2);
    const OkResult r = Ok(d, lines, 0, 0, 0, KindWholesale, Caller(), sameUnits());
    EXPECT_TRUE(r.close);
    EXPECT_EQ(rec.texts(), QStringList({"Ledger stock Qty is -2 therefore this product can not be selected."}));
    EXPECT_EQ(rec.boxes.front().title, "Information message");
    EXPECT_EQ(lines[0].available, 0);

    // Quick Stock writes nothing.
    rec.clear();
    QList<TradeLine> none{lineOf(), BatchTestLine(2)};
    none[0].available = 5;
    // The final true marks the call as Quick Stock. The message still appears, but the 5 stays
    // because there is no document line to give up.
    Ok(d, none, 0, 0, 0, 0, Caller(), sameUnits(), true);
    EXPECT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(none[0].available, 5);
}

TEST(BatchPopup, CancelGivesUpTheLine)
{
    // Four of these kinds set the available quantity back to 0. Kind 118 leaves the line as it
    // was, just as Ok only closes for it.
    for (int kind : {93, 210, 95, 97, 118}) {
        QList<TradeLine> lines{lineOf(), BatchTestLine(2)};
        lines[0].available = 5;
        Cancel(lines, 0, kind);
        EXPECT_EQ(lines[0].available, kind == 118 ? 5 : 0) << kind;
    }
}

}  // namespace
