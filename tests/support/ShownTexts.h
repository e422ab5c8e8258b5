// The core's texts as the user reads them, word for word. Tests of every
// area compare boxes and labels with these, never with the code's constants,
// so a changed text fails a test.
#pragma once

#include <QString>

namespace Shown {

namespace KVChkRgt {
inline const QString SuperUserName = QStringLiteral("Admin");
inline const QString MsgWrongLogin = QStringLiteral("The user name or the password is not correct.");
inline const QString MsgWrongEditPass = QStringLiteral("Sorry your passward for Edit / Delete is not correct!");
}  // namespace KVChkRgt

namespace AppStart {
inline const QString MsgSettings = QStringLiteral("Software has encountered a sever error of settings!");
inline const QString MsgServer = QStringLiteral("Please provide the server information then start.");
inline const QString MsgBackEnd = QStringLiteral("You had not defined which back end database is used.");
}  // namespace AppStart

namespace LibFun03 {
inline const QString MsgNoLastSale = QStringLiteral("Not found last sales of this product to this party.");
}  // namespace LibFun03

}  // namespace Shown
