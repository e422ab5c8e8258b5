#include "core/ui/TreeFill.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QTreeWidgetItem* numbered(qsizetype i) { return new QTreeWidgetItem(QStringList{QString::number(i)}); }

void expectInOrder(const QTreeWidget& list, int count)
{
    ASSERT_EQ(list.topLevelItemCount(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(list.topLevelItem(i)->text(0), QString::number(i)) << i;
}

}  // namespace

TEST(TreeFill, TheFirstPageAtOnceTheRestFromTheEventLoopInOrder)
{
    QTreeWidget list;
    TreeFill::InSlices(&list, 5000, numbered, 300);
    EXPECT_EQ(list.topLevelItemCount(), 300);
    for (int turns = 0; turns < 20 && list.topLevelItemCount() < 5000; ++turns)
        QCoreApplication::processEvents();
    expectInOrder(list, 5000);
}

TEST(TreeFill, FinishAddsWhatIsPendingAndNothingFollowsLater)
{
    QTreeWidget list;
    TreeFill::InSlices(&list, 2500, numbered, 100);
    TreeFill::Finish(&list);
    expectInOrder(list, 2500);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.topLevelItemCount(), 2500);
    TreeFill::Finish(&list);
    EXPECT_EQ(list.topLevelItemCount(), 2500);
}

TEST(TreeFill, ANewFillDropsWhatTheLastLeftPending)
{
    QTreeWidget list;
    TreeFill::InSlices(&list, 4000, numbered, 100);
    list.clear();
    TreeFill::InSlices(&list, 150, numbered, 500);
    for (int turns = 0; turns < 5; ++turns)
        QCoreApplication::processEvents();
    expectInOrder(list, 150);
}

// An entry may give several lines (a row and those under it); the first page
// counts entries, and the lines keep their order.
TEST(TreeFill, AnEntryOfSeveralLinesKeepsThemTogether)
{
    QTreeWidget list;
    TreeFill::InSlices(
        &list, 3000,
        [](qsizetype i, QList<QTreeWidgetItem*>& out) {
            out.append(numbered(2 * i));
            out.append(numbered(2 * i + 1));
        },
        10);
    EXPECT_EQ(list.topLevelItemCount(), 20);
    TreeFill::Finish(&list);
    expectInOrder(list, 6000);
}
