// The product tax window, the LBT rate window and the LBT report window,
// driven by keys as the user works them.
#include "tax/LocalBodyTax.h"
#include "tax/ui/frmPrdTax.h"
#include "tax/ui/frmSetLBT.h"
#include "tax/ui/rptLBT.h"

#include "core/ui/DateField.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Works three windows through their grids and buttons, and checks the tables behind them after
// each save. The helper type() enters a cell as a user would, through the edit box that opens over
// the grid, and cell() reads back what the grid shows. Each test goes through a full cycle: enter,
// save, then read again from the database. The order of steps matters, since later checks count
// the rows that earlier saves left behind.
class TaxHistoryWindowsTest : public CompanyTest {
protected:
    // Types a cell's text: the first key opens the box over the cell.
    static void type(QTableWidget* grid, QLineEdit* box, int row, int column, const QString& text)
    {
        // The text must not be empty, as its first character goes to the grid and the rest to the
        // box. For "12" the grid gets 1 and opens the box, the box gets 2, and Return puts the
        // text into the cell.
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, text.at(0).toLatin1());
        QTest::keyClicks(box, text.mid(1));
        QTest::keyClick(box, Qt::Key_Return);
    }
    static QString cell(QTableWidget* grid, int row, int column)
    {
        // A table cell that was not filled has no item. It reads as empty text here, so a failed
        // check reports a difference instead of crashing.
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_P(TaxHistoryWindowsTest, ProductTaxEntriesTypedSavedAndSearched)
{
    TestProduct(st()).id(501).name(QStringLiteral("PARACETAMOL 500")).insert();
    frmPrdTax w(st(), 501);
    w.show();
    EXPECT_EQ(w.lblPrdName->text(), QStringLiteral("PARACETAMOL 500"));
    const QDate day(2026, 7, 1);
    w.dtpDate->setDate(day);
    ASSERT_EQ(w.Fg->rowCount(), 4);
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColName), QStringLiteral("CGST"));
    // A plain "0" marks a rate with nothing stored; a stored or typed figure has two decimals.
    // Later checks use this difference to tell the two apart.
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColRate), QStringLiteral("0"));
    EXPECT_FALSE(w.cmdSave->isEnabled());

    w.cmdEdit_Click();
    EXPECT_TRUE(w.cmdSave->isEnabled());
    // The date is locked while editing, so the entries can't move to another day between typing
    // and saving.
    EXPECT_FALSE(w.dtpDate->isEnabled());
    // A fixed value, then a rate on the same row: the rate clears the value.
    type(w.Fg, w.txtGrid, 0, frmPrdTax::ColValue, QStringLiteral("12"));
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColValue), QStringLiteral("12.00"));
    type(w.Fg, w.txtGrid, 0, frmPrdTax::ColRate, QStringLiteral("5"));
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColRate), QStringLiteral("5.00"));
    // Rate and fixed value exclude each other in a row. Entering 5 resets the 12.00 typed before,
    // and the cursor then moves on to the value column.
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColValue), QStringLiteral("0"));
    EXPECT_EQ(w.Fg->currentColumn(), int(frmPrdTax::ColValue));
    // Letters are ignored; "1/2" reads as 1.
    type(w.Fg, w.txtGrid, 1, frmPrdTax::ColRate, QStringLiteral("x1a/2"));
    EXPECT_EQ(cell(w.Fg, 1, frmPrdTax::ColRate), QStringLiteral("1.00"));
    // Backspace opens the cell's text less its last character.
    w.Fg->setCurrentCell(0, frmPrdTax::ColRate);
    // Backspace turns 5.00 into 5.0 in the box only. Escape drops the box text, so the cell keeps
    // 5.00.
    QTest::keyClick(w.Fg, Qt::Key_Backspace);
    EXPECT_EQ(w.txtGrid->text(), QStringLiteral("5.0"));
    QTest::keyClick(w.txtGrid, Qt::Key_Escape);
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColRate), QStringLiteral("5.00"));

    w.cmdSave_Click();
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColRate), QStringLiteral("5.00"));
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColValue), QStringLiteral("0.00"));
    EXPECT_EQ(cell(w.Fg, 2, frmPrdTax::ColRate), QStringLiteral("0"));
    // Only the two rows given a rate are stored, 5 in the first and 1 in the second. The untouched
    // rows still show the plain 0.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdTax WHERE PrdId = 501")).toInt(), 2);

    // Another day, out of the year: shown and edited, never saved.
    w.dtpDate->setDate(QDate(2030, 1, 1));
    w.cmdEdit_Click();
    type(w.Fg, w.txtGrid, 0, frmPrdTax::ColRate, QStringLiteral("9"));
    w.cmdSave_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Out of financial year")});
    EXPECT_EQ(rec.boxes.back().title, QStringLiteral("Validation Message"));
    // The refused save leaves the window in edit mode, so the user can go on from there. The table
    // still has the two rows of 1 July.
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdTax")).toInt(), 2);

    // The search hands back the earliest day.
    w.onSearch = [](frmSearchTax& s) {
        // The two stored rows share one date and make a single line in the list, so the search
        // lists days and not single taxes.
        EXPECT_EQ(s.lvwDoc->topLevelItemCount(), 1);
        EXPECT_EQ(s.lvwDoc->topLevelItem(0)->text(0), QStringLiteral("01/07/2026"));
        s.cmdOk->click();
    };
    w.CmdSearch_Click();
    EXPECT_EQ(w.dtpDate->date(), day);
    // Going back to 1 July loads that day's rows again, and the unsaved 9 is gone.
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColRate), QStringLiteral("5.00"));

    // The answer is queued before the click, because the question is asked and answered inside
    // cmdDelete_Click.
    rec.answers.push_back(Msg::Yes);
    w.cmdDelete_Click();
    EXPECT_EQ(rec.texts().back(), QStringLiteral("Are you sure to Delete the Tax Entries?"));
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdTax")).toInt(), 0);
    EXPECT_EQ(cell(w.Fg, 0, frmPrdTax::ColRate), QStringLiteral("0"));
    // Clears the earlier messages, so the next comparison sees just the one from the search
    // window.
    rec.clear();
    frmSearchTax s(st());
    s.PopListView(501);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no Tax Entries for this Product.")});
    EXPECT_FALSE(s.cmdOk->isEnabled());
}

TEST_P(TaxHistoryWindowsTest, LbtRatesEnteredSavedAndReadBack)
{
    auto* w = new frmSetLBT(st());
    w->show();
    ASSERT_EQ(w->fg->rowCount(), 1);
    EXPECT_EQ(cell(w->fg, 0, frmSetLBT::ColSr), QStringLiteral("1"));
    // A month and year without a day are taken as the first of that month: 08/2017 becomes
    // 01/Aug/2017.
    type(w->fg, w->txtGrid, 0, frmSetLBT::ColDate, QStringLiteral("08/2017"));
    EXPECT_EQ(cell(w->fg, 0, frmSetLBT::ColDate), QStringLiteral("01/Aug/2017"));
    type(w->fg, w->txtGrid, 0, frmSetLBT::ColVat, QStringLiteral("5"));
    // Date and VAT alone don't complete the row. The new entry row comes only once the LBT rate is
    // in too.
    EXPECT_EQ(w->fg->rowCount(), 1);
    type(w->fg, w->txtGrid, 0, frmSetLBT::ColLbt, QStringLiteral("1"));
    // The entry row complete: a new one below it.
    ASSERT_EQ(w->fg->rowCount(), 2);
    EXPECT_EQ(cell(w->fg, 1, frmSetLBT::ColSr), QStringLiteral("2"));
    // This date is earlier than the one in the first row, so that the order after reading back
    // shows sorting by date and not order of entry.
    type(w->fg, w->txtGrid, 1, frmSetLBT::ColDate, QStringLiteral("15/4/2017"));
    type(w->fg, w->txtGrid, 1, frmSetLBT::ColVat, QStringLiteral("12.5"));
    type(w->fg, w->txtGrid, 1, frmSetLBT::ColLbt, QStringLiteral("1.5"));
    ASSERT_EQ(w->fg->rowCount(), 3);
    // A partly filled entry row is never saved.
    type(w->fg, w->txtGrid, 2, frmSetLBT::ColVat, QStringLiteral("18"));
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("save setting")});
    EXPECT_EQ(LocalBodyTax::ReadRates(set()).size(), 2);

    auto* again = new frmSetLBT(st());
    // Two stored rates and the empty entry row below them.
    ASSERT_EQ(again->fg->rowCount(), 3);
    // Read back by date.
    EXPECT_EQ(cell(again->fg, 0, frmSetLBT::ColDate), QStringLiteral("15/Apr/2017"));
    EXPECT_EQ(cell(again->fg, 0, frmSetLBT::ColLbt), QStringLiteral("1.50"));
    EXPECT_EQ(cell(again->fg, 1, frmSetLBT::ColVat), QStringLiteral("5.00"));
    // An empty Date box removes a stored row.
    again->fg->setCurrentCell(0, frmSetLBT::ColDate);
    // Space opens the box over the filled date cell. Clearing it and pressing Return takes the
    // whole row out of the grid, from 3 rows to 2, and Ok then carries the removal into the table.
    QTest::keyClick(again->fg, Qt::Key_Space);
    again->txtGrid->clear();
    QTest::keyClick(again->txtGrid, Qt::Key_Return);
    EXPECT_EQ(again->fg->rowCount(), 2);
    again->cmdOk_Click();
    EXPECT_EQ(LocalBodyTax::ReadRates(set()).size(), 1);
    EXPECT_EQ(set().value(QStringLiteral("SELECT LBTSetId FROM LBTSet")).toInt(), 1);
}

TEST_P(TaxHistoryWindowsTest, LbtReportShownAndWrittenToCsv)
{
    auto* w = new rptLBT(st());
    w->show();
    EXPECT_EQ(w->DtpFrDate->date(), st().gdtFrDate);
    // The year has no bills yet, so the report gives its message and adds no rows, not even a
    // total.
    w->cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No record.")});
    EXPECT_EQ(w->LV->topLevelItemCount(), 0);

    // From the first day of the year, goods at VAT 5 bear LBT at 1. The party flag and the line's
    // ExRate of 5 below match the bill to this rate.
    LocalBodyTax::SaveRates(set(), st().gintNewId, {{st().gdtFrDate, 5, 1}});
    TestAccount(st()).id(11).name(QStringLiteral("Ganesh Traders")).set(QStringLiteral("LBTParty"), 1).insert();
    TestProduct(st()).id(101).name(QStringLiteral("CROCIN")).insert();
    const QDate d = st().gdtFrDate.addDays(10);
    TestBill(st()).id(1).docId(97).date(d).pref(QStringLiteral("PR")).no(7).act1Id(11).insert();
    insertRow(yr(), QStringLiteral("SPDet"),
              QVariantMap{{"SPDetId", 1}, {"SPId", 1}, {"PrdId", 101}, {"Qty", 4}, {"Rate", 25}, {"ExRate", 5}});
    w->optPurRtn->setChecked(true);
    w->cmdOk->click();
    // One bill line and the total. The line is worth 4 x 25 = 100.00, and LBT at 1 percent of that
    // is the 1.00 in column 10.
    ASSERT_EQ(w->LV->topLevelItemCount(), 2);
    EXPECT_EQ(w->LV->topLevelItem(0)->text(2), QStringLiteral("PR7"));
    EXPECT_EQ(w->LV->topLevelItem(0)->text(10), QStringLiteral("1.00"));
    EXPECT_EQ(w->LV->topLevelItem(1)->text(6), QStringLiteral("Total "));
    EXPECT_TRUE(w->LV->topLevelItem(1)->font(7).bold());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lbt.csv"));
    // Gives the export its path without a file dialog. The Excel option then makes the print
    // button write the CSV file.
    w->chooseCsvFile = [&] { return path; };
    w->OptExcelRpt->setChecked(true);
    w->cmdPrint_Click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    // The export writes the heading as its title line, in capitals.
    EXPECT_TRUE(csv.contains(QStringLiteral("\nLBT PURCHASE RETURN REPORT FROM 01-APR-2026 TO 31-MAR-2027,")))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("100.00"))) << csv.toStdString();
    w->close();
}

INSTANTIATE_BOTH_BACKENDS(TaxHistoryWindowsTest);

}  // namespace
