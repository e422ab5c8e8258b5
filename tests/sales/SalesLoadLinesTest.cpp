// A saved bill's lines loaded again: the batch each line took, the stock the
// bill sees as its own, the purchase rate and the challan it came from.
#include "ChallanData.h"

#include <QTest>

using namespace SalesDoc;

namespace {

class SalesLoadLinesTest : public ChallanData {
protected:
    // A bill with two lines of batch C1 and one of a product without
    // batches; the bill's own issue is in the batch's movements.
    long long batchBill()
    {
        c1 = batch(103, QStringLiteral("C1"), QStringLiteral("31/Mar/2028"));
        move(c1, 99, QDate(2026, 4, 1), 100, 7);
        move(c1, 92, QDate(2026, 4, 5), 50, 7.5);
        move(c1, 93, QDate(2026, 5, 2), 30, 0);  // another bill
        purchase(101, QDate(2026, 4, 20), 4.25);
        const long long spId = header(93, QDate(2026, 5, 10), rama, QStringLiteral("WS"), 9);
        const Line a{.prdId = 103,
                     .qty = 10,
                     .free = 2,
                     .rate = 18,
                     .mrp = 30,
                     .batchNo = QStringLiteral("C1"),
                     .expiry = QStringLiteral("31/Mar/2028")};
        line(spId, 1, a);
        Line b = a;
        b.qty = 5;
        b.free = 0;
        line(spId, 2, b);
        line(spId, 3, {.qty = 10, .rate = 21, .mrp = 30});
        move(c1, 93, QDate(2026, 5, 10), 12, 0, spId);
        move(c1, 93, QDate(2026, 5, 10), 5, 0, spId);
        return spId;
    }
    long long c1 = 0;
};

TEST_P(SalesLoadLinesTest, LinesCarryTheirBatchStockAndPurchaseRate)
{
    const LoadedDoc d = LoadDoc(st(), batchBill(), 93, false);
    ASSERT_TRUE(d.found);
    ASSERT_EQ(d.lines.size(), 3);
    for (int i : {0, 1}) {
        const SalesLine& l = d.lines[i];
        EXPECT_EQ(l.prdEntId.value_or(0), c1);
        // 100 + 50 - 30 - 17: the bill's own 17 are added back by the window.
        EXPECT_EQ(l.available, 103);
        EXPECT_EQ(l.purRate, 7);
        EXPECT_EQ(l.mrpPerBase, 30);
    }
    EXPECT_EQ(d.lines[0].profit, 110);  // (18 - 7) x 10
    EXPECT_EQ(d.lines[0].savedQty, 12);
    const SalesLine& plain = d.lines[2];
    EXPECT_EQ(plain.prdEntId.value_or(0), 0);
    EXPECT_EQ(plain.available, 0);
    EXPECT_EQ(plain.purRate, 4.25);
    EXPECT_EQ(plain.profit, 167.5);
    EXPECT_EQ(CellText(plain, ColRate), QStringLiteral("21"));  // no typed rate: the actual one
    EXPECT_EQ(CellText(plain, ColActualRate), QStringLiteral("21"));
    EXPECT_FALSE(d.fromDC);
    // No challan date stored: today.
    EXPECT_EQ(plain.dcDate, QDate::currentDate());
}

// The lines' batches are read for the whole bill at once: each line still
// finds its own batch by number (any case, trimmed) and expiry, with that
// batch's stock and purchase rate; a number the register lacks finds none.
TEST_P(SalesLoadLinesTest, EachLineTakesItsOwnBatchAmongMany)
{
    const long long may28 = batch(103, QStringLiteral("C1"), QStringLiteral("31/Mar/2028"));
    const long long sep27 = batch(103, QStringLiteral("C1"), QStringLiteral("30/Sep/2027"));
    const long long other = batch(103, QStringLiteral("C2"), QStringLiteral("31/Mar/2028"));
    move(may28, 99, QDate(2026, 4, 1), 40, 6);
    move(sep27, 99, QDate(2026, 4, 1), 25, 5);
    move(other, 92, QDate(2026, 4, 3), 60, 8);
    move(other, 93, QDate(2026, 4, 9), 15, 0);
    const long long spId = header(93, QDate(2026, 5, 10), rama, QStringLiteral("WS"), 9);
    struct Case {
        const char* batchNo;
        const char* expiry;
        long long prdEntId;
        double stock;
        double purRate;
    };
    const Case cases[] = {
        {"C1", "31/Mar/2028", may28, 40, 6},
        {" c1 ", "30/Sep/2027", sep27, 25, 5},
        {"C2", "31/Mar/2028", other, 45, 8},
        {"C9", "31/Mar/2028", 0, 0, 0},
    };
    int sr = 0;
    for (const Case& c : cases)
        line(spId, ++sr,
             {.prdId = 103,
              .qty = 1,
              .rate = 10,
              .mrp = 30,
              .batchNo = QString::fromLatin1(c.batchNo),
              .expiry = QString::fromLatin1(c.expiry)});
    const LoadedDoc d = LoadDoc(st(), spId, 93, false);
    ASSERT_EQ(d.lines.size(), std::size(cases));
    for (qsizetype i = 0; i < d.lines.size(); ++i) {
        SCOPED_TRACE(cases[i].batchNo);
        EXPECT_EQ(d.lines[i].prdEntId.value_or(0), cases[i].prdEntId);
        EXPECT_EQ(d.lines[i].available, cases[i].stock);
        EXPECT_EQ(d.lines[i].purRate, cases[i].purRate);
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(SalesLoadLinesTest, ALineFromAChallanMarksTheBill)
{
    const long long spId = header(93, QDate(2026, 5, 10), rama, QStringLiteral("WS"), 9);
    line(spId, 1, {.rate = 10});
    yr().execute(QStringLiteral("UPDATE SPDet SET LnkTrnId = 41, LnkDocNo = 'DC7 ', DCDateNew = ? WHERE SPId = ?"),
                 {QDate(2026, 5, 2), spId});
    const LoadedDoc d = LoadDoc(st(), spId, 93, false);
    ASSERT_EQ(d.lines.size(), 1);
    EXPECT_TRUE(d.fromDC);
    EXPECT_EQ(CellText(d.lines[0], ColDcNo), QStringLiteral("DC7"));
    EXPECT_EQ(d.lines[0].dcId.value_or(0), 41);
    EXPECT_EQ(d.lines[0].dcDate, QDate(2026, 5, 2));
}

TEST_P(SalesLoadLinesTest, TaxInTheFooterLoadsNoLineTax)
{
    struct Case {
        double cgst;
        bool otherSettings;
    };
    for (const Case c : {Case{4, true}, Case{0, false}}) {
        Bill b;
        b.act1Id = rama;
        b.no = c.cgst > 0 ? 1 : 2;
        b.lineTax = c.cgst;
        const LoadedDoc d = LoadDoc(st(), addBill(b), 93, true);
        ASSERT_TRUE(d.found);
        EXPECT_EQ(d.otherSettings, c.otherSettings);
        const SalesLine& l = d.lines[0];
        EXPECT_EQ(CellText(l, ColTaxType), QString());
        for (int col : {ColTaxRate, ColTaxVal, ColAddOnFG, ColTaxId})
            EXPECT_EQ(Cell(l, col).toDouble(), 0) << col;
        EXPECT_FALSE(l.sgstRate.has_value());  // saved 6, not loaded
    }
}

// A loaded line keeps the pack figure its row holds, and shows it as its digits.
TEST_P(SalesLoadLinesTest, ALoadedLineKeepsItsRowsPackFigure)
{
    const long long spId = batchBill();
    for (const auto& [srNo, qty2] : {std::pair{1, 12.25}, std::pair{3, 10.0}})
        yr().execute(QStringLiteral("UPDATE SPDet SET Qty2 = ? WHERE SPId = ? AND SrNo = ?"), {qty2, spId, srNo});
    const LoadedDoc d = LoadDoc(st(), spId, 93, false);
    ASSERT_EQ(d.lines.size(), 3);
    EXPECT_EQ(d.lines[0].packQty, 12.25);
    EXPECT_EQ(d.lines[0].pack, QStringLiteral("12.25"));
    EXPECT_EQ(d.lines[1].packQty, 0);
    EXPECT_EQ(d.lines[1].pack, QStringLiteral("0"));
    EXPECT_EQ(d.lines[2].packQty, 10);
    EXPECT_EQ(CellText(d.lines[2], ColPack), QStringLiteral("10"));
}

TEST_P(SalesLoadLinesTest, TheWindowSeesTheBillsOwnQuantitiesAsAvailable)
{
    setFormString(options({{4, '2'}}));
    const std::unique_ptr<FrmSalesPhrmI> w = createWindow("mnuSalesW1", batchBill());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->state.lines.size(), 4);  // the three lines and the entry row
    // 103 in stock plus the 12 and 5 this bill issued of the batch.
    EXPECT_EQ(w->state.lines[0].available, 120);
    EXPECT_EQ(w->state.lines[1].available, 120);
    EXPECT_EQ(CellText(w->state.lines[3], ColSr), QStringLiteral("4"));
    EXPECT_FALSE(w->state.lines[3].isProduct());
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(SalesLoadLinesTest);
