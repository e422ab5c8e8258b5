/*
 * Opens combo boxes when the keyboard reaches them and steers keys between the dropped view and
 * the text field. install attaches a Dropper, an event filter owned by the combo, which calls drop
 * on keyboard focus. Grid editors use gridListKey, which keeps its state between key presses in
 * the combo's "navigated" property and calls typeIntoList and takeDroppedEntry.
 */
#include "core/ui/ListDropDown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>

namespace ListDropDown {

namespace {
class Dropper : public QObject {
public:
    explicit Dropper(QComboBox* combo) : QObject(combo), m_combo(combo)
    {
        combo->installEventFilter(this);
        // A list the user may type a name into: typing closes the dropped
        // list and goes on in the text field.
        if (combo->isEditable()) {
            // The dropped view receives the keys while it is open, so it needs the filter as well;
            // m_view stays null for a list that takes no typing.
            m_view = combo->view();
            m_view->installEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched == m_combo) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason) {
                QPointer<QComboBox> c = m_combo;
                // The drop waits for the event loop, so that the focus change is finished; by then
                // the combo may be gone, unfocused, empty or already open, hence the tests.
                QTimer::singleShot(0, m_combo, [c] {
                    if (c && c->hasFocus() && c->count() > 0 && !(c->view() && c->view()->isVisible()))
                        drop(c);
                });
            }
        } else if (event->type() == QEvent::KeyPress && m_view && watched == m_view && m_combo->lineEdit()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const bool typed = (!ke->text().isEmpty() && ke->text().at(0).isPrint()) ||
                               ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete;
            if (typed && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                m_combo->hidePopup();
                QKeyEvent again(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
                // The key is replayed in the text field and the original is consumed, so the
                // character arrives once.
                QCoreApplication::sendEvent(m_combo->lineEdit(), &again);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_combo;
    QPointer<QAbstractItemView> m_view;  // of a list that takes typed names
};
}  // namespace

void install(QComboBox* combo)
{
    // Once per list, whoever installs it.
    if (combo->property("kvDropsDown").toBool())
        return;
    combo->setProperty("kvDropsDown", true);
    new Dropper(combo);
}

void drop(QComboBox* combo)
{
    QAbstractItemView* view = combo->view();
    // An entry 100 pixels wide with a frame of 1 and a scroll bar of 17 gives 100 + 2 + 17 = 119;
    // a combo 150 wide still gets 150.
    const int widest =
        view->sizeHintForColumn(0) + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(qMax(widest, combo->width()));
    combo->showPopup();
}

bool typeIntoList(QComboBox* combo, QKeyEvent* ke)
{
    const QString t = ke->text();
    const bool typing =
        ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete ||
        (!t.isEmpty() && t[0].unicode() >= 32 && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
    if (!typing)
        return false;
    QKeyEvent copy(QEvent::KeyPress, ke->key(), ke->modifiers(), t, ke->isAutoRepeat(), ke->count());
    QCoreApplication::sendEvent(combo, &copy);
    return true;
}

void showEntry(QComboBox* combo, const QVariant& id, const QString& name)
{
    const int at = id.isValid() ? combo->findData(id) : -1;
    combo->setCurrentIndex(at);
    // When the id is found but its entry bears another name, an editable list shows the passed
    // name while the row stays current.
    if (at < 0 || combo->currentText() != name)
        combo->setEditText(name);
}

void takeDroppedEntry(QComboBox* combo)
{
    const QModelIndex idx = combo->view()->currentIndex();
    combo->hidePopup();
    if (idx.isValid())
        combo->setCurrentIndex(idx.row());
}

bool isNavigationKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

GridKey gridListKey(QComboBox* list, const QObject* watched, QKeyEvent* ke, bool takeHighlighted)
{
    if (ke->text() == QLatin1String("'"))
        return GridKey::Taken;
    const char* navigated = "navigated";
    const bool inView = watched == list->view();
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        // Without takeHighlighted the highlighted row counts only after a navigation key; Enter
        // straight after typing keeps the typed text.
        if (inView && (takeHighlighted || list->property(navigated).toBool()))
            takeDroppedEntry(list);
        list->hidePopup();
        list->setProperty(navigated, false);
        return GridKey::Enter;
    }
    if (inView) {
        // Down and then Enter takes the row; Down, a letter and then Enter does not, because the
        // letter clears the mark again.
        if (isNavigationKey(ke->key()))
            list->setProperty(navigated, true);
        else if (typeIntoList(list, ke)) {
            list->setProperty(navigated, false);
            return GridKey::Taken;
        }
    }
    return GridKey::Passed;
}

bool focusInDroppedList(const QWidget* now, std::initializer_list<QComboBox*> lists)
{
    // The popup's container may hold the focus instead of the view, so an ancestor of the view
    // counts too.
    for (QComboBox* list : lists)
        if (now && (now == list->view() || now->isAncestorOf(list->view())))
            return true;
    return false;
}

}  // namespace ListDropDown
