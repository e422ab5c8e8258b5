// The GSTR-3B summary over a month of bills worked out by hand, its run of the
// work table, and its list window with the print and the CSV file.
#include "tax/Gstr3B.h"
#include "tax/LXUtilTax.h"
#include "tax/ui/Gstr3BList.h"
#include "tax/ui/rptLX.h"

#include "printing/PrintingTestSupport.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Amounts = std::array<double, Gstr3B::kAmounts>;

struct Expected {
    const char* description;
    Amounts amounts;
};

class Gstr3BTest : public CompanyTest {
protected:
    long long m_detId = 0;

    void doc(long long spId, int docId, const QDate& date, const QList<QVariantMap>& lines,
             const QString& stts = QStringLiteral("1"), int newId = 0)
    {
        TestBill(st()).id(spId).newId(newId ? newId : st().gintNewId).docId(docId).date(date).sttsId(stts).insert();
        for (QVariantMap line : lines) {
            line.insert(QStringLiteral("SPDetId"), ++m_detId);
            line.insert(QStringLiteral("SPId"), spId);
            insertRow(yr(), QStringLiteral("SPDet"), line);
        }
    }

    // May 2026 of an AMBER shop, worked out by hand:
    // purchases (92): same state 950 at 6% (57 + 57) and 200 at 2.5% (5 + 5);
    //   another state 1000 at 12% integrated (120);
    // wholesale (93): a registered party of the same state, 20 of 60 with 2
    //   free less 12 = 1188 at 6% (71.28 + 71.28) and 1000 at 2.5% (25 + 25);
    //   a registered party of another state, 3000 less 100 = 2900 at 12%
    //   integrated (348) and 1% cess (29);
    // retail (210): 300 at 6% (18 + 18) and 80 at 0%;
    // never counted: a sales return (96), a deleted bill, a June bill, another
    //   company's bill.
    void month()
    {
        const auto line = [](double qty, double rate, double disc1, double disc3, double central, double centralTax,
                             double igst = 0, double igstTax = 0, double cess = 0, double cessTax = 0) {
            return QVariantMap{{"Qty", qty},          {"Rate", rate},          {"Disc1Val", disc1},
                               {"Disc3Val", disc3},   {"ExRate", central},     {"ExPUnit", centralTax},
                               {"SGSTRate", central}, {"SGSTVal", centralTax}, {"IGSTRate", igst},
                               {"IGSTVal", igstTax},  {"CESSRate", cess},      {"CESSVal", cessTax}};
        };
        doc(1, 92, QDate(2026, 5, 5), {line(10, 100, 50, 0, 6, 57), line(5, 40, 0, 0, 2.5, 5)});
        doc(2, 92, QDate(2026, 5, 8), {line(2, 500, 0, 0, 0, 0, 12, 120)});
        QVariantMap free = line(20, 60, 0, 12, 6, 71.28);
        free.insert(QStringLiteral("Qty1"), 2);
        doc(3, 93, QDate(2026, 5, 10), {free, line(4, 250, 0, 0, 2.5, 25)});
        doc(4, 93, QDate(2026, 5, 12), {line(10, 300, 100, 0, 0, 0, 12, 348, 1, 29)});
        doc(5, 210, QDate(2026, 5, 31), {line(3, 100, 0, 0, 6, 18), line(1, 80, 0, 0, 0, 0)});
        doc(6, 96, QDate(2026, 5, 22), {line(2, 60, 0, 0, 6, 7.2)});
        doc(7, 93, QDate(2026, 5, 15), {line(100, 100, 0, 0, 6, 600)}, QStringLiteral("0"));
        doc(8, 93, QDate(2026, 6, 1), {line(100, 100, 0, 0, 6, 600)});
        doc(9, 93, QDate(2026, 5, 15), {line(100, 100, 0, 0, 6, 600)}, QStringLiteral("1"), st().gintNewId + 1);
    }

    static Gstr3B::Params may()
    {
        Gstr3B::Params p;
        p.from = QDate(2026, 5, 1);
        p.to = QDate(2026, 5, 31);
        return p;
    }

    static void expectRows(const QList<Gstr3B::Row>& rows, const QList<Expected>& expected)
    {
        ASSERT_EQ(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].description, QString::fromLatin1(expected[i].description)) << "row " << i + 1;
            for (int a = 0; a < Gstr3B::kAmounts; ++a)
                EXPECT_NEAR(rows[i].amounts[a], expected[i].amounts[a], 1e-9) << "row " << i + 1 << " column " << a;
        }
    }
};

TEST_P(Gstr3BTest, MonthWorkedOutByHand)
{
    month();
    expectRows(Gstr3B::Compute(st(), may()), {{"Input Tax ", {}},
                                              {"2.5 %", {200, 5, 200, 5, 0, 0, 0, 0}},
                                              {"6 %", {950, 57, 950, 57, 0, 0, 0, 0}},
                                              {"12 %", {0, 0, 0, 0, 1000, 120, 0, 0}},
                                              {" ", {}},
                                              {"Output Tax Retail ", {}},
                                              {"0 %", {80, 0, 80, 0, 0, 0, 0, 0}},
                                              {"6 %", {300, 18, 300, 18, 0, 0, 0, 0}},
                                              {" ", {}},
                                              {"Output Tax Wholesale ", {}},
                                              {"2.5 %", {1000, 25, 1000, 25, 0, 0, 0, 0}},
                                              {"6 %", {1188, 71.28, 1188, 71.28, 0, 0, 0, 0}},
                                              {"12 %", {0, 0, 0, 0, 2900, 348, 0, 0}},
                                              {"1 %", {0, 0, 0, 0, 0, 0, 2900, 29}},
                                              {"  ", {}},
                                              {"Difference ", {}},
                                              {"Total Difference ", {1418, 52.28, 1418, 52.28, 1900, 228, 2900, 29}}});
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
}

TEST_P(Gstr3BTest, EmptyPeriodGivesTheEightFixedRows)
{
    month();
    Gstr3B::Params p = may();
    p.from = QDate(2026, 7, 1);
    p.to = QDate(2026, 7, 31);
    const QList<Expected> fixed{
        {"Input Tax ", {}}, {" ", {}},           {"Output Tax Retail ", {}}, {" ", {}}, {"Output Tax Wholesale ", {}},
        {"  ", {}},         {"Difference ", {}}, {"Total Difference ", {}}};
    expectRows(Gstr3B::Compute(st(), p), fixed);
    // From after To: the same.
    p.from = QDate(2026, 5, 31);
    p.to = QDate(2026, 5, 1);
    expectRows(Gstr3B::Compute(st(), p), fixed);
    p.modelGroup = QStringLiteral("NONE");
    EXPECT_TRUE(Gstr3B::Compute(st(), p).isEmpty());
}

// The grouped sums give what the single sums of each kind and rate give.
TEST_P(Gstr3BTest, GroupedSumsAgreeWithTheSingleSums)
{
    month();
    LXUtilTax::Query q;
    q.from = QDate(2026, 5, 1);
    q.to = QDate(2026, 5, 31);
    yr().execute(QStringLiteral("DELETE FROM SP WHERE SttsId <> '1' OR NewId <> ?"), {st().gintNewId});
    for (const QList<int>& kinds : {QList<int>{92}, QList<int>{93}, QList<int>{210}, QList<int>{93, 210}}) {
        q.docIds = kinds;
        const LXUtilTax::PeriodSums sums = LXUtilTax::SumsByRate(st(), QStringLiteral("AMBER"), q);
        const struct {
            const char* kind;
            const QMap<double, LXUtilTax::RateSum>& byRate;
        } parts[] = {{"CGST", sums.central}, {"SGST", sums.state}, {"IGST", sums.integrated}, {"CESS", sums.cess}};
        for (const auto& part : parts) {
            ASSERT_FALSE(part.byRate.isEmpty());
            for (auto it = part.byRate.cbegin(); it != part.byRate.cend(); ++it) {
                if (it.key() == 0)
                    continue;  // the single central tax at 0 sums every rate
                LXUtilTax::Query one = q;
                one.taxKind = QString::fromLatin1(part.kind);
                one.rate = it.key();
                EXPECT_NEAR(it->basic, LXUtilTax::LXBasic(st(), QStringLiteral("AMBER"), one), 1e-9)
                    << part.kind << ' ' << it.key();
                EXPECT_NEAR(it->tax, LXUtilTax::LXTax(st(), QStringLiteral("AMBER"), one, QStringLiteral("YES")), 1e-9)
                    << part.kind << ' ' << it.key();
            }
        }
    }
}

// RETAIL: the rate lists follow the chosen section, the amounts cover every
// section; the retail bills' rates include tax under tax system 3.
TEST_P(Gstr3BTest, RetailSectionAndTaxInclusiveRates)
{
    const auto line = [](long long gdn, double qty, double rate, double central, double tax) {
        return QVariantMap{{"GdnId", gdn},      {"Qty", qty},    {"Rate", rate},
                           {"STRate", central}, {"STVal", tax},  {"SGSTRate", central},
                           {"SGSTVal", tax},    {"IGSTRate", 0}, {"CESSRate", 0}};
    };
    doc(1, 135, QDate(2026, 5, 3), {line(1, 1, 112, 6, 6), line(2, 1, 224, 6, 12), line(2, 1, 105, 2.5, 2.5)});
    doc(2, 141, QDate(2026, 5, 4), {line(2, 2, 50, 9, 9)});
    Gstr3B::Params p = may();
    p.modelGroup = QStringLiteral("RETAIL");
    p.sectionGdnId = 1;
    p.taxSystem1 = 3;
    expectRows(Gstr3B::Compute(st(), p), {{"Input Tax ", {}},
                                          {" ", {}},
                                          {"Output Tax Retail ", {}},
                                          {"6 %", {300, 18, 300, 18, 0, 0, 0, 0}},
                                          {" ", {}},
                                          {"Output Tax Wholesale ", {}},
                                          {"  ", {}},
                                          {"Difference ", {}},
                                          {"Total Difference ", {300, 18, 300, 18, 0, 0, 0, 0}}});
    p.sectionGdnId = 0;
    p.taxSystem1 = 0;
    const QList<Gstr3B::Row> all = Gstr3B::Compute(st(), p);
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all[3].description, QStringLiteral("2.5 %"));
    EXPECT_NEAR(all[3].amounts[0], 105, 1e-9);
    EXPECT_EQ(all[4].description, QStringLiteral("6 %"));
    EXPECT_NEAR(all[4].amounts[0], 336, 1e-9);
    EXPECT_EQ(all[7].description, QStringLiteral("9 %"));
    EXPECT_NEAR(all[7].amounts[3], 9, 1e-9);
}

// Two workstations running the summary at once keep their own rows.
TEST_P(Gstr3BTest, EachRunTakesItsOwnId)
{
    month();
    const QList<Gstr3B::Row> rows = Gstr3B::Compute(st(), may());
    const long long first = Gstr3B::WriteRun(datWk(), rows);
    const long long second = Gstr3B::WriteRun(datWk(), rows.mid(0, 3));
    EXPECT_NE(first, second);
    ASSERT_EQ(Gstr3B::ReadRun(datWk(), first).rows.size(), rows.size());
    const ListReportData::Table other = Gstr3B::ReadRun(datWk(), second);
    ASSERT_EQ(other.rows.size(), 3);
    EXPECT_EQ(other.rows[2], (QVariantList{QStringLiteral("6 %"), 950.0, 57.0, 950.0, 57.0, 0.0, 0.0, 0.0, 0.0}));
    Gstr3B::DeleteRun(datWk(), second);
    EXPECT_TRUE(Gstr3B::ReadRun(datWk(), second).rows.isEmpty());
    EXPECT_EQ(Gstr3B::ReadRun(datWk(), first).rows.size(), rows.size());
}

TEST_P(Gstr3BTest, ShowsTheListPrintsAndExportsAndRemovesTheRun)
{
    month();
    setTestCompany(st());
    TextPrinterCapture printer;
    printer.install(st());
    Gstr3B::Params p = may();
    p.from = QDate(2026, 3, 1);  // before the year: moved to its first day
    QPointer<rptLX> w = Gstr3BList::ShowGSTR3B(st(), p, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(p.from, QDate(2026, 4, 1));
    ASSERT_EQ(rec.boxes.size(), 1u);
    rec.clear();
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM Tax3B")).toInt(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Report"));
    EXPECT_EQ(w->lblHdng->text(), QStringLiteral("GSTR - 3B report from 01-Apr-2026 to 31-May-2026 Section = "));
    QTreeWidget* list = w->lvwLedger;
    ASSERT_EQ(list->columnCount(), 9);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("CGSTBasic"));
    ASSERT_EQ(list->topLevelItemCount(), 17);
    EXPECT_EQ(list->topLevelItem(11)->text(0), QStringLiteral("6 %"));
    EXPECT_EQ(list->topLevelItem(11)->text(2), QStringLiteral("71.28"));
    EXPECT_EQ(list->topLevelItem(16)->text(7), QStringLiteral("2900"));
    EXPECT_TRUE(list->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);

    // No print mode chosen: nothing printed, nothing said.
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_TRUE(rec.texts().isEmpty());
    w->optTxMode->setChecked(true);
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("tax/Gstr3B.txt")).toLatin1()));

    const QString csv = printer.path(QStringLiteral("gstr3b.csv"));
    w->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(w->cmdExport, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Export To CSV File Completed")});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("tax/Gstr3B.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        // Five heading lines, a gap, the columns, then the 17 rows.
        ASSERT_EQ(cells.size(), 7 + 17);
        EXPECT_EQ(cells[4].value(0), QStringLiteral("GSTR - 3B REPORT FROM 01-APR-2026 TO 31-MAY-2026 SECTION = ~"));
        EXPECT_EQ(cells[6].mid(0, 9), (QStringList{"DESCRIPTION", "CGSTBASIC", "CGSTVAL", "SGSTBASIC", "SGSTVAL",
                                                   "IGSTBASIC", "IGSTVAL", "CESSBASIC", "CESSVAL"}));
        EXPECT_EQ(cells[7 + 16].mid(0, 9),
                  (QStringList{"TOTAL DIFFERENCE", "1418", "52.28", "1418", "52.28", "1900", "228", "2900", "29"}));
    }
    w->close();
}

TEST_P(Gstr3BTest, NoRowsSaysSoAndShowsNoList)
{
    Gstr3B::Params p = may();
    p.modelGroup = QStringLiteral("NONE");
    EXPECT_EQ(Gstr3BList::ShowGSTR3B(st(), p, nullptr), nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no record for this report.")});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
}

INSTANTIATE_BOTH_BACKENDS(Gstr3BTest);

}  // namespace
