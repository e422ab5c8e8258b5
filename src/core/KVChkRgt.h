// Log-in, users, rights and the company-wide passwords.
// The built-in super-user (id -1) has every right and logs in with the
// password of KVCompSettings.usPass; other users are rows of UserMst in the
// company's users database. Every password is stored as an Argon2id hash; a
// clear password left by older data is accepted once and then replaced.
#pragma once

#include "core/AppState.h"

#include <QHash>
#include <functional>
#include <optional>

namespace KVChkRgt {

inline const QString SuperUserName = QStringLiteral("Admin");
inline const QString MsgWrongLogin = QStringLiteral("The user name or the password is not correct.");
inline const QString MsgWrongEditPass = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");

// --- log-in

enum class LoginResult { Ok, Wrong, SuperPasswordNotSet };

// True once the super-user's password has been set.
bool SuperPasswordSet(AppState& st);
// Stores the super-user's password (as its hash).
void SetSuperPassword(AppState& st, const QString& password);
// Checks the name and password; on success sets gintUserId and gstrUserName.
// The super-user logs in by SuperUserName before any user of that name.
// Shows nothing: the log-in window tells the user.
LoginResult Login(AppState& st, const QString& userName, const QString& password);

// --- users of the open company

struct User {
    int userId = 0;
    QString userName;
};
QList<User> Users(AppState& st);
// Adds a user; returns the message that refuses it, or "" with *newId set.
QString AddUser(AppState& st, const QString& userName, const QString& password, int* newId = nullptr);
// Renames a user and, when a password is given, sets it; returns the refusal or "".
QString ChangeUser(AppState& st, int userId, const QString& userName, const QString& password);
// Removes the user and the user's rights.
void DeleteUser(AppState& st, int userId);

// --- rights: one row per user and menu item name

struct Right {
    bool visible = false;
    bool enabled = false;
};
using Rights = QHash<QString, Right>;  // keyed by the menu item's name in lower case

Rights LoadRights(AppState& st, int userId);
// Replaces the user's rights in one transaction.
void SaveRights(AppState& st, int userId, const Rights& rights);
// The logged-in user's right to a menu item: the super-user has all, nobody
// logged in has none, a user has what the rows say (nothing without a row).
Right MenuRight(const AppState& st, const Rights& userRights, const QString& menuName);

// --- log-out

// Refuses, listing them, while windows are still open; otherwise nobody is
// logged in afterwards and the hand-over values are reset.
bool LogOutUser(AppState& st, const QStringList& openWindows);

// --- edit and delete of saved documents

// Asks the edit/delete password; nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>()>;
// Installs the prompt (the window library installs frmEdtDelPass); returns the previous one.
PasswordPrompt SetEditPasswordPrompt(PasswordPrompt prompt);
// Guard before a saved document is edited or deleted: a date inside the lock
// period is refused for users other than the super-user (a null date is not
// checked); then the edit/delete password is asked and compared.
bool CheckEditDelete(AppState& st, int userId, const QDate& docDate);
void SetEditPassword(AppState& st, const QString& password);

}  // namespace KVChkRgt
