// Lists that drop down when the keyboard reaches them (Enter, Tab, Shift+Tab
// or the Alt-letter of their label), so the user picks with the arrows and
// Enter. A click or a return from a message box leaves them closed. In a list
// that takes typed names, typing closes the dropped list and goes into its
// text.
#pragma once

class QComboBox;

namespace ListDropDown {

void install(QComboBox* combo);

}  // namespace ListDropDown
