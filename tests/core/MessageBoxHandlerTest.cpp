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
    EXPECT_EQ(seen.title, QStringLiteral("Validation Message"));
    EXPECT_GT(seen.needed, 0);
    EXPECT_GE(seen.width, seen.needed);

    // A box given no title shows the program's name in full.
    const QString name = QGuiApplication::applicationDisplayName();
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
