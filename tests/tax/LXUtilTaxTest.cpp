#include "tax/LXUtilTax.h"

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

class TaxSumsTest : public CompanyTest {
protected:
    long long m_detId = 0;

    void doc(long long spId, int docId, const QDate& date, const QList<QVariantMap>& lines, int newId = 0)
    {
        TestBill(st()).id(spId).newId(newId ? newId : st().gintNewId).docId(docId).date(date).insert();
        for (QVariantMap line : lines) {
            line.insert(QStringLiteral("SPDetId"), ++m_detId);
            line.insert(QStringLiteral("SPId"), spId);
            insertRow(yr(), QStringLiteral("SPDet"), line);
        }
    }

    static LXUtilTax::Query period(const QString& kind, double rate, const QDate& from, const QDate& to,
                                   const QList<int>& docIds = {93, 210})
    {
        LXUtilTax::Query q;
        q.taxKind = kind;
        q.rate = rate;
        q.from = from;
        q.to = to;
        q.docIds = docIds;
        return q;
    }
    static LXUtilTax::Query one(long long spId, const QString& kind, double rate, const QList<int>& docIds = {93, 210})
    {
        // Dates far from the document: one document ignores them.
        LXUtilTax::Query q = period(kind, rate, QDate(2026, 12, 1), QDate(2026, 12, 31), docIds);
        q.spId = spId;
        return q;
    }

    // AMBER bills of May: a wholesale bill with a 6% line, a 2.5% line and
    // an inter-state line whose central-rate column also says 6; a retail bill
    // with a line at 6% whose discount and central tax are Null; a purchase
    // (kind 92), a June bill and another company's bill that never count.
    void mayBills()
    {
        doc(1, 93, QDate(2026, 5, 10),
            {{{"Qty", 2},
              {"Rate", 100},
              {"Disc1Val", 10},
              {"Disc3Val", 5},
              {"ExRate", 6},
              {"ExPUnit", 11.1},
              {"SGSTRate", 6},
              {"SGSTVal", 11.1},
              {"CESSRate", 1},
              {"CESSVal", 1.85}},
             {{"Qty", 1}, {"Rate", 50}, {"ExRate", 2.5}, {"ExPUnit", 1.25}, {"SGSTRate", 2.5}, {"SGSTVal", 1.25}},
             {{"Qty", 1}, {"Rate", 1000}, {"ExRate", 6}, {"ExPUnit", 7}, {"IGSTRate", 12}, {"IGSTVal", 120}}});
        doc(2, 210, QDate(2026, 5, 31),
            {{{"Qty", 4}, {"Rate", 25}, {"ExRate", 6}, {"ExPUnit", 6}, {"SGSTRate", 6}, {"SGSTVal", 6}},
             {{"Qty", 1},
              {"Rate", 10},
              {"Disc1Val", QVariant()},
              {"ExRate", 6},
              {"ExPUnit", QVariant()},
              {"SGSTRate", 6}}});
        doc(3, 92, QDate(2026, 5, 15), {{{"Qty", 1}, {"Rate", 9999}, {"ExRate", 6}, {"ExPUnit", 600}}});
        doc(4, 93, QDate(2026, 6, 1), {{{"Qty", 1}, {"Rate", 7777}, {"ExRate", 6}, {"ExPUnit", 500}}});
        doc(5, 93, QDate(2026, 5, 12), {{{"Qty", 1}, {"Rate", 5555}, {"ExRate", 6}, {"ExPUnit", 400}}},
            st().gintNewId + 1);
    }
};

TEST_P(TaxSumsTest, AmberPeriodByKindAndRate)
{
    mayBills();
    const QDate from(2026, 5, 1), to(2026, 5, 31);
    struct Case {
        const char* kind;
        double rate;
        double basic;
        double tax;
    };
    // Basic: inter-state lines only under IGST; an unknown kind sums every
    // line. Tax: no inter-state condition; an unknown kind sums the central
    // tax; AMBER at rate 0 sums every rate.
    const Case cases[] = {
        {"CGST", 6, 185 + 100 + 10, 11.1 + 7 + 6},
        {"VAT", 6, 185 + 100 + 10, 11.1 + 7 + 6},
        {"SGST", 6, 185 + 100 + 10, 11.1 + 6},
        {"CGST", 2.5, 50, 1.25},
        {"IGST", 12, 1000, 120},
        {"CESS", 1, 185, 1.85},
        {"CGST", 18, 0, 0},
        {"XYZ", 6, 185 + 50 + 1000 + 100 + 10, 11.1 + 7 + 6},
        {"CGST", 0, 0, 11.1 + 1.25 + 7 + 6},
    };
    for (const Case& c : cases) {
        const auto q = period(QString::fromLatin1(c.kind), c.rate, from, to);
        EXPECT_NEAR(LXUtilTax::LXBasic(st(), QStringLiteral("AMBER"), q), c.basic, 1e-9) << c.kind << ' ' << c.rate;
        EXPECT_NEAR(LXUtilTax::LXTax(st(), QStringLiteral("AMBER"), q, QStringLiteral("YES")), c.tax, 1e-9)
            << c.kind << ' ' << c.rate;
    }
    // The last day of the period counts; a period without bills gives 0.
    EXPECT_NEAR(LXUtilTax::LXBasic(st(), QStringLiteral("AMBER"), period("CGST", 6, to, to)), 110, 1e-9);
    EXPECT_EQ(
        LXUtilTax::LXBasic(st(), QStringLiteral("AMBER"), period("CGST", 6, QDate(2026, 7, 1), QDate(2026, 7, 31))), 0);
    EXPECT_EQ(LXUtilTax::LXTax(st(), QStringLiteral("AMBER"), period("CGST", 0, QDate(2026, 7, 1), QDate(2026, 7, 31)),
                               QStringLiteral("YES")),
              0);
    // The purchase counts only when its kind is listed.
    EXPECT_NEAR(
        LXUtilTax::LXTax(st(), QStringLiteral("AMBER"), period("CGST", 6, from, to, {92}), QStringLiteral("YES")), 600,
        1e-9);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

TEST_P(TaxSumsTest, OneDocumentIgnoresTheDatesButNotKindOrCompany)
{
    mayBills();
    const QString amber = QStringLiteral("AMBER");
    EXPECT_NEAR(LXUtilTax::LXBasic(st(), amber, one(1, "CGST", 6)), 185, 1e-9);
    EXPECT_NEAR(LXUtilTax::LXTax(st(), amber, one(1, "CGST", 0), QStringLiteral("NO")), 11.1 + 1.25 + 7, 1e-9);
    EXPECT_NEAR(LXUtilTax::LXTax(st(), amber, one(1, "IGST", 0), QStringLiteral("NO")), 120, 1e-9);
    EXPECT_EQ(LXUtilTax::LXBasic(st(), amber, one(3, "CGST", 6)), 0);  // a purchase, kinds 93 and 210
    EXPECT_EQ(LXUtilTax::LXTax(st(), amber, one(5, "CGST", 0), QStringLiteral("NO")), 0);   // another company
    EXPECT_EQ(LXUtilTax::LXTax(st(), amber, one(99, "CGST", 0), QStringLiteral("NO")), 0);  // no such bill
    // No kinds listed, or a model outside the four: 0 and no box.
    EXPECT_EQ(LXUtilTax::LXBasic(st(), amber, one(1, "CGST", 6, {})), 0);
    EXPECT_EQ(LXUtilTax::LXBasic(st(), QStringLiteral("WIP"), one(1, "CGST", 6)), 0);
    EXPECT_EQ(LXUtilTax::LXTax(st(), QStringLiteral("amber"), one(1, "CGST", 0), QStringLiteral("NO")), 0);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

TEST_P(TaxSumsTest, EachModelReadsItsOwnColumns)
{
    // Line A holds a distinct power of two in every amount column and a
    // distinct central rate per model (AMBER 1, STD 2, RETAIL 3, DALVINE 4);
    // line B is at rate 0 everywhere.
    doc(10, 7, QDate(2026, 8, 5),
        {{{"Qty", 2},       {"Rate", 50000},    {"Disc1Val", 1},       {"Disc2Val", 2},    {"Disc3Val", 4},
          {"DiscVal3", 8},  {"ExVal", 16},      {"EduVal", 32},        {"InsVal", 64},     {"HECessVal", 128},
          {"AddVal1", 256}, {"Add1Val", 512},   {"PackChrgVal", 1024}, {"ECessVal", 2048}, {"EDVal", 4096},
          {"STVal", 8192},  {"SGSTVal", 16384}, {"CESSVal", 32768},    {"ExPUnit", 65536}, {"STax1Val", 131072},
          {"ExRate", 1},    {"Disc2Rate", 2},   {"STRate", 3},         {"STax1Rate", 4},   {"SGSTRate", 5},
          {"CESSRate", 7}},
         {{"Qty", 1},
          {"Rate", 3},
          {"ExRate", 0},
          {"Disc2Rate", 0},
          {"STRate", 0},
          {"STax1Rate", 0},
          {"ExPUnit", 0.5},
          {"STVal", 0.25},
          {"STax1Val", 0.125}}});
    const QDate d(2026, 8, 5);
    struct Case {
        const char* model;
        const char* position;
        double ownRate;
        double all;      // basic, kind outside the four: every line
        double atRate;   // basic, CGST at the model's own rate
        double central;  // tax, CGST at the model's own rate
    };
    const Case cases[] = {
        {"AMBER", "E", 1, 100000 - 1 - 4 + 3, 100000 - 1 - 4, 65536},
        {"STD", "E", 2, 100000 - 1 - 4 - 8 + 16 + 32 + 64 + 128 + 3, 100000 - 1 - 4 - 8 + 16 + 32 + 64 + 128, 2},
        {"RETAIL", "E", 3, 100000 - 1 - 2 + 256 + 3, 100000 - 1 - 2 + 256, 8192},
        {"RETAIL", "I", 3, 100000 - 1 - 2 + 256 - 8192 - 16384 - 32768 + 3 - 0.25,
         100000 - 1 - 2 + 256 - 8192 - 16384 - 32768, 8192},
        {"DALVINE", "E", 4, 100000 - 1 + 512 + 1024 + 2048 + 128 + 4096 + 3,
         100000 - 1 + 512 + 1024 + 2048 + 128 + 4096, 131072},
    };
    for (const Case& c : cases) {
        const QString model = QString::fromLatin1(c.model);
        auto q = period(QStringLiteral("OTHER"), 0, d, d, {7});
        q.taxPosition = QString::fromLatin1(c.position);
        EXPECT_NEAR(LXUtilTax::LXBasic(st(), model, q), c.all, 1e-9) << c.model << c.position;
        q.taxKind = QStringLiteral("CGST");
        q.rate = c.ownRate;
        EXPECT_NEAR(LXUtilTax::LXBasic(st(), model, q), c.atRate, 1e-9) << c.model << c.position;
        EXPECT_NEAR(LXUtilTax::LXTax(st(), model, q, QStringLiteral("YES")), c.central, 1e-9) << c.model;
        q.rate = 5;  // no model keeps its central rate at 5: only the state rate is 5
        EXPECT_EQ(LXUtilTax::LXBasic(st(), model, q), 0) << c.model;
        q.taxKind = QStringLiteral("SGST");
        EXPECT_NEAR(LXUtilTax::LXTax(st(), model, q, QStringLiteral("YES")), 16384, 1e-9) << c.model;
        q.taxKind = QStringLiteral("CESS");
        q.rate = 7;
        EXPECT_NEAR(LXUtilTax::LXTax(st(), model, q, QStringLiteral("YES")), 32768, 1e-9) << c.model;
    }

    // Rate 0 differs by model: RETAIL only the lines at 0, AMBER every rate,
    // DALVINE the lines at 0 over a period but the whole of one document, STD
    // by its all-rates flag alone.
    auto zero = period(QStringLiteral("CGST"), 0, d, d, {7});
    EXPECT_NEAR(LXUtilTax::TaxRetail(st(), zero), 0.25, 1e-9);
    EXPECT_NEAR(LXUtilTax::TaxAmber(st(), zero), 65536.5, 1e-9);
    EXPECT_NEAR(LXUtilTax::TaxDalvine(st(), zero), 0.125, 1e-9);
    EXPECT_NEAR(LXUtilTax::TaxDalvine(st(), one(10, "CGST", 0, {7})), 131072.125, 1e-9);
    auto std99 = period(QStringLiteral("CGST"), 99, d, d, {7});
    EXPECT_NEAR(LXUtilTax::LXTax(st(), QStringLiteral("STD"), std99, QStringLiteral("NO")), 2, 1e-9);
    EXPECT_EQ(LXUtilTax::LXTax(st(), QStringLiteral("STD"), std99, QStringLiteral("YES")), 0);
    // A RETAIL tax position other than "E" and "I" gives nothing.
    zero.taxPosition = QStringLiteral("X");
    EXPECT_EQ(LXUtilTax::BasicRetail(st(), zero), 0);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

TEST_P(TaxSumsTest, AFailedReadIsShownWithTheRoutinesLabel)
{
    yr().execRaw(QStringLiteral("DROP TABLE SPDet"));
    const auto q = one(1, QStringLiteral("CGST"), 6);
    EXPECT_EQ(LXUtilTax::LXBasic(st(), QStringLiteral("AMBER"), q), 0);
    EXPECT_EQ(LXUtilTax::LXTax(st(), QStringLiteral("DALVINE"), q, QStringLiteral("NO")), 0);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(BasicRetail) "))) << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(rec.boxes[1].text.startsWith(QStringLiteral("(TaxDalvine) "))) << rec.boxes[1].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
}

INSTANTIATE_BOTH_BACKENDS(TaxSumsTest);

}  // namespace
