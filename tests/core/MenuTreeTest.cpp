/*
 * Checks the static menu description for consistency and for entries that other code relies on by
 * name. Items refer to their parent by name, so the first test walks all items and resolves each
 * link, then does the same for the toolbar names. The remaining tests fix chosen paths, captions
 * and window settings, so that renaming or moving a menu entry shows up here.
 */
#include "core/MenuTree.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(MenuTree, EveryItemHangsUnderAMenuAndNamesAreUnique)
{
    QSet<QString> names;
    for (const MenuTree::Item& it : MenuTree::items()) {
        // Names are compared in lower case, so two that differ only in case count as duplicates.
        EXPECT_FALSE(names.contains(it.name.toLower())) << it.name.toStdString();
        names.insert(it.name.toLower());
        if (it.parent.isEmpty()) {
            EXPECT_EQ(it.kind, MenuTree::Kind::Menu) << it.name.toStdString();
            // A top-level item has no parent to look up; it only has to be a menu itself.
            continue;
        }
        const MenuTree::Item* p = MenuTree::find(it.parent);
        // Must stop the test on failure, because the pointer is read on the next line.
        ASSERT_NE(p, nullptr) << it.name.toStdString();
        EXPECT_EQ(p->kind, MenuTree::Kind::Menu) << it.name.toStdString();
        if (it.kind == MenuTree::Kind::Window) {
            EXPECT_FALSE(it.window.isEmpty()) << it.name.toStdString();
        }
    }
    for (const QString& n : MenuTree::toolbar())
        EXPECT_NE(MenuTree::find(n), nullptr) << n.toStdString();
}

TEST(MenuTree, PathsQuotedInMessagesExist)
{
    // A path joins the captions from the top menu down with backslashes and leaves out access key
    // marks, while the ampersand in "Profit & Loss Account" remains.
    EXPECT_EQ(MenuTree::path(QStringLiteral("mnuFormDef1")), QStringLiteral("Utilities\\Entry Form Settings"));
    EXPECT_EQ(MenuTree::path(QStringLiteral("mnuGenYr1")), QStringLiteral("Main\\Generate Financial Year"));
    EXPECT_EQ(MenuTree::path(QStringLiteral("mnuPL2")),
              QStringLiteral("Reports\\Accounts Reports\\Profit & Loss Account"));
}

TEST(MenuTree, CaptionsKeepTheirAccessKeys)
{
    EXPECT_EQ(MenuTree::find(QStringLiteral("mnuActMIS2"))->caption, QStringLiteral("&Accounts MIS"));
}

// Several items open the same window class and are told apart by docId and title: FrmSalesPhrmI
// serves 93 as a wholesale invoice and 97 as a purchase return. A wrong docId would therefore open
// the right form for the wrong kind of entry.
TEST(MenuTree, EntryItemsOpenNewWindowsWithTheirKindAndCaption)
{
    struct Case {
        const char* name;
        const char* window;
        int docId;
        const char* title;
    } cases[] = {
        {"mnuSalesW1", "FrmSalesPhrmI", 93, "Sales invoice Wholesale"},
        {"mnuSalesR1", "FrmSalesPhrmI", 210, "Sales Retail - Walk In"},
        {"mnuDCPhrm1", "FrmSalesPhrmI", 95, "D.C."},
        {"mnuPurRetS1", "FrmSalesPhrmI", 97, "Purchase Return"},
        {"mnuPurch1", "FrmPurPhrmI", 92, "Purchase"},
        {"mnuMRN1", "FrmPurPhrmI", 94, "GRN"},
        {"mnuSalRet1", "FrmPurPhrmI", 96, "Sales Return"},
        {"mnuPO1", "FrmPurPhrmI", 284, "Purchase Order"},
        {"mnuQtn1", "frmQuotation", 77, ""},
    };
    for (const Case& c : cases) {
        const MenuTree::Item* it = MenuTree::find(QString::fromLatin1(c.name));
        ASSERT_NE(it, nullptr) << c.name;
        EXPECT_TRUE(it->newInstance) << c.name;
        EXPECT_EQ(it->window, QString::fromLatin1(c.window)) << c.name;
        EXPECT_EQ(it->docId, c.docId) << c.name;
        EXPECT_EQ(it->title, QString::fromLatin1(c.title)) << c.name;
    }
    EXPECT_EQ(MenuTree::find(QStringLiteral("mnuSalesR1"))->args.value(QStringLiteral("pubSalCash")).toInt(), 1);
}
