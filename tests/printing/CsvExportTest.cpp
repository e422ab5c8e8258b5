// CSV export of report lists: the file against golden files and read back by
// Python's csv module, the cleaning of values, the save prompt's cancel, a
// replaced file, a name without extension and a file that cannot be written.
#include "printing/MdlExportCSV.h"
#include "printing/PrintingTestSupport.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The values carry commas and stray blanks on purpose, so the heading rows go through cleaning
// too: "12 Main Road, " and "Camp" must come out as the single row "12 MAIN ROAD CAMP", and " Pune
// " as "PUNE".
void csvCompany(AppState& st)
{
    st.gstrCompName = QStringLiteral("Alpha Traders, Pune");
    st.gstrCompAdd1 = QStringLiteral("12 Main Road, ");
    st.gstrCompAdd2 = QStringLiteral("Camp");
    st.gstrCompCity = QStringLiteral(" Pune ");
    st.gstrCompPhone = QStringLiteral("020-2612345");
    st.gstrCompExtra2 = QString();
}

// Commas, quotes, line breaks, Hindi names, empty values and short rows.
LvwReport awkwardList()
{
    LvwReport lv;
    lv.tag = QStringLiteral("Sales Report Summary~");
    // Remark has 0 where the other columns have 3000 and 1200, yet the reader test still expects
    // it in the file.
    lv.columns = {
        {QStringLiteral("Party Name"), 3000, 0}, {QStringLiteral("Amount"), 1200, 1}, {QStringLiteral("Remark"), 0, 0}};
    // The first string of an item fills the first column and the list fills the rest. Group Total
    // has one value for two remaining columns, so its row ends one cell early instead of being
    // padded.
    lv.items = {
        {QStringLiteral("Sharma Medical, Agra"), {QStringLiteral("1,234.50"), QStringLiteral("paid")}},
        {QStringLiteral("The \"Best\" Chemist"), {QStringLiteral("10.00"), QStringLiteral("line one\r\nline two")}},
        {QStringLiteral("शर्मा दवाखाना"), {QStringLiteral(" 5.00 "), QString()}},
        {QStringLiteral("Group Total"), {QStringLiteral("1249.50")}, true},
    };
    return lv;
}

// Opened without text mode, so "\r\n" reaches the comparison unchanged. A failed open returns a
// marker word, because an empty result could pass for an empty file.
QByteArray csvBytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and no
// recorded boxes, and the counts of rec.boxes cover that test's export alone.
class CsvExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        csvCompany(st);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The lambda takes the place of the save prompt; an empty name means the user cancelled. The
    // "(CSV) " argument comes back as the start of the failure message.
    bool exportTo(const QString& fileName, const LvwReport& lv)
    {
        return MdlExportCSV::ExportListViewToCsv(
            st, lv, [&] { return fileName; }, QStringLiteral("(CSV) "));
    }

    AppState st;
    QTemporaryDir dir;
    MessageRecorder rec;
};

TEST_F(CsvExport, ListWithCommasQuotesLineBreaksAndHindiMatchesGolden)
{
    ASSERT_TRUE(exportTo(path(QStringLiteral("sales.csv")), awkwardList()));
    EXPECT_EQ(QString::fromUtf8(csvBytes(path(QStringLiteral("sales.csv")))),
              golden(QStringLiteral("printing/Csv.csv")));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Export To CSV File Completed"));
    EXPECT_EQ(rec.boxes[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::None);
    EXPECT_EQ(rec.boxes[0].buttons, Msg::Ok);
}

TEST_F(CsvExport, SecondReaderGetsTheCellsOfTheList)
{
    // Without python3 the test is reported as skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "no python3";
    ASSERT_TRUE(exportTo(path(QStringLiteral("sales.csv")), awkwardList()));
    // Each written row ends with a comma, which the reader returns as one more empty cell: three
    // columns give four cells, Group Total gives three, and a heading row gives two. The empty
    // list is the bare line between headings and column names.
    const QList<QStringList> expected{
        {QStringLiteral("ALPHA TRADERS PUNE"), QString()},
        {QStringLiteral("12 MAIN ROAD CAMP"), QString()},
        {QStringLiteral("PUNE"), QString()},
        {QStringLiteral("020-2612345"), QString()},
        {QStringLiteral("SALES REPORT SUMMARY~"), QString()},
        {},
        {QStringLiteral("PARTY NAME"), QStringLiteral("AMOUNT"), QStringLiteral("REMARK"), QString()},
        {QStringLiteral("SHARMA MEDICAL AGRA"), QStringLiteral("1234.50"), QStringLiteral("PAID"), QString()},
        {QStringLiteral("THE \"BEST\" CHEMIST"), QStringLiteral("10.00"), QStringLiteral("LINE ONE\r\nLINE TWO"),
         QString()},
        {QStringLiteral("शर्मा दवाखाना"), QStringLiteral("5.00"), QString(), QString()},
        {QStringLiteral("GROUP TOTAL"), QStringLiteral("1249.50"), QString()},
    };
    EXPECT_EQ(readByPython(path(QStringLiteral("sales.csv"))), expected);
}

TEST_F(CsvExport, FormulasAreReadBackAsTextAndNegativeAmountsAsNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "no python3";
    LvwReport lv;
    lv.columns = {{QStringLiteral("Party Name"), 3000, 0}, {QStringLiteral("Amount"), 1200, 1}};
    lv.items = {{QStringLiteral("=HYPERLINK(\"http://x\")"), {QStringLiteral("-15.00")}},
                {QStringLiteral("@Shop"), {QStringLiteral("+5")}},
                {QStringLiteral("-Dash"), {QStringLiteral("-")}},
                {QStringLiteral("-2+3+cmd|' /C calc'!A0"), {QStringLiteral("-0.30")}}};
    ASSERT_TRUE(exportTo(path(QStringLiteral("formula.csv")), lv));
    const QList<QStringList> cells = readByPython(path(QStringLiteral("formula.csv")));
    // Four company rows, the empty title row, the blank line, the column names and four items make
    // 11, so the items start at index 7. The size must be asserted first, since indexing a shorter
    // list would be out of range.
    ASSERT_EQ(cells.size(), 11);
    EXPECT_EQ(cells[7], (QStringList{"'=HYPERLINK(\"HTTP://X\")", "-15.00", ""}));
    EXPECT_EQ(cells[8], (QStringList{"'@SHOP", "'+5", ""}));
    EXPECT_EQ(cells[9], (QStringList{"'-DASH", "'-", ""}));
    EXPECT_EQ(cells[10], (QStringList{"'-2+3+CMD|' /C CALC'!A0", "-0.30", ""}));
}

TEST_F(CsvExport, ValuesAreCleanedAndQuotedOnlyWhenTheyMustBe)
{
    // Commas go before the number check, so "-1,234.50" stays a number, while "-1E5" and "-1.2.3"
    // get an apostrophe. Only the first character left after trimming counts: " +91 98220" is
    // marked, "A=B" is not. Quoting comes last: ="x" with a line break is trimmed, becomes '="X",
    // then has its quotes doubled and is wrapped with the apostrophe inside.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("  Alpha Traders, Pune  "), QStringLiteral("ALPHA TRADERS PUNE")},
        {QStringLiteral("1,234.50"), QStringLiteral("1234.50")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral(" , "), QStringLiteral("")},
        {QStringLiteral("a;b\tc"), QStringLiteral("A;B\tC")},
        {QStringLiteral("6\" bandage"), QStringLiteral("\"6\"\" BANDAGE\"")},
        {QStringLiteral("one\ntwo"), QStringLiteral("\"ONE\nTWO\"")},
        {QStringLiteral("\nedge\n"), QStringLiteral("EDGE")},
        {QStringLiteral("गोली, 10"), QStringLiteral("गोली 10")},
        // What a spreadsheet would run as a formula is kept as text.
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=CMD|' /C CALC'!A0")},
        {QStringLiteral(" +91 98220"), QStringLiteral("'+91 98220")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("-2+3+cmd|' /C calc'!A0"), QStringLiteral("'-2+3+CMD|' /C CALC'!A0")},
        {QStringLiteral("-0.30"), QStringLiteral("-0.30")},
        {QStringLiteral("-15"), QStringLiteral("-15")},
        {QStringLiteral("-1.2.3"), QStringLiteral("'-1.2.3")},
        {QStringLiteral("-1E5"), QStringLiteral("'-1E5")},
        {QStringLiteral("-1,234.50"), QStringLiteral("-1234.50")},
        {QStringLiteral("-A1"), QStringLiteral("'-A1")},
        {QStringLiteral("-"), QStringLiteral("'-")},
        {QStringLiteral("=\"x\"\n"), QStringLiteral("\"'=\"\"X\"\"\"")},
        {QStringLiteral("A=B"), QStringLiteral("A=B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MdlExportCSV::CsvValue(c.in), c.out) << c.in.toStdString();
}

TEST_F(CsvExport, EmptyListGivesHeadingsAndColumnsOnly)
{
    LvwReport lv;
    lv.columns = {{QStringLiteral("Product Name"), 3000, 0}, {QStringLiteral("Qty"), 1200, 1}};
    // With both address parts empty the row is still written, as a lone comma, so the rows below
    // keep their positions.
    st.gstrCompAdd1.clear();
    st.gstrCompAdd2.clear();
    ASSERT_TRUE(exportTo(path(QStringLiteral("empty.csv")), lv));
    EXPECT_EQ(csvBytes(path(QStringLiteral("empty.csv"))),
              QByteArray("ALPHA TRADERS PUNE,\r\n,\r\nPUNE,\r\n020-2612345,\r\n,\r\n\r\nPRODUCT NAME,QTY,\r\n"));
}

TEST_F(CsvExport, CancelWritesNothingAndSaysNothing)
{
    EXPECT_FALSE(exportTo(QString(), awkwardList()));
    EXPECT_TRUE(rec.boxes.empty());
    // Not even an empty file may be left behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(CsvExport, NameWithoutExtensionAndAnOldFileReplacedEntirely)
{
    const QString name = path(QStringLiteral("report"));
    {
        // The inner scope closes the file, flushing its 5000 bytes before the export. They
        // outnumber the new content, so any leftover tail would break the byte comparison.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    LvwReport lv;
    lv.columns = {{QStringLiteral("Qty"), 1200, 1}};
    lv.items = {{QStringLiteral("1"), {}}};
    ASSERT_TRUE(exportTo(name, lv));
    // One exact entry shows both that no extension was added and that no helper file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report")});
    EXPECT_EQ(csvBytes(name), QByteArray("ALPHA TRADERS PUNE,\r\n12 MAIN ROAD CAMP,\r\nPUNE,\r\n020-2612345,\r\n,\r\n"
                                         "\r\nQTY,\r\n1,\r\n"));
}

TEST_F(CsvExport, FileThatCannotBeWrittenIsReportedWithoutCompletion)
{
    // The missing parent folder makes the write fail without depending on permissions.
    EXPECT_FALSE(exportTo(path(QStringLiteral("no such folder/sales.csv")), awkwardList()));
    // A single box means the error was shown and no completion message followed it.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(CSV) 75 "))) << rec.boxes[0].text.toStdString();
}

}  // namespace
