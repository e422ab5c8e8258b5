#include "core/ui/GridEditor.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace GridEditor {

void placeOver(QAbstractItemView* grid, QWidget* editor, const QModelIndex& cell, Qt::FocusReason reason)
{
    grid->scrollTo(cell);
    const QRect r = grid->visualRect(cell);
    editor->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), editor->sizeHint().height()));
    editor->show();
    editor->raise();
    editor->setFocus(reason);
}

int keyCode(const QKeyEvent* ke)
{
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    case Qt::Key_Backspace: return KeyBackspace;
    default: break;
    }
    const QString t = ke->text();
    if (t.size() != 1 || !t[0].isPrint())
        return KeyNone;
    return t[0].unicode();
}

void seedText(QLineEdit* editor, int key, const QString& cellText, bool numberColumn)
{
    if (key == KeySpace) {
        editor->setText(cellText);
        editor->selectAll();
    } else if (key == KeyBackspace) {
        editor->setText(cellText.chopped(1));
        editor->end(false);
    } else if (key != KeyNone && (!numberColumn || (key >= '+' && key <= '9'))) {
        editor->setText(QString(QChar(key)));
        editor->end(false);
    } else {
        editor->clear();
    }
    // The window-wide focus handling selects a text box's whole text once the
    // focus arrives; a typed first character must not be typed over.
    const bool whole = key == KeySpace;
    QTimer::singleShot(0, editor, [editor, whole] {
        if (whole)
            editor->selectAll();
        else
            editor->end(false);
    });
}

}  // namespace GridEditor
