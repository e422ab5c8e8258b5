// The editors of the entry grids are laid over the cell they edit: a text
// box, a list or a date picker placed on the cell, never smaller than it
// needs to be, and given the keyboard.
#pragma once

#include <QModelIndex>
#include <Qt>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace GridEditor {

// Scrolls the cell into view and shows the editor over it with the focus.
void placeOver(QAbstractItemView* grid, QWidget* editor, const QModelIndex& cell,
               Qt::FocusReason reason = Qt::OtherFocusReason);

// The character code a key typed on a grid or its editor carries, as the
// grids' key rules compare it: 13 Enter, 8 Backspace, the printable
// character's code, 0 for any other key (the grid's own movement keys).
inline constexpr int kBackspaceKey = 8;
inline constexpr int kEnterKey = 13;
inline constexpr int kNoKey = 0;
int typedKey(const QKeyEvent* ke);

}  // namespace GridEditor
