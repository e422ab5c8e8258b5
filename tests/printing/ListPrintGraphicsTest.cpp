// Graphics-mode list prints: pages drawn on a paged device, the list taken
// from a report window's tree, and mode 1 going to the installed drawer.
#include "printing/LvwGraphicsPrint.h"
#include "printing/PrintingTestSupport.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "printing/ui/LvwPrint.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds a two-column list of n numbered rows for the drawing tests. One test draws such lists on
// a PDF writer and counts the pages, another checks that the print entry point passes the list to
// whichever drawer is installed, and the last builds the same list structure from a tree widget.
// Widths are in twips, so 4320 is three inches and 1440 is one.
LvwReport rows(int n)
{
    LvwReport lv;
    lv.tag = QStringLiteral("Stock Ledger~");
    lv.columns = {{QStringLiteral("Product"), 4320, 0}, {QStringLiteral("Qty"), 1440, 1}};
    for (int i = 1; i <= n; ++i)
        lv.items.append({QStringLiteral("Item %1").arg(i), {QString::number(i)}});
    return lv;
}

TEST(ListPrintGraphics, RowsPastThePageLengthStartANewPage)
{
    QTemporaryDir dir;
    AppState st;
    st.gstrCompName = QStringLiteral("Test Pharma");
    // Three rows must fit one page. For 200 rows a range of 3 to 6 is accepted, since the exact
    // count depends on font metrics.
    for (const auto& [count, pagesAtLeast, pagesAtMost] :
         std::vector<std::tuple<int, int, int>>{{3, 1, 1}, {200, 3, 6}}) {
        QPdfWriter pdf(dir.filePath(QStringLiteral("list%1.pdf").arg(count)));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        const int pages = LvwGraphicsPrint::Print(st, rows(count), pdf);
        EXPECT_GE(pages, pagesAtLeast) << count;
        EXPECT_LE(pages, pagesAtMost) << count;
    }
}

TEST(ListPrintGraphics, ModeOneGoesToTheInstalledDrawer)
{
    AppState st;
    QString drawn;
    const auto previous =
        mdlKVWLvwPrnt::setGraphicsPrinter([&](AppState&, const LvwReport& lv) { drawn = lv.items.value(1).text; });
    mdlKVWLvwPrnt::Printing(st, rows(2), 1, 0);
    // The drawer captures a local variable by reference, so the previous one must be put back
    // before this test returns.
    mdlKVWLvwPrnt::setGraphicsPrinter(previous);
    EXPECT_EQ(drawn, QStringLiteral("Item 2"));
}

TEST(ListPrintGraphics, AReportTreeGivesColumnsInTwipsAlignmentsAndBoldRows)
{
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("Particulars"), QStringLiteral("Debit"), QStringLiteral("Id")});
    tree.headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    tree.setColumnWidth(0, 400);
    tree.setColumnWidth(1, 96);
    tree.setColumnHidden(2, true);
    auto* group = new QTreeWidgetItem(&tree, {QStringLiteral("Sundry Debtors"), QString(), QStringLiteral("7")});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    new QTreeWidgetItem(&tree, {QStringLiteral("Ramesh"), QStringLiteral("120"), QStringLiteral("8")});

    const LvwReport lv = LvwPrint::FromTree(&tree, QStringLiteral("Trial Balance~"));
    EXPECT_EQ(lv.tag, QStringLiteral("Trial Balance~"));
    ASSERT_EQ(lv.columns.size(), 3);
    // One pixel counts as 15 twips: 400 pixels give 6000 and 96 give 1440.
    EXPECT_EQ(lv.columns[0].width, 6000);
    EXPECT_EQ(lv.columns[1].width, 1440);
    EXPECT_EQ(lv.columns[1].alignment, 1);
    // A hidden column stays in the list with width 0, which keeps the sub-items in step with the
    // columns.
    EXPECT_EQ(lv.columns[2].width, 0);
    ASSERT_EQ(lv.items.size(), 2);
    EXPECT_TRUE(lv.items[0].bold);
    EXPECT_FALSE(lv.items[1].bold);
    // Column 0 becomes the item's own text; the rest follow in order, hidden Id included.
    EXPECT_EQ(lv.items[1].subItems, (QStringList{QStringLiteral("120"), QStringLiteral("8")}));
}

}  // namespace
