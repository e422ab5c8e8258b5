// The outstanding detail window: the party-only account boxes, the date
// check, and the report of a party's items with their adjustments up to the
// as-on date.
#include "accounts/BillWiseReportFixture.h"
#include "accounts/ui/RptBWDetl.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class RptBWDetlTest : public BillWiseReportFixture {
protected:
    void SetUp() override
    {
        BillWiseReportFixture::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        addParty(31, QStringLiteral("RAMA MEDICALS"), QStringLiteral("P1"));
        addParty(32, QStringLiteral("ZEN PHARMA"), QStringLiteral("P2"), 5);
        addParty(33, QStringLiteral("STATE BANK"), QStringLiteral("SBI"), 2);
    }
    void chooseByCode(RptBWDetl& w, const QString& code)
    {
        show(w);
        typeCode(w, code);
    }
    const QDate asOn{2026, 9, 30};
};

TEST_P(RptBWDetlTest, OpensWithItsDefaultsAndOnlyParties)
{
    RptBWDetl w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bill Wise Outstanding Detail Report"));
    EXPECT_EQ(w.DTPFrDt->date(), st().gdtFrDate);
    EXPECT_EQ(w.DTPToDt->date(), QDate::currentDate());
    EXPECT_EQ(w.DTPFrDt->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(w.lblRpt->text(), QString());
    EXPECT_TRUE(w.optScreen->isChecked());
    EXPECT_GE(w.cmbActName->findText(QStringLiteral("RAMA MEDICALS")), 0);
    EXPECT_GE(w.cmbActName->findText(QStringLiteral("ZEN PHARMA")), 0);
    EXPECT_EQ(w.cmbActName->findText(QStringLiteral("STATE BANK")), -1);
    EXPECT_EQ(w.cmbActName->findText(QStringLiteral("Cash Account")), -1);
    EXPECT_EQ(w.cmbActName->findText(QStringLiteral("Sales Account")), -1);
}

TEST_P(RptBWDetlTest, ACashAccountIsNoParty)
{
    RptBWDetl w(st());
    chooseByCode(w, QStringLiteral("SBI"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Account with this code!"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(w.chosenId(), 0);
}

TEST_P(RptBWDetlTest, TheFromDateMayNotPassTheAsOnDate)
{
    RptBWDetl w(st());
    w.DTPFrDt->setDate(QDate(2026, 10, 1));
    w.DTPToDt->setDate(asOn);
    w.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("ToDate can not be smaller than From Date"));
    EXPECT_EQ(rec.boxes[0].title, QString());
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::None);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(w.Cr.selectionFormula(), QString());

    rec.clear();
    w.DTPFrDt->setDate(asOn);
    w.optPrinter->click();
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(shownTo, ReportRequest::Destination::Printer);
    // No account chosen: account 0, an empty report.
    EXPECT_EQ(shown->rowCount, 0);
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral("{AgA1.ActId} =  0")));
}

TEST_P(RptBWDetlTest, ItemsAndAdjustmentsUpToTheAsOnDate)
{
    const long long bill = addItem(31, QStringLiteral("1"), 1000, QDate(2026, 6, 1));
    addAdj(bill, 400, QDate(2026, 7, 1));
    addAdj(bill, 300, QDate(2026, 10, 5));  // after the as-on date
    const long long paid = addItem(31, QStringLiteral("1"), 500, QDate(2026, 8, 1));
    addAdj(paid, 200, QDate(2026, 8, 10));
    addAdj(paid, 300, asOn);
    addAdj(addItem(31, QStringLiteral("1"), 700, QDate(2026, 10, 2)), 100, QDate(2026, 10, 3));  // later bill
    addAdj(addItem(32, QStringLiteral("1"), 900, QDate(2026, 6, 1)), 100, QDate(2026, 7, 1));    // other party

    RptBWDetl w(st());
    chooseByCode(w, QStringLiteral("p1"));
    EXPECT_EQ(w.cmbActName->currentText(), QStringLiteral("RAMA MEDICALS"));
    w.DTPToDt->setDate(asOn);
    w.optFile->click();
    w.txtFileName->setText(QStringLiteral("detl.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(written(QStringLiteral("detl.txt")), golden(QStringLiteral("accounts/RptAgAAdj.txt")));
    EXPECT_EQ(w.Cr.selectionFormula(),
              QStringLiteral("{AgA1.DocDate} <= date( 2026,09, 30)  and {AgA2.DocDate} <= date( 2026,09, 30)  and "
                             "{AgA1.NewId} = %1 and {AgA1.OldId} = %2 and {AgA1.ActId} =  31")
                  .arg(st().gintNewId)
                  .arg(st().gintOldId));
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptAgAAdj.rpt"));
    EXPECT_EQ(w.Cr.dataFiles().value(0), st().gstrYearDb);
    EXPECT_EQ(w.Cr.dataFiles().value(2), st().gstrMstDb);
    EXPECT_EQ(w.Cr.dataFiles().value(4), st().gstrDatSetDb);
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("AccountName='RAMA MEDICALS'"));
    EXPECT_EQ(w.Cr.formulas().value(8), QStringLiteral("OnDate='30-Sep-2026'"));
    EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("RptAgAAdj.rpt")));
}

INSTANTIATE_BOTH_BACKENDS(RptBWDetlTest);
