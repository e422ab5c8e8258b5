#include "core/ui/MessageBoxHandler.h"

#include "core/Msg.h"
#include "core/ui/TitleWidth.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace MessageBoxHandler {

void install()
{
    Msg::setHandler([](const Msg::Box& b) {
        QMessageBox box(QApplication::activeWindow());
        // An untitled box shows the program's name; the width must allow for it.
        const QString title = b.title.isEmpty() ? QGuiApplication::applicationDisplayName() : b.title;
        box.setWindowTitle(title);
        box.setText(b.text);
        switch (b.icon) {
        case Msg::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Msg::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Msg::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Msg::Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Msg::Icon::None: break;
        }
        struct Map {
            Msg::Button ours;
            QMessageBox::StandardButton qt;
        };
        const Map map[] = {{Msg::Ok, QMessageBox::Ok},
                           {Msg::Cancel, QMessageBox::Cancel},
                           {Msg::Yes, QMessageBox::Yes},
                           {Msg::No, QMessageBox::No}};
        for (const Map& m : map) {
            if (b.buttons & m.ours) {
                QAbstractButton* btn = box.addButton(m.qt);
                if (m.ours == b.defaultButton)
                    box.setDefaultButton(static_cast<QPushButton*>(btn));
            }
        }
        // The box sizes itself to its text; a short text must not cut the title.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(TitleWidth::needed(&box, title), 0, QSizePolicy::Fixed), grid->rowCount(), 0,
                          1, grid->columnCount());
        // A box shown in the middle of a long step takes the ordinary pointer.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        if (waiting)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int r = box.exec();
        if (waiting)
            QApplication::restoreOverrideCursor();
        for (const Map& m : map)
            if (r == m.qt)
                return m.ours;
        // Closed with Esc or the title bar: Cancel or No where offered.
        if (b.buttons & Msg::Cancel)
            return Msg::Cancel;
        if (b.buttons & Msg::No)
            return Msg::No;
        return b.defaultButton;
    });
}

}  // namespace MessageBoxHandler
