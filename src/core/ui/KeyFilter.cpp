#include "core/ui/KeyFilter.h"

#include "core/ui/DocSteps.h"
#include "core/ui/ListDropDown.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <functional>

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

// Whether the control or a widget that holds it has the mark: within its
// window, or across windows.
template <class Mark>
static bool markedUp(const QWidget* w, Mark marked, bool acrossWindows = false)
{
    for (; w; w = w->parentWidget()) {
        if (marked(w))
            return true;
        if (!acrossWindows && w->isWindow())
            break;
    }
    return false;
}

static bool taggedNoEnter(const QWidget* w)
{
    return markedUp(w, [](const QWidget* c) {
        return c->property("tag").toString().trimmed().compare(QLatin1String("NOENTER"), Qt::CaseInsensitive) == 0;
    });
}

void KeyFilter::setEnterReachesControl(QWidget* control, bool on) { control->setProperty("enterReachesControl", on); }

// Set on the control or on a widget that holds it (a window asks for all of
// its controls at once).
static bool enterReachesControl(const QWidget* w)
{
    return markedUp(w, [](const QWidget* c) { return c->property("enterReachesControl").toBool(); });
}

void KeyFilter::setEscapeStays(QWidget* control, bool on) { control->setProperty("escapeStays", on); }

// Looked for across windows too: a dropped list of an editor is a window of its own.
static bool escapeStays(const QWidget* w)
{
    return markedUp(
        w, [](const QWidget* c) { return c->property("escapeStays").toBool(); }, true);
}

void KeyFilter::setEnterPasses(QWidget* control) { control->setProperty("enterPasses", true); }

// The next control of the window in tab order after w; null when none.
static QWidget* nextControl(QWidget* w)
{
    QWidget* win = w->window();
    QWidget* next = w->nextInFocusChain();
    while (next && next != w &&
           (w->isAncestorOf(next) || !next->isEnabled() || !next->isVisible() ||
            !(next->focusPolicy() & Qt::TabFocus) || next->property("enterPasses").toBool()))
        next = next->nextInFocusChain();
    return next && next != w && win->isAncestorOf(next) ? next : nullptr;
}

// The document window (inside the main window's document area) the keys of
// this widget belong to: the one it sits in, or the active one when the focus
// is elsewhere in the main window.
static QWidget* documentWindowOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return sub->widget();
        if (p->isWindow())
            break;
    }
    if (auto* area = w->window()->findChild<QMdiArea*>())
        if (QMdiSubWindow* sub = area->activeSubWindow())
            return sub->widget();
    return nullptr;
}

static bool usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The window a widget's keys and work belong to: the document window it sits
// in inside the main window, else its own window.
static QWidget* entryWindow(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p))
            return sub->widget();
        if (p->isWindow())
            return p;
    }
    return nullptr;
}

namespace {

// The buttons each function key of the conventions presses, by their names.
struct KeyCommand {
    int key;
    QLatin1String names[2];
};
const KeyCommand kKeyCommands[] = {
    {Qt::Key_F2, {QLatin1String("cmdEdit"), {}}},   {Qt::Key_F3, {QLatin1String("cmdDelete"), QLatin1String("cmdDel")}},
    {Qt::Key_F5, {QLatin1String("cmdPrint"), {}}},  {Qt::Key_F6, {QLatin1String("cmdSave"), {}}},
    {Qt::Key_F7, {QLatin1String("cmdCancel"), {}}}, {Qt::Key_F8, {QLatin1String("cmdNew"), {}}},
    {Qt::Key_F9, {QLatin1String("cmdSearch"), {}}}, {Qt::Key_F12, {QLatin1String("cmdSavePrint"), {}}},
};

const char* const kTypedWork = "typedWork";

}  // namespace

static bool standsFor(const QAbstractButton* b, int key)
{
    const QVariant given = b->property("command");
    const QString name = given.isValid() ? given.toString() : b->objectName();
    for (const KeyCommand& c : kKeyCommands)
        if (c.key == key)
            for (const QLatin1String& n : c.names)
                if (!n.isEmpty() && name.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

static int depthIn(const QWidget* w, const QWidget* window)
{
    int depth = 0;
    for (; w && w != window; w = w->parentWidget())
        ++depth;
    return depth;
}

// The window's own button of the key's command (not one of a window it
// holds); of several, the one nearest the window (its command bar, not a
// panel's).
static QAbstractButton* commandButton(QWidget* window, int key)
{
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (standsFor(b, key) && entryWindow(b) == window && (!found || depthIn(b, window) < depthIn(found, window)))
            found = b;
    return found;
}

static bool keptKey(const QWidget* w, int key) { return w->property("keptKeys").toList().contains(QVariant(key)); }

// A key that changes what a field holds.
static bool typingKey(const QKeyEvent* ke)
{
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete)
        return true;
    return !ke->text().isEmpty() && ke->text().at(0).isPrint();
}

void KeyFilter::setCommand(QAbstractButton* button, const QString& command) { button->setProperty("command", command); }

void KeyFilter::keepKey(QWidget* control, int key)
{
    QVariantList keys = control->property("keptKeys").toList();
    keys.append(key);
    control->setProperty("keptKeys", keys);
}

bool KeyFilter::typedWork(const QWidget* window)
{
    if (!window->property(kTypedWork).toBool())
        return false;
    const QAbstractButton* save = commandButton(const_cast<QWidget*>(window), Qt::Key_F6);
    return save && save->isEnabled();
}

bool KeyFilter::askExit() { return DocSteps::askYesNo(QStringLiteral("Are uou sure to exit?")); }

bool KeyFilter::mayClose(QWidget* window) { return !typedWork(window) || askExit(); }

// What an Alt-letter does in a window: the letter after "&" in a caption
// presses that button, hands the focus to that label's field or shows that
// tab. A letter that several controls share only moves the focus on to the
// next of them, as Qt does.
static std::function<void()> mnemonicAction(QWidget* window, const QKeySequence& key)
{
    struct Hit {
        QWidget* target;  // where the focus goes
        std::function<void()> act;
    };
    QList<Hit> hits;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (usable(b) && QKeySequence::mnemonic(b->text()) == key)
            hits.append({b, [b = QPointer<QAbstractButton>(b)] {
                             if (!b)
                                 return;
                             if (b->isCheckable() && b->focusPolicy() != Qt::NoFocus)
                                 b->setFocus(Qt::ShortcutFocusReason);
                             b->click();
                         }});
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->isVisible() && l->buddy() && usable(l->buddy()) && QKeySequence::mnemonic(l->text()) == key)
            hits.append({l->buddy(), [f = QPointer<QWidget>(l->buddy())] {
                             if (f)
                                 f->setFocus(Qt::ShortcutFocusReason);
                         }});
    }
    for (QTabBar* t : window->findChildren<QTabBar*>()) {
        if (!usable(t))
            continue;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabEnabled(i) && QKeySequence::mnemonic(t->tabText(i)) == key)
                hits.append({t, [t = QPointer<QTabBar>(t), i] {
                                 if (t)
                                     t->setCurrentIndex(i);
                             }});
    }
    if (hits.size() <= 1)
        return hits.isEmpty() ? std::function<void()>() : hits.first().act;
    QWidget* focus = QApplication::focusWidget();
    qsizetype next = 0;
    for (qsizetype i = 0; i < hits.size(); ++i)
        if (focus && (focus == hits[i].target || hits[i].target->isAncestorOf(focus)))
            next = (i + 1) % hits.size();
    return [t = QPointer<QWidget>(hits[next].target)] {
        if (t)
            t->setFocus(Qt::ShortcutFocusReason);
    };
}

static bool isMnemonicKey(const QKeyEvent* ke)
{
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::AltModifier && ke->key() >= Qt::Key_0 && ke->key() <= Qt::Key_Z;
}

static std::function<void()> documentMnemonic(QWidget* w, const QKeyEvent* ke)
{
    if (!isMnemonicKey(ke))
        return {};
    QWidget* doc = documentWindowOf(w);
    if (!doc)
        return {};
    return mnemonicAction(doc, QKeySequence(ke->keyCombination()));
}

// An Alt-letter typed while a list is dropped: the list closes on the entry
// highlighted in it and the letter does what it does in the list's window
// (Save typed with the state still dropped was lost in the popup).
static bool mnemonicFromDroppedList(QWidget* w, QEvent* event)
{
    auto* ke = static_cast<QKeyEvent*>(event);
    if (!isMnemonicKey(ke))
        return false;
    QWidget* popup = w->window();
    auto* combo = popup && popup->windowType() == Qt::Popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    if (!combo)
        return false;
    QWidget* doc = documentWindowOf(combo);
    std::function<void()> act = mnemonicAction(doc ? doc : combo->window(), QKeySequence(ke->keyCombination()));
    if (!act)
        return false;
    if (event->type() == QEvent::KeyPress) {
        ListDropDown::takeDroppedEntry(combo);
        act();
    }
    event->accept();
    return true;
}

// A dialog or message box that closes hands the keyboard back to the window
// it belongs to; some window managers leave no window active instead.
static void returnFromDialog(QWidget* dlg)
{
    if (!dlg || !dlg->isWindow() || dlg->windowType() != Qt::Dialog || !dlg->parentWidget())
        return;
    QPointer<QWidget> back = dlg->parentWidget()->window();
    QPointer<QWidget> gone = dlg;
    QTimer::singleShot(0, back, [back, gone] {
        QWidget* active = QApplication::activeWindow();
        if (back && back->isVisible() && (!active || active == gone || !active->isVisible()))
            back->activateWindow();
    });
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
    if (event->type() == QEvent::Hide) {
        returnFromDialog(qobject_cast<QWidget*>(watched));
        return false;
    }
    // Save enabled or disabled: the window's work begins or ends.
    if (event->type() == QEvent::EnabledChange) {
        if (auto* b = qobject_cast<QAbstractButton*>(watched); b && standsFor(b, Qt::Key_F6))
            if (QWidget* win = entryWindow(b); win && commandButton(win, Qt::Key_F6) == b)
                win->setProperty(kTypedWork, false);
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && QApplication::activePopupWidget() && w->window() == QApplication::activePopupWidget())
        return mnemonicFromDroppedList(w, event);
    if (!w || (w != QApplication::focusWidget() && !(w->isWindow() && !QApplication::focusWidget())))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // An Alt-letter of the document window in front beats the main window's
    // menu bar: claim it before the shortcuts see it, act on the key press.
    if (std::function<void()> act = documentMnemonic(w, ke)) {
        if (event->type() == QEvent::KeyPress)
            act();
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = ke->key();
    if (typingKey(ke) && !qobject_cast<QAbstractButton*>(w))
        if (QWidget* win = entryWindow(w))
            win->setProperty(kTypedWork, true);
    if (((key >= Qt::Key_F2 && key <= Qt::Key_F9) || key == Qt::Key_F12) &&
        (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !keptKey(w, key)) {
        if (QWidget* win = entryWindow(w))
            if (QAbstractButton* b = commandButton(win, key)) {
                if (usable(b))
                    b->click();
                return true;
            }
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
        if (taggedNoEnter(w))
            return false;
        // The toolkit's own dialogs (file, printer, page) take Enter as their default button.
        if (const QWidget* win = w->window();
            win->inherits("QFileDialog") || win->inherits("QPrintDialog") || win->inherits("QPageSetupDialog"))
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
        if (escapeStays(w))
            return false;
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
