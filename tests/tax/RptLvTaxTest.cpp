// The tax report dialog, the bill-wise register window and the column
// options window: what Ok hands over, the list with its heading row and
// totals, the text print and the CSV file, and the stored column choice.
#include "tax/TaxDetails.h"
#include "tax/TaxRegister.h"
#include "tax/ui/RptLvTax.h"
#include "tax/ui/frmColOptions.h"
#include "tax/ui/rptTaxReportNew.h"

#include "core/ui/DateField.h"
#include "printing/PrintingTestSupport.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the tax report from its dialog to its outputs against a small company with two May 2026
// sales and one stored column choice. The dialog tests replace the register callbacks with
// recorders and compare the request that Ok builds. The summary tests let a real register load,
// then read its list, print and CSV file. Since the list's columns come from the stored TaxDetails
// row, SetUp saves that row before a test opens a register, and the column options test reads the
// same row back after Ok. Message boxes go to one recorder, so a test can check both their text
// and that none appeared.
class RptLvTaxTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // A skip raised inside the base SetUp ends only that function, so the override has to test
        // for it and return before it uses the company.
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        TestAccountGroup(st()).id(9001).name(QStringLiteral("Debtors")).type(QStringLiteral("PRTY")).insert();

        // The ids run against the alphabet: Rama has 5001 and Anand 5002. A party list in id order
        // would therefore differ from one in name order.
        TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).grpId(9001).insert();
        TestAccount(st()).id(5002).name(QStringLiteral("Anand Stores")).grpId(9001).insert();
        TaxDetails::Row r;
        for (const char* c : {"DocDate", "BillNo", "Party", "Amt", "Vat0Bas", "Vat4Bas", "Vat4Val", "NetAmt"})
            r.set(QString::fromLatin1(c), 1);
        // The first rate slot gives the Vat4 columns their heading "TAX 5", whatever the key's own
        // number says. The eight keys above plus the serial column make the nine columns the list
        // shows.
        r.tax[0] = 5;
        TaxDetails::Save(yr(), r);
        // Two sales of May 2026: 10 x 10 at CGST 2.5 (2.50) and 2 x 30 tax-free.
        TestBill(st()).id(1).docId(93).pref("WS").no(1).date(QDate(2026, 5, 4)).act1Id(5001).insert();
        // The tax is held in two halves, ExPUnit 2.5 and SGSTVal 2.5. On the basic amount of 10 x
        // 10 = 100 the register shows tax 5.00 and net 105.00.
        insertRow(yr(), "SPDet",
                  QVariantMap{{"SPDetId", 1},
                              {"SPId", 1},
                              {"Qty", 10.0},
                              {"Rate", 10.0},
                              {"Disc1Val", 0.0},
                              {"PrdExt5", "1"},
                              {"ExRate", 2.5},
                              {"ExPUnit", 2.5},
                              {"SGSTVal", 2.5}});
        TestBill(st()).id(2).docId(93).pref("WS").no(2).date(QDate(2026, 5, 9)).act1Id(5002).insert();
        insertRow(yr(), "SPDet",
                  QVariantMap{{"SPDetId", 2},
                              {"SPId", 2},
                              {"Qty", 2.0},
                              {"Rate", 30.0},
                              {"Disc1Val", 0.0},
                              {"PrdExt5", "1"},
                              {"ExRate", 0.0},
                              {"ExPUnit", 0.0}});
        // With the footer amounts at 0 a bill's net is just its lines and their tax, so the
        // expected figures can be worked out from SPDet alone: 105.00 and 60.00, together 165.00.
        for (const char* c : {"TOTVal", "AddOthVal", "DiscVal", "LessOthVal", "RoundUp"})
            yr().exec(QStringLiteral("UPDATE SP SET %1 = 0").arg(QString::fromLatin1(c)));
    }

    std::unique_ptr<rptTaxReportNew> dialog()
    {
        // The caller owns the dialog. Its period covers the whole of May 2026 and so takes in both
        // bills; a test that needs another period sets the dates afterwards.
        auto d = std::make_unique<rptTaxReportNew>(st());
        d->DTPFrDt->setDate(QDate(2026, 5, 1));
        d->DTPToDt->setDate(QDate(2026, 5, 31));
        return d;
    }

    // Holds the message boxes raised during a test. Comparing the whole list of texts also catches
    // an extra message, not just a wrong one.
    MessageRecorder rec;
};

TEST_P(RptLvTaxTest, DetailOkHandsThePeriodKindAndPartyToTheLineRegister)
{
    std::vector<TaxReportRequest> got;
    auto d = dialog();
    // The recorder stands in for the line register, so no window opens. That is why lastRegister()
    // is still null at the end of the test.
    d->DetailRegister = [&](AppState&, const TaxReportRequest& r) { got.push_back(r); };
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Tax Report"));
    EXPECT_EQ(d->cmbParty->currentText(), QStringLiteral("<...All...>"));
    const int anand = d->cmbParty->findText(QStringLiteral("Anand Stores"));
    const int rama = d->cmbParty->findText(QStringLiteral("Rama Medicals"));
    ASSERT_GE(anand, 0);
    EXPECT_LT(anand, rama);  // by name
    d->optPurchase->setChecked(true);
    d->optDetail->setChecked(true);
    d->cmbParty->setCurrentIndex(rama);
    QTest::keyClick(d->cmdOk, Qt::Key_Space);
    // A name typed but not chosen from the list means all parties.
    d->optSalesR->setChecked(true);
    // Only the edit text changes here; the combo's current index still points at Rama Medicals
    // from the first Ok. A request built from the index alone would carry 5001 instead of 0.
    d->cmbParty->setEditText(QStringLiteral("Rama"));
    QTest::keyClick(d->cmdOk, Qt::Key_Space);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].FrDate, QDate(2026, 5, 1));
    EXPECT_EQ(got[0].ToDate, QDate(2026, 5, 31));
    EXPECT_EQ(got[0].intOptType, 2);
    EXPECT_EQ(got[0].lngPartyId, 5001);
    EXPECT_EQ(got[0].strPartyName, QStringLiteral("Rama Medicals"));
    EXPECT_EQ(got[0].ParantForm, d.get());
    EXPECT_EQ(got[1].intOptType, 3);
    EXPECT_EQ(got[1].lngPartyId, 0);
    EXPECT_EQ(d->lastRegister(), nullptr);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RptLvTaxTest, CustomOkHandsTheTaxTypeAndRate)
{
    // Each row gives the type and rate as entered, then the request expected. Excise and All Tax
    // pass their own text as the code, the others a number, and Excise alone has decide column 0.
    // An empty rate gives -1, because 0 is a real rate, as the CST row shows. "4abc" gives 4: the
    // leading number counts and the rest is dropped.
    struct Case {
        const char* type;
        const char* rate;
        const char* code;
        int decideCol;
        double taxPer;
    } cases[] = {
        {"VAT", "12.5", "1", 1, 12.5}, {"Excise", "", "Excise", 0, -1},   {"CST", "0", "2", 1, 0},
        {"LST", "4abc", "3", 1, 4},    {"RST", "", "4", 1, -1},           {"URD", "", "11", 1, -1},
        {"S.T.", "", "10", 1, -1},     {"All Tax", "", "All Tax", 1, -1},
    };
    std::vector<TaxReportRequest> got;
    auto d = dialog();
    d->CustomRegister = [&](AppState&, const TaxReportRequest& r) { got.push_back(r); };
    d->optCustom->click();
    EXPECT_TRUE(d->cmbTaxType->isEnabled());
    EXPECT_FALSE(d->optSummary->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Emptied for each case, so that a size of 1 proves this Ok handed over exactly one
        // request and got[0] is not left from the case before.
        got.clear();
        d->cmbTaxType->setCurrentText(QString::fromLatin1(c.type));
        d->txtTaxPer->setText(QString::fromLatin1(c.rate));
        d->cmdOk->click();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].strTaxType, QString::fromLatin1(c.code));
        EXPECT_EQ(got[0].intDecideCol, c.decideCol);
        EXPECT_EQ(got[0].dblTaxPer, c.taxPer);
    }
}

TEST_P(RptLvTaxTest, InvertedPeriodIsRefused)
{
    bool opened = false;
    auto d = dialog();
    d->DetailRegister = [&](AppState&, const TaxReportRequest&) { opened = true; };
    d->optDetail->setChecked(true);
    // The end stays at 31 May, so a start of 1 June is one day too late. The dialog must refuse
    // before it calls the register.
    d->DTPFrDt->setDate(QDate(2026, 6, 1));
    d->cmdOk->click();
    EXPECT_FALSE(opened);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Date Should not be Greater than To Date")});
}

TEST_P(RptLvTaxTest, SummaryOkOpensARegisterEachTimeAndItPrintsAndExports)
{
    setTestCompany(st());
    TextPrinterCapture printer;
    printer.install(st());
    auto d = dialog();
    d->show();
    // The progress bar keeps its room while hidden: a run shows it without
    // moving or hiding the Summary / Detail options.
    EXPECT_TRUE(d->Pg->sizePolicy().retainSizeWhenHidden());
    // Layout changes are normally carried out later from the event loop. Activating the layout by
    // hand settles the geometry, so the sizes taken before and after Ok can be compared.
    d->layout()->activate();
    const QSize before = d->size();
    const QRect summaryAt = d->optSummary->geometry();
    d->cmdOk->click();
    d->layout()->activate();
    EXPECT_EQ(d->size(), before);
    EXPECT_EQ(d->optSummary->geometry(), summaryAt);
    EXPECT_TRUE(d->optSummary->isVisible());
    EXPECT_TRUE(d->optDetail->isVisible());
    // A QPointer turns null when its window is deleted. The later check on both pointers thus
    // shows that the second Ok did not destroy the first register.
    QPointer<RptLvTax> first = d->lastRegister();
    d->cmdOk->click();
    QPointer<RptLvTax> w = d->lastRegister();
    ASSERT_TRUE(first && w);
    EXPECT_NE(first.data(), w.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(d->Pg->isVisible());
    EXPECT_EQ(w->lblHd->text(), QStringLiteral("Tax Summery Report of Sales From :- 01-May-2026  TO :- 31-May-2026"));
    QTreeWidget* list = w->lvwsales;
    ASSERT_EQ(list->columnCount(), 9);
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_EQ(list->headerItem()->text(6), QStringLiteral("TAX 5"));
    // Four rows: the heading row, the two bills and the totals. Bill rows therefore start at index
    // 1 and the totals are at index 3.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("Basic"));
    EXPECT_TRUE(list->topLevelItem(0)->font(5).bold());
    EXPECT_FALSE(list->topLevelItem(0)->font(4).bold());  // "Amount" has no marker
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("Rama Medicals"));
    EXPECT_EQ(list->topLevelItem(1)->text(8), QStringLiteral("105.00"));
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("Total"));
    EXPECT_EQ(list->topLevelItem(3)->text(8), QStringLiteral("165.00"));
    EXPECT_TRUE(list->topLevelItem(3)->font(8).bold());
    // Paper orientation applies to the graphics print only, so its frame is disabled until Windows
    // mode is chosen.
    EXPECT_FALSE(w->frPaperMode->isEnabled());
    w->optWinMode->setChecked(true);
    EXPECT_TRUE(w->frPaperMode->isEnabled());
    QStringList drawn;
    const auto previous = mdlKVWLvwPrnt::setGraphicsPrinter([&](AppState&, const LvwReport& lv) {
        drawn << QString::number(int(lv.orientation)) + QLatin1Char(':') + lv.tag;
    });
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    w->optLandscape->setChecked(true);
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    mdlKVWLvwPrnt::setGraphicsPrinter(previous);
    const QString tag = QStringLiteral("Tax Summery Report of Sales From :- 01-May-2026  TO :- 31-May-2026~");
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("0:") + tag, QStringLiteral("2:") + tag}));
    w->optText->setChecked(true);

    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    // Sending the expected text through Latin-1 and back turns any character outside that set into
    // a question mark, so the comparison is made on what a Latin-1 print can hold.
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("tax/TaxRegister.txt")).toLatin1()));

    const QString csv = printer.path(QStringLiteral("tax.csv"));
    // Answers the file question in place of a file dialog, which would otherwise wait for the
    // user.
    w->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(w->cmdCSV, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Export To CSV File Completed")});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("tax/TaxRegister.csv")));
    // A second reading by an independent CSV parser checks quoting and cell boundaries, which a
    // comparison of text can't prove. It is left out where python3 is not installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        // Five heading lines, a gap, the columns, the marker row, two bills, the totals.
        ASSERT_EQ(cells.size(), 7 + 4);
        // Seven lines come before the data proper, so index 6 is the column line, 7 the marker
        // row, 8 the first bill and 10 the totals. Only the first nine cells are compared, one for
        // each list column.
        EXPECT_EQ(cells[6].mid(0, 9), (QStringList{"SR.NO.", "DATE", "DOC NO", "PARTY", "AMOUNT", "TAX 0%", "TAX 5",
                                                   "TAX 5", "NET AMOUNT"}));
        EXPECT_EQ(cells[8].mid(0, 9), (QStringList{"1", "04-MAY-2026", "WS1", "RAMA MEDICALS", "100.00", "0.00",
                                                   "100.00", "5.00", "105.00"}));
        EXPECT_EQ(cells[10].mid(0, 9),
                  (QStringList{"TOTAL", "", "", "", "160.00", "60.00", "100.00", "5.00", "165.00"}));
    }
    first->close();
    w->close();
}

// A register of more bills than the first page shows them at once and the
// rest with the totals from the event loop; printing or the CSV file takes
// them all first. The list is the run's, row by row.
TEST_P(RptLvTaxTest, ALongRegisterShowsItsFirstPageThenTheRest)
{
    for (int i = 0; i < 520; ++i) {
        // Ids start at 100 to keep clear of bills 1 and 2 from SetUp. The day is 1 + i % 28, so it
        // runs from 1 to 28 and stays inside May however many bills are added.
        const long long id = 100 + i;
        TestBill(st()).id(id).docId(93).pref("WS").no(int(id)).date(QDate(2026, 5, 1 + i % 28)).act1Id(5001).insert();
        insertRow(yr(), "SPDet",
                  QVariantMap{{"SPDetId", id},
                              {"SPId", id},
                              {"Qty", 1.0 + i % 3},
                              {"Rate", 10.0},
                              {"Disc1Val", 0.0},
                              {"PrdExt5", "1"},
                              {"ExRate", 2.5},
                              {"ExPUnit", 0.25},
                              {"SGSTVal", 0.25}});
    }
    // The update in SetUp ran before these bills existed, so their footer amounts have to be
    // cleared as well.
    for (const char* c : {"TOTVal", "AddOthVal", "DiscVal", "LessOthVal", "RoundUp"})
        yr().exec(QStringLiteral("UPDATE SP SET %1 = 0").arg(QString::fromLatin1(c)));
    TaxRegister::Params p;
    p.FrDate = QDate(2026, 5, 1);
    p.ToDate = QDate(2026, 5, 31);
    p.intOptType = 1;
    // The same period run directly, without a window, gives the rows to compare with. 522 is the
    // 520 bills added here plus the two from SetUp.
    const TaxRegister::Result whole = TaxRegister::Run(st(), p, TaxDetails::Read(yr()));
    ASSERT_EQ(whole.rows.size(), 522);
    RptLvTax w(st());
    w.FrDate = p.FrDate;
    w.ToDate = p.ToDate;
    w.intOptType = 1;
    w.Load();
    QTreeWidget* list = w.lvwsales;
    // The 500 items include the heading row, so 499 bills are in. No events have been processed
    // since Load, so the rest can't have arrived yet.
    EXPECT_EQ(list->topLevelItemCount(), 500);
    // The print reads the whole list.
    EXPECT_EQ(w.report().items.size(), 524);
    ASSERT_EQ(list->topLevelItemCount(), 524);
    const auto cells = [&](int i) {
        QStringList t;
        for (int c = 0; c < list->columnCount(); ++c)
            t << list->topLevelItem(i)->text(c);
        return t;
    };
    EXPECT_EQ(cells(0), whole.headingRow);
    // List row i + 1 matches result row i, because the heading row takes index 0. This catches a
    // bill lost, repeated or out of order where the pages meet.
    for (int i = 0; i < 522; ++i)
        EXPECT_EQ(cells(i + 1), whole.rows.at(i)) << i;
    EXPECT_EQ(cells(523), whole.totals);
    EXPECT_EQ(cells(523).value(0), QStringLiteral("Total"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RptLvTaxTest, NoColumnChoiceSaysSoAndLeavesTheListEmpty)
{
    // With no TaxDetails row there is nothing to build columns from. Load must give its message
    // and stop before it adds a heading, a column or a row.
    yr().exec("DELETE FROM TaxDetails");
    RptLvTax w(st());
    w.FrDate = QDate(2026, 5, 1);
    w.ToDate = QDate(2026, 5, 31);
    w.intOptType = 1;
    w.Load();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                               "You have not selected any coloumn options. Please select required coloumn option")});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(w.lvwsales->topLevelItemCount(), 0);
    EXPECT_EQ(w.lvwsales->columnCount(), 0);
}

TEST_P(RptLvTaxTest, ColumnOptionsAreSavedAndShownAgain)
{
    {
        frmColOptions dlg(st());
        // The report name and intDecide are read by Load, so both are set before it.
        dlg.strReport = QStringLiteral("Purchase");
        dlg.intDecide = 1;
        dlg.Load();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Customize Coloumns"));
        // The dialog is not shown, so isVisible() would be false for everything in it.
        // isVisibleTo() tells whether the frame would appear if the dialog did.
        EXPECT_FALSE(dlg.frameDetail->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.box("Party")->isChecked());
        EXPECT_FALSE(dlg.box("CSTBas")->isChecked());
        EXPECT_FALSE(dlg.box("DocDate")->isEnabled());
        // SetUp did not store BillNoNew, yet it is ticked and locked here: the purchase report
        // sets it itself. The dialog further down, opened without a report name, hides this box.
        EXPECT_TRUE(dlg.box("BillNoNew")->isChecked());
        EXPECT_FALSE(dlg.box("BillNoNew")->isEnabled());
        EXPECT_EQ(dlg.txtTax1->text(), QStringLiteral("5"));
        EXPECT_EQ(dlg.box("Vat4Bas")->text(), QStringLiteral("TAX 5% Basic"));
        EXPECT_EQ(dlg.box("VatOthVal")->text(), QStringLiteral("TAX 0% Value"));
        dlg.box("Party")->setChecked(false);
        dlg.box("CSTBas")->setChecked(true);
        // The caption follows the rate while it is typed, with the blanks trimmed. The key
        // Vat12Bas stays as it is, and the rate is stored in the third slot, tax[2].
        dlg.txtTax3->setText(QStringLiteral(" 12.5 "));
        EXPECT_EQ(dlg.box("Vat12Bas")->text(), QStringLiteral("TAX 12.5% Basic"));
        dlg.cmdOk->click();
    }
    const TaxDetails::Row r = TaxDetails::Read(yr());
    EXPECT_FALSE(r.shown("Party"));
    EXPECT_TRUE(r.shown("CSTBas"));
    EXPECT_TRUE(r.shown("BillDate"));
    EXPECT_TRUE(r.shown("Amt"));
    EXPECT_EQ(r.tax[2], 12.5);
    // Saving replaces the stored choice. A second row would leave it open which one the register
    // reads.
    EXPECT_EQ(yr().value("SELECT count(*) FROM TaxDetails").toInt(), 1);

    // "Select All" ticks every box, the hidden line boxes too.
    frmColOptions dlg(st());
    dlg.intDecide = 1;
    dlg.Load();
    EXPECT_EQ(dlg.txtTax3->text(), QStringLiteral("12.5"));
    EXPECT_FALSE(dlg.box("Party")->isChecked());
    EXPECT_FALSE(dlg.box("BillNoNew")->isVisibleTo(&dlg));
    dlg.ChkAll->setChecked(true);
    dlg.cmdOk->click();
    const TaxDetails::Row all = TaxDetails::Read(yr());
    for (const char* c : {"Party", "PrdName", "TransVal", "BillNoNew", "TotFreeQty"})
        EXPECT_TRUE(all.shown(QString::fromLatin1(c))) << c;
    // Select All covers the boxes of the dialog, and SMan is still null after it.
    EXPECT_TRUE(yr().value("SELECT SMan FROM TaxDetails").isNull());
}

// Runs each test of the fixture once per database backend. Without this line the parameterised
// tests above have no parameters to run with.
INSTANTIATE_BOTH_BACKENDS(RptLvTaxTest);

}  // namespace
