// Clearing, enabling and disabling the controls of a whole window.
#pragma once

class QWidget;

namespace LibProc01 {

// Empties every text box, leaves every combo and list box without a
// selection (items kept), unticks check boxes and option buttons, cuts every
// grid (a table widget) not named "fgExt" to one empty row and empties every
// label whose tag, trimmed and in capitals, is "VAL". Enabled states and tags
// stay.
void ClearCtrls(QWidget* window);
// Clears text boxes, combo and list boxes, check boxes and option buttons as
// ClearCtrls does (not grids or labels) and disables every control that is
// not a label: the view state of an entry window.
void ClearDisableCtrls(QWidget* window);
// Enables every control of the window (entry state).
void EnableCtrls(QWidget* window);

}  // namespace LibProc01
