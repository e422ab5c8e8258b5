#include "core/AppState.h"
#include "printing/ui/ReportListWindow.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class LongList : public ReportListWindow {
public:
    explicit LongList(AppState& st)
        : ReportListWindow(st, nullptr, Qt::Window, QStringLiteral("LongList"), QStringLiteral("Long"),
                           QStringLiteral("lvwList"), PrintChoice::Modes)
    {
        setColumns({{QStringLiteral("No"), 900, 0}, {QStringLiteral("Name"), 1800, 0}});
    }
    using ReportListWindow::fill;
    using ReportListWindow::list;
};

QList<ReportListWindow::Row> numberedRows(int n)
{
    QList<ReportListWindow::Row> r;
    for (int i = 0; i < n; ++i)
        r.append({{QString::number(i + 1), QStringLiteral("Item %1").arg(i + 1)}, false, {}, {}});
    return r;
}

}  // namespace

// A long run shows its first page at once; the print and the CSV file read
// every row, in order, whether or not the rest has been laid out yet.
TEST(ReportListWindowTest, ALongRunShowsItsFirstPageAndPrintsWhole)
{
    AppState st;
    LongList w(st);
    ASSERT_TRUE(w.fill(QStringLiteral("(Populating) "), [] { return numberedRows(1200); }));
    EXPECT_LT(w.list()->topLevelItemCount(), 1200);
    EXPECT_GE(w.list()->topLevelItemCount(), 1);
    const LvwReport r = w.report();
    ASSERT_EQ(r.items.size(), 1200);
    EXPECT_EQ(r.items.at(0).text, QStringLiteral("1"));
    EXPECT_EQ(r.items.at(1199).subItems.value(0), QStringLiteral("Item 1200"));

    // A second fill replaces the first, pending rows and all.
    ASSERT_TRUE(w.fill(QStringLiteral("(Populating) "), [] { return numberedRows(3); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.list()->topLevelItemCount(), 3);
    EXPECT_EQ(w.report().items.size(), 3);
}
