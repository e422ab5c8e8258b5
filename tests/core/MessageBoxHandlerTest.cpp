#include "core/Msg.h"
#include "core/ui/MessageBoxHandler.h"
#include "core/ui/TitleWidth.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

TEST(MessageBoxHandler, AShortMessageStillShowsItsWholeTitle)
{
    const Msg::Handler previous = Msg::setHandler({});
    MessageBoxHandler::install();
    struct Seen {
        QString title;
        int width = 0;
        int needed = 0;
    } seen;
    ModalScript dialogs;
    dialogs.next(QString(), [&](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->width(), TitleWidth::needed(box, box->windowTitle())};
        box->button(QMessageBox::Ok)->click();
    });
    Msg::validation(QStringLiteral("Ok."));
    Msg::setHandler(previous);
    EXPECT_EQ(seen.title, QStringLiteral("Validation Message"));
    EXPECT_GT(seen.needed, 0);
    EXPECT_GE(seen.width, seen.needed);
}
