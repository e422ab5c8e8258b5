// Keys typed faster than a search dialog opens. The window manager hands the
// keyboard to a dialog only some milliseconds after it shows; a window that Qt
// blocks for a modal dialog meanwhile drops the keys it still gets, before any
// event filter sees them. So the dialog runs without Qt's blocking: the window
// it was opened from is kept from every input here instead, and the keys it
// gets before and while the dialog runs go to the dialog's box, in order.
#pragma once
#include "core/ui/WidgetsFwd.h"

namespace TypedAhead {

// Runs the dialog (opened from a key on `opener`'s window; by default its
// parent's) with the keys that window got meanwhile typed into keysTo first,
// in their order, and those it gets while the dialog runs sent on to keysTo.
int exec(QDialog& dialog, QWidget* keysTo, QWidget* opener = nullptr);

}  // namespace TypedAhead
