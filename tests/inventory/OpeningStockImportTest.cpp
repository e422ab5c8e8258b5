/*
 * Imports opening stock sheets through ImportOpeningStockExcel and checks both what comes back and
 * what is left in the master tables. A good sheet gives one line for each row of the range asked
 * for, and adds the products, groups and units its rows name and the masters lack. A refused sheet
 * gives a message and no lines, and the masters stay as they were. The sheets come from the test
 * data or are written here row by row, and a message counts rows as the sheet does, from 1.
 */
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
    // Both formats must give the same lines, so each round builds its own product and batch and
    // clears them at its end.
    for (const char* file : {"opstock.xls", "opstock.xlsx"}) {
        SCOPED_TRACE(file);
        // Put in before the import, so that the first row has a product and a batch to match; the
        // other two rows bring products of their own.
        const long long pcm = product(QStringLiteral("PARACETAMOL 500"));
        const long long b101 = batch(pcm, QStringLiteral("B101"), QStringLiteral("31/Dec/2027"));
        const int productsBefore = count(mst(), "SELECT count(*) FROM PrdMst");

        // Both ends of the range count: rows 2 to 4 give three lines, and row 1 is left out.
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
        // The value is quantity times rate without the tax: 10 x 20.5 = 205, while the 10.25 of
        // tax stays in taxVal.
        EXPECT_DOUBLE_EQ(a.value, 205);
        const OpStkLines::Line& b = r.lines[1];
        // 0 stands for a batch not found in PrdEnt; the line still comes back.
        EXPECT_EQ(b.prdEntId, 0);
        EXPECT_EQ(b.taxType, 2);
        EXPECT_DOUBLE_EQ(b.taxVal, 50);
        EXPECT_EQ(b.expiry, "30/Jun/2028");
        const OpStkLines::Line& c = r.lines[2];
        EXPECT_EQ(c.taxType, 0);  // "GST" is no tax type here
        EXPECT_EQ(c.taxTypeName, "");
        EXPECT_EQ(c.expiry, "");
        // Three rows but two new products, since the first row matched the one made above.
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
        // Only the unit the sheet added goes; the second round still needs the units the fixture
        // set up, such as STRIP.
        mst().execute("DELETE FROM UnitMst WHERE UnitSName = 'BTL'");
        // Batches point to products by id, so they must go with the products or the second round
        // would start with batches of products no longer there.
        yr().execute("DELETE FROM PrdEnt");
    }
}

// A bad row is named; nothing is added to the masters and no line comes back.
TEST_P(OpeningStockImportTest, BadFilesAndRowsImportNothing)
{
    // Plain text under an .xls name: the file has to be refused for its content, as its extension
    // looks right.
    QFile text(env->dir.filePath(QStringLiteral("notabook.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Code,Name\nPCM,Paracetamol\n");
    text.close();
    // Each case is a file, the range asked for and the message expected. A range of 2 to 2 is
    // answered as empty, though row 2 of that sheet holds a product, and a start of 0 is refused
    // because rows count from 1.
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
    // Counted once before all the cases and compared after them, so an addition by any one of them
    // shows. The bad rows are in row 3 of a range from row 2, so nothing of the row before may
    // stay either.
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

// Numbers that are no amounts and texts longer than their columns are
// refused with the row named, as in the product-list import; nothing is
// added and no line comes back.
TEST_P(OpeningStockImportTest, NumbersOutOfRangeAndTextsTooLongAreRefused)
{
    //                     A       B              C     D   E     F        G     H     I     J     K      L    M
    //                     N           O
    const QStringList ok{"NEW1", "NEW PRODUCT", "B1",  "",  "10", "STRIP",   "20",       "18",
                         "19",   "25",          "VAT", "5", "",   "TABLETS", "MEDICINES"};
    const QString good = env->dir.filePath(QStringLiteral("good.xlsx"));
    // The rows are written from sheet row 11 on, and an empty text means that the writing worked.
    // The second row therefore lies in row 12, the number the messages below name.
    ASSERT_EQ(writeSheet(good, 11, {ok, ok}), QString());
    // col is the place in ok counted from 0, so 4 is column E, the quantity, and 12 is column M,
    // the tax amount.
    const struct {
        int col;
        QString text;
        const char* message;
    } cases[] = {
        {4, "nan", "Row 12: the quantity \"nan\" is not a number."},
        {6, "inf", "Row 12: the rate \"inf\" is not a number."},
        {9, "1e20", "Row 12: the MRP \"1e20\" is above 9999999999.99."},
        {4, "-5", "Row 12: the quantity \"-5\" is below 0."},
        {8, "-0.5", "Row 12: the retailer rate \"-0.5\" is below 0."},
        {12, "-1", "Row 12: the tax amount \"-1\" is below 0."},
        {1, QString(201, QLatin1Char('N')), "Row 12: the product name is longer than 200 characters."},
        {1, QString(10000, QLatin1Char('N')), "Row 12: the product name is longer than 200 characters."},
        {0, QString(51, QLatin1Char('C')), "Row 12: the product code is longer than 50 characters."},
        {2, QString(51, QLatin1Char('B')), "Row 12: the batch number is longer than 50 characters."},
        {5, QString(51, QLatin1Char('U')), "Row 12: the unit name is longer than 50 characters."},
        {13, QString(101, QLatin1Char('S')), "Row 12: the sub group name is longer than 100 characters."},
        {14, QString(1000, QLatin1Char('M')), "Row 12: the main group name is longer than 100 characters."},
    };
    // The whole database is compared, not only row counts, so a changed master row would show as
    // well as an added one.
    const QStringList before = dumpDatabase(mst());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Row 11 stays good and names a product the masters lack; the refusal of row 12 has to
        // keep that product out too.
        QStringList bad = ok;
        bad[c.col] = c.text;
        const QString path = env->dir.filePath(QStringLiteral("bad%1.xlsx").arg(++n));
        ASSERT_EQ(writeSheet(path, 11, {ok, bad}), QString());
        const auto r = ImportOpeningStockExcel(st(), path, 11, 12);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_EQ(r.box.text, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(dumpDatabase(mst()), before);

    // The same rows within range are taken, the longest name whole.
    QStringList longest = ok;
    // 200 characters is the longest name taken; the case above with 201 is refused.
    longest[1] = QString(200, QLatin1Char('N'));
    ASSERT_EQ(writeSheet(good, 11, {ok, longest}), QString());
    const auto r = ImportOpeningStockExcel(st(), good, 11, 12);
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    ASSERT_EQ(r.lines.size(), 2);
    // Checked in the line and in the master, so a name cut short on either way would show. Both
    // rows carry the code NEW1, yet the second line's product has the second row's name.
    EXPECT_EQ(r.lines[1].prdName, longest[1]);
    EXPECT_EQ(mst().value("SELECT PrdName FROM PrdMst WHERE PrdId = ?", {r.lines[1].prdId}).toString(), longest[1]);
}

// The TEST_P bodies run only through an instantiation; without this line none of the imports above
// would be tried.
INSTANTIATE_BOTH_BACKENDS(OpeningStockImportTest);

}  // namespace
