// The registers of a family of kinds as the quotation menu opens them, over
// the hand-worked July and two quotations (one of them after the year turns):
// report files and titles by kind, the rows of each register, one party or
// product, and the checks on Ok; the date-wise window over the voucher
// headers of the sales, purchase and return kinds, whose totals agree with
// the line amounts of the date-, party- and product-wise registers.
#include "reports/ui/KindRegisterWindow.h"

#include "core/KVChkRgt.h"
#include "core/ui/DateField.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "reports/PrintedFigures.h"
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

// Checks the kind registers at three depths: the file, title and selection worked out for a kind,
// the windows that run them, and the amounts in the finished report. The fixture adds two
// quotations, and one test also adds voucher headers, all small enough to total by hand. A run
// goes through the window's Ok handler and leaves its document in the shared shown pointer, which
// the line helpers then read; a refused run leaves it empty and only messages remain. The last
// test ties the two data sources together by requiring equal totals from headers and from bill
// lines.
class KindRegisterWindowTest : public SalesRegisterFixture {
protected:
    // The quotation registers are opened for quotations.
    const OpenRequest quotations{.docId = 77};
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        if (IsSkipped())
            return;
        // A quotation in July and one in February of the next calendar year.
        bill(77, 1, QDate(2026, 7, 15), 5001, {{501, 6, 0, 10, 0, 0, 0}, {502, 1, 0, 50, 0, 0, 0}});
        // February 2027 is another calendar year but the same financial year, so a whole-year run
        // must find it. Quantities are 6 + 1 in July and 3 here, which gives the totals 7.00 and
        // 10.00 used below.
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
        // Dropping the previous document first means a refused run cannot be mistaken for a
        // successful one that shows old rows.
        shown.reset();
        w.cmdOk_Click();
        // A row count of -1 marks a run that produced no document, which keeps it apart from a
        // report with 0 rows; the messages take the place of the total.
        if (!shown)
            return {-1, shownTexts()};
        // The quantity total is the sixth cell of the first totals line. value() yields an empty
        // string if either is absent, so the comparison fails instead of the test crashing.
        return {shown->rowCount, lines(ReportLine::Kind::Totals).value(0).value(5)};
    }
    // The voucher headers of July's bills, each with its bill's amount worked
    // by hand (quantity x rate - discount + taxes); two purchase returns kept
    // as headers only, August's bill and another company's.
    void vouchers()
    {
        // docId is text because the File1 selection compares it in quotes. newId is an offset from
        // the current company's id, not an id itself, so 0 means this company and 1 another.
        struct Voucher {
            int id;
            const char* docId;
            int no;
            QDate date;
            int newId;
            double amount;
        } const rows[] = {
            {1, "93", 1, QDate(2026, 7, 5), 0, 202.50},   // 10 x 10 - 5 + 4.50 and 2 x 50 + 3
            {2, "93", 2, QDate(2026, 7, 5), 0, 52.25},    // 5 x 10 + 2.25
            {3, "93", 3, QDate(2026, 7, 20), 0, 214.00},  // 4 x 50 - 10 + 24
            {4, "96", 1, QDate(2026, 7, 20), 0, 10.00},  {5, "92", 7, QDate(2026, 7, 7), 0, 800.00},
            {6, "97", 1, QDate(2026, 7, 7), 0, 80.00},   {7, "97", 2, QDate(2026, 7, 25), 0, 20.00},
            {8, "93", 4, QDate(2026, 8, 1), 0, 70.00},   {9, "93", 5, QDate(2026, 7, 5), 1, 1000.00},
        };
        // Odd ids go to party 5001 and even ones to 5002. Rows 8 and 9 are there to be left out:
        // counting them would add 70.00 for August or 1000.00 for the other company to the sales
        // of July.
        for (const Voucher& v : rows)
            insertRow(yr(), QStringLiteral("File1"),
                      {{"File1Id", v.id},
                       {"DocId", v.docId},
                       {"DocPref", "A"},
                       {"DocNo", v.no},
                       {"NewId", st().gintNewId + v.newId},
                       {"OldId", st().gintOldId},
                       {"DocDate", v.date},
                       {"ActId", v.id % 2 ? 5001 : 5002},
                       {"DocAmt", v.amount}});
    }
    // The last cell (the amount) of each shown line of a kind.
    QStringList amounts(ReportLine::Kind kind) const
    {
        QStringList out;
        // An empty line asks for value(-1), which gives an empty string, so it still appears in
        // the result and shows up in a comparison.
        for (const QStringList& l : lines(kind))
            out << l.value(l.size() - 1);
        return out;
    }
};

// A plain test without a database: the job is worked out from the ids in AppState and the request
// alone, so it need not run once for each backend.
TEST(KindRegisters, FilesAndTitlesByKind)
{
    AppState st;
    // Two different ids, so a selection that swapped NewId and OldId would not match the texts
    // below.
    st.gintNewId = 3;
    st.gintOldId = 4;
    const QDate from(2026, 4, 1), to(2026, 4, 30);
    // An empty file with an empty title is a kind the register has no report for. General with
    // kind 93 and tax position 0 differs: it has a title but no file, while the Party Wise
    // register does have a file for that same pair.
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
        // Names the register and kind in a failure message, since the cases share the same two
        // checks.
        SCOPED_TRACE(std::to_string(int(c.reg)) + " kind " + std::to_string(c.docId));
        // The -1 asks for all parties or products; a real id in its place adds one more condition,
        // as the selections below show.
        const RegisterReport::Job j = SalesRegisters::Kinds(st, {c.reg, c.docId, from, to, -1, c.taxPosition});
        EXPECT_EQ(j.file, QString::fromLatin1(c.file));
        EXPECT_EQ(j.title, QString::fromLatin1(c.title));
    }
    // The selections as each window writes them; kind 8 and 7 stand for their whole lists.
    EXPECT_EQ(
        SalesRegisters::Kinds(st, {KindRegister::DateWise, 77, from, to, -1, 0}).selection,
        QStringLiteral("{Sp.docdate} >= date(2026,04,01) and {Sp.docdate} <= date(2026,04,30)  and {SP.NewId} = 3 "
                       "and {SP.OldId} = 4 and {SP.DocId} = 77 and {SP.SPId} = {SPDet.SPId}"));
    // The text is compared exactly, down to the missing blank before the first "and", so tidying
    // the spacing in the code breaks this check. Party 5001 adds the ActMst condition at the end.
    EXPECT_EQ(SalesRegisters::Kinds(st, {KindRegister::PartyWise, 77, from, to, 5001, 0}).selection,
              QStringLiteral("{Sp.DocDate} >= date(2026,04,01)and {Sp.DocDate} <= date(2026,04,30) and {SP.SPId} = "
                             "{SPDet.SPId} and {SP.DocId} = 77 and {SP.NewId} = 3 and {SP.OldId} = 4 and "
                             "{ActMst.ActId} = 5001"));
    // Kind 8 is widened to a list of kinds instead of being compared alone. Checking the end of
    // the text also fixes the product condition as the last one.
    EXPECT_TRUE(SalesRegisters::Kinds(st, {KindRegister::ProductWise, 8, from, to, 501, 0})
                    .selection.endsWith(QStringLiteral("in [1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,"
                                                       "150,151,170]  and {SP.NewId} = 3 and {SP.OldId} = 4 and "
                                                       "{PrdMst.PrdId} = 501")));
    EXPECT_TRUE(SalesRegisters::Kinds(st, {KindRegister::General, 7, from, to, -1, 1})
                    .selection.contains(QStringLiteral("{SP.DocId} In [2,5,7,14,87,93,108,110,112,114,116,118,120,122,"
                                                       "124,135,141,146,148,186]  and {SP.NewId} = 3")));
}

// Runs three windows over the same two quotations, so every expected count is a subset of three
// lines: two in July and one in February.
TEST_P(KindRegisterWindowTest, QuotationRegistersOfThePeriodAllOrOne)
{
    // Date-wise over July: the July quotation's two lines.
    KindRegisterWindow dates(st(), KindRegister::DateWise, quotations);
    // The caption reads Sales even though quotations were asked for; the kind shows in the
    // report's heading, checked below.
    EXPECT_EQ(dates.windowTitle(), QStringLiteral("Date Wise Sales Report"));
    EXPECT_EQ(dates.DTPFrDt->text(), QStringLiteral("01-04-2026"));
    period(dates, QDate(2026, 7, 1), QDate(2026, 7, 31));
    // Both July lines, 6 + 1 = 7.00; the February quotation lies outside the period.
    EXPECT_EQ(run(dates), (std::pair<int, QString>{2, QStringLiteral("7.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Date Wise Quotation report - from 01/07/2026 to 31/07/2026")));
    EXPECT_TRUE(dates.lblRpt->text().endsWith(QStringLiteral("rptQuot.rpt")));

    // Party-wise, one party: only its quotation, over the whole year.
    KindRegisterWindow parties(st(), KindRegister::PartyWise, quotations);
    EXPECT_FALSE(parties.optFile->isVisibleTo(&parties));
    period(parties, QDate(2026, 4, 1), QDate(2027, 3, 31));
    EXPECT_EQ(run(parties), (std::pair<int, QString>{3, QStringLiteral("10.00")}));
    parties.OptSelected->setChecked(true);
    // The leading blank, the small letters and the apostrophe are deliberate input: the check has
    // to match the stored name all the same. The match leaves the February quotation alone, with
    // one line of 3.00.
    parties.CmbSelected->setEditText(QStringLiteral(" d'souza medicals"));
    EXPECT_TRUE(parties.CmbSelected_Validate());
    EXPECT_EQ(run(parties), (std::pair<int, QString>{1, QStringLiteral("3.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Party Wise Quotation report - from 01/04/2026 to 31/03/2027")));
    EXPECT_TRUE(parties.lblRpt->text().endsWith(QStringLiteral("RptPartyWiseQuot.rpt")));

    // Product-wise, one product; a name of none says so.
    KindRegisterWindow products(st(), KindRegister::ProductWise, quotations);
    period(products, QDate(2026, 4, 1), QDate(2027, 3, 31));
    products.OptSelected->setChecked(true);
    // Messages are compared as a whole list, so older ones must go before the failing name is
    // tried.
    rec.clear();
    products.CmbSelected->setEditText(QStringLiteral("Aspirin"));
    EXPECT_FALSE(products.CmbSelected_Validate());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Name doesn't found")});
    products.CmbSelected->setEditText(QStringLiteral("amoxicillin 250 cap"));
    EXPECT_TRUE(products.CmbSelected_Validate());
    // This product is on both quotations, 1 in July and 3 in February, hence two rows and 4.00.
    EXPECT_EQ(run(products), (std::pair<int, QString>{2, QStringLiteral("4.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Product Wise Quotation report - from 01/04/2026 to 31/03/2027")));

    // A to date past the year's end: the message, no run.
    rec.clear();
    products.show();
    // One day past 31 March 2027 is enough to be refused.
    products.DTPToDt->setDate(QDate(2027, 4, 1));
    EXPECT_EQ(run(products).first, -1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Out of financial year.")});
}

// Opens the register through the main window's menu item, so the login, the window registry and
// the request that the menu passes on are covered as well.
TEST_P(KindRegisterWindowTest, TheQuotationReportTakesDatesPastTwentyTwenty)
{
    KVChkRgt::SetSuperPassword(st(), QStringLiteral("su"));
    ASSERT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("su")), KVChkRgt::LoginResult::Ok);
    // The registry is shared by the whole process, so it is emptied before registering and again
    // at the end, to keep one test's windows out of the next.
    WindowRegistry::clear();
    ReportsWindows::registerAll();
    // Emptied just before the window opens, so the message checked below can only come from
    // building the main window or loading this one.
    rec.clear();
    MDIPharma main(st());
    auto* opened = qobject_cast<KindRegisterWindow*>(main.openItem(QStringLiteral("mnuQtnReport2")));
    // The cast gives null if the menu item opened nothing or a window of another class, so the
    // test stops before the reference is taken.
    ASSERT_NE(opened, nullptr);
    KindRegisterWindow& w = *opened;
    EXPECT_EQ(w.kind(), KindRegister::General);
    EXPECT_EQ(w.objectName(), QStringLiteral("RptSalesReport"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quotation Report"));
    // The sales form's tax position is not set: the window says so when it loads.
    EXPECT_EQ(w.TaxPosFlag, 0);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("You had not defined where you want tax, in footer or in "
                                                      "products.Please go the menu 'Utilities\\Entry Form Settings' "
                                                      "and select 'Discount options'")});
    period(w, QDate(2027, 1, 1), QDate(2027, 3, 31));
    EXPECT_EQ(w.DTPToDt->date(), QDate(2027, 3, 31));
    // Only the February quotation falls in these three months: one line of 3.00.
    EXPECT_EQ(run(w), (std::pair<int, QString>{1, QStringLiteral("3.00")}));
    EXPECT_TRUE(headers().contains(QStringLiteral("Quotation report from 01/01/2027 To 31/03/2027")));
    EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("rptQuotReport.rpt")));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("RptTitle= 'Quotation report from 01/01/2027 To 31/03/2027'"));

    // Dates are brought into the year on Ok; a period the wrong way round is refused.
    rec.clear();
    // Both dates lie inside the year, so the only thing wrong is their order and just one message
    // may appear.
    period(w, QDate(2027, 3, 1), QDate(2027, 2, 1));
    EXPECT_EQ(run(w).first, -1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("ToDate Should be Greater than From Date")});
    rec.clear();
    // The to date is pulled back to 31 March 2027 and the run goes on, with a message. The
    // product-wise window above refuses such a date instead, so the two behaviours must not be
    // merged.
    period(w, QDate(2026, 4, 1), QDate(2028, 6, 30));
    EXPECT_EQ(run(w), (std::pair<int, QString>{3, QStringLiteral("10.00")}));
    EXPECT_EQ(w.DTPToDt->date(), QDate(2027, 3, 31));
    EXPECT_FALSE(rec.texts().isEmpty());

    // "&File" without a name: the message, nothing run.
    rec.clear();
    w.optFile->click();
    // The period is still the valid one from the run before, so the missing file name alone stops
    // this run.
    EXPECT_EQ(run(w).first, -1);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    main.mdiArea()->closeAllSubWindows();
    WindowRegistry::clear();
}

// Uses the hand-worked voucher headers in three ways: through the window for four kinds, against
// the registers built from bill lines, and in the text printed to a file.
TEST_P(KindRegisterWindowTest, SalesPurchasesAndReturnsDayByDayFromTheVoucherHeaders)
{
    vouchers();
    // One window serves all four kinds, so anything left over from the kind before would show in
    // the next case.
    KindRegisterWindow w(st(), KindRegister::DateWise, quotations);
    period(w, QDate(2026, 7, 1), QDate(2026, 7, 31));
    // days holds one amount for each date with vouchers, in date order. For sales, 202.50 + 52.25
    // = 254.75 on 5 July and 214.00 on 20 July, together 468.75.
    struct Case {
        int docId;
        const char* title;
        QStringList days;
        const char* total;
    } const cases[] = {
        {93, "Date Wise Sales report - from 01/07/2026 to 31/07/2026", {"254.75", "214.00"}, "468.75"},
        {92, "Date Wise Purchase report - from 01/07/2026 to 31/07/2026", {"800.00"}, "800.00"},
        {96, "Date Wise Sales Return report - from 01/07/2026 to 31/07/2026", {"10.00"}, "10.00"},
        {97, "Date Wise Purchase Return report - from 01/07/2026 to 31/07/2026", {"80.00", "20.00"}, "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        // As a menu item of that kind would bring the window forward.
        w.takeRequest(OpenRequest{.docId = c.docId});
        rec.clear();
        // The returned pair is not used: it reads the total from a fixed quantity cell, while here
        // the amounts in the last cells matter.
        run(w);
        ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
        EXPECT_EQ(shownTexts(), QString());
        // This report selects on File1, not on the SP and SPDet bills the quotation registers use,
        // and quotes the kind because that column is compared as text.
        EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{File1.docdate} >= date(2026,07,01) and {File1.docdate} <= "
                                                          "date(2026,07,31) and {File1.NewId} = %1 and "
                                                          "{File1.OldId} = %2 and {File1.DocId} = '%3'")
                                               .arg(st().gintNewId)
                                               .arg(st().gintOldId)
                                               .arg(c.docId));
        // All four kinds share this report file, so the title and the selection are what tell them
        // apart.
        EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("RptSales.rpt")));
        EXPECT_TRUE(headers().contains(QString::fromLatin1(c.title)));
        EXPECT_EQ(amounts(ReportLine::Kind::GroupFooter), c.days);
        EXPECT_EQ(amounts(ReportLine::Kind::Totals), QStringList{QString::fromLatin1(c.total)});
    }

    // The registers of July's wholesale bills print each line's amount; their
    // totals are the voucher headers' total.
    using namespace SalesRegisters;
    const QDate from(2026, 7, 1), to(2026, 7, 31);
    PartyChoice party;
    party.docId = 93;
    party.from = from;
    party.to = to;
    ProductChoice product;
    product.docId = 93;
    product.from = from;
    product.to = to;
    // No party or product is chosen, so each of the three registers covers all of July's wholesale
    // sales and must reach the same total.
    const RegisterReport::Job jobs[] = {DateWise(st(), DateWiseVariant::Register, 93, from, to), PartyWise(st(), party),
                                        ProductWise(st(), product)};
    for (const RegisterReport::Job& j : jobs) {
        SCOPED_TRACE(j.file.toStdString());
        const std::optional<ReportDefinition> def = ReportDefinition::find(j.file);
        // The definition is dereferenced next, so an unknown report file has to end the test here.
        ASSERT_TRUE(def);
        // The document is built directly, without a window or the Ok handler. Storing it in shown
        // lets amounts() read it like any other run.
        shown = std::make_shared<ReportDocument>(ReportBuilder::build(st(), *def, j.selection, {}));
        QStringList each = amounts(ReportLine::Kind::Detail);
        // Each register has its own line order, so the amounts are sorted before comparing. They
        // sort as text, which puts "103.00" before "52.25". Together 103.00 + 214.00 + 52.25 +
        // 99.50 make 468.75.
        each.sort();
        EXPECT_EQ(each, (QStringList{"103.00", "214.00", "52.25", "99.50"}));
        EXPECT_EQ(amounts(ReportLine::Kind::Totals), QStringList{QStringLiteral("468.75")});
    }

    // Printed to a file: the golden text, and read back its days add up.
    w.takeRequest(OpenRequest{.docId = 93});
    // The loop above ended on kind 97, so the window was given sales again before switching to
    // file output; its July period still stands.
    w.optFile->click();
    w.txtFileName->setText(QStringLiteral("sales.txt"));
    rec.clear();
    w.cmdOk_Click();
    EXPECT_EQ(shownTexts(), QString());
    const QString text = printedFile(QStringLiteral("sales.txt"));
    EXPECT_EQ(text, golden(QStringLiteral("reports/RptSales.txt")));
    const PrintedFigures read = PrintedFigures::days(text);
    // The golden text alone would accept wrong sums once it held them. Reading the figures back
    // checks them by value: 202.50 and 52.25 on the first day, 214.00 on the second.
    EXPECT_EQ(read.groups, (QList<QList<double>>{{202.50, 52.25}, {214.00}}));
    EXPECT_EQ(read.groupTotals, (QList<double>{254.75, 214.00}));
    // Checked first, because the figure below means something only if a grand total line was found
    // in the text.
    ASSERT_TRUE(read.hasGrandTotal);
    EXPECT_DOUBLE_EQ(read.grandTotal, 468.75);
}

// Runs the TEST_P cases of this class on each backend; the plain KindRegisters test is outside it
// and runs once.
INSTANTIATE_BOTH_BACKENDS(KindRegisterWindowTest);

}  // namespace
