// The editors of the entry grids are laid over the cell they edit: a text
// box, a list or a date picker placed on the cell, never smaller than it
// needs to be, and given the keyboard.
#pragma once

#include <QModelIndex>
#include <Qt>

class QAbstractItemView;
class QWidget;

namespace GridEditor {

// Scrolls the cell into view and shows the editor over it with the focus.
void placeOver(QAbstractItemView* grid, QWidget* editor, const QModelIndex& cell,
               Qt::FocusReason reason = Qt::OtherFocusReason);

}  // namespace GridEditor
