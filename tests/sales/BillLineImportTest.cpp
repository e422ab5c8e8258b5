// Bill lines imported from a workbook: the lines and their figures, the
// products and masters created for rows not in the masters, and the sheet's
// end and refusals.
#include "SalesFixture.h"
#include "core/Workbook.h"
#include "sales/BillLineImport.h"

using namespace SalesDoc;

namespace {

// Runs the bill line import against a database and checks both the lines it gives and the rows it
// leaves in the master tables. A test that imports takes a context, changes the fields it is
// about, reads a test workbook or builds a sheet in memory, and hands both to import() with a list
// that ends in an empty line. The import changes that list in place and its messages gather in
// errors. Row counts taken before and after show whether masters were added. Each test runs once
// per database backend.
class BillLineImportTest : public SalesFixture {
protected:
    // A wholesale bill with the tax in its lines (taxPos 2), worked on the rate (taxOnWhat 2).
    // Each call returns a new value, so a test can change its own, as the retail test does with
    // docKind and taxPos.
    BillLineImport::Context context() const
    {
        BillLineImport::Context c;
        c.prices.docKind = KindWholesale;
        c.prices.rateSys = QStringLiteral("X");  // no rate system: the sheet's figures count
        c.prices.taxPos = 2;
        c.prices.billDate = QDate(2026, 6, 1);
        c.prices.partyId = rama;
        c.prices.partyType = 3;
        c.prices.gdnId = 1;
        c.prices.locId = 1;
        c.taxOnWhat = 2;
        return c;
    }
    // The check is an EXPECT because an ASSERT returns without a value and can't stand in a
    // function that returns a sheet. After a failed read the test goes on with whatever sheet the
    // result holds.
    Workbook::Sheet sheet(const char* file)
    {
        const Workbook::ReadResult r = Workbook::ReadFirstSheet(testDataPath(QString::fromLatin1(file)));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.sheet;
    }
    // Gives the number of lines added, or -1 for a refused sheet. Each call starts with a new
    // Working, so a second import in one test can't lean on what the first one kept there.
    int import(const Workbook::Sheet& s, QList<SalesLine>& lines, const BillLineImport::Context& c)
    {
        BillLineImport::Working w;
        return BillLineImport::ImportLines(st(), c, s, lines, w, [this](const QString& e) { errors << e; });
    }
    // The table name becomes part of the SQL text, as a placeholder can't stand for a table, so
    // pass only a name written in the test.
    long long count(const char* table)
    {
        return mst().value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    }
    // Only grows, since import() appends to it; a test that compares the whole list after each of
    // several imports has to clear it first.
    QStringList errors;
};

TEST_P(BillLineImportTest, EachRowBecomesALineWithTheSheetsFiguresAsFallback)
{
    // The import fills the empty line at the end and leaves a new one behind, so one empty line
    // and two imported rows make three lines, the last without a product but already numbered 3.
    QList<SalesLine> lines{EmptyLine(1)};
    ASSERT_EQ(import(sheet("core/lines.xlsx"), lines, context()), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines[2].isProduct());
    EXPECT_EQ(CellText(lines[2], ColSr), QStringLiteral("3"));

    // Worked by hand: 10 x 12.50 = 125.00, 5% discount 6.25, 12% tax on
    // 118.75 = 14.25, total 133.00; 3 x 8 = 24.00, 5% tax 1.20, total 25.20.
    const struct {
        // Comparing text pins the format too: the rate 12.5 has no trailing zero, while the amount
        // 125.00 has two decimals.
        int line;
        int col;
        const char* text;
    } cells[] = {
        {0, ColSr, "1"},
        {0, ColPrdId, "101"},
        {0, ColCode, "PCM"},
        {0, ColName, "PARACETAMOL 500"},
        {0, ColBatch, "B1"},
        {0, ColExpiry, "31/12/2027"},
        {0, ColUnit, "Strip"},
        {0, ColUnitId, "2"},
        {0, ColBasUnitId, "2"},
        {0, ColQty, "10"},
        {0, ColFreeQty, "1"},
        {0, ColRate, "12.5"},
        {0, ColActualRate, "12.5"},
        {0, ColMrp, "20"},
        {0, ColDiscRate, "5"},
        {0, ColAmount, "125.00"},
        {0, ColDiscVal, "6.25"},
        {0, ColTaxType, "GST"},
        {0, ColTaxRate, "12"},
        {0, ColTaxId, "1"},
        {0, ColTaxVal, "14.25"},
        {0, ColTotAmount, "133.00"},
        {0, ColPrdNoCtrl, "1"},
        {0, ColTotQty, "0"},
        {1, ColSr, "2"},
        {1, ColCode, ""},
        {1, ColName, "DOLO-650"},
        {1, ColUnit, ""},
        {1, ColQty, "3"},
        {1, ColRate, "8"},
        {1, ColAmount, "24.00"},
        {1, ColDiscVal, "0.00"},
        {1, ColTaxRate, "5"},
        {1, ColTaxVal, "1.20"},
        {1, ColTotAmount, "25.20"},
        {1, ColMrp, "10"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(CellText(lines[c.line], c.col), QString::fromUtf8(c.text)) << "line " << c.line << " col " << c.col;

    // The created product with its masters; the row of no quantity made its
    // product and added no line; the rows after the empty one are not read.
    QSqlQuery q = mst().exec(QStringLiteral("SELECT p.PrdCode, p.PrdSpec, p.PrdType, p.PrdNoCtrl, p.PrdMinLevel, "
                                            "p.PrdMaxLevel, u.UnitName, g.PrdGrpName, m.PrdGrpMnName, p.UPCBar "
                                            "FROM PrdMst p JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id "
                                            "JOIN PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId "
                                            "JOIN PrdGrpMn m ON m.PrdGrpMnId = g.PrdGrpMnId WHERE p.PrdId = ?"),
                             {lines[1].prdId()});
    // The joins are inner, so a row comes back only if the new product's unit, group and main
    // group all exist.
    ASSERT_TRUE(q.next());
    // QString compares null and empty as equal, so this holds whether the column has NULL or an
    // empty text.
    EXPECT_EQ(q.value(0).toString(), QString());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Tablet 650"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("3"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(4).toDouble(), 10);
    EXPECT_EQ(q.value(5).toDouble(), 100);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("Nos"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("Analgesics"));
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("Tablets"));
    EXPECT_EQ(q.value(9).toString(), QStringLiteral(" "));
    // The product of the row without a quantity: PrdName joins its parts with hyphens, while the
    // first part also has a row of its own in PrdMst1.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdCode = 'NEW7'")).toString(),
              QStringLiteral("COFEX-SYRUP-100ML"));
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdMst1 WHERE PrdName1 = 'COFEX'")).toInt(), 1);

    // A second import appends below and adds no master row: the products are
    // found by code or by name.
    const long long products = count("PrdMst"), parts = count("PrdMst1"), units = count("UnitMst"),
                    groups = count("PrdGrpMst");
    // The list now ends in the empty line at index 2, so the new lines take indexes 2 and 3 and
    // the empty one moves to index 4 with serial 5.
    ASSERT_EQ(import(sheet("core/lines.xls"), lines, context()), 2);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2].prdId(), 101);
    EXPECT_EQ(lines[3].prdId(), lines[1].prdId());
    EXPECT_EQ(CellText(lines[4], ColSr), QStringLiteral("5"));
    EXPECT_EQ(count("PrdMst"), products);
    EXPECT_EQ(count("PrdMst1"), parts);
    EXPECT_EQ(count("UnitMst"), units);
    EXPECT_EQ(count("PrdGrpMst"), groups);
}

TEST_P(BillLineImportTest, RetailTaxInFooterAndTaxIncludedLines)
{
    Workbook::Sheet s;
    // Row 0 is the header. Its twenty cells are blank, so this sheet is not accepted for its
    // column titles.
    s.rows = {QStringList(20), QStringList{QStringLiteral("PCM")}};
    // The row starts with just its code; it must be widened before the cells at 12 to 18 can be
    // set by index.
    s.rows[1].resize(20);
    s.rows[1][12] = QStringLiteral("2");   // M quantity
    s.rows[1][14] = QStringLiteral("9");   // O rate, not read on a retail bill
    s.rows[1][15] = QStringLiteral("10");  // P discount
    s.rows[1][18] = QStringLiteral("50");  // S MRP

    // A retail bill takes the MRP as its rate; with the tax in the footer the
    // looked-up rate is cleared and the sheet's (empty) rate stays.
    BillLineImport::Context c = context();
    c.prices.docKind = KindRetail;
    c.prices.taxPos = 1;
    QList<SalesLine> lines{EmptyLine(1)};
    // The sheet's rate of 9 has no effect: 2 x 50 = 100.00, less 10 % = 10.00, leaves 90.00.
    ASSERT_EQ(import(s, lines, c), 1);
    EXPECT_EQ(CellText(lines[0], ColRate), QStringLiteral("50"));
    EXPECT_EQ(CellText(lines[0], ColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(CellText(lines[0], ColDiscVal), QStringLiteral("10.00"));
    EXPECT_EQ(CellText(lines[0], ColTaxRate), QStringLiteral("0"));
    EXPECT_EQ(CellText(lines[0], ColTotAmount), QStringLiteral("90.00"));

    // A tax type that includes its tax clears the discount of the line.
    TestOpeningStock(st()).id(1).docId(99).prdId(101).taxType(QStringLiteral("6")).taxRate(12).insert();

    // A new list, so the line is again at index 0. The sheet is the same, but a wholesale bill
    // reads its rate: 2 x 9 = 18.00, and the stock row's 12 % gives a tax of 2.16.
    lines = {EmptyLine(1)};
    ASSERT_EQ(import(s, lines, context()), 1);
    EXPECT_EQ(CellText(lines[0], ColTaxId), QStringLiteral("6"));
    EXPECT_EQ(CellText(lines[0], ColTaxRate), QStringLiteral("12"));
    EXPECT_EQ(CellText(lines[0], ColDiscRate), QStringLiteral("0"));
    EXPECT_EQ(CellText(lines[0], ColAmount), QStringLiteral("18.00"));
    EXPECT_EQ(CellText(lines[0], ColTaxVal), QStringLiteral("2.16"));
}

TEST_P(BillLineImportTest, ASheetOfOtherColumnsAddsNothing)
{
    Workbook::Sheet s;
    s.rows = {{QStringLiteral("Code"), QStringLiteral("Name")}, {QStringLiteral("PCM"), QStringLiteral("x")}};
    QList<SalesLine> lines{EmptyLine(1)};
    // A refusal is told apart from an empty list by -1, and it leaves both the bill's lines and
    // the product table as they were.
    EXPECT_EQ(import(s, lines, context()), -1);
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(count("PrdMst"), 2);
    // A header row alone is an empty list.
    s.rows.resize(1);
    // The lone header still has just two columns, yet it gives 0 and not -1.
    EXPECT_EQ(import(s, lines, context()), 0);
}

TEST_P(BillLineImportTest, ProductsOfRowsFoundOrCreatedWithTheirMasters)
{
    BillLineImport::Row r;
    // 46 characters, six more than PrdMst1 keeps of a part. parts[1] stays empty, which leaves a
    // gap between two filled parts.
    r.parts[0] = QStringLiteral("A") + QString(45, QLatin1Char('B'));
    r.parts[2] = QStringLiteral("10ML");
    const BillLineImport::Product p = BillLineImport::ProductForRow(st(), r);
    const QString part1 = r.parts[0].left(40);
    // The returned name is not cut, and the empty part is skipped, so one hyphen and not two
    // stands before 10ML.
    EXPECT_EQ(p.name, r.parts[0] + QStringLiteral("-10ML"));
    EXPECT_EQ(mst()
                  .value(QStringLiteral("SELECT PrdName1 FROM PrdMst1 p JOIN PrdMst m ON m.PrdId1 = p.PrdId1 "
                                        "WHERE m.PrdId = ?"),
                         {p.prdId})
                  .toString(),
              part1);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT PrdId2 FROM PrdMst WHERE PrdId = ?"), {p.prdId}).toInt(), 0);
    // The row names no group. The product must still point to a group and that to a main group, or
    // the inner joins would return nothing, so both get a default name.
    EXPECT_EQ(mst()
                  .value(QStringLiteral("SELECT g.PrdGrpName || '/' || m.PrdGrpMnName FROM PrdMst p "
                                        "JOIN PrdGrpMst g ON g.PrdGrpId = p.PrdGrpId JOIN PrdGrpMn m "
                                        "ON m.PrdGrpMnId = g.PrdGrpMnId WHERE p.PrdId = ?"),
                         {p.prdId})
                  .toString(),
              QStringLiteral("Undefined Sub Group/Undefined Main Group"));
    EXPECT_EQ(mst().value(QStringLiteral("SELECT UnitName FROM UnitMst WHERE UnitId = ?"), {p.unitId}).toString(),
              QStringLiteral("Nos"));

    // The same parts again: found by their cut names, no row added; an
    // existing product found by name keeps its own code.
    const long long parts = count("PrdMst1"), products = count("PrdMst");
    // OTHER matches no product, so the name decides, and the code of the row must not overwrite
    // the product's empty one.
    r.code = QStringLiteral("OTHER");
    // The lookup has to cut the part to 40 characters as the insert did; a search for all 46 would
    // miss the stored part.
    EXPECT_EQ(BillLineImport::ProductForRow(st(), r).prdId, p.prdId);
    EXPECT_EQ(count("PrdMst1"), parts);
    EXPECT_EQ(count("PrdMst"), products);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT PrdCode FROM PrdMst WHERE PrdId = ?"), {p.prdId}).toString(),
              QString());
}

TEST_P(BillLineImportTest, AFailedRowKeepsNothingAndTheImportGoesOn)
{
    // The product table refuses new rows: the row's parts and unit are not
    // kept, the error is reported in the import's words and the next row is
    // read.
    mst().execRaw(QStringLiteral("ALTER TABLE PrdMst RENAME TO PrdMstAway"));
    Workbook::Sheet s;
    s.rows = {QStringList(20), QStringList(20), QStringList(20)};
    // Column 1 is the first name part, 11 the unit and 12 the quantity.
    s.rows[1][1] = QStringLiteral("NEWONE");
    s.rows[1][11] = QStringLiteral("Jar");
    s.rows[1][12] = QStringLiteral("1");
    s.rows[2][1] = QStringLiteral("NEWTWO");
    s.rows[2][12] = QStringLiteral("1");
    QList<SalesLine> lines{EmptyLine(1)};
    // Failed rows are not counted, and they don't turn the result into the -1 of a refused sheet.
    EXPECT_EQ(import(s, lines, context()), 0);
    // Renamed back before the ASSERT below, which can leave the test at once.
    mst().execRaw(QStringLiteral("ALTER TABLE PrdMstAway RENAME TO PrdMst"));
    // One message per row: the second shows that the import went on after the first failure.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Import Qelm List "))) << errors[0].toStdString();
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdMst1 WHERE PrdName1 = 'NEWONE'")).toInt(), 0);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM UnitMst WHERE UnitName = 'Jar'")).toInt(), 0);
    EXPECT_EQ(lines.size(), 1);
}

TEST_P(BillLineImportTest, ARowWithAFigureOrTextThatCannotBeTakenIsNamedAndAddsNothing)
{
    struct Case {
        // Counted from 0, so 14 is the sheet's column O. The messages count rows from 1 with the
        // header as the first, which makes the bad row, s.rows[1], "Row 2".
        int col;
        QString value;
        QString message;
    };
    // "nan" and "inf" need a refusal of their own: Qt's conversion to a number accepts both, and
    // as comparisons with NaN are false, range checks alone would let it through. The texts of 51
    // characters are one over their limit.
    const QList<Case> cases{
        {14, QStringLiteral("-15"), QStringLiteral("Row 2: the rate \"-15\" is below 0.")},
        {15, QStringLiteral("150"), QStringLiteral("Row 2: the discount \"150\" is above 100.")},
        {17, QStringLiteral("-12"), QStringLiteral("Row 2: the tax rate \"-12\" is below 0.")},
        {17, QStringLiteral("100.5"), QStringLiteral("Row 2: the tax rate \"100.5\" is above 100.")},
        {12, QStringLiteral("1e20"), QStringLiteral("Row 2: the quantity \"1e20\" is above 9999999999.99.")},
        {18, QStringLiteral("1e300"), QStringLiteral("Row 2: the MRP \"1e300\" is above 9999999999.99.")},
        {12, QStringLiteral("nan"), QStringLiteral("Row 2: the quantity \"nan\" is not a number.")},
        {12, QStringLiteral("inf"), QStringLiteral("Row 2: the quantity \"inf\" is not a number.")},
        {12, QStringLiteral("-5"), QStringLiteral("Row 2: the quantity \"-5\" is below 0.")},
        {13, QStringLiteral("two"), QStringLiteral("Row 2: the free quantity \"two\" is not a number.")},
        {9, QString(51, QLatin1Char('B')), QStringLiteral("Row 2: the batch number is longer than 50 characters.")},
        {1, QStringLiteral("NEW") + QChar(0) + QStringLiteral("X"),
         QStringLiteral("Row 2: the name part 1 holds a NUL character, which cannot be stored.")},
        {11, QString(51, QLatin1Char('U')), QStringLiteral("Row 2: the unit name is longer than 50 characters.")},
    };
    // Taken once for all cases, since neither row may add a master: the first is refused and the
    // second names a known product.
    const long long products = count("PrdMst"), parts = count("PrdMst1"), units = count("UnitMst");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        errors.clear();
        // A new product's row with the bad cell, then a good row of a known product.
        Workbook::Sheet s;
        s.rows = {QStringList(20), QStringList(20), QStringList(20)};
        s.rows[1][1] = QStringLiteral("NEWX");
        s.rows[1][11] = QStringLiteral("Jar");
        s.rows[1][12] = QStringLiteral("1");
        // Set after the usual values, because some cases replace the name, the unit or the
        // quantity just given.
        s.rows[1][k.col] = k.value;
        s.rows[2][0] = QStringLiteral("PCM");
        s.rows[2][12] = QStringLiteral("1,000");
        QList<SalesLine> lines{EmptyLine(1)};
        // The good row takes the list's first line, so the refused one leaves no gap.
        ASSERT_EQ(import(s, lines, context()), 1);
        EXPECT_EQ(errors, QStringList{k.message});
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].code, QStringLiteral("PCM"));
        EXPECT_DOUBLE_EQ(lines[0].qty.toDouble(), 1000);  // "1,000" is one thousand
        EXPECT_EQ(count("PrdMst"), products);
        EXPECT_EQ(count("PrdMst1"), parts);
        EXPECT_EQ(count("UnitMst"), units);
    }
}

// Runs each TEST_P above on both backends; a TEST_P added to this fixture needs no change here.
INSTANTIATE_BOTH_BACKENDS(BillLineImportTest);

}  // namespace
