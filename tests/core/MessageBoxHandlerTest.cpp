/*
 * Shows real message boxes through the installed handler and inspects them while they are open. A
 * scripted step is queued first, then the message call blocks until that step has clicked OK, so
 * values measured inside the box are copied out to local variables. Each test puts the previous
 * handler back, because the handler is shared by the whole program.
 */
#include "core/Msg.h"
#include "core/ui/MessageBoxHandler.h"
#include "core/ui/TitleWidth.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

TEST(MessageBoxHandler, AShortMessageStillShowsItsWholeTitle)
{
    const Msg::Handler previous = Msg::setHandler({});
    MessageBoxHandler::install();
    // The box is gone once the message call returns, so its title and widths are kept here for the
    // checks.
    struct Seen {
        QString title;
        int width = 0;
        int needed = 0;
    } seen;
    ModalScript dialogs;
    // Has to be queued before the message is shown; otherwise nothing would close the modal box.
    dialogs.next(QString(), [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        // An assertion in a lambda leaves only the lambda, not the test.
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->width(), TitleWidth::needed(box, box->windowTitle())};
        box->button(QMessageBox::Ok)->click();
    });
    Msg::validation(QStringLiteral("Ok."));
    EXPECT_EQ(seen.title, QStringLiteral("Validation Message"));
    EXPECT_GT(seen.needed, 0);
    EXPECT_GE(seen.width, seen.needed);

    // A box given no title shows the program's name in full.
    const QString name = QGuiApplication::applicationDisplayName();
    // The display name is global, so the old one is saved first and restored after the box closes.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KvPharma"));
    dialogs.next(QString(), [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->width(), TitleWidth::needed(box, QStringLiteral("KvPharma"))};
        box->button(QMessageBox::Ok)->click();
    });
    Msg::show({QString(), QStringLiteral("Saved."), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    QGuiApplication::setApplicationDisplayName(name);
    Msg::setHandler(previous);
    EXPECT_EQ(seen.title, QStringLiteral("KvPharma"));
    EXPECT_GE(seen.width, seen.needed);
}

// A box shown while a long step holds the wait pointer shows the ordinary
// one, and the wait pointer is back for the rest of the step.
TEST(MessageBoxHandler, ABoxInTheMiddleOfAWaitShowsTheOrdinaryPointer)
{
    const Msg::Handler previous = Msg::setHandler({});
    MessageBoxHandler::install();
    // Here -1 means that no override pointer was set.
    int shown = -1;
    ModalScript dialogs;
    dialogs.next(QString(), [&](QDialog& d) {
        shown = QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
        qobject_cast<QMessageBox*>(&d)->button(QMessageBox::Ok)->click();
    });
    // Qt keeps override pointers on a stack. The box must put an arrow on top and remove just that
    // one, leaving this wait pointer in place.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Msg::validation(QStringLiteral("Ok."));
    // Read before the restore below, which takes the wait pointer off the stack.
    const QCursor* after = QApplication::overrideCursor();
    const int afterShape = after ? int(after->shape()) : -1;
    QApplication::restoreOverrideCursor();
    Msg::setHandler(previous);
    EXPECT_EQ(shown, int(Qt::ArrowCursor));
    EXPECT_EQ(afterShape, int(Qt::WaitCursor));
    // One restore matches the one set above, so anything left would have come from the box.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Without a wait nothing is put over the pointer.
    Msg::setHandler({});
    // Installed again because the previous handler was already put back above.
    MessageBoxHandler::install();
    dialogs.next(QString(), [&](QDialog& d) {
        shown = QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
        qobject_cast<QMessageBox*>(&d)->button(QMessageBox::Ok)->click();
    });
    Msg::validation(QStringLiteral("Ok."));
    Msg::setHandler(previous);
    EXPECT_EQ(shown, -1);
}
