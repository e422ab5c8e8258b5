/*
 * Helpers that lay an editor over a grid cell, seed its text, sort the keys typed and decide
 * whether a focus change really leaves the grid or editor. They keep no state of their own; the
 * caller passes the grid, the editors and the callbacks. A key goes through dispatchKey to the
 * caller, which can open an editor with openOver and then fill it with seedText.
 */
#include "core/ui/GridEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace GridEditor {

void placeOver(QAbstractItemView* grid, QWidget* editor, const QModelIndex& cell, Qt::FocusReason reason)
{
    grid->scrollTo(cell);
    // Read only after scrollTo, since scrolling moves the cell's rectangle.
    QRect r = grid->visualRect(cell);
    // The cell's rectangle is in the viewport's coordinates; an editor that
    // the window owns takes it in its own.
    if (QWidget* owner = editor->parentWidget(); owner && owner != grid->viewport())
        r.moveTopLeft(owner->mapFromGlobal(grid->viewport()->mapToGlobal(r.topLeft())));
    // The width is the column's, but the height may exceed the row: a row of 18 under an editor
    // that asks for 24 gives 24, covering part of the next row.
    editor->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), editor->sizeHint().height()));
    editor->show();
    editor->raise();
    editor->setFocus(reason);
}

void openOver(QAbstractItemView* grid, QWidget* editor, std::initializer_list<QWidget*> editors)
{
    for (QWidget* e : editors)
        if (e != editor)
            e->hide();
    placeOver(grid, editor, grid->currentIndex());
}

void close(QAbstractItemView* grid, QWidget* editor)
{
    if (grid->isEnabled())
        grid->setFocus();
    editor->hide();
}

bool escapeKey(const QAbstractItemView* grid, const QObject* watched, const QEvent* event,
               std::initializer_list<QWidget*> editors, const std::function<void(QWidget*)>& close)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* ke = static_cast<const QKeyEvent*>(event);
    if (ke->key() != Qt::Key_Escape || ke->modifiers() != Qt::NoModifier)
        return false;
    // Esc on the grid itself is reported as taken without calling close, as no editor is involved.
    if (watched == grid)
        return true;
    const auto* w = qobject_cast<const QWidget*>(watched);
    for (QWidget* e : editors) {
        if (!e || !w)
            continue;
        auto* list = qobject_cast<QComboBox*>(e);
        // A dropped list is a window of its own, and isAncestorOf does not look across windows, so
        // the view is tested separately.
        if (w == e || e->isAncestorOf(w) || (list && list->view() && list->view()->isAncestorOf(w)) ||
            (list && w == list->view())) {
            if (list)
                list->hidePopup();
            close(e);
            return true;
        }
    }
    return false;
}

int typedKey(const QKeyEvent* ke)
{
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnterKey;
    case Qt::Key_Backspace: return kBackspaceKey;
    default: break;
    }
    const QString t = ke->text();
    // Arrows carry no text and Ctrl chords may carry a control character; both end as kNoKey.
    if (t.size() != 1 || !t[0].isPrint())
        return kNoKey;
    return t[0].unicode();
}

bool dispatchKey(const QKeyEvent* ke, const std::function<void()>& onDelete, const std::function<void(int)>& onKey)
{
    // Tested before the modifiers, so Delete with Ctrl or Alt also reaches onDelete.
    if (ke->key() == Qt::Key_Delete) {
        onDelete();
        return true;
    }
    // An Alt chord can carry a printable character, so it must be turned away before typedKey sees
    // it.
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = typedKey(ke);
    if (key == kNoKey)
        return false;
    onKey(key);
    return true;
}

bool leavesForControl(const QAbstractItemView* grid, const QFocusEvent* fe,
                      std::initializer_list<const QWidget*> abandon)
{
    // Qt has already moved the focus when the old widget hears of its loss, so this is the new
    // holder, or null when the application has none.
    const QWidget* to = QApplication::focusWidget();
    if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason || !to ||
        grid->isAncestorOf(to) || to->window() != grid->window() || !grid->isVisible())
        return false;
    for (const QWidget* w : abandon)
        if (to == w)
            return false;
    return true;
}

bool leftForControl(const QWidget* editor, const QFocusEvent* fe)
{
    if (fe->reason() == Qt::PopupFocusReason || fe->reason() == Qt::ActiveWindowFocusReason)
        return false;
    const QWidget* now = QApplication::focusWidget();
    if (now && (now == editor || editor->isAncestorOf(now)))
        return false;
    // The dropped view lies outside the editor's own window, so the ancestor test above misses it.
    if (const auto* list = qobject_cast<const QComboBox*>(editor);
        list && now && list->view() && (now == list->view() || list->view()->isAncestorOf(now)))
        return false;
    return true;
}

void seedText(QLineEdit* editor, int key, const QString& cellText, bool numberColumn)
{
    if (key == kSpaceKey) {
        editor->setText(cellText);
        editor->selectAll();
    } else if (key == kBackspaceKey) {
        // "12.5" opens as "12."; an empty cell stays empty.
        editor->setText(cellText.chopped(1));
        editor->end(false);
    } else if (key != kNoKey && (!numberColumn || (key >= '+' && key <= '9'))) {
        // The typed character replaces the cell's text: 7 typed on "12.5" opens as "7".
        editor->setText(QString(QChar(key)));
        editor->end(false);
    } else {
        editor->clear();
    }
    // The window-wide focus handling selects a text box's whole text once the
    // focus arrives; a typed first character must not be typed over.
    const bool whole = key == kSpaceKey;
    // Call seedText after placeOver: this is then queued behind the selectAll that KeyFilter posts
    // on focus, and has the last word. With the editor as context, the call is dropped if the
    // editor is destroyed first.
    QTimer::singleShot(0, editor, [editor, whole] {
        if (whole)
            editor->selectAll();
        else
            editor->end(false);
    });
}

}  // namespace GridEditor
