// The editors of the entry grids are laid over the cell they edit: a text
// box, a list or a date picker placed on the cell, never smaller than it
// needs to be, and given the keyboard.
#pragma once

#include <QModelIndex>
#include <Qt>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QString;
class QWidget;

namespace GridEditor {

// Character codes of the keys the grids tell apart.
inline constexpr int KeyNone = 0;
inline constexpr int KeyBackspace = 8;
inline constexpr int KeyEnter = 13;
inline constexpr int KeySpace = 32;
inline constexpr int KeyApostrophe = 39;

// Scrolls the cell into view and shows the editor over it with the focus.
void placeOver(QAbstractItemView* grid, QWidget* editor, const QModelIndex& cell,
               Qt::FocusReason reason = Qt::OtherFocusReason);

// The character code a key press carries (8 Backspace, 13 Enter), KeyNone
// for a key without one (the grid's moving keys).
int keyCode(const QKeyEvent* ke);

// The text editor just laid over a cell, seeded by the key that opened it:
// a blank takes the cell's text, all of it selected; Backspace the text less
// its last character; a character (in a number column only "+", ",", "-",
// ".", "/" and the digits) stands first with the caret after it; any other
// key opens it empty.
void seedText(QLineEdit* editor, int key, const QString& cellText, bool numberColumn);

}  // namespace GridEditor
