// The windows of expiry within a range, the party-wise stock ledger and
// godown-wise stock driven as the user does: their checks and messages, the
// report each run shows (compared with golden files) and the run a window
// leaves behind.
#include "core/ui/DateField.h"
#include "inventory/ui/RptMedExp1.h"
#include "inventory/ui/RptPrdGdnStk.h"
#include "inventory/ui/RptStkLdgParty.h"

#include "support/WindowKeys.h"
#include "support/StockReportWindowFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Drives three stock report windows through their own widgets and judges them by the messages
// recorded in rec, the report captured in shown and the rows left in the work tables. SetUp first
// turns two accounts of the base fixture into parties with codes, which the party ledger tests
// look up. A report test makes the window refuse bad choices one at a time, clearing rec after
// each message, then lets a run succeed. It then closes the window and expects that run's rows to
// be gone.
class StockLevelsWindowsTest : public StockReportWindowTest {
protected:
    void SetUp() override
    {
        StockReportWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the updates touch the databases.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Sundry debtors and creditors; the 10 Apr purchase of PB2 is the supplier's.
        mst().exec("UPDATE ActMst SET ActGrpId = 4, ActUsrCode1 = 'CC' WHERE ActId = ?", {kChemist});
        mst().exec("UPDATE ActMst SET ActGrpId = 5, ActUsrCode1 = 'MS' WHERE ActId = ?", {kSupplier});
        yr().exec("UPDATE SP SET Act1Id = ? WHERE DocId = 92", {kSupplier});
    }
    // Joined into one line so that a failed assertion names the boxes that came up.
    QString messages() const { return rec.texts().join(QLatin1Char('|')); }
};

TEST_P(StockLevelsWindowsTest, ExpiryRangeAsksForARangeThenListsTheBatches)
{
    RptMedExp1 w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Medicine Expiry Report"));
    EXPECT_TRUE(w.OptOnDt->isChecked());
    EXPECT_TRUE(w.DTPDate->isEnabled());
    EXPECT_FALSE(w.dtpEx1->isEnabled());

    w.OptInRng->setChecked(true);
    EXPECT_FALSE(w.DTPDate->isEnabled());
    EXPECT_TRUE(w.dtpEx2->isEnabled());
    // No range date has been given yet, so this click stops at the range check and no report may
    // appear.
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter date range.")});
    EXPECT_FALSE(shown);
    rec.clear();

    // From June on, stock and rates as on 31 May: PB2 then PB1.
    w.DTPDate->setDate(d(2026, 5, 31));
    // The start date alone is enough to pass the check that refused the last click; dtpEx2 stays
    // as the window left it.
    w.dtpEx1->setDate(d(2026, 6, 1));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptMedExp1.txt")));
    EXPECT_TRUE(w.lblrpt->text().endsWith(QStringLiteral("RptMedExp1.rpt")));
    EXPECT_EQ(rowsOf(QStringLiteral("TmpMedExp"), QStringLiteral("MedExpId"), w.runId()), 2);

    // Closing removes the window's rows.
    const long long run = w.runId();
    // The id was copied before the close, so the count below asks for the run just shown, whatever
    // runId() gives afterwards.
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("TmpMedExp"), QStringLiteral("MedExpId"), run), 0);
}

TEST_P(StockLevelsWindowsTest, PartyLedgerFindsThePartyThenPrintsItsLedger)
{
    RptStkLdgParty w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Party Wise Stock Ledger Report"));
    EXPECT_TRUE(w.OptPrd0->isChecked());
    EXPECT_FALSE(w.cboProduct->isEnabled());

    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Select the party.")});
    rec.clear();
    enter(w.CmbParty, QStringLiteral("Sales Account"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no party with this name.")});
    EXPECT_EQ(w.partyId(), 0);
    // The box is emptied before the clear, so whatever this step records is dropped and not
    // judged.
    enter(w.CmbParty, QString());
    rec.clear();
    enter(w.TxtParty, QStringLiteral("SALES"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no party with this code.")});
    rec.clear();
    // The leading blank and the small letters still find code CC from SetUp, and the code fills in
    // both the name and the party id.
    enter(w.TxtParty, QStringLiteral(" cc"));
    EXPECT_TRUE(rec.texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(w.CmbParty->currentText(), QStringLiteral("CITY CHEMIST"));
    EXPECT_EQ(w.partyId(), kChemist);

    // With the party now set, the same click gets past the party check and stops at the missing
    // product.
    w.OptPrd1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select a product for Ledger")});
    rec.clear();
    w.OptPrd0->setChecked(true);

    w.dtpStartDate->setDate(d(2026, 4, 16));
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_TRUE(rec.texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptStkLdgrPrty.txt")));
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), w.runId()), 3);
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), run), 0);
}

// A party code confirmed with Enter drops the name list on that party, and
// Enter there keeps it (it took the list's first account before).
TEST_P(StockLevelsWindowsTest, APartyCodeThenEnterInTheDroppedListKeepsThatParty)
{
    accounts({{103, "ANAND MEDICALS"}});  // first in the list
    // Group 4 is also the chemist's group, which makes this account a party as well, so that the
    // list has a wrong entry to fall on.
    mst().exec("UPDATE ActMst SET ActGrpId = 4 WHERE ActId = 103");
    RptStkLdgParty w(st());
    show(w);
    w.TxtParty->setFocus();
    QTest::keyClicks(w.TxtParty, QStringLiteral("cc"));
    QTest::keyClick(w.TxtParty, Qt::Key_Return);
    // The list may drop only after further events, so the condition is polled; sending the next
    // key at once could miss the list.
    QTRY_VERIFY(w.CmbParty->view()->isVisible());
    // Sent to whatever holds the focus, as a user's key would be, not to a widget picked by the
    // test.
    QTest::keyClick(WindowKeys::focused(), Qt::Key_Return);
    // Lets queued events finish before the choice is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.CmbParty->currentText(), QStringLiteral("CITY CHEMIST"));
    EXPECT_EQ(w.partyId(), kChemist);
    EXPECT_TRUE(rec.texts().isEmpty()) << messages().toStdString();
}

// The refusals come in the order dates, product group, file name. Each click must give exactly one
// message, so a corrected choice has to carry the run on to the next check.
TEST_P(StockLevelsWindowsTest, GodownStockChecksThenShowsEveryGodown)
{
    RptPrdGdnStk w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Product Stock"));
    EXPECT_TRUE(w.OptGdnGr->isChecked());
    EXPECT_EQ(w.OptVal.size(), 4);

    w.dtpFrDt->setDate(d(2026, 5, 1));
    w.dtpToDt->setDate(d(2026, 4, 30));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Date Should not be Greater than To Date")});
    rec.clear();
    w.dtpFrDt->setDate(d(2026, 4, 1));
    w.OptPrd1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select product group")});
    rec.clear();
    // Typed in small letters, the group is accepted: the next click complains of the file name and
    // no longer of the group.
    enter(w.cmbPrdGrp, QStringLiteral("tablets"));
    w.optFile->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_FALSE(shown);
    rec.clear();

    // Godown by godown; then product by product, for every product.
    w.optScreen->setChecked(true);
    w.cmdOk->click();
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptGdnPrdStk.txt")));
    w.OptPrdGr->setChecked(true);
    w.OptPrd0->setChecked(true);
    // The first report is dropped here; otherwise the assertion after the next click would pass
    // even if that click showed nothing.
    shown.reset();
    w.cmdOk->click();
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_EQ(shown->name, QStringLiteral("RptPrdGdnStk"));
    // The id is read after the second run, so the six rows are those of the product by product
    // report.
    EXPECT_EQ(rowsOf(QStringLiteral("StkMntGdn"), QStringLiteral("StkGdnId"), w.runId()), 6);
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkMntGdn"), QStringLiteral("StkGdnId"), run), 0);
}

// The TEST_P bodies run only through this instantiation, and the same golden files and row counts
// have to hold on both back ends.
INSTANTIATE_BOTH_BACKENDS(StockLevelsWindowsTest);

}  // namespace
