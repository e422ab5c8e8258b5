#include "core/ui/TypedAhead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace TypedAhead {

namespace {

// Takes the keys meant for a window, at the window or at its widgets, while it
// is installed. Before the dialog runs they are kept; once it runs, the keys
// the window still gets (the window manager hands the keyboard to the dialog
// only when it shows) go to the dialog at once, where the blocked window would
// drop them.
bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_CapsLock;
}

class Catcher : public QObject {
public:
    Catcher(QWidget* window, QWidget* keysTo) : m_window(window), m_keysTo(keysTo) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        const bool mine = w ? w->window() == m_window : (m_window && o == m_window->windowHandle());
        if (!mine)
            return false;
        // Accepted, an override keeps the key from the window's shortcuts.
        e->accept();
        if (e->type() == QEvent::KeyPress) {
            const auto* ke = static_cast<const QKeyEvent*>(e);
            // Shift for a capital carries nothing typed.
            if (isModifier(ke->key()))
                return true;
            if (!running)
                keys.append({ke->key(), ke->modifiers(), ke->text()});
            else if (m_keysTo) {
                QKeyEvent press(QEvent::KeyPress, ke->key(), ke->modifiers(), ke->text());
                QCoreApplication::sendEvent(m_keysTo, &press);
                QKeyEvent release(QEvent::KeyRelease, ke->key(), ke->modifiers(), ke->text());
                QCoreApplication::sendEvent(m_keysTo, &release);
            }
        }
        return true;
    }
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> keys;
    bool running = false;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_keysTo;
};

}  // namespace

int exec(QDialog& dialog, QWidget* keysTo)
{
    QWidget* window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!window)
        return dialog.exec();
    Catcher ahead(window, keysTo);
    qApp->installEventFilter(&ahead);
    QCoreApplication::processEvents();
    // Characters go into a text box at once, after its seed; from the first
    // other key on, the keys are handled once the dialog stands.
    auto* box = qobject_cast<QLineEdit*>(keysTo);
    bool posting = !box;
    for (const Catcher::Key& k : ahead.keys) {
        posting = posting || k.text.size() != 1 || !k.text[0].isPrint() ||
                  (k.modifiers & (Qt::ControlModifier | Qt::AltModifier));
        if (!posting) {
            box->end(false);
            box->insert(k.text);
            continue;
        }
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(keysTo, new QKeyEvent(t, k.key, k.modifiers, k.text));
    }
    ahead.running = true;
    const int result = dialog.exec();
    qApp->removeEventFilter(&ahead);
    return result;
}

}  // namespace TypedAhead
