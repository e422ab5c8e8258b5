// The one way the program shows a message box. The program installs a
// handler that shows a QMessageBox; tests install a recorder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Msg {

enum class Icon { None, Information, Warning, Critical, Question };
enum Button { Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
using Buttons = int;

struct Box {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Ok;
    Button defaultButton = Ok;
};

using Handler = std::function<Button(const Box&)>;

// Replaces the handler; returns the previous one.
Handler setHandler(Handler h);

Button show(const Box& box);

// Shorthands for the common boxes.
void info(const QString& text, const QString& title = QStringLiteral("Information message"));
void validation(const QString& text, const QString& title = QStringLiteral("Validation Message"));
void error(const QString& text, const QString& title = QStringLiteral("Information message"));
// Yes/No question; true for Yes.
bool ask(const QString& text, const QString& title = QStringLiteral("Confirmation question"),
         Button defaultButton = Yes);

}  // namespace Msg
