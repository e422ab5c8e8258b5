/*
 * Exports one sales bill to a database file of its own and reads that file back to check what was
 * written. The fixture stores the masters and one earlier bill line in the company's data and
 * fills a header; each test adds its bill lines, calls the export with a chosen path, and opens
 * the result through a separate connection. Expected values therefore come partly from the header
 * and lines passed in and partly from the masters. The tests run on both back ends, while the
 * exported file is read as SQLite on either.
 */
#include "sales/ExportPurchase.h"

#include "core/Databases.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

class ExportPurchaseTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested again
        // here before st() is used.
        if (IsSkipped())
            return;
        TestAccountGroup(st())
            .id(31)
            .name(QStringLiteral("Chemists"))
            .type(QStringLiteral("CUST"))
            .code(QStringLiteral("CH"))
            .insert();
        // The name is the same as header.partyName below. The header is given no account id, yet
        // the file is expected to hold this account's code R-7 and its group Chemists.
        TestAccount(st())
            .id(40)
            .grpId(31)
            .name(QStringLiteral("Ramesh Medicals"))
            .code(QStringLiteral("R-7"))
            .type(QStringLiteral("D"))
            .insert();
        TestProductMainGroup(st()).id(5).name(QStringLiteral("Medicines")).code(QStringLiteral("MED")).insert();
        TestProductGroup(st()).id(6).name(QStringLiteral("Tablets")).mainId(5).code(QStringLiteral("TAB")).insert();
        TestProductName(st(), 1).id(8).name(QStringLiteral("Cipla")).insert();
        // Links the rows above: group 6 leads to main group 5, and PrdId1 points to the name with
        // id 8, so one product brings Tablets, Medicines and Cipla into the export.
        TestProduct(st())
            .id(70)
            .name(QStringLiteral("Paracip 500"))
            .grpId(6)
            .type(QStringLiteral("T"))
            .unit1(3)
            .set(QStringLiteral("PrdId1"), 8)
            .insert();
        TestBill(st()).id(1).docId(93).insert();
        // The earlier line that the export counts on from: 41 is taken from "000041x" despite the
        // trailing letter, and the new lines are expected to carry "000042".
        TestBillLine(st()).id(1).spId(1).set(QStringLiteral("PrdExt4"), QStringLiteral("000041x")).insert();

        // The blanks here and in the godown name are deliberate: the file must hold "WS" and
        // "Main".
        header.docPrefix = QStringLiteral(" WS ");
        header.docNo = 12;
        header.docDate = QDate(2026, 6, 10);
        header.dueDays = QStringLiteral("30");
        header.partyName = QStringLiteral("Ramesh Medicals");
        header.godownName = QStringLiteral("Main ");
        header.godownId = 2;
        header.disc1 = 12.5;
    }

    // Amounts are picked to show conversions: 10 plus 2 free gives a BasQty of 12, a discount of
    // 1.234 is stored as 1.23, and the tax text " 5.40" becomes the number 5.4.
    ExportPurchase::Line line(int sr, long long prdId, const QDate& expiry)
    {
        ExportPurchase::Line l;
        l.srNo = sr;
        l.prdCode = QStringLiteral(" P%1 ").arg(sr);
        l.prdId = prdId;
        l.prdName = QStringLiteral("Item %1").arg(sr);
        l.qty = 10;
        l.freeQty = 2;
        l.rate = 4.5;
        l.basRate = 4;
        l.disc1Val = 1.234;
        l.batchNo = QStringLiteral("B%1").arg(sr);
        l.expiry = expiry;
        l.lineTax = QStringLiteral(" 5.40");
        l.totalAmt = 45;
        return l;
    }

    // The rows of a table of the exported file, each as "column=value" texts.
    QList<QVariantMap> rows(const QString& file, const QString& table)
    {
        QList<QVariantMap> out;
        ConnectionPtr cn = Connection::openSqliteChecked(file, false);
        // A table name cannot be a bound value, so it is joined into the text. Sorting by the
        // first column keeps the row indexes used by the tests stable.
        QSqlQuery q = cn->exec(QStringLiteral("Select * from ") + table + QStringLiteral(" order by 1"));
        while (q.next()) {
            // Values stay variants, so a test can tell a NULL column from an empty text.
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            out << m;
        }
        return out;
    }

    ExportPurchase::Header header;
};

TEST_P(ExportPurchaseTest, OneBillWithItsLinesAndMasters)
{
    const QString chosen = QDir(st().dataFolder).filePath(QStringLiteral("bill12"));
    // The three lines cover a known product with an expiry, product 999 that has no master, and a
    // known product without an expiry.
    ASSERT_TRUE(ExportPurchase::Export(
        st(), header, {line(1, 70, QDate(2020, 3, 31)), line(2, 999, QDate()), line(3, 70, QDate())}, chosen));
    const QString file = chosen + QStringLiteral(".mdb");
    ASSERT_TRUE(QFile::exists(file));

    const auto head = rows(file, QStringLiteral("ExportPur"));
    ASSERT_EQ(head.size(), 1);
    const QVariantMap& h = head[0];
    EXPECT_EQ(h["ExpNo"].toInt(), 1);
    EXPECT_EQ(h["DocPrefix"].toString(), QStringLiteral("WS"));
    EXPECT_EQ(h["DocDate"].toString(), QStringLiteral("10/06/2026"));
    EXPECT_EQ(h["ActUsrCode1"].toString(), QStringLiteral("R-7"));
    EXPECT_EQ(h["ActGrpName"].toString(), QStringLiteral("Chemists"));
    EXPECT_EQ(h["ActGrpType"].toString(), QStringLiteral("CUST"));
    EXPECT_EQ(h["Godown"].toString(), QStringLiteral("Main"));
    EXPECT_DOUBLE_EQ(h["Discount1"].toDouble(), 12.5);

    const auto det = rows(file, QStringLiteral("ExportDetails"));
    ASSERT_EQ(det.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(det[i]["ExpDId"].toInt(), i + 1);
        EXPECT_EQ(det[i]["ExpId"].toInt(), 1);
        EXPECT_EQ(det[i]["PrdExt4"].toString(), QStringLiteral("000042"));
        EXPECT_EQ(det[i]["PrdExt5"].toString(), QStringLiteral("0"));  // tax in the footer
    }
    EXPECT_EQ(det[0]["PrdCode"].toString(), QStringLiteral("P1"));
    EXPECT_EQ(det[0]["RgPgNo"].toString(), QStringLiteral("31/Mar/2020"));
    // An invalid date leaves no text. QString compares null and empty as equal, so this accepts
    // either in the column.
    EXPECT_EQ(det[1]["RgPgNo"].toString(), QString());
    EXPECT_DOUBLE_EQ(det[0]["BasQty"].toDouble(), 12);
    EXPECT_DOUBLE_EQ(det[0]["Disc1Val"].toDouble(), 1.23);
    EXPECT_DOUBLE_EQ(det[0]["Tax"].toDouble(), 5.4);
    EXPECT_EQ(det[0]["PrdName1"].toString(), QStringLiteral("Cipla"));
    EXPECT_EQ(det[0]["PrdGrpName"].toString(), QStringLiteral("Tablets"));
    EXPECT_EQ(det[0]["PrdGrpMnName"].toString(), QStringLiteral("Medicines"));
    // A product that is not in the masters leaves its master columns empty.
    EXPECT_TRUE(det[1]["PrdGrpName"].isNull());
    EXPECT_TRUE(det[1]["PrdName1"].isNull());
}

TEST_P(ExportPurchaseTest, ASecondExportHoldsOnlyTheNewBill)
{
    const QString first = QDir(st().dataFolder).filePath(QStringLiteral("first.mdb"));
    // Two lines go out first and one afterwards, so rows left from the first export would make the
    // count below 3 instead of 1.
    ASSERT_TRUE(ExportPurchase::Export(st(), header, {line(1, 70, {}), line(2, 70, {})}, first));
    header.docNo = 13;
    header.taxInFooter = false;
    const QString second = QDir(st().dataFolder).filePath(QStringLiteral("second"));
    ASSERT_TRUE(ExportPurchase::Export(st(), header, {line(1, 70, {})}, second));
    // The chosen name always gets ".mdb" after it.
    EXPECT_TRUE(QFile::exists(first + QStringLiteral(".mdb")));
    const auto det = rows(second + QStringLiteral(".mdb"), QStringLiteral("ExportDetails"));
    ASSERT_EQ(det.size(), 1);
    // With the tax in the lines the line's own tax text is written, trimmed, where the footer case
    // writes "0".
    EXPECT_EQ(det[0]["PrdExt5"].toString(), QStringLiteral("5.40"));
    EXPECT_EQ(rows(second + QStringLiteral(".mdb"), QStringLiteral("ExportPur"))[0]["DocNo"].toInt(), 13);
    // The working file is a file on either back end.
    EXPECT_TRUE(QFile::exists(QDir(st().dataFolder).filePath(Databases::ExportPurDb)));
}

INSTANTIATE_BOTH_BACKENDS(ExportPurchaseTest);

}  // namespace
