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

// A run read a page at a time: each call asks for the page it adds, the first
// at once, and the list ends where the source says nothing remains.
TEST(TreeFill, AnOpenEndedSourceGivesPagesUntilItEnds)
{
    QTreeWidget list;
    QList<qsizetype> asked;
    qsizetype next = 0;
    TreeFill::Stream(
        &list,
        [&](qsizetype n, QList<QTreeWidgetItem*>& out) {
            asked << n;
            for (qsizetype i = 0; i < n && next < 2300; ++i)
                out.append(numbered(next++));
            return next < 2300;
        },
        200);
    EXPECT_EQ(list.topLevelItemCount(), 200);
    EXPECT_EQ(asked, QList<qsizetype>{200});
    for (int turns = 0; turns < 5 && list.topLevelItemCount() < 2300; ++turns)
        QCoreApplication::processEvents();
    expectInOrder(list, 2300);
    EXPECT_EQ(asked.size(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 3);

    // Finish drains a source that is still giving.
    QTreeWidget other;
    qsizetype given = 0;
    TreeFill::Stream(
        &other,
        [&](qsizetype n, QList<QTreeWidgetItem*>& out) {
            for (qsizetype i = 0; i < n && given < 900; ++i)
                out.append(numbered(given++));
            return given < 900;
        },
        50);
    EXPECT_EQ(other.topLevelItemCount(), 50);
    TreeFill::Finish(&other);
    expectInOrder(other, 900);
}
