#include "core/ui/GridEditor.h"

#include <QAbstractItemView>
#include <QKeyEvent>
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

int typedKey(const QKeyEvent* ke)
{
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnterKey;
    case Qt::Key_Backspace: return kBackspaceKey;
    default: break;
    }
    const QString t = ke->text();
    if (t.size() != 1 || !t[0].isPrint())
        return kNoKey;
    return t[0].unicode();
}

}  // namespace GridEditor
