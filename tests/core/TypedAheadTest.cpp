// Keys typed on a window while the search dialog it opens is being made go
// into the dialog's box, in their order, ahead of anything typed there later.
#include "core/ui/TypedAhead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window with a cell that opens a search dialog seeded with "P"; once the
// dialog shows, `whenShown` runs, what its box holds is read and it closes.
struct Picker : QObject {
    QWidget window;
    QLineEdit* cell = new QLineEdit(&window);
    QDialog dialog{&window};
    QLineEdit* search = new QLineEdit(&dialog);
    std::function<void()> whenShown = [] {};
    QString seen;

    Picker()
    {
        (new QVBoxLayout(&window))->addWidget(cell);
        window.show();
        cell->setFocus();
        (new QVBoxLayout(&dialog))->addWidget(search);
        search->setText(QStringLiteral("P"));
        search->end(false);
        dialog.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            QTimer::singleShot(0, &dialog, [this] {
                whenShown();
                seen = search->text();
                dialog.accept();
            });
        return false;
    }
    void run() { TypedAhead::exec(dialog, search); }
};

}  // namespace

TEST(TypedAhead, KeysTheWindowGotWhileTheDialogWasMadeGoToItsBox)
{
    Picker p;
    // Typed at the window before the dialog stands (a 10 ms typist, capitals
    // with Shift).
    for (const QChar c : QStringLiteral("ARA")) {
        QCoreApplication::postEvent(p.cell, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
        QCoreApplication::postEvent(p.cell, new QKeyEvent(QEvent::KeyPress, c.unicode(), Qt::ShiftModifier, c));
        QCoreApplication::postEvent(p.cell, new QKeyEvent(QEvent::KeyRelease, c.unicode(), Qt::ShiftModifier, c));
        QCoreApplication::postEvent(p.cell, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
    }
    p.run();
    EXPECT_EQ(p.seen, QStringLiteral("PARA"));
    EXPECT_EQ(p.cell->text(), QString());
}

// The window manager hands the keyboard to the dialog only once it shows:
// keys the blocked window still gets meanwhile go into the dialog's box.
TEST(TypedAhead, KeysTheBlockedWindowGetsWhileTheDialogRunsGoToItsBox)
{
    Picker p;
    p.whenShown = [&p] {
        for (const QChar c : QStringLiteral("ARA")) {
            QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, c);
            QCoreApplication::sendEvent(p.window.windowHandle(), &press);
        }
    };
    p.run();
    EXPECT_EQ(p.seen, QStringLiteral("PARA"));
    EXPECT_EQ(p.cell->text(), QString());
}
