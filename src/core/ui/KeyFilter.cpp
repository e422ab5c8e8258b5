#include "core/ui/KeyFilter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>

KeyFilter::KeyFilter(QObject* parent) : QObject(parent) {}

void KeyFilter::install()
{
    static KeyFilter* filter = nullptr;
    if (!filter) {
        filter = new KeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

void KeyFilter::bindKey(QWidget* window, const QKeySequence& key, QAbstractButton* button)
{
    auto* sc = new QShortcut(key, window);
    sc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(sc, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

static bool taggedNoEnter(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property("tag").toString().trimmed().compare(QLatin1String("NOENTER"), Qt::CaseInsensitive) == 0)
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void KeyFilter::setEnterReachesControl(QWidget* control, bool on) { control->setProperty("enterReachesControl", on); }

// Set on the control or on a widget that holds it (a window asks for all of
// its controls at once).
static bool enterReachesControl(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property("enterReachesControl").toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The next control of the window in tab order after w; null when none.
static QWidget* nextControl(QWidget* w)
{
    QWidget* win = w->window();
    QWidget* next = w->nextInFocusChain();
    while (next && next != w &&
           (w->isAncestorOf(next) || !next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    return next && next != w && win->isAncestorOf(next) ? next : nullptr;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    static bool delivering = false;  // the Enter handed to a control itself
    if (delivering)
        return false;
    if (event->type() == QEvent::FocusIn) {
        auto* fe = static_cast<QFocusEvent*>(event);
        if (auto* le = qobject_cast<QLineEdit*>(watched); le && fe->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, le, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
        if (taggedNoEnter(w))
            return false;
        // Multi-line editors and open drop-downs keep their own Enter.
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            return false;
        // The text field of an editable list box moves on as the box itself;
        // its own focus chain would lead back into the box.
        if (auto* owner = qobject_cast<QComboBox*>(w->parentWidget()); owner && owner->lineEdit() == w)
            w = owner;
        if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->view() && cb->view()->isVisible())
            return false;
        // Enter presses a command button; a check box or option button is
        // only passed, like any other field (Space ticks it).
        if (auto* bt = qobject_cast<QAbstractButton*>(w);
            bt && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) {
            bt->click();
            return true;
        }
        if (enterReachesControl(w)) {
            const QPointer<QWidget> win = w->window();
            QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
            delivering = true;
            QApplication::sendEvent(watched, &copy);
            delivering = false;
            // The control may have closed its window or moved the focus itself.
            QWidget* now = QApplication::focusWidget();
            if (auto* owner = now ? qobject_cast<QComboBox*>(now->parentWidget()) : nullptr;
                owner && owner->lineEdit() == now)
                now = owner;
            if (win && now && now->window() == win)
                if (QWidget* next = nextControl(now))
                    next->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (QWidget* next = nextControl(w)) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) {
        QWidget* win = w->window();
        if (qobject_cast<QDialog*>(win))
            return false;  // dialogs close themselves on Esc
        // Inside the main window: close the active document window.
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
                sub->close();
                return true;
            }
        }
        return false;
    }
    return false;
}
