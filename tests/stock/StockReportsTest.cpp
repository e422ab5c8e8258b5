// The stock ledger and the stock valuation over a small year worked out by
// hand (support/StockReportFixture.h), and the runs of their work tables.
#include "stock/BatchStockSummary.h"
#include "stock/ExpiryAgeing.h"
#include "stock/StockLedger.h"
#include "core/ReportRun.h"
#include "core/SqlText.h"
#include "stock/StockValuation.h"

#include "support/StockReportFixture.h"

#include <QSqlQuery>

#include <tuple>

namespace {

struct Expected {
    QString docType;
    QString party;
    double rct;
    double isu;
    double bal;
    double rate;
};

class StockReportsTest : public StockReportTest {
protected:
    StockLedger::Ledger ledger(const QDate& fr, const QDate& to, int gdn = 0, int unitChoice = 0)
    {
        return StockLedger::Build(
            st(), {.prdId = paracip, .frDate = fr, .toDate = to, .gdnId = gdn, .unitChoice = unitChoice});
    }

    static void expectLines(const StockLedger::Ledger& led, const QList<Expected>& want)
    {
        ASSERT_EQ(led.lines.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            const StockLedger::Line& l = led.lines.at(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(l.docType, want[i].docType);
            EXPECT_EQ(l.partyName, want[i].party);
            EXPECT_DOUBLE_EQ(l.rctQty.toDouble(), want[i].rct);
            EXPECT_DOUBLE_EQ(l.isuQty.toDouble(), want[i].isu);
            EXPECT_DOUBLE_EQ(l.clStk.toDouble(), want[i].bal);
            EXPECT_DOUBLE_EQ(l.rate, want[i].rate);
        }
    }

    QList<StockValuation::Row> value(StockValuation::Basis basis, const QDate& date, int gdn = 0, long long grp = 0,
                                     int unitChoice = 0)
    {
        return StockValuation::Build(
            st(), {.date = date, .prdGrpId = grp, .gdnId = gdn, .unitChoice = unitChoice, .basis = basis});
    }
};

TEST_P(StockReportsTest, LedgerOfTheYearInStrips)
{
    const StockLedger::Ledger led = ledger(d(2026, 4, 1), d(2027, 3, 31));
    EXPECT_EQ(led.prdName, QStringLiteral("PARACIP 500"));
    EXPECT_DOUBLE_EQ(led.opQty, 20);
    expectLines(led, {{"OPST", "Opening Stock", 0, 0, 20, 5},
                      {"PURC", "MEDI SUPPLIERS", 30, 0, 50, 6},
                      {"SALE", "CITY CHEMIST", 0, 12, 38, 8},
                      {"SLRT", "CITY CHEMIST", 2, 0, 40, 8},
                      {"TROut", "", 0, 5, 35, 0},
                      {"TRIn", "", 5, 0, 40, 0},
                      {"SALE", "CITY CHEMIST", 0, 10, 30, 8},
                      {"PURC", "MEDI SUPPLIERS", 10, 0, 40, 7}});
    EXPECT_EQ(led.lines.at(0).docDate, d(2026, 4, 1));
    EXPECT_EQ(led.lines.at(0).docNo, QString());
    EXPECT_EQ(led.lines.at(1).docNo.left(2), QStringLiteral("P "));
    for (const StockLedger::Line& l : led.lines)
        EXPECT_DOUBLE_EQ(l.opQty, 20);
}

TEST_P(StockReportsTest, LedgerInBoxesConvertsQuantitiesAndRates)
{
    const StockLedger::Ledger led = ledger(d(2026, 4, 1), d(2027, 3, 31), 0, 1);
    EXPECT_EQ(led.unitId, BOX);
    expectLines(led, {{"OPST", "Opening Stock", 0, 0, 2, 50},
                      {"PURC", "MEDI SUPPLIERS", 3, 0, 5, 60},
                      {"SALE", "CITY CHEMIST", 0, 1.2, 3.8, 80},
                      {"SLRT", "CITY CHEMIST", 0.2, 0, 4, 80},
                      {"TROut", "", 0, 0.5, 3.5, 0},
                      {"TRIn", "", 0.5, 0, 4, 0},
                      {"SALE", "CITY CHEMIST", 0, 1, 3, 80},
                      {"PURC", "MEDI SUPPLIERS", 1, 0, 4, 70}});
}

TEST_P(StockReportsTest, LedgerFromAMidYearDateAndOfOneGodown)
{
    const StockLedger::Ledger from = ledger(d(2026, 4, 16), d(2026, 4, 30));
    EXPECT_DOUBLE_EQ(from.opQty, 38);
    expectLines(from, {{"OPST", "Opening Stock", 0, 0, 38, 5},
                       {"SLRT", "CITY CHEMIST", 2, 0, 40, 8},
                       {"TROut", "", 0, 5, 35, 0},
                       {"TRIn", "", 5, 0, 40, 0}});

    // Godown 2 holds no opening stock: no opening line.
    const StockLedger::Ledger gdn2 = ledger(d(2026, 4, 1), d(2027, 3, 31), 2);
    EXPECT_DOUBLE_EQ(gdn2.opQty, 0);
    expectLines(gdn2, {{"TRIn", "", 5, 0, 5, 0}});
}

TEST_P(StockReportsTest, LedgerLineOfAKindThatMovesNothingKeepsTheBalance)
{
    // A purchase order (kind 284) is in the journal but neither receives nor issues.
    const long long sf1 = journal(284, d(2026, 4, 12), paracip, STRIP, 100, 100);
    yr().exec("UPDATE SF1 SET PartyId = ? WHERE SF1Id = ?", {kSupplier, sf1});
    const StockLedger::Ledger led = ledger(d(2026, 4, 1), d(2026, 4, 15));
    ASSERT_EQ(led.lines.size(), 4);
    const StockLedger::Line& order = led.lines.at(2);
    EXPECT_EQ(order.partyName, QStringLiteral("MEDI SUPPLIERS"));
    EXPECT_FALSE(order.clStk.isValid());
    EXPECT_FALSE(order.rctQty.isValid());
    EXPECT_DOUBLE_EQ(led.lines.at(3).clStk.toDouble(), 38);
}

// The unit's short name is read with each ledger: one renamed between two
// ledgers shows in the second, in each of the product's three units.
TEST_P(StockReportsTest, LedgerShowsAUnitRenamedSinceTheLastLedger)
{
    EXPECT_EQ(ledger(d(2026, 4, 1), d(2027, 3, 31)).unitName, QStringLiteral("STRIP"));
    EXPECT_EQ(ledger(d(2026, 4, 1), d(2027, 3, 31), 0, 1).unitName, QStringLiteral("BOX"));
    mst().exec("UPDATE UnitMst SET UnitSName = ? WHERE UnitId = ?", {QStringLiteral("STRP"), STRIP});
    mst().exec("UPDATE UnitMst SET UnitSName = ? WHERE UnitId = ?", {QStringLiteral("BX10"), BOX});
    EXPECT_EQ(ledger(d(2026, 4, 1), d(2027, 3, 31)).unitName, QStringLiteral("STRP"));
    EXPECT_EQ(ledger(d(2026, 4, 1), d(2027, 3, 31), 0, 1).unitName, QStringLiteral("BX10"));
    EXPECT_EQ(ledger(d(2026, 4, 1), d(2027, 3, 31), 0, 2).unitName, QStringLiteral("CTN"));
    mst().exec("UPDATE UnitMst SET UnitSName = ? WHERE UnitId = ?", {QStringLiteral("CASE"), CARTON});
    EXPECT_EQ(ledger(d(2026, 4, 1), d(2027, 3, 31), 0, 2).unitName, QStringLiteral("CASE"));
}

TEST_P(StockReportsTest, LedgerOfAnUnknownProductIsEmpty)
{
    const StockLedger::Ledger led =
        StockLedger::Build(st(), {.prdId = 999, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)});
    EXPECT_TRUE(led.lines.isEmpty());
}

TEST_P(StockReportsTest, LedgerRunReplacesTheWindowsPreviousRunOnly)
{
    const ReportRun::Table& t = StockLedger::Table();
    const QList<QVariantList> rows = StockLedger::Rows(ledger(d(2026, 4, 1), d(2027, 3, 31)));
    const long long other = ReportRun::Replace(datWk(), t, 0, rows);  // another workstation's run
    const long long first = ReportRun::Replace(datWk(), t, 0, rows);
    EXPECT_NE(first, other);
    const long long second = ReportRun::Replace(datWk(), t, first, rows);
    EXPECT_GT(second, first);
    auto count = [&](long long run) {
        return datWk().value("SELECT count(*) FROM StkLdgr WHERE SLId = ?", {run}).toInt();
    };
    EXPECT_EQ(count(first), 0);
    EXPECT_EQ(count(second), 8);
    EXPECT_EQ(count(other), 8);
    // Row ids follow the lines and stay unique over the table.
    QSqlQuery q = datWk().exec("SELECT DocType, ClStk FROM StkLdgr WHERE SLId = ? ORDER BY TempId", {second});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("OPST"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 20);
    EXPECT_EQ(datWk().value("SELECT count(DISTINCT TempId) FROM StkLdgr").toInt(), 16);
    ReportRun::Delete(datWk(), t, second);
    EXPECT_EQ(count(second), 0);
    EXPECT_EQ(count(other), 8);
}

TEST_P(StockReportsTest, OpeningStockRate)
{
    EXPECT_DOUBLE_EQ(StockLedger::OpStkRate(st(), paracip, 0), 5);
    EXPECT_DOUBLE_EQ(StockLedger::OpStkRate(st(), paracip, BOX), 50);
    EXPECT_DOUBLE_EQ(StockLedger::OpStkRate(st(), paracip, CARTON), 250);
    EXPECT_DOUBLE_EQ(StockLedger::OpStkRate(st(), yeast, 0), 0);
}

struct ValCase {
    const char* name;
    StockValuation::Basis basis;
    int gdn;
    double paracip, yeast, zinco;  // rates, products in name order
};

TEST_P(StockReportsTest, ValuationRatesByBasis)
{
    using B = StockValuation::Basis;
    const ValCase cases[] = {
        {"last purchase", B::LastPurchase, 0, 7, 4, 3},
        {"last sales", B::LastSales, 0, 8, 0, 0},
        {"master purchase", B::MasterPurchase, 0, 5.5, 4, 3},
        {"master sales", B::MasterSales, 0, 9, 0, 0},
        {"landing rate of the earliest purchase", B::LastRevisedPurchase, 0, 5.4, 4, 3},
        // Godown 2 has no purchase line: the opening-stock rate, which knows
        // no godown; the line of kind 147 lies in godown 1.
        {"last purchase, godown 2", B::LastPurchase, 2, 5, 0, 3},
    };
    for (const ValCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<StockValuation::Row> rows = value(c.basis, d(2026, 5, 31), c.gdn);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].prdId, paracip);
        EXPECT_EQ(rows[1].prdId, yeast);
        EXPECT_EQ(rows[2].prdId, zinco);
        EXPECT_DOUBLE_EQ(rows[0].rate, c.paracip);
        EXPECT_DOUBLE_EQ(rows[1].rate, c.yeast);
        EXPECT_DOUBLE_EQ(rows[2].rate, c.zinco);
        EXPECT_DOUBLE_EQ(rows[0].balQty, c.gdn == 2 ? 5 : 40);
        EXPECT_DOUBLE_EQ(rows[1].balQty, 0);
        EXPECT_DOUBLE_EQ(rows[2].balQty, c.gdn == 2 ? 0 : 4);
    }
}

TEST_P(StockReportsTest, ValuationRatesOfADayTakeTheLastBillAndItsLastLine)
{
    // Two days of ZINCO purchases, each with a bill of one line and a later
    // bill of two lines.
    auto purchase = [&](const QDate& date, const QList<double>& rates) {
        const long long sp = doc(92, date);
        for (double r : rates)
            line(sp, {.prdId = zinco, .unitId = STRIP, .qty = 1, .rate = r, .basRate = r});
    };
    purchase(d(2026, 5, 22), {9});
    purchase(d(2026, 5, 22), {10, 11});
    purchase(d(2026, 5, 28), {12});
    purchase(d(2026, 5, 28), {13, 14});
    using B = StockValuation::Basis;
    const std::pair<B, double> cases[] = {{B::LastPurchase, 14}, {B::LastRevisedPurchase, 11}};
    for (const auto& [basis, rate] : cases) {
        SCOPED_TRACE(int(basis));
        const QList<StockValuation::Row> rows = value(basis, d(2026, 5, 31));
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[2].prdId, zinco);
        EXPECT_DOUBLE_EQ(rows[2].rate, rate);
    }
}

// The last sales line is the bill's date, then the bill, then the line,
// whatever order the bills were numbered in; a bill gone counts no more.
TEST_P(StockReportsTest, TheLastSalesLineIsByTheBillsDateThenBillThenLine)
{
    auto sale = [&](const QDate& date, const QList<double>& rates) {
        const long long sp = doc(93, date);
        for (double r : rates)
            line(sp, {.prdId = zinco, .unitId = STRIP, .qty = 1, .rate = r, .basRate = r});
        return sp;
    };
    sale(d(2026, 5, 20), {20});
    sale(d(2026, 5, 25), {21, 22});
    const long long second = sale(d(2026, 5, 25), {23});
    const long long backDated = sale(d(2026, 5, 10), {24});
    sale(d(2026, 6, 5), {25});
    const long long third = sale(d(2026, 5, 25), {26, 27});
    struct Step {
        const char* name;
        long long deleted;  // its header removed, its lines left behind
        QDate date;
        double rate;
    };
    const Step steps[] = {
        {"the later of two bills of a day, its last line", 0, d(2026, 5, 31), 27},
        {"the back-dated bill of the highest id, the only one by the date", 0, d(2026, 5, 15), 24},
        {"with the later bill of the day gone, the bill before it", third, d(2026, 5, 31), 23},
        {"and then the last of the two lines of the first bill of the day", second, d(2026, 5, 31), 22},
        {"the back-dated bill gone changes nothing", backDated, d(2026, 5, 31), 22},
        {"nothing sold by the date", 0, d(2026, 5, 9), 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.deleted > 0)
            yr().exec(QStringLiteral("DELETE FROM SP WHERE SPId = ?"), {s.deleted});
        const QList<StockValuation::Row> rows = value(StockValuation::Basis::LastSales, s.date);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[2].prdId, zinco);
        EXPECT_DOUBLE_EQ(rows[2].rate, s.rate);
        EXPECT_DOUBLE_EQ(rows[0].rate, 8);  // PARACIP's own sale of 15 Apr
    }
}

// The latest line of each product is read through the products' lines index
// (on the file the days through the dates' index), never by scanning the
// year's lines.
TEST_P(StockReportsTest, TheLatestLinesReadByTheProductsLinesIndex)
{
    const bool server = GetParam() != BackEnd::Files;
    // The server's planner reads a few test rows whole unless told not to.
    if (server)
        yr().execRaw(QStringLiteral("SET enable_seqscan = off"));
    auto plan = [&](const QString& sql, const QVariantList& params) { return PlanOf(yr(), sql, params); };
    const QString conds = QStringLiteral("SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ? AND SP.DocId IN (93, 7)");
    if (server) {
        const QString highest = plan(StockValuation::HighestBillText(conds, 2, true),
                                     {SqlText::idArray({zinco, yeast}), 1000, 1, 1, d(2026, 6, 1)});
        EXPECT_TRUE(highest.contains("Scan Backward using spdet_prdlines")) << highest.toStdString();
        const QString between =
            plan(StockValuation::LinesBetweenText(QStringLiteral("SPDet.PrdId, SPDet.Rate"),
                                                  QStringLiteral(" WHERE ") + conds, 1, true),
                 {SqlText::idArray({zinco}), SqlText::idArray({1}), SqlText::idArray({1000}), 1, 1, d(2026, 6, 1)});
        EXPECT_TRUE(between.contains("using spdet_prdlines")) << between.toStdString();
        // Each product's last purchase line: the kinds' bills by their index,
        // then the lines in order, no key built for every line.
        for (const bool latest : {true, false}) {
            const QString first = plan(StockValuation::FirstLinesText(QStringLiteral("SPDet.PrdId, SPDet.Rate"),
                                                                      QStringLiteral(" WHERE ") + conds, latest),
                                       {1, 1, d(2026, 6, 1)});
            EXPECT_TRUE(first.contains("Unique") && first.contains("Index")) << first.toStdString();
            EXPECT_FALSE(first.contains("Seq Scan") || first.contains("Aggregate")) << first.toStdString();
        }
        yr().execRaw(QStringLiteral("RESET enable_seqscan"));
        return;
    }
    const QString days = plan(StockValuation::BillsOfDaysText(), {d(2026, 6, 1)});
    EXPECT_TRUE(days.contains("SP_DocDate")) << days.toStdString();
    // The first bill after the date: a step to each later day and its lowest bill.
    const QString cut = plan(StockValuation::FirstBillFromText(), {d(2026, 6, 1)});
    EXPECT_TRUE(cut.contains("SEARCH SP USING COVERING INDEX SP_DocDate (DocDate>?)")) << cut.toStdString();
    EXPECT_TRUE(cut.contains("SEARCH SP USING COVERING INDEX SP_DocDate (DocDate=?)")) << cut.toStdString();
    const QString highest = plan(StockValuation::HighestBillText(conds, 2), {zinco, yeast, 1000, 1, 1, d(2026, 6, 1)});
    EXPECT_TRUE(highest.contains("SEARCH SPDet USING COVERING INDEX SPDet_PrdLines (PrdId=? AND SPId<?)"))
        << highest.toStdString();
    EXPECT_TRUE(highest.contains("SEARCH SP USING INTEGER PRIMARY KEY")) << highest.toStdString();
    const QString between = plan(StockValuation::LinesBetweenText(QStringLiteral("SPDet.PrdId, SPDet.Rate"),
                                                                  QStringLiteral(" WHERE ") + conds, 1),
                                 {zinco, 1, 1000, 1, 1, d(2026, 6, 1)});
    EXPECT_TRUE(between.contains("SPDet_PrdLines (PrdId=? AND SPId>? AND SPId<?)")) << between.toStdString();
    // The bills entered late by their days, then their lines by the bill.
    const QString late = plan(StockValuation::LateBillsText(2), {1000, d(2026, 5, 10), d(2026, 5, 20)});
    EXPECT_TRUE(late.contains("SEARCH SP USING COVERING INDEX SP_DocDate (DocDate=? AND rowid>?)"))
        << late.toStdString();
    const QString lateLines =
        plan(StockValuation::LinesOfBillsText(QStringLiteral("SPDet.PrdId, SPDet.Rate"), conds, 2),
             {1000, 1001, 1, 1, d(2026, 6, 1)});
    EXPECT_TRUE(lateLines.contains("SEARCH SP USING INTEGER PRIMARY KEY (rowid=?)")) << lateLines.toStdString();
    EXPECT_TRUE(lateLines.contains("SPDet_BillLines (SPId=?)")) << lateLines.toStdString();
    for (const QString& p : {days, cut, highest, between, late, lateLines})
        EXPECT_FALSE(p.contains("SCAN SPDet") || p.contains("SCAN SP ")) << p.toStdString();
}

// Planned with the statistics of a year of many lines and asked for every
// product, the server still reads each product's few lines by the index, not
// every line of the year hashed.
TEST_P(StockReportsTest, EveryProductsLatestLinesByTheIndexOverAYearsStatistics)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner";
    constexpr int kProducts = 2000, kBills = 4000, kLines = 40000;
    yr().exec(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, DocId, DocDate) SELECT 100000 + g, ?, ?, 93, "
                             "DATE '2026-04-01' + g / 20 FROM generate_series(1, ?) g"),
              {newId, oldId, kBills});
    yr().exec(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, PrdId, UnitId, Qty, Rate, BasRate) SELECT 100000 + g, "
                             "100001 + (g - 1) / 10, 1000 + g % ?, 11, 1, g % 50, g % 50 FROM generate_series(1, ?) g"),
              {kProducts, kLines});
    yr().execRaw(QStringLiteral("ANALYZE SP"));
    yr().execRaw(QStringLiteral("ANALYZE SPDet"));
    QList<long long> prds, lows, highs;
    for (long long p = 1000; p < 1000 + kProducts; ++p) {
        prds << p;
        lows << 103900;
        highs << 104000;
    }
    const QString conds = QStringLiteral("SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ? AND SP.DocId IN (93, 7)");
    const QString between =
        PlanOf(yr(),
               StockValuation::LinesBetweenText(QStringLiteral("SPDet.PrdId, SPDet.Rate"),
                                                QStringLiteral(" WHERE ") + conds, kProducts, true),
               {SqlText::idArray(prds), SqlText::idArray(lows), SqlText::idArray(highs), newId, oldId, d(2027, 4, 1)});
    EXPECT_TRUE(between.contains("using spdet_prdlines")) << between.toStdString();
    EXPECT_FALSE(between.contains("Seq Scan on spdet")) << between.toStdString();
    // Each product's highest bill comes with its date from the same step.
    const QString highest = PlanOf(yr(), StockValuation::HighestBillText(conds, kProducts, true),
                                   {SqlText::idArray(prds), 104000, newId, oldId, d(2027, 4, 1)});
    EXPECT_TRUE(highest.contains("Scan Backward using spdet_prdlines")) << highest.toStdString();
    EXPECT_FALSE(highest.contains("Seq Scan")) << highest.toStdString();
    // The days' lowest and highest bills and the first bill after the date:
    // a step each in the dates' and ids' index, not every bill of the year.
    const QString days = PlanOf(yr(), StockValuation::BillsOfDaysText(true), {d(2027, 4, 1), d(2027, 4, 1)});
    EXPECT_TRUE(days.contains("Index Only Scan using sp_dateids")) << days.toStdString();
    EXPECT_TRUE(days.contains("Index Only Scan Backward using sp_dateids")) << days.toStdString();
    const QString cut = PlanOf(yr(), StockValuation::FirstBillFromText(), {d(2026, 6, 1)});
    EXPECT_TRUE(cut.contains("Index Only Scan using sp_dateids")) << cut.toStdString();
    EXPECT_FALSE(days.contains("Aggregate")) << days.toStdString();
    for (const QString& p : {days, cut})
        EXPECT_FALSE(p.contains("Seq Scan") || p.contains("sp_pkey")) << p.toStdString();
}

// A bill entered late (back-dated, the highest id) leaves each product's
// look-up at the date: the rates are each product's latest line by date,
// bill and line as the lines themselves give them, and on the server its
// latest line is found a step or two down its own lines, not after walking
// every line of the later days. Kept and planned once for any values over
// the year's statistics, the look-ups still read by key: each product's
// lines down the lines index, their bills by their key, the late bills by
// their days.
TEST_P(StockReportsTest, ABillEnteredLateLeavesTheLatestLinesLookUpAtTheDate)
{
    const bool server = GetParam() != BackEnd::Files;
    constexpr int kProducts = 500, kBills = 2000, kLines = 20000;
    const QString numbers =
        QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM g WHERE n < ?) ");
    mst().exec(numbers + QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, PrdName, PrdGrpId, PrdUnit1Id) SELECT "
                                        "1000 + n, ?, 'P' || n, 1, 11 FROM g"),
               {kProducts - 1, newId});
    // Ten bills a day from 1 Apr, ten lines a bill, each product on every
    // five hundredth line: a product's twenty lines by the end of June, twenty after.
    const QString day = server ? QStringLiteral("DATE '2026-04-01' + n / 10")
                               : QStringLiteral("date('2026-04-01', '+' || (n / 10) || ' days')");
    yr().exec(numbers +
                  QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, LocId, DocId, DocDate) SELECT 100001 + n, "
                                 "?, ?, 1, 93, ") +
                  day + QStringLiteral(" FROM g"),
              {kBills - 1, newId, oldId});
    yr().exec(numbers + QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, PrdId, UnitId, Qty, Rate, BasRate, PGdnId) "
                                       "SELECT 100001 + n, 100001 + n / 10, 1000 + (n + 1) % ?, 11, 1, n + 1, n + 1, 1 "
                                       "FROM g"),
              {kLines - 1, kProducts});
    // Entered last: a sale dated in May of one product, and a purchase of
    // another dated in June, which is not of the kinds asked.
    const long long lateBill = 300000;
    yr().exec(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, LocId, DocId, DocDate) VALUES (?, ?, ?, 1, 93, ?), "
                             "(?, ?, ?, 1, 92, ?)"),
              {lateBill, newId, oldId, d(2026, 5, 10), lateBill + 1, newId, oldId, d(2026, 6, 10)});
    yr().exec(
        QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, PrdId, UnitId, Qty, Rate, BasRate, PGdnId) VALUES "
                       "(300000, ?, 1007, 11, 1, 555555, 555555, 1), (300001, ?, 1008, 11, 1, 666666, 666666, 1), "
                       "(300002, ?, 1009, 11, 1, 777777, 777777, 1)"),
        {lateBill, lateBill + 1, lateBill});
    // The late sale is the last of its product's lines: it sold nothing after May.
    yr().exec(QStringLiteral("DELETE FROM SPDet WHERE PrdId = 1009 AND SPId BETWEEN ? AND ?"), {100401, lateBill - 1});
    if (server) {
        yr().execRaw(QStringLiteral("ANALYZE SP"));
        yr().execRaw(QStringLiteral("ANALYZE SPDet"));
    }

    // Each product's latest line, from all its lines.
    const QDate on(2026, 6, 30);
    QHash<long long, double> want;
    QHash<long long, std::tuple<QDate, long long, long long>> latest;
    QSqlQuery q = yr().exec(QStringLiteral("SELECT SPDet.PrdId, SP.DocDate, SP.SPId, SPDet.SPDetId, SPDet.BasRate FROM "
                                           "SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.DocId = 93 AND "
                                           "SP.DocDate <= ? AND SPDet.PrdId >= 1000"),
                            {on});
    while (q.next()) {
        const long long prdId = q.value(0).toLongLong();
        const auto key = std::make_tuple(q.value(1).toDate(), q.value(2).toLongLong(), q.value(3).toLongLong());
        if (!latest.contains(prdId) || latest.value(prdId) < key) {
            latest.insert(prdId, key);
            want.insert(prdId, q.value(4).toDouble());
        }
    }
    q.finish();
    ASSERT_EQ(want.size(), kProducts);
    EXPECT_NE(want.value(1007), 555555);  // its lines of June come after it
    EXPECT_EQ(want.value(1009), 777777);

    if (!server) {
        const QHash<long long, double> rates =
            StockValuation::Rates(st(), {.date = on, .basis = StockValuation::Basis::LastSales});
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            EXPECT_DOUBLE_EQ(rates.value(it.key()), it.value()) << it.key();
        return;
    }
    const auto fetched = [&] {
        return yr()
            .value(QStringLiteral("SELECT coalesce(sum(idx_tup_fetch), 0) FROM pg_stat_xact_user_tables WHERE relname "
                                  "= 'sp'"))
            .toLongLong();
    };
    Transaction tr(yr());
    const long long before = fetched();
    const QHash<long long, double> rates =
        StockValuation::Rates(st(), {.date = on, .basis = StockValuation::Basis::LastSales});
    const long long read = fetched() - before;
    tr.rollback();
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        EXPECT_DOUBLE_EQ(rates.value(it.key()), it.value()) << it.key();
    // Each product's latest line and the bill of its highest line by the
    // date, and the year's bills read once at most for the first bill after
    // the date: walking down from the late bill came up twenty bills a product.
    EXPECT_LT(read, 3 * kProducts + kBills);

    const QString conds =
        QStringLiteral("SP.NewId = ? AND SP.OldId = ? AND SP.DocDate < ? AND SP.DocId IN (93, 7) AND SP.LocId = ? AND "
                       "SPDet.PGdnId = ?");
    const QString highest = GenericPlanOf(yr(), StockValuation::HighestBillText(conds, 2, true),
                                          {SqlText::idArray({1001, 1002}), 101000, newId, oldId, on.addDays(1), 1, 1});
    SCOPED_TRACE(highest.toStdString());
    EXPECT_TRUE(highest.contains("Scan Backward using spdet_prdlines"));
    EXPECT_TRUE(highest.contains("Index Cond: (spid = spdet.spid)"));
    const QString late = GenericPlanOf(yr(), StockValuation::LateBillsText(2, true),
                                       {101000, QStringLiteral("{2026-05-10,2026-06-10}")});
    SCOPED_TRACE(late.toStdString());
    EXPECT_TRUE(late.contains("Index Cond: (docdate = ANY ($2))"));
    const QString lateLines =
        GenericPlanOf(yr(), StockValuation::LinesOfBillsText(QStringLiteral("SPDet.PrdId, SPDet.Rate"), conds, 2, true),
                      {SqlText::idArray({lateBill, lateBill + 1}), newId, oldId, on.addDays(1), 1, 1});
    SCOPED_TRACE(lateLines.toStdString());
    EXPECT_TRUE(lateLines.contains("Index Cond: (spid = unnest.unnest)"));
    EXPECT_TRUE(lateLines.contains("using spdet_spsrno"));
    for (const QString& plan : {highest, late, lateLines})
        for (const char* bad : {"Seq Scan", "Join Filter", "Hash", "Sort", "Materialize"})
            EXPECT_FALSE(plan.contains(bad)) << bad;
}

TEST_P(StockReportsTest, ValuationOfOneGroupInBoxesAndOnAnEarlierDate)
{
    using B = StockValuation::Basis;
    const std::pair<B, double> cases[] = {{B::LastPurchase, 70},
                                          {B::LastSales, 80},
                                          {B::MasterPurchase, 55},
                                          {B::MasterSales, 90},
                                          {B::LastRevisedPurchase, 54}};
    for (const auto& [basis, rate] : cases) {
        SCOPED_TRACE(int(basis));
        const QList<StockValuation::Row> rows = value(basis, d(2026, 5, 31), 0, 1, 1);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].prdGrpId, 1);
        EXPECT_DOUBLE_EQ(rows[0].balQty, 4);
        EXPECT_DOUBLE_EQ(rows[0].rate, rate);
    }
    // On 15 Apr the sale of that day counts, and it is the latest sales rate.
    const QList<StockValuation::Row> early = value(B::LastSales, d(2026, 4, 15), 0, 1);
    ASSERT_EQ(early.size(), 1);
    EXPECT_DOUBLE_EQ(early[0].balQty, 38);
    EXPECT_DOUBLE_EQ(early[0].rate, 8);
}

TEST_P(StockReportsTest, ValuationRunCarriesTheValues)
{
    const QList<StockValuation::Row> rows = value(StockValuation::Basis::LastPurchase, d(2026, 5, 31));
    const long long run = ReportRun::Replace(datWk(), StockValuation::Table(), 0, StockValuation::Rows(rows));
    QSqlQuery q = datWk().exec("SELECT PrdId, StkVal, totQty FROM TempTbl1 WHERE TempTbl1Id = ? ORDER BY SrNo", {run});
    QList<std::pair<long long, double>> got;
    while (q.next()) {
        got.append({q.value(0).toLongLong(), q.value(1).toDouble()});
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
    }
    const QList<std::pair<long long, double>> want{{paracip, 280}, {yeast, 0}, {zinco, 12}};
    EXPECT_EQ(got, want);
}

TEST_P(StockReportsTest, SubGroupsByName)
{
    EXPECT_EQ(StockValuation::SubGroupByName(st(), QStringLiteral("  syrups ")), 2);
    EXPECT_EQ(StockValuation::SubGroupByName(st(), QStringLiteral("CAPSULES")), 0);
    const auto groups = StockValuation::SubGroups(st());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].second, QStringLiteral("SYRUPS"));
}

TEST_P(StockReportsTest, ExpiryAgeingOfTheBatches)
{
    using K = ExpiryAgeing::Kind;
    // End of May: PB1 (Mar 2028) 30 from the 20 May purchase at 7; PB2
    // (Jun 2026) 10 from the 10 Apr purchase at 6.
    const QList<ExpiryAgeing::Row> expiring =
        ExpiryAgeing::Build(st(), {.date = d(2026, 5, 31), .kind = K::Expiring, .a1 = 1, .a2 = 3, .a3 = 6});
    ASSERT_EQ(expiring.size(), 2);
    EXPECT_EQ(expiring[0].prdEntId, batch1);
    EXPECT_DOUBLE_EQ(expiring[0].stock, 30);
    EXPECT_DOUBLE_EQ(expiring[0].purRate, 7);
    EXPECT_EQ(expiring[0].column, 4);
    EXPECT_EQ(expiring[1].prdEntId, batch2);
    EXPECT_DOUBLE_EQ(expiring[1].stock, 10);
    EXPECT_DOUBLE_EQ(expiring[1].purRate, 6);
    EXPECT_EQ(expiring[1].column, 1);

    // Before the 20 May purchase PB1 has no purchase rate (its opening is none).
    const QList<ExpiryAgeing::Row> early =
        ExpiryAgeing::Build(st(), {.date = d(2026, 5, 10), .kind = K::Expiring, .a1 = 0, .a2 = 1, .a3 = 2});
    ASSERT_EQ(early.size(), 2);
    EXPECT_DOUBLE_EQ(early[0].stock, 20);
    EXPECT_DOUBLE_EQ(early[0].purRate, 0);
    EXPECT_EQ(early[1].column, 2);  // June is one month past May, and A1 is 0

    // At the end of July PB2 has expired; PB1 has not.
    const QList<ExpiryAgeing::Row> expired =
        ExpiryAgeing::Build(st(), {.date = d(2026, 7, 31), .kind = K::Expired, .a1 = 1, .a2 = 3, .a3 = 6});
    ASSERT_EQ(expired.size(), 1);
    EXPECT_EQ(expired[0].prdEntId, batch2);
    EXPECT_EQ(expired[0].column, 1);

    // The rows carry the stock in their column only.
    const QList<QVariantList> rows = ExpiryAgeing::Rows(expiring);
    EXPECT_EQ(rows[1].mid(5, 4), (QVariantList{10.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(rows[0].mid(5, 4), (QVariantList{0.0, 0.0, 0.0, 30.0}));
}

TEST(ExpiryAgeingRules, ExpiryAgeingColumnsAndLimits)
{
    using K = ExpiryAgeing::Kind;
    struct Case {
        QDate expiry;
        K kind;
        int column;
    };
    const ExpiryAgeing::Choice on{.date = QDate(2027, 1, 31), .a1 = 1, .a2 = 3, .a3 = 6};
    const Case cases[] = {
        {QDate(2027, 1, 1), K::Expiring, 1},  {QDate(2027, 1, 1), K::Expired, 1},  // the date's month is in both
        {QDate(2027, 2, 28), K::Expiring, 1}, {QDate(2027, 3, 1), K::Expiring, 2},
        {QDate(2027, 4, 30), K::Expiring, 2}, {QDate(2027, 7, 1), K::Expiring, 3},
        {QDate(2027, 8, 1), K::Expiring, 4},  {QDate(2026, 12, 31), K::Expiring, 0},
        {QDate(2026, 12, 1), K::Expired, 1},  {QDate(2026, 11, 1), K::Expired, 2},
        {QDate(2026, 7, 1), K::Expired, 3},   {QDate(2026, 6, 30), K::Expired, 4},
        {QDate(2027, 2, 1), K::Expired, 0},
    };
    for (const Case& c : cases) {
        ExpiryAgeing::Choice ch = on;
        ch.kind = c.kind;
        EXPECT_EQ(ExpiryAgeing::Column(c.expiry, ch), c.column) << c.expiry.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(ExpiryAgeing::CheckAgeingMonths(0, 0, 0).first, QStringLiteral("Enter aging month conditions properly."));
    EXPECT_EQ(ExpiryAgeing::CheckAgeingMonths(3, 3, 6).first,
              QStringLiteral("Second aging month should be more than first."));
    EXPECT_EQ(ExpiryAgeing::CheckAgeingMonths(3, 6, 6).first,
              QStringLiteral("Third aging month should be more than second."));
    EXPECT_TRUE(ExpiryAgeing::CheckAgeingMonths(0, 1, 2).first.isEmpty());
}

TEST_P(StockReportsTest, BatchSummaryOfTheTwoBatches)
{
    using R = BatchStockSummary::Row;
    auto build = [&](BatchStockSummary::Choice c) {
        if (!c.frDate.isValid())
            c.frDate = st().gdtFrDate;
        if (!c.asOnDate.isValid())
            c.asOnDate = d(2026, 5, 31);
        return BatchStockSummary::Build(st(), c);
    };
    auto expectRow = [](const R& r, long long batch, double op, double rct, double isu, double bal) {
        EXPECT_EQ(r.prdEntId, batch);
        EXPECT_DOUBLE_EQ(r.opening, op);
        EXPECT_DOUBLE_EQ(r.received, rct);
        EXPECT_DOUBLE_EQ(r.issued, isu);
        EXPECT_DOUBLE_EQ(r.balance, bal);
    };
    const QList<R> year = build({});
    ASSERT_EQ(year.size(), 2);
    expectRow(year[0], batch1, 20, 15, 5, 30);
    expectRow(year[1], batch2, 0, 32, 22, 10);
    EXPECT_DOUBLE_EQ(year[0].purRate, 7);
    EXPECT_DOUBLE_EQ(year[0].mrpRate, 11);
    EXPECT_DOUBLE_EQ(year[1].purRate, 60);
    EXPECT_DOUBLE_EQ(year[1].mrpRate, 95);
    EXPECT_DOUBLE_EQ(year[1].salRate, 80);
    EXPECT_EQ(year[1].taxType, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(year[1].taxRate, 12);

    // From 16 Apr the opening carries the movements before it.
    const QList<R> mid = build({.frDate = d(2026, 4, 16)});
    ASSERT_EQ(mid.size(), 2);
    expectRow(mid[1], batch2, 18, 2, 10, 10);

    // Godown 2 holds only PB1's transfer; PB2's zero shows when asked for.
    const QList<R> gdn2 = build({.gdnId = 2});
    ASSERT_EQ(gdn2.size(), 1);
    expectRow(gdn2[0], batch1, 0, 5, 0, 5);
    EXPECT_EQ(build({.gdnId = 2, .zeroStock = true}).size(), 2);

    // One batch number, typed loosely, with and without its expiry; boxes.
    const QList<R> pb2 = build({.batchNo = QStringLiteral(" pb2 "), .expiry = d(2026, 6, 30), .unitChoice = 1});
    ASSERT_EQ(pb2.size(), 1);
    expectRow(pb2[0], batch2, 0, 3.2, 2.2, 1);
    EXPECT_TRUE(build({.batchNo = QStringLiteral("PB2"), .expiry = d(2026, 7, 31)}).isEmpty());
    EXPECT_EQ(build({.prdId = zinco}).size(), 0);

    const QString heading = BatchStockSummary::Heading(
        {.frDate = d(2026, 4, 1), .asOnDate = d(2026, 5, 31), .gdnId = 2, .gdnName = QStringLiteral("Shop")},
        QStringLiteral("Base Unit"));
    EXPECT_EQ(
        heading,
        QStringLiteral("Batch Number Wise Stock Summary of Godown Shop From 01-Apr-2026 to 31-May-2026 for Base Unit"));
}

TEST_P(StockReportsTest, BatchSummaryRunsOfTwoWorkstationsStayApart)
{
    const BatchStockSummary::Choice c{.frDate = st().gdtFrDate, .asOnDate = d(2026, 5, 31)};
    const QList<QVariantList> rows = BatchStockSummary::Rows(c, BatchStockSummary::Build(st(), c));
    const ReportRun::Table& t = BatchStockSummary::Table();
    const long long mine = ReportRun::Replace(yr(), t, 0, rows);
    const long long theirs = ReportRun::Replace(yr(), t, 0, rows);
    ReportRun::Replace(yr(), t, mine, rows);
    EXPECT_EQ(yr().value("SELECT count(*) FROM TempTbl WHERE RunId = ?", {theirs}).toInt(), 2);
    EXPECT_EQ(yr().value("SELECT count(*) FROM TempTbl WHERE RunId = ?", {mine}).toInt(), 0);
    EXPECT_DOUBLE_EQ(yr().value("SELECT sum(StkVal) FROM TempTbl WHERE RunId = ?", {theirs}).toDouble(),
                     30 * 7 + 10 * 6);
}

INSTANTIATE_BOTH_BACKENDS(StockReportsTest);

}  // namespace
