#include "core/ui/GridEditor.h"

#include <QAbstractItemView>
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

}  // namespace GridEditor
