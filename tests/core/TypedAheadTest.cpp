// Keys typed on a window while the search dialog it opens is being made go
// into the dialog's box, in their order, ahead of anything typed there later.
#include "core/ui/TypedAhead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(TypedAhead, KeysTheWindowGotWhileTheDialogWasMadeGoToItsBox)
{
    QWidget window;
    auto* cell = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(cell);
    window.show();
    cell->setFocus();

    QDialog dialog(&window);
    auto* search = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(search);
    search->setText(QStringLiteral("P"));
    search->end(false);
    // Typed at the window before the dialog stands (a 10 ms typist, capitals
    // with Shift).
    for (const QChar c : QStringLiteral("ARA")) {
        QCoreApplication::postEvent(cell, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
        QCoreApplication::postEvent(cell, new QKeyEvent(QEvent::KeyPress, c.unicode(), Qt::ShiftModifier, c));
        QCoreApplication::postEvent(cell, new QKeyEvent(QEvent::KeyRelease, c.unicode(), Qt::ShiftModifier, c));
        QCoreApplication::postEvent(cell, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
    }
    // Once the dialog stands, what its box holds is read and the dialog closed.
    struct OnShow : QObject {
        QDialog* dialog;
        QLineEdit* search;
        QString seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                QTimer::singleShot(0, dialog, [this] {
                    seen = search->text();
                    dialog->accept();
                });
            return false;
        }
    } onShow;
    onShow.dialog = &dialog;
    onShow.search = search;
    dialog.installEventFilter(&onShow);
    TypedAhead::exec(dialog, search);
    const QString seen = onShow.seen;
    EXPECT_EQ(seen, QStringLiteral("PARA"));
    EXPECT_EQ(cell->text(), QString());
}

// The window manager hands the keyboard to the dialog only once it shows:
// keys the blocked window still gets meanwhile go into the dialog's box.
TEST(TypedAhead, KeysTheBlockedWindowGetsWhileTheDialogRunsGoToItsBox)
{
    QWidget window;
    auto* cell = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(cell);
    window.show();
    cell->setFocus();

    QDialog dialog(&window);
    auto* search = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(search);
    search->setText(QStringLiteral("P"));
    search->end(false);
    // Once the dialog shows, the window still gets a few keys.
    struct OnShow : QObject {
        QWidget* window;
        QDialog* dialog;
        QLineEdit* search;
        QString seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                QTimer::singleShot(0, dialog, [this] {
                    for (const QChar c : QStringLiteral("ARA")) {
                        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, c);
                        QCoreApplication::sendEvent(window->windowHandle(), &press);
                    }
                    seen = search->text();
                    dialog->accept();
                });
            return false;
        }
    } onShow;
    onShow.window = &window;
    onShow.dialog = &dialog;
    onShow.search = search;
    dialog.installEventFilter(&onShow);
    const QString& seen = onShow.seen;
    TypedAhead::exec(dialog, search);
    EXPECT_EQ(seen, QStringLiteral("PARA"));
    EXPECT_EQ(cell->text(), QString());
}
