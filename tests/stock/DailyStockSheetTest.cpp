// The daily stock sheet over the small year of support/StockReportFixture.h,
// April 2026, in strips: PARACIP 500 opens at 20; 10 Apr +30 (50), 15 Apr
// -12 (38), 20 Apr +2 (40), 25 Apr the transfer 5 out and 5 in (40): the
// month receives 37, issues 17 and closes at 40. YEAST TAB never moves,
// ZINCO stays at its opening 4. The workbook is read back by our reader,
// compared with a golden file, and read by a second reader (openpyxl).
#include "core/Workbook.h"
#include "stock/DailyStockSheet.h"

#include "support/WorkbookReader.h"
#include "support/StockReportFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DailyStockSheetTest : public StockReportTest {
protected:
    // Adds what the sheet needs beyond the stock fixture: the company's name and city for the
    // heading, and main groups to choose from.
    void SetUp() override
    {
        StockReportTest::SetUp();
        // When the base SetUp skipped or failed there may be no database to write to, so nothing
        // more is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gstrCompName = QStringLiteral("Test Pharma");
        st().gstrCompCity = QStringLiteral("Pune");
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral("MEDICINES")).insert();
        TestProductMainGroup(st()).id(2).newId(newId).name(QStringLiteral("ACCESSORIES")).insert();
        // Puts all product groups under main group 1. Main group 2 is left without products on
        // purpose, for the test of an empty group.
        mst().exec("UPDATE PrdGrpMst SET PrdGrpMnId = 1");
        // Only PARACIP 500 has a second unit with its conversions.
        mst().exec("UPDATE PrdMst SET PrdUnit1Id2 = 0 WHERE PrdId <> ?", {paracip});
    }
    // By default the sheet covers main group 1 in the first unit, so a test names only the month
    // and what differs.
    DailyStockSheet::Sheet build(int month, bool second = false, long long group = 1)
    {
        return DailyStockSheet::Build(st(), {.mnGrpId = group, .month = month, .secondUnit = second});
    }
    // Gives one line of text for each row, with the cells parted by a bar, so that a whole sheet
    // can be compared with the golden file.
    static QString dump(const Workbook::Sheet& s)
    {
        QString out;
        for (const QStringList& row : s.rows)
            out += row.join(QLatin1Char('|')) + QLatin1Char('\n');
        return out;
    }
};

TEST_P(DailyStockSheetTest, AprilDayByDayInStrips)
{
    const DailyStockSheet::Sheet s = build(4);
    EXPECT_EQ(s.year, 2026);
    EXPECT_EQ(s.length, 30);
    ASSERT_EQ(s.products.size(), 3);
    const DailyStockSheet::Product& p = s.products[0];
    EXPECT_EQ(p.name, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(p.group, QStringLiteral("TABLETS"));
    // A factor of 0 says that the quantities are in the first unit; it is not a divisor.
    EXPECT_DOUBLE_EQ(p.factor, 0);
    EXPECT_DOUBLE_EQ(p.opening, 20);
    ASSERT_EQ(p.days.size(), 30);
    // Samples the days with movements and some quiet ones between them. A quiet day has to repeat
    // the closing before it, as day 9 repeats the opening of 20.
    const struct {
        int day;
        double rec, iss, cl;
    } days[] = {{1, 0, 0, 20},  {9, 0, 0, 20},  {10, 30, 0, 50}, {15, 0, 12, 38},
                {20, 2, 0, 40}, {25, 5, 5, 40}, {30, 0, 0, 40}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.day);
        // Days count from 1 and the list from 0, so 10 April is at index 9.
        EXPECT_DOUBLE_EQ(p.days[d.day - 1].received, d.rec);
        EXPECT_DOUBLE_EQ(p.days[d.day - 1].issued, d.iss);
        EXPECT_DOUBLE_EQ(p.days[d.day - 1].closing, d.cl);
    }
    EXPECT_DOUBLE_EQ(p.received, 37);
    EXPECT_DOUBLE_EQ(p.issued, 17);
    EXPECT_DOUBLE_EQ(p.closing, 40);
    EXPECT_EQ(s.products[1].name, QStringLiteral("YEAST TAB"));
    EXPECT_DOUBLE_EQ(s.products[1].closing, 0);
    EXPECT_EQ(s.products[2].group, QStringLiteral("SYRUPS"));
    EXPECT_DOUBLE_EQ(s.products[2].opening, 4);
    EXPECT_DOUBLE_EQ(s.products[2].days[29].closing, 4);

    // May opens where April closed; the 5 May sale was a box of 10.
    const DailyStockSheet::Sheet may = build(5);
    EXPECT_EQ(may.length, 31);
    EXPECT_DOUBLE_EQ(may.products[0].opening, 40);
    EXPECT_DOUBLE_EQ(may.products[0].days[4].issued, 10);
    // The box of 10 sold on 5 May is made up by the purchase of 10 strips on 20 May: 40 - 10 + 10
    // = 40.
    EXPECT_DOUBLE_EQ(may.products[0].closing, 40);
}

TEST_P(DailyStockSheetTest, SecondUnitAndEmptyGroup)
{
    const DailyStockSheet::Sheet s = build(4, true);
    ASSERT_EQ(s.products.size(), 3);
    // Boxes of 10 strips; the factor as the conversion row stores it.
    EXPECT_DOUBLE_EQ(s.products[0].factor, 10);
    // Each quantity is divided by the factor: 20 strips are 2 boxes, the 30 of 10 April are 3, and
    // the 37 received in the month are 3.7.
    EXPECT_DOUBLE_EQ(s.products[0].opening, 2);
    EXPECT_DOUBLE_EQ(s.products[0].days[9].received, 3);
    EXPECT_DOUBLE_EQ(s.products[0].received, 3.7);
    EXPECT_DOUBLE_EQ(s.products[0].closing, 4);
    // Without a second unit: factor 0 and strips.
    EXPECT_DOUBLE_EQ(s.products[2].factor, 0);
    EXPECT_DOUBLE_EQ(s.products[2].closing, 4);
    // Main group 2 exists but has no product groups, which gives an empty sheet.
    EXPECT_TRUE(build(4, false, 2).products.isEmpty());
}

TEST_P(DailyStockSheetTest, TheWorkbookHoldsTheCellsWhereTheyBelong)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("april.xlsx"));
    {
        // The inner block closes the file, and so flushes it, before Write puts the workbook in
        // its place.
        QFile old(path);  // an old file of that name is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Write returns an error text, and an empty one means success.
    EXPECT_EQ(DailyStockSheet::Write(st(), build(4), path), QString());
    const Workbook::ReadResult r = Workbook::ReadFirstSheet(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Workbook::Sheet& s = r.sheet;
    // Compares the whole sheet at once; the addresses below then state the layout in a form that
    // can be read.
    EXPECT_EQ(dump(s), golden(QStringLiteral("stock/DSR-April.txt")));
    // Each day takes three columns, received, issued and closing, starting at F. Day n starts at
    // column 6 + 3 * (n - 1), so 10 April starts at column 33, AG, with its closing in AI. The
    // slot of day 31 starts at CR and holds a blank in April, and the month's totals stay in CU to
    // CW however long the month is.
    const struct {
        const char* address;
        const char* text;
    } cells[] = {
        {"A1", "SD DAILY STOCK REPORT (DSR) FOR THE MONTH OF April-2026 (Qty in CLD)"},
        {"B3", "SD NAME"},
        {"D4", "Pune"},
        {"B7", "Product"},  // the template's own
        {"F6", "01-Apr-2026"},
        {"CO6", "30-Apr-2026"},
        {"CR6", " "},
        {"A9", "1"},
        {"B9", "PARACIP 500"},
        {"E9", "20"},
        {"AG9", "30"},  // 10 Apr received
        {"AI9", "50"},
        {"CA9", "5"},  // 25 Apr issued
        {"CR9", " "},
        {"CT9", " "},
        {"CU9", "37"},
        {"CV9", "17"},
        {"CW9", "40"},
        {"B11", "ZINCO"},
        {"CW11", "4"},
        {"A12", ""},
    };
    for (const auto& c : cells) {
        int row = 0, col = 0;
        // Stops at an address that cannot be parsed, since row and col would then not point to the
        // cell meant.
        ASSERT_TRUE(Workbook::ParseAddress(QString::fromLatin1(c.address), row, col));
        EXPECT_EQ(s.cell(row, col), QString::fromUtf8(c.text)) << c.address;
    }
}

// The file is the same on both back ends: it is read back once.
class DailyStockSheetReadBackTest : public DailyStockSheetTest {};

TEST_P(DailyStockSheetReadBackTest, ASecondReaderOpensTheWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dsr.xlsx"));
    // The year runs from April to March, so month 2 falls in 2027.
    ASSERT_EQ(DailyStockSheet::Write(st(), build(2), path), QString());
    QString error;
    const WorkbookReader::Book book = WorkbookReader::Read(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(book.isEmpty());
    const QList<QStringList>& rows = book.first().rows;
    // Eight heading rows and three products make 11 rows, and rows[10] is read below.
    ASSERT_GE(rows.size(), 11);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("SD DAILY STOCK REPORT (DSR) FOR THE MONTH OF February-2027 (Qty in "
                                               "CLD)"));
    // February 2027 has 28 days.
    const QStringList& days = rows[5];
    // Indexes count from 0 here: rows[5] is sheet row 6 and value 5 is column F. The 28th day is
    // at 5 + 3 * 27 = 86, and the unused slot of a 29th at 89.
    EXPECT_EQ(days.value(5), QStringLiteral("01-Feb-2027"));
    EXPECT_EQ(days.value(86), QStringLiteral("28-Feb-2027"));
    EXPECT_EQ(days.value(89), QStringLiteral(" "));
    const QStringList& paracipRow = rows[8];
    EXPECT_EQ(paracipRow.value(0), QStringLiteral("1"));
    EXPECT_EQ(paracipRow.value(1), QStringLiteral("PARACIP 500"));
    // Index 4 is the opening in column E and index 100 the month's closing in CW. They agree
    // because nothing moves in February.
    EXPECT_DOUBLE_EQ(paracipRow.value(4).toDouble(), 40);
    EXPECT_DOUBLE_EQ(paracipRow.value(100).toDouble(), 40);
    EXPECT_EQ(rows[10].value(1), QStringLiteral("ZINCO"));
}

// Needs no database: the year's dates and the company name in AppState are enough for these
// functions.
TEST(DailyStockSheetCells, MonthsYearsAndBlankDays)
{
    AppState st;
    st.gdtFrDate = QDate(2027, 4, 1);
    st.gdtToDate = QDate(2028, 3, 31);
    st.gstrCompName = QStringLiteral("Test Pharma");
    // April to December take the year of the first date, January to March the next one. February
    // 2028 has 29 days, being in a leap year.
    const struct {
        int month, year, length;
    } cases[] = {{4, 2027, 30}, {12, 2027, 31}, {1, 2028, 31}, {2, 2028, 29}, {3, 2028, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(DailyStockSheet::YearOf(st, c.month), c.year) << c.month;
        EXPECT_EQ(DailyStockSheet::Length(c.month, c.year), c.length) << c.month;
    }
    EXPECT_EQ(DailyStockSheet::Length(2, 2027), 28);
    // The months are listed in the order of the financial year, not of the calendar.
    ASSERT_EQ(DailyStockSheet::Months().size(), 12);
    EXPECT_EQ(DailyStockSheet::Months().first(), (QPair<int, QString>{4, QStringLiteral("April")}));
    EXPECT_EQ(DailyStockSheet::Months().last(), (QPair<int, QString>{3, QStringLiteral("March")}));

    // No product: the heading cells only.
    DailyStockSheet::Sheet empty;
    empty.month = 6;
    empty.year = 2027;
    empty.length = 30;
    EXPECT_EQ(DailyStockSheet::Cells(st, empty).size(), 7);

    DailyStockSheet::Sheet feb;
    feb.month = 2;
    feb.year = 2028;
    feb.length = 29;
    DailyStockSheet::Product p;
    p.name = QStringLiteral("ONE");
    // Every day's closing equals its index, so a value put in the wrong day's column shows at
    // once.
    for (int i = 0; i < 29; ++i)
        p.days.append({1, 0, double(i)});
    feb.products = {p, p};
    const auto cells = DailyStockSheet::Cells(st, feb);
    // The hash keeps one value for an address, so the number of cells is checked on the list
    // instead.
    QHash<QString, QVariant> at;
    for (const auto& [address, value] : cells)
        at.insert(address, value);
    EXPECT_EQ(at.value(QStringLiteral("A1")).toString(),
              QStringLiteral("SD DAILY STOCK REPORT (DSR) FOR THE MONTH OF February-2028 (Qty in CLD)"));
    // Day 29 starts at column 6 + 3 * 28 = 90, which is CL. Its closing of 28 is two columns on,
    // in CN, and CO begins the blank slot of day 30.
    EXPECT_EQ(at.value(QStringLiteral("CL6")).toString(), QStringLiteral("29-Feb-2028"));
    EXPECT_EQ(at.value(QStringLiteral("CO6")).toString(), QStringLiteral(" "));
    EXPECT_EQ(at.value(QStringLiteral("CN10")).toDouble(), 28);
    EXPECT_EQ(at.value(QStringLiteral("CT10")).toString(), QStringLiteral(" "));
    EXPECT_EQ(at.value(QStringLiteral("A10")).toDouble(), 2);
    // Each product adds 5 + 31 * 4 + 3 = 132 cells, with all 31 days counted even in February.
    // With the 7 heading cells that makes 271.
    EXPECT_EQ(cells.size(), 7 + 2 * (5 + 31 * 4 + 3));
}

INSTANTIATE_BOTH_BACKENDS(DailyStockSheetTest);
// A suite of its own lets the read-back run on one back end only. The tests of the base class
// belong to that class and are not repeated here.
INSTANTIATE_TEST_SUITE_P(Files, DailyStockSheetReadBackTest, ::testing::Values(BackEnd::Files), backEndName);

}  // namespace
