#include "core/Msg.h"
#include "core/ui/MessageBoxHandler.h"
#include "core/ui/TitleWidth.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxHandler, AShortMessageStillShowsItsWholeTitle)
{
    const Msg::Handler previous = Msg::setHandler({});
    MessageBoxHandler::install();
    struct Seen {
        QString title;
        int width = 0;
        int needed = 0;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen = {box->windowTitle(), box->width(), TitleWidth::needed(box, box->windowTitle())};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    Msg::validation(QStringLiteral("Ok."));
    Msg::setHandler(previous);
    EXPECT_EQ(seen.title, QStringLiteral("Validation Message"));
    EXPECT_GT(seen.needed, 0);
    EXPECT_GE(seen.width, seen.needed);
}
