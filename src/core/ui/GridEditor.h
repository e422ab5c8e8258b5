// The editors of the entry grids are laid over the cell they edit: a text
// box, a list or a date picker placed on the cell, never smaller than it
// needs to be, and given the keyboard.
#pragma once

#include <QModelIndex>
#include <Qt>
#include <functional>
#include <initializer_list>
#include "core/ui/WidgetsFwd.h"

class QEvent;
class QObject;
class QFocusEvent;
class QKeyEvent;
class QString;

namespace GridEditor {

// Scrolls the cell into view and shows the editor over it with the focus.
void placeOver(QAbstractItemView* grid, QWidget* editor, const QModelIndex& cell,
               Qt::FocusReason reason = Qt::OtherFocusReason);

// Lays the editor over the grid's current cell; the grid's other editors
// close.
void openOver(QAbstractItemView* grid, QWidget* editor, std::initializer_list<QWidget*> editors);
// Closes an editor. The grid (when enabled) takes the focus first, so that
// the focus does not pass through another control on its way back.
void close(QAbstractItemView* grid, QWidget* editor);

// Esc on the grid or on one of its editors (or inside one: a list's text
// field or dropped list): the grid gives Esc no meaning, an editor drops its
// edit through close (the cell keeps its value). True when it was such an Esc.
// The grid must be marked with KeyFilter::setEscapeStays.
bool escapeKey(const QAbstractItemView* grid, const QObject* watched, const QEvent* event,
               std::initializer_list<QWidget*> editors, const std::function<void(QWidget*)>& close);

// The character code a key typed on a grid or its editor carries, as the
// grids' key rules compare it: 13 Enter, 8 Backspace, the printable
// character's code, 0 for any other key (the grid's own movement keys).
inline constexpr int kBackspaceKey = 8;
inline constexpr int kEnterKey = 13;
inline constexpr int kSpaceKey = 32;
inline constexpr int kApostropheKey = 39;
inline constexpr int kNoKey = 0;
int typedKey(const QKeyEvent* ke);

// How a grid cell is edited: the text box (as text or as a number), a list,
// the date box, or not at all.
enum class CellEditor { Text, Number, List, None, Date };

// Whether a number box takes the key: the digits, the full stop, the slash,
// Backspace, Enter and keys without a character.
inline bool numberKey(int key)
{
    return key == kNoKey || key == kBackspaceKey || key == kEnterKey || key == '.' || key == '/' ||
           (key >= '0' && key <= '9');
}

// A key press on the grid itself: Delete goes to onDelete, a key with a
// character code to onKey; true when one of them took it. The moving keys
// and Ctrl or Alt chords stay the grid's.
bool dispatchKey(const QKeyEvent* ke, const std::function<void()>& onDelete, const std::function<void(int)>& onKey);

// Whether the grid losing the focus leaves it for another control of its
// window, which tests the line left: not for the editors over the grid, a
// pop-up, a dialog or one of the controls that abandon the entry (Cancel,
// Close).
bool leavesForControl(const QAbstractItemView* grid, const QFocusEvent* fe,
                      std::initializer_list<const QWidget*> abandon);

// Whether an editor over a cell losing the focus was left for another
// control: not for a pop-up, a dialog, a part of the editor itself or a
// list's own dropped view.
bool leftForControl(const QWidget* editor, const QFocusEvent* fe);

// The text editor just laid over a cell, seeded by the key that opened it:
// a blank takes the cell's text, all of it selected; Backspace the text less
// its last character; a character (in a number column only "+", ",", "-",
// ".", "/" and the digits) stands first with the caret after it; any other
// key opens it empty.
void seedText(QLineEdit* editor, int key, const QString& cellText, bool numberColumn);

}  // namespace GridEditor
