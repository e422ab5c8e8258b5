// The engine over real databases on both back ends: a definition with
// groups and totals over a ledger run, selection formulas with bound values,
// the master lists' company filter, values computed from each row.
#include "printing/PrintingTestSupport.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportError.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Parses small report definitions kept here as text, runs them through ReportBuilder::build over
// rows a test database holds, and checks the resulting ReportDocument by its cells, its row counts
// or a golden text. ReportEngine::SetUp fills ActLedg with two runs, 7 and 8, and a selection
// formula is what keeps them apart, so the ledger tests depend on the same figures. The godown and
// bill tests insert masters of their own. Failures are checked by catching ReportError and
// comparing its number and description. The label test stands outside the fixture and hands
// ReportBuilder::layout rows made in memory, so it needs no database.
const char* const kLedger = R"(
# A ledger run grouped by document type.
title "Ledger"
data datawork
from ActLedg
group ActLedg.DocType header "Type : {ActLedg.DocType}" footer "Total {ActLedg.DocType}"
order ActLedg.RowNo
totals "Grand Total"
header center bold "{CompName}"
header center "{RptTitle}"
footer right "Page {Page} of {Pages}"
column serial "No." width 4
column ActLedg.DocDate "Date" width 10
column ActLedg.Particulars "Particulars" width 20
column ActLedg.DrAmt "Debit" width 10 amount sum
column ActLedg.CrAmt "Credit" width 10 amount sum
)";

// The only column is RowNo, so detailCells(doc, 0) tells which rows a formula selected. RowNo
// starts again at 1 in each run, so a selection over both runs can give the same number twice.
const char* const kRows = R"(
title "Rows"
data datawork
from ActLedg
order ActLedg.RowNo
column ActLedg.RowNo "Row" width 4 int
)";

// A ledger with a list of another run before it and a summary by type after it.
const char* const kWithSubreports = R"(
title "Ledger"
data datawork
from ActLedg
order ActLedg.RowNo
header center "{CompName}"
column ActLedg.RowNo "Row" width 4 int
column ActLedg.Particulars "Particulars" width 16
column ActLedg.DrAmt "Debit" width 10 amount sum
totals "Total"
subreport Other start
    data datawork
    from ActLedg
    order ActLedg.RowNo
    header bold "Rows of {Who}, {CompName}"
    column ActLedg.ActLedgId "Run" width 3 int
    column ActLedg.Particulars "Text" width 12
endsubreport
subreport ByType
    data datawork
    from ActLedg
    group ActLedg.DocType footer "{ActLedg.DocType}"
    summary
    header bold "By type"
    column ActLedg.DocType "Type" width 6
    column ActLedg.CrAmt "Credit" width 9 amount sum
    column ActLedg.DrAmt "Debit" width 9 amount sum
    totals "All"
endsubreport
)";

// Each row's balance and the balance over the credit, with the grand totals.
const char* const kComputed = R"(
data datawork
from ActLedg
order ActLedg.RowNo
compute Net = ActLedg.DrAmt - ActLedg.CrAmt
compute Share = Calc.Net / ActLedg.CrAmt
column ActLedg.RowNo "Row" width 4 int
column Calc.Net "Net" width 10 amount sum
column Calc.Share "Share" width 8 number 1
totals "Total"
)";

// Bill lines with their party and product, joined in the year database.
const char* const kBillLines = R"(
data year
from SPDet
join SP on SPDet.SPId = SP.SPId
leftjoin ActMst on SP.Act1Id = ActMst.ActId
leftjoin PrdMst on SPDet.PrdId = PrdMst.PrdId
order SPDet.SrNo
column ActMst.ActName "Party" width 20
column PrdMst.PrdName "Product" width 20
column PrdMst.PrdIdMark "HSN" width 8
)";

// Walks the pages and lines in order and takes one cell from each Detail line, so headings, group
// lines and totals stay out of the list. QList::value gives an empty string for a column the line
// does not have, so a wrong column number fails a comparison instead of ending the test program.
QStringList detailCells(const ReportDocument& doc, int column)
{
    QStringList out;
    for (const ReportPage& p : doc.pages)
        for (const ReportLine& l : p.lines)
            if (l.kind == ReportLine::Kind::Detail)
                out << l.cells.value(column);
    return out;
}

// The rows go in before each test and the expected figures belong to them: changing one row can
// change the selections, the computed totals and the golden texts together.
class ReportEngine : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to look for
        // itself before it uses the connection.
        if (IsSkipped())
            return;
        Connection& wk = *env->st.gcnDatWk;
        struct Row {
            int run, rowNo;
            QDate date;
            const char* type;
            const char* docNo;
            const char* particulars;
            double dr, cr;
        };
        // The types alternate, so grouping by DocType has to bring rows 1 and 3 together and rows
        // 2 and 4. "12/A" is text that begins with a number, for the val() case. The credit of
        // 100.005 has a third decimal, so a value and its printed form differ. Run 8 has a date
        // inside the span of run 7, so a test that forgets the run picks up a fifth row.
        const Row rows[] = {
            {7, 1, QDate(2026, 4, 2), "RCPT", "5", "Cash received", 0, 1500.50},
            {7, 2, QDate(2026, 4, 5), "SALE", "12/A", "Bill 12", 2340.75, 0},
            {7, 3, QDate(2026, 4, 7), "RCPT", "7", "Cheque 4411", 0, 100.005},
            {7, 4, QDate(2026, 4, 9), "SALE", "15", "Bill 15", 99.5, 0},
            {8, 1, QDate(2026, 4, 3), "RCPT", "1", "Another run", 0, 5},
        };
        // The values are bound in the order of the column list, so a column added to the statement
        // needs its place in both lists and one more question mark.
        for (const Row& r : rows)
            wk.exec(QStringLiteral(
                        "INSERT INTO ActLedg (ActLedgId, RowNo, DocDate, DocType, DocNo, Particulars, DrAmt, CrAmt) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.run, r.rowNo, r.date, QString::fromUtf8(r.type), QString::fromUtf8(r.docNo),
                     QString::fromUtf8(r.particulars), r.dr, r.cr});
    }
};

// The selection drops run 8 and leaves four rows in two groups. Debit adds up to 2340.75 + 99.50 =
// 2440.25 and Credit to 1500.50 + 100.005 = 1600.505 before rounding. The golden text holds the
// whole page, so a change to a width, a heading or a footer in kLedger needs a new golden file.
TEST_P(ReportEngine, GroupsAndTotalsOfALedgerRun)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("TestLedger"), QString::fromUtf8(kLedger));
    // The formula's key is in lower case although the definition writes {CompName}.
    const ReportDocument doc = ReportBuilder::build(env->st, def, QStringLiteral("{ActLedg.ActLedgId} = 7"),
                                                    {{QStringLiteral("compname"), QStringLiteral("Test Pharma")}});
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.rowCount, 4);
    EXPECT_EQ(doc.title, QStringLiteral("Ledger"));
    EXPECT_EQ(doc.text(), golden(QStringLiteral("printing/ledger.txt")));
}

// A value for "rpttitle" has to reach both doc.title and the printed {RptTitle} line. The test
// before this one passes no such value and gets "Ledger" from the definition's own title line.
TEST_P(ReportEngine, TheWindowsTitleFormulaReplacesTheDefault)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("TestLedger"), QString::fromUtf8(kLedger));
    const ReportDocument doc = ReportBuilder::build(
        env->st, def, QStringLiteral("{ActLedg.ActLedgId} = 8"),
        {{QStringLiteral("rpttitle"), QStringLiteral("Ledger of Cash from 01-Apr-2026 to 30-Apr-2026")}});
    EXPECT_EQ(doc.title, QStringLiteral("Ledger of Cash from 01-Apr-2026 to 30-Apr-2026"));
    EXPECT_TRUE(doc.pageText(0).contains(QStringLiteral("Ledger of Cash from 01-Apr-2026 to 30-Apr-2026")));
    // The company line had no value and is left out.
    EXPECT_TRUE(doc.pageText(0).startsWith(QStringLiteral("      Ledger of Cash"))) << doc.pageText(0).toStdString();
}

// One formula and what it must select. An empty rows string means that no line may come out.
struct Selection {
    const char* formula;
    const char* rows;  // RowNo of the selected lines, in order
};

TEST_P(ReportEngine, SelectionFormulasSelectTheRightRows)
{
    // The cases pair operators with column types. The two date cases at 5 April check the edge: >=
    // keeps row 2, while < midnight of that day leaves only row 1. Numbers and text meet in both
    // directions: ['7','8'] is matched against the number ActLedgId, and 15 against the text
    // DocNo. val() takes the leading number, so "12/A" equals 12 there, while the plain comparison
    // needs the whole text '12/A'.
    const Selection cases[] = {
        {"{ActLedg.ActLedgId} = 7", "1,2,3,4"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.DocDate} >= date(2026,4,5)", "2,3,4"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.DocDate} > date(2026,4,5) and {ActLedg.DocDate} <= date(2026,4,9)",
         "3,4"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.DocDate} < datetime(2026,4,5,0,0,0)", "1"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.DocType} in ['SALE']", "2,4"},
        {"{ActLedg.ActLedgId} = 7 and not ({ActLedg.DrAmt} > 0)", "1,3"},
        {"{ActLedg.ActLedgId} = 7 and ({ActLedg.RowNo} = 1 or {ActLedg.RowNo} = 4)", "1,4"},
        {"{ActLedg.ActLedgId} in ['7','8'] and {ActLedg.RowNo} = 1", "1,1"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.CrAmt} <> 0", "1,3"},
        {"{ActLedg.ActLedgId} = 7 and val({ActLedg.DocNo}) = 12", "2"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.DocNo} = '12/A'", "2"},
        {"{ActLedg.ActLedgId} = 7 and {ActLedg.DocNo} = 15", "4"},
        {"{ActLedg.ActLedgId} = 9", ""},
    };
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Rows"), QString::fromUtf8(kRows));
    for (const Selection& c : cases) {
        const ReportDocument doc = ReportBuilder::build(env->st, def, QString::fromUtf8(c.formula), {});
        // A failed EXPECT lets the loop go on, so one run reports every wrong formula, each with
        // its own text. Run 9 has no rows, and joining an empty list gives the empty string
        // expected for it.
        EXPECT_EQ(detailCells(doc, 0).join(QLatin1Char(',')).toStdString(), c.rows) << c.formula;
    }
}

TEST_P(ReportEngine, AFormulaNamingAnUnknownColumnIsAnError)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Rows"), QString::fromUtf8(kRows));
    try {
        ReportBuilder::build(env->st, def, QStringLiteral("{ActLedg.Nothing} = 1"), {});
        // Reached only when build returns normally; the expected path leaves the try block by the
        // exception.
        FAIL() << "no error";
    } catch (const ReportError& e) {
        // The number tells a formula error from a data error, and the description must quote the
        // whole formula before naming the column at fault.
        EXPECT_EQ(e.number(), ReportError::Formula);
        EXPECT_EQ(
            e.description(),
            QStringLiteral(
                "Error in selection formula \"{ActLedg.Nothing} = 1\": {ActLedg.Nothing} is not a column of ActLedg."));
    }
}

// Share is computed from Calc.Net, itself a computed value, so Net has to be worked out first
// within each row. Only Net is marked sum, which is why the totals line is read at column 1 alone.
TEST_P(ReportEngine, ComputedColumnsAreWorkedOutForEachRowAndAddUp)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Net"), QString::fromUtf8(kComputed));
    const ReportDocument doc = ReportBuilder::build(env->st, def, QStringLiteral("{ActLedg.ActLedgId} = 7"), {});
    // 0 - 1500.50; 2340.75 - 0; 0 - 100.005 (shown rounded); 99.50 - 0. Over
    // a credit of 0 the second value stays empty.
    EXPECT_EQ(detailCells(doc, 1), (QStringList{"-1500.50", "2340.75", "-100.01", "99.50"}));
    // Row 1 gives -1500.50 / 1500.50 = -1.0 and row 3 gives -100.005 / 100.005 = -1.0. Rows 2 and
    // 4 have no credit to divide by.
    EXPECT_EQ(detailCells(doc, 2), (QStringList{"-1.0", "", "-1.0", ""}));
    QStringList totals;
    for (const ReportPage& p : doc.pages)
        for (const ReportLine& l : p.lines)
            if (l.kind == ReportLine::Kind::Totals)
                totals << l.cells.value(1).trimmed();
    // The total adds the values as they were before rounding: -1500.50 + 2340.75 - 100.005 + 99.50
    // = 839.745, shown as 839.75. Adding the four printed cells would give 839.74, so this line
    // fails if the sum is ever taken from the cells.
    EXPECT_EQ(totals, QStringList{QStringLiteral("839.75")});
}

// The first build gets an empty selection, so the filter that drops the godown of company co + 1
// has to come with the report and not from the caller.
TEST_P(ReportEngine, GodownListShowsOnlyTheOpenCompany)
{
    Connection& mst = *env->st.gcnMst;
    const int co = env->st.gintNewId;
    mst.exec(QStringLiteral("DELETE FROM GdnMst"));  // the seeded godown
    TestGodown(mst).id(1).newId(co).locId(1).code(QStringLiteral("G2")).name(QStringLiteral("Main Godown")).insert();
    TestGodown(mst)
        .id(2)
        .newId(co + 1)
        .locId(1)
        .code(QStringLiteral("X"))
        .name(QStringLiteral("Other Company"))
        .insert();
    TestGodown(mst).id(3).newId(co).locId(1).code(QString()).name(QStringLiteral("Back Store")).insert();
    // The report is looked up by its file name with the leading backslash. The result may be
    // empty, so it is checked before it is dereferenced.
    const auto def = ReportDefinition::find(QStringLiteral("\\RptGdnMst.rpt"));
    ASSERT_TRUE(def);
    const ReportDocument doc = ReportBuilder::build(env->st, *def, {}, {});
    // Back Store comes first although it was inserted last and has the higher id, so the list
    // follows the name.
    EXPECT_EQ(detailCells(doc, 2), (QStringList{QStringLiteral("Back Store"), QStringLiteral("Main Godown")}));
    // The ids in this order would be 3 and 1; 1 and 2 show that the first column is a running
    // number.
    EXPECT_EQ(detailCells(doc, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // A number written as text matches the number column.
    const ReportDocument one = ReportBuilder::build(env->st, *def, QStringLiteral("{GdnMst.GdnId} in ['1']"), {});
    EXPECT_EQ(detailCells(one, 2), QStringList{QStringLiteral("Main Godown")});
}

// The account's name is changed through the master connection while the report joins its tables in
// the year database. The new name can therefore show only if build brings the masters across
// before it reads the rows.
TEST_P(ReportEngine, AYearReportShowsTheCurrentPartyAndProduct)
{
    Connection& mst = *env->st.gcnMst;
    TestAccount(env->st).id(900).name(QStringLiteral("RAMA MEDICALS")).insert();
    TestProduct(env->st).id(700).name(QStringLiteral("PARACETAMOL 500")).idMark(QStringLiteral("3004")).insert();
    // The bill's id goes into SPDet.SPId below, which is what the join needs: the line leads to
    // the bill, the bill's Act1Id 900 to the party, and the line's PrdId 700 to the product.
    const long long bill = TestBill(env->st).docId(93).no(1).date(QDate(2026, 4, 2)).act1Id(900).insert();
    insertRow(*env->st.gcnYear, QStringLiteral("SPDet"),
              {QStringLiteral("SPDetId"), QStringLiteral("SPId"), QStringLiteral("SrNo"), QStringLiteral("PrdId")},
              {1, bill, 1, 700});
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Lines"), QString::fromUtf8(kBillLines));
    // A new year holds no copy of the masters, whatever the changed flag says.
    mst.exec(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 0"));
    ReportDocument doc = ReportBuilder::build(env->st, def, {}, {});
    EXPECT_EQ(detailCells(doc, 0), QStringList{QStringLiteral("RAMA MEDICALS")});
    EXPECT_EQ(detailCells(doc, 1), QStringList{QStringLiteral("PARACETAMOL 500")});
    EXPECT_EQ(detailCells(doc, 2), QStringList{QStringLiteral("3004")});
    // A master saved since the last copy is copied again before the next run.
    mst.exec(QStringLiteral("UPDATE ActMst SET ActName = 'RAMA MEDICAL STORES' WHERE ActId = 900"));
    // The test raises the flag itself after its plain UPDATE, since the flag is what tells the
    // next build that its copy is out of date.
    mst.exec(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 1"));
    doc = ReportBuilder::build(env->st, def, {}, {});
    EXPECT_EQ(detailCells(doc, 0), QStringList{QStringLiteral("RAMA MEDICAL STORES")});
    // The build that copies has to put the flag back to 0.
    EXPECT_EQ(mst.value(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd")).toInt(), 0);
}

// Dropping the connection leaves the definition's "data datawork" with nothing to read. The
// message must carry both the source's name and the report name given to parse, so a user can tell
// which report and which database are meant.
TEST_P(ReportEngine, ADataSourceThatIsNotOpenIsAnError)
{
    env->st.gcnDatWk.reset();
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Rows"), QString::fromUtf8(kRows));
    try {
        ReportBuilder::build(env->st, def, {}, {});
        FAIL() << "no error";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), ReportError::Data);
        EXPECT_EQ(e.description(), QStringLiteral("The datawork database of report Rows is not open."));
    }
}

// "Other" is handed a selection and a formula of its own; "ByType" takes
// the report's selection and prints only its group and grand totals.
TEST_P(ReportEngine, SubreportsStandWhereTheirDefinitionPlacesThem)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Subs"), QString::fromUtf8(kWithSubreports));
    ReportBuilder::Subreports subs;
    // The key is in lower case while the definition says "Other". The first part of the value is
    // the subreport's selection, the second its formulas, here the {Who} of its heading.
    subs.insert(QStringLiteral("other"),
                {QStringLiteral("{ActLedg.ActLedgId} = 8"), {{QStringLiteral("who"), QStringLiteral("run 8")}}});
    const ReportDocument doc =
        ReportBuilder::build(env->st, def, QStringLiteral("{ActLedg.ActLedgId} = 7"),
                             {{QStringLiteral("compname"), QStringLiteral("Test Pharma")}}, subs);
    // The report's own count stays at its four rows; those read by the subreports are not added to
    // it.
    EXPECT_EQ(doc.rowCount, 4);
    ASSERT_EQ(doc.subreports.size(), 2);
    // Looking up "OTHER" finds "Other", so case does not matter here, and a name the document does
    // not hold gives nullptr. ByType counts the four rows it read although it prints no detail
    // line for them.
    EXPECT_EQ(doc.subreport(QStringLiteral("OTHER"))->rowCount, 1);
    EXPECT_EQ(doc.subreport(QStringLiteral("ByType"))->rowCount, 4);
    EXPECT_EQ(doc.subreport(QStringLiteral("ByType"))->columns.size(), 3);
    EXPECT_EQ(doc.subreport(QStringLiteral("None")), nullptr);
    EXPECT_EQ(doc.text(), golden(QStringLiteral("printing/subreports.txt")));

    // Handed nothing, "Other" prints the report's rows too.
    const ReportDocument plain = ReportBuilder::build(env->st, def, QStringLiteral("{ActLedg.ActLedgId} = 8"), {});
    // Run 8 has a single row, so a count of 1 in both shows that each followed the report's
    // selection.
    EXPECT_EQ(plain.subreport(QStringLiteral("Other"))->rowCount, 1);
    EXPECT_EQ(plain.subreport(QStringLiteral("ByType"))->rowCount, 1);

    // A subreport the definition does not hold, and a selection it cannot read, stop the run.
    const struct {
        const char* name;
        const char* selection;
        const char* error;
    } errors[] = {
        {"Summary", "{ActLedg.ActLedgId} = 7", "The report Subs has no subreport \"summary\"."},
        {"other", "{ActLedg.Nothing} = 7",
         "Error in selection formula \"{ActLedg.Nothing} = 7\": {ActLedg.Nothing} is not a column of ActLedg."},
    };
    // "summary" is a directive inside ByType and not the name of a subreport, so it must be
    // refused. Keys are put in lower case before they are inserted, which is why the first message
    // says "summary" and not "Summary".
    for (const auto& e : errors) {
        ReportBuilder::Subreports bad;
        bad.insert(QString::fromLatin1(e.name).toLower(), {QString::fromLatin1(e.selection), {}});
        try {
            ReportBuilder::build(env->st, def, QStringLiteral("{ActLedg.ActLedgId} = 7"), {}, bad);
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << "no error for " << e.name;
        } catch (const ReportError& x) {
            EXPECT_EQ(x.number(), ReportError::Formula);
            EXPECT_EQ(x.description().toStdString(), e.error);
        }
    }
}

// Google Test runs TEST_P bodies only for a suite that has been instantiated, so without this line
// none of the tests above would run.
INSTANTIATE_BOTH_BACKENDS(ReportEngine);

}  // namespace

// Label n, counted from 1, stands in row (n - 1) / 3 and column (n - 1) % 3 of the labels. Label
// 30 gives row 9, column 2, the last place on a sheet, and label 31 has to open the next one.
TEST(ReportLabels, LabelsFillTheSheetAcrossThenDownThenTheNextPage)
{
    const std::optional<ReportDefinition> def = ReportDefinition::find(QStringLiteral("\\RptPrdLbl310.rpt"));
    ASSERT_TRUE(def.has_value());
    const QStringList fields{QStringLiteral("TblPrintLbl.PrintId"), QStringLiteral("TblPrintLbl.PrdName"),
                             QStringLiteral("TblPrintLbl.MrpRate"), QStringLiteral("TblPrintLbl.RetlCode")};
    // Each row lists its values in the order of the field names above; layout has only that order
    // to match them by.
    QList<QVariantList> rows;
    for (int i = 1; i <= 31; ++i)
        rows << QVariantList{i, QStringLiteral("Item %1").arg(i), 31.5, QStringLiteral("C%1").arg(i)};
    const ReportDocument doc = ReportBuilder::layout(*def, fields, rows, {});
    ASSERT_EQ(doc.pageCount(), 2);  // 3 across, 10 down: 30 on the first sheet
    ASSERT_EQ(doc.columns.size(), 3);
    QList<ReportLine> first;
    for (const ReportLine& l : doc.pages[0].lines)
        if (l.kind == ReportLine::Kind::Detail)
            first << l;
    ASSERT_EQ(first.size(), 30);  // three lines a label, ten rows of labels
    // One printed line holds the same part of three neighbouring labels, so its cells come from
    // three records and not from three fields of one.
    EXPECT_EQ(first[0].cells,
              (QStringList{QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3")}));
    EXPECT_EQ(first[1].cells.value(0), QStringLiteral("M.R.P. Rs. 31.50"));
    // Index 29 is the third line of the tenth row of labels, and its third cell belongs to label
    // 30.
    EXPECT_EQ(first[29].cells.value(2), QStringLiteral("C30"));
    // The last row of a sheet ends inside the page.
    const ReportLine& last = doc.pages[0].lines.last();
    // The half unit allows for rounding in the added line heights.
    EXPECT_LE(last.y + last.height, doc.bodySize().height() + 0.5);
    const ReportLine& next = doc.pages[1].lines.first();
    // A sheet row that runs out of labels still has three cells, the unused ones empty.
    EXPECT_EQ(next.cells, (QStringList{QStringLiteral("Item 31"), QString(), QString()}));
}
