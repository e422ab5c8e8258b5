#include "core/ui/TypedAhead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QWidget>

namespace TypedAhead {

namespace {

// Takes the keys meant for a window's widgets while it is installed.
class Catcher : public QObject {
public:
    explicit Catcher(QWidget* window) : m_window(window) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != m_window)
            return false;
        // Accepted, an override keeps the key from the window's shortcuts.
        e->accept();
        if (e->type() == QEvent::KeyPress) {
            const auto* ke = static_cast<const QKeyEvent*>(e);
            keys.append({ke->key(), ke->modifiers(), ke->text()});
        }
        return true;
    }
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> keys;

private:
    QWidget* m_window;
};

}  // namespace

int exec(QDialog& dialog, QWidget* keysTo)
{
    if (QWidget* window = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr) {
        Catcher ahead(window);
        qApp->installEventFilter(&ahead);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&ahead);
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
    }
    return dialog.exec();
}

}  // namespace TypedAhead
