// The FIFO stock ledger: the rate layers after each line of the small year
// of the stock report fixture, worked out by hand; the rules of the queue on
// ledgers made for the purpose; the layers written under their lines' row ids.
#include "stock/StockLedgerFifo.h"

#include "support/StockReportFixture.h"

#include <QSqlQuery>

namespace {

using Layers = QList<StockLedgerFifo::Layer>;

StockLedger::Line opening(double qty, double rate)
{
    StockLedger::Line l;
    l.docType = QStringLiteral("OPST");
    l.opQty = qty;
    l.clStk = qty;
    l.rctQty = 0.0;
    l.isuQty = 0.0;
    l.rate = rate;
    return l;
}

StockLedger::Line moving(double rct, double isu, double rate)
{
    StockLedger::Line l;
    l.docType = rct > 0 ? QStringLiteral("PURC") : QStringLiteral("SALE");
    l.trnId = 1;
    l.rctQty = rct;
    l.isuQty = isu;
    l.clStk = 0.0;
    l.rate = rate;
    return l;
}

StockLedger::Line still(double rate)
{
    StockLedger::Line l;
    l.trnId = 1;
    l.rate = rate;
    return l;
}

TEST(StockLedgerFifoLayers, TheQueueRules)
{
    struct Case {
        const char* name;
        QList<StockLedger::Line> lines;
        Layers last;
    } cases[] = {
        {"a receipt at a negative layer's rate fills it", {opening(-5, 4), moving(8, 0, 4)}, {{3, 4}}},
        {"an issue beyond every layer leaves the rest negative at its rate",
         {opening(10, 5), moving(4, 0, 6), moving(0, 15, 7)},
         {{-1, 7}}},
        {"an issue meeting a negative layer issues that much more", {opening(-5, 4), moving(0, 3, 6)}, {{-8, 6}}},
        {"a receipt at a rate in the queue joins that layer in its place",
         {opening(10, 5), moving(4, 0, 6), moving(2, 0, 5)},
         {{12, 5}, {4, 6}}},
        {"an issue of nothing and a line that moves nothing change no layer",
         {opening(10, 5), moving(0, 0, 9), still(3)},
         {{10, 5}}},
        {"without an opening the first receipt is the first layer", {moving(3, 0, 2)}, {{3, 2}}},
        {"stock used up leaves no layer", {opening(2, 5), moving(0, 2, 8)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockLedger::Ledger led;
        led.lines = c.lines;
        const QList<Layers> layers = StockLedgerFifo::Layers(led);
        ASSERT_EQ(layers.size(), c.lines.size());
        EXPECT_EQ(layers.last(), c.last);
    }
}

class StockLedgerFifoTest : public StockReportTest {
protected:
    StockLedger::Ledger year(int unitChoice = 0)
    {
        return StockLedger::Build(
            st(), {.prdId = paracip, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31), .unitChoice = unitChoice});
    }
};

TEST_P(StockLedgerFifoTest, LayersAfterEachLineOfTheYear)
{
    const QList<Layers> layers = StockLedgerFifo::Layers(year());
    const QList<Layers> want{
        {{20, 5}},                           // opening 20 at 5
        {{20, 5}, {30, 6}},                  // bought 30 at 6
        {{8, 5}, {30, 6}},                   // sold 12: from the oldest
        {{8, 5}, {30, 6}, {2, 8}},           // 2 back at 8
        {{3, 5}, {30, 6}, {2, 8}},           // 5 out to the other godown
        {{3, 5}, {30, 6}, {2, 8}, {5, 0}},   // and in again, at no rate
        {{23, 6}, {2, 8}, {5, 0}},           // sold 10: 3 at 5, 7 at 6
        {{23, 6}, {2, 8}, {5, 0}, {10, 7}},  // bought 10 at 7
    };
    EXPECT_EQ(layers, want);

    // In boxes the layers are boxes at rates per box.
    const Layers boxes = StockLedgerFifo::Layers(year(1)).last();
    const Layers inBoxes{{2.3, 60}, {0.2, 80}, {0.5, 0}, {1, 70}};
    ASSERT_EQ(boxes.size(), inBoxes.size());
    for (int i = 0; i < inBoxes.size(); ++i) {
        EXPECT_NEAR(boxes[i].balQty, inBoxes[i].balQty, 1e-9) << i;
        EXPECT_DOUBLE_EQ(boxes[i].rate, inBoxes[i].rate) << i;
    }
}

TEST_P(StockLedgerFifoTest, LayersAreWrittenUnderTheirLinesAndGoWithTheRun)
{
    const long long first = StockLedgerFifo::Replace(datWk(), 0, year());
    auto count = [&](const char* table, long long run) {
        return datWk()
            .value(QStringLiteral("SELECT count(*) FROM %1 WHERE SLId = ?").arg(QLatin1String(table)), {run})
            .toInt();
    };
    EXPECT_EQ(count("StkLdgr", first), 8);
    EXPECT_EQ(count("TempStkRate", first), 1 + 2 + 2 + 3 + 3 + 4 + 3 + 4);
    // Each line's layers add up to its balance.
    QSqlQuery q = datWk().exec("SELECT StkLdgr.TempId, StkLdgr.ClStk, sum(TempStkRate.BalQty), count(*) FROM StkLdgr "
                               "INNER JOIN TempStkRate ON TempStkRate.TempId = StkLdgr.TempId AND TempStkRate.SLId = "
                               "StkLdgr.SLId WHERE StkLdgr.SLId = ? GROUP BY StkLdgr.TempId, StkLdgr.ClStk ORDER BY "
                               "StkLdgr.TempId",
                               {first});
    int lines = 0;
    while (q.next()) {
        ++lines;
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), q.value(2).toDouble()) << lines;
    }
    EXPECT_EQ(lines, 8);
    QSqlQuery last = datWk().exec("SELECT BalQty, Rate FROM TempStkRate WHERE SLId = ? AND TempId = (SELECT "
                                  "max(TempId) FROM StkLdgr WHERE SLId = ?) ORDER BY Rate",
                                  {first, first});
    QList<StockLedgerFifo::Layer> got;
    while (last.next())
        got.append({last.value(0).toDouble(), last.value(1).toDouble()});
    EXPECT_EQ(got, (Layers{{5, 0}, {23, 6}, {10, 7}, {2, 8}}));

    const long long other = StockLedgerFifo::Replace(datWk(), 0, year());  // another workstation's run
    const long long second = StockLedgerFifo::Replace(datWk(), first, year());
    EXPECT_EQ(count("StkLdgr", first), 0);
    EXPECT_EQ(count("TempStkRate", first), 0);
    EXPECT_EQ(count("TempStkRate", second), 22);
    StockLedgerFifo::Delete(datWk(), second);
    EXPECT_EQ(count("StkLdgr", second), 0);
    EXPECT_EQ(count("TempStkRate", second), 0);
    EXPECT_EQ(count("TempStkRate", other), 22);
}

INSTANTIATE_BOTH_BACKENDS(StockLedgerFifoTest);

}  // namespace
