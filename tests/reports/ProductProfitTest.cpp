// Product-wise profit over a small year worked out by hand, in both modes and
// by each purchase rate, the rows its report files are fed, and its ledger
// list.
#include "core/ui/TreeFill.h"
#include "printing/ReportRequest.h"
#include "reports/ProductProfitFixture.h"
#include "reports/ui/LVWPrdPrft.h"
#include "stock/StockSql.h"
#include "support/FedReportCheck.h"
#include "support/ListPagesCheck.h"
#include "support/SmallBatches.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>

#include <limits>

namespace {

using Kind = ProductProfit::ListRow::Kind;
using ProductProfit::Mode;
using ProductProfit::RateBasis;

TEST_P(ProductProfitTest, NetRateCompoundsTheFooterAndSpreadsOverTheFreeQuantity)
{
    // The worked example: amount 95, discount 9.5, tax 4.275, gross 89.775 over 12.
    EXPECT_DOUBLE_EQ(
        ProductProfit::NetRate({.rate = 10, .qty = 10, .free = 2, .disc1Val = 5, .discRate = 10, .sTaxRate = 5}),
        7.48125);
    EXPECT_DOUBLE_EQ(ProductProfit::NetRate(
                         {.rate = 100, .qty = 1, .disc3Val = 10, .exPUnit = 10, .addOthRate = 10, .lessOthRate = 50}),
                     55);
    EXPECT_DOUBLE_EQ(ProductProfit::NetRate({.rate = 10}), 0);

    // Of a bill, of the latest purchase up to a date, and the opening's value without one.
    const QList<int> pur = ProductProfit::PurchaseKinds();
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 1), alpha, pur, betaSale, "Sal", STRIP), 0);
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 1), beta, pur, betaSale, "Sal", STRIP), 5);
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 19), alpha, pur, 0, "Pur", STRIP), 5);
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 20), alpha, pur, 0, "Pur", STRIP), 6.3);
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 20), alpha, pur, 0, "Pur", BOX), 63);
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 4), alpha, pur, 0, "Pur", STRIP), 4);
    EXPECT_DOUBLE_EQ(ProductProfit::CalcNetRate(st(), d(2026, 4, 4), alpha, pur, 0, "Sal", STRIP), 0);
}

TEST_P(ProductProfitTest, AllTransactionsFromTheYearStartOpenAtTheOpeningStock)
{
    const QList<ProductProfit::Row> rows = ProductProfit::Build(st(), choice(Mode::AllTransactions));
    EXPECT_TRUE(of(rows, gamma).isEmpty());
    const QList<ProductProfit::Row> a = of(rows, alpha);
    ASSERT_EQ(a.size(), 5);
    struct Want {
        QString type;
        QString party;
        double rct, isu, rate, profit, bal;
    };
    const Want want[] = {{"OPST", "Opening Stock", 0, 0, 4, -40, 10},
                         {"PURC", "MEDI SUPPLIERS", 20, 0, 5, -100, 30},
                         {"SALE", "CITY CHEMIST", 0, 10, 10, 100, 20},
                         {"PURC", "MEDI SUPPLIERS", 10, 0, 6, -60, 30},
                         {"SALE", "CITY CHEMIST", 0, 5, 12, 60, 25}};
    double sum = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].docType, want[i].type);
        EXPECT_EQ(a[i].partyName, want[i].party);
        EXPECT_DOUBLE_EQ(a[i].rctQty.toDouble(), want[i].rct);
        EXPECT_DOUBLE_EQ(a[i].isuQty.toDouble(), want[i].isu);
        EXPECT_DOUBLE_EQ(a[i].rate, want[i].rate);
        EXPECT_DOUBLE_EQ(a[i].profit, want[i].profit);
        EXPECT_DOUBLE_EQ(a[i].clStk.toDouble(), want[i].bal);
        EXPECT_DOUBLE_EQ(a[i].opQty, 10);
        EXPECT_EQ(a[i].prdName, QStringLiteral("ALPHA TAB"));
        EXPECT_EQ(a[i].mainGroup, QStringLiteral("PHARMA"));
        EXPECT_EQ(a[i].subGroup, QStringLiteral("TABLETS"));
        EXPECT_EQ(a[i].unit, QStringLiteral("STRIP"));
        sum += a[i].profit;
    }
    EXPECT_DOUBLE_EQ(sum, -40);
    EXPECT_EQ(a[0].trnId, -1);
    EXPECT_EQ(a[0].docId, 99);
    EXPECT_EQ(a[0].docDate, d(2026, 4, 1));
    EXPECT_EQ(a[1].docNo, QStringLiteral("D %1").arg(a[1].trnId));
    EXPECT_EQ(a[2].docId, 93);
}

TEST_P(ProductProfitTest, AllTransactionsFromMidAprilOpenAtTheStockThenAndTheLastPurchaseRate)
{
    // Before 15 Apr: 10 opening + 20 bought - 10 sold, valued at the 5 Apr purchase.
    const QList<ProductProfit::Row> a =
        of(ProductProfit::Build(st(), choice(Mode::AllTransactions, {}, d(2026, 4, 15))), alpha);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].docType, QStringLiteral("OPST"));
    EXPECT_EQ(a[0].docDate, d(2026, 4, 15));
    EXPECT_DOUBLE_EQ(a[0].opQty, 20);
    EXPECT_DOUBLE_EQ(a[0].clStk.toDouble(), 20);
    EXPECT_DOUBLE_EQ(a[0].rate, 5);
    EXPECT_DOUBLE_EQ(a[0].profit, -100);
    EXPECT_DOUBLE_EQ(a[1].clStk.toDouble(), 30);
    EXPECT_DOUBLE_EQ(a[2].clStk.toDouble(), 25);
    EXPECT_DOUBLE_EQ(a[2].opQty, 20);
}

TEST_P(ProductProfitTest, AsPerSalesByEachPurchaseRate)
{
    struct Case {
        RateBasis basis;
        double cost1, cost2;  // of the 10 Apr and 1 May sales
    };
    for (const Case& c : {Case{RateBasis::RevisedPurchase, 5, 6.3}, Case{RateBasis::LastPurchase, 6, 6},
                          Case{RateBasis::MasterPurchase, 5.5, 5.5}}) {
        SCOPED_TRACE(int(c.basis));
        const QList<ProductProfit::Row> rows = ProductProfit::Build(st(), choice(Mode::AsPerSales, c.basis));
        EXPECT_TRUE(of(rows, gamma).isEmpty());
        const QList<ProductProfit::Row> a = of(rows, alpha);
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[0].docType, QStringLiteral("SALE"));
        EXPECT_DOUBLE_EQ(a[0].rate, 7.2);
        EXPECT_DOUBLE_EQ(a[0].rctQty.toDouble(), 10);
        EXPECT_DOUBLE_EQ(a[0].isuQty.toDouble(), 10);
        EXPECT_DOUBLE_EQ(a[0].clStk.toDouble(), 2);  // billed only
        EXPECT_DOUBLE_EQ(a[0].profit, c.cost1);
        EXPECT_DOUBLE_EQ(salesProfit(a[0]), 72 - 10 * c.cost1);
        EXPECT_DOUBLE_EQ(a[1].rate, 12);
        EXPECT_DOUBLE_EQ(a[1].clStk.toDouble(), -3);
        EXPECT_DOUBLE_EQ(a[1].profit, c.cost2);
        EXPECT_DOUBLE_EQ(salesProfit(a[1]), 60 - 5 * c.cost2);
        EXPECT_EQ(a[1].partyName, QStringLiteral("CITY CHEMIST"));
        EXPECT_GT(a[1].trnId, 0);
        // BETA SYRUP has no purchase: its cost is the opening stock's.
        const QList<ProductProfit::Row> b = of(rows, beta);
        ASSERT_EQ(b.size(), 1);
        EXPECT_DOUBLE_EQ(b[0].profit, 3);
        EXPECT_DOUBLE_EQ(salesProfit(b[0]), 4);
        EXPECT_DOUBLE_EQ(b[0].opQty, 4);
        EXPECT_EQ(b[0].partyName, QStringLiteral("WALK IN"));
        EXPECT_EQ(b[0].trnId, betaSale);
    }
}

// GAMMA twice on one bill, once in boxes of ten strips, and once on the next
// bill: the bill's rows sell at the net rate of its last line, the balance
// runs in strips, and the list made a product at a time is the run's.
TEST_P(ProductProfitTest, AsPerSalesTwoLinesOfABillSellAtItsLastLinesRate)
{
    const auto bill = [&](const QDate& date, const QList<std::pair<int, double>>& lines, double rate) {
        const long long sp = doc(93, date);
        yr().exec("UPDATE SP SET CNTId = ?, AddOthRate = 0, LessOthRate = 0, STaxRate = 0 WHERE SPId = ?",
                  {kChemist, sp});
        for (const auto& [unit, qty] : lines) {
            const long long det =
                line(sp, {.prdId = gamma, .unitId = unit, .qty = qty, .rate = rate * (unit == BOX ? 10 : 1)});
            yr().exec("UPDATE SPDet SET Qty1 = 0, Disc1Val = 0, Disc3Val = 0, ExPUnit = 0 WHERE SPDetId = ?", {det});
        }
        return sp;
    };
    const long long first = bill(d(2026, 6, 1), {{STRIP, 3}, {BOX, 1}}, 4);
    const long long second = bill(d(2026, 6, 2), {{STRIP, 2}}, 5);

    const QList<ProductProfit::Row> g = of(ProductProfit::Build(st(), choice(Mode::AsPerSales)), gamma);
    ASSERT_EQ(g.size(), 3);
    const QList<long long> trn{first, first, second};
    const QList<double> rate{40, 40, 5}, rct{3, 1, 2}, bal{-3, -13, -15};
    for (int i = 0; i < g.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i].trnId, trn[i]);
        EXPECT_DOUBLE_EQ(g[i].rate, rate[i]);
        EXPECT_DOUBLE_EQ(g[i].rctQty.toDouble(), rct[i]);
        EXPECT_DOUBLE_EQ(g[i].clStk.toDouble(), bal[i]);
        EXPECT_EQ(g[i].partyName, QStringLiteral("CITY CHEMIST"));
    }
    EXPECT_EQ(g[0].docNo, g[1].docNo);
    EXPECT_NE(g[1].docNo, g[2].docNo);
    EXPECT_EQ(g[1].docUnitId, BOX);

    const auto cells = [](const QList<ProductProfit::ListRow>& rows) {
        QList<QStringList> out;
        for (const ProductProfit::ListRow& r : rows)
            out << r.cells;
        return out;
    };
    const QList<ProductProfit::ListRow> whole = listed(choice(Mode::AsPerSales), kEvery);
    ProductProfit::ListPages pages(st(), choice(Mode::AsPerSales), 1);
    QList<ProductProfit::ListRow> shown;
    while (pages.more(1, shown)) {
    }
    EXPECT_EQ(cells(shown), cells(whole));
    EXPECT_EQ(whole.size(), 24);
}

TEST_P(ProductProfitTest, AsPerSalesForOneCustomerDoctorOrPatient)
{
    ProductProfit::Choice c = choice(Mode::AsPerSales);
    c.party = ProductProfit::Party::Customer;
    c.custId = kChemist;
    QList<ProductProfit::Row> rows = ProductProfit::Build(st(), c);
    EXPECT_EQ(rows.size(), 2);
    EXPECT_TRUE(of(rows, beta).isEmpty());

    c.party = ProductProfit::Party::Doctor;
    c.name = QStringLiteral("DR O'BRIEN");
    rows = ProductProfit::Build(st(), c);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].prdId, beta);

    c.party = ProductProfit::Party::Patient;
    c.name = QStringLiteral("RAM");
    EXPECT_EQ(ProductProfit::Build(st(), c).size(), 1);
    c.name = QStringLiteral("SHYAM");
    EXPECT_TRUE(ProductProfit::Build(st(), c).isEmpty());
}

// A later piece of the list reads its products' lines from their index
// alone, never the table's rows or every line of the year.
TEST_P(ProductProfitTest, ALaterPieceReadsItsProductsLinesFromTheirIndex)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    QVariantList params;
    const QString sql = ProductProfit::PieceLinesText({alpha, beta}, params);
    QStringList lines;
    QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql, params);
    while (q.next())
        lines << q.value(3).toString();
    EXPECT_EQ(lines, QStringList{"SEARCH SPDet USING COVERING INDEX SPDet_PrdLines (PrdId=?)"});
    // The first piece's count of the products' lines reads the kept positions by their key.
    lines.clear();
    QSqlQuery count = yr().exec("EXPLAIN QUERY PLAN " + StockSql::LinesCountText({alpha, beta}, params), params);
    while (count.next())
        lines << count.value(3).toString();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("SEARCH PrdPos USING INDEX sqlite_autoindex_PrdPos_1 (PrdId=?)"))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join(' ').contains("SCAN")) << lines.join('\n').toStdString();
}

// On the server the first piece's lines reach each line's bill by its key,
// also in the plan a prepared statement keeps after its first runs (never
// a filter over every pair of lines and bills).
TEST_P(ProductProfitTest, TheFirstPiecesLinesReachTheirBillsByKeyInTheKeptPlan)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the server's";
    ProductProfit::Choice c = choice(Mode::AsPerSales);
    c.name = QStringLiteral("RAM");
    for (const ProductProfit::Party party : {ProductProfit::Party::None, ProductProfit::Party::Patient}) {
        c.party = party;
        QVariantList params;
        QString sql = ProductProfit::FirstPieceLinesText(st(), c, {alpha, beta}, params);
        QStringList values;
        for (qsizetype i = 1; sql.contains('?'); ++i) {
            sql.replace(sql.indexOf('?'), 1, QStringLiteral("$%1").arg(i));
            values << QStringLiteral("?");
        }
        yr().execRaw(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
        yr().execRaw(QStringLiteral("SET enable_seqscan = off"));
        yr().execRaw(QStringLiteral("PREPARE piece AS ") + sql);
        const QString plan = PlanOf(yr(), QStringLiteral("EXECUTE piece(%1)").arg(values.join(',')), params);
        yr().execRaw(QStringLiteral("DEALLOCATE piece"));
        yr().execRaw(QStringLiteral("RESET enable_seqscan"));
        yr().execRaw(QStringLiteral("RESET plan_cache_mode"));
        SCOPED_TRACE(plan.toStdString());
        EXPECT_TRUE(plan.contains("Index Cond: (spid = spdet.spid)"));
        for (const char* bad : {"Materialize", "Join Filter", "Hash", "Seq Scan on sp "})
            EXPECT_FALSE(plan.contains(bad)) << bad;
    }
}

// The rows the report files are fed hold what a run of the choice held,
// and nothing is written for them.
TEST_P(ProductProfitTest, TheReportsRowsAreTheRunsRowsAndNoneIsWritten)
{
    const auto field = [](const char* name) {
        return int(ProductProfit::RunRows::Fields().indexOf(QStringLiteral("PrdPrft.") + QLatin1String(name)));
    };
    const std::shared_ptr<ProductProfit::RunRows> all = runRows(choice(Mode::AllTransactions));
    ProductProfit::Choice sales = choice(Mode::AsPerSales);
    EXPECT_EQ(all->size(), 7);
    EXPECT_EQ(runRows(sales)->size(), 3);
    // Nothing ticked: no row.
    sales.subGroupIds.clear();
    EXPECT_EQ(runRows(sales)->size(), 0);

    QStringList openings;
    double profit = 0;
    for (qsizetype r = 0; r < all->size(); ++r) {
        if (all->value(r, field("DocType")) == QVariant(QStringLiteral("OPST")) &&
            all->value(r, field("PrdId")).toLongLong() == alpha)
            openings << all->value(r, field("PartyName")).toString();
        profit += all->value(r, field("Profit")).toDouble();
    }
    EXPECT_EQ(openings, QStringList{QStringLiteral("Opening Stock")});
    EXPECT_DOUBLE_EQ(profit, -42);
    EXPECT_EQ(datWk().value("SELECT count(*) FROM PrdPrft").toInt(), 0);
}

TEST_P(ProductProfitTest, TheLedgerListTotalsProductsSubGroupsAndMainGroups)
{
    const QList<ProductProfit::ListRow> rows = listed(choice(Mode::AllTransactions));
    const QList<Kind> kinds{
        Kind::MainGroup,     Kind::SubGroup,       Kind::Product, Kind::Line,       Kind::Line,     Kind::ProductTotal,
        Kind::SubGroupTotal, Kind::MainGroupTotal, Kind::Blank,   Kind::MainGroup,  Kind::SubGroup, Kind::Product,
        Kind::Line,          Kind::Line,           Kind::Line,    Kind::Line,       Kind::Line,     Kind::ProductTotal,
        Kind::SubGroupTotal, Kind::MainGroupTotal, Kind::Blank,   Kind::TotalProfit};
    ASSERT_EQ(rows.size(), kinds.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, kinds[i]) << i;
        EXPECT_EQ(rows[i].cells.size(), 13);
    }
    EXPECT_EQ(rows[0].cells[3], QStringLiteral("GENERAL"));
    EXPECT_EQ(rows[1].cells[3], QStringLiteral("SYRUPS"));
    EXPECT_EQ(rows[2].cells[3], QStringLiteral("BETA SYRUP"));
    // The opening shows its quantity and rate received; the profit runs on.
    EXPECT_EQ(cells(rows[3], {0, 2, 3, 4, 5, 6, 7, 8, 9}),
              (QStringList{"01-04-2026", "OPST", "Opening Stock", "4.00", "3.00", " ", " ", "4.00", "-12.00"}));
    EXPECT_EQ(cells(rows[4], {0, 2, 3, 4, 5, 6, 7, 8, 9, 11}),
              (QStringList{"12-04-2026", "SALE", "WALK IN", " ", " ", "2.00", "5.00", "2.00", "-2.00", "93"}));
    // The opening's quantity is not a receipt of the totals.
    EXPECT_EQ(cells(rows[5], {3, 4, 6, 9}), (QStringList{"Product Total", "0.00", "2.00", "-2.00"}));
    EXPECT_EQ(cells(rows[6], {3, 4, 6, 9}), (QStringList{"Sub Group Total", "0.00", "2.00", "-2.00"}));
    EXPECT_EQ(cells(rows[7], {3, 4, 6, 9}), (QStringList{"Main Group Total", "0.00", "2.00", "-2.00"}));
    EXPECT_EQ(rows[9].cells[3], QStringLiteral("PHARMA"));
    EXPECT_EQ(rows[16].cells[9], QStringLiteral("-40.00"));
    EXPECT_EQ(cells(rows[17], {3, 4, 6, 9}), (QStringList{"Product Total", "30.00", "15.00", "-40.00"}));
    EXPECT_EQ(cells(rows[19], {3, 4, 6, 9}), (QStringList{"Main Group Total", "30.00", "15.00", "-40.00"}));
    EXPECT_EQ(cells(rows[21], {3, 9}), (QStringList{" Total Profit", "-42.00"}));

    // As per sales each row shows its own profit, the cost as the receipt rate.
    const QList<ProductProfit::ListRow> s = listed(choice(Mode::AsPerSales));
    ASSERT_EQ(s.size(), 18);
    EXPECT_EQ(cells(s[3], {3, 4, 5, 6, 7, 9}), (QStringList{"WALK IN", "2.00", "3.00", "2.00", "5.00", "4.00"}));
    EXPECT_EQ(cells(s[11], {5, 7, 9}), (QStringList{"5.00", "7.20", "22.00"}));
    EXPECT_EQ(cells(s[12], {5, 7, 9}), (QStringList{"6.30", "12.00", "28.50"}));
    EXPECT_EQ(cells(s[13], {3, 4, 6, 9}), (QStringList{"Product Total", "15.00", "15.00", "50.50"}));
    EXPECT_EQ(cells(s[17], {3, 9}), (QStringList{" Total Profit", "54.50"}));
}

TEST_P(ProductProfitTest, TheLedgerWindowShowsTheTotalProfitRedOrGreen)
{
    struct Case {
        Mode mode;
        QList<long long> groups;
        QString total;
        QColor colour;
    };
    for (const Case& c : {Case{Mode::AllTransactions, {1, 2}, "-42.00", QColor(Qt::red)},
                          Case{Mode::AsPerSales, {1, 2}, "54.50", QColor(0, 128, 0)},
                          Case{Mode::AsPerSales, {}, "0.00", QColor(0, 128, 0)}}) {
        SCOPED_TRACE(c.total.toStdString());
        ProductProfit::Choice ch = choice(c.mode);
        ch.subGroupIds = c.groups;
        LVWPrdPrft w(st(), nullptr, std::make_shared<ProductProfit::ListPages>(st(), ch), d(2026, 4, 1), d(2027, 3, 31),
                     c.mode);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Ledger"));
        EXPECT_EQ(w.lblHdng->text(), QStringLiteral(" Product wise profit  From : 01/04/2026 To : 31/03/2027  "));
        QTreeWidget* list = w.findChild<QTreeWidget*>(QStringLiteral("lvwLedger"));
        ASSERT_NE(list, nullptr);
        TreeFill::Finish(list);
        const bool sales = c.mode == Mode::AsPerSales;
        EXPECT_EQ(list->headerItem()->text(5), sales ? QStringLiteral("Pur Rate") : QStringLiteral("Rec Rate"));
        EXPECT_EQ(list->isColumnHidden(4), sales);
        EXPECT_EQ(list->isColumnHidden(8), sales);
        EXPECT_TRUE(list->isColumnHidden(10));
        QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->text(3), QStringLiteral(" Total Profit"));
        EXPECT_EQ(last->text(9), c.total);
        EXPECT_EQ(last->foreground(9).color(), c.colour);
        EXPECT_EQ(last->foreground(3).color(), QColor(Qt::black));
        EXPECT_TRUE(last->font(9).bold());
        if (c.groups.isEmpty()) {
            EXPECT_EQ(list->topLevelItemCount(), 2);
        }
    }
}

TEST_P(ProductProfitTest, TheFirstPageShownEarlyIsTheHeadOfTheWholeRunsList)
{
    struct Case {
        Mode mode;
        RateBasis basis;
        QList<long long> groups;
        QDate fr;
        ProductProfit::Party party = ProductProfit::Party::None;
        QString name = {};
    };
    using ProductProfit::Party;
    const QList<Case> cases{
        {Mode::AllTransactions, RateBasis::RevisedPurchase, {1, 2}, d(2026, 4, 1)},
        {Mode::AllTransactions, RateBasis::RevisedPurchase, {2, 1}, d(2026, 4, 15)},
        {Mode::AsPerSales, RateBasis::RevisedPurchase, {1, 2}, d(2026, 4, 1)},
        {Mode::AsPerSales, RateBasis::LastPurchase, {1, 2}, d(2026, 4, 1)},
        {Mode::AsPerSales, RateBasis::MasterPurchase, {1}, d(2026, 4, 1)},
        {Mode::AsPerSales, RateBasis::RevisedPurchase, {}, d(2026, 4, 1)},
        // Later pieces take their bills from those read once: the party and the period still choose them.
        {Mode::AsPerSales, RateBasis::RevisedPurchase, {1, 2}, d(2026, 4, 15), Party::Customer},
        {Mode::AsPerSales, RateBasis::RevisedPurchase, {1, 2}, d(2026, 4, 1), Party::Doctor, "DR O'BRIEN"},
        {Mode::AsPerSales, RateBasis::LastPurchase, {1, 2}, d(2026, 4, 1), Party::Patient, "RAM"}};
    const auto texts = [](const QList<ProductProfit::ListRow>& rows) {
        QList<QStringList> out;
        for (const ProductProfit::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind)), QString::number(r.profit, 'f', 6)} + r.cells);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.party) * 1000 + int(c.mode) * 100 + int(c.basis) * 10 + int(c.groups.size()));
        ProductProfit::Choice ch = choice(c.mode, c.basis);
        ch.subGroupIds = c.groups;
        ch.frDate = c.fr;
        ch.party = c.party;
        ch.custId = kChemist;
        ch.name = c.name;
        const QList<QStringList> expected = texts(listed(ch, kEvery));

        // A product to a piece, so every piece but the first reads the books
        // anew; then the first piece the mode chooses (as per sales: cut to
        // the products whose lines fill the first page).
        for (const qsizetype firstPiece : {1, 0}) {
            SCOPED_TRACE(firstPiece);
            ProductProfit::ListPages pages(st(), ch, firstPiece);
            ExpectPagesGiveTheWholeRun<ProductProfit::ListRow>(pages, expected, texts);
        }
    }
}

// A piece made after the first page takes its openings from the pass over
// every product: products late in the list, with stock moved before a
// mid-April start, open as the whole run opens them.
TEST_P(ProductProfitTest, LaterPiecesOpenAtTheStockOfThePassOverEveryProduct)
{
    for (int i = 1; i <= 6; ++i) {
        const long long prd = product(QStringLiteral("ZETA %1").arg(i), 2);
        opening(prd, STRIP, 10 * i, 10 * i, 0, 1, 1, 2 + i);
        entry(prd, 92, d(2026, 4, 2), kSupplier, i, 0, 3 + i);
        entry(prd, 93, d(2026, 4, 8), kChemist, 2 * i, 0, 9 + i);
        entry(prd, 93, d(2026, 5, 3), kChemist, i, 1, 11 + i);
    }
    const auto texts = [](const QList<ProductProfit::ListRow>& rows) {
        QList<QStringList> out;
        for (const ProductProfit::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind)), QString::number(r.profit, 'f', 6)} + r.cells);
        return out;
    };
    for (Mode mode : {Mode::AllTransactions, Mode::AsPerSales}) {
        SCOPED_TRACE(int(mode));
        const ProductProfit::Choice ch = choice(mode, RateBasis::RevisedPurchase, d(2026, 4, 15));
        const QList<QStringList> expected = texts(listed(ch, kEvery));
        // Pieces of 1, 2, 4 and 2 products, all but the first after the first page.
        ProductProfit::ListPages pages(st(), ch, 1);
        QList<ProductProfit::ListRow> shown;
        while (pages.more(1, shown)) {
        }
        EXPECT_EQ(texts(shown), expected);
        // The last product, in the fourth piece, is listed.
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                [](const QStringList& r) { return r.contains(QStringLiteral("ZETA 6")); }));
    }
}

// All transactions of many products: the pieces of the list after the first
// take their lines from one read of the period's lines, the whole run too;
// the first piece by its own lines' index. Lines entered out of date order,
// two on one day.
TEST_P(ProductProfitTest, ManyProductsListedPieceByPieceGiveTheWholeRunsRows)
{
    manyProducts();
    const auto texts = [](const QList<ProductProfit::ListRow>& rows) {
        QList<QStringList> out;
        for (const ProductProfit::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind)), QString::number(r.profit, 'f', 6)} + r.cells);
        return out;
    };
    for (const QDate& fr : {d(2026, 4, 1), d(2026, 6, 10)}) {
        SCOPED_TRACE(fr.month());
        const ProductProfit::Choice ch = choice(Mode::AllTransactions, RateBasis::RevisedPurchase, fr);
        const QList<ProductProfit::ListRow> whole = listed(ch, kEvery);
        const QList<QStringList> expected = texts(whole);
        ASSERT_GT(expected.size(), 160);
        // Each sub group lists its products by name, against their ids.
        QList<QStringList> names(1);
        for (const ProductProfit::ListRow& r : whole) {
            if (r.kind == Kind::Product)
                names.last() << r.cells[3];
            if (r.kind == Kind::SubGroupTotal)
                names.append(QStringList());
        }
        ASSERT_EQ(names.size(), 3);
        EXPECT_GE(names[0].size() + names[1].size(), 40);
        EXPECT_EQ(names[0].value(0), QStringLiteral("BETA SYRUP"));
        EXPECT_EQ(names[1].value(0), QStringLiteral("ALPHA TAB"));
        for (QStringList group : names) {
            const QStringList listed = group;
            group.sort();
            EXPECT_EQ(listed, group);
        }
        // The first piece by its product's index; the later ones (2, 4, 8, 16 and the last 12
        // products), which hold most of the journal's lines, from one read of the period's lines.
        ProductProfit::ListPages pages(st(), ch, 1);
        ExpectPagesGiveTheWholeRun<ProductProfit::ListRow>(pages, expected, texts);
        EXPECT_EQ(pages.periodReads(), 1);
    }
}

// On the server the period's lines of many products, the bills of the year
// and a later piece's lines come in batches: read a row or three a batch,
// the whole run, the list made piece by piece and the report's rows made
// piece by piece or at once are those of the default batches; both modes,
// from the year's start and from mid-June.
TEST_P(ProductProfitTest, ReadsInManySmallBatchesGiveTheRowsOfFewBatches)
{
    manyProducts(true);
    const auto texts = [](const QList<ProductProfit::ListRow>& rows) {
        QList<QStringList> out;
        for (const ProductProfit::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind)), QString::number(r.profit, 'f', 6)} + r.cells);
        return out;
    };
    // Every value of the report's rows, made in pieces of n rows or at once.
    const auto reportRows = [&](const ProductProfit::Choice& ch, qsizetype n) {
        ProductProfit::RunRows rows(st(), ch);
        return MadeRows(rows, n);
    };
    constexpr qsizetype kAll = std::numeric_limits<qsizetype>::max();
    for (Mode mode : {Mode::AllTransactions, Mode::AsPerSales}) {
        for (const QDate& fr : {d(2026, 4, 1), d(2026, 6, 15)}) {
            SCOPED_TRACE(QStringLiteral("%1 from %2").arg(int(mode)).arg(fr.toString()).toStdString());
            const ProductProfit::Choice ch = choice(mode, RateBasis::RevisedPurchase, fr);
            const QList<QStringList> expected = texts(listed(ch, kEvery));
            ASSERT_GT(expected.size(), 100);
            const QList<QVariantList> whole = reportRows(ch, kAll);
            ASSERT_EQ(whole, reportRows(ch, 5));
            ASSERT_GT(whole.size(), 20);
            for (int batch : {1, 3}) {
                SCOPED_TRACE(batch);
                const SmallBatches small(batch);
                EXPECT_EQ(texts(listed(ch, kEvery)), expected);
                ProductProfit::ListPages pages(st(), ch, 1);
                ExpectPagesGiveTheWholeRun<ProductProfit::ListRow>(pages, expected, texts);
                EXPECT_EQ(reportRows(ch, kAll), whole);
                EXPECT_EQ(reportRows(ch, 5), whole);
            }
        }
    }
    EXPECT_EQ(ServerStatement::firstBatchRows(), 256);
}

// The report files over the rows made a few products at a time, as the
// window sends them, are the reports of the written run: the preview's first
// page before the rest is made, the whole preview, and the file byte for byte;
// both modes, many products with sales and purchases out of date order.
TEST_P(ProductProfitTest, TheReportOverRowsMadeInPiecesIsTheReportOfTheRun)
{
    manyProducts(true);
    for (const auto& [mode, file] : {std::pair{Mode::AllTransactions, "\\RptPrdPrftAll.rpt"},
                                     std::pair{Mode::AsPerSales, "\\RptPrdPrftSale.rpt"}}) {
        SCOPED_TRACE(file);
        const long long run = writeRun(choice(mode));
        ReportRequest r(st());
        r.setReportFileName(QString::fromLatin1(file));
        r.setSelectionFormula(QStringLiteral("{PrdPrft.PrdPrftId} = ") + QString::number(run));
        r.setFormula(0, QStringLiteral("DateValues = 'From date : 01/04/2026    To Date : 31/03/2027'"));
        ExpectFedReportIsTheRunsReport(
            r,
            [&, mode = mode](ReportRequest& to) {
                auto rows = std::make_shared<ProductProfit::RunRows>(st(), choice(mode));
                to.runFed(
                    ProductProfit::RunRows::Fields(), rows, [rows](qsizetype n) { return rows->more(n); }, 20);
            },
            2, st().dataFolder, 17);
        ReportRun::Delete(datWk(), ProductProfit::Table(), run);
    }
}

// A company closed (or another opened) under a preview still growing ends
// its rows instead of reading on through connections that are gone.
TEST_P(ProductProfitTest, RowsStillToMakeEndWhenTheCompanyCloses)
{
    manyProducts(true);
    for (Mode mode : {Mode::AllTransactions, Mode::AsPerSales}) {
        ProductProfit::RunRows rows(st(), choice(mode));
        ASSERT_TRUE(rows.more(5));
        const qsizetype made = rows.size();
        EXPECT_GT(made, 0);
        const ConnectionPtr year = st().gcnYear;
        st().gcnYear.reset();
        EXPECT_FALSE(rows.more(5));
        EXPECT_EQ(rows.size(), made);
        st().gcnYear = year;
        EXPECT_FALSE(rows.more(5));
    }
}

// A file asked for without its name fails before any row is made.
TEST_P(ProductProfitTest, AFileWithoutItsNameFailsBeforeAnyRowIsMade)
{
    manyProducts(true);
    auto rows = std::make_shared<ProductProfit::RunRows>(st(), choice(Mode::AllTransactions));
    ReportRequest r(st());
    r.setReportFileName(QStringLiteral("\\RptPrdPrftAll.rpt"));
    r.setDestination(ReportRequest::Destination::File);
    try {
        r.runFed(ProductProfit::RunRows::Fields(), rows, [rows](qsizetype n) { return rows->more(n); });
        ADD_FAILURE() << "no failure";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("No output file name was given."));
    }
    EXPECT_EQ(rows->size(), 0);
}

// The lines of a rich-text file as a word processor reads them: one paragraph
// a line, the escapes undone, the page breaks and print date left out.
QStringList paragraphs(const QByteArray& rtf)
{
    QStringList out;
    static const QRegularExpression para(QStringLiteral(R"(\{(?:\\b )?((?:[^\\{}]|\\[\\{}]|\\u-?\d+\?)*)\}\\par)"));
    for (auto m = para.globalMatch(QString::fromLatin1(rtf)); m.hasNext();) {
        QString t = m.next().captured(1);
        t.replace(QRegularExpression(QStringLiteral(R"(\\u(-?\d+)\?)")), QStringLiteral("?"));
        t.replace(QRegularExpression(QStringLiteral(R"(\\([\\{}]))")), QStringLiteral("\\1"));
        if (!t.trimmed().startsWith(QStringLiteral("Printed on")))
            out << t;
    }
    return out;
}

TEST_P(ProductProfitTest, TheReportFilesPrintEachRowsProfit)
{
    struct Case {
        Mode mode;
        const char* file;
        const char* golden;
        QStringList walkIn;  // the cells of the retail sale's line after its party
        const char* total;
    } cases[] = {
        {Mode::AllTransactions,
         "\\RptPrdPrftAll.rpt",
         "reports/PrdWsePrftAll.txt",
         {"0.00", "2.00", "5.00", "2.00", "10.00"},
         "-42.00"},
        {Mode::AsPerSales,
         "\\RptPrdPrftSale.rpt",
         "reports/PrdWsePrftSale.txt",
         {"2.00", "5.00", "3.00", "4.00"},
         "54.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ReportRequest r(st());
        r.setReportFileName(QString::fromLatin1(c.file));
        r.setFormula(0, QStringLiteral("DateValues = 'From date : 01/04/2026    To Date : 31/03/2027'"));
        r.setDestination(ReportRequest::Destination::File);
        r.setPrintFileType(17);
        r.setPrintFileName(QStringLiteral("PrdWsePrft.doc"));
        // As the window sends it: over the rows as they are made.
        auto rows = std::make_shared<ProductProfit::RunRows>(st(), choice(c.mode));
        ASSERT_TRUE(r.runFedAndReport(
            ProductProfit::RunRows::Fields(), rows, [rows](qsizetype n) { return rows->more(n); },
            [&](const DbError& e) { ADD_FAILURE() << e.what(); }))
            << rec.texts().join('|').toStdString();
        QFile f(QDir(st().dataFolder).filePath(QStringLiteral("PrdWsePrft.doc")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = paragraphs(f.readAll());
        EXPECT_EQ(lines.join(QStringLiteral("\n")) + QLatin1Char('\n'), golden(QString::fromLatin1(c.golden)));
        const auto line = [&](const QString& has) {
            for (const QString& l : lines)
                if (l.contains(has))
                    return l.simplified().split(QLatin1Char(' '));
            return QStringList();
        };
        const QStringList walkIn = line(QStringLiteral("WALK IN"));
        EXPECT_EQ(walkIn.mid(walkIn.indexOf(QStringLiteral("IN")) + 1), c.walkIn);
        EXPECT_EQ(line(QStringLiteral("Total Profit")).constLast(), QString::fromLatin1(c.total));
    }
}

INSTANTIATE_BOTH_BACKENDS(ProductProfitTest);

}  // namespace
