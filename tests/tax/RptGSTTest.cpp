// The GST reports window over a small month of bills: its defaults, the date
// and name checks, the GSTR-3B and export steps it hands the period to, and
// registers run through their report files with totals worked out by hand.
#include "tax/ui/RptGST.h"

#include "core/ui/DateField.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives the GST reports window against a small company with two products and two parties, set up
// afresh for each test. SetUp puts its own presenter in place of the report output, so a finished
// register lands in shown, with its destination beside it, and the tests read the totals from its
// lines. A test that needs bills calls julyBills before it presses OK, sets the period and options
// on the window, and checks either the document or the messages collected in rec. GSTR-3B and the
// export produce no document here; they are caught as choices through setReturnSteps. Expected
// figures follow from the quantities, rates and tax values given in julyBills.
class RptGSTTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the databases are used.
        if (IsSkipped())
            return;
        st().gstrCompName = QStringLiteral("D'Souza & Sons औषधालय");
        st().gstrCompAdd1 = QStringLiteral("12 Main Road");
        // The old presenter is kept because the new one captures this fixture and must not outlive
        // it; TearDown puts the old one back.
        previous =
            ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
                // Holding a share of the document keeps its pages readable after the window has
                // finished with the report.
                shown = std::move(doc);
                destination = r.destination();
            });
        // Masters, and their copies in the year that the registers join.
        for (Connection* cn : {&mst(), &yr()}) {
            TestProduct(*cn)
                .id(501)
                .newId(st().gintNewId)
                .name(QStringLiteral("Paracetamol 500 Tab"))
                .idMark(QStringLiteral("30049099"))
                .insert();
            TestProduct(*cn)
                .id(502)
                .newId(st().gintNewId)
                .name(QStringLiteral("Amoxicillin 250 Cap"))
                .idMark(QStringLiteral("30042019"))
                .insert();
            TestAccount(*cn).id(5001).newId(st().gintNewId).name(QStringLiteral("City Hospital")).grpId(4).insert();
            TestAccount(*cn).id(5002).newId(st().gintNewId).name(QStringLiteral("D'Souza Medicals")).grpId(4).insert();
        }
    }
    void TearDown() override
    {
        // Goes before the base TearDown, so no report can reach this fixture while the company is
        // being taken down.
        ReportRequest::setPresenter(previous);
        CompanyTest::TearDown();
    }

    // A bill of the kind with lines (product, qty, rate, central and state
    // tax rate and value, integrated tax rate and value).
    struct Line {
        // The tax values are stored as given, not worked out from the rates, so a new line must
        // carry matching figures: 10 x 10 at 6 % needs 6.
        int prdId;
        double qty, rate, cgstRate, cgst, sgstRate, sgst, igstRate, igst;
    };
    // The party is written both as the contact and as the first account of the bill. The id that
    // insert returns ties the lines to it.
    void bill(int docId, int no, const QDate& d, long long party, const QList<Line>& lines)
    {
        const long long spId =
            TestBill(st()).docId(docId).pref(QStringLiteral("R")).no(no).date(d).cntId(party).act1Id(party).insert();
        // Central tax goes into ExRate and ExPUnit, while state and integrated tax have columns of
        // their own. The braced list is evaluated left to right, so ++lineId gives the line's key
        // and the next lineId repeats the same number as its serial. Serials therefore run on from
        // bill to bill: bill 1 gets 1 and 2, bill 2 gets 3.
        for (const Line& l : lines)
            insertRow(yr(), QStringLiteral("SPDet"),
                      {"SPDetId", "SPId", "SrNo", "PrdId", "Qty", "Rate", "ExRate", "ExPUnit", "SGSTRate", "SGSTVal",
                       "IGSTRate", "IGSTVal", "CESSVal"},
                      {++lineId, spId, lineId, l.prdId, l.qty, l.rate, l.cgstRate, l.cgst, l.sgstRate, l.sgst,
                       l.igstRate, l.igst, 0});
    }
    // July: three retail bills (two rates, one inter-state line), a wholesale
    // bill and an August retail bill that the July register leaves out.
    void julyBills()
    {
        // The offsets count from the 1st, so addDays(4) is 5 July and addDays(24) is 25 July.
        const QDate j(2026, 7, 1);
        bill(210, 1, j.addDays(4), 5001, {{501, 10, 10, 6, 6, 6, 6, 0, 0}, {502, 2, 50, 2.5, 2.5, 2.5, 2.5, 0, 0}});
        bill(210, 2, j.addDays(19), 5002, {{501, 5, 10, 6, 3, 6, 3, 0, 0}});
        bill(210, 3, j.addDays(24), 5001, {{502, 2, 50, 0, 0, 0, 0, 12, 12}});
        // Kind 93 with 1000 of goods and 60 of each tax: large enough to show at once in a total
        // if it slipped into a retail register.
        bill(93, 4, j.addDays(9), 5001, {{501, 100, 10, 6, 60, 6, 60, 0, 0}});
        // Dated one day after the period's end, so it tests the upper limit as closely as a date
        // can.
        bill(210, 5, QDate(2026, 8, 1), 5001, {{501, 1, 10, 6, 0.6, 6, 0.6, 0, 0}});
    }
    void july(RptGST& w)
    {
        w.DTPFrDt->setDate(QDate(2026, 7, 1));
        w.DTPToDt->setDate(QDate(2026, 7, 31));
    }
    // Gathers the cells of one kind of line over all pages, in page order. It reads shown without
    // a check, so a test must first assert that a document arrived.
    QList<QStringList> lines(ReportLine::Kind kind) const
    {
        QList<QStringList> out;
        for (const ReportPage& p : shown->pages)
            for (const ReportLine& l : p.lines)
                if (l.kind == kind)
                    out << l.cells;
        return out;
    }
    // Looks at the first page only and takes the line's text, not its cells. With no pages,
    // value(0) gives an empty page and the list stays empty.
    QStringList headers() const
    {
        QStringList out;
        for (const ReportLine& l : shown->pages.value(0).lines)
            if (l.kind == ReportLine::Kind::Header)
                out << l.text;
        return out;
    }

    // Runs across all bills of a test, which keeps SPDetId unique.
    int lineId = 0;
    ReportRequest::Presenter previous;
    // Null until a report is presented. A test that runs a second report resets it first, or the
    // earlier document would pass for the new one.
    std::shared_ptr<const ReportDocument> shown;
    // Starts at a value that no test expects, so a check for Window or Printer cannot pass unless
    // the presenter was called.
    ReportRequest::Destination destination = ReportRequest::Destination::File;
};

TEST_P(RptGSTTest, OpensWithTheConfiguredModelAndDefaults)
{
    RptGST w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GST Reports"));
    EXPECT_EQ(w.strModelCode, QStringLiteral("AMBER"));
    EXPECT_EQ(w.strSalesDocIds, QStringLiteral("93,210"));
    EXPECT_EQ(w.group(), GstRegister::Group::Amber);
    EXPECT_TRUE(w.opt3B->isChecked());
    EXPECT_TRUE(w.optBoth->isChecked());
    EXPECT_TRUE(w.optGroup1->isChecked());
    EXPECT_TRUE(w.optScreen->isChecked());
    EXPECT_TRUE(w.OptAll->isChecked());
    EXPECT_FALSE(w.CmbSelected->isEnabled());
    EXPECT_FALSE(w.cmbProduct->isEnabled());
    EXPECT_TRUE(w.Frame4->isHidden());
    EXPECT_TRUE(w.cmbSec->isHidden());
    EXPECT_TRUE(w.lblSec->isHidden());
    EXPECT_FALSE(w.FrameB2B->isHidden());
    EXPECT_EQ(w.intDocId, 0);
    EXPECT_EQ(w.DTPFrDt->date(), st().gdtFrDate);
    const QDate today = QDate::currentDate();
    // The expected date depends on the day of the run: today when it falls in the financial year,
    // otherwise the year's last day.
    EXPECT_EQ(w.DTPToDt->date(), today >= st().gdtFrDate && today <= st().gdtToDate ? today : st().gdtToDate);
    EXPECT_EQ(w.cmbSalesman->itemText(0), QStringLiteral("All Salesman"));
    EXPECT_EQ(w.cmbSalAct->itemText(0), QStringLiteral("All Sales Accounts"));
    // The "All" entry is in the list but not selected at the start.
    EXPECT_EQ(w.cmbSalesman->currentIndex(), -1);
    // The list is in name order, not id order: Amoxicillin (502) comes before Paracetamol (501),
    // which sits at index 1.
    EXPECT_EQ(w.cmbProduct->itemText(0), QStringLiteral("Amoxicillin 250 Cap"));
    EXPECT_EQ(w.cmbProduct->itemData(1).toLongLong(), 501);
    EXPECT_TRUE(rec.boxes.empty());

    // The register options give the AMBER kinds.
    const QList<QPair<QRadioButton*, int>> kinds{{w.optSaleR, 210}, {w.optSaleWS, 93}, {w.optSRR, 96}, {w.optSRWS, 96},
                                                 {w.optPurR, 92},   {w.optPurWS, 92},  {w.optPRR, 97}, {w.optPRWS, 97}};
    // Only sales tell retail (210) from wholesale (93); the two options of each other pair share
    // one id. The id is read after an explicit SetDocIdByOption, so the test does not depend on
    // the check alone updating it.
    for (const auto& k : kinds) {
        k.first->setChecked(true);
        w.SetDocIdByOption();
        EXPECT_EQ(w.intDocId, k.second) << k.first->objectName().toStdString();
    }
}

TEST_P(RptGSTTest, TheStandardLayoutAsksWhereTaxIsWhenNotDefined)
{
    // Has to be set before the window is built, because the model code and the message are checked
    // straight after construction.
    st().gintEditionNo = 1;
    RptGST w(st());
    EXPECT_EQ(w.strModelCode, QStringLiteral("STD"));
    EXPECT_FALSE(w.Frame4->isHidden());
    // Comparing the whole list also proves that this is the only message.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                               "You had not defined where you want tax, in footer or in products.Please go the menu "
                               "'Utilities\\Entry Form Settings' and select 'Discount options'")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Informative message"));
    EXPECT_EQ(w.cmbRptType->count(), 3);
    EXPECT_EQ(w.cmbRptType->itemData(2).toInt(), 2);
}

TEST_P(RptGSTTest, DatesOutsideTheYearMoveIntoItAndFromMayNotPassTo)
{
    RptGST w(st());
    // Setting the date alone is not relied on to move it; checkYearDate is called directly. The
    // year here runs from 1 April 2026 to 31 March 2027.
    w.DTPFrDt->setDate(QDate(2026, 3, 15));
    w.checkYearDate(w.DTPFrDt);
    EXPECT_EQ(w.DTPFrDt->date(), QDate(2026, 4, 1));
    w.DTPToDt->setDate(QDate(2027, 5, 1));
    w.checkYearDate(w.DTPToDt);
    EXPECT_EQ(w.DTPToDt->date(), QDate(2027, 3, 31));
    EXPECT_EQ(
        rec.texts(),
        (QStringList{QStringLiteral("Date is ealier than the selected financial year. 01-04-2026 will be assigned."),
                     QStringLiteral("Date is after the selected financial year. 31-03-2027 will be assigned.")}));
    rec.clear();

    // Leaves the default GSTR-3B option, whose OK hands the period to the return step and presents
    // no register.
    w.optSaleR->setChecked(true);
    w.DTPFrDt->setDate(QDate(2026, 8, 2));
    w.DTPToDt->setDate(QDate(2026, 8, 1));
    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Date Should not be Greater than To Date")});
    // The refusal comes before any report is run.
    EXPECT_EQ(shown, nullptr);

    // Equal dates run.
    rec.clear();
    w.DTPFrDt->setDate(QDate(2026, 8, 1));
    w.cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // This test adds no bills, yet a document still arrives: an empty period is not refused.
    ASSERT_NE(shown, nullptr);
}

TEST_P(RptGSTTest, TypedNamesAreFoundWhateverTheirCase)
{
    RptGST w(st());
    // click is used instead of setChecked because only click also emits the clicked signal.
    w.chkProduct->click();
    EXPECT_TRUE(w.cmbProduct->isEnabled());
    w.cmbProduct->setEditText(QStringLiteral("No such tablet"));
    EXPECT_FALSE(w.cmbProduct_Validate());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Name doesn't found")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Validation Message"));
    // The outer spaces and the changed case are both ignored, and the tag becomes the product's
    // id.
    w.cmbProduct->setEditText(QStringLiteral("  paracetamol 500 TAB "));
    EXPECT_TRUE(w.cmbProduct_Validate());
    EXPECT_EQ(w.productTag(), 501);

    rec.clear();
    w.OptSelected->click();
    EXPECT_TRUE(w.CmbSelected->isEnabled());
    w.CmbSelected->setEditText(QStringLiteral("Nobody"));
    EXPECT_FALSE(w.CmbSelected_Validate());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Party Name does not found")});
    // A name with an apostrophe is found, not refused.
    w.CmbSelected->setEditText(QStringLiteral("d'souza medicals"));
    EXPECT_TRUE(w.CmbSelected_Validate());
    EXPECT_EQ(w.partyTag(), 5002);
    // An empty party name is valid and resets the tag, so the 5002 found just before does not
    // linger.
    w.CmbSelected->setEditText(QString());
    EXPECT_TRUE(w.CmbSelected_Validate());
    EXPECT_EQ(w.partyTag(), 0);

    // Clearing "One product" leaves no product chosen.
    w.chkProduct->click();
    EXPECT_FALSE(w.cmbProduct->isEnabled());
    EXPECT_EQ(w.cmbProduct->currentIndex(), -1);
    // Ticked again with nothing chosen, which is the state that OK has to refuse.
    w.chkProduct->click();
    w.optSaleR->setChecked(true);
    rec.clear();
    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the product.")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Validation Message..."));
    EXPECT_EQ(shown, nullptr);
}

TEST_P(RptGSTTest, GstR3BAndTheExportGetThePeriodAndOptions)
{
    QList<GstReturnChoice> gstr3B, exported;
    // The steps hold references to the two lists of this test, so they must not stay registered
    // after it.
    RptGST::setReturnSteps([&](AppState&, const GstReturnChoice& c) { gstr3B << c; },
                           [&](AppState&, const GstReturnChoice& c) { exported << c; });
    RptGST w(st());
    // Cleared as soon as the window exists. The clicks below still reach the lists, which shows
    // that the window took its steps when it was built.
    RptGST::setReturnSteps({}, {});
    july(w);
    w.optB2B->setChecked(true);
    // GSTR-3B is still the checked option, so OK goes to the return step and shown stays null.
    w.cmdOk_Click();
    ASSERT_EQ(gstr3B.size(), 1);
    EXPECT_EQ(gstr3B[0].from, QDate(2026, 7, 1));
    EXPECT_EQ(gstr3B[0].to, QDate(2026, 7, 31));
    EXPECT_EQ(gstr3B[0].modelCode, QStringLiteral("AMBER"));
    EXPECT_EQ(gstr3B[0].salesDocIds, QStringLiteral("93,210"));
    EXPECT_EQ(gstr3B[0].parties, GstRegister::Parties::B2B);
    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(exported.isEmpty());

    // The export takes the dates moved into the year.
    w.DTPToDt->setDate(QDate(2027, 6, 30));
    w.cmdExportSheet->click();
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(exported[0].from, QDate(2026, 7, 1));
    EXPECT_EQ(exported[0].to, QDate(2027, 3, 31));
    // The export's captions show in the window's label.
    ASSERT_TRUE(exported[0].caption);
    exported[0].caption(QStringLiteral("Opening Database..."));
    EXPECT_EQ(w.lblRptFile->text(), QStringLiteral("Opening Database..."));
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Date is after the selected financial year. 31-03-2027 will be assigned.")});
    // Still the one call from OK: the export does not run the GSTR-3B step as well.
    EXPECT_EQ(gstr3B.size(), 1);
}

TEST_P(RptGSTTest, TaxRateWiseRegisterOfJulyRetailBills)
{
    julyBills();
    RptGST w(st());
    july(w);
    w.optSaleR->setChecked(true);
    w.optGroup4->setChecked(true);
    w.cmdOk_Click();
    // Stops the test here, since the checks below read the document. The messages are printed
    // because a refusal by the window would explain a missing report.
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(destination, ReportRequest::Destination::Window);
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptGSTPhrmRate.rpt"));
    EXPECT_TRUE(w.lblRptFile->text().endsWith(QStringLiteral("RptGSTPhrmRate.rpt")));
    EXPECT_EQ(w.Cr.dataFiles().size(), 7);
    EXPECT_EQ(w.Cr.password(), QStringLiteral("\n") + st().gstrDbPwd);
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle= 'GSTR-1 Report (Sales report) - from 01/07/2026 to 31/07/2026'"));
    // The company's name with its apostrophe and Hindi text heads the page whole.
    EXPECT_TRUE(headers().contains(QStringLiteral("D'Souza & Sons औषधालय"))) << headers().join('|').toStdString();
    EXPECT_TRUE(headers().contains(QStringLiteral("GSTR-1 Report (Sales report) - from 01/07/2026 to 31/07/2026")));

    // Bills 1 and 2 of July without integrated tax: 2.5 % (2 x 50) and 6 %
    // (10 x 10 and 5 x 10); qty column 5, central tax 8, state tax 10.
    EXPECT_EQ(shown->rowCount, 3);
    const QList<QStringList> rates = lines(ReportLine::Kind::GroupFooter);
    // One footer for each rate, the lower first: 2.5 % holds a single line, 6 % adds up 6 + 3 =
    // 9.00 over 10 + 5 = 15 pieces.
    ASSERT_EQ(rates.size(), 2);
    EXPECT_EQ(rates[0].value(5).trimmed(), QStringLiteral("2.00"));
    EXPECT_EQ(rates[0].value(8).trimmed(), QStringLiteral("2.50"));
    EXPECT_EQ(rates[0].value(10).trimmed(), QStringLiteral("2.50"));
    EXPECT_EQ(rates[1].value(5).trimmed(), QStringLiteral("15.00"));
    EXPECT_EQ(rates[1].value(8).trimmed(), QStringLiteral("9.00"));
    EXPECT_EQ(rates[1].value(10).trimmed(), QStringLiteral("9.00"));
    const QList<QStringList> totals = lines(ReportLine::Kind::Totals);
    ASSERT_EQ(totals.size(), 1);
    // The grand total is the sum of the two footers: 2 + 15 = 17 pieces and 2.50 + 9.00 = 11.50 of
    // each tax.
    EXPECT_EQ(totals[0].value(5).trimmed(), QStringLiteral("17.00"));
    EXPECT_EQ(totals[0].value(8).trimmed(), QStringLiteral("11.50"));
    EXPECT_EQ(totals[0].value(10).trimmed(), QStringLiteral("11.50"));
}

TEST_P(RptGSTTest, IntegratedTaxAndOnePartyRegisters)
{
    julyBills();
    RptGST w(st());
    july(w);
    w.optSaleR->setChecked(true);
    w.optIGST->setChecked(true);
    w.optPrinter->setChecked(true);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(destination, ReportRequest::Destination::Printer);
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptIGSTPhrmRate.rpt"));
    // Bill 3 only: 2 x 50 at 12 % integrated tax; IGST value in column 8.
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(8).trimmed(), QStringLiteral("12.00"));
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle= 'GSTR-1(IGST) Report (Sales report) - from 01/07/2026 to 31/07/2026'"));

    // One party and one product, bill by bill, on the screen.
    shown.reset();
    w.optScreen->setChecked(true);
    w.optBillSumm->setChecked(true);
    w.OptSelected->click();
    w.CmbSelected->setEditText(QStringLiteral("D'Souza Medicals"));
    // Validating turns the typed name into the party's id; the selection formula below contains
    // that 5002.
    ASSERT_TRUE(w.CmbSelected_Validate());
    w.chkProduct->click();
    // Found by id because the position depends on the name order of the list.
    w.cmbProduct->setCurrentIndex(w.cmbProduct->findData(501));
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The last condition keeps out lines with integrated tax, so choosing the bill summary has
    // ended the integrated tax selection made above.
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(
        QStringLiteral(" and {SP.CNTId} = 5002 and {SpDet.PrdId} =  501 and {SPDet.IGSTRate} <= 0")));
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptGSTBillSum.rpt"));
    EXPECT_EQ(shown->rowCount, 1);
    // The only July retail bill of this party is bill 2: 5 x 10 at 6 % gives 3.00.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(10).trimmed(), QStringLiteral("3.00"));
}

TEST_P(RptGSTTest, RegisteredAndUnregisteredPartiesByTheirGstNumber)
{
    julyBills();
    // City Hospital has a GST number, D'Souza Medicals a blank one.
    insertRow(mst(), QStringLiteral("ActDet"), {"ActId", "Ext6", "CSTNo"},
              {5001, QStringLiteral("27AAAPC5678K1Z2"), QString()});
    // The number is two spaces, not empty, so the test covers a party whose field is filled but
    // blank.
    insertRow(mst(), QStringLiteral("ActDet"), {"ActId", "Ext6", "CSTNo"}, {5002, QStringLiteral("  "), QString()});
    RptGST w(st());
    july(w);
    w.optSaleR->setChecked(true);
    w.optGroup4->setChecked(true);
    w.optB2B->setChecked(true);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle= 'GSTR-1 Report (Sales report) - from 01/07/2026 to 31/07/2026 - B 2 B'"));
    // Bill 1: 10 x 10 at 6 % and 2 x 50 at 2.5 %.
    EXPECT_EQ(shown->rowCount, 2);
    // 6 + 2.5 = 8.50. Bill 3 is also City Hospital's, but its integrated tax keeps it out of this
    // register.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(8).trimmed(), QStringLiteral("8.50"));

    shown.reset();
    w.optB2C->setChecked(true);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << rec.texts().join(QLatin1Char('|')).toStdString();
    // Bill 2: 5 x 10 at 6 %.
    EXPECT_EQ(shown->rowCount, 1);
    // Together with the 8.50 above this makes 11.50, the central tax of the same register without
    // a party choice, so no bill is lost or counted twice.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(8).trimmed(), QStringLiteral("3.00"));
    EXPECT_TRUE(rec.boxes.empty());
}

// Parameterised tests run only once they are instantiated; this line runs each test above on both
// back ends.
INSTANTIATE_BOTH_BACKENDS(RptGSTTest);

}  // namespace
