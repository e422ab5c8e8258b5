// What a GST register hands its report file: the model of an edition, the
// kind of each report option, the report file of each family and grouping,
// the selection formula, the title, the formulas and the data files; and the
// products-with-location run of the manufacturing purchase register.
#include "tax/GstRegister.h"

#include "printing/ReportDefinition.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace GstRegister;

namespace {

Choice amberChoice(int docId, Grouping grouping = Grouping::None)
{
    Choice c;
    c.group = Group::Amber;
    c.docId = docId;
    c.newId = 1;
    c.oldId = 2;
    c.from = QDate(2017, 7, 1);
    c.to = QDate(2017, 9, 30);
    c.grouping = grouping;
    return c;
}

TEST(GstRegister, EditionsGiveTheirModelAndWindowGroup)
{
    struct Case {
        int edition;
        const char* code;
        const char* docs;
        Group group;
    };
    const Case cases[] = {{57, "AMBER", "93,210", Group::Amber},
                          {74, "AMBER", "93,210", Group::Std},
                          {1, "STD", "7", Group::Std},
                          {5, "", "", Group::Std},
                          {8, "", "", Group::Amber},
                          {75, "", "", Group::Retail},
                          {-4, "RETAIL", "135,141", Group::Retail},
                          {93, "WIP", "165,259", Group::Wip},
                          {60, "WIP", "165,259", Group::Wip},
                          {500, "", "", Group::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        EXPECT_EQ(LXGetModel(c.edition).code, QString::fromLatin1(c.code));
        EXPECT_EQ(LXGetModel(c.edition).salesDocIds, QString::fromLatin1(c.docs));
        EXPECT_EQ(WindowGroup(c.edition), c.group);
    }
}

TEST(GstRegister, ReportOptionsGiveTheKindOfTheirGroup)
{
    using R = Report;
    const QList<R> options{R::SaleR, R::SaleWS, R::SRR, R::SRWS, R::PurR, R::PurWS, R::PRR, R::PRWS};
    const QList<QPair<Group, QList<int>>> expected{{Group::Std, {7, 7, 11, 11, 8, 8, 12, 12}},
                                                   {Group::Amber, {210, 93, 96, 96, 92, 92, 97, 97}},
                                                   {Group::Retail, {135, 141, 142, 272, 134, 134, 12, 12}},
                                                   {Group::Wip, {165, 228, 259, 272, 170, 170, 12, 12}}};
    for (const auto& g : expected)
        for (int i = 0; i < options.size(); ++i)
            EXPECT_EQ(DocIdByOption(g.first, options[i]), g.second[i]) << int(g.first) << " option " << i;
    EXPECT_EQ(DocIdByOption(Group::Amber, R::Gstr3B), -1);
    EXPECT_EQ(DocIdByOption(Group::None, R::SaleR), -1);
}

TEST(GstRegister, RetailBillsOfAQuarterWithoutFilters)
{
    EXPECT_EQ(RecordSelection(amberChoice(210)),
              QStringLiteral("{Sp.DocDate} >= date(2017,07,01) and {Sp.DocDate} <= date(2017,09,30) and {SP.SPId} = "
                             "{SPDet.SPId} and {SP.DocId} = 210 and {SP.NewId} = 1 and {SP.OldId} = 2 and "
                             "{SPDet.IGSTRate} <= 0"));
    EXPECT_EQ(ReportFileFor(amberChoice(210)).name, QStringLiteral("RptGSTPhrm-1.rpt"));
    EXPECT_EQ(Title(amberChoice(210)), QStringLiteral("GSTR-1 Report (Sales report) - from 01/07/2017 to 30/09/2017"));
}

TEST(GstRegister, EachChoiceAddsItsPieceToTheSelection)
{
    const QString head = QStringLiteral("{Sp.DocDate} >= date(2017,07,01) and {Sp.DocDate} <= date(2017,09,30)");
    const QString company = QStringLiteral(" and {SP.NewId} = 1 and {SP.OldId} = 2");
    struct Case {
        const char* what;
        std::function<void(Choice&)> set;
        QString formula;
    };
    const Case cases[] = {
        {"party, product, salesman, account",
         [](Choice& c) {
             c.partySelected = true;
             c.partyId = 5002;
             c.productId = 501;
             c.salesmanId = 7;
             c.salesActId = 9;
         },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93") + company +
             QStringLiteral(" and {SP.CNTId} = 5002 and {SpDet.PrdId} =  501 and {SP.SManId} = 7 and {SP.Act2Id} = 9 "
                            "and {SPDet.IGSTRate} <= 0")},
        {"party selected, none found", [](Choice& c) { c.partySelected = true; },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93") + company +
             QStringLiteral(" and {SP.CNTId} = 0 and {SPDet.IGSTRate} <= 0")},
        {"B 2 B, integrated tax",
         [](Choice& c) {
             c.parties = Parties::B2B;
             c.grouping = Grouping::IgstRate;
         },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93") + company +
             QStringLiteral(
                 " and (Trim({ActDet.Ext6}) <> '' or Trim({ActDet.CSTNo}) <> '')  and {SPDet.IGSTRate} > 0")},
        {"B 2 C in the retail group, a section",
         [](Choice& c) {
             c.group = Group::Retail;
             c.parties = Parties::B2C;
             c.sectionId = 3;
         },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93") + company +
             QStringLiteral(" and {SPDet.GdnId} = 3 and (Trim({ActDet.CSTNo}) = '' and Trim({ActDet.LBTNo}) = '')  and "
                            "{SPDet.IGSTRate} <= 0")},
        {"B 2 B in the WIP group",
         [](Choice& c) {
             c.group = Group::Wip;
             c.parties = Parties::B2B;
         },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 93") + company +
             QStringLiteral(
                 " and (Trim({ActDet.GSTIN}) <> '' or Trim({ActDet.CSTNo}) <> '')  and {SPDet.IGSTRate} <= 0")},
        {"STD purchases, standard", [](Choice& c) { c.group = Group::Std, c.docId = 8, c.rptType = 0; },
         head +
             QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} in [1,6,8,13,86,92,107,109,111, "
                            "113,115,117,119,121,123,134,150,151,170] ") +
             company + QStringLiteral(" and {SPDet.IGSTRate} <= 0")},
        {"STD purchases, manufacturing", [](Choice& c) { c.group = Group::Std, c.docId = 8, c.rptType = 1; },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 225 ") + company +
             QStringLiteral(" and {SPDet.IGSTRate} <= 0")},
        {"STD purchases, labour", [](Choice& c) { c.group = Group::Std, c.docId = 8, c.rptType = 2; },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} in [229] ") + company +
             QStringLiteral(" and {SPDet.IGSTRate} <= 0")},
        {"STD sales returns", [](Choice& c) { c.group = Group::Std, c.docId = 11; },
         QStringLiteral("{Sp.DocDate} >= date(2017,07,01)and {Sp.DocDate} <= date(2017,09,30) and {SP.SPId} = "
                        "{SPDet.SPId} and {SP.DocId} = 11") +
             company + QStringLiteral(" and {SPDet.IGSTRate} <= 0")},
        {"STD sales, labour charges", [](Choice& c) { c.group = Group::Std, c.docId = 7, c.rptType = 2; },
         head + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = 228") + company +
             QStringLiteral(" and {SPDet.IGSTRate} <= 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choice choice = amberChoice(93);
        c.set(choice);
        EXPECT_EQ(RecordSelection(choice), c.formula);
        // The report engine reads every formula the window writes.
        EXPECT_NO_THROW(SelectionFormula::parse(RecordSelection(choice)));
    }
}

TEST(GstRegister, GroupingsChooseTheFileAndTitleOfTheFamily)
{
    struct Case {
        Group group;
        int docId;
        int rptType;
        Grouping grouping;
        const char* file;
        bool work;
        const char* title;
    };
    const Case cases[] = {
        {Group::Amber, 210, -1, Grouping::HsnSummary, "RptGSTPhrmHSNSum.rpt", true, "HSN Summary (Sales) - from "},
        {Group::Amber, 93, -1, Grouping::BillHsn, "RptGSTPhrmHSN.rpt", true, "GSTR-1 Report (Sales report) - from "},
        {Group::Amber, 92, -1, Grouping::BillRate, "RptGSTPhrmBillRate.rpt", true,
         "GSTR-2 Report (Purchase report) - from "},
        {Group::Amber, 92, -1, Grouping::HsnSummary, "RptGSTPhrmHSNSum.rpt", true, "HSN Summary (Purchase) - from "},
        {Group::Amber, 96, -1, Grouping::IgstRate, "RptIGSTPhrmRate.rpt", true,
         "GST-2(IGST) Report (Sales Return report) - from "},
        {Group::Amber, 97, -1, Grouping::Rate, "RptGSTPhrmRate.rpt", true,
         "GSTR-1 Report (Purchase Return report) - from "},
        {Group::Amber, 210, -1, Grouping::BillSummary, "RptGSTBillSum.rpt", true, "GSTR-1 Summary - from "},
        {Group::Std, 7, 0, Grouping::None, "RptGST-1.rpt", true, "GSTR-1 Report (Sales report) - from "},
        {Group::Std, 7, 1, Grouping::Rate, "RptPrtyWisTaxPrd.rpt", false,
         "Party Wise Sales Manufacturing report - from "},
        {Group::Std, 7, 2, Grouping::IgstRate, "RptIGSTDvRate.rpt", false,
         "GSTR-1(IGST) Report (Sales report) - from "},
        {Group::Retail, 134, -1, Grouping::BillSummary, "RptGSTBillSumPur.rpt", true,
         "GSTR-2 Report (Purchase report) - from "},
        {Group::Retail, 141, -1, Grouping::None, "RptGSTRetailPur.rpt", true, "GSTR-1 Report (Sales report) - from "},
        {Group::Retail, 135, -1, Grouping::BillSummary, "RptGSTBillSum.rpt", true, "GSTR-1 Summary - from "},
        {Group::Wip, 165, -1, Grouping::HsnSummary, "RptGSTDvHSNSum.rpt", false, "HSN Summary (Sales) - from "},
        {Group::Wip, 170, -1, Grouping::BillSummary, "RptGSTBillSum.rpt", false,
         "GSTR-2 Report (Purchase report) - from "},
    };
    for (const Case& c : cases) {
        Choice choice = amberChoice(c.docId, c.grouping);
        choice.group = c.group;
        choice.rptType = c.rptType;
        SCOPED_TRACE(c.file);
        const ReportFile file = ReportFileFor(choice);
        EXPECT_EQ(file.name, QString::fromLatin1(c.file));
        EXPECT_EQ(file.workDatabase, c.work);
        EXPECT_EQ(Title(choice), QString::fromLatin1(c.title) + QStringLiteral("01/07/2017 to 30/09/2017"));
        // Every file a register names has its definition.
        EXPECT_TRUE(ReportDefinition::find(QStringLiteral("\\") + file.name).has_value());
    }
    Choice taxInFooter = amberChoice(7);
    taxInFooter.group = Group::Std;
    taxInFooter.rptType = 1;
    taxInFooter.taxPos = 1;
    EXPECT_EQ(ReportFileFor(taxInFooter).name, QStringLiteral("RptPartyWise.rpt"));
    EXPECT_EQ(ReportFileFor(Choice{.group = Group::None, .docId = 210}).name, QString());
    EXPECT_EQ(GetReportFileName(QStringLiteral("OTHER"), Grouping::None, 210), QString());
}

TEST(GstRegister, EveryNamedReportFileHasADefinitionThatReads)
{
    const QStringList names{"RptGST-1",
                            "RptGSTHSN",
                            "RptGSTHSNSum",
                            "RptGSTBillRate",
                            "RptGSTRate",
                            "RptIGSTRate",
                            "RptGSTBillSum",
                            "RptGSTPhrm-1",
                            "RptGSTPhrmHSN",
                            "RptGSTPhrmHSNSum",
                            "RptGSTPhrmBillRate",
                            "RptGSTPhrmRate",
                            "RptIGSTPhrmRate",
                            "RptGSTDv",
                            "RptGSTDvHSN",
                            "RptGSTDvHSNSum",
                            "RptGSTDvBillRate",
                            "RptGSTDvRate",
                            "RptIGSTDvRate",
                            "RptGSTRetail-1",
                            "RptGSTRetailHSN",
                            "RptGSTRetailHSNSum",
                            "RptGSTRetailBillRate",
                            "RptGSTRetailRate",
                            "RptIGSTRetailRate",
                            "RptGSTRetailPur",
                            "RptGSTRetailHSNPur",
                            "RptGSTRetailHSNSumPur",
                            "RptGSTRetailBillRatePur",
                            "RptGSTRetailRatePur",
                            "RptIGSTRetailRatePur",
                            "RptGSTBillSumPur",
                            "RptPartyWise",
                            "RptPrtyWisTaxPrd",
                            "RptPartyWise112"};
    for (const QString& n : names)
        EXPECT_TRUE(ReportDefinition::find(QStringLiteral("\\") + n + QStringLiteral(".rpt")).has_value())
            << n.toStdString();
}

TEST(GstRegister, SuffixNamesTheSectionAndTheRegistration)
{
    Choice c = amberChoice(135, Grouping::Rate);
    c.group = Group::Retail;
    c.sectionId = 4;
    c.sectionName = QStringLiteral("Counter 2");
    c.parties = Parties::B2C;
    EXPECT_EQ(TitleSuffix(c), QStringLiteral(" Section = Counter 2 - B 2 C"));
    EXPECT_EQ(Title(c), QStringLiteral("GSTR-1 Report (Sales report) - from 01/07/2017 to 30/09/2017 Section = "
                                       "Counter 2 - B 2 C"));
    c.rptType = 1;
    c.group = Group::Std;
    c.docId = 7;
    EXPECT_EQ(Title(c), QStringLiteral("Party Wise Sales Manufacturing report - from 01/07/2017 to 30/09/2017"));
}

class GstRegisterDbTest : public CompanyTest {};

TEST_P(GstRegisterDbTest, DataFilesFormulasAndSettings)
{
    AppState& s = st();
    s.gstrCompName = QStringLiteral("D'Souza & Sons औषधालय");
    s.gstrCSTNo = QStringLiteral("27AAACK1234F1Z5");
    const QString y = s.gstrYearDb, m = s.gstrMstDb, w = s.gstrDatWkDb, cnt = s.gstrCntDb;
    EXPECT_EQ(DataFiles(s, {QStringLiteral("RptGSTPhrm-1.rpt"), true}), (QList<QString>{y, y, m, m, w, m, m}));
    EXPECT_EQ(DataFiles(s, {QStringLiteral("RptGSTPhrmHSNSum.rpt"), true}), (QList<QString>{y, y, m, m, w}));
    EXPECT_EQ(DataFiles(s, {QStringLiteral("RptGSTDvRate.rpt"), false}), (QList<QString>{y, y, m, m, m, m}));
    EXPECT_EQ(DataFiles(s, {QStringLiteral("RptGSTRetailPur.rpt"), true}), (QList<QString>{y, y, m, m, w, m, m, m, m}));
    EXPECT_EQ(DataFiles(s, {QStringLiteral("rptgstretail-1.rpt"), true}),
              (QList<QString>{y, y, m, m, w, m, m, cnt, cnt}));
    EXPECT_EQ(DataFiles(s, {QStringLiteral("RptPartyWise.rpt"), false}), (QList<QString>{y, y, m, m}));

    Choice c = amberChoice(210);
    auto slotsOf = [&](const Choice& ch) {
        QMap<int, QString> m;
        for (const auto& p : Formulas(s, ch))
            m.insert(p.first, p.second);
        return m;
    };
    const QMap<int, QString> slots = slotsOf(c);
    EXPECT_EQ(slots.value(1), QStringLiteral("CompName= 'D''Souza & Sons औषधालय'"));
    EXPECT_EQ(slots.value(8), QStringLiteral("CompCST= '27AAACK1234F1Z5'"));
    EXPECT_EQ(slots.value(7),
              QStringLiteral("RptTitle= 'GSTR-1 Report (Sales report) - from 01/07/2017 to 30/09/2017'"));
    EXPECT_FALSE(slots.contains(10));
    c.group = Group::Retail;
    c.docId = 134;
    c.taxSystem1 = 3;
    EXPECT_EQ(slotsOf(c).value(10), QStringLiteral("TaxSystem = '1'"));
    c.docId = 141;
    EXPECT_EQ(slotsOf(c).value(10), QStringLiteral("TaxSystem = '3'"));

    // Position 25 of NewRes1 and 50 of NewRes2; short or blank strings give 0.
    s.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ?, NewRes2 = ? WHERE NewId = ?"),
                      {QString(24, QLatin1Char('0')) + QStringLiteral("3"),
                       QString(49, QLatin1Char(' ')) + QStringLiteral("2"), s.gintNewId});
    EXPECT_EQ(GetSettings(s).system1, 3);
    EXPECT_EQ(GetSettings(s).system2, 2);
    s.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ?, NewRes2 = ? WHERE NewId = ?"),
                      {QStringLiteral("1111"), QString(49, QLatin1Char('1')) + QStringLiteral("x"), s.gintNewId});
    EXPECT_EQ(GetSettings(s).system1, 0);
    EXPECT_EQ(GetSettings(s).system2, 0);
}

TEST_P(GstRegisterDbTest, LocationRunsOfTwoWorkstationsStayApart)
{
    AppState& s = st();
    TestProduct(s).id(501).name(QStringLiteral("Paracetamol 500 Tab")).insert();
    TestProduct(s).id(502).name(QStringLiteral("Amoxicillin 250 Cap")).insert();
    insertRow(mst(), QStringLiteral("PrdDetFld"), {"PrdDetFldId", "PrdId", "PrdFldId", "PrdFldVal"},
              {1, 501, 1, QStringLiteral("Rack A-1")});
    insertRow(mst(), QStringLiteral("PrdDetFld"), {"PrdDetFldId", "PrdId", "PrdFldId", "PrdFldVal"},
              {2, 502, 2, QStringLiteral("not the location")});
    const QDate d(2026, 7, 10);
    const long long p1 = TestBill(s).docId(225).no(1).date(d).act1Id(5001).insert();
    const long long p2 = TestBill(s).docId(225).no(2).date(d).act1Id(5002).insert();
    const long long other = TestBill(s).docId(92).no(3).date(d).act1Id(5001).insert();
    const long long late = TestBill(s).docId(225).no(4).date(d.addMonths(2)).act1Id(5001).insert();
    int lineId = 0;
    for (auto [spId, prdId] : QList<QPair<long long, int>>{{p1, 502}, {p1, 501}, {p2, 501}, {other, 503}, {late, 504}})
        insertRow(yr(), QStringLiteral("SPDet"), {"SPDetId", "SPId", "PrdId", "Qty"}, {++lineId, spId, prdId, 1});

    Choice c = amberChoice(8);
    c.newId = s.gintNewId;
    c.oldId = s.gintOldId;
    c.from = QDate(2026, 7, 1);
    c.to = QDate(2026, 7, 31);
    c.rptType = 1;
    const long long first = Populating(s, c, 0);
    c.partySelected = true;
    c.partyId = 5002;
    const long long second = Populating(s, c, 0);
    EXPECT_NE(first, second);

    auto rows = [&](long long run) {
        QStringList out;
        QSqlQuery q = datWk().exec(
            QStringLiteral("SELECT TId, PrdId, Location FROM TempLocation WHERE TLId = ? ORDER BY TId"), {run});
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    };
    EXPECT_EQ(rows(first), (QStringList{"1 501 Rack A-1", "2 502 "}));
    EXPECT_EQ(rows(second), (QStringList{"3 501 Rack A-1"}));
    EXPECT_EQ(RunSelection(first), QStringLiteral("{TempLocation.TLId} = ") + QString::number(first));

    // A redone run replaces its own rows only; a closed window's run goes.
    const long long again = Populating(s, c, second);
    EXPECT_EQ(rows(second), QStringList());
    EXPECT_EQ(rows(first).size(), 2);
    DeleteRun(s, again);
    EXPECT_EQ(rows(again), QStringList());
}

INSTANTIATE_BOTH_BACKENDS(GstRegisterDbTest);

}  // namespace
