/*
 * Follows one user from creation to deletion through the main window's user and rights windows.
 * The steps build on each other: the id read after the first save is used for the password check,
 * the rights and the deletion. After each step the result is read back through KVChkRgt or from
 * the table, so the windows are checked against what was stored.
 */
#include "core/PasswordHash.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/frmUserMst.h"
#include "core/ui/frmUserRights.h"
#include "CoreWindowFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {
class frmUserMstTest : public CoreWindowTest {};
}  // namespace

TEST_P(frmUserMstTest, AUserIsAddedWithAHashedPasswordAndGivenRights)
{
    logInSuper();
    MDIPharma main(st());
    auto* users = dynamic_cast<frmUserMst*>(main.openItem(QStringLiteral("mnuUserMst1")));
    // The cast gives null both when nothing was opened and when another kind of window came up.
    ASSERT_NE(users, nullptr);
    activate(&main);
    users->txtUserName->setFocus();
    QTest::keyClicks(users->txtUserName, QStringLiteral("Priya"));
    QTest::keyClick(users->txtUserName, Qt::Key_Return);
    QTest::keyClicks(users->txtPassword, QStringLiteral("p1"));
    QTest::keyClick(users->txtPassword, Qt::Key_Return);
    QTest::keyClicks(users->txtConfirm, QStringLiteral("p1"));
    // F6 in the last field saves the user, so no button is pressed here.
    QTest::keyClick(users->txtConfirm, Qt::Key_F6);
    // The super user is logged in but is not in this list, so the new user is the only entry.
    ASSERT_EQ(KVChkRgt::Users(st()).size(), 1) << rec.texts().join('|').toStdString();
    const int id = KVChkRgt::Users(st()).first().userId;
    EXPECT_EQ(users->lstUsers->count(), 1);
    EXPECT_EQ(users->currentUserId(), id);
    const QString stored =
        st().gcnSec->value(QStringLiteral("SELECT UserPass FROM UserMst WHERE UserId = ?"), {id}).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));

    // The same name again is refused.
    users->cmdNew_Click();
    // Differs from the first name only in case, so names must be compared without it. The two
    // passwords match, which leaves the name as the reason for the refusal.
    users->txtUserName->setText(QStringLiteral("priya"));
    users->txtPassword->setText(QStringLiteral("x"));
    users->txtConfirm->setText(QStringLiteral("x"));
    rec.clear();
    EXPECT_FALSE(users->cmdSave_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(KVChkRgt::Users(st()).size(), 1);

    // Rights: the user gets the wholesale bill and nothing else.
    auto* rights = dynamic_cast<frmUserRights*>(main.openItem(QStringLiteral("mnuUserRights1")));
    ASSERT_NE(rights, nullptr);
    rights->setUserId(id);
    QTreeWidgetItem* sales = rights->itemOf(QStringLiteral("mnuSalesW1"));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(rights->itemOf(QStringLiteral("mnuPurch1")), nullptr);  // not part of the program yet
    sales->setCheckState(2, Qt::Checked);                             // usable implies shown
    EXPECT_EQ(sales->checkState(1), Qt::Checked);
    ASSERT_TRUE(rights->cmdSave_Click());
    const KVChkRgt::Rights saved = KVChkRgt::LoadRights(st(), id);
    EXPECT_EQ(saved.size(), 1);
    // Saved rights are keyed by the menu name in lower case, although the tree is asked for
    // mnuSalesW1.
    EXPECT_TRUE(saved.value(QStringLiteral("mnusalesw1")).enabled);
    rights->close();

    // Deleting removes the user and the rights.
    users->LoadUsers(id);
    // Answers the question that the deletion asks first.
    rec.answers = {Msg::Yes};
    users->cmdDelete_Click();
    EXPECT_TRUE(KVChkRgt::Users(st()).isEmpty());
    EXPECT_TRUE(KVChkRgt::LoadRights(st(), id).isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(frmUserMstTest);
