// Report definitions: the shipped ones load, names resolve as the windows
// write them, faults name their line.
#include "printing/PrintingTestSupport.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportError.h"

#include <gtest/gtest.h>

namespace {

// Checks how report definitions are found, parsed and evaluated, without opening a company or a
// database. The tests go from loading the shipped definitions by name, through the exact messages
// for faulty text and the fields filled by a correct one, to the arithmetic of computed values.
// The last test covers the separate reader for formula texts of the form Name = 'value'. Most
// cases stand in tables, so a new one is a new row with its input and expected result.
TEST(ReportDefinition, EveryShippedDefinitionLoads)
{
    // The five names must be present, while the loop below covers whatever else is shipped, so a
    // newly added definition is tested without a change here.
    const QStringList names = ReportDefinition::shipped();
    for (const char* n : {"RptLocMst", "RptGdnMst", "RptStoreMst", "RptCostMst", "RptTermMst"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;
    for (const QString& n : names) {
        // Declared outside the check so that the loaded definition is still there for the lines
        // after it; it is empty when find throws or knows no such name.
        std::optional<ReportDefinition> def;
        EXPECT_NO_THROW(def = ReportDefinition::find(n)) << n.toStdString();
        ASSERT_TRUE(def) << n.toStdString();
        EXPECT_FALSE(def->title.isEmpty()) << n.toStdString();
    }
}

// The lookup drops a folder with either kind of slash and the .rpt ending, and ignores case. A
// name ending in SQL falls back to the definition without it, so RptTermMstSQL gives RptTermMst,
// while RptNoSuchSQL finds nothing under either name.
TEST(ReportDefinition, ReportFileNamesResolveAsTheWindowsWriteThem)
{
    struct Case {
        const char* file;
        const char* definition;  // "" for none
    } cases[] = {
        {"\\RptGdnMst.rpt", "RptGdnMst"},
        {"/opt/kv/rptgdnmst.RPT", "RptGdnMst"},
        {"C:\\KV\\RptTermMst.rpt", "RptTermMst"},
        {"\\RptTermMstSQL.rpt", "RptTermMst"},  // the server twin prints the same
        {"RptCostMst", "RptCostMst"},
        {"\\RptNoSuch.rpt", ""},
        {"\\RptNoSuchSQL.rpt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // An unknown name gives an empty optional rather than an exception, which the comparison
        // below turns into an empty text.
        const auto def = ReportDefinition::find(QString::fromUtf8(c.file));
        EXPECT_EQ(def ? def->name.toStdString() : std::string(), c.definition) << c.file;
    }
}

TEST(ReportDefinition, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"data masters\nfrom GdnMst\ncolum GdnMst.GdnName \"Name\"",
         "Report definition T, line 3: unknown keyword 'colum'"},
        {"data masters\nfrom GdnMst\ncolumn GdnMst.GdnName Name",
         "Report definition T, line 3: a column needs its field (or serial) and a caption in double quotes"},
        {"data masters\nfrom GdnMst\ncolumn GdnMst.GdnName \"Name\" width x",
         "Report definition T, line 3: width must be a whole number, not 'x'"},
        {"data masters\nfrom GdnMst\ncolumn GdnMst.GdnName \"Name\" sum",
         "Report definition T, line 3: only amount, number and int columns can be summed"},
        {"data masters\nfrom GdnMst\nfilter {GdnMst.NewId} = \ncolumn GdnMst.GdnName \"Name\"",
         "Report definition T, line 3: expected a field or a value but found the end of the formula"},
        {"data masters\nfrom GdnMst\ncolumn CostMst.CostName \"Name\"",
         "Report definition T, line 3: CostMst.CostName is not in a table the report reads"},
        {"data masters\ncolumn GdnMst.GdnName \"Name\"",
         "Report definition T, line 2: the definition names no table ('from')"},
        {"data masters\nfrom GdnMst\nheader center \"{CompName}",
         "Report definition T, line 3: a text has no closing quote"},
        {"data masters\nfrom GdnMst\njoin LocMst GdnMst.LocId = LocMst.LocId\ncolumn GdnMst.GdnName \"N\"",
         "Report definition T, line 3: write: join Table on A.Col = B.Col"},
        {"data masters\nfrom GdnMst\ncompute = GdnMst.LocId\ncolumn GdnMst.GdnName \"N\"",
         "Report definition T, line 3: write: compute Name = expression"},
        {"data masters\nfrom GdnMst\ncompute X = GdnMst.LocId * (2 + 1\ncolumn GdnMst.GdnName \"N\"",
         "Report definition T, line 3: a '(' has no ')'"},
        {"data masters\nfrom GdnMst\ncompute X = GdnMst.LocId % 2\ncolumn GdnMst.GdnName \"N\"",
         "Report definition T, line 3: the expression cannot be read at '% 2'"},
        {"data masters\nfrom GdnMst\ncompute X = GdnMst.LocId 2\ncolumn GdnMst.GdnName \"N\"",
         "Report definition T, line 3: the expression cannot be read at '2'"},
        {"data masters\nfrom GdnMst\ncompute X = GdnMst.LocId -\ncolumn GdnMst.GdnName \"N\"",
         "Report definition T, line 3: the expression ends too early"},
        {"data masters\nfrom GdnMst\ncompute X = Calc.Y + 1\ncompute Y = 2\ncolumn Calc.X \"N\"",
         "Report definition T, line 3: Calc.Y is not computed before this line"},
        {"data masters\nfrom GdnMst\ncompute X = 1\ncompute x = 2\ncolumn Calc.X \"N\"",
         "Report definition T, line 4: a second computed value named x"},
        {"data masters\nfrom GdnMst\ncompute X = CostMst.CostId\ncolumn Calc.X \"N\"",
         "Report definition T, line 4: CostMst.CostId is not in a table the report reads"},
        {"data masters\nfrom GdnMst\ncompute X = 1\ncolumn Calc.Y \"N\" amount",
         "Report definition T, line 4: Calc.Y is computed by no 'compute' line"},
        {"data masters\nfrom GdnMst\ncompute X = 1\ncolumn Calc.X \"N\"\norder Calc.X",
         "Report definition T, line 5: Calc.X is not in a table the report reads"},
    };
    for (const Case& c : cases) {
        try {
            ReportDefinition::parse(QStringLiteral("T"), QString::fromUtf8(c.text));
            // Reached only when parse accepts a text it should refuse. The failure is noted
            // without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

TEST(ReportDefinition, ParsesEveryPart)
{
    // One definition uses each statement and option checked below, so a keyword that is read but
    // not stored shows up as a default value. A doubled quote inside a text stands for a single
    // one.
    const ReportDefinition d = ReportDefinition::parse(QStringLiteral("T"), QStringLiteral(R"(
title "Stock ""Ledger"""
data datawork
from StkLdgr
leftjoin TmpArea on StkLdgr.PrdId = TmpArea.AreaId and StkLdgr.SLId = TmpArea.TmpAreaId
filter {StkLdgr.SLId} > 0
group StkLdgr.PrdName header "Product : {StkLdgr.PrdName}" footer "Total"
order StkLdgr.DocDate desc StkLdgr.TempId
column StkLdgr.DocDate "Date" width 11 date "dd-MMM-yyyy"
column StkLdgr.RctQty "Receipt" number 3 sum
column StkLdgr.Rate "Rate" amount left
formula DateValues "none"
page landscape font 10
)"));
    EXPECT_EQ(d.title, QStringLiteral("Stock \"Ledger\""));
    // The title also serves as the default for the formula RptTitle. Formula names are kept in
    // lower case, so a lookup must use that form too.
    EXPECT_EQ(d.formulaDefaults.value(QStringLiteral("rpttitle")), d.title);
    EXPECT_EQ(d.formulaDefaults.value(QStringLiteral("datevalues")), QStringLiteral("none"));
    ASSERT_EQ(d.joins.size(), 1);
    EXPECT_TRUE(d.joins[0].left);
    // Both conditions joined by "and" belong to the one join.
    EXPECT_EQ(d.joins[0].on.size(), 2);
    EXPECT_TRUE(d.filter);
    ASSERT_EQ(d.order.size(), 2);
    // "desc" applies just to the field before it: DocDate runs backwards and TempId, which
    // follows, still runs forwards.
    EXPECT_TRUE(d.order[0].descending);
    EXPECT_FALSE(d.order[1].descending);
    ASSERT_EQ(d.columns.size(), 3);
    EXPECT_EQ(d.columns[0].format, ReportColumn::Format::Date);
    EXPECT_EQ(d.columns[0].pattern, QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(d.columns[1].format, ReportColumn::Format::Number);
    // The number after "number" is the count of decimals, not a width.
    EXPECT_EQ(d.columns[1].decimals, 3);
    // Numbers stand at the right without being told to; the "left" on the Rate column below
    // overrides that for an amount.
    EXPECT_EQ(d.columns[1].align, Qt::AlignRight);
    EXPECT_EQ(d.columns[1].total, ReportColumn::Total::Sum);
    EXPECT_EQ(d.columns[2].align, Qt::AlignLeft);
    EXPECT_TRUE(d.landscape);
    EXPECT_EQ(d.fontSize, 10);
}

TEST(ReportDefinition, ComputedValuesFollowPrecedenceAndCountNullAsNothing)
{
    // The first expression mixes a product, a double minus, a division and brackets, so a wrong
    // order of operations changes the result. The second builds on the first through Calc.Gross.
    const ReportDefinition d = ReportDefinition::parse(QStringLiteral("T"), QStringLiteral(R"(
data year
from SPDet
compute Gross = SPDet.Qty*SPDet.Rate - -SPDet.Disc1Val / 2 - (SPDet.Disc3Val + 1.5) * 2
compute Half = Calc.Gross / SPDet.Qty
column Calc.Half "Half" amount sum
)"));
    ASSERT_EQ(d.computes.size(), 2);
    // Computed values are found under the table name Calc, whatever the case of either part. The
    // same name under a real table such as SPDet finds nothing.
    ASSERT_NE(d.compute({QStringLiteral("calc"), QStringLiteral("GROSS")}), nullptr);
    EXPECT_EQ(d.compute({QStringLiteral("SPDet"), QStringLiteral("Gross")}), nullptr);
    QStringList named;
    for (const SelectionFormula::Field& f : d.computes[1].fields())
        named << f.text();
    // fields() lists what an expression reads in the order it is written. evaluate takes its
    // values in this same order, which is why the second call below passes gross before the
    // quantity.
    EXPECT_EQ(named, (QStringList{"Calc.Gross", "SPDet.Qty"}));
    struct Case {
        QVariant qty, rate, disc1, disc3;
        QVariant gross, half;
    } const cases[] = {
        // 4 x 2.5 + 3 / 2 - (0.5 + 1.5) x 2 = 7.5
        {4, 2.5, 3, 0.5, 7.5, 1.875},
        // Null counts as 0: 0 - (0 + 1.5) x 2; a division by 0 leaves the value empty.
        {QVariant(), 2.5, QVariant(), QVariant(), -3.0, QVariant()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.computes[0].evaluate({c.qty, c.rate, c.disc1, c.disc3}), c.gross);
        // Takes the expected gross value rather than the computed one, so a fault in the first
        // expression does not also fail this check. In the first case 7.5 / 4 gives 1.875.
        EXPECT_EQ(d.computes[1].evaluate({c.gross, c.qty}), c.half);
    }
}

// Reads the name before the equals sign and the value after it. Quoted pieces joined by a plus
// become one text, a doubled quote becomes one, and a single stray quote inside the text is kept.
// A value without quotes is taken as it stands: 01/04/2026 is not worked out as a division.
TEST(ReportFormulaText, IsReadAsTheWindowsWriteIt)
{
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"CompName= 'Test Pharma'", "CompName", "Test Pharma"},
        {"RptTitle = 'Ledger of Cash from 01-Apr-2026 to 30-Apr-2026'", "RptTitle",
         "Ledger of Cash from 01-Apr-2026 to 30-Apr-2026"},
        {"CompAdd1= ''", "CompAdd1", ""},
        {"CompName= 'Sai''s Medicals'", "CompName", "Sai's Medicals"},
        {"CompName= 'Sai's Medicals'", "CompName", "Sai's Medicals"},  // a stray quote as the window pasted it
        {"DateValues = 'From date : 01/04/2026    To Date : 30/04/2026' + '  For All Godowns'", "DateValues",
         "From date : 01/04/2026    To Date : 30/04/2026  For All Godowns"},
        {"FrDate= 01/04/2026", "FrDate", "01/04/2026"},
    };
    for (const Case& c : cases) {
        const auto [name, value] = ReportBuilder::parseFormula(QString::fromUtf8(c.text));
        EXPECT_EQ(name.toStdString(), c.name) << c.text;
        EXPECT_EQ(value.toStdString(), c.value) << c.text;
    }
    // A text with no name before an equals sign must be refused with the error number for
    // formulas, and the message has to repeat the text so that the faulty formula can be found.
    try {
        ReportBuilder::parseFormula(QStringLiteral("'Test Pharma'"));
        FAIL() << "accepted a formula without a name";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), ReportError::Formula);
        EXPECT_EQ(e.description(),
                  QStringLiteral("Error in formula \"'Test Pharma'\": a formula is written Name = 'value'."));
    }
}

}  // namespace
