// What the area-, salesman- and group-wise registers, the cash-credit report
// and the salesman reports hand their report files: selection formulas,
// report files, titles, formulas and data files.
#include "reports/MisRegisters.h"

#include "printing/ReportDefinition.h"
#include "reports/RegisterCompany.h"

#include <gtest/gtest.h>

namespace {

using MisRegisters::AreaRegister;
using MisRegisters::CashCreditMode;
using MisRegisters::Pick;
using MisRegisters::SalesmanReport;

// Checks, without opening a window, the text and settings that MisRegisters builds for a report.
// Each register test starts from registerCompany(), lets MisRegisters turn a choice into a job,
// passes the job through filled() into a fresh ReportRequest and compares what the request then
// holds with literals; slotKinds() shortens the data files to letters for that. The literals are
// compared character by character, so odd spacing and letter case in them count, such as the
// missing space before "and" in this period. The last test instead looks report names up in
// ReportDefinition.
const QString misPeriod = QStringLiteral("{Sp.DocDate} >= date(2026,04,01)and {Sp.DocDate} <= date(2026,04,30)");

// The data files by slot as letters: Y year, M masters, W work.
QString slotKinds(const AppState& st, const ReportRequest& r)
{
    QString out;
    // The path is compared with the year file first, then masters, then work, and a path that is
    // none of these becomes "?", so a wrong file shows up in the compared string. Two year files,
    // two masters and a work file read "YYMMW".
    for (const QString& f : r.dataFiles().values())
        out += f == st.gstrYearDb ? u'Y' : f == st.gstrMstDb ? u'M' : f == st.gstrDatWkDb ? u'W' : u'?';
    return out;
}

// Carries a job the last step to the request. The tests read the result instead of the job, so
// what Fill adds or changes is checked together with what MisRegisters built.
ReportRequest filled(AppState& st, const RegisterReport::Job& job)
{
    // A new request for each call, so no formula or data file of one case can stand in for one
    // that the next case fails to set.
    ReportRequest r(st);
    RegisterReport::Fill(r, st, job);
    return r;
}

// Pairs register kind, document kind and chosen id. An id of 0 adds no clause; an id of 4 adds
// val({Sp.RemvTime}) = 4 to an area register, while the salesman register compares {Sp.SManId}
// directly. Document kind 210 leaves the name in the area title empty, hence the two spaces in
// "Area Wise  Report", yet reads "Sales Invoice" in the salesman title.
TEST(MisFormula, AreaAndSalesmanRegisters)
{
    AppState st = registerCompany();
    struct Case {
        AreaRegister reg;
        int docId;
        // The chosen area, or the salesman for the salesman-wise register; 0 stands for all.
        long long id;
        const char* rest;  // after the period
        const char* file;
        const char* title;
        // Expected slotKinds() string. The short register alone ends in W, as its formula also
        // reads TmpArea.
        const char* slots;
    } cases[] = {
        {AreaRegister::AreaWise, 93, 0,
         " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93 and {SP.NewId} = 3 and {SP.OldId} = 12", "RptPhAreaWse.rpt",
         "RptTitle = 'Area Wise Sales Invoice Report - from 01/04/2026 to 30/04/2026'", "YYMMM"},
        {AreaRegister::AreaWise, 210, 4,
         " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 210 and {SP.NewId} = 3 and {SP.OldId} = 12 And "
         "val({Sp.RemvTime}) = 4",
         "RptPhAreaWse.rpt", "RptTitle = 'Area Wise  Report - from 01/04/2026 to 30/04/2026'", "YYMMM"},
        {AreaRegister::AreaWiseShort, 95, 4,
         " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 95 and {SP.NewId} = 3 and {SP.OldId} = 12 And "
         "val({Sp.RemvTime}) = 4 and {TmpArea.TAreaId} = 7",
         "rptPhPrtyWseDc.rpt", "RptTitle = 'Area Wise Delivery Challan Report - from 01/04/2026 to 30/04/2026'",
         "YYMMW"},
        {AreaRegister::SalesmanWise, 210, 6001,
         " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 210 and {SP.NewId} = 3 and {SP.OldId} = 12 and "
         "{Sp.SManId} = 6001",
         "RptPhSManWse.rpt", "RptTitle = 'Sales Man Wise Sales Invoice Report - from 01/04/2026 to 30/04/2026'",
         "YYMMM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        // The closing 7 is the work run's number. It is passed for all the kinds but may appear
        // just in the short register's formula, as {TmpArea.TAreaId} = 7.
        const ReportRequest r = filled(st, MisRegisters::Area(st, {c.reg, c.docId, april1, april30, c.id, 7}));
        EXPECT_EQ(r.selectionFormula(), misPeriod + QString::fromUtf8(c.rest));
        EXPECT_EQ(r.reportFileName(), QStringLiteral("\\") + QString::fromUtf8(c.file));
        EXPECT_EQ(r.formulas().value(7), QString::fromUtf8(c.title));
        const QString slots = slotKinds(st, r);
        EXPECT_EQ(slots, QString::fromUtf8(c.slots));
        EXPECT_EQ(r.password(), QStringLiteral("\npw"));
    }
}

// Walks the combinations of mode, patient and party. The formulas are written out whole because
// clause order, letter case and spacing differ between them: all patients give "in  [93]" with two
// spaces, one patient gives "in [93]" with one. Names are handed over with a single quote and must
// come back with it doubled, so Mr. O'Brien becomes 'Mr. O''Brien' and cannot end the literal
// early.
TEST(MisFormula, CashCreditByPatientAndParty)
{
    AppState st = registerCompany();
    // Ends in a space, and the clauses added to it begin with one, so the expected formulas have
    // two spaces there.
    const QString d = QStringLiteral("{SP.docdate} >= date(2026,04,01) and {SP.docdate} <= date(2026,04,30) ");
    const QString co = QStringLiteral(" and {SP.NewId} = 3 and {SP.OldId} = 12");
    struct Case {
        CashCreditMode mode;
        // Unset means that neither option of the group is chosen, which differs from All: the
        // patient mode with an unset patient gives an empty formula and the plain RptSalCsCr.rpt.
        Pick patient, party;
        QString formula;
        const char* file;
    } cases[] = {
        {CashCreditMode::Patient, Pick::All, Pick::Unset,
         d + " and {SP.SPId}={SPDet.SPId} and {Sp.NewId} = 3 and {SP.OldId} = 12 and {SP.DocId} in  [93]",
         "RptSalCsCrPnt1.rpt"},
        {CashCreditMode::Patient, Pick::Selected, Pick::Unset,
         d + " and {SP.Spid}={SpDet.Spid}" + co + " and {SP.DocId} in [93] and {PatInfo.Patname}='Mr. O''Brien'",
         "RptSalCsCrPnt1.rpt"},
        {CashCreditMode::PatientAndParty, Pick::All, Pick::All,
         d + " and {SP.SPId}={SPDET.SpId} " + co + " and {SP.DocId} in [93] ", "RptSalCsCrPnt2.rpt"},
        {CashCreditMode::PatientAndParty, Pick::Selected, Pick::All,
         d + " and {Sp.SPId}={SpDET.SPID}" + co +
             " and {SP.DocId} in [93]  and {actmst.ACtID}={Sp.CNTID} and {PatInfo.PatName}='Mr. O''Brien'  and "
             "{SP.SPID}={PatInfo.SPID}",
         "RptSalCsCrPnt2.rpt"},
        {CashCreditMode::PatientAndParty, Pick::All, Pick::Selected,
         d + " and {SP.SPId}={SPDET.SpId}" + co + " and {SP.DocId} in [93]  and {Actmst.ActName}='D''Souza Medicals' ",
         "RptSalCsCrPnt2.rpt"},
        {CashCreditMode::PatientAndParty, Pick::Selected, Pick::Selected,
         d + " and {Sp.SPId}={SpDET.SPID}" + co +
             " and {SP.DocId} in [93] and {Actmst.ActName}='D''Souza Medicals'  and {ACTMst.ActId}={SP.CntID}  and "
             "{PatInfo.PatName}='Mr. O''Brien'and {SP.SPID}={PATINFO.SPId}",
         "RptSalCsCrPnt2.rpt"},
        {CashCreditMode::Patient, Pick::Unset, Pick::Unset, QString(), "RptSalCsCr.rpt"},
    };
    for (const Case& c : cases) {
        // The formula serves as the trace; the last case has an empty one, so its trace is blank.
        SCOPED_TRACE(c.formula.toStdString());
        MisRegisters::CashCreditChoice choice{april1,
                                              april30,
                                              c.mode,
                                              c.patient,
                                              QStringLiteral("Mr. O'Brien"),
                                              c.party,
                                              QStringLiteral("D'Souza Medicals")};
        const ReportRequest r = filled(st, MisRegisters::CashCredit(st, choice));
        EXPECT_EQ(r.selectionFormula(), c.formula);
        EXPECT_EQ(r.reportFileName(), QStringLiteral("\\") + QString::fromUtf8(c.file));
        EXPECT_EQ(r.formulas().value(5), QStringLiteral("CompPin= ''"));
        EXPECT_EQ(r.formulas().value(6), QStringLiteral("CompPhone='0712-2233'"));
        // This report writes its dates with dashes, whereas the area and salesman registers use
        // slashes.
        EXPECT_EQ(r.formulas().value(7), QStringLiteral("DateRange='From : 01-04-2026   To : 30-04-2026'"));
        const QString slots = slotKinds(st, r);
        // The plain report takes three data files with the masters first; the patient and party
        // reports take five with the year files first.
        EXPECT_EQ(slots, QString::fromUtf8(c.file) == QLatin1String("RptSalCsCr.rpt") ? "MMY" : "YYYMM");
    }
    // Neither mode: nothing to run.
    const RegisterReport::Job none = MisRegisters::CashCredit(st, {april1, april30, CashCreditMode::None});
    // An empty file name and an empty selection together stand for a job with nothing to run, so
    // both are checked.
    EXPECT_TRUE(none.file.isEmpty());
    EXPECT_TRUE(none.selection.isEmpty());
}

// Checks the list of document kinds by itself and then inside a whole formula. The third kind is
// 135 or 141 depending on both arguments, and a first argument of 1 also brings in 276 before 93.
// Order matters, since the list goes into the formula as it stands.
TEST(MisFormula, GroupSalesKindsAndTitle)
{
    AppState st = registerCompany();
    EXPECT_EQ(MisRegisters::GroupKinds(0, true), (QList<int>{7, 5, 135, 93, 210}));
    EXPECT_EQ(MisRegisters::GroupKinds(0, false), (QList<int>{7, 5, 141, 93, 210}));
    EXPECT_EQ(MisRegisters::GroupKinds(1, false), (QList<int>{7, 5, 141, 276, 93, 210}));
    EXPECT_EQ(MisRegisters::GroupKinds(2, false), (QList<int>{7, 5, 135, 93, 210}));
    AppState server = registerCompany();
    // Set on a separate state, so that the job is built for the other back end.
    server.gintSqlType = 2;
    const ReportRequest r = filled(server, MisRegisters::GroupSales(server, {april1, april30, true, true, 0}));
    EXPECT_EQ(
        r.selectionFormula(),
        QStringLiteral("{Sp.DocDate} >= date(2026,04,01) and {Sp.DocDate} <= date(2026,04,30)  and {SP.SPId} = "
                       "{SPDet.SPId} and {SP.DocId} in [7,5,135,93,210]  and {SP.NewId} = 3 and {SP.OldId} = 12"));
    // One file for both back ends, its password and data files always.
    EXPECT_EQ(r.reportFileName(), QStringLiteral("\\RptGrpSal3.rpt"));
    EXPECT_EQ(r.formulas().value(7), QStringLiteral("RptTitle= ' Group Wise Sales from 01/04/2026 To 30/04/2026'"));
    EXPECT_EQ(r.dataFiles().size(), 5);
    EXPECT_EQ(r.password(), QStringLiteral("\npw"));
}

// Shows which filters reach which report. Without picked bills the loading list is bounded by
// period, kind, account, destination and account group; with bills 4 and 9 picked, "{SP.SPId} in
// [4,9]" takes the place of period, document kind and sales account. The collection list and the
// commission report keep to period, kind and salesman, whatever else is set.
TEST(MisFormula, SalesmanReports)
{
    AppState st = registerCompany();
    // The part that follows the period in the four cases not built on picked bills.
    const QString kind = QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93 and {SP.NewId} = 3 and "
                                        "{SP.OldId} = 12");
    struct Case {
        const char* name;
        SalesmanReport report;
        bool one;  // salesman 6001 chosen
        // Ids of picked bills. The collection list and the customer summary are given some too, to
        // show that their formulas still go by the period.
        QList<long long> picked;
        QString formula;
        const char* title;
        // Expected note on the bills covered; empty for the reports that give none.
        const char* info;
    } cases[] = {
        {"loading list, all",
         SalesmanReport::ProductSummary,
         false,
         {},
         misPeriod + kind + " and {SP.Act2Id} = 40 And {SP.Destination} = 'NAGPUR' and {ActGrpMst.ActGrpId} = 5",
         "RptTitle= 'Sales Man Wise Product Wise Summary Report - from 01-04-2026 to 30-04-2026  Destination :  nagpur "
         "'",
         "Displaying Report of All Bills"},
        {"loading list, picked bills of one salesman",
         SalesmanReport::ProductSummary,
         true,
         {4, 9},
         "{SP.SPId} in [4,9] and {SP.NewId} = 3 and {SP.OldId} = 12 And {SP.Destination} = 'NAGPUR' and "
         "{SP.SmanId} = 6001 and {ActGrpMst.ActGrpId} = 5",
         "RptTitle= 'Sales Man Wise Product Wise Summary Report - from 01-04-2026 to 30-04-2026  Destination :  nagpur "
         "'",
         "Displaying Report of Selected Bills"},
        {"collection list of one salesman: his bills of the period",
         SalesmanReport::CollectionList,
         true,
         {4, 9},
         "{Sp.DocDate} >= date(2026,04,01) and {Sp.DocDate} <= date(2026,04,30)" + kind + " and {SP.SManId} = 6001",
         "RptTitle= 'Collection List of North - from 01-04-2026 to 30-04-2026  Destination :  nagpur '",
         "Displaying Report of Selected Bills"},
        {"customer summary, slashed dates",
         SalesmanReport::CustomerProductSummary,
         false,
         {4},
         misPeriod + kind + " and {SP.Act2Id} = 40 And {SP.Destination} = 'NAGPUR' and {ActGrpMst.ActGrpId} = 5",
         "RptTitle= 'Sales Man Wise, Customer Wise, Product Summary Report - from 01/04/2026 to 30/04/2026  "
         "Destination :  nagpur '",
         ""},
        {"commission names the salesman",
         SalesmanReport::ProductGroupWiseCommission,
         true,
         {},
         "{Sp.DocDate} >= date(2026,04,01) and {Sp.DocDate} <= date(2026,04,30)" + kind + " and {SP.SManId} = 6001",
         "RptTitle= 'Sales Man Wise, Product Group Wise Detailed Report With Commission- from 01-04-2026 to 30-04-2026 "
         " Destination :  nagpur Salesman: Ravi'",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MisRegisters::SalesmanChoice choice;
        choice.from = april1;
        choice.to = april30;
        choice.report = c.report;
        choice.salesmanSelected = c.one;
        // The id is 0 unless a salesman is chosen, while the name below is set in all cases; so a
        // name in the title must depend on the choice and not on the name being there.
        choice.salesmanId = c.one ? 6001 : 0;
        choice.salesmanName = QStringLiteral("Ravi");
        choice.salesAccountId = 40;
        choice.accountGroupId = 5;
        choice.areaName = QStringLiteral("North");
        choice.pickedBills = c.picked;
        // Blanks on both sides on purpose: the formula takes the text trimmed and in capitals,
        // 'NAGPUR', while the title keeps it as typed, giving "Destination :  nagpur ".
        choice.destination = QStringLiteral(" nagpur ");
        const MisRegisters::SalesmanJob job = MisRegisters::Salesman(st, choice);
        const ReportRequest r = filled(st, job.job);
        EXPECT_EQ(r.selectionFormula(), c.formula);
        EXPECT_EQ(r.formulas().value(7), QString::fromUtf8(c.title));
        EXPECT_EQ(job.info, QString::fromUtf8(c.info));
        EXPECT_EQ(r.password(), QStringLiteral("\npw"));
    }
    // Blanks around a number are accepted; "x", the empty entry and -2 are dropped without
    // spoiling the rest, so 4, 9 and 12 remain in their order.
    EXPECT_EQ(MisRegisters::BillIds(QStringLiteral("4, 9,x,,-2,12")), (QList<long long>{4, 9, 12}));
}

// Guards against a report name that no definition answers to. A report added to the registers
// needs its name in this list to be covered.
TEST(MisFormula, EveryReportFileHasItsDefinition)
{
    for (const char* name :
         {"RptPhAreaWse",          "RptPhAreaWseSort", "RptPhSManWse",      "rptPhPrtyWseDc",     "RptSalCsCrPnt1",
          "RptSalCsCrPnt2",        "RptSalCsCr",       "RptSalCsCrPnt1SQL", "RptGrpSal",          "RptGrpSal3",
          "rptSMPrdSum",           "rptCoLList",       "rptSMCustPrdSum",   "rptSMGrpSum",        "rptSMCustSum",
          "rptSMPrdCustSum",       "RptSMPrdGrpSum",   "rptSMDetailsSum",   "rptSMPrdGrpWiseSum", "rptSMPrdGrpWiseDet",
          "rptSMPrdGrpWiseDetCom", "rptPhSummaryComb", "rptPhSumNew",       "RptCashInvoice"}) {
        SCOPED_TRACE(name);
        // Looked up with the leading backslash and the extension, the form in which
        // reportFileName() returns a name.
        const auto def =
            ReportDefinition::find(QStringLiteral("\\") + QString::fromUtf8(name) + QStringLiteral(".rpt"));
        // An assertion, not an expectation, because the next check dereferences def. The first
        // name without a definition therefore ends the test and the names after it are not looked
        // at.
        ASSERT_TRUE(def);
        EXPECT_FALSE(def->columns.isEmpty());
    }
    // The commission edition prints the detailed report's lines.
    EXPECT_EQ(ReportDefinition::find(QStringLiteral("\\rptSMPrdGrpWiseDetCom.rpt"))->columns.size(),
              ReportDefinition::find(QStringLiteral("\\rptSMPrdGrpWiseDet.rpt"))->columns.size());
}

}  // namespace
