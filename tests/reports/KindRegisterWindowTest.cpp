// The registers of a family of kinds as the quotation menu opens them, over
// the hand-worked July and two quotations (one of them after the year turns):
// report files and titles by kind, the rows of each register, one party or
// product, and the checks on Ok.
#include "reports/ui/KindRegisterWindow.h"

#include "core/KVChkRgt.h"
#include "core/ui/DateField.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"
#include "reports/SalesRegisterFixture.h"
#include "reports/ui/ReportsWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using SalesRegisters::KindRegister;

class KindRegisterWindowTest : public SalesRegisterFixture {
protected:
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        if (IsSkipped())
            return;
        st().gintDocId = 77;
        // A quotation in July and one in February of the next calendar year.
        bill(77, 1, QDate(2026, 7, 15), 5001, {{501, 6, 0, 10, 0, 0, 0}, {502, 1, 0, 50, 0, 0, 0}});
        bill(77, 2, QDate(2027, 2, 10), 5002, {{502, 3, 0, 50, 0, 0, 0}});
    }
    void period(RegisterWindow& w, const QDate& from, const QDate& to)
    {
        w.DTPFrDt->setDate(from);
        w.DTPToDt->setDate(to);
    }
    // Runs the window; the rows shown and the total of the quantities.
    std::pair<int, QString> run(RegisterWindow& w)
    {
        shown.reset();
        w.cmdOk_Click();
        if (!shown)
            return {-1, shownTexts()};
        return {shown->rowCount, lines(ReportLine::Kind::Totals).value(0).value(5)};
    }
};

TEST(KindRegisters, FilesAndTitlesByKind)
{
    AppState st;
    st.gintNewId = 3;
    st.gintOldId = 4;
    const QDate from(2026, 4, 1), to(2026, 4, 30);
    struct Case {
        KindRegister reg;
        int docId;
        int taxPosition;
        const char* file;
        const char* title;
    } cases[] = {
        {KindRegister::DateWise, 77, 0, "rptQuot.rpt", "Date Wise Quotation report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::DateWise, 94, 0, "rptDC.rpt", "Date Wise GRN report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::DateWise, 96, 0, "RptSales.rpt",
         "Date Wise Sales Return report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::DateWise, 11, 0, "", ""},
        {KindRegister::DateWise, 210, 0, "", ""},
        {KindRegister::PartyWise, 77, 0, "RptPartyWiseQuot.rpt",
         "Party Wise Quotation report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::PartyWise, 93, 1, "RptPartyWise.rpt", "Party Wise Sales report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::PartyWise, 93, 0, "RptPrtyWisTaxPrd.rpt",
         "Party Wise Sales report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::PartyWise, 11, 0, "RptPartyWiseSal.rpt",
         "Party Wise Sales Return report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::ProductWise, 77, 0, "RptPrdWiseQuot.rpt",
         "Product Wise Quotation report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::ProductWise, 95, 0, "RptProductWiseDC.rpt",
         "Product Wise Delivery Challan report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::ProductWise, 12, 0, "RptProductWisePurRet.rpt",
         "Product Wise Purchase Return report - from 01/04/2026 to 30/04/2026"},
        {KindRegister::General, 77, 0, "rptQuotReport.rpt", "Quotation report from 01/04/2026 To 30/04/2026"},
        {KindRegister::General, 148, 2, "RptSalRptPrdTax.rpt", "Sales report from 01/04/2026 To 30/04/2026"},
        {KindRegister::General, 93, 0, "", "Sales report from 01/04/2026 To 30/04/2026"},
        {KindRegister::General, 3, 0, "rptDCReport.rpt", "GRN report from 01/04/2026 To 30/04/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.reg)) + " kind " + std::to_string(c.docId));
        const RegisterReport::Job j = SalesRegisters::Kinds(st, {c.reg, c.docId, from, to, -1, c.taxPosition});
        EXPECT_EQ(j.file, QString::fromLatin1(c.file));
        EXPECT_EQ(j.title, QString::fromLatin1(c.title));
    }
    // The selections as each window writes them; kind 8 and 7 stand for their whole lists.
    EXPECT_EQ(
        SalesRegisters::Kinds(st, {KindRegister::DateWise, 77, from, to, -1, 0}).selection,
        QStringLiteral("{Sp.docdate} >= date(2026,04,01) and {Sp.docdate} <= date(2026,04,30)  and {SP.NewId} = 3 "
                       "and {SP.OldId} = 4 and {SP.DocId} = 77 and {SP.SPId} = {SPDet.SPId}"));
    EXPECT_EQ(SalesRegisters::Kinds(st, {KindRegister::PartyWise, 77, from, to, 5001, 0}).selection,
              QStringLiteral("{Sp.DocDate} >= date(2026,04,01)and {Sp.DocDate} <= date(2026,04,30) and {SP.SPId} = "
                             "{SPDet.SPId} and {SP.DocId} = 77 and {SP.NewId} = 3 and {SP.OldId} = 4 and "
                             "{ActMst.ActId} = 5001"));
    EXPECT_TRUE(SalesRegisters::Kinds(st, {KindRegister::ProductWise, 8, from, to, 501, 0})
                    .selection.endsWith(QStringLiteral("in [1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,"
                                                       "150,151,170]  and {SP.NewId} = 3 and {SP.OldId} = 4 and "
                                                       "{PrdMst.PrdId} = 501")));
    EXPECT_TRUE(SalesRegisters::Kinds(st, {KindRegister::General, 7, from, to, -1, 1})
                    .selection.contains(QStringLiteral("{SP.DocId} In [2,5,7,14,87,93,108,110,112,114,116,118,120,122,"
                                                       "124,135,141,146,148,186]  and {SP.NewId} = 3")));
}

TEST_P(KindRegisterWindowTest, QuotationRegistersOfThePeriodAllOrOne)
{
    // Date-wise over July: the July quotation's two lines.
    RptSalesDatewise dates(st());
    EXPECT_EQ(dates.windowTitle(), QStringLiteral("Date Wise Sales Report"));
    EXPECT_EQ(dates.DTPFrDt->text(), QStringLiteral("01-04-2026"));
    period(dates, QDate(2026, 7, 1), QDate(2026, 7, 31));
    EXPECT_EQ(run(dates), (std::pair<int, QString>{2, QStringLiteral("7.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Date Wise Quotation report - from 01/07/2026 to 31/07/2026")));
    EXPECT_TRUE(dates.lblRpt->text().endsWith(QStringLiteral("rptQuot.rpt")));

    // Party-wise, one party: only its quotation, over the whole year.
    RptPartyWise parties(st());
    EXPECT_FALSE(parties.optFile->isVisibleTo(&parties));
    period(parties, QDate(2026, 4, 1), QDate(2027, 3, 31));
    EXPECT_EQ(run(parties), (std::pair<int, QString>{3, QStringLiteral("10.00")}));
    parties.OptSelected->setChecked(true);
    parties.CmbSelected->setEditText(QStringLiteral(" d'souza medicals"));
    EXPECT_TRUE(parties.CmbSelected_Validate());
    EXPECT_EQ(run(parties), (std::pair<int, QString>{1, QStringLiteral("3.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Party Wise Quotation report - from 01/04/2026 to 31/03/2027")));
    EXPECT_TRUE(parties.lblRpt->text().endsWith(QStringLiteral("RptPartyWiseQuot.rpt")));

    // Product-wise, one product; a name of none says so.
    RptProductWise products(st());
    period(products, QDate(2026, 4, 1), QDate(2027, 3, 31));
    products.OptSelected->setChecked(true);
    rec.clear();
    products.CmbSelected->setEditText(QStringLiteral("Aspirin"));
    EXPECT_FALSE(products.CmbSelected_Validate());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Name doesn't found")});
    products.CmbSelected->setEditText(QStringLiteral("amoxicillin 250 cap"));
    EXPECT_TRUE(products.CmbSelected_Validate());
    EXPECT_EQ(run(products), (std::pair<int, QString>{2, QStringLiteral("4.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Product Wise Quotation report - from 01/04/2026 to 31/03/2027")));

    // A to date past the year's end: the message, no run.
    rec.clear();
    products.show();
    products.DTPToDt->setDate(QDate(2027, 4, 1));
    EXPECT_EQ(run(products).first, -1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Out of financial year.")});
}

TEST_P(KindRegisterWindowTest, TheQuotationReportTakesDatesPastTwentyTwenty)
{
    KVChkRgt::SetSuperPassword(st(), QStringLiteral("su"));
    ASSERT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("su")), KVChkRgt::LoginResult::Ok);
    WindowRegistry::clear();
    ReportsWindows::registerAll();
    st().gintDocId = 0;
    rec.clear();
    MDIPharma main(st());
    auto* opened = qobject_cast<RptSalesReport*>(main.openItem(QStringLiteral("mnuQtnReport2")));
    ASSERT_NE(opened, nullptr);
    RptSalesReport& w = *opened;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quotation Report"));
    // Another window's kind meanwhile changes nothing here.
    st().gintDocId = 93;
    // The sales form's tax position is not set: the window says so when it loads.
    EXPECT_EQ(w.TaxPosFlag, 0);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("You had not defined where you want tax, in footer or in "
                                                      "products.Please go the menu 'Utilities\\Entry Form Settings' "
                                                      "and select 'Discount options'")});
    period(w, QDate(2027, 1, 1), QDate(2027, 3, 31));
    EXPECT_EQ(w.DTPToDt->date(), QDate(2027, 3, 31));
    EXPECT_EQ(run(w), (std::pair<int, QString>{1, QStringLiteral("3.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Quotation report from 01/01/2027 To 31/03/2027")));
    EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("rptQuotReport.rpt")));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("RptTitle= 'Quotation report from 01/01/2027 To 31/03/2027'"));

    // Dates are brought into the year on Ok; a period the wrong way round is refused.
    rec.clear();
    period(w, QDate(2027, 3, 1), QDate(2027, 2, 1));
    EXPECT_EQ(run(w).first, -1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("ToDate Should be Greater than From Date")});
    rec.clear();
    period(w, QDate(2026, 4, 1), QDate(2028, 6, 30));
    EXPECT_EQ(run(w), (std::pair<int, QString>{3, QStringLiteral("10.00")}));
    EXPECT_EQ(w.DTPToDt->date(), QDate(2027, 3, 31));
    EXPECT_FALSE(rec.texts().isEmpty());

    // "&File" without a name: the message, nothing run.
    rec.clear();
    w.optFile->click();
    EXPECT_EQ(run(w).first, -1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    main.mdiArea()->closeAllSubWindows();
    WindowRegistry::clear();
}

INSTANTIATE_BOTH_BACKENDS(KindRegisterWindowTest);

}  // namespace
