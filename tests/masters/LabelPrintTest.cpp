// Label lines of a document and the work table of the label reports.
#include "MastersFixture.h"
#include "masters/LabelPrint.h"

// Follows labels from document lines to the work table that the label reports print from. Lines
// reads a document in line order with whole quantities, and WriteLabels replaces the table's
// content with one row per label, so a quantity of 3 gives three equal rows. The runner test needs
// no database: it checks that Run passes the report's file name to whatever function is installed.
class LabelPrintTest : public CompanyTest {};

TEST_P(LabelPrintTest, OneRowPerLabel)
{
    const long long p1 = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
    const long long p2 = MastersData::addProduct(st(), QStringLiteral("Crocin"));
    const long long doc = MastersData::addDoc(st(), 92, QStringLiteral("P"), 1, QDate(2026, 4, 10), 0);
    MastersData::addLine(st(), doc, 2, p2, 1.5, QStringLiteral("C2"), 20, QStringLiteral("B2"),
                         QStringLiteral("2027-01"));
    MastersData::addLine(st(), doc, 1, p1, 3, QStringLiteral("D1"), 31.5, QStringLiteral("B1"));
    const QList<LabelLine> lines = LabelPrint::Lines(st(), doc);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].prdName, QStringLiteral("Dolo 650"));  // line order
    EXPECT_EQ(lines[0].quantity, 3);
    EXPECT_EQ(lines[1].quantity, 1);  // whole labels only
    EXPECT_EQ(lines[1].expiry, QStringLiteral("2027-01"));

    // A row left from an earlier print; it has to be gone after WriteLabels.
    st().gcnDatWk->execute(
        QStringLiteral("INSERT INTO TblPrintLbl (PrintId, PrdId, MrpRate, RetlCode) VALUES (50, 9, 1, 'OLD')"));
    // 3 labels for the first line and 1 for the second, whose 1.5 is cut and not rounded to 2.
    // PrintId runs on from 1 to 4 across both.
    EXPECT_EQ(LabelPrint::WriteLabels(st(), lines), 4);
    QSqlQuery q = st().gcnDatWk->exec(
        QStringLiteral("SELECT PrintId, PrdId, MrpRate, RetlCode, PrdName FROM TblPrintLbl ORDER BY PrintId"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1:%2:%3:%4:%5")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toDouble())
                    .arg(q.value(3).toString(), q.value(4).toString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1:1:31.5:D1:Dolo 650"), QStringLiteral("2:1:31.5:D1:Dolo 650"),
                                 QStringLiteral("3:1:31.5:D1:Dolo 650"), QStringLiteral("4:2:20:C2:Crocin")}));
}

TEST(LabelPrintRunner, HandsTheReportFileToTheInstalledRunner)
{
    AppState st;
    // The runner is shared by the whole program, so the old one is kept and put back at the end.
    // With an empty one installed, Run returns false.
    LabelPrint::Runner old = LabelPrint::SetRunner({});
    EXPECT_FALSE(LabelPrint::Run(st, LabelPrint::Report3x7));
    QString got;
    LabelPrint::SetRunner([&](AppState&, const QString& file) {
        got = file;
        return true;
    });
    EXPECT_TRUE(LabelPrint::Run(st, LabelPrint::Report3x12));
    EXPECT_EQ(got, QStringLiteral("\\RptPrdLbl.rpt"));
    LabelPrint::SetRunner(std::move(old));
}

INSTANTIATE_BOTH_BACKENDS(LabelPrintTest);
