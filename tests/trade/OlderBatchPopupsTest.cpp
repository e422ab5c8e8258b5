/*
 * Checks the batch pop-up for the three families New, Plain and Godown, from stock in the database
 * to the fields of a trade line. The first two tests run on the database fixture: they book moves
 * and compare the balances that Load and GetQty work out from them. The other tests need no stock,
 * since oneBatch builds a one-row Data by hand and passes it to Ok with a grid of trade lines,
 * while Cancel works on the grid alone. The family and the document kind together decide which
 * line fields Ok fills and which tests it makes first.
 */
#include "trade/OlderBatchPopups.h"
#include "support/TestRows.h"

#include "support/StockFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

// Inside the namespace so that its names win over those of the other
// pop-up's tests in the same unity batch.
namespace OlderBatchPopups {
namespace {

class OlderBatchPopupsTest : public StockTest {
protected:
    // Zero until SetUp has run; the batches and params() both rely on it naming the same product.
    long long prd = 0;
    void SetUp() override
    {
        StockTest::SetUp();
        // A return or skip inside the base SetUp does not stop this one, so its outcome is asked
        // for here before product() uses the fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
    }
    // spId names the document whose own issues may be counted back; the default 0 names none.
    // partyId is left alone, so a test that needs a party sets it on the result.
    Params params(long long spId = 0)
    {
        Params p;
        p.prdId = prd;
        p.date = st().gdtToDate;
        p.spId = spId;
        p.newId = newId;
        p.oldId = oldId;
        p.gdnId = 1;
        p.locId = 1;
        return p;
    }
};

TEST_P(OlderBatchPopupsTest, ListsByFamily)
{
    const long long b1 = batch(prd, "B1", "31/Mar/2028");
    const long long b2 = batch(prd, "B2", "15/Jan/2027");
    const long long b3 = batch(prd, "B3", "10/Oct/2027");
    // The three rates differ so that a shown figure tells which one was read: 6.50 is basRate,
    // 12.00 the MRP and 8.00 rate1.
    Move m;
    m.basRate = 6.5;
    m.mrp = 12;
    m.rate1 = 8;
    move(b1, 92, d(2026, 4, 10), 10.5, m);
    move(b2, 92, d(2026, 4, 10), 4, m);
    move(b3, 92, d(2026, 4, 10), 5);
    // Brings B3 to 5 - 5 = 0, so it must not be listed by any family.
    move(b3, 93, d(2026, 5, 1), 5);
    const long long bill = doc(210, d(2026, 5, 2));
    // Takes all 4 of B2 under the bill's own id. Whether B2 is listed then depends only on whether
    // the family counts that bill back.
    move(b2, 210, d(2026, 5, 2), 4, Move(), bill);

    // frmPhrmQtyNew: database order, plain quantity, the party's column.
    Data n = Load(st(), Family::New, params(bill));
    ASSERT_EQ(n.rows.size(), 1) << "210 is not among its own kinds: batch B2 stays taken";
    EXPECT_EQ(n.rows[0].texts,
              QStringList({"B1", "31/Mar/2028", "10.5", "6.50", QString::number(b1), "12.00", "12.00"}));
    EXPECT_EQ(n.columns.at(5).header, "MRP");
    EXPECT_EQ(n.columns.at(5).width, 0);

    // frmPhrmQty counts a retail bill's own issues back, two decimals.
    Data plain = Load(st(), Family::Plain, params(bill));
    // B1 and B2 are listed: B2 stands at 4 - 4 = 0 and the bill's own 4 is added back, which gives
    // the 4.00 below.
    ASSERT_EQ(plain.rows.size(), 2);
    EXPECT_EQ(plain.rows[1].texts, QStringList({"B2", "15/Jan/2027", "4.00", "12.00", QString::number(b2)}));
    EXPECT_EQ(plain.columns.at(2).width, 1500);
    // Only one row here, as in New: the 210 bill's issue is not counted back, so B2 stays at 0.
    EXPECT_EQ(Load(st(), Family::Godown, params(bill)).rows.size(), 1);

    // With this setting and a party of type 2, column 5 turns from MRP to Stockist Rate, and B1
    // shows its rate1 of 8 instead of 12.
    env->st.gcnSys->exec("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?", {QString("0000000003"), newId});
    TestAccountDetail(st()).actId(801).wholesaleRetail(QStringLiteral("2")).insert();
    Params stockist = params();
    stockist.partyId = 801;
    n = Load(st(), Family::New, stockist);
    EXPECT_EQ(n.columns.at(5).header, "Stockist Rate");
    EXPECT_EQ(n.rows[0].texts.value(5), "8.00");
}

TEST_P(OlderBatchPopupsTest, GetQtyCountsTheBatchOfThatExpiry)
{
    const long long a = batch(prd, "B1", "31/Mar/2028");
    // Same product and batch number as the one above, so the expiry alone tells the two apart.
    const long long b = batch(prd, "B1", "30/Apr/2028");
    move(a, 92, d(2026, 4, 10), 10);
    move(b, 92, d(2026, 4, 10), 7);
    move(a, 93, d(2026, 5, 1), 3);
    const long long own = doc(118, d(2026, 5, 2));
    move(a, 118, d(2026, 5, 2), 2, Move(), own);
    // Dated after 30 June, so it counts only in the query up to 31 December.
    move(a, 93, d(2026, 9, 1), 1);
    auto qty = [&](const QString& expiry, const QDate& date, long long spId) {
        return GetQty(st(), prd, "B1", expiry, newId, oldId, date, spId);
    };
    // 10 in, less 3 and less the document's 2, is 5. Naming that document gives its 2 back, 7; by
    // 31 December the later issue of 1 makes it 6. The other expiry keeps its own 7 throughout.
    EXPECT_DOUBLE_EQ(qty("31/Mar/2028", d(2026, 6, 30), 0), 5);
    EXPECT_DOUBLE_EQ(qty("31/Mar/2028", d(2026, 6, 30), own), 7);
    EXPECT_DOUBLE_EQ(qty("31/Mar/2028", d(2026, 12, 31), own), 6);
    EXPECT_DOUBLE_EQ(qty("30/Apr/2028", d(2026, 6, 30), 0), 7);
}

INSTANTIATE_BOTH_BACKENDS(OlderBatchPopupsTest);

// The texts follow the column order of the New family: batch, expiry, quantity, purchase rate,
// batch id, party's rate, MRP. The rate's text is 7.00 for any rate but 0, so pass 7 or 0 to keep
// number and text in step.
Data oneBatch(const QString& expiry, double partyRate = 7)
{
    Data d;
    d.unitId = 11;
    d.unitName = QStringLiteral("STRIP");
    Row r;
    r.batchNo = QStringLiteral("B1");
    r.expiry = expiry;
    r.available = 10;
    r.prdEntId = 44;
    r.partyRate = partyRate;
    r.texts = {"B1", expiry, "10", "5.00", "44", partyRate == 0 ? "0.00" : "7.00", "12.00"};
    d.rows << r;
    return d;
}

TEST(OlderBatchPopups, OkWritesIntoTheCallersFields)
{
    using L = TradeLine;
    // want lists only the fields to be checked; a field left out may hold anything without failing
    // the case.
    struct Case {
        const char* name;
        Family f;
        int kind;
        QList<std::pair<Field, QVariant>> want;
    };
    const Case cases[] = {
        {"older invoice",
         Family::New,
         93,
         {{&L::batch, "B1"},
          {&L::expiry, "31/Dec/2027"},
          {&L::unit, "STRIP"},
          {&L::qty, "10"},
          {&L::available, "10"},
          {&L::unitId, 11},
          {&L::prdEntId, 44},
          {&L::purRate, "5.00"},
          {&L::rate, "7.00"},
          {&L::basRate, "7.00"},
          {&L::mrp, "12.00"},
          {&L::mrpPerBase, "12.00"}}},
        {"purchase return",
         Family::New,
         97,
         {{&L::qty, "10"},
          {&L::available, "10"},
          {&L::unitId, 11},
          {&L::prdEntId, 44},
          {&L::rate, "5.00"},
          {&L::basRate, "5.00"},
          {&L::mrp, "7.00"},
          {&L::mrpPerBase, "7.00"}}},
        {"transfer",
         Family::New,
         191,
         {{&L::qty, "1"},
          {&L::available, "10"},
          {&L::unitId, 11},
          {&L::prdEntId, 44},
          {&L::rate, "7.00"},
          {&L::stockistRate, "7.00"},
          {&L::retailRate, "7.00"},
          {&L::basRate, "7.00"},
          {&L::mrp, "12.00"},
          {&L::mrpPerBase, "12.00"}}},
        {"invoice with an account picker",
         Family::Plain,
         118,
         {{&L::batch, "B1"}, {&L::expiry, "31/Dec/2027"}, {&L::qty, "10"}, {&L::available, "10"}}},
        {"the other one", Family::Plain, 120, {{&L::qty, "10"}, {&L::available, "10"}}},
        {"godown per line",
         Family::Godown,
         95,
         {{&L::batch, "B1"},
          {&L::expiry, "31/Dec/2027"},
          {&L::unit, "STRIP"},
          {&L::qty, "10"},
          {&L::available, "10"},
          {&L::unitId, 11},
          {&L::rate, "5.00"},
          {&L::basRate, "5.00"},
          {&L::prdEntId, 44}}},
    };
    for (const Case& c : cases) {
        MessageRecorder rec;
        // The second line stays empty, so no case meets the duplicate test.
        QList<TradeLine> grid(2);
        EXPECT_TRUE(Ok(oneBatch("31/Dec/2027"), c.f, c.kind, QDate(2026, 6, 1), grid, 0, 0)) << c.name;
        for (int i = 0; i < c.want.size(); ++i) {
            const auto& [field, want] = c.want[i];
            // A number field holds the number the pop-up's text gives.
            if (const auto number = field.as<TradeLine::Number>()) {
                // An unfilled number field is none, which equals no number, so a field Ok failed
                // to write cannot pass as 0.
                EXPECT_EQ(grid[0].*number, LibFun01::Val(want)) << c.name << " field " << i;
            } else {
                EXPECT_EQ(field.get(grid[0]).toString(), want.toString()) << c.name << " field " << i;
            }
        }
        EXPECT_TRUE(rec.boxes.empty()) << c.name;
    }
}

TEST(OlderBatchPopups, ExpiryAndDuplicateTests)
{
    {
        MessageRecorder rec;
        QList<TradeLine> grid(2);
        grid[0].available = 5;
        // Ok returns true although the batch is refused: the line gets no batch and its available
        // falls from 5 to 0. True therefore does not mean that a batch was taken.
        EXPECT_TRUE(Ok(oneBatch("28/Feb/2026"), Family::New, 93, QDate(2026, 3, 5), grid, 0, 0));
        EXPECT_EQ(rec.texts(), QStringList({"This Product is expird."}));
        EXPECT_EQ(rec.boxes.front().title, "Message");
        EXPECT_EQ(grid[0].available, 0);
        EXPECT_TRUE(grid[0].batch.isNull());
    }
    for (int kind : {97, 191}) {
        MessageRecorder rec;
        QList<TradeLine> grid(2);
        EXPECT_TRUE(Ok(oneBatch("28/Feb/2026"), Family::New, kind, QDate(2026, 3, 5), grid, 0, 0)) << kind;
        EXPECT_TRUE(rec.boxes.empty()) << kind << ": no expiry test";
    }
    {
        MessageRecorder rec;
        QList<TradeLine> grid(2);
        // The duplicate is found by the batch id: 44 is the prdEntId that oneBatch gives its row.
        // Here Ok returns false and leaves the line without a batch.
        grid[1].prdEntId = 44;
        EXPECT_FALSE(Ok(oneBatch("31/Dec/2027"), Family::Godown, 97, QDate(2026, 3, 5), grid, 0, 0));
        EXPECT_EQ(rec.texts(), QStringList({"Product with same Batch No & expiry date already selected."}));
        EXPECT_TRUE(grid[0].batch.isNull());
    }
    {
        MessageRecorder rec;
        QList<TradeLine> grid(2);
        grid[1].prdEntId = 44;
        EXPECT_TRUE(Ok(oneBatch("31/Dec/2027"), Family::Plain, 118, QDate(2026, 3, 5), grid, 0, 0))
            << "frmPhrmQty has no duplicate test";
    }
    // Without a party rate the older invoice takes the MRP.
    QList<TradeLine> grid(1);
    Ok(oneBatch("31/Dec/2027", 0), Family::New, 93, QDate(2026, 3, 5), grid, 0, 0);
    EXPECT_EQ(grid[0].rate, 12.00);
}

// The transfer line keeps the quantity it holds (1 when none, at most the
// batch's balance) and, when the batch has no rate, its own rate.
TEST(OlderBatchPopups, TheTransferLineKeepsItsQuantityAndItsRateWhenTheBatchHasNone)
{
    struct Case {
        const char* qty;
        const char* rate;
        double batchRate;
        const char* wantQty;
        const char* wantRate;
    };
    // In the third case 25 is cut to the balance of 10, and the batch rate of 0 leaves the line's
    // 10.00 standing. In the second the batch's 7 replaces that 10.00, while the quantity of 4
    // fits and stays.
    for (const Case c : {Case{"", "", 7, "1", "7.00"}, Case{"4", "10.00", 7, "4", "7.00"},
                         Case{"25", "10.00", 0, "10", "10.00"}, Case{"", "10.00", 0, "1", "10.00"}}) {
        SCOPED_TRACE(std::string(c.qty) + "/" + c.rate + "/" + std::to_string(c.batchRate));
        QList<TradeLine> grid(1);
        TradeLines::FromCell(grid[0].qty, QString::fromLatin1(c.qty));
        TradeLines::FromCell(grid[0].rate, QString::fromLatin1(c.rate));
        EXPECT_TRUE(Ok(oneBatch("31/Dec/2027", c.batchRate), Family::New, 191, QDate(2026, 6, 1), grid, 0, 0));
        EXPECT_EQ(grid[0].qty, LibFun01::Val(QString::fromLatin1(c.wantQty)));
        EXPECT_EQ(grid[0].available, 10);
        const double want = LibFun01::Val(QString::fromLatin1(c.wantRate));
        for (const TradeLine::Number* rate :
             {&grid[0].rate, &grid[0].stockistRate, &grid[0].retailRate, &grid[0].basRate})
            EXPECT_EQ(*rate, want);
    }
}

TEST(OlderBatchPopups, CancelZeroesTheTotQty)
{
    const std::tuple<Family, int, Field> cases[] = {
        {Family::New, 93, &TradeLine::available},    {Family::New, 97, &TradeLine::available},
        {Family::New, 191, &TradeLine::available},   {Family::Plain, 118, &TradeLine::available},
        {Family::Plain, 120, &TradeLine::available}, {Family::Godown, 95, &TradeLine::available}};
    for (auto [f, kind, field] : cases) {
        QList<TradeLine> grid(1);
        // Starts from 9 so that the 0 read afterwards must have been written by Cancel; an
        // untouched field would read as empty text.
        field.set(grid[0], QStringLiteral("9"));
        Cancel(f, kind, grid, 0);
        EXPECT_EQ(field.get(grid[0]).toString(), "0") << kind;
    }
}

}  // namespace
}  // namespace OlderBatchPopups
