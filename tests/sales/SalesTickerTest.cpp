/*
 * Checks the ticker in two halves: the query that turns batches in stock into entries by expiry
 * month, run on both back ends, and the strip that scrolls its entries by one character per step.
 * The first half needs stock movements in the database; the second works on a Strip object alone,
 * whose position carries over from step to step.
 */
#include "sales/SalesTicker.h"

#include "support/StockFixture.h"

#include <gtest/gtest.h>

namespace {

class SalesTickerTest : public StockTest {};

TEST_P(SalesTickerTest, BatchesInStockExpiringWithinTheHorizon)
{
    // From 15 June with a horizon of 3, A1 and E1 qualify. B1 nets 5 - 5 = 0, C1 expires in
    // December, past the horizon, and D1 ran out in May. A horizon of 0 leaves the current month,
    // hence A1 alone.
    const QDate today(2026, 6, 15);
    const long long prd = product(QStringLiteral("PARACIP 500"));
    const long long inHorizon = batch(prd, QStringLiteral("A1"), QStringLiteral("30/Jun/2026"));
    move(inHorizon, 99, d(2026, 4, 1), 5);
    const long long soldOut = batch(prd, QStringLiteral("B1"), QStringLiteral("31/Aug/2026"));
    move(soldOut, 92, d(2026, 4, 2), 5);
    move(soldOut, 93, d(2026, 5, 2), 5);
    const long long later = batch(prd, QStringLiteral("C1"), QStringLiteral("31/Dec/2026"));
    move(later, 99, d(2026, 4, 1), 4);
    const long long past = batch(prd, QStringLiteral("D1"), QStringLiteral("31/May/2026"));
    move(past, 99, d(2026, 4, 1), 4);
    const long long july = batch(prd, QStringLiteral("E1"), QStringLiteral("15/Jul/2026"));
    move(july, 92, d(2026, 4, 3), 2);

    const QString tail = QString(25, u' ');
    EXPECT_EQ(SalesTicker::ExpiringEntries(st(), today, 3),
              (QStringList{QStringLiteral("PARACIP 500 (Batch No.:A1, Exp.Date:Jun/2026, Stock:5.00 STRIP)") + tail,
                           QStringLiteral("PARACIP 500 (Batch No.:E1, Exp.Date:Jul/2026, Stock:2.00 STRIP)") + tail}));
    EXPECT_EQ(SalesTicker::ExpiringEntries(st(), today, 0).size(), 1);
    EXPECT_EQ(SalesTicker::Caption(today, 6), QStringLiteral("Expiring By:Dec/2026"));
}

INSTANTIATE_BOTH_BACKENDS(SalesTickerTest);

TEST(SalesTickerStrip, ScrollsEachEntryAndStartsAgain)
{
    SalesTicker::Strip strip;
    EXPECT_EQ(strip.step(), QStringLiteral("No Medicine"));
    strip.setEntries({QStringLiteral("ab"), QStringLiteral("c")});
    QString shown;
    for (int i = 0; i < 5; ++i)
        shown = strip.step();
    // a, b, c, then round again: a, b.
    EXPECT_EQ(shown.size(), SalesTicker::Strip::kWidth);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("abcab"))) << shown.toStdString();
    // Emptying the entries brings the placeholder back on the very next step, though old text was
    // still showing.
    strip.setEntries({});
    EXPECT_EQ(strip.step(), QStringLiteral("No Medicine"));
}

}  // namespace
