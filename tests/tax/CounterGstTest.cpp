// A counter bill of a product that carries GST: the bill charges the whole
// GST in its two halves, never more than the MRP when sold at the MRP, and
// the bill, the tax accounts and the GSTR-3B give one figure.
#include "counter/CounterFixture.h"

#include "counter/CounterBill.h"
#include "support/BooksCheck.h"
#include "tax/Gstr3B.h"

#include <gtest/gtest.h>

namespace {

class CounterGstTest : public CounterFixture {
protected:
    // The product's rate master gives its GST, as a wholesale line reads it.
    void gst(double cgst, double sgst, double igst)
    {
        TestPartyRate(st())
            .prdId(prd)
            .unitId(STRIP)
            .rateType(QStringLiteral("1"))
            .date(d(2026, 4, 1))
            .actId(0)
            .defType(QStringLiteral("1"))
            .taxRate(cgst)
            .sgst(sgst)
            .igst(igst)
            .insert();
    }
    double posted(long long actId)
    {
        return yr()
            .value(QStringLiteral("Select coalesce(sum(Amt), 0) from File2 where ActId = ?"), {actId})
            .toDouble();
    }
};

TEST_P(CounterGstTest, TheWholeGstGoesInHalvesToTheTaxAccountsAndTheReturn)
{
    struct Case {
        const char* name;
        double cgst, sgst, igst;  // the rate master's
        double rate;              // the line's, MRP 12
        double net, sales, half;
    } cases[] = {
        // 36 at the MRP holds 3.86 of tax: 36 - 36 / 1.12.
        {"at the MRP", 6, 6, 0, 12, 36, 32.14, 1.93},
        {"integrated rate only", 0, 0, 12, 12, 36, 32.14, 1.93},
        // Below the MRP the tax goes on top of the 30: 3.60.
        {"below the MRP", 6, 6, 0, 10, 33.6, 30, 1.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gst(c.cgst, c.sgst, c.igst);
        const auto s = slip(st());
        // What the counter took before: the inward line's first half on top.
        CounterSlips::Line l = batchLine(s.salCntId, b1, 3, c.rate);
        l.mrpRate = 12;
        l.taxType = 1;
        l.taxRate = 6;
        l.taxVal = 2.16;
        CounterSlips::SaveLine(st(), l);
        CounterBill::Input in;
        in.date = day;
        in.salCntId = s.salCntId;
        in.lines = CounterSlips::SlipLines(datWk(), s.salCntId);
        in.lines[0].srNo = 1;
        const CounterBill::Result r = CounterBill::Finalise(st(), in);
        ASSERT_TRUE(r.saved());

        EXPECT_DOUBLE_EQ(
            yr().value(QStringLiteral("Select DocAmt from File1 where File1Id = ?"), {r.file1Id}).toDouble(), c.net);
        EXPECT_DOUBLE_EQ(
            datWk().value(QStringLiteral("Select BillAmt from SalCnt where SalCntId = ?"), {s.salCntId}).toDouble(),
            c.net);
        QSqlQuery q = yr().exec(QStringLiteral("Select Qty * Rate, ExRate, ExPUnit, SGSTRate, SGSTVal, IGSTRate from "
                                               "SPDet where SPId = ?"),
                                {r.spId});
        ASSERT_TRUE(q.next());
        EXPECT_NEAR(q.value(0).toDouble(), c.sales, 0.005);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 6);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.half);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 6);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), c.half);
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 0);
        q.finish();

        // The trial balance: sales, CGST and SGST make up the cash taken.
        EXPECT_DOUBLE_EQ(posted(2), c.sales);
        EXPECT_DOUBLE_EQ(posted(21), c.half);
        EXPECT_DOUBLE_EQ(posted(22), c.half);

        // The return's wholesale block: the same 6 % halves on the same base.
        const QList<Gstr3B::Row> rows = Gstr3B::Compute(st(), {day, day});
        bool found = false;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].description == QStringLiteral("6 %") && i > 0 &&
                rows[i - 1].description == QStringLiteral("Output Tax Wholesale ")) {
                found = true;
                const std::array<double, Gstr3B::kAmounts> want{c.sales, c.half, c.sales, c.half, 0, 0, 0, 0};
                for (int k = 0; k < Gstr3B::kAmounts; ++k)
                    EXPECT_NEAR(rows[i].amounts[k], want[k], 0.001) << k;
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});

        for (const char* table :
             {"SP", "SPDet", "SF1", "SF2", "PrdEntDet where DocId = 93", "File1", "File2", "MdlsDefM", "AgA1"})
            yr().execute(QStringLiteral("Delete from ") + QString::fromLatin1(table));
        mst().execute(QStringLiteral("Delete from PrtyWRate"));
    }
}

INSTANTIATE_BOTH_BACKENDS(CounterGstTest);

}  // namespace
