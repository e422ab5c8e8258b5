// The engine's ageing columns (a value shown only in the column of its age),
// captions made of formulas, tables looked up in another database, and
// letters: one page per row on a paper of its own.
#include "printing/PrintingTestSupport.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

namespace {

// Builds reports from two small definitions and compares the resulting lines with expected text,
// then feeds the parser short definitions and checks which it refuses. In the first two tests,
// rows go into the work tables, parse turns the text into a definition, and build combines it with
// a selection formula and formula values into pages of lines. Rows of other runs share these
// tables, so the selection formula has to name the run. The parser test needs no database and
// looks only at the error text.
const char* const kAged = R"(
data datawork
from TmpBW
order TmpBW.DocNo
column TmpBW.DocNo "No" width 3 int
column TmpBW.BalAmt "{txtAmt1}" width 9 amount sum aged TmpBW.DocDate TmpBW.CurDate upto Days1
column TmpBW.BalAmt "{txtAmt2}" width 9 amount sum aged TmpBW.DocDate TmpBW.CurDate over Days1 upto Days2
column TmpBW.BalAmt "{txtAmt3}" width 9 amount sum aged TmpBW.DocDate TmpBW.CurDate over Days2 upto 90
column TmpBW.BalAmt "old" width 9 amount sum aged TmpBW.DocDate TmpBW.CurDate over 90
totals "Total"
)";

// Names come from ActMst and addresses from ActDet, renamed Addr, both in the masters database
// while the letters' rows are in datawork. The 30 is the width of a line in characters: the
// right-aligned date of 10 characters follows 20 blanks.
const char* const kLetter = R"(
data datawork
from RemLet
lookup masters ActMst on ActMst.ActId = RemLet.ActId
lookup masters ActDet as Addr on Addr.ActId = RemLet.ActId
order RemLet.ActId
page size 127 152 margin 8
letter 30
header center bold "{CompName}"
line right "{OnDate}"
line "To {ActMst.ActName}"
line "{Addr.MAdd1}"
line ""
line "Due: {RemLet.DrBal:amount}"
)";

// Collects the lines of one kind across the pages, in print order. Joining the cells with a bar
// keeps empty ones visible: "2|100.00|||" is an amount in the first ageing column and three empty
// columns after it.
QStringList cellsOf(const ReportDocument& doc, ReportLine::Kind kind)
{
    QStringList out;
    for (const ReportPage& p : doc.pages)
        for (const ReportLine& l : p.lines)
            if (l.kind == kind)
                out << l.cells.join(QLatin1Char('|'));
    return out;
}

}  // namespace

// Adds nothing to the base fixture; a name of its own is needed to instantiate these tests for the
// backends.
class ReportAgeingAndLetters : public CompanyTest {};

// Days from the bill's date to the as-on date against the limits 30 and 60
// (as formulas, with the leading blank the windows write) and 90 (a number).
TEST_P(ReportAgeingAndLetters, EachBalanceStandsInTheColumnOfItsAge)
{
    struct Case {
        int days;
        const char* cells;
    };
    // The days sit on both sides of each limit: "upto" includes it and "over" does not, so 30
    // falls in the first column and 31 in the second. The bill with -5 is dated after the as-on
    // date and still lands in the first column, which has no lower limit.
    const Case cases[] = {
        {0, "1|100.00|||"},  {30, "2|100.00|||"}, {31, "3||100.00||"},  {60, "4||100.00||"}, {61, "5|||100.00|"},
        {90, "6|||100.00|"}, {91, "7||||100.00"}, {400, "8||||100.00"}, {-5, "9|100.00|||"},
    };
    const QDate asOn(2026, 12, 31);
    int no = 0;
    // The bill numbers run from 1 in the order of the cases. As the report sorts by DocNo, the
    // detail lines can be compared with the cases by position.
    for (const Case& c : cases)
        TestAgeingRow(st()).runId(3).no(++no).date(asOn.addDays(-c.days)).balance(100).asOn(asOn).insert();
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Aged"), QString::fromUtf8(kAged));
    // Formula names are given in lower case though the definition writes Days1 and txtAmt1, so
    // they must match regardless of case. No value is passed for txtAmt3, which leaves that
    // caption empty.
    const ReportDocument doc = ReportBuilder::build(st(), def, QStringLiteral("{TmpBW.TmpBWId} = 3"),
                                                    {{QStringLiteral("days1"), QStringLiteral(" 30")},
                                                     {QStringLiteral("days2"), QStringLiteral(" 60")},
                                                     {QStringLiteral("txtamt1"), QStringLiteral("below 30")},
                                                     {QStringLiteral("txtamt2"), QStringLiteral("30 to 60")}});
    const QStringList details = cellsOf(doc, ReportLine::Kind::Detail);
    // Stops the test on a differing number of lines, as the loop uses the line's index to read the
    // cases.
    ASSERT_EQ(details.size(), int(std::size(cases)));
    for (int i = 0; i < details.size(); ++i)
        EXPECT_EQ(details[i].toStdString(), cases[i].cells) << cases[i].days << " days";
    EXPECT_EQ(cellsOf(doc, ReportLine::Kind::ColumnHeader), QStringList{QStringLiteral("No|below 30|30 to 60||old")});
    // Each bill is 100, so the totals count the bills per column: 0, 30 and -5 days make 300, and
    // the other three columns hold two bills each.
    EXPECT_EQ(cellsOf(doc, ReportLine::Kind::Totals), QStringList{QStringLiteral("Total|300.00|200.00|200.00|200.00")});
}

TEST_P(ReportAgeingAndLetters, ALetterPerRowWithTheLookedUpAccount)
{
    TestAccount(st()).id(41).name(QStringLiteral("ASHA MEDICALS")).grpId(4).insert();
    TestAccount(st()).id(42).name(QStringLiteral("VIJAY STORES")).grpId(4).insert();
    TestAccountDetail(st()).actId(41).add1(QStringLiteral("MG Road")).insert();
    // Account 42 is inserted first but must print second, because the letters are ordered by
    // ActId. It also has no address row, unlike 41.
    TestReminder(st()).runId(5).actId(42).balance(75.5).insert();
    TestReminder(st()).runId(5).actId(41).balance(1200).insert();
    // A row of run 6 for the same account; a third page would show that the selection formula was
    // not applied.
    TestReminder(st()).runId(6).actId(41).balance(1).insert();

    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Letter"), QString::fromUtf8(kLetter));
    const ReportDocument doc = ReportBuilder::build(st(), def, QStringLiteral("{RemLet.RemLetId} = 5"),
                                                    {{QStringLiteral("compname"), QStringLiteral("Test Pharma")},
                                                     {QStringLiteral("ondate"), QStringLiteral("31-12-2026")}});
    ASSERT_EQ(doc.pageCount(), 2);
    // The definition gives millimetres and the document holds points, 72 to the inch of 25.4 mm:
    // 127 mm becomes 360 points, 152 mm about 430.87.
    EXPECT_NEAR(doc.pageSize.width(), 127 * 72 / 25.4, 0.01);
    EXPECT_NEAR(doc.pageSize.height(), 152 * 72 / 25.4, 0.01);
    EXPECT_NEAR(doc.margin, 8 * 72 / 25.4, 0.01);
    // The company name has 11 characters, so centring in 30 leaves 9 blanks before it. The empty
    // line from the definition is kept, unlike a line whose only field has no value.
    EXPECT_EQ(doc.pageText(0), QStringLiteral("         Test Pharma\n"
                                              "\n"
                                              "                    31-12-2026\n"
                                              "To ASHA MEDICALS\n"
                                              "MG Road\n"
                                              "\n"
                                              "Due: 1200.00\n"));
    // No address row: its line is left out.
    EXPECT_EQ(doc.pageText(1), QStringLiteral("         Test Pharma\n"
                                              "\n"
                                              "                    31-12-2026\n"
                                              "To VIJAY STORES\n"
                                              "\n"
                                              "Due: 75.50\n"));
}

TEST_P(ReportAgeingAndLetters, ALetterRunWithoutRowsIsOneEmptyPage)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Letter"), QString::fromUtf8(kLetter));
    const ReportDocument doc = ReportBuilder::build(st(), def, QStringLiteral("{RemLet.RemLetId} = 9"), {});
    EXPECT_EQ(doc.rowCount, 0);
    ASSERT_EQ(doc.pageCount(), 1);
    // Not even the header is printed, since a letter's lines belong to a row and there is none.
    EXPECT_TRUE(doc.pages[0].lines.isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(ReportAgeingAndLetters);

TEST(ReportDefinitionExtras, NewStatementsAreCheckedLineByLine)
{
    struct Case {
        const char* text;
        const char* error;  // part of the message; empty: parses
    };
    const Case cases[] = {
        {"data year\nfrom AgA1\ncolumn AgA1.DocAmt \"A\" amount aged AgA1.DocDate AgA1.DueDate over 5 upto Lim", ""},
        {"data year\nfrom AgA1\ncolumn AgA1.DocAmt \"A\" amount over 5", "belong to an 'aged' column"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocAmt \"A\" aged AgA1.DocDate AgA1.DueDate upto 3x",
         "neither a number nor a formula name"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocAmt \"A\" aged AgA1.DocDate Other.Day", "Other.Day is not in a table"},
        {"data year\nfrom AgA1\nlookup datset DocIdDef on DocIdDef.DocId = AgA1.DocId\ncolumn DocIdDef.DocType \"T\"",
         ""},
        {"data year\nfrom AgA1\nlookup datset DocIdDef as K on DocIdDef.DocId = AgA1.DocId\ncolumn K.DocType \"T\"",
         "is not a field of K"},
        {"data year\nfrom AgA1\nlookup datset DocIdDef on DocIdDef.DocId = Other.DocId\ncolumn AgA1.DocNo \"N\"",
         "Other.DocId is not in a table"},
        {"data year\nfrom AgA1\nlookup datset DocIdDef\ncolumn AgA1.DocNo \"N\"", "write: lookup"},
        {"data year\nfrom AgA1\nlookup datset DocIdDef on DocIdDef.DocId = AgA1.DocId\norder DocIdDef.DocType\n"
         "column AgA1.DocNo \"N\"",
         "DocIdDef.DocType is not in a table"},
        {"data year\nfrom AgA1\nletter\nline \"{AgA1.DocNo}\"", ""},
        {"data year\nfrom AgA1\nline \"x\"\ncolumn AgA1.DocNo \"N\"", "'line' belongs to a letter"},
        {"data year\nfrom AgA1\nline \"x\"", "has no column"},
        {"data year\nfrom AgA1\npage size 127 152 margin 8\ncolumn AgA1.DocNo \"N\"", ""},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nsubreport S start\ndata year\nfrom AgA1\nsummary\n"
         "column AgA1.DocNo \"N\" count\nendsubreport",
         ""},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nsubreport S\ndata year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"",
         "line 4: the subreport S has no 'endsubreport'"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nsubreport S\ndata year\nfrom AgA1\nsubreport T\nendsubreport",
         "line 7: a subreport holds no subreport"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nsubreport S\ndata year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\n"
         "endsubreport\nsubreport s\nendsubreport",
         "line 9: a second subreport named s"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nsubreport S\ndata year\nfrom AgA1\nwidth 3\nendsubreport",
         "line 7: unknown keyword 'width'"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nsubreport S middle\nendsubreport",
         "line 4: write: subreport Name [start|end]"},
        {"data year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\nendsubreport", "'endsubreport' without a subreport"},
        {"data year\nfrom AgA1\nletter\nline \"x\"\nsubreport S\ndata year\nfrom AgA1\ncolumn AgA1.DocNo \"N\"\n"
         "endsubreport",
         "a letter or a label sheet holds no subreport"},
    };
    for (const Case& c : cases) {
        // Stays empty when parse throws nothing, so both outcomes can be checked after the try
        // block.
        std::string error;
        try {
            ReportDefinition::parse(QStringLiteral("T"), QString::fromUtf8(c.text));
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        // An empty text is found in any message, so cases that must parse need this separate check
        // for no message at all.
        if (*c.error == 0)
            EXPECT_EQ(error, "") << c.text;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}
