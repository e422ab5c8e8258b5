#include "core/ui/TypedAhead.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace TypedAhead {

namespace {

// Input that a modal dialog keeps from the other windows.
bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Shortcut: return true;
    default: return false;
    }
}

bool isModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_CapsLock;
}

// Entering a box selects its text (the entry windows' key filter, queued):
// in the dialog's box the key that opened it stays, with the typing going on
// after it. Installed on the box, this comes after the application's filters.
class TextKeeper : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, box, [box] {
                    box->deselect();
                    box->end(false);
                });
        return false;
    }
};

// Takes the keys meant for the opening window, at the window or at its
// widgets, while it is installed. Before the dialog runs they are kept; once
// it runs they go to the dialog at once, and the window gets no other input.
class Catcher : public QObject {
public:
    Catcher(QDialog* dialog, QWidget* window, QWidget* keysTo) : m_dialog(dialog), m_window(window), m_keysTo(keysTo) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_dialog && e->type() == QEvent::Show && !e->spontaneous()) {
            // Sent just before the dialog's window is shown, and with it
            // Qt's blocking of the other windows.
            if (QWindow* handle = m_dialog->windowHandle()) {
                handle->setModality(Qt::NonModal);
                // A dialog made without a parent stands over the window that
                // opened it, and a modal dialog that window is in leaves it be.
                if (!m_dialog->parentWidget() && m_window)
                    handle->setTransientParent(m_window->windowHandle());
            }
            return false;
        }
        if (!isMine(o))
            return false;
        const QEvent::Type t = e->type();
        if (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride) {
            // Accepted, an override keeps the key from the window's shortcuts.
            e->accept();
            if (t == QEvent::KeyPress)
                take(*static_cast<const QKeyEvent*>(e));
            return true;
        }
        if (!running)
            return false;
        if (t == QEvent::WindowActivate && o == m_window && m_dialog) {
            // As a modal dialog does, it takes the keyboard back.
            QTimer::singleShot(0, m_dialog, [d = m_dialog] { d->activateWindow(); });
            return false;
        }
        if (t == QEvent::Close && e->spontaneous()) {
            e->ignore();
            return true;
        }
        return isInput(t);
    }
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    QList<Key> keys;
    bool running = false;

private:
    bool isMine(QObject* o) const
    {
        if (!m_window)
            return false;
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->window() == m_window;
        if (o == m_window->windowHandle())
            return true;
        // Shortcuts and actions of the window's widgets.
        if (auto* sc = qobject_cast<QShortcut*>(o))
            return isMine(sc->parent());
        if (auto* a = qobject_cast<QAction*>(o)) {
            const QList<QObject*> on = a->associatedObjects();
            return std::any_of(on.begin(), on.end(), [this](QObject* w) { return isMine(w); });
        }
        return false;
    }
    void take(const QKeyEvent& ke)
    {
        // Shift for a capital carries nothing typed.
        if (isModifier(ke.key()))
            return;
        if (!running) {
            keys.append({ke.key(), ke.modifiers(), ke.text()});
            return;
        }
        if (!m_keysTo)
            return;
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent k(t, ke.key(), ke.modifiers(), ke.text());
            QCoreApplication::sendEvent(m_keysTo, &k);
        }
    }

    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_keysTo;
};

}  // namespace

int exec(QDialog& dialog, QWidget* keysTo, QWidget* opener)
{
    if (!opener)
        opener = dialog.parentWidget();
    QWidget* window = opener ? opener->window() : nullptr;
    if (!window || window == dialog.window())
        return dialog.QDialog::exec();
    Catcher ahead(&dialog, window, keysTo);
    qApp->installEventFilter(&ahead);
    TextKeeper keeper;
    if (keysTo)
        keysTo->installEventFilter(&keeper);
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
    const QPointer<QDialog> guard(&dialog);
    const int result = dialog.QDialog::exec();
    qApp->removeEventFilter(&ahead);
    // Shown again without this, the dialog is modal as it was made.
    if (guard && guard->windowHandle())
        guard->windowHandle()->setModality(guard->windowModality());
    return result;
}

}  // namespace TypedAhead
