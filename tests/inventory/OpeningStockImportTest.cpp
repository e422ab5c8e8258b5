#include "inventory/OpeningStockImport.h"
#include "support/StockFixture.h"

#include <QFile>

using OpeningStockImport::ImportOpeningStockExcel;

namespace {

class OpeningStockImportTest : public StockTest {
protected:
    int count(Connection& cn, const QString& sql) { return cn.value(sql).toInt(); }
    QString data(const char* name) { return testDataPath(QStringLiteral("inventory/") + QLatin1String(name)); }
};

// The same sheet saved by LibreOffice in both formats.
TEST_P(OpeningStockImportTest, ReadsXlsAndXlsxIntoLinesAddingWhatTheMastersLack)
{
    for (const char* file : {"opstock.xls", "opstock.xlsx"}) {
        SCOPED_TRACE(file);
        const long long pcm = product(QStringLiteral("PARACETAMOL 500"));
        const long long b101 = batch(pcm, QStringLiteral("B101"), QStringLiteral("31/Dec/2027"));
        const int productsBefore = count(mst(), "SELECT count(*) FROM PrdMst");

        const auto r = ImportOpeningStockExcel(st(), data(file), 2, 4);
        ASSERT_TRUE(r.ok) << r.box.text.toStdString();
        ASSERT_EQ(r.lines.size(), 3);
        const OpStkLines::Line& a = r.lines[0];
        EXPECT_EQ(a.prdId, pcm);  // "paracetamol 500 " is the product already there
        EXPECT_EQ(a.prdEntId, b101);
        EXPECT_EQ(a.expiry, "31/Dec/2027");
        EXPECT_EQ(a.unitId, STRIP);
        EXPECT_DOUBLE_EQ(a.qty, 10);
        EXPECT_DOUBLE_EQ(a.rate, 20.5);
        EXPECT_DOUBLE_EQ(a.taxVal, 10.25);  // no tax amount: 10 x 20.5 x 5%
        EXPECT_EQ(a.taxType, 1);            // "vat"
        EXPECT_DOUBLE_EQ(a.value, 205);
        const OpStkLines::Line& b = r.lines[1];
        EXPECT_EQ(b.prdEntId, 0);
        EXPECT_EQ(b.taxType, 2);
        EXPECT_DOUBLE_EQ(b.taxVal, 50);
        EXPECT_EQ(b.expiry, "30/Jun/2028");
        const OpStkLines::Line& c = r.lines[2];
        EXPECT_EQ(c.taxType, 0);  // "GST" is no tax type here
        EXPECT_EQ(c.taxTypeName, "");
        EXPECT_EQ(c.expiry, "");
        EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdMst") - productsBefore, 2);
        EXPECT_EQ(mst().value("SELECT PrdCode FROM PrdMst WHERE PrdName = 'AMOXICILLIN 250'").toString(), "AMX");
        EXPECT_EQ(mst()
                      .value("SELECT g.PrdGrpName FROM PrdMst p, PrdGrpMst g WHERE p.PrdGrpId = g.PrdGrpId AND "
                             "p.PrdName = 'COUGH SYRUP'")
                      .toString(),
                  "SYRUPS");
        EXPECT_EQ(count(mst(), "SELECT count(*) FROM UnitMst WHERE UnitSName = 'BTL'"), 1);
        EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdGrpMn WHERE PrdGrpMnName = 'LIQUIDS'"), 1);
        // The next file starts afresh.
        for (const char* t : {"PrdMst", "PrdMst1", "PrdGrpMst", "PrdGrpMn", "UnitCnv"})
            mst().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        mst().execute("DELETE FROM UnitMst WHERE UnitSName = 'BTL'");
        yr().execute("DELETE FROM PrdEnt");
    }
}

// A bad row is named; nothing is added to the masters and no line comes back.
TEST_P(OpeningStockImportTest, BadFilesAndRowsImportNothing)
{
    QFile text(env->dir.filePath(QStringLiteral("notabook.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Code,Name\nPCM,Paracetamol\n");
    text.close();
    const struct {
        QString path;
        int from, to;
        QString message;
    } cases[] = {
        {data("opstock.xls"), 2, 2, "There is no record to import"},
        {data("opstock.xls"), 0, 3, "Please provide From recod to To record"},
        {env->dir.filePath(QStringLiteral("missing.xls")), 2, 3,
         "File 'OpeningStock.xls' not found in the Selected path."},
        {text.fileName(), 2, 3, "The file is not an Excel workbook (.xls or .xlsx)."},
        {data("opstock-fewcols.xlsx"), 1, 2,
         "The first sheet of opstock-fewcols.xlsx has no columns A to O of opening stock (product code to main "
         "group)."},
        {data("opstock-badqty.xlsx"), 2, 3, "Row 3: the quantity \"ten\" is not a number."},
        {data("opstock-baddate.xls"), 2, 3, "Row 3: the expiry date \"someday\" is not a date."},
        {data("opstock-nomain.xlsx"), 2, 3, "Please provide Main Group for Product - NEWPRODUCT X"},
    };
    const int products = count(mst(), "SELECT count(*) FROM PrdMst");
    const int units = count(mst(), "SELECT count(*) FROM UnitMst");
    const int groups = count(mst(), "SELECT count(*) FROM PrdGrpMst");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto r = ImportOpeningStockExcel(st(), c.path, c.from, c.to);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_EQ(r.box.text, c.message);
    }
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdMst"), products);
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM UnitMst"), units);
    EXPECT_EQ(count(mst(), "SELECT count(*) FROM PrdGrpMst"), groups);
}

INSTANTIATE_BOTH_BACKENDS(OpeningStockImportTest);

}  // namespace
