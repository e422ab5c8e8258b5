/*
 * Checks log-ins, keeps users and their menu rights, and guards the editing and deleting of saved
 * documents. The super-user's password, the edit password and the lock period are read through
 * gcnSys, users and rights through gcnSec. Login puts the user into AppState, MenuRight decides by
 * that id (-1 the super-user, 0 nobody) and LogOutUser clears it. CheckEditDelete needs a prompt
 * installed beforehand with SetEditPasswordPrompt.
 */
#include "core/KVChkRgt.h"

#include "core/Msg.h"
#include "core/PasswordHash.h"

#include <QLocale>

namespace KVChkRgt {

namespace {

const QString StepLogin = QStringLiteral("Log in");

// KVCompSettings holds one row; a system database without it gets it here.
void ensureSettingsRow(Connection& sys)
{
    // The password setters update without a WHERE clause, and an UPDATE on an empty table changes
    // nothing, so the row has to exist before they run.
    if (!sys.exists(QStringLiteral("SELECT 1 FROM KVCompSettings")))
        sys.exec(QStringLiteral("INSERT INTO KVCompSettings (usPass, EditPass) VALUES (NULL, NULL)"));
}

QString storedSuperPassword(AppState& st)
{
    return st.gcnSys->value(QStringLiteral("SELECT usPass FROM KVCompSettings"), {}, StepLogin).toString();
}

void setLoggedIn(AppState& st, int userId, const QString& name)
{
    st.gintUserId = userId;
    st.gstrUserName = name;
}

// Gives the reason a name cannot be used, or an empty text. Blanks at the ends and case do not
// make a name different: " ravi" clashes with "RAVI". The row of exceptUserId is left out, so that
// a user can keep the name when only the password changes.
QString nameRefusal(AppState& st, const QString& name, int exceptUserId)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("Please enter the user name.");
    if (n.compare(SuperUserName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("The name \"%1\" belongs to the super user; please choose another name.")
            .arg(SuperUserName);
    if (st.gcnSec->exists(QStringLiteral("SELECT 1 FROM UserMst WHERE upper(trim(UserName)) = ? AND UserId <> ?"),
                          {n.toUpper(), exceptUserId}))
        return QStringLiteral("A user named \"%1\" already exists.").arg(n);
    return {};
}

PasswordPrompt& prompt()
{
    // Built at the first call, so a prompt can be installed even while other static objects are
    // still being set up.
    static PasswordPrompt p;
    return p;
}

}  // namespace

bool SuperPasswordSet(AppState& st) { return !storedSuperPassword(st).isEmpty(); }

void SetSuperPassword(AppState& st, const QString& password)
{
    // Hashed before the transaction opens, because Argon2id is slow by design and would only hold
    // the transaction open longer.
    const QString h = PasswordHash::hash(password);
    Transaction tr(*st.gcnSys);
    ensureSettingsRow(*st.gcnSys);
    st.gcnSys->exec(QStringLiteral("UPDATE KVCompSettings SET usPass = ?"), {h}, QStringLiteral("Super user password"));
    tr.commit();
}

LoginResult Login(AppState& st, const QString& userName, const QString& password)
{
    // Compared with its exact case: "admin" goes on to the rows of UserMst.
    if (userName == SuperUserName) {
        const QString stored = storedSuperPassword(st);
        if (stored.isEmpty())
            return LoginResult::SuperPasswordNotSet;
        if (!PasswordHash::verify(stored, password))
            return LoginResult::Wrong;
        // A stored value can be renewed only here, where the clear password is at hand and has
        // just been verified.
        if (PasswordHash::needsRehash(stored))
            SetSuperPassword(st, password);
        setLoggedIn(st, -1, SuperUserName);
        return LoginResult::Ok;
    }
    if (!st.gcnSec)
        return LoginResult::Wrong;
    // The name need not be unique in the table: rows of the same name are tried in the order of
    // their ids, and the first whose password fits is the user.
    QSqlQuery q =
        st.gcnSec->exec(QStringLiteral("SELECT UserId, UserPass FROM UserMst WHERE UserName = ? ORDER BY UserId"),
                        {userName}, StepLogin);
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString stored = q.value(1).toString();
        if (!PasswordHash::verify(stored, password))
            continue;
        // The id and the stored password are already copied, so the read can be closed before the
        // UPDATE uses the same connection.
        q.finish();
        if (!stored.isEmpty() && PasswordHash::needsRehash(stored)) {
            Transaction tr(*st.gcnSec);
            st.gcnSec->exec(QStringLiteral("UPDATE UserMst SET UserPass = ? WHERE UserId = ?"),
                            {PasswordHash::hash(password), id}, StepLogin);
            tr.commit();
        }
        setLoggedIn(st, id, userName);
        return LoginResult::Ok;
    }
    return LoginResult::Wrong;
}

QList<User> Users(AppState& st)
{
    QList<User> out;
    QSqlQuery q =
        st.gcnSec->exec(QStringLiteral("SELECT UserId, UserName FROM UserMst ORDER BY upper(UserName), UserId"));
    while (q.next())
        out << User{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

QString AddUser(AppState& st, const QString& userName, const QString& password, int* newId)
{
    // Opened before the checks, so that the name test, the new id and the insert belong to one
    // transaction.
    Transaction tr(*st.gcnSec);
    if (QString refusal = nameRefusal(st, userName, 0); !refusal.isEmpty())
        return refusal;
    if (password.isEmpty())
        return QStringLiteral("Please enter the password.");
    // max() of an empty table is NULL and reads as 0, so the first user gets id 1. The ids 0
    // (nobody) and -1 (the super-user) are thus not handed out.
    const int id = st.gcnSec->value(QStringLiteral("SELECT max(UserId) FROM UserMst")).toInt() + 1;
    st.gcnSec->exec(QStringLiteral("INSERT INTO UserMst (UserId, UserName, UserPass) VALUES (?, ?, ?)"),
                    {id, userName.trimmed(), PasswordHash::hash(password)}, QStringLiteral("Save user"));
    tr.commit();
    // Set only after the commit, so a refused user leaves the caller's variable as it was.
    if (newId)
        *newId = id;
    return {};
}

QString ChangeUser(AppState& st, int userId, const QString& userName, const QString& password)
{
    Transaction tr(*st.gcnSec);
    if (QString refusal = nameRefusal(st, userName, userId); !refusal.isEmpty())
        return refusal;
    st.gcnSec->exec(QStringLiteral("UPDATE UserMst SET UserName = ? WHERE UserId = ?"), {userName.trimmed(), userId},
                    QStringLiteral("Save user"));
    // An empty password means that the old one stays; it does not clear it.
    if (!password.isEmpty())
        st.gcnSec->exec(QStringLiteral("UPDATE UserMst SET UserPass = ? WHERE UserId = ?"),
                        {PasswordHash::hash(password), userId}, QStringLiteral("Save user"));
    tr.commit();
    return {};
}

void DeleteUser(AppState& st, int userId)
{
    Transaction tr(*st.gcnSec);
    // No NewId condition here, unlike in SaveRights: the user's rights go for every NewId. AddUser
    // can give the highest id out again after a delete, and rows left behind would then pass to
    // the new user.
    st.gcnSec->exec(QStringLiteral("DELETE FROM UserRights WHERE UserId = ?"), {userId}, QStringLiteral("Delete user"));
    st.gcnSec->exec(QStringLiteral("DELETE FROM UserMst WHERE UserId = ?"), {userId}, QStringLiteral("Delete user"));
    tr.commit();
}

Rights LoadRights(AppState& st, int userId)
{
    Rights out;
    if (!st.gcnSec)
        return out;
    QSqlQuery q = st.gcnSec->exec(QStringLiteral("SELECT MenuName, Visible, Enabled FROM UserRights "
                                                 "WHERE UserId = ? AND NewId = ?"),
                                  {userId, st.gintNewId}, QStringLiteral("Read rights"));
    // Keys are trimmed and put in lower case because MenuRight looks names up in lower case.
    while (q.next())
        out.insert(q.value(0).toString().trimmed().toLower(), Right{q.value(1).toInt() != 0, q.value(2).toInt() != 0});
    return out;
}

void SaveRights(AppState& st, int userId, const Rights& rights)
{
    Connection& cn = *st.gcnSec;
    Transaction tr(cn);
    // Only the rows of the current NewId are replaced; the user's rights under other ones stay.
    cn.exec(QStringLiteral("DELETE FROM UserRights WHERE UserId = ? AND NewId = ?"), {userId, st.gintNewId},
            QStringLiteral("Save rights"));
    // Read after the delete, so numbering goes on from the highest row left: with 40 left, the
    // first insert gets 41.
    int id = cn.value(QStringLiteral("SELECT max(UserRightsId) FROM UserRights")).toInt();
    QStringList names = rights.keys();
    // QHash keeps no fixed order; sorting makes the row ids follow the menu names.
    names.sort();
    for (const QString& name : names) {
        const Right r = rights.value(name);
        cn.exec(QStringLiteral("INSERT INTO UserRights (UserRightsId, UserId, NewId, MenuName, Visible, Enabled) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {++id, userId, st.gintNewId, name, r.visible ? 1 : 0, r.enabled ? 1 : 0},
                QStringLiteral("Save rights"));
    }
    tr.commit();
}

Right MenuRight(const AppState& st, const Rights& userRights, const QString& menuName)
{
    if (st.gintUserId == -1)
        return Right{true, true};
    if (st.gintUserId == 0)
        return Right{};
    return userRights.value(menuName.toLower());
}

bool LogOutUser(AppState& st, const QStringList& openWindows)
{
    if (!openWindows.isEmpty()) {
        Msg::info(QStringLiteral("Please close these windows before you log out:\n\n") +
                  openWindows.join(QLatin1Char('\n')));
        return false;
    }
    // Id 0 makes MenuRight refuse everything. With the document date null, LXUtil01::DefaultDate
    // falls back to today or an end of the year.
    st.gintUserId = 0;
    st.gstrUserName.clear();
    st.gdtDocDate = QDate();
    st.gstrStkInTypes.clear();
    st.gstrStkOutTypes.clear();
    return true;
}

PasswordPrompt SetEditPasswordPrompt(PasswordPrompt p)
{
    // The old prompt is moved out before the new one takes its place, so the caller can put it
    // back later.
    PasswordPrompt old = std::move(prompt());
    prompt() = std::move(p);
    return old;
}

// Tests the lock period before asking for the password, so nobody types one for a date that is
// refused anyway. True is returned only after the typed password has been verified.
bool CheckEditDelete(AppState& st, int userId, const QDate& docDate)
{
    Connection& sys = *st.gcnSys;
    QSqlQuery q = sys.exec(QStringLiteral("SELECT EditPass, LockFrDt, LockToDt FROM KVCompSettings"), {},
                           QStringLiteral("CheckEditDelete"));
    QString stored;
    QDate lockFr, lockTo;
    if (q.next()) {
        stored = q.value(0).toString();
        lockFr = toDate(q.value(1));
        lockTo = toDate(q.value(2));
    }
    // Closed before the prompt waits for the user and before SetEditPassword writes to the same
    // table.
    q.finish();
    const QDate none(1900, 1, 1);
    // A lock needs both dates; 1 January 1900 in both also means that there is none.
    const bool lockActive = lockFr.isValid() && lockTo.isValid() && !(lockFr == none && lockTo == none);
    // Both ends of the period are locked too.
    if (userId != -1 && lockActive && docDate.isValid() && docDate >= lockFr && docDate <= lockTo) {
        const QLocale en(QLocale::English);
        Msg::show({QStringLiteral("Validation message"),
                   QStringLiteral("Data has been lock for the period from ") +
                       en.toString(lockFr, QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" to ") +
                       en.toString(lockTo, QStringLiteral("dd-MMM-yyyy")),
                   Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return false;
    }
    // With no prompt installed the result is the same as a cancel, and the edit is refused.
    const std::optional<QString> typed = prompt() ? prompt()() : std::optional<QString>();
    // Blanks around a clear password of older data do not count; a hash is passed on unchanged.
    const QString clear = PasswordHash::isHash(stored) ? stored : stored.trimmed();
    if (!typed || !PasswordHash::verify(clear, *typed)) {
        Msg::show({QStringLiteral("Pass ward not correct."), MsgWrongEditPass, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    if (!clear.isEmpty() && PasswordHash::needsRehash(clear))
        SetEditPassword(st, *typed);
    return true;
}

void SetEditPassword(AppState& st, const QString& password)
{
    Transaction tr(*st.gcnSys);
    ensureSettingsRow(*st.gcnSys);
    st.gcnSys->exec(QStringLiteral("UPDATE KVCompSettings SET EditPass = ?"), {PasswordHash::hash(password)},
                    QStringLiteral("Edit password"));
    tr.commit();
}

}  // namespace KVChkRgt
