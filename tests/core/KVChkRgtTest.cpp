/*
 * Tests logging in, keeping users, menu rights and the password asked for before an edit or
 * delete. Each test calls KVChkRgt with the session from st(), then checks the answer together
 * with what changed in the session and in the stored rows. The session's user id decides much of
 * the outcome: -1 is the super-user, 0 is nobody and a positive number is a user. A password
 * stored in clear is still accepted, but its first successful use replaces it by a hash.
 */
#include "core/KVChkRgt.h"
#include "core/PasswordHash.h"
#include "support/TestSupport.h"
#include "support/ShownTexts.h"
#include "support/TestRows.h"

namespace {

class KVChkRgtTest : public CompanyTest {
protected:
    // Reads the column directly and not through KVChkRgt, so a test can see whether a hash or
    // clear text was stored.
    QString storedUserPass(int id)
    {
        return st().gcnSec->value(QStringLiteral("SELECT UserPass FROM UserMst WHERE UserId = ?"), {id}).toString();
    }
};

}  // namespace

TEST_P(KVChkRgtTest, SuperUserSetsThePasswordOnceThenLogsInWithIt)
{
    using KVChkRgt::LoginResult;
    EXPECT_FALSE(KVChkRgt::SuperPasswordSet(st()));
    // Before a password exists the super-user gets a result of its own, not Wrong, so a caller can
    // tell that one has to be set. Nobody is logged in by it.
    EXPECT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QString()), LoginResult::SuperPasswordNotSet);
    EXPECT_EQ(st().gintUserId, 0);

    KVChkRgt::SetSuperPassword(st(), QStringLiteral("Boss#1"));
    const QString stored = st().gcnSys->value(QStringLiteral("SELECT usPass FROM KVCompSettings")).toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_FALSE(stored.contains(QLatin1String("Boss")));
    // Setting the password must leave a single settings row, not add a second.
    EXPECT_EQ(st().gcnSys->value(QStringLiteral("SELECT count(*) FROM KVCompSettings")).toInt(), 1);

    // Only the case of one letter differs, and that is enough to refuse; the session stays without
    // a user.
    EXPECT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("boss#1")), LoginResult::Wrong);
    EXPECT_EQ(st().gintUserId, 0);
    EXPECT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("Boss#1")), LoginResult::Ok);
    EXPECT_EQ(st().gintUserId, -1);
    EXPECT_EQ(st().gstrUserName, Shown::KVChkRgt::SuperUserName);
}

TEST_P(KVChkRgtTest, UsersLogInByExactNameAndPassword)
{
    using KVChkRgt::LoginResult;
    int id = 0;
    // An empty string means success, and anything else is the message to show. The new id comes
    // back through the pointer.
    ASSERT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("  Ravi "), QStringLiteral("pw1"), &id), QString());
    EXPECT_GT(id, 0);
    EXPECT_TRUE(PasswordHash::isHash(storedUserPass(id)));

    // AddUser trimmed the name to Ravi, but Login neither trims nor ignores case, so both ravi and
    // Ravi with a space after it are refused.
    struct Case {
        const char* name;
        const char* pass;
        LoginResult result;
    } cases[] = {
        {"Ravi", "pw1", LoginResult::Ok},      {"Ravi", "pw2", LoginResult::Wrong},
        {"ravi", "pw1", LoginResult::Wrong},   {"Ravi ", "pw1", LoginResult::Wrong},
        {"Nobody", "pw1", LoginResult::Wrong},
    };
    for (const Case& c : cases) {
        // Without this reset, the id left by the first case would still be there when the refused
        // logins are checked.
        st().gintUserId = 0;
        EXPECT_EQ(KVChkRgt::Login(st(), QString::fromLatin1(c.name), QString::fromLatin1(c.pass)), c.result) << c.name;
        EXPECT_EQ(st().gintUserId, c.result == LoginResult::Ok ? id : 0) << c.name;
    }
}

TEST_P(KVChkRgtTest, AClearPasswordOfOlderDataIsAcceptedOnceAndReplacedByItsHash)
{
    // Inserting the row directly leaves the password in clear, which AddUser would not do.
    TestUser(st()).id(5).name(QStringLiteral("Old")).password(QStringLiteral("plain")).insert();
    EXPECT_EQ(KVChkRgt::Login(st(), QStringLiteral("Old"), QStringLiteral("wrong")), KVChkRgt::LoginResult::Wrong);
    // A wrong attempt must not convert the stored password; only a match may.
    EXPECT_EQ(storedUserPass(5), QStringLiteral("plain"));
    EXPECT_EQ(KVChkRgt::Login(st(), QStringLiteral("Old"), QStringLiteral("plain")), KVChkRgt::LoginResult::Ok);
    const QString now = storedUserPass(5);
    EXPECT_TRUE(PasswordHash::isHash(now));
    EXPECT_TRUE(PasswordHash::verify(now, QStringLiteral("plain")));

    // The super-user's password is kept in KVCompSettings and follows the same rule. The UPDATE
    // adds nothing, so it relies on the settings row being there.
    st().gcnSys->exec(QStringLiteral("UPDATE KVCompSettings SET usPass = 'root'"));
    EXPECT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("root")), KVChkRgt::LoginResult::Ok);
    EXPECT_TRUE(
        PasswordHash::isHash(st().gcnSys->value(QStringLiteral("SELECT usPass FROM KVCompSettings")).toString()));
}

TEST_P(KVChkRgtTest, UserNamesAreUniqueAndNotTheSuperUsers)
{
    ASSERT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("Meena"), QStringLiteral("x")), QString());
    // Uniqueness is looser than login: spaces around the name and case are ignored, so this counts
    // as Meena again.
    EXPECT_NE(KVChkRgt::AddUser(st(), QStringLiteral(" MEENA"), QStringLiteral("y")), QString());
    EXPECT_NE(KVChkRgt::AddUser(st(), KVChkRgt::SuperUserName.toLower(), QStringLiteral("y")), QString());
    EXPECT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("   "), QStringLiteral("y")),
              QStringLiteral("Please enter the user name."));
    EXPECT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("Raj"), QString()), QStringLiteral("Please enter the password."));
    // None of the refused calls may leave a row behind.
    EXPECT_EQ(KVChkRgt::Users(st()).size(), 1);

    const int id = KVChkRgt::Users(st()).first().userId;
    // Renaming keeps the password unless a new one is given.
    ASSERT_EQ(KVChkRgt::ChangeUser(st(), id, QStringLiteral("Meena K"), QString()), QString());
    EXPECT_EQ(KVChkRgt::Login(st(), QStringLiteral("Meena K"), QStringLiteral("x")), KVChkRgt::LoginResult::Ok);
    // Keeping the same name must not count as a clash with the user's own row.
    ASSERT_EQ(KVChkRgt::ChangeUser(st(), id, QStringLiteral("Meena K"), QStringLiteral("new")), QString());
    EXPECT_EQ(KVChkRgt::Login(st(), QStringLiteral("Meena K"), QStringLiteral("x")), KVChkRgt::LoginResult::Wrong);
}

TEST_P(KVChkRgtTest, RightsDecideEachMenuItemOfAUser)
{
    int id = 0;
    ASSERT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("Clerk"), QStringLiteral("c"), &id), QString());
    KVChkRgt::Rights r;
    // The pair is visible, then enabled. Keys are stored in lower case, while the menu asks with
    // names such as mnuSalesW1, so MenuRight has to ignore case.
    r.insert(QStringLiteral("mnusalesw1"), {true, true});
    r.insert(QStringLiteral("mnuledg2"), {true, false});
    KVChkRgt::SaveRights(st(), id, r);
    KVChkRgt::SaveRights(st(), id, r);  // saving again replaces, never doubles
    EXPECT_EQ(st().gcnSec->value(QStringLiteral("SELECT count(*) FROM UserRights WHERE UserId = ?"), {id}).toInt(), 2);

    const KVChkRgt::Rights loaded = KVChkRgt::LoadRights(st(), id);
    st().gintUserId = id;
    // The rights are loaded once, but the session is read at each call, so the same rights give
    // different answers as the user id changes below.
    auto right = [&](const char* n) { return KVChkRgt::MenuRight(st(), loaded, QString::fromLatin1(n)); };
    EXPECT_TRUE(right("mnuSalesW1").visible && right("mnuSalesW1").enabled);
    EXPECT_TRUE(right("mnuLedg2").visible);
    EXPECT_FALSE(right("mnuLedg2").enabled);
    EXPECT_FALSE(right("mnuPurch1").visible);  // no row, no right
    st().gintUserId = -1;
    // The super-user needs no row.
    EXPECT_TRUE(right("mnuPurch1").enabled);
    st().gintUserId = 0;
    // With nobody logged in, even a stored right counts for nothing.
    EXPECT_FALSE(right("mnuSalesW1").visible);

    KVChkRgt::DeleteUser(st(), id);
    // Deleting a user must take the rights along, or they would remain under an id that has no
    // user.
    EXPECT_TRUE(KVChkRgt::LoadRights(st(), id).isEmpty());
}

// Tests that touch no database run once.
using KVChkRgtOnceTest = KVChkRgtTest;

TEST_P(KVChkRgtOnceTest, LogOutIsRefusedWhileWindowsAreOpen)
{
    st().gintUserId = 3;
    st().gstrUserName = QStringLiteral("Clerk");
    // Filled in so that the logout has something to clear.
    st().gstrStkInTypes = QStringLiteral("1,2");
    EXPECT_FALSE(KVChkRgt::LogOutUser(st(), {QStringLiteral("Sales invoice Wholesale")}));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.contains(QLatin1String("Sales invoice Wholesale")));
    EXPECT_EQ(st().gintUserId, 3);
    EXPECT_TRUE(KVChkRgt::LogOutUser(st(), {}));
    EXPECT_EQ(st().gintUserId, 0);
    EXPECT_EQ(st().gstrUserName, QString());
    EXPECT_EQ(st().gstrStkInTypes, QString());
    EXPECT_NE(st().gintNewId, 0);  // the company stays open
}

TEST_P(KVChkRgtTest, EditAndDeleteAskThePasswordAndRespectTheLockPeriod)
{
    std::optional<QString> typed;
    // The prompt reads the local variable by reference, so each step below sets the answer first;
    // an empty optional stands for a cancelled prompt. The earlier prompt is put back at the end,
    // because this one must not be called once the variable is gone.
    const auto previous = KVChkRgt::SetEditPasswordPrompt([&] { return typed; });
    st().gcnSys->exec(QStringLiteral("UPDATE KVCompSettings SET EditPass = ' edit '"));

    typed = QStringLiteral("nope");
    EXPECT_FALSE(KVChkRgt::CheckEditDelete(st(), 2, QDate()));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, Shown::KVChkRgt::MsgWrongEditPass);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Pass ward not correct."));

    typed = std::nullopt;  // cancelled
    EXPECT_FALSE(KVChkRgt::CheckEditDelete(st(), 2, QDate()));

    typed = QStringLiteral("edit");  // compared with the trimmed stored text, then stored as a hash
    EXPECT_TRUE(KVChkRgt::CheckEditDelete(st(), 2, QDate()));
    EXPECT_TRUE(
        PasswordHash::isHash(st().gcnSys->value(QStringLiteral("SELECT EditPass FROM KVCompSettings")).toString()));
    // The same password again, this time checked against the hash that the call before stored.
    EXPECT_TRUE(KVChkRgt::CheckEditDelete(st(), 2, QDate()));

    st().gcnSys->exec(QStringLiteral("UPDATE KVCompSettings SET LockFrDt = ?, LockToDt = ?"),
                      {QDate(2026, 4, 1), QDate(2026, 6, 30)});
    // Earlier messages are dropped so that the count below covers the lock message alone.
    rec.clear();
    // The typed password is still the right one, so the refusal comes from the date. 10 May lies
    // within the period, and 1 July is the first day after it.
    EXPECT_FALSE(KVChkRgt::CheckEditDelete(st(), 2, QDate(2026, 5, 10)));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Data has been lock for the period from 01-Apr-2026 to 30-Jun-2026"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_TRUE(KVChkRgt::CheckEditDelete(st(), 2, QDate(2026, 7, 1)));
    EXPECT_TRUE(KVChkRgt::CheckEditDelete(st(), -1, QDate(2026, 5, 10)));  // the super-user is not locked out
    KVChkRgt::SetEditPasswordPrompt(previous);
}

// TEST_P bodies run only through an instantiation like these, and each group needs its own.
INSTANTIATE_BOTH_BACKENDS(KVChkRgtTest);
INSTANTIATE_ONCE(KVChkRgtOnceTest);
