// Delivery challans read into a wholesale bill: their lines with the rate,
// batch, stock and purchase rate a bill line needs, and the challan each line
// came from.
#include "ChallanData.h"
#include "masters/DocSearch.h"
#include "sales/BillTotals.h"
#include "sales/ChallanInvoice.h"

using namespace SalesDoc;

namespace {

class ChallanInvoiceTest : public ChallanData {
protected:
    void SetUp() override
    {
        ChallanData::SetUp();
        if (IsSkipped())
            return;
        c1 = batch(103, QStringLiteral("C1"), QStringLiteral("31/Mar/2028"));
        move(c1, 99, QDate(2026, 4, 1), 100, 7);
        move(c1, 92, QDate(2026, 4, 5), 50, 7.5);
        move(c1, 95, QDate(2026, 5, 1), 5, 0);  // the challan's own issue
        purchase(101, QDate(2026, 4, 20), 4.25);

        dc1 = header(95, QDate(2026, 5, 1), rama, QStringLiteral("DC"), 1);
        line(dc1, 1,
             {.prdId = 103,
              .qty = 4,
              .free = 1,
              .rate = 18,
              .mrp = 30,
              .batchNo = QStringLiteral("c1 "),
              .expiry = QStringLiteral("31/Mar/2028"),
              .disc = 2.5,
              .cgst = 6,
              .sgst = 6});
        line(dc1, 2, {.qty = 10, .rate = 15, .typedRate = 16, .mrp = 25});
        dc2 = header(95, QDate(2026, 5, 3), rama, QStringLiteral("DC"), 2);
        line(dc2, 1, {.prdId = 102, .qty = 3});
    }

    ChallanInvoice::Bill bill(bool taxInFooter = false) const
    {
        ChallanInvoice::Bill b;
        b.partyId = rama;
        b.billDate = QDate(2026, 5, 10);
        b.gdnId = 2;
        b.taxInFooter = taxInFooter;
        return b;
    }

    long long c1 = 0, dc1 = 0, dc2 = 0;
};

TEST_P(ChallanInvoiceTest, LinesOfTheChallansInTheOrderChosen)
{
    const QList<SalesLine> lines = ChallanInvoice::ReadChallans(st(), {dc2, dc1}, bill());
    ASSERT_EQ(lines.size(), 3);
    // Numbered across the challans.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CellText(lines[i], ColSr), QString::number(i + 1));

    const SalesLine& noRate = lines[0];
    EXPECT_EQ(CellText(noRate, ColCode), QStringLiteral("AMX"));
    EXPECT_EQ(CellText(noRate, ColDcNo), QStringLiteral("DC2"));
    EXPECT_EQ(noRate.dcId.value_or(0), dc2);
    EXPECT_EQ(noRate.dcDate, QDate(2026, 5, 3));
    // No purchase and no master rate: rate 1.
    EXPECT_EQ(noRate.rate.toDouble(), 1.0);

    const SalesLine& b = lines[1];
    EXPECT_EQ(CellText(b, ColName), QStringLiteral("CROCIN 650"));
    EXPECT_EQ(CellText(b, ColBatch), QStringLiteral("c1 "));
    EXPECT_EQ(CellText(b, ColExpiry), QStringLiteral("31/Mar/2028"));
    EXPECT_EQ(CellText(b, ColUnit), QStringLiteral("Stp"));
    EXPECT_EQ(b.qty.toDouble(), 4);
    EXPECT_EQ(b.freeQty.toDouble(), 1);
    EXPECT_EQ(b.rate.toDouble(), 18);
    EXPECT_EQ(b.discRate.toDouble(), 2.5);
    EXPECT_EQ(CellText(b, ColTaxType), QStringLiteral("GST"));
    EXPECT_EQ(CellText(b, ColTaxId), QStringLiteral("4"));
    EXPECT_EQ(b.taxRate.toDouble(), 6);
    EXPECT_EQ(b.sgstRate.toDouble(), 6);
    EXPECT_EQ(CellText(b, ColPrdNoCtrl), QStringLiteral("1"));
    // The batch found by number and expiry whatever their case and blanks;
    // its closing stock without the challan's quantity added back.
    EXPECT_EQ(b.prdEntId.value_or(0), c1);
    EXPECT_EQ(b.available.toDouble(), 145);
    EXPECT_EQ(b.purRate.toDouble(), 7);
    EXPECT_EQ(b.mrpPerBase.toDouble(), 30);
    EXPECT_EQ(b.profit.toDouble(), 44);  // (18 - 7) x 4
    EXPECT_EQ(CellText(b, ColDcNo), QStringLiteral("DC1"));
    EXPECT_EQ(b.dcId.value_or(0), dc1);
    EXPECT_EQ(b.dcDate, QDate(2026, 5, 1));

    const SalesLine& typed = lines[2];
    EXPECT_EQ(typed.rate.toDouble(), 16);  // the rate as typed on the challan
    EXPECT_EQ(typed.prdEntId.value_or(0), 0);
    EXPECT_EQ(typed.available.toDouble(), 0);
    EXPECT_EQ(typed.purRate.toDouble(), 4.25);  // the latest inward line
}

TEST_P(ChallanInvoiceTest, TaxInTheFooterReadsNoLineTax)
{
    const QList<SalesLine> lines = ChallanInvoice::ReadChallans(st(), {dc1}, bill(true));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].taxRate.toDouble(), 0);
    EXPECT_EQ(lines[0].taxVal.toDouble(), 0);
    EXPECT_FALSE(lines[0].sgstRate.isValid());
}

// The bill's totals work on the lines' actual rate: read in, the lines keep
// their worth whether the tax is in the footer or in the lines.
TEST_P(ChallanInvoiceTest, TheLinesReadInKeepTheirAmountsUnderBothTaxPositions)
{
    for (const bool footer : {true, false}) {
        SCOPED_TRACE(footer ? "tax in the footer" : "tax in the lines");
        QList<SalesLine> lines = ChallanInvoice::ReadChallans(st(), {dc1}, bill(footer));
        ASSERT_EQ(lines.size(), 2);
        BillTotals::Options o;
        o.taxPos = footer ? 1 : 2;
        o.taxOnWhat = 2;
        for (SalesLine& l : lines)
            BillTotals::RecomputeLine(l, o);
        EXPECT_DOUBLE_EQ(lines[0].actualRate.toDouble(), 18);
        EXPECT_DOUBLE_EQ(lines[0].amount.toDouble(), 72);   // 4 at 18
        EXPECT_DOUBLE_EQ(lines[1].amount.toDouble(), 160);  // 10 at the typed 16
        // 2.5% off 72, and with the tax in the lines 6% + 6% on what is left.
        EXPECT_DOUBLE_EQ(lines[0].totAmount.toDouble(), footer ? 70.2 : 78.62);
        EXPECT_DOUBLE_EQ(lines[1].totAmount.toDouble(), 160);
    }
}

TEST_P(ChallanInvoiceTest, RateOfALineWithoutOne)
{
    // The party's own sales rate when no purchase gives one.
    TestPartyRate(st())
        .id(1)
        .prdId(102)
        .actId(rama)
        .rateType(QStringLiteral("2"))
        .date(QDate(2026, 4, 1))
        .unitId(2)
        .purRate(0)
        .salRate(9.5)
        .mrp(0)
        .rateA(0)
        .insert();

    EXPECT_EQ(ChallanInvoice::RateWithoutChallanRate(st(), 102, 2, bill()), 9.5);
    EXPECT_EQ(ChallanInvoice::ReadChallans(st(), {dc2}, bill()).at(0).rate.toDouble(), 9.5);
}

TEST_P(ChallanInvoiceTest, ATiedChallanIsNotOfferedAgain)
{
    auto offered = [&] {
        QList<long long> ids;
        for (const DocRow& r : DocSearch::OpenPartyDocuments(st(), 95, rama, QDate(2026, 5, 10)))
            ids << r.id;
        return ids;
    };
    EXPECT_EQ(offered(), (QList<long long>{dc1, dc2}));
    // What the save writes for a bill that took the first challan.
    const long long bill = header(93, QDate(2026, 5, 10), rama, QStringLiteral("S"), 9);
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {bill, dc1});
    EXPECT_EQ(offered(), QList<long long>{dc2});
    // A link to a bill that is gone holds nothing: the challan is offered again.
    yr().execute(QStringLiteral("DELETE FROM SP WHERE SPId = ?"), {bill});
    EXPECT_EQ(offered(), (QList<long long>{dc1, dc2}));
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"),
                 {header(93, QDate(2026, 5, 10), rama, QStringLiteral("S"), 10), dc1});
    // Neither another party's nor a later challan.
    EXPECT_TRUE(DocSearch::OpenPartyDocuments(st(), 95, shop, QDate(2026, 5, 10)).isEmpty());
    EXPECT_TRUE(DocSearch::OpenPartyDocuments(st(), 95, rama, QDate(2026, 5, 2)).isEmpty());
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(ChallanInvoiceTest);
