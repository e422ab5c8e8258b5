// New sales rates read from the product-list workbook: matching by code or
// name, rates already on record, and bad rows that import nothing.
#include "exchange/mdlExcelFileRates.h"
#include "support/StockFixture.h"

#include "core/Workbook.h"

#include <QFile>

namespace {

using mdlExcelFileRates::ByCode;
using mdlExcelFileRates::ByName;
using mdlExcelFileRates::ImportProductListExcel;

// Sheet rows from row 11 on (the template's own rows stay above them):
// code (A), name (B), MRP (L), sales rate (M).
struct SheetRow {
    const char* code;
    const char* name;
    const char* mrp;
    const char* rate;
};
// The second row of each test sheet is therefore row 12 in the messages, and the third is row 13.
constexpr int First = 11;

// The fixture adds three products without rates. The tests import sheets or call SaveRateRow
// directly, then compare what stands in PrtyWRate.
class ProductListRatesTest : public StockTest {
protected:
    long long pcm = 0, dolo = 0, cofex = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        pcm = product(QStringLiteral("PARACIP 500"), 1, false);
        dolo = product(QStringLiteral("DOLO 650"), 1, false);
        // The apostrophe checks that a name from the sheet can be looked up without breaking the
        // SQL.
        cofex = product(QStringLiteral("CO'FEX"), 1, false);
        // This is the only code set here, so matching by code is tested on this product.
        mst().exec("UPDATE PrdMst SET PrdCode = 'PCM' WHERE PrdId = ?", {pcm});
    }

    QString sheet(const QString& name, std::initializer_list<SheetRow> rows)
    {
        Workbook::Template t;
        // The sheet is built from the workbook in the test data and saved under a new path, so the
        // shared file is not changed. The cells are all written as text, numbers included, and the
        // import has to convert them.
        EXPECT_TRUE(t.open(testDataPath(QStringLiteral("core/lines.xlsx")))) << t.error().toStdString();
        EXPECT_TRUE(t.selectSheet(1));
        int n = First;
        for (const SheetRow& r : rows) {
            const QString row = QString::number(n++);
            t.setText(QStringLiteral("A") + row, QString::fromUtf8(r.code));
            t.setText(QStringLiteral("B") + row, QString::fromUtf8(r.name));
            t.setText(QStringLiteral("L") + row, QString::fromUtf8(r.mrp));
            t.setText(QStringLiteral("M") + row, QString::fromUtf8(r.rate));
        }
        const QString path = env->dir.filePath(name);
        EXPECT_TRUE(t.saveAs(path)) << t.error().toStdString();
        return path;
    }

    // The general rate rows of a product as "date sales-rate MRP", oldest first.
    QStringList rates(long long prdId)
    {
        QStringList out;
        // The last group of each line is RateType/ActId/DefType, so 1/0/1 is a general rate and
        // 2/7/1 a rate of party 7. Rows of both sorts are listed, in the order they were added.
        QSqlQuery q =
            mst().exec("SELECT RateDate, SalRate, MRP, RateType, ActId, DefType FROM PrtyWRate WHERE PrdId = ? "
                       "ORDER BY PrtyWRateId",
                       {prdId});
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4/%5/%6")
                       .arg(toDate(q.value(0)).toString(Qt::ISODate))
                       .arg(q.value(1).toDouble())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toString().trimmed(), q.value(4).toString(), q.value(5).toString().trimmed());
        return out;
    }
    // This counts the rows of all products, so a rate saved under the wrong product is noticed
    // too.
    int rateRows() { return mst().value("SELECT count(*) FROM PrtyWRate").toInt(); }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
};

TEST_P(ProductListRatesTest, NewRatesAreAddedOnceByCodeOrByName)
{
    const QDate old = QDate::currentDate().addDays(-30);
    rate(dolo, {.date = old, .salRate = 10, .mrp = 15});
    rate(dolo, {.date = old.addDays(10), .salRate = 12, .mrp = 15});
    // The first code matches PCM in spite of its case, the second matches nothing, and the third
    // repeats the first with a sales rate of 0, which adds no row.
    const QString byCode = sheet(QStringLiteral("codes.xlsx"), {
                                                                   {"pcm", "", "30", "25.5"},
                                                                   {"NOSUCH", "", "5", "4"},
                                                                   {"PCM", "", "30", "0"},
                                                               });
    std::vector<std::pair<int, int>> steps;
    auto r = ImportProductListExcel(st(), byCode, ByCode, First, First + 2,
                                    [&](int v, int max) { steps.emplace_back(v, max); });
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    EXPECT_EQ(r.added, 1);
    // Unknown codes do not stop the import. They are returned as sheet rows, here 11 + 1 = 12.
    EXPECT_EQ(r.unknownRows, QList<int>{First + 1});
    EXPECT_EQ(rates(pcm), QStringList{today() + " 25.5 30 1/0/1"});
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    // Two rates were set up for DOLO and one has been imported.
    EXPECT_EQ(rateRows(), 3);  // nothing for the unknown code

    // By name: the old rate 10 of DOLO is on record, though 12 has replaced it.
    const QString byName = sheet(QStringLiteral("names.xlsx"), {
                                                                   {"", "dolo 650 ", "15", "10"},
                                                                   {"", "CO'FEX", "60", "55"},
                                                                   {"", "PARACIP 500", "30", "25.5"},
                                                               });
    r = ImportProductListExcel(st(), byName, ByName, First, First + 2);
    ASSERT_TRUE(r.ok);
    // Only CO'FEX is new. The rate of 25.5 for PARACIP was stored by the import by code just
    // above, so matching by name must find it there.
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(rates(cofex), QStringList{today() + " 55 60 1/0/1"});
    EXPECT_EQ(rates(dolo).size(), 2);
    EXPECT_EQ(rates(pcm).size(), 1);

    // The same sheet again adds nothing.
    r = ImportProductListExcel(st(), byName, ByName, First, First + 2);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.added, 0);
    // The three rows from before and the one for CO'FEX.
    EXPECT_EQ(rateRows(), 4);
}

TEST_P(ProductListRatesTest, BadWorkbooksAndRowsImportNothing)
{
    const QString longName(201, QLatin1Char('N'));
    // The sheet has one filled row, so a range that starts five rows lower finds nothing to
    // import.
    const QString good = sheet(QStringLiteral("good.xlsx"), {{"PCM", "PARACIP 500", "30", "25"}});
    const QString gap = sheet(QStringLiteral("gap.xlsx"),
                              {{"PCM", "PARACIP 500", "30", "25"}, {"", "", "1", "1"}, {"DOLO", "DOLO 650", "9", "8"}});
    const QString badRate =
        sheet(QStringLiteral("badrate.xlsx"), {{"PCM", "PARACIP 500", "30", "25"}, {"X", "DOLO 650", "9", "eight"}});
    const QString badMrp =
        sheet(QStringLiteral("badmrp.xlsx"), {{"PCM", "PARACIP 500", "30", "25"}, {"X", "DOLO 650", "9x", "8"}});
    // The first row is good and the second carries the values under test. A refusal must therefore
    // also leave out a rate that would have been fine by itself.
    const auto second = [&](const char* name, const char* mrp, const char* rate) {
        return sheet(QString::fromLatin1(name), {{"PCM", "PARACIP 500", "30", "25"}, {"X", "DOLO 650", mrp, rate}});
    };
    // The name of row 12 starts empty and is filled in below with 201 characters, one more than
    // the limit.
    const QString tooLong =
        sheet(QStringLiteral("long.xlsx"), {{"PCM", "PARACIP 500", "30", "25"}, {"X", "", "9", "8"}});
    {
        // The second row's name is longer than any product name can be.
        Workbook::Template t;
        ASSERT_TRUE(t.open(tooLong));
        ASSERT_TRUE(t.selectSheet(1));
        t.setText(QStringLiteral("B12"), longName);
        ASSERT_TRUE(t.saveAs(tooLong));
    }
    QFile text(env->dir.filePath(QStringLiteral("list.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Code,Name\nPCM,Paracetamol\n");
    text.close();

    // Each case has its own way of matching and its own range, because some faults show only with
    // one of them: a missing code, for example, matters only when matching by code.
    const struct {
        QString path;
        int match, from, to;
        const char* title;
        const char* message;
    } cases[] = {
        {QString(), ByName, First, First + 1, "Validation Message",
         "File 'Product List.xls' not found in the Selected path."},
        {env->dir.filePath(QStringLiteral("none.xls")), ByName, First, First + 1, "Validation Message",
         "File 'Product List.xls' not found in the Selected path."},
        {text.fileName(), ByName, First, First + 1, "Information Message",
         "The file is not an Excel workbook (.xls or .xlsx)."},
        {good, ByName, First + 5, First + 6, "There is no record to import", "There is no record to import"},
        {gap, ByCode, First, First + 2, "Information Message", "Row 12 has no product code."},
        {badRate, ByName, First, First + 1, "Information Message", "Row 12: the sales rate \"eight\" is not a number."},
        {badMrp, ByName, First, First + 1, "Information Message", "Row 12: the MRP \"9x\" is not a number."},
        // Numbers that are no amounts; a sales rate below 0 only skips its row.
        {second("inf.xlsx", "9", "inf"), ByName, First, First + 1, "Information Message",
         "Row 12: the sales rate \"inf\" is not a number."},
        {second("huge.xlsx", "9", "-1e20"), ByName, First, First + 1, "Information Message",
         "Row 12: the sales rate \"-1e20\" is below -9999999999.99."},
        {second("nanmrp.xlsx", "nan", "8"), ByName, First, First + 1, "Information Message",
         "Row 12: the MRP \"nan\" is not a number."},
        {second("negmrp.xlsx", "-9", "8"), ByName, First, First + 1, "Information Message",
         "Row 12: the MRP \"-9\" is below 0."},
        {second("hugemrp.xlsx", "1e20", "8"), ByName, First, First + 1, "Information Message",
         "Row 12: the MRP \"1e20\" is above 9999999999.99."},
        // An .xls saved by LibreOffice, whose column L holds units.
        {testDataPath(QStringLiteral("core/lines.xls")), ByCode, 2, 3, "Information Message",
         "Row 2: the MRP \"Strip\" is not a number."},
        {tooLong, ByName, First, First + 1, "Information Message",
         "Row 12: the product name is longer than 200 characters."},
    };
    // The message serves as the trace, so a failure tells which case it belongs to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto r = ImportProductListExcel(st(), c.path, c.match, c.from, c.to);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.box.title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.box.text, QString::fromLatin1(c.message));
    }
    // A range of one row returns at once, without a message.
    const auto single = ImportProductListExcel(st(), good, ByName, First, First);
    // A caller has to look at ok and not only at the text, since here the import did not run and
    // there is nothing to show.
    EXPECT_FALSE(single.ok);
    EXPECT_TRUE(single.box.text.isEmpty());
    // Most of the sheets begin with a good row for PARACIP 500, so a count of 0 proves that
    // nothing was kept from before the bad row.
    EXPECT_EQ(rateRows(), 0);
    EXPECT_EQ(mst().transactionDepth(), 0);
}

TEST_P(ProductListRatesTest, APartyRateIsKeptApartFromTheGeneralRates)
{
    const QDate day = QDate::currentDate();
    // A general rate of 20 from yesterday is the one the calls below are compared with.
    rate(pcm, {.date = day.addDays(-1), .salRate = 20});
    // The result tells whether a row was added. The general rate of 20 is already on record, so
    // nothing is.
    EXPECT_FALSE(mdlExcelFileRates::SaveRateRow(mst(), newId, day, pcm, 0, 20, 30));
    // The same 20 is new for party 7, because the general rate does not count for a party.
    EXPECT_TRUE(mdlExcelFileRates::SaveRateRow(mst(), newId, day, pcm, 7, 20, 30));
    // The MRP of 31 differs from the stored 30, yet no row is added: the sales rate alone decides
    // whether a rate is new.
    EXPECT_FALSE(mdlExcelFileRates::SaveRateRow(mst(), newId, day, pcm, 7, 20, 31));
    EXPECT_TRUE(mdlExcelFileRates::SaveRateRow(mst(), newId, day, pcm, 8, 20, 30));
    // A product id of 0 is refused.
    EXPECT_FALSE(mdlExcelFileRates::SaveRateRow(mst(), newId, day, 0, 0, 20, 30));
    // A general rate dated later than the day does not count.
    rate(dolo, {.date = day.addDays(5), .salRate = 9});
    EXPECT_TRUE(mdlExcelFileRates::SaveRateRow(mst(), newId, day, dolo, 0, 9, 12));
    const QStringList r = rates(pcm);
    // Yesterday's general rate is the first row, followed by one for party 7 and one for party 8.
    // The two refused calls left nothing.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1], day.toString(Qt::ISODate) + " 20 30 2/7/1");
    EXPECT_EQ(r[2], day.toString(Qt::ISODate) + " 20 30 2/8/1");
}

// Both backends run the same tests, so their stored dates and numbers must read back alike.
INSTANTIATE_BOTH_BACKENDS(ProductListRatesTest);

}  // namespace
