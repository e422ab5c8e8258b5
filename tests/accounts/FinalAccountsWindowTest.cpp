// The trial balance, profit and loss and balance sheet windows over the hand
// year: the screens they show, the text files they write and their checks.
#include "accounts/FinalAccountsFixture.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "accounts/ui/FrmPNL.h"
#include "accounts/ui/RptPNL.h"
#include "accounts/ui/frmTotBal.h"
#include "accounts/ui/rptTotBal.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace FinalAccountsWindowTests {

// Each test calls handYear() to build the same year of accounts, then opens a window on st(),
// calls its Ok handler and compares what reached the screen list, the data folder and the
// databases. The expected amounts agree across the tests: the 17600.00 net profit of the profit
// and loss screen is also what raises capital in the balance sheet.
class FinalAccountsWindowTest : public FinalAccountsFixture {
protected:
    // Flattens the top-level rows of a tree into one string per row, so a whole screen can be
    // compared at once. Only the first columns are read, and cells are trimmed because the screens
    // may pad them. A blank row of four columns becomes "|||".
    static QStringList listed(const QTreeWidget* list, int columns)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << list->topLevelItem(i)->text(c).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Reads a file by its bare name from the data folder, which is where the windows must put a
    // name typed without a path. A file that can't be opened gives an empty array, so a missing
    // print fails the contains() checks of the caller.
    QByteArray readData(const QString& name)
    {
        QFile f(QDir(st().dataFolder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(FinalAccountsWindowTest, TrialBalanceScreenListsGroupsTotalsAndTheGrandTotal)
{
    handYear();
    rptTotBal w(st());
    // The trial balance and the balance sheet take the closing date in DTPFrDt, while the profit
    // and loss window takes it in DTPToDt.
    w.DTPFrDt->setDate(yearEnd);
    w.cmdOk_Click();
    ASSERT_TRUE(w.screen);
    EXPECT_EQ(w.screen->windowTitle(), QStringLiteral("Trial Balance of  - All cost centres"));
    const QStringList rows = listed(w.screen->lvwTotBal, 4);
    // The first group, a group in credit, and the end.
    EXPECT_EQ(rows.mid(0, 5),
              (QStringList{"Capital Account|||G1", "Anil Capital||60000.00Cr|A40", "Bina Capital||40000.00Cr|A41",
                           "Total(Capital Account)||100000.00Cr|G1", "|||"}));
    EXPECT_TRUE(rows.contains(QStringLiteral("Total(Sales Accounts)||39300.00Cr|G6")));
    EXPECT_EQ(rows.last(), QStringLiteral("Total Amount :|173300.00Dr|173300.00Cr|"));
    // The window keeps its run; the next Ok replaces it.
    w.cmdOk_Click();
    // Two runs of 15 rows would leave 30 here. The total being 15, with all of them under the
    // current run id, shows that the second Ok deleted the first run's rows.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT COUNT(*) FROM TBStd")).toInt(), 15);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT COUNT(*) FROM TBStd WHERE TBStdId = ?"), {w.lngTBWrkId}).toInt(),
              15);
    w.screen->close();
}

TEST_P(FinalAccountsWindowTest, FileDestinationsWriteTheTextPrint)
{
    handYear();
    RptPNL w(st());
    w.DTPToDt->setDate(yearEnd);
    w.TxtOpStk->setText(QStringLiteral("25000"));
    w.TxtClStk->setText(QStringLiteral("28000"));
    w.optFile->setChecked(true);
    // No file name has been typed yet, so this Ok must stop with the message and leave the run id
    // at 0. The second Ok goes through with the same window and stock values.
    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Please enter correct file name."});
    EXPECT_EQ(w.lngPLStdId, 0);
    w.txtFileName->setText(QStringLiteral("pl.txt"));
    w.cmdOk_Click();
    const QByteArray pl = readData(QStringLiteral("pl.txt"));
    EXPECT_TRUE(pl.contains("Net Profit")) << pl.constData();
    EXPECT_TRUE(pl.contains("17600.00"));
    // The stock values are kept for the company year.
    const FinalAccounts::StockValues kept = FinalAccounts::LoadStockValues(set(), st().gintNewId, st().gintOldId);
    // The value is read back from the settings database and not from the window, so it proves that
    // Ok saved the typed closing stock.
    EXPECT_DOUBLE_EQ(kept.closing, 28000);

    rptTotBal tb(st());
    tb.DTPFrDt->setDate(yearEnd);
    tb.optFile->setChecked(true);
    tb.txtFileName->setText(QStringLiteral("tb.txt"));
    tb.cmdOk_Click();
    EXPECT_TRUE(readData(QStringLiteral("tb.txt")).contains("173300.00"));
}

TEST_P(FinalAccountsWindowTest, ProfitAndLossScreenAddsGrossAndNet)
{
    handYear();
    RptPNL w(st());
    w.DTPToDt->setDate(yearEnd);
    w.TxtOpStk->setText(QStringLiteral("25000"));
    w.TxtClStk->setText(QStringLiteral("28000"));
    EXPECT_TRUE(w.picMsg->isHidden());
    w.cmdOk_Click();
    // The last step's text stays shown.
    EXPECT_FALSE(w.picMsg->isHidden());
    EXPECT_EQ(w.picMsg->text(), QStringLiteral("Step 5 of 5..."));
    // The cast gives null both for no screen and for a screen of another type, so the assertion
    // below covers the two cases.
    auto* screen = qobject_cast<FrmPNL*>(w.screen.data());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblHdng->text(), QStringLiteral("  Profit & Loss Amount As On 01-04-2026 for All cost centres"));
    // The trading part balances at 79300: 25000 + 30000 + 1500 is 56500 on the left, and 39300 +
    // 12000 + 28000 on the right leaves 22800 gross. The second part starts from that: 22800 + 800
    // is 23600, less 6000 gives 17600 net. Of the last four columns, the first holds the left
    // entry's group number and the third the right entry's, such as 7 for purchases and 6 for
    // sales; stock rows have 0.
    EXPECT_EQ(listed(screen->LvwPNL, 8), (QStringList{"Opening stock|25000.00 Dr|Sales Accounts|39300.00 Cr|0|0|6|0",
                                                      "Purchase Accounts|30000.00 Dr|Export Sales|12000.00 Cr|7|0|32|0",
                                                      "Direct Expenses|1500.00 Dr|Closing stock|28000.00 Cr|8|0|0|0",
                                                      "Gross Profit|22800.00||||||", "|79300.00||79300.00||||",
                                                      "|||||||", "||Gross Profit|22800.00||||",
                                                      "Indirect Expenses|6000.00 Dr|Other Income|800.00 Cr|33|0|34|0",
                                                      "Net Profit|17600.00||||||", "|23600.00||23600.00||||"}))
        << listed(screen->LvwPNL, 8).join(QLatin1Char('\n')).toStdString();
    // The id is copied before the window closes, because closing has to delete the rows of this
    // run and the query below still needs the number.
    const long long run = w.lngPLStdId;
    w.close();
    EXPECT_FALSE(datWk().exists(QStringLiteral("SELECT 1 FROM PLStd WHERE PLStdId = ?"), {run}));
}

TEST_P(FinalAccountsWindowTest, BalanceSheetScreenBalancesAndKeepsTheProfit)
{
    handYear();
    RptBS w(st());
    // Checked before any input, so the opening stock must have been filled in while the window was
    // constructed.
    EXPECT_EQ(w.TxtOpStk->text(), QStringLiteral("25000"));  // carried in on account 14
    w.DTPFrDt->setDate(yearEnd);
    w.TxtClStk->setText(QStringLiteral("28000"));
    w.cmdOk_Click();
    EXPECT_FALSE(w.picMsg->isHidden());
    EXPECT_EQ(w.picMsg->text(), QStringLiteral("Step 2 of 2 ..."));
    EXPECT_EQ(w.txtHidPNL->text(), QStringLiteral("17600.00"));
    auto* screen = qobject_cast<FrmBS*>(w.screen.data());
    ASSERT_TRUE(screen);
    const QStringList rows = listed(screen->LvwPNL, 4);
    // Capital is the 100000 of the trial balance plus the 17600 profit. Both sides then close at
    // the same 138100 in the last row.
    EXPECT_EQ(rows.first(), QStringLiteral("Capital Account|117600.00 Cr|Cash-in-Hand|36800.00 Dr"));
    EXPECT_EQ(rows.at(2), QStringLiteral("Balance = 60000.00 Cr||Bank Accounts|42800.00 Dr"));
    EXPECT_EQ(rows.last(), QStringLiteral("|138100.00||138100.00"));
    // The profit is also stored in the settings database, in the row for this pair of new and old
    // company year ids.
    EXPECT_DOUBLE_EQ(set()
                         .value(QStringLiteral("SELECT Prof FROM StkSet WHERE NewId = ? AND OldId = ?"),
                                {st().gintNewId, st().gintOldId})
                         .toDouble(),
                     17600);
    screen->close();
}

// The checks of Ok stop before anything is built or saved.
TEST_P(FinalAccountsWindowTest, OkChecksTheDatesAndTheOutput)
{
    handYear();
    RptPNL w(st());
    w.TxtClStk->setText(QStringLiteral("500"));
    // From is one day after To, the smallest gap that must be refused. The dates are put right
    // afterwards so that the second Ok gets as far as the page check.
    w.DTPFrDt->setDate(QDate(2026, 9, 1));
    w.DTPToDt->setDate(QDate(2026, 8, 31));
    w.cmdOk_Click();
    w.DTPFrDt->setDate(QDate(2026, 4, 1));
    w.optPrinter->setChecked(true);
    w.chSelPg->setChecked(true);
    w.cmdOk_Click();
    EXPECT_EQ(rec.texts(), (QStringList{"From Date can not be greater than To Date", "Enter Page No."}));
    EXPECT_EQ(w.lngPLStdId, 0);
    // Closing stock was typed as 500 before both attempts, so a 0 here shows that neither refused
    // Ok saved it.
    EXPECT_DOUBLE_EQ(FinalAccounts::LoadStockValues(set(), st().gintNewId, st().gintOldId).closing, 0);
    EXPECT_FALSE(w.txtPgNo->text().size());
    // Unticking empties and disables the page box.
    w.txtPgNo->setText(QStringLiteral("2"));
    w.chSelPg->setChecked(false);
    EXPECT_TRUE(w.txtPgNo->text().isEmpty());
    EXPECT_FALSE(w.txtPgNo->isEnabled());
}

INSTANTIATE_BOTH_BACKENDS(FinalAccountsWindowTest);

}  // namespace FinalAccountsWindowTests
