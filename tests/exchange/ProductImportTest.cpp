// Products with groups, units, name parts and rates from the product-list
// workbook, parties from the Access file's tables, and the import window.
#include "exchange/ProductImport.h"
#include "exchange/ui/ExchangeWindows.h"
#include "exchange/ui/FrmImpPrd.h"
#include "support/MenuWindow.h"
#include "support/StockFixture.h"

#include "core/ui/DateField.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

// Named, so that its names stay apart from the other tests built with it.
namespace product_import_test {

using namespace ProductImport;

// Messages count the rows of the sheet, so the second row of a test's workbook is reported as row
// 12.
constexpr int First = 11;  // the template's own rows stay above

// Each import test writes a workbook or a list of parties, runs the import and reads the master
// tables back as text through column(). The window test does the same through the form's controls
// and checks the message boxes that rec collected.
class ProductImportTest : public StockTest {
protected:
    MessageRecorder rec;
    // The date is fixed, so the tests can pick out the rates of their own run by RateDate.
    const QDate day = QDate(2026, 4, 1);

    // Rows of columns A to S, from row First on.
    QString sheet(const QString& name, const QList<QStringList>& rows)
    {
        const QString path = env->dir.filePath(name);
        // writeSheet returns an error text, which is empty on success. The check is an EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(writeSheet(path, First, rows), QString());
        return path;
    }

    ProductParams params(const QString& path, int rows)
    {
        ProductParams p;
        p.path = path;
        p.firstRow = First;
        // The last row is included in the range: 4 rows from row 11 end at row 14.
        p.lastRow = First + rows - 1;
        p.rateDate = day;
        return p;
    }

    QStringList column(const QString& sql, const QVariantList& args = {})
    {
        QStringList out;
        QSqlQuery q = mst().exec(sql, args);
        while (q.next()) {
            QStringList row;
            // Values are trimmed, so padding does not matter, and a null reads the same as an
            // empty text.
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString().trimmed();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    int count(const char* table) { return mst().value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }
};

// At 45 characters the name fits a product but is longer than the 40 that a name part keeps.
const QString Long45 = QString(45, QLatin1Char('X'));

// The rate given fills column M of the first row only, so two workbooks made here differ in that
// one cell. The later rows stop early, which tests missing cells, and the last names in lower case
// a product that a test may have added beforehand.
QList<QStringList> goodRows(const QString& pcmRate)
{
    //       A      B              C        D   E   F   G       H            I         J        K      L     M
    //       N     O     P    Q    R    S
    return {
        {"PCM", "PARACETAMOL", "500MG", "", "", "", "tab", "", "", "", "8901", "20", pcmRate, "14", "10", "5", "2.5",
         "5", "M1"},
        {"D\"L", "DOLO \"650\"", "", "", "", "", "", "ANALGESIC", "PHARMA", "Strip", "", "30", "25"},
        {"X45", Long45, "", "", "", "", "", "ANALGESIC", "OTHER", "nos", "", "9", "8"},
        {"", "paracip 500", "", "", "", "", "", "NEWGRP", "", "", "", "7", "6"},
    };
}

TEST_P(ProductImportTest, ProductsGroupsPartsUnitsAndRatesAreAddedOnce)
{
    // This product exists before the import, so the fourth row must find it although the sheet
    // writes it in lower case.
    const long long old = product(QStringLiteral("PARACIP 500"), 1, false);
    const QString path = sheet(QStringLiteral("products.xlsx"), goodRows("15"));
    std::vector<std::pair<int, int>> steps;
    auto r = ImportProductsWithGroups(st(), params(path, 4), [&](int v, int m) { steps.emplace_back(v, m); });
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    EXPECT_EQ(r.box.text, "Completed importing data from Excel sheet.");
    EXPECT_EQ(r.box.title, "Information message");
    EXPECT_EQ(r.added, 3);
    ASSERT_FALSE(steps.empty());
    // The progress ends at 4 of 4, so the row that adds no product is counted as well.
    EXPECT_EQ(steps.back(), std::make_pair(4, 4));

    // The joins are inner ones, so a product left without a group, a unit or a first name part
    // would drop out of the list and fail the size check below.
    const QString prd = QStringLiteral(
        "SELECT p.PrdName, p.PrdCode, p.PrdSpec, g.PrdGrpName, m.PrdGrpMnName, u.UnitName, p.UPCBar, p.PrdIdMark, "
        "p.Prdtype, p.PrdNoCtrl, p1.PrdName1, CASE WHEN p.PrdId2 > 0 THEN 1 ELSE 0 END, p.PrdId3, p.PrdId5 FROM PrdMst "
        "p "
        "JOIN PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId JOIN PrdGrpMn m ON m.PrdGrpMnId = g.PrdGrpMnId "
        "JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id JOIN PrdMst1 p1 ON p1.PrdId1 = p.PrdId1 "
        "WHERE p.PrdId <> ? ORDER BY p.PrdId");
    const QStringList got = column(prd, {old});
    ASSERT_EQ(got.size(), 3);
    // Columns B and C are joined by a dash into PARACETAMOL-500MG, and the second part is recorded
    // through PrdId2. The empty group and unit cells fall back to the two undefined groups and to
    // Nos.
    EXPECT_EQ(got[0],
              "PARACETAMOL-500MG|PCM|tab|Undefined Sub Group|Undefined Main Group|Nos|8901|M1|3|1|PARACETAMOL|1|0|0");
    // The sheet says Strip, but the unit comes back as strip: a unit already on record is matched
    // without regard to case and keeps its own spelling.
    EXPECT_EQ(got[1], "DOLO \"650\"|D\"L||ANALGESIC|PHARMA|strip|||3|1|DOLO \"650\"|0|0|0");
    // The part keeps its first 40 characters; the sub group its own main group.
    EXPECT_EQ(got[2], Long45 + "|X45||ANALGESIC|PHARMA|Nos|||3|1|" + Long45.left(40) + "|0|0|0");
    // The product already there keeps its group; NEWGRP is not made for it.
    EXPECT_EQ(column("SELECT PrdGrpId FROM PrdMst WHERE PrdId = ?", {old}), QStringList{"1"});
    EXPECT_TRUE(column("SELECT PrdGrpName FROM PrdGrpMst WHERE PrdGrpName = 'NEWGRP'").isEmpty());
    EXPECT_EQ(column("SELECT UnitName FROM UnitMst WHERE UnitName = 'Nos'"), QStringList{"Nos"});

    const QString rates = QStringLiteral(
        "SELECT p.PrdName, r.SalRate, r.MRP, r.PurRate, r.RateA, r.TaxRate, r.SGSTRate, r.IGSTRate, r.TaxType, "
        "r.RateType, r.DefType, r.LocId FROM PrtyWRate r JOIN PrdMst p ON p.PrdId = r.PrdId WHERE r.RateDate = ? "
        "ORDER BY r.PrtyWRateId");
    const QStringList first = column(rates, {day});
    // There are four rates for three new products, because the product already there gets its rate
    // of the day too.
    ASSERT_EQ(first.size(), 4);
    // The figures are the sheet's columns M, L, O, N, P, Q and R in that order: sales rate 15, MRP
    // 20, purchase rate 10, rate A 14, then the taxes 5, 2.5 and 5.
    EXPECT_EQ(first[0], "PARACETAMOL-500MG|15|20|10|14|5|2.5|5|4|1|1|1");
    // Cells that the row does not have are stored as 0.
    EXPECT_EQ(first[3], "PARACIP 500|6|7|0|0|0|0|0|4|1|1|1");

    // Again with a new sales rate: nothing added, the day's rate rewritten.
    const int parts = count("PrdMst1"), units = count("UnitMst"), groups = count("PrdGrpMst"),
              mains = count("PrdGrpMn");
    r = ImportProductsWithGroups(st(), params(sheet(QStringLiteral("again.xlsx"), goodRows("16")), 4));
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(count("PrdMst"), 4);
    EXPECT_EQ(count("PrdMst1"), parts);
    EXPECT_EQ(count("UnitMst"), units);
    EXPECT_EQ(count("PrdGrpMst"), groups);
    EXPECT_EQ(count("PrdGrpMn"), mains);
    const QStringList second = column(rates, {day});
    // Still four rows: the rate of the same product and day was changed in place and no second one
    // was added beside it.
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(second[0], "PARACETAMOL-500MG|16|20|10|14|5|2.5|5|4|1|1|1");
    // The import must have closed its own transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(mst().transactionDepth(), 0);
}

TEST_P(ProductImportTest, NamesNewToTheCompanyAreAddedOnceForAllTheirRows)
{
    // Two products share a new group, main group, unit and first name part;
    // the third row names the first product again with another rate.
    const QString path = sheet(QStringLiteral("shared.xlsx"),
                               {{"G1", "gel", "10G", "", "", "", "", "NEWSUB", "NEWMAIN", "Tube", "", "5", "4"},
                                {"G2", "GEL ", "20G", "", "", "", "", "newsub", "newmain", "TUBE", "", "9", "8"},
                                {"G1", "Gel", "10g", "", "", "", "", "OTHER", "OTHER", "Jar", "", "6", "5"}});
    const auto r = ImportProductsWithGroups(st(), params(path, 3));
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    EXPECT_EQ(r.added, 2);
    // This counts the sheet rows whose rate was saved, not the rows in the table: the third row
    // rewrote the first one's rate, so only two stand there.
    EXPECT_EQ(r.rates, 3);
    EXPECT_EQ(column("SELECT PrdGrpName FROM PrdGrpMst WHERE UPPER(PrdGrpName) = 'NEWSUB'"), QStringList{"NEWSUB"});
    EXPECT_EQ(column("SELECT PrdGrpMnName FROM PrdGrpMn WHERE UPPER(PrdGrpMnName) = 'NEWMAIN'"),
              QStringList{"NEWMAIN"});
    // The spelling met first is kept, here Tube and not TUBE. The query compares in upper case, so
    // a second unit spelt differently would show up as well.
    EXPECT_EQ(column("SELECT UnitName FROM UnitMst WHERE UPPER(UnitName) = 'TUBE'"), QStringList{"Tube"});
    EXPECT_EQ(column("SELECT PrdName1 FROM PrdMst1 WHERE UPPER(PrdName1) = 'GEL'"), QStringList{"gel"});
    // The product met twice keeps its first row's group and has one rate row
    // of the day, rewritten by the later row.
    EXPECT_EQ(column("SELECT p.PrdName, g.PrdGrpName, r.SalRate FROM PrdMst p JOIN PrdGrpMst g ON g.PrdGrpId = "
                     "p.PrdGrpId JOIN PrtyWRate r ON r.PrdId = p.PrdId WHERE r.RateDate = ? ORDER BY p.PrdId",
                     {day}),
              (QStringList{"gel-10G|NEWSUB|5", "GEL-20G|NEWSUB|8"}));
    // The third row's product was already made by the first row, so the groups named in the third
    // are not created.
    EXPECT_TRUE(column("SELECT PrdGrpName FROM PrdGrpMst WHERE PrdGrpName = 'OTHER'").isEmpty());
}

TEST_P(ProductImportTest, BadWorkbooksAndRowsImportNothing)
{
    const QStringList ok = goodRows("15")[0];
    QStringList badTax = ok, longName = ok, longGroup = ok;
    // Index 15 is column P, the tax rate. The first row of the workbook stays good, so the case
    // also shows whether rows before a bad one are kept.
    badTax[15] = "5%";
    longName[1] = QString(195, QLatin1Char('N'));  // with "-500MG" past 200
    longGroup[7] = QString(101, QLatin1Char('G'));
    // The name ends in .xls but the content is plain text, so the file is found and then refused
    // for its format.
    QFile text(env->dir.filePath(QStringLiteral("list.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Code,Name\nPCM,Paracetamol\n");
    text.close();
    const QString ok2 = sheet("ok.xlsx", {ok, ok});

    struct Case {
        QString path;
        int from, to;
        const char* title;
        const char* message;
    };
    std::vector<Case> cases{
        {ok2, 5, 5, "Message", "Please Provide Proper Range of Data."},
        {env->dir.filePath("none.xls"), First, First + 1, "Validation Message",
         "File 'Product List.xls' not found in the Selected path."},
        {text.fileName(), First, First + 1, "Information Message",
         "The file is not an Excel workbook (.xls or .xlsx)."},
        {sheet("badtax.xlsx", {ok, badTax}), First, First + 1, "Information Message",
         "Row 12: the tax rate \"5%\" is not a number."},
        {sheet("longname.xlsx", {ok, longName}), First, First + 1, "Information Message",
         "Row 12: the product name is longer than 200 characters."},
        {sheet("longgroup.xlsx", {ok, longGroup}), First, First + 1, "Information Message",
         "Row 12: the sub group name is longer than 100 characters."},
    };
    // Numbers that are no amounts: not finite, below 0 or too large.
    const struct {
        int col;
        const char* text;
        const char* message;
    } numbers[] = {
        {11, "nan", "Row 12: the MRP \"nan\" is not a number."},
        {12, "inf", "Row 12: the sales rate \"inf\" is not a number."},
        {13, "-inf", "Row 12: the rate A \"-inf\" is not a number."},
        {14, "1e20", "Row 12: the purchase rate \"1e20\" is above 9999999999.99."},
        {12, "-15", "Row 12: the sales rate \"-15\" is below 0."},
        {17, "-0.01", "Row 12: the IGST rate \"-0.01\" is below 0."},
    };
    // Text such as nan and inf converts to a double without an error, so a test of the conversion
    // alone would let it through. The finite check comes before the range checks, which is why
    // -inf is reported as not a number and not as below 0.
    for (const auto& n : numbers) {
        QStringList bad = ok;
        bad[n.col] = QString::fromLatin1(n.text);
        // The number of cases so far gives each workbook a name of its own, from bad6.xlsx to
        // bad11.xlsx.
        cases.push_back({sheet(QStringLiteral("bad%1.xlsx").arg(cases.size()), {ok, bad}), First, First + 1,
                         "Information Message", n.message});
    }
    // One dump before all the cases and one after them is enough: a row left behind by any case
    // would make the two differ.
    const QStringList before = dumpDatabase(mst());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ProductParams p;
        p.path = c.path;
        p.firstRow = c.from;
        p.lastRow = c.to;
        p.rateDate = day;
        const auto r = ImportProductsWithGroups(st(), p);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.box.title, QString::fromLatin1(c.title));
        EXPECT_EQ(r.box.text, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(dumpDatabase(mst()), before);
    EXPECT_EQ(mst().transactionDepth(), 0);
}

// A row without a name (blank, or past the data) adds nothing, and the rows
// around it are imported.
TEST_P(ProductImportTest, RowsWithoutANameAddNothingAndTheImportGoesOn)
{
    const QList<QStringList> good = goodRows("15");
    // The third row has a unit but no name. A unit created before the name is checked would
    // therefore show up as Box.
    const QString path =
        sheet(QStringLiteral("gaps.xlsx"), {good[0], {}, {"", "", "", "", "", "", "", "", "", "Box"}, good[1]});
    const int parts = count("PrdMst1");
    // Rows 11 to 20: two named rows, two without a name, then six past the data.
    const auto r = ImportProductsWithGroups(st(), params(path, 10));
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    EXPECT_EQ(r.box.text, "Completed importing data from Excel sheet.");
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.rates, 2);
    // No product was added beforehand, so the two named rows make up the whole table, in the order
    // of the sheet.
    EXPECT_EQ(column("SELECT PrdName FROM PrdMst ORDER BY PrdId"), (QStringList{"PARACETAMOL-500MG", "DOLO \"650\""}));
    // The name parts and units of the two named rows only.
    EXPECT_EQ(count("PrdMst1"), parts + 2);
    EXPECT_TRUE(column("SELECT UnitName FROM UnitMst WHERE UnitName = 'Box'").isEmpty());
}

// Rows as mdb-export prints them: names in the header, texts quoted.
const char* CustomersCsv =
    "name,Code,Address1,Address2,City,PIN,phone1,Phone2,Phone3,Phone4,LST,CST\n"
    "\"O'NEIL \"\"MEDICALS\"\"\",\"C1\",\"12, MG Road\",,\"Pune\",\"411001\",\"020-1\",,,,\"L1\",\"C9\"\n"
    "\"ravi stores\",\"C2\",,,,,,,,,,\n"
    "\"Ravi Stores \",\"C3\",\"dup\",,,,,,,,,\n";

TEST_P(ProductImportTest, PartiesAreAddedOnceWithTheirAddresses)
{
    QList<Party> rows;
    QString error;
    ASSERT_TRUE(PartiesFromCsv(QString::fromUtf8(CustomersCsv), rows, error)) << error.toStdString();
    // The header is not counted, and the reader still returns the repeated party. Dropping
    // duplicates is left to ImportParties.
    ASSERT_EQ(rows.size(), 3);
    // Inside a quoted field a doubled quote stands for one quote and a comma belongs to the text,
    // as the address below shows.
    EXPECT_EQ(rows[0].name, "O'NEIL \"MEDICALS\"");
    EXPECT_EQ(rows[0].add1, "12, MG Road");
    EXPECT_EQ(rows[0].add2, "");
    EXPECT_EQ(rows[0].cst, "C9");

    auto r = ImportParties(st(), Customers, rows);
    ASSERT_TRUE(r.ok) << r.box.text.toStdString();
    EXPECT_EQ(r.box.text, "Data Imported succesfully.");
    // The third row differs from the second only in case and a trailing space, so it counts as the
    // same party.
    EXPECT_EQ(r.added, 2);
    // The left join would still list an account that had no address row. C3 is asked for too, so a
    // duplicate that was stored would appear as a third line.
    const QString accounts = QStringLiteral(
        "SELECT a.ActName, a.ActGrpId, a.ActUsrCode1, a.OldId, d.MAdd1, d.MCity, d.MPin, d.MPhoneO, d.BSTNo, d.CSTNo, "
        "d.MAdd3 FROM ActMst a LEFT JOIN ActDet d ON d.ActId = a.ActId WHERE a.NewId = ? AND a.ActUsrCode1 IN ('C1', "
        "'C2', 'C3') ORDER BY a.ActId");
    const QString oy = QString::number(oldId);
    // The apostrophe is gone from the stored name, and MAdd3 holds one for that party and nothing
    // for the other. Customers go to group 4, and the LST number is found in BSTNo.
    EXPECT_EQ(column(accounts, {newId}),
              (QStringList{"ONEIL \"MEDICALS\"|4|C1|" + oy + "|12, MG Road|Pune|411001|020-1|L1|C9|'",
                           "ravi stores|4|C2|" + oy + "|||||||"}));

    // A supplier named as a customer is skipped; a new one goes to group 5.
    ASSERT_TRUE(PartiesFromCsv("name,Code,Address1,Address2,City,PIN,phone1,Phone2,Phone3,Phone4,LST,CST\n"
                               "\"RAVI STORES\",\"S1\",,,,,,,,,,\n\"CIPLA\",\"S2\",,,,,,,,,,\n",
                               rows, error));
    r = ImportParties(st(), Suppliers, rows);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(column("SELECT ActName, ActGrpId FROM ActMst WHERE ActUsrCode1 IN ('S1', 'S2')"), QStringList{"CIPLA|5"});

    // A row without a name, with one too long or with a NUL character adds nothing.
    const QStringList before = dumpDatabase(mst());
    // The row number in these messages is the place in the list, counted from 1. The first party
    // is a valid new one, so it must be undone when the second is refused.
    const struct {
        QString name;
        const char* message;
        QString city;
    } cases[] = {{"  ", "Row 2 of Suppliers has no name."},
                 {QString(51, QLatin1Char('A')), "Row 2 of Suppliers: the name is longer than 50 characters."},
                 {QStringLiteral("NUL") + QChar(0) + QStringLiteral("NAME"),
                  "Row 2 of Suppliers: the name holds a NUL character, which cannot be stored."},
                 {"GOOD NAME", "Row 2 of Suppliers: the city holds a NUL character, which cannot be stored.",
                  QStringLiteral("Pu") + QChar(0) + QStringLiteral("ne")}};
    for (const auto& c : cases) {
        Party second{c.name};
        second.city = c.city;
        QList<Party> bad{Party{"NEW ONE"}, second};
        r = ImportParties(st(), Suppliers, bad);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.box.text, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(dumpDatabase(mst()), before);

    // The reader refuses text that lacks a column or ends inside quotes.
    EXPECT_FALSE(PartiesFromCsv("name,Code\n\"A\",\"B\"\n", rows, error));
    // Several columns are missing, and the message names one of them.
    EXPECT_EQ(error, "The table has no column \"Address1\".");
    EXPECT_FALSE(PartiesFromCsv("name\n\"A", rows, error));
    QString csv;
    EXPECT_FALSE(ReadMdbTable(env->dir.filePath("missing.mdb"), "Customers", csv, error));
    // Only the presence of an error text is required here, not its wording.
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(ProductImportTest, TheWindowChecksItsFolderAndRangeAndImports)
{
    // The windows have to be registered before openFromMenu can find this one by its menu name.
    ExchangeWindows::registerAll();
    auto w = openFromMenu<FrmImpPrd>(st(), "mnuImpDat1");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Import Products");
    EXPECT_TRUE(w->optPrd->isChecked());
    EXPECT_FALSE(w->fraMatch->isEnabled());
    EXPECT_TRUE(w->fraRange->isEnabled());
    EXPECT_TRUE(w->PgBar1->isHidden());
    EXPECT_TRUE(w->Label1->text().contains("\"Product List.xls\""));
    // Parties are read without a row range, so choosing them disables its frame and the label
    // names the other file. The frame for matching belongs to the third kind of import, chosen
    // next.
    w->optCust->setChecked(true);
    EXPECT_FALSE(w->fraRange->isEnabled());
    EXPECT_TRUE(w->Label1->text().contains("\"Import.mdb\""));
    w->optExcel->setChecked(true);
    EXPECT_TRUE(w->fraMatch->isEnabled());

    QDir(env->dir.path()).mkpath("imp");
    const QString folder = env->dir.filePath("imp");
    w->selectFolder(folder);
    // The paths are compared as QDir, so a difference in how the same folder is written does not
    // fail the test.
    ASSERT_EQ(QDir(w->selectedFolder()), QDir(folder));
    // Each of the four clicks on OK must end in exactly one message box. They are checked together
    // at the end, in this order: no database, no workbook, a bad range, success.
    w->optSupp->setChecked(true);
    w->CmdOk->click();
    w->optPrd->setChecked(true);
    w->CmdOk->click();
    // The copy is an .xlsx workbook under the .xls name that the window looks for, so the import
    // has to go by the content and not by the ending.
    QFile::copy(sheet("p.xlsx", goodRows("15")), QDir(folder).filePath("Product List.xls"));
    w->txtFrom->setText("5");
    w->txtTo->setText("5");
    w->CmdOk->click();
    w->txtFrom->setText(QString::number(First));
    w->txtTo->setText(QString::number(First + 3));
    // The date must be set by hand, because the count of rates at the end looks for this day only.
    w->DTPDate->setDate(day);
    w->CmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 4u);
    EXPECT_EQ(rec.boxes[0].text, "Database 'Import.mdb' not found in the Selected path.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_EQ(rec.boxes[1].text, "File 'Product List.xls' not found in the Selected path.");
    EXPECT_EQ(rec.boxes[2].text, "Please Provide Proper Range of Data.");
    EXPECT_EQ(rec.boxes[3].text, "Completed importing data from Excel sheet.");
    // Here no product existed beforehand, so the fourth row adds one as well and all four are new.
    EXPECT_EQ(count("PrdMst"), 4);
    EXPECT_EQ(mst().value("SELECT count(*) FROM PrtyWRate WHERE RateDate = ?", {day}).toInt(), 4);
}

INSTANTIATE_BOTH_BACKENDS(ProductImportTest);

}  // namespace product_import_test
