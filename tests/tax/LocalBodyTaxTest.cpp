// Local body tax: the rate table saved and read back, the rate that applies
// on a day, and the report of a period worked out by hand.
#include "tax/LocalBodyTax.h"

#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using LocalBodyTax::Rate;

class LocalBodyTaxTest : public CompanyTest {
protected:
    long long m_detId = 0;

    QList<Rate> rates() const
    {
        // Saved out of date order on purpose.
        return {{QDate(2026, 10, 1), 5, 2}, {QDate(2026, 4, 1), 5, 1}, {QDate(2026, 4, 1), 12.5, 1.5}};
    }
    static QStringList texts(const QList<Rate>& rs)
    {
        QStringList out;
        for (const Rate& r : rs)
            out << r.date.toString(Qt::ISODate) + QStringLiteral(" %1 %2").arg(r.vatRate).arg(r.lbtRate);
        return out;
    }

    void bill(long long spId, int docId, const QDate& date, long long no, long long party,
              const QList<QVariantMap>& lines, int oldId = 0)
    {
        TestBill(st())
            .id(spId)
            .docId(docId)
            .date(date)
            .pref(QStringLiteral("WS"))
            .no(no)
            .act1Id(party)
            .oldId(oldId ? oldId : st().gintOldId)
            .insert();
        for (QVariantMap l : lines) {
            l.insert(QStringLiteral("SPDetId"), ++m_detId);
            l.insert(QStringLiteral("SPId"), spId);
            insertRow(yr(), QStringLiteral("SPDet"), l);
        }
    }
    static QVariantMap line(long long prd, double qty, double rate, double vat, double disc1 = 0, double disc3 = 0)
    {
        return {{"PrdId", prd},      {"Qty", qty},        {"Rate", rate},
                {"Disc1Val", disc1}, {"Disc3Val", disc3}, {"ExRate", vat}};
    }

    // June to October 2026 of a wholesaler, worked out by hand. LBT rates:
    // VAT 5% at 1% from April and 2% from October, VAT 12.5% at 1.5%.
    // Ganesh Traders pays LBT, Shree Medicals does not.
    void year()
    {
        LocalBodyTax::SaveRates(set(), st().gintNewId, rates());
        TestAccount(st()).id(11).name(QStringLiteral("Ganesh Traders")).set(QStringLiteral("LBTParty"), 1).insert();
        TestAccount(st()).id(12).name(QStringLiteral("Shree Medicals")).set(QStringLiteral("LBTParty"), 0).insert();
        TestProduct(st()).id(101).name(QStringLiteral("PARACETAMOL 500")).insert();
        TestProduct(st()).id(102).name(QStringLiteral("CROCIN")).insert();
        // 3 x 10.556 = 31.668, kept as 31.67; at 1%: 0.3167.
        // 10 x 50 less 20 and 5 = 475 at 12.5% VAT; at 1.5%: 7.125.
        bill(1, 93, QDate(2026, 6, 10), 1, 11, {line(101, 3, 10.556, 5), line(102, 10, 50, 12.5, 20, 5)});
        // After the October change: 200 at 2%, 4.
        bill(2, 93, QDate(2026, 10, 5), 2, 11, {line(101, 2, 100, 5)});
        // No LBT party: 80 without LBT.
        bill(3, 93, QDate(2026, 7, 1), 3, 12, {line(101, 1, 80, 5)});
        // Never in the sales report: a retail bill, another year's bill.
        bill(4, 210, QDate(2026, 6, 11), 4, 11, {line(101, 1, 1000, 5)});
        bill(5, 93, QDate(2026, 6, 12), 5, 11, {line(101, 1, 1000, 5)}, st().gintOldId + 1);
        // A sales return: 40 at 1% in June, listed positive.
        bill(6, 96, QDate(2026, 6, 20), 1, 11, {line(101, 1, 40, 5)});
    }

    LocalBodyTax::Report run(LocalBodyTax::Kind kind, const QDate& from = QDate(2026, 4, 1),
                             const QDate& to = QDate(2027, 3, 31))
    {
        return LocalBodyTax::Run(yr(), mst(), set(), st().gintNewId, st().gintOldId, kind, from, to);
    }
};

TEST_P(LocalBodyTaxTest, TheRateTableIsSavedAndReadBackByDate)
{
    LocalBodyTax::SaveRates(set(), st().gintNewId, rates());
    EXPECT_EQ(texts(LocalBodyTax::ReadRates(set())),
              (QStringList{"2026-04-01 5 1", "2026-04-01 12.5 1.5", "2026-10-01 5 2"}));
    // Ids follow the saving order, and each save numbers them anew from 1.
    EXPECT_EQ(set().value(QStringLiteral("SELECT LBTSetId FROM LBTSet WHERE LBTRate = 2")).toInt(), 1);
    LocalBodyTax::SaveRates(set(), st().gintNewId, {rates().value(2)});
    EXPECT_EQ(texts(LocalBodyTax::ReadRates(set())), (QStringList{"2026-04-01 12.5 1.5"}));
    EXPECT_EQ(set().value(QStringLiteral("SELECT max(LBTSetId) FROM LBTSet")).toInt(), 1);
    LocalBodyTax::SaveRates(set(), st().gintNewId, {});
    EXPECT_TRUE(LocalBodyTax::ReadRates(set()).isEmpty());
}

TEST(LocalBodyTaxRate, TheLatestRateOnOrBeforeTheDayForExactlyThatVatRate)
{
    const QList<Rate> rs{{QDate(2026, 10, 1), 5, 2}, {QDate(2026, 4, 1), 5, 1}, {QDate(2026, 4, 1), 12.5, 1.5}};
    struct Case {
        QDate day;
        double vat;
        double lbt;
    } cases[] = {{QDate(2026, 6, 1), 5, 1},  {QDate(2026, 9, 30), 5, 1}, {QDate(2026, 10, 1), 5, 2},
                 {QDate(2027, 1, 1), 5, 2},  {QDate(2026, 3, 31), 5, 0}, {QDate(2026, 6, 1), 12.5, 1.5},
                 {QDate(2026, 6, 1), 12, 0}, {QDate(2026, 6, 1), 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LocalBodyTax::GETLBTRate(rs, c.day, c.vat), c.lbt)
            << c.day.toString(Qt::ISODate).toStdString() << " " << c.vat;
    // Two rows of one date and VAT rate: the first saved holds.
    EXPECT_EQ(LocalBodyTax::GETLBTRate({{QDate(2026, 4, 1), 5, 3}, {QDate(2026, 4, 1), 5, 4}}, QDate(2026, 5, 1), 5),
              3);
}

TEST_P(LocalBodyTaxTest, TheSalesReportOfAYearWorkedOutByHand)
{
    year();
    const QList<QStringList> expected{
        {"1", "10-06-2026", "WS1", " Ganesh Traders", " PARACETAMOL 500", "3.00", "10.56", "31.67", "5.00", "1.00",
         "0.32"},
        {"2", "10-06-2026", "WS1", " Ganesh Traders", " CROCIN", "10.00", "50.00", "475.00", "12.50", "1.50", "7.13"},
        {"3", "01-07-2026", "WS3", " Shree Medicals", " PARACETAMOL 500", "1.00", "80.00", "80.00", "5.00", "0.00",
         "0.00"},
        // The bill's own date picks October's rate, not the period's start.
        {"4", "05-10-2026", "WS2", " Ganesh Traders", " PARACETAMOL 500", "2.00", "100.00", "200.00", "5.00", "2.00",
         "4.00"},
        // 0.3167 + 7.125 + 4 = 11.4417.
        {"", " ", " ", " ", " ", " ", "Total ", "786.67", " ", " ", "11.44"}};
    const LocalBodyTax::Report r = run(LocalBodyTax::Kind::Sales);
    EXPECT_EQ(LocalBodyTax::ListRows(r), expected);
    EXPECT_DOUBLE_EQ(r.lbtTotal, 11.4417);
    EXPECT_EQ(LocalBodyTax::Heading(LocalBodyTax::Kind::Sales, QDate(2026, 4, 1), QDate(2027, 3, 31)),
              QStringLiteral("LBT Sales Report from 01-Apr-2026 to 31-Mar-2027"));
}

TEST_P(LocalBodyTaxTest, ReturnsArePositiveAndThePeriodBounds)
{
    year();
    const QList<QStringList> returns{{"1", "20-06-2026", "WS1", " Ganesh Traders", " PARACETAMOL 500", "1.00", "40.00",
                                      "40.00", "5.00", "1.00", "0.40"},
                                     {"", " ", " ", " ", " ", " ", "Total ", "40.00", " ", " ", "0.40"}};
    EXPECT_EQ(LocalBodyTax::ListRows(run(LocalBodyTax::Kind::SalesReturn)), returns);
    // One day's bills only, the day itself counting.
    EXPECT_EQ(run(LocalBodyTax::Kind::Sales, QDate(2026, 7, 1), QDate(2026, 7, 1)).lines.size(), 1);
    // From after To: nothing.
    EXPECT_TRUE(run(LocalBodyTax::Kind::Sales, QDate(2026, 8, 1), QDate(2026, 7, 1)).lines.isEmpty());
    EXPECT_TRUE(run(LocalBodyTax::Kind::Purchase).lines.isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(LocalBodyTaxTest);

}  // namespace
