/*
 * Reads workbooks in both Excel formats, fills an xlsx template and checks the cell addressing
 * both rest on. Reading gives each cell as displayed text, with rows and columns counted from 0. A
 * template is opened, has cells set by address or by row and column, and is then saved to a new
 * path; most template tests read that file back through the reader. Where two ways of filling must
 * agree, the saved files are compared byte for byte, so saving may not write anything that varies
 * from one save to the next.
 */
#include "core/Workbook.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The same sheet saved by a spreadsheet program in both formats.
class WorkbookFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(WorkbookFormats, TheFirstSheetReadsAsTheUserSeesIt)
{
    const Workbook::ReadResult r = Workbook::ReadFirstSheet(testDataPath(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Workbook::Sheet& s = r.sheet;
    struct Cell {
        int row, col;
        const char* text;
    };
    // The empty texts cover different cases: a blank cell inside a row (1, 1), a row the sheet
    // lacks (4, 0), a place far outside the sheet (40, 40) and a negative row. None of them may
    // fail. Dates and numbers are compared as displayed text, such as "31/12/2027".
    const Cell cells[] = {
        {0, 0, "Code"},       {0, 19, "MaxLevel"}, {1, 0, "PCM"},    {1, 1, ""},      {1, 10, "31/12/2027"},
        {1, 11, "Strip"},     {1, 12, "10"},       {1, 14, "12.5"},  {2, 1, "DOLO"},  {2, 2, "650"},
        {2, 6, "Tablet 650"}, {2, 19, "100"},      {3, 1, "CO'FEX"}, {3, 3, "100ML"}, {4, 0, ""},
        {5, 0, "AMX"},        {5, 12, "5"},        {40, 40, ""},     {-1, 0, ""},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(s.cell(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
}

// One table of expected cells serves both files, so a change to one sample has to be made in the
// other as well.
INSTANTIATE_TEST_SUITE_P(Both, WorkbookFormats, ::testing::Values("core/lines.xls", "core/lines.xlsx"));

TEST(WorkbookTest, AFileThatIsNoWorkbookSaysWhy)
{
    QTemporaryDir dir;
    // The file is closed, and its bytes flushed, when f goes out of scope; the reader therefore
    // finds the whole content at the returned path.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QFile good(testDataPath(QStringLiteral("core/lines.xlsx")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray xlsx = good.readAll();
    QFile goodXls(testDataPath(QStringLiteral("core/lines.xls")));
    ASSERT_TRUE(goodXls.open(QIODevice::ReadOnly));
    const QByteArray xls = goodXls.readAll();

    // The content decides, not the extension: comma-separated text named list.xlsx is refused as
    // no workbook, and so is an empty .xls. The cut files still begin as workbooks do, so they get
    // the other message. 600 bytes keep the 512-byte header of the .xls container and little more.
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {write(QStringLiteral("list.xlsx"), "Code,Name\nPCM,Paracetamol\n"),
         QStringLiteral("The file is not an Excel workbook (.xls or .xlsx).")},
        {write(QStringLiteral("cut.xlsx"), xlsx.left(xlsx.size() / 2)),
         QStringLiteral("The workbook cannot be read: it is damaged or protected.")},
        {write(QStringLiteral("cut.xls"), xls.left(600)),
         QStringLiteral("The workbook cannot be read: it is damaged or protected.")},
        {write(QStringLiteral("empty.xls"), QByteArray()),
         QStringLiteral("The file is not an Excel workbook (.xls or .xlsx).")},
    };
    for (const auto& c : cases) {
        const Workbook::ReadResult r = Workbook::ReadFirstSheet(c.path);
        EXPECT_FALSE(r.ok) << c.path.toStdString();
        EXPECT_EQ(r.error, c.error) << c.path.toStdString();
        // A failed read must not hand over part of a sheet.
        EXPECT_TRUE(r.sheet.rows.isEmpty());
    }
    const Workbook::ReadResult missing = Workbook::ReadFirstSheet(dir.filePath(QStringLiteral("none.xls")));
    EXPECT_FALSE(missing.ok);
    // Only the start is compared, which leaves the reason after the colon open.
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("The file cannot be opened: ")));
}

TEST(WorkbookTest, CellAddresses)
{
    // Letters count in base 26 without a zero, and both results are one less than the address
    // says: AA10 is column 26 + 1 - 1 = 26 and row 10 - 1 = 9. Small letters and $ signs are
    // accepted. Refused are a missing part, row 0, letters after the digits and a column of four
    // letters.
    const struct {
        const char* address;
        bool ok;
        int row, col;
    } cases[] = {{"A1", true, 0, 0},   {"c12", true, 11, 2},  {"$T$2", true, 1, 19}, {"AA10", true, 9, 26},
                 {"", false, 0, 0},    {"12", false, 0, 0},   {"A0", false, 0, 0},   {"A", false, 0, 0},
                 {"A1B", false, 0, 0}, {"ABCD1", false, 0, 0}};
    for (const auto& c : cases) {
        // Starting from -1 exposes a parse that reports success without setting both. After a
        // refusal the two are not looked at.
        int row = -1, col = -1;
        EXPECT_EQ(Workbook::ParseAddress(QString::fromLatin1(c.address), row, col), c.ok) << c.address;
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.address;
            EXPECT_EQ(col, c.col) << c.address;
        }
    }
}

TEST(WorkbookTest, ATemplateKeepsWhatItHoldsBesideTheCellsSet)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("filled.xlsx"));
    Workbook::Template t;
    ASSERT_TRUE(t.open(testDataPath(QStringLiteral("core/lines.xlsx")))) << t.error().toStdString();
    // Sheets are numbered from 1 here. A refused number leaves the template usable, as the next
    // selection shows.
    EXPECT_FALSE(t.selectSheet(2));
    ASSERT_TRUE(t.selectSheet(1));
    // The characters <, & and quotes have a meaning in the sheet's XML, so they must be escaped on
    // writing to come back unchanged.
    t.setText(QStringLiteral("A1"), QStringLiteral("Code <&> \"new\""));  // a shared text becomes the cell's own
    // The sheet held 31/12/2027 here; 46753 is the serial number of the following day and must
    // read as 01/01/2028. Without the cell's date style the plain number would show.
    t.setNumber(QStringLiteral("K2"), 46753);                             // a date cell keeps its date style
    t.setText(QStringLiteral("B2"), QStringLiteral("between"));           // between A2 and J2
    t.setNumber(QStringLiteral("U2"), 12.25);                             // after the row's last cell
    t.setText(QStringLiteral("A5"), QStringLiteral("FIVE"));              // a row the sheet lacks
    t.setNumber(QStringLiteral("C9"), 2.5);                               // after the last row
    // A bad address is passed over without spoiling the save.
    t.setText(QStringLiteral("9Z"), QStringLiteral("no address"));
    ASSERT_TRUE(t.saveAs(out)) << t.error().toStdString();

    const Workbook::ReadResult r = Workbook::ReadFirstSheet(out);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The list mixes cells that were set with neighbours that were not, such as "PCM", "Strip" and
    // "DOLO", which must survive. The last entry checks that the row made for C9 gained no text in
    // its first column.
    const struct {
        int row, col;
        const char* text;
    } cells[] = {
        {0, 0, "Code <&> \"new\""},
        {1, 0, "PCM"},
        {1, 1, "between"},
        {1, 10, "01/01/2028"},
        {1, 11, "Strip"},
        {1, 20, "12.25"},
        {2, 1, "DOLO"},
        {2, 2, "650"},
        {4, 0, "FIVE"},
        {5, 0, "AMX"},
        {8, 2, "2.5"},
        {8, 0, ""},
    };
    for (const auto& c : cells)
        EXPECT_EQ(r.sheet.cell(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;

    // A second save of the same template writes the same bytes.
    const QString again = dir.filePath(QStringLiteral("again.xlsx"));
    // Saving must leave the template as it was, or the second file would differ.
    ASSERT_TRUE(t.saveAs(again));
    QFile a(out), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    Workbook::Template bad;
    const QString text = dir.filePath(QStringLiteral("list.xlsx"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Code,Name\n");
    f.close();
    EXPECT_FALSE(bad.open(text));
    EXPECT_EQ(bad.error(), QStringLiteral("The file is not an Excel workbook (.xls or .xlsx)."));
    EXPECT_FALSE(bad.open(dir.filePath(QStringLiteral("none.xlsx"))));
}

// A cell set by row and column is the cell of its address, byte for byte.
TEST(WorkbookTest, CellsSetByRowAndColumnWriteWhatTheirAddressesWrite)
{
    QTemporaryDir dir;
    // Both start from the same file, so a difference in the results can only come from the way the
    // cells were set.
    Workbook::Template byAddress, byPlace;
    ASSERT_TRUE(byAddress.open(testDataPath(QStringLiteral("core/lines.xlsx"))));
    ASSERT_TRUE(byPlace.open(testDataPath(QStringLiteral("core/lines.xlsx"))));
    const struct {
        const char* address;
        int row, col;
        QVariant value;
    } cells[] = {
        {"A1", 0, 0, QStringLiteral("Code")},
        {"B2", 1, 1, 12.5},
        {"AA7", 6, 26, QStringLiteral("far")},
        {"C9", 8, 2, 2.5},
    };
    for (const auto& c : cells) {
        // The type of the value picks the setter, so numbers in the table must be written as
        // doubles; an int would go in as text.
        if (c.value.typeId() == QMetaType::Double) {
            byAddress.setNumber(QString::fromLatin1(c.address), c.value.toDouble());
            byPlace.setNumber(c.row, c.col, c.value.toDouble());
        } else {
            byAddress.setText(QString::fromLatin1(c.address), c.value.toString());
            byPlace.setText(c.row, c.col, c.value.toString());
        }
    }
    // Only one template gets this call, so if it wrote anything the comparison below would fail.
    byPlace.setText(-1, 0, QStringLiteral("no place"));  // ignored, as a bad address is
    const QString a = dir.filePath(QStringLiteral("a.xlsx")), b = dir.filePath(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(byAddress.saveAs(a) && byPlace.saveAs(b));
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());
    // Equal files could both be wrong, so one cell is read back: AA7 is row 6, column 26.
    EXPECT_EQ(Workbook::ReadFirstSheet(b).sheet.cell(6, 26), QStringLiteral("far"));
}

// Cells set in any order, some of them twice, write the file that the last
// values set in row and column order write.
TEST(WorkbookTest, CellsSetInAnyOrderWriteWhatTheSameCellsInOrderWrite)
{
    QTemporaryDir dir;
    Workbook::Template scrambled, ordered;
    ASSERT_TRUE(scrambled.open(testDataPath(QStringLiteral("core/lines.xlsx"))));
    ASSERT_TRUE(ordered.open(testDataPath(QStringLiteral("core/lines.xlsx"))));
    // The rows jump back and forth (8, 2, 8, 20, 2, 8), and the cells (8, 3) and (2, 4) are set
    // twice with different texts.
    const struct {
        int row, col;
        const char* text;
    } sets[] = {
        {8, 3, "row 9 first"}, {8, 1, "before it in its row"}, {2, 4, "an earlier row"}, {8, 3, "row 9 again"},
        {20, 0, "last row"},   {2, 0, "row 3's first"},        {2, 4, "again & <last>"}, {8, 2, "between"},
    };
    for (const auto& c : sets)
        scrambled.setText(c.row, c.col, QString::fromUtf8(c.text));
    // The cell holds 650 in the sample, then 1.5, then 7.25; only the last may remain.
    scrambled.setNumber(2, 2, 1.5);
    scrambled.setNumber(2, 2, 7.25);
    // The outcome of the calls above, sorted by row and then column, with the later value for each
    // cell set twice: (8, 3) keeps "row 9 again". A change to the calls has to be carried over
    // here.
    const struct {
        int row, col;
        QVariant value;
    } last[] = {
        {2, 0, QStringLiteral("row 3's first")},  {2, 2, 7.25},
        {2, 4, QStringLiteral("again & <last>")}, {8, 1, QStringLiteral("before it in its row")},
        {8, 2, QStringLiteral("between")},        {8, 3, QStringLiteral("row 9 again")},
        {20, 0, QStringLiteral("last row")},
    };
    for (const auto& c : last) {
        if (c.value.typeId() == QMetaType::Double)
            ordered.setNumber(c.row, c.col, c.value.toDouble());
        else
            ordered.setText(c.row, c.col, c.value.toString());
    }
    const QString a = dir.filePath(QStringLiteral("a.xlsx")), b = dir.filePath(QStringLiteral("b.xlsx"));
    ASSERT_TRUE(scrambled.saveAs(a) && ordered.saveAs(b));
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), fb.readAll());
    const Workbook::ReadResult r = Workbook::ReadFirstSheet(a);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // This guards against both templates making the same mistake, which the byte comparison cannot
    // see.
    for (const auto& c : last)
        EXPECT_EQ(r.sheet.cell(c.row, c.col), c.value.toString()) << c.row << "," << c.col;
}

TEST(WorkbookTest, ColumnNames)
{
    // There is no zero digit, so Z (25) is followed by AA (26). CU is 3 * 26 + 21 = 99 counted
    // from 1, hence 98.
    const std::pair<int, const char*> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {98, "CU"}, {100, "CW"}};
    for (const auto& [col, name] : cases)
        EXPECT_EQ(Workbook::ColumnName(col), QString::fromLatin1(name)) << col;
}

}  // namespace
