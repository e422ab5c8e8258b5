// The detail and summary registers: their document kinds and headings, the
// line rows, document rows, group and grand totals of a few bills worked by
// hand, groups of an empty key, sections, the additional value columns and
// what cannot be grouped as asked.
#include "tax/DetailSummaryRegister.h"
#include "tax/ui/FrmReport1.h"
#include "tax/ui/GroupRegisterWindow.h"

#include "core/SqlText.h"
#include "core/ui/DateField.h"
#include "printing/PrintingTestSupport.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "tax/TaxBills.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace DSR = DetailSummaryRegister;
namespace LTR = LineTaxRegister;

namespace {

TEST(DetailSummaryRegisterKinds, KindsByDestinationAndSeriesAndHeadings)
{
    EXPECT_EQ(DSR::DocKinds(1, 1), QList<int>{135});
    EXPECT_EQ(DSR::DocKinds(1, 3), (QList<int>{135, 263}));
    EXPECT_EQ(DSR::DocKinds(2, 2), QList<int>{272});
    EXPECT_EQ(DSR::DocKinds(3, 1), QList<int>{142});
    EXPECT_EQ(DSR::DocKinds(3, 3), (QList<int>{141, 272}));
    EXPECT_EQ(DSR::DocKinds(5, 2), QList<int>{274});
    EXPECT_EQ(DSR::DocKinds(6, 3), (QList<int>{134, 273}));
    EXPECT_EQ(DSR::DocKinds(10, 1), QList<int>{258});
    EXPECT_TRUE(DSR::DocKinds(11, 1).isEmpty());
    EXPECT_TRUE(DSR::DocKinds(1, 0).isEmpty());

    DSR::Params p;
    p.DocDate = QDate(2026, 5, 1);
    p.ToDate = QDate(2026, 5, 31);
    p.intOptType = 2;
    p.intGrpType = 4;
    EXPECT_EQ(DSR::DetailHeading(p),
              "Detail Report of  Sales Credit. Group on: Salesman From :- 01-May-2026  TO :- 31-May-2026");
    p.intGrpType = 5;
    EXPECT_EQ(DSR::DetailHeading(p), "Detail Report of  Sales Credit From :- 01-May-2026  TO :- 31-May-2026");
    EXPECT_EQ(DSR::SummaryHeading(p), "Tax Summery Report of  From :- 01-May-2026  TO :- 31-May-2026");
    p.payAll = true;
    EXPECT_EQ(DSR::SummaryHeading(p),
              "Tax Summery Report of  Sales Credit(Both) From :- 01-May-2026  TO :- 31-May-2026");
    p.paid = 2;
    EXPECT_EQ(DSR::SummaryHeading(p),
              "Tax Summery Report of  Sales Credit(Un Paid) From :- 01-May-2026  TO :- 31-May-2026");
    p.intOptType = 6;
    EXPECT_EQ(DSR::SummaryHeading(p), "Tax Summery Report of Purchase From :- 01-May-2026  TO :- 31-May-2026");
}

class DetailSummaryRegisterTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        TestAccount(st()).id(501).grpId(4).name("RAMA MEDICALS").insert();
        TestAccount(st()).id(502).grpId(4).name("SITA STORES").insert();
        TestAccount(st()).id(601).name("RAVI").grpId(23).insert();
        insertRow(mst(), "ActDet", {"ActId", "BSTNo", "CSTNo"}, {501, "BST-501", "CST-501"});
        insertRow(mst(), "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {901, "Strip", "STR"});
        insertRow(mst(), "GdnMst", {"GdnId", "GdnName"}, {11, "MAIN"});
        insertRow(mst(), "GdnMst", {"GdnId", "GdnName"}, {12, "COLD"});
        TestProduct(st()).id(101).name("PARACETAMOL 500").insert();
        TestProduct(st()).id(102).name("AMOXYCILLIN 250").insert();
    }

    void line(long long spId, int srNo, const QVariantMap& values) { TaxBills::line(yr(), spId, srNo, 901, values); }

    // Two wholesale credit bills of May: WS/1 of RAMA by salesman RAVI with
    // a footer, WS/2 of SITA without salesman; and bills that stay out.
    void month()
    {
        TestBill(st())
            .id(1)
            .docId(141)
            .pref("WS/")
            .no(1)
            .date(QDate(2026, 5, 3))
            .act1Id(501)
            .set("SManId", 601)
            .set("DiscVal", 5)
            .set("STaxVal", 2)
            .set("AddOthVal", 10)
            .set("LessOthVal", 4)
            .set("TOTVal", 1)
            .set("RoundUp", 0.3)
            .set("SPExt2", "1")
            .insert();
        // 10 x 5 - 5 = 45 + 1.80 tax at 4.
        line(1, 1,
             {{"PrdId", 101},
              {"Qty", 10},
              {"Qty3", 2},
              {"Qty4", 1},
              {"Rate", 5},
              {"Disc1Val", 5},
              {"Disc2Val", 0},
              {"STRate", 4},
              {"STVal", 1.8},
              {"TaxType", "1"},
              {"GdnId", 11},
              {"RetlCode", "P1"},
              {"Add1Val", 1.5}});
        // 4 x 25 - 2 = 98 + 12.25 tax at 12.5.
        line(1, 2,
             {{"PrdId", 102},
              {"Qty", 4},
              {"Qty3", 0},
              {"Qty4", 0},
              {"Rate", 25},
              {"Disc1Val", 0},
              {"Disc2Val", 2},
              {"STRate", 12.5},
              {"STVal", 12.25},
              {"TaxType", "01"},
              {"GdnId", 12},
              {"RetlCode", "A2"}});
        TestBill(st())
            .id(2)
            .docId(141)
            .pref("WS/")
            .no(2)
            .date(QDate(2026, 5, 5))
            .act1Id(502)
            .set("SPExt2", "0")
            .insert();
        // 2 x 50 - 10 = 90 + 4.50 tax at 5.
        line(2, 1,
             {{"PrdId", 101},
              {"Qty", 2},
              {"Qty3", 1},
              {"Qty4", 0},
              {"Rate", 50},
              {"Disc1Val", 10},
              {"Disc2Val", 0},
              {"STRate", 5},
              {"STVal", 4.5},
              {"TaxType", "2"}});
        // Another kind, June, another company.
        TestBill(st()).id(3).docId(93).pref("WS/").no(3).date(QDate(2026, 5, 6)).act1Id(501).insert();
        line(3, 1, {{"PrdId", 101}, {"Qty", 1}, {"Rate", 1}});
        TestBill(st()).id(4).docId(141).pref("WS/").no(4).date(QDate(2026, 6, 1)).act1Id(501).insert();
        line(4, 1, {{"PrdId", 101}, {"Qty", 1}, {"Rate", 1}});
        TestBill(st())
            .id(5)
            .newId(st().gintNewId + 1)
            .docId(141)
            .pref("WS/")
            .no(5)
            .date(QDate(2026, 5, 6))
            .act1Id(501)
            .insert();
        line(5, 1, {{"PrdId", 101}, {"Qty", 1}, {"Rate", 1}});
    }

    DSR::Params may(int grpType, int optDet = 1) const
    {
        DSR::Params p;
        p.intOptType = 2;
        p.intopt = 1;
        p.intGrpType = grpType;
        p.OptDet = optDet;
        p.DocDate = QDate(2026, 5, 1);
        p.ToDate = QDate(2026, 5, 31);
        return p;
    }

    static QStringList column(const DSR::Result& r, int col)
    {
        QStringList c;
        for (int i = 1; i < r.rows.size(); ++i)
            c << r.rows[i].cells.value(col);
        return c;
    }
};

TEST_P(DetailSummaryRegisterTest, DetailLinesAndTotalsBySalesmanWithAGroupOfNone)
{
    month();
    TaxBills::setColumns(yr(), {"SectionName", "DocDate",    "BillNo",  "party",   "SMan",   "LSTNo",
                                "PrdCode",     "PrdName",    "Qty",     "FreeQty", "Unit",   "Rate",
                                "Disc2Val",    "ExciseDBas", "TaxType", "TaxPer",  "TaxVal", "FooterAdd",
                                "FooterLess",  "RoundAmt",   "NetAmt",  "Hamali"});
    const DSR::Result r = DSR::RunDetail(st(), may(4));
    ASSERT_TRUE(r.hasColumns);
    EXPECT_TRUE(r.note.isEmpty());
    // No charge column in this register, whatever its flag.
    EXPECT_EQ(r.layout.colPos("Hamali"), 0);
    ASSERT_EQ(r.rows.size(), 7);
    EXPECT_EQ(r.rows[0].cells.mid(12, 3), (QStringList{"Value", "Basic", "Type"}));
    // The bill without salesman is a group of its own, closed before RAVI's.
    EXPECT_EQ(r.rows[1].text, "1");
    EXPECT_EQ(r.rows[1].cells,
              (QStringList{"",     "05-May-2026", "WS/2", "SITA STORES", "",     "",  " ",    "PARACETAMOL 500",
                           "2.00", "1.00",        "STR ", "50.00",       "0.00", " ", "CST ", "5.00",
                           "4.50", "0.00",        "0.00", "0.00",        "94.50"}));
    EXPECT_TRUE(r.rows[1].boldColumns.isEmpty());
    const QStringList blank8(8, QStringLiteral(" "));
    EXPECT_EQ(r.rows[2].text, "2");
    EXPECT_EQ(r.rows[2].cells, (blank8 + QStringList{"2.00", "1.00", " ", " ", "0.00", " ", " ", " ", "4.50", "0.00",
                                                     "0.00", "0.00", "94.50"}));
    EXPECT_EQ(r.rows[2].boldColumns, (QList<int>{10, 11, 14, 18, 19, 20, 21, 22}));
    EXPECT_EQ(
        r.rows[3].cells,
        (QStringList{"MAIN",  "03-May-2026", "WS/1", "RAMA MEDICALS", "RAVI", "BST-501", "P1 ",  "PARACETAMOL 500",
                     "10.00", "2.00",        "STR ", "5.00",          "0.00", " ",       "VAT ", "4.00",
                     "1.80",  "10.00",       "4.00", "0.30",          "46.80"}));
    EXPECT_EQ(
        r.rows[4].cells,
        (QStringList{"COLD",  "03-May-2026", "WS/1", "RAMA MEDICALS", "RAVI",  "BST-501", "A2 ",  "AMOXYCILLIN 250",
                     "4.00",  "0.00",        "STR ", "25.00",         "2.00",  " ",       "VAT ", "12.50",
                     "12.25", "10.00",       "4.00", "0.30",          "110.25"}));
    // RAVI's group: footers count per line; the net adds them to each line's.
    EXPECT_EQ(r.rows[5].text, "5");
    EXPECT_EQ(r.rows[5].cells, (blank8 + QStringList{"14.00", "2.00", " ", " ", "2.00", " ", " ", " ", "14.05", "20.00",
                                                     "8.00", "0.60", "173.65"}));
    EXPECT_EQ(r.rows[6].text, "6");
    EXPECT_EQ(r.rows[6].cells, (blank8 + QStringList{"16.00", "3.00", " ", " ", "2.00", " ", " ", " ", "18.55", "20.00",
                                                     "8.00", "0.60", "268.15"}));
}

TEST_P(DetailSummaryRegisterTest, DetailGroupingsAndOneMember)
{
    month();
    TaxBills::setColumns(yr(), {"BillNo", "NetAmt"});
    struct Case {
        const char* name;
        int grpType;
        int salM;
        long long grpId;
        QStringList nets;  // under NetAmt, row by row
        bool note;
    };
    const Case cases[] = {
        {"product", 1, 1, 0, {"46.80", "94.50", "149.60", "110.25", "118.55", "268.15"}, false},
        {"one product", 1, 1, 102, {"110.25", "118.55"}, false},
        {"sections, the lines without one first",
         5,
         1,
         0,
         {"94.50", "94.50", "46.80", "55.10", "110.25", "118.55", "268.15"},
         false},
        {"one section", 5, 1, 12, {"110.25", "118.55"}, false},
        {"one party", 2, 1, 501, {"46.80", "110.25", "173.65"}, false},
        {"customers: none on these bills", 3, 1, 0, {"46.80", "110.25", "94.50", "268.15", "268.15"}, false},
        {"line salesmen: the bills' instead", 4, 2, 0, {"94.50", "94.50", "46.80", "110.25", "173.65", "268.15"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSR::Params p = may(c.grpType);
        p.intSalM = c.salM;
        p.lngGrpId = c.grpId;
        const DSR::Result r = DSR::RunDetail(st(), p);
        EXPECT_EQ(column(r, 1), c.nets);
        EXPECT_EQ(r.note, c.note ? DSR::kNoLineSalesman : QString());
    }
    // A series of no kinds of these bills, or an empty period: nothing but
    // the sub-heading row.
    DSR::Params p = may(1);
    p.intopt = 2;
    EXPECT_EQ(DSR::RunDetail(st(), p).rows.size(), 1);
    p = may(1);
    p.ToDate = QDate(2026, 5, 2);
    EXPECT_EQ(DSR::RunDetail(st(), p).rows.size(), 1);
    // Without a column choice nothing runs.
    yr().execute(QStringLiteral("DELETE FROM TaxDetails"));
    EXPECT_FALSE(DSR::RunDetail(st(), may(1)).hasColumns);
    EXPECT_TRUE(DSR::RunSummary(st(), may(1, 2)).rows.isEmpty());
}

TEST_P(DetailSummaryRegisterTest, SummaryBillsWithTheirBucketsAndAdditionalValues)
{
    month();
    TaxBills::setColumns(yr(),
                         {"DocDate",    "BillNo",   "party",     "LSTNo",      "totQty",    "Amt",       "Disc1Val",
                          "ExciseDBas", "Vat4Bas",  "Vat4Val",   "Vat5Bas",    "Vat12Bas",  "VatOthBas", "VatOthVal",
                          "CSTBas",     "AddVal",   "TotTaxVal", "FDisc1Val",  "FDisc2Val", "FooterAdd", "LessAmt",
                          "AddAmt",     "RoundAmt", "NetAmt",    "ServiceVal", "MFee"});
    const DSR::Result r = DSR::RunSummary(st(), may(2, 2));
    ASSERT_TRUE(r.hasColumns);
    EXPECT_EQ(r.layout.colPos("MFee"), 0);
    EXPECT_EQ(r.layout.columns.size(), 26);
    ASSERT_EQ(r.rows.size(), 6);
    EXPECT_EQ(r.rows[0].cells.mid(4, 4), (QStringList{"Value", " ", "Value", "Basic"}));
    // WS/1: its lines' sums, the footer tax once a line under VatOthVal;
    // the net 157.05 + 10 - 4 + 1 + 2 - 5; Add the lines' additions, the
    // bill's add other and transport.
    const QStringList ws1{"14.00", "150.00", "5.00",   " ",     "0.00",   "46.80", "1.80",
                          "0.00",  "110.25", "143.00", "4.00",  "157.05", "1.50",  "14.05",
                          "5.00",  "2.00",   "10.00",  "11.00", "4.00",   "0.30",  "161.05"};
    EXPECT_EQ(r.rows[1].text, "1");
    EXPECT_EQ(r.rows[1].cells, QStringList({"03-May-2026", "WS/1", "RAMA MEDICALS", "BST-501"}) + ws1);
    EXPECT_TRUE(r.rows[1].boldColumns.isEmpty());
    EXPECT_EQ(r.rows[2].text, "2");
    EXPECT_EQ(r.rows[2].cells, QStringList({" ", " ", " ", "BST-501"}) + ws1);
    const QStringList ws2{"2.00",  "100.00", "10.00", " ",    "0.00", "0.00", "0.00", "94.50", "0.00", "90.00", "0.00",
                          "94.50", "0.00",   "4.50",  "0.00", "0.00", "0.00", "0.00", "0.00",  "0.00", "94.50"};
    EXPECT_EQ(r.rows[3].cells, QStringList({"05-May-2026", "WS/2", "SITA STORES", ""}) + ws2);
    EXPECT_EQ(r.rows[4].cells, QStringList({" ", " ", " ", ""}) + ws2);
    EXPECT_EQ(r.rows[5].text, "5");
    EXPECT_EQ(r.rows[5].cells, (QStringList({" ", " ", " ", " "}) +
                                QStringList{"16.00", "250.00", "15.00",  " ",     "0.00",   "46.80", "1.80",
                                            "94.50", "110.25", "233.00", "4.00",  "251.55", "1.50",  "18.55",
                                            "5.00",  "2.00",   "10.00",  "11.00", "4.00",   "0.30",  "255.55"}));
}

TEST_P(DetailSummaryRegisterTest, SummaryGroupsFiltersAndABillOverTwoGroups)
{
    month();
    TaxBills::setColumns(yr(), {"BillNo", "NetAmt"});
    struct Case {
        const char* name;
        int grpType;
        int cash;
        int paid;
        QStringList rows;  // Doc No and NetAmt, row by row
    };
    const Case cases[] = {
        // WS/1's lines of two products give it a row in each group; its
        // footer goes into the first only.
        {"product", 1, 0, 0, {"WS/1|50.80", "WS/2|94.50", " |145.30", "WS/1|110.25", " |110.25", " |255.55"}},
        {"salesman, the bill without one a group of its own",
         4,
         0,
         0,
         {"WS/2|94.50", " |94.50", "WS/1|161.05", " |161.05", " |255.55"}},
        {"section: the lines of no section first",
         5,
         0,
         0,
         {"WS/2|94.50", " |94.50", "WS/1|50.80", " |50.80", "WS/1|110.25", " |110.25", " |255.55"}},
        {"credit bills", 2, 2, 0, {"WS/1|161.05", " |161.05", "WS/2|94.50", " |94.50", " |255.55"}},
        {"cash bills", 2, 1, 0, {}},
        {"paid", 2, 0, 1, {"WS/1|161.05", " |161.05", " |161.05"}},
        {"unpaid", 2, 0, 2, {"WS/2|94.50", " |94.50", " |94.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSR::Params p = may(c.grpType, 2);
        p.intCash = c.cash;
        p.paid = c.paid;
        const DSR::Result r = DSR::RunSummary(st(), p);
        QStringList rows;
        for (int i = 1; i < r.rows.size(); ++i)
            rows << r.rows[i].cells.join(QLatin1Char('|'));
        EXPECT_EQ(rows, c.rows);
    }
    // One member: its group row and no grand row.
    DSR::Params p = may(2, 2);
    p.lngGrpId = 502;
    EXPECT_EQ(column(DSR::RunSummary(st(), p), 1), (QStringList{"94.50", "94.50"}));
}

// The common sales of their own tables; retail and common sales show the
// counter customer, without tax numbers.
TEST_P(DetailSummaryRegisterTest, CommonSalesShowTheirCounterCustomers)
{
    insertRow(*st().gcnCnt, "CntMst", {"CNTId", "FName"}, {77, "MOHAN"});
    insertRow(yr(), "com",
              {"comId", "NewId", "OldId", "DocId", "DocPref", "DocNo", "DocDate", "Act1Id", "CNTId", "STaxVal"},
              {9, st().gintNewId, st().gintOldId, 274, "C/", 1, QDate(2026, 5, 8), 501, 77, 0});
    insertRow(yr(), "comDet", {"comDetId", "comId", "SrNo", "PrdId", "UnitId", "Qty", "Rate", "STRate", "STVal"},
              {91, 9, 1, 101, 901, 3, 10, 0, 0});
    TaxBills::setColumns(yr(), {"BillNo", "party", "LSTNo", "Vat0Bas", "NetAmt"});
    DSR::Params p = may(3, 2);
    p.intOptType = 5;
    const DSR::Result r = DSR::RunSummary(st(), p);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[1].cells, (QStringList{"C/1", "MOHAN", "", "30.00", "30.00"}));
    p.OptDet = 1;
    EXPECT_EQ(DSR::RunDetail(st(), p).rows[1].cells, (QStringList{"C/1", "MOHAN", "", "30.00"}));
}

// The selection's defaults and choices, and the registers its Ok makes.
TEST_P(DetailSummaryRegisterTest, SelectionMakesTheChosenRegisters)
{
    month();
    setTestCompany(st());
    TaxBills::setColumns(yr(), {"BillNo", "party", "Qty", "NetAmt"});
    MessageRecorder rec;
    TextPrinterCapture printer;
    printer.install(st());
    FrmReport1 w(st());
    EXPECT_EQ(w.windowTitle(), "Select From");
    EXPECT_TRUE(w.optSR->isChecked());
    EXPECT_TRUE(w.OptGrpCust->isChecked());
    EXPECT_TRUE(w.cmbCust->isEnabled());
    EXPECT_FALSE(w.cmbPrd->isEnabled());
    EXPECT_FALSE(w.frmSalM->isEnabled());
    EXPECT_TRUE(w.optBoth->isChecked());
    EXPECT_TRUE(w.OptAll->isChecked());
    EXPECT_TRUE(w.OptA->isChecked());
    EXPECT_TRUE(w.optPayAll->isChecked());
    EXPECT_TRUE(w.frmPaid->isHidden());
    EXPECT_TRUE(w.frameANB->isHidden());
    EXPECT_TRUE(w.optSComm->isHidden());
    EXPECT_TRUE(w.optStd->isChecked());
    EXPECT_TRUE(w.optSummary->isChecked());
    EXPECT_EQ(w.DTPFrDt->date(), st().gdtFrDate);
    EXPECT_EQ(w.CmbParty->itemText(0), "<ALL>");
    EXPECT_EQ(w.CmbParty->itemData(0).toLongLong(), 0);
    EXPECT_GT(w.CmbParty->findText("SITA STORES"), w.CmbParty->findText("RAMA MEDICALS"));
    EXPECT_EQ(w.CmbParty->currentIndex(), -1);
    EXPECT_EQ(w.cmbSalM->findText("RAVI"), 1);
    EXPECT_EQ(w.cmbSalM->findText("RAMA MEDICALS"), -1);
    EXPECT_EQ(w.cmbSec->itemText(0), "<All Sections>");
    EXPECT_EQ(w.cmbSec->itemText(1), "COLD");

    // Wholesale leaves the customer grouping chosen but not choosable, and
    // offers the paid choice.
    w.optSW->setChecked(true);
    EXPECT_FALSE(w.OptGrpCust->isEnabled());
    EXPECT_TRUE(w.OptGrpCust->isChecked());
    EXPECT_TRUE(w.OptGrpParty->isEnabled());
    EXPECT_FALSE(w.frmPaid->isHidden());
    w.OptGrpParty->setChecked(true);
    EXPECT_TRUE(w.CmbParty->isEnabled());
    EXPECT_FALSE(w.cmbCust->isEnabled());
    w.CmbParty->setCurrentIndex(w.CmbParty->findText("RAMA MEDICALS"));
    w.DTPFrDt->setDate(QDate(2026, 5, 1));
    w.DTPToDt->setDate(QDate(2026, 5, 31));
    w.optDetail->setChecked(true);
    QTest::keyClick(w.cmdOk, Qt::Key_Space);
    QPointer<GroupRegisterWindow> detail = w.lastRegister();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->kind(), GroupRegisterWindow::Kind::Detail);
    EXPECT_EQ(detail->objectName(), QStringLiteral("FrmRptDetail"));
    EXPECT_EQ(detail->windowTitle(), "Detail report of A");
    EXPECT_EQ(detail->params.intOptType, 2);
    EXPECT_EQ(detail->params.intGrpType, 2);
    EXPECT_EQ(detail->params.lngGrpId, 501);
    EXPECT_EQ(detail->params.OptDet, 1);
    EXPECT_EQ(detail->lblHd->text(),
              "Detail Report of  Sales Credit. Group on: Party From :- 01-May-2026  TO :- 31-May-2026");
    EXPECT_TRUE(detail->lblNote->isHidden());
    QTreeWidget* list = detail->lvwsales;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "WS/1");
    EXPECT_EQ(list->topLevelItem(3)->text(0), "3");
    EXPECT_EQ(list->topLevelItem(3)->text(4), "173.65");
    EXPECT_TRUE(list->topLevelItem(3)->font(4).bold());
    EXPECT_FALSE(list->topLevelItem(3)->font(2).bold());
    EXPECT_EQ(w.Pg->maximum(), 2);
    EXPECT_EQ(w.Pg->value(), 2);

    // Its text print and CSV file, read back.
    QTest::keyClick(detail->cmdPrint, Qt::Key_Space);
    const QString printed = printer.printed(QStringLiteral("LvwPrint.txt"));
    EXPECT_EQ(printed, QString::fromLatin1(golden(QStringLiteral("tax/FrmRptDetail.txt")).toLatin1()));
    EXPECT_TRUE(printed.contains(QStringLiteral("Detail Report of  Sales Credit. Group on: Party")));
    const QString csv = printer.path(QStringLiteral("detail.csv"));
    detail->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(detail->cmdCSV, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Export To CSV File Completed")});
    rec.clear();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("tax/FrmRptDetail.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        ASSERT_GE(cells.size(), 4);
        EXPECT_EQ(cells[cells.size() - 3], (QStringList{"1", "WS/1", "RAMA MEDICALS", "10.00", "46.80", ""}));
        EXPECT_EQ(cells.back(), (QStringList{"3", "", "", "14.00", "173.65", ""}));
    }

    // The summary of paid bills by salesman, all of them; the lines'
    // salesmen cannot be told, and the register says so.
    w.optSummary->setChecked(true);
    w.optPaid->setChecked(true);
    w.OptGrpSalM->setChecked(true);
    EXPECT_TRUE(w.frmSalM->isEnabled());
    w.optSalPrd->setChecked(true);
    QTest::keyClick(w.cmdOk, Qt::Key_Space);
    QPointer<GroupRegisterWindow> summary = w.lastRegister();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->kind(), GroupRegisterWindow::Kind::Summary);
    EXPECT_EQ(summary->objectName(), QStringLiteral("FrmRptSumm"));
    EXPECT_TRUE(detail);
    EXPECT_EQ(summary->windowTitle(), "Summary report of A");
    EXPECT_EQ(summary->params.paid, 1);
    EXPECT_EQ(summary->params.intSalM, 2);
    EXPECT_EQ(summary->lblHd->text(),
              "Tax Summery Report of  Sales Credit(Paid) From :- 01-May-2026  TO :- 31-May-2026");
    EXPECT_FALSE(summary->lblNote->isHidden());
    EXPECT_EQ(summary->lblNote->text(), DSR::kNoLineSalesman);
    list = summary->lvwsales;
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "WS/1");
    EXPECT_EQ(list->topLevelItem(3)->text(3), "161.05");
    EXPECT_TRUE(rec.texts().isEmpty());

    // An inverted period is refused; without column options the register
    // says so and stays empty.
    w.DTPFrDt->setDate(QDate(2026, 6, 1));
    QTest::keyClick(w.cmdOk, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{"From Date Should not be Greater than To Date"});
    EXPECT_EQ(w.lastRegister(), summary.data());
    w.DTPFrDt->setDate(QDate(2026, 5, 1));
    yr().execute(QStringLiteral("DELETE FROM TaxDetails"));
    QTest::keyClick(w.cmdOk, Qt::Key_Space);
    ASSERT_NE(w.lastRegister(), summary.data());
    EXPECT_EQ(rec.texts().value(1), "You have not selected any coloumn options. Please select required coloumn option");
    EXPECT_EQ(w.lastRegister()->lvwsales->columnCount(), 0);
    for (QWidget* r : {static_cast<QWidget*>(detail.data()), static_cast<QWidget*>(summary.data()),
                       static_cast<QWidget*>(w.lastRegister())})
        r->close();
}

INSTANTIATE_BOTH_BACKENDS(DetailSummaryRegisterTest);

}  // namespace
