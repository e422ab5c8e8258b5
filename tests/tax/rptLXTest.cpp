// The generic list report window: columns from the fields, numeric columns by
// the first row, cell texts, the totals row and the print modes.
#include "tax/ListReportData.h"
#include "tax/ui/rptLX.h"

#include "printing/PrintingTestSupport.h"
#include "core/ui/KeyFilter.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Fills one table four times and changes only the totals switch, so the numeric flags and the cell
// texts must come out the same each time.
TEST(ListReportData, NumericTextsAndTotals)
{
    ListReportData::Table t;
    t.fields = {"Name", "Qty", "Code", "Amt", "Day"};
    // The first row alone decides which columns are numeric: the text "12" makes Qty numeric and
    // X1 keeps Code out. The missing values in later rows do not change that.
    t.rows = {{QStringLiteral("a"), QStringLiteral("12"), QStringLiteral("X1"), 10.5,
               QDateTime(QDate(2026, 5, 3), QTime(17, 45))},
              {QStringLiteral("b"), 3, QVariant(), 0.25, QDate(2026, 5, 4)},
              {QVariant(), QVariant(), QStringLiteral("Z"), 1e6, QVariant()}};
    struct Case {
        const char* strTotal;
        bool totals;
    };
    // The switch is matched exactly: "yes" in small letters gives no totals, the same as "NO" or
    // an empty text.
    for (const Case& c : {Case{"YES", true}, Case{"yes", false}, Case{"NO", false}, Case{"", false}}) {
        const ListReportData::Filled f = ListReportData::Fill(t, QString::fromLatin1(c.strTotal));
        EXPECT_EQ(f.numeric, (QList<bool>{false, true, false, true, false}));
        ASSERT_EQ(f.cells.size(), 3);
        EXPECT_EQ(f.cells[0], (QStringList{"a", "12", "X1", "10.5", "03/05/2026"}));
        // A field without a value shows empty and the filling goes on.
        EXPECT_EQ(f.cells[1], (QStringList{"b", "3", "", "0.25", "04/05/2026"}));
        // A million is written out in digits, not as 1e+06, and missing values become empty texts
        // in numeric columns too.
        EXPECT_EQ(f.cells[2], (QStringList{"", "", "Z", "1000000", ""}));
        ASSERT_EQ(f.totals.has_value(), c.totals) << c.strTotal;
        if (c.totals) {
            // Qty adds the text "12" and the number 3 and skips the missing value, giving 15.00.
            // Columns that are not numeric hold one blank, except the first, which takes the
            // caption.
            EXPECT_EQ(*f.totals, (QStringList{"Total", "15.00", " ", "1000010.75", " "}));
        }
    }
    EXPECT_TRUE(ListReportData::IsNumeric(QStringLiteral(" 3.5")));
    EXPECT_FALSE(ListReportData::IsNumeric(QStringLiteral("")));
    EXPECT_FALSE(ListReportData::IsNumeric(QStringLiteral("12a")));
    EXPECT_FALSE(ListReportData::IsNumeric(QVariant()));
}

class rptLXTest : public CompanyTest {};

TEST_P(rptLXTest, FillsOnShowWithBoldTotalsAndPrintsOnlyInAChosenMode)
{
    TextPrinterCapture printer;
    printer.install(st());
    QStringList drawn;
    // The handler writes into the local list drawn, so the previous one is kept and put back
    // before the test ends. Otherwise a later print would use a dead reference.
    const auto previous = mdlKVWLvwPrnt::setGraphicsPrinter([&](AppState&, const LvwReport& lv) {
        drawn << QString::number(int(lv.orientation)) + QLatin1Char(':') + lv.tag;
    });
    auto* w = new rptLX(st());
    w->strRptTitle = QStringLiteral("Sample");
    // Title, totals switch and data must be set before show(), which does the filling: the list is
    // empty before it and has two rows and a total after it.
    w->strTotal = QStringLiteral("YES");
    w->rsRpt.fields = {"Party", "Amount"};
    w->rsRpt.rows = {{QStringLiteral("A very long party name indeed"), 100.0}, {QStringLiteral("B"), 50.5}};
    EXPECT_EQ(w->lvwLedger->topLevelItemCount(), 0);
    w->show();
    EXPECT_EQ(w->lblHdng->text(), QStringLiteral("Sample"));
    ASSERT_EQ(w->lvwLedger->topLevelItemCount(), 3);
    QTreeWidgetItem* total = w->lvwLedger->topLevelItem(2);
    EXPECT_EQ(total->text(0), QStringLiteral("Total"));
    EXPECT_EQ(total->text(1), QStringLiteral("150.50"));
    EXPECT_TRUE(total->font(1).bold());
    EXPECT_TRUE(w->lvwLedger->headerItem()->textAlignment(1) & Qt::AlignRight);
    // Widened to the longest text, never narrower than the heading.
    EXPECT_GE(w->lvwLedger->columnWidth(0),
              int(ListReportData::ColumnWidth(QStringLiteral("A very long party name indeed")) / 15));
    EXPECT_GE(w->lvwLedger->columnWidth(1), int(ListReportData::ColumnWidth(QStringLiteral("Amount")) / 15));

    // With no mode chosen the button prints nothing, and no message appears either, as the check
    // of rec below shows.
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_TRUE(drawn.isEmpty());
    w->optGrMode->setChecked(true);
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    w->optLandScape->setChecked(true);
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(drawn, (QStringList{"0:Sample~", "2:Sample~"}));
    EXPECT_TRUE(printer.calls.isEmpty());
    EXPECT_TRUE(rec.texts().isEmpty());
    mdlKVWLvwPrnt::setGraphicsPrinter(previous);
    w->close();
}

// Tests that touch no database run once.
using rptLXOnceTest = rptLXTest;

// A list window of its own closes on Esc, as the other result windows do.
TEST_P(rptLXOnceTest, EscClosesTheListWindow)
{
    KeyFilter::install();
    rptLX w(st());
    w.rsRpt.fields = {"Party"};
    w.rsRpt.rows = {{QStringLiteral("A")}};
    w.show();
    w.activateWindow();
    // The list gets the keyboard focus only in an active window, so the test waits for that before
    // sending Esc.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.lvwLedger->setFocus();
    QTest::keyClick(w.lvwLedger, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

INSTANTIATE_BOTH_BACKENDS(rptLXTest);
INSTANTIATE_ONCE(rptLXOnceTest);

}  // namespace
