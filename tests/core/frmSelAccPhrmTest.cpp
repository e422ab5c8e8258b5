/*
 * Checks the window that picks a company and year from a tree: it must switch the shared state to
 * the picked year, close the connections of the company left behind, and refuse a company node. A
 * second test makes the opening fail and then succeed, watching the wait pointer in both. Years
 * are found in the tree by a key made of the letter O and the year's id.
 */
#include "core/AppStart.h"
#include "core/Databases.h"
#include "core/Msg.h"
#include "core/ui/frmSelAccPhrm.h"
#include "CoreWindowFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
class frmSelAccPhrmTest : public CoreWindowTest {};

// Walks the whole tree, children included, and compares the key stored on column 0. Returns null
// when no node has the key, so callers must check before using the result.
QTreeWidgetItem* nodeOf(QTreeWidget* tree, const QString& key)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}
}  // namespace

TEST_P(frmSelAccPhrmTest, PickingAYearOfAnotherCompanyClosesTheFirstCompany)
{
    const int first = st().gintNewId;
    // These copies are kept because st() holds the new company's connections after the switch, and
    // the old ones could not be asked then whether they are closed.
    const QList<ConnectionPtr> old{st().gcnMst, st().gcnYear, st().gcnSet, st().gcnFrmt, st().gcnSec};
    const int second =
        Databases::createCompany(st(), QStringLiteral("Balaji Agencies"), QDate(2025, 4, 1), QDate(2026, 3, 31));
    // The new company's year has an id of its own, looked up here because createCompany returns
    // only the company's id.
    const int year = st().gcnSys->value(QStringLiteral("SELECT OldId FROM OldMst WHERE NewId = ?"), {second}).toInt();

    frmSelAccPhrm dlg(st());
    activate(&dlg);
    // The open company's year is preselected.
    ASSERT_NE(dlg.TvwNewOld->currentItem(), nullptr);
    EXPECT_EQ(dlg.TvwNewOld->currentItem()->data(0, Qt::UserRole).toString(),
              QStringLiteral("O%1").arg(st().gintOldId));
    QTreeWidgetItem* yr = nodeOf(dlg.TvwNewOld, QStringLiteral("O%1").arg(year));
    ASSERT_NE(yr, nullptr);
    EXPECT_EQ(yr->text(0), QStringLiteral("From   01/Apr/2025  To  31/Mar/2026"));
    EXPECT_EQ(yr->parent()->text(0), QStringLiteral("Balaji Agencies"));

    // A company without a year picked is refused.
    dlg.TvwNewOld->setCurrentItem(yr->parent());
    dlg.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please select year."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(st().gintNewId, first);

    dlg.TvwNewOld->setCurrentItem(yr);
    dlg.TvwNewOld->setFocus();
    // Enter in the tree must do the same as a click on OK.
    QTest::keyClick(dlg.TvwNewOld, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(st().gintNewId, second);
    EXPECT_EQ(st().gintOldId, year);
    EXPECT_EQ(st().gstrCompName, QStringLiteral("Balaji Agencies"));
    for (const ConnectionPtr& cn : old)
        EXPECT_FALSE(cn->isOpen()) << cn->name().toStdString();
}

// The opening (which may first bring an older year up to date) runs under the
// wait pointer; a box it shows in the meantime, and the window after, do not.
TEST_P(frmSelAccPhrmTest, TheOpeningShowsTheWaitPointerUntilItEnds)
{
    const int year = st().gintOldId;
    frmSelAccPhrm dlg(st());
    activate(&dlg);
    QTreeWidgetItem* yr = nodeOf(dlg.TvwNewOld, QStringLiteral("O%1").arg(year));
    ASSERT_NE(yr, nullptr);
    dlg.TvwNewOld->setCurrentItem(yr);
    // The year gone from the list between the showing and OK: the opening fails with a box.
    st().gcnSys->exec(QStringLiteral("UPDATE OldMst SET OldId = OldId + 100 WHERE OldId = ?"), {year});
    std::vector<int> shapes;
    // Takes the place of the fixture's handler for one click and notes the pointer at the moment
    // of the box, with -1 for no override pointer.
    const Msg::Handler previous = Msg::setHandler([&](const Msg::Box&) {
        shapes.push_back(QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
        return Msg::Ok;
    });
    dlg.cmdOk->click();
    // Put back before the checks, because the handler refers to the local list shapes.
    Msg::setHandler(previous);
    EXPECT_EQ(shapes, std::vector<int>{int(Qt::WaitCursor)});
    // Override pointers form a stack in Qt, so null means that the failed opening also took back
    // the one it set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // With the id back in place the same window must open the year, which shows that a failure
    // leaves it usable.
    st().gcnSys->exec(QStringLiteral("UPDATE OldMst SET OldId = ? WHERE OldId = ?"), {year, year + 100});
    dlg.cmdOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(st().gintOldId, year);
}

INSTANTIATE_BOTH_BACKENDS(frmSelAccPhrmTest);
