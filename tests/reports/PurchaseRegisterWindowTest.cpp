// The stand-alone purchase register windows and the date-wise sales report
// of the voucher headers over the hand-worked July.
#include "reports/ui/PurchaseRegisterWindow.h"
#include "reports/ui/RptSummary.h"

#include "core/ui/DateField.h"
#include "reports/SalesRegisterFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using SalesRegisters::PurchaseRegister;

namespace {

// Runs each test on both back ends, with real windows over the fixture's bills. The tests type
// into the fields and click OK as a user would, then read the report left in shown and the
// messages kept in rec.
class PurchaseRegisterWindowTest : public SalesRegisterFixture {
protected:
    // Narrows the period to July. The date-wise window, for one, opens with a from date of 1
    // April, so without this a run would not be limited to the month worked out by hand.
    void july(RegisterWindow& w)
    {
        w.DTPFrDt->setDate(QDate(2026, 7, 1));
        w.DTPToDt->setDate(QDate(2026, 7, 31));
    }
};

TEST_P(PurchaseRegisterWindowTest, PartyWiseForOnePartyOrANameOfNone)
{
    PurchaseRegisterWindow w(st(), PurchaseRegister::PartyWise, OpenRequest{.docId = 92});
    // The window is never shown in this test, so plain isVisible would be false for every control.
    // isVisibleTo asks whether the option would appear if the window did.
    EXPECT_FALSE(w.optFile->isVisibleTo(&w));
    july(w);
    w.OptSelected->setChecked(true);
    struct Case {
        const char* typed;
        const char* message;  // "" for none
        int rows;
    } cases[] = {
        {" d'souza medicals", "", 1},
        {"City Hospital", "", 0},
        {"Nobody", "Party Name does not found", 0},
    };
    // The first name is found despite its leading blank and small letters. The second is a known
    // party without purchases, so there is no message and no row. The third is unknown, and OK
    // still gives a report, an empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages and report both outlive a pass of the loop, so each is cleared or the next case
        // could pass on the results of the one before.
        rec.clear();
        shown.reset();
        w.CmbSelected->setEditText(QString::fromUtf8(c.typed));
        w.CmbSelected_Validate();
        EXPECT_EQ(rec.texts().join(QLatin1Char('|')), QString::fromUtf8(c.message));
        w.cmdOk_Click();
        ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
        EXPECT_EQ(shown->rowCount, c.rows);
    }
    EXPECT_TRUE(headers().contains(QStringLiteral("Party Wise Purchase report - from 01/07/2026 to 31/07/2026")));
}

TEST_P(PurchaseRegisterWindowTest, ProductWiseAndDateWiseRegisters)
{
    PurchaseRegisterWindow products(st(), PurchaseRegister::ProductWise, OpenRequest{.docId = 92});
    july(products);
    products.OptSelected->setChecked(true);
    products.CmbSelected->setEditText(QStringLiteral("Aspirin"));
    products.CmbSelected_Validate();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Name doesn't found")});
    // A second validation after a failed one must take the new product. The single row and the
    // total of 100.00 show that the failed name left nothing behind.
    products.CmbSelected->setEditText(QStringLiteral("paracetamol 500 tab"));
    products.CmbSelected_Validate();
    products.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("100.00"));

    PurchaseRegisterWindow dates(st(), PurchaseRegister::DateWise, OpenRequest{.docId = 92});
    EXPECT_EQ(dates.DTPFrDt->text(), QStringLiteral("01-04-2026"));
    july(dates);
    // Without this the product-wise report from above would satisfy the checks that follow.
    shown.reset();
    dates.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_TRUE(dates.lblRpt->text().endsWith(QStringLiteral("rptPur150.rpt")));

    // A to date before the year: the message, the focus on it, no run.
    rec.clear();
    shown.reset();
    // A field can take the keyboard focus only in a window that is shown.
    dates.show();
    // This date is before the from date of 1 July as well as before the year, and the financial
    // year message is the only one expected.
    dates.DTPToDt->setDate(QDate(2026, 3, 1));
    dates.cmdOk_Click();
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Out of financial year.")});
}

TEST_P(PurchaseRegisterWindowTest, DateWiseSalesReportOfTheVoucherHeaders)
{
    insertRow(yr(), QStringLiteral("File1"),
              {{"File1Id", 1},
               {"DocId", "93"},
               {"NewId", st().gintNewId},
               {"OldId", st().gintOldId},
               {"DocDate", QDate(2026, 7, 5)},
               {"DocNo", 1},
               {"ActId", 5001},
               {"DocAmt", 236.5}});
    insertRow(yr(), QStringLiteral("File1"),
              {{"File1Id", 2},
               {"DocId", "93"},
               {"NewId", st().gintNewId},
               {"OldId", st().gintOldId},
               {"DocDate", QDate(2026, 7, 20)},
               {"DocNo", 3},
               {"ActId", 5001},
               {"DocAmt", 214}});
    // A purchase inside the same period, which the sales report must leave out. The two sales give
    // 236.50 + 214.00 = 450.50; with this row the total would be 1250.50.
    insertRow(yr(), QStringLiteral("File1"),
              {{"File1Id", 3},
               {"DocId", "92"},
               {"NewId", st().gintNewId},
               {"OldId", st().gintOldId},
               {"DocDate", QDate(2026, 7, 7)},
               {"DocNo", 7},
               {"ActId", 5002},
               {"DocAmt", 800}});
    RptSummary w(st(), OpenRequest{.docId = 93});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Date Wise Sales Report"));
    july(w);
    w.cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 2);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("450.50"));
    EXPECT_TRUE(headers().contains(QStringLiteral("Date Wise Sales report - from 01/07/2026 to 31/07/2026")));
    EXPECT_TRUE(w.lblRpt->text().endsWith(QStringLiteral("RptSales.rpt")));
}

INSTANTIATE_BOTH_BACKENDS(PurchaseRegisterWindowTest);

}  // namespace
