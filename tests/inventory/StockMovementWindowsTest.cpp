// The stock movement report, its list and the date-wise movement driven as
// the user does: defaults, checks and messages, the list with its totals,
// its text print and CSV file, the report files and the text files.
#include "core/ui/DateField.h"
#include "core/ui/FrmTransOpt.h"
#include "core/MenuTree.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/StockMovementList.h"
#include "inventory/ui/InventoryWindows.h"
#include "inventory/ui/LVWStkMnt.h"
#include "inventory/ui/rptStkMntDtPrd.h"
#include "inventory/ui/rptStkMntTree.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ReportRequest.h"

#include "support/StockMovementFixture.h"
#include "support/StockReportWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A second reader of the CSV files: quoted cells, doubled quotes, CR LF.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // Tells whether the reader is inside a quoted cell, where commas and line breaks are plain
    // text. For example, "A,B",C gives the two cells A,B and C.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            // Two quotes in a row inside a quoted cell stand for one, so "a""b" reads as a"b. The
            // second is skipped, or it would be taken as the end of the cell, and the size test
            // keeps the look ahead within the text.
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            // A comma ends a cell even when it is empty, so a,,b keeps its three positions.
            row << cell;
            cell.clear();
        } else if (ch == QLatin1Char('\n')) {
            // The last cell of a line is added only if it has text: a,b, gives two cells and a
            // blank line gives an empty row. Callers must therefore expect short rows.
            if (!cell.isEmpty())
                row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (ch != QLatin1Char('\r')) {
            // Outside quotes a CR never gets here, so CR LF ends a row once and leaves no CR in
            // its last cell.
            cell += ch;
        }
    }
    // Rows are added at LF alone, so the text must end with a line break for its last row to be
    // returned. Empty text gives an empty list.
    return rows;
}

// Puts the window support of the report fixture on top of the data of StockMovementTest, so these
// tests have the movement products as well as rec, shown and the golden files.
class StockMovementWindowsTest : public StockReportWindowFixture<StockMovementTest> {
protected:
    // Returns a marker when the file cannot be opened, so a comparison with a golden file fails
    // with a telling text and not with an empty one.
    QString dataFile(const QString& name)
    {
        QFile f(QDir(st().dataFolder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};

TEST_P(StockMovementWindowsTest, MovementListOfTheYearWithItsTotalsPrintAndCsv)
{
    rptStkMntTree w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Movement Report"));
    EXPECT_EQ(w.chkSpec->text(), QStringLiteral("Display Report as per Specification"));
    EXPECT_TRUE(w.OptAll->isChecked());
    EXPECT_TRUE(w.optStk.at(2)->isChecked());
    EXPECT_FALSE(w.TxtQty->isEnabled());
    EXPECT_FALSE(w.FrVal->isEnabled());
    // The tests below go by position: item 0 is LIQUIDS and item 1 is MEDICINES, the order in
    // which the list prints them too.
    ASSERT_EQ(w.TvwPrd->topLevelItemCount(), 2);
    EXPECT_EQ(w.TvwPrd->topLevelItem(0)->text(0), QStringLiteral("LIQUIDS"));

    w.dtpStartDate->setDate(d(2026, 5, 1));
    w.dtpEndDate->setDate(d(2026, 4, 30));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Start Date can not be greater than End Date")});
    rec.clear();

    // The options confirmed with nothing ticked count every kind.
    w.runTransOpt = [](QDialog& dlg) { static_cast<FrmTransOpt&>(dlg).cmdOk->click(); };
    // runTransOpt, set above, takes the place of running the dialog and clicks its OK, so the test
    // does not wait for input. Its cast relies on the window passing a FrmTransOpt.
    w.CmdTransOpt->click();
    w.dtpStartDate->setDate(d(2026, 4, 1));
    w.dtpEndDate->setDate(d(2027, 3, 31));
    // Checking a main group checks its sub groups.
    w.TvwPrd->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(w.TvwPrd->topLevelItem(1)->child(0)->checkState(0), Qt::Checked);
    // Takes in LIQUIDS as well; only MEDICINES was checked by hand.
    w.chSel->setChecked(true);
    w.cmdOk->click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st().gstrStkInTypes, QStringLiteral("IN"));
    LVWStkMnt* list = w.list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lblHdng->text(),
              QStringLiteral(" Stock Movement  From : 01/04/2026 To : 31/03/2027   For All Godowns"));
    QStringList lines;
    // Column 1 is left out of the comparison; the CSV check below covers the unit.
    for (int i = 0; i < list->lvwLedger->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->lvwLedger->topLevelItem(i);
        lines << QStringList{it->text(0), it->text(2), it->text(3), it->text(4), it->text(5)}.join(QLatin1Char('|'));
    }
    // Opening, in, out and closing: PARACIP has 20 + 47 - 27 = 40, and the grand total closes at 4
    // + 40 = 44. A product without receipts or issues has blanks in those columns, while the
    // totals write 0.00. A product with no stock at all, YEAST TAB, is still listed.
    EXPECT_EQ(lines, (QStringList{"LIQUIDS| | | | ", "  SYRUPS| | | | ", "    YEAST TAB|0.00| | |0.00",
                                  "    ZINCO|4.00| | |4.00", "  Sub group Total|4.00|0.00|0.00|4.00",
                                  "Main group Total|4.00|0.00|0.00|4.00", " | | | | ", "MEDICINES| | | | ",
                                  "  TABLETS| | | | ", "    PARACIP 500|20.00|47.00|27.00|40.00",
                                  "  Sub group Total|20.00|47.00|27.00|40.00",
                                  "Main group Total|20.00|47.00|27.00|40.00", "Grand Total|24.00|47.00|27.00|44.00"}));
    EXPECT_TRUE(list->lvwLedger->isColumnHidden(6));
    EXPECT_TRUE(list->lvwLedger->topLevelItem(0)->font(0).bold());

    TextPrinterCapture printer;
    // Installed before the first print click, so that the text is caught here and can be read
    // back.
    printer.install(st());
    list->cmdPrint->click();
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics "
                                         "mode' for Lasor, Inkjet & other printers.")});
    rec.clear();
    list->optText->setChecked(true);
    list->cmdPrint->click();
    // The golden text goes through Latin-1 and back so that it is compared in the one-byte
    // characters of the printed file.
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("inventory/StkMnt.txt")).toLatin1()));

    const QString csv = printer.path(QStringLiteral("movement.csv"));
    // Answers in place of the file dialog. The path is captured by reference, so csv has to live
    // as long as the list may ask for it.
    list->chooseCsvFile = [&] { return csv; };
    list->cmdCSV->click();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text, golden(QStringLiteral("inventory/StkMnt.csv")));
    const QList<QStringList> cells = readCsv(text);
    // value(0) gives an empty string for an empty row, so the blank lines of the file do no harm
    // to the search.
    const auto paracipRow = std::find_if(
        cells.begin(), cells.end(), [](const QStringList& r) { return r.value(0) == QStringLiteral("PARACIP 500"); });
    // Must stop the test on failure, since the iterator is dereferenced next. It also proves that
    // cells is not empty, which constLast() needs.
    ASSERT_NE(paracipRow, cells.end());
    EXPECT_EQ(paracipRow->mid(1, 5), (QStringList{"STRIP", "20.00", "47.00", "27.00", "40.00"}));
    EXPECT_EQ(cells.constLast().value(0), QStringLiteral("GRAND TOTAL"));

    // Ok again opens the list on the new run; closing the window deletes it.
    const long long first = w.lngStkMntId();
    w.cmdOk->click();
    // The new run has a higher id and the rows of the earlier one are already gone, so repeated
    // clicks do not pile up runs in StkMnt.
    EXPECT_GT(w.lngStkMntId(), first);
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), first), 0);
    const long long last = w.lngStkMntId();
    // The list is asked for afresh, since the pointer taken earlier belongs to the first run.
    if (w.list())
        w.list()->close();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkMnt"), QStringLiteral("StkId"), last), 0);
}

TEST_P(StockMovementWindowsTest, ValuedReportToPreviewAndTextFile)
{
    rptStkMntTree w(st());
    show(w);
    enter(w.cmbSource, QStringLiteral("Nobody"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Source not found.")});
    rec.clear();
    // The unknown source is taken out again, so that the clicks below are judged on the other
    // choices alone.
    w.cmbSource->setEditText(QString());
    w.chkGenStkRptForDia->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please Select Main Godown.")});
    rec.clear();
    // This option is what demands a main godown; unticked, it lets the run go on without one.
    w.chkGenStkRptForDia->setChecked(false);

    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.chSel->setChecked(true);
    // Ticking the rate enables the value fields and makes the preview come out as rptStkMntValue.
    w.chRate->setChecked(true);
    EXPECT_TRUE(w.FrVal->isEnabled());
    w.optPrinter->setChecked(true);  // "&Print Preview"
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown->name, QStringLiteral("rptStkMntValue"));
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/rptStkMntValue.txt")));

    w.optFile->setChecked(true);
    // Narrows the run to one godown, whose name is typed in small letters and accepted without a
    // message.
    w.OptGdn1->setChecked(true);
    enter(w.CboGdn, QStringLiteral("shop counter"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // shown still holds the preview from before, so only the file itself can prove this run.
    EXPECT_EQ(today(dataFile(QStringLiteral("StockMVRpt.txt"))), golden(QStringLiteral("inventory/StockMVRpt.txt")));
}

TEST_P(StockMovementWindowsTest, DateWiseMovementChecksThenPrintsTheTickedProducts)
{
    rptStkMntDtPrd w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Ledger"));
    ASSERT_EQ(w.lvwProducts->topLevelItemCount(), 3);
    EXPECT_EQ(w.lvwProducts->topLevelItem(0)->text(1), QStringLiteral("PARACIP 500"));
    w.dtpStartDate->setDate(d(2026, 5, 1));
    w.dtpEndDate->setDate(d(2026, 5, 1));
    // Moves the start one day past the end, the smallest range that is the wrong way round. Equal
    // dates are set on the way but never confirmed with OK.
    w.dtpStartDate->setDate(d(2026, 5, 2));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Start Date should be less than end date")});
    rec.clear();
    // The godown option is chosen with no godown named. The dates are put right in the next lines,
    // or the date message would come up again.
    w.OptGdn1->setChecked(true);
    w.dtpStartDate->setDate(d(2026, 4, 1));
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Select Godown name.")});
    rec.clear();
    w.OptGdn0->setChecked(true);

    w.chkSelAll->setChecked(true);
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/rptStkMntDtPrd.txt")));
    // Counted by the id of the preview's run, before the file run below.
    EXPECT_EQ(rowsOf(QStringLiteral("StkMntDtPrd"), QStringLiteral("STDID"), w.runId()), 7);

    w.optFile->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(today(dataFile(QStringLiteral("StkLdgr.txt"))), golden(QStringLiteral("inventory/StkLdgr.txt")));
    // Read after the file run, so the count after closing is that of the window's latest run.
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkMntDtPrd"), QStringLiteral("STDID"), run), 0);
}

// Runs each TEST_P above on both back ends against the same golden files. The plain TESTs below
// are outside it and run once.
INSTANTIATE_BOTH_BACKENDS(StockMovementWindowsTest);

// Builds a row with just the names, closing stock and rate. The product id is 1 in each, so the
// rows differ by their names and figures alone.
StockMovement::Row row(const char* mn, const char* sub, const char* name, double cl, double rate)
{
    StockMovement::Row r;
    r.mainGroup = QString::fromLatin1(mn);
    r.subGroup = QString::fromLatin1(sub);
    r.prdName = QString::fromLatin1(name);
    r.clStk = cl;
    r.rate = rate;
    r.prdId = 1;
    return r;
}

// Both rows have the sub group TABS. Grouping by that name alone would run A and B together, while
// a change of main group has to close the sub group and start a new one.
TEST(StockMovementList, SubGroupsOfOneNameUnderTwoMainGroupsAreTotalledApart)
{
    // ONE is worth 2 x 10 = 20.00. TWO would be -1 x 10 = -10 but shows 0.00, so the grand total
    // is 20.00 and not 10.00.
    const QList<StockMovementList::Line> lines =
        StockMovementList::Lines({row("A", "TABS", "ONE", 2, 10), row("B", "TABS", "TWO", -1, 10)});
    QStringList got;
    for (const StockMovementList::Line& l : lines)
        got << l.item.text + QLatin1Char('|') + l.item.subItems.value(5);
    // A negative stock shows no value, and the totals add what shows.
    EXPECT_EQ(got, (QStringList{"A| ", "  TABS| ", "    ONE|20.00", "  Sub group Total|20.00", "Main group Total|20.00",
                                " | ", "B| ", "  TABS| ", "    TWO|0.00", "  Sub group Total|0.00",
                                "Main group Total|0.00", "Grand Total|20.00"}));
    // An empty input still gives one line, whose figure reads 0.00.
    EXPECT_EQ(StockMovementList::Lines({}).size(), 1);
    EXPECT_EQ(StockMovementList::Lines({}).at(0).item.subItems.value(1), QStringLiteral("0.00"));
}

TEST(StockMovementMenu, TheStockReportsMenuOpensBothWindows)
{
    // Has to come before the lookups, since WindowRegistry::has() answers from what has been
    // registered.
    InventoryWindows::registerAll();
    // The first entry names std::pair to settle the element type; the bare braces of the second
    // are converted to it.
    for (const auto& [menu, window] :
         {std::pair{"mnuStkMnt2", "rptStkMntTree"}, {"mnuStkMntDtWise2", "rptStkMntDtPrd"}}) {
        const MenuTree::Item* item = MenuTree::find(QString::fromLatin1(menu));
        // Stops the test for an unknown menu name, as item is dereferenced on the next line.
        ASSERT_NE(item, nullptr) << menu;
        EXPECT_EQ(item->window, QString::fromLatin1(window));
        EXPECT_TRUE(WindowRegistry::has(QString::fromLatin1(window)));
    }
}

}  // namespace
