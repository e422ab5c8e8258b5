// What the registers hand their report files: selection formulas, report
// files, titles, company formulas and data files, kind by kind.
#include "reports/SalesRegisters.h"

#include "core/BillAmount.h"
#include "printing/ReportDefinition.h"
#include "reports/RegisterCompany.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using SalesRegisters::DateWiseVariant;
using SalesRegisters::PartyLayout;
using SalesRegisters::PurchaseRegister;

// Returns a fresh copy on each call, so a test can switch the dialect on its own state without
// disturbing the others.
AppState company() { return registerCompany(); }

// The selection is the same period and company text for each case, followed by the clauses of that
// kind. The table therefore holds only the tail, together with the file, the title and the number
// of data files.
TEST(RegisterFormula, DateWiseRegisterOfEachKind)
{
    const AppState st = company();
    struct Case {
        DateWiseVariant variant;
        int docId;
        const char* file;
        const char* rest;  // after the period and company clauses
        const char* title;
        int dataFiles;
    } cases[] = {
        {DateWiseVariant::Register, 93, "RptPhDtWse.rpt", " and {SP.DocId} = 93 and {SP.SPId} = {SPDet.SPId}",
         "Date Wise Sales Invoice Report - from 01/04/2026 to 30/04/2026", 5},
        {DateWiseVariant::Register, 210, "RptPhDtWse.rpt", " and {SP.DocId} = 210 and {SP.SPId} = {SPDet.SPId}",
         "Date Wise Sales Invoice Report - from 01/04/2026 to 30/04/2026", 5},
        {DateWiseVariant::Register, 94, "rptPhDtWseDc.rpt", " and {SP.DocId} = 94 and {SP.SPId} = {SPDet.SPId}",
         "Date Wise GRN Report - from 01/04/2026 to 30/04/2026", 5},
        {DateWiseVariant::Register, 95, "RptPhDtWse.rpt", " and {SP.DocId} = 95 and {SP.SPId} = {SPDet.SPId}",
         "Date Wise Delivery Challan Report - from 01/04/2026 to 30/04/2026", 5},
        {DateWiseVariant::Register, 97, "RptPhDtWse.rpt", " and {SP.DocId} = 97 and {SP.SPId} = {SPDet.SPId}",
         "Date Wise Purchase Return Report - from 01/04/2026 to 30/04/2026", 5},
        // A kind without words: two blanks before "Report".
        {DateWiseVariant::Register, 150, "RptPhDtWse.rpt", " and {SP.DocId} = 150 and {SP.SPId} = {SPDet.SPId}",
         "Date Wise  Report - from 01/04/2026 to 30/04/2026", 5},
        // The variants ignore the kind they are given.
        {DateWiseVariant::DailyCash, 94, "RptDailyCashCrd.rpt",
         " and {SP.DocId} in[93,96,210] and {SPDet.SPId}={SP.SPID} ",
         "Daily Cash Credit Report - from 01/04/2026 to 30/04/2026", 7},
        {DateWiseVariant::ProfitStatement, 93, "RptProfitStat.rpt",
         " and {Sp.DOCID}in [92,93,210] and {SP.SPId} = {SPDet.SPId} ",
         "Date Wise Sales Invoice Report - from 01/04/2026 to 30/04/2026", 7},
    };
    for (const Case& c : cases) {
        const RegisterReport::Job s = SalesRegisters::DateWise(st, c.variant, c.docId, april1, april30);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(s.file, QString::fromUtf8(c.file));
        // The comparison is exact, down to the two blanks between the period and the company
        // clauses.
        EXPECT_EQ(s.selection, QStringLiteral("{Sp.docdate} >= date(2026,04,01) and {Sp.docdate} <= date(2026,04,30) "
                                              " and {SP.NewId} = 3 and {SP.OldId} = 12") +
                                   QString::fromUtf8(c.rest));
        EXPECT_EQ(s.title, QString::fromUtf8(c.title));
        const QList<QString> files = RegisterReport::DataFiles(st, s);
        // Stops the test here on a wrong count, since the lines below read the list by index, up
        // to the seventh entry.
        ASSERT_EQ(files.size(), c.dataFiles);
        EXPECT_EQ(files[0], st.gstrYearDb);
        EXPECT_EQ(files[1], st.gstrYearDb);
        EXPECT_EQ(files[4], st.gstrMstDb);
        // The daily cash and profit reports take two more files than the plain register: the year
        // database once more, then the master database.
        if (c.dataFiles == 7) {
            EXPECT_EQ(files[5], st.gstrYearDb);
            EXPECT_EQ(files[6], st.gstrMstDb);
        }
    }
}

// Follows one job through Fill into the request, first for the file back end and then for the
// server one, to see which parts are turned into formulas and which are dropped.
TEST(RegisterFormula, TheRequestGetsQuotedCompanyFormulasTitleAndFiles)
{
    AppState st = company();
    ReportRequest r(st);
    RegisterReport::Fill(r, st, SalesRegisters::DateWise(st, DateWiseVariant::Register, 93, april1, april30));
    EXPECT_EQ(r.reportFileName(), QStringLiteral("\\RptPhDtWse.rpt"));
    // The quote in the name is doubled, because a single one would end the quoted formula text
    // after the D. The Hindi part must come through unchanged.
    EXPECT_EQ(r.formulas().value(1), QStringLiteral("CompName= 'D''Souza & Sons औषधालय'"));
    EXPECT_EQ(r.formulas().value(2), QStringLiteral("CompAdd1= '12 Main Road'"));
    // The company has no second address line, and the formula is still sent with an empty text.
    EXPECT_EQ(r.formulas().value(3), QStringLiteral("CompAdd2= ''"));
    EXPECT_EQ(r.formulas().value(6), QStringLiteral("CompPhone1= '0712-2233'"));
    EXPECT_EQ(r.formulas().value(7),
              QStringLiteral("RptTitle = 'Date Wise Sales Invoice Report - from 01/04/2026 to 30/04/2026'"));
    // Fill puts a line feed in front of the password, so the request does not hold the bare "pw"
    // of the company.
    EXPECT_EQ(r.password(), QStringLiteral("\npw"));
    EXPECT_EQ(r.dataFiles().size(), 5);

    // The server dialect runs the twin, without password or data files.
    st.gintSqlType = 2;
    // A second request, built after the dialect has changed, so nothing filled in for the first
    // one can show up in the checks on the twin.
    ReportRequest twin(st);
    RegisterReport::Fill(twin, st, SalesRegisters::DateWise(st, DateWiseVariant::Register, 94, april1, april30));
    EXPECT_EQ(twin.reportFileName(), QStringLiteral("\\RptPhDtWseDCSQL.rpt"));
    EXPECT_TRUE(twin.password().isEmpty());
    EXPECT_TRUE(twin.dataFiles().isEmpty());
}

// Each case names the clauses added to the common selection, the file for its kind and layout, and
// what follows the period in the title.
TEST(RegisterFormula, PartyWiseSelectionFileAndTitle)
{
    const AppState st = company();
    // The %1 is filled with the voucher kind in the loop, and each case's own clauses are added
    // after that.
    const QString base = QStringLiteral("{Sp.DocDate} >= date(2026,04,01) and {Sp.DocDate} <= date(2026,04,30) and "
                                        "{SP.DocId} = %1 and {SP.NewId} = 3 and {SP.OldId} = 12");
    // Group ids and names are filled in for every case while the flags that turn them on stay
    // unset. A job that used a group without looking at its flag would therefore fail the cases
    // that expect no group clause.
    auto choice = [](int docId, PartyLayout layout) {
        SalesRegisters::PartyChoice c;
        c.docId = docId;
        c.from = april1;
        c.to = april30;
        c.layout = layout;
        c.mainGroupId = 4;
        c.subGroupId = 9;
        c.mainGroupName = QStringLiteral("Tablets");
        c.subGroupName = QStringLiteral("Pain \"relief\"");
        return c;
    };
    struct Case {
        const char* name;
        SalesRegisters::PartyChoice c;
        const char* rest;
        const char* file;
        const char* titleEnd;
        int dataFiles;
    };
    QList<Case> cases;
    cases.append({"all parties", choice(93, PartyLayout::BillWise), "", "RptSalPhPrtyWse13.rpt", "", 5});
    // The chosen party is matched on the voucher's CNTId, and the total layout takes a sixth data
    // file.
    Case one{"one party", choice(96, PartyLayout::Total), " and {SP.CNTId} = 5001", "RptSalAmbPrtyWseTot.rpt", "", 6};
    one.c.partyId = 5001;
    cases.append(one);
    // With both groups chosen, the main group is matched in PrdGrpMn and the sub group in
    // PrdGrpMst. With the main group alone, as in the next case, the clause uses the PrdGrpMnId
    // column of PrdGrpMst instead. The quotes in the sub group's name reach the title as they are.
    Case both{"detail, both groups",
              choice(92, PartyLayout::Detail),
              " and {SP.CNTId} = 5001 and {PrdGrpMn.PrdGrpMnId} = 4 and {PrdGrpMst.PrdGrpId} = 9",
              "RptPhDetPrtyWse13.rpt",
              " Main Product : Tablets Sub Product : Pain \"relief\"",
              7};
    both.c.partyId = 5001;
    both.c.mainGroup = both.c.subGroup = true;
    cases.append(both);
    Case main{"detail, main group",       choice(93, PartyLayout::Detail), " and {PrdGrpMst.PrdGrpMnId} = 4",
              "RptSalPhDetPrtyWse13.rpt", " Main Product : Tablets",       7};
    main.c.mainGroup = true;
    cases.append(main);
    // A summary with an account group prints the whole group: no party.
    Case grp{"summary, account group",
             choice(93, PartyLayout::BillWise),
             " and {ActMst.ActGrpId} = 26",
             "RptSalPhPrtyWse13.rpt",
             "",
             5};
    // The party is filled in on purpose: the expected selection has the account group's clause and
    // no CNTId clause, so the group wins over it.
    grp.c.partyId = 5001;
    grp.c.accountGroup = grp.c.accountGroupChosen = true;
    grp.c.accountGroupId = 26;
    grp.c.accountGroupName = QStringLiteral("Sundry Debtors");
    cases.append(grp);
    cases.append({"GRN", choice(94, PartyLayout::Detail), "", "rptPhPrtyWseDc.rpt", "", 5});
    // A kind without a report file gives an empty file name, but its selection and the period in
    // its title are still built.
    cases.append({"no file for kind 117", choice(117, PartyLayout::BillWise), "", "", "", 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegisterReport::Job s = SalesRegisters::PartyWise(st, c.c);
        EXPECT_EQ(s.selection, base.arg(c.c.docId) + QString::fromUtf8(c.rest));
        EXPECT_EQ(s.file, QString::fromUtf8(c.file));
        EXPECT_TRUE(s.title.endsWith(QStringLiteral("30/04/2026") + QString::fromUtf8(c.titleEnd)))
            << s.title.toStdString();
        EXPECT_EQ(RegisterReport::DataFiles(st, s).size(), c.dataFiles);
    }
    // Index 4 is the account group case, so a new case must go in after it or this index must move
    // along. The group's name stands in the middle of the title, which is why that case expects
    // nothing after the period.
    EXPECT_EQ(SalesRegisters::PartyWise(st, cases[4].c).title,
              QStringLiteral("Party Wise Sales Invoice (Sundry Debtors) Report - from 01/04/2026 to 30/04/2026"));
    // Retail sales have no words of their own in the party-wise title.
    EXPECT_EQ(SalesRegisters::PartyWise(st, choice(210, PartyLayout::BillWise)).title,
              QStringLiteral("Party Wise  Report - from 01/04/2026 to 30/04/2026"));
}

// Runs the four purchase registers through Fill and compares what the request ends up with, then
// checks the selection and title of the voucher header report directly on its job.
TEST(RegisterFormula, PurchaseRegistersAndTheVoucherHeaderReport)
{
    AppState st = company();
    st.gintSqlType = 2;  // password and data files whatever the dialect
    struct Case {
        PurchaseRegister kind;
        // An id of 0 still makes a clause, {PrdMst.PrdId} = 0, so a name that was not found prints
        // an empty report and not the whole register. The value -1 goes with the two kinds whose
        // selection names no party or product.
        long long chosen;
        const char* selection;
        const char* file;
        const char* title;
    } cases[] = {
        {PurchaseRegister::PartyWise, 5001,
         "{Sp.DocDate} >= date(2026,04,01)and {Sp.DocDate} <= date(2026,04,30) and {SP.SPId} = {SPDet.SPId} and "
         "{SP.DocId} = 150 and {SP.NewId} = 3 and {SP.OldId} = 12 and {ActMst.ActId} = 5001",
         "RptPrtyWse150.rpt", "RptTitle= 'Party Wise Purchase report - from 01/04/2026 to 30/04/2026'"},
        {PurchaseRegister::ProductWise, 0,
         "{Sp.DocDate} >= date(2026,04,01)and {Sp.DocDate} <= date(2026,04,30) and {SP.SPId} = {SPDet.SPId} and "
         "{SP.DocId} = 150 and {SP.NewId} = 3 and {SP.OldId} = 12 and {PrdMst.PrdId} = 0",
         "RptPrdWse150.rpt", "RptTitle= 'Product Wise Purchase report - from 01/04/2026 to 30/04/2026'"},
        {PurchaseRegister::General, -1,
         "{Sp.docdate} >= date(2026,04,01) and {Sp.docdate} <= date(2026,04,30)  and {SP.SPId} = {SPDet.SPId} and "
         "{SP.DocId} = 150 and {SP.NewId} = 3 and {SP.OldId} = 12",
         "rptPurReport150.rpt", "RptTitle= 'Purchase report from 01/04/2026 To 30/04/2026'"},
        {PurchaseRegister::DateWise, -1,
         "{Sp.docdate} >= date(2026,04,01) and {Sp.docdate} <= date(2026,04,30)  and {SP.NewId} = 3 and {SP.OldId} = "
         "12 and {SP.DocId} = 150 and {SP.SPId} = {SPDet.SPId}",
         "rptPur150.rpt", "RptTitle= 'Date Wise Purchase report - from 01/04/2026 to 30/04/2026'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ReportRequest r(st);
        RegisterReport::Fill(r, st, SalesRegisters::Purchase(st, c.kind, 150, april1, april30, c.chosen));
        // The general and the date-wise register hold the same clauses in a different order, and
        // the text is compared as a whole, blanks included.
        EXPECT_EQ(r.selectionFormula(), QString::fromUtf8(c.selection));
        // The file keeps its plain name under dialect 2, unlike the date-wise sales register,
        // which changes to its SQL twin there.
        EXPECT_EQ(r.reportFileName(), QStringLiteral("\\") + QString::fromUtf8(c.file));
        EXPECT_EQ(r.formulas().value(7), QString::fromUtf8(c.title));
        EXPECT_EQ(r.password(), QStringLiteral("\npw"));
        EXPECT_EQ(r.dataFiles().values(), (QList<QString>{st.gstrYearDb, st.gstrYearDb, st.gstrMstDb, st.gstrMstDb}));
    }

    // With the flag set, the given kind 7 appears nowhere in the selection, which asks for '224'
    // as text. Without it, as in the second call, the kind itself is compared as a number through
    // Val.
    const RegisterReport::Job sales = SalesRegisters::SalesSummary(st, 7, true, april1, april30);
    EXPECT_EQ(sales.selection, QStringLiteral("{File1.docdate} >= date(2026,04,01) and {File1.docdate} <= "
                                              "date(2026,04,30) and {File1.NewId} = 3 and {File1.OldId} = 12 and "
                                              "{File1.DocId} In ['224']"));
    EXPECT_EQ(sales.title, QStringLiteral("Date Wise Sales Manufacturing report - from 01/04/2026 to 30/04/2026"));
    EXPECT_EQ(sales.file, QStringLiteral("RptSales.rpt"));
    const RegisterReport::Job other = SalesRegisters::SalesSummary(st, 150, false, april1, april30);
    EXPECT_TRUE(other.selection.endsWith(QStringLiteral(" and Val({File1.DocId}) = 150")));
    // Kind 150 has no title of its own in this report, and the job then carries an empty one.
    EXPECT_TRUE(other.title.isEmpty());
}

// Looks up several file names and compares the table and the number of columns with those of the
// general register. The server twin must lead to the same layout as the file it stands for.
TEST(RegisterFormula, FilesThatDifferOnlyInSelectionShareOneDefinition)
{
    const auto general = ReportDefinition::find(QStringLiteral("\\RptPhDtWse.rpt"));
    ASSERT_TRUE(general);
    for (const char* name :
         {"\\rptPhDtWseDc.rpt", "\\RptDailyCashCrd.rpt", "\\rptPur150.rpt", "\\RptPhDtWseDCSQL.rpt"}) {
        const auto def = ReportDefinition::find(QString::fromUtf8(name));
        ASSERT_TRUE(def) << name;
        EXPECT_EQ(def->table, general->table) << name;
        EXPECT_EQ(def->columns.size(), general->columns.size()) << name;
    }
    // Sharing the layout must not cost a file its identity: the title and the name are still its
    // own, the name without backslash or extension.
    EXPECT_EQ(ReportDefinition::find(QStringLiteral("\\RptDailyCashCrd.rpt"))->title,
              QStringLiteral("Daily Cash Credit Report"));
    EXPECT_EQ(ReportDefinition::find(QStringLiteral("\\RptDailyCashCrd.rpt"))->name, QStringLiteral("RptDailyCashCrd"));
}

// Reads the amount out of two notations, the SQL text of the bills and the postfix steps of the
// reports, and reduces both to signed column names. A column added to one side only, or with the
// wrong sign, then shows up as a difference.
TEST(RegisterFormula, TheRegistersLineAmountIsTheSavedBillsLineAmount)
{
    // The columns the bills' line amount reads, each with its sign.
    QStringList bill;
    // Takes an optional sign, an optional opening bracket and a name that starts with a letter, so
    // bare numbers are passed over. A text such as "Qty * Rate - Disc" would give +Qty, +Rate and
    // -Disc. A sign before a bracket reaches only the first name inside it.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("([-+]?)\\s*\\(?([A-Za-z][A-Za-z0-9]*)")).globalMatch(BillAmount::LineSql());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bill << (m.captured(1).isEmpty() ? QStringLiteral("+") : m.captured(1)) + m.captured(2);
    }
    // Both lists are sorted because the two notations need not name the columns in the same order.
    bill.sort();
    for (const char* file : {"RptPhDtWse", "RptPhPrdWse", "RptSalPhPrtyWse13", "RptSalPhDetPrtyWse13", "RptPrdWse150",
                             "RptProductWiseSal", "RptPhPrtyWse13"}) {
        SCOPED_TRACE(file);
        const auto def = ReportDefinition::find(QString::fromLatin1(file));
        ASSERT_TRUE(def);
        const ReportCompute* amount = def->compute({QStringLiteral("Calc"), QStringLiteral("Amount")});
        // The pointer is followed below, so a definition without a Calc.Amount must stop the test
        // here.
        ASSERT_NE(amount, nullptr);
        QStringList shown;
        using Op = ReportCompute::Step::Op;
        // Postfix: a field followed by "-" is taken away; the quantity and
        // rate multiply and stand first.
        for (int i = 0; i < amount->steps.size(); ++i) {
            const ReportCompute::Step& s = amount->steps.at(i);
            if (s.op != Op::Field)
                continue;
            EXPECT_EQ(s.field.table, QStringLiteral("SPDet"));
            // For the steps Qty, Rate, multiply, Disc, subtract, only Disc has a subtraction right
            // after it and gets the minus. A field that is the last step has nothing after it and
            // counts as added.
            const Op after = i + 1 < amount->steps.size() ? amount->steps.at(i + 1).op : Op::Add;
            shown << (after == Op::Subtract ? QStringLiteral("-") : QStringLiteral("+")) + s.field.column;
        }
        shown.sort();
        // Equal lists mean the same columns with the same signs, each the same number of times.
        // How the terms are multiplied or grouped is not compared.
        EXPECT_EQ(shown, bill);
        // The amount must be the last column and be summed, so the register's total is built from
        // the same figure as its lines.
        EXPECT_EQ(def->columns.last().field.text(), QStringLiteral("Calc.Amount"));
        EXPECT_EQ(def->columns.last().total, ReportColumn::Total::Sum);
    }
}

}  // namespace
