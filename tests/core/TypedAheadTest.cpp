// Keys typed on a window while the search dialog it opens is being made go
// into the dialog's box, in their order, ahead of anything typed there later.
#include "core/ui/TypedAhead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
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

// Keys the window system still gives the opening window while the dialog
// shows go into the box; a click there does not reach the window.
TEST(TypedAhead, KeysTheWindowSystemGivesTheOpeningWindowGoToTheBoxAndClicksGoNowhere)
{
    Picker p;
    auto* button = new QPushButton(QStringLiteral("Other"), &p.window);
    p.window.layout()->addWidget(button);
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });
    p.whenShown = [&p, button] {
        for (const char c : {'A', 'R', 'A'})
            QTest::keyClick(p.window.windowHandle(), c);
        QTest::mouseClick(p.window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    };
    p.dialog.setModal(true);
    p.run();
    EXPECT_EQ(p.seen, QStringLiteral("PARA"));
    EXPECT_EQ(p.cell->text(), QString());
    EXPECT_EQ(clicked, 0);
    // Shown again on its own, the dialog is modal as it was made.
    EXPECT_EQ(p.dialog.windowHandle()->modality(), Qt::ApplicationModal);
}

// A dialog made without a parent, opened from a modal dialog, takes keys.
TEST(TypedAhead, ADialogWithoutAParentOpenedFromAModalDialogTakesKeys)
{
    struct OnShow : QObject {
        std::function<void()> run;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                QTimer::singleShot(0, this, run);
            return false;
        }
    };
    QDialog outer;
    (new QVBoxLayout(&outer))->addWidget(new QLineEdit(&outer));
    QDialog inner;
    auto* box = new QLineEdit(&inner);
    (new QVBoxLayout(&inner))->addWidget(box);
    QString seen;
    OnShow innerShown;
    innerShown.run = [&] {
        QApplication::setActiveWindow(&inner);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("AB"));
        QTest::keyClick(inner.windowHandle(), 'C');
        seen = box->text();
        inner.accept();
    };
    inner.installEventFilter(&innerShown);
    OnShow outerShown;
    outerShown.run = [&] {
        TypedAhead::exec(inner, box, &outer);
        outer.accept();
    };
    outer.installEventFilter(&outerShown);
    outer.exec();
    EXPECT_EQ(seen, QStringLiteral("ABC"));
}
