// Lists that drop down when the keyboard reaches them (Enter, Tab, Shift+Tab
// or the Alt-letter of their label), so the user picks with the arrows and
// Enter. A click or a return from a message box leaves them closed. In a list
// that takes typed names, typing closes the dropped list and goes into its
// text.
#pragma once

#include <initializer_list>

#include <QString>
#include "core/ui/WidgetsFwd.h"

class QKeyEvent;
class QVariant;

namespace ListDropDown {

void install(QComboBox* combo);

// Drops the list down, as wide as its longest entry (never narrower than
// the list itself), so long names are read whole.
void drop(QComboBox* combo);

// For a grid's list editor whose list is dropped: a key typed in the dropped
// view (a character, Backspace or Delete) goes into the list's text; true
// when it did.
bool typeIntoList(QComboBox* combo, QKeyEvent* ke);
// Shows the entry whose item data is the id as the list's current row, so
// that a dropped list highlights it and Enter or an Alt-letter there takes
// it again (a name set as text alone left the first row highlighted); a list
// without that entry shows the name as its text.
void showEntry(QComboBox* combo, const QVariant& id, const QString& name);
// Enter in a dropped list: the list closes on the entry highlighted in it.
void takeDroppedEntry(QComboBox* combo);
// Keys that move in a dropped list.
bool isNavigationKey(int key);
// The keys of a grid's list editor, seen in its text field or its dropped
// view: no apostrophe; Enter closes the dropped list, taking the entry moved
// to in it (always, with takeHighlighted), and is reported; a key typed in
// the dropped list goes into the list's text.
enum class GridKey { Passed, Taken, Enter };
GridKey gridListKey(QComboBox* list, const QObject* watched, QKeyEvent* ke, bool takeHighlighted);
// Whether the focus went into one of the lists' own dropped views, which
// does not leave the list.
bool focusInDroppedList(const QWidget* now, std::initializer_list<QComboBox*> lists);

}  // namespace ListDropDown
