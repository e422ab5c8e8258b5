// Keys typed faster than a search dialog opens: a window that a dialog blocks
// gets no keys, so those its widgets got while the dialog was being made are
// handed on to the dialog.
#pragma once

class QDialog;
class QWidget;

namespace TypedAhead {

// Runs the dialog (opened from a key on its parent window) with the keys the
// parent window got meanwhile typed into keysTo first, in their order.
int exec(QDialog& dialog, QWidget* keysTo);

}  // namespace TypedAhead
