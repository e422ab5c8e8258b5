/*
 * Types into the login window and the super user's password window as a user would, then checks
 * who is logged in, which boxes came up and what password was stored. The boxes are read from rec
 * and the logged-in user from gintUserId in the shared state. There 0 means nobody, -1 the super
 * user, and another number a user made with AddUser.
 */
#include "core/PasswordHash.h"
#include "core/ui/frmLogin.h"
#include "core/ui/frmSuperPass.h"
#include "CoreWindowFixture.h"
#include "support/ShownTexts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class frmLoginTest : public CoreWindowTest {
protected:
    // Types the name and password the way a user does: Enter after each.
    void typeLogin(frmLogin& dlg, const QString& user, const QString& pass)
    {
        dlg.txtUserName->setFocus();
        // keyClicks adds to the text already in the field, so a name filled in by the window has
        // to go first.
        dlg.txtUserName->clear();
        QTest::keyClicks(dlg.txtUserName, user);
        QTest::keyClick(dlg.txtUserName, Qt::Key_Return);
        // Enter on the name must move to the password. A failure here returns only from this
        // helper; the calling test goes on to its own checks.
        ASSERT_EQ(QApplication::focusWidget(), dlg.txtPassword);
        QTest::keyClicks(dlg.txtPassword, pass);
        QTest::keyClick(dlg.txtPassword, Qt::Key_Return);
    }
};

}  // namespace

TEST_P(frmLoginTest, RightWrongAndSuperUserPasswords)
{
    KVChkRgt::SetSuperPassword(st(), QStringLiteral("Admin pw"));
    int ravi = 0;
    ASSERT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("Ravi"), QStringLiteral("r4vi"), &ravi), QString());

    // The two Admin rows differ only in the case of one letter, so the password must be compared
    // with case.
    struct Case {
        const char* user;
        const char* pass;
        bool accepted;
        int userId;  // -2: the user made above
    } cases[] = {
        {"Ravi", "wrong", false, 0},
        {"Ravi", "r4vi", true, -2},
        {"Admin", "admin pw", false, 0},
        {"Admin", "Admin pw", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + std::string(" / ") + c.pass);
        // Without this reset, the id left by an accepted login would still be there when the next,
        // refused case expects 0.
        st().gintUserId = 0;
        rec.clear();
        frmLogin dlg(st());
        activate(&dlg);
        typeLogin(dlg, QString::fromLatin1(c.user), QString::fromLatin1(c.pass));
        // A dialog that was never finished has the result Rejected, so this also holds for a
        // refused login whose window is still open.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(st().gintUserId, c.userId == -2 ? ravi : c.userId);
        if (c.accepted) {
            EXPECT_TRUE(rec.boxes.empty());
            EXPECT_FALSE(dlg.isVisible());
        } else {
            ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
            EXPECT_EQ(rec.boxes[0].text, Shown::KVChkRgt::MsgWrongLogin);
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_TRUE(dlg.txtPassword->text().isEmpty());
        }
        // No message ever carries the password.
        for (const Msg::Box& b : rec.boxes)
            EXPECT_FALSE(b.text.contains(QString::fromLatin1(c.pass)));
    }
}

TEST_P(frmLoginTest, FirstLogInSetsTheSuperUserPassword)
{
    frmSuperPass dlg(st(), frmSuperPass::FirstLogIn);
    activate(&dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Set Super User Password"));
    QTest::keyClicks(dlg.txtNewPass, QStringLiteral("first"));
    QTest::keyClick(dlg.txtNewPass, Qt::Key_Return);
    QTest::keyClicks(dlg.txtConfirmPass, QStringLiteral("frist"));
    QTest::keyClick(dlg.txtConfirmPass, Qt::Key_Return);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The two passwords are not the same."));
    // Two passwords that differ must store nothing, not even the first one typed.
    EXPECT_FALSE(KVChkRgt::SuperPasswordSet(st()));

    // Nothing is cleared here, so the window itself must have made room for the new text and kept
    // "first" in the upper field; "frist" with "first" added to it would not match.
    QTest::keyClicks(dlg.txtConfirmPass, QStringLiteral("first"));
    QTest::keyClick(dlg.txtConfirmPass, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(st().gintUserId, -1);
    // Read straight from the table, to show that the password is kept as a hash that verifies and
    // not as typed.
    const QString stored = st().gcnSys->value(QStringLiteral("SELECT usPass FROM KVCompSettings")).toString();
    EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("first")));
    EXPECT_TRUE(PasswordHash::isHash(stored));
}

INSTANTIATE_BOTH_BACKENDS(frmLoginTest);
